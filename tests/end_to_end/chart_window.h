#pragma once

#include <QTest>
#include <optional>
#include <string>

#include "chart/app/chart_program.h"
#include "chart/app/main_frame.h"
#include "shared/shell/message_receiver.h"

namespace tickvane::test {

// The chart program's window opened on a ticker, here where its chart can be looked into.
class ChartWindow {
public:
    explicit ChartWindow(const std::string& symbol) {
        program_.Load();
        frame_.emplace(program_, quiet_);
        frame_->resize(1000, 700);
        frame_->show();
        frame_->RequestCharts(symbol, true);
    }

    // The active chart once it has opened; null when none opened in time.
    [[nodiscard]] const chart::HistoricalChart* Chart() {
        if (!QTest::qWaitFor([&] { return frame_->ActiveChart() != nullptr; })) return nullptr;
        return &frame_->ActiveChart()->Historical()->Document().Chart();
    }

private:
    shared::MessageReceiver quiet_;
    chart::ChartProgram program_;
    std::optional<chart::CMainFrame> frame_;
};

}  // namespace tickvane::test
