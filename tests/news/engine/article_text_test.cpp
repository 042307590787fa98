/*
 * Checks what is done with the text of an article: copying it to a ticker's note file, searching
 * it on disk or in memory, and breaking it into printed pages. Only the copying and the file
 * search need a news directory and so use the fixture; the other functions work on plain strings.
 * Page layout returns start and length pairs into the text, which the tests turn back into strings
 * to compare.
 */
#include "news/engine/article_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "support/test_home.h"

namespace tickvane::news {
namespace {

using testing::ElementsAre;

class ArticleTextTest : public testing::Test {
protected:
    ArticleTextTest() : store_(HeadlineStore::Open(News())) {}
    [[nodiscard]] static platform::Path News() { return platform::FirstLocalPath(platform::GetNewsPaths()); }

    // The home must be declared first, since the store is opened in a directory looked up while
    // the fixture is being built.
    test::TestHome home_;
    std::unique_ptr<HeadlineStore> store_;
};

TEST_F(ArticleTextTest, CopyToNotesAppendsTheHeaderAndTheArticleToTheChartsNoteFile) {
    const platform::Path notes = platform::FirstLocalPath(platform::GetNotePaths());
    test::WriteFile(notes / "IBM.txt", "My own notes.\r\n");
    test::WriteFile(News() / "ZU000001.TXT", "Line one.\r\nLine two.\r\n");
    HeadlineRecord record;
    record.ticker = "IBM";
    record.date = marketdb::dmy_to_j(16, 3, 1998);
    record.time = marketdb::hms_to_t(9, 30, 0);
    record.headline = "text";
    record.articleFile = "ZU000001.TXT";
    ASSERT_TRUE(AppendToNotes(*store_, record, notes));
    record.articleFile = "MISSING.TXT";  // a missing article counts as copied
    ASSERT_TRUE(AppendToNotes(*store_, record, notes));
    EXPECT_EQ(test::ReadFile(notes / "IBM.txt"),
              "My own notes.\r\n"
              "[03/16/98 - 09:30:00] text\r\n\r\nLine one.\r\nLine two.\r\n"
              "[03/16/98 - 09:30:00] text\r\n\r\n");
    // The ticker names the note file, as IBM.txt above, so one with a slash in it is refused.
    record.ticker = "A/B";
    EXPECT_FALSE(AppendToNotes(*store_, record, notes));
}

TEST_F(ArticleTextTest, AFileSearchLooksAtEachBlockOfFourKilobytesOnItsOwn) {
    const platform::Path file = News() / "A.TXT";
    // The dots and "NE" fill bytes 0 to 4095, exactly one block. "Haystack" starts at byte 4110,
    // wholly inside the second block, and so can be found.
    test::WriteFile(file, std::string(4094, '.') + "NEEDLE" + std::string(10, '.') + "Haystack");
    const auto search = [&](std::string_view text, bool matchCase) {
        return SearchArticleFile(file, text, matchCase, [] { return true; });
    };
    EXPECT_EQ(search("needle", false), FileSearch::NotFound);  // "NE" ends the first block, "EDLE" begins the next
    EXPECT_EQ(search("haystack", false), FileSearch::Found);
    EXPECT_EQ(search("haystack", true), FileSearch::NotFound);
    // The text is there, but a callback that returns false ends the search first, and that is
    // reported apart from NotFound.
    EXPECT_EQ(SearchArticleFile(file, "haystack", false, [] { return false; }), FileSearch::Stopped);
    EXPECT_EQ(search("x", false), FileSearch::NotFound);
    EXPECT_EQ(SearchArticleFile(News() / "NONE.TXT", "x", false, {}), FileSearch::NotFound);
}

// The two numbers are the start and end of the selection. With 0 to 3 selected the search starts
// at 1, so it finds "ABC" at 4, or "abc" at 8 when case counts. From the last match it does not
// wrap round, and an empty text matches nothing.
TEST(FindInArticleTest, ASelectedMatchIsSearchedAgainFromItsNextCharacter) {
    const std::string_view article = "abc ABC abc";
    EXPECT_EQ(FindInArticle(article, "abc", 0, 0, false), 0U);
    EXPECT_EQ(FindInArticle(article, "abc", 0, 3, false), 4U);
    EXPECT_EQ(FindInArticle(article, "abc", 0, 3, true), 8U);
    EXPECT_EQ(FindInArticle(article, "abc", 8, 11, false), std::nullopt);
    EXPECT_EQ(FindInArticle(article, "", 0, 0, false), std::nullopt);
}

TEST(LayOutPagesTest, LinesBreakAtEitherEndingAndLongLinesWrap) {
    const std::string text = "one\r\ntwo\nthree\r\rfour\n\nA line far  too long\n" + std::string(25, 'x') + "\n\tx";
    // The measure tells how many leading characters of a line fit the width; here that is ten at
    // most.
    const auto fitsTen = [](std::string_view line) { return std::min<std::size_t>(line.size(), 10); };
    const auto pages = LayOutPages(text, 3, fitsTen);
    std::vector<std::string> printed;
    for (const PrintedPage& page : pages)
        for (const PrintedLine& line : page) printed.push_back(text.substr(line.start, line.length));
    // "A line far" fits exactly and the blanks after it start no line; a word wider than the page goes on below.
    EXPECT_THAT(printed, ElementsAre("one", "two", "three", "four", "", "A line far", "too long", "xxxxxxxxxx",
                                     "xxxxxxxxxx", "xxxxx", "\tx"));
    // Eleven lines at three a page fill three pages and leave two lines for the fourth.
    ASSERT_EQ(pages.size(), 4U);
    EXPECT_EQ(pages[3].size(), 2U);
}

TEST(LayOutPagesTest, AWrappedLineBreaksAfterItsLastBlankThatFits) {
    const std::string text = "News of the day";
    // Nine characters would reach "News of t", so the line breaks at the blank before "the", and
    // that blank is printed on neither line.
    const auto pages =
        LayOutPages(text, 10, [](std::string_view line) { return std::min<std::size_t>(line.size(), 9); });
    ASSERT_EQ(pages.size(), 1U);
    std::vector<std::string> printed;
    for (const PrintedLine& line : pages[0]) printed.push_back(text.substr(line.start, line.length));
    EXPECT_THAT(printed, ElementsAre("News of", "the day"));
    // A page too narrow for any character still prints each one.
    EXPECT_EQ(LayOutPages("ab", 10, [](std::string_view) { return std::size_t{0}; })[0].size(), 2U);
}

TEST(LayOutPagesTest, TextBeyondTheFirst65535CharactersIsPrinted) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "line " + std::to_string(i) + "\r\n";
    ASSERT_GT(text.size(), 65535U);
    const auto pages = LayOutPages(text, 60, [](std::string_view line) { return line.size(); });
    // 166 full pages hold 9,960 lines and the last one holds the other 40. The ending after the
    // last line starts no further line, or the final text below would be empty.
    ASSERT_EQ(pages.size(), 167U);  // 10,000 lines of 60 a page
    const PrintedLine last = pages.back().back();
    EXPECT_EQ(text.substr(last.start, last.length), "line 9999");
}

}  // namespace
}  // namespace tickvane::news
