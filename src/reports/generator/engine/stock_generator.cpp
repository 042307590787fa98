#include "reports/generator/engine/stock_generator.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "indicators/indicator_library.h"
#include "platform/log.h"
#include "platform/ordered_work.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/access_computation.h"
#include "reports/generator/engine/group_generator.h"
#include "reports/generator/engine/indicator_override.h"
#include "reports/generator/engine/report_steps.h"
#include "reports/generator/engine/short_field.h"
#include "reports/generator/engine/stock_measures.h"
#include "reports/generator/engine/stock_tables.h"
#include "reports/generator/engine/ticker_bars.h"
#include "reports/generator/engine/ticker_pass.h"
#include "reports/generator/engine/ticker_scan.h"
#include "reports/generator/engine/trend_weights.h"

namespace tickvane::reports::generator {

namespace {

using marketdb::ClassType;

constexpr int kUpVolume = 23;
constexpr int kDownVolume = 24;
constexpr std::int16_t kMostWeight = 99;
// Stocks given to the workers ahead of the one the run takes next, for each worker.
constexpr std::size_t kStocksAheadPerWorker = 2;

using LogLines = std::vector<std::pair<platform::Show, std::string>>;

// What a worker measures of one stock, taken by the run in the order of the scan.
struct MeasuredStock {
    std::optional<StockRow> row;  // none when the run was stopped within the stock
    MemberSignals memberSignals;
    std::vector<ActionRow> actions;
    std::optional<SignalRow> signal;
    LogLines log;        // what the measuring logged, in its order
    int stopChecks = 0;  // how often the measuring asked whether the run goes on
};

// A ticker of the scan, kept by the run from the scan until the run takes its measures. Between the two, a
// worker reads its price file, makes its bars and measures it.
struct ScannedTicker {
    marketdb::SymDesc record;
    LogLines readLog;                      // what the reading logged
    std::unique_ptr<OpenedTicker> ticker;  // read and made by the worker; none when it cannot be opened
    float close = 0;
    std::uint32_t volume = 0;
    bool measured = false;  // whether it qualifies, so that the worker measured it
};

// What one worker measures with: a library of its own, and its share of the market's breadth.
struct Workspace {
    indicators::IndicatorLibrary library;
    std::optional<AccessComputation> access;
};

class StockRun {
public:
    StockRun(GenerationContext& context, ReportDay day)
        : context_(context),
          c_(context.Constants()),
          criteria_(context.Criteria()),
          stop_(context, kStockCancelPrompt),
          pass_(context, "Stock Reports", day),
          day_(day.day),
          weekly_(context.IsWeekly()) {
        report_.date = marketdb::cfbday(day_);
        report_.daily = !weekly_;
        // The daily interest rate switches the breadth of the whole market on.
        if (!weekly_ && criteria_.interest != 0) access_.emplace(c_, day_);
        // Loaded here, once, so that the workers' libraries only read the preferences of the kind.
        indicators::ProcessPreferences().LoadType(marketdb::ClassName(ClassType::Stock));
        const std::size_t workers = platform::WorkerCount();
        for (std::size_t i = 0; i < workers; ++i) {
            auto& workspace = workspaces_.emplace_back(std::make_unique<Workspace>());
            if (access_) workspace->access.emplace(c_, day_);
            idle_.push_back(workspace.get());
        }
        work_.emplace(workers);
    }

