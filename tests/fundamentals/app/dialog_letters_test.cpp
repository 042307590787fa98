/*
 * Opens four dialogs of the program and checks that no two controls in one of them answer to the
 * same Alt letter. The dialogs are built from a table of factories, one at a time, in a scratch
 * home that holds the value strategy.
 */
#include <QDialog>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "fundamentals/app/clear_dlgs.h"
#include "fundamentals/app/print_dlg.h"
#include "fundamentals/app/settings_dlgs.h"
#include "fundamentals/app/small_dialogs.h"
#include "support/fundamentals/value_strategy.h"
#include "support/test_home.h"
#include "support/widgets/mnemonics.h"

namespace tickvane::fundamentals {
namespace {

// In each dialog an Alt letter leads to one control. The scan-file strategy shows the scan-file choices too.
TEST(DialogLetters, EachControlOfADialogHasALetterOfItsOwn) {
    test::TestHome home;
    test::WriteValueStrategy();
    // Functions instead of finished dialogs, so each is made when its turn comes and destroyed
    // before the next.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    } dialogs[] = {
        {"Print Fundamentals", [] { return std::make_unique<CPrintFundamentalsDlg>("AAA;BBB", "VALUE", nullptr); }},
        {"Clear Fundamentals", [] { return std::make_unique<CClearFundamentalsDlg>("AAA", nullptr); }},
        {"Preferences", [] { return std::make_unique<CPreferencesDlg>(nullptr); }},
        {"Build List", [] { return std::make_unique<CBuildListDlg>("VALUE", 2, nullptr); }},
    };
    for (const auto& [name, make] : dialogs) {
        const std::unique_ptr<QDialog> dialog = make();
        // In Qt a control counts as visible once its window is shown.
        dialog->show();
        // Comparing with an empty list makes a failure print what is shared.
        EXPECT_EQ(test::SharedMnemonics(*dialog), std::vector<std::string>{}) << name;
    }
}

}  // namespace
}  // namespace tickvane::fundamentals
