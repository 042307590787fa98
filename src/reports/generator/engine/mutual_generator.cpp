/*
 * Produces the mutual fund report data of one day, in a daily or a weekly run. FundRun scans the
 * funds, measures them one at a time through a shared indicator library, and collects rows and
 * chart breakouts in memory. Ranks, and in a weekly run grades, compare funds with each other, so
 * they are worked out only after the scan. The table is then replaced in one transaction, and the
 * run and its constants are recorded last. A run stopped during the scan ends before anything is
 * written to the table.
 */
#include "reports/generator/engine/mutual_generator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "indicators/indicator_library.h"
#include "marketdb/tickers/get_ticker.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/recordset.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/fund_measures.h"
#include "reports/generator/engine/insert_columns.h"
#include "reports/generator/engine/measures.h"
#include "reports/generator/engine/report_steps.h"
#include "reports/generator/engine/short_field.h"
#include "reports/generator/engine/stock_tables.h"
#include "reports/generator/engine/ticker_bars.h"
#include "reports/generator/engine/ticker_pass.h"
#include "reports/generator/engine/ticker_scan.h"

namespace tickvane::reports::generator {

namespace {

using db::Value;

constexpr std::size_t kFundConstantCount = 31;
constexpr int kFirstFundConstantId = 400;
constexpr std::string_view kAllFunds = "All Funds";
constexpr std::size_t kChanges = 5;
constexpr std::size_t kRiskYears = 5;
// Holds the same letter that ProcessFund passes to Breakout, so that Write replaces breakouts of
// the type that this run collects.
constexpr std::array<std::string_view, 1> kFundBreakoutTypes = {"M"};

// The fund constants: constant j is the Constant of the j-th row with an ID of 400 or more.
class FundConstants {
public:
    // Constants are numbered from 1 and the array from 0, so constant 1 is values_[0] and constant
    // 31 is values_[30]. A number outside that range makes at() throw instead of reading a
    // neighbouring value.
    [[nodiscard]] int operator()(FundConstant constant) const {
        return values_.at(static_cast<std::size_t>(Number(constant) - 1));
    }
    [[nodiscard]] std::span<const short> Values() const { return values_; }

