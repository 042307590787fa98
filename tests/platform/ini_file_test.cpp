/*
 * Checks ini handling at two levels. The IniText tests parse a string, change it in memory and
 * compare the whole of ToString, so a lost comment, odd line or line ending shows up. The IniFiles
 * tests run IniFile on a real file and interfere from outside: by a plain write, a second IniFile,
 * a fault hook or two child processes. Lookups often use another case than the text, since section
 * and key names must match regardless of case.
 */
#include "platform/ini_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

using test::ReadFile;
using test::WriteFile;

// Two tests compare against this text byte for byte, so a change here needs the same change in the
// expected text below. The odd line right after Colors shows where an added key lands.
constexpr std::string_view kSample =
    "; settings of the chart program\r\n"
    "[GraphOns]\r\n"
    "Colors = 1,2,3\r\n"
    "odd line without equals\r\n"
    "\r\n"
    "[Window]\r\n"
    "Placement=3,0,200,0,200\r\n";

TEST(IniText, KeepsWhatItDoesNotChange) {
    const IniText text(kSample);
    EXPECT_EQ(text.ToString(), kSample);
    EXPECT_EQ(text.Get("graphons", "COLORS"), "1,2,3");
    EXPECT_EQ(text.Get("window", "placement"), "3,0,200,0,200");
    // Colors exists in GraphOns only; a key must not be found through another section.
    EXPECT_EQ(text.Get("window", "Colors"), std::nullopt);
    EXPECT_EQ(text.Sections(), (std::vector<std::string>{"GraphOns", "Window"}));
}

TEST(IniText, ASectionsLinesAreReadAsTheyStandWithoutCommentsOrBlanks) {
    // Brackets or an equals sign inside a line neither start a section nor split it. Only the line
    // "[Next]" ends the section, which keeps "x" out of the result.
    const IniText text(
        "[Cross]\r\nUp if [Close]>=Ago([Close], 1).\r\n; a note\r\n\r\n  Second = line  \r\n[Next]\r\nx\r\n");
    // Padding is cut at both ends of a line, but the spaces around its equals sign stay.
    EXPECT_EQ(text.SectionLines("cross"),
              (std::vector<std::string>{"Up if [Close]>=Ago([Close], 1).", "Second = line"}));
    EXPECT_TRUE(text.SectionLines("missing").empty());
}

TEST(IniText, AByteOrderMarkHidesNoHeading) {
    // The three bytes of the mark stand directly before the bracket. Unless they are skipped, the
    // first line does not begin with "[" and its keys belong to no section.
    IniText text("\xEF\xBB\xBF[PATHS]\nEquityPath=TDATA/\n");
    EXPECT_EQ(text.Get("paths", "equitypath"), "TDATA/");
    ASSERT_TRUE(text.Set("PATHS", "NewsPath", "NEWS/"));
    EXPECT_EQ(text.ToString(), "\xEF\xBB\xBF[PATHS]\nEquityPath=TDATA/\nNewsPath=NEWS/\n");
}

TEST(IniText, ChangesInPlaceAndAddsAtTheEndOfTheSection) {
    IniText text(kSample);
    // The line is rewritten with the spelling it had, "Colors", and not that of the call, and
    // loses the spaces around its equals sign.
    ASSERT_TRUE(text.Set("GRAPHONS", "colors", "4"));
    // A new key goes after the last line that holds a key, so before the odd line and the blank
    // one, and takes the line ending of the text.
    ASSERT_TRUE(text.Set("graphons", "Spacing", "6"));
    ASSERT_TRUE(text.Set("Scales/Text", "Font", "Sans; 9"));
    EXPECT_EQ(text.ToString(),
              "; settings of the chart program\r\n"
              "[GraphOns]\r\n"
              "Colors=4\r\n"
              "Spacing=6\r\n"
              "odd line without equals\r\n"
              "\r\n"
              "[Window]\r\n"
              "Placement=3,0,200,0,200\r\n"
              "[Scales/Text]\r\n"
              "Font=Sans; 9\r\n");
}

TEST(IniText, AnyValueButALineBreakReadsBackAsItWas) {
    IniText text;
    // The value is read from a fresh parse of the written text, so padding and quotes must survive
    // the writing and not just stay in memory.
    for (const std::string_view value : {"", "  padded  ", "\"quoted\"", "a=b;c[d]", "\"", "tab\there", "ünï"}) {
        ASSERT_TRUE(text.Set("S", "key", value)) << value;
        EXPECT_EQ(IniText(text.ToString()).Get("s", "KEY"), value) << value;
    }
    EXPECT_FALSE(text.HasRefused());
    // Each of these would read back as something else: a line break splits the line, "a=b" set to
    // 1 would read as key "a" with value "b=1", "]" ends the heading early, a leading space is
    // trimmed, and ";" or "[" turns the key into a comment or heading.
    for (const auto& [section, key, value] :
         {std::tuple{"S", "key", "two\nlines"}, std::tuple{"S", "key", "cr\r"}, std::tuple{"S", "a=b", "1"},
          std::tuple{"S", "", "1"}, std::tuple{"S]", "key", "1"}, std::tuple{"S", " key", "1"},
          std::tuple{"S", ";key", "1"}, std::tuple{"S", "[key", "1"}}) {
        IniText refusing("[S]\nkey=1\n");
        EXPECT_FALSE(refusing.Set(section, key, value)) << section << "|" << key;
        EXPECT_TRUE(refusing.HasRefused());
        EXPECT_EQ(refusing.ToString(), "[S]\nkey=1\n");
    }
}

