/*
 * Shows the quote, the expert rating and the indicator lists of the active chart in a dock beside
 * the charts. SetPlot wraps a historical or realtime plot as a PanelChart, and Attach then fills
 * the lists and shows the quote; after that ShowQuote alone follows the cursor. The list rows
 * store only indicator ids, and a delegate draws name, signal and value from chart_ at paint time.
 * Selecting rows goes back to the chart through ListChanged, and key presses pass through
 * eventFilter. An explore tree can take the place of the lists, and AddPanelCommands ties the
 * menus to the dock's real position.
 */
#include "chart/app/panel/control_panel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "chart/app/panel/pane_selection.h"
#include "chart/app/panel/panel_placement.h"
#include "chart/app/panel/quote_text.h"
#include "chart/app/settings/ind_const_dlg.h"
#include "chart/app/settings/ind_const_sheet.h"
#include "chart/app/settings/palette_editor.h"
#include "marketdb/tickers/ticker.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;
namespace {

// The item data slot for the indicator id. FillLists writes it; the delegate and the handlers of
// selection, double click and context menu read it.
constexpr int kIdRole = Qt::UserRole;
constexpr int kTextMargin = 2;
// This order fixes the rows of the quote grid, and ShowQuote must list its lines in the same one.
constexpr std::array<const char*, 4> kQuoteNames{"Close:", "High:", "Low:", "Open:"};
constexpr int kValueFieldUnits = 37;  // width of the value and change fields, in quarters of an average character

QColor ItemColor(platform::ColorItem item) {
    const platform::Rgb rgb = platform::GetQORSysColor(item);
    return {rgb.red, rgb.green, rgb.blue};
}

// The signal marker: a square in the state's colour, with a triangle for the neutral states.
void DrawSignalMarker(QPainter& painter, QRect square, indicators::SignalState state, const QPalette& palette) {
    using indicators::SignalState;
    using platform::ColorItem;
    // Fill and outline start as the button colour, so a blank state gives a square without a
    // visible mark on an unselected row.
    QColor fill = palette.button().color();
    QColor pen = fill;
    std::optional<QColor> triangle;
    bool up = false;
    switch (state) {
        case SignalState::Positive:
            fill = ItemColor(ColorItem::PositiveBarometer), pen = Qt::black;
            break;
        case SignalState::NeutralPointingDown:
            fill = ItemColor(ColorItem::NeutralBarometer), pen = Qt::black;
            triangle = ItemColor(ColorItem::NegativeBarometer);
            break;
        case SignalState::NeutralPointingUp:
            fill = ItemColor(ColorItem::NeutralBarometer), pen = Qt::black;
            triangle = ItemColor(ColorItem::PositiveBarometer), up = true;
            break;
        case SignalState::Negative:
            fill = ItemColor(ColorItem::NegativeBarometer), pen = Qt::black;
            break;
        default:
            break;  // blank, and any state the library may add
    }
    painter.setPen(pen);
    painter.setBrush(fill);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the size is
    // cut by one to stay inside the square.
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    if (!triangle) return;
    // Keeps the triangle inside the outline. For a 16-pixel square at 0, right() is 15, so left is
    // 1, right is 13 and middle is 7.
    const int left = square.left() + 1;
    const int right = square.right() - 2;
    const int middle = (left + right) / 2;
    const int top = square.top() + 1;
    const int bottom = square.bottom() - 2;
    // Pointing up puts the base at the bottom and the tip at the top; pointing down swaps the two.
    const std::array<QPoint, 3> points =
        up ? std::array{QPoint(left, bottom), QPoint(right, bottom), QPoint(middle, top)}
           : std::array{QPoint(left, top), QPoint(right, top), QPoint(middle, bottom)};
    painter.setBrush(*triangle);
    painter.drawPolygon(points.data(), 3);
}

// Draws an indicator: its signal marker, its name and its value on the cursor bar.
class IndicatorDelegate : public QStyledItemDelegate {
public:
    // Takes the panel's pointer itself by reference, not the chart behind it. When Attach replaces
    // the chart, the next paint reads the new one without the delegate being told.
    IndicatorDelegate(const std::unique_ptr<PanelChart>& chart, QObject* parent)
        : QStyledItemDelegate(parent), chart_(chart) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // The background comes before the checks, so a row is still cleared when there is no
        // chart, library or indicator to draw.
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.button());
        indicators::IndicatorLibrary* library = chart_ ? chart_->Library() : nullptr;
        if (library == nullptr) return;
        const indicators::Indicator* indicator = (*library)[IndId(index.data(kIdRole).toInt())];
        if (indicator == nullptr) return;
        // The marker is as wide as the row is high, and the text starts to the right of it.
        const QRect square(option.rect.left(), option.rect.top(), option.rect.height(), option.rect.height());
        // The early returns all lie above this line, so each save meets its restore.
        painter->save();
        DrawSignalMarker(*painter, square, chart_->Signal(*indicator), option.palette);
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.windowText().color());
        const QRect text = option.rect.adjusted(square.width() + kTextMargin, 0, -kTextMargin, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, ToQString(indicator->GetName()));
        // An indicator that is not charted shows its name only. For the others the placement picks
        // the number format: the chart's own price format in the price pane, whole numbers where
        // asked for, two decimals otherwise.
        if (indicator->GetPlacement() != indicators::Placement::NotCharted) {
            using marketdb::PriceFormat;
            const PriceFormat format =
                indicator->GetPlacement() == indicators::Placement::PricePane      ? chart_->PriceFormat()
                : indicator->GetPlacement() == indicators::Placement::WholeNumbers ? PriceFormat::Whole
                                                                                   : PriceFormat::TwoDecimals;
            painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                              ToQString(ValueText(chart_->Value(*indicator), format)));
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.palette = option.palette;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }

