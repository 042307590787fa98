/*
 * Tests the list files that link parents to children, from the bytes of their keys up to whole
 * trees. A link is stored as two index entries, one leading down from the parent and one up from
 * the child, and the operations must keep both in step. The tests add, remove, rename and switch
 * off links and then walk the list in both directions to see the effect. Further tests cover the
 * older layout without order numbers, and files that were cut or overwritten.
 */
#include "marketdb/lists/user_list.h"

#include <random>

#include <gtest/gtest.h>

#include "support/market/index_file_checker.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

std::vector<std::string> ChildSymbols(UserList& list, std::string_view parent) {
    std::vector<std::string> symbols;
    for (const NODEKEEPER& node : list.Children(parent)) symbols.push_back(node.symbol);
    return symbols;
}

class Lists : public testing::Test {
protected:
    tickvane::test::TestHome home_;
};

TEST_F(Lists, NewListHoldsOnlyItsTopNode) {
    { UserList list("TECH", OpenMode::Create); }
    const auto report = test::CheckIndexFile(home_ / "TECH.lis");
    ASSERT_EQ(report.fault, "");
    ASSERT_EQ(report.tags[0].size(), 2U);
    const std::string down(reinterpret_cast<const char*>(report.tags[0][0].key.data()), 12);
    // The lengths are given because the keys contain zero bytes, at the first of which a plain
    // literal would end. In the key going up, 13 bytes are written out and the 14th is the
    // literal's own closing zero.
    EXPECT_EQ(down, std::string("\xA1\x00\x20\x00\x42\x00\x00\x24TECH", 12));
    const std::string up(reinterpret_cast<const char*>(report.tags[0][1].key.data()), 14);
    EXPECT_EQ(up, std::string("\xA1\x01\x24TECH\x00\x20\x00\x42\x00\x00", 14));
    EXPECT_EQ(report.tags[0][0].value, 1U);
    // The name is accepted in lower case and with its extension, and still leads to the same file.
    UserList list("tech.lis", OpenMode::Read);
    ASSERT_FALSE(list.isBad());
    EXPECT_TRUE(list.IsOrdered());
    NODEKEEPER top;
    ASSERT_TRUE(list.TopSymbol(top));
    EXPECT_EQ(top, (NODEKEEPER{"", true, "TECH", 0}));
}

TEST_F(Lists, LinksRefuseCyclesAndDuplicates) {
    UserList list("L", OpenMode::Create);
    ASSERT_TRUE(list.SetParentChild("L", "A", true, 1));
    ASSERT_TRUE(list.SetParentChild("A", "B", true, 1));
    ASSERT_TRUE(list.SetParentChild("B", "C", true, 1));
    // Refused because C already lies below A by way of B; such a link would make a walk down the
    // tree go round for ever.
    EXPECT_FALSE(list.SetParentChild("C", "A", true, 1)) << "A lies above C";
    EXPECT_FALSE(list.SetParentChild("A", "a", true, 1)) << "under itself";
    EXPECT_FALSE(list.SetParentChild("A", "B", true, 1)) << "linked already";
    // The order number is not part of a link's identity: a parent has a given child once, whatever
    // the number.
    EXPECT_FALSE(list.SetParentChild("A", "B", true, 2)) << "linked already, under another order number";
    EXPECT_FALSE(list.SetParentChild("a", "b", false, 3)) << "case does not count";
    // Removing a link that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(list.DelParentChild("A", "X")) << "no such link";
    EXPECT_EQ(ChildSymbols(list, "A"), (std::vector<std::string>{"B"}));
    ASSERT_TRUE(list.DelParentChild("A", "B"));
    EXPECT_TRUE(ChildSymbols(list, "A").empty());
    NODEKEEPER node;
    // Only the link from A to B is gone. The one from B to C stays, so C can still be found.
    EXPECT_TRUE(list.FindSymbol("C", node));
    EXPECT_FALSE(list.FindSymbol("B", node) && node.parent == "A");
}

