#include "news/app/main_frame.h"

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

namespace tickvane::news {

namespace {

using shared::ToQString;
using shared::ToStdString;

constexpr std::string_view kMainProgram = "winruv32";
constexpr int kMostDownloaded = 100;
constexpr int kMostCharted = 12;
constexpr int kMostPosted = 100;
constexpr int kChooserLetters = 16;
const QString kCaption = QStringLiteral("QOR News");
const QColor kNewsGauge{0, 0, 128};

QAction* Command(QObject* parent, const QString& text, const QString& tip, const char* icon = nullptr) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    if (icon != nullptr) action->setIcon(shared::ProgramIcon(icon));
    return action;
}

// The news program's gauges are navy, and show 0% before they know how much there is.
void StyleGauge(shared::CGaugeProgressDlg& progress) {
    progress.Gauge().SetFill(kNewsGauge);
    progress.Gauge().SetShowsEmptyRange(true);
}

[[nodiscard]] QString LimitText(int limit, const std::string& last) {
    return QStringLiteral(
               "For this function you are limited to a maximum of %1 highlighted tickers.  The tickers "
               "after %2 will not be included.")
        .arg(limit)
        .arg(ToQString(last));
}

}  // namespace

// What the download shows of itself in this window.
class CMainFrame::Host final : public DownloadHost {
public:
    explicit Host(CMainFrame& frame) : frame_(frame) {}

    void Status(std::string_view text) override {
        if (text.empty())
            frame_.statusBar()->clearMessage();
        else
            frame_.statusBar()->showMessage(ToQString(text));
    }
    void Online(bool online) override { frame_.SetOnline(online); }
    void StateChanged() override { frame_.UpdateCommands(); }
    void HeadlineChanged(const HeadlineRecord& record) override {
        if (frame_.browser_ != nullptr) frame_.browser_->Headlines().HeadlineChanged(record);
    }
    void Ended(DownloadMode) override {}
    void Tell(std::string_view text) override { QMessageBox::information(&frame_, kCaption, ToQString(text)); }
    void Pump() override { QApplication::processEvents(); }

private:
    CMainFrame& frame_;
};

CMainFrame::CMainFrame(shared::MessageReceiver& messages, bool openBrowser)
    : settings_(NewsSettings::Load(SettingsFile())),
      host_(std::make_unique<Host>(*this)),
      download_(std::make_unique<NewsDownload>(database_, log_, *host_)),
      mdi_(new QMdiArea(this)) {
    setWindowTitle(kCaption);
    download_->SetPosting(settings_.posting);
    setCentralWidget(mdi_);
    CreateActions();
    CreateToolBar();
    CreateStatusBar();
    CreateMenus();
    connect(&messages, &shared::MessageReceiver::QORMessageReceived, this, [this](const platform::QORMessage& message) {
        if (platform::IsMessageMine(message)) return;
        // A list made or removed by another program shows in the chooser at once.
        if (message.kind == platform::QORMSG_LISTCHANGED || message.kind == platform::QORMSG_RELOADTICKERS)
            FillChooser();
        if (message.kind == platform::QORMSG_DATACHANGED || message.kind == platform::QORMSG_LISTCHANGED ||
            message.kind == platform::QORMSG_RELOADTICKERS)
            ReloadTickers();
    });
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        ShowMenus();
        UpdateCommands();
    });
    // Closing the store whenever the program goes idle writes its header, so other programs see the headlines.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { database_.CloseIfIdle(); });
    if (openBrowser) ShowBrowser();
    UpdateCommands();
}

// The child windows go first: they hold the download log and the headline store, which are members.
CMainFrame::~CMainFrame() {
    disconnect(mdi_, nullptr, this, nullptr);
    browser_ = nullptr;
    if (logWindow_ != nullptr) {
        disconnect(logWindow_, nullptr, this, nullptr);
        log_.Attach({});
        delete logWindow_;
    }
    delete browserWindow_;
}

void CMainFrame::RunFirstSetup() {
    if (TakeFirstSetup()) Setup();
}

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
    actions_.exit->setShortcut(QKeySequence::Quit);
    actions_.about =
        Command(this, QStringLiteral("&About News..."), QStringLiteral("Shows the program's version"), "heraldo");
}