    db::Status Load(GenerationContext& context) {
        return LoadCriteriaConstantsFrom(context, context.GetPeriod(), kFirstFundConstantId, values_);
    }

private:
    std::array<short, kFundConstantCount> values_{};
};

constexpr std::array<std::string_view, 4> kQuarterColumns = {"Q1pChg", "Q2pChg", "Q3pChg", "Q4pChg"};

// The measures that only weekly runs store.
struct WeeklyFundMeasures {
    float var = 0;
    float periodReturn = 0;
    float volatility = 0;
    // Empty means not measured, which differs from a measured 0: rs needs prices that reach the
    // return span, and rcc needs a reference fund that can be opened.
    std::optional<std::int16_t> rs;
    std::optional<std::int16_t> rcc;
    // Index 0 is the report year and index 4 the year four years before it; the letters of grade
    // follow the same order.
    std::array<float, kRiskYears> risk{};
    std::array<float, 5> changes{};  // 13, 26, 39, 52 and 4 weeks
    std::int16_t ptFigure = 0;
    std::string grade;
};

// One fund's results, kept until the whole scan is done. ProcessFund fills all but ranks and the
// grade within weekly, which Rank and Grade add when the other funds are known.
struct FundRow {
    std::string ticker;
    std::string description;
    std::string note;
    std::string price;
    float gPrChg = 0;
    // Entry k is the change over the single bar that lies k bars before the report day, not a
    // change over k bars. Entry k of ranks is the fund's place by that same change.
    std::array<float, kChanges> barChanges{};
    std::array<std::int16_t, kChanges> ranks{};
    std::string stXover;
    std::string ltXover;
    std::string stStatus;
    std::string ltStatus;
    float stDiff = 0;
    float ltDiff = 0;
    std::int16_t masXover = 0;
    float prChgST = 0;
    float prChgLT = 0;
    std::string hiLo;
    float rsrST = 0;
    float rsrLT = 0;
    // Set in a weekly run only. The column helpers test it before reading, while Grade reads it
    // without a test and so must run only for weekly rows.
    std::optional<WeeklyFundMeasures> weekly;
};

using FundCells = Dated<FundRow>;

// The weekly measures are NULL in a daily run.
template <typename T>
Value Weekly(const FundCells& r, T WeeklyFundMeasures::*field) {
    if (!r.row.weekly) return db::Null{};
    return Value{(*r.row.weekly).*field};
}

template <typename T>
Value WeeklyOrNull(const FundCells& r, std::optional<T> WeeklyFundMeasures::*field) {
    return r.row.weekly ? ValueOrNull((*r.row.weekly).*field) : Value{db::Null{}};
}

Value Risk(const FundCells& r, std::size_t year) {
    return r.row.weekly ? Value{r.row.weekly->risk[year]} : Value{db::Null{}};
}

// A quarter's change must fit its column; one that does not is logged and cut.
Value QuarterChange(const FundCells& r, std::size_t quarter) {
    if (!r.row.weekly) return db::Null{};
    return FitShort(r.row.weekly->changes[quarter], kQuarterColumns[quarter], r.row.ticker);
}

// Pairs a column name with the function that reads its value. Insert builds both the statement and
// the values from this one table, so their order stays the same. The size must be changed together
// with the entries: with too few entries, the array would end in blank columns without a compile
// error.
constexpr std::array<Column<FundCells>, 45> kFundColumns{{
    {"Date", [](const FundCells& r) -> Value { return r.date; }},
    {"Ticker", [](const FundCells& r) -> Value { return r.row.ticker; }},
    {"VAR", [](const FundCells& r) -> Value { return Weekly(r, &WeeklyFundMeasures::var); }},
    {"Return", [](const FundCells& r) -> Value { return Weekly(r, &WeeklyFundMeasures::periodReturn); }},
    {"Volatility", [](const FundCells& r) -> Value { return Weekly(r, &WeeklyFundMeasures::volatility); }},
    {"RS", [](const FundCells& r) -> Value { return WeeklyOrNull(r, &WeeklyFundMeasures::rs); }},
    {"RCC", [](const FundCells& r) -> Value { return WeeklyOrNull(r, &WeeklyFundMeasures::rcc); }},
    {"Risk1", [](const FundCells& r) -> Value { return Risk(r, 0); }},
    {"Risk2", [](const FundCells& r) -> Value { return Risk(r, 1); }},
    {"Risk3", [](const FundCells& r) -> Value { return Risk(r, 2); }},
    {"Risk4", [](const FundCells& r) -> Value { return Risk(r, 3); }},
    {"Risk5", [](const FundCells& r) -> Value { return Risk(r, 4); }},
    {"Q1pChg", [](const FundCells& r) -> Value { return QuarterChange(r, 0); }},
    {"Q2pChg", [](const FundCells& r) -> Value { return QuarterChange(r, 1); }},
    {"Q3pChg", [](const FundCells& r) -> Value { return QuarterChange(r, 2); }},
    {"Q4pChg", [](const FundCells& r) -> Value { return QuarterChange(r, 3); }},
    {"STxover", [](const FundCells& r) -> Value { return TextOrNull(r.row.stXover); }},
    {"LTxover", [](const FundCells& r) -> Value { return TextOrNull(r.row.ltXover); }},
    {"STmaStatus", [](const FundCells& r) -> Value { return TextOrNull(r.row.stStatus); }},
    {"LTmaStatus", [](const FundCells& r) -> Value { return TextOrNull(r.row.ltStatus); }},
    {"STmaDiff", [](const FundCells& r) -> Value { return r.row.stDiff; }},
    {"LTmaDiff", [](const FundCells& r) -> Value { return r.row.ltDiff; }},
    {"Price", [](const FundCells& r) -> Value { return TextOrNull(r.row.price); }},
    {"Description", [](const FundCells& r) -> Value { return TextOrNull(r.row.description); }},
    {"UNote", [](const FundCells& r) -> Value { return TextOrNull(r.row.note); }},
    {"GPrChg", [](const FundCells& r) -> Value { return r.row.gPrChg; }},
    {"M1pChg",
     [](const FundCells& r) -> Value { return r.row.weekly ? Value{r.row.weekly->changes[4]} : Value{db::Null{}}; }},
    {"1WpChg", [](const FundCells& r) -> Value { return r.row.barChanges[0]; }},
    {"2WpChg", [](const FundCells& r) -> Value { return r.row.barChanges[1]; }},
    {"3WpChg", [](const FundCells& r) -> Value { return r.row.barChanges[2]; }},
    {"4WpChg", [](const FundCells& r) -> Value { return r.row.barChanges[3]; }},
    {"5WpChg", [](const FundCells& r) -> Value { return r.row.barChanges[4]; }},
    {"1WRank", [](const FundCells& r) -> Value { return r.row.ranks[0]; }},
    {"2WRank", [](const FundCells& r) -> Value { return r.row.ranks[1]; }},
    {"3WRank", [](const FundCells& r) -> Value { return r.row.ranks[2]; }},
    {"4WRank", [](const FundCells& r) -> Value { return r.row.ranks[3]; }},
    {"5WRank", [](const FundCells& r) -> Value { return r.row.ranks[4]; }},
    {"PtFigure", [](const FundCells& r) -> Value { return Weekly(r, &WeeklyFundMeasures::ptFigure); }},
    {"MASxover", [](const FundCells& r) -> Value { return r.row.masXover; }},
    {"PrChgST", [](const FundCells& r) -> Value { return r.row.prChgST; }},
    {"PrChgLT", [](const FundCells& r) -> Value { return r.row.prChgLT; }},
    {"HiLo", [](const FundCells& r) -> Value { return TextOrNull(r.row.hiLo); }},
    {"RsrST", [](const FundCells& r) -> Value { return r.row.rsrST; }},
    {"RsrLT", [](const FundCells& r) -> Value { return r.row.rsrLT; }},
    {"Grade",
     [](const FundCells& r) -> Value { return r.row.weekly ? TextOrNull(r.row.weekly->grade) : Value{db::Null{}}; }},
}};

// Weekly closes of another symbol than the fund being measured, used for the index and for a
// fund's reference ticker. An empty symbol, a ticker that does not open and one marked bad all
// give nothing, which lets the caller go on without that comparison.
std::optional<WeeklyCloses> ClosesOf(std::string_view symbol, BusinessDay day) {
    if (symbol.empty()) return std::nullopt;
    auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
    if (!ticker || ticker->isBad()) return std::nullopt;
    auto opened = OpenedTicker::Open(ticker->ToSymDesc(), true, day);
    if (!opened) return std::nullopt;
    return LoadWeeklyCloses(PriceHistory(opened->Bars()), day);
}

class FundRun {
public:
    FundRun(GenerationContext& context, ReportDay day)
        : context_(context),
          criteria_(context.Criteria()),
          stop_(context, kMutualCancelPrompt),
          pass_(context, "Mutual Fund Reports", day),
          day_(day.day),
          weekly_(context.IsWeekly()),
          endsWeek_([](BusinessDay d) { return db::isEndofWeek(d); }) {}

