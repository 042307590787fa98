#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/messages.h"
#include "shared/shell/help_menu.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/note_editor.h"
#include "shared/shell/placement_setting.h"
#include "shared/shell/program_requests.h"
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

TEST(NoteEditor, WritesANoteBackInTheEncodingItWasReadIn) {
    const TestHome home;
    struct Case {
        std::string_view stored;
        QString shown;
        QString added;
        std::string_view saved;
    };
    const Case cases[] = {
        {"Caf\xc3\xa9 \xe2\x82\xac\n", QStringLiteral("Caf\u00e9 \u20ac\n"), QStringLiteral("\u00fc"),
         "Caf\xc3\xa9 \xe2\x82\xac\n\n\xc3\xbc"},  // UTF-8 stays UTF-8
        {"Caf\xe9 \xb5\n", QStringLiteral("Caf\u00e9 \u00b5\n"), QStringLiteral("\u00fc"),
         "Caf\xe9 \xb5\n\n\xfc"},  // Latin-1 stays
        {"Caf\xe9\n", QStringLiteral("Caf\u00e9\n"), QStringLiteral("\u20ac"),
         "Caf\xc3\xa9\n\n\xe2\x82\xac"},  // unless it cannot
    };
    for (const Case& c : cases) {
        const platform::Path notes = home / "IBM.txt";
        test::WriteFile(notes, c.stored);
        NotepadHandle editor = StartNotepad(notes);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Editor().toPlainText(), c.shown);
        editor->Editor().appendPlainText(c.added);
        EXPECT_TRUE(KillNotepad(editor));
        EXPECT_EQ(test::ReadFile(notes), c.saved) << c.stored;
    }
}

TEST(HelpMenu, F1OfAnotherWindowIsThatWindows) {
    QMainWindow main;
    (void)AddHelpMenu(main, "kittest");
    main.show();
    QWidget other;
    QAction own(QStringLiteral("Own help"), &other);
    own.setShortcut(Qt::Key_F1);
    other.addAction(&own);
    other.show();
    QApplication::setActiveWindow(&other);
    QSignalSpy triggered(&own, &QAction::triggered);
    QTest::keyClick(&other, Qt::Key_F1);
    EXPECT_EQ(triggered.count(), 1);
}

TEST(PlacementSetting, TheWindowsFrameComesBackWhereItWasStored) {
    const TestHome home;
    const PlacementSetting setting{"viewer.ini", "Settings", "Window"};
    test::WriteFile(home / "viewer.ini", "[Settings]\nWindow=1,40,560,30,430\n");
    QMainWindow window;
    RestorePlacement(window, setting);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.frameGeometry(), QRect(40, 30, 520, 400));
    window.setGeometry(50, 60, 600, 500);
    ASSERT_TRUE(SavePlacement(window, setting));
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(test::ReadFile(home / "viewer.ini"),
              fmt::format("[Settings]\nWindow=1,{},{},{},{}\n", frame.left(), frame.left() + frame.width(), frame.top(),
                          frame.top() + frame.height()));
}

TEST(PlacementSetting, AStoredWholeScreenKeepsTheFrameOnTheScreen) {
    const TestHome home;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const PlacementSetting setting{"viewer.ini", "Settings", "Window"};
    test::WriteFile(home / "viewer.ini",
                    fmt::format("[Settings]\nWindow=1,{},{},{},{}\n", screen.left(), screen.left() + screen.width(),
                                screen.top(), screen.top() + screen.height()));
    QMainWindow window;
    RestorePlacement(window, setting);
    EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.frameGeometry().x();
}

// Holds back while `holding` says so.
class TestReceiver : public MessageReceiver {
public:
    bool MustHoldBack() const override { return holding || MessageReceiver::MustHoldBack(); }
    bool holding = false;
};

TEST(ProgramRequests, AProgramThatCannotStartIsNamedAndAMissingOneLocated) {
    const TestHome home;
    const platform::Path directory = home.Outside() / "bin";
    std::filesystem::create_directories(directory);
    const platform::Path present = directory / "present";
    { std::ofstream{present} << "#!/bin/sh\n"; }
    std::filesystem::permissions(present, std::filesystem::perms::owner_all);
    const platform::Path before = platform::GetProgramDirectory();
    platform::SetProgramDirectory(directory);
    const QString where = QString::fromStdString(directory.string());
    EXPECT_EQ(NotStartedText("present"), "Unable to start present.");
    EXPECT_EQ(NotStartedText("present", "Present Day"), "Unable to start Present Day.");
    EXPECT_EQ(NotStartedText("absent"), "Unable to start absent.\nIt is not installed in " + where + ".");
    platform::SetProgramDirectory(before);
}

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
    // Once the dialog shows, only its being modal holds the messages back.
    QTimer::singleShot(0, &dialog, [&] { receiver.holding = false; });
    QTimer::singleShot(300, &dialog, [&] {
        EXPECT_TRUE(received.empty());  // the dialog still shows
        dialog.accept();
    });
    dialog.exec();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), std::size_t{2}, 5000);
    EXPECT_EQ(received, (std::vector<std::string>{"IBM", "MSFT"}));
}

TEST(MessageReceiver, RequestsToComeForwardOrCloseDoNotWaitForAModalDialog) {
    const TestHome home;
    MessageReceiver receiver;
    ASSERT_TRUE(receiver.Listen("kittest", platform::LogChanges::Ignore));
    QSignalSpy messages(&receiver, &MessageReceiver::QORMessageReceived);
    QSignalSpy activated(&receiver, &MessageReceiver::ActivateRequested);
    QSignalSpy closing(&receiver, &MessageReceiver::CloseRequested);
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        platform::PostQORMessage(platform::QORMSG_SHOWTICKER, "IBM");
        ASSERT_TRUE(platform::SendToProgram("kittest", platform::ActivateRequest{{"IBM;MSFT", "", "two words"}}));
        ASSERT_TRUE(platform::SendToProgram("kittest", platform::CloseRequest{}));
    });
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // the requests were lost
    int messagesWhileShown = -1;
    QObject::connect(&receiver, &MessageReceiver::CloseRequested, &dialog, [&] {
        messagesWhileShown = static_cast<int>(messages.count());
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(activated.count(), 1);
    // A second start's arguments arrive whole, an empty one too.
    EXPECT_EQ(activated.at(0).at(0).value<std::vector<std::string>>(),
              (std::vector<std::string>{"IBM;MSFT", "", "two words"}));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(messagesWhileShown, 0);  // the suite's message waits for the dialog
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 5000);
}

}  // namespace
}  // namespace tickvane::shared
