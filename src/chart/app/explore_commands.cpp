/*
 * Moves the active chart through the explore list and adds its ticker to, or removes it from, the
 * tag list. Each chart window carries its own explore and tag state; Refresh recomputes both from
 * the tree and the settings, and UpdateCommands enables the actions from what is stored there. The
 * names of both lists live in the program's settings, so after a change there the tree must be
 * reloaded before Refresh, which searches it. New tickers are charted through the callbacks in
 * frame_, which also supply the active chart.
 */
#include "chart/app/explore_commands.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <tuple>

#include "chart/app/lists/tag_list_dialogs.h"
#include "chart/core/model/tag_list.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"

namespace tickvane::chart {
// The combo, the tree, the actions and this object itself are all children of `parent`, which
// deletes them.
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

// The handlers ask for the active chart when they run, so one set of actions serves whichever
// chart window is in front.
void ExploreCommands::BuildActions() {
    right_ =
        Add(QStringLiteral("&Right"), QKeySequence(Qt::Key_Plus),
            QStringLiteral("Chart the next ticker of the explore list"), [this] { Move(ExploreDirection::Right); });
    left_ =
        Add(QStringLiteral("&Left"), QKeySequence(Qt::Key_Minus),
            QStringLiteral("Chart the previous ticker of the explore list"), [this] { Move(ExploreDirection::Left); });
    up_ = Add(QStringLiteral("&Up"), QKeySequence(Qt::Key_Asterisk),
              QStringLiteral("Chart the group above this ticker"), [this] { Move(ExploreDirection::Up); });
    down_ = Add(QStringLiteral("&Down"), QKeySequence(Qt::Key_Slash),
                QStringLiteral("Chart the first ticker below this one"), [this] { Move(ExploreDirection::Down); });
    for (const auto& [action, icon, tip] : {std::tuple{right_, "right", QStringLiteral("Explore Right")},
                                            std::tuple{left_, "left", QStringLiteral("Explore Left")},
                                            std::tuple{up_, "up", QStringLiteral("Explore Up")},
                                            std::tuple{down_, "down", QStringLiteral("Explore Down")}}) {
        action->setIcon(shared::ProgramIcon(fmt::format("chart-explore-{}", icon)));
        action->setToolTip(tip);
    }
    tag_ = Add(QStringLiteral("&Tag"), {}, QStringLiteral("Add the ticker to the tag list"), [this] { Tag(); });
    untag_ =
        Add(QStringLiteral("&Untag"), {}, QStringLiteral("Remove the ticker from the tag list"), [this] { Untag(); });
    setTagList_ = Add(QStringLiteral("&Set Tag List..."), {}, QStringLiteral("Choose the list that Tag adds to"),
                      [this] { SetTagList(); });
    // This action is made without Add because it has no fixed text, tip or icon: UpdateCommands
    // sets them to Tag or Untag, and the click decides by the same stored flag. Without a chart it
    // falls through to Tag(), which returns at once.
    tagButton_ = new QAction(&parent_);
    connect(tagButton_, &QAction::triggered, this, [this] {
        if (ChartWindow* chart = frame_.activeChart(); chart != nullptr && chart->Tags().tagged)
            Untag();
        else
            Tag();
    });
}

void ExploreCommands::BuildListBox() {
    lists_->setToolTip(QStringLiteral("Explore list"));
    lists_->setStatusTip(QStringLiteral("Choose the list that Right, Left, Up and Down move through"));
    lists_->setMinimumContentsLength(kMaxListName + 1);
    lists_->Show(program_.Settings().exploreList);
    // Only the user's choice changes the list.
    connect(lists_, &QComboBox::textActivated, this, &ExploreCommands::ChooseExploreList);
}

void ExploreCommands::BuildTree() {
    // The control panel shows the tree in place of its indicator lists.
    tree_->hide();
    viewTree_ = new QAction(QStringLiteral("View E&xplore List"), &parent_);
    viewTree_->setCheckable(true);
    viewTree_->setStatusTip(QStringLiteral("Show the explore list in the control panel"));
    tree_->LoadList(program_.Settings().exploreList);
    connect(tree_, &CHeirList::tickersChosen, this, [this](const QString& tickers, bool newWindows) {
        frame_.chartMany(shared::ToStdString(tickers), newWindows);
    });
    connect(tree_, &CHeirList::cursorKeyPressed, this, [this](const QKeyEvent& key) {
        if (ChartWindow* chart = frame_.activeChart()) {
            // The tree's event is const while sendEvent needs one it can modify, hence the copy.
            // It may live on the stack, since sendEvent returns only after the chart has handled
            // it.
            QKeyEvent copy(QEvent::KeyPress, key.key(), key.modifiers());
            QApplication::sendEvent(&chart->View().Widget(), &copy);
        }
    });
}

QAction* ExploreCommands::Add(const QString& text, const QKeySequence& key, const QString& tip,
                              const std::function<void()>& run) {
    auto* action = new QAction(text, &parent_);
    // The keypad's + - * / work as well as the main keys.
    if (!key.isEmpty()) action->setShortcuts({key, QKeySequence(key[0].key() | Qt::KeypadModifier)});
    action->setStatusTip(tip);
    connect(action, &QAction::triggered, this, run);
    // An action's shortcut works only while the action belongs to a widget, so it is added to the
    // window itself and does not depend on a menu or toolbar.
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
    for (QAction* action : {right_, left_, up_, down_}) toolbar.addAction(action);
    toolbar.addSeparator();
    // Unlike the actions, which may appear in menus and toolbars at once, the combo is a widget
    // with a single place: the toolbar takes it over.
    toolbar.addWidget(lists_);
    toolbar.addSeparator();
    toolbar.addAction(tagButton_);
}

// Run this whenever a chart's ticker or one of the two lists has changed. `chart` need not be the
// active one.
void ExploreCommands::Refresh(ChartWindow& chart) {
    const std::string name = chart.ChartName();
    UpdateExploreNeighbours(chart.Explore(), name, program_.Settings().exploreList,
                            [this](std::string_view symbol) -> std::optional<std::string> {
                                const ListTree& tree = tree_->Tree();
                                const int row = tree.FindItem(symbol, 0);
                                // The lookup has three answers: nothing when the symbol is not
                                // found below row 0, an empty string when it has no parent row,
                                // and otherwise the parent's name. Row 0 itself counts as not
                                // found.
                                if (row < 1) return std::nullopt;
                                const int parent = tree.FindParentItem(row);
                                if (parent < 0) return std::string();
                                return tree.Items()[static_cast<std::size_t>(parent)].name;
                            });
    chart.Tags() = ReadTagState(name, program_.Settings().tagList);
    // Refreshing a chart in the background must not pull the tree's selection away from the active
    // chart's ticker.
    if (&chart == frame_.activeChart()) tree_->SelectTicker(name);
    UpdateCommands();
}

// Works only from the state stored in the active chart and reads no list, so that state has to be
// brought up to date first. With no chart every action is disabled.
void ExploreCommands::UpdateCommands() {
    ChartWindow* chart = frame_.activeChart();
    const bool data = chart != nullptr && chart->View().HasData();
    const bool exploring = chart != nullptr && !program_.Settings().exploreList.empty();
    // A direction is enabled only when an explore list is chosen and the chart has a neighbour
    // that way: at the end of a list, with nothing to the right, Right is grey while Left can stay
    // enabled.
    const auto can = [&](ExploreDirection d) { return exploring && !chart->Explore().Neighbour(d).empty(); };
    right_->setEnabled(can(ExploreDirection::Right));
    left_->setEnabled(can(ExploreDirection::Left));
    up_->setEnabled(can(ExploreDirection::Up));
    down_->setEnabled(can(ExploreDirection::Down));
    const TagState tags = chart != nullptr ? chart->Tags() : TagState{};
    tag_->setEnabled(data && tags.allowed && !tags.tagged);
    untag_->setEnabled(data && tags.allowed && tags.tagged);
    tagButton_->setIcon(shared::ProgramIcon(tags.tagged ? "chart-untag" : "chart-tag"));
    tagButton_->setText(tags.tagged ? QStringLiteral("Untag") : QStringLiteral("Tag"));
    tagButton_->setToolTip(tags.tagged ? QStringLiteral("Untag") : QStringLiteral("Tag"));
    tagButton_->setStatusTip(tags.tagged ? untag_->statusTip() : tag_->statusTip());
    tagButton_->setEnabled(data && tags.allowed);
}

// The neighbours and tags are not recomputed, since each chart keeps its own; only the tree's
// selection and the actions follow.
void ExploreCommands::FollowActiveChart() {
    if (ChartWindow* chart = frame_.activeChart(); chart != nullptr && !chart->ChartName().empty())
        tree_->SelectTicker(chart->ChartName());
    UpdateCommands();
}

// A new tag list does not affect the explore neighbours, so only the tag state is read again, and
// only for the active chart.
void ExploreCommands::TagListChanged() {
    if (ChartWindow* chart = frame_.activeChart())
        chart->Tags() = ReadTagState(chart->ChartName(), program_.Settings().tagList);
    UpdateCommands();
}

// The tree is loaded before Refresh, which looks up the ticker's parent in it.
void ExploreCommands::ExploreListChanged() {
    lists_->Show(program_.Settings().exploreList);
    tree_->LoadList(program_.Settings().exploreList);
    if (ChartWindow* chart = frame_.activeChart()) Refresh(*chart);
}

void ExploreCommands::Move(ExploreDirection direction) {
    ChartWindow* chart = frame_.activeChart();
    if (chart == nullptr) return;
    // Move() below works on the chart's own explore state, so a copy is kept to put back if the
    // overlay refuses the ticker.
    const ExploreState before = chart->Explore();
    const auto target = chart->Explore().Move(direction, chart->ChartName());
    if (!target) return;
    const bool vertical = direction == ExploreDirection::Up || direction == ExploreDirection::Down;
    // Only Up and Down can move the overlay; Right and Left chart the new ticker even while the
    // overlay's panes are shown.
    if (vertical && chart->ShowsOverlayPanes()) {
        // The overlay's own panes are shown: it is the overlay that moves. A ticker that cannot be overlaid leaves
        // the path where it was.
        if (!SetOverlayAndRefresh(*chart, *target)) chart->Explore() = before;
        return;
    }
    frame_.chart(*target);
}

// On false nothing is announced or refreshed, which leaves it to the caller to restore the explore
// state.
bool ExploreCommands::SetOverlayAndRefresh(ChartWindow& chart, const std::string& symbol) {
    if (!chart.MoveOverlay(symbol)) return false;
    frame_.chartChanged();
    Refresh(chart);
    return true;
}

void ExploreCommands::Tag() {
    ChartWindow* chart = frame_.activeChart();
    if (chart == nullptr) return;
    ChartSettings& settings = program_.Settings();
    // With confirmation on, the user may pick another list here, and cancelling tags nothing. The
    // setting is stored too, so clearing it in the dialog makes later tags go through without
    // asking.
    if (settings.confirmTag) {
        CTagListDlg dialog(&parent_, settings.tagList, settings.confirmTag);
        if (dialog.exec() != QDialog::Accepted) return;
        settings.tagList = dialog.TagList();
        settings.confirmTag = dialog.ConfirmTag();
        frame_.tagListChanged();
        Refresh(*chart);
    }
    // Read only after the dialog: Refresh has by then replaced the state with that of the newly
    // chosen list, in which the ticker may already be tagged.
    const TagState state = chart->Tags();
    if (!state.allowed || state.tagged) return;
    if (const std::string name = chart->ChartName(); !name.empty() && !TagTicker(settings.tagList, name))
        TellListNotChanged(settings.tagList);
    // Runs after a failed change as well, so the actions show what the list really holds.
    AfterTagging(*chart);
}

void ExploreCommands::Untag() {
    ChartWindow* chart = frame_.activeChart();
    if (chart == nullptr) return;
    const TagState state = chart->Tags();
    if (!state.allowed || !state.tagged) return;
    const std::string& tagList = program_.Settings().tagList;
    if (const std::string name = chart->ChartName(); !name.empty() && !UntagTicker(tagList, name))
        TellListNotChanged(tagList);
    AfterTagging(*chart);
}

// The tag list may be the very list being explored, so the tree is loaded again before Refresh
// searches it for neighbours.
void ExploreCommands::AfterTagging(ChartWindow& chart) {
    tree_->LoadList(program_.Settings().exploreList);
    Refresh(chart);
}

void ExploreCommands::TellListNotChanged(const std::string& list) {
    QApplication::beep();
    QMessageBox::warning(
        &parent_, shared::ToQString(kMessageCaption),
        QStringLiteral("The list %1 could not be changed: it is in use or damaged.").arg(shared::ToQString(list)));
}

void ExploreCommands::SetTagList() {
    ChartSettings& settings = program_.Settings();
    // The same dialog as in Tag(), but shown whatever confirmTag says, so the question can be
    // switched on again here.
    CTagListDlg dialog(&parent_, settings.tagList, settings.confirmTag);
    if (dialog.exec() != QDialog::Accepted) return;
    settings.tagList = dialog.TagList();
    settings.confirmTag = dialog.ConfirmTag();
    if (ChartWindow* chart = frame_.activeChart()) Refresh(*chart);
    frame_.tagListChanged();
}

// The new list takes effect even without a chart. With one, a ticker that the list contains stays
// on the chart; otherwise the list's first entry is charted. An empty name or an empty list leaves
// the chart as it is and only refreshes the commands.
void ExploreCommands::ChooseExploreList(const QString& name) {
    program_.Settings().exploreList = shared::ToStdString(name);
    tree_->LoadList(program_.Settings().exploreList);
    ChartWindow* chart = frame_.activeChart();
    if (chart == nullptr) return;
    // The history was built up in the list just left and would lead the moves astray in the new
    // one.
    chart->Explore().ClearHistory();
    const std::string symbol = chart->ChartName();
    if (!symbol.empty() && !name.isEmpty()) {
        auto list = OpenNamedList(program_.Settings().exploreList, platform::OpenMode::Read);
        // A list that does not open leaves no neighbours, so the commands must grey.
        if (list == nullptr) return Refresh(*chart);
        marketdb::NODEKEEPER node;
        // FirstChild is asked only when the symbol is missing, and it then fills `node` with the
        // entry to chart.
        if (!list->FindSymbol(symbol, node) && list->FirstChild(program_.Settings().exploreList, node)) {
            // The symbol is copied out and the list closed first, so that it is not held open
            // while the new chart is made.
            const std::string first = node.symbol;
            list.reset();
            frame_.chart(first);
            return;
        }
    }
    Refresh(*chart);
}

}  // namespace tickvane::chart
