// Live quotes into realtime charts: a server and twelve charts in one process, fed 10,000 ticks a second.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

#include <benchmark/benchmark.h>

#include "chart/core/view/realtime_plot.h"
#include "quotes/server/quote_server.h"
#include "support/test_home.h"

namespace tickvane {
namespace {

using marketdb::dmy_to_j;
using marketdb::hms_to_t;

constexpr int kCharts = 12;
constexpr int kTicksPerSecond = 10000;
constexpr int kTicksPerStep = 100;     // one step is 10 ms of the feed
constexpr int kFeedStart = 13 * 3600;  // after the history
const marketdb::CalendarDay kDay = dmy_to_j(29, 12, 2026);

class Host : public chart::ChartHost {
public:
    [[nodiscard]] const chart::ChartSettings& Settings() const override { return settings; }
    [[nodiscard]] const chart::ChartStyle& Style() const override { return style; }
    [[nodiscard]] chart::ChartTool* CurrentTool() const override { return nullptr; }
    [[nodiscard]] std::optional<chart::ChartQuote> Quote(std::string_view) const override { return std::nullopt; }
    void SetSlider(chart::SliderRange, chart::BusinessDay) override {}
    void ShowStatus(std::string_view) override {}
    void ShowMessage(std::string_view) override {}
    void CursorMoved() override {}
    void TitleChanged(std::string_view) override {}
    void ShowNews(chart::BusinessDay) override {}

    chart::ChartSettings settings;
    chart::ChartStyle style = chart::ChartStyle::FromProfile(8);
};

std::string SymbolOf(int chart) {
    return "SYM" + std::to_string(chart);
}

// Counts the charts' paint events.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
    long long count = 0;
};

// Twelve charts of a morning's history, each with two indicator panes, on one quote server.
struct LiveMarket {
    LiveMarket() {
        server.Listen("127.0.0.1", 0);
        for (int c = 0; c < kCharts; ++c) {
            server.AddSymbol(SymbolOf(c), {.description = "Benchmark " + std::to_string(c)});
            for (int minute = 0; minute < 180; ++minute)
                server.Publish(SymbolOf(c), {.day = kDay,
                                             .seconds = hms_to_t(9, 30, 30) + 60 * minute,
                                             .price = 50 + 5 * std::sin(minute / 20.0 + c),
                                             .volume = 100});
        }
        service = std::make_unique<quotes::QuoteService>(quotes::ServiceSetup{"127.0.0.1", server.Port(), 5});
        for (int c = 0; c < kCharts; ++c) {
            auto plot = std::make_unique<chart::RealtimePlot>(*service, host);
            plot->resize(800, 500);
            plot->show();
            if (plot->OpenTicker(SymbolOf(c), 10) != chart::RealtimeOpen::Opened) std::abort();
            plot->AddIndicatorPane(plot->Library().IndicatorId(indicators::IndNumber{25}));
            plot->AddIndicatorPane(plot->Library().IndicatorId(indicators::IndNumber{14}));
            plot->LayoutCharts();
            plot->installEventFilter(&paints);
            plots.push_back(std::move(plot));
        }
    }

    // Ticks of the next 10 ms, spread over the symbols, a new minute every 60 seconds of the feed.
    void PublishStep() {
        for (int i = 0; i < kTicksPerStep; ++i, ++sent) {
            const int second = kFeedStart + static_cast<int>(sent / kTicksPerSecond);
            server.Publish(SymbolOf(static_cast<int>(sent % kCharts)),
                           {.day = kDay, .seconds = second, .price = 50 + (sent % 97) * 0.01, .volume = 1});
        }
    }

    test::TestHome home;
    Host host;
    quotes::server::QuoteServer server{"benchmark", false};
    std::unique_ptr<quotes::QuoteService> service;
    std::vector<std::unique_ptr<chart::RealtimePlot>> plots;
    long long sent = 0;
    PaintCounter paints;
};

// Made at first use and dropped before the application goes.
std::unique_ptr<LiveMarket> market;

LiveMarket& Market() {
    if (!market) market = std::make_unique<LiveMarket>();
    return *market;
}

// The volume of the bars after 13:00, where the benchmark's ticks go, one share each.
double FedVolume(LiveMarket& market) {
    double volume = 0;
    for (const auto& plot : market.plots) {
        plot->Ticker()->UpdateBars();
        for (int i = 0; i < plot->Ticker()->BarCount(); ++i) {
            const auto bar = plot->Ticker()->GetBar(i);
            if (bar->time.Seconds() < kFeedStart) break;
            volume += bar->volume;
        }
    }
    return volume;
}

// One step: 100 ticks through the socket into twelve charts, which update and paint as they would on screen, over
// 10 ms of real time. The CPU time of a step over its 10 ms is the share of one core that all of it takes, the server
// included. Below 10 ms of CPU a step, the whole of it (server included) needs less than
// one core. Afterwards every tick sent must lie in a bar.
void BM_TwelveChartsAtTenThousandTicksASecond(benchmark::State& state) {
    LiveMarket& market = Market();
    const long long paintsBefore = market.paints.count;
    // Steps are due every 10 ms from the start, however long one of them took.
    QElapsedTimer clock;
    clock.start();
    long long step = 0;
    for (auto _ : state) {
        market.PublishStep();
        QEventLoop rest;
        QTimer::singleShot(std::max<qint64>(0, 10 * ++step - clock.elapsed()), &rest, &QEventLoop::quit);
        rest.exec();
    }
    // What is still on its way arrives.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    state.counters["paints_per_step"] =
        static_cast<double>(market.paints.count - paintsBefore) / static_cast<double>(state.iterations());
    state.counters["ticks_not_in_bars"] = static_cast<double>(market.sent) - FedVolume(market);
    state.SetItemsProcessed(state.iterations() * kTicksPerStep);
}
BENCHMARK(BM_TwelveChartsAtTenThousandTicksASecond)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(60.0);

// One chart painted whole, as after a live update: three panes of 800 by 500.
void BM_RepaintRealtimeChart(benchmark::State& state) {
    chart::RealtimePlot& plot = *Market().plots.front();
    for (auto _ : state) benchmark::DoNotOptimize(plot.Render(QSize(800, 500)));
}
BENCHMARK(BM_RepaintRealtimeChart)->Unit(benchmark::kMillisecond);

// Bars of five minutes rebuilt for one more tick of a minute already held.
void BM_MinuteTickIntoFiveMinuteBars(benchmark::State& state) {
    quotes::MinuteBars minutes;
    for (int m = 0; m < 390 * 5; ++m)
        minutes.AddTick({.day = kDay + m / 390, .seconds = hms_to_t(9, 30, 30) + 60 * (m % 390), .price = 10});
    quotes::IntervalBars bars(300);
    bars.SetInterval(300, minutes.Bars());
    int i = 0;
    for (auto _ : state) {
        minutes.AddTick({.day = kDay + 4, .seconds = hms_to_t(15, 59, 0) + (i++ % 30), .price = 10.5});
        bars.Update(minutes.Bars(), minutes.TakeChangedFrom());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MinuteTickIntoFiveMinuteBars);

}  // namespace
}  // namespace tickvane

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    tickvane::market.reset();
    benchmark::Shutdown();
    return 0;
}
