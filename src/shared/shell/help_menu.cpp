/*
 * Builds the Help and Quick Launch entries of a program's menu bar and shows help pages. Each
 * command is connected with the window as context, so its handler, which holds a reference to that
 * window, is disconnected when the window is destroyed. Help pages are HTML resources compiled in
 * by name, and both the program's own page and the one on using help go through ShowHelpPage.
 */
#include "shared/shell/help_menu.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "shared/controls/ctech_support.h"
#include "shared/controls/cver_about.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_requests.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kMainProgram = "winruv32";
constexpr std::string_view kUsingHelp = "using-help";

// For a program named "abc" this is ":/help/abc.html", so a page must be stored under the very
// name passed to AddHelpMenu.
QString HelpResource(std::string_view program) {
    return QStringLiteral(":/help/%1.html").arg(ToQString(program));
}

}  // namespace

// Blocks until the dialog is closed. The dialog lives on the stack and owns the widgets made with
// new below, so they go with it.
void ShowHelpPage(QWidget* parent, std::string_view program) {
    QDialog dialog(parent);
    // Qt adds the program's name, as it does to the title of every window of the program.
    dialog.setWindowTitle(QStringLiteral("Help"));
    auto* browser = new QTextBrowser(&dialog);
    // Links to the web open in the system's browser instead of being loaded into this text box.
    browser->setOpenExternalLinks(true);
    QFile page(HelpResource(program));
    if (page.open(QIODevice::ReadOnly)) {
        browser->setHtml(QString::fromUtf8(page.readAll()));
    } else {
        browser->setPlainText(QStringLiteral("No help page was installed for this program."));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so the box reports it as rejected, not accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    const int em = dialog.fontMetrics().averageCharWidth();
    // About 70 characters by 40 lines, so the size follows the user's font.
    dialog.resize(70 * em, 40 * dialog.fontMetrics().height());
    dialog.exec();
}

QMenu* AddHelpMenu(QMainWindow& window, std::string_view program, const HelpCaptions& captions) {
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* topics = menu->addAction(ToQString(captions.topics));
    topics->setShortcut(QKeySequence::HelpContents);
    // A window's own F1 would make an application-wide one ambiguous, and then neither would run.
    topics->setShortcutContext(Qt::WindowShortcut);
    topics->setStatusTip(QStringLiteral("Shows how to use this program"));
    // The name is copied into a string, because the view may point to text that is gone by the
    // time the command is chosen.
    QObject::connect(topics, &QAction::triggered, &window,
                     [&window, name = std::string(program)] { ShowHelpPage(&window, name); });
    if (!captions.usingHelp.empty()) {
        QAction* usingHelp = menu->addAction(ToQString(captions.usingHelp));
        usingHelp->setStatusTip(QStringLiteral("Display instructions about how to use help"));
        QObject::connect(usingHelp, &QAction::triggered, &window, [&window] { ShowHelpPage(&window, kUsingHelp); });
    }
    menu->addSeparator();
    // Made with the menu as owner but not yet shown in it: both this action and About are added
    // together below, in the order the captions ask for.
    auto* support = new QAction(ToQString(captions.support), menu);
    support->setStatusTip(QStringLiteral("Shows how to reach technical support"));
    QObject::connect(support, &QAction::triggered, &window, [&window] { CTechSupport(&window).exec(); });
    // The display name is read once, here, so it has to be set before the menu is built.
    const QString aboutCaption = captions.about.empty()
                                     ? QStringLiteral("&About %1...").arg(QApplication::applicationDisplayName())
                                     : ToQString(captions.about);
    auto* about = new QAction(aboutCaption, menu);
    about->setStatusTip(QStringLiteral("Shows the program's version"));
    QObject::connect(about, &QAction::triggered, &window, [&window] { CVerAbout(&window).exec(); });
    menu->addActions(captions.supportFirst ? QList<QAction*>{support, about} : QList<QAction*>{about, support});
    return menu;
}

void AddQuickLaunchMenu(QMainWindow& window) {
    QAction* launch = window.menuBar()->addAction(QStringLiteral("&Quick Launch"));
    launch->setStatusTip(QStringLiteral("Starts the suite's Quick Launch window"));
    QObject::connect(launch, &QAction::triggered, &window, [&window] {
        // The window is told only when the program could neither be started nor brought forward.
        if (!StartOrActivate(kMainProgram)) ReportNotStarted(window, kMainProgram);
    });
}

}  // namespace tickvane::shared
