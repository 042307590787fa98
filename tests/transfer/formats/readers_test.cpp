/*
 * Checks how text files are split into lines and how a DIF reader builds tuples from those lines.
 * ReadLines writes a file, opens it and drains the reader, asking Failed afterwards because the
 * end and an error both stop Next. Tests on refusal, size and rewinding drive the reader directly.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/test_home.h"
#include "transfer/formats/dif_reader.h"
#include "transfer/formats/line_reader.h"

namespace tickvane::transfer {
namespace {

class Readers : public testing::Test {
protected:
    std::vector<std::string> ReadLines(std::string_view contents) {
        test::WriteFile(path_, contents);
        LineReader reader;
        EXPECT_TRUE(reader.Open(path_));
        // Next gives an empty optional at the end, which differs from an empty line, so blank
        // lines don't stop the loop.
        std::vector<std::string> lines;
        while (const auto line = reader.Next()) lines.emplace_back(*line);
        EXPECT_FALSE(reader.Failed());
        return lines;
    }

    test::TestHome home_;
    platform::Path path_ = home_.Outside() / "prices.csv";
};

TEST_F(Readers, LinesEndAtLineFeedsWithCarriageReturnsDropped) {
    // A carriage return is dropped even inside a line, and text after the last line feed still
    // counts as a line. A file ending in a line feed gives no extra empty line.
    EXPECT_EQ(ReadLines("AB\r\nC\rD\n\nlast"), (std::vector<std::string>{"AB", "CD", "", "last"}));
    EXPECT_EQ(ReadLines("one\n"), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(ReadLines("").empty());
}

// Lines that straddle the end of the buffer read as whole as those within it, with either line end.
TEST_F(Readers, LinesAcrossTheBufferReadWhole) {
    std::string contents;
    std::vector<std::string> expected;
    // About 773,000 bytes in lines of 0 to 36 characters. The cycles of 37, 26 and 3 share no
    // factor, so length, letter and line end keep meeting in new combinations.
    for (int i = 0; i < 40'000; ++i) {
        expected.push_back(std::string(static_cast<std::size_t>(i % 37), 'a' + static_cast<char>(i % 26)));
        contents += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    EXPECT_EQ(ReadLines(contents), expected);
}

// A line is cut at 512 characters, carriage returns not counted, and its rest read as the next lines.
TEST_F(Readers, LongLinesAreCutAndTheirRestReadOn) {
    const std::string full(512, 'x');
    // A line of exactly 512 characters isn't followed by an empty one, whichever line end it has.
    EXPECT_EQ(ReadLines(full + "\n" + full + "\r\nz"), (std::vector<std::string>{full, full, "z"}));
    EXPECT_EQ(ReadLines(full + "ab\n"), (std::vector<std::string>{full, "ab"}));
    EXPECT_EQ(ReadLines(std::string(1100, 'y') + "\n"),
              (std::vector<std::string>{std::string(512, 'y'), std::string(512, 'y'), std::string(76, 'y')}));
    const std::string withReturns = std::string(300, 'a') + std::string(10, '\r') + std::string(300, 'b');
    // The ten returns take no room: 300 + 212 characters fill the first line and 88 are left.
    EXPECT_EQ(ReadLines(withReturns),
              (std::vector<std::string>{std::string(300, 'a') + std::string(212, 'b'), std::string(88, 'b')}));
}

// Only a regular file is read, and never past the size it had when it was opened.
TEST_F(Readers, OnlyARegularFileIsReadAndOnlyToItsSizeAtOpening) {
    LineReader reader;
    EXPECT_FALSE(reader.Open(home_.Outside()));
    EXPECT_EQ(reader.Refusal(), "it is a directory");
    EXPECT_FALSE(reader.Open("/dev/zero"));
    EXPECT_EQ(reader.Refusal(), "it is not a regular file");
    const platform::Path fifo = home_.Outside() / "fifo";
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(reader.Open(fifo)) << "without blocking";
    EXPECT_EQ(reader.Refusal(), "it is not a regular file");

    test::WriteFile(path_, "a\nb\n");
    // The same reader opens a good file after its refusals, and the reason is cleared.
    ASSERT_TRUE(reader.Open(path_));
    EXPECT_TRUE(reader.Refusal().empty());
    // The contents grow from 4 to 8 bytes after opening; the reader still ends after "b".
    test::WriteFile(path_, "a\nb\nc\nd\n");
    EXPECT_EQ(reader.Next(), "a");
    EXPECT_EQ(reader.Next(), "b");
    EXPECT_EQ(reader.Next(), std::nullopt);
    // A system file says it holds nothing, whatever it gives.
    ASSERT_TRUE(reader.Open("/proc/self/status"));
    EXPECT_EQ(reader.Next(), std::nullopt);
}

TEST_F(Readers, RewindStartsAgainAndAMissingFileDoesNotOpen) {
    test::WriteFile(path_, "a\nb\n");
    LineReader reader;
    ASSERT_TRUE(reader.Open(path_));
    EXPECT_EQ(reader.Next(), "a");
    reader.Rewind();
    EXPECT_EQ(reader.Next(), "a");
    EXPECT_EQ(reader.Next(), "b");
    EXPECT_EQ(reader.Next(), std::nullopt);
    EXPECT_FALSE(reader.Open(home_.Outside() / "missing.csv"));
}

TEST_F(Readers, DifTuplesFollowTheirHeaderAndLoseTheirQuotes) {
    // Tuples start after the DATA header, open with BOT, and end at the next BOT or at EOD. A text
    // value stands on the line after "1,0", a number after the comma of its "0," line.
    test::WriteFile(path_,
                    "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,3\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
                    "-1,0\r\nBOT\r\n1,0\r\n\"IBM\"\r\n1,0\r\n\"12/31/97\"\r\n0,101.5\r\nV\r\n"
                    "-1,0\r\nBOT\r\n1,0\r\n\"say \"\"hi\"\"\"\r\n0,7\r\nV\r\n-1,0\r\nEOD\r\n");
    LineReader lines;
    ASSERT_TRUE(lines.Open(path_));
    DifReader reader(lines);
    std::vector<std::string> values;
    ASSERT_TRUE(reader.NextTuple(values));
    // Numbers are passed on as their text, not converted.
    EXPECT_EQ(values, (std::vector<std::string>{"IBM", "12/31/97", "101.5"}));
    ASSERT_TRUE(reader.NextTuple(values));
    // The vector is refilled, not added to. This tuple has two values although the header
    // announces 3, and its doubled quotes become single ones.
    EXPECT_EQ(values, (std::vector<std::string>{"say \"hi\"", "7"}));
    EXPECT_FALSE(reader.NextTuple(values));
}

}  // namespace
}  // namespace tickvane::transfer
