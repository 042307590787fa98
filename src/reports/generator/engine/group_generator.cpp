/*
 * Walks a user list of sectors, groups and stocks depth first, then writes the group, membership,
 * breakout and statistics tables of the report database and, on daily runs, the sector rotation of
 * the market log. Stocks only add to the counts of the entry above them, while groups and sectors
 * are measured and kept as rows. Counts climb through one slot per level, which the children fill
 * before their parent reads it. The rows are written after the walk, because their weights need
 * the value ranges of the whole list. One indicator library serves all tickers in turn, so one
 * ticker's results are read before the next is fed.
 */
#include "reports/generator/engine/group_generator.h"

#include <array>
#include <cmath>

#include "indicators/indicator_library.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "platform/text.h"
#include "reports/db/recordset.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/fund_measures.h"
#include "reports/generator/engine/indicator_override.h"
#include "reports/generator/engine/insert_columns.h"
#include "reports/generator/engine/list_tree.h"
#include "reports/generator/engine/measures.h"
#include "reports/generator/engine/report_steps.h"
#include "reports/generator/engine/rotation_phases.h"
#include "reports/generator/engine/short_field.h"
#include "reports/generator/engine/stock_tables.h"
#include "reports/generator/engine/ticker_bars.h"
#include "reports/generator/engine/ticker_pass.h"
#include "reports/generator/engine/ticker_scan.h"
#include "reports/generator/engine/trend_phase.h"
#include "reports/generator/engine/trend_weights.h"

