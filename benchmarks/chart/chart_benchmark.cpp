#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "chart/app/chart_program.h"
#include "chart/app/main_frame.h"
#include "chart/core/model/chart_document.h"
#include "chart/core/model/scale_fit.h"
#include "chart/core/render/chart_renderer.h"
#include "shared/shell/message_receiver.h"
#include "support/benchmark_main.h"
#include "support/sample/sample_home.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A home with two stocks of twenty years of daily bars, and the indices of the market.
struct Market {
    Market() {
        const auto stocks = home.Symbols(marketdb::ClassType::Stock);
        if (stocks.size() < 2) throw std::runtime_error("the sample market has too few stocks");
        charted = stocks[0];
        other = stocks[1];
    }
    test::SampleHome home{{.stocks = 2, .funds = 0, .years = 20}};
    std::string charted;
    std::string other;
};

Market& TheMarket() {
    static Market market;
    return market;
}

// A chart as a user sees it full screen: the price pane with a moving average, and three indicator panes.
struct ChartFixture {
    ChartFixture() : document(TheMarket().charted) {
        if (!document.LoadTicker(TheMarket().charted, ChartPeriod::Daily)) throw std::runtime_error("no chart");
        const ChartIndicators& indicators = *document.Chart().MainIndicators();
        std::vector<indicators::IndId> ids;
        for (const int number : {14, 31, 25, 11}) {
            const std::optional<indicators::IndId> id = indicators.IdOf(indicators::IndNumber{number});
            if (!id) throw std::runtime_error("no indicator " + std::to_string(number));
            ids.push_back(*id);
        }
        document.Chart().AddIndicatorPanes(ids);
        Layout();
    }
    void Layout() { document.Chart().Layout({0, 0, kWidth, kHeight}, MeasureText(style.font), settings); }
    void Paint() {
        FitScales(document.Chart());
        QPainter painter(&image);
        ChartRenderer(document.Chart(), settings, style).Paint(painter);
    }

    ChartSettings settings;
    ChartStyle style = ChartStyle::FromProfile(8);
    ChartDocument document;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
};

// A full repaint with the right edge at a fraction of the data: the newest bars, the middle, the oldest.
void FullRepaint(benchmark::State& state) {
    ChartFixture chart;
    HistoricalChart& model = chart.document.Chart();
    const BusinessDay first = model.Main().FirstDate();
    const BusinessDay last = model.Main().LastDate();
    model.SetCurrentBar(first + static_cast<int>((last - first) * state.range(0) / 100));
    for (auto _ : state) chart.Paint();
    state.counters["panes"] = static_cast<double>(model.Panes().size());
}
BENCHMARK(FullRepaint)->Arg(100)->Arg(50)->Arg(5)->Unit(benchmark::kMillisecond);

// A cursor move erases the old line and draws the new one over the cached image.
void CursorMove(benchmark::State& state) {
    ChartFixture chart;
    chart.Paint();
    HistoricalChart& model = chart.document.Chart();
    model.SetCursorBar(model.CurrentBar() - 50);
    int direction = 1;
    for (auto _ : state) {
        QPainter painter(&chart.image);
        const ChartRenderer renderer(model, chart.settings, chart.style);
        renderer.PaintCursor(painter);
        if (model.MoveCursor(direction) != Moved::Cursor) direction = -direction;
        renderer.PaintCursor(painter);
    }
}
BENCHMARK(CursorMove)->Unit(benchmark::kMicrosecond);

// Another ticker in the same window: read its file, compute its indicators, paint it.
void ChangeTicker(benchmark::State& state) {
    ChartFixture chart;
    const std::array<std::string, 2> symbols{TheMarket().other, TheMarket().charted};
    std::size_t next = 0;
    for (auto _ : state) {
        if (!chart.document.LoadTicker(symbols[next], ChartPeriod::Daily)) state.SkipWithError("cannot load");
        next = 1 - next;
        chart.Layout();
        chart.Paint();
    }
}
BENCHMARK(ChangeTicker)->Unit(benchmark::kMillisecond);

// From the program's settings to the first chart painted in its window.
void StartToFirstChart(benchmark::State& state) {
    const std::string& charted = TheMarket().charted;
    for (auto _ : state) {
        shared::MessageReceiver messages;
        ChartProgram program;
        program.Load();
        CMainFrame frame(program, messages);
        frame.resize(kWidth, kHeight);
        frame.show();
        frame.RequestCharts(charted, true);
        while (frame.ActiveChart() == nullptr) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        frame.ActiveChart()->View().Widget().repaint();
        state.PauseTiming();
        frame.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstChart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tickvane::chart

int main(int argc, char** argv) {
    return tickvane::test::RunBenchmarks<QApplication>(argc, argv);
}