TEST(IniText, DeletesKeysAndSections) {
    // [A] and [a] are one section in two places, so deleting x must empty both and deleting the
    // section must remove both headings.
    IniText text("[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nx=4\n");
    text.DeleteKey("a", "X");
    EXPECT_EQ(text.ToString(), "[A]\ny=2\n[B]\nz=3\n[a]\n");
    text.DeleteSection("A");
    EXPECT_EQ(text.ToString(), "[B]\nz=3\n");
    EXPECT_EQ(text.Entries("b"), (std::vector<std::pair<std::string, std::string>>{{"z", "3"}}));
}

class IniFiles : public testing::Test {
protected:
    // Must be declared before path_, which is built from it. No ini file exists until a test
    // writes one.
    test::TestHome home_;
    Path path_ = home_ / "plotwise.ini";
};

TEST_F(IniFiles, SeesTheChangesOfOtherWriters) {
    IniFile mine(path_);
    EXPECT_EQ(mine.GetInt("GraphOns", "Spacing", 5), 5);
    WriteFile(path_, "[GraphOns]\nSpacing=7 bars\n");
    // Leading digits are enough for a number: "7 bars" gives 7, not the default 5.
    EXPECT_EQ(mine.GetInt("GRAPHONS", "spacing", 5), 7);
    IniFile theirs(path_);
    ASSERT_TRUE(theirs.SetInt("GraphOns", "Spacing", 9));
    EXPECT_EQ(mine.GetString("GraphOns", "Spacing"), "9");
}

TEST_F(IniFiles, WritesByReplacingAndKeepsThePermissions) {
    WriteFile(path_, "[A]\nx=1\n");
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    IniFile file(path_);
    ASSERT_TRUE(file.Edit([](IniText& text) {
        text.Set("A", "x", "2");
        text.Set("B", "y", "3");
    }));
    EXPECT_EQ(ReadFile(path_), "[A]\nx=2\n[B]\ny=3\n");
    struct stat status {};
    ASSERT_EQ(stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Nothing is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(home_.GetPath())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
}

TEST_F(IniFiles, AnEditWithARefusedChangeWritesNothing) {
    WriteFile(path_, "[A]\nx=1\n");
    IniFile file(path_);
    // The results of Set are ignored here on purpose of the check: the text remembers the refusal,
    // and Edit then drops the accepted x=2 as well.
    EXPECT_FALSE(file.Edit([](IniText& text) {
        text.Set("A", "x", "2");
        text.Set("A", "y", "bad\nvalue");
    }));
    EXPECT_EQ(ReadFile(path_), "[A]\nx=1\n");
    EXPECT_EQ(file.GetString("A", "x"), "1");
}

TEST_F(IniFiles, AFileThatCannotBeReadIsNeverWrittenOver) {
    WriteFile(path_, "[A]\nkeep=1\nother=2\n");
    IniFile file(path_);
    // The hook returns the error number an operation should fail with, or 0 to let it run. It is
    // limited to reads of this one path, so the log still works.
    SetFileFaultHook([this](FileOperation operation, const Path& path) {
        return operation == FileOperation::Read && path == path_ ? EIO : 0;
    });
    EXPECT_FALSE(file.Set("B", "new", "3"));
    EXPECT_EQ(file.Get("A", "keep"), std::nullopt);
    // The hook captures the fixture, so it has to be gone before the test ends, and the reads
    // below need it gone too.
    SetFileFaultHook({});
    EXPECT_EQ(ReadFile(path_), "[A]\nkeep=1\nother=2\n");
    EXPECT_NE(home_.Log().find("Cannot change " + path_.string() + ": it cannot be read"), std::string::npos)
        << home_.Log();
    // The failed read was not kept as an empty file.
    EXPECT_EQ(file.Get("A", "keep"), "1");

    // A missing file is no failure: the edit makes it.
    IniFile missing(home_ / "new.ini");
    EXPECT_TRUE(missing.Set("B", "new", "3"));
    EXPECT_EQ(ReadFile(home_ / "new.ini"), "[B]\nnew=3\n");
}

TEST_F(IniFiles, TwoProcessesWritingDifferentKeysLoseNone) {
    constexpr int kKeys = 60;
    // Runs in a child process with an IniFile of its own. Each SetInt reads, changes and replaces
    // the whole file, so without exclusion between processes one would write back a text that
    // lacks the other's latest key.
    auto writer = [this](std::string prefix) {
        return [this, prefix] {
            IniFile file(path_);
            for (int i = 0; i < kKeys; ++i) {
                if (!file.SetInt("Shared", prefix + std::to_string(i), i)) return 1;
            }
            return 0;
        };
    };
    test::ChildProcess first(writer("first"));
    test::ChildProcess second(writer("second"));
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_EQ(second.Wait(), 0);
    const IniFile file(path_);
    for (int i = 0; i < kKeys; ++i) {
        // The default -1 is never written, as the values run from 0 to 59, so a lost key cannot
        // pass for a stored one.
        EXPECT_EQ(file.GetInt("Shared", "first" + std::to_string(i), -1), i);
        EXPECT_EQ(file.GetInt("Shared", "second" + std::to_string(i), -1), i);
    }
}

}  // namespace
}  // namespace tickvane::platform
