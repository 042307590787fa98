/*
 * Fills in the setup dialog, accepts it, and checks that the same values reach both the running
 * service and the stored setup, after which setup is no longer asked for.
 */
#include "quotes/ui/quote_setup_dialog.h"

#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::quotes::ui {
namespace {

TEST(QuoteSetupDialog, OkSavesTheSetupAndHandsItToTheService) {
    const tickvane::test::TestHome home;
    QuoteService service(std::nullopt);
    ASSERT_TRUE(service.ShouldRunSetup());
    QuoteSetupDialog dialog(service);
    // The surrounding spaces must be trimmed before the host is saved.
    dialog.findChild<QLineEdit*>()->setText(QStringLiteral("  quotes.example  "));
    // The spin boxes are told apart by order alone: port first, then connect seconds.
    const auto spins = dialog.findChildren<QSpinBox*>();
    ASSERT_EQ(spins.size(), 2);
    spins[0]->setValue(9000);
    spins[1]->setValue(4);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ServiceSetup expected{.host = "quotes.example", .port = 9000, .connectSeconds = 4};
    EXPECT_EQ(service.Setup(), expected);
    EXPECT_EQ(ReadServiceSetup(), expected);
    EXPECT_FALSE(service.ShouldRunSetup());
}

}  // namespace
}  // namespace tickvane::quotes::ui
