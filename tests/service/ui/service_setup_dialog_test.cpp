/*
 * Drives the login dialog and the terminal view as a user would, and checks the result in the
 * settings file or in the line buffer. A dialog is built for one section and network, its fields
 * are filled from the settings, and accept() either saves them and closes or shows a message and
 * stays. The settings file must exist before a dialog is built.
 */
#include "service/ui/service_setup_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "service/settings/service_settings.h"
#include "service/terminal_lines.h"
#include "service/ui/terminal_view.h"
#include "support/test_home.h"

namespace tickvane::service::ui {
namespace {

using testing::HasSubstr;
using testing::Not;

// The tests index this list, so they depend on the order in which the dialog holds its fields.
std::vector<QLineEdit*> Edits(QDialog& dialog) {
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();  // address, user id, password
    return {edits.begin(), edits.end()};
}

// Closes the next message box, as the user would, and remembers its text.
void CloseNextMessageBox(QString& text) {
    // Must be called before the action that opens the box: a modal box runs its own event loop,
    // and the timer fires inside it. The text is captured by reference, so the caller's string has
    // to live until then.
    QTimer::singleShot(0, [&text] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                text = box->text();
                box->accept();
            }
        }
    });
}

TEST(ServiceSetupDialog, SavesTheLoginOfTheNetworkWithAMaskedProtectedPassword) {
    const test::TestHome home;
    ASSERT_TRUE(PrepareServiceFiles());
    ServiceSetupDialog dialog("ZU32", "login");
    const auto edits = Edits(dialog);
    ASSERT_EQ(edits.size(), 3U);
    EXPECT_EQ(edits[0]->text(), "https://localhost/");
    EXPECT_EQ(edits[2]->echoMode(), QLineEdit::Password);

    edits[0]->setText("https://feed.example/");
    edits[1]->clear();
    edits[2]->setText("pa55word");
    QString message;
    CloseNextMessageBox(message);
    dialog.accept();
    EXPECT_EQ(message, "You must specify a network User ID.");
    // A dialog's result is Rejected until it is accepted, so this shows only that accept() did not
    // go through.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open, nothing saved
    // The new address was fine by itself, but one refused field holds back the whole login.
    EXPECT_THAT(test::ReadFile(SettingsPath()), Not(HasSubstr("feed.example")));

    edits[1]->setText("investor");
    // No timer is set this time, since no message is expected.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::string saved = test::ReadFile(SettingsPath());
    EXPECT_THAT(saved, HasSubstr("login_host=https://feed.example/"));
    EXPECT_THAT(saved, HasSubstr("login_id=investor"));
    EXPECT_THAT(saved, Not(HasSubstr("pa55word")));

    ServiceSetupDialog again("ZU32", "login");
    // A second dialog reads the stored form back and has the original password in its masked
    // field.
    EXPECT_EQ(Edits(again)[2]->text(), "pa55word");
}

TEST(ServiceSetupDialog, AsksOnlyForWhatTheNetworkHas) {
    const test::TestHome home;
    ASSERT_TRUE(PrepareServiceFiles());
    // Only the user id is marked as required. There is no dial_host key and no mark for a
    // password, so those two fields must be off.
    ASSERT_TRUE(platform::IniFile(SettingsPath()).Set("ZU32", "dial_uidrq", "1"));  // a network without an address
    ServiceSetupDialog dialog("ZU32", "dial");
    const auto edits = Edits(dialog);
    ASSERT_EQ(edits.size(), 3U);
    const auto* form = dialog.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    for (const auto& [edit, enabled] :
         {std::pair{edits[0], false}, std::pair{edits[1], true}, std::pair{edits[2], false}}) {
        // The label is switched together with its field.
        EXPECT_EQ(edit->isEnabled(), enabled);
        EXPECT_EQ(form->labelForField(edit)->isEnabled(), enabled);
    }
    edits[1]->setText("investor");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const platform::IniText saved(test::ReadFile(SettingsPath()));
    EXPECT_EQ(saved.Get("ZU32", "dial_id"), "investor");
    // Saving must not create an address key for a network that had none.
    EXPECT_EQ(saved.Get("ZU32", "dial_host"), std::nullopt);
}

TEST(TerminalView, ShowsTheBottomLineAfterAWrite) {
    // The view writes into this buffer, which is declared first and so outlives it.
    TerminalLines lines;
    TerminalView view(lines);
    view.resize(view.sizeHint());
    const std::string copy = view.Write(std::string(150, '=') + "\rConnected\r");
    // The 150 characters wrap on screen at column 80, but the log copy has them in one piece: only
    // a return ends a line there.
    EXPECT_EQ(copy, std::string(150, '=') + "\r\nConnected\r\n");
    // The last return left the bottom line empty, so the text stands one line higher.
    EXPECT_EQ(lines.Line(TerminalLines::kLines - 2), "Connected");
}

}  // namespace
}  // namespace tickvane::service::ui