    db::Status Run() {
        if (!pass_.Begin()) return db::Status::Failed;

        const Eligibility eligibility{
            .reportDay = day_, .weekly = weekly_, .classes = {ClassType::Stock, ClassType::Index, ClassType::Futures}};
        const ScanEnd end = ScanTickers(context_.Show(), criteria_.stockList, eligibility,
                                        [this](const marketdb::SymDesc& record) { return ProcessTicker(record); });
        while (!stop_.WasStopped() && work_->Pending() > 0 && TakeNext()) {
        }
        work_.reset();
        if (access_) {
            for (const auto& workspace : workspaces_) access_->Add(*workspace->access);
        }
        pass_.EndScan();
        if (stop_.WasStopped()) return db::Status::Failed;
        // Without a master table there is nothing to report at all; a stock list scan reports it as no data.
        const bool wholeMarket = criteria_.stockList.empty() || criteria_.stockList == kAllTickers;
        if (end == ScanEnd::NoMaster && wholeMarket) return db::Status::Failed;
        // A list that was named and is not there is a failure of the run; the other reports go on.
        if (end == ScanEnd::NoList) context_.NoteFailure();

        if (report_.rows.empty()) {
            platform::LogMessage(context_.Show(), "The %s Stock Reports were not produced - no data.",
                                 weekly_ ? "Weekly" : "Daily");
        } else {
            context_.Progress().SetLine1("Calculating Weights");
            WeighRows();
            WeighActions();
            report_.stats = {.wal = BreadthPercent(actionsUp_, actionsDown_),
                             .us = BreadthPercent(openUp_, openDown_),
                             .count = FitShort(static_cast<double>(report_.rows.size()), "DBcount", "WALstats")};
        }
        auto& progress = context_.Progress();
        if (WriteStockReport(context_.ReportDb(), context_.Show(), report_, progress) != db::Status::Ok) {
            return db::Status::Failed;
        }
        if (report_.rows.empty()) return db::Status::Ok;
        // The access values lie in the market log, apart from the report. They are stored before the run is
        // recorded, so that a run that fails or is killed between the two stays unrecorded and the next one writes
        // both again.
        if (access_) {
            progress.SetLine1("Storing Access Values...");
            const auto stored = access_->Store(context_.MarketLogDb(), context_.Show());
            context_.Databases().CloseMarketLogDb();
            if (stored != db::Status::Ok) return db::Status::Failed;
        }
        if (pass_.Record("S", !report_.breakouts.empty()) != db::Status::Ok ||
            StoreReportCriteria(context_, ReportKind::Stock, c_.Values()) != db::Status::Ok) {
            return db::Status::Failed;
        }
        return db::Status::Ok;
    }

private:
    // Gives the ticker to a worker, then takes what the workers have done, in the order of the scan, while too many
    // stocks wait. The reports are written here, on the run's thread.
    bool ProcessTicker(const marketdb::SymDesc& record) {
        if (Stopped()) return false;
        ScannedTicker& scanned = scanned_.emplace_back(ScannedTicker{.record = record});
        work_->Submit([this, slot = &scanned] { return ReadAndMeasure(*slot); });
        while (work_->Pending() > kStocksAheadPerWorker * workspaces_.size()) {
            if (!TakeNext()) return false;
        }
        return true;
    }

    // On a worker: the ticker's price file and bars, and the measures of a stock that passes the price and volume
    // criteria.
    MeasuredStock ReadAndMeasure(ScannedTicker& scanned) {
        std::optional<TickerDays> days;
        {
            platform::HeldLog held;
            days = OpenedTicker::ReadDays(scanned.record, weekly_, day_);
            scanned.readLog = held.Take();
        }
        if (!days) return {};
        scanned.ticker = OpenedTicker::MakeBars(std::move(*days));
        // The close counts for the breakouts of every class; only stocks are measured.
        const auto& bars = scanned.ticker->Bars();
        const PriceHistory prices(bars);
        if (const auto at = prices.BarAt(day_)) {
            scanned.close = prices.Close(*at);
            scanned.volume = static_cast<std::uint32_t>(bars.Volume()[*at]);
        }
        scanned.measured = scanned.record.type == ClassType::Stock && scanned.close != 0 &&
                           criteria_.priceFloor <= scanned.close && scanned.close <= criteria_.priceCeiling &&
                           scanned.volume >= static_cast<std::uint32_t>(criteria_.volume);
        if (!scanned.measured) return {};
        return MeasureOnWorker(*scanned.ticker, scanned.close, scanned.volume);
    }

