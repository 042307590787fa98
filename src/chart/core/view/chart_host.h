#pragma once

#include <optional>
#include <string_view>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/historical_chart.h"
#include "chart/core/render/chart_style.h"
#include "chart/core/view/chart_tool.h"

// What a chart view asks of the window that holds it: the shared settings and colours, the drawing tool in use, the
// latest quote of a ticker, the slider along its bottom, the status line, and where to report what the user did.
namespace tickvane::chart {

// The latest trade of a ticker as the realtime feed reports it.
struct ChartQuote {
    BusinessDay day;
    int secondsOfDay = 0;
    float price = 0;
    double volume = 0;
};

class ChartHost {
public:
    virtual ~ChartHost() = default;

    [[nodiscard]] virtual const ChartSettings& Settings() const = 0;
    [[nodiscard]] virtual const ChartStyle& Style() const = 0;
    // The drawing tool that takes the view's mouse and keys first; null while none is chosen.
    [[nodiscard]] virtual ChartTool* CurrentTool() const = 0;
    // The latest quote of `symbol`; nothing while no realtime feed reports it.
    [[nodiscard]] virtual std::optional<ChartQuote> Quote(std::string_view symbol) const = 0;
    virtual void SetSlider(SliderRange range, BusinessDay position) = 0;
    virtual void ShowStatus(std::string_view text) = 0;
    // A plain message box that the user must close.
    virtual void ShowMessage(std::string_view text) = 0;
    // The cursor bar, the title or the ticker changed.
    virtual void CursorMoved() = 0;
    virtual void TitleChanged(std::string_view title) = 0;
    // A news marker of the shown ticker was clicked.
    virtual void ShowNews(BusinessDay day) = 0;
};

}  // namespace tickvane::chart
