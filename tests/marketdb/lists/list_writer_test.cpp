/*
 * Checks which names a list may have and that writing a list either replaces the old one
 * completely or leaves it as it was. Lists are written from a flat set of tickers or from parent
 * and child links, then opened again to compare their children. After good and refused writes
 * alike, the project directory must hold no leftover draft.
 */
#include "marketdb/lists/list_writer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

// Opens the list anew on each call, so the result is what the file holds and not the state of a
// writer.
std::vector<std::string> Children(std::string_view list, std::string_view parent) {
    UserList opened(list, platform::OpenMode::Read);
    std::vector<std::string> symbols;
    for (const NODEKEEPER& node : opened.Children(parent)) symbols.push_back(node.symbol);
    return symbols;
}

// Drafts are recognised by the word building in the file name; a refused write has to remove its
// own.
void ExpectNoDraftsLeft() {
    for (const auto& entry : std::filesystem::directory_iterator(platform::GetProjectPath())) {
        EXPECT_EQ(entry.path().filename().string().find("building"), std::string::npos) << entry.path();
    }
}

TEST(ListNames, MustMakeAVisibleFileInTheHome) {
    test::TestHome home;
    for (const char* name : {"REPORTS", "A-B_1", "x.y", "GRP 1"}) {
        EXPECT_EQ(CheckListName(name), ListNameCheck::Usable) << name;
    }
    // Nine characters are one too many for a list name, while a file stem may be longer.
    EXPECT_EQ(CheckListName("NINELETTR"), ListNameCheck::TooLong);
    // These names are at most eight characters long, so they fail for their characters or dots and
    // not for their length.
    for (const char* name : {"", "../x", "a/b", "a\\b", "..", ".hidden", "C:LIST", "A*", "A?", "[A]", "a..b",
                             "tab\there", "bell\x07", "del\x7F"}) {
        EXPECT_EQ(CheckListName(name), ListNameCheck::Unusable) << name;
        EXPECT_FALSE(IsUsableFileStem(name)) << name;
    }
    EXPECT_TRUE(IsUsableFileStem("A LONG STRATEGY NAME"));
}

TEST(ListWriter, ReplacesTheOldListWholeOrNotAtAll) {
    test::TestHome home;
    ASSERT_TRUE(WriteTickerList("REPORTS", std::vector<std::string>{"AA", "BB"}));
    EXPECT_EQ(Children("REPORTS", "REPORTS"), (std::vector<std::string>{"AA", "BB"}));
    ASSERT_TRUE(WriteTickerList("REPORTS", std::vector<std::string>{"CC"}));
    EXPECT_EQ(Children("REPORTS", "REPORTS"), (std::vector<std::string>{"CC"}));
    EXPECT_FALSE(WriteTickerList("../REPORTS", std::vector<std::string>{"DD"}));
    // A repeated ticker is refused by the list, and the old one stays.
    EXPECT_FALSE(WriteTickerList("REPORTS", std::vector<std::string>{"DD", "DD"}));
    EXPECT_EQ(Children("REPORTS", "REPORTS"), (std::vector<std::string>{"CC"}));
    EXPECT_TRUE(ListExists("REPORTS"));
    EXPECT_FALSE(ListExists("OTHER"));
    ExpectNoDraftsLeft();
}

TEST(ListWriter, WritesATreeAndRefusesALinkUnderAnUnknownParent) {
    test::TestHome home;
    const std::vector<ListLink> tree{{"GROUPS", "SEC1"}, {"SEC1", "GRP1"}, {"SEC1", "GRP2"},
                                     {"GRP1", "IBM"},    {"GRP2", "ORCL"}, {"GRP2", "IBM"}};
    ASSERT_TRUE(WriteUserList("GROUPS", tree));
    EXPECT_EQ(Children("GROUPS", "SEC1"), (std::vector<std::string>{"GRP1", "GRP2"}));
    EXPECT_EQ(Children("GROUPS", "GRP2"), (std::vector<std::string>{"ORCL", "IBM"}));
    // The first link is good and the second has a parent that was not linked before. Had the good
    // part been kept, the list would have lost GRP1 and its IBM, which the next check still finds.
    const std::vector<ListLink> orphan{{"GROUPS", "SEC1"}, {"NOWHERE", "IBM"}};
    EXPECT_FALSE(WriteUserList("GROUPS", orphan));
    EXPECT_EQ(Children("GROUPS", "GRP1"), (std::vector<std::string>{"IBM"}));
    // The last link would put A below its own child B.
    const std::vector<ListLink> cycle{{"GROUPS", "A"}, {"A", "B"}, {"B", "A"}};
    EXPECT_FALSE(WriteUserList("GROUPS", cycle));
    EXPECT_EQ(Children("GROUPS", "GROUPS"), (std::vector<std::string>{"SEC1"}));
    ExpectNoDraftsLeft();
}

}  // namespace
}  // namespace tickvane::marketdb
