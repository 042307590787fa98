#include "fundamentals/app/specify_strategy_dlg.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "fundamentals/data/balsheet_settings.h"
#include "platform/home.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

class SpecifyStrategy : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile(SettingsPath(),
                        "[MARKETGUIDE]\nfirstfield=1\nlastfield=4\n1=PE\n2=ROE\n3=Yield\n4=Growth\n"
                        "[ZU32]\nFields=MARKETGUIDE\n");
        // A data service that delivers fundamentals, so that the dialog opens without a notice.
        test::WriteFile(platform::GetProjectPath() / "qorcom.ini", "[config]\nservice=ZU32\n[services]\nZU32=Feed\n");
        dialog_ = std::make_unique<CSpecifyStrategyDlg>(nullptr);
        ASSERT_TRUE(dialog_->CanOpen());
        const auto lists = dialog_->findChildren<QListWidget*>();
        ASSERT_EQ(lists.size(), 2);
        available_ = lists[0];
        selected_ = lists[1];
        for (auto* button : dialog_->findChildren<QToolButton*>()) {
            if (button->text() == "Select") select_ = button;
        }
        ASSERT_NE(select_, nullptr);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    // Highlights one line of a list, and only that one, as a click does.
    static void Click(QListWidget* list, int row) { list->setCurrentRow(row); }

    // Moves the first available field into the selection, and gives its line.
    QString SelectFirstAvailable() {
        Click(available_, 0);
        const QString line = available_->item(0)->text();
        select_->click();
        return line;
    }

    [[nodiscard]] QStringList Selected() const {
        QStringList lines;
        for (int row = 0; row < selected_->count(); ++row) lines << selected_->item(row)->text();
        return lines;
    }

    test::TestHome home_;
    std::unique_ptr<CSpecifyStrategyDlg> dialog_;
    QListWidget* available_ = nullptr;
    QListWidget* selected_ = nullptr;
    QToolButton* select_ = nullptr;
};

TEST_F(SpecifyStrategy, FieldsChosenOneAfterAnotherFollowInTheOrderChosen) {
    ASSERT_EQ(Selected(), QStringList{" "}) << "only the blank line that ends the selection";
    ASSERT_EQ(available_->count(), 4);
    const QString first = SelectFirstAvailable();
    const QString second = SelectFirstAvailable();
    EXPECT_EQ(Selected(), (QStringList{first, second, " "}));
    EXPECT_EQ(selected_->currentRow(), 1) << "the caret on the last field moved in";

    // A highlighted line of the selection takes the next field before it.
    Click(selected_, 0);
    const QString third = SelectFirstAvailable();
    EXPECT_EQ(Selected(), (QStringList{third, first, second, " "}));
}

}  // namespace
}  // namespace tickvane::fundamentals
