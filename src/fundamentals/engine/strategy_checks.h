#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

// The tests that guard the strategy editor, the Rerank command and the deletion of a strategy's list.
namespace tickvane::fundamentals {

// The data service of qorcom.ini and whether it delivers fundamentals.
struct ServiceCheck {
    std::string id;
    std::string name;
    // Said before the answer: the service was empty and defaults to Dial/Data.
    std::string notice;
    // Why the service cannot be used; empty when it can.
    std::string refusal;
    [[nodiscard]] bool Passed() const { return refusal.empty(); }
};
// Writes [AvailServices] services to balsheet.ini when it is missing.
[[nodiscard]] ServiceCheck CheckFundamentalService(platform::IniFile& settings);

// Whether a selected field of `source` has a rank criterion, with a weight above 0 unless `anyWeight`.
[[nodiscard]] bool HasRankCriterion(const platform::IniFile& settings, char source, bool anyWeight);

// Why the current strategy cannot be reranked, or nothing.
[[nodiscard]] std::optional<std::string> CheckRerank(const platform::IniFile& settings);

// Whether the list may be deleted: no market is built on it. Logs the market that holds it.
[[nodiscard]] bool CanDeleteList(std::string_view list);

// The field set a data service uses: [<service>] Fields, written as MARKETGUIDE when missing.
[[nodiscard]] std::string GetFieldSetName(platform::IniFile& settings, std::string_view service);

}  // namespace tickvane::fundamentals
