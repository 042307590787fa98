#include "news/app/news_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "shared/controls/fmt_date_edit.h"
#include "support/test_home.h"

namespace tickvane::news {
namespace {

TEST(PurgeDialogTest, AnEmptyDateIsRefusedAndTheDialogStays) {
    const test::TestHome home;
    PurgeDialog dialog(nullptr, marketdb::BusinessDay{11000});
    auto* date = dialog.findChild<shared::CFmtDateEdit*>();
    ASSERT_NE(date, nullptr);
    date->SetDate(marketdb::kNoDate);
    std::string told;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text().toStdString();
            box->close();
        }
    });
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(told, "Please enter the date before which headlines are purged.");

    date->SetDate(marketdb::BusinessDay{11000});
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Day(), marketdb::BusinessDay{11000});
}

}  // namespace
}  // namespace tickvane::news
