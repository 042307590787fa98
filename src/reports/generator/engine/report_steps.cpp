/*
 * Moves run parameters between the catalogue database and the generation context, and settles
 * which reports run and for which day. The load steps read the criteria constants of the next
 * generation, the run criteria and the trend weights; the store steps write back what the run
 * used, with the criteria constants going to the last generation's table. The context must
 * therefore be loaded before its criteria or weights are stored. Each database step hands its
 * status back to the caller.
 */
#include "reports/generator/engine/report_steps.h"

#include <limits>
#include <utility>
#include <vector>

#include "marketdb/calendar/date_text.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"

namespace tickvane::reports::generator {

namespace {

struct ProfileKey {
    std::string_view key;
    char letter;
    bool weekly;
};

// The table order is the order of the letters in the result; lower case marks the weekly runs.
constexpr std::array<ProfileKey, 7> kProfileKeys = {{
    {db::kDailyStockReports, 'S', false},
    {db::kDailyGroupReports, 'G', false},
    {db::kDailyMutualReports, 'M', false},
    {db::kMarketLogReport, 'L', false},
    {db::kWeeklyStockReports, 's', true},
    {db::kWeeklyGroupReports, 'g', true},
    {db::kWeeklyMutualReports, 'm', true},
}};

// Splits the rows of type L: IDs from here on belong to the market log, lower ones to the daily
// stock reports.
constexpr int kFirstMarketLogId = 300;

// Rows of type Y are shared out by their report code, the other types by type alone, except L,
// which also needs the ID. Type A and the low L rows count as stock rows only on daily runs.
bool Belongs(ReportKind kind, bool daily, const db::CriteriaTableRow& row) {
    const auto& type = row.type;
    const auto& code = row.rptCode;
    switch (kind) {
        case ReportKind::Stock:
            return type == "S" || (type == "Y" && code == "TBOS") ||
                   (daily && (type == "A" || (type == "L" && row.id < kFirstMarketLogId)));
        case ReportKind::GroupSector:
            return type == "G" || type == "C" || (type == "Y" && (code == "TBOG" || code == "TBOC"));
        case ReportKind::MarketLog:
            return type == "L" && row.id >= kFirstMarketLogId;
        case ReportKind::MutualFund:
            return type == "M" || (type == "Y" && code == "TBOM");
    }
    return false;
}

}  // namespace

// A weekly run on a Wednesday gives that week's Friday with `intraday` set; a daily run keeps its
// day.
ReportDay ReportDayOfRun(bool weekly, marketdb::BusinessDay day) {
    if (!weekly || db::isEndofWeek(day)) return {day, false};
    return {marketdb::FridayOfWeek(day), true};
}

ReportLetters GetProfileReportLetters(marketdb::BusinessDay reportDay) {
    const bool weeklyDue = db::ShouldWeeklyReportPrint(marketdb::bdate2str(reportDay));
    std::string letters;
    for (const auto& key : kProfileKeys) {
        // Weekly switches are not even read when no weekly report is due.
        if (key.weekly && !weeklyDue) continue;
        if (db::GetProfileGenerate(key.key)) letters += key.letter;
    }
    return ReportLetters(letters);
}

db::Status LoadCriteriaConstantsFrom(GenerationContext& context, db::Period period, int firstId,
                                     std::span<short> values) {
    db::CCriteriaTable table(db::Generation::Next);
    table.SetDatabase(context.CatalogDb());
    std::vector<db::CriteriaTableRow> rows;
    const auto status = table.LoadRows(context.Show(), period, rows);
    if (status != db::Status::Ok) return status;
    std::size_t next = 0;
    for (const auto& row : rows) {
        // Stops before writing past the end of `values` when the table has more rows than it
        // holds.
        if (next == values.size()) break;
        // Values are packed without gaps: with `firstId` 300, rows 298, 300 and 305 fill the first
        // value from 300 and the second from 305. The position thus depends on the order in which
        // the rows are loaded.
        if (row.id >= firstId) values[next++] = row.constant;
    }
    return db::Status::Ok;
}

db::Status LoadCriteriaConstants(GenerationContext& context) {
    // The lowest int lets every row ID pass, so the n-th row fills the n-th constant.
    return LoadCriteriaConstantsFrom(context, context.GetPeriod(), std::numeric_limits<int>::min(),
                                     context.Constants().Values());
}

// Fills the same criteria object that StoreGlobalCriteria later reads as the values used.
db::Status LoadRunCriteria(GenerationContext& context) {
    db::CNewGlobalSet set;
    set.SetDatabase(context.CatalogDb());
    return set.LoadRow(context.Show(), context.GetPeriod(), context.Criteria());
}

db::Status LoadTrendWeights(GenerationContext& context) {
    db::CNewTrendScoreSet set;
    set.SetDatabase(context.CatalogDb());
    return set.LoadPeriod(context.Show(), context.GetPeriod(), context.TrendWeights());
}

// Pairs row IDs with values first and saves them in one call, so a failed load writes nothing.
// Rows left over once the values run out are not saved.
db::Status StoreReportCriteria(GenerationContext& context, ReportKind kind, std::span<const short> values) {
    db::CCriteriaTable table(db::Generation::Last);
    table.SetDatabase(context.CatalogDb());
    std::vector<db::CriteriaTableRow> rows;
    auto status = table.LoadRows(context.Show(), context.GetPeriod(), rows);
    if (status != db::Status::Ok) return status;

    const bool daily = !context.IsWeekly();
    std::vector<std::pair<short, short>> constants;
    std::size_t next = 0;
    for (const auto& row : rows) {
        if (next >= values.size()) break;
        if (Belongs(kind, daily, row)) {
            constants.emplace_back(row.id, values[next++]);
        } else if (kind == ReportKind::Stock) {
            // Stock values are numbered by table row, so a row of another kind must still use up
            // its value. For rows of types S, G, S and values 5, 6, 7, a stock run stores 5 and 7,
            // while a group run stores 5 in the G row.
            ++next;
        }
    }
    return table.SaveConstants(context.Show(), context.GetPeriod(), constants);
}

db::Status StoreGlobalCriteria(GenerationContext& context, const ReportLetters& letters) {
    db::CGlobalSet set;
    set.SetDatabase(context.CatalogDb());
    db::GlobalCriteria stored;
    const auto period = context.GetPeriod();
    // The stored row is loaded first because the whole row is saved again: fields of reports that
    // this pass did not make must keep their values.
    if (const auto status = set.LoadRow(context.Show(), period, stored); status != db::Status::Ok) return status;

    const auto& used = context.Criteria();
    const bool daily = period == db::Period::Daily;
    if (letters.Has(daily ? 'S' : 's')) {
        stored.stockList = used.stockList;
        stored.priceCeiling = used.priceCeiling;
        stored.priceFloor = used.priceFloor;
        stored.volume = used.volume;
    }
    if (letters.Has(daily ? 'G' : 'g')) stored.groupList = used.groupList;
    // The index and interest come from the market log on daily runs and from the fund reports on
    // weekly ones, as there is no weekly market log letter.
    if (daily && letters.Has('L')) {
        stored.secIndex = used.secIndex;
        stored.mktList = used.mktList;
        stored.interest = used.interest;
    }
    if (letters.Has(daily ? 'M' : 'm')) stored.mutualList = used.mutualList;
    if (!daily && letters.Has('m')) {
        stored.secIndex = used.secIndex;
        stored.interest = used.interest;
    }
    // Stored whatever the letters are.
    stored.percentChg = used.percentChg;
    return set.SaveRow(context.Show(), period, stored);
}

// Saves the weights held in the context, which LoadTrendWeights fills.
db::Status StoreTrendScoreConstants(GenerationContext& context) {
    db::CTrndScoreConSet set;
    set.SetDatabase(context.CatalogDb());
    return set.SaveWeights(context.Show(), context.GetPeriod(), context.TrendWeights());
}

db::Status RecordRun(GenerationContext& context, std::string_view letter, marketdb::BusinessDay day, bool intraday,
                     bool trendlines) {
    db::CRptDateSet set;
    set.SetDatabase(context.CatalogDb());
    return set.RecordRun(context.Show(), context.IsWeekly(), letter, marketdb::cfbday(day), intraday, trendlines);
}

}  // namespace tickvane::reports::generator
