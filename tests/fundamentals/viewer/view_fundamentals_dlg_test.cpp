/*
 * The dialog is built from a hand-made set of displayed fields and then searched for its child
 * widgets, so the tests see what a user would read without knowing the layout. With data the
 * fields fill a table; without data there is no table, and the fields appear as labels beside a
 * message.
 */
#include "fundamentals/viewer/view_fundamentals_dlg.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

DisplayedFields Bbb() {
    DisplayedFields fields;
    fields.ticker = "BBB";
    fields.description = "Bravo Industries";
    // The arguments run day, month, year, while the dialog shows the month first. A day above 12
    // makes a swap of the two visible.
    fields.date = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));
    fields.rating = 80;
    fields.fields = {{"Price/Earnings Ratio", "15.00", "67"}, {"Return on Equity %", "30.00", "100"}};
    fields.hasData = true;
    return fields;
}

QStringList Labels(const QDialog& dialog) {
    QStringList texts;
    // The search also goes down into nested widgets, so the tests hold wherever the dialog places
    // a label.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

TEST(ViewFundamentals, ShowsTheTickerItsRatingAndEachField) {
    test::TestHome home;
    ViewFundamentalsDlg dialog(Bbb(), nullptr);
    const QStringList labels = Labels(dialog);
    EXPECT_TRUE(labels.contains("Bravo Industries"));
    EXPECT_TRUE(labels.contains("03/13/98"));
    EXPECT_TRUE(labels.contains("80"));
    const auto* table = dialog.findChild<QTreeWidget*>();
    // A null table must stop the test here, since the next line goes through the pointer.
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->topLevelItemCount(), 2);
    EXPECT_EQ(table->topLevelItem(1)->text(0), "Return on Equity %");
    EXPECT_EQ(table->topLevelItem(1)->text(2), "100");
    // The picture is taken only when the environment variable names a directory; otherwise the
    // dialog is never shown on the screen.
    if (const char* shot = std::getenv("TICKVANE_SHOT_DIR")) {
        dialog.show();
        dialog.grab().save(QString(shot) + "/viewer.png");
    }
}

TEST(ViewFundamentals, SaysWhenThereIsNoData) {
    test::TestHome home;
    // The data flag is left at its default here, and that choice brings up the message, although a
    // field is present.
    DisplayedFields none;
    none.ticker = "ZZZ";
    none.fields = {{"Price/Earnings Ratio", "N/A", ""}};
    ViewFundamentalsDlg dialog(none, nullptr);
    EXPECT_EQ(dialog.findChild<QTreeWidget*>(), nullptr);
    EXPECT_TRUE(Labels(dialog).contains("There is no fundamental data for ZZZ."));
    EXPECT_TRUE(Labels(dialog).contains("N/A"));
}

}  // namespace
}  // namespace tickvane::fundamentals
