/*
 * Keeps one ticker's headlines in rows_ and draws them through a cell callback, so a change to a
 * row needs only a repaint. Loading, sorting, stepping and finding end in SelectItem, which calls
 * ShowCaret; that marks the headline read and emits it for the article pane. Changes of flags go
 * through Rewrite, which updates the store first and the row after it. Row numbers hold only until
 * the next LoadTicker, which reads the rows anew.
 */
#include "news/app/headline_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "marketdb/calendar/date_text.h"
#include "news/app/headline_images.h"
#include "news/engine/article_text.h"
#include "news/engine/news_markers.h"
#include "shared/printing/qt_text.h"

namespace tickvane::news {

namespace {

using shared::ToQString;

constexpr int kTagColumn = 0;
constexpr std::size_t kColumnCount = 5;
const QColor kUnread{0, 0, 255};
const QString kEmptyText = QStringLiteral("No headlines for this ticker.\n\nPress Enter to download them.");

}  // namespace

CHeadlineListBox::CHeadlineListBox(HeadlineDatabase& database, QWidget* parent)
    : CColumnListBox(parent), database_(database) {
    SetHeaderText(QStringLiteral("Tag\t \tDate       \tTime       \tHeadline"));
    SetColumns(Columns({}));
    SetHeaderButtons(true);
    SetCellSource([this](int row, int column) { return Cell(row, column); });
    connect(this, &CColumnListBox::HeaderClicked, this,
            [this](int column) { SetSortColumn(static_cast<HeadlineColumn>(column)); });
    // Both signals are needed: the caret can move without a change of selection, and the selection
    // can change under a caret that stays. Either one can alter what CaretHeadline returns.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowCaret(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowCaret(); });
}

// The pictures of the tag and article columns stand in the middle, whatever widths were kept; without a kept width
// their columns leave half a picture's room beside it, or fit the header.
std::vector<shared::tagColumnInfo> CHeadlineListBox::Columns(const std::vector<int>& widths) const {
    const QStringList headers = QStringLiteral("Tag\t ").split(QLatin1Char('\t'));
    std::vector<shared::tagColumnInfo> columns(kColumnCount);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A missing, zero or negative width counts as not kept, so a list of widths shorter than
        // the columns does no harm.
        if (i < widths.size() && widths[i] > 0) columns[i].width = widths[i];
        // Past this line i is 0 or 1, which keeps the index into the two headers in range.
        if (i > 1) continue;
        columns[i].alignment = shared::ColumnAlignment::Centred;
        if (columns[i].width > 0) continue;
        const int picture = ImageOf(HeadlineImage::Article).deviceIndependentSize().toSize().width();
        const int header = fontMetrics().horizontalAdvance(headers[static_cast<qsizetype>(i)] + QLatin1Char('X'));
        // A picture 16 wide asks for 24; the header with one extra letter wins when it is wider,
        // as it can be with a large font.
        columns[i].width = std::max(picture * 3 / 2, header);
    }
    return columns;
}

void CHeadlineListBox::SetWidths(const std::vector<int>& widths) {
    // No kept widths leaves the columns as the constructor set them.
    if (!widths.empty()) SetColumns(Columns(widths));
}

shared::ColumnCell CHeadlineListBox::Cell(int row, int column) const {
    const HeadlineRecord& record = At(row);
    // No colour leaves the choice to the list box. The colour reaches the date, time and headline
    // cells only, as the other two hold pictures.
    const std::optional<QColor> colour = record.Has(kReadFlag) ? std::nullopt : std::optional<QColor>(kUnread);
    switch (column) {
        case kTagColumn:
            if (record.HasArticle()) return {};
            return {{}, {}, ImageOf(record.IsTagged() ? HeadlineImage::Tagged : HeadlineImage::Untagged)};
        case 1:
            if (record.HasArticle()) return {{}, {}, ImageOf(HeadlineImage::Article)};
            if (record.Has(kUnavailableFlag)) return {{}, {}, ImageOf(HeadlineImage::Unavailable)};
            return {};
        case 2:
            return {ToQString(marketdb::jdate2str(record.date)), colour};
        case 3:
            return {ToQString(marketdb::time2str(record.time)), colour};
        default:
            return {ToQString(record.headline), colour};
    }
}

void CHeadlineListBox::Sort() {
    // Being stable, the sort leaves headlines that compare equal in the order the store gave them.
    std::ranges::stable_sort(rows_, [this](const StoredHeadline& a, const StoredHeadline& b) {
        return CompareHeadlines(a.record, b.record, sortColumn_, ascending_) < 0;
    });
}

