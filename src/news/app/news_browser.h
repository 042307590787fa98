#pragma once

#include <QWidget>

#include "news/engine/headline_store.h"
#include "news/engine/news_settings.h"

class QSplitter;

namespace tickvane::shared {
class CaptionedPane;
class CTickerListBox;
}  // namespace tickvane::shared

// The news browser: the stocks of the current list on the left, the headlines of the ticker under the caret on the
// right, and the article of the headline under the caret below both.
namespace tickvane::news {

class CArticleView;
class CHeadlineListBox;

class CNewsBrowser : public QWidget {
    Q_OBJECT

public:
    CNewsBrowser(HeadlineDatabase& database, const NewsSettings& settings, QWidget* parent = nullptr);

    [[nodiscard]] shared::CTickerListBox& Tickers() { return *tickers_; }
    [[nodiscard]] CHeadlineListBox& Headlines() { return *headlines_; }
    [[nodiscard]] CArticleView& Article() { return *article_; }

    // The stocks of `list`, with the first one's headlines shown.
    void LoadTickers(const std::string& list);
    // The headlines of the caret's ticker again, after a download, purge or compact.
    void ReloadHeadlines();

    // Pane sizes and column widths, for the settings.
    void SaveLayout(NewsSettings& settings) const;

signals:
    // Enter in a pane: `fromTickers` when it was pressed in the ticker pane.
    void EnterPressed(bool fromTickers);
    void TickersDoubleClicked();
    void SelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SizePanes();

    shared::CTickerListBox* tickers_;
    CHeadlineListBox* headlines_;
    CArticleView* article_;
    shared::CaptionedPane* articlePane_;
    QSplitter* outer_;
    QSplitter* inner_;
    int tickerWidth_;
    int upperHeight_;
    bool sized_ = false;
};

}  // namespace tickvane::news
