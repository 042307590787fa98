/*
 * Carries out the window's commands: a handler typically asks through a modal dialog, works on the
 * headline database, the ticker list or the downloader, and then brings the panes and the command
 * states up to date. The news browser can be closed, so browser_ is tested before it is used.
 * settings_.list names the list that the ticker commands read and change. Both downloads, Compact,
 * Purge and Setup return at once while a download is running, so they cannot overlap it.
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

// heraldo's main window: the downloads, the File commands, the tickers, the notes and Find.
namespace tickvane::news {

using shared::ToQString;
using shared::ToStdString;

// Loads whatever settings_.list names at this moment, so a caller that switches lists has to store
// the new name first. Without a browser just the command states are refreshed.
void CMainFrame::ReloadTickers() {
    if (browser_ != nullptr) browser_->LoadTickers(settings_.list);
    UpdateCommands();
}

void CMainFrame::DownloadHeadlines(const std::string& tickers) {
    if (download_->IsRunning()) return;
    // Lives until the function returns, and so spans the dialog, the download and the refresh
    // after it.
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

// Shared end of both downloads. The database is closed before the panes reload, so the reload does
// not go on with the store as it was open during the download.
void CMainFrame::AfterDownload() {
    database_.Close();
    if (browser_ != nullptr) browser_->ReloadHeadlines();
    UpdateCommands();
    // The zero timer puts the close off until control is back in the event loop. Closing right
    // here would run while the download handler, with its dialog still on the stack, has yet to
    // return.
    if (closeAfterDownload_) QTimer::singleShot(0, this, &QWidget::close);
}

void CMainFrame::CancelDownload() {
    const NewsDownload::Stage stage = download_->CurrentStage();
    if (stage == NewsDownload::Stage::Idle) return;
    // A stage not listed here leaves the caption null, and the download is then cancelled without
    // a question.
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

void CMainFrame::SetNewsPath() {
    NewsPathDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Closed before the paths change, so that the store of the old directories is not kept open
    // under the new setting. If storing the path fails, the tickers are not reloaded.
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
    // The gauge handles events while it runs, so the window is disabled to keep the user from
    // starting another command in the middle of the work.
    setEnabled(false);
    const UpkeepResult result = CompactHeadlines(database_, progress);
    setEnabled(true);
    progress.close();
    // Just a failure is reported; other results pass silently, and the panes are reloaded in
    // either case.
    if (result == UpkeepResult::Failed)
        QMessageBox::warning(this, kCaption, QStringLiteral("The news database could not be compacted."));
    if (browser_ != nullptr) browser_->ReloadHeadlines();
    UpdateCommands();
}

void CMainFrame::Purge() {
    if (download_->IsRunning()) return;
    // Remembers the last accepted day for as long as the program runs. The first call finds
    // kNoDate and proposes the default day reckoned from today; a later call proposes the day
    // accepted before, even if that purge failed.
    static marketdb::BusinessDay chosen = marketdb::kNoDate;
    PurgeDialog dialog(this, chosen != marketdb::kNoDate ? chosen : DefaultPurgeDay(marketdb::GetDosDate()));
    if (dialog.exec() != QDialog::Accepted || dialog.Day() == marketdb::kNoDate) return;
    chosen = dialog.Day();
    UpkeepResult result = UpkeepResult::Failed;
    {
        // The inner block destroys this gauge before Compact, further down, opens its own.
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
    // settings_.posting fills the dialog the next time it opens; the downloader has to be told
    // separately.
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
    // With nothing inserted the list is unchanged, so there is neither a reload nor a message.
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
    // Read before the reload, which fills the pane anew.
    const int caret = browser_->Tickers().CurrentRow();
    if (!RemoveFromList(settings_.list, ticker)) return;
    ReloadTickers();
    const int count = browser_->Tickers().TickerCount();
    if (count > 0) {
        // Keeps the caret where it was, or on the new last row. With five tickers and the caret on
        // row 4, four remain and min(4, 3) gives row 3; with the caret on row 1 it stays there, on
        // the ticker that followed the removed one.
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
    // Joins the first kMostCharted symbols with semicolons, so X1, X2 and X3 become "X1;X2;X3".
    // The rest are dropped, and the message below names the last one taken.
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
    // This pointer is used through the whole loop, so the hold must be taken before it and last as
    // long.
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
        // Counts finished records: the first of four moves the gauge to 1 of 4. Cancel is looked
        // at between records, and what has been copied by then stays in the notes.
        progress.SetPosition(++done, static_cast<std::int64_t>(selected.size()));
        if (progress.Canceled()) break;
    }
    // Both breaks lead here. A return from inside the loop would leave the window disabled.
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
        // Connected once, together with the creation of the dialog; connecting at each opening
        // would run several searches for one press. The first press passes false and later ones
        // true.
        connect(find_, &FindDialog::FindNext, this, [this] {
            FindNext(findContinues_);
            findContinues_ = true;
        });
        connect(find_, &QDialog::finished, this, [this] {
            if (browser_ != nullptr) browser_->Headlines().StopFind();
            UpdateCommands();
        });
    }
    // Reset at each opening, even if the dialog is already on screen, so the next search counts as
    // a first one.
    findContinues_ = false;
    find_->show();
    find_->raise();
    find_->activateWindow();
}

// Does nothing until Find has been opened once, since the request is read from the dialog, which
// may be hidden by then.
void CMainFrame::FindNext(bool fromNext) {
    if (browser_ == nullptr || find_ == nullptr) return;
    const FindRequest request = find_->Request();
    if (!browser_->Headlines().Find(request.text, request.down, request.matchCase, request.articles, fromNext))
        QApplication::beep();
    UpdateCommands();
}

}  // namespace tickvane::news