void CMainFrame::CreateEditActions() {
    actions_.copy = Command(this, QStringLiteral("&Copy"), QStringLiteral("Copy the selected text"), "copy");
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
    actions_.cancel->setShortcut(Qt::Key_Escape);
    // The menu bar's own Cancel while no child window is open.
    actions_.cancelNow = Command(this, QStringLiteral("&Cancel!"), QStringLiteral("Stop download"));
    actions_.setup = Command(this, QStringLiteral("&Setup..."), QStringLiteral("Download Setup"));
    actions_.chartPosting =
        Command(this, QStringLiteral("&Chart Posting..."), QStringLiteral("Set Chart posting options"));
}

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
    connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
    connect(actions_.about, &QAction::triggered, this, [this] { shared::CVerAbout(this).exec(); });
    connect(actions_.copy, &QAction::triggered, this, [this] {
        if (browser_ != nullptr) browser_->Article().copy();
    });
    connect(actions_.copyToNotes, &QAction::triggered, this, &CMainFrame::CopyToNotes);
    connect(actions_.postToCharts, &QAction::triggered, this, &CMainFrame::PostToCharts);
    connect(actions_.find, &QAction::triggered, this, &CMainFrame::OpenFind);
    connect(actions_.findNext, &QAction::triggered, this, [this] { FindNext(true); });
    connect(actions_.deleteHeadlines, &QAction::triggered, this, [this] {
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
    const auto step = [this](bool forward, bool unread) {
        if (browser_ != nullptr) (void)browser_->Headlines().StepToArticle(forward, unread);
    };
    connect(actions_.nextArticle, &QAction::triggered, this, [step] { step(true, false); });
    connect(actions_.previousArticle, &QAction::triggered, this, [step] { step(false, false); });
    connect(actions_.nextUnread, &QAction::triggered, this, [step] { step(true, true); });
    connect(actions_.previousUnread, &QAction::triggered, this, [step] { step(false, true); });
    connect(actions_.statusBar, &QAction::toggled, this, [this](bool shown) { statusBar()->setVisible(shown); });
    connect(actions_.cascade, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    connect(actions_.tile, &QAction::triggered, mdi_, &QMdiArea::tileSubWindows);
    connect(actions_.arrange, &QAction::triggered, this, &CMainFrame::ArrangeIcons);
    connect(actions_.headlines, &QAction::triggered, this, [this] {
        if (browser_ == nullptr) return;
        std::string tickers;
        const std::vector<std::string> selected = browser_->Tickers().SelectedTickers();
        for (std::size_t i = 0; i < selected.size() && i < kMostDownloaded; ++i)
            tickers += (tickers.empty() ? "" : ";") + selected[i];
        if (selected.size() > kMostDownloaded)
            QMessageBox::information(this, kCaption, LimitText(kMostDownloaded, selected[kMostDownloaded - 1]));
        DownloadHeadlines(tickers);
    });
    connect(actions_.articles, &QAction::triggered, this, [this] { DownloadArticles(); });
    connect(actions_.cancel, &QAction::triggered, this, &CMainFrame::CancelDownload);
    connect(actions_.cancelNow, &QAction::triggered, this, &CMainFrame::CancelDownload);
    connect(actions_.setup, &QAction::triggered, this, &CMainFrame::Setup);
    connect(actions_.chartPosting, &QAction::triggered, this, &CMainFrame::ChartPosting);
}

// Each kind of child window brings its own menus, and the bar shows those of the active one; a menu that two kinds
// share is one menu object for each, over the same commands. Help, which the program's shell adds, stays.
void CMainFrame::CreateMenus() {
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
    QAction* toolbar = findChild<shared::CToolBarEx*>()->toggleViewAction();
    toolbar->setText(QStringLiteral("&Toolbar"));
    const auto view = [&](std::initializer_list<QAction*> more) {
        auto* made = new QMenu(QStringLiteral("&View"), this);
        made->addActions({a.browser, a.log});
        made->addSeparator();
        made->addActions({toolbar, a.statusBar});
        if (more.size() > 0) made->addSeparator();
        for (QAction* item : more) made->addAction(item);
        return made->menuAction();
    };
    const auto window = [&] { return menu(QStringLiteral("&Window"), {a.cascade, a.tile, a.arrange}); };
    menus_[static_cast<std::size_t>(ChildKind::None)] = {
        menu(QStringLiteral("&File"),
             {a.newsPath, a.compact, nullptr, a.printSetup, nullptr, a.quickLaunch, nullptr, a.exit}),
        view({}), menu(QStringLiteral("&Download"), {a.headlines, a.articles, nullptr, a.setup, a.chartPosting}),
        a.cancelNow};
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
    for (const std::vector<QAction*>& set : menus_) menuBar()->addActions(QList<QAction*>(set.begin(), set.end()));
    ShowMenus();
}

CMainFrame::ChildKind CMainFrame::ActiveChild() const {
    const QMdiSubWindow* current = mdi_->currentSubWindow();
    if (current == nullptr) return ChildKind::None;
    return current == browserWindow_ ? ChildKind::Browser : ChildKind::Log;
}

void CMainFrame::ShowMenus() {
    const ChildKind active = ActiveChild();
    for (std::size_t kind = 0; kind < menus_.size(); ++kind)
        for (QAction* top : menus_[kind]) top->setVisible(kind == static_cast<std::size_t>(active));
}

// Minimised child windows in a row along the bottom of the window area.
void CMainFrame::ArrangeIcons() {
    int x = 0;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (!window->isMinimized()) continue;
        window->move(x, mdi_->viewport()->height() - window->height());
        x += window->width();
    }
}

void CMainFrame::CreateToolBar() {
    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar->addAction(actions_.headlines);
    toolbar->addAction(actions_.articles);
    toolbar->addAction(actions_.cancel);
    toolbar->addSeparator();
    chooser_ = new QComboBox(toolbar);
    chooser_->setToolTip(QStringLiteral("The user list whose stocks the ticker pane shows"));
    chooser_->setStatusTip(chooser_->toolTip());
    chooser_->setMinimumContentsLength(kChooserLetters);
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    toolbar->addWidget(chooser_);
    FillChooser();
    connect(chooser_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        settings_.list = ToStdString(name);
        ReloadTickers();
    });
    toolbar->addSeparator();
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

void CMainFrame::FillChooser() {
    const QSignalBlocker blocker(chooser_);
    chooser_->clear();
    for (const std::string& name : SingleLevelLists()) chooser_->addItem(ToQString(name));
    int at = chooser_->findText(ToQString(settings_.list), Qt::MatchFixedString);
    if (at < 0 && chooser_->count() > 0) at = 0;
    chooser_->setCurrentIndex(at);
    settings_.list = at >= 0 ? ToStdString(chooser_->itemText(at)) : std::string();
}

void CMainFrame::CreateStatusBar() {
    state_ = new QLabel(QStringLiteral("OFFLINE"), this);
    clock_ = new QLabel(QStringLiteral("00:00:00"), this);
    for (QLabel* label : {state_, clock_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("OFFLINE  00")));
        statusBar()->addPermanentWidget(label);
    }
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &CMainFrame::TickClock);
}

