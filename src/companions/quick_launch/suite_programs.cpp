/*
 * Holds the fixed table of programs on offer and filters it by what the platform finds installed.
 * The table's order carries through to the window's rows and, through the mnemonics, to the choice
 * of underlined letters, so moving an entry can change both.
 */
#include "companions/quick_launch/suite_programs.h"

#include <array>

#include "platform/programs.h"

namespace tickvane::companions {
namespace {

// The installer is left out: the setup runs it, once.
constexpr std::array kPrograms = {
    SuiteProgram{"plotwise", "Charts", "Historical and realtime charts of tickers, with indicators and drawings"},
    SuiteProgram{"lectern", "Reports", "Browse and print the reports, and edit their criteria"},
    SuiteProgram{"gazette", "Report Generator", "Computes the daily and weekly reports"},
    SuiteProgram{"fetchline", "Data Retrieval", "Downloads prices and statistics from the data service"},
    SuiteProgram{"balsheet", "Fundamentals", "Screens and ranks tickers by their fundamental data"},
    SuiteProgram{"pairloom", "Correlation", "Ranks tickers by how their price changes go together"},
    SuiteProgram{"rulewright", "Rule Studio", "Writes, runs and back-tests expert rules"},
    SuiteProgram{"heraldo", "News", "Downloads and shows headlines and articles for each ticker"},
    SuiteProgram{"strikeboard", "Options", "Keeps the option series of each underlying ticker"},
    SuiteProgram{"ferrex", "Data Transfer", "Imports and exports price data"},
    SuiteProgram{"roster32", "Data Manager", "Lists the tickers, marks them active, and makes groups and sectors"},
    SuiteProgram{"evlog32", "System Messages", "What the programs did, and what went wrong"},
};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const SuiteProgram> SuitePrograms() {
    return kPrograms;
}

// The check is made anew on each call, and nothing is cached. The entries are copies, but their
// text still points at the string literals of the table, so they may outlive the returned vector.
// With no program found the result is empty.
std::vector<SuiteProgram> InstalledSuitePrograms() {
    std::vector<SuiteProgram> installed;
    for (const SuiteProgram& program : kPrograms) {
        if (platform::IsProgramInstalled(program.name)) installed.push_back(program);
    }
    return installed;
}

}  // namespace tickvane::companions