namespace tickvane::reports::generator {

namespace {

using db::Value;
using marketdb::ClassType;

// Entries are handled at levels 0 to 4. Walk returns at once at level 5, which also ends a list
// whose entries contain each other.
constexpr int kDeepestLevel = 5;
// Compared with the deepest level Walk has entered, which lies one below the last entries because
// Walk is also called for stocks. Sectors at 0, groups at 1 and stocks at 2 give 3; one more tier
// on top gives 4, and the sectors at level 0 then get the type A.
constexpr int kSectorsUnderATier = 3;
// Numbers by which the indicator library is asked for an indicator, not settings of it.
constexpr int kMacd = 14;
constexpr int kDirectionalMovement = 8;
constexpr int kPositiveVolume = 23;
constexpr int kRotationDays = 15;
// The group and sector constants, stored with the report's criteria: from the first of the member signals' to the
// last row before the market log's.
constexpr auto kFirstGroupConstant = static_cast<std::size_t>(Constant::GroupMemberSignalsBars);
// Has to change with the rows of the criteria table it spans, since Run cuts the stored values out
// by this count, starting at kFirstGroupConstant.
constexpr std::size_t kGroupConstantCount = 84;
// The types whose breakouts Write replaces. They have to match the letters ProcessGroup hands to
// Breakout, where a sector is C although its row says S or A.
constexpr std::array<std::string_view, 2> kGroupBreakoutTypes = {"G", "C"};
// In the order of GroupRow's changes, because WeeklyChanges pairs the two by index.
constexpr std::array<std::string_view, 5> kChangeColumns = {"Q1chg", "Q2chg", "Q3chg", "Q4chg", "M1chg"};

// The constants of a group or a sector, by what they tune.
struct GroupConstants {
    int priceST, priceLT, breakoutBars;
    // Each pair is the average's period, then a number of bars: the recent ones for a cross, the
    // uncrossed ones for a stand.
    int maxST[2], maxLT[2], mvsST[2], mvsLT[2];
    int spike[2], trend[3];
    int flow[6];        // bars, threshold, periods of 30 and 21, weights of 30 and 21
    int divergence[3];  // bars, weight of 16, weight of 20
    int highLow[2];
    // The first nine describe the chart and are passed on together; the tenth, the breakouts, goes
    // to PointFigureSignal as an argument of its own.
    int chart[10];
    int crossover[3];
    int counting[3];  // member signals: bars, up rating, down rating
};

// In the order the measures take them, which is not always the criteria table's: the money flow's bars come before
// its persistence, the divergence's money flow weight before its on-balance one. Sectors have no volume spikes or
// trends.
GroupConstants ConstantsOf(const RunConstants& c, bool sector) {
    if (!sector) {
        // The braces fill GroupConstants by position and all values are int, so a swapped line or
        // a moved field still compiles but tunes the wrong measure.
        return {c(Constant::GroupShortChangeBars),
                c(Constant::GroupLongChangeBars),
                c(Constant::GroupBreakoutBarsBack),
                {c(Constant::GroupShortCrossAveragePeriod), c(Constant::GroupShortCrossRecentBars)},
                {c(Constant::GroupLongCrossAveragePeriod), c(Constant::GroupLongCrossRecentBars)},
                {c(Constant::GroupShortStandAveragePeriod), c(Constant::GroupShortStandUncrossedBars)},
                {c(Constant::GroupLongStandAveragePeriod), c(Constant::GroupLongStandUncrossedBars)},
                {c(Constant::GroupSpikeAveragePeriod), c(Constant::GroupSpikePercent)},
                {c(Constant::GroupVolumeTrendAveragePeriod), c(Constant::GroupVolumeTrendBars),
                 c(Constant::GroupVolumeTrendPercent)},
                {c(Constant::GroupMoneyFlowBars), c(Constant::GroupMoneyFlowPersistence),
                 c(Constant::GroupMoneyFlowAccumulationPeriod), c(Constant::GroupMoneyFlowOnBalancePeriod),
                 c(Constant::GroupMoneyFlowAccumulationWeight), c(Constant::GroupMoneyFlowOnBalanceWeight)},
                {c(Constant::GroupDivergenceBars), c(Constant::GroupDivergenceMoneyFlowWeight),
                 c(Constant::GroupDivergenceOnBalanceWeight)},
                {c(Constant::GroupHighLowRangeBars), c(Constant::GroupHighLowRecentBars)},
                {c(Constant::GroupPointFigureTier1Box), c(Constant::GroupPointFigureTier1),
                 c(Constant::GroupPointFigureTier2Box), c(Constant::GroupPointFigureTier2),
                 c(Constant::GroupPointFigureTier3Box), c(Constant::GroupPointFigureTier3),
                 c(Constant::GroupPointFigureTopBox), c(Constant::GroupPointFigureReversalBoxes),
                 c(Constant::GroupPointFigureHighLowColumns), c(Constant::GroupPointFigureBreakouts)},
                {c(Constant::GroupCrossoverFastPeriod), c(Constant::GroupCrossoverSlowPeriod),
                 c(Constant::GroupCrossoverRecentBars)},
                {c(Constant::GroupMemberSignalsBars), c(Constant::GroupMemberSignalsUpRating),
                 c(Constant::GroupMemberSignalsDownRating)}};
    }
    // The zeros hold the places of spike and trend, so that the values after them land in the
    // right fields. Measure does not read those two for sectors.
    return {c(Constant::SectorShortChangeBars),
            c(Constant::SectorLongChangeBars),
            c(Constant::SectorBreakoutBarsBack),
            {c(Constant::SectorShortCrossAveragePeriod), c(Constant::SectorShortCrossRecentBars)},
            {c(Constant::SectorLongCrossAveragePeriod), c(Constant::SectorLongCrossRecentBars)},
            {c(Constant::SectorShortStandAveragePeriod), c(Constant::SectorShortStandUncrossedBars)},
            {c(Constant::SectorLongStandAveragePeriod), c(Constant::SectorLongStandUncrossedBars)},
            {0, 0},
            {0, 0, 0},
            {c(Constant::SectorMoneyFlowBars), c(Constant::SectorMoneyFlowPersistence),
             c(Constant::SectorMoneyFlowAccumulationPeriod), c(Constant::SectorMoneyFlowOnBalancePeriod),
             c(Constant::SectorMoneyFlowAccumulationWeight), c(Constant::SectorMoneyFlowOnBalanceWeight)},
            {c(Constant::SectorDivergenceBars), c(Constant::SectorDivergenceMoneyFlowWeight),
             c(Constant::SectorDivergenceOnBalanceWeight)},
            {c(Constant::SectorHighLowRangeBars), c(Constant::SectorHighLowRecentBars)},
            {c(Constant::SectorPointFigureTier1Box), c(Constant::SectorPointFigureTier1),
             c(Constant::SectorPointFigureTier2Box), c(Constant::SectorPointFigureTier2),
             c(Constant::SectorPointFigureTier3Box), c(Constant::SectorPointFigureTier3),
             c(Constant::SectorPointFigureTopBox), c(Constant::SectorPointFigureReversalBoxes),
             c(Constant::SectorPointFigureHighLowColumns), c(Constant::SectorPointFigureBreakouts)},
            {c(Constant::SectorCrossoverFastPeriod), c(Constant::SectorCrossoverSlowPeriod),
             c(Constant::SectorCrossoverRecentBars)},
            {c(Constant::SectorMemberSignalsBars), c(Constant::SectorMemberSignalsUpRating),
             c(Constant::SectorMemberSignalsDownRating)}};
}

// What the members of one entry showed.
struct MemberCounts {
    // The tally of one level. A group below a sector counts as one member, however many stocks it
    // has itself.
    int members = 0;
    int up = 0;
    int down = 0;
    int macd = 0;
    int directional = 0;
    int moneyFlow = 0;

