#include "reports/viewer/engine/report_tickers.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "marketdb/lists/user_list.h"
#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "reports/db/catalogue.h"

namespace tickvane::reports::viewer {
namespace {

constexpr std::string_view kBuildingDirectory = ".lists-building";
constexpr std::string_view kJournalSuffix = "-journal";

std::string Cut(std::string_view text, std::size_t most) {
    return std::string(text.substr(0, std::min(most, text.size())));
}

}  // namespace

bool HasTickers(int code) {
    return code != db::kMarketLogCode;
}

std::string ChartTickerText(std::span<const std::string> tickers) {
    std::string text;
    for (std::size_t i = 0; i < tickers.size() && i < kMostChartedTickers; ++i) {
        if (i > 0) text += ';';
        text += Cut(tickers[i], kLongestChartedTicker);
    }
    return text;
}

ListTickers TakeListTickers(std::span<const std::string> firstColumn, int limit) {
    ListTickers taken;
    std::set<std::string> seen;
    int count = 0;
    for (const std::string& cell : firstColumn) {
        if (limit >= 1 && count >= limit) break;
        std::string ticker = Cut(cell, kLongestListTicker);
        if (ticker.empty()) continue;
        ++count;
        if (taken.first.empty()) taken.first = ticker;
        if (seen.insert(ticker).second) taken.tickers.push_back(std::move(ticker));
    }
    return taken;
}

ListNameCheck CheckListName(std::string_view name) {
    if (name.size() > kLongestListName) return ListNameCheck::TooLong;
    if (name.empty() || !marketdb::ListPath(name)) return ListNameCheck::Unusable;
    return ListNameCheck::Usable;
}

bool ListExists(std::string_view name) {
    const auto path = marketdb::ListPath(name);
    return path && platform::QOR_Access(*path);
}

namespace {

// The closed draft's companion journal, and the directory of drafts once it is empty.
void RemoveDraftLeftovers(const platform::Path& draft) {
    platform::Path journal = draft;
    journal += kJournalSuffix;
    (void)platform::QOR_Delete(journal);
    std::error_code ignored;
    std::filesystem::remove(draft.parent_path(), ignored);
}

}  // namespace

bool WriteReportList(std::string_view name, std::span<const std::string> tickers) {
    // What goes wrong is the caller's to say; the library's own boxes stay off meanwhile.
    const platform::QuietLibErrors quiet;
    const auto target = marketdb::ListPath(name);
    if (CheckListName(name) != ListNameCheck::Usable || !target) return false;
    const platform::Path building = platform::GetProjectPath() / kBuildingDirectory;
    if (!platform::MakeDirectory(building)) return false;
    const auto draft = marketdb::ListPath(name, building);
    if (!draft) return false;
    (void)platform::QOR_Delete(*draft);
    bool written = false;
    {
        marketdb::UserList list(name, platform::OpenMode::Create, building);
        written = !list.isBad();
        std::int16_t order = 0;
        for (const std::string& ticker : tickers) {
            if (!written) break;
            written = list.SetParentChild(name, ticker, true, order++);
        }
        written = written && !list.isBad();
    }
    const bool replaced = written && platform::QOR_Rename(*draft, *target);
    if (!replaced) (void)platform::QOR_Delete(*draft);
    RemoveDraftLeftovers(*draft);
    return replaced;
}

}  // namespace tickvane::reports::viewer
