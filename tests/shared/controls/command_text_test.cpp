#include "shared/controls/command_text.h"

#include <QAction>

#include <gtest/gtest.h>

namespace tickvane::shared {
namespace {

TEST(DescribeCommand, ThePromptGoesToTheStatusBarAndTheTipBesideTheButton) {
    const struct {
        const char* text;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {"Print the selected report\nPrint Selected Report", "Print the selected report", "Print Selected Report"},
        // Without a tip the button shows the prompt.
        {"Choose the paper and its orientation", "Choose the paper and its orientation",
         "Choose the paper and its orientation"},
        // The tip stands trimmed, as some older texts lead it with a blank.
        {"Toggle between report and selection screens\n Toggle Screen", "Toggle between report and selection screens",
         "Toggle Screen"},
    };
    for (const auto& c : cases) {
        QAction action;
        DescribeCommand(action, QString::fromUtf8(c.text));
        EXPECT_EQ(action.statusTip().toStdString(), c.prompt) << c.text;
        EXPECT_EQ(action.toolTip().toStdString(), c.tip) << c.text;
    }
}

}  // namespace
}  // namespace tickvane::shared