void CMainFrame::SetOnline(bool online) {
    state_->setText(online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    if (online) {
        online_.start();
        clock_->setText(QStringLiteral("00:00:00"));
        clockTimer_->start();
    } else {
        clockTimer_->stop();
    }
}

// A steady clock, so that a connection over midnight shows its true length.
void CMainFrame::TickClock() {
    const qint64 seconds = online_.elapsed() / 1000;
    clock_->setText(QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60));
    UpdateCommands();
}

void CMainFrame::UpdateCommands() {
    const bool running = download_->IsRunning();
    // The panes' commands are the active news browser's; with the log in front they have no one to serve them.
    const bool haveBrowser = browser_ != nullptr && ActiveChild() == ChildKind::Browser;
    CHeadlineListBox* headlines = haveBrowser ? &browser_->Headlines() : nullptr;
    const bool anyHeadline = headlines != nullptr && headlines->Count() > 0;
    const bool selectedHeadline = headlines != nullptr && !headlines->SelectedRows().empty();
    const std::size_t selectedTickers = haveBrowser ? browser_->Tickers().SelectedTickers().size() : 0;
    for (QAction* action : {actions_.newsPath, actions_.compact, actions_.purge, actions_.setup, actions_.chartPosting})
        action->setEnabled(!running);
    actions_.cancel->setEnabled(running);
    actions_.cancelNow->setEnabled(running);
    actions_.headlines->setEnabled(!running && selectedTickers > 0);
    actions_.articles->setEnabled(!running && anyHeadline);
    actions_.print->setEnabled(haveBrowser && browser_->Article().CanPrint());
    actions_.printPreview->setEnabled(actions_.print->isEnabled());
    actions_.copy->setEnabled(haveBrowser && browser_->Article().textCursor().hasSelection());
    actions_.copyToNotes->setEnabled(selectedHeadline);
    actions_.deleteHeadlines->setEnabled(selectedHeadline && !running);
    for (QAction* action : {actions_.postToCharts, actions_.find, actions_.nextArticle, actions_.previousArticle,
                            actions_.nextUnread, actions_.previousUnread})
        action->setEnabled(anyHeadline);
    actions_.findNext->setEnabled(anyHeadline && find_ != nullptr && !find_->Request().text.isEmpty());
    actions_.chartTickers->setEnabled(selectedTickers > 0);
    actions_.deleteTicker->setEnabled(selectedTickers == 1 && !running);
    actions_.insertTicker->setEnabled(haveBrowser && !running);
}

