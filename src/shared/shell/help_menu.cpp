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

QString HelpResource(std::string_view program) {
    return QStringLiteral(":/help/%1.html").arg(ToQString(program));
}

}  // namespace

void ShowHelpPage(QWidget* parent, std::string_view program) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("%1 Help").arg(QApplication::applicationDisplayName()));
    auto* browser = new QTextBrowser(&dialog);
    browser->setOpenExternalLinks(true);
    QFile page(HelpResource(program));
    if (page.open(QIODevice::ReadOnly)) {
        browser->setHtml(QString::fromUtf8(page.readAll()));
    } else {
        browser->setPlainText(QStringLiteral("No help page was installed for this program."));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    const int em = dialog.fontMetrics().averageCharWidth();
    dialog.resize(70 * em, 40 * dialog.fontMetrics().height());
    dialog.exec();
}

QMenu* AddHelpMenu(QMainWindow& window, std::string_view program, const HelpCaptions& captions) {
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents = menu->addAction(QStringLiteral("&Contents"));
    contents->setShortcut(QKeySequence::HelpContents);
    // A window's own F1 would make an application-wide one ambiguous, and then neither would run.
    contents->setShortcutContext(Qt::WindowShortcut);
    contents->setStatusTip(QStringLiteral("Shows how to use this program"));
    QObject::connect(contents, &QAction::triggered, &window,
                     [&window, name = std::string(program)] { ShowHelpPage(&window, name); });
    QAction* support = menu->addAction(ToQString(captions.support));
    support->setStatusTip(QStringLiteral("Shows how to reach technical support"));
    QObject::connect(support, &QAction::triggered, &window, [&window] { CTechSupport(&window).exec(); });
    menu->addSeparator();
    const QString aboutCaption = captions.about.empty()
                                     ? QStringLiteral("&About %1...").arg(QApplication::applicationDisplayName())
                                     : ToQString(captions.about);
    QAction* about = menu->addAction(aboutCaption);
    about->setStatusTip(QStringLiteral("Shows the program's version"));
    QObject::connect(about, &QAction::triggered, &window, [&window] { CVerAbout(&window).exec(); });
    return menu;
}

void AddQuickLaunchMenu(QMainWindow& window) {
    QAction* launch = window.menuBar()->addAction(QStringLiteral("&Quick Launch"));
    launch->setStatusTip(QStringLiteral("Starts the suite's Quick Launch window"));
    QObject::connect(launch, &QAction::triggered, &window, [&window] {
        if (!StartOrActivate(kMainProgram)) ReportNotStarted(window, kMainProgram);
    });
}

}  // namespace tickvane::shared
