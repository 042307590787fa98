/*
 * Reads the sections of balsheet.ini into plain structures, with a default for absent keys and
 * with unusable entries dropped instead of reported. The functions keep no state: each reads from
 * the IniFile that its caller passes, so a change in the settings shows at the next call.
 * GetPriceAdjustedField is the one calculation, and it works on the field sets that
 * ReadPriceAdjustment has read.
 */
#include "fundamentals/data/balsheet_settings.h"

#include <charconv>

#include "fundamentals/data/fund_records.h"
#include "platform/home.h"

namespace tickvane::fundamentals {
namespace {

// Splits at commas, semicolons and spaces. A piece counts only if the whole of it is a number that
// fits 16 bits, so "12, 15;x7,12" gives {12, 15}: the empty piece after the first comma and "x7"
// are skipped, and the second 12 is a duplicate.
std::set<std::int16_t> NumberList(std::string_view text) {
    std::set<std::int16_t> numbers;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(",; ", start);
        if (end == std::string_view::npos) end = text.size();
        std::int16_t number = 0;
        const auto piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const auto [ptr, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
            if (error == std::errc() && ptr == piece.data() + piece.size()) numbers.insert(number);
        }
        start = end + 1;
    }
    return numbers;
}

bool Flag(const platform::IniFile& ini, std::string_view section, std::string_view key, bool fallback) {
    return ini.GetInt(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace

platform::Path SettingsPath() {
    return platform::GetProjectPath() / kSettingsFileName;
}

char SourceLetter(std::string_view fieldSet) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    // "prosearch" gives 'P'.
    return fieldSet.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(fieldSet.front())));
}

std::string DisplayName(char source) {
    switch (source) {
        case 'M':
            return "Market Guide";
        case 'D':
            return "Dial/Data";
        case 'P':
            return "ProSearch";
        default:
            return {};
    }
}

// Without a lastfield the range is 1 to 0 and the set stays empty. Numbers without a name are
// skipped, so the map can have gaps: firstfield=0 and lastfield=3 with no key 2 give fields 1 and
// 3. The bound at kRatingField keeps that number free for the rating.
FieldSet ReadFieldSet(const platform::IniFile& ini, std::string_view name) {
    FieldSet set{std::string(name), {}};
    const int first = ini.GetInt(name, "firstfield", 1);
    const int last = ini.GetInt(name, "lastfield", 0);
    for (int n = std::max(first, 1); n <= last && n < kRatingField; ++n) {
        std::string field = ini.GetString(name, std::to_string(n));
        if (field.empty()) continue;
        if (field.size() > kLongestFieldName) field.resize(kLongestFieldName);
        set.fields.emplace(static_cast<std::int16_t>(n), std::move(field));
    }
    return set;
}

// Cuts the name to the same length as ReadFieldSet does, so both give the same text for a field,
// but applies no range to the number.
std::string GetFundamentalFieldNameFromIniFile(const platform::IniFile& ini, std::string_view fieldSet,
                                               std::int16_t field) {
    std::string name = ini.GetString(fieldSet, std::to_string(field));
    if (name.size() > kLongestFieldName) name.resize(kLongestFieldName);
    return name;
}

// The lists stand in a section of their own beside the field set, for example "PROSEARCH-EXT" for
// "PROSEARCH".
PriceAdjustment ReadPriceAdjustment(const platform::IniFile& ini, std::string_view fieldSet) {
    const std::string section = std::string(fieldSet) + "-EXT";
    return {NumberList(ini.GetString(section, "NumeratorFields")),
            NumberList(ini.GetString(section, "DenominatorFields")),
            NumberList(ini.GetString(section, "MultiplyFields"))};
}

double GetPriceAdjustedField(const PriceAdjustment& adjustment, std::int16_t field, double stored,
                             std::optional<double> price) {
    // Tested first, so that the marker for a missing value never enters the arithmetic.
    if (!IsAvailable(stored)) return kNotAvailable;
    if (!adjustment.Adjusts(field)) return stored;
    if (!price) return kNotAvailable;
    if (adjustment.numerator.contains(field)) return stored == 0 ? kNotAvailable : *price / stored;
    if (adjustment.denominator.contains(field)) return *price == 0 ? kNotAvailable : stored / *price;
    return stored * *price;
}

// Keys run from 0 to NumFields - 1 and their order is kept. A missing key reads as -1 and is
// skipped like a number out of range, so the result can be shorter than NumFields.
SelectedFields ReadSelectedFields(const platform::IniFile& ini) {
    SelectedFields selected;
    selected.fieldsType = ini.GetString("SelectedFields", "fieldstype");
    const int count = ini.GetInt("SelectedFields", "NumFields", 0);
    for (int i = 0; i < count; ++i) {
        const int field = ini.GetInt("SelectedFields", std::to_string(i), -1);
        if (field <= 0 || field >= kRatingField) continue;
        selected.fields.push_back(static_cast<std::int16_t>(field));
    }
    return selected;
}

StrategyName LoadStrategyNameAndDesc(const platform::IniFile& ini) {
    return {ini.GetString("LoadStrategies", "StrategyName"), ini.GetString("LoadStrategies", "StrategyDescription")};
}

// The fallbacks repeat the initial values of Preferences, so an empty section gives the same as a
// default-constructed one. Change both together.
Preferences ReadPreferences(const platform::IniFile& ini) {
    constexpr std::string_view s = "Preferences";
    Preferences p;
    p.ignoreNA = Flag(ini, s, "IgnoreNA", false);
    p.logNoData = Flag(ini, s, "LogNoData", true);
    p.logInactive = Flag(ini, s, "LogInactive", true);
    p.logNA = Flag(ini, s, "LogNA", true);
    p.createReport = Flag(ini, s, "CreateReport", true);
    p.createReportList = Flag(ini, s, "CreateReportList", true);
    p.listTickerLimit = ini.GetInt(s, "ListTickerLimit", 50);
    p.complex = Flag(ini, s, "Complex", false);
    return p;
}

UrcSettings ReadUrcSettings(const platform::IniFile& ini) {
    constexpr std::string_view s = "URCSettings";
    UrcSettings u;
    u.setUrc = Flag(ini, s, "SetUrc", false);
    u.overwrite = Flag(ini, s, "Overwrite", false);
    // At most three characters are kept, since the score is added after them to make the code.
    u.prefix = ini.GetString(s, "UrcCode", "XXX").substr(0, 3);
    u.fromField = Flag(ini, s, "GenerateFrom", false);
    u.fieldsType = ini.GetString(s, "FieldsType");
    u.field = static_cast<std::int16_t>(ini.GetInt(s, "FieldNum", kNoField));
    return u;
}

// Uses the same numbering and bounds as ReadFieldSet, so that a code and a field name belong
// together by their number.
std::map<std::int16_t, std::string> ReadScanCodes(const platform::IniFile& ini) {
    std::map<std::int16_t, std::string> codes;
    const int first = ini.GetInt("PROSEARCHIMPORT", "firstfield", 1);
    const int last = ini.GetInt("PROSEARCHIMPORT", "lastfield", 0);
    for (int n = std::max(first, 1); n <= last && n < kRatingField; ++n) {
        std::string code = ini.GetString("PROSEARCHIMPORT", std::to_string(n));
        if (code.empty()) continue;
        if (code.size() > kLongestScanCode) code.resize(kLongestScanCode);
        codes.emplace(static_cast<std::int16_t>(n), std::move(code));
    }
    return codes;
}

}  // namespace tickvane::fundamentals
