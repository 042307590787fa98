/*
 * Drives the report viewer's dialogs and property sheets without a user and checks what they leave
 * in storage. Tests set text on the edit fields, call accept() or reject() directly, then read the
 * result back through the settings functions, a new recordset or plain SQL, so a value that the
 * widget merely displays cannot pass for a stored one. The fixture supplies a report home with its
 * databases open. Controls are found by type, caption or position, which ties the tests to the
 * order in which the pages create them. Since a modal box blocks its caller, whatever answers the
 * box is set up before the action that raises it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "report_home.h"
#include "reports/db/catalogue.h"
#include "reports/db/report_settings.h"
#include "reports/db/trend_score_sets.h"
#include "reports/viewer/criteria_dialogs.h"
#include "reports/viewer/generate_dlg.h"
#include "reports/viewer/global_property_sheet.h"
#include "reports/viewer/margins_dlg.h"
#include "reports/viewer/rpt_property_sheet.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"
#include "support/widgets/message_boxes.h"

namespace tickvane::reports::viewer {
namespace {

// Closes the box that a refused value brings up.
void CloseNextBox() {
    // A zero timer fires once an event loop runs, and the modal box runs one while accept() or a
    // signal is still waiting on it. Call this before the action that raises the box; afterwards
    // is too late, as that action does not return until the box is closed.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        } else {
            // No box is up yet, so the timer is set again and keeps trying until one appears. Use
            // it just where a box is sure to come.
            CloseNextBox();
        }
    });
}

// 3.01 is refused and 3.0 accepted, so the limit itself is a valid margin. 0.29 shows the need to
// round: as a double, 0.29 * 100 falls just below 29, and cutting it off would store 28.
TEST(MarginsDialog, StoresHundredthsRoundedAndRefusesTooWideAMargin) {
    test::TestHome home;
    CMarginsDlg dialog;
    const auto edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 4);  // top, bottom, left, right
    edits[0]->setText("3.01");
    CloseNextBox();
    dialog.accept();
    // Rejected is also the result of a dialog that has not been closed, so the same dialog can be
    // corrected and accepted below. The profile still reads as default margins, which shows that
    // nothing was written before the check.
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

// The members are built in the order of their declaration and destroyed in reverse, so databases_
// lives wholly within the lifetime of home_. Keep them in this order.
class PropertySheet : public ::testing::Test {
protected:
    // Reads the constant of report 24 at this position in ID order, straight from the table of the
    // next generation. The sheet's own state plays no part, so the value is what is stored at that
    // moment.
    [[nodiscard]] std::string Constant(int index) const {
        return home_.Query(
            db::ReportFile::Catalog,
            fmt::format("SELECT Constant FROM NwDCriteria WHERE RptCode = '{}' ORDER BY ID LIMIT 1 OFFSET {}",
                        db::FindReport(24)->rptCode, index));
    }

    db::ReportHome home_;
    db::CRptDatabases databases_{db::Period::Daily, platform::Show::No};
};

// Leaving the tab is the moment of storing, and reject() does not take it back. The value typed is
// the constant's own lower bound, read from the table, so it is valid whatever range the catalogue
// gives.
TEST_F(PropertySheet, ConstantsAreStoredOnLeavingTheTabEvenIfTheSheetIsCancelled) {
    CRptPropertySheet sheet(databases_, 24, 1000);
    sheet.show();
    auto* value = sheet.findChild<CRptParmsPage*>()->findChild<QLineEdit*>();
    auto* list = sheet.findChild<QListWidget*>();
    ASSERT_NE(value, nullptr);
    // The edit field belongs to the constant selected in the list. Row 0 must be current for the
    // typed value to end up in Constant(0).
    ASSERT_EQ(list->currentRow(), 0);
    const std::string before = Constant(0);
    const int low = std::stoi(home_.Query(
        db::ReportFile::Catalog, fmt::format("SELECT Low FROM NwDCriteria WHERE RptCode = '{}' ORDER BY ID LIMIT 1",
                                             db::FindReport(24)->rptCode)));
    value->setText(QString::number(low));
    // setText() emits no editingFinished(), so the change of tab has to bring about the store.
    sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
    EXPECT_EQ(Constant(0), std::to_string(low));
    // Guards the test itself: if the constant had been at its lower bound from the start, the
    // check above would pass without any store.
    EXPECT_NE(Constant(0), before);
    sheet.reject();
    EXPECT_EQ(Constant(0), std::to_string(low));
}

TEST_F(PropertySheet, ARefusedValueShowsTheDefaultAndAllPagesStoreMinusOne) {
    // A stored count of 3 makes the print page open with its page count enabled, so that the
    // switch to All has something to disable.
    home_.Run(db::ReportFile::Catalog, "UPDATE AllReports SET Pages = 3 WHERE ID = 24");
    CRptPropertySheet sheet(databases_, 24, 1000);
    sheet.show();
    auto* value = sheet.findChild<CRptParmsPage*>()->findChild<QLineEdit*>();
    value->setText("30000");
    // The box is answered first because the emit below does not return while it is open. The
    // signal is emitted by hand, as setText() does not send it.
    CloseNextBox();
    emit value->editingFinished();
    const std::string shownDefault = value->text().toStdString();
    EXPECT_EQ(shownDefault, home_.Query(db::ReportFile::Catalog,
                                        fmt::format("SELECT \"Default\" FROM NwDCriteria WHERE RptCode = '{}' "
                                                    "ORDER BY ID LIMIT 1",
                                                    db::FindReport(24)->rptCode)));
    sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* print = sheet.findChild<CRptPrintPage*>();
    // The list captions are the boxes' own texts, and the page count is open only for a count of pages.
    std::vector<QString> captions;
    for (QCheckBox* box : print->findChildren<QCheckBox*>()) captions.push_back(box->text());
    const db::ReportDefinition* report = db::FindReport(24);
    EXPECT_EQ(captions,
              (std::vector<QString>{QString::fromStdString(report->upper), QString::fromStdString(report->lower)}));
    // The print page has more than one edit field, and the page count is told apart by being
    // writable.
    QLineEdit* pages = nullptr;
    for (QLineEdit* edit : print->findChildren<QLineEdit*>()) {
        if (!edit->isReadOnly()) pages = edit;  // the report's name above is read-only
    }
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isEnabled());
    // Choosing All has to disable the page count at once, and on accept() it is stored as -1 in
    // place of the 3 set above.
    for (auto* radio : sheet.findChildren<QRadioButton*>()) {
        if (radio->text() == "All") radio->setChecked(true);
    }
    EXPECT_FALSE(pages->isEnabled());
    sheet.accept();
    EXPECT_EQ(home_.Query(db::ReportFile::Catalog, "SELECT Pages FROM AllReports WHERE ID = 24"), "-1");
}

// The controls of a page, in the order in which the page made them.
template <typename Control>
std::vector<Control*> ControlsOf(QWidget& page) {
    // The tests pick controls out of this list by index. A control added to a page ahead of those
    // in use shifts the indexes.
    std::vector<Control*> controls;
    for (Control* control : page.findChildren<Control*>()) controls.push_back(control);
    return controls;
}

// The caption must match exactly. The first match wins, and the result is null if there is none.
QRadioButton* Radio(QWidget& page, const QString& text) {
    for (QRadioButton* radio : page.findChildren<QRadioButton*>()) {
        if (radio->text() == text) return radio;
    }
    return nullptr;
}

// ADD_FAILURE() marks the test as failed but lets it run on, so the caller still gets the null and
// has to stop by itself where it needs the page.
shared::PropertyPage* Page(QWidget& sheet, const QString& title) {
    for (auto* page : sheet.findChildren<shared::PropertyPage*>()) {
        if (page->Title() == title) return page;
    }
    ADD_FAILURE() << title.toStdString();
    return nullptr;
}

TEST_F(PropertySheet, TheGlobalSheetStoresEveryPageAndReopensAsStored) {
    home_.Run(db::ReportFile::Catalog, "UPDATE NewGlobalCriteria SET PrtCriteria = 1, PrtPages = 0");
    // Loaded before the sheet opens, to have a weight that is within its bounds: the lower bound
    // of the first constant.
    db::TrendConstantsPage constants;
    ASSERT_EQ(db::CNewTrendScoreSet().LoadConstants(db::Period::Weekly, constants), db::Status::Ok);
    ASSERT_FALSE(constants.descriptions.empty());
    {
        // The sheet lives in a block of its own and is gone before the stored rows are read back.
        CGlobalPropertySheet sheet(databases_);
        ASSERT_TRUE(sheet.Load()) << home_.Log();
        sheet.show();
        auto* dailySelection = Page(sheet, "Daily Selection Criteria");
        auto* weeklySelection = Page(sheet, "Weekly Selection Criteria");
        auto* weeklyConstants = Page(sheet, "Weekly Constants");
        auto* print = sheet.findChild<CGlobalPrintPage*>();
        ASSERT_TRUE(dailySelection != nullptr && weeklySelection != nullptr && weeklyConstants != nullptr);
        ASSERT_NE(print, nullptr);
        ControlsOf<QLineEdit>(*dailySelection)[0]->setText("250");       // Price <=
        ControlsOf<QLineEdit>(*weeklySelection).back()->setText("3.5");  // the risk free rate
        const auto weights = ControlsOf<QLineEdit>(*weeklyConstants);    // %Chg, then stock, group, sector
        ASSERT_EQ(weights.size(), 4u);
        // Index 0 is the %Chg field, so index 1 is the stock weight. editingFinished() is emitted
        // by hand because setText() does not send it.
        weights[1]->setText(QString::number(constants.low[0]));
        emit weights[1]->editingFinished();
        // The criteria pair stays as it was when the override pair changes.
        EXPECT_TRUE(Radio(*print, "Yes")->isChecked());
        // Radio buttons under one parent exclude one another unless they are grouped. Without
        // separate groups this choice would clear the Yes of the criteria pair.
        Radio(*print, "Print Pages #")->setChecked(true);
        EXPECT_TRUE(Radio(*print, "Yes")->isChecked());
        ControlsOf<QLineEdit>(*print)[0]->setText("7");
        sheet.accept();
        ASSERT_EQ(sheet.result(), QDialog::Accepted) << home_.Log();
    }
    db::CNewGlobalSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    db::GlobalCriteria daily;
    db::GlobalCriteria weekly;
    ASSERT_EQ(set.LoadRow(platform::Show::No, db::Period::Daily, daily), db::Status::Ok);
    ASSERT_EQ(set.LoadRow(platform::Show::No, db::Period::Weekly, weekly), db::Status::Ok);
    EXPECT_FLOAT_EQ(daily.priceCeiling, 250);
    EXPECT_FLOAT_EQ(weekly.interest, 3.5F);
    EXPECT_EQ(daily.prtCriteria, 1);
    // The 7 typed on the print page is read from the daily row, while the same column of the
    // weekly row holds 1 after the same save. The two rows are not copies of each other here.
    EXPECT_EQ(daily.prtPages, 7);
    EXPECT_EQ(weekly.prtPages, 1);
    ASSERT_EQ(db::CNewTrendScoreSet().LoadConstants(db::Period::Weekly, constants), db::Status::Ok);
    EXPECT_EQ(constants.stock[0], constants.low[0]);

    // A second sheet built from the stored rows has to show the same choices, which tests loading
    // as well as saving.
    CGlobalPropertySheet again(databases_);
    ASSERT_TRUE(again.Load());
    auto* print = again.findChild<CGlobalPrintPage*>();
    EXPECT_TRUE(Radio(*print, "Yes")->isChecked());
    EXPECT_TRUE(Radio(*print, "Print Pages #")->isChecked());
    EXPECT_EQ(ControlsOf<QLineEdit>(*print)[0]->text(), "7");
}

// Apply keeps what it applied even when the sheet is cancelled next.
TEST_F(PropertySheet, TheGlobalSheetSavesOnApply) {
    {
        CGlobalPropertySheet sheet(databases_);
        ASSERT_TRUE(sheet.Load()) << home_.Log();
        sheet.show();
        QPushButton* apply = nullptr;
        for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
            if (button->text().contains("Apply")) apply = button;
        }
        ASSERT_NE(apply, nullptr);
        // Apply is enabled by an edit and disabled again once it has stored, so its state tells
        // whether there are unsaved changes.
        EXPECT_FALSE(apply->isEnabled());
        QLineEdit* ceiling = ControlsOf<QLineEdit>(*Page(sheet, "Daily Selection Criteria"))[0];  // Price <=
        // The old price is selected so that the typed digits replace it. Key clicks take the path
        // of a user's typing, with textEdited(), which setText() does not emit.
        ceiling->selectAll();
        QTest::keyClicks(ceiling, "300");
        ASSERT_TRUE(apply->isEnabled());
        apply->click();
        EXPECT_FALSE(apply->isEnabled());
        sheet.reject();
    }
    db::CNewGlobalSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    db::GlobalCriteria daily;
    ASSERT_EQ(set.LoadRow(platform::Show::No, db::Period::Daily, daily), db::Status::Ok);
    EXPECT_FLOAT_EQ(daily.priceCeiling, 300);
}

// Swapped bounds would empty every report of the next generation without a word.
TEST_F(PropertySheet, APriceFloorAboveTheCeilingIsRefusedAndNothingIsStored) {
    db::CNewGlobalSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    // The values from before are kept for comparison, so the test does not depend on the prices
    // that a new home starts with.
    db::GlobalCriteria before;
    ASSERT_EQ(set.LoadRow(platform::Show::No, db::Period::Daily, before), db::Status::Ok);
    CGlobalPropertySheet sheet(databases_);
    ASSERT_TRUE(sheet.Load()) << home_.Log();
    sheet.show();
    const auto edits = ControlsOf<QLineEdit>(*Page(sheet, "Daily Selection Criteria"));
    edits[0]->setText("10");   // Price <=
    edits[1]->setText("500");  // Price >=
    // Has to be in place before accept(), which brings up the message compared below.
    const test::MessageBoxes boxes;
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Price >= must not be above Price <=."});
    db::GlobalCriteria after;
    ASSERT_EQ(set.LoadRow(platform::Show::No, db::Period::Daily, after), db::Status::Ok);
    EXPECT_FLOAT_EQ(after.priceCeiling, before.priceCeiling);
    EXPECT_FLOAT_EQ(after.priceFloor, before.priceFloor);

    // The refused sheet can still be corrected. With both prices at 10 the floor is not above the
    // ceiling, so equal bounds pass.
    edits[1]->setText("10");  // a single price is a range too
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

// DCriteria and GlobalCriteria describe the last generation, NwDCriteria and NewGlobalCriteria the
// next. Each pair gets two different values, 77 against 55 and 12.5 against 99, so a dialog that
// read the wrong table would show it.
TEST_F(PropertySheet, CurrentCriteriaShowTheLastGenerationNotTheNext) {
    const std::string rptCode = db::FindReport(24)->rptCode;
    home_.Run(db::ReportFile::Catalog, fmt::format("UPDATE DCriteria SET Constant = 77 WHERE RptCode = '{0}';"
                                                   "UPDATE NwDCriteria SET Constant = 55 WHERE RptCode = '{0}';"
                                                   "UPDATE GlobalCriteria SET PriceFloor = 12.5;"
                                                   "UPDATE NewGlobalCriteria SET PriceFloor = 99",
                                                   rptCode));
    struct Case {
        int code;
        int folder;
    };
    for (const Case& report : {Case{24, 1000}, Case{12, 1001}, Case{11, 1008}}) {
        std::unique_ptr<QDialog> dialog;
        // The market log's folder has a dialog class of its own; the other two reports share one.
        if (report.folder == 1008) {
            dialog = std::make_unique<CSummaryCriteriaDlg>(databases_, report.code, report.folder);
        } else {
            dialog = std::make_unique<CStockCriteriaDlg>(databases_, report.code, report.folder);
        }
        const auto lists = dialog->findChildren<QTreeWidget*>();
        ASSERT_FALSE(lists.empty());
        EXPECT_GT(lists[0]->topLevelItemCount(), 0) << report.code << home_.Log();
        // The values set above belong to report 24. For the others it is enough that the first
        // list has rows.
        if (report.code != 24) continue;
        EXPECT_EQ(lists[0]->topLevelItem(0)->text(1).trimmed(), "77");
        ASSERT_EQ(lists.size(), 2);
        EXPECT_EQ(lists[1]->headerItem()->text(1), "Stk");
        EXPECT_GT(lists[1]->topLevelItemCount(), 0);
        bool floorShown = false;
        // The floor is looked for in all the edit fields, so its place in the dialog does not
        // matter.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) floorShown = floorShown || edit->text() == "12.5";
        EXPECT_TRUE(floorShown);
    }
}

// Prices that end in the past: the market date proposed is their last day, the current date stays today.
TEST(GenerateDialog, ProposesTheNewestDataDayAndShowsTodayAsTheCurrentDate) {
    test::TestHome home;
    // Fixes today, so that the current date expected below stays 01/07/15 whenever the test runs.
    const test::ScopedEnvironment now("TICKVANE_NOW", "2015-01-07T20:00");
    test::MarketBuilder market;
    const marketdb::BusinessDay last = marketdb::ctbday(marketdb::dmy_to_j(12, 12, 2014));
    // Ten prices from last - 9 on fill the days last - 9 to last, so the data ends exactly on
    // 12/12/14.
    market.Stock("OLD", last - 9, std::vector<double>(10, 5.0));
    CGenerateDlg dialog(0);
    EXPECT_EQ(dialog.MarketDate(), last);
    const auto edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    // The current date is the read-only field. The two are told apart by that, not by their order.
    const bool currentFirst = edits[0]->isReadOnly();
    EXPECT_EQ(edits[currentFirst ? 0 : 1]->text().toStdString(), "01/07/15");
    EXPECT_EQ(edits[currentFirst ? 1 : 0]->text().toStdString(), "12/12/14");

    // A later day is refused with the reason, and the dialog stays for another.
    edits[currentFirst ? 1 : 0]->setText("12/19/14");
    // 12/19/14 is a Friday before the fixed today, so it is the lack of data that refuses it and
    // not a date in the future.
    const test::MessageBoxes boxes;
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"No ticker has data for 12/19/14: the data ends on 12/12/14. "
                                                    "Nothing was reset; the reports stay as they were."});
}

}  // namespace
}  // namespace tickvane::reports::viewer
