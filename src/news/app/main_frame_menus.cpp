/*
 * Creates the window's commands once as QAction objects, connects them to their handlers, and
 * places the same objects in the menus and on the toolbar, so that a change to an action's state
 * shows wherever it appears. The order of calls matters: the MDI area must exist before
 * CreateActions, which connects to it, and both CreateActions and CreateToolBar must have run
 * before CreateMenus, which looks the toolbar up. Handlers that work on the news browser test
 * browser_ when they fire, because the browser can be closed at that time.
 */
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <fmt/format.h>

#include "marketdb/calendar/days.h"
#include "news/app/article_pane.h"
#include "news/app/headline_list.h"
#include "news/app/main_frame.h"
#include "news/app/main_frame_parts.h"
#include "news/app/news_browser.h"
#include "news/app/news_dialogs.h"
#include "news/engine/article_text.h"
#include "news/engine/list_stocks.h"
#include "news/engine/news_markers.h"
#include "news/engine/store_upkeep.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "service/ui/terminal_view.h"
#include "shared/controls/cqor_gauge.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/controls/cver_about.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/controls/ticker_list_box.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/program_requests.h"

// heraldo's main window: its commands, menus and toolbar.
namespace tickvane::news {

using shared::ToQString;
using shared::ToStdString;

// The four creating calls come first because the loop and the connections need finished actions.
// The loop searches the window's direct children, so an action with another parent, or one created
// later, would not have its shortcut registered here.
void CMainFrame::CreateActions() {
    CreateFileActions();
    CreateEditActions();
    CreateViewActions();
    CreateDownloadActions();
    // Shortcuts work whichever child window is active, as long as the command is enabled.
    for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!action->shortcuts().isEmpty()) addAction(action);
    ConnectFileAndEditActions();
    ConnectViewAndDownloadActions();
}

void CMainFrame::CreateFileActions() {
    actions_.newsPath = Command(this, QStringLiteral("&Set News Path..."), QStringLiteral("Set news data path"));
    actions_.compact = Command(this, QStringLiteral("&Compact Database"), QStringLiteral("Compact the news database"));
    actions_.print = Command(this, QStringLiteral("&Print..."), QStringLiteral("Print the article"), "print");
    actions_.print->setShortcut(QKeySequence::Print);
    actions_.printPreview =
        Command(this, QStringLiteral("Print Pre&view"), QStringLiteral("Show the printed article on screen"));
    actions_.printSetup =
        Command(this, QStringLiteral("P&rint Setup..."), QStringLiteral("Choose the paper and the page margins"));
    actions_.quickLaunch = Command(this, QStringLiteral("&Quick Launch Menu"),
                                   QStringLiteral("Start or Show the QOR Quick Launch Menu"), "winruv32");
    actions_.exit = Command(this, QStringLiteral("E&xit"), QStringLiteral("Closes the news program"));
    // Quit is a platform key: Qt binds it to Ctrl+Q on some systems and to nothing on Windows,
    // where this leaves the action without a shortcut and the loop in CreateActions passes it
    // over.
    actions_.exit->setShortcut(QKeySequence::Quit);
    // Created with the File commands, but CreateMenus puts it in none of its menus; CreateToolBar
    // gives it a button.
    actions_.about =
        Command(this, QStringLiteral("&About News..."), QStringLiteral("Shows the program's version"), "heraldo");
}

