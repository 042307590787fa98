#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "news/engine/headline_store.h"
#include "shared/printing/page_source.h"

// The article of the headline that the headline pane shows, read-only in a fixed-pitch font, or what to do to get
// one. It prints the article with the headline above it and the page number below.
namespace tickvane::news {

inline constexpr std::string_view kNoHeadlinePrompt =
    "Press <ENTER> to retrieve the headlines for the selected ticker symbols.";
inline constexpr std::string_view kNoArticlePrompt =
    "Press <ENTER> to retrieve the articles for all tagged headlines.\r\n\r\nTo tag an article for downloading, "
    "select the headline and type 'T' or click in the headline's tag checkbox.";
inline constexpr std::string_view kUnavailableText =
    "The article text for this headline is unavailable for downloading.";

class CArticleView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CArticleView(HeadlineDatabase& database, QWidget* parent = nullptr);

    void ShowHeadline(const std::optional<HeadlineRecord>& record);
    [[nodiscard]] const std::optional<HeadlineRecord>& Shown() const { return shown_; }
    [[nodiscard]] bool CanPrint() const { return shown_ && shown_->HasArticle() && loaded_; }
    // The caption of the pane: "News", with the headline after a colon while one is shown.
    [[nodiscard]] QString Caption() const;

    // Selects the next occurrence of `text` from the selection on, without regard to case.
    bool FindText(const QString& text, bool matchCase = false);

    void Print();
    void PrintPreview();

signals:
    void CaptionChanged(const QString& caption);
    void EnterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HeadlineDatabase& database_;
    std::optional<HeadlineRecord> shown_;
    std::string article_;
    bool loaded_ = false;
};

// The printed article: each page has the headline (cut at the right margin), a rule, the article's lines cut at the
// right margin, and "Page: n" beneath.
class ArticlePages : public shared::PageSource {
public:
    ArticlePages(const HeadlineRecord& headline, std::string text);

    void Begin(QPainter& painter, const QRectF& page) override;
    bool PaintPage(QPainter& painter, const QRectF& page, int index) override;

private:
    HeadlineRecord headline_;
    std::string text_;
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> pages_;
};

}  // namespace tickvane::news
