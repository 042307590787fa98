#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/lists/user_list.h"

// Where the explore commands take a chart from its ticker: to the neighbouring entries of the explore list (right
// and left among siblings, up to the parent, down to the first child), and back along the path of up and down moves.
namespace tickvane::marketdb {
class MasterList;
}

namespace tickvane::chart {

enum class ExploreDirection { Right, Left, Up, Down };

// What exploring asks of the rest of the program.
struct ExploreContext {
    // Whether a symbol may be charted: an active ticker of the master table.
    std::function<bool(std::string_view)> qualifies;
    // The name of the item above `symbol` in the shown tree of the explore list, when the tree shows the symbol
    // below its top item; nothing otherwise. Unset: the tree is not asked.
    std::function<std::optional<std::string>(std::string_view)> shownParent;
};

// The neighbours and the explore path of one chart. The path holds the symbols of the up and down moves, outermost
// first; a chart name that is not on it starts a new one.
class ExploreState {
public:
    // Recomputes the neighbours of `chartName` in `list`; without a list there are none.
    void UpdateNeighbours(std::string_view chartName, marketdb::UserList* list, const ExploreContext& context);

    [[nodiscard]] const std::string& Neighbour(ExploreDirection direction) const {
        return neighbours_[static_cast<std::size_t>(direction)];
    }
    // Moves the path to the neighbour in `direction` and gives the symbol to chart; nothing when there is none.
    [[nodiscard]] std::optional<std::string> Move(ExploreDirection direction, std::string_view chartName);
    // Another explore list starts a new path.
    void ClearHistory();

    [[nodiscard]] const std::vector<std::string>& History() const { return history_; }

private:
    [[nodiscard]] std::optional<std::size_t> Find(std::string_view symbol) const;
    void Set(ExploreDirection direction, std::string symbol) {
        neighbours_[static_cast<std::size_t>(direction)] = std::move(symbol);
    }

    std::array<std::string, 4> neighbours_;
    std::vector<std::string> history_;
    std::optional<std::size_t> position_;
};

// The neighbours of `symbol` computed from the list alone. Left and right wrap to the far end of the siblings when
// no sibling that way qualifies, and take that end whether it qualifies or not.
[[nodiscard]] std::string ComputedUp(marketdb::UserList& list, std::string_view symbol, const ExploreContext& context);
[[nodiscard]] std::string ComputedDown(marketdb::UserList& list, std::string_view symbol,
                                       const ExploreContext& context);
[[nodiscard]] std::string ComputedSide(marketdb::UserList& list, std::string_view symbol, ExploreDirection direction,
                                       const ExploreContext& context);

// The active tickers of the master table in the first equity directory, open while the object lives.
class ActiveTickers {
public:
    ActiveTickers();
    ActiveTickers(const ActiveTickers&) = delete;
    ActiveTickers& operator=(const ActiveTickers&) = delete;
    ~ActiveTickers();

    [[nodiscard]] bool IsOpen() const { return master_ != nullptr; }
    [[nodiscard]] bool Contains(std::string_view symbol) const;

private:
    std::unique_ptr<marketdb::MasterList> master_;
};

// Recomputes the neighbours of `chartName` from the explore list of that name in the home. None when the name is
// empty, or the list or the master table cannot be opened.
void UpdateExploreNeighbours(ExploreState& state, std::string_view chartName, std::string_view exploreList,
                             std::function<std::optional<std::string>(std::string_view)> shownParent = {});

// The explore or tag list of that name when its file exists and opens; nothing otherwise.
[[nodiscard]] std::unique_ptr<marketdb::UserList> OpenNamedList(std::string_view name, platform::OpenMode mode);

}  // namespace tickvane::chart
