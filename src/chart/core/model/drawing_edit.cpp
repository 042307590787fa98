/*
 * Ties drawings to the panes of a chart and prepares them for storage and display. An anchor holds
 * the pane's indicator number, a reference price and a data class; AnchorOn computes it and
 * SetAnchor stores it, while PaneOf goes back from the stored number to a pane.
 * SettleEditedDrawing puts edited dates in order and then renews the anchor, and ExtendToNewestBar
 * refits a line up to the current bar. The last two functions format values and list rows as text.
 */
#include "chart/core/model/drawing_edit.h"

#include <cmath>

#include <fmt/printf.h>

#include "drawings/trend_line_fit.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/calendar/price_text.h"

namespace tickvane::chart {
namespace {

constexpr std::size_t kReadoutLength = 16;
constexpr std::size_t kRowPriceLength = 10;
constexpr std::size_t kRowLength = 127;
constexpr int kMostReadoutDigits = 7;
constexpr std::string_view kPricePaneName = "PricePlot";
constexpr std::string_view kObsoleteName = "Obsolete Ind.";

// Falls back to the nearest earlier bar when the day has none of its own; null when there is no
// earlier bar either.
const PriceBar* BarOn(const PriceSeries& series, BusinessDay day) {
    const PriceBar* bar = series.Find(series.OnGrid(day));
    if (bar != nullptr) return bar;
    const auto before = series.NearestBar(day, -1);
    return before ? series.Find(*before) : nullptr;
}

bool WholeValues(const ChartIndicator& indicator) {
    return indicator.Placement() == IndicatorPlacement::OwnPane;
}

BusinessDay TradingDayOnOrBefore(BusinessDay day) {
    // The missing-date value is returned untouched, so the search below never steps back from it.
    if (day == marketdb::kNoDate) return day;
    while (marketdb::isBdayHoliday(day)) --day;
    return day;
}

}  // namespace

DrawingAnchor AnchorOf(const HistoricalChart& chart, IndId paneId, BusinessDay day) {
    return AnchorOn(chart, chart.Shown(), paneId, day);
}

// The series given here supplies only the price pane's reference price; indicator values are read
// on the grid of the shown series. A pane id that finds no indicator is anchored like the price
// pane, and a price series without a usable bar gives reference price 0.
DrawingAnchor AnchorOn(const HistoricalChart& chart, const PriceSeries& prices, IndId paneId, BusinessDay day) {
    const ChartIndicators* indicators = chart.ShownIndicators();
    const ChartIndicator* indicator =
        paneId == kPricePaneId || indicators == nullptr ? nullptr : indicators->At(paneId);
    if (indicator == nullptr) {
        const PriceBar* bar = BarOn(prices, day);
        return {.indicatorNumber = IndNumber(drawings::kPricePane), .refPrice = bar ? bar->close : 0, .dataClass = 1};
    }
    return {.indicatorNumber = indicator->Number(),
            .refPrice = indicator->Value(0, chart.Shown().OnGrid(day)),
            .dataClass = static_cast<int>(indicator->Placement())};
}

void SetAnchor(drawings::Attribute& drawing, const DrawingAnchor& anchor) {
    // Both values come from the library's numbers, which the stored fields always hold.
    (void)drawing.SetIndClass(anchor.indicatorNumber.Value());
    (void)drawing.SetDataClass(anchor.dataClass);
    drawing.SetRefPrice(anchor.refPrice);
}

// Nothing means that the stored number matches no indicator now shown, which differs from the
// price pane's own id.
std::optional<IndId> PaneOf(const HistoricalChart& chart, const drawings::Attribute& drawing) {
    if (drawing.GetIndClass() == drawings::kPricePane) return kPricePaneId;
    const ChartIndicators* indicators = chart.ShownIndicators();
    return indicators ? indicators->IdOf(IndNumber(drawing.GetIndClass())) : std::nullopt;
}

void SettleEditedDrawing(drawings::Attribute& drawing, const HistoricalChart& chart, const PriceSeries& daily) {
    // Dates move to trading days before the range check and before the anchor, which is read at
    // the final first date.
    for (int i = 0; i < drawing.NumPoints(); ++i) drawing.SetDate(i, TradingDayOnOrBefore(drawing.Date(i)));
    // Normalized first, so that a start typed after the end is kept within the data as the end.
    if (drawing.IsTrendLine()) drawings::NormalizeTrendLine(drawing);
    // With data from day 100 to 200, a line typed as 250 to 150 is first ordered to 150 to 250 and
    // then ends at 200. Unordered, neither date would meet its test.
    if (daily.HasData()) {
        if (drawing.Date(0) < daily.FirstDate()) drawing.SetDate(0, daily.FirstDate());
        if (drawing.IsTrendLine() && drawing.Date(1) > daily.LastDate()) drawing.SetDate(1, daily.LastDate());
    }
    if (drawing.IsTrendLine()) drawings::NormalizeTrendLine(drawing);  // both may have come to the same side
    // An indicator the library no longer knows keeps the reference price it had.
    if (const auto pane = PaneOf(chart, drawing)) SetAnchor(drawing, AnchorOn(chart, daily, *pane, drawing.Date(0)));
}

bool ExtendToNewestBar(drawings::Attribute& line, const HistoricalChart& chart, const Pane& pane) {
    if (!chart.HasData()) return false;
    const ValueScale& scale = pane.main;
    // A logarithmic fit applies to the price pane alone; other panes are fitted linearly even when
    // the chart uses a log scale.
    const bool log = pane.IsPrice() && chart.LogScale();
    // The scale limits are divided by the factor to bring them to the units of the line's prices.
    // The fit runs from the line's own start to the current bar, and a failed fit leaves the line
    // unchanged.
    const auto fitted = drawings::FitTrendLine(line, chart.BarKeys(!chart.OverlayPanesUp()), line.Date(0),
                                               chart.CurrentBar(), static_cast<float>(scale.maximum / scale.factor),
                                               static_cast<float>(scale.minimum / scale.factor), true,
                                               log ? drawings::PriceScale::Logarithmic : drawings::PriceScale::Linear);
    if (!fitted) return false;
    line.SetPoint(0, fitted->first);
    line.SetPoint(1, fitted->second);
    return true;
}

std::string ReadoutValue(double value, bool pricePane, bool wholeValues, StorageCode priceFormat) {
    using marketdb::PriceFormat;
    const PriceFormat format = !pricePane && wholeValues ? PriceFormat::Whole : PriceFormat::TwoDecimals;
    std::string text = marketdb::dbl2str(value, format, kReadoutLength);
    // The logarithm needs a positive value; others keep the plain text.
    if (!pricePane || value <= 0) return text;
    int extra = 0;
    if (priceFormat == StorageCode::FourDecimals)
        extra = 5;
    else if (priceFormat == StorageCode::TwoDecimals)
        extra = 3;
    else
        return text;
    // Significant digits are the digits before the point plus the extra: 123.45 with two decimals
    // gives 3 + 3 = 6 and prints 123.45. With four decimals, 3 + 5 = 8 is cut to 7.
    const int precision = std::min(static_cast<int>(std::ceil(std::log10(value))) + extra, kMostReadoutDigits);
    // A tiny value can bring the precision to zero or below: 0.00001 gives -5 + 3 = -2, raised
    // here to 1.
    return fmt::sprintf("%.*g", std::max(precision, 1), value);
}

std::string DrawingRowText(const drawings::Attribute& drawing, const ChartIndicators* indicators) {
    std::string pane(kPricePaneName);
    bool whole = false;
    if (drawing.GetIndClass() != drawings::kPricePane) {
        // Without a list, or with a number it does not know, the row still appears under the
        // obsolete name and shows two decimals.
        const auto id = indicators ? indicators->IdOf(IndNumber(drawing.GetIndClass())) : std::nullopt;
        const ChartIndicator* indicator = id ? indicators->At(*id) : nullptr;
        pane = indicator ? std::string(indicator->Name()) : std::string(kObsoleteName);
        whole = indicator && WholeValues(*indicator);
    }
    const std::string price = marketdb::dbl2str(
        drawing.Price(0), whole ? marketdb::PriceFormat::Whole : marketdb::PriceFormat::TwoDecimals, kRowPriceLength);
    // The widths only pad: a name over 15 characters pushes the later columns right, so the row is
    // cut to its limit afterwards.
    std::string row = fmt::sprintf("%-15s%-15s%-15s%-15s", pane, std::string(drawing.Name()),
                                   marketdb::bdate2str(drawing.Date(0)), price);
    if (row.size() > kRowLength) row.resize(kRowLength);
    return row;
}

}  // namespace tickvane::chart
