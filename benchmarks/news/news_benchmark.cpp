#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "news/app/headline_list.h"
#include "news/engine/headline_store.h"
#include "platform/profile.h"
#include "support/benchmark_main.h"
#include "support/test_home.h"

namespace tickvane::news {
namespace {

constexpr int kTickers = 500;
constexpr int kHeadlinesPerTicker = 200;  // 100,000 in all
constexpr int kArticles = 10'000;

// A home whose store holds 100,000 headlines of 500 tickers, and a ticker ARTS with 10,000 headlines, each with an
// article of some 2 KB that does not hold the text searched for.
class NewsHome {
public:
    NewsHome() {
        HeadlineStore& store = *database.Store();
        const platform::Path news = database.Directory();
        for (int t = 0; t < kTickers; ++t) {
            for (int h = 0; h < kHeadlinesPerTicker; ++h) {
                HeadlineRecord record;
                record.ticker = fmt::format("T{:03}", t);
                record.date = CalendarDay{static_cast<std::int16_t>(16000 + h / 4)};
                record.time = 3600 * (h % 4);
                record.headline = fmt::format("Headline {} of ticker {} about the quarter's results", h, t);
                (void)store.Add(record);
            }
        }
        const std::string text = [] {
            std::string article;
            while (article.size() < 2000) article += "The company reported its results for the quarter today.\n";
            return article;
        }();
        for (int a = 0; a < kArticles; ++a) {
            HeadlineRecord record;
            record.ticker = "ARTS";
            record.date = CalendarDay{static_cast<std::int16_t>(16000 + a / 10)};
            record.time = a % 10;
            record.headline = fmt::format("Article {}", a);
            record.articleFile = fmt::format("A{:05}.TXT", a);
            test::WriteFile(news / record.articleFile, text);
            (void)store.Add(record);
        }
    }

    test::TestHome home;
    HeadlineDatabase database;
};

NewsHome& Home() {
    static NewsHome home;
    return home;
}

// From the ticker's selection to its headlines on screen: read from the store, sorted, and the first screen painted.
void ShowATickersHeadlines(benchmark::State& state, const char* ticker) {
    NewsHome& home = Home();
    CHeadlineListBox list(home.database);
    list.resize(1200, 800);
    list.show();
    QImage target(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list.LoadTicker(ticker);
        QPainter painter(&target);
        list.viewport()->render(&painter);
    }
    state.counters["headlines"] = list.Count();
}
BENCHMARK_CAPTURE(ShowATickersHeadlines, OneOf500, "T250")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowATickersHeadlines, TenThousand, "ARTS")->Unit(benchmark::kMillisecond);

// The same after the program went idle, which closes the store: the table is opened again first.
void ShowATickersHeadlinesAfterIdle(benchmark::State& state, const char* ticker) {
    NewsHome& home = Home();
    CHeadlineListBox list(home.database);
    list.resize(1200, 800);
    list.show();
    QImage target(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        home.database.CloseIfIdle();
        list.LoadTicker(ticker);
        QPainter painter(&target);
        list.viewport()->render(&painter);
    }
    state.counters["headlines"] = list.Count();
}
BENCHMARK_CAPTURE(ShowATickersHeadlinesAfterIdle, OneOf500, "T250")->Unit(benchmark::kMillisecond);

// Find with Search Article Files through 10,000 articles, none of which holds the text.
void FindThroughTenThousandArticles(benchmark::State& state) {
    NewsHome& home = Home();
    CHeadlineListBox list(home.database);
    list.LoadTicker("ARTS");
    for (auto _ : state) {
        list.SelectItem(0);
        benchmark::DoNotOptimize(list.Find(QStringLiteral("merger"), true, false, true, false));
    }
    state.counters["articles"] = list.Count();
}
BENCHMARK(FindThroughTenThousandArticles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickvane::news

int main(int argc, char** argv) {
    return tickvane::test::RunBenchmarks<QApplication>(argc, argv);
}