    void Add(const MemberSignals& measured) {
        ++members;
        up += measured.up ? 1 : 0;
        down += measured.down ? 1 : 0;
        macd += measured.macd ? 1 : 0;
        directional += measured.directional ? 1 : 0;
        moneyFlow += measured.moneyFlow ? 1 : 0;
    }
};

// Percent of the members, cut to a whole number after adding 0.05, so that only a fraction of
// about 0.95 or more moves up: 2 of 3 gives 66.72 and is stored as 66. It divides by members, so
// callers pass at least 1; ProcessGroup checks this first.
std::int16_t Share(int count, int members) {
    return static_cast<std::int16_t>(100.0F * static_cast<float>(count) / static_cast<float>(members) + 0.05F);
}

// One output row, filled by ProcessGroup and completed by Weigh. What a run does not measure keeps
// its default: weekly runs leave spike, trend and persistence at 0 and ptFigure empty, daily runs
// leave the changes at 0.
struct GroupRow {
    std::string groupId;
    std::string sectorId;
    std::string recType;
    std::string description;
    std::string note;
    float ts = 0;
    float dts = 0;
    float priceChgST = 0;
    float priceChgLT = 0;
    float gPrChg = 0;
    // All stay 0 for an entry without counted members, so count is what tells a real 0 percent
    // from an empty group.
    std::array<std::int16_t, 5> shares{};  // MACDI_s, DMI_s, MFO_s, UpER, DownER
    std::int16_t count = 0;
    std::string mvsST, mvsLT, maxST, maxLT, hiLo;
    float masPctST = 0;
    float masPctLT = 0;
    float volSpike = 0;
    float volTrend = 0;
    float mfPersistence = 0;
    float prVolDiv = 0;
    // Still 0 after the walk; Weigh sets it once the divergences of all rows are known.
    float pvdWt = 0;
    std::optional<std::int16_t> ptFigure;
    std::int16_t masXover = 0;
    std::array<std::int16_t, 5> changes{};  // Q1 to Q4, then M1
    // Also true for rows of type A, so code that needs every sector asks this and not recType.
    bool sector = false;
    // Sector rotation phases: p, d, t, u.
    std::array<PhasePair, 4> phases{};
};

// Running totals over the rows of one class, groups or sectors, from which its GSstats row is
// made.
struct ClassStats {
    int total = 0;
    int tsUp = 0;
    int tsDown = 0;
    int dtsUp = 0;
    int dtsDown = 0;
    float dtsUpSum = 0;
    float dtsDownSum = 0;

    // A score or change of exactly 0 raises only total, so the up and down counts may add up to
    // less than total.
    void Add(float ts, float dts) {
        ++total;
        tsUp += ts > 0 ? 1 : 0;
        tsDown += ts < 0 ? 1 : 0;
        if (dts > 0) {
            ++dtsUp;
            dtsUpSum += dts;
        } else if (dts < 0) {
            ++dtsDown;
            // Subtracting the negative change keeps the sum positive, so the average fall is
            // stored as a size without sign.
            dtsDownSum -= dts;
        }
    }

    [[nodiscard]] std::vector<Value> Row(marketdb::CalendarDay date, std::string_view type) const {
        // Adding 0.005 before scaling rounds to the nearest percent: 2 of 3 gives 0.6717 and so
        // 67. With no rows the result is 0 instead of a division by zero.
        const auto percent = [this](int count) {
            return static_cast<std::int16_t>(total > 0 ? std::trunc((static_cast<double>(count) / total + 0.005) * 100)
                                                       : 0);
        };
        // Adding 0.5 and cutting rounds to nearest, which works because neither sum is ever
        // negative: 7 over 2 rows gives 4.
        const auto average = [](float sum, int count) {
            return static_cast<std::int16_t>(count > 0 ? sum / static_cast<float>(count) + 0.5F : 0.0F);
        };
        // The order has to match the column list of the GSstats insert in Write. Score and Delta
        // take the rising shares; the average rise and fall follow.
        return {date,           std::string(type),        percent(tsUp),
                percent(dtsUp), average(dtsUpSum, dtsUp), average(dtsDownSum, dtsDown)};
    }
};

// The statement and its values both come from this table, so a column's name and value stay paired
// in one entry. M1chg reads changes[4] although it stands before Q1chg here. The count is part of
// the type: adding or removing a column means changing 36 as well.
constexpr std::array<Column<Dated<GroupRow>>, 36> kGroupColumns{{
    {"Date", [](const Dated<GroupRow>& r) -> Value { return r.date; }},
    {"GroupID", [](const Dated<GroupRow>& r) -> Value { return r.row.groupId; }},
    {"SectorID", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.sectorId); }},
    {"TS", [](const Dated<GroupRow>& r) -> Value { return r.row.ts; }},
    {"DTS", [](const Dated<GroupRow>& r) -> Value { return r.row.dts; }},
    {"RecType", [](const Dated<GroupRow>& r) -> Value { return r.row.recType; }},
    {"PriceChgST", [](const Dated<GroupRow>& r) -> Value { return r.row.priceChgST; }},
    {"PriceChgLT", [](const Dated<GroupRow>& r) -> Value { return r.row.priceChgLT; }},
    {"MACDI_s", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[0]; }},
    {"DMI_s", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[1]; }},
    {"MFO_s", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[2]; }},
    {"UpER", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[3]; }},
    {"DownER", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[4]; }},
    {"Count_s", [](const Dated<GroupRow>& r) -> Value { return r.row.count; }},
    {"Description", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.description); }},
    {"UNote", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.note); }},
    {"GPrChg", [](const Dated<GroupRow>& r) -> Value { return r.row.gPrChg; }},
    {"MvsST", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.mvsST); }},
    {"MvsLT", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.mvsLT); }},
    {"MaxST", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.maxST); }},
    {"MaxLT", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.maxLT); }},
    {"MasPctST", [](const Dated<GroupRow>& r) -> Value { return r.row.masPctST; }},
    {"MasPctLT", [](const Dated<GroupRow>& r) -> Value { return r.row.masPctLT; }},
    {"VolSpike", [](const Dated<GroupRow>& r) -> Value { return r.row.volSpike; }},
    {"VolTrend", [](const Dated<GroupRow>& r) -> Value { return r.row.volTrend; }},
    {"MFPersistence", [](const Dated<GroupRow>& r) -> Value { return r.row.mfPersistence; }},
    {"PrVolDiv", [](const Dated<GroupRow>& r) -> Value { return r.row.prVolDiv; }},
    {"PVDWt", [](const Dated<GroupRow>& r) -> Value { return r.row.pvdWt; }},
    {"HiLo", [](const Dated<GroupRow>& r) -> Value { return TextOrNull(r.row.hiLo); }},
    {"PtFigure", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.ptFigure); }},
    {"MASxover", [](const Dated<GroupRow>& r) -> Value { return r.row.masXover; }},
    {"M1chg", [](const Dated<GroupRow>& r) -> Value { return r.row.changes[4]; }},
    {"Q1chg", [](const Dated<GroupRow>& r) -> Value { return r.row.changes[0]; }},
    {"Q2chg", [](const Dated<GroupRow>& r) -> Value { return r.row.changes[1]; }},
    {"Q3chg", [](const Dated<GroupRow>& r) -> Value { return r.row.changes[2]; }},
    {"Q4chg", [](const Dated<GroupRow>& r) -> Value { return r.row.changes[3]; }},
}};

