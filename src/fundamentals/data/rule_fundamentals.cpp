/*
 * Answers rule lookups of fundamental values from maps in memory, which the constructor fills from
 * the settings and the table. A lookup goes from field name to number, then from ticker and number
 * to value. Both sides upper-case their keys, so the caller's case does not matter.
 */
#include "fundamentals/data/rule_fundamentals.h"

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

// The field set in use: that of the selected fields, else that of the data service.
std::string FieldSetInUse(const platform::IniFile& ini) {
    std::string set = ini.GetString("SelectedFields", "fieldstype");
    return set.empty() ? std::string("PROSEARCH") : set;
}

}  // namespace

RuleFundamentals::RuleFundamentals() {
    const platform::IniFile ini(SettingsPath());
    const FieldSet set = ReadFieldSet(ini, FieldSetInUse(ini));
    for (const auto& [number, name] : set.fields) {
        names_.push_back(name);
        // When two names differ only in case, emplace keeps the first number, though names_ lists
        // both.
        numbers_.emplace(platform::ToUpper(name), number);
    }
    // The names are already in place here, so without the table FieldNames still lists the set.
    if (!FundamentalFilesExist(kFundDataName)) return;
    FundData data(platform::OpenMode::Read);
    if (data.isBad()) return;
    const char source = SourceLetter(set.name);
    for (const FundDesc& desc : data.AllFundamentals()) {
        // The key of latest_ has no source, so records of other sources must be dropped here or
        // they would overwrite this one's values.
        if (desc.source != source || !IsAvailable(desc.value)) continue;
        latest_[{platform::ToUpper(desc.ticker), desc.field}] = desc.value;
    }
}

std::vector<std::string> RuleFundamentals::FieldNames() const {
    return names_;
}

std::optional<float> RuleFundamentals::LatestValue(std::string_view symbol, std::string_view field) const {
    const auto number = numbers_.find(platform::ToUpper(field));
    if (number == numbers_.end()) return std::nullopt;
    const auto value = latest_.find({platform::ToUpper(symbol), number->second});
    if (value == latest_.end()) return std::nullopt;
    return static_cast<float>(value->second);
}

}  // namespace tickvane::fundamentals