    // The steps depend on their order: the constants and the index must be loaded before the scan,
    // since ProcessFund measures with them, and grading and ranking need the complete set of rows.
    db::Status Run() {
        if (!pass_.Begin() || c_.Load(context_) != db::Status::Ok) return db::Status::Failed;
        if (weekly_) LoadIndex();

        const Eligibility eligibility{
            .reportDay = day_, .weekly = weekly_, .classes = {marketdb::ClassType::MutualFund}};
        const std::string& list = criteria_.mutualList;
        const VisitTicker visit = [this](const marketdb::SymDesc& record) { return ProcessFund(record); };
        // An empty list name means the same as "All Funds": the master list is scanned. Any other
        // name is looked up as a user list.
        const ScanEnd end = list.empty() || list == kAllFunds ? ScanMasterList(context_.Show(), eligibility, visit)
                                                              : ScanUserList(context_.Show(), list, eligibility, visit);
        // Comes before the tests of how the scan ended, so that the scan is closed on the stopped
        // and failed paths too.
        pass_.EndScan();
        if (stop_.WasStopped()) return db::Status::Failed;
        if (end == ScanEnd::NoMaster && (list.empty() || list == kAllFunds)) return db::Status::Failed;
        // A list that was named and is not there is a failure of the run; the other reports go on.
        if (end == ScanEnd::NoList) context_.NoteFailure();

        if (rows_.empty()) {
            platform::LogMessage(context_.Show(), "The Mutual Fund Reports were not produced - no data.");
        } else {
            if (weekly_) Grade();
            Rank();
        }
        // Runs without rows as well: the old rows are then deleted and none inserted, so an
        // earlier day's data does not pass for this one's. Such a run succeeds, but is not
        // recorded below.
        if (Write() != db::Status::Ok) return db::Status::Failed;
        if (rows_.empty()) return db::Status::Ok;
        if (pass_.Record("M", !breakouts_.empty()) != db::Status::Ok) {
            return db::Status::Failed;
        }
        return StoreReportCriteria(context_, ReportKind::MutualFund, c_.Values());
    }

private:
    void LoadIndex() {
        const auto closes = ClosesOf(criteria_.secIndex, day_);
        if (!closes) {
            platform::LogMessage(context_.Show(), "Unable to find Mutual Fund Relative Strength Index %s.",
                                 criteria_.secIndex);
        }
        // When the index cannot be had, the run continues with value-initialized closes after the
        // message; only the measures taken relative to the index are affected.
        index_ = closes.value_or(WeeklyCloses{});
    }