// The market log's sector rotation: a sector's scores, its phases and its members' shares.
constexpr std::array<Column<Dated<GroupRow>>, 19> kRotationColumns{{
    {"Date", [](const Dated<GroupRow>& r) -> Value { return r.date; }},
    {"GroupID", [](const Dated<GroupRow>& r) -> Value { return r.row.groupId; }},
    {"TS", [](const Dated<GroupRow>& r) -> Value { return r.row.ts; }},
    {"DTS", [](const Dated<GroupRow>& r) -> Value { return r.row.dts; }},
    {"RecType", [](const Dated<GroupRow>& r) -> Value { return r.row.recType; }},
    {"ML_pbull", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[0].bull); }},
    {"ML_pbear", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[0].bear); }},
    {"ML_dbull", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[1].bull); }},
    {"ML_dbear", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[1].bear); }},
    {"ML_tbull", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[2].bull); }},
    {"ML_tbear", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[2].bear); }},
    {"ML_ubull", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[3].bull); }},
    {"ML_ubear", [](const Dated<GroupRow>& r) -> Value { return ValueOrNull(r.row.phases[3].bear); }},
    {"MACDI_s", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[0]; }},
    {"DMI_s", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[1]; }},
    {"MFO_s", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[2]; }},
    {"UpER", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[3]; }},
    {"DownER", [](const Dated<GroupRow>& r) -> Value { return r.row.shares[4]; }},
    {"Count_s", [](const Dated<GroupRow>& r) -> Value { return r.row.count; }},
}};

// The state of a single run. Rows, ranges and seen symbols pile up and Run does not reset them, so
// each run needs a new object.
class GroupRun {
public:
    GroupRun(GenerationContext& context, ReportDay day)
        : context_(context),
          c_(context.Constants()),
          stop_(context, kGroupCancelPrompt),
          pass_(context, "Group/Sector Reports", day),
          day_(day.day),
          weekly_(context.IsWeekly()),
          levels_(kDeepestLevel + 2) {}

