/*
 * Checks how the message viewer's command line becomes a job, and how a changed log is told from
 * one that merely grew. Parsing yields either an error or a command, and the command is in turn
 * one of several kinds, so the tests unpack two variants, one inside the other.
 */
#include "companions/message_viewer/log_command.h"

#include <gtest/gtest.h>

#include "companions/message_viewer/log_follower.h"

namespace tickvane::companions {
namespace {

TEST(LogCommand, ReadsTheFormsThatCallersUse) {
    struct Case {
        platform::Arguments arguments;
        bool print, erase;
    };
    // A switch may carry a leading space, two switches may share one argument, and case does not
    // matter.
    const Case cases[] = {
        {{"/p"}, true, false},      {{"/e"}, false, true},   {{" /e"}, false, true},
        {{"/p", "/e"}, true, true}, {{"/p /e"}, true, true}, {{"/P", "/E"}, true, true},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseLogCommand(c.arguments);
        // The inner std::get throws if parsing gave an error, which fails the test; get_if gives
        // null for a command of another kind.
        const auto* job = std::get_if<LogJob>(&std::get<LogCommand>(parsed));
        ASSERT_NE(job, nullptr) << c.arguments[0];
        EXPECT_EQ(job->print, c.print) << c.arguments[0];
        EXPECT_EQ(job->erase, c.erase) << c.arguments[0];
        EXPECT_TRUE(IsUnattendedCommand(c.arguments));
    }
    EXPECT_TRUE(std::holds_alternative<ShowLog>(std::get<LogCommand>(ParseLogCommand({}))));
    EXPECT_FALSE(IsUnattendedCommand({}));
}

TEST(LogCommand, PrintsAFileUnderATitleOfTheRemainingWords) {
    const auto two = ParseLogCommand({"/p", "/data/er.txt", "Pairloom", "Report "});
    const auto& print = std::get<PrintTextFile>(std::get<LogCommand>(two));
    EXPECT_EQ(print.file, platform::Path("/data/er.txt"));
    // The words are joined with a space, and the blank after the last one is dropped.
    EXPECT_EQ(print.title, "Pairloom Report");
    const auto one = ParseLogCommand({"/p", "FUNDDATA.TXT", "QOR Fundamental Data"});
    EXPECT_EQ(std::get<PrintTextFile>(std::get<LogCommand>(one)).title, "QOR Fundamental Data");
    const auto untitled = ParseLogCommand({"/p", "notes/er.txt"});
    // Without title words the file name stands in, less its directory.
    EXPECT_EQ(std::get<PrintTextFile>(std::get<LogCommand>(untitled)).title, "er.txt");
}

TEST(LogCommand, RefusesWhatItDoesNotKnow) {
    for (const platform::Arguments& arguments :
         std::vector<platform::Arguments>{{"/x"}, {"/e", "file.txt"}, {"/p", "/e", "file.txt"}, {"file.txt"}}) {
        EXPECT_TRUE(std::holds_alternative<CommandError>(ParseLogCommand(arguments))) << arguments[0];
        EXPECT_TRUE(IsUnattendedCommand(arguments));  // an error never opens a window
    }
}

TEST(LogFollower, AppendsWhatWasAddedAndReloadsWhatWasRewritten) {
    EXPECT_EQ(CompareLog("a\n", "a\n").kind, LogUpdate::Kind::None);
    const LogUpdate added = CompareLog("a\n", "a\nb\n");
    EXPECT_EQ(added.kind, LogUpdate::Kind::Append);
    EXPECT_EQ(added.text, "b\n");
    EXPECT_EQ(CompareLog("a\nb\n", "").kind, LogUpdate::Kind::Replace);
    // The new text is longer, but it does not begin with the old one, so appending its tail would
    // show a wrong log.
    EXPECT_EQ(CompareLog("a\nb\n", "c\nb\nd\n").kind, LogUpdate::Kind::Replace);
}

}  // namespace
}  // namespace tickvane::companions
