/*
 * Exercises navigation, tagging and display of ticker lists, using list files written for each
 * test. ExploreState takes its neighbours from a UserList through UpdateNeighbours, then Move
 * follows one of them and records the path. TagTicker, UntagTicker and CreateUserList change the
 * files, and ReadTagState reads the result back by list name. ListTree loads a list into flat
 * rows, whose indexes shift whenever a branch opens or closes.
 */
#include <set>

#include <gtest/gtest.h>

#include "chart/core/model/explore_state.h"
#include "chart/core/model/list_tree.h"
#include "chart/core/model/tag_list.h"
#include "marketdb/lists/user_list.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::UserList;
using test::ListLink;

// Members are built in the order declared, so the home exists before the market builder and
// outlives it. List entries are written as parent and symbol, and an entry whose parent is the
// list's own name lies at the top level.
class ListsTest : public testing::Test {
protected:
    // Only the listed symbols can be charted.
    [[nodiscard]] ExploreContext Charting(std::set<std::string> symbols) const {
        // The set is captured by copy because the parameter is gone once the context has been
        // returned.
        return {.qualifies = [symbols](std::string_view s) { return symbols.contains(std::string(s)); }};
    }

    test::TestHome home;
    test::MarketBuilder market;
};

TEST_F(ListsTest, SidewaysMovesWrapToTheFarSiblingWhetherOrNotItQualifies) {
    market.List("L", {{"L", "A"}, {"L", "B"}, {"L", "C"}});
    UserList list("L", platform::OpenMode::Read);
    ASSERT_FALSE(list.isBad());
    struct Case {
        std::set<std::string> charted;
        std::string symbol;
        std::string left, right;
    };
    // A search goes sideways past siblings that do not qualify, but on reaching the end it takes
    // the sibling at the far end unchecked. With only B charted, going right from B passes C and
    // lands on A; going left passes A and lands on C.
    const std::vector<Case> cases{
        {{"A", "B", "C"}, "A", "C", "B"}, {{"A", "B", "C"}, "B", "A", "C"},
        {{"A", "B", "C"}, "C", "B", "A"}, {{"A", "C"}, "A", "C", "C"},  // B is skipped
        {{"B"}, "C", "B", "A"},                                         // A wraps in although it does not qualify
        {{"B"}, "B", "C", "A"},
    };
    for (const Case& c : cases) {
        const ExploreContext context = Charting(c.charted);
        EXPECT_EQ(ComputedSide(list, c.symbol, ExploreDirection::Left, context), c.left) << c.symbol;
        EXPECT_EQ(ComputedSide(list, c.symbol, ExploreDirection::Right, context), c.right) << c.symbol;
    }
}

TEST_F(ListsTest, RightThreeTimesWalksTheListRound) {
    market.List("L", {{"L", "A"}, {"L", "B"}, {"L", "C"}});
    UserList list("L", platform::OpenMode::Read);
    const ExploreContext context = Charting({"A", "B", "C"});
    ExploreState state;
    std::string chart = "A";
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        // Neighbours belong to one ticker, so they are computed again for the current chart before
        // each Move.
        state.UpdateNeighbours(chart, &list, context);
        chart = state.Move(ExploreDirection::Right, chart).value_or("");
        shown.push_back(chart);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(state.History(), std::vector<std::string>{"A"}) << "sideways moves replace the path's node";
}