void CMainFrame::ShowBrowser() {
    if (browserWindow_ != nullptr) {
        mdi_->setActiveSubWindow(browserWindow_);
        return;
    }
    browser_ = new CNewsBrowser(database_, settings_);
    browserWindow_ = mdi_->addSubWindow(browser_);
    browserWindow_->setWindowTitle(QStringLiteral("News Browser"));
    browserWindow_->setWindowIcon(shared::ProgramIcon("heraldo"));
    // The one news browser stays open until the program ends.
    browserWindow_->setWindowFlags(browserWindow_->windowFlags() & ~Qt::WindowCloseButtonHint);
    browserWindow_->installEventFilter(this);
    FollowShowCommand(browserWindow_);
    connect(browser_, &CNewsBrowser::EnterPressed, this, &CMainFrame::OnEnter);
    connect(browser_, &CNewsBrowser::TickersDoubleClicked, this, [this] {
        if (!download_->IsRunning()) actions_.headlines->trigger();
    });
    connect(browser_, &CNewsBrowser::SelectionChanged, this, &CMainFrame::UpdateCommands);
    connect(&browser_->Article(), &QPlainTextEdit::selectionChanged, this, &CMainFrame::UpdateCommands);
    if (settings_.childShowCommand == 3)
        browserWindow_->showMaximized();
    else
        browserWindow_->show();
    browser_->LoadTickers(settings_.list);
    browser_->setFocus();
}

void CMainFrame::ShowLog() {
    if (logWindow_ != nullptr) {
        mdi_->setActiveSubWindow(logWindow_);
        return;
    }
    auto* view = new service::ui::TerminalView(log_.Lines());
    log_.Attach({[view](std::string_view text) { return view->Write(text); },
                 [view](bool shown) { view->SetCursorShown(shown); }});
    logWindow_ = mdi_->addSubWindow(view);
    logWindow_->setAttribute(Qt::WA_DeleteOnClose);
    logWindow_->setWindowTitle(QStringLiteral("Download Log"));
    FollowShowCommand(logWindow_);
    connect(logWindow_, &QObject::destroyed, this, [this] {
        log_.Attach({});
        logWindow_ = nullptr;
    });
    if (settings_.childShowCommand == 3)
        logWindow_->showMaximized();
    else
        logWindow_->show();
}

// New child windows open as the user left the last one: maximised or not.
void CMainFrame::FollowShowCommand(QMdiSubWindow* window) {
    connect(window, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        if (now & Qt::WindowMinimized) return;
        settings_.childShowCommand = (now & Qt::WindowMaximized) ? 3 : 1;
    });
}

// The one news browser stays open until the program ends, whatever asks it to close.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browserWindow_ && event->type() == QEvent::Close && !closing_) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ReloadTickers() {
    if (browser_ != nullptr) browser_->LoadTickers(settings_.list);
    UpdateCommands();
}

void CMainFrame::DownloadHeadlines(const std::string& tickers) {
    if (download_->IsRunning()) return;
    const ServiceSwitch service;
    DownloadHeadlinesDialog dialog(this, settings_.list, tickers);
    if (dialog.exec() != QDialog::Accepted) return;
    download_->DownloadHeadlines(dialog.Source());
    AfterDownload();
}

// The articles of every tagged headline.
void CMainFrame::DownloadArticles() {
    if (download_->IsRunning()) return;
    download_->DownloadArticles();
    AfterDownload();
}