    // Takes the oldest ticker of the scan with its measures; false when the run is to stop.
    bool TakeNext() {
        MeasuredStock measured = work_->TakeNext();
        ScannedTicker scanned = std::move(scanned_.front());
        scanned_.pop_front();
        const auto& record = scanned.record;
        platform::HeldLog::Replay(std::move(scanned.readLog));
        if (!scanned.ticker) {
            pass_.NoteUnreadable(record);
            return true;
        }
        pass_.NoteLastData(record);
        if (scanned.measured) {
            pass_.ShowTicker(record);
            platform::HeldLog::Replay(std::move(measured.log));
            // The run asks whether to stop where the measuring asked, as one thread would: a stop confirmed there
            // ends the run within the stock, whose row is not made.
            for (int check = 0; check < measured.stopChecks; ++check) {
                if (Stopped()) return false;
            }
            TakeMeasures(record, std::move(measured));
        }
        AddBreakout(*scanned.ticker, scanned.close);
        return !Stopped();
    }

    // A stopped run tells the workers, which end the stock they measure.
    bool Stopped() {
        if (stop_.IsStopped()) cancelled_ = true;
        return stop_.WasStopped();
    }

    MeasuredStock MeasureOnWorker(const OpenedTicker& ticker, float close, std::uint32_t volume) {
        Workspace* workspace = nullptr;
        {
            const std::scoped_lock lock(idleMutex_);
            workspace = idle_.back();
            idle_.pop_back();
        }
        MeasuredStock measured;
        {
            platform::HeldLog held;
            measured = MeasureStock(ticker, *workspace, close, volume);
            measured.log = held.Take();
        }
        const std::scoped_lock lock(idleMutex_);
        idle_.push_back(workspace);
        return measured;
    }

    MeasuredStock MeasureStock(const OpenedTicker& ticker, Workspace& workspace, float close,
                               std::uint32_t volume) const {
        auto& library = workspace.library;
        ticker.Feed(library);
        const PriceHistory prices(ticker.Bars());
        const auto& record = ticker.Record();
        MeasuredStock measured;
        StockRow row{.stockId = record.ticker, .description = record.description, .note = record.urc};
        row.price = close;
        row.format = ticker.PriceText(close);
        row.volume = static_cast<std::int32_t>(volume);

        if (workspace.access) workspace.access->AddTicker(prices, library);
        const StockMeasures measures(prices, library, c_, day_, weekly_);
        // A stopped run ends within the stock: its row is not made.
        const auto stopped = [this, &measured] {
            ++measured.stopChecks;
            return cancelled_.load();
        };
        if (!measures.Fill(row, stopped)) return measured;
        row.gPrChg = PercentChange(prices, day_, criteria_.percentChg);
        {
            const ScopedTrendWeights weights(library, context_.TrendWeights(), record.type);
            const auto score = library.Trend_Score(day_);
            row.ts = score.ts;
            row.dts = score.dts;
            // Kept for the group run of this pass, which counts the stock the same way.
            measured.memberSignals = MeasureMemberSignals(prices, library, day_, StockSignalThresholds(c_));
        }
        measured.row = std::move(row);
        measured.actions = FindActions(measures, library, record.ticker);
        if (!weekly_) {
            measured.signal =
                measures.ScanSignals(record.ticker, close, [&](float price) { return ticker.PriceText(price); });
        }
        return measured;
    }

    void TakeMeasures(const marketdb::SymDesc& record, MeasuredStock measured) {
        if (!measured.row) return;
        StockRow& row = *measured.row;
        context_.MemberSignalsOfPass().Store(record.ticker, measured.memberSignals);
        if (row.prVolDiv != 0) prVolDiv_.Record(row.prVolDiv);
        if (row.volChg != 0) volChg_.Record(row.volChg);
        volAD_.Record(row.volAD);
        report_.rows.push_back(std::move(row));

        for (auto& action : measured.actions) {
            if (action.type == "W") {
                const bool up = action.direction == 1;
                const float volume = action.volumeIndicator.value_or(0);
                (up ? actionsUp_ : actionsDown_) += 1;
                if (volume > 0) (up ? volIndUp_ : volIndDown_).Record(volume);
            }
            report_.actions.push_back(std::move(action));
        }
        if (measured.signal) {
            openUp_ += measured.signal->openDirection == 1 ? 1 : 0;
            openDown_ += measured.signal->openDirection == -1 ? 1 : 0;
            report_.signals.push_back(std::move(*measured.signal));
        }
    }