    db::Status Run() {
        if (!pass_.Begin()) return db::Status::Failed;
        // Only daily runs write the sector rotation, so a weekly run does without the market log.
        if (!weekly_ && !context_.MarketLogDb().IsOpen()) return db::Status::Failed;

        marketdb::MasterList master(platform::OpenMode::Read);
        if (master.isBad()) {
            platform::LogMessage(context_.Show(), "The Master List is damaged or not found.  Rebuild it.");
            return db::Status::Failed;
        }
        const std::string& name = context_.Criteria().groupList;
        // Returns before Write, so the group tables keep the rows they had.
        if (name.empty()) {
            platform::LogMessage(context_.Show(), "No group list is chosen: the %s Group Reports are not made.",
                                 weekly_ ? "Weekly" : "Daily");
            return db::Status::Ok;
        }
        marketdb::UserList list(name, platform::OpenMode::Read);
        marketdb::NODEKEEPER top;
        if (list.isBad() || !list.TopSymbol(top)) {
            platform::LogMessage(context_.Show(), "The %s user list cannot be found.  Create it.", name);
            // A failure of the run, which goes on with the other reports.
            context_.NoteFailure();
            return db::Status::Ok;
        }
        const ListTree tree(list, master, top.symbol, kDeepestLevel);
        // Points to a local of Run, so it is valid only until Run returns, which covers the whole
        // walk.
        tree_ = &tree;
        (void)Walk(top.symbol, 0);
        pass_.EndScan();
        // Catches a stop at any depth, which is why the result of Walk can be dropped. Returning
        // here leaves the tables untouched by Write.
        if (stop_.WasStopped()) return db::Status::Failed;
        if (rows_.empty()) {
            platform::LogMessage(context_.Show(), "The %s Group Reports were not produced - no data.",
                                 weekly_ ? "Weekly" : "Daily");
        }
        // Has to come after the walk and before Write: the ranges are complete only now, and the
        // weights are stored with the rows.
        Weigh();
        // Runs without rows too, which empties the group tables of earlier results. Recording the
        // report and storing its criteria are then left out.
        if (Write() != db::Status::Ok) return db::Status::Failed;
        if (rows_.empty()) return db::Status::Ok;
        if (pass_.Record("G", !breakouts_.empty()) != db::Status::Ok) {
            return db::Status::Failed;
        }
        // The constants are numbered from 1 and the span is indexed from 0, hence the minus 1.
        return StoreReportCriteria(context_, ReportKind::GroupSector,
                                   c_.Values().subspan(kFirstGroupConstant - 1, kGroupConstantCount));
    }

private:
    // Depth first: the entries below an entry are done before it. False once the run stops.
    bool Walk(const std::string& parent, int level) {
        // The deepest call so far, not the depth of the whole list. Since an entry's children are
        // walked before it is processed, the branch below it is already included.
        deepest_ = std::max(deepest_, level);
        if (level >= kDeepestLevel) return true;
        for (const auto& child : tree_->Children(parent)) {
            // A group listed under two sectors is done once: it is saved once and counts once.
            if (savedGroups_.contains(platform::ToUpper(child.symbol))) {
                platform::LogMessage(platform::Show::No, kDuplicateSymbolMessage, child.symbol);
                continue;
            }
            // Fills levels_[level + 1] with this entry's members, which ProcessGroup reads below.
            // It also keeps library_ free for the entry itself, since all its children are
            // finished by then.
            if (!Walk(child.symbol, level + 1) || stop_.IsStopped()) return false;
            const auto& record = tree_->Record(child.symbol);
            // An entry that is inactive or has no record gets no row, but the stocks below it have
            // already been noted as memberships under its symbol.
            if (record && record->active) {
                if (record->type == ClassType::Stock) AddMember(*record, parent, level);
                if (record->type == ClassType::Group || record->type == ClassType::Sector) {
                    const Eligibility current{.reportDay = day_, .weekly = weekly_, .classes = {record->type}};
                    if (current.Admits(*record)) ProcessGroup(*record, parent, level);
                }
            }
            // Each entry counts only its own members.
            levels_[static_cast<std::size_t>(level + 1)] = {};
        }
        return !stop_.WasStopped();
    }

    // Counts a stock for the entry directly above it and notes the membership. Stocks directly
    // under the list's top symbol land in levels_[0], which no row reads, yet their membership is
    // still stored.
    void AddMember(const marketdb::SymDesc& record, const std::string& group, int level) {
        const Eligibility current{.reportDay = day_, .weekly = weekly_, .classes = {ClassType::Stock}};
        if (!current.Admits(record)) return;
        // The key joins group and ticker, so a stock counts once in each group that lists it. The
        // line break keeps pairs apart that would otherwise join to the same text, such as AB with
        // C and A with BC.
        if (!members_.insert(group + '\n' + record.ticker).second) {
            platform::LogMessage(platform::Show::No, kDuplicateSymbolMessage, record.ticker);
            return;
        }
        auto& counts = levels_[static_cast<std::size_t>(level)];
        // The stock run of this pass measured most members already.
        if (const auto known = context_.MemberSignalsOfPass().Find(record.ticker)) {
            memberships_.emplace_back(group, record.ticker);
            counts.Add(*known);
            return;
        }
        auto stock = pass_.Open(record);
        // A stock that cannot be opened is neither counted nor stored as a membership. Its key
        // stays in members_, so a repeat under the same group is not tried again.
        if (!stock) return;
        memberships_.emplace_back(group, record.ticker);
        stock->Feed(library_);
        const PriceHistory prices(stock->Bars());
        // Has to stay alive until the signals are measured, because it sets the stock trend
        // weights on the library that groups and sectors use as well.
        const ScopedTrendWeights weights(library_, context_.TrendWeights(), ClassType::Stock);
        const MemberSignals measured = MeasureMemberSignals(prices, library_, day_, StockSignalThresholds(c_));
        // Kept by ticker alone, so the next group that lists this stock takes the result without
        // opening it. That holds only while the stored signals do not depend on the group, which
        // is why the thresholds are the stocks' own.
        context_.MemberSignalsOfPass().Store(record.ticker, measured);
        counts.Add(measured);
    }

