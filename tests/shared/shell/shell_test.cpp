/*
 * Drives the shared note editor, menus, print dialogs, window placement and message receiver as a
 * user or another program would. A modal dialog does not return to the code that opened it until
 * it closes, so these cases queue a timer beforehand; it fires inside the dialog's own event loop,
 * notes what is shown and closes it. Notes and settings are compared with the exact bytes left on
 * disk. The display name and the program directory belong to the whole process, so the cases that
 * change them put them back.
 */
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/messages.h"
#include "shared/shell/help_menu.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/note_editor.h"
#include "shared/shell/placement_setting.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"
#include "support/test_home.h"

namespace tickvane::shared {
namespace {

using test::TestHome;

TEST(NoteEditor, KillNotepadSavesUnsavedNotesAndNeverDiscardsThem) {
    const TestHome home;
    const platform::Path notes = home / "IBM.txt";
    test::WriteFile(notes, "Earnings in May\n");
    // The handle tracks the window and turns null once the editor is gone, so it also tells
    // whether closing succeeded.
    NotepadHandle editor = StartNotepad(notes);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Editor().toPlainText(), QStringLiteral("Earnings in May\n"));
    // The text ends in a newline and so already has an empty last paragraph; appending adds
    // another, which gives the two newlines in the saved file.
    editor->Editor().appendPlainText(QStringLiteral("Split 2:1"));
    EXPECT_TRUE(KillNotepad(editor));
    EXPECT_FALSE(editor);
    EXPECT_EQ(test::ReadFile(notes), "Earnings in May\n\nSplit 2:1");
}

TEST(NoteEditor, KeepsTheEditorOpenWhenTheNotesCannotBeSaved) {
    const TestHome home;
    // A plain file where a directory is needed makes saving fail whatever rights the test runs
    // with.
    test::WriteFile(home.Outside() / "file", "");
    const platform::Path notes = home.Outside() / "file" / "notes.txt";  // a directory that cannot be made
    NotepadHandle editor = StartNotepad(notes);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Editor().toPlainText(), QString());
    editor->Editor().insertPlainText(QStringLiteral("keep me"));
    EXPECT_FALSE(KillNotepad(editor));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    // With the change mark cleared there is nothing left to save, so the editor can close.
    // Otherwise it would outlive the test.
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
    // A lone e9 byte before a line end is not valid UTF-8, so the note is read as Latin-1. Latin-1
    // can hold the added u-umlaut but has no euro sign, so in the last row the whole note moves to
    // UTF-8 and its e9 becomes c3 a9.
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

// As in a program whose plain keys are commands: no key that types is a shortcut while text has the focus.
class TypingKeysStayText : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::NoModifier || key->text().isEmpty()) return false;
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
        // looking for a shortcut. Escape carries text as well, so it is caught here, and the
        // editor must act on the press itself.
        event->accept();
        return true;
    }
};

