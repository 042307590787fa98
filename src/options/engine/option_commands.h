#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/options/option_desc.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/progress.h"

// The commands of the options manager over the option store, the bases and the master table. Each that writes the
// store takes the store's lock for its length and refuses while a download holds it.
namespace tickvane::options {

using marketdb::OptionDesc;

inline constexpr std::string_view kOpenOptionsFailed = "Error occured opening options database.";
inline constexpr std::string_view kOpenMasterFailed = "Error occured opening master ticker list.";
inline constexpr std::string_view kEnterMarketCode = "Please enter market code.";
inline constexpr std::string_view kInvalidOptionSymbol = "Invalid Option symbol";
inline constexpr std::string_view kDefaultOptionMarket = "CP";

inline constexpr int kFirstOptionYear = 1990;
inline constexpr int kLastOptionYear = 2049;
inline constexpr double kLowestStrike = 5;
inline constexpr double kHighestStrike = 10000;

// The most options or tickers that one delete takes.
inline constexpr int kMostSelected = 100;

// The field of a dialog that a refusal puts the focus on.
enum class Field { None, Symbol, Month, Year, Kind, Strike, Active, Base, Market, Text };

struct Refusal {
    std::string message;
    Field field = Field::None;
};

// What the Edit Option dialog holds.
struct OptionEdit {
    std::string symbol;  // base, month code, strike code
    int month = 1;
    int year = 2000;  // all four digits
    bool call = true;
    double strike = 0;
    bool active = true;
};

// The dialog's contents for an option.
[[nodiscard]] OptionEdit EditOf(const OptionDesc& option);

// The symbol that the dialog shows after a change of kind, month or strike: the base, the month code and the strike
// code of `strike`, or the strike letter of `symbol` when the strike has none.
[[nodiscard]] std::string RebuiltSymbol(std::string_view base, std::string_view symbol, int month, bool call,
                                        double strike);

// Checks what the dialog holds, as OK does.
[[nodiscard]] std::optional<Refusal> CheckOptionEdit(std::string_view base, const OptionEdit& edit);

// Replaces `option` with the edited one. Only a strike that was changed is normalised, and only an expiry whose
// month or year changed is recomputed. On a refusal the old option stays.
struct EditResult {
    std::optional<OptionDesc> stored;
    std::optional<Refusal> refusal;
};
[[nodiscard]] EditResult EditOption(const OptionDesc& option, const OptionEdit& edit);

// A token of the Delete Option Symbols text: a base of one to three characters, a month code, a strike code and up
// to two digits of the year. Nothing for any other token.
[[nodiscard]] std::optional<OptionDesc> ParseDeleteToken(std::string_view token);

// Deletes the options that the ';'-separated text names; those that are not stored are passed over.
struct DeleteResult {
    int deleted = 0;
    std::optional<std::string> failure;
};
[[nodiscard]] DeleteResult DeleteOptionSymbols(std::string_view text);

// Deletes the series of every base of each ticker, and clears the tickers' options marks. The bases stay.
[[nodiscard]] DeleteResult DeleteTickerOptions(std::string_view tickers);

// The bases of a ticker for Edit Underlying Symbols. A ticker without any gets its default base at once, with the
// market "CP"; `message` says why when it cannot have one.
struct UnderlyingBases {
    std::vector<std::string> bases;
    std::string message;
};
[[nodiscard]] UnderlyingBases OpenUnderlyingBases(std::string_view ticker);

// OK of Edit Underlying Symbols.
[[nodiscard]] std::optional<Refusal> StoreUnderlyingBase(std::string_view ticker, std::string_view base,
                                                         std::string_view market, int number);

// Deletes every option that expired before `today`; one expiring today stays. A cancel keeps those not yet deleted.
// The progress gets a position only when the store holds an option.
struct RolloverResult {
    int deleted = 0;
    bool cancelled = false;
    std::optional<std::string> failure;
};
[[nodiscard]] RolloverResult Rollover(marketdb::BusinessDay today, platform::Progress& progress);

// The active tickers of the master table that have options, in symbol order; nothing when it cannot be opened.
[[nodiscard]] std::vector<marketdb::SymDesc> LoadOptionTickers();

// The options of every base of `ticker`, base by base in key order.
[[nodiscard]] std::vector<OptionDesc> LoadOptionsOf(std::string_view ticker);

// Brings a running fetchline to the front, or starts it to download the active options.
[[nodiscard]] bool StartOptionDownload();

}  // namespace tickvane::options
