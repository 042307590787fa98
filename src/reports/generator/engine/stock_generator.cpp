#include "reports/generator/engine/stock_generator.h"

#include "indicators/indicator_library.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/access_computation.h"
#include "reports/generator/engine/group_generator.h"
#include "reports/generator/engine/indicator_override.h"
#include "reports/generator/engine/report_steps.h"
#include "reports/generator/engine/short_field.h"
#include "reports/generator/engine/stock_measures.h"
#include "reports/generator/engine/stock_tables.h"
#include "reports/generator/engine/ticker_bars.h"
#include "reports/generator/engine/ticker_scan.h"
#include "reports/generator/engine/trend_weights.h"

namespace tickvane::reports::generator {

namespace {

using marketdb::ClassType;

constexpr int kUpVolume = 23;
constexpr int kDownVolume = 24;
constexpr std::int16_t kMostWeight = 99;

class StockRun {
public:
    StockRun(GenerationContext& context, ReportDay day)
        : context_(context),
          c_(context.Constants()),
          criteria_(context.Criteria()),
          stop_(context, kStockCancelPrompt),
          day_(day.day),
          weekly_(context.IsWeekly()),
          intraday_(day.intraday) {
        report_.date = marketdb::cfbday(day_);
        report_.daily = !weekly_;
        // The daily interest rate switches the breadth of the whole market on.
        if (!weekly_ && criteria_.interest != 0) access_.emplace(c_, day_);
    }

    db::Status Run() {
        auto& progress = context_.Progress();
        progress.SetTitle(weekly_ ? "Weekly Stock Reports" : "Daily Stock Reports");
        progress.SetLine1("Processing...");
        if (!context_.ReportDb().IsOpen()) return db::Status::Failed;

        const Eligibility eligibility{
            .reportDay = day_, .weekly = weekly_, .classes = {ClassType::Stock, ClassType::Index, ClassType::Futures}};
        const ScanEnd end = ScanTickers(context_.Show(), criteria_.stockList, eligibility,
                                        [this](const marketdb::SymDesc& record) { return ProcessTicker(record); });
        progress.SetLine2("");
        progress.SetLine3("");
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
            progress.SetLine1("Calculating Weights");
            WeighRows();
            WeighActions();
            report_.stats = {.wal = BreadthPercent(actionsUp_, actionsDown_),
                             .us = BreadthPercent(openUp_, openDown_),
                             .count = FitShort(static_cast<double>(report_.rows.size()), "DBcount", "WALstats")};
        }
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
        if (RecordRun(context_, "S", day_, intraday_, !report_.breakouts.empty()) != db::Status::Ok ||
            StoreReportCriteria(context_, ReportKind::Stock, c_.Values()) != db::Status::Ok) {
            return db::Status::Failed;
        }
        return db::Status::Ok;
    }

private:
    bool ProcessTicker(const marketdb::SymDesc& record) {
        if (stop_.IsStopped()) return false;
        auto ticker = OpenedTicker::Open(record, weekly_, day_);
        if (!ticker) {
            if (context_.MemberSignalsOfPass().NoteUnreadable(record.ticker)) {
                platform::LogMessage(platform::Show::No, kTickerUnreadableMessage, record.ticker);
                if (HasPriceFile(record)) context_.NoteFailure();
            }
            return true;
        }
        if (!weekly_ && record.lastData > record.lastInterdayDate && record.lastData == day_) intraday_ = true;

        const PriceHistory prices(ticker->Bars());
        const auto at = prices.BarAt(day_);
        const float close = at ? prices.Close(*at) : 0.0F;
        const auto volume = at ? static_cast<std::uint32_t>(ticker->Bars().Volume()[*at]) : 0U;
        const bool qualifies = record.type == ClassType::Stock && close != 0 && criteria_.priceFloor <= close &&
                               close <= criteria_.priceCeiling &&
                               volume >= static_cast<std::uint32_t>(criteria_.volume);
        if (qualifies) {
            context_.Progress().SetLine2(record.ticker);
            context_.Progress().SetLine3(record.description);
            MeasureStock(*ticker, prices, close, volume);
        }
        AddBreakout(*ticker, close);
        return !stop_.IsStopped();
    }

