/*
 * Collects the day's market log as pairs of column name and value and writes them as one row at
 * the end. Run loads the constants first, since the signal search and the indicator overrides read
 * them, then opens the market ticker, feeds its bars to library_ and lets each step append to
 * columns_. Nothing goes into the MarketLog table before these steps have passed, so a cancel or a
 * failed read leaves it unchanged. A step that leaves a column out keeps what the day's row
 * already holds there, while one that appends NULL overwrites it.
 */
#include "reports/generator/engine/market_log_generator.h"

#include <array>
#include <memory>
#include <vector>

#include "indicators/indicator_library.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/tickers/get_ticker.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/recordset.h"
#include "reports/generator/engine/indicator_override.h"
#include "reports/generator/engine/market_log_table.h"
#include "reports/generator/engine/rating_signals.h"
#include "reports/generator/engine/report_steps.h"
#include "reports/generator/engine/ticker_bars.h"
#include "reports/generator/engine/trend_phase.h"

namespace tickvane::reports::generator {

namespace {

using db::Value;

constexpr std::size_t kLogConstantCount = 17;
constexpr int kFirstLogConstantId = 300;
constexpr int kRelativeStrength = 33;

// Which market-log constants set which indicator's constants, in order. The ADX's period sets the directional
// movement's period in both indicators that read it, the ADX and the DirMov line.
constexpr std::array<ConstantOverride, 13> kLogParameters = {{
    {14, {Number(LogConstant::MacdFast), Number(LogConstant::MacdSlow), Number(LogConstant::MacdSignal)}},
    {7, {Number(LogConstant::AdxPeriod), 0, 0}},
    {8, {Number(LogConstant::AdxPeriod), 0, 0}},
    {30, {Number(LogConstant::AccumulationPeriod), 0, 0}},
    {21, {Number(LogConstant::OnBalancePeriod), 0, 0}},
    {23, {Number(LogConstant::PositiveVolumePeriod), 0, 0}},
    {24, {Number(LogConstant::NegativeVolumePeriod), 0, 0}},
    {17, {Number(LogConstant::MoneyFlowPeriod), 0, 0}},
    {44, {Number(LogConstant::SignedVolumePeriod), 0, 0}},
    {4, {Number(LogConstant::AdvanceDeclinePeriod), 0, 0}},
    {6, {Number(LogConstant::FastOscillatorPeriod), Number(LogConstant::SlowOscillatorPeriod), 0}},
    {26, {Number(LogConstant::StochasticPeriod), 0, 0}},
    {19, {Number(LogConstant::HighsLessLowsPeriod), 0, 0}},
}};

// Which TrendPhase function reads the indicator; Signal and SignalLine also need the prices.
enum class Classifier { Signal, Value, Slope, Band, SignalLine };

// The two column names that share one phase, the indicator's number in the library and how its
// phase is found. Indicators 15, 5 and 47 have no entry in kLogParameters, so they are read with
// the constants they already have.
struct PhaseColumn {
    std::string_view bull;
    std::string_view bear;
    int indicator;
    Classifier classifier;
};
constexpr std::array<PhaseColumn, 15> kPhaseColumns = {{
    {"Macdi_bull", "Macdi_bear", 14, Classifier::Signal},
    {"MDOsc_bull", "MDOsc_bear", 15, Classifier::Value},
    {"DirMov_bull", "DirMov_bear", 8, Classifier::Value},
    {"VApct_bull", "VApct_bear", 30, Classifier::Value},
    {"OBVpct_bull", "OBVpct_bear", 21, Classifier::Value},
    {"PVol_bull", "PVol_bear", 23, Classifier::Signal},
    {"NVol_bull", "NVol_bear", 24, Classifier::Signal},
    {"MFRsi_bull", "MFRsi_bear", 17, Classifier::Band},
    {"SVMA_bull", "SVMA_bear", 44, Classifier::Slope},
    {"ADLine_bull", "ADLine_bear", 5, Classifier::Slope},
    {"ADInd_bull", "ADInd_bear", 4, Classifier::Slope},
    {"ADOsc_bull", "ADOsc_bear", 6, Classifier::Value},
    {"SumInd_bull", "SumInd_bear", 47, Classifier::Slope},
    {"SKSD_bull", "SKSD_bear", 26, Classifier::SignalLine},
    {"HILO_bull", "HILO_bear", 19, Classifier::Slope},
}};

// One run of the market log. The index source given to library_ captures this object, so it must
// stay where it was built; GenerateMarketLog keeps it in a local variable for its single call.
class MarketLogRun {
public:
    MarketLogRun(GenerationContext& context, BusinessDay day)
        : context_(context), criteria_(context.Criteria()), stop_(context, kMarketLogCancelPrompt), day_(day) {}

