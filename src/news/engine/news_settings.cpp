/*
 * Loads and saves the news program's settings, and reads or changes a few keys of the data
 * service's configuration. Stored values are checked on the way in: list names by looking for a
 * third level in the list, the posting mode and the retries by range, column widths by count.
 * Column widths and news paths are kept as separated text, with one function for each direction.
 * Every access to the service's configuration builds a new file object from its path, so no object
 * is shared between calls.
 */
#include "news/engine/news_settings.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "marketdb/lists/user_list.h"
#include "platform/home.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "service/settings/service_settings.h"

namespace tickvane::news {

namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::size_t kMostColumnWidths = 16;

[[nodiscard]] platform::IniFile CommunicationsFile() {
    return platform::IniFile(service::SettingsPath());
}

// An empty result stands for "no usable list", which is what makes Load turn to the suite profile.
[[nodiscard]] std::string UsableList(std::string name) {
    name = std::string(platform::Trim(name));
    return !name.empty() && IsSingleLevelList(name) ? name : std::string();
}

}  // namespace

platform::IniFile SettingsFile() {
    return platform::IniFile(platform::InHome(kSettingsFile));
}

// Gives one width per token, in order, so a width's position tells its column: "120, 80,45" gives
// 120, 80 and 45. Tokens after the sixteenth are ignored.
std::vector<int> ParseColumnWidths(std::string_view text) {
    std::vector<int> widths;
    if (text.empty()) return widths;
    for (const std::string_view token : platform::Split(text, ',')) {
        if (widths.size() == kMostColumnWidths) break;
        widths.push_back(platform::LeadingInteger(platform::Trim(token)));
    }
    return widths;
}

// The reverse of ParseColumnWidths: 120 and 80 give "120,80", and no widths give an empty text.
std::string FormatColumnWidths(const std::vector<int>& widths) {
    std::string text;
    for (const int width : widths) {
        if (!text.empty()) text += ',';
        text += std::to_string(width);
    }
    return text;
}

NewsSettings NewsSettings::Load(const platform::IniFile& file) {
    NewsSettings settings;
    settings.list = UsableList(file.GetString(kSection, "List"));
    if (settings.list.empty()) settings.list = UsableList(platform::SuiteProfile().GetString("Roster", "List"));
    const int posting = file.GetInt(kSection, "AutomaticChartPosting", 1);
    // The range is checked before the cast, so that the enum holds only its named values: a stored
    // 2 gives Both, while 7 or -1 gives Articles, as a missing key does.
    settings.posting = posting >= 0 && posting <= 3 ? static_cast<ChartPosting>(posting) : ChartPosting::Articles;
    settings.childShowCommand = file.GetInt(kSection, "ShowCmd", 3);
    settings.tickerPaneWidth = file.GetInt(kSection, "SplitterWindowSizeX", -1);
    settings.upperRowHeight = file.GetInt(kSection, "SplitterWindowSizeY", -1);
    settings.headlineColumnWidths = ParseColumnWidths(file.GetString(kSection, "HeadlineColWidths"));
    settings.tickerColumnWidths = ParseColumnWidths(file.GetString(kSection, "TickerColWidths"));
    return settings;
}

bool NewsSettings::Save(platform::IniFile& file) const {
    return file.Edit([this](platform::IniText& text) {
        text.Set(kSection, "List", list);
        text.Set(kSection, "AutomaticChartPosting", std::to_string(static_cast<int>(posting)));
        text.Set(kSection, "ShowCmd", std::to_string(childShowCommand));
        text.Set(kSection, "SplitterWindowSizeX", std::to_string(tickerPaneWidth));
        text.Set(kSection, "SplitterWindowSizeY", std::to_string(upperRowHeight));
        // Without widths the key is left alone, so that saving does not overwrite stored widths
        // with an empty text.
        if (!headlineColumnWidths.empty())
            text.Set(kSection, "HeadlineColWidths", FormatColumnWidths(headlineColumnWidths));
        if (!tickerColumnWidths.empty()) text.Set(kSection, "TickerColWidths", FormatColumnWidths(tickerColumnWidths));
    });
}

// Looks for a grandchild of the top. A top A with the children B and C passes; once B has a child
// of its own, the list fails. The first grandchild found ends the search.
bool IsSingleLevelList(std::string_view name) {
    const auto path = marketdb::ListPath(name);
    if (!path) return false;
    if (!platform::QOR_Access(*path)) return true;
    marketdb::UserList list(name, platform::OpenMode::Read);
    if (list.isBad()) return true;
    marketdb::NODEKEEPER top;
    if (!list.TopSymbol(top)) return true;
    for (const marketdb::NODEKEEPER& child : list.Children(top.symbol)) {
        marketdb::NODEKEEPER grandchild;
        if (list.FirstChild(child.symbol, grandchild)) return false;
    }
    return true;
}

std::vector<std::string> SingleLevelLists() {
    std::vector<std::string> lists;
    for (const std::string& name : marketdb::AllListNames()) {
        if (IsSingleLevelList(name)) lists.push_back(name);
    }
    std::ranges::sort(lists, platform::LessIgnoringCase);
    return lists;
}

CommunicationSettings CommunicationSettings::Read() {
    const platform::IniFile file = CommunicationsFile();
    CommunicationSettings settings;
    // The clamp guarantees at least one attempt: a stored 0 becomes 1, and 25 becomes 10.
    settings.retries = std::clamp(file.GetInt(service::kConfigSection, "retries", 1), 1, 10);
    settings.logging = file.GetInt(service::kConfigSection, "logging", 0) != 0;
    settings.setupDone = file.GetInt(service::kConfigSection, "setup", 0) != 0;
    settings.list = file.GetString(service::kConfigSection, "list");
    return settings;
}

// Reads the flag before setting it, so the answer tells the state before this call. The result of
// the write does not affect it.
bool TakeFirstSetup() {
    platform::IniFile file = CommunicationsFile();
    if (file.GetInt(service::kConfigSection, "setup", 0) != 0) return false;
    (void)file.Set(service::kConfigSection, "setup", "1");
    return true;
}

ServiceSwitch::ServiceSwitch() {
    platform::IniFile file = CommunicationsFile();
    // The old value has to be read before the new one is written, or the destructor would put back
    // the news service itself. Nested switches unwind correctly: the inner one saves and rewrites
    // the news service, the outer one the original value.
    saved_ = file.Get(service::kConfigSection, "service");
    (void)file.Set(service::kConfigSection, "service", kNewsService);
}

ServiceSwitch::~ServiceSwitch() {
    platform::IniFile file = CommunicationsFile();
    (void)file.Set(service::kConfigSection, "service", saved_.value_or(""));
}

}  // namespace tickvane::news

namespace tickvane::news {

namespace {
constexpr std::size_t kLongestNewsDirectory = 79;
}  // namespace

std::vector<std::string> NewsPathEntries(std::string_view typed) {
    std::vector<std::string> entries;
    for (std::string& entry : platform::qortok(platform::qortokcheck(typed, kLongestNewsDirectory))) {
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

// Takes one trailing separator off each entry: "/data/news/" followed by "/" gives "/data/news;/".
std::string NewsPathText(const std::vector<platform::Path>& directories) {
    std::string text;
    for (const platform::Path& directory : directories) {
        std::string entry = platform::StoredDirectory(directory);
        // A root stays "/", which has no separator to lose.
        if (entry.size() > 1 && (entry.ends_with('/') || entry.ends_with('\\'))) entry.pop_back();
        if (!text.empty()) text += ';';
        text += entry;
    }
    return text;
}

}  // namespace tickvane::news
