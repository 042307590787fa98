/*
 * Works out which symbols a chart can go to from its ticker and keeps the path of earlier up and
 * down moves. UpdateNeighbours fills the four neighbours, taking up and down from the path where
 * it has them and from the list otherwise. Move then reads one neighbour and changes the path, but
 * leaves the neighbours as they were, so they have to be updated again for the new chart name. The
 * free functions at the end open the list and the master table that this needs.
 */
#include "chart/core/model/explore_state.h"

#include <algorithm>

#include "marketdb/tickers/master_list.h"
#include "platform/file.h"

namespace tickvane::chart {

using marketdb::NODEKEEPER;
using marketdb::UserList;

namespace {

// An unset `qualifies` rejects each symbol, so the computed parents and children are then empty.
bool Qualifies(const ExploreContext& context, std::string_view symbol) {
    return !symbol.empty() && context.qualifies && context.qualifies(symbol);
}

// Walks the siblings of `symbol` one way to the first that qualifies; nothing when none does.
std::optional<std::string> QualifyingSibling(UserList& list, std::string_view symbol, bool forward,
                                             const ExploreContext& context) {
    NODEKEEPER node;
    if (!list.GetParent(symbol, node)) return std::nullopt;
    while (forward ? list.NextChild(node) : list.PrevChild(node))
        if (Qualifies(context, node.symbol)) return node.symbol;
    return std::nullopt;
}

// The sibling at the far end of the other way, or empty when `symbol` is that end itself.
std::string FarSibling(UserList& list, std::string_view symbol, bool forward) {
    NODEKEEPER node;
    if (!list.GetParent(symbol, node)) return {};
    // Stays empty when there is no step that way, which is how the caller learns that `symbol` is
    // the end.
    std::string last;
    while (forward ? list.NextChild(node) : list.PrevChild(node)) last = node.symbol;
    return last;
}

}  // namespace

std::string ComputedUp(UserList& list, std::string_view symbol, const ExploreContext& context) {
    if (context.shownParent) {
        // An answer from the tree is final: when that parent does not qualify the result is empty,
        // and the list is not asked.
        if (const auto parent = context.shownParent(symbol))
            return Qualifies(context, *parent) ? *parent : std::string();
    }
    NODEKEEPER node;
    if (list.GetParent(symbol, node) && Qualifies(context, node.parent)) return node.parent;
    return {};
}

std::string ComputedDown(UserList& list, std::string_view symbol, const ExploreContext& context) {
    NODEKEEPER node;
    // Children that do not qualify are passed over, so this need not be the list's first child.
    for (bool more = list.FirstChild(symbol, node); more; more = list.NextChild(node))
        if (Qualifies(context, node.symbol)) return node.symbol;
    return {};
}

std::string ComputedSide(UserList& list, std::string_view symbol, ExploreDirection direction,
                         const ExploreContext& context) {
    const bool forward = direction == ExploreDirection::Right;
    if (auto sibling = QualifyingSibling(list, symbol, forward, context)) return *sibling;
    // With siblings A, B, C, going right from C finds nothing, so the walk to the left ends at A.
    // Going right from B also gives A when C does not qualify.
    return FarSibling(list, symbol, !forward);
}

void ExploreState::UpdateNeighbours(std::string_view chartName, UserList* list, const ExploreContext& context) {
    // Clearing comes before the list check, so that a missing list leaves no neighbours of an
    // earlier chart.
    for (std::string& neighbour : neighbours_) neighbour.clear();
    if (list == nullptr) return;
    if (const auto at = Find(chartName)) {
        position_ = at;
        // The path goes before the list: with the path P, Q, R and the chart on Q, up is P and
        // down is R, whatever the list holds. The list is asked just at the ends of the path.
        Set(ExploreDirection::Up, *at > 0 ? history_[*at - 1] : ComputedUp(*list, chartName, context));
        Set(ExploreDirection::Down,
            *at + 1 < history_.size() ? history_[*at + 1] : ComputedDown(*list, chartName, context));
    } else {
        history_.assign(1, std::string(chartName));
        position_ = 0;
        Set(ExploreDirection::Up, ComputedUp(*list, chartName, context));
        Set(ExploreDirection::Down, ComputedDown(*list, chartName, context));
    }
    // The sides come from the list alone, since the path holds no siblings.
    Set(ExploreDirection::Left, ComputedSide(*list, chartName, ExploreDirection::Left, context));
    Set(ExploreDirection::Right, ComputedSide(*list, chartName, ExploreDirection::Right, context));
}

std::optional<std::string> ExploreState::Move(ExploreDirection direction, std::string_view chartName) {
    const std::string target = Neighbour(direction);
    if (target.empty()) return std::nullopt;
    switch (direction) {
        case ExploreDirection::Right:
        case ExploreDirection::Left:
            // A sideways move replaces the path's current node and forgets what lay below it.
            if (const auto at = Find(chartName)) {
                position_ = at;
                // With the path P, Q, R, moving from Q to its sibling S leaves P, S. R was reached
                // through Q and would be a wrong way down from S.
                history_[*at] = target;
                history_.resize(*at + 1);
            }
            break;
        case ExploreDirection::Up:
            // A target already on the path leaves its entries alone, so the way back down remains.
            if (const auto at = Find(target)) {
                position_ = at;
            } else {
                history_.insert(history_.begin(), target);
                position_ = 0;
            }
            break;
        case ExploreDirection::Down:
            if (const auto at = Find(target)) {
                position_ = at;
            } else {
                history_.push_back(target);
                position_ = history_.size() - 1;
            }
            break;
    }
    return target;
}

void ExploreState::ClearHistory() {
    history_.clear();
    position_.reset();
}

std::optional<std::size_t> ExploreState::Find(std::string_view symbol) const {
    const auto it = std::ranges::find(history_, symbol);
    if (it == history_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - history_.begin());
}

ActiveTickers::ActiveTickers() {
    auto master = std::make_unique<marketdb::MasterList>(platform::OpenMode::Read);
    // A table that fails to open is dropped, so a non-null `master_` means one that can be read.
    if (!master->isBad()) master_ = std::move(master);
}

ActiveTickers::~ActiveTickers() = default;

bool ActiveTickers::Contains(std::string_view symbol) const {
    if (master_ == nullptr) return false;
    const auto record = master_->FindTicker(symbol);
    // An inactive ticker is refused just like an unknown one.
    return record && record->active;
}

std::unique_ptr<UserList> OpenNamedList(std::string_view name, platform::OpenMode mode) {
    if (name.empty()) return nullptr;
    const auto path = marketdb::ListPath(name);
    // The file is checked before the list object is made, so a name without a file never reaches
    // the UserList constructor.
    if (!path || !platform::QOR_Access(*path)) return nullptr;
    auto list = std::make_unique<UserList>(name, mode);
    if (list->isBad()) return nullptr;
    return list;
}

void UpdateExploreNeighbours(ExploreState& state, std::string_view chartName, std::string_view exploreList,
                             std::function<std::optional<std::string>(std::string_view)> shownParent) {
    std::unique_ptr<UserList> list;
    const ActiveTickers tickers;
    // Without the master table no symbol could qualify, so the list stays null and
    // UpdateNeighbours just clears the neighbours.
    if (tickers.IsOpen()) list = OpenNamedList(exploreList, platform::OpenMode::Read);
    // The lambda holds a reference to `tickers`, so the context must not be kept beyond this call.
    const ExploreContext context{.qualifies = [&tickers](std::string_view symbol) { return tickers.Contains(symbol); },
                                 .shownParent = std::move(shownParent)};
    state.UpdateNeighbours(chartName, list.get(), context);
}

}  // namespace tickvane::chart