TEST_F(Lists, ALinkThatItsKeysCannotHoldWholeIsRefused) {
    UserList list("L", OpenMode::Create);
    ASSERT_TRUE(list.SetParentChild("L", "ABCDEFGH", true, 1));
    ASSERT_TRUE(list.SetParentChild("ABCDEFGH", "IJKLMNOP", true, 1)) << "two symbols of eight characters fit";
    EXPECT_EQ(ChildSymbols(list, "ABCDEFGH"), (std::vector<std::string>{"IJKLMNOP"}));
    // Cut to the key's 26 bytes, ENERGY would be stored as ENER.
    EXPECT_FALSE(list.SetParentChild("SAMPLE SECTORS", "ENERGY", true, 1));
    EXPECT_TRUE(ChildSymbols(list, "SAMPLE SECTORS").empty());
    EXPECT_NE(home_.Log().find("ENERGY under SAMPLE SECTORS is too long for a list"), std::string::npos) << home_.Log();
}

TEST_F(Lists, ChildrenComeInOrderAndWalkBothWays) {
    UserList list("L", OpenMode::Create);
    const char* symbols[] = {"ZZZ", "AAA", "MMM", "BBB"};
    // The order numbers run against the alphabet, so a list sorted by symbol would fail here.
    for (std::int16_t i = 0; i < 4; ++i) ASSERT_TRUE(list.SetParentChild("L", symbols[i], true, i));
    EXPECT_EQ(ChildSymbols(list, "L"), (std::vector<std::string>{"ZZZ", "AAA", "MMM", "BBB"}));
    NODEKEEPER node;
    ASSERT_TRUE(list.FirstChild("L", node));
    // The node is both the place to start from and the result. Two steps forward lead from ZZZ
    // over AAA to MMM, two back return to ZZZ, and a third finds nothing.
    ASSERT_TRUE(list.NextChild(node));
    ASSERT_TRUE(list.NextChild(node));
    EXPECT_EQ(node.symbol, "MMM");
    ASSERT_TRUE(list.PrevChild(node));
    EXPECT_EQ(node.symbol, "AAA");
    ASSERT_TRUE(list.PrevChild(node));
    EXPECT_FALSE(list.PrevChild(node));
}

TEST_F(Lists, SetActiveMarksEveryLink) {
    UserList list("L", OpenMode::Create);
    for (const char* group : {"G1", "G2"}) {
        // Both groups get order number 1, so siblings may share a number.
        ASSERT_TRUE(list.SetParentChild("L", group, true, 1));
        ASSERT_TRUE(list.SetParentChild(group, "X", true, 1));
        ASSERT_TRUE(list.SetParentChild(group, "Y", true, 2));
    }
    ASSERT_TRUE(list.SetActive("X", false));
    NODEKEEPER node;
    int links = 0;
    // Visits X once for each parent; the count below makes sure that the loop found both links and
    // did not pass by finding none.
    for (bool more = list.FindSymbol("X", node); more; more = list.FindNextSymbol(node), ++links)
        EXPECT_FALSE(node.active) << node.parent;
    EXPECT_EQ(links, 2);
    for (const char* group : {"G1", "G2"}) {
        const auto children = list.Children(group);
        ASSERT_EQ(children.size(), 2U);
        EXPECT_FALSE(children[0].active);
        EXPECT_TRUE(children[1].active);
    }
    // The top node has no parent, so there is no ordinary link whose mark could be changed.
    EXPECT_FALSE(list.SetActive("L", false)) << "the top node";
    ASSERT_TRUE(list.GetParent("Y", node));
    // Y has two parents, and the first of them is returned.
    EXPECT_EQ(node.parent, "G1");
}

TEST_F(Lists, DeleteTreeLeavesOtherParentsLinks) {
    UserList list("L", OpenMode::Create);
    ASSERT_TRUE(list.SetParentChild("L", "SECT", true, 1));
    ASSERT_TRUE(list.SetParentChild("SECT", "GRP", true, 1));
    ASSERT_TRUE(list.SetParentChild("GRP", "IBM", true, 1));
    ASSERT_TRUE(list.SetParentChild("L", "OTHER", true, 2));
    ASSERT_TRUE(list.SetParentChild("OTHER", "IBM", true, 1));
    // GRP exists but not under OTHER, and a tree is deleted only from the parent that is named.
    EXPECT_FALSE(list.DeleteTree("OTHER", "GRP"));
    ASSERT_TRUE(list.DeleteTree("SECT", "GRP"));
    EXPECT_TRUE(ChildSymbols(list, "SECT").empty());
    EXPECT_TRUE(ChildSymbols(list, "GRP").empty());
    // IBM was also in the deleted tree. Its link under GRP goes, while the one under OTHER belongs
    // to another branch and stays.
    EXPECT_EQ(ChildSymbols(list, "OTHER"), (std::vector<std::string>{"IBM"}));
}

