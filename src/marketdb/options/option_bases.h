#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"

// The option bases of the underlying tickers: qoropt.ini in the home, section [Option-Underlying], one key for each
// base with the value "TICKER;MARKET". fetchline reads the first token as the stem of its option files and a third
// token "leap" as "the base is its own stem"; a fourth token, when there is one, is the number that the base was
// stored with (1 for separate call and put bases). Bases outlive the option store, which a download replaces.
namespace tickvane::marketdb {

inline constexpr std::string_view kOptionBasesFile = "qoropt.ini";
inline constexpr std::string_view kOptionUnderlyingSection = "Option-Underlying";

// fetchline's option file record keeps a stem of at most 5 characters.
inline constexpr std::size_t kMaxOptionStemLength = 5;

[[nodiscard]] platform::Path OptionBasesPath();

// The bases whose stem is `ticker` (without regard to case), in the order of the file.
[[nodiscard]] std::vector<std::string> GetBasesByUnderlying(std::string_view ticker);
// The same, joined with ';'; empty when there are none.
[[nodiscard]] std::string GetBasesTextByUnderlying(std::string_view ticker);

enum class BaseStatus { Stored, InvalidBase, TickerTooLong, InvalidMarket, NotWritten };

// Stores a base for an underlying, replacing the stem, market and number that the base had and keeping a third token
// that was written by hand.
[[nodiscard]] BaseStatus SetBaseByUnderlying(std::string_view ticker, std::string_view base, std::string_view market,
                                             int number);

// What to tell the person about a status other than Stored.
[[nodiscard]] std::string BaseStatusMessage(BaseStatus status, std::string_view ticker, std::string_view base);

struct OptionMarket {
    std::string market;
    int number = 0;
};

// Nothing when the base is not stored.
[[nodiscard]] std::optional<OptionMarket> GetOptionMarket(std::string_view base);

}  // namespace tickvane::marketdb