// Enter downloads articles, or, in the ticker pane of a ticker without headlines, headlines; nothing while a
// download runs.
void CMainFrame::OnEnter(bool fromTickers) {
    if (download_->IsRunning() || browser_ == nullptr) return;
    if (fromTickers && browser_->Headlines().Count() == 0)
        actions_.headlines->trigger();
    else
        DownloadArticles();
}

void CMainFrame::AfterDownload() {
    database_.Close();
    if (browser_ != nullptr) browser_->ReloadHeadlines();
    UpdateCommands();
    if (closeAfterDownload_) QTimer::singleShot(0, this, &QWidget::close);
}

void CMainFrame::CancelDownload() {
    const NewsDownload::Stage stage = download_->CurrentStage();
    if (stage == NewsDownload::Stage::Idle) return;
    const char* caption = stage == NewsDownload::Stage::Building     ? "Cancel Requests"
                          : stage == NewsDownload::Stage::Connecting ? "Cancel Connection"
                          : stage == NewsDownload::Stage::Connected  ? "Cancel Download"
                                                                     : nullptr;
    if (caption != nullptr) {
        QApplication::beep();
        if (QMessageBox::question(this, QString::fromLatin1(caption), QStringLiteral("Are You Sure?")) !=
            QMessageBox::Yes)
            return;
    }
    download_->Cancel();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (download_->IsRunning()) {
        event->ignore();
        CancelDownload();
        closeAfterDownload_ = download_->IsCancelled();
        return;
    }
    if (browser_ != nullptr) browser_->SaveLayout(settings_);
    closing_ = true;
    if (!settings_.Save(*std::make_unique<platform::IniFile>(SettingsFile())))
        statusBar()->showMessage(QStringLiteral("The settings could not be saved."));
    database_.Close();
    QMainWindow::closeEvent(event);
}

void CMainFrame::SetNewsPath() {
    NewsPathDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    database_.Close();
    if (!platform::SetNewsPaths(dialog.Directories())) {
        QMessageBox::warning(this, kCaption, QStringLiteral("The news path could not be stored in the profile."));
        return;
    }
    ReloadTickers();
}

void CMainFrame::Compact() {
    if (download_->IsRunning()) return;
    shared::CGaugeProgressDlg progress(this, QStringLiteral("Compacting Database"));
    StyleGauge(progress);
    setEnabled(false);
    const UpkeepResult result = CompactHeadlines(database_, progress);
    setEnabled(true);
    progress.close();
    if (result == UpkeepResult::Failed)
        QMessageBox::warning(this, kCaption, QStringLiteral("The news database could not be compacted."));
    if (browser_ != nullptr) browser_->ReloadHeadlines();
    UpdateCommands();
}

void CMainFrame::Purge() {
    if (download_->IsRunning()) return;
    static marketdb::BusinessDay chosen = marketdb::kNoDate;
    PurgeDialog dialog(this, chosen != marketdb::kNoDate ? chosen : DefaultPurgeDay(marketdb::GetDosDate()));
    if (dialog.exec() != QDialog::Accepted || dialog.Day() == marketdb::kNoDate) return;
    chosen = dialog.Day();
    UpkeepResult result = UpkeepResult::Failed;
    {
        shared::CGaugeProgressDlg progress(this, QStringLiteral("Purging Old headlines"));
        StyleGauge(progress);
        setEnabled(false);
        result = PurgeHeadlines(database_, marketdb::cfbday(chosen), progress);
        setEnabled(true);
    }
    // The panes hold records that may be gone, whatever comes next.
    if (browser_ != nullptr) browser_->ReloadHeadlines();
    if (result == UpkeepResult::Done && dialog.Compact()) Compact();
    UpdateCommands();
}

void CMainFrame::Setup() {
    if (download_->IsRunning()) return;
    SetupDialog(this).exec();
}

void CMainFrame::ChartPosting() {
    ChartPostingDialog dialog(this, settings_.posting);
    if (dialog.exec() != QDialog::Accepted) return;
    settings_.posting = dialog.Posting();
    download_->SetPosting(settings_.posting);
}

