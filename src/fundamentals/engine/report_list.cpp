/*
 * Keeps the settings for the report list, decides whether a name may be used for it, and writes
 * the list. CheckBuildListName only gives an answer and changes nothing; CreateReportList does not
 * repeat its checks, so a caller has to ask first and act on the answer, including a question
 * about overwriting.
 */
#include "fundamentals/engine/report_list.h"

#include <fmt/format.h>

#include "marketdb/lists/list_name.h"
#include "marketdb/lists/list_writer.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

constexpr std::string_view kSection = "ReportList";

}  // namespace

BuildListSettings ReadBuildListSettings(const platform::IniFile& settings) {
    BuildListSettings list;
    // Names are cut to 8 characters on reading; SaveBuildListSettings stores them uncut.
    list.listName = std::string(platform::Truncate(settings.GetString(kSection, "ListName", "FUNDRPT"), 8));
    list.doAll = settings.GetInt(kSection, "DoAll", 0) != 0;
    list.chartList = settings.GetInt(kSection, "ChartList", 1) != 0;
    return list;
}

bool SaveBuildListSettings(platform::IniFile& settings, const BuildListSettings& list) {
    return settings.Edit([&list](platform::IniText& text) {
        text.Set(kSection, "ListName", list.listName);
        text.Set(kSection, "DoAll", list.doAll ? "1" : "0");
        text.Set(kSection, "ChartList", list.chartList ? "1" : "0");
    });
}

// The tests run from cheap to specific and the first that applies decides. The name of the
// strategy's own list is refused regardless of case, before any lookup.
BuildListCheck CheckBuildListName(std::string_view name, std::string_view strategy) {
    if (name.empty()) return {BuildListAnswer::Refuse, "No Report List entered!"};
    if (platform::EqualsIgnoringCase(name, strategy)) {
        return {BuildListAnswer::Refuse, fmt::format("List {} is the same name as the list already created by your "
                                                     "Strategy!  Choose another name",
                                                     name)};
    }
    if (marketdb::CheckListName(name) != marketdb::ListNameCheck::Usable) {
        return {BuildListAnswer::Refuse, fmt::format("{} cannot be the name of a list.  Choose another name.", name)};
    }
    // The symbol lookup concerns only names that are not yet lists; an existing list goes on to
    // the test of its kind.
    if (!marketdb::ListExists(name)) {
        if (marketdb::FindTickerFile(name)) {
            return {BuildListAnswer::Refuse,
                    fmt::format("{} is a symbol in your Master Ticker List.  Choose another Report List name.", name)};
        }
        return {};
    }
    if (marketdb::ListIsATaggedList(name)) {
        return {BuildListAnswer::AskOverwrite, fmt::format("List {} already exists.\nOverwrite it?", name)};
    }
    return {BuildListAnswer::Refuse,
            fmt::format("{} is a not a Report List or Tag List.  Choose another List name. Press F1 for help.", name)};
}

BuiltReportList CreateReportList(const BuildListSettings& list, std::span<const std::string> tickers) {
    BuiltReportList built;
    // With no name, nothing is written and no message is posted.
    if (list.listName.empty()) return built;
    built.made = marketdb::WriteTickerList(list.listName, tickers);
    // Posted before the result is tested, so it goes out even when writing failed.
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, list.listName);
    if (!built.made) return built;
    if (!tickers.empty()) built.firstTicker = tickers.front();
    // An empty list is still written, but has no first ticker and asks for no chart, whatever the
    // setting says.
    built.chart = !tickers.empty() && list.chartList;
    return built;
}

}  // namespace tickvane::fundamentals
