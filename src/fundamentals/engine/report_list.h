#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

// A user list made from the tickers of the fundamental report, as the Build List command makes it.
namespace tickvane::fundamentals {

// [ReportList] of balsheet.ini.
struct BuildListSettings {
    std::string listName = "FUNDRPT";
    bool doAll = false;  // every ticker of the report, else the selected ones
    bool chartList = true;
};
[[nodiscard]] BuildListSettings ReadBuildListSettings(const platform::IniFile& settings);
[[nodiscard]] bool SaveBuildListSettings(platform::IniFile& settings, const BuildListSettings& list);

enum class BuildListAnswer { Accept, Refuse, AskOverwrite };
struct BuildListCheck {
    BuildListAnswer answer = BuildListAnswer::Accept;
    std::string text;  // the refusal, or the question
};
// Whether `name` (upper case) may take the report's tickers: not the strategy's own list, no ticker, no group or
// sector list; a ticker list of that name is overwritten only when the user agrees.
[[nodiscard]] BuildListCheck CheckBuildListName(std::string_view name, std::string_view strategy);

struct BuiltReportList {
    bool made = false;
    std::string firstTicker;
    bool chart = false;  // the caller shall chart it
};
// Writes the list with `tickers` in report order and tells the other programs that it changed, also after a
// failure; a list that could not be written whole leaves nothing under its name.
[[nodiscard]] BuiltReportList CreateReportList(const BuildListSettings& list, std::span<const std::string> tickers);

}  // namespace tickvane::fundamentals
