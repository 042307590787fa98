/*
 * Reads a user list into a ListTree and checks which children and which master records it holds
 * for a given depth. The market on disk is built first, because the list and the master are then
 * opened for reading.
 */
#include "reports/generator/engine/list_tree.h"

#include <gtest/gtest.h>

#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::reports::generator {
namespace {

std::string Symbols(const std::vector<marketdb::NODEKEEPER>& children) {
    std::string symbols;
    for (const auto& child : children) symbols += child.symbol + " ";
    return symbols;
}

// DEEP is met first two levels down and then one level down, from where the walk goes one level further.
TEST(ListTree, ReadsWhatAWalkReachesToItsDepthWithTheRecordOfEachSymbol) {
    const tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    const auto first = marketdb::ctbday(marketdb::dmy_to_j(2, 3, 1998));
    market.Stock("LEAF", first, {10, 11}).Group("MID").Group("DEEP");
    // INNER, LOW and GHOST get no record from the builder. The children of INNER are still
    // expected, so an entry needs no record to be walked.
    market.List("TOP", {{"TOP", "MID"},
                        {"MID", "DEEP"},
                        {"DEEP", "INNER"},
                        {"INNER", "LOW"},
                        {"LOW", "LEAF"},
                        {"TOP", "DEEP"},
                        {"TOP", "GHOST"}});
    marketdb::UserList list("TOP", platform::OpenMode::Read);
    marketdb::MasterList master(platform::OpenMode::Read);
    ASSERT_FALSE(list.isBad());

    // With TOP at level 0, the way through MID puts DEEP at 2 and INNER at 3, where the walk
    // stops. The direct entry puts DEEP at 1, INNER at 2 and LOW at 3. Passing over DEEP as
    // already read would lose LOW.
    const ListTree tree(list, master, "TOP", 3);
    EXPECT_EQ(Symbols(tree.Children("TOP")), "MID DEEP GHOST ");
    EXPECT_EQ(Symbols(tree.Children("MID")), "DEEP ");
    EXPECT_EQ(Symbols(tree.Children("DEEP")), "INNER ");
    EXPECT_EQ(Symbols(tree.Children("INNER")), "LOW ") << "level 2 through DEEP's shorter way";
    EXPECT_EQ(Symbols(tree.Children("LOW")), "") << "level 3 is the walk's limit";

    ASSERT_TRUE(tree.Record("DEEP").has_value());
    EXPECT_EQ(tree.Record("DEEP")->type, marketdb::ClassType::Group);
    EXPECT_FALSE(tree.Record("LEAF").has_value()) << "a stock below the limit is not looked up";
    EXPECT_FALSE(tree.Record("GHOST").has_value()) << "listed without a master record";
}

}  // namespace
}  // namespace tickvane::reports::generator