void CHeadlineListBox::LoadTicker(const std::string& ticker) {
    ticker_ = ticker;
    rows_.clear();
    // With no open store or no ticker the list is simply empty; SelectItem(-1) below then tells
    // the article pane that there is nothing to show.
    if (HeadlineStore* store = database_.Store(); store != nullptr && !ticker.empty()) rows_ = store->OfTicker(ticker);
    Sort();
    SetRowCount(Count());
    SelectItem(rows_.empty() ? -1 : 0);
    viewport()->update();
}

void CHeadlineListBox::SetSortColumn(HeadlineColumn column) {
    // A second click on the same column turns the order round, while another column starts
    // ascending. Reloading also moves the caret back to the first row.
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    LoadTicker(ticker_);
}

int CHeadlineListBox::FindItem(const HeadlineRecord& record) const {
    for (int row = 0; row < Count(); ++row)
        if (At(row).SameKey(record)) return row;
    return -1;
}

void CHeadlineListBox::SelectItem(int row) {
    {
        // Setting the row and selecting it would each run ShowCaret, the first time with caret and
        // selection out of step. With the signals held back, the single call at the end shows the
        // final state.
        const QSignalBlocker blocker(selectionModel());
        if (row >= 0 && row < Count()) {
            SetCurrentRow(row);
            const int rows[] = {row};
            SelectRows(rows);
            scrollTo(model()->index(row, 0));
        } else {
            // This drops the selection but does not move the current row, which is why
            // CaretHeadline also asks whether the caret is selected.
            clearSelection();
        }
    }
    ShowCaret();
}

std::optional<HeadlineRecord> CHeadlineListBox::CaretHeadline() const {
    const int caret = CurrentRow();
    if (caret < 0 || caret >= Count()) return std::nullopt;
    const std::vector<int> selected = SelectedRows();
    // The binary search relies on SelectedRows giving its rows in ascending order.
    if (!std::ranges::binary_search(selected, caret)) return std::nullopt;
    return At(caret);
}

void CHeadlineListBox::ShowCaret() {
    std::optional<HeadlineRecord> shown = CaretHeadline();
    if (shown) {
        // The copy is taken before MarkRead sets the read flag, so receivers of ShowHeadline get
        // the flags as they were and can tell a first showing from a later one.
        const HeadlineRecord before = *shown;
        MarkRead(CurrentRow());
        shown = before;
    }
    emit ShowHeadline(shown);
}

bool CHeadlineListBox::Rewrite(int row, const HeadlineRecord& record) {
    HeadlineStore* store = database_.Store();
    // The row changes only after the store has accepted the record, so a failed update leaves the
    // list showing what is stored.
    if (store == nullptr || !store->Update(record)) return false;
    rows_[static_cast<std::size_t>(row)].record = record;
    RowsChanged(row, row);
    return true;
}

void CHeadlineListBox::MarkRead(int row) {
    HeadlineRecord record = At(row);
    // A headline counts as read only once there is an article or the news that none is available;
    // a mere headline stays unread however often it is selected.
    if (record.Has(kReadFlag) || (!record.HasArticle() && !record.Has(kUnavailableFlag))) return;
    record.flags |= kReadFlag;
    (void)Rewrite(row, record);
}

void CHeadlineListBox::ToggleTag(int row) {
    HeadlineRecord record = At(row);
    if (record.HasArticle()) return;
    record.flags ^= kTaggedFlag;
    (void)Rewrite(row, record);
}

void CHeadlineListBox::SetTagOfSelection(bool tagged) {
    for (const int row : SelectedRows()) {
        // ToggleTag flips the flag, so rows that already have the wanted state must be left out or
        // they would lose it.
        if (At(row).HasArticle() || At(row).IsTagged() == tagged) continue;
        ToggleTag(row);
    }
}

std::vector<HeadlineRecord> CHeadlineListBox::CollectSelected(int limit) {
    std::vector<HeadlineRecord> collected;
    const std::vector<int> selected = SelectedRows();
    for (const int row : selected) {
        // With a limit of 3 and five selected rows, the fourth row brings the message, naming the
        // third, and ends the loop. The limit is above 0 here, so back() has an element to name.
        if (limit > 0 && static_cast<int>(collected.size()) == limit) {
            QMessageBox::information(this, QStringLiteral("QOR News"),
                                     QStringLiteral("For this function you are limited to a maximum of %1 highlighted "
                                                    "headlines.  The headline after \"%2\" will not be included.")
                                         .arg(limit)
                                         .arg(ToQString(collected.back().headline)));
            break;
        }
        collected.push_back(At(row));
    }
    return collected;
}

