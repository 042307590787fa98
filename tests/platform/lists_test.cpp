/*
 * Checks semicolon lists and directory searches. The list tests split, append to and filter plain
 * strings; the directory tests match names against patterns, then search real files made in a test
 * directory.
 */
#include <gtest/gtest.h>

#include "platform/directory.h"
#include "platform/token_list.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

TEST(TokenList, SplitsTrimsAndKeepsEmptyEntries) {
    EXPECT_EQ(qortok(" IBM ;MSFT;;DELL "), (std::vector<std::string>{"IBM", "MSFT", "", "DELL"}));
    // A closing semicolon ends the last entry and does not begin an empty one, unlike the double
    // semicolon above.
    EXPECT_EQ(qortok("IBM;"), std::vector<std::string>{"IBM"});
    EXPECT_TRUE(qortok("").empty());
    EXPECT_TRUE(qortok("  ").empty());
}

TEST(TokenList, LongListsAreNeverCut) {
    std::string list;
    // 100 names of 5 characters and 99 semicolons make 599 characters, past the 512 checked below.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(qortokrev(list, "T" + std::to_string(1000 + i), 8));
    EXPECT_GT(list.size(), 512u);
    const std::vector<std::string> tokens = qortok(list);
    ASSERT_EQ(tokens.size(), 100u);
    EXPECT_EQ(tokens.back(), "T1099");
}

TEST(TokenList, AppendsAndChecks) {
    std::string list;
    EXPECT_TRUE(qortokrev(list, "IBM", 8));
    // Nine characters against a limit of 8: the list stays as it was, without a stray semicolon.
    EXPECT_FALSE(qortokrev(list, "NINECHARS", 8));
    EXPECT_TRUE(qortokrev(list, "MSFT", 8));
    EXPECT_EQ(list, "IBM;MSFT");
    // The entry that is too long disappears with its separator, while the empty entry keeps its
    // place.
    EXPECT_EQ(qortokcheck(" IBM ; NINECHARS;; DELL", 8), "IBM;;DELL");
}

TEST(Directory, PatternsIgnoreCase) {
    struct Case {
        std::string_view name, pattern;
        bool matches;
    };
    // "*.*" also takes names without a dot. For "abcb" the star must reach past the first "b" to
    // let the pattern end with the name, and "?" needs exactly one character.
    const Case cases[] = {
        {"IBM.dta", "*.DTA", true},  {"IBM.dta", "*.*", true}, {"README", "*.*", true}, {"IBM.dta", "I?M.*", true},
        {"IBM.dta", "*.idd", false}, {"a.b.c", "*.c", true},   {"abc", "a*b*c", true},  {"abcb", "a*b", true},
        {"ab", "a?b", false},        {"", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(Directory, ListsVisibleEntriesInNameOrderAndSearchesNest) {
    const test::TestHome home;
    const Path directory = home.Outside();
    for (const std::string_view name : {"b.dta", "A.dta", ".hidden.dta", "c.idd", "sub/x.dta"}) {
        test::WriteFile(directory / name, "");
    }
    EXPECT_EQ(FindFiles(directory, "*.dta"), (std::vector<std::string>{"A.dta", "b.dta"}));
    EXPECT_EQ(FindDirectories(directory), std::vector<std::string>{"sub"});

    // Each search keeps its position in its own FileSearch, so the inner one can run to its end
    // and start again without disturbing the outer one. The directory "sub" is not among the names
    // found.
    FileSearch outer, inner;
    std::vector<std::string> seen;
    for (auto name = QOR_FindFirst(directory / "*.*", outer); name; name = QOR_FindNext(outer)) {
        seen.push_back(*name);
        for (auto again = QOR_FindFirst(directory / "*.dta", inner); again; again = QOR_FindNext(inner)) {
            seen.push_back("+" + *again);
        }
    }
    QOR_FindClose(outer);
    EXPECT_EQ(seen, (std::vector<std::string>{"A.dta", "+A.dta", "+b.dta", "b.dta", "+A.dta", "+b.dta", "c.idd",
                                              "+A.dta", "+b.dta"}));
}

}  // namespace
}  // namespace tickvane::platform
