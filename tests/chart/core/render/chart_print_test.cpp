/*
 * Checks the printing of a historical chart, from the page plan up to painted pages. A plan made
 * from the pane list gives panes a page and rows on it, and laying out one page turns those rows
 * into rectangles. Screen colours become paper colours, and header lines and titles are composed
 * from plain facts, so these steps are tested without a painter. The fixture at the end joins
 * them: it paints pages into an image, then looks at return values, at pixels and at the chart it
 * started from.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "chart/core/render/chart_renderer.h"
#include "chart/core/render/print/chart_pages.h"
#include "chart/core/render/print/page_header.h"
#include "chart/core/render/print/page_plan.h"
#include "chart/core/render/print/paper_style.h"
#include "support/chart/chart_fixtures.h"

namespace tickvane::chart {
namespace {

using platform::ColorItem;
using test::Day;

// Puts the default price pane first, then over-price panes with ids from 100, then indicator panes
// with ids from 0. Tests index the result by this order: with overPrice 0, indicator i is at
// position i + 1.
std::vector<Pane> PriceAnd(int indicators, int overPrice = 0) {
    std::vector<Pane> panes{Pane{}};
    for (int i = 0; i < overPrice; ++i) panes.push_back({.indicatorId = IndId(100 + i), .kind = PaneKind::OverPrice});
    for (int i = 0; i < indicators; ++i) panes.push_back({.indicatorId = IndId(i)});
    return panes;
}

struct PlanCase {
    int indicators;
    int pages;
    std::vector<PaneSlot> placements;  // price pane first, then each indicator
};

TEST(PagePlanTest, PanesFillFiveRowsAPage) {
    // A slot reads page (from 1), first row (from 0), number of rows. An indicator takes one row
    // and the price pane the rest of page 1, but no fewer than two: 2 indicators leave it 5 - 2 =
    // 3; 4 would leave it 1, so it keeps 2 and the fourth indicator opens page 2. With 8, the 2 +
    // 8 = 10 rows fill two pages exactly.
    const std::vector<PlanCase> cases{
        {0, 1, {{1, 0, 5}}},
        {2, 1, {{1, 0, 3}, {1, 3, 1}, {1, 4, 1}}},
        {3, 1, {{1, 0, 2}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}}},
        {4, 2, {{1, 0, 2}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 0, 1}}},
        {8, 2, {{1, 0, 2}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {2, 4, 1}}},
    };
    for (const PlanCase& c : cases) {
        const PagePlan plan = PlanPages(PriceAnd(c.indicators), false);
        EXPECT_EQ(plan.pages, c.pages) << c.indicators << " indicators";
        EXPECT_EQ(plan.placements, c.placements) << c.indicators << " indicators";
        // CountPages takes the number of panes with the price pane among them, hence the + 1, and
        // must agree with the plan.
        EXPECT_EQ(CountPages(c.indicators + 1, false), c.pages);
    }
}

TEST(PagePlanTest, OverPricePanesShareThePriceSlotAndAZoomedPanePrintsAlone) {
    // Positions are price 0, over-price 1, indicator 2. The over-price pane uses up no row, so the
    // price slot keeps 5 - 1 = 4 rows and the indicator stands in row 4.
    const PagePlan shared = PlanPages(PriceAnd(1, 1), false);
    EXPECT_EQ(shared.placements[1], (PaneSlot{1, 0, 4}));
    EXPECT_EQ(shared.placements[2], (PaneSlot{1, 4, 1}));

    std::vector<Pane> panes = PriceAnd(5);
    // Six panes would take two pages. With position 3 zoomed the plan has one: the zoomed pane
    // gets its five rows and the others keep a default slot.
    panes[3].zoomed = true;
    const PagePlan zoomed = PlanPages(panes, true);
    EXPECT_EQ(zoomed.pages, 1);
    for (std::size_t i = 0; i < panes.size(); ++i)
        EXPECT_EQ(zoomed.placements[i], (i == 3 ? PaneSlot{1, 0, 5} : PaneSlot{})) << i;
}

TEST(PagePlanTest, PanesOfOtherPagesGetNoRoom) {
    std::vector<Pane> panes = PriceAnd(4);
    const PagePlan plan = PlanPages(panes, false);
    // 300 dots an inch on 8.5 x 11 inches, text 42 high: rows of (3150 - 276) / 5 = 574.
    const Rect area = PanesArea({0, 0, 2550, 3300}, 300, 42);
    // Half an inch is 150 dots, taken off on four sides, and the top gives up three text heights
    // more: 150 + 3 * 42 = 276.
    EXPECT_EQ(area, (Rect{150, 276, 2400, 3150}));
    LayoutPage(panes, plan, 2, area, {.height = 42, .wideX = 150, .dateWidth = 300, .charWidth = 25}, {});
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(panes[i].rects.Bounds().IsEmpty()) << i;
    // The fourth indicator has row 0 of page 2, so its pane starts at the top of the area. Rows
    // are whole dots: 2874 / 5 truncates to 574, and five rows leave 4 dots over.
    EXPECT_EQ(panes[4].rects.Bounds().top, 276);
    EXPECT_EQ(panes[4].rects.Bounds().bottom, 276 + 574);
}

TEST(PaperStyleTest, WhitePrintsBlackOnWhitePaper) {
    ChartStyle screen;
    // The items start white so that the change to black shows. Background and Grids get other
    // colours, to tell the paper's own colour and a colour that is kept apart from it.
    for (QColor& item : screen.items) item = Qt::white;
    screen.items[static_cast<int>(ColorItem::Background)] = Qt::black;
    screen.items[static_cast<int>(ColorItem::Grids)] = Qt::darkGreen;
    const ChartStyle paper = PaperStyle(screen, false);
    EXPECT_TRUE(paper.printing);
    EXPECT_EQ(paper.Item(ColorItem::Background), QColor(Qt::white));  // the fill of hollow candles
    EXPECT_EQ(paper.Item(ColorItem::Closes), QColor(Qt::black));
    EXPECT_EQ(paper.Item(ColorItem::Opens), QColor(Qt::black));
    EXPECT_EQ(paper.Item(ColorItem::Grids), QColor(Qt::darkGreen));
}

TEST(PaperStyleTest, MonochromeTakesTheBlackAndWhiteSet) {
    ChartStyle screen;
    // Grey level i marks palette entry i, so an expected QColor(8, 8, 8) says that Grids was taken
    // from entry 8. The red items would show if a screen colour were kept.
    for (int i = 0; i < platform::kPaletteSize; ++i) screen.palette[static_cast<std::size_t>(i)] = QColor(i, i, i);
    screen.palette[15] = Qt::white;
    for (QColor& item : screen.items) item = Qt::red;
    const ChartStyle paper = PaperStyle(screen, true);
    EXPECT_TRUE(paper.monochrome);
    EXPECT_EQ(paper.Item(ColorItem::Background), QColor(Qt::white));
    EXPECT_EQ(paper.Item(ColorItem::Grids), QColor(8, 8, 8));
    EXPECT_EQ(paper.Item(ColorItem::Bands), QColor(7, 7, 7));
    // Item 7 is white in the set, and white prints black.
    EXPECT_EQ(paper.Item(ColorItem::PositiveBarometer), QColor(Qt::black));
}

TEST(PageHeaderTest, SecondLineNamesTheRatingOnlyForRatedTickers) {
    HeaderFacts facts{.from = Day(1, 12, 2014),
                      .to = Day(31, 12, 2014),
                      .weekly = false,
                      .description = "Oracle Corp",
                      .close = "42.50",
                      .page = 2};
    HeaderLines lines = HeaderText(facts);
    EXPECT_EQ(lines.dates, "QOR Charts - 12/01/14 to 12/31/14 - Daily");
    EXPECT_EQ(lines.page, "page 2");
    EXPECT_EQ(lines.ticker, "Oracle Corp - Closing Price 42.50");
    // A rating adds its own part between description and price; while it is unset, neither its
    // text nor a separator appears.
    facts.rating = HeaderRating{75, 0};
    facts.weekly = true;
    lines = HeaderText(facts);
    EXPECT_EQ(lines.dates, "QOR Charts - 12/01/14 to 12/31/14 - Weekly");
    EXPECT_EQ(lines.ticker, "Oracle Corp - ER 75-0 - Closing Price 42.50");
}

// Tickers imported from files often have no description; nothing dangles where it would be.
TEST(PageHeaderTest, ATickerWithoutADescriptionReadsCleanly) {
    HeaderFacts facts{.close = "44.9700"};
    EXPECT_EQ(HeaderText(facts).ticker, "Closing Price 44.9700");
    facts.rating = HeaderRating{0, 50};
    EXPECT_EQ(HeaderText(facts).ticker, "ER 0-50 - Closing Price 44.9700");

    const TickerFacts bare{.symbol = "AAA"};
    const TickerFacts named{.symbol = "ORCL", .description = "Oracle Corp"};
    EXPECT_EQ(PrintedPriceTitle(bare, nullptr, "Daily"), "AAA (Daily)");
    EXPECT_EQ(PrintedPriceTitle(named, nullptr, "Weekly"), "ORCL - Oracle Corp (Weekly)");
    // The overlay is printed by its symbol even though it has a description, unlike in the screen
    // titles below.
    EXPECT_EQ(PrintedPriceTitle(bare, &named, "Daily"), "AAA (Overlay: ORCL) (Daily)");
}

// On screen the tickers go by their descriptions alone, or by their symbols where they have none; the window's
// title names the symbol.
TEST(ScreenTitleTest, NamesTickersByTheirDescriptions) {
    const TickerFacts oracle{.symbol = "ORCL", .description = "Oracle Corp"};
    const TickerFacts sun{.symbol = "SUNW", .description = "Sun Microsystems"};
    const TickerFacts bare{.symbol = "AAA"};
    struct Case {
        const TickerFacts* main;
        const TickerFacts* overlay;
        const char* zoom;
        TitleRuns runs;
    };
    // Without an overlay the whole title is in the last run and the first two are empty. With one,
    // the text is split in three, and the first two runs end in a space so that the runs read as
    // one line. The zoom text follows a space too, so an empty one leaves that space at the end.
    const Case cases[] = {
        {&oracle, nullptr, "", {"", "", "Oracle Corp (Daily) "}},
        {&oracle, nullptr, "(ZOOM)", {"", "", "Oracle Corp (Daily) (ZOOM)"}},
        {&bare, nullptr, "", {"", "", "AAA (Daily) "}},
        {&oracle, &sun, "", {"Oracle Corp ", "(Overlay: Sun Microsystems) ", "(Daily) "}},
        {&oracle, &bare, "(ZOOM)", {"Oracle Corp ", "(Overlay: AAA) ", "(Daily) (ZOOM)"}},
    };
    for (const Case& c : cases) {
        const TitleRuns runs = ScreenPriceTitle(*c.main, c.overlay, "Daily", c.zoom);
        EXPECT_EQ(runs.main, c.runs.main);
        EXPECT_EQ(runs.overlay, c.runs.overlay);
        EXPECT_EQ(runs.rest, c.runs.rest);
    }
    EXPECT_EQ(ZoomedIndicatorTitle(oracle, "Weekly", "MACD", "(ZOOM)"), "Oracle Corp (Weekly) MACD (ZOOM)");
    EXPECT_EQ(ZoomedIndicatorTitle(bare, "Daily", "RSI", ""), "AAA (Daily) RSI ");
}

// Sets up a chart of 200 bars with a price pane and two indicator panes. The chart is handed the
// address of indicators, so that member is declared before it and is destroyed after it.
class ChartPagesTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i)
            indicators.Add(
                test::FixedIndicator(PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 2, 3}, IndNumber(i + 1)));
        indicators.Add(
            test::FixedIndicator(PlotClass::OneLine, IndicatorPlacement::PricePane, {20, 0, 0}, IndNumber(9)));
        indicators.Add(test::FixedIndicator(PlotClass::OneLine, IndicatorPlacement::None, {1, 0, 0}, IndNumber(10)));
        std::vector<float> closes;
        for (int i = 0; i < 200; ++i) closes.push_back(20.0F + static_cast<float>(i % 7));
        chart.SetSeries(test::Run(Day(2, 1, 2001), closes), &indicators);
        const std::vector<IndId> ids = test::Ids({0, 1});
        chart.AddIndicatorPanes(ids);
        style.palette[15] = Qt::white;
        for (QColor& item : style.items) item = Qt::white;
        style.items[static_cast<int>(ColorItem::Background)] = Qt::black;
    }

    // A page of 4 x 3 inches at 300 dots an inch.
    static QImage Page() {
        QImage image(1200, 900, QImage::Format_RGB32);
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        // Grey is neither paper nor ink, so a white pixel found later was painted by PaintPage.
        image.fill(Qt::gray);
        return image;
    }

    test::FixedIndicators indicators;
    HistoricalChart chart{"TEST"};
    ChartSettings settings;
    ChartStyle style;
};

TEST_F(ChartPagesTest, TheLibrarySelectionPrintsWithoutTouchingTheChart) {
    const std::vector<Pane> before = chart.Panes();
    // Pairs the id with the rectangles, so the comparison after painting notices a new layout of
    // the screen chart as well as a changed pane list.
    const auto idsOf = [](const std::vector<Pane>& panes) {
        std::vector<std::pair<IndId, PaneRects>> ids;
        for (const Pane& pane : panes) ids.emplace_back(pane.indicatorId, pane.rects);
        return ids;
    };
    // The last id has placement None and makes no pane, and the one over the price shares a slot.
    // The price pane and four panes of their own need 2 + 4 = 6 rows, so two pages.
    const std::vector<IndId> selected = test::Ids({0, 1, 2, 3, 4, 5});
    ChartPages pages(chart, settings, style, {.panes = PrintSelectionPanes(indicators, selected)}, nullptr);
    EXPECT_EQ(pages.PageCount(), 2);
    ASSERT_EQ(pages.Chart().Panes().size(), 6U);  // the price pane, four of their own, one over the price pane
    EXPECT_EQ(pages.Chart().Panes()[5].kind, PaneKind::OverPrice);
    QImage image = Page();
    QPainter painter(&image);
    // PaintPage counts pages from 0 and returns whether another one follows; HeaderFactsOf below
    // counts from 1.
    EXPECT_TRUE(pages.PaintPage(painter, QRectF(0, 0, 1200, 900), 0));
    EXPECT_FALSE(pages.PaintPage(painter, QRectF(0, 0, 1200, 900), 1));
    painter.end();
    EXPECT_EQ(idsOf(chart.Panes()), idsOf(before));
    // Page 2 holds one indicator pane as wide as the panes of page 1, which the bars fill, so its dates are theirs.
    const HeaderFacts second = HeaderFactsOf(pages.Chart(), 2, std::nullopt);
    QImage first = Page();
    QPainter again(&first);
    (void)pages.PaintPage(again, QRectF(0, 0, 1200, 900), 0);
    again.end();
    // The facts of page 2 were taken while it was the page painted last. Page 1 is painted again
    // before its own are read, because they come from the chart that painting lays out.
    EXPECT_EQ(HeaderFactsOf(pages.Chart(), 1, std::nullopt).from, second.from);
    EXPECT_GE(second.from, chart.Main().FirstDate());
}

TEST_F(ChartPagesTest, PaperIsWhiteAndTheHeaderBlack) {
    // Empty options print the chart's own panes: three rows for the price and one for either
    // indicator, which fit one page. The callback gives the same rating whatever the day.
    ChartPages pages(chart, settings, style, {}, [](BusinessDay) { return HeaderRating{50, 0}; });
    EXPECT_EQ(pages.PageCount(), 1);
    QImage image = Page();
    QPainter painter(&image);
    EXPECT_FALSE(pages.PaintPage(painter, QRectF(0, 0, 1200, 900), 0));
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    // The header's first line lies half an inch in, below the top margin.
    bool black = false;
    // The scan starts at 150, half an inch at 300 dots, and stops at the first black pixel. A
    // region is searched because the font decides where the strokes of a letter fall.
    for (int y = 150; y < 190 && !black; ++y)
        for (int x = 150; x < 400 && !black; ++x) black = image.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_TRUE(black);
}

}  // namespace
}  // namespace tickvane::chart
