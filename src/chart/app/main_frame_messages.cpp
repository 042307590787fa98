/*
 * Receives what other programs send to the window: suite messages, copy-data records and tickers
 * on the clipboard. Work that must follow earlier chart requests is put in requests_, and a zero
 * timer calls ProcessRequests once control is back in the event loop. Such work looks up the
 * charts when it runs, not when the message arrives. ReadChartCopyData and WriteChartCopyData are
 * the two ends of one record of fixed size and must agree on its offsets.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>

#include "chart/app/main_frame.h"
#include "marketdb/calendar/date_text.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/token_list.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;

namespace {

constexpr std::size_t kCommandOffset = 0;
// The show value and the ticker begin at the same byte, so a record carries one or the other, and
// its command tells which.
constexpr std::size_t kShowOffset = 4;
constexpr std::size_t kTickerOffset = 4;

}  // namespace

// Fills both fields whatever the command is, so a caller may use only the one that belongs to it.
ChartCopyData ReadChartCopyData(std::string_view bytes) {
    std::array<std::byte, kCopyDataSize> record{};
    // Copies no more than the record holds. Longer input is cut, and shorter input leaves zeros
    // behind it, so the loads below stay within the record.
    std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), record.size()));
    ChartCopyData data;
    data.command = platform::Load<std::int32_t>(record, kCommandOffset);
    data.show = platform::Load<std::int32_t>(record, kShowOffset);
    data.ticker = platform::LoadText(record, kTickerOffset, kCopyDataSize - kTickerOffset);
    return data;
}

std::string WriteChartCopyData(const ChartCopyData& data) {
    std::array<std::byte, kCopyDataSize> record{};
    platform::Store<std::int32_t>(record, kCommandOffset, data.command);
    // The ticker's room leaves out the last byte of the zeroed record, which so remains as the end
    // of the text.
    if (data.command == kShowCommand)
        platform::Store<std::int32_t>(record, kShowOffset, data.show);
    else
        platform::StoreText(record, kTickerOffset, kCopyDataSize - kTickerOffset - 1, data.ticker);
    return std::string(platform::AsText(record));
}

void CMainFrame::OnQORMessage(const platform::QORMessage& message) {
    if (platform::IsMessageMine(message)) return;
    const std::string& text = message.text;
    switch (message.kind) {
        case platform::QORMSG_DATACHANGED:
            OnDataChanged(text);
            break;
        case platform::QORMSG_SHOWTICKER:
            // False asks for no new windows, where the recent tickers menu passes true.
            RequestCharts(text, false);
            break;
        case platform::QORMSG_LISTCHANGED:
            OnListChanged(text);
            break;
        case platform::QORMSG_EXPLORELIST: {
            const auto tokens = platform::qortok(text);
            // Only the first word counts. It names a list file, so a name unfit for a file is
            // ignored.
            if (!tokens.empty() && platform::IsSafeFileName(tokens.front())) {
                program_.Settings().exploreList = tokens.front();
                explore_->ExploreListChanged();
            }
            break;
        }
        case platform::QORMSG_SETDATE: {
            const BusinessDay day = marketdb::str2bdate(text);
            // A text that gives no date is dropped before anything is queued.
            if (day == marketdb::kNoDate) break;
            // After any chart request that came before it.
            requests_.push_back({.after = [this, day] {
                // The charts are listed when the request runs, so those opened by earlier requests
                // move as well.
                for (ChartWindow* chart : Charts()) chart->View().GoToDate(day);
            }});
            QTimer::singleShot(0, this, &CMainFrame::ProcessRequests);
            break;
        }
        default:
            break;
    }
}

// An empty text reloads every database chart and leaves the active one in front. The lambda holds
// a copy of the text, since the message is gone when it runs.
void CMainFrame::OnDataChanged(const std::string& text) {
    const auto reload = [this, text] {
        if (text.empty()) {
            for (ChartWindow* chart : Charts())
                if (IsDatabaseChart(*chart) && chart->View().Reload(program_.Period())) chart->View().ShowLastBar();
        }
        // Each chart of a named ticker comes forward in turn, ending on its new last bar.
        for (const std::string& ticker : TickerList(text)) {
            ChartWindow* chart = FindChart(ticker);
            // A ticker without a chart is passed over; changed data does not open one.
            if (chart == nullptr) continue;
            if (chart->View().Reload(program_.Period())) chart->View().ShowLastBar();
            Activate(*chart);
            AttachPanel(chart);
        }
        UpdateCommands();
    };
    requests_.push_back({.after = reload});
    QTimer::singleShot(0, this, &CMainFrame::ProcessRequests);
}

// Follows a list that was changed or deleted. A deleted one, whose .lis file is not found, is also
// cleared from the settings.
void CMainFrame::OnListChanged(const std::string& text) {
    const auto tokens = platform::qortok(text);
    if (tokens.empty() || !platform::IsSafeFileName(tokens.front())) return;
    const std::string& name = tokens.front();
    const bool missing = !platform::QOR_Access(platform::ResolveName(platform::GetProjectPath(), name + ".lis"));
    ChartSettings& s = program_.Settings();
    // Names are compared by their chart keys, so two spellings with the same key count as one
    // list.
    const auto same = [](const std::string& a, const std::string& b) { return ChartKey(a) == ChartKey(b); };
    const bool explore = same(name, s.exploreList);
    const bool tag = same(name, s.tagList);
    if (explore && missing) s.exploreList.clear();
    if (tag) s.tagList = missing ? std::string() : name;
    UpdatePanes();
    // Any other list leaves the tree as the user opened it.
    if (explore)
        explore_->ExploreListChanged();
    else if (tag)
        explore_->TagListChanged();
}

void CMainFrame::OnCopyData(const std::string& bytes) {
    const ChartCopyData data = ReadChartCopyData(bytes);
    switch (data.command) {
        case kQuitCommand:
            // Quits from the event loop, after this handler has returned.
            QTimer::singleShot(0, qApp, &QApplication::quit);
            break;
        case kShowCommand:
            // A value without a line here, such as 2, leaves the window as it is.
            if (data.show == 0) hide();
            if (data.show == 1) showMinimized();
            if (data.show == 3) showNormal();
            if (data.show == 4) show();
            break;
        case kChartTickerCommand:
            // A ticker that already has a chart is left alone and not brought forward.
            if (FindChart(data.ticker) == nullptr) OpenTickers(data.ticker);
            break;
        case kOverlayTickerCommand:
            OnOverlayTicker(data.ticker);
            break;
        default:
            break;
    }
}

void CMainFrame::OnOverlayTicker(const std::string& text) {
    // After any chart request that came before it, and on the chart that is active then.
    requests_.push_back({.after = [this, text] {
        HistoricalCommands* chart = HistoricalOf(ActiveChart());
        // With no historical chart to lay the ticker over, the text is charted in its own right.
        if (chart == nullptr) return OpenTickers(text);
        const ParsedTickers parsed = ParseTickerList(text);
        if (!parsed.refused.empty()) Tell(RefusedTickersMessage(parsed.refused));
        if (parsed.tickers.empty()) return;
        program_.Settings().overlay.ticker = parsed.tickers.front();  // the default of new charts
        // Starts from the chart's present look, so that only the ticker changes. Of several
        // tickers the first accepted one is used.
        OverlaySettings look = chart->OverlayLook();
        look.ticker = parsed.tickers.front();
        chart->ApplyOverlay(look);
        UpdateCommands();
    }});
    QTimer::singleShot(0, this, &CMainFrame::ProcessRequests);
}

// Takes the first format of kTickerFormats that the clipboard holds. Clearing the clipboard ends
// the life of the mime data, so the text is copied before and the loop is left right after.
void CMainFrame::OnClipboardChanged() {
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* mime = clipboard->mimeData();
    if (mime == nullptr) return;
    for (const auto& [format, type] : kTickerFormats) {
        const QString name = ToQString(format);
        if (!mime->hasFormat(name)) continue;
        // The whole list: a list cut short would chart the half of a symbol.
        const std::string text = mime->data(name).toStdString();
        // The request is consumed, so the same text is not charted twice.
        clipboard->clear();
        // Ends the text at its first zero byte. Without one, find gives npos and substr keeps the
        // whole text.
        OpenTickers(text.substr(0, text.find('\0')), type);
        return;
    }
}

}  // namespace tickvane::chart
