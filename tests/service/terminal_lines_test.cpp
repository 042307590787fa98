/*
 * Feeds text with control characters to the terminal's line buffer and checks the lines, the
 * cursor's column and the copy meant for the log. New text goes in at the bottom line, and older
 * lines move up and drop out at the top.
 */
#include "service/terminal_lines.h"

#include <gtest/gtest.h>

namespace tickvane::service {
namespace {

// The line being written; finished lines stand above it.
constexpr std::size_t kBottom = TerminalLines::kLines - 1;

TEST(TerminalLines, WrapsAtEightyColumnsAndStartsALineAtEachReturn) {
    struct Case {
        std::string text;
        std::vector<std::string> lastLines;  // ending with the bottom line
        std::size_t column;
    };
    const std::string eighty(80, 'x');
    // After 80 characters the cursor is already on a new line, so a return there adds a second
    // empty one. A tab fills up to the next multiple of 8: from column 77 it reaches 80 and wraps.
    // A backspace blanks the character but does not shorten the line, hence "ad ".
    for (const Case& c : {
             Case{std::string(85, 'a'), {std::string(80, 'a'), "aaaaa"}, 5}, Case{"one\r\ntwo", {"one", "two"}, 3},
             Case{"one\ntwo", {"onetwo"}, 6},  // a line feed alone is nothing
             Case{eighty + "\r", {eighty, "", ""}, 0},
             Case{std::string(77, 'b') + "\t", {std::string(77, 'b') + "   ", ""}, 0}, Case{"ab\tc", {"ab      c"}, 9},
             Case{"abc\b\bd", {"ad "}, 2}, Case{"\bx", {"x"}, 1},  // at column 0 a backspace does nothing
         }) {
        TerminalLines lines;
        (void)lines.Write(c.text);
        const std::size_t first = TerminalLines::kLines - c.lastLines.size();
        for (std::size_t i = 0; i < c.lastLines.size(); ++i) {
            EXPECT_EQ(lines.Line(first + i), c.lastLines[i]) << c.text.substr(0, 20) << " line " << i;
        }
        EXPECT_EQ(lines.Column(), c.column) << c.text.substr(0, 20);
    }
}

TEST(TerminalLines, CopiesWhatItShowsToTheLogWithReturnsAsLineEnds) {
    TerminalLines lines;
    const TerminalLines::Written written = lines.Write("\aok\b\r\nx\ty\n");
    // The bell is counted and not copied. The backspace is not copied either, so "ok" stays whole
    // in the log, and the tab becomes the seven blanks from column 1 to 8.
    EXPECT_EQ(written.logCopy, "ok\r\nx       y");
    EXPECT_EQ(written.bells, 1);
    EXPECT_TRUE(written.scrolled);
    EXPECT_FALSE(lines.Write("z").scrolled);
}

TEST(TerminalLines, KeepsTheLastHundredLines) {
    TerminalLines lines;
    for (int i = 0; i < 150; ++i) (void)lines.Write("line " + std::to_string(i) + "\r");
    // 150 returns leave an empty bottom line, and above it the 99 lines from 149 back to 51.
    EXPECT_EQ(lines.Line(0), "line 51");
    EXPECT_EQ(lines.Line(kBottom - 1), "line 149");
    EXPECT_EQ(lines.Line(kBottom), "");
}

}  // namespace
}  // namespace tickvane::service