    void MeasureStock(const OpenedTicker& ticker, const PriceHistory& prices, float close, std::uint32_t volume) {
        ticker.Feed(library_);
        const auto& record = ticker.Record();
        StockRow row{.stockId = record.ticker, .description = record.description, .note = record.urc};
        row.price = close;
        row.format = ticker.PriceText(close);
        row.volume = static_cast<std::int32_t>(volume);

        if (access_) access_->AddTicker(prices, library_);
        const StockMeasures measures(prices, library_, c_, day_, weekly_);
        // A stopped run ends within the stock: its row is not made.
        if (!measures.Fill(row, [this] { return stop_.IsStopped(); })) return;
        row.gPrChg = PercentChange(prices, day_, criteria_.percentChg);
        {
            const ScopedTrendWeights weights(library_, context_.TrendWeights(), record.type);
            const auto score = library_.Trend_Score(day_);
            row.ts = score.ts;
            row.dts = score.dts;
            // Kept for the group run of this pass, which counts the stock the same way.
            context_.MemberSignalsOfPass().Store(
                record.ticker, MeasureMemberSignals(prices, library_, day_, StockSignalThresholds(c_)));
        }
        if (row.prVolDiv != 0) prVolDiv_.Record(row.prVolDiv);
        if (row.volChg != 0) volChg_.Record(row.volChg);
        volAD_.Record(row.volAD);
        report_.rows.push_back(std::move(row));

        AddActions(measures, record.ticker);
        if (!weekly_) {
            auto signal =
                measures.ScanSignals(record.ticker, close, [&](float price) { return ticker.PriceText(price); });
            if (signal) {
                openUp_ += signal->openDirection == 1 ? 1 : 0;
                openDown_ += signal->openDirection == -1 ? 1 : 0;
                report_.signals.push_back(std::move(*signal));
            }
        }
    }

    void AddActions(const StockMeasures& measures, const std::string& symbol) {
        const auto nearTerm =
            measures.FindRatingAction(false, c_(Constant::StockActionLookBackBars), c_(Constant::StockActionTurnBars));
        if (nearTerm.direction != 0 && RatingMeetsThreshold(nearTerm.direction, c_(Constant::StockActionUpRating),
                                                            c_(Constant::StockActionDownRating), nearTerm.rating)) {
            report_.actions.push_back({.type = "N",
                                       .stockId = symbol,
                                       .rating = static_cast<std::int16_t>(nearTerm.rating),
                                       .direction = nearTerm.direction});
        }
        const auto weighted = measures.FindRatingAction(true, c_(Constant::StockWeightedActionLookBackBars),
                                                        c_(Constant::StockWeightedActionTurnBars));
        if (weighted.direction == 0 ||
            !RatingMeetsThreshold(weighted.direction, c_(Constant::StockWeightedActionUpRating),
                                  c_(Constant::StockWeightedActionDownRating), weighted.rating)) {
            return;
        }
        const bool up = weighted.direction == 1;
        const float volume = Required(library_, up ? kUpVolume : kDownVolume).Value(day_);
        (up ? actionsUp_ : actionsDown_) += 1;
        if (volume > 0) (up ? volIndUp_ : volIndDown_).Record(volume);
        report_.actions.push_back({.type = "W",
                                   .stockId = symbol,
                                   .rating = static_cast<std::int16_t>(weighted.rating),
                                   .direction = weighted.direction,
                                   .volumeIndicator = volume});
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
    BusinessDay day_;
    bool weekly_;
    bool intraday_;
    indicators::IndicatorLibrary library_;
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
};

}  // namespace

db::Status GenerateStockReports(GenerationContext& context, marketdb::BusinessDay reportDay) {
    const ReportDay day = ReportDayOfRun(context.IsWeekly(), reportDay);
    StockRun run(context, day);
    return run.Run();
}

}  // namespace tickvane::reports::generator