private:
    const std::unique_ptr<PanelChart>& chart_;
};

// The panel's caption, drawn by the panel itself so that a right click on it reaches the panel also when it floats.
// Presses it does not use go on to the dock, which moves and docks the panel as usual.
class PanelCaption : public QWidget {
public:
    // The menu is kept by reference and may still be empty now; AddPanelCommands fills it later.
    PanelCaption(QDockWidget& panel, QMenu& menu) : QWidget(&panel), menu_(menu) {
        auto* title = new QLabel(panel.windowTitle(), this);
        auto* close = new QToolButton(this);
        close->setAutoRaise(true);
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        close->setToolTip(QStringLiteral("Hide the control panel"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 1, 1, 1);
        row->addWidget(title, 1);
        row->addWidget(close);
        // ShowQuote puts the ticker into the window title, and this carries it on to the caption.
        connect(&panel, &QWidget::windowTitleChanged, title, &QLabel::setText);
        connect(close, &QToolButton::clicked, &panel, &QWidget::hide);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { menu_.exec(event->globalPos()); }

private:
    QMenu& menu_;
};

}  // namespace

// The order of construction matters: the caption needs captionMenu_, BuildQuoteGroup needs
// fieldWidth_, and ClearQuote needs the labels that BuildQuoteGroup makes.
CCtrlPanel::CCtrlPanel(const ChartRefresh& refresh, const ChartSettings& settings, QWidget* parent)
    : QDockWidget(QStringLiteral("Control Panel"), parent),
      refresh_(refresh),
      settings_(settings),
      captionMenu_(new QMenu(this)) {
    setTitleBarWidget(new PanelCaption(*this, *captionMenu_));
    setObjectName(QStringLiteral("controlPanel"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Multiplied before dividing, to keep the quarters: an average width of 8 gives 8 * 37 / 4 =
    // 74 pixels, where 37 / 4 taken first would give 72.
    fieldWidth_ = QFontMetrics(font()).averageCharWidth() * kValueFieldUnits / 4;
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    // Kept so that SetExploreList can add its tree to the same layout later.
    body_ = layout;
    layout->setContentsMargins(4, 4, 4, 4);
    BuildQuoteGroup(body);
    layout->addWidget(quote_);
    layout->addWidget(rating_);
    QFont bold = font();
    bold.setBold(true);
    // List 0 holds the indicators drawn over the prices, list 1 those with panes of their own.
    // FillLists and ListChanged rely on these positions.
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        auto* list = new QListWidget(body);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        // chart_ is still null here; the delegate draws plain rows until Attach sets it.
        list->setItemDelegate(new IndicatorDelegate(chart_, list));
        list->setFont(bold);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // Lets eventFilter see the keys before the list acts on them.
        list->installEventFilter(this);
        list->setToolTip(i == 0 ? QStringLiteral("Indicators drawn over the prices: select to show")
                                : QStringLiteral("Indicators in panes of "
                                                 "their own: select to show"));
        const int which = static_cast<int>(i);
        // The user's clicks only: the lists are filled with their signals blocked.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, which] { ListChanged(which); });
        connect(list, &QListWidget::itemDoubleClicked, this, &CCtrlPanel::EditConstants);
        connect(list, &QListWidget::customContextMenuRequested, this,
                [this, list](QPoint at) { ShowProperties(*list, at); });
        lists_[i] = list;
        // The stretch factors share out the free height, one part to the first list and two to the
        // second.
        layout->addWidget(list, i == 0 ? 1 : 2);
    }
    setWidget(body);
    ClearQuote();
    connect(this, &QDockWidget::topLevelChanged, this, &CCtrlPanel::FloatingChanged);
}

// Takes over the tree and its callbacks and puts the tree into the panel. The tree must not be
// null here, although the other methods cope with having none.
void CCtrlPanel::SetExploreList(ExploreList list) {
    explore_ = std::move(list);
    QWidget& tree = *explore_.tree;
    tree.setParent(widget());
    tree.setFont(lists_[0]->font());
    // Has to follow setParent, which hides the widget it moves.
    tree.setVisible(exploreShown_);
    // The tree passes its left and right arrows to the chart as the lists do; Enter stays with the
    // tree.
    tree.installEventFilter(this);
    body_->addWidget(&tree, 3);
}

void CCtrlPanel::ToggleExploreList() {
    // Without a tree the flag stays false, so the lists remain visible.
    exploreShown_ = explore_.tree != nullptr && !exploreShown_;
    for (QListWidget* list : lists_) list->setVisible(!exploreShown_);
    if (explore_.tree == nullptr) return;
    explore_.tree->setVisible(exploreShown_);
    // Loaded on being shown, not while hidden.
    if (exploreShown_) RefreshExploreList();
}

void CCtrlPanel::RefreshExploreList() {
    if (explore_.tree == nullptr) return;
    explore_.load(settings_.exploreList);
    // Selected after loading, because the load may have replaced the rows.
    SelectChartInExploreList();
}

// With no tree, chart or ticker the tree's selection is left as it is.
void CCtrlPanel::SelectChartInExploreList() {
    if (explore_.tree != nullptr && chart_ && chart_->HasTicker()) explore_.select(chart_->Symbol());
}

void CCtrlPanel::Float() {
    // Copied first, because once the panel floats, its move and resize events overwrite
    // floatingRect_.
    const QRect rect = floatingRect_;
    setFloating(true);
    // Not valid until the panel has floated once while visible; until then Qt chooses the place.
    if (rect.isValid()) {
        // FloatingChanged may just have fixed the width at the docked one, which would hold back
        // setGeometry, so the remembered width is fixed first.
        setFixedWidth(rect.width());
        setGeometry(rect);
    }
    show();
    raise();
    activateWindow();
}

// A floating panel keeps its width and can be resized in height only. setFixedWidth sets both
// limits, so docking has to lift both.
void CCtrlPanel::FloatingChanged(bool floating) {
    if (floating) {
        setFixedWidth(width());
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void CCtrlPanel::moveEvent(QMoveEvent* event) {
    QDockWidget::moveEvent(event);
    // Docked or hidden geometry is not remembered, so Float returns to the last place where the
    // user saw the panel floating.
    if (isFloating() && isVisible()) floatingRect_ = geometry();
}

void CCtrlPanel::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (isFloating() && isVisible()) floatingRect_ = geometry();
}

// Creates quote_ and rating_ but leaves it to the constructor to put them into the layout.
void CCtrlPanel::BuildQuoteGroup(QWidget* body) {
    quote_ = new QGroupBox(body);
    auto* grid = new QGridLayout(quote_);
    grid->setVerticalSpacing(1);
    QFont bold = font();
    bold.setBold(true);
    auto* dateLabel = new QLabel(QStringLiteral("Date:"), quote_);
    dateLabel->setFont(bold);
    date_ = new QLabel(quote_);
    date_->setAlignment(Qt::AlignCenter);
    date_->setFont(bold);
    grid->addWidget(dateLabel, 0, 0);
    grid->addWidget(date_, 0, 1, 1, 2);
    for (int row = 0; row < 4; ++row) {
        auto* name = new QLabel(ToQString(kQuoteNames[static_cast<std::size_t>(row)]), quote_);
        name->setFont(bold);
        auto* value = new QLabel(quote_);
        auto* change = new QLabel(quote_);
        for (QLabel* label : {value, change}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setMinimumWidth(fieldWidth_);
        }
        grid->addWidget(name, row + 1, 0);
        grid->addWidget(value, row + 1, 1);
        grid->addWidget(change, row + 1, 2);
        // Value and change lie side by side in fields_: row 2, the low, takes places 4 and 5.
        // ShowQuote and QuoteFieldTexts use the same pairing.
        fields_[static_cast<std::size_t>(2 * row)] = value;
        fields_[static_cast<std::size_t>(2 * row + 1)] = change;
    }
    rating_ = new QGroupBox(body);
    auto* row = new QHBoxLayout(rating_);
    up_ = new QLabel(rating_);
    down_ = new QLabel(rating_);
    auto* upLabel = new QLabel(QStringLiteral("ER Up:"), rating_);
    auto* downLabel = new QLabel(QStringLiteral("Down:"), rating_);
    row->addWidget(upLabel);
    row->addWidget(up_);
    row->addWidget(downLabel);
    row->addWidget(down_);
    for (QLabel* label : {up_, down_}) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {upLabel, up_, downLabel, down_}) label->setFont(bold);
    // Stays hidden until ShowQuote finds a chart that is rated.
    rating_->hide();
}

// The two overloads clear each other's pointer, so at most one of plot_ and realtime_ is set. Null
// detaches the panel.
void CCtrlPanel::SetPlot(HistoricalPlot* plot) {
    plot_ = plot;
    realtime_ = nullptr;
    Attach(plot != nullptr ? PanelChartOf(*plot) : nullptr);
}

void CCtrlPanel::SetPlot(RealtimePlot* plot) {
    plot_ = nullptr;
    realtime_ = plot;
    Attach(plot != nullptr ? PanelChartOf(*plot) : nullptr);
}

// The chart is replaced first because the calls after it read chart_. FillLists runs before
// ShowQuote so that listsOverlay_ is up to date when ShowQuote compares it.
void CCtrlPanel::Attach(std::unique_ptr<PanelChart> chart) {
    chart_ = std::move(chart);
    FillLists();
    ShowQuote();
    if (exploreShown_) SelectChartInExploreList();
}

void CCtrlPanel::FillLists() {
    for (QListWidget* list : lists_) {
        // Without the block, clearing would reach ListChanged as if the user had deselected
        // everything, and panes would be hidden.
        const QSignalBlocker blocker(list);
        list->clear();
    }
    // A ticker without prices has no values to list.
    if (!chart_ || !chart_->HasData()) return;
    // Remembers whose panes the lists were filled for, so ShowQuote notices a switch between main
    // and overlay ticker.
    listsOverlay_ = chart_->OverlayPanesUp();
    indicators::IndicatorLibrary& library = *chart_->Library();
    const std::vector<IndId> shown = chart_->ShownIndicators();
    using indicators::Selection;
    for (IndId id = library.GetFirstIndID(Selection::Charting); id != indicators::kNoIndicator;
         id = library.GetNextIndID(Selection::Charting, id)) {
        // Both conditions are needed: the indicator can be chosen at all, and it is chosen for
        // charting.
        if (!library.isSelectable(id) || !library.isSelected(id, Selection::Charting)) continue;
        const indicators::Indicator* indicator = library[id];
        QListWidget* list = lists_[indicator->GetPlacement() == indicators::Placement::PricePane ? 0 : 1];
        // Adding and selecting rows must not look like clicks either.
        const QSignalBlocker blocker(list);
        auto* item = new QListWidgetItem(ToQString(indicator->GetName()), list);
        item->setData(kIdRole, id.Value());
        // A row starts selected exactly when its indicator is now shown in the chart.
        item->setSelected(std::ranges::find(shown, id) != shown.end());
    }
}

// Clears the texts only; the lists and the rating's colour are left alone.
void CCtrlPanel::ClearQuote(const QString& date) {
    date_->setText(date);
    for (QLabel* field : fields_) field->clear();
    up_->clear();
    down_->clear();
}

// The method to call whenever the cursor, the prices or the scan thresholds change. It rereads
// everything from chart_ and refills the lists only if the panes now belong to the other ticker.
void CCtrlPanel::ShowQuote() {
    caption_.clear();
    // Without a ticker the lists are not refilled; only title, quote and rating are reset.
    if (!chart_ || !chart_->HasTicker()) {
        setWindowTitle(QStringLiteral("Control Panel"));
        rating_->hide();
        ClearQuote();
        return;
    }
    // The lists tick the panes shown, which change with the ticker whose panes are up.
    if (chart_->HasData() && chart_->OverlayPanesUp() != listsOverlay_) FillLists();
    // A ticker without prices leaves the caption empty, as a panel with no chart at all.
    if (chart_->HasData()) caption_ = shared::ToQString(chart_->Symbol());
    setWindowTitle(chart_->HasData() ? caption_ : QStringLiteral("Control Panel"));
    rating_->setVisible(chart_->Rated());
    const auto texts = chart_->Quote();
    // A bar without a quote still goes on to the rating below, which is fetched separately.
    if (!texts) {
        ClearQuote(QStringLiteral("No Data"));
    } else {
        date_->setText(shared::ToQString(texts->date));
        // The same order as kQuoteNames: index 1 is the high and goes to fields_ 2 and 3.
        const std::array<const QuoteLine*, 4> lines{&texts->close, &texts->high, &texts->low, &texts->open};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ShowField(*fields_[2 * i], shared::ToQString(lines[i]->value));
            ShowField(*fields_[2 * i + 1], shared::ToQString(lines[i]->change));
        }
    }
    const auto rating = chart_->Rating();
    up_->setText(rating ? QString::number(rating->up) : QString());
    down_->setText(rating ? QString::number(rating->down) : QString());
    // The up rating is tested first, so blue wins when both thresholds are reached. With both at
    // 80, up 85 and down 90 gives blue; up 40 and down 90 gives red. The colour applies to both
    // figures.
    const QString color = !rating                                ? QString()
                          : rating->up >= settings_.erScanUp     ? QStringLiteral("color: rgb(0, 0, 255);")
                          : rating->down >= settings_.erScanDown ? QStringLiteral("color: rgb(255, 0, 0);")
                                                                 : QString();
    up_->setStyleSheet(color);
    down_->setStyleSheet(color);
    // The rows hold no values of their own, so a repaint is enough to make the delegate fetch
    // those of the new cursor bar.
    for (QListWidget* list : lists_) list->viewport()->update();
}

void CCtrlPanel::ShowField(QLabel& field, const QString& text) {
    // Bold only while it fits the field; a long price stays readable in the normal weight.
    QFont bold = font();
    bold.setBold(true);
    // Measured in bold whatever the field's present font: at a width of 74, a text 80 pixels wide
    // in bold is set in the normal weight.
    const bool fits = QFontMetrics(bold).horizontalAdvance(text) <= fieldWidth_;
    field.setFont(fits ? bold : font());
    field.setText(text);
}

QString CCtrlPanel::DateText() const {
    return date_->text();
}

// In the order of fields_: close and its change, then high, low and open with theirs.
std::array<QString, 8> CCtrlPanel::QuoteFieldTexts() const {
    std::array<QString, 8> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = fields_[i]->text();
    return texts;
}

// Passes on both the ids listed and those selected, so the chart can tell an indicator the user
// has just cleared from one that belongs to the other list.
void CCtrlPanel::ListChanged(int which) {
    if (!chart_) return;
    QListWidget& list = *lists_[static_cast<std::size_t>(which)];
    std::vector<IndId> listed;
    std::vector<IndId> shown;
    for (int row = 0; row < list.count(); ++row) {
        const IndId id(list.item(row)->data(kIdRole).toInt());
        listed.push_back(id);
        if (list.item(row)->isSelected()) shown.push_back(id);
    }
    const PanelList kind = which == 0 ? PanelList::OverPrices : PanelList::OwnPanes;
    // The signal goes out only when ShowPanes returns true.
    if (chart_->ShowPanes(kind, listed, shown)) emit panesChanged();
    // The arrow keys move the chart's cursor again.
    if (QWidget* widget = chart_->Widget()) widget->setFocus();
}

void CCtrlPanel::EditConstants(QListWidgetItem* item) {
    indicators::IndicatorLibrary* library = chart_ ? chart_->Library() : nullptr;
    // The item can be null: Enter in an empty list has no current row.
    if (library == nullptr || item == nullptr) return;
    CIndConstDlg dialog(parentWidget(), *library, indicators::IndId(item->data(kIdRole).toInt()));
    (void)dialog.exec();
    if (!dialog.Changed()) return;
    // Reloading comes before refreshing, so the charts draw with the new constants, and the panel
    // then repaints its values.
    refresh_.ReloadIndicators();
    refresh_.RefreshAll();
    ShowQuote();
}

void CCtrlPanel::ShowProperties(QListWidget& list, QPoint at) {
    QListWidgetItem* item = list.itemAt(at);
    indicators::IndicatorLibrary* library = chart_ ? chart_->Library() : nullptr;
    // A right click below the last row hits no item and opens nothing.
    if (library == nullptr || item == nullptr) return;
    CIndConstPropertySheet sheet(*library, indicators::IndId(item->data(kIdRole).toInt()), refresh_, chart_->Widget());
    (void)sheet.exec();
    // Runs however the sheet was closed; the sheet has refresh_ for updating the charts itself.
    ShowQuote();
}

// Handles key presses of the two lists and the explore tree; everything else goes to the base
// class.
bool CCtrlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDockWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* chart = chart_ ? chart_->Widget() : nullptr;
    if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && chart != nullptr) {
        // The arrows move the chart's cursor, as they do in the chart.
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
        // Delivered before the call returns, so the copy can live on the stack. Returning true
        // keeps the list from using the arrow as well.
        QApplication::sendEvent(chart, &copy);
        return true;
    }
    // The explore tree is not among the lists, so its Enter falls through to the base class.
    const auto indicators = std::ranges::find(lists_, watched);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && indicators != lists_.end()) {
        EditConstants((*indicators)->currentItem());
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

// Fills both the given menu and the caption's menu with the same actions, so one state serves the
// two places.
void AddPanelCommands(QMenu& menu, QMainWindow& frame, CCtrlPanel& panel) {
    // Not the dock's own toggle, whose text follows the panel's caption.
    QAction* show = menu.addAction(QStringLiteral("&Show"));
    show->setCheckable(true);
    // Asks whether the panel would be visible with its frame, so it counts as shown even while the
    // frame itself is not yet on the screen.
    show->setChecked(panel.isVisibleTo(&frame));
    show->setShortcut(QKeySequence(Qt::Key_F10));
    show->setStatusTip(QStringLiteral("Show or hide the control panel"));
    // triggered is not emitted by setChecked, so the updates below cannot show or hide the panel
    // in turn.
    QObject::connect(show, &QAction::triggered, &panel, &QWidget::setVisible);
    const auto update = [show, &panel, &frame] { show->setChecked(panel.isVisibleTo(&frame)); };
    QObject::connect(&panel, &QDockWidget::visibilityChanged, show, update);
    QObject::connect(&menu, &QMenu::aboutToShow, show, update);
    QObject::connect(&panel.CaptionMenu(), &QMenu::aboutToShow, show, update);
    // Makes F10 work throughout the frame's window, not only through the menu.
    frame.addAction(show);
    QAction* right = menu.addAction(QStringLiteral("Align &Right"), &frame, [&frame, &panel] {
        // Ends floating before the dock area is set, and shows the panel last because it may have
        // been hidden.
        panel.setFloating(false);
        frame.addDockWidget(Qt::RightDockWidgetArea, &panel);
        panel.show();
    });
    right->setStatusTip(QStringLiteral("Dock the control panel at the right edge"));
    QAction* left = menu.addAction(QStringLiteral("Align &Left"), &frame, [&frame, &panel] {
        panel.setFloating(false);
        frame.addDockWidget(Qt::LeftDockWidgetArea, &panel);
        panel.show();
    });
    left->setStatusTip(QStringLiteral("Dock the control panel at the left edge"));
    panel.CaptionMenu().addActions({show, right, left});
    QAction* floating = menu.addAction(QStringLiteral("Allow to &Float"), &panel, [&panel] { panel.Float(); });
    floating->setStatusTip(QStringLiteral("Let the control panel float over the charts"));
    // The checks follow the panel however it moved: by these commands, the caption's menu or a drag.
    const std::array<std::pair<QAction*, PanelDock>, 3> modes{
        {{left, PanelDock::Left}, {right, PanelDock::Right}, {floating, PanelDock::Floating}}};
    // Reads the mode from the panel itself, not from the command chosen, so at most one of the
    // three is checked.
    const auto check = [modes, &frame, &panel] {
        const PanelDock mode = PanelPlacementOf(frame, panel).dock;
        for (const auto& [action, itsMode] : modes) action->setChecked(mode == itsMode);
    };
    for (QAction* action : {left, right, floating}) {
        action->setCheckable(true);
        // Triggering a checkable action flips its check: choosing Align Left on a panel already at
        // the left would uncheck it. This connection follows the command's own, so it sees the
        // panel already moved and sets the checks right.
        QObject::connect(action, &QAction::triggered, action, check);
    }
    QObject::connect(&panel, &QDockWidget::dockLocationChanged, left, check);
    QObject::connect(&panel, &QDockWidget::topLevelChanged, left, check);
    QObject::connect(&menu, &QMenu::aboutToShow, left, check);
    QObject::connect(&panel.CaptionMenu(), &QMenu::aboutToShow, left, check);
    // Sets the checks once now, since no signal has come yet.
    check();
}

}  // namespace tickvane::chart