    // Counts a group or sector as one member of the entry above it, by the thresholds of its own
    // class. Expects library_ to be fed with the same ticker and the trend weights of that class
    // to be in force.
    void CountSignals(const PriceHistory& prices, const GroupConstants& k, MemberCounts& counts) {
        const SignalThresholds thresholds{
            .bars = k.counting[0], .upRating = k.counting[1], .downRating = k.counting[2]};
        counts.Add(MeasureMemberSignals(prices, library_, day_, thresholds));
    }

    // Turns one group or sector into a row and passes its own signals one level up. A group at
    // level 1 with 3 stocks, 2 of them up, reads levels_[2] and stores Count_s 3 and UpER 66. It
    // then adds itself to levels_[1], which its sector at level 0 reads, so a sector's shares are
    // over its groups and the stocks directly under it.
    void ProcessGroup(const marketdb::SymDesc& record, const std::string& parent, int level) {
        auto ticker = pass_.Open(record);
        // No row is made and the symbol stays out of savedGroups_, so a second listing of it is
        // tried again.
        if (!ticker) return;
        pass_.NoteLastData(record);
        pass_.ShowTicker(record);

        const bool sector = record.type == ClassType::Sector;
        const GroupConstants k = ConstantsOf(c_, sector);
        GroupRow row{.groupId = record.ticker, .description = record.description, .note = record.urc};
        row.sector = sector;
        // The parent is taken whatever its class is; a group at level 0 gets the list's top
        // symbol.
        row.sectorId = sector ? "" : parent;
        // A sector is A only at level 0 and only if the walk has already gone deeper than level 3,
        // otherwise S.
        row.recType = !sector ? "G" : (level == 0 && deepest_ > kSectorsUnderATier ? "A" : "S");

        // Replaces what the library held for the ticker before, so it has to come ahead of every
        // measure below.
        ticker->Feed(library_);
        const PriceHistory prices(ticker->Bars());
        const auto at = prices.BarAt(day_);
        // Without a bar on the report day the close is 0, and that is what Breakout receives.
        const float close = at ? prices.Close(*at) : 0.0F;
        Measure(prices, k, row);
        {
            // The weights of the record's class apply to the end of this block, so the score and
            // the signals passed upward are taken by the same weights.
            const ScopedTrendWeights weights(library_, context_.TrendWeights(), record.type);
            const auto score = library_.Trend_Score(day_);
            row.ts = score.ts;
            row.dts = score.dts;
            const MemberCounts members = levels_[static_cast<std::size_t>(level + 1)];
            CountSignals(prices, k, levels_[static_cast<std::size_t>(level)]);
            // Guards the division in Share. A group whose stocks were all refused still gets its
            // row, with a count and shares of 0.
            if (members.members > 0) {
                row.count = static_cast<std::int16_t>(members.members);
                row.shares = {Share(members.macd, members.members), Share(members.directional, members.members),
                              Share(members.moneyFlow, members.members), Share(members.up, members.members),
                              Share(members.down, members.members)};
            }
            // The phases go only to the sector rotation, which neither groups nor weekly runs
            // write.
            if (sector && !weekly_) row.phases = RotationPhases(prices);
        }
        savedGroups_.insert(platform::ToUpper(row.groupId));
        // Groups and sectors have separate ranges, so each is weighed against its own kind. A
        // divergence of 0 does not enter the range.
        if (row.prVolDiv != 0) (sector ? sectorDivergence_ : groupDivergence_).Record(row.prVolDiv);
        (sector ? sectorStats_ : groupStats_).Add(row.ts, row.dts);

        if (auto breakout = ticker->Breakout(day_, k.breakoutBars, sector ? "C" : "G", close, drawings_)) {
            breakouts_.push_back(*breakout);
        }
        // Comes last because the move leaves row without its contents; the statistics above still
        // read from it.
        rows_.push_back(std::move(row));
    }