    // The result tells the scan whether to go on. A fund that does not open is skipped with true;
    // false comes only from a stop, tested before the fund is opened and again after it is
    // measured.
    bool ProcessFund(const marketdb::SymDesc& record) {
        if (stop_.IsStopped()) return false;
        auto fund = pass_.Open(record);
        if (!fund) return true;
        pass_.ShowTicker(record);
        const PriceHistory prices(fund->Bars());
        const auto at = prices.BarAt(day_);
        // Without a bar at the report day the close is 0, but the fund still gets a row.
        const float close = at ? prices.Close(*at) : 0.0F;
        // Must come before the measuring below: library_ is shared by the funds, and the averages
        // and the point-and-figure signal would otherwise be taken from the previous fund's bars.
        fund->Feed(library_);

        FundRow row{.ticker = record.ticker, .description = record.description, .note = record.urc};
        row.price = fund->PriceText(close);
        if (weekly_) row.weekly = MeasureWeekly(*fund, prices);
        MeasureCommon(prices, row);
        rows_.push_back(std::move(row));

        if (auto breakout = fund->Breakout(day_, c_(FundConstant::BreakoutBarsBack), "M", close, drawings_))
            breakouts_.push_back(*breakout);
        return !stop_.IsStopped();
    }

    // Besides returning the measures, adds the fund's yearly risk values to grades_, from which
    // Grade later derives its thresholds. It must therefore run once per fund, or a fund would
    // count twice.
    WeeklyFundMeasures MeasureWeekly(OpenedTicker& fund, const PriceHistory& prices) {
        WeeklyFundMeasures m;
        const WeeklyCloses closes = LoadWeeklyCloses(prices, day_);
        const auto reference = ClosesOf(fund.Ticker().GetRefTicker(), day_);
        if (reference) {
            // Both lines are taken relative to the same index before their weeks are ranked, so
            // the correlation compares how the fund and its reference moved against the index.
            m.rcc = RankCorrelation(RankWeeks(RelativeLine(closes, index_, 0)),
                                    RankWeeks(RelativeLine(*reference, index_, 0)));
        }
        const WeekSpan year = TrailingWeeks(prices, day_, 52, endsWeek_);
        m.volatility = WeeklyVolatility(prices, year);

        const WeekSpan span = TrailingWeeks(prices, day_, c_(FundConstant::ReturnWeeks), endsWeek_);
        // The size is tested first because Size() - 1 would wrap on an empty history. The other
        // tests leave rs empty for a fund whose data ends before the span starts, and for a span
        // that ends before it starts, whose negative length would become a huge unsigned number.
        if (prices.Size() > 0 && prices.Day(prices.Size() - 1) >= span.start && span.end >= span.start) {
            const auto weeks = static_cast<std::size_t>((span.end - span.start) / marketdb::kBusinessDaysPerWeek);
            // One more point than weeks is needed, since a span of 13 weeks has 14 week ends; the
            // line then starts at kLineWeeks - 14. The limit makes a longer span start at 0
            // instead of wrapping below it.
            const std::size_t from = kLineWeeks - std::min(weeks + 1, kLineWeeks);
            const float last = RelativeLine(closes, index_, from)[kLineWeeks - 1];
            m.rs = FitShort(last + 0.5F, "RS", fund.Record().ticker);
        }
        m.periodReturn = PeriodReturn(prices, span);
        // Uses the return over the ReturnWeeks span with the volatility of the trailing 52 weeks,
        // so both fields must be set before this line.
        m.var = RiskAdjustedReturn(m.periodReturn, m.volatility, span, criteria_.interest, true);

        const int reportYear = marketdb::j_to_dmy(marketdb::cfbday(day_)).year;
        // The report year keeps the volatility of the trailing 52 weeks, while the loop replaces
        // it with the calendar year's own for the four earlier years. The return is that of the
        // calendar year in all five.
        float volatility = m.volatility;
        for (std::size_t k = 0; k < kRiskYears; ++k) {
            const WeekSpan calendarYear = CalendarYear(prices, day_, reportYear - static_cast<int>(k), endsWeek_);
            if (k > 0) volatility = WeeklyVolatility(prices, calendarYear);
            m.risk[k] = RiskAdjustedReturn(PeriodReturn(prices, calendarYear), volatility, calendarYear,
                                           criteria_.interest, false);
            grades_.Record(k, m.risk[k]);
        }
        m.changes = QuarterChanges(prices, CalendarYear(prices, day_, reportYear, endsWeek_).end);
        std::array<int, 9> chart{};
        for (int k = 0; k < 9; ++k)
            chart[static_cast<std::size_t>(k)] = c_(Following(FundConstant::PointFigureTier1Box, k));
        m.ptFigure = PointFigureSignal(library_, chart, c_(FundConstant::PointFigureBreakouts), day_);
        return m;
    }