void CMainFrame::CreateEditActions() {
    actions_.copy = Command(this, QStringLiteral("&Copy"), QStringLiteral("Copy the selected text"), "copy");
    // setShortcuts replaces the whole list, so both keys have to be given in one call. A later
    // setShortcut would drop the pair.
    actions_.copy->setShortcuts({QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    actions_.copyToNotes =
        Command(this, QStringLiteral("Copy to &Notes"),
                QStringLiteral("Copy selected articles to the ticker symbols note file"), "chart-notes");
    actions_.postToCharts =
        Command(this, QStringLiteral("Post &to Charts"), QStringLiteral("Post headline to Charting"));
    actions_.find = Command(this, QStringLiteral("&Find..."), QStringLiteral("Find a text in the headlines"));
    actions_.find->setShortcut(QKeySequence::Find);
    actions_.findNext =
        Command(this, QStringLiteral("Find Ne&xt"), QStringLiteral("Find the next occurance of the string"));
    actions_.findNext->setShortcut(Qt::Key_F3);
    actions_.deleteHeadlines = Command(this, QStringLiteral("Delete &Headlines"),
                                       QStringLiteral("Delete the selected headlines and articles."));
    actions_.deleteHeadlines->setShortcut(QKeySequence::Delete);
    actions_.purge =
        Command(this, QStringLiteral("&Purge Old Headlines..."), QStringLiteral("Purge headlines for all tickers"));
    actions_.insertTicker =
        Command(this, QStringLiteral("&Insert Ticker..."), QStringLiteral("Insert a new ticker into the User List"));
    actions_.deleteTicker =
        Command(this, QStringLiteral("&Delete Ticker..."), QStringLiteral("Delete a ticker from the User List"));
    actions_.chartTickers =
        Command(this, QStringLiteral("Chart &Tickers"), QStringLiteral("Chart Tickers"), "plotwise");
}

// The four stepping commands share one scheme of keys: Plus goes forward, Minus goes back, and
// Shift added to either limits the step to unread articles.
void CMainFrame::CreateViewActions() {
    actions_.browser = Command(this, QStringLiteral("News &Browser"), QStringLiteral("View the news browser window"));
    actions_.log = Command(this, QStringLiteral("&Download Log"), QStringLiteral("View the download log"));
    actions_.nextArticle =
        Command(this, QStringLiteral("&Next Article"), QStringLiteral("View the next headline with an article"));
    actions_.nextArticle->setShortcut(Qt::CTRL | Qt::Key_Plus);
    actions_.previousArticle = Command(this, QStringLiteral("&Prev Article"),
                                       QStringLiteral("View the previous headline that has an article"));
    actions_.previousArticle->setShortcut(Qt::CTRL | Qt::Key_Minus);
    actions_.nextUnread =
        Command(this, QStringLiteral("Ne&xt Unread Article"), QStringLiteral("View the next unread article"));
    actions_.nextUnread->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus);
    actions_.previousUnread =
        Command(this, QStringLiteral("Pre&v Unread Article"), QStringLiteral("View the previous unread article"));
    actions_.previousUnread->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus);
    actions_.statusBar = Command(this, QStringLiteral("&Status Bar"), QStringLiteral("Show or hide the status bar"));
    actions_.statusBar->setCheckable(true);
    // Set while nothing is connected to toggled yet, so this does not touch the bar; it just makes
    // the check mark agree with a bar that starts out visible.
    actions_.statusBar->setChecked(true);
    actions_.cascade = Command(this, QStringLiteral("&Cascade"), QStringLiteral("Arrange windows so they overlap"));
    actions_.tile = Command(this, QStringLiteral("&Tile"), QStringLiteral("Arrange windows as non-overlapping tiles"));
    actions_.arrange = Command(this, QStringLiteral("&Arrange Icons"),
                               QStringLiteral("Line up the minimised windows along the bottom"));
}

void CMainFrame::CreateDownloadActions() {
    actions_.headlines = Command(this, QStringLiteral("News &Headlines..."),
                                 QStringLiteral("Download news headlines for the selected tickers"), "news-headlines");
    actions_.articles =
        Command(this, QStringLiteral("News &Articles"),
                QStringLiteral("Download news article text for the selected headlines"), "news-articles");
    actions_.cancel = Command(this, QStringLiteral("&Cancel"), QStringLiteral("Stop download"), "news-cancel");
    // Escape belongs to this action alone. cancelNow runs the same handler but gets no key,
    // because Qt treats one key on two enabled actions of a window as ambiguous and triggers
    // neither.
    actions_.cancel->setShortcut(Qt::Key_Escape);
    // The menu bar's own Cancel while no child window is open.
    actions_.cancelNow = Command(this, QStringLiteral("&Cancel!"), QStringLiteral("Stop download"));
    actions_.setup = Command(this, QStringLiteral("&Setup..."), QStringLiteral("Download Setup"));
    actions_.chartPosting =
        Command(this, QStringLiteral("&Chart Posting..."), QStringLiteral("Set Chart posting options"));
}