    // Fills the values that come from the ticker's own prices and indicators. It reads row.sector
    // and row.groupId, so these have to be set before the call, and library_ has to hold the same
    // ticker.
    void Measure(const PriceHistory& prices, const GroupConstants& k, GroupRow& row) {
        const auto& criteria = context_.Criteria();
        row.priceChgST = PercentChange(prices, day_, k.priceST);
        row.priceChgLT = PercentChange(prices, day_, k.priceLT);
        row.gPrChg = PercentChange(prices, day_, criteria.percentChg);
        const AverageStand shortStand = MovingAverageStand(prices, library_, k.mvsST[0], k.mvsST[1], day_);
        // A letter means the price has stayed on one side of the average over the bars asked for.
        // After a cross both the letter and the percentage are blanked, so the two columns agree.
        row.mvsST = shortStand.crossed ? "" : "S";
        row.masPctST = shortStand.crossed ? 0 : shortStand.percent;
        const AverageStand longStand = MovingAverageStand(prices, library_, k.mvsLT[0], k.mvsLT[1], day_);
        row.mvsLT = longStand.crossed ? "" : "L";
        row.masPctLT = longStand.crossed ? 0 : longStand.percent;
        row.maxST = CrossLetter(MovingAverageCross(prices, library_, k.maxST[0], k.maxST[1], day_));
        row.maxLT = CrossLetter(MovingAverageCross(prices, library_, k.maxLT[0], k.maxLT[1], day_));
        row.masXover = static_cast<std::int16_t>(
            MovingAverageCrossover(prices, library_, k.crossover[0], k.crossover[1], k.crossover[2], day_));
        // Groups on daily runs only: the constants for sectors are plain zeros here.
        if (!weekly_ && !row.sector) {
            row.volSpike = VolumeSpike(library_, k.spike[0], k.spike[1], day_);
            row.volTrend = VolumeTrend(prices, library_, k.trend[0], k.trend[1], k.trend[2], day_);
        }
        const HighLow highLow = NewHighLow(prices, day_, k.highLow[0], k.highLow[1]);
        // The high is asked first, so it wins should both be reported.
        row.hiLo = highLow.high ? "H" : (highLow.low ? "L" : "");
        row.prVolDiv = PriceVolumeDivergence(prices, library_, day_, k.divergence[0], k.divergence[1], k.divergence[2]);
        if (weekly_) {
            row.changes = WeeklyChanges(prices, row.groupId);
        } else {
            row.mfPersistence = MoneyFlowPersistence(prices, library_, day_, k.flow[0], k.flow[1],
                                                     {.periodVolumeAccumulation = k.flow[2],
                                                      .periodOnBalance = k.flow[3],
                                                      .weightVolumeAccumulation = k.flow[4],
                                                      .weightOnBalance = k.flow[5]});
            // Takes the nine values that shape the chart; k.chart[9] follows as a separate
            // argument.
            std::array<int, 9> chart{};
            std::copy(k.chart, k.chart + 9, chart.begin());
            row.ptFigure = PointFigureSignal(library_, chart, k.chart[9], day_);
        }
    }

    // Returns five zeros when there are no bars, since the last bar's day could not be read.
    std::array<std::int16_t, 5> WeeklyChanges(const PriceHistory& prices, std::string_view symbol) const {
        std::array<std::int16_t, 5> changes{};
        if (prices.Size() == 0) return changes;
        // The earlier of the last bar and the report day, so that later bars do not move the week
        // and a ticker whose data ends early is measured from its own last week.
        const BusinessDay last = std::min(prices.Day(prices.Size() - 1), day_);
        const auto percent =
            WeeklyPercentChanges(prices, WeekEnd(last, [](BusinessDay d) { return db::isEndofWeek(d); }));
        // The column name and symbol go along for the value being fitted into 16 bits, hence the
        // need for both arrays to share one order.
        for (std::size_t i = 0; i < changes.size(); ++i) changes[i] = FitShort(percent[i], kChangeColumns[i], symbol);
        return changes;
    }

    // The phases of a sector from six indicators of the library, each read in one of three ways:
    // against its signal, by its value or by its slope. The library has to be fed with the same
    // ticker as prices.
    std::array<PhasePair, 4> RotationPhases(const PriceHistory& prices) const {
        const auto& library = library_;
        const auto indicator = [&](int number) -> const indicators::Indicator& {
            return *library.GetIndicator(indicators::IndNumber(number));
        };
        // Qualified because the member function of the same name hides the free one inside the
        // class.
        return generator::RotationPhases({
            .positiveVolume = TrendPhaseBySignal(prices, indicator(kPositiveVolume), day_),
            .volumeAccumulation = TrendPhaseByValue(indicator(kVolumeAccumulationPercent), day_),
            .onBalancePercent = TrendPhaseByValue(indicator(kOnBalanceVolumePercent), day_),
            .moneyFlow = TrendPhaseBySlope(indicator(kMoneyFlow), day_),
            .directionalMovement = TrendPhaseByValue(indicator(kDirectionalMovement), day_),
            .macd = TrendPhaseBySignal(prices, indicator(kMacd), day_),
        });
    }

    void Weigh() {
        for (auto& row : rows_) {
            // The range has to be that of the row's own class, the one ProcessGroup recorded the
            // divergence in.
            row.pvdWt = ScaleToWeight(Scale::Signed, row.prVolDiv, row.sector ? sectorDivergence_ : groupDivergence_);
        }
    }

