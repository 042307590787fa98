#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "marketdb/calendar/days.h"
#include "platform/ini_file.h"

// What one update asks the data service for, how it applies what comes back and what runs after it. The options are
// one bit set, stored as a decimal number in qorcom.ini [config] update, where 0 (or no key) means everything.
namespace tickvane::fetch {

using UpdateOptionFlags = std::uint32_t;

namespace update_option {
inline constexpr UpdateOptionFlags kEquities = 0x1;
inline constexpr UpdateOptionFlags kIndices = 0x2;
inline constexpr UpdateOptionFlags kMarkets = 0x4;
inline constexpr UpdateOptionFlags kMutualFunds = 0x8;
inline constexpr UpdateOptionFlags kFutures = 0x10;
inline constexpr UpdateOptionFlags kUpdateGroups = 0x20;
inline constexpr UpdateOptionFlags kGenerateReports = 0x40;
inline constexpr UpdateOptionFlags kPrintMessages = 0x80;
inline constexpr UpdateOptionFlags kEraseMessages = 0x100;
inline constexpr UpdateOptionFlags kSplits = 0x200;
inline constexpr UpdateOptionFlags kDistributions = 0x400;
inline constexpr UpdateOptionFlags kCheckData = 0x800;
inline constexpr UpdateOptionFlags kPrintReports = 0x1000;
inline constexpr UpdateOptionFlags kRankFundamentals = 0x2000;
inline constexpr UpdateOptionFlags kFundamentals = 0x4000;
inline constexpr UpdateOptionFlags kOptionPrices = 0x8000;
inline constexpr UpdateOptionFlags kOptionLists = 0x10000;  // the active-options download only; never stored
inline constexpr UpdateOptionFlags kComputeMarkets = 0x80000;
// What a stored 0 stands for.
inline constexpr UpdateOptionFlags kEverything = 0x8FFFF;
}  // namespace update_option

// Where the tickers of an update come from.
enum class RangeSource { MasterList, UserList, SelectedTickers };

// The choices of the Data Retrieval Options page.
struct OptionBlock {
    UpdateOptionFlags flags = update_option::kEverything;
    RangeSource source = RangeSource::MasterList;
    std::string listName;         // up to 8 characters
    std::string selectedTickers;  // ';'-separated
    // A reload of history; none: from each ticker's last update.
    marketdb::BusinessDay from = marketdb::kNoDate;
    marketdb::BusinessDay to = marketdb::kNoDate;
    marketdb::TimeOfDay startTime = 0;  // of a timed update
    bool immediate = true;

    [[nodiscard]] bool Has(UpdateOptionFlags bit) const { return (flags & bit) != 0; }
    [[nodiscard]] bool IsReload() const { return from != marketdb::kNoDate || to != marketdb::kNoDate; }
};

// How the program was started, as far as the options care.
struct StartSwitches {
    bool autoStart = false;      // "/c"
    bool timed = false;          // "/t"
    bool fundamentals = false;   // "/f"
    bool activeOptions = false;  // "/o"
};

// The options as qorcom.ini keeps them. The fundamentals bit is "/f"'s alone: a stored one never takes effect by
// itself, since requesting fundamentals is what the fundamentals program asks for when it starts us.
[[nodiscard]] OptionBlock LoadUpdateOptions(const platform::IniText& settings, const StartSwitches& switches);

// [config] update as it is to be stored: the download-only bit is left out.
[[nodiscard]] std::string StoredUpdateFlags(UpdateOptionFlags flags);

// Save Setup on the options page: the options ([config] update) and the time of a timed update ([config] when).
[[nodiscard]] bool SaveUpdateSetup(const OptionBlock& block);
// The typed tickers as the options page keeps them: blanks trimmed and each cut to a ticker's length, so that a
// ticker typed too long is still asked for by its first characters rather than dropped without a word.
[[nodiscard]] std::string CheckTypedTickers(std::string_view typed);

// A reload needs both of its days, the first not after the last: otherwise it would ask for nothing, without a word.
enum class RangeField { None, From, To };
struct RangeCheck {
    RangeField refused = RangeField::None;  // the field to focus
    std::string message;                    // empty when the range is sound
};
[[nodiscard]] RangeCheck CheckReloadRange(const OptionBlock& block);

// Every save of the options page keeps the user list's name ([config] list).
[[nodiscard]] bool SaveListName(std::string_view name);

// What an update run reads of [config] each pass. Its defaults differ from the Setup Options page's on purpose:
// the page offers a close of 18:00 and intraday updates, a run that finds no key assumes 16:00 and none.
struct RunSettings {
    int retries = 1;
    marketdb::TimeOfDay marketOpen = marketdb::hms_to_t(8, 0, 0);
    marketdb::TimeOfDay marketClose = marketdb::hms_to_t(16, 0, 0);
    bool intradayAllowed = false;
    bool logging = false;  // qorlog.txt
};

[[nodiscard]] RunSettings ReadRunSettings(const platform::IniText& settings);

// An hhmm number as a time of day.
[[nodiscard]] marketdb::TimeOfDay FromHhmm(int hhmm);
[[nodiscard]] int ToHhmm(marketdb::TimeOfDay time);

// The switches of a command line: each is found anywhere in the arguments, case-sensitively; the program's own
// path is not searched ("/opt/..." holds "/o").
[[nodiscard]] StartSwitches ParseSwitches(const std::vector<std::string>& arguments);

}  // namespace tickvane::fetch