TEST(NoteEditor, EscapeClosesAnUntouchedNoteAtOnceAndAsksOnlyForAChangedOne) {
    const TestHome home;
    TypingKeysStayText typing;
    // The filter sits on the application and sees the events of every window; Qt drops it when
    // `typing` is destroyed at the end of the test.
    QApplication::instance()->installEventFilter(&typing);
    const platform::Path notes = home / "IBM.txt";
    // Runs once for a note without a file and once for a stored one; loading text must not count
    // as a change.
    for (const bool exists : {false, true}) {
        if (exists) test::WriteFile(notes, "Earnings in May\n");
        NotepadHandle editor = StartNotepad(notes);
        ASSERT_TRUE(editor);
        QApplication::setActiveWindow(editor);
        EXPECT_FALSE(editor->IsModified());
        EXPECT_FALSE(editor->isWindowModified()) << "a note not yet typed in shows no change";
        QTest::keyClick(&editor->Editor(), Qt::Key_Escape);
        // No event loop runs here, so a deletion put off until later has to be carried out by hand
        // before the handle can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(editor) << "Escape closes it, and nothing asks first";
    }
    NotepadHandle editor = StartNotepad(notes);
    ASSERT_TRUE(editor);
    QApplication::setActiveWindow(editor);
    // The cursor stands at the start of a freshly opened note, so the typed text lands before
    // "Earnings" in the saved file.
    QTest::keyClicks(&editor->Editor(), QStringLiteral("Split 2:1"));
    EXPECT_TRUE(editor->isWindowModified());
    bool asked = false;
    // Queued before the key press, because the question would keep keyClick from returning. If no
    // question appears, `asked` stays false.
    QTimer::singleShot(0, [&] {
        if (QWidget* question = QApplication::activeModalWidget()) {
            asked = true;
            question->close();  // as its Cancel: the note stays open
        }
    });
    QTest::keyClick(&editor->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    // Unlike Escape, KillNotepad saves the change without asking.
    EXPECT_TRUE(KillNotepad(editor));
    EXPECT_EQ(test::ReadFile(notes), "Split 2:1Earnings in May\n");
}

TEST(HelpMenu, F1OfAnotherWindowIsThatWindows) {
    QMainWindow main;
    (void)AddHelpMenu(main, "kittest");
    main.show();
    QWidget other;
    QAction own(QStringLiteral("Own help"), &other);
    // The same key as the help menu's. If that shortcut reached beyond its own window, Qt would
    // find two matches and trigger neither.
    own.setShortcut(Qt::Key_F1);
    other.addAction(&own);
    other.show();
    // Qt matches window shortcuts against the active window, so `other` has to be active before
    // the key is sent.
    QApplication::setActiveWindow(&other);
    QSignalSpy triggered(&own, &QAction::triggered);
    QTest::keyClick(&other, Qt::Key_F1);
    EXPECT_EQ(triggered.count(), 1);
}

TEST(HelpMenu, OffersTheSuitesCaptionsOrTheProgramsOwn) {
    // When a caller gives no About caption, the menu makes one from the application's display
    // name.
    const QString about = QStringLiteral("&About %1...").arg(QApplication::applicationDisplayName());
    struct Case {
        HelpCaptions captions;
        QStringList shown;
    };
    // A separator has an empty text and shows up as "". The rows cover the defaults, support
    // placed before About, and the extra help entry, which goes above the separator.
    const Case cases[] = {
        {{}, {"&Help Topics", "", about, "&Technical Support..."}},
        {{.topics = "&Index", .support = "&Tech Support...", .about = "&About Reports...", .supportFirst = true},
         {"&Index", "", "&Tech Support...", "&About Reports..."}},
        {{.topics = "&Index", .usingHelp = "&Using Help"},
         {"&Index", "&Using Help", "", about, "&Technical Support..."}},
    };
    for (const Case& c : cases) {
        QMainWindow main;
        QStringList captions;
        for (const QAction* action : AddHelpMenu(main, "kittest", c.captions)->actions()) captions << action->text();
        EXPECT_EQ(captions, c.shown);
    }
}

TEST(HelpMenu, UsingHelpShowsThePageOnHelpItself) {
    QMainWindow main;
    // The entry follows the topics, so it is found at index 1; the captions test above fixes that
    // order.
    QAction* usingHelp = AddHelpMenu(main, "kittest", {.usingHelp = "&Using Help"})->actions().at(1);
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* help = QApplication::activeModalWidget()) {
            if (const auto* browser = help->findChild<QTextBrowser*>()) shown = browser->toPlainText();
            help->close();
        }
    });
    usingHelp->trigger();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Using Help"))) << shown.toStdString();
}

TEST(HelpMenu, TheHelpWindowLeavesTheProgramsNameToQt) {
    const QString before = QApplication::applicationDisplayName();
    // A name of its own, so that finding it in the title can only mean that the help window put it
    // there.
    QApplication::setApplicationDisplayName(QStringLiteral("Kit Test"));
    QMainWindow main;
    QAction* topics = AddHelpMenu(main, "kittest")->actions().front();
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* help = QApplication::activeModalWidget()) {
            title = help->windowTitle();
            help->close();
        }
    });
    topics->trigger();
    // Put back before the checks, as other cases build their expected captions from this name.
    QApplication::setApplicationDisplayName(before);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(title.contains(QStringLiteral("Kit Test"))) << "Qt appends the name, which then shows twice";
}

TEST(PageSetup, PrintSetupLeavesTheMarginsToTheProgram) {
    const TestHome home;
    struct Case {
        PageSetupScope scope;
        QString title;
        qsizetype marginBoxes;
        bool marginsKept;
    };
    for (const Case& c : {Case{PageSetupScope::PaperAndMargins, "Page Setup", 4, true},
                          Case{PageSetupScope::PaperOnly, "Print Setup", 0, false}}) {
        // The printer is shared by both rounds, so each starts again from 20 mm. That is wide
        // enough to tell kept margins from ones reset to the minimum.
        ASSERT_TRUE(ProgramPrinter().setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        QString title;
        // Stays at -1 if no dialog appears, which cannot be mistaken for the 0 boxes expected of
        // Print Setup.
        qsizetype boxes = -1;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                boxes = dialog->findChildren<QDoubleSpinBox*>().size();
                // Accepted without a change, so any difference in the margins comes from the scope
                // alone.
                dialog->accept();
            }
        });
        ShowPageSetup(nullptr, c.scope);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(boxes, c.marginBoxes) << c.title.toStdString();
        const QMarginsF margins = ProgramPrinter().pageLayout().margins(QPageLayout::Millimeter);
        // Compared with 19 and not 20 to leave room for rounding between units.
        EXPECT_EQ(margins.left() > 19, c.marginsKept) << c.title.toStdString() << " " << margins.left();
        EXPECT_EQ(margins == ProgramPrinter().pageLayout().minimumMargins(), !c.marginsKept);
    }
}