    // Replaces the contents of the group tables in one transaction, so that a failure part way
    // does not leave them emptied or half filled.
    db::Status Write() {
        const marketdb::CalendarDay date = marketdb::cfbday(day_);
        auto& database = context_.ReportDb();
        const auto status = db::Attempt(context_.Show(), "[GroupRpt]", [&] {
            db::InTransaction(database, [&] {
                // Deletes without a date: these three tables hold the rows of the latest run only,
                // whatever its day.
                db::Execute(database, "DELETE FROM GroupRpt");
                db::Execute(database, "DELETE FROM GroupRptSub");
                db::Execute(database, "DELETE FROM GSstats");
                for (const auto& row : rows_) InsertGroup(database, date, row);
                for (const auto& [group, stock] : memberships_) {
                    // A pair the table already holds is passed over instead of failing the whole
                    // transaction.
                    db::Execute(database, "INSERT OR IGNORE INTO GroupRptSub (Date, GroupID, StockID) VALUES (?, ?, ?)",
                                std::vector<Value>{date, group, stock});
                }
                ReplaceBreakouts(database, kGroupBreakoutTypes, date, breakouts_);
                // Without rows both statistics would be zeros that look like a measured result, so
                // GSstats stays empty.
                if (!rows_.empty()) {
                    const char* insert =
                        "INSERT INTO GSstats (Date, RecType, Score, Delta, AvgDeltaUp, AvgDeltaDown) "
                        "VALUES (?, ?, ?, ?, ?, ?)";
                    db::Execute(database, insert, groupStats_.Row(date, "G"));
                    // The totals of all sectors go under S, those with rows of type A included.
                    db::Execute(database, insert, sectorStats_.Row(date, "S"));
                }
            });
        });
        // The rotation lies in the market log. It is written before the run is recorded, so that a run that fails
        // or is killed between the two stays unrecorded and the next one writes both again.
        if (status != db::Status::Ok || weekly_ || rows_.empty()) return status;
        return WriteRotation(date);
    }

    static void InsertGroup(db::Database& database, marketdb::CalendarDay date, const GroupRow& row) {
        // Built on the first call and reused, which is possible because the columns are fixed at
        // compile time.
        static const std::string insert = InsertStatement("GroupRpt", kGroupColumns);
        InsertOrLogDuplicate(database, insert, ValuesOf(kGroupColumns, {date, row}), row.groupId);
    }

    // The day's sector rows replace those of the day, and days older than the last 15 business days go; only once
    // the day has rows, so that a mistyped date keeps the history.
    db::Status WriteRotation(marketdb::CalendarDay date) {
        // Another database than the one Write uses, so this is a transaction of its own and cannot
        // be undone together with the report tables.
        auto& database = context_.MarketLogDb();
        return db::Attempt(context_.Show(), "[SectorRotation]", [&] {
            db::InTransaction(database, [&] {
                // The cutoff day itself stays, as the comparison is strict: for business day 1000,
                // days before 985 go. Deleting the day's own rows lets a repeated run drop sectors
                // that have left the list.
                db::Execute(database, "DELETE FROM SectorRotation WHERE Date = ? OR Date < ?",
                            std::vector<Value>{date, marketdb::cfbday(day_ - kRotationDays)});
                static const std::string insert =
                    InsertStatement("SectorRotation", kRotationColumns, InsertConflict::Replace);
                for (const auto& row : rows_) {
                    // Group rows are skipped here; their phases were never filled.
                    if (row.sector) db::Execute(database, insert, ValuesOf(kRotationColumns, {date, row}));
                }
            });
        });
    }

    GenerationContext& context_;
    const RunConstants& c_;
    StopFlag stop_;
    TickerPass pass_;
    BusinessDay day_;
    bool weekly_;
    // Shared by all tickers and holding one at a time, so nothing may be fed between an entry's
    // Feed and its last measure.
    indicators::IndicatorLibrary library_;
    DrawingIndex drawings_;
    const ListTree* tree_ = nullptr;
    int deepest_ = -1;
    // Indexed by level: slot n collects the members found at level n. The highest index touched is
    // 5, from an entry at level 4 that reads or clears the slot below it.
    std::vector<MemberCounts> levels_;
    std::set<std::string> members_;
    // Upper-case symbols of the rows in rows_, against which Walk checks for repeats.
    std::set<std::string> savedGroups_;
    // Pairs of group and stock for GroupRptSub, in the order of the walk.
    std::vector<std::pair<std::string, std::string>> memberships_;
    std::vector<GroupRow> rows_;
    std::vector<BreakoutRow> breakouts_;
    WeightRange groupDivergence_;
    WeightRange sectorDivergence_;
    ClassStats groupStats_;
    ClassStats sectorStats_;
};

}  // namespace

// The numbers are places in the run's constants. Groups and sectors have thresholds of their own,
// in the counting values of ConstantsOf.
SignalThresholds StockSignalThresholds(const RunConstants& constants) {
    return {.bars = constants(68), .upRating = constants(69), .downRating = constants(70)};
}

// The day is first turned into the report day of the period, so everything in GroupRun works on
// that one and not on the day passed in.
db::Status GenerateGroupReports(GenerationContext& context, marketdb::BusinessDay reportDay) {
    GroupRun run(context, ReportDayOfRun(context.IsWeekly(), reportDay));
    return run.Run();
}

}  // namespace tickvane::reports::generator
