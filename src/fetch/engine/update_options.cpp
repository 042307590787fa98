/*
 * Turns settings text and command-line switches into the option block and run settings of an
 * update, writes the page's choices back, and checks what the user types there. Numbers are read
 * through NumberIn and IntIn, so a missing or non-numeric entry yields a default instead of an
 * error. Times of day are kept in the settings as hhmm numbers and converted on the way in and
 * out.
 */
#include "fetch/engine/update_options.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "marketdb/tickers/sym_desc.h"
#include "platform/token_list.h"
#include "service/settings/service_settings.h"

namespace tickvane::fetch {

namespace {

using service::kConfigSection;

// from_chars skips no blanks, so leading ones are removed first. It stops at the first character
// that is no digit: " 930x" gives 930, while "+5", an empty text or a number too large for long
// long gives none.
std::optional<long long> NumberIn(const platform::IniText& settings, std::string_view key) {
    const auto text = settings.Get(kConfigSection, key);
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end == digits.data()) return std::nullopt;
    return value;
}

int IntIn(const platform::IniText& settings, std::string_view key, int fallback) {
    const auto value = NumberIn(settings, key);
    return value ? static_cast<int>(*value) : fallback;
}

}  // namespace

marketdb::TimeOfDay FromHhmm(int hhmm) {
    return marketdb::hms_to_t(hhmm / 100, hhmm % 100, 0);
}

// Seconds are dropped, so 16:30:45 becomes 1630 and comes back from FromHhmm as 16:30:00.
int ToHhmm(marketdb::TimeOfDay time) {
    const marketdb::Hms hms = marketdb::t_to_hms(time);
    return hms.hours * 100 + hms.minutes;
}

OptionBlock LoadUpdateOptions(const platform::IniText& settings, const StartSwitches& switches) {
    OptionBlock block;
    const auto stored = static_cast<UpdateOptionFlags>(NumberIn(settings, "update").value_or(0));
    // The zero test comes before any bit is cleared. Without "/f" a stored 0 becomes 0x8FFFF less
    // 0x4000, which is 0x8BFFF, while a stored 0x4000 ends as no option at all rather than as
    // everything.
    block.flags = stored == 0 ? update_option::kEverything : stored;
    block.flags &= ~update_option::kOptionLists;
    if (switches.fundamentals) {
        block.flags |= update_option::kFundamentals;
    } else {
        block.flags &= ~update_option::kFundamentals;
    }
    block.startTime = FromHhmm(IntIn(settings, "when", 0));
    block.immediate = !switches.timed;
    block.listName = settings.Get(kConfigSection, "list").value_or("").substr(0, 8);
    return block;
}

RangeCheck CheckReloadRange(const OptionBlock& block) {
    if (!block.IsReload()) return {};
    if (block.from == marketdb::kNoDate) return {RangeField::From, "Enter the first day to reload in From."};
    if (block.to == marketdb::kNoDate) return {RangeField::To, "Enter the last day to reload in To."};
    // Equal days pass, as a reload of that one day.
    if (block.from > block.to) return {RangeField::From, "From is after To: the reload would ask for no day."};
    return {};
}

std::string CheckTypedTickers(std::string_view typed) {
    std::string checked;
    bool first = true;
    for (const std::string& ticker : platform::qortok(typed)) {
        // The separator goes in front of each ticker but the first, so the result has none at
        // either end.
        if (!first) checked += ';';
        checked += ticker.substr(0, marketdb::kMaxSymbolLength);
        first = false;
    }
    return checked;
}

std::string StoredUpdateFlags(UpdateOptionFlags flags) {
    return fmt::format("{}", flags & ~update_option::kOptionLists);
}

bool SaveUpdateSetup(const OptionBlock& block) {
    platform::IniFile file(service::SettingsPath());
    return file.Edit([&](platform::IniText& settings) {
        (void)settings.Set(kConfigSection, "update", StoredUpdateFlags(block.flags));
        (void)settings.SetInt(kConfigSection, "when", ToHhmm(block.startTime));
    });
}

bool SaveListName(std::string_view name) {
    platform::IniFile file(service::SettingsPath());
    return file.Set(kConfigSection, "list", name.substr(0, 8));
}

RunSettings ReadRunSettings(const platform::IniText& settings) {
    RunSettings run;
    // A stored 0 or negative number counts as one try.
    run.retries = std::max(1, IntIn(settings, "retries", 1));
    run.marketOpen = FromHhmm(IntIn(settings, "mktopen", 800));
    run.marketClose = FromHhmm(IntIn(settings, "mktclose", 1600));
    // The comparison is exact: "Yes" or "1" leaves intraday updates off.
    run.intradayAllowed = settings.Get(kConfigSection, "intraday").value_or("") == "yes";
    run.logging = IntIn(settings, "logging", 0) == 1;
    return run;
}

StartSwitches ParseSwitches(const std::vector<std::string>& arguments) {
    const auto given = [&arguments](std::string_view text) {
        return std::ranges::any_of(
            arguments, [text](const std::string& argument) { return argument.find(text) != std::string::npos; });
    };
    StartSwitches switches;
    switches.fundamentals = given("/f");
    switches.activeOptions = given("/o");
    // "/c" with "/t" is an immediate run: the timed wait is only for "/t" alone.
    switches.timed = given("/t") && !given("/c");
    switches.autoStart = given("/c") || switches.timed || switches.activeOptions;
    return switches;
}

}  // namespace tickvane::fetch
