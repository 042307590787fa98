#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "report_home.h"
#include "reports/db/catalogue.h"
#include "reports/db/report_settings.h"
#include "reports/viewer/margins_dlg.h"
#include "reports/viewer/rpt_property_sheet.h"

namespace tickvane::reports::viewer {
namespace {

// Closes the box that a refused value brings up.
void CloseNextBox() {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        } else {
            CloseNextBox();
        }
    });
}

TEST(MarginsDialog, StoresHundredthsRoundedAndRefusesTooWideAMargin) {
    test::TestHome home;
    CMarginsDlg dialog;
    const auto edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 4);  // top, bottom, left, right
    edits[0]->setText("3.01");
    CloseNextBox();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(db::GetProfileMargins(), db::Margins{});
    edits[0]->setText("3.0");
    edits[1]->setText("0.53");
    edits[2]->setText("0.29");
    edits[3]->setText("0");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db::GetProfileMargins(), (db::Margins{.top = 300, .bottom = 53, .left = 29, .right = 0}));
}

class PropertySheet : public ::testing::Test {
protected:
    [[nodiscard]] std::string Constant(int index) const {
        return home_.Query(
            db::ReportFile::Catalog,
            fmt::format("SELECT Constant FROM NwDCriteria WHERE RptCode = '{}' ORDER BY ID LIMIT 1 OFFSET {}",
                        db::FindReport(24)->rptCode, index));
    }

    db::ReportHome home_;
    db::CRptDatabases databases_{db::Period::Daily, platform::Show::No};
};

TEST_F(PropertySheet, ConstantsAreStoredOnLeavingTheTabEvenIfTheSheetIsCancelled) {
    CRptPropertySheet sheet(databases_, 24, 1000);
    sheet.show();
    auto* value = sheet.findChild<CRptParmsPage*>()->findChild<QLineEdit*>();
    auto* list = sheet.findChild<QListWidget*>();
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(list->currentRow(), 0);
    const std::string before = Constant(0);
    const int low = std::stoi(home_.Query(
        db::ReportFile::Catalog, fmt::format("SELECT Low FROM NwDCriteria WHERE RptCode = '{}' ORDER BY ID LIMIT 1",
                                             db::FindReport(24)->rptCode)));
    value->setText(QString::number(low));
    sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
    EXPECT_EQ(Constant(0), std::to_string(low));
    EXPECT_NE(Constant(0), before);
    sheet.reject();
    EXPECT_EQ(Constant(0), std::to_string(low));
}

TEST_F(PropertySheet, ARefusedValueShowsTheDefaultAndAllPagesStoreMinusOne) {
    home_.Run(db::ReportFile::Catalog, "UPDATE AllReports SET Pages = 3 WHERE ID = 24");
    CRptPropertySheet sheet(databases_, 24, 1000);
    sheet.show();
    auto* value = sheet.findChild<CRptParmsPage*>()->findChild<QLineEdit*>();
    value->setText("30000");
    CloseNextBox();
    emit value->editingFinished();
    const std::string shownDefault = value->text().toStdString();
    EXPECT_EQ(shownDefault, home_.Query(db::ReportFile::Catalog,
                                        fmt::format("SELECT \"Default\" FROM NwDCriteria WHERE RptCode = '{}' "
                                                    "ORDER BY ID LIMIT 1",
                                                    db::FindReport(24)->rptCode)));
    sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
    for (auto* radio : sheet.findChildren<QRadioButton*>()) {
        if (radio->text() == "All") radio->setChecked(true);
    }
    sheet.accept();
    EXPECT_EQ(home_.Query(db::ReportFile::Catalog, "SELECT Pages FROM AllReports WHERE ID = 24"), "-1");
}

}  // namespace
}  // namespace tickvane::reports::viewer