TEST_F(ListsTest, DownUpDownReturnsThroughThePath) {
    // The tree is G with children A and B, B with child X, and H beside G.
    market.List("L", {{"L", "G"}, {"L", "H"}, {"G", "A"}, {"G", "B"}, {"B", "X"}});
    UserList list("L", platform::OpenMode::Read);
    const ExploreContext context = Charting({"G", "H", "A", "B", "X"});
    ExploreState state;
    const auto go = [&](std::string chart, ExploreDirection direction) {
        state.UpdateNeighbours(chart, &list, context);
        return state.Move(direction, chart).value_or("");
    };
    // With no path below G yet, down picks the first child, A. The step right then puts B in A's
    // place on the path, which is why the later step down from G finds B.
    EXPECT_EQ(go("G", ExploreDirection::Down), "A");
    EXPECT_EQ(go("A", ExploreDirection::Right), "B");
    EXPECT_EQ(go("B", ExploreDirection::Up), "G");
    // B is not G's first child, yet the path leads back to it.
    EXPECT_EQ(go("G", ExploreDirection::Down), "B");
    state.UpdateNeighbours("B", &list, context);
    EXPECT_EQ(state.Neighbour(ExploreDirection::Down), "X");
    EXPECT_EQ(state.Neighbour(ExploreDirection::Up), "G");
    // The list's own name is no ticker, so the top level has no way up.
    state.UpdateNeighbours("G", &list, context);
    EXPECT_EQ(state.Neighbour(ExploreDirection::Up), "");
    // A null list clears the neighbours left from the previous update, so Move has nowhere to go
    // and returns no value.
    state.UpdateNeighbours("H", nullptr, context);
    for (const auto d : {ExploreDirection::Right, ExploreDirection::Left, ExploreDirection::Up, ExploreDirection::Down})
        EXPECT_EQ(state.Neighbour(d), "");
    EXPECT_FALSE(state.Move(ExploreDirection::Right, "H"));
}

TEST_F(ListsTest, UpPrefersTheParentThatTheTreeShows) {
    // A stands under both G and K, so the list alone does not settle which parent is up.
    market.List("L", {{"L", "G"}, {"L", "K"}, {"G", "A"}, {"K", "A"}});
    UserList list("L", platform::OpenMode::Read);
    ExploreContext context = Charting({"G", "K", "A"});
    context.shownParent = [](std::string_view) { return std::optional<std::string>("K"); };
    EXPECT_EQ(ComputedUp(list, "A", context), "K");
    // L is not among the charted symbols. The answer stays empty rather than falling back on G or
    // K, which would both qualify.
    context.shownParent = [](std::string_view) { return std::optional<std::string>("L"); };
    EXPECT_EQ(ComputedUp(list, "A", context), "") << "the shown parent does not qualify: the list is not asked";
}

TEST_F(ListsTest, TagStateFollowsWhereTheTickerLies) {
    market.List("T", {{"T", "A"}, {"T", "G"}, {"G", "B"}, {"T", "C"}, {"C", "D"}});
    struct Case {
        std::string symbol;
        std::string list;
        TagState state;
    };
    // Allowed means that the tag may be switched at the top level of the list. Only a plain
    // top-level entry or an absent ticker can be switched; a ticker that lies deeper, or has
    // children, counts as tagged but is locked. The second row shows that neither name is
    // case-sensitive.
    const std::vector<Case> cases{
        {"A", "T", {.allowed = true, .tagged = true}},
        {"a", "t", {.allowed = true, .tagged = true}},
        {"B", "T", {.allowed = false, .tagged = true}},  // below a group of the list
        {"C", "T", {.allowed = false, .tagged = true}},  // has entries of its own
        {"Z", "T", {.allowed = true, .tagged = false}},
        {"Z", "", {}},
        {"Z", "NOFILE", {}},  // no tagging into a list that is not there
    };
    for (const Case& c : cases) EXPECT_EQ(ReadTagState(c.symbol, c.list), c.state) << c.symbol << " in " << c.list;
}

TEST_F(ListsTest, TagAndUntagChangeOnlyTheTopLevel) {
    market.List("T", {{"T", "A"}});
    ASSERT_TRUE(TagTicker("T", "Z"));
    EXPECT_EQ(ReadTagState("Z", "T"), (TagState{.allowed = true, .tagged = true}));
    {
        // The inner block destroys this reader before UntagTicker changes the same list.
        UserList list("T", platform::OpenMode::Read);
        marketdb::NODEKEEPER node;
        ASSERT_TRUE(list.FindSymbol("Z", node));
        EXPECT_EQ(node.parent, "T");
        EXPECT_TRUE(node.active);
    }
    ASSERT_TRUE(UntagTicker("T", "Z"));
    EXPECT_EQ(ReadTagState("Z", "T"), (TagState{.allowed = true, .tagged = false}));
    EXPECT_EQ(ReadTagState("A", "T").tagged, true);
    EXPECT_FALSE(TagTicker("NOFILE", "Z"));
    // A refused tag must not leave a new file behind. The first operand guards the dereference,
    // since ListPath may yield no path.
    EXPECT_FALSE(marketdb::ListPath("NOFILE") && platform::QOR_Access(*marketdb::ListPath("NOFILE")));
}

