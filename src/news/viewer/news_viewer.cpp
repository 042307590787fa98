/*
 * Gathers one ticker's stored headlines for one business day and shows them in a dialog with a
 * list above and the chosen article below. HeadlinesOnDay reads and sorts the records once, in the
 * constructor, and the dialog then works from that copy. Moving the list's current row calls Show,
 * which loads the article file or explains in its place why there is no text. The row number is
 * the index into the headlines, so list and vector have to stay the same length.
 */
#include "news/viewer/news_viewer.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "marketdb/calendar/date_text.h"
#include "news/engine/article_text.h"
#include "news/engine/headline_order.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/column_list_box.h"
#include "shared/printing/qt_text.h"

namespace tickvane::news {

namespace {

using shared::ToQString;

// The minimum size in average letters and text lines: at 7 pixels a letter and 15 a line, 630 by
// 450 pixels.
constexpr int kWidthInLetters = 90;
constexpr int kHeightInLines = 30;

}  // namespace

std::vector<StoredHeadline> HeadlinesOnDay(const platform::Path& newsDirectory, const std::string& symbol,
                                           marketdb::BusinessDay day) {
    // A missing table and a store that does not open both give an empty list, so a caller cannot
    // tell either from a day without news.
    if (newsDirectory.empty() || !platform::QOR_Access(platform::ResolveName(newsDirectory, "hdlines.vdf"))) return {};
    const std::unique_ptr<HeadlineStore> store = HeadlineStore::Open(newsDirectory);
    if (!store) return {};
    std::vector<StoredHeadline> found = store->OfTicker(symbol);
    std::erase_if(found, [day](const StoredHeadline& stored) { return stored.record.Day() != day; });
    // The sort is stable, so headlines that compare equal keep the order in which OfTicker
    // returned them.
    std::ranges::stable_sort(found, [](const StoredHeadline& a, const StoredHeadline& b) {
        return CompareHeadlines(a.record, b.record, HeadlineColumn::Date, true) < 0;
    });
    return found;
}

CNewsViewerDlg::CNewsViewerDlg(QWidget* parent, const std::string& symbol, marketdb::BusinessDay day)
    : QDialog(parent),
      directory_(platform::FirstLocalPath(platform::GetNewsPaths())),
      article_(new QPlainTextEdit(this)) {
    // Filled here and not in the initializer list: headlines_ is declared before directory_, so
    // its initializer would run while directory_ was still unconstructed.
    headlines_ = HeadlinesOnDay(directory_, symbol, day);
    setWindowTitle(QStringLiteral("News for %1 on %2").arg(ToQString(symbol), ToQString(marketdb::bdate2str(day))));
    auto* list = new shared::CColumnListBox(this);
    list->SetHeaderText(QStringLiteral("Date       \tTime       \tHeadline"));
    // Cells are read from headlines_ on demand and without a bounds check, so the vector must not
    // shrink while the list holds its row count.
    list->SetCellSource([this](int row, int column) -> shared::ColumnCell {
        const HeadlineRecord& record = headlines_[static_cast<std::size_t>(row)].record;
        switch (column) {
            case 0:
                return {ToQString(marketdb::jdate2str(record.date)), std::nullopt};
            case 1:
                return {ToQString(marketdb::time2str(record.time)), std::nullopt};
            default:
                return {ToQString(record.headline), std::nullopt};
        }
    });
    list->SetRowCount(HeadlineCount());
    article_->setReadOnly(true);
    article_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    article_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(list);
    splitter->addWidget(article_);
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in Qt, so the button box reports it through rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    if (headlines_.empty()) {
        layout->addWidget(new QLabel(QStringLiteral("No headline of %1 is stored for this day. The news program "
                                                    "downloads them.")
                                         .arg(ToQString(symbol)),
                                     this));
    }
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);
    // Each of the first two columns fits a sample text plus two letters X; the headline column
    // alone is as wide as the dialog's minimum width.
    const QFontMetrics metrics = fontMetrics();
    const int pad = 2 * metrics.horizontalAdvance(QLatin1Char('X'));
    const int widths[] = {metrics.horizontalAdvance(QStringLiteral("00/00/00")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("00:00:00")) + pad,
                          metrics.averageCharWidth() * kWidthInLetters};
    list->SetColumnWidths(widths);
    setMinimumSize(metrics.averageCharWidth() * kWidthInLetters, metrics.lineSpacing() * kHeightInLines);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, list] { Show(list->CurrentRow()); });
    // Show is called directly as well, so the first article appears even if setting the row sends
    // no currentChanged. An empty list skips this and leaves the article pane blank.
    if (!headlines_.empty()) {
        list->SetCurrentRow(0);
        const int rows[] = {0};
        list->SelectRows(rows);
        Show(0);
    }
    list->setFocus();
    shared::CentreOnOwner(*this, parent);
}

CNewsViewerDlg::~CNewsViewerDlg() = default;

// Returns whatever the pane holds, which can be one of Show's notices instead of an article.
QString CNewsViewerDlg::ArticleText() const {
    return article_->toPlainText();
}

void CNewsViewerDlg::Show(int row) {
    // Row -1, Qt's usual value for no current row, ends here before it could be used as an index.
    if (row < 0 || row >= HeadlineCount()) {
        article_->clear();
        return;
    }
    const HeadlineRecord& record = headlines_[static_cast<std::size_t>(row)].record;
    if (!record.HasArticle()) {
        article_->setPlainText(
            record.Has(kUnavailableFlag)
                ? QStringLiteral("The article text for this headline is unavailable for downloading.")
                : QStringLiteral("The article of this headline has not been downloaded."));
        return;
    }
    // The name comes from the stored record, so its form is checked before it is joined to the
    // news directory. A name that fails is not looked up, and a default LoadedArticle takes its
    // place.
    const LoadedArticle loaded = IsArticleFileName(record.articleFile)
                                     ? LoadArticle(platform::ResolveName(directory_, record.articleFile))
                                     : LoadedArticle{};
    // Any outcome other than Loaded or TooLarge ends in the message that names the file.
    article_->setPlainText(
        loaded.outcome == LoadedArticle::Outcome::Loaded ? ToQString(loaded.text)
        : loaded.outcome == LoadedArticle::Outcome::TooLarge
            ? ToQString(kArticleTooLarge)
            : QStringLiteral("The article file %1 cannot be read.").arg(ToQString(record.articleFile)));
}

// Returns only when the dialog is closed; the dialog and its headlines are destroyed with this
// call.
void ShowNewsForTicker(QWidget* parent, const std::string& symbol, marketdb::BusinessDay day) {
    CNewsViewerDlg dialog(parent, symbol, day);
    dialog.exec();
}

}  // namespace tickvane::news
