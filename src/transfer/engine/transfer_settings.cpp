#include "transfer/engine/transfer_settings.h"

#include <algorithm>
#include <array>

#include "marketdb/calendar/date_text.h"
#include "platform/file.h"
#include "platform/text.h"

namespace tickvane::transfer {

using marketdb::ClassType;
using marketdb::StorageType;

namespace {

struct ClassPart {
    std::string_view part;
    ClassType type;
};

constexpr std::array kClassParts{
    ClassPart{"tock", ClassType::Stock},       ClassPart{"roup", ClassType::Group},
    ClassPart{"ector", ClassType::Sector},     ClassPart{"ndex", ClassType::Index},
    ClassPart{"utual", ClassType::MutualFund}, ClassPart{"arket", ClassType::Market},
    ClassPart{"arrant", ClassType::Warrant},   ClassPart{"uture", ClassType::Futures},
};

constexpr int kDefaultBeginYears = 5;
constexpr int kFirstYear = 1891;

}  // namespace

platform::IniFile TransferSettings() {
    return platform::IniFile(platform::InHome(kSettingsFileName));
}

platform::Path SpecDirectory() {
    const platform::Path directory = platform::InHome("PVK");
    (void)platform::MakeDirectory(directory);
    return directory;
}

platform::Path SpecPath(std::string_view name) {
    return platform::ResolveName(SpecDirectory(), name);
}

ClassType ClassFromSetting(std::string_view value) {
    for (const ClassPart& entry : kClassParts) {
        if (value.find(entry.part) != std::string_view::npos) return entry.type;
    }
    return ClassType::Stock;
}

StorageType StorageFromSetting(std::string_view value) {
    switch (value.empty() ? 'D' : platform::ToUpper(value.front())) {
        case 'F':
            return StorageType::Fraction;
        case '4':
            return StorageType::FourDecimals;
        case 'I':
            return StorageType::Whole;
        default:
            return StorageType::TwoDecimals;
    }
}

NewTickerDefaults ReadNewTickerDefaults(const platform::IniFile& settings) {
    NewTickerDefaults defaults;
    defaults.type = ClassFromSetting(settings.GetString(kNewFileSection, "Class"));
    defaults.storage = StorageFromSetting(settings.GetString(kNewFileSection, "StorageType", "D"));
    defaults.display = StorageFromSetting(settings.GetString(kNewFileSection, "DisplayType", "D"));
    const std::string market = settings.GetString(kNewFileSection, "MarketCode", "XX");
    if (!market.empty()) defaults.marketCode = market;
    defaults.userCode = settings.GetString(kNewFileSection, "UserCode");
    defaults.beginYears = settings.GetInt(kNewFileSection, "BeginDate", kDefaultBeginYears);
    return defaults;
}

marketdb::BusinessDay NewTickerStartDay(int years) {
    const marketdb::Date today = marketdb::j_to_dmy(marketdb::GetRealDosDate());
    // Day numbers reach back to 1890; 29 February of a year without one is 1 March.
    const int year = std::clamp(today.year - years, kFirstYear, today.year);
    return marketdb::ctbday(marketdb::dmy_to_j(today.day, today.month, year));
}

}  // namespace tickvane::transfer
