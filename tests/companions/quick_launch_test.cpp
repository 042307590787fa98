/*
 * Builds the quick launch window from a given set of programs and reads back its buttons and
 * labels. The two functions that feed such a window are checked apart from it: WithMnemonics,
 * which picks the underlined letters, and InstalledSuitePrograms, which looks in the program
 * directory.
 */
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "companions/quick_launch/mnemonics.h"
#include "companions/quick_launch/quick_launch_window.h"
#include "platform/programs.h"
#include "support/test_home.h"

namespace tickvane::companions {
namespace {

TEST(QuickLaunch, ShowsOneButtonForEachInstalledProgram) {
    const std::array<SuiteProgram, 2> programs = {SuiteProgram{"plotwise", "Charts", "Charts of tickers"},
                                                  SuiteProgram{"evlog32", "System Messages", "The log"}};
    const QuickLaunchWindow window(programs);
    ASSERT_EQ(window.Buttons().size(), 2U);
    EXPECT_EQ(window.Buttons()[0]->text(), QStringLiteral("&Charts"));
    EXPECT_EQ(window.Buttons()[1]->text(), QStringLiteral("&System Messages"));
    bool described = false;
    for (const QLabel* label : window.findChildren<QLabel*>()) described |= label->text() == "Charts of tickers";
    EXPECT_TRUE(described);
}

TEST(QuickLaunch, EveryButtonGetsAnUnderlinedLetterOfItsOwn) {
    const std::array<std::string_view, 5> titles = {"Charts", "Chart Rules", "correlation", "R&D", "Rho"};
    // Letters are claimed in title order and without regard to case: Charts takes C, so Chart
    // Rules falls to h and correlation to o. R&D takes R, and its own ampersand is doubled so that
    // it shows as text. Rho finds r, h and o all taken and goes without.
    const std::vector<std::string> expected = {"&Charts", "C&hart Rules", "c&orrelation", "&R&&D", "Rho"};
    EXPECT_EQ(WithMnemonics(titles), expected);
}

TEST(QuickLaunch, AnEmptyWindowSaysWhatToDo) {
    const QuickLaunchWindow window({});
    EXPECT_TRUE(window.Buttons().empty());
    const auto labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels[0]->text().contains(QStringLiteral("No program of the suite is installed")));
}

TEST(QuickLaunch, OffersOnlyTheProgramsBesideIt) {
    const test::TestHome home;
    for (const char* name : {"lectern", "heraldo"}) {
        test::WriteFile(home.Outside() / name, "#!/bin/sh\n");
        std::filesystem::permissions(home.Outside() / name, std::filesystem::perms::owner_all);
    }
    // Only lectern and heraldo have files here, so the other suite programs must be left out. The
    // comparison below fixes the order of the names as well.
    platform::SetProgramDirectory(home.Outside());
    std::vector<std::string_view> names;
    for (const SuiteProgram& program : InstalledSuitePrograms()) names.push_back(program.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"lectern", "heraldo"}));
}

}  // namespace
}  // namespace tickvane::companions