    // The measures that daily and weekly runs share. The averages come from library_, which must
    // already hold this fund's bars.
    void MeasureCommon(const PriceHistory& prices, FundRow& row) {
        row.gPrChg = PercentChange(prices, day_, criteria_.percentChg);
        const auto at = prices.BarAt(day_);
        // Without a bar at the day the loop does not start, and where the history is too short an
        // entry keeps its 0. With the day at bar 10, k = 2 compares the close of bar 8 with that
        // of bar 7.
        for (std::size_t k = 0; k < kChanges && at; ++k) {
            const auto bar = PriceHistory::BarsBack(*at, k);
            if (bar) row.barChanges[k] = PercentChange(prices, prices.Day(*bar), 1);
        }
        row.stXover = CrossLetter(MovingAverageCross(prices, library_, c_(FundConstant::ShortCrossAveragePeriod),
                                                     c_(FundConstant::ShortCrossRecentBars), day_));
        row.ltXover = CrossLetter(MovingAverageCross(prices, library_, c_(FundConstant::LongCrossAveragePeriod),
                                                     c_(FundConstant::LongCrossRecentBars), day_));
        const AverageStand shortStand = MovingAverageStand(prices, library_, c_(FundConstant::ShortStandAveragePeriod),
                                                           c_(FundConstant::ShortStandUncrossedBars), day_);
        // "X" marks a close that has stayed on one side of the average for the whole stretch of
        // bars, and only then is the distance kept. An average that is not positive also counts as
        // crossed, giving an empty status and a distance of 0.
        row.stStatus = shortStand.crossed ? "" : "X";
        row.stDiff = shortStand.crossed ? 0 : shortStand.percent;
        const AverageStand longStand = MovingAverageStand(prices, library_, c_(FundConstant::LongStandAveragePeriod),
                                                          c_(FundConstant::LongStandUncrossedBars), day_);
        row.ltStatus = longStand.crossed ? "" : "X";
        row.ltDiff = longStand.crossed ? 0 : longStand.percent;
        // Stored as the number of the enum: 1 when the short average crossed above the long one,
        // -1 when it crossed below, 0 for no cross.
        row.masXover = static_cast<std::int16_t>(
            MovingAverageCrossover(prices, library_, c_(FundConstant::CrossoverFastPeriod),
                                   c_(FundConstant::CrossoverSlowPeriod), c_(FundConstant::CrossoverRecentBars), day_));
        row.prChgST = PercentChange(prices, day_, c_(FundConstant::ShortChangeBars));
        row.prChgLT = PercentChange(prices, day_, c_(FundConstant::LongChangeBars));
        const HighLow highLow =
            NewHighLow(prices, day_, c_(FundConstant::HighLowRangeBars), c_(FundConstant::HighLowRecentBars));
        // A new high wins when both flags are set. That happens when the range is flat: if all
        // closes are 10, a recent close equals both the highest and the lowest, and "H" is stored.
        row.hiLo = highLow.high ? "H" : (highLow.low ? "L" : "");
        row.rsrST = RelativeStrength(prices, day_, c_(FundConstant::ShortStrengthBars));
        row.rsrLT = RelativeStrength(prices, day_, c_(FundConstant::LongStrengthBars));
    }