// The lambdas capture the window and not the browser, so browser_ is read when the command fires.
// A pointer captured here would go stale once the browser is closed and opened again.
void CMainFrame::ConnectFileAndEditActions() {
    connect(actions_.newsPath, &QAction::triggered, this, &CMainFrame::SetNewsPath);
    connect(actions_.compact, &QAction::triggered, this, &CMainFrame::Compact);
    connect(actions_.print, &QAction::triggered, this, [this] {
        if (browser_ != nullptr) browser_->Article().Print();
    });
    connect(actions_.printPreview, &QAction::triggered, this, [this] {
        if (browser_ != nullptr) browser_->Article().PrintPreview();
    });
    connect(actions_.printSetup, &QAction::triggered, this, [this] { shared::ShowPageSetup(this); });
    connect(actions_.quickLaunch, &QAction::triggered, this, [this] {
        if (!shared::StartOrActivate(kMainProgram)) shared::ReportNotStarted(*this, kMainProgram);
    });
    // Goes through QWidget::close, so the closeEvent override decides about this exit as it does
    // about the window's close button.
    connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
    connect(actions_.about, &QAction::triggered, this, [this] { shared::CVerAbout(this).exec(); });
    connect(actions_.copy, &QAction::triggered, this, [this] {
        if (browser_ != nullptr) browser_->Article().copy();
    });
    connect(actions_.copyToNotes, &QAction::triggered, this, &CMainFrame::CopyToNotes);
    connect(actions_.postToCharts, &QAction::triggered, this, &CMainFrame::PostToCharts);
    connect(actions_.find, &QAction::triggered, this, &CMainFrame::OpenFind);
    // The lambda is needed: connected directly, triggered would hand its checked flag to fromNext,
    // and that flag is false for a command that is not checkable. Find Next would then search as
    // if for the first time.
    connect(actions_.findNext, &QAction::triggered, this, [this] { FindNext(true); });
    connect(actions_.deleteHeadlines, &QAction::triggered, this, [this] {
        // Tested before the cursor is set, so this early return cannot leave the wait cursor on.
        // Override cursors form a stack, and each one set needs one restore.
        if (browser_ == nullptr) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        browser_->Headlines().DeleteSelected();
        QApplication::restoreOverrideCursor();
    });
    connect(actions_.purge, &QAction::triggered, this, &CMainFrame::Purge);
    connect(actions_.insertTicker, &QAction::triggered, this, &CMainFrame::InsertTicker);
    connect(actions_.deleteTicker, &QAction::triggered, this, &CMainFrame::DeleteTicker);
    connect(actions_.chartTickers, &QAction::triggered, this, &CMainFrame::ChartTickers);
}

