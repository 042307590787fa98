/*
 * Ties the download, the headline store, the log and the child windows together in one main
 * window. The download reports through Host, which turns its calls into status text, repainted
 * headlines and enabled commands. Since Host::Pump handles user events in the middle of a
 * download, commands can arrive while one is running, and UpdateCommands has to be called after
 * each change that affects them. Closing is held back during a download, and the destructor
 * removes the child windows before the members they use.
 */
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

namespace tickvane::news {

using shared::ToQString;
using shared::ToStdString;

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
    // A download can run without a news browser, so there may be no list to tell.
    void HeadlineChanged(const HeadlineRecord& record) override {
        if (frame_.browser_ != nullptr) frame_.browser_->Headlines().HeadlineChanged(record);
    }
    void Ended(DownloadMode) override {}
    void Tell(std::string_view text) override { QMessageBox::information(&frame_, kCaption, ToQString(text)); }
    // Keeps the window alive during a download, so that the cancel commands can be reached.
    // Whatever handles an event here runs inside the download's own call.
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
        // The program's own messages come back to it too; acting on them would reload lists that
        // it has just changed itself.
        if (platform::IsMessageMine(message)) return;
        // A list made or removed by another program shows in the chooser at once.
        if (message.kind == platform::QORMSG_LISTCHANGED || message.kind == platform::QORMSG_RELOADTICKERS)
            FillChooser();
        // A change of data reloads the tickers only, while a change of lists has refilled the
        // chooser first, so the reload sees the list chosen there.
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
    // Opened only after the actions, bars and connections exist, since activating the child window
    // runs ShowMenus and UpdateCommands.
    if (openBrowser) ShowBrowser();
    UpdateCommands();
}

// The child windows go first: they hold the download log and the headline store, which are members.
CMainFrame::~CMainFrame() {
    // Deleting a child window activates another or none, and that signal would run ShowMenus and
    // UpdateCommands on a frame that is being taken apart.
    disconnect(mdi_, nullptr, this, nullptr);
    browser_ = nullptr;
    if (logWindow_ != nullptr) {
        // The handler of destroyed would detach the log and clear logWindow_ by itself; here that
        // is done by hand, with the log detached before its view goes, so that no line is written
        // to a deleted view.
        disconnect(logWindow_, nullptr, this, nullptr);
        log_.Attach({});
        delete logWindow_;
    }
    delete browserWindow_;
}

void CMainFrame::RunFirstSetup() {
    if (TakeFirstSetup()) Setup();
}

CMainFrame::ChildKind CMainFrame::ActiveChild() const {
    // The current child window stays the same while another program is in front, where the active
    // one would be null and the menus would vanish.
    const QMdiSubWindow* current = mdi_->currentSubWindow();
    if (current == nullptr) return ChildKind::None;
    // Only two kinds of child window are made, so one that is not the browser is the log.
    return current == browserWindow_ ? ChildKind::Browser : ChildKind::Log;
}

void CMainFrame::ShowMenus() {
    const ChildKind active = ActiveChild();
    // menus_ is indexed by the value of ChildKind, so its order must follow the enumerators.
    for (std::size_t kind = 0; kind < menus_.size(); ++kind)
        for (QAction* top : menus_[kind]) top->setVisible(kind == static_cast<std::size_t>(active));
}

// Minimised child windows in a row along the bottom of the window area.
void CMainFrame::ArrangeIcons() {
    // Two minimised windows, each 160 wide, land at x 0 and 160, with their lower edges on the
    // bottom of the area.
    int x = 0;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (!window->isMinimized()) continue;
        window->move(x, mdi_->viewport()->height() - window->height());
        x += window->width();
    }
}

void CMainFrame::FillChooser() {
    // Clearing and filling the box changes its current index several times; blocked, these steps
    // do not pass for a choice by the user.
    const QSignalBlocker blocker(chooser_);
    chooser_->clear();
    for (const std::string& name : SingleLevelLists()) chooser_->addItem(ToQString(name));
    // The match ignores case. A list that has gone falls back to the first one, and with no lists
    // at all the index stays -1 and the setting becomes empty.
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
        // Restarted for each connection, so the clock counts this one alone.
        online_.start();
        clock_->setText(QStringLiteral("00:00:00"));
        clockTimer_->start();
    } else {
        // The text is left as it is, so the length of the last connection can still be read
        // offline.
        clockTimer_->stop();
    }
}

// A steady clock, so that a connection over midnight shows its true length.
void CMainFrame::TickClock() {
    const qint64 seconds = online_.elapsed() / 1000;
    // After 3725 seconds this gives 01:02:05. Hours are not wrapped at 24.
    clock_->setText(QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60));
    // The tick also brings the commands up to date about once a second while online.
    UpdateCommands();
}