void CHeadlineListBox::DeleteSelected() {
    HeadlineStore* store = database_.Store();
    if (store == nullptr) return;
    const std::vector<int> selected = SelectedRows();
    // At still reads the old rows here, because rows_ is not touched until LoadTicker; the row
    // numbers therefore stay valid through the loop.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) (void)DeleteHeadline(*store, At(*row));
    // Taken before the reload, which puts the caret on row 0. With five rows, the caret on row 4
    // and two deleted, three remain and the caret lands on row 2.
    const int caret = std::clamp(CurrentRow(), 0, std::max(0, Count() - 1));
    LoadTicker(ticker_);
    SelectItem(Count() == 0 ? -1 : std::min(caret, Count() - 1));
}

void CHeadlineListBox::HeadlineChanged(const HeadlineRecord& record) {
    const int row = FindItem(record);
    if (row < 0) return;
    const auto caret = CaretHeadline();
    rows_[static_cast<std::size_t>(row)].record = record;
    RowsChanged(row, row);
    // Shown again only if the caret was selected, so a download does not bring up an article while
    // nothing is selected.
    if (row == CurrentRow() && caret) ShowCaret();
}

bool CHeadlineListBox::StepToArticle(bool forward, bool unreadOnly) {
    if (rows_.empty()) return false;
    std::vector<HeadlineRecord> records;
    for (const StoredHeadline& row : rows_) records.push_back(row.record);
    const int caret = std::max(0, CurrentRow());
    const std::vector<int> selected = SelectedRows();
    // The engine works on a plain list of records in the order shown, so the index it returns is
    // also a row here. It is told whether the caret is selected as well as where it is.
    const auto found = news::StepToArticle(records, static_cast<std::size_t>(caret),
                                           std::ranges::binary_search(selected, caret), forward, unreadOnly);
    if (!found) return false;
    SelectItem(static_cast<int>(*found));
    return true;
}

bool CHeadlineListBox::Find(const QString& text, bool down, bool matchCase, bool articles, bool fromNext) {
    int row = CurrentRow();
    if (row < 0 || text.isEmpty()) return false;
    const std::string needle = shared::ToStdString(text);
    // Without fromNext the caret's own row is searched first. Stepping past either end makes the
    // loop below run zero times, and the result is false.
    if (fromNext) row += down ? 1 : -1;
    stopFind_ = false;
    // A search through article files pumps events between blocks.
    const HeadlineDatabase::Hold hold(database_);
    HeadlineStore* store = database_.Store();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool found = false;
    for (; row >= 0 && row < Count() && !found && !stopFind_; row += down ? 1 : -1) {
        const HeadlineRecord& record = At(row);
        // The headline is tested first; the slower search of the article file runs only when that
        // fails, when asked for, and when the store has a path for the article.
        found = Contains(record.headline, needle, matchCase);
        if (!found && articles && store != nullptr) {
            if (const auto path = store->ArticlePath(record)) {
                // Handling events here is what lets StopFind be called during a long search.
                // Returning false then ends the file search, and the loop ends on the same flag.
                found = SearchArticleFile(*path, needle, matchCase, [this] {
                            QApplication::processEvents();
                            return !stopFind_;
                        }) == FileSearch::Found;
            }
        }
        if (found) {
            SelectItem(row);
            emit FindMatched(text);
        }
    }
    QApplication::restoreOverrideCursor();
    return found;
}

void CHeadlineListBox::keyPressEvent(QKeyEvent* event) {
    // Shift is let through so that both t and T tag; with Ctrl or Alt the key goes on to the base
    // class.
    if (event->key() == Qt::Key_T && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // The caret's state decides for the whole selection: if it is untagged, all selected rows
        // without an article become tagged, whatever they were before.
        if (const int caret = CurrentRow(); caret >= 0 && caret < Count() && !SelectedRows().empty())
            SetTagOfSelection(!At(caret).IsTagged());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EnterPressed();
        return;
    }
    CColumnListBox::keyPressEvent(event);
}

void CHeadlineListBox::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int row = RowAt(point);
    // Only a click on the check box itself tags; the rest of the cell selects, as any other.
    if (event->button() == Qt::LeftButton && row >= 0 && ImageRectAt(row, kTagColumn).contains(point)) ToggleTag(row);
    CColumnListBox::mousePressEvent(event);
}

void CHeadlineListBox::paintEvent(QPaintEvent* event) {
    CColumnListBox::paintEvent(event);
    if (!rows_.empty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // An empty list for a chosen ticker explains itself; with no ticker the text is empty and
    // nothing is drawn.
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     ticker_.empty() ? QString() : kEmptyText);
}

}  // namespace tickvane::news
