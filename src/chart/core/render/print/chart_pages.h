#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/historical_chart.h"
#include "chart/core/render/chart_style.h"
#include "chart/core/render/print/page_header.h"
#include "chart/core/render/print/page_plan.h"
#include "shared/printing/page_source.h"

// The printed pages of one historical chart, laid out at 300 dots per inch whatever the device: what every print,
// preview and PDF of a chart goes through. It prints a copy of the chart, so the window that shows it (if any) keeps
// its layout, panes and zoom; it needs no widget.
namespace tickvane::chart {

inline constexpr int kPrintDotsPerInch = 300;
inline constexpr int kPrintSpacing = 12;
inline constexpr int kPrintFontPoints = 10;

// The main ticker's expert rating on a day, for rated tickers.
using RatingOnDay = std::function<std::optional<HeaderRating>(BusinessDay day)>;

struct ChartPrintOptions {
    bool monochrome = false;
    // The panes to print instead of the chart's own (the indicator library's print selection); the chart's zoom
    // does not apply to them.
    std::optional<std::vector<Pane>> panes;
};

class ChartPages : public shared::PageSource {
public:
    // `settings` and the chart's indicators must outlive the pages.
    ChartPages(const HistoricalChart& chart, const ChartSettings& settings, const ChartStyle& screen,
               ChartPrintOptions options, RatingOnDay rating);

    [[nodiscard]] int PageCount() const { return plan_.pages; }
    [[nodiscard]] const HistoricalChart& Chart() const { return chart_; }

    bool PaintPage(QPainter& painter, const QRectF& page, int index) override;

private:
    HistoricalChart chart_;
    ChartSettings settings_;
    ChartStyle style_;
    RatingOnDay rating_;
    PagePlan plan_;
};

// The panes of the indicators chosen for printing, in `ids`' order: over the price pane or in panes of their own;
// those placed nowhere are left out.
[[nodiscard]] std::vector<Pane> PrintSelectionPanes(const ChartIndicators& indicators, std::span<const IndId> ids);

}  // namespace tickvane::chart
