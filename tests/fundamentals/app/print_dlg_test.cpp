/*
 * Blocks the printout's path with a directory, runs the printout for a typed ticker and checks
 * that one message box reports the failure. The box is modal, so a repeating timer has to read its
 * text and close it from inside the box's own event loop.
 */
#include "fundamentals/app/print_dlg.h"

#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include <gtest/gtest.h>

#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/printouts.h"
#include "platform/home.h"
#include "support/fundamentals/value_strategy.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

TEST(FundamentalsPrintout, SaysSoWhenItsFileCannotBeWritten) {
    test::TestHome home;
    test::WriteValueStrategy();
    ASSERT_FALSE(FundData(platform::OpenMode::Create).isBad());
    // A directory where the printout belongs: the file cannot be written.
    std::filesystem::create_directories(platform::GetProjectPath() / kFundamentalsPrintout);
    std::vector<QString> shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back(box->text());
            box->close();
        }
    });
    // Started before the call below, which does not return while a box is open; without the timer
    // the test would hang.
    closer.start(20);
    PrintChoice choice;
    choice.source.kind = TickerSource::Kind::Typed;
    RunFundamentalsPrintout(choice, nullptr);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Unable to create "))) << shown[0].toStdString();
}

}  // namespace
}  // namespace tickvane::fundamentals
