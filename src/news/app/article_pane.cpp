/*
 * Shows the article of a chosen headline as read-only text, searches it and prints it.
 * ShowHeadline sets the state that the caption, the search and the printing rely on. For paper,
 * ArticlePages gets its own copy of the text: Begin breaks it into pages, then PaintPage draws one
 * page per call and tells whether another follows, so Begin must run first and with the same page
 * size.
 */
#include "news/app/article_pane.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QTextBlock>

#include "news/engine/article_text.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"

namespace tickvane::news {

namespace {

using shared::ToQString;

constexpr int kSideMarginChars = 10;
constexpr int kTabWidth = 8;
constexpr int kPrintPointSize = 10;

[[nodiscard]] QFont ArticleFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

// A line's tabs as blanks up to the next multiple of eight.
[[nodiscard]] QString Expanded(std::string_view line) {
    // For "ab", a tab and "c", the tab becomes six blanks and "c" lands in column 8. Begin
    // measures and PaintPage draws through this function, so that line breaks match what is
    // painted.
    QString text;
    for (const QChar c : ToQString(line)) {
        if (c == QLatin1Char('\t')) {
            text += QString(kTabWidth - text.size() % kTabWidth, QLatin1Char(' '));
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

CArticleView::CArticleView(HeadlineDatabase& database, QWidget* parent) : QPlainTextEdit(parent), database_(database) {
    setReadOnly(true);
    setFont(ArticleFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The distance is in pixels and measured with the font just set, so this has to follow
    // setFont.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * kTabWidth);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Nothing can be connected to the signal this emits yet, so an owner that needs the first
    // caption has to call Caption.
    ShowHeadline(std::nullopt);
}

QString CArticleView::Caption() const {
    return shown_ ? QStringLiteral("News: %1").arg(ToQString(shown_->headline)) : QStringLiteral("News");
}

void CArticleView::ShowHeadline(const std::optional<HeadlineRecord>& record) {
    shown_ = record;
    // Cleared before any loading, so that a failed load does not leave the earlier article under
    // the new headline.
    article_.clear();
    loaded_ = false;
    setPlainText({});
    if (!record) {
        setPlainText(ToQString(kNoHeadlinePrompt));
    } else if (!record->HasArticle()) {
        setPlainText(ToQString(record->Has(kUnavailableFlag) ? kUnavailableText : kNoArticlePrompt));
    } else {
        HeadlineStore* store = database_.Store();
        // The store can be null, and then no path is asked for; the warning below names the
        // record's articleFile instead.
        const auto path = store != nullptr ? store->ArticlePath(*record) : std::nullopt;
        const LoadedArticle loaded = path ? LoadArticle(*path) : LoadedArticle{};
        if (loaded.outcome == LoadedArticle::Outcome::Loaded) {
            article_ = loaded.text;
            loaded_ = true;
            setPlainText(ToQString(article_));
        } else {
            const QString shownPath = path ? ToQString(path->string()) : ToQString(record->articleFile);
            QMessageBox::warning(this, QStringLiteral("QOR News"),
                                 loaded.outcome == LoadedArticle::Outcome::TooLarge
                                     ? ToQString(kArticleTooLarge)
                                     : QStringLiteral("Failed to open document.\n%1").arg(shownPath));
        }
    }
    // Sent for every outcome, once the state is settled. After a failed load it waits until the
    // user has closed the warning.
    emit CaptionChanged(Caption());
}

bool CArticleView::FindText(const QString& text, bool matchCase) {
    // Prompts shown in place of an article are not searched, since loaded_ is true only for a
    // loaded one.
    if (!loaded_ || text.isEmpty()) return false;
    const QString all = toPlainText();
    const QTextCursor cursor = textCursor();
    const std::string utf8 = shared::ToStdString(all);
    // Qt's cursor counts UTF-16 units, FindInArticle bytes of UTF-8. In "é10" the position 1 is
    // byte 2; a match at byte 2 is turned back into position 1 below.
    const auto toByte = [&](int at) { return static_cast<std::size_t>(all.left(at).toUtf8().size()); };
    const auto found = FindInArticle(utf8, shared::ToStdString(text), toByte(cursor.selectionStart()),
                                     toByte(cursor.selectionEnd()), matchCase);
    if (!found) return false;
    const int start = static_cast<int>(ToQString(std::string_view(utf8).substr(0, *found)).size());
    QTextCursor selection(document());
    selection.setPosition(start);
    // The first setPosition places the anchor, this one moves only the cursor, so the match
    // becomes the selection, whose ends the next search starts from.
    selection.setPosition(start + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    setTextCursor(selection);
    ensureCursorVisible();
    return true;
}

void CArticleView::Print() {
    // The next line dereferences shown_, so CanPrint must not be true without a headline.
    if (!CanPrint()) return;
    ArticlePages pages(*shown_, article_);
    (void)shared::PrintWithDialog(this, "News article", pages);
}

void CArticleView::PrintPreview() {
    if (!CanPrint()) return;
    ArticlePages pages(*shown_, article_);
    shared::PreviewWithDialog(this, "News article", pages);
}

void CArticleView::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the one on the keypad. Both keys end here and do not reach the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EnterPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

ArticlePages::ArticlePages(const HeadlineRecord& headline, std::string text)
    : headline_(headline), text_(std::move(text)) {}

void ArticlePages::Begin(QPainter& painter, const QRectF& page) {
    QFont font = ArticleFont();
    font.setPointSize(kPrintPointSize);
    painter.setFont(font);
    // Measured for the painter's device, whose resolution can differ from the screen's. PaintPage
    // measures the same way, and the two must agree on line height and margins.
    const QFontMetricsF metrics(font, painter.device());
    const qreal h = metrics.height();
    const qreal width = page.width() - 2 * kSideMarginChars * metrics.averageCharWidth();
    // Header, rule and a line's gap above the body; the page number's band below it.
    const qreal body = page.height() - 6 * h - (h + h / 4) - h;
    // With a line height of 10 and a page height of 800, the body is 717.5 high and takes 71
    // lines. At least one line is laid out even on a tiny page.
    const int lines = std::max(1, static_cast<int>(body / h));
    const auto fits = [&](std::string_view line) {
        std::size_t count = line.size();
        while (count > 0 && metrics.horizontalAdvance(Expanded(line.substr(0, count))) > width) --count;
        return count;
    };
    pages_.clear();
    for (const PrintedPage& laid : LayOutPages(text_, lines, fits)) {
        std::vector<std::pair<std::size_t, std::size_t>> page_lines;
        // Pages hold positions in text_, not copies, so text_ must not change between Begin and
        // the last PaintPage.
        for (const PrintedLine& line : laid) page_lines.emplace_back(line.start, line.length);
        pages_.push_back(std::move(page_lines));
    }
    // An empty article still prints one page, with its header and number.
    if (pages_.empty()) pages_.emplace_back();
}

bool ArticlePages::PaintPage(QPainter& painter, const QRectF& page, int index) {
    // Also covers a call before Begin, when there are no pages.
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return false;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal h = metrics.height();
    const QRectF margins = page.adjusted(kSideMarginChars * metrics.averageCharWidth(), 3 * h,
                                         -kSideMarginChars * metrics.averageCharWidth(), -3 * h);
    painter.setPen(Qt::black);
    // The header keeps to its one line above the rule: a headline too long for the margins ends in an ellipsis.
    const QString header = metrics.elidedText(ToQString(HeadlineHeader(headline_)), Qt::ElideRight, margins.width());
    painter.drawText(QPointF(margins.left(), margins.top() + metrics.ascent()), header);
    const qreal rule = margins.top() + h + h / 4;
    painter.drawLine(QPointF(margins.left(), rule), QPointF(margins.right(), rule));
    qreal y = rule + h;
    // The clip keeps the body out of the margins. It must be undone before the page number is
    // drawn, which lies below the clipped area.
    painter.save();
    painter.setClipRect(QRectF(margins.left(), y, margins.width(), margins.bottom() - y));
    for (const auto& [start, length] : pages_[static_cast<std::size_t>(index)]) {
        painter.drawText(QPointF(margins.left(), y + metrics.ascent()),
                         Expanded(std::string_view(text_).substr(start, length)));
        y += h;
    }
    painter.restore();
    const QRectF band(margins.left(), margins.bottom() + 2 * h - 2 * h, margins.width(), h);
    // Two line heights below the bottom margin, in the last line of the page. The index counts
    // from 0, the printed number from 1.
    painter.drawText(band.translated(0, 2 * h), Qt::AlignCenter | Qt::TextDontClip,
                     QStringLiteral("Page: %1").arg(index + 1));
    return static_cast<std::size_t>(index) + 1 < pages_.size();
}

}  // namespace tickvane::news
