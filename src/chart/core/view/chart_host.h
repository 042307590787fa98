#pragma once

#include <string_view>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/historical_chart.h"
#include "chart/core/render/chart_style.h"

// What a chart view asks of the window that holds it: the shared settings and colours, the slider along its bottom,
// the status line, and where to report what the user did. Drawing tools and the quote panel hook in here too.
namespace tickvane::chart {

class ChartHost {
public:
    virtual ~ChartHost() = default;

    [[nodiscard]] virtual const ChartSettings& Settings() const = 0;
    [[nodiscard]] virtual const ChartStyle& Style() const = 0;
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
