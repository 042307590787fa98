#include "chart/app/explore_commands.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QMainWindow>

#include "chart/app/chart_frame.h"
#include "chart/app/lists/tag_list_dialogs.h"
#include "chart/core/model/tag_list.h"

namespace tickvane::chart {
ExploreCommands::ExploreCommands(QWidget& parent, ChartProgram& program, Frame frame)
    : QObject(&parent),
      parent_(parent),
      program_(program),
      frame_(std::move(frame)),
      lists_(new ListCombo(&parent)),
      tree_(new CHeirList(&parent)) {
    BuildActions();
    BuildListBox();
    BuildTree();
}

void ExploreCommands::BuildActions() {
    right_ = Add(tr("&Right"), QKeySequence(Qt::Key_Plus), tr("Chart the next ticker of the explore list"),
                 [this] { Move(ExploreDirection::Right); });
    left_ = Add(tr("&Left"), QKeySequence(Qt::Key_Minus), tr("Chart the previous ticker of the explore list"),
                [this] { Move(ExploreDirection::Left); });
    up_ = Add(tr("&Up"), QKeySequence(Qt::Key_Asterisk), tr("Chart the group above this ticker"),
              [this] { Move(ExploreDirection::Up); });
    down_ = Add(tr("&Down"), QKeySequence(Qt::Key_Slash), tr("Chart the first ticker below this one"),
                [this] { Move(ExploreDirection::Down); });
    tag_ = Add(tr("&Tag"), {}, tr("Add the ticker to the tag list"), [this] { Tag(); });
    untag_ = Add(tr("&Untag"), {}, tr("Remove the ticker from the tag list"), [this] { Untag(); });
    setTagList_ = Add(tr("&Set Tag List..."), {}, tr("Choose the list that Tag adds to"), [this] { SetTagList(); });
    tagButton_ = new QAction(&parent_);
    connect(tagButton_, &QAction::triggered, this, [this] {
        if (CGraphonMDIWnd* chart = frame_.activeChart(); chart != nullptr && chart->Tags().tagged)
            Untag();
        else
            Tag();
    });
}

void ExploreCommands::BuildListBox() {
    lists_->setToolTip(tr("Explore list"));
    lists_->setStatusTip(tr("Choose the list that Right, Left, Up and Down move through"));
    lists_->setMinimumContentsLength(kMaxListName + 1);
    lists_->Show(program_.Settings().exploreList);
    // Only the user's choice changes the list.
    connect(lists_, &QComboBox::textActivated, this, &ExploreCommands::ChooseExploreList);
}

void ExploreCommands::BuildTree() {
    // The control panel shows the tree in place of its indicator lists.
    tree_->hide();
    viewTree_ = new QAction(tr("View E&xplore List"), &parent_);
    viewTree_->setCheckable(true);
    viewTree_->setStatusTip(tr("Show the explore list in the control panel"));
    tree_->LoadList(program_.Settings().exploreList);
    connect(tree_, &CHeirList::tickersChosen, this,
            [this](const QString& tickers, bool newWindows) { frame_.chartMany(tickers.toStdString(), newWindows); });
}

QAction* ExploreCommands::Add(const QString& text, const QKeySequence& key, const QString& tip,
                              const std::function<void()>& run) {
    auto* action = new QAction(text, &parent_);
    // The keypad's + - * / work as well as the main keys.
    if (!key.isEmpty()) action->setShortcuts({key, QKeySequence(key[0].key() | Qt::KeypadModifier)});
    action->setStatusTip(tip);
    connect(action, &QAction::triggered, this, run);
    parent_.addAction(action);
    return action;
}

void ExploreCommands::AddExploreMenu(QMenu& menu) {
    for (QAction* action : {right_, left_, up_, down_}) menu.addAction(action);
}

void ExploreCommands::AddTagMenu(QMenu& menu) {
    for (QAction* action : {tag_, untag_}) menu.addAction(action);
    menu.addSeparator();
    menu.addAction(setTagList_);
}

void ExploreCommands::AddToToolBar(QToolBar& toolbar) {
    toolbar.addSeparator();
    toolbar.addWidget(lists_);
    toolbar.addAction(tagButton_);
}

void ExploreCommands::Refresh(CGraphonMDIWnd& chart) {
    const std::string& name = chart.Document().Symbol();
    UpdateExploreNeighbours(chart.Explore(), name, program_.Settings().exploreList,
                            [this](std::string_view symbol) -> std::optional<std::string> {
                                const ListTree& tree = tree_->Tree();
                                const int row = tree.FindItem(symbol, 0);
                                if (row < 1) return std::nullopt;
                                const int parent = tree.FindParentItem(row);
                                if (parent < 0) return std::string();
                                return tree.Items()[static_cast<std::size_t>(parent)].name;
                            });
    chart.Tags() = ReadTagState(name, program_.Settings().tagList);
    if (&chart == frame_.activeChart()) tree_->SelectTicker(name);
    UpdateCommands();
}

void ExploreCommands::UpdateCommands() {
    CGraphonMDIWnd* chart = frame_.activeChart();
    const bool data = chart != nullptr && chart->Document().HasData();
    const bool exploring = chart != nullptr && !program_.Settings().exploreList.empty();
    const auto can = [&](ExploreDirection d) { return exploring && !chart->Explore().Neighbour(d).empty(); };
    right_->setEnabled(can(ExploreDirection::Right));
    left_->setEnabled(can(ExploreDirection::Left));
    up_->setEnabled(can(ExploreDirection::Up));
    down_->setEnabled(can(ExploreDirection::Down));
    const TagState tags = chart != nullptr ? chart->Tags() : TagState{};
    tag_->setEnabled(data && tags.allowed && !tags.tagged);
    untag_->setEnabled(data && tags.allowed && tags.tagged);
    tagButton_->setIcon(
        QIcon(tags.tagged ? QStringLiteral(":/icons/chart-untag.svg") : QStringLiteral(":/icons/chart-tag.svg")));
    tagButton_->setText(tags.tagged ? tr("Untag") : tr("Tag"));
    tagButton_->setToolTip(tags.tagged ? tr("Untag") : tr("Tag"));
    tagButton_->setStatusTip(tags.tagged ? untag_->statusTip() : tag_->statusTip());
    tagButton_->setEnabled(data && tags.allowed);
    setTagList_->setEnabled(chart != nullptr);
}

void ExploreCommands::ExploreListChanged() {
    lists_->Show(program_.Settings().exploreList);
    tree_->LoadList(program_.Settings().exploreList);
    if (CGraphonMDIWnd* chart = frame_.activeChart()) Refresh(*chart);
}

void ExploreCommands::Move(ExploreDirection direction) {
    CGraphonMDIWnd* chart = frame_.activeChart();
    if (chart == nullptr) return;
    const auto target = chart->Explore().Move(direction, chart->Document().Symbol());
    if (!target) return;
    const bool vertical = direction == ExploreDirection::Up || direction == ExploreDirection::Down;
    HistoricalChart& model = chart->Document().Chart();
    if (vertical && model.Overlay() != nullptr && model.OverlayPanesUp()) {
        // The overlay's own panes are shown: it is the overlay that moves.
        OverlaySettings look = model.OverlayLook(program_.Settings().overlay);
        look.ticker = *target;
        chart->Plot().ApplyOverlay(look);
        Refresh(*chart);
        return;
    }
    frame_.chart(*target);
}

void ExploreCommands::Tag() {
    CGraphonMDIWnd* chart = frame_.activeChart();
    if (chart == nullptr) return;
    ChartSettings& settings = program_.Settings();
    if (settings.confirmTag) {
        CTagListDlg dialog(&parent_, settings.tagList, settings.confirmTag);
        if (dialog.exec() != QDialog::Accepted) return;
        settings.tagList = dialog.TagList();
        settings.confirmTag = dialog.ConfirmTag();
        frame_.tagListChanged();
        Refresh(*chart);
    }
    const TagState state = chart->Tags();
    if (!state.allowed || state.tagged) return;
    if (chart->Document().HasTicker()) (void)TagTicker(settings.tagList, chart->Document().Symbol());
    ExploreListChanged();
}

void ExploreCommands::Untag() {
    CGraphonMDIWnd* chart = frame_.activeChart();
    if (chart == nullptr) return;
    const TagState state = chart->Tags();
    if (!state.allowed || !state.tagged) return;
    if (chart->Document().HasTicker()) (void)UntagTicker(program_.Settings().tagList, chart->Document().Symbol());
    ExploreListChanged();
}

void ExploreCommands::SetTagList() {
    if (frame_.activeChart() == nullptr) return;
    ChartSettings& settings = program_.Settings();
    CTagListDlg dialog(&parent_, settings.tagList, settings.confirmTag);
    if (dialog.exec() != QDialog::Accepted) return;
    settings.tagList = dialog.TagList();
    settings.confirmTag = dialog.ConfirmTag();
    if (CGraphonMDIWnd* chart = frame_.activeChart()) Refresh(*chart);
    frame_.tagListChanged();
}

void ExploreCommands::ChooseExploreList(const QString& name) {
    program_.Settings().exploreList = name.toStdString();
    tree_->LoadList(program_.Settings().exploreList);
    CGraphonMDIWnd* chart = frame_.activeChart();
    if (chart == nullptr) return;
    chart->Explore().ClearHistory();
    const std::string& symbol = chart->Document().Symbol();
    if (chart->Document().HasTicker() && !name.isEmpty()) {
        auto list = OpenNamedList(program_.Settings().exploreList, platform::OpenMode::Read);
        if (list == nullptr) return;
        marketdb::NODEKEEPER node;
        if (!list->FindSymbol(symbol, node) && list->FirstChild(program_.Settings().exploreList, node)) {
            const std::string first = node.symbol;
            list.reset();
            frame_.chart(first);
            return;
        }
    }
    Refresh(*chart);
}

}  // namespace tickvane::chart
