#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/tickers/class_type.h"
#include "marketdb/tickers/sym_desc.h"
#include "marketdb/tickers/ticker.h"

namespace tickvane::marketdb {

// Opens a ticker by symbol, as a Market for class Market. Its class and directory come from the master table; a
// symbol without a record is looked for among the price files (and then recorded); failing that, Create makes a new
// ticker of `defaultClass` (Stock when Undefined) in its class's first directory. Nothing when it cannot be opened.
// Safe on any thread.
[[nodiscard]] std::unique_ptr<Ticker> GetTicker(std::string_view symbol, OpenMode mode,
                                                ClassType defaultClass = ClassType::Undefined);

// Opens the ticker that a master record describes.
[[nodiscard]] std::unique_ptr<Ticker> GetTicker(const SymDesc& record, OpenMode mode);

// Looks for the symbol's price file in the equity, group, portfolio and market directories, in that order, and
// describes it from its header. Nothing when there is none, or when its directory does not fit a master record.
[[nodiscard]] std::optional<SymDesc> FindTickerFile(std::string_view symbol);

// Describes the symbol's price file of that kind in `directory` from its header, as FindTickerFile does. Nothing
// when it cannot be read, or when its directory does not fit a master record.
[[nodiscard]] std::optional<SymDesc> DescribeTickerFile(std::string_view symbol, const platform::Path& directory,
                                                        PriceFileKind kind);

// The price file of `symbol` in `directory`, or in the class's first directory.
[[nodiscard]] platform::Path TickerFileName(ClassType type, std::string_view symbol,
                                            const std::optional<platform::Path>& directory = std::nullopt);

// `market` when it is not empty, else the code that the symbol's form suggests: "NY" or "OC", "TO" for XYZ@T.
[[nodiscard]] std::string DefaultMarketCode(std::string_view symbol, std::string_view market);

// Whether a symbol can name a ticker: 1 to 8 characters, fit for a file name.
[[nodiscard]] bool IsValidSymbol(std::string_view symbol);

// Whether the directory lies on a network file system.
[[nodiscard]] bool IsNetworkDrive(const platform::Path& directory);

}  // namespace tickvane::marketdb
