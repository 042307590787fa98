/*
 * Runs the helpers behind the settings dialogs and the control panel, mostly as plain functions
 * with no dialog on screen. The quote and entry checks compare returned text or error codes. The
 * pane tests send ticked ids through ShowIndicatorPanes into a HistoricalChart and read the result
 * back from the chart. The tests of stored selections and prices create a TestHome first, write
 * through the function under test and then read through a newly made object, so they see what was
 * stored and not what a caller still holds.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "chart/app/panel/pane_selection.h"
#include "chart/app/panel/panel_placement.h"
#include "chart/app/panel/quote_text.h"
#include "chart/app/settings/color_entries.h"
#include "chart/app/settings/constants_editor.h"
#include "chart/app/settings/ind_selection.h"
#include "chart/app/settings/price_adjustment.h"
#include "chart/app/settings/settings_form.h"
#include "chart/core/model/historical_chart.h"
#include "marketdb/tickers/ticker.h"
#include "support/chart/chart_fixtures.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::PriceFormat;
using test::Day;

// A change of zero is the word Unch, not a number. A loss carries one mark for its sign, chosen by
// format: two decimals bring their own parentheses, four decimals keep the minus, and a whole
// number gets parentheses only as a change, since ValueText writes -0.6 as -1.
TEST(QuoteText, ChangesShowTheirSizeInParenthesesWhereTheFormatDoesNotMarkThem) {
    struct Case {
        double change;
        PriceFormat format;
        std::string_view text;
    };
    // The size is written out, so it has to follow the rows: one row fewer would leave a
    // value-initialized Case with an empty text, and that would be checked as well.
    const std::array<Case, 6> cases{{
        {0.0, PriceFormat::TwoDecimals, "Unch"},
        {0.5, PriceFormat::TwoDecimals, "0.50"},
        {-0.5, PriceFormat::TwoDecimals, "(0.50)"},  // the format's own parentheses
        {-0.25, PriceFormat::FourDecimals, "-0.2500"},
        {-3.0, PriceFormat::Whole, "(3)"},
        {-3.5, PriceFormat::Fraction, "(3 1/2)"},
    }};
    for (const Case& c : cases) EXPECT_EQ(ChangeText(c.change, c.format), c.text) << c.change;
}

// The sign follows the rounded value, not the one passed in. As a whole number -0.3 rounds to 0
// and loses its minus, while -0.6 rounds to -1 and keeps it.
TEST(QuoteText, AValueThatRoundsToZeroHasNoSign) {
    EXPECT_EQ(ValueText(-0.3, PriceFormat::Whole), "0");
    EXPECT_EQ(ValueText(-0.001, PriceFormat::TwoDecimals), "0.00");
    EXPECT_EQ(ValueText(-0.6, PriceFormat::Whole), "-1");
    EXPECT_EQ(ValueText(-0.25, PriceFormat::TwoDecimals), "(0.25)");
    EXPECT_EQ(ValueText(std::nan(""), PriceFormat::TwoDecimals), "");  // no value is not 0.00
}

// The change is taken against the last bar that exists, not the calendar day before: Monday's 12
// less Thursday's 10 gives 2.00. Fields switched off by the attributes show a dash in both value
// and change.
TEST(QuoteText, ADailyFundShowsOnlyItsCloseAgainstTheBarBeforeTheGap) {
    // Thursday 6 and Monday 10 September 2001, with the Friday empty.
    const PriceSeries daily = test::Series({{Day(6, 9, 2001), 10}, {Day(10, 9, 2001), 12}});
    const auto quote = QuoteOf(daily, Day(10, 9, 2001), {.highLow = false, .open = false});
    // Stops the test here if there is no quote, since the lines below dereference it.
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->close, (QuoteLine{"12.00", "2.00"}));
    EXPECT_EQ(quote->high.value, "-");
    EXPECT_EQ(quote->open.change, "-");
    // A date without a bar gives no quote; the neighbouring bar is not used in its place.
    EXPECT_FALSE(QuoteOf(daily, Day(7, 9, 2001), {}));

    // Each field is compared with the same field of the bar before. The fixture puts the high
    // above the price it is given, so the second week, given 9, has a high of 10.00, and (1.00) is
    // its distance from the 11.00 of the first week.
    const PriceSeries weekly = test::Series({{Day(7, 9, 2001), 10}, {Day(14, 9, 2001), 9}}, ChartPeriod::Weekly);
    const auto week = QuoteOf(weekly, Day(14, 9, 2001), {});
    ASSERT_TRUE(week);
    EXPECT_EQ(week->high, (QuoteLine{"10.00", "(1.00)"}));
    EXPECT_EQ(week->open.value, "9.00");
}

// Ids follow the order of Add, from 0. ShowIndicatorPanes compares the ticked ids with the panes
// shown, but only for ids in the listed set: a listed id that is not ticked loses its pane, a
// ticked one without a pane gets one, and an id outside the list is left alone.
TEST(PaneSelection, TheListsAddAndDropOnlyTheirOwnIndicatorsPanes) {
    test::FixedIndicators indicators;
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::PricePane, {1, 2, 3}});
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 2, 3}});
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 2, 3}});
    HistoricalChart chart("TEST");
    // The chart is handed a pointer to the indicators, so they are declared before it and outlive
    // it.
    chart.SetSeries(test::Run(Day(3, 9, 2001), {10, 11, 12}), &indicators);
    chart.AddIndicatorPanes(test::Ids({2}));

    const std::vector listed = test::Ids({0, 1});
    const PanelList list = PanelList::OwnPanes;
    EXPECT_TRUE(ShowIndicatorPanes(chart, list, listed, test::Ids({1})));
    // The new pane goes behind those already there, so the order is 2, 1 and not that of the ids.
    EXPECT_EQ(chart.ShownIndicatorIds(), (test::Ids({2, 1})));
    EXPECT_FALSE(ShowIndicatorPanes(chart, list, listed, test::Ids({1}))) << "nothing to change";
    EXPECT_TRUE(ShowIndicatorPanes(chart, list, listed, test::Ids({0})));
    EXPECT_EQ(chart.ShownIndicatorIds(), (test::Ids({2, 0}))) << "pane 2 is not listed and stays";
}

// With the overlay's panes up the lists tick and untick those panes, and the ids shown are theirs.
TEST(PaneSelection, WithTheOverlaysPanesUpTheListsChangeThePanesShown) {
    test::FixedIndicators indicators;
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 2, 3}});
    indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 2, 3}});
    HistoricalChart chart("TEST");
    chart.SetSeries(test::Run(Day(3, 9, 2001), {10, 11, 12}), &indicators);
    chart.AddIndicatorPanes(test::Ids({0}));
    chart.SetSeparateScales(true);
    chart.SetOverlay(test::Run(Day(3, 9, 2001), {20, 21, 22}), &indicators);
    chart.ResetOverlayPanes();
    // After the reset and this toggle the overlay's panes show the same id 0 as the main ticker's.
    // Both sets start alike, so a later difference can come only from the list calls below.
    chart.ToggleShownPanes();
    ASSERT_TRUE(chart.OverlayPanesUp());
    ASSERT_EQ(chart.ShownIndicatorIds(), test::Ids({0}));

    const std::vector listed = test::Ids({0, 1});
    EXPECT_TRUE(ShowIndicatorPanes(chart, PanelList::OwnPanes, listed, test::Ids({0, 1})));
    EXPECT_EQ(chart.ShownIndicatorIds(), (test::Ids({0, 1})));
    EXPECT_EQ(chart.Panes().size(), 3U) << "the price pane and two";
    EXPECT_TRUE(ShowIndicatorPanes(chart, PanelList::OwnPanes, listed, test::Ids({1})));
    EXPECT_EQ(chart.ShownIndicatorIds(), test::Ids({1}));
    // Toggling back shows which set was edited: the overlay's ended with id 1, and the main
    // ticker's still has id 0.
    chart.ToggleShownPanes();
    EXPECT_EQ(chart.ShownIndicatorIds(), test::Ids({0})) << "the main ticker's panes are as they were";
}

TEST(PaneSelection, InZoomModeTheOnlySelectedPaneIsZoomedAndARemovalOfSeveralEndsIt) {
    test::FixedIndicators indicators;
    for (int i = 0; i < 3; ++i) indicators.Add({PlotClass::OneLine, IndicatorPlacement::OwnPane, {1, 2, 3}});
    HistoricalChart chart("TEST");
    chart.SetSeries(test::Run(Day(3, 9, 2001), {10, 11, 12}), &indicators);
    chart.AddIndicatorPanes(test::Ids({0}));
    // ToggleZoom finds its pane by a point, so the panes need their places from Layout first. The
    // point 10, 250 lies low in a chart 300 high.
    chart.Layout({0, 0, 400, 300}, {}, ChartSettings{});
    ASSERT_TRUE(chart.ToggleZoom(10, 250));
    // Reads the flags anew at each call, because ShowIndicatorPanes adds and drops panes between
    // the checks.
    const auto zoomed = [&] {
        std::vector<IndId> ids;
        for (const Pane& pane : chart.Panes())
            if (pane.zoomed) ids.push_back(pane.indicatorId);
        return ids;
    };
    const std::vector listed = test::Ids({0, 1, 2});
    // Pane 0, shown until now, is replaced by pane 1. As the only one selected, pane 1 is the
    // zoomed one afterwards.
    ASSERT_TRUE(ShowIndicatorPanes(chart, PanelList::OwnPanes, listed, test::Ids({1})));
    EXPECT_TRUE(chart.ZoomMode()) << "one selected: zoom is kept";
    EXPECT_EQ(zoomed(), (test::Ids({1})));
    ASSERT_TRUE(ShowIndicatorPanes(chart, PanelList::OwnPanes, listed, test::Ids({0, 1})));
    EXPECT_EQ(zoomed(), (test::Ids({1}))) << "a pane added beside another is not zoomed";
    // All three are shown first so that the next call is a removal. It takes away pane 1, the
    // zoomed one, and leaves two, so there is no single pane for the zoom to pass to.
    ASSERT_TRUE(ShowIndicatorPanes(chart, PanelList::OwnPanes, listed, test::Ids({0, 1, 2})));
    ASSERT_TRUE(ShowIndicatorPanes(chart, PanelList::OwnPanes, listed, test::Ids({0, 2})));
    EXPECT_FALSE(chart.ZoomMode()) << "two left selected: zoom ends";
    EXPECT_TRUE(zoomed().empty());
}

// Positions refer to the list as it stood before the call: 0, 1 and 2 take A, B and C although the
// list shrinks as they leave. Each lands at the caret itself and pushes the earlier ones on, which
// gives C, B, A before X. The result is the position of the last item moved.
TEST(IndicatorSelection, SeveralInsertedItemsLandReversedBeforeTheCaret) {
    SelectionPair pair{.available = {{IndId(1), "A"}, {IndId(2), "B"}, {IndId(3), "C"}, {IndId(4), "D"}},
                       .selected = {{IndId(9), "X"}}};
    EXPECT_EQ(pair.Insert(std::vector{0, 1, 2}, 0), 0);
    EXPECT_EQ(pair.selected,
              (std::vector<IndicatorItem>{{IndId(3), "C"}, {IndId(2), "B"}, {IndId(1), "A"}, {IndId(9), "X"}}));
    EXPECT_EQ(pair.available, (std::vector<IndicatorItem>{{IndId(4), "D"}}));
    // Past the end means at the end marker: appended.
    EXPECT_EQ(pair.Insert(std::vector{0}, 99), 4);
    EXPECT_EQ(pair.selected.back(), (IndicatorItem{IndId(4), "D"}));

    EXPECT_EQ(pair.Remove(std::vector{0, 4}), 1) << "D is the last moved, and sorts after C";
    EXPECT_EQ(pair.available, (std::vector<IndicatorItem>{{IndId(3), "C"}, {IndId(4), "D"}}));
    // Nothing was moved, so there is no position to return.
    EXPECT_EQ(pair.Remove({}), -1);
}

TEST(IndicatorSelection, StoredOrderPutsTheSelectedFirst) {
    // Declared before the library so that the home exists when the library is constructed and
    // until after it is destroyed.
    tickvane::test::TestHome home;
    indicators::IndicatorLibrary library;
    using indicators::Selection;
    IndicatorSelection selection = ReadSelection(library, Selection::Printing);
    // The front item is taken below, which is undefined on an empty list.
    ASSERT_FALSE(selection.overPrices.available.empty());
    // Make the first available indicator over the prices the only one printed there.
    selection.overPrices.available.insert(selection.overPrices.available.end(), selection.overPrices.selected.begin(),
                                          selection.overPrices.selected.end());
    // The old selection went to the end, so the front is still an item that was not selected
    // before. It is copied here, before the next line erases it from the available list.
    selection.overPrices.selected = {selection.overPrices.available.front()};
    selection.overPrices.available.erase(selection.overPrices.available.begin());
    const IndId chosen = selection.overPrices.selected.front().id;
    ASSERT_TRUE(StoreSelection(library, selection, Selection::Printing));

    // A separate preferences object loads the selection from the store, so the checks do not rest
    // on what the library has in memory.
    indicators::IndicatorPreferences stored(indicators::BuiltInIndicators());
    stored.LoadSelection(Selection::Printing);
    EXPECT_TRUE(stored.IsSelected(chosen.Value(), Selection::Printing));
    EXPECT_EQ(stored.Order(Selection::Printing).front(), chosen.Value());
}

// Spacing has to be a number from 3 to 15, and anything else refuses the whole form with an empty
// result. The font size is more lenient: with 20 the size already shown stays.
TEST(SettingsForm, ReadsSpacingAndFontSizeAsTheBoxesGiveThem) {
    const DisplaySettings shown{.spacing = 6, .font = 8};
    EXPECT_EQ(ReadDisplaySettings(shown, "15", "14")->spacing, 15);
    EXPECT_EQ(ReadDisplaySettings(shown, "3", "20")->font, 8) << "an unknown size is ignored";
    // 2 and 16 lie one step outside the two ends accepted above; the others are negative, empty or
    // no number.
    for (const std::string_view bad : {"2", "16", "-3", "", "x"})
        EXPECT_FALSE(ReadDisplaySettings(shown, bad, "8")) << bad;
}

// Both ends of the range count as inside: 50 is stored with a high of 50, and 51 is refused. An
// entry that is no number arrives as nullopt and is refused like one out of range. Refusals leave
// the old value, and storing the value already held does not raise the changed flag.
TEST(ConstantsEditor, KeepsOnlyValuesWithinTheRange) {
    indicators::IndConstant period{.low = 2, .high = 50, .defaultValue = 14, .value = 14, .name = "Period"};
    bool changed = false;
    EXPECT_EQ(StoreConstant(period, 14, changed), ConstantCheck::Stored);
    EXPECT_FALSE(changed);
    EXPECT_EQ(StoreConstant(period, 51, changed), ConstantCheck::OutOfRange);
    EXPECT_EQ(StoreConstant(period, std::nullopt, changed), ConstantCheck::OutOfRange);
    EXPECT_EQ(period.value, 14);
    EXPECT_EQ(StoreConstant(period, 50, changed), ConstantCheck::Stored);
    EXPECT_TRUE(changed);
    EXPECT_EQ(period.value, 50);
}

TEST(ColorEntries, LinesAreNamedByPlotClassAndBlackAndWhiteTakesTheIndicatorItems) {
    tickvane::test::TestHome home;
    indicators::IndicatorLibrary library;
    indicators::Indicator& adx = *library.GetIndicator(indicators::IndNumber(7));
    ASSERT_EQ(adx.GetPlotClass(), 4);
    // Three different indices, so that a mix-up between the entries would show.
    adx.SetColors(5, 6, 7);
    LineColors lines = BuildLineColorEntries(adx);
    // Two lines are named for this plot class, yet the third entry still carries its color, 7, as
    // checked below.
    EXPECT_EQ(lines.count, 2);
    EXPECT_EQ(lines.entries[0].name, "Signal Line");
    EXPECT_EQ(lines.entries[1].name, "Average Line");
    EXPECT_EQ(lines.entries[2].current, 7);
    // The default comes from the indicator's specification, not from the colors just set.
    EXPECT_EQ(lines.entries[0].defaultIndex, adx.Spec().colors[0]);
    EXPECT_EQ(adx.GetColors(), (indicators::Colors{5, 6, 7}));

    // Items 10 to 12 are Indicator Color 1 to 3 of the black-and-white set.
    TakeMonochrome(lines.entries, kFirstIndicatorItem);
    EXPECT_EQ(lines.entries[0].current, 0);
    EXPECT_EQ(lines.entries[1].current, 7);
    EXPECT_EQ(lines.entries[2].current, 8);
}

// Entries with two faults fix the order of the checks. A split factor of 0 is reported ahead of a
// future date, but a future date is reported ahead of a negative distribution. Today itself is
// accepted, and a missing date gets the same error as a future one.
TEST(PriceAdjustment, EntriesAreCheckedInTheDialogsOrder) {
    const marketdb::BusinessDay today = Day(14, 9, 2001);
    EXPECT_EQ(SplitEntryError(true, 0, today + 1, today), kSplitFactorError);
    EXPECT_EQ(SplitEntryError(true, 2, today + 1, today), kFutureDateError);
    EXPECT_EQ(SplitEntryError(false, 0, marketdb::kNoDate, today), kFutureDateError);
    EXPECT_EQ(SplitEntryError(false, -0.5, today, today), std::nullopt) << "a stock's distribution may be negative";
    EXPECT_EQ(DistributionEntryError(-0.5, today, today), kNegativeDistributionError);
    EXPECT_EQ(DistributionEntryError(0, today, today), std::nullopt);
    EXPECT_EQ(DistributionEntryError(-0.5, today + 1, today), kFutureDateError);
}

// Builds stored tickers for the adjustment tests and reads their closes back. Adjustments work on
// the stored bars, so each check has to read them again.
class StoredBars : public testing::Test {
protected:
    // Opens the ticker anew at each call and lets go of it on return, so the closes are those
    // stored at that moment and no reader stays open while the next adjustment is applied.
    std::vector<float> Closes(const std::string& symbol) {
        marketdb::Ticker ticker(symbol, platform::OpenMode::Read);
        std::vector<float> closes;
        for (const auto& bar : ticker.ReadBars(ticker.GetFirstDate(), ticker.GetLastDate()))
            closes.push_back(bar.close);
        return closes;
    }

    // Members are constructed in this order and destroyed in reverse, so the home is there before
    // the market builder and outlasts it.
    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    const marketdb::BusinessDay first = Day(4, 6, 2001);  // a Monday of an ordinary week
};

// The bars run from Monday to Thursday. The split is dated Wednesday, so Monday and Tuesday are
// halved from 10 to 5 and Wednesday's 20 stays. The distribution of 1 on Thursday then works on
// those results: 5, 5, 20 become 4, 4, 19.
TEST_F(StoredBars, ASplitAndADistributionChangeOnlyTheEarlierBars) {
    market.Stock("ORCX", first, {10, 10, 20, 20}).Fund("FUNDX", first, {8, 8, 8, 8});
    ASSERT_TRUE(ApplyPriceAdjustment("ORCX", {AdjustmentKind::Split, first + 2, 2.0, false}).applied);
    EXPECT_EQ(Closes("ORCX"), (std::vector<float>{5, 5, 20, 20}));
    ASSERT_TRUE(ApplyPriceAdjustment("ORCX", {AdjustmentKind::Distribution, first + 3, 1.0, false}).applied);
    EXPECT_EQ(Closes("ORCX"), (std::vector<float>{4, 4, 19, 20}));

    // 0.80 paid out of 8.80: earlier prices are worth 8 / 8.8 of what they were, 7.2727.
    ASSERT_TRUE(ApplyPriceAdjustment("FUNDX", {AdjustmentKind::FundDistribution, first + 2, 0.8, false}).applied);
    marketdb::Ticker fund("FUNDX", platform::OpenMode::Read);
    const auto bars = fund.ReadBars(first, first + 3);
    // The loop below runs over the bars it is given and would pass without checking anything if
    // there were none.
    ASSERT_EQ(bars.size(), 4U);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // The tolerance is small enough to tell the stored 7.27 from the unrounded 7.2727.
        EXPECT_NEAR(bars[i].close, i < 2 ? 7.27 : 8, 1e-4) << i;  // stored to the cent
        EXPECT_FLOAT_EQ(bars[i].high, 8) << "the price as paid stays in high";
        EXPECT_EQ(bars[i].volume, i == 2 ? 800U : 0U) << "the payout in thousandths, on its day only";
    }
    // An unknown symbol is reported through the result.
    EXPECT_FALSE(ApplyPriceAdjustment("NONE", {AdjustmentKind::Split, first, 2.0, false}).applied);
}

}  // namespace
}  // namespace tickvane::chart

namespace tickvane::chart {
namespace {

TEST(PanelPlacement, ReadsWhatItWritesAndDefaultsForDamage) {
    const std::string_view section = "GRAPHONS";
    EXPECT_EQ(ReadPanelPlacement(platform::IniText(), section), PanelPlacement{});
    // SHOWCTRLPANEL holds no number, and the position, in the order left, right, top, bottom, puts
    // the right edge at 5, before the left edge at 10. The result still equals a default
    // placement.
    const platform::IniText damaged("[GRAPHONS]\nSHOWCTRLPANEL=x\nCTRLPANELALIGN=3\nCTRLPANELPOS=10,5,0,20\n");
    EXPECT_EQ(ReadPanelPlacement(damaged, section), PanelPlacement{});

    const PanelPlacement floating{
        .shown = false, .dock = PanelDock::Floating, .left = 10, .right = 250, .top = 40, .bottom = 600};
    platform::IniText file("[GRAPHONS]\nSPACING=6\n");
    WritePanelPlacement(floating, file, section);
    // The raw text is checked besides the round trip, because a reader and writer that both
    // changed the order of the edges would still agree with each other.
    EXPECT_EQ(file.Get(section, "CTRLPANELPOS"), "10,250,40,600");
    EXPECT_EQ(file.Get(section, "CTRLPANELALIGN"), "4");
    EXPECT_EQ(ReadPanelPlacement(file, section), floating);
    // No position is given here, so the edges keep their defaults while the other two keys are
    // taken.
    const platform::IniText shownLeft("[GRAPHONS]\nSHOWCTRLPANEL=268435456\nCTRLPANELALIGN=1\n");
    EXPECT_EQ(ReadPanelPlacement(shownLeft, section), (PanelPlacement{.shown = true, .dock = PanelDock::Left}));
}

}  // namespace
}  // namespace tickvane::chart