TEST_F(ListsTest, ANewListNeverReplacesOne) {
    ASSERT_EQ(CreateUserList("Tags"), NewListOutcome::Created);
    // An entry is added first, so that the later comparison of the file would notice an existing
    // list being replaced by an empty one.
    ASSERT_TRUE(TagTicker("Tags", "A"));
    const std::string before = test::ReadFile(home / "Tags.lis");
    EXPECT_EQ(CreateUserList("Tags"), NewListOutcome::Exists);
    EXPECT_EQ(CreateUserList("TAGS"), NewListOutcome::Exists) << "names in the home do not count case";
    EXPECT_EQ(NewListMessage(NewListOutcome::Exists), "List already exists.");
    EXPECT_EQ(test::ReadFile(home / "Tags.lis"), before);
    // Refused are an empty name, one of nine characters, and names containing a slash or dots,
    // which as file names could point elsewhere or carry their own extension.
    for (const std::string_view bad : {"", "NINECHARS", "a/b", "..", "x.lis"})
        EXPECT_EQ(CreateUserList(bad), NewListOutcome::BadName) << bad;
}

TEST_F(ListsTest, TreeOpensOneLevelAndRevealsDeepTickers) {
    market.Stock("A", marketdb::ctbday(marketdb::dmy_to_j(3, 1, 2000)), {1, 2});
    market.List("L", {{"L", "G"}, {"L", "A"}, {"G", "H", false}, {"H", "X"}, {"H", "Y"}});
    const auto isTicker = [](std::string_view s) { return s == "A"; };
    ListTree tree;
    tree.Load("L", isTicker);
    // Draws each row with one dot per level of depth. The tree is captured by reference, so every
    // call shows its present state.
    const auto rows = [&] {
        std::vector<std::string> names;
        for (const ListTreeItem& item : tree.Items()) names.push_back(std::string(item.depth, '.') + item.name);
        return names;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"L", ".G", ".A"}));
    EXPECT_FALSE(tree.Items()[0].active) << "the list's own name is no ticker";
    // Bit n of the mask says that a vertical line runs on at depth n. G at depth 1 is followed by
    // its sibling A, so bit 1 is set.
    EXPECT_EQ(tree.Items()[1].lineMask, 1U << 1);
    EXPECT_TRUE(tree.Items()[2].last);

    // Revealing Y opens G and then H on the way down. The result is Y's row: L 0, G 1, H 2, X 3, Y
    // 4.
    EXPECT_EQ(tree.Reveal("Y"), 4);
    EXPECT_EQ(rows(), (std::vector<std::string>{"L", ".G", "..H", "...X", "...Y", ".A"}));
    EXPECT_EQ(tree.FindParentItem(4), 2);
    // Names come out in row order, not in the order of the indexes given. H was listed as inactive
    // and L is the list itself, so both drop out.
    EXPECT_EQ(tree.ActiveNames(std::vector<int>{4, 2, 3, 0}), "X;Y") << "inactive rows are not charted";
    // X at depth 3 has bit 3 for its sibling Y and bit 1 for the line from G down to A. Bit 2 is
    // clear because H is the last child of G.
    EXPECT_EQ(tree.Items()[3].lineMask, (1U << 1) | (1U << 3));

    tree.Toggle(1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"L", ".G", ".A"})) << "every row below goes";
    EXPECT_FALSE(tree.Reveal("NOPE"));
    // A failed load also empties the rows of the list loaded before.
    tree.Load("MISSING", isTicker);
    EXPECT_TRUE(tree.Items().empty());
}

}  // namespace
}  // namespace tickvane::chart