    db::Status Run() {
        context_.Progress().SetTitle("Market Log");
        context_.Progress().SetLine1("Processing...");
        if (LoadConstants() != db::Status::Ok || !context_.MarketLogDb().IsOpen()) return db::Status::Failed;

        auto market = OpenByName(criteria_.mktList);
        if (!market) {
            platform::LogMessage(context_.Show(), "The market ticker %s cannot be opened; the market log is not made.",
                                 criteria_.mktList);
            context_.NoteFailure();
            return db::Status::Ok;
        }
        const PriceHistory prices(market->Bars());
        const auto at = prices.BarAt(day_);
        if (!at) {
            platform::LogMessage(context_.Show(),
                                 "The market ticker %s has no data for %s; the market log is not made.",
                                 criteria_.mktList, marketdb::bdate2str(day_));
            return db::Status::Ok;
        }
        market->Feed(library_);
        library_.SetIndexSource([this] { return IndexBars(); });
        columns_ = {{"DJIA_name", criteria_.mktList}, {"SP_name", criteria_.secIndex}};
        const float close = prices.Close(*at);
        columns_.emplace_back("DJIA", close);
        // The first bar has no earlier close to compare with, so its change is 0; closes of 100
        // and then 102.5 give 2.5.
        columns_.emplace_back("DJIA_change", *at > 0 ? close - prices.Close(*at - 1) : 0.0F);
        // The day of the market ticker's previous bar also dates the secondary index's change, so
        // that both changes cover the same two days.
        const std::optional<BusinessDay> previous = *at > 0 ? std::optional(prices.Day(*at - 1)) : std::nullopt;

        // Rated before ApplyParameters changes any constants, so that the day's ratings and those
        // of the signal search do not depend on the overrides.
        const auto rating = library_.Expert_Rating(day_);
        columns_.emplace_back("UpER", static_cast<std::int16_t>(rating.up));
        columns_.emplace_back("DnER", static_cast<std::int16_t>(rating.down));
        FindLastSignal(prices, *at);
        if (stop_.IsStopped()) return db::Status::Failed;
        {
            // The overrides last as long as this vector: its end puts the old constants back
            // before the relative strength is read below. A result not held in a variable would be
            // undone before the loop started.
            std::vector<std::unique_ptr<ScopedConstants>> tuned = ApplyParameters();
            for (const auto& column : kPhaseColumns) AddPhase(column.bull, column.bear, Phase(prices, column));
        }
        AddPhase("RS_bull", "RS_bear", TrendPhaseBySlope(Required(library_, kRelativeStrength), day_));
        if (stop_.IsStopped()) return db::Status::Failed;
        AddSecondaryIndex(previous);
        if (AddBreadth() != db::Status::Ok) return db::Status::Failed;

        const auto status = db::Attempt(context_.Show(), "[MarketLog]",
                                        [&] { WriteMarketLogRow(context_.MarketLogDb(), day_, columns_); });
        // Closed before the status is looked at, so that a failed write closes the database as
        // well.
        context_.Databases().CloseMarketLogDb();
        if (status != db::Status::Ok) return status;
        // The run is recorded only once its row is in the table.
        if (RecordRun(context_, "L", day_, false, false) != db::Status::Ok) return db::Status::Failed;
        return StoreReportCriteria(context_, ReportKind::MarketLog, constants_);
    }

private:
    db::Status LoadConstants() {
        constants_.assign(kLogConstantCount, 0);
        return LoadCriteriaConstantsFrom(context_, db::Period::Daily, kFirstLogConstantId, constants_);
    }