TEST_F(Lists, ReplaceSymbolMovesItsLinksAndChildren) {
    UserList list("L", OpenMode::Create);
    ASSERT_TRUE(list.SetParentChild("L", "OLD", true, 3));
    ASSERT_TRUE(list.SetParentChild("OLD", "A", false, 1));
    // Taking the name of a symbol further down would place that symbol below itself.
    EXPECT_FALSE(list.ReplaceSymbol("OLD", "A")) << "A lies below OLD";
    EXPECT_FALSE(list.ReplaceSymbol("OLD", "old"));
    ASSERT_TRUE(list.ReplaceSymbol("OLD", "NEW"));
    const auto top = list.Children("L");
    ASSERT_EQ(top.size(), 1U);
    // The new name takes over the old link's order number 3 and active mark; the child below
    // likewise keeps its inactive mark and its number 1.
    EXPECT_EQ(top[0], (NODEKEEPER{"L", true, "NEW", 3}));
    const auto moved = list.Children("NEW");
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(moved[0], (NODEKEEPER{"NEW", false, "A", 1}));
    NODEKEEPER node;
    EXPECT_FALSE(list.FindSymbol("OLD", node));
}

TEST_F(Lists, ReplaceSymbolThatWouldDuplicateALinkChangesNothing) {
    UserList list("L", OpenMode::Create);
    ASSERT_TRUE(list.SetParentChild("L", "OLD", true, 1));
    ASSERT_TRUE(list.SetParentChild("L", "X", true, 2));
    ASSERT_TRUE(list.SetParentChild("X", "NEW", true, 1));
    ASSERT_TRUE(list.SetParentChild("OLD", "A", true, 1));
    ASSERT_TRUE(list.SetParentChild("OLD", "B", true, 2));
    // B now hangs under both OLD and NEW, with different order numbers. Moving OLD's children
    // would link B to NEW twice. A comes before B and could be moved without trouble, so a rename
    // that stopped halfway would show in the checks below.
    ASSERT_TRUE(list.SetParentChild("NEW", "B", true, 5));
    EXPECT_FALSE(list.ReplaceSymbol("OLD", "NEW")) << "B lies under NEW already";
    EXPECT_EQ(ChildSymbols(list, "OLD"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ChildSymbols(list, "NEW"), (std::vector<std::string>{"B"}));
    EXPECT_EQ(ChildSymbols(list, "L"), (std::vector<std::string>{"OLD", "X"}));
}

// Lists of older versions have no order numbers: their one tag sorts children by symbol.
TEST_F(Lists, OldListsAreReadAndKeptInTheirLayout) {
    {
        TBtree old((home_ / "OLD.lis").string(), OpenMode::Create);
        const int tag = old.CreateNdx("links", true, 20);
        // Writes both entries of a link by hand. The active state is held only in the upward key,
        // where 1 reads back as active and 2 as inactive. An ASSERT that fails in here leaves just
        // the lambda, not the test.
        const auto link = [&](const char* parent, const char* child, std::int8_t kind) {
            ASSERT_TRUE(old.Insert(tag, old.MakeKey(tag, KeyBuilder().Char(0).String(parent).String(child)), 1));
            ASSERT_TRUE(old.Insert(tag, old.MakeKey(tag, KeyBuilder().Char(kind).String(child).String(parent)), 1));
        };
        link("", "OLD", 1);
        link("OLD", "ZED", 1);
        link("OLD", "ABC", 2);
    }
    UserList list("OLD", OpenMode::ReadWrite);
    EXPECT_FALSE(list.IsOrdered());
    const auto children = list.Children("OLD");
    ASSERT_EQ(children.size(), 2U);
    // Without a stored number the order reads as 0, and ABC comes before ZED although it was added
    // later.
    EXPECT_EQ(children[0], (NODEKEEPER{"OLD", false, "ABC", 0}));
    EXPECT_EQ(children[1], (NODEKEEPER{"OLD", true, "ZED", 0}));
    // The order number 9 has no place in this layout, so MID is sorted in by its symbol. A change
    // must not convert the file.
    ASSERT_TRUE(list.SetParentChild("OLD", "MID", true, 9));
    ASSERT_TRUE(list.DelParentChild("OLD", "ZED"));
    EXPECT_EQ(ChildSymbols(list, "OLD"), (std::vector<std::string>{"ABC", "MID"}));
}

TEST_F(Lists, NamesMustBeFileNames) {
    // A name that leads out of the home gives no path at all, and a list created under it is bad.
    EXPECT_FALSE(ListPath("../evil"));
    EXPECT_EQ(ListPath("Tech.lis")->filename(), "Tech.lis");
    UserList list("../evil", OpenMode::Create);
    EXPECT_TRUE(list.isBad());
}

TEST_F(Lists, GroupListsAndTaggedLists) {
    tickvane::test::MarketBuilder market;
    const BusinessDay monday = ctbday(dmy_to_j(5, 1, 2015));
    market.Stock("IBM", monday, {10}).Group("COMPUTER").Sector("TECH");
    // The kind of a list follows from what its symbols are: this one leads through a sector and a
    // group, while WATCH holds a stock directly. A list that does not exist is not a tagged list
    // either.
    market.List("SECTORS", {{"SECTORS", "TECH"}, {"TECH", "COMPUTER"}, {"COMPUTER", "IBM"}});
    market.List("WATCH", {{"WATCH", "IBM"}});
    EXPECT_TRUE(IsAGSList("SECTORS"));
    EXPECT_FALSE(ListIsATaggedList("sectors.lis"));
    EXPECT_TRUE(ListIsATaggedList("WATCH"));
    EXPECT_FALSE(IsAGSList("WATCH"));
    EXPECT_FALSE(ListIsATaggedList("MISSING"));
    EXPECT_EQ(AllListNames(), (std::vector<std::string>{"SECTORS", "WATCH"}));
}

TEST_F(Lists, DamagedListsNeverCrash) {
    {
        UserList list("D", OpenMode::Create);
        for (int g = 0; g < 10; ++g) {
            ASSERT_TRUE(list.SetParentChild("D", fmt::format("G{}", g), true, static_cast<std::int16_t>(g)));
            for (int m = 0; m < 8; ++m)
                ASSERT_TRUE(list.SetParentChild(fmt::format("G{}", g), fmt::format("M{}", m), m % 2 == 0,
                                                static_cast<std::int16_t>(m)));
        }
    }
    const std::string good = tickvane::test::ReadFile(home_ / "D.lis");
    // A file cut inside its pages, and a page link that leads past its end, make the list bad and say so.
    std::string farLink = good;
    farLink.replace(44, 4, std::string("\xFF\xFF\x00\x00", 4));  // the root of the only tag
    for (const std::string& bad : {good.substr(0, 700), farLink}) {
        tickvane::test::WriteFile(home_ / "D.lis", bad);
        UserList list("D", OpenMode::Read);
        NODEKEEPER node;
        // The operands are evaluated from left to right, so isBad() is asked after the reads.
        // Damage may come to light only when a page is followed, and reading must not deliver
        // children from a list that still calls itself good.
        EXPECT_FALSE(list.TopSymbol(node) && !list.Children(node.symbol).empty() && !list.isBad());
        EXPECT_TRUE(list.isBad());
    }
    EXPECT_NE(home_.Log().find("D.lis is unusable"), std::string::npos);
    // The fixed seed makes the generator give the same numbers on each run, so a crash can be
    // repeated.
    std::mt19937 random(21);
    for (int round = 0; round < 120; ++round) {
        std::string bad = good;
        // Cuts the file in 20 of the 120 rounds, possibly down to nothing. The test for an empty
        // text in the next loop then prevents a division by zero in the remainder.
        if (round % 6 == 0) bad.resize(random() % bad.size());
        for (int flips = static_cast<int>(random() % 10); flips > 0 && !bad.empty(); --flips)
            bad[random() % bad.size()] = static_cast<char>(random());
        tickvane::test::WriteFile(home_ / "D.lis", bad);
        // Opened for writing so that the calls below also change damaged pages. Their results are
        // dropped because either answer is acceptable; what counts is that each call returns. The
        // good bytes are copied afresh in every round, so damage does not add up.
        UserList list("D", OpenMode::ReadWrite);
        NODEKEEPER node;
        if (list.TopSymbol(node)) {
            for (const NODEKEEPER& group : list.Children(node.symbol)) (void)list.Children(group.symbol);
        }
        (void)list.SetActive("M3", false);
        (void)list.DeleteTree("G4", "M1");
        (void)list.FindSymbol("M5", node);
    }
}

}  // namespace
}  // namespace tickvane::marketdb
