#include "correlation/app/strategy_dlgs.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "marketdb/lists/list_writer.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::correlation {
namespace {

// A label that shows a mnemonic must lead to its field, or it shows the '&' itself and Alt does nothing.
TEST(StrategyDialogs, EveryLabelWithAMnemonicLeadsToItsField) {
    test::TestHome home;
    const std::vector<marketdb::ListLink> links = {{"GROUPS", "TECH"}, {"TECH", "SOFT"}};
    ASSERT_TRUE(marketdb::WriteUserList("GROUPS", links));
    for (const Strategy strategy : {Strategy::FindGroup, Strategy::FindSector, Strategy::CheckStocks}) {
        RunSetup setup;
        CStrategyDlg dialog(strategy, setup, nullptr);
        ASSERT_TRUE(dialog.CanOpen());
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->text().contains(QLatin1Char('&'))) continue;
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace tickvane::correlation