void CMainFrame::UpdateCommands() {
    const bool running = download_->IsRunning();
    // The panes' commands are the active news browser's; with the log in front they have no one to serve them.
    const bool haveBrowser = browser_ != nullptr && ActiveChild() == ChildKind::Browser;
    // Null stands for no browser in front, and the tests below then turn off everything that needs
    // a headline.
    CHeadlineListBox* headlines = haveBrowser ? &browser_->Headlines() : nullptr;
    const bool anyHeadline = headlines != nullptr && headlines->Count() > 0;
    const bool selectedHeadline = headlines != nullptr && !headlines->SelectedRows().empty();
    const std::size_t selectedTickers = haveBrowser ? browser_->Tickers().SelectedTickers().size() : 0;
    // These would change the store, its place or the settings under a running download.
    for (QAction* action : {actions_.newsPath, actions_.compact, actions_.purge, actions_.setup, actions_.chartPosting})
        action->setEnabled(!running);
    actions_.cancel->setEnabled(running);
    actions_.cancelNow->setEnabled(running);
    actions_.headlines->setEnabled(!running && selectedTickers > 0);
    actions_.articles->setEnabled(!running && anyHeadline);
    actions_.print->setEnabled(haveBrowser && browser_->Article().CanPrint());
    // Follows the print action, so that both keep to the one condition above.
    actions_.printPreview->setEnabled(actions_.print->isEnabled());
    actions_.copy->setEnabled(haveBrowser && browser_->Article().textCursor().hasSelection());
    actions_.copyToNotes->setEnabled(selectedHeadline);
    actions_.deleteHeadlines->setEnabled(selectedHeadline && !running);
    for (QAction* action : {actions_.postToCharts, actions_.find, actions_.nextArticle, actions_.previousArticle,
                            actions_.nextUnread, actions_.previousUnread})
        action->setEnabled(anyHeadline);
    // The find dialog may not exist yet, and repeating a search needs a text from it.
    actions_.findNext->setEnabled(anyHeadline && find_ != nullptr && !find_->Request().text.isEmpty());
    actions_.chartTickers->setEnabled(selectedTickers > 0);
    // Deleting works on exactly one ticker, while charts and downloads take several.
    actions_.deleteTicker->setEnabled(selectedTickers == 1 && !running);
    actions_.insertTicker->setEnabled(haveBrowser && !running);
}

void CMainFrame::ShowBrowser() {
    if (browserWindow_ != nullptr) {
        mdi_->setActiveSubWindow(browserWindow_);
        return;
    }
    // The area's child window takes over the browser, so deleting browserWindow_ in the destructor
    // deletes both.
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
        // Triggering a disabled action does nothing, so a double click obeys the same conditions
        // as the menu.
        if (!download_->IsRunning()) actions_.headlines->trigger();
    });
    connect(browser_, &CNewsBrowser::SelectionChanged, this, &CMainFrame::UpdateCommands);
    connect(&browser_->Article(), &QPlainTextEdit::selectionChanged, this, &CMainFrame::UpdateCommands);
    // 3 stands for maximised, as FollowShowCommand writes it.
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
    // The view is given the lines logged so far, so a log opened late starts with them; Attach
    // then sends it what follows.
    auto* view = new service::ui::TerminalView(log_.Lines());
    log_.Attach({[view](std::string_view text) { return view->Write(text); },
                 [view](bool shown) { view->SetCursorShown(shown); }});
    logWindow_ = mdi_->addSubWindow(view);
    // Closing really deletes this window, unlike the browser, and the handler of destroyed below
    // depends on it: it detaches the log and lets ShowLog make a new window.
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
        // Minimising says nothing about the size wanted next time, so the last normal or maximised
        // state is kept.
        if (now & Qt::WindowMinimized) return;
        settings_.childShowCommand = (now & Qt::WindowMaximized) ? 3 : 1;
    });
}

// The one news browser stays open until the program ends, whatever asks it to close.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // closing_ is set by closeEvent of the frame; until then a close request is swallowed here,
    // including one that does not come from the window's own button.
    if (watched == browserWindow_ && event->type() == QEvent::Close && !closing_) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (download_->IsRunning()) {
        // The download is still on the call stack, so the window cannot go yet. The first attempt
        // only asks for the cancel, and the wish to close is remembered if the download then
        // counts as cancelled.
        event->ignore();
        CancelDownload();
        closeAfterDownload_ = download_->IsCancelled();
        return;
    }
    // The layout must be put into the settings before they are written below.
    if (browser_ != nullptr) browser_->SaveLayout(settings_);
    closing_ = true;
    // A failed save is reported but does not keep the program open.
    if (!settings_.Save(*std::make_unique<platform::IniFile>(SettingsFile())))
        statusBar()->showMessage(QStringLiteral("The settings could not be saved."));
    database_.Close();
    QMainWindow::closeEvent(event);
}

}  // namespace tickvane::news
