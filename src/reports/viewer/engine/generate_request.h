#pragma once

#include <string>

#include "marketdb/calendar/days.h"
#include "platform/programs.h"

// Which reports a generation run makes, and the generator's command line for it.
namespace tickvane::reports::viewer {

struct GenerateChoice {
    bool dailyStock = false;
    bool dailyGroup = false;
    bool dailyMutual = false;
    bool marketLog = false;
    bool weeklyStock = false;
    bool weeklyGroup = false;
    bool weeklyMutual = false;

    friend bool operator==(const GenerateChoice&, const GenerateChoice&) = default;
};

// The report letters in the generator's order: S G M L s g m, each when chosen.
[[nodiscard]] std::string ReportLetters(const GenerateChoice& choice);

// The market date, then the letters. Without letters the date stands alone, and the generator makes the reports
// that the report settings switch on.
[[nodiscard]] platform::Arguments GenerateArguments(marketdb::BusinessDay marketDate, const GenerateChoice& choice);

// The one run that a tree folder stands for; nothing chosen for any other number.
[[nodiscard]] GenerateChoice ChoiceOfFolder(int folder);

[[nodiscard]] bool IsTreeFolder(int folder);

// What the report settings switch on for a run on `marketDate`; the weekly runs only when it ends a report week.
[[nodiscard]] GenerateChoice DefaultChoice(marketdb::BusinessDay marketDate);

// All seven as the report settings hold them, for the settings dialog.
[[nodiscard]] GenerateChoice StoredChoice();
[[nodiscard]] bool StoreChoice(const GenerateChoice& choice);

// The command line of Print All.
inline constexpr std::string_view kPrintAllArgument = "PA";
inline constexpr std::string_view kGenerator = "gazette";

}  // namespace tickvane::reports::viewer
