/*
 * Tests the import, export and specification dialogs by setting their controls, found by object
 * name or caption, and accepting them as a user would. The results are then read from the saved
 * specifications under PVK, the exported files, the log and the stored tickers. The Dialogs
 * fixture gives each test a fresh home with one import and one export specification and a two-day
 * price file, AAA.csv; tests that need stored prices call Import first. Where a box may come up, a
 * Boxes object must already be alive, because a modal box holds the test until that object's timer
 * answers it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market_database.h"
#include "platform/errors.h"
#include "platform/profile.h"
#include "shared/controls/fmt_date_edit.h"
#include "support/test_home.h"
#include "support/text_lines.h"
#include "transfer/app/export_dialog.h"
#include "transfer/app/export_spec_dialog.h"
#include "transfer/app/field_spec_dialog.h"
#include "transfer/app/import_dialog.h"
#include "transfer/app/package_options_dialog.h"
#include "transfer/engine/field_positions.h"

namespace tickvane::transfer {
namespace {

using testing::HasSubstr;
using tickvane::test::ReadFile;
using tickvane::test::WriteFile;

using tickvane::test::Lines;

// Finds a control by its type and object name, at any depth below the parent. A miss is recorded
// as a failure that gives the name, since a helper that returns a value cannot use ASSERT.
template <typename T>
T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Answers the boxes that a run shows: Yes to the question whether to cancel, and notes every other one. Those that
// hold `yesTo` are answered Yes too, the others No.
class Boxes {
public:
    // A modal box runs its own event loop while the test waits inside accept. The timer fires in
    // that loop every 20 ms and so can answer from within. With `cancel` set, a modal dialog that
    // is no message box is dismissed as well, to start a cancel.
    explicit Boxes(bool cancel = false, QString yesTo = {}) : cancel_(cancel), yesTo_(std::move(yesTo)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(20);
    }

    // The texts of the boxes other than the cancel question, in the order they came up. Tests
    // check its size too, so an unexpected box makes them fail.
    std::vector<std::string> shown;
    // The window titles of the cancel questions that were answered.
    std::vector<std::string> cancelCaptions;

private:
    void Answer() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The cancel question is kept out of `shown`, so that the tests count the remaining
            // boxes alone.
            if (box->text().contains("Do you still want to cancel?")) {
                cancelCaptions.push_back(box->windowTitle().toStdString());
                box->button(QMessageBox::Yes)->click();
            } else {
                shown.push_back(box->text().toStdString());
                if (!yesTo_.isEmpty() && box->text().contains(yesTo_)) {
                    // The box must have a Yes button here, so `yesTo` has to be a text that
                    // appears in questions alone. The match is case-sensitive: "Create" does not
                    // match "Unable to create path!".
                    box->button(QMessageBox::Yes)->click();
                } else {
                    // Rejecting closes a box whatever buttons it has, so plain notices with an OK
                    // go the same way as questions answered No.
                    box->reject();
                }
            }
        } else if (cancel_) {
            // Import never shows its own dialog, so the modal dialog found here is one that the
            // run put up. Rejecting it is the user's cancel; the question that follows is answered
            // on a later tick.
            if (auto* progress = qobject_cast<QDialog*>(QApplication::activeModalWidget())) progress->reject();
        }
    }

    QTimer timer_;
    bool cancel_ = false;
    QString yesTo_;
};

// The members are built before the constructor body runs, so the home and the fixed evening of
// 2014-12-31 are in place when the profile is read and the database prepared. The destructors
// restore both variables and remove the files.
class Dialogs : public testing::Test {
protected:
    Dialogs() {
        platform::ReadQorParms();
        EXPECT_TRUE(marketdb::PrepareMarketDatabase());
        // The tests rely on StorageType=4: the tickers that an import creates then store prices
        // with four decimals.
        WriteFile(home_ / "ferrex.ini", Lines("[NewFile]|BeginDate=30|StorageType=4"));
        WriteFile(home_ / "PVK/OHLCV.PVI", Lines("DOHLCV|2|0"));
        WriteFile(home_ / "PVK/OHLCV.PVE", Lines("DOHLCV|0|0|1|2|0|0|2|2|2|1|1"));
        // The last row tests the limits: the close 110.379997 has more decimals than are stored,
        // and the volume 3372969600 is beyond a signed 32-bit number, whose largest value is
        // 2147483647.
        WriteFile(home_.Outside() / "in/AAA.csv",
                  "Date,Open,High,Low,Close,Volume\n2014-12-30,110,111,109,110.5,2500\n"
                  "2014-12-31,112.82,113.13,110.21,110.379997,3372969600\n");
    }

    void Import(const std::string& source) {
        ImportDialog dialog(nullptr);
        Child<QLineEdit>(dialog, "source")->setText(QString::fromStdString(source));
        auto* specs = Child<QComboBox>(dialog, "specification");
        // findText gives -1 for a name that is not listed, which would leave the box without a
        // selection, so the fixture must have written OHLCV.PVI before.
        specs->setCurrentIndex(specs->findText("OHLCV.PVI"));
        Child<QLineEdit>(dialog, "defaultSymbol")->setText("*");
        Child<QRadioButton>(dialog, "create")->setChecked(true);
        dialog.accept();
    }

    tickvane::test::TestHome home_;
    tickvane::test::ScopedEnvironment now_{"TICKVANE_NOW", "2014-12-31T20:00"};
};

TEST_F(Dialogs, ImportAndExportFromTheDialogsAlone) {
    Boxes boxes;
    Import((home_.Outside() / "in/*.csv").string());
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    const auto ticker = marketdb::GetTicker("AAA", marketdb::OpenMode::Read);
    ASSERT_TRUE(ticker);
    // This follows from StorageType=4 in the fixture's ferrex.ini.
    EXPECT_EQ(ticker->GetStorageType(), marketdb::StorageType::FourDecimals);

    std::filesystem::create_directories(home_.Outside() / "out");
    ExportDialog dialog(nullptr);
    // The star stands for the ticker, so AAA goes to out/AAA.csv.
    Child<QLineEdit>(dialog, "exportFile")->setText(QString::fromStdString((home_.Outside() / "out/*.csv").string()));
    auto* specs = Child<QComboBox>(dialog, "specification");
    specs->setCurrentIndex(specs->findText("OHLCV.PVE"));
    Child<QRadioButton>(dialog, "replace")->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    // Prices come back with four decimals, so 110.379997 is now 110.3800, while the large volume
    // is unchanged.
    EXPECT_EQ(ReadFile(home_.Outside() / "out/AAA.csv"),
              "\"DATE\",\"OPEN\",\"HIGH\",\"LOW\",\"CLOSE\",\"VOLUME\"\n2014-12-30,110.0000,111.0000,109.0000,110.5000,"
              "2500\n2014-12-31,112.8200,113.1300,110.2100,110.3800,3372969600\n");
}

TEST_F(Dialogs, TheWindowSaysWhenARunIsDone) {
    Boxes boxes;
    QMainWindow frame;
    // The dialog needs the main window as its parent here, because the closing message is read
    // from that window's status bar.
    ImportDialog dialog(&frame);
    Child<QLineEdit>(dialog, "source")->setText(QString::fromStdString((home_.Outside() / "in/AAA.csv").string()));
    auto* specs = Child<QComboBox>(dialog, "specification");
    specs->setCurrentIndex(specs->findText("OHLCV.PVI"));
    Child<QLineEdit>(dialog, "defaultSymbol")->setText("*");
    Child<QRadioButton>(dialog, "create")->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    EXPECT_THAT(home_.Log(), HasSubstr("AAA"));
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(),
              "The import is done. The System Messages tell what it did.");

    // An export that has nothing to say does not send the user to the System Messages.
    std::filesystem::create_directories(home_.Outside() / "out");
    // The log as the import left it, to compare with the log after the export.
    const std::string logged = home_.Log();
    ExportDialog exporting(&frame);
    Child<QLineEdit>(exporting, "exportFile")
        ->setText(QString::fromStdString((home_.Outside() / "out/*.csv").string()));
    auto* exportSpecs = Child<QComboBox>(exporting, "specification");
    exportSpecs->setCurrentIndex(exportSpecs->findText("OHLCV.PVE"));
    exporting.accept();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    // This is the premise of the next check: the shorter message is right only if the export added
    // nothing to the log. Hence ASSERT, which ends the test here if it did.
    ASSERT_EQ(home_.Log(), logged);
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "The export is done.");
}

// A destination or type chosen starts a new specification, whatever specifications it already has; only the text
// destinations keep market breadth.
TEST_F(Dialogs, EachDestinationAndTypeStartsFromANewSpecification) {
    // Each package gets a saved specification, so that a dialog which picked the first saved one
    // instead of {new} would be caught.
    for (const char* name : {"MS.MSE", "TC.TCE", "MS.MSI", "SC.SCI", "TC.TCI", "OHLCV.XLE", "OHLCV.XLI"}) {
        WriteFile(home_ / "PVK" / name, Lines("0"));
    }
    // Chooses a radio button by its full caption, with the '&' of its Alt letter. click() is used
    // because it also emits clicked(), which setChecked() does not. A caption that matches no
    // button changes nothing.
    const auto click = [](QDialog& dialog, const QString& text) {
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            if (button->text() == text) button->click();
        }
    };
    ExportDialog exporting(nullptr);
    auto* specs = Child<QComboBox>(exporting, "specification");
    // MetaStock comes first and last, so the test also covers going back to a destination, and the
    // Markets button being disabled again after ASCII had enabled it. The first pair is spelled
    // out because the list takes its element type from it.
    for (const auto& [destination, breadth] : {std::pair{"MetaSto&ck", false},
                                               {"TeleChart &2000", false},
                                               {"SuperC&harts", false},
                                               {"E&xcel", true},
                                               {"&ASCII", true},
                                               {"MetaSto&ck", false}}) {
        SCOPED_TRACE(destination);
        click(exporting, destination);
        EXPECT_EQ(specs->currentText().toStdString(), "{new}");
        // More than one entry shows that saved specifications were listed and still not chosen.
        EXPECT_GT(specs->count(), 1);
        const QRadioButton* markets = nullptr;
        for (const QRadioButton* button : exporting.findChildren<QRadioButton*>()) {
            if (button->text() == "Mar&kets") markets = button;
        }
        // ASSERT ends the test here if no button has that caption, before the pointer is used.
        ASSERT_NE(markets, nullptr);
        EXPECT_EQ(markets->isEnabled(), breadth);
    }
    ImportDialog importing(nullptr);
    specs = Child<QComboBox>(importing, "specification");
    for (const char* type : {"MetaStoc&k", "S&uperCharts", "TeleC&hart 2000", "E&xcel", "&ASCII"}) {
        SCOPED_TRACE(type);
        click(importing, type);
        EXPECT_EQ(specs->currentText().toStdString(), "{new}");
        EXPECT_GT(specs->count(), 1);
    }
}

// Choosing a source or a date range goes on to the field that it needs filled.
TEST_F(Dialogs, TheExportGoesOnToTheFieldThatAChoiceNeeds) {
    ExportDialog dialog(nullptr);
    // Clicks the choice and returns the object name of the control that then has the focus. The
    // dialog is not shown, but focusWidget() still tells which child last asked for the focus. An
    // empty string means that none did.
    const auto choose = [&dialog](const char* caption) {
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            if (button->text() == caption) button->click();
        }
        return dialog.focusWidget() != nullptr ? dialog.focusWidget()->objectName().toStdString() : std::string();
    };
    EXPECT_EQ(choose("&User List"), "userList");
    EXPECT_EQ(choose("S&elected Tickers"), "tickers");
    EXPECT_EQ(choose("Date &Range"), "from");
    // The date is selected as well as focused, so typing replaces it.
    EXPECT_FALSE(Child<QLineEdit>(dialog, "from")->selectedText().isEmpty());
}

// An export to a directory that is not there yet makes it once the user agrees.
TEST_F(Dialogs, AnExportMakesItsDirectoryWhenAsked) {
    // The export needs a stored ticker, or there would be no AAA.csv to look for at the end.
    Import((home_.Outside() / "in/*.csv").string());
    // Neither new nor new/out exists, so agreeing has to make both levels.
    const platform::Path directory = home_.Outside() / "new/out";
    // Every call uses a new dialog, so the second try carries nothing over from the first. The
    // result is not Accepted until the dialog has really closed with OK, so a refused export
    // returns false.
    const auto exportTo = [&] {
        ExportDialog dialog(nullptr);
        Child<QLineEdit>(dialog, "exportFile")->setText(QString::fromStdString((directory / "*.csv").string()));
        auto* specs = Child<QComboBox>(dialog, "specification");
        specs->setCurrentIndex(specs->findText("OHLCV.PVE"));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    const std::string question = "Path Not Found! \nCreate " + directory.string() + " path?";
    {
        // The inner block ends this object before the next begins. Two alive at once would both
        // answer the same boxes, one with No and the other with Yes.
        Boxes no;
        EXPECT_FALSE(exportTo());
        EXPECT_EQ(no.shown, std::vector<std::string>{question});
        EXPECT_FALSE(std::filesystem::exists(directory));
    }
    Boxes yes(false, "Create");
    EXPECT_TRUE(exportTo());
    EXPECT_EQ(yes.shown, std::vector<std::string>{question});
    EXPECT_TRUE(std::filesystem::exists(directory / "AAA.csv"));
}

// A directory that cannot be made is told once, in the dialog's words, not also by the file layer.
TEST_F(Dialogs, ADirectoryThatCannotBeMadeIsToldOnce) {
    // Counts the boxes of the file layer. They come through a hook and not as Qt boxes, so Boxes
    // would not see them.
    int libraryBoxes = 0;
    platform::SetMessageBoxHook([&](platform::BoxStyle, std::string_view, std::string_view) {
        ++libraryBoxes;
        return platform::Answer::Ok;
    });
    // The file layer's own error boxes are switched on for this test; otherwise a count of zero
    // would prove nothing. The earlier setting is kept, to be put back below.
    const bool earlier = platform::QOR_SetAutoLibErrors(true);
    // The kernel lets nobody make directories under /proc, not even root, so this fails whoever
    // runs the test.
    const platform::Path directory = "/proc/nowhere/out";
    ExportDialog dialog(nullptr);
    Child<QLineEdit>(dialog, "exportFile")->setText(QString::fromStdString((directory / "*.csv").string()));
    auto* specs = Child<QComboBox>(dialog, "specification");
    specs->setCurrentIndex(specs->findText("OHLCV.PVE"));
    {
        Boxes yes(false, "Create");
        dialog.accept();
        // The question is answered Yes, then the failure is told once. The second text has a small
        // "create", so it is simply closed.
        EXPECT_EQ(yes.shown, (std::vector<std::string>{"Path Not Found! \nCreate " + directory.string() + " path?",
                                                       "Unable to create path!"}));
    }
    (void)platform::QOR_SetAutoLibErrors(earlier);
    // The hook refers to a local counter, so it must be removed before the test returns.
    platform::SetMessageBoxHook({});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(libraryBoxes, 0);
}

// A range that ends before it begins would write empty files; the dialog stays open to mend it.
TEST_F(Dialogs, AnExportRangeThatEndsBeforeItBeginsIsRefused) {
    Boxes boxes;
    std::filesystem::create_directories(home_.Outside() / "out");
    ExportDialog dialog(nullptr);
    Child<QLineEdit>(dialog, "exportFile")->setText(QString::fromStdString((home_.Outside() / "out/*.csv").string()));
    auto* specs = Child<QComboBox>(dialog, "specification");
    specs->setCurrentIndex(specs->findText("OHLCV.PVE"));
    // The range has to be chosen first, as the dates count only with it.
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        if (button->text() == "Date &Range") button->click();
    }
    // To becomes 1 December 2014, while From keeps the date that the dialog gave it. The test
    // therefore needs that date to be later than 1 December; the day is set to 31 December.
    Child<shared::CFmtDateEdit>(dialog, "to")->SetDate(marketdb::ctbday(marketdb::dmy_to_j(1, 12, 2014)));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"The From date must not lie after the To date."});
    EXPECT_FALSE(std::filesystem::exists(home_.Outside() / "out/AAA.csv"));
}

// A typed name that is new joins the box and keeps what the dialog shows; a saved one is loaded; a bad one is refused.
TEST_F(Dialogs, ATypedSpecificationNameIsAddedLoadedOrRefused) {
    // The second line of the file holds the symbols, so loading it must put "ZZZ;" into the
    // symbols box.
    WriteFile(home_ / "PVK/SAVED.TCI", Lines("2|ZZZ;|0|||"));
    Boxes boxes;
    PackageOptionsDialog dialog(PackageDialogKind::TeleChartImport, "{new}");
    auto* specs = Child<QComboBox>(dialog, "specification");
    auto* symbols = Child<QLineEdit>(dialog, "symbols");
    // Setting the text emits neither signal, so both are sent by hand in the order in which Enter
    // in a line edit sends them. The dialog must act on the name once, though it hears of it
    // twice.
    const auto type = [&](const char* name) {
        specs->setEditText(name);
        emit specs->lineEdit()->returnPressed();
        emit specs->lineEdit()->editingFinished();
    };
    symbols->setText("AAA;");
    type("mine");
    // The name is put into upper case and gets the extension of the dialog's kind: "mine" becomes
    // MINE.TCI.
    EXPECT_EQ(specs->currentText(), "MINE.TCI");
    EXPECT_GE(specs->findText("MINE.TCI"), 0);
    EXPECT_EQ(symbols->text(), "AAA;");
    type("saved");
    EXPECT_EQ(symbols->text(), "ZZZ;");
    EXPECT_TRUE(boxes.shown.empty());
    // The bad name is typed inside exec, and the box that it brings up holds this call until Boxes
    // closes it. The second timer then ends the dialog, as otherwise exec would not return.
    QTimer::singleShot(0, [&] { type("far too long"); });
    QTimer::singleShot(200, [&] { dialog.reject(); });
    dialog.exec();
    // One box, although both signals reported the name.
    EXPECT_EQ(boxes.shown.size(), 1U);
}

// The other packages' dialogs save what they show in the same files the runs read.
TEST_F(Dialogs, TheTeleChartAndSuperChartsDialogsSaveTheirSpecifications) {
    Boxes boxes;
    const std::string directory = (home_.Outside() / "pkg").string();
    std::filesystem::create_directories(directory);
    // One row for each kind of package: the file name that "out" must become and the lines to be
    // saved. The export file has a 0 and the directory; the import files also have their symbol
    // and date lines, left empty or 0 here.
    struct Case {
        PackageDialogKind kind;
        const char* saved;
        std::string contents;
    };
    for (const Case& c : {Case{PackageDialogKind::TeleChartExport, "OUT.TCE", Lines("0|" + directory)},
                          Case{PackageDialogKind::TeleChartImport, "OUT.TCI", Lines("0||0|||" + directory)},
                          Case{PackageDialogKind::SuperChartsImport, "OUT.SCI", Lines("0||0|||" + directory)}}) {
        SCOPED_TRACE(c.saved);
        PackageOptionsDialog dialog(c.kind, "{new}");
        Child<QLineEdit>(dialog, "directory")->setText(QString::fromStdString(directory));
        // A directory typed in the box has to be put into the list with Add.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == "&Add") button->click();
        }
        // The name is set without Enter, so accept itself must take it up and complete it, for
        // example to OUT.TCE.
        Child<QComboBox>(dialog, "specification")->setEditText("out");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.SpecName(), c.saved);
        EXPECT_EQ(ReadFile(home_ / "PVK" / c.saved), c.contents);
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
}

TEST_F(Dialogs, EnterInTheDirectoryBoxAddsTheDirectory) {
    Boxes boxes;
    const std::string directory = (home_.Outside() / "pkg").string();
    std::filesystem::create_directories(directory);
    PackageOptionsDialog dialog(PackageDialogKind::TeleChartExport, "{new}");
    // The dialog is shown in this test because its visibility tells whether Enter closed it.
    dialog.show();
    auto* typed = Child<QLineEdit>(dialog, "directory");
    typed->setText(QString::fromStdString(directory));
    // In a Qt dialog Enter normally presses the default button. While a directory is typed it must
    // add that directory instead and leave the dialog open.
    QTest::keyClick(typed, Qt::Key_Return);
    ASSERT_EQ(Child<QListWidget>(dialog, "directories")->count(), 1);
    EXPECT_EQ(Child<QListWidget>(dialog, "directories")->item(0)->text().toStdString(), directory);
    EXPECT_TRUE(dialog.isVisible());
    // The box is emptied here in case the dialog left the text in it; the next Enter has to meet
    // an empty box.
    typed->clear();
    QTest::keyClick(typed, Qt::Key_Return);  // with nothing typed, Enter is OK
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
}

// From the text import to a MetaStock directory and back, with the package dialogs alone.
TEST_F(Dialogs, APackageIsSetUpExportedAndImportedFromTheDialogs) {
    Boxes boxes;
    Import((home_.Outside() / "in/*.csv").string());
    const std::string parent = (home_.Outside() / "ms").string();
    {
        PackageOptionsDialog dialog(PackageDialogKind::MetaStockExport, "{new}");
        Child<QRadioButton>(dialog, "create")->setChecked(true);
        Child<QLineEdit>(dialog, "parent")->setText(QString::fromStdString(parent));
        Child<QComboBox>(dialog, "specification")->setEditText("out");
        dialog.accept();
        // The first accept is refused because the list has no directory yet. The dialog stays
        // usable, and the steps below complete the same one.
        ASSERT_EQ(boxes.shown, std::vector<std::string>{"Specify at least one MetaStock directory!"});
        // With create, a directory may still lack its master files; the dialog asks for them all the same.
        std::filesystem::create_directories(parent + "/QOR1");
        // Zero-filled files are enough for the directory to be taken into the list.
        WriteFile(home_.Outside() / "ms/QOR1/MASTER", std::string(53, '\0'));
        WriteFile(home_.Outside() / "ms/QOR1/EMASTER", std::string(192, '\0'));
        // The same directory is added twice, and the list must still hold it once.
        for (int twice = 0; twice < 2; ++twice) {
            Child<QLineEdit>(dialog, "directory")->setText(QString::fromStdString(parent + "/QOR1"));
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text() == "&Add") button->click();
            }
        }
        EXPECT_EQ(Child<QListWidget>(dialog, "directories")->count(), 1);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.SpecName(), "OUT.MSE");
    }
    // The file holds a 1, then the parent, then the directory, on a line each.
    EXPECT_EQ(ReadFile(home_ / "PVK/OUT.MSE"), Lines("1|" + parent + "|" + parent + "/QOR1"));
    {
        ExportDialog dialog(nullptr);
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            if (button->text() == "MetaSto&ck") button->click();
        }
        // Clicking the destination refilled the box, so the new specification is looked up after
        // that click.
        auto* specs = Child<QComboBox>(dialog, "specification");
        specs->setCurrentIndex(specs->findText("OUT.MSE"));
        dialog.accept();
    }
    // The one box is the refusal from the first step; the second accept and the export added none.
    EXPECT_EQ(boxes.shown.size(), 1U) << boxes.shown.back();
    // The whole master list goes to a directory of its own under the parent.
    EXPECT_EQ(ReadFile(home_.Outside() / "ms/QOR2/F1.DAT").size(), 28U * 3);

    {
        PackageOptionsDialog dialog(PackageDialogKind::MetaStockImport, "{new}");
        // The new import already lists one directory that nobody added here. The file checked at
        // the end shows that it is QOR1, the one set up for the export.
        EXPECT_EQ(Child<QListWidget>(dialog, "directories")->count(), 1);
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            if (button->text() == "Securi&ties") button->click();
        }
        auto* securities = Child<QTreeWidget>(dialog, "securities");
        ASSERT_EQ(securities->topLevelItemCount(), 0);  // no directory chosen in the list, and none typed
        // QOR2, which the export made, is typed but not added. Its securities can be shown that
        // way, yet it does not get into the saved specification.
        Child<QLineEdit>(dialog, "directory")->setText(QString::fromStdString(parent + "/QOR2"));
        Child<QLineEdit>(dialog, "symbols")->setText("IBM");
        // The button is clicked again to make the dialog read the directory typed since the first
        // click.
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            if (button->text() == "Securi&ties") button->click();
        }
        ASSERT_EQ(securities->topLevelItemCount(), 1);
        EXPECT_EQ(securities->headerItem()->text(1), "Name");
        // The date shown last is that of the last bar of AAA, 2014-12-31.
        EXPECT_THAT(securities->topLevelItem(0)->text(2).toStdString(), testing::EndsWith(" - 12/31/14"));
        // With the '&' removed, no button may have the same caption as a group box of the dialog.
        for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
            for (const QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
                EXPECT_NE(QString(button->text()).remove('&'), box->title());
            }
        }
        // The chosen securities join the text the edit held when they were shown, and leave it when deselected.
        auto* symbols = Child<QLineEdit>(dialog, "symbols");
        // Selecting, deselecting and selecting again shows that AAA is not added twice and that
        // IBM, typed by hand, survives. The last step leaves AAA selected, so the specification
        // saved next holds both.
        for (const auto& [selected, text] : {std::pair{true, "IBM;AAA"}, {false, "IBM"}, {true, "IBM;AAA"}}) {
            securities->topLevelItem(0)->setSelected(selected);
            EXPECT_EQ(symbols->text(), text);
        }
        Child<QComboBox>(dialog, "specification")->setEditText("back");
        dialog.accept();
        EXPECT_EQ(dialog.SpecName(), "BACK.MSI");
    }
    // The symbols are saved with a closing semicolon, which the edit did not show. The last line
    // is QOR1, from the list, and not the typed QOR2.
    EXPECT_EQ(ReadFile(home_ / "PVK/BACK.MSI"), Lines("2|IBM;AAA;|0|||" + parent + "/QOR1"));
    ASSERT_EQ(boxes.shown.size(), 1U) << boxes.shown.back();
}

TEST_F(Dialogs, TheImportRefusesWhatItCannotRun) {
    // The first case names a file that is not there. In the second the file exists, so the symbol
    // with the slash must be what stops the import.
    const struct {
        const char* source;
        const char* defaultSymbol;
        const char* says;
    } cases[] = {{"none.csv", "*", "none.csv does not exist"},
                 {"in/AAA.csv", "a/b", "The Default Symbol a/b cannot name a ticker"}};
    for (const auto& c : cases) {
        // A new object for each case, so the count of boxes starts at zero again.
        Boxes boxes;
        ImportDialog dialog(nullptr);
        Child<QLineEdit>(dialog, "source")->setText(QString::fromStdString((home_.Outside() / c.source).string()));
        Child<QLineEdit>(dialog, "defaultSymbol")->setText(c.defaultSymbol);
        auto* specs = Child<QComboBox>(dialog, "specification");
        specs->setCurrentIndex(specs->findText("OHLCV.PVI"));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_THAT(boxes.shown.front(), HasSubstr(c.says));
        // Nothing may have been imported by the time the dialog refuses.
        EXPECT_FALSE(marketdb::GetTicker("AAA", marketdb::OpenMode::Read));
    }
}

TEST_F(Dialogs, ACanceledImportAppliesNothing) {
    std::string many = "Date,Open,High,Low,Close,Volume\n";
    // The 200,000 rows are there to take time: the run has to last until the timer of Boxes finds
    // its progress dialog and cancels it. A much shorter file could be finished before the first
    // tick.
    for (int day = 0; day < 200'000; ++day) many += "2014-12-30,110,111,109,110.5,2500\n";
    WriteFile(home_.Outside() / "in/BBB.csv", many);
    // With true, Boxes dismisses the progress dialog and then answers Yes to the question whether
    // to cancel.
    Boxes boxes(true);
    Import((home_.Outside() / "in/*.csv").string());
    EXPECT_FALSE(marketdb::GetTicker("BBB", marketdb::OpenMode::Read));
    EXPECT_THAT(home_.Log(), HasSubstr("the import was canceled; nothing was applied"));
    // Each() is also satisfied by an empty list, so the test first makes sure that the question
    // was asked.
    ASSERT_FALSE(boxes.cancelCaptions.empty());
    EXPECT_THAT(boxes.cancelCaptions, testing::Each("Cancel"));
    // The stop was asked for: the closing box says so and does not call it a failure.
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_THAT(boxes.shown.front(), HasSubstr("The import was canceled."));
}

TEST_F(Dialogs, FieldsAreNumberedInTheOrderTheyAreChosen) {
    FieldSpecDialog dialog(SourceType::Ascii, "{new}", (home_.Outside() / "in/AAA.csv").string(), "", std::nullopt,
                           nullptr);
    // The controls of this dialog are named by the place of their field in kFieldChoices, counted
    // from 0, as in number0 and position0. This turns a field's letter into that place.
    const auto field = [](char letter) {
        return std::ranges::find_if(kFieldChoices, [&](const FieldChoice& c) { return c.letter == letter; }) -
               kFieldChoices.begin();
    };
    // The clicks number the fields in turn: S gets 1, D 2, V 3 and C 4.
    for (const char letter : {'S', 'D', 'V', 'C'}) {
        Child<QToolButton>(dialog, fmt::format("number{}", field(letter)).c_str())->click();
    }
    // A second click on V takes it out again. C still shows 4, so the numbers left are not moved
    // up while the dialog is open.
    Child<QToolButton>(dialog, fmt::format("number{}", field('V')).c_str())->click();
    EXPECT_EQ(Child<QLineEdit>(dialog, fmt::format("position{}", field('C')).c_str())->text(), "4");
    Child<QComboBox>(dialog, "specificationName")->setCurrentText("daily");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Saving follows the order of the numbers and closes the gap, so 1, 2 and 4 become SDC.
    EXPECT_EQ(ReadFile(home_ / "PVK/DAILY.PVI"), Lines("SDC|2|0"));
}

// The letter that Alt takes in a control's caption, lower case; none without one.
std::optional<QChar> Mnemonic(const QString& caption) {
    const auto amp = caption.indexOf('&');
    // A caption without '&', or with one as its last character, has no letter.
    if (amp < 0 || amp + 1 >= caption.size()) return std::nullopt;
    return caption[amp + 1].toLower();
}

// Alt and a letter chooses a radio button or check box only while no other control of the dialog has that letter.
// Labels may share one: each press then moves on to the next of their fields.
TEST_F(Dialogs, TheChoicesOfEachDialogHaveLettersOfTheirOwn) {
    ImportDialog importing(nullptr);
    ExportDialog exporting(nullptr);
    // The specification dialog is made for three classes of tickers, so that the controls of each
    // are checked.
    ExportSpecDialog futures(Destination::Ascii, ClassFilter::Futures, "{new}", nullptr);
    ExportSpecDialog funds(Destination::Ascii, ClassFilter::MutualFunds, "{new}", nullptr);
    ExportSpecDialog markets(Destination::Ascii, ClassFilter::Markets, "{new}", nullptr);
    FieldSpecDialog fields(SourceType::Ascii, "{new}", "", "", std::nullopt, nullptr);
    PackageOptionsDialog metastock(PackageDialogKind::MetaStockImport, "{new}");
    PackageOptionsDialog metastockOut(PackageDialogKind::MetaStockExport, "{new}");
    for (QDialog* dialog : std::initializer_list<QDialog*>{&importing, &exporting, &futures, &funds, &markets, &fields,
                                                           &metastock, &metastockOut}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // A new map for each dialog, since letters need to differ only within one.
        std::map<QChar, std::pair<QString, bool>> owners;  // the caption, and whether it is a label's
        const auto claim = [&owners](const QString& caption, bool label) {
            const auto letter = Mnemonic(caption);
            if (!letter) return;
            // emplace keeps the first owner of a letter, so a clash is reported with both
            // captions.
            const auto [owner, fresh] = owners.emplace(*letter, std::pair{caption, label});
            // A shared letter passes only if both owners are labels. A button "&Range" and a label
            // "&Record" would both take r and fail.
            EXPECT_TRUE(fresh || (label && owner->second.second))
                << caption.toStdString() << " and " << owner->second.first.toStdString();
        };
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            // Push buttons and tool buttons are passed over; the rule is for radio buttons and
            // check boxes. They are claimed before the labels, so a label that takes one of their
            // letters is caught too.
            if (qobject_cast<const QRadioButton*>(button) || qobject_cast<const QCheckBox*>(button)) {
                claim(button->text(), false);
            }
        }
        for (const QLabel* label : dialog->findChildren<QLabel*>()) claim(label->text(), true);
    }
}

// In both text specification dialogs a name typed and entered is taken: a new one joins the list, a saved one is
// loaded, and one that is no name stays out of the list for OK to refuse.
TEST_F(Dialogs, TheTextSpecificationDialogsTakeATypedName) {
    // Both saved files hold the fields S, D and C, which differs from what either dialog starts
    // with, so loading can be seen.
    WriteFile(home_ / "PVK/SAVED.PVE", Lines("SDC|0|0|0|2|0|0|0|0|2|1|0"));
    WriteFile(home_ / "PVK/SAVED.PVI", Lines("SDC|2|0"));
    ExportSpecDialog exporting(Destination::Ascii, ClassFilter::Stocks, "{new}", nullptr);
    FieldSpecDialog importing(SourceType::Ascii, "{new}", "", "", std::nullopt, nullptr);
    // The place of the close field, which gives the name of its position box.
    const auto closePosition =
        std::ranges::find_if(kFieldChoices, [](const FieldChoice& c) { return c.letter == 'C'; });
    struct Case {
        QDialog* dialog;
        const char* extension;
        QLineEdit* shown;  // what a loaded specification changes
        const char* fresh;
        const char* loaded;
    };
    // The export starts with the order SDOHLCV and shows SDC after loading. The import starts with
    // no field numbered, and after loading SDC the close is third, so its box shows 3.
    for (const Case& c :
         {Case{&exporting, ".PVE", Child<QLineEdit>(exporting, "order"), "SDOHLCV", "SDC"},
          Case{&importing, ".PVI",
               Child<QLineEdit>(importing, fmt::format("position{}", closePosition - kFieldChoices.begin()).c_str()),
               "", "3"}}) {
        SCOPED_TRACE(c.extension);
        auto* names = Child<QComboBox>(*c.dialog, "specificationName");
        // Types with real key events, as the dialog must react to Enter itself. The old text is
        // cleared first, or the keys would be added to it.
        const auto type = [names](const char* text) {
            names->lineEdit()->clear();
            QTest::keyClicks(names->lineEdit(), text);
            QTest::keyClick(names->lineEdit(), Qt::Key_Return);
        };
        type("mine");
        EXPECT_EQ(names->currentText().toStdString(), std::string("MINE") + c.extension);
        EXPECT_GE(names->findText(names->currentText()), 0);
        // Entering a new name leaves the fields as they were.
        EXPECT_EQ(c.shown->text().toStdString(), c.fresh);
        // The count with MINE included; neither the refused name nor the saved one, which was
        // listed from the start, may change it.
        const int listed = names->count();
        // No Boxes object is alive in this test, so a message box at this point would hold it up.
        // The name is refused later, by OK.
        type("far too long");
        EXPECT_EQ(names->count(), listed);
        type("saved");
        EXPECT_EQ(names->currentText().toStdString(), std::string("SAVED") + c.extension);
        EXPECT_EQ(names->count(), listed);
        EXPECT_EQ(c.shown->text().toStdString(), c.loaded);
    }
}

// Without a sample to show, the dialog says where one comes from, or that the one named cannot be read.
TEST_F(Dialogs, TheFieldsDialogSaysWhyItShowsNoRecord) {
    // A sample path, the title expected over it, and the hint expected in place of a record; an
    // empty hint means that the record itself is shown.
    struct Case {
        std::string sample;
        const char* title;
        const char* said;
    };
    for (const Case& c :
         {Case{"", "Record", "Give the Source File in Import Options to see its records here."},
          Case{(home_.Outside() / "in/none.csv").string(), "Record from none.csv", "none.csv cannot be read."},
          Case{(home_.Outside() / "in/AAA.csv").string(), "Record from AAA.csv", ""}}) {
        SCOPED_TRACE(c.sample);
        FieldSpecDialog dialog(SourceType::Ascii, "{new}", c.sample, "", std::nullopt, nullptr);
        EXPECT_EQ(Child<QGroupBox>(dialog, "sample")->title().toStdString(), c.title);
        const auto* text = dialog.findChild<QPlainTextEdit*>();
        ASSERT_NE(text, nullptr);
        // Qt shows the placeholder only while the edit has no text, so it counts as said only
        // then.
        EXPECT_EQ(text->toPlainText().isEmpty() ? text->placeholderText().toStdString() : std::string(), c.said);
    }
}

TEST_F(Dialogs, ExportOrdersFollowTheBoxesChecked) {
    ExportSpecDialog dialog(Destination::Ascii, ClassFilter::Stocks, "{new}", nullptr);
    auto* order = Child<QLineEdit>(dialog, "order");
    EXPECT_EQ(order->text(), "SDOHLCV");
    // The seven boxes start checked, so one click on each clears them all and empties the order.
    // These controls are named by their letter, such as letterS.
    for (const char letter : {'S', 'D', 'O', 'H', 'L', 'C', 'V'})
        Child<QCheckBox>(dialog, fmt::format("letter{}", letter).c_str())->click();
    EXPECT_EQ(order->text(), "");
    // The order follows the clicks and not the places of the boxes: C, O, D gives COD.
    for (const char letter : {'C', 'O', 'D'})
        Child<QCheckBox>(dialog, fmt::format("letter{}", letter).c_str())->click();
    EXPECT_EQ(order->text(), "COD");
    Child<QComboBox>(dialog, "specificationName")->setCurrentText("daily");
    dialog.accept();
    // The first line is the chosen order; the lines below it are the dialog's other settings,
    // untouched in this test.
    EXPECT_EQ(ReadFile(home_ / "PVK/DAILY.PVE"), Lines("COD|0|0|0|2|0|0|0|0|2|1|0"));
}

}  // namespace
}  // namespace tickvane::transfer