    // The near-term and the weighted rating action of the stock, where they meet their thresholds.
    std::vector<ActionRow> FindActions(const StockMeasures& measures, indicators::IndicatorLibrary& library,
                                       const std::string& symbol) const {
        std::vector<ActionRow> actions;
        const auto nearTerm =
            measures.FindRatingAction(false, c_(Constant::StockActionLookBackBars), c_(Constant::StockActionTurnBars));
        if (nearTerm.direction != 0 && RatingMeetsThreshold(nearTerm.direction, c_(Constant::StockActionUpRating),
                                                            c_(Constant::StockActionDownRating), nearTerm.rating)) {
            actions.push_back({.type = "N",
                               .stockId = symbol,
                               .rating = static_cast<std::int16_t>(nearTerm.rating),
                               .direction = nearTerm.direction});
        }
        const auto weighted = measures.FindRatingAction(true, c_(Constant::StockWeightedActionLookBackBars),
                                                        c_(Constant::StockWeightedActionTurnBars));
        if (weighted.direction == 0 ||
            !RatingMeetsThreshold(weighted.direction, c_(Constant::StockWeightedActionUpRating),
                                  c_(Constant::StockWeightedActionDownRating), weighted.rating)) {
            return actions;
        }
        const bool up = weighted.direction == 1;
        const float volume = Required(library, up ? kUpVolume : kDownVolume).Value(day_);
        actions.push_back({.type = "W",
                           .stockId = symbol,
                           .rating = static_cast<std::int16_t>(weighted.rating),
                           .direction = weighted.direction,
                           .volumeIndicator = volume});
        return actions;
    }

    void AddBreakout(const OpenedTicker& ticker, float close) {
        const auto type = ticker.Record().type;
        const std::string_view letter = type == ClassType::Stock ? "S" : type == ClassType::Index ? "I" : "F";
        if (auto row = ticker.Breakout(day_, c_(Constant::StockBreakoutBarsBack), letter, close, drawings_))
            report_.breakouts.push_back(*row);
    }

    void WeighRows() {
        for (auto& row : report_.rows) {
            row.pvdWt = ScaleToWeight(Scale::Signed, row.prVolDiv, prVolDiv_);
            row.volChgWt = ScaleToWeight(Scale::Signed, row.volChg, volChg_);
            row.volADWt = ScaleToWeight(Scale::Signed, row.volAD, volAD_);
        }
    }

    void WeighActions() {
        for (auto& action : report_.actions) {
            if (action.type != "W") continue;
            const float volume = action.volumeIndicator.value_or(0);
            action.weight =
                action.direction == 1
                    ? ScaleToWeight(Scale::Unsigned, volume, volIndUp_)
                    : static_cast<std::int16_t>(kMostWeight - ScaleToWeight(Scale::Unsigned, volume, volIndDown_));
        }
    }

    GenerationContext& context_;
    const RunConstants& c_;
    const db::GlobalCriteria& criteria_;
    StopFlag stop_;
    TickerPass pass_;
    BusinessDay day_;
    bool weekly_;
    DrawingIndex drawings_;
    StockReport report_;
    int actionsUp_ = 0;
    int actionsDown_ = 0;
    int openUp_ = 0;
    int openDown_ = 0;
    WeightRange prVolDiv_;
    WeightRange volChg_;
    WeightRange volAD_;
    WeightRange volIndUp_;
    WeightRange volIndDown_;
    std::optional<AccessComputation> access_;
    std::atomic<bool> cancelled_ = false;  // for the workers: the run was stopped
    std::vector<std::unique_ptr<Workspace>> workspaces_;
    std::mutex idleMutex_;
    std::vector<Workspace*> idle_;       // guarded by idleMutex_
    std::deque<ScannedTicker> scanned_;  // the tickers whose measures the run has not taken, oldest first
    std::optional<platform::OrderedWork<MeasuredStock>> work_;  // last, so that its workers end first
};

}  // namespace

db::Status GenerateStockReports(GenerationContext& context, marketdb::BusinessDay reportDay) {
    const ReportDay day = ReportDayOfRun(context.IsWeekly(), reportDay);
    StockRun run(context, day);
    return run.Run();
}

}  // namespace tickvane::reports::generator
