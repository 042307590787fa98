#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "shared/controls/fmt_date_edit.h"
#include "shared/controls/fmt_number_edit.h"
#include "shared/controls/fmt_time_edit.h"
#include "shared/controls/intl_settings.h"
#include "support/test_home.h"

namespace tickvane::shared {
namespace {

using marketdb::ctbday;
using marketdb::dmy_to_j;

// Gives the edit the focus in a shown window, so that key events reach it as they would from a keyboard.
template <typename Edit>
void Focus(Edit& edit) {
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    edit.setCursorPosition(0);
}

TEST(FmtDateEdit, TypedKeysFillTheMaskAndSkipSeparators) {
    CFmtDateEdit edit("MDY", '/', nullptr);
    Focus(edit);
    QTest::keyClicks(&edit, "123198");
    EXPECT_EQ(edit.text().toStdString(), "12/31/98");
    EXPECT_EQ(edit.cursorPosition(), 8);
    EXPECT_EQ(edit.GetDate(), ctbday(dmy_to_j(31, 12, 1998)));
}

TEST(FmtDateEdit, TextSetFromOutsideIsTheValue) {
    CFmtDateEdit edit("MDY", '/', nullptr);
    edit.setText(QStringLiteral("12/31/98"));
    EXPECT_EQ(edit.GetDate(), ctbday(dmy_to_j(31, 12, 1998)));
    edit.setText(QStringLiteral("1/4/99"));
    EXPECT_EQ(edit.text().toStdString(), "01/04/99");
    edit.clear();
    EXPECT_EQ(edit.text().toStdString(), "MM/DD/YY");
    EXPECT_EQ(edit.GetDate(), marketdb::kNoDate);
    Focus(edit);
    QTest::keyClicks(&edit, "0704");
    EXPECT_EQ(edit.text().toStdString(), "07/04/YY");
}

TEST(FmtTimeEdit, TextSetFromOutsideIsTheValue) {
    CFmtTimeEdit edit(':', nullptr);
    edit.setText(QStringLiteral("9:30"));
    EXPECT_EQ(edit.text().toStdString(), "09:30");
    EXPECT_EQ(edit.GetTime(), 9 * 3600 + 30 * 60);
    edit.clear();
    EXPECT_EQ(edit.text().toStdString(), "HH:MM");
}

TEST(FmtDateEdit, ShiftWithAnArrowSelects) {
    CFmtDateEdit edit("MDY", '/', nullptr);
    edit.SetDate(ctbday(dmy_to_j(31, 12, 1998)));
    Focus(edit);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("12"));
}

TEST(FmtDateEdit, ARefusedKeyBeepsAndLeavesTheText) {
    CFmtDateEdit edit("MDY", '/', nullptr);
    Focus(edit);
    QSignalSpy refused(&edit, &CQORFmtEdit::Refused);
    QTest::keyClicks(&edit, "13");
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(edit.text().toStdString(), "1 /DD/YY");
    QTest::keyClick(&edit, Qt::Key_Delete);  // an ordinary line edit would take characters away
    EXPECT_EQ(edit.text().size(), 8);
}

TEST(FmtTimeEdit, RefusesAFiveAfterATwo) {
    CFmtTimeEdit edit(':', nullptr);
    Focus(edit);
    QSignalSpy refused(&edit, &CQORFmtEdit::Refused);
    QTest::keyClicks(&edit, "25");
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(edit.text().toStdString(), "2 :MM");
    QTest::keyClicks(&edit, "345");
    EXPECT_EQ(edit.text().toStdString(), "23:45");
    EXPECT_EQ(edit.GetTime(), 23 * 3600 + 45 * 60);
}

TEST(FmtTimeEdit, TakesTheUsersTimeSeparator) {
    const test::TestHome home;
    struct Case {
        std::string_view winIni;
        char separator;
    };
    const Case cases[] = {
        {"[intl]\nsTime=.\n", '.'},
        {"", ':'},
        {"[intl]\nsTime=::\n", ':'},  // one character or none
        {"[intl]\nsTime=\n", ':'},
    };
    for (const Case& c : cases) {
        test::WriteFile(home / "win.ini", c.winIni);
        EXPECT_EQ(IntlTimeSeparator(), c.separator) << c.winIni;
    }
    test::WriteFile(home / "win.ini", "[intl]\nsTime=.\n");
    EXPECT_EQ(CFmtTimeEdit().text().toStdString(), "HH.MM");
}

TEST(FmtNumberEdit, KeepsItsValueWhenATypedDigitLeavesTheRange) {
    CFmtNumberEdit edit;
    edit.SetRange(0, 100);
    Focus(edit);
    QSignalSpy refused(&edit, &CQORFmtEdit::Refused);
    QTest::keyClicks(&edit, "250");
    EXPECT_EQ(edit.text().toStdString(), "25");
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(edit.GetIntValue(), 25);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text().toStdString(), "2");
}

TEST(FmtNumberEdit, LeavingTheControlClampsWithABeep) {
    QWidget window;
    auto* edit = new CFmtNumberEdit(&window);
    auto* other = new QLineEdit(&window);
    edit->SetRange(10, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QSignalSpy refused(edit, &CQORFmtEdit::Refused);
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(refused.count(), 0);
    other->setFocus();
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(edit->text().toStdString(), "10");
}

TEST(FmtEdit, APasteIsCheckedAsTypingIs) {
    CFmtDateEdit date("MDY", '/', nullptr);
    Focus(date);
    QApplication::clipboard()->setText(QStringLiteral("13/45/99"));
    QTest::keySequence(&date, QKeySequence::Paste);
    EXPECT_EQ(date.text().toStdString(), "MM/DD/YY");
    QApplication::clipboard()->setText(QStringLiteral("07/04/76"));
    QTest::keySequence(&date, QKeySequence::Paste);
    EXPECT_EQ(date.text().toStdString(), "07/04/76");

    CFmtNumberEdit number;
    number.SetRange(0, 100);
    Focus(number);
    QApplication::clipboard()->setText(QStringLiteral("250"));
    QTest::keySequence(&number, QKeySequence::Paste);
    EXPECT_EQ(number.text().toStdString(), "");
}

TEST(FmtEdit, AReadOnlyEditIgnoresTypingAndDelete) {
    CFmtTimeEdit edit(':', nullptr);
    edit.SetTime(8 * 3600);
    edit.setReadOnly(true);
    Focus(edit);
    QTest::keyClicks(&edit, "1");
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text().toStdString(), "08:00");
}

}  // namespace
}  // namespace tickvane::shared
