/*
 * Lets a chart view run in a test with no window behind it. The view reads settings and style from
 * public members that the test may change, while messages and cursor moves are recorded; the other
 * notifications are dropped, and there is no tool or quote.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/core/view/chart_host.h"

// A chart view's host without a window: settings and style to read, and what the view tells it, kept.
namespace tickvane::test {

class RecordingHost : public chart::ChartHost {
public:
    explicit RecordingHost(chart::ChartStyle look = {}) : style(std::move(look)) {}

    // Returned by reference, so a change to the member shows at the view's next read.
    [[nodiscard]] const chart::ChartSettings& Settings() const override { return settings; }
    [[nodiscard]] const chart::ChartStyle& Style() const override { return style; }
    [[nodiscard]] chart::ChartTool* CurrentTool() const override { return nullptr; }
    [[nodiscard]] std::optional<chart::ChartQuote> Quote(std::string_view) const override { return std::nullopt; }
    void SetSlider(chart::SliderRange, marketdb::BusinessDay) override {}
    void ShowStatus(std::string_view) override {}
    // Makes an owned string, since the viewed text may not outlive the call.
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void CursorMoved() override { ++cursorMoves; }
    void TitleChanged(std::string_view) override {}
    void ShowNews(marketdb::BusinessDay) override {}

    chart::ChartSettings settings;
    chart::ChartStyle style;
    std::vector<std::string> messages;
    int cursorMoves = 0;
};

}  // namespace tickvane::test