void CMainFrame::ConnectViewAndDownloadActions() {
    connect(actions_.browser, &QAction::triggered, this, &CMainFrame::ShowBrowser);
    connect(actions_.log, &QAction::triggered, this, &CMainFrame::ShowLog);
    // The first argument picks the direction, the second limits the step to unread articles. The
    // four lambdas below capture step by value, because this local is gone by the time they fire.
    const auto step = [this](bool forward, bool unread) {
        if (browser_ != nullptr) (void)browser_->Headlines().StepToArticle(forward, unread);
    };
    connect(actions_.nextArticle, &QAction::triggered, this, [step] { step(true, false); });
    connect(actions_.previousArticle, &QAction::triggered, this, [step] { step(false, false); });
    connect(actions_.nextUnread, &QAction::triggered, this, [step] { step(true, true); });
    connect(actions_.previousUnread, &QAction::triggered, this, [step] { step(false, true); });
    // Uses toggled and not triggered, so the bar also follows a change of the check mark made from
    // code.
    connect(actions_.statusBar, &QAction::toggled, this, [this](bool shown) { statusBar()->setVisible(shown); });
    // mdi_ is the receiver here and in the next line, so it must already have been created.
    connect(actions_.cascade, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    connect(actions_.tile, &QAction::triggered, mdi_, &QMdiArea::tileSubWindows);
    connect(actions_.arrange, &QAction::triggered, this, &CMainFrame::ArrangeIcons);
    connect(actions_.headlines, &QAction::triggered, this, [this] {
        if (browser_ == nullptr) return;
        // Builds the semicolon-separated text that DownloadHeadlines passes to its dialog: X1 and
        // X2 selected give "X1;X2". No more than kMostDownloaded symbols go in. With nothing
        // selected the text stays empty and the dialog opens all the same, unlike charting, which
        // stops there.
        std::string tickers;
        const std::vector<std::string> selected = browser_->Tickers().SelectedTickers();
        for (std::size_t i = 0; i < selected.size() && i < kMostDownloaded; ++i)
            tickers += (tickers.empty() ? "" : ";") + selected[i];
        // Names the last symbol that was taken, at index kMostDownloaded - 1, so the user can tell
        // where the selection was cut. The download dialog follows in spite of the limit.
        if (selected.size() > kMostDownloaded)
            QMessageBox::information(this, kCaption, LimitText(kMostDownloaded, selected[kMostDownloaded - 1]));
        DownloadHeadlines(tickers);
    });
    connect(actions_.articles, &QAction::triggered, this, [this] { DownloadArticles(); });
    // The menu command, its toolbar button and the menu bar's own Cancel all end in this one
    // handler, which returns at once when no download is under way. Escape pressed at an idle
    // moment is therefore harmless.
    connect(actions_.cancel, &QAction::triggered, this, &CMainFrame::CancelDownload);
    connect(actions_.cancelNow, &QAction::triggered, this, &CMainFrame::CancelDownload);
    connect(actions_.setup, &QAction::triggered, this, &CMainFrame::Setup);
    connect(actions_.chartPosting, &QAction::triggered, this, &CMainFrame::ChartPosting);
}

// Each kind of child window brings its own menus, and the bar shows those of the active one; a menu that two kinds
// share is one menu object for each, over the same commands. Help, which the program's shell adds, stays.
void CMainFrame::CreateMenus() {
    // Builds one menu from a list in which nullptr stands for a separator. It returns the menu's
    // action, the entry that represents it in the menu bar, because menus_ keeps actions: a whole
    // menu and a plain command such as cancelNow can then sit in the same set.
    const auto menu = [this](const QString& title, std::initializer_list<QAction*> items) {
        auto* made = new QMenu(title, this);
        for (QAction* item : items) {
            if (item == nullptr)
                made->addSeparator();
            else
                made->addAction(item);
        }
        return made->menuAction();
    };
    const Actions& a = actions_;
    // The result of findChild is used without a test, so CreateToolBar has to run first. The
    // toggle action comes from Qt and shows and hides the toolbar by itself, with no handler here.
    QAction* toolbar = findChild<shared::CToolBarEx*>()->toggleViewAction();
    toolbar->setText(QStringLiteral("&Toolbar"));
    // The separator before the extra items is added just when there are some; otherwise the menu
    // would end in a separator.
    const auto view = [&](std::initializer_list<QAction*> more) {
        auto* made = new QMenu(QStringLiteral("&View"), this);
        made->addActions({a.browser, a.log});
        made->addSeparator();
        made->addActions({toolbar, a.statusBar});
        if (more.size() > 0) made->addSeparator();
        for (QAction* item : more) made->addAction(item);
        return made->menuAction();
    };
    // Each call makes a new menu object. It is called for the browser and the log, while the set
    // for no child window has nothing to arrange and goes without.
    const auto window = [&] { return menu(QStringLiteral("&Window"), {a.cascade, a.tile, a.arrange}); };
    // The enumerator is the index into menus_, so None, Browser and Log fill places 0, 1 and 2 of
    // an array of three. A further ChildKind needs a larger array and a set of its own here. This
    // set ends in cancelNow, a command placed directly in the bar.
    menus_[static_cast<std::size_t>(ChildKind::None)] = {
        menu(QStringLiteral("&File"),
             {a.newsPath, a.compact, nullptr, a.printSetup, nullptr, a.quickLaunch, nullptr, a.exit}),
        view({}), menu(QStringLiteral("&Download"), {a.headlines, a.articles, nullptr, a.setup, a.chartPosting}),
        a.cancelNow};
    // The one set with an Edit menu, article printing and the stepping commands, all of which work
    // on the browser's panes.
    menus_[static_cast<std::size_t>(ChildKind::Browser)] = {
        menu(QStringLiteral("&File"), {a.newsPath, a.compact, nullptr, a.print, a.printPreview, a.printSetup, nullptr,
                                       a.quickLaunch, nullptr, a.exit}),
        menu(QStringLiteral("&Edit"),
             {a.copy, a.copyToNotes, a.postToCharts, nullptr, a.find, a.findNext, nullptr, a.deleteHeadlines, a.purge,
              nullptr, a.insertTicker, a.deleteTicker, a.chartTickers}),
        view({a.nextArticle, a.previousArticle, a.nextUnread, a.previousUnread}),
        menu(QStringLiteral("&Download"), {a.headlines, a.articles, a.cancel, nullptr, a.setup, a.chartPosting}),
        window()};
    menus_[static_cast<std::size_t>(ChildKind::Log)] = {
        menu(QStringLiteral("&File"), {a.quickLaunch, nullptr, a.exit}), view({}),
        menu(QStringLiteral("&Download"), {a.headlines, a.articles, a.cancel, nullptr, a.setup, a.chartPosting}),
        window()};
    // All three sets go into the bar together, 4 + 5 + 4 = 13 entries, with repeated titles such
    // as File among them. ShowMenus has to follow, or they would stand side by side.
    for (const std::vector<QAction*>& set : menus_) menuBar()->addActions(QList<QAction*>(set.begin(), set.end()));
    ShowMenus();
}

void CMainFrame::CreateToolBar() {
    // The window is the parent, which is how CreateMenus finds the toolbar again. The title given
    // here is also the first text of its toggle action.
    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar->addAction(actions_.headlines);
    toolbar->addAction(actions_.articles);
    toolbar->addAction(actions_.cancel);
    toolbar->addSeparator();
    chooser_ = new QComboBox(toolbar);
    chooser_->setToolTip(QStringLiteral("The user list whose stocks the ticker pane shows"));
    chooser_->setStatusTip(chooser_->toolTip());
    chooser_->setMinimumContentsLength(kChooserLetters);
    // With this policy the width follows the minimum length set above and not the longest list
    // name, so a long name cannot stretch the toolbar.
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    toolbar->addWidget(chooser_);
    // Filled before the signal is connected. The other way round, adding the first name would
    // already change the current text, overwrite settings_.list and reload the tickers while the
    // window is still being built.
    FillChooser();
    connect(chooser_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // The name must be stored before the reload, which reads it from settings_. The signal
        // also comes when code changes the current entry, and with an empty text when the box is
        // cleared; InsertTicker turns an empty list name away.
        settings_.list = ToStdString(name);
        ReloadTickers();
    });
    toolbar->addSeparator();
    // From here on the buttons reuse the menu commands' actions, so they need no connections of
    // their own and are greyed together with the menu entries.
    toolbar->addAction(actions_.copyToNotes);
    toolbar->addSeparator();
    toolbar->addAction(actions_.copy);
    toolbar->addSeparator();
    toolbar->addAction(actions_.chartTickers);
    toolbar->addAction(actions_.quickLaunch);
    toolbar->addSeparator();
    toolbar->addAction(actions_.print);
    toolbar->addAction(actions_.about);
    addToolBar(toolbar);
}

}  // namespace tickvane::news
