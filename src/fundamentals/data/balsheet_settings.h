#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/ini_file.h"

// What the fundamentals program keeps in balsheet.ini in the home: the field sets that data sources deliver, the
// selected fields of the current strategy, and the preferences that ranking and its report follow.
namespace tickvane::fundamentals {

inline constexpr std::string_view kSettingsFileName = "balsheet.ini";
inline constexpr std::size_t kLongestFieldName = 30;
inline constexpr std::size_t kLongestScanCode = 10;
// Scan-file codes are compared on their first nine characters.
inline constexpr std::size_t kComparedScanCode = 9;

[[nodiscard]] platform::Path SettingsPath();

// The source letter of a field set ('M', 'D', 'P'), or '\0' for an empty name.
[[nodiscard]] char SourceLetter(std::string_view fieldSet);
// "Market Guide", "Dial/Data", "ProSearch", or empty.
[[nodiscard]] std::string DisplayName(char source);

// A field set: the names of its fields by number.
struct FieldSet {
    std::string name;
    std::map<std::int16_t, std::string> fields;
};
[[nodiscard]] FieldSet ReadFieldSet(const platform::IniFile& ini, std::string_view name);
[[nodiscard]] std::string GetFundamentalFieldNameFromIniFile(const platform::IniFile& ini, std::string_view fieldSet,
                                                             std::int16_t field);

// Fields whose stored value is combined with the last close before it is ranked or shown.
struct PriceAdjustment {
    std::set<std::int16_t> numerator;    // price / stored value
    std::set<std::int16_t> denominator;  // stored value / price
    std::set<std::int16_t> multiply;     // stored value x price
    [[nodiscard]] bool Adjusts(std::int16_t field) const {
        return numerator.contains(field) || denominator.contains(field) || multiply.contains(field);
    }
};
[[nodiscard]] PriceAdjustment ReadPriceAdjustment(const platform::IniFile& ini, std::string_view fieldSet);
// The value to rank or show, or kNotAvailable when the price or a divisor is missing or zero.
[[nodiscard]] double GetPriceAdjustedField(const PriceAdjustment& adjustment, std::int16_t field, double stored,
                                           std::optional<double> price);

// [SelectedFields]: the field set and its selected fields in order.
struct SelectedFields {
    std::string fieldsType;
    std::vector<std::int16_t> fields;
    [[nodiscard]] char Source() const { return SourceLetter(fieldsType); }
};
[[nodiscard]] SelectedFields ReadSelectedFields(const platform::IniFile& ini);

struct StrategyName {
    std::string name;
    std::string description;
};
[[nodiscard]] StrategyName LoadStrategyNameAndDesc(const platform::IniFile& ini);

struct Preferences {
    bool ignoreNA = false;
    bool logNoData = true;
    bool logInactive = true;
    bool logNA = true;
    bool createReport = true;
    bool createReportList = true;
    int listTickerLimit = 50;
    bool complex = false;
};
[[nodiscard]] Preferences ReadPreferences(const platform::IniFile& ini);

// [URCSettings]: user report codes made from a rating.
struct UrcSettings {
    bool setUrc = false;
    bool overwrite = false;
    std::string prefix = "XXX";
    bool fromField = false;  // from the rank of one field, else from the overall rating
    std::string fieldsType;
    std::int16_t field = 999;
};
[[nodiscard]] UrcSettings ReadUrcSettings(const platform::IniFile& ini);

// [PROSEARCHIMPORT]: the scan-file code of each field number.
[[nodiscard]] std::map<std::int16_t, std::string> ReadScanCodes(const platform::IniFile& ini);

}  // namespace tickvane::fundamentals
