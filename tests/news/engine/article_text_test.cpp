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
    record.ticker = "A/B";
    EXPECT_FALSE(AppendToNotes(*store_, record, notes));
}

TEST_F(ArticleTextTest, AFileSearchLooksAtEachBlockOfFourKilobytesOnItsOwn) {
    const platform::Path file = News() / "A.TXT";
    test::WriteFile(file, std::string(4094, '.') + "NEEDLE" + std::string(10, '.') + "Haystack");
    const auto search = [&](std::string_view text, bool matchCase) {
        return SearchArticleFile(file, text, matchCase, [] { return true; });
    };
    EXPECT_EQ(search("needle", false), FileSearch::NotFound);  // "NE" ends the first block, "EDLE" begins the next
    EXPECT_EQ(search("haystack", false), FileSearch::Found);
    EXPECT_EQ(search("haystack", true), FileSearch::NotFound);
    EXPECT_EQ(SearchArticleFile(file, "haystack", false, [] { return false; }), FileSearch::Stopped);
    EXPECT_EQ(search("x", false), FileSearch::NotFound);
    EXPECT_EQ(SearchArticleFile(News() / "NONE.TXT", "x", false, {}), FileSearch::NotFound);
}

TEST(FindInArticleTest, ASelectedMatchIsSearchedAgainFromItsNextCharacter) {
    const std::string_view article = "abc ABC abc";
    EXPECT_EQ(FindInArticle(article, "abc", 0, 0, false), 0U);
    EXPECT_EQ(FindInArticle(article, "abc", 0, 3, false), 4U);
    EXPECT_EQ(FindInArticle(article, "abc", 0, 3, true), 8U);
    EXPECT_EQ(FindInArticle(article, "abc", 8, 11, false), std::nullopt);
    EXPECT_EQ(FindInArticle(article, "", 0, 0, false), std::nullopt);
}

TEST(LayOutPagesTest, LinesBreakAtEitherEndingAndLongLinesAreCut) {
    const std::string text = "one\r\ntwo\nthree\r\rfour\n\nA line far too long\n" + std::string(70000, 'x');
    const auto fitsTen = [](std::string_view line) { return std::min<std::size_t>(line.size(), 10); };
    const auto pages = LayOutPages(text, 3, fitsTen);
    ASSERT_EQ(pages.size(), 3U);
    const auto line = [&](std::size_t page, std::size_t i) {
        return text.substr(pages[page][i].start, pages[page][i].length);
    };
    EXPECT_EQ(line(0, 0), "one");
    EXPECT_EQ(line(0, 1), "two");
    EXPECT_EQ(line(0, 2), "three");
    EXPECT_EQ(line(1, 0), "four");
    EXPECT_EQ(line(1, 1), "");
    EXPECT_EQ(line(1, 2), "A line far");
    EXPECT_EQ(pages[2].size(), 1U);
    EXPECT_EQ(line(2, 0), "xxxxxxxxxx");
}

TEST(LayOutPagesTest, TextBeyondTheFirst65535CharactersIsPrinted) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "line " + std::to_string(i) + "\r\n";
    ASSERT_GT(text.size(), 65535U);
    const auto pages = LayOutPages(text, 60, [](std::string_view line) { return line.size(); });
    ASSERT_EQ(pages.size(), 167U);  // 10,000 lines of 60 a page
    const PrintedLine last = pages.back().back();
    EXPECT_EQ(text.substr(last.start, last.length), "line 9999");
}

}  // namespace
}  // namespace tickvane::news