    // Constants are numbered from 1: Constant(1) reads entry 0 and Constant(17) entry 16. Any
    // other number throws std::out_of_range from at(), 0 included, as n - 1 then becomes a huge
    // index.
    [[nodiscard]] int Constant(int n) const { return constants_.at(static_cast<std::size_t>(n - 1)); }
    [[nodiscard]] int Constant(LogConstant constant) const { return Constant(Number(constant)); }

    // Null for an empty name, a ticker that is not found and one that reports itself bad, so each
    // caller tests the result. The ticker from GetTicker only supplies the description that
    // OpenedTicker::Open works from.
    std::unique_ptr<OpenedTicker> OpenByName(std::string_view symbol) const {
        if (symbol.empty()) return nullptr;
        auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::Read);
        if (!ticker || ticker->isBad()) return nullptr;
        return OpenedTicker::Open(ticker->ToSymDesc(), false, day_);
    }

    // Keeps the opened index in index_ for later calls. When it cannot be opened, the symbol is
    // returned with null bars, and the next call tries again.
    indicators::IndexBars IndexBars() {
        if (!index_) index_ = OpenByName(criteria_.secIndex);
        if (!index_) return {criteria_.secIndex, nullptr};
        return {criteria_.secIndex, std::make_shared<indicators::BarSeries>(index_->Bars())};
    }

    std::vector<std::unique_ptr<ScopedConstants>> ApplyParameters() {
        return OverrideConstants(library_, kLogParameters, [this](int n) { return Constant(n); });
    }

    int Phase(const PriceHistory& prices, const PhaseColumn& column) {
        const auto& indicator = Required(library_, column.indicator);
        switch (column.classifier) {
            case Classifier::Signal:
                return TrendPhaseBySignal(prices, indicator, day_);
            case Classifier::Value:
                return TrendPhaseByValue(indicator, day_);
            case Classifier::Slope:
                return TrendPhaseBySlope(indicator, day_);
            case Classifier::Band:
                return TrendPhaseBand(indicator, day_);
            case Classifier::SignalLine:
                return TrendPhaseBySignalLine(prices, indicator, day_);
        }
        return 0;
    }

    void AddPhase(std::string_view bull, std::string_view bear, int phase) {
        const PhaseColumns pair = SplitPhase(phase);
        columns_.emplace_back(bull, pair.bull);
        columns_.emplace_back(bear, pair.bear);
    }

    // The latest signal of the kind that came last, with the ratings of its first day after the other kind.
    void FindLastSignal(const PriceHistory& prices, std::size_t at) {
        // The qualified name is needed, as this method hides the free function of the same name.
        // Age 0 is the report day, and at + 1 is the number of bars up to it: with at = 2, ages 0,
        // 1 and 2 read bars 2, 1 and 0, and a larger age would wrap below 0.
        const auto last = generator::FindLastSignal(
            [&](std::size_t age) {
                const auto rating = library_.Expert_Rating(prices.Day(at - age));
                return RatingPair{.up = rating.up, .down = rating.down};
            },
            at + 1, Constant(LogConstant::LastSignalUpRating), Constant(LogConstant::LastSignalDownRating));
        // Without a signal the three columns are left out, so a row made earlier for the day keeps
        // its old ones.
        if (!last) return;
        columns_.emplace_back("LastUpER", static_cast<std::int16_t>(last->ratings.up));
        columns_.emplace_back("LastDnER", static_cast<std::int16_t>(last->ratings.down));
        columns_.emplace_back("DaysSinceSig", static_cast<std::int16_t>(last->age));
    }