    void Grade() {
        context_.Progress().SetLine3("Calculating Grades...");
        // The thresholds come from the values that MeasureWeekly recorded for all funds, so they
        // can be computed only after the scan and must exist before the first call of Letter.
        grades_.ComputeThresholds();
        for (auto& row : rows_) {
            auto& weekly = *row.weekly;
            weekly.grade.clear();
            for (std::size_t k = 0; k < kRiskYears; ++k) weekly.grade += grades_.Letter(k, weekly.risk[k]);
        }
    }

    // 1 for the largest change of each bar; equal changes in symbol order.
    void Rank() {
        context_.Progress().SetLine3("Ranking Funds...");
        std::vector<std::size_t> order(rows_.size());
        for (std::size_t k = 0; k < kChanges; ++k) {
            // Starts again from scan order for the next change, so that rows with the same change
            // and the same ticker, which the stable sort leaves in place, do not inherit the order
            // of the previous sort.
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                if (rows_[a].barChanges[k] != rows_[b].barChanges[k]) {
                    return rows_[a].barChanges[k] > rows_[b].barChanges[k];
                }
                return rows_[a].ticker < rows_[b].ticker;
            });
            for (std::size_t rank = 0; rank < order.size(); ++rank) {
                // order lists row indexes from best to worst, so the rank is written back through
                // it. Changes of 2, 5 and 2 for tickers C, B and A give B rank 1, A rank 2 and C
                // rank 3. A change that could not be measured is 0 and ranks above the losses.
                rows_[order[rank]].ranks[k] = static_cast<std::int16_t>(rank + 1);
            }
        }
    }

    db::Status Write() {
        const marketdb::CalendarDay date = marketdb::cfbday(day_);
        auto& database = context_.ReportDb();
        return db::Attempt(context_.Show(), "[MutualFundData]", [&] {
            db::InTransaction(database, [&] {
                // Has no condition, so the table holds the funds of a single report day. The
                // deletion shares a transaction with the inserts and the breakouts, so that a
                // failure does not leave the table emptied or half filled.
                db::Execute(database, "DELETE FROM MutualFundData");
                for (const auto& row : rows_) Insert(database, date, row);
                ReplaceBreakouts(database, kFundBreakoutTypes, date, breakouts_);
            });
        });
    }

    static void Insert(db::Database& database, marketdb::CalendarDay date, const FundRow& row) {
        // Built on the first call and then reused, as the columns are the same for all rows.
        static const std::string insert = InsertStatement("MutualFundData", kFundColumns);
        InsertOrLogDuplicate(database, insert, ValuesOf(kFundColumns, {date, row}), row.ticker);
    }

    GenerationContext& context_;
    const db::GlobalCriteria& criteria_;
    StopFlag stop_;
    TickerPass pass_;
    BusinessDay day_;
    bool weekly_;
    WeekEndTest endsWeek_;
    FundConstants c_;
    // One library for the whole run, holding the bars of the fund fed last.
    indicators::IndicatorLibrary library_;
    DrawingIndex drawings_;
    // Stays value-initialized in a daily run, which does not load the index.
    WeeklyCloses index_{};
    FundGrades grades_;
    std::vector<FundRow> rows_;
    std::vector<BreakoutRow> breakouts_;
};

}  // namespace

// Builds a new FundRun for the call, so rows, breakouts and grade values start empty. The run
// keeps references to the context and its criteria, and ends before this function returns.
db::Status GenerateMutualFundReports(GenerationContext& context, marketdb::BusinessDay reportDay) {
    const ReportDay day = ReportDayOfRun(context.IsWeekly(), reportDay);
    FundRun run(context, day);
    return run.Run();
}

}  // namespace tickvane::reports::generator
