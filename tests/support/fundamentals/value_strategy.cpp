/*
 * Sets up a two-field ranking strategy on disk and reads back what a run leaves there.
 * WriteValueStrategy comes first; LimitPEToFifteen then reopens the criteria it created, while
 * ListMembers and StoredRatings only read.
 */
#include "support/fundamentals/value_strategy.h"

#include <stdexcept>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/lists/user_list.h"
#include "support/test_home.h"

namespace tickvane::test {

using namespace fundamentals;

void WriteValueStrategy(std::string_view extra) {
    // `extra` lands directly after the StrategyName line, so it must open with a section header of
    // its own, or its keys would join [LoadStrategies].
    WriteFile(SettingsPath(), std::string(R"([PROSEARCH]
firstfield=1
lastfield=2
1=PE
2=ROE
[PROSEARCHIMPORT]
firstfield=1
lastfield=2
1=PE
2=ROE
[SelectedFields]
fieldstype=PROSEARCH
NumFields=2
0=1
1=2
[LoadStrategies]
StrategyName=VALUE
)") + std::string(extra));
    CritData criteria(platform::OpenMode::Create);
    if (criteria.isBad() || !criteria.AddCritera({kPE, 'P', true, kAscending, RankSource::Master, 60}) ||
        !criteria.AddCritera({kROE, 'P', true, kDescending, RankSource::Master, 40})) {
        throw std::runtime_error("FUNDCRIT could not be written");
    }
}

void LimitPEToFifteen() {
    CritData criteria(platform::OpenMode::ReadWrite);
    // The description is built anew, not read from the store, so its rank values must match those
    // in WriteValueStrategy.
    CritDesc pe{kPE, 'P', true, kAscending, RankSource::Master, 60};
    pe.hasUpper = true;
    pe.upper = 15;
    pe.upperComparison = kLessOrEqual;
    if (criteria.isBad() || !criteria.AddCritera(pe)) throw std::runtime_error("FUNDCRIT could not be written");
}

std::vector<std::string> ListMembers(const std::string& list) {
    marketdb::UserList opened(list, platform::OpenMode::Read);
    std::vector<std::string> members;
    for (const auto& node : opened.Children(list)) members.push_back(node.symbol);
    return members;
}

std::map<std::string, int> StoredRatings() {
    FundData data(platform::OpenMode::Read);
    std::map<std::string, int> ratings;
    for (const FundDesc& desc : data.AllFundamentals()) {
        // The cast drops any fraction, and a later record for the same ticker replaces an earlier
        // one.
        if (desc.field == kRatingField) ratings[desc.ticker] = static_cast<int>(desc.value);
    }
    return ratings;
}

}  // namespace tickvane::test
