#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/messages.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/note_editor.h"
#include "shared/shell/placement_setting.h"
#include "support/test_home.h"

namespace tickvane::shared {
namespace {

using test::TestHome;

TEST(NoteEditor, KillNotepadSavesUnsavedNotesAndNeverDiscardsThem) {
    const TestHome home;
    const platform::Path notes = home / "IBM.txt";
    test::WriteFile(notes, "Earnings in May\n");
    NotepadHandle editor = StartNotepad(notes);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Editor().toPlainText(), QStringLiteral("Earnings in May\n"));
    editor->Editor().appendPlainText(QStringLiteral("Split 2:1"));
    EXPECT_TRUE(KillNotepad(editor));
    EXPECT_FALSE(editor);
    EXPECT_EQ(test::ReadFile(notes), "Earnings in May\n\nSplit 2:1");
}

TEST(NoteEditor, KeepsTheEditorOpenWhenTheNotesCannotBeSaved) {
    const TestHome home;
    test::WriteFile(home.Outside() / "file", "");
    const platform::Path notes = home.Outside() / "file" / "notes.txt";  // a directory that cannot be made
    NotepadHandle editor = StartNotepad(notes);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Editor().toPlainText(), QString());
    editor->Editor().insertPlainText(QStringLiteral("keep me"));
    EXPECT_FALSE(KillNotepad(editor));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    editor->Editor().document()->setModified(false);
    EXPECT_TRUE(KillNotepad(editor));
}

TEST(PlacementSetting, AWindowComesBackWhereItWasStored) {
    const TestHome home;
    const PlacementSetting setting{"viewer.ini", "Settings", "Window"};
    test::WriteFile(home / "viewer.ini", "[Settings]\nWindow=1,40,560,30,430\n");
    QMainWindow window;
    RestorePlacement(window, setting);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.geometry(), QRect(40, 30, 520, 400));
    window.setGeometry(50, 60, 600, 500);
    ASSERT_TRUE(SavePlacement(window, setting));
    EXPECT_EQ(test::ReadFile(home / "viewer.ini"), "[Settings]\nWindow=1,50,650,60,560\n");
}

// Holds back while `holding` says so.
class TestReceiver : public MessageReceiver {
public:
    bool MustHoldBack() const override { return holding || MessageReceiver::MustHoldBack(); }
    bool holding = false;
};

TEST(MessageReceiver, MessagesWaitInOrderWhileAModalDialogShows) {
    const TestHome home;
    TestReceiver receiver;
    ASSERT_TRUE(receiver.Listen("kittest", platform::LogChanges::Ignore));
    std::vector<std::string> received;
    QObject::connect(&receiver, &MessageReceiver::QORMessageReceived,
                     [&](const platform::QORMessage& message) { received.push_back(message.text); });
    receiver.holding = true;
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, "IBM");
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, "MSFT");
    QDialog dialog;
    QTimer::singleShot(300, &dialog, [&] {
        receiver.holding = false;
        EXPECT_TRUE(received.empty());  // the dialog still shows
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(received.empty());
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), std::size_t{2}, 5000);
    EXPECT_EQ(received, (std::vector<std::string>{"IBM", "MSFT"}));
}

}  // namespace
}  // namespace tickvane::shared
