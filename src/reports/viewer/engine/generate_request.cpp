/*
 * Turns a choice of report runs into the generator's arguments and carries the same choice to and
 * from the report settings. The table kRuns ties a flag of GenerateChoice to its letter, its
 * settings key and its weekly mark, so the loops over it agree on order and coverage. A choice
 * comes from a tree folder, from the settings narrowed by the market date, or from the settings as
 * stored.
 */
#include "reports/viewer/engine/generate_request.h"

#include <array>
#include <utility>

#include "marketdb/calendar/date_text.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"

namespace tickvane::reports::viewer {
namespace {

// Both ends belong to the range. Its nine numbers match the nine entries of kFolderRuns, so
// widening it without adding an entry would index past the array.
constexpr int kFirstFolder = 1000;
constexpr int kLastFolder = 1008;

using Member = bool GenerateChoice::*;

struct Run {
    Member member;
    char letter;
    std::string_view key;
    bool weekly;
};

// In the generator's order of letters.
constexpr std::array<Run, 7> kRuns{{
    {&GenerateChoice::dailyStock, 'S', db::kDailyStockReports, false},
    {&GenerateChoice::dailyGroup, 'G', db::kDailyGroupReports, false},
    {&GenerateChoice::dailyMutual, 'M', db::kDailyMutualReports, false},
    {&GenerateChoice::marketLog, 'L', db::kMarketLogReport, false},
    {&GenerateChoice::weeklyStock, 's', db::kWeeklyStockReports, true},
    {&GenerateChoice::weeklyGroup, 'g', db::kWeeklyGroupReports, true},
    {&GenerateChoice::weeklyMutual, 'm', db::kWeeklyMutualReports, true},
}};

// The run of each folder from 1000 on.
constexpr std::array<Member, 9> kFolderRuns{
    &GenerateChoice::dailyStock,  &GenerateChoice::dailyGroup,   &GenerateChoice::dailyGroup,
    &GenerateChoice::dailyMutual, &GenerateChoice::weeklyStock,  &GenerateChoice::weeklyGroup,
    &GenerateChoice::weeklyGroup, &GenerateChoice::weeklyMutual, &GenerateChoice::marketLog,
};

}  // namespace

// The table sets the order, not the sequence in which flags were set: dailyStock, marketLog and
// weeklyGroup give "SLg".
std::string ReportLetters(const GenerateChoice& choice) {
    std::string letters;
    for (const Run& run : kRuns) {
        if (choice.*run.member) letters += run.letter;
    }
    return letters;
}

platform::Arguments GenerateArguments(marketdb::BusinessDay marketDate, const GenerateChoice& choice) {
    platform::Arguments arguments{marketdb::bdate2str(marketDate)};
    // An empty string would still be passed as a second argument, so it is left out.
    if (std::string letters = ReportLetters(choice); !letters.empty()) arguments.push_back(std::move(letters));
    return arguments;
}

bool IsTreeFolder(int folder) {
    return folder >= kFirstFolder && folder <= kLastFolder;
}

GenerateChoice ChoiceOfFolder(int folder) {
    GenerateChoice choice;
    // The range check has to come first, because the difference is the index: 1004 gives entry 4,
    // weeklyStock, while 1001 and 1002 both give dailyGroup.
    if (IsTreeFolder(folder)) choice.*kFolderRuns[static_cast<std::size_t>(folder - kFirstFolder)] = true;
    return choice;
}

GenerateChoice DefaultChoice(marketdb::BusinessDay marketDate) {
    const bool endOfWeek = db::isEndofWeek(marketDate);
    GenerateChoice choice;
    // On a day that does not end the week a weekly flag becomes false without its setting being
    // read.
    for (const Run& run : kRuns) choice.*run.member = (!run.weekly || endOfWeek) && db::GetProfileGenerate(run.key);
    return choice;
}

GenerateChoice StoredChoice() {
    GenerateChoice choice;
    for (const Run& run : kRuns) choice.*run.member = db::GetProfileGenerate(run.key);
    return choice;
}

bool StoreChoice(const GenerateChoice& choice) {
    bool stored = true;
    // The save stands left of && so that one failure does not keep the later flags from being
    // saved; the result then stays false.
    for (const Run& run : kRuns) stored = db::SaveProfileGenerate(run.key, choice.*run.member) && stored;
    return stored;
}

}  // namespace tickvane::reports::viewer