TEST(PlacementSetting, TheWindowsFrameComesBackWhereItWasStored) {
    const TestHome home;
    const PlacementSetting setting{"viewer.ini", "Settings", "Window"};
    // After the leading 1, which goes with a window that is not maximized, come left, right, top
    // and bottom. So 560 - 40 = 520 is the width and 430 - 30 = 400 the height.
    test::WriteFile(home / "viewer.ini", "[Settings]\nWindow=1,40,560,30,430\n");
    QMainWindow window;
    RestorePlacement(window, setting);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.frameGeometry(), QRect(40, 30, 520, 400));
    // This sets the area inside the frame, while the frame is what gets stored, so the expected
    // text is built from frameGeometry.
    window.setGeometry(50, 60, 600, 500);
    ASSERT_TRUE(SavePlacement(window, setting));
    const QRect frame = window.frameGeometry();
    // The stored edges are left plus width and top plus height. QRect::right() and bottom() are
    // one less and would shrink the window by a pixel at every save and restore.
    EXPECT_EQ(test::ReadFile(home / "viewer.ini"),
              fmt::format("[Settings]\nWindow=1,{},{},{},{}\n", frame.left(), frame.left() + frame.width(), frame.top(),
                          frame.top() + frame.height()));
}

TEST(PlacementSetting, AStoredWholeScreenKeepsTheFrameOnTheScreen) {
    const TestHome home;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const PlacementSetting setting{"viewer.ini", "Settings", "Window"};
    // A frame as large as the whole available screen leaves no slack: any title bar or border
    // added outside the stored rectangle would stick out.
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
    // The flag can only add a reason to wait. Once it is off, the base class decides alone, which
    // is the behaviour under test.
    bool MustHoldBack() const override { return holding || MessageReceiver::MustHoldBack(); }
    bool holding = false;
};

TEST(ProgramRequests, AProgramThatCannotStartIsNamedAndAMissingOneLocated) {
    const TestHome home;
    const platform::Path directory = home.Outside() / "bin";
    std::filesystem::create_directories(directory);
    const platform::Path present = directory / "present";
    { std::ofstream{present} << "#!/bin/sh\n"; }
    // The execute right makes this a program that is there but did not start, so its text carries
    // no hint about installation.
    std::filesystem::permissions(present, std::filesystem::perms::owner_all);
    const platform::Path before = platform::GetProgramDirectory();
    // The text for a missing program names this directory, so it must be set before NotStartedText
    // is called.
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
    // Set before the messages are posted, so neither can be delivered before the dialog is up.
    receiver.holding = true;
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, "IBM");
    platform::PostQORMessage(platform::QORMSG_SHOWTICKER, "MSFT");
    QDialog dialog;
    // Once the dialog shows, only its being modal holds the messages back.
    QTimer::singleShot(0, &dialog, [&] { receiver.holding = false; });
    // The delay gives the messages time to arrive if nothing held them back. Without it the empty
    // list would prove little.
    QTimer::singleShot(300, &dialog, [&] {
        EXPECT_TRUE(received.empty());  // the dialog still shows
        dialog.accept();
    });
    dialog.exec();
    // Nothing is posted after the dialog closes, so the receiver has to hand out the waiting
    // messages by itself.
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
    // Sent from inside the dialog's event loop, so the dialog is already showing when the requests
    // arrive. An ASSERT here leaves only the lambda.
    QTimer::singleShot(0, &dialog, [&] {
        platform::PostQORMessage(platform::QORMSG_SHOWTICKER, "IBM");
        ASSERT_TRUE(platform::SendToProgram("kittest", platform::ActivateRequest{{"IBM;MSFT", "", "two words"}}));
        ASSERT_TRUE(platform::SendToProgram("kittest", platform::CloseRequest{}));
    });
    // Lets a lost request end as Rejected and fail the test instead of hanging it.
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // the requests were lost
    int messagesWhileShown = -1;
    // The count is taken at the moment of the close request, while the dialog still shows. The
    // ticker message was posted first, so it would have had its chance by then.
    QObject::connect(&receiver, &MessageReceiver::CloseRequested, &dialog, [&] {
        messagesWhileShown = static_cast<int>(messages.count());
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // An ASSERT, because the next check reads the first entry and needs it to exist.
    ASSERT_EQ(activated.count(), 1);
    // A second start's arguments arrive whole, an empty one too.
    EXPECT_EQ(activated.at(0).at(0).value<std::vector<std::string>>(),
              (std::vector<std::string>{"IBM;MSFT", "", "two words"}));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(messagesWhileShown, 0);  // the suite's message waits for the dialog
    // The message was only put off, not dropped: it must arrive once the dialog has gone.
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 5000);
}

}  // namespace
}  // namespace tickvane::shared