void CMainFrame::InsertTicker() {
    if (!IsSingleLevelList(settings_.list) || settings_.list.empty()) {
        QMessageBox::warning(this, kCaption, QStringLiteral("You may only add a ticker to a single level user list."));
        return;
    }
    const std::string top = TopOfList(settings_.list);
    if (top.empty()) return;
    InsertTickerDialog dialog(this, top);
    if (dialog.exec() != QDialog::Accepted) return;
    if (InsertIntoList(settings_.list, dialog.Tickers()) > 0) {
        ReloadTickers();
        platform::PostQORMessage(platform::QORMSG_LISTCHANGED, settings_.list);
    }
}

void CMainFrame::DeleteTicker() {
    if (browser_ == nullptr) return;
    const std::string ticker = browser_->Tickers().SelectedTicker();
    if (ticker.empty()) return;
    if (QMessageBox::question(
            this, kCaption,
            QStringLiteral("Remove %1 from list %2?").arg(ToQString(ticker), ToQString(settings_.list))) !=
        QMessageBox::Yes)
        return;
    const int caret = browser_->Tickers().CurrentRow();
    if (!RemoveFromList(settings_.list, ticker)) return;
    ReloadTickers();
    const int count = browser_->Tickers().TickerCount();
    if (count > 0) {
        const int rows[] = {std::min(caret, count - 1)};
        browser_->Tickers().SetCurrentRow(rows[0]);
        browser_->Tickers().SelectRows(rows);
    }
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, settings_.list);
}

void CMainFrame::ChartTickers() {
    if (browser_ == nullptr) return;
    const std::vector<std::string> selected = browser_->Tickers().SelectedTickers();
    if (selected.empty()) return;
    std::string tickers;
    for (std::size_t i = 0; i < selected.size() && i < kMostCharted; ++i)
        tickers += (tickers.empty() ? "" : ";") + selected[i];
    if (selected.size() > kMostCharted)
        QMessageBox::information(this, kCaption, LimitText(kMostCharted, selected[kMostCharted - 1]));
    if (!shared::ChartTickers(tickers)) shared::ReportNotStarted(*this, "plotwise");
}

void CMainFrame::CopyToNotes() {
    if (browser_ == nullptr) return;
    const std::vector<HeadlineRecord> selected = browser_->Headlines().CollectSelected(0);
    const HeadlineDatabase::Hold hold(database_);  // the gauge pumps events
    HeadlineStore* store = database_.Store();
    if (selected.empty() || store == nullptr) return;
    const platform::Path notes = platform::FirstLocalPath(platform::GetNotePaths());
    shared::CGaugeProgressDlg progress(this, QStringLiteral("Copy to Notes Progress"),
                                       QStringLiteral("Copying Headline:"));
    StyleGauge(progress);
    setEnabled(false);
    std::int64_t done = 0;
    for (const HeadlineRecord& record : selected) {
        progress.SetLine(1, record.headline);
        if (!AppendToNotes(*store, record, notes)) {
            QMessageBox::warning(
                this, kCaption,
                QStringLiteral("The headline could not be added to the notes of %1.").arg(ToQString(record.ticker)));
            break;
        }
        progress.SetPosition(++done, static_cast<std::int64_t>(selected.size()));
        if (progress.Canceled()) break;
    }
    setEnabled(true);
}

void CMainFrame::PostToCharts() {
    if (browser_ == nullptr) return;
    for (const HeadlineRecord& record : browser_->Headlines().CollectSelected(kMostPosted))
        (void)PostNewsMarker(record.ticker, record.Day());
}

void CMainFrame::OpenFind() {
    if (browser_ == nullptr) return;
    if (find_ == nullptr) {
        // The dialog hides when closed, and keeps what was searched for Find Next.
        find_ = new FindDialog(this, {});
        connect(find_, &FindDialog::FindNext, this, [this] {
            FindNext(findContinues_);
            findContinues_ = true;
        });
        connect(find_, &QDialog::finished, this, [this] {
            if (browser_ != nullptr) browser_->Headlines().StopFind();
            UpdateCommands();
        });
    }
    findContinues_ = false;
    find_->show();
    find_->raise();
    find_->activateWindow();
}

void CMainFrame::FindNext(bool fromNext) {
    if (browser_ == nullptr || find_ == nullptr) return;
    const FindRequest request = find_->Request();
    if (!browser_->Headlines().Find(request.text, request.down, request.matchCase, request.articles, fromNext))
        QApplication::beep();
    UpdateCommands();
}

}  // namespace tickvane::news