    // Both columns are appended in every case, so an index that cannot be opened sets them to
    // NULL. The change needs an index bar for the day of the market ticker's previous bar: when
    // BarAt finds none, SP is set and SP_change is NULL.
    void AddSecondaryIndex(const std::optional<BusinessDay>& previous) {
        Value close = db::Null{};
        Value change = db::Null{};
        if (auto index = OpenByName(criteria_.secIndex)) {
            const PriceHistory prices(index->Bars());
            if (const auto at = prices.BarAt(day_)) {
                close = prices.Close(*at);
                const auto before = previous ? prices.BarAt(*previous) : std::nullopt;
                change = before ? Value{prices.Close(*at) - prices.Close(*before)} : Value{db::Null{}};
            }
        }
        columns_.emplace_back("SP", close);
        columns_.emplace_back("SP_change", change);
    }

    // The breadth of the day's stock and group runs; a run of another day leaves what the row holds. A table that
    // cannot be read is reported and fails the market log, which is then not saved.
    [[nodiscard]] db::Status AddBreadth() {
        auto& report = context_.ReportDb();
        if (!report.IsOpen()) return db::Status::Failed;
        const std::vector<Value> date = {marketdb::cfbday(day_)};
        std::vector<db::Row> wal;
        std::vector<db::Row> scores;
        constexpr std::array<db::Column, 3> kWal = {
            {{"WAL", db::ColumnKind::Short}, {"US", db::ColumnKind::Short}, {"DBcount", db::ColumnKind::Short}}};
        constexpr std::array<db::Column, 2> kScores = {
            {{"Score", db::ColumnKind::Short}, {"Delta", db::ColumnKind::Short}}};
        // The second query runs only when the first has succeeded, because || stops at the first
        // failure.
        if (db::Attempt(context_.Show(), "[WALstats]",
                        [&] {
                            wal = db::ReadRows(report, "SELECT WAL, US, DBcount FROM WALstats WHERE Date = ?", kWal,
                                               date);
                        }) != db::Status::Ok ||
            db::Attempt(context_.Show(), "[GSstats]", [&] {
                scores = db::ReadRows(report, "SELECT Score, Delta FROM GSstats WHERE Date = ? AND RecType = 'G'",
                                      kScores, date);
            }) != db::Status::Ok) {
            return db::Status::Failed;
        }
        if (!wal.empty()) {
            const int walValue = db::AsInt(wal[0][0]);
            const int us = db::AsInt(wal[0][1]);
            const int count = db::AsInt(wal[0][2]);
            // A negative figure is stored as NULL, while 0 is a real result: -1 gives NULL and 0
            // gives 0. The count below differs, as there 0 becomes NULL too.
            columns_.emplace_back("WAL",
                                  walValue >= 0 ? Value{static_cast<std::int16_t>(walValue)} : Value{db::Null{}});
            columns_.emplace_back("US", us >= 0 ? Value{static_cast<std::int16_t>(us)} : Value{db::Null{}});
            columns_.emplace_back("A_DBcount", count > 0 ? Value{static_cast<std::int32_t>(count)} : Value{db::Null{}});
        }
        if (!scores.empty()) {
            const int score = db::AsInt(scores[0][0]);
            const int delta = db::AsInt(scores[0][1]);
            columns_.emplace_back("GroupScoreUp",
                                  score >= 0 ? Value{static_cast<std::int16_t>(score)} : Value{db::Null{}});
            columns_.emplace_back("GroupDeltaUp",
                                  delta >= 0 ? Value{static_cast<std::int16_t>(delta)} : Value{db::Null{}});
        }
        return db::Status::Ok;
    }

    GenerationContext& context_;
    const db::GlobalCriteria& criteria_;
    StopFlag stop_;
    BusinessDay day_;
    std::vector<short> constants_;
    indicators::IndicatorLibrary library_;
    std::unique_ptr<OpenedTicker> index_;
    // Each name travels with its value, so the order of the entries is free. The names are views
    // of string literals, which outlive the vector.
    std::vector<MarketLogColumn> columns_;
};

}  // namespace

db::Status GenerateMarketLog(GenerationContext& context, marketdb::BusinessDay reportDay) {
    MarketLogRun run(context, reportDay);
    return run.Run();
}

}  // namespace tickvane::reports::generator
