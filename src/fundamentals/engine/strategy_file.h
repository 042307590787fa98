#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_records.h"
#include "platform/file.h"

// Strategy files: a named snapshot of the selected fields' criteria and the user-report-code settings, kept as
// "<letter><NAME>.SRT" in the first equity directory, where the letter is the field set's source letter.
namespace tickvane::fundamentals {

inline constexpr std::int16_t kStrategyVersion = 339;
inline constexpr std::size_t kStrategyHeaderSize = 107;
inline constexpr std::size_t kLongestStrategyName = 7;
inline constexpr std::size_t kLongestStrategyDescription = 60;

struct Strategy {
    std::string rankList;  // only when a field is ranked against a list, group or sector
    bool usesList = false;
    std::string description;
    UrcSettings codes;
    std::vector<CritDesc> criteria;  // one for each selected field, in order
};

enum class StrategyNameCheck { Usable, Empty, TooLong, Unusable };
// A strategy name becomes a file name and is chosen again from a list that ends names at a blank.
[[nodiscard]] StrategyNameCheck CheckStrategyName(std::string_view name);

[[nodiscard]] platform::Path StrategyFilePath(char source, std::string_view name);

// The bytes of a strategy file.
[[nodiscard]] std::string EncodeStrategy(const Strategy& strategy);
// Nothing for another version or a header cut short; a record cut short ends the criteria.
[[nodiscard]] std::optional<Strategy> DecodeStrategy(std::string_view bytes);

// Writes the file whole, or leaves the old one; false when it could not be written.
[[nodiscard]] bool SaveStrategy(char source, std::string_view name, const Strategy& strategy);
[[nodiscard]] std::optional<Strategy> LoadStrategy(char source, std::string_view name);

// Why a strategy file cannot be used.
enum class StrategyProblem { None, Unreadable, WrongVersion };
[[nodiscard]] StrategyProblem StrategyFileProblem(char source, std::string_view name);
// The stop box's text for a strategy file that cannot be used; `name` is the strategy's, without the source letter.
[[nodiscard]] std::string StrategyProblemText(std::string_view name, StrategyProblem problem);

// The current strategy as balsheet.ini and FUNDCRIT hold it. A selected field without criteria is stored unranked.
[[nodiscard]] Strategy CurrentStrategy(const platform::IniFile& ini, std::string_view description);

// The stored strategies of a field set: name and description, by name.
struct StoredStrategy {
    std::string name;
    std::string description;
};
struct SkippedStrategy {
    std::string name;
    StrategyProblem problem = StrategyProblem::None;
};
struct StrategyListing {
    std::vector<StoredStrategy> strategies;  // by name
    std::vector<SkippedStrategy> skipped;    // files that could not be read or hold another version, by name
};
[[nodiscard]] StrategyListing ListStrategies(char source);

// Makes a loaded strategy's user-report-code settings current. The field set of the codes becomes the current one
// when they come from the overall rating, so that a later check does not take them for another set's.
[[nodiscard]] bool ApplyStrategyCodes(platform::IniFile& ini, const Strategy& strategy, std::string_view fieldSet);

}  // namespace tickvane::fundamentals
