/*
 * Lays out three captioned panes in two nested splitters and links them in a chain. A change of
 * the ticker list's caret loads that ticker's headlines, and the headline list's own signal then
 * hands a record to the article view. The constructor makes these links, so it has to finish
 * before LoadTickers fills the list. Pane sizes and column widths come in with the settings and go
 * back through SaveLayout, while `sized_` tells whether the splitters have had their real sizes
 * yet.
 */
#include "news/app/news_browser.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "news/app/article_pane.h"
#include "news/app/headline_list.h"
#include "news/engine/list_stocks.h"
#include "shared/controls/pane_caption.h"
#include "shared/controls/ticker_list_box.h"
#include "shared/printing/qt_text.h"

namespace tickvane::news {

namespace {

constexpr int kTickerPaneLetters = 20;

// Enter in the ticker list, which has no signal of its own for it.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}

protected:
    // Returning true ends the delivery of the key, so the list does not handle Enter as well. Qt
    // gives the main key and the keypad key different codes, hence the two tests.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enter_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> enter_;
};

}  // namespace

// The stored pane sizes are only remembered here, because the splitters have no final size before
// the window is shown; SizePanes applies them later.
CNewsBrowser::CNewsBrowser(HeadlineDatabase& database, const NewsSettings& settings, QWidget* parent)
    : QWidget(parent),
      tickers_(new shared::CTickerListBox),
      headlines_(new CHeadlineListBox(database)),
      article_(new CArticleView(database)),
      outer_(new QSplitter(Qt::Vertical, this)),
      inner_(new QSplitter(Qt::Horizontal)),
      tickerWidth_(settings.tickerPaneWidth),
      upperHeight_(settings.upperRowHeight) {
    if (!settings.tickerColumnWidths.empty()) tickers_->SetColumnWidths(settings.tickerColumnWidths);
    headlines_->SetWidths(settings.headlineColumnWidths);
    auto* tickerPane = new shared::CaptionedPane(shared::CaptionStyle::Filled, QStringLiteral("Tickers"), tickers_);
    auto* headlinePane =
        new shared::CaptionedPane(shared::CaptionStyle::Filled, QStringLiteral("Headlines"), headlines_);
    articlePane_ = new shared::CaptionedPane(shared::CaptionStyle::Filled, QStringLiteral("News"), article_);
    inner_->addWidget(tickerPane);
    inner_->addWidget(headlinePane);
    // Index 1 is the headline pane. It takes the extra width when the window grows, and the ticker
    // pane keeps its own.
    inner_->setStretchFactor(1, 1);
    inner_->setChildrenCollapsible(false);
    outer_->addWidget(inner_);
    outer_->addWidget(articlePane_);
    outer_->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outer_);

    connect(tickers_, &shared::CTickerListBox::CaretTickerChanged, this, [this](const QString& ticker) {
        headlines_->LoadTicker(shared::ToStdString(ticker));
        emit SelectionChanged();
    });
    connect(tickers_, &shared::CColumnListBox::RowDoubleClicked, this, &CNewsBrowser::TickersDoubleClicked);
    // The record is passed on even when it holds no value, so the article view also learns that
    // there is no headline to show.
    connect(headlines_, &CHeadlineListBox::ShowHeadline, this, [this](const std::optional<HeadlineRecord>& record) {
        article_->ShowHeadline(record);
        emit SelectionChanged();
    });
    connect(headlines_, &CHeadlineListBox::FindMatched, this,
            [this](const QString& text) { article_->FindText(text); });
    connect(article_, &CArticleView::CaptionChanged, this,
            [this](const QString& caption) { articlePane_->Caption().SetText(caption); });
    connect(headlines_, &CHeadlineListBox::EnterPressed, this, [this] { emit EnterPressed(false); });
    connect(article_, &CArticleView::EnterPressed, this, [this] { emit EnterPressed(false); });
    tickers_->installEventFilter(new EnterFilter(this, [this] { emit EnterPressed(true); }));
    setFocusProxy(tickers_);
}

void CNewsBrowser::LoadTickers(const std::string& list) {
    // Tickers can only be inserted into a list, so a home without one is told where lists are made.
    tickers_->SetEmptyText(list.empty() ? QStringLiteral("No list of tickers to show.\n\nMake one in the chart program "
                                                         "(TagList > Set Tag List > New...), then choose it on "
                                                         "the toolbar.")
                                        : QStringLiteral("No stocks in this list.\n\nChoose a list on the toolbar, "
                                                         "or insert tickers (Edit menu)."));
    std::vector<shared::TickerItem> items;
    for (ListedStock& stock : StocksOfList(list))
        items.push_back({std::move(stock.symbol), std::move(stock.description)});
    tickers_->SetTickers(std::move(items));
    // Without a ticker there is no caret to lead to a load, so an empty ticker is loaded here in
    // place of the previous list's headlines.
    if (tickers_->TickerCount() == 0) headlines_->LoadTicker({});
}

void CNewsBrowser::ReloadHeadlines() {
    headlines_->LoadTicker(tickers_->CaretTicker());
}

void CNewsBrowser::SaveLayout(NewsSettings& settings) const {
    // Before SizePanes has run, the splitters' sizes mean nothing, so the settings keep the sizes
    // they had. A stored value of 0 or less makes SizePanes use its default.
    if (sized_) {
        settings.tickerPaneWidth = inner_->sizes().value(0, -1);
        settings.upperRowHeight = outer_->sizes().value(0, -1);
    }
    settings.tickerColumnWidths = tickers_->GetColumnWidths();
    settings.headlineColumnWidths = headlines_->GetColumnWidths();
}

void CNewsBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (sized_) return;
    // The zero timer waits for the event loop, by which time the layout has sized the splitters.
    // It is dropped if the browser is destroyed first.
    QTimer::singleShot(0, this, &CNewsBrowser::SizePanes);
}

// The ticker pane is 20 letters wide, or half the window when that is less; the upper row half the height.
void CNewsBrowser::SizePanes() {
    sized_ = true;
    // With an X 8 pixels wide the default is 160. A splitter 1000 wide gets 160 and 840, one 200
    // wide gets 100 and 100.
    const int letters = fontMetrics().horizontalAdvance(QLatin1Char('X')) * kTickerPaneLetters;
    const int width = tickerWidth_ > 0 ? tickerWidth_ : std::min(inner_->width() / 2, letters);
    inner_->setSizes({width, std::max(1, inner_->width() - width)});
    const int height = upperHeight_ > 0 ? upperHeight_ : outer_->height() / 2;
    outer_->setSizes({height, std::max(1, outer_->height() - height)});
}

}  // namespace tickvane::news
