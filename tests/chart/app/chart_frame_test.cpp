/*
 * Opens two charts in a main window, closes them through the MDI area and destroys the window
 * while their deletion is still pending. There is hardly anything to assert after that: the test
 * passes if the late deletions run without touching what is gone.
 */
#include "chart/app/chart_frame.h"

#include <QMdiArea>
#include <QTest>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "chart/app/chart_program.h"
#include "chart/app/main_frame.h"
#include "marketdb/calendar/days.h"
#include "shared/shell/message_receiver.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

// A shutdown may close every chart and destroy the main window before the closed charts' deletion has run.
TEST(ChartFrame, ClosingAllChartsThenDestroyingTheMainWindowLeavesNothingHalfDestroyed) {
    test::TestHome home;
    test::MarketBuilder market;
    const marketdb::BusinessDay first = marketdb::ctbday(marketdb::dmy_to_j(3, 9, 2001));
    market.Stock("ORCX", first, std::vector<double>(20, 10.0));
    market.Stock("MSFX", first, std::vector<double>(20, 20.0));
    shared::MessageReceiver messages;
    ASSERT_TRUE(messages.Listen(kProgramName, platform::LogChanges::Ignore));
    ChartProgram program;
    program.Load();
    auto frame = std::make_unique<CMainFrame>(program, messages);
    frame->show();
    frame->RequestCharts("ORCX", true);
    frame->RequestCharts("MSFX", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetChartCount() == 2; }));

    frame->findChild<QMdiArea*>()->closeAllSubWindows();
    frame.reset();
    // Nothing runs an event loop after the close, so the pending deletions are delivered by hand;
    // the null receiver covers every object. The program and the receiver still exist here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tickvane::chart
