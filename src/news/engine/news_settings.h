#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

// The news program's settings: its own heraldo.ini in the home, and what it reads and writes of the data service's
// qorcom.ini.
namespace tickvane::news {

inline constexpr std::string_view kProgramName = "heraldo";
inline constexpr std::string_view kSettingsFile = "heraldo.ini";
inline constexpr std::string_view kNewsService = "ZU32";

// When downloads post news markers to the charts.
enum class ChartPosting { Headlines = 0, Articles = 1, Both = 2, Never = 3 };

[[nodiscard]] constexpr bool PostsForHeadlines(ChartPosting posting) {
    return posting == ChartPosting::Headlines || posting == ChartPosting::Both;
}
[[nodiscard]] constexpr bool PostsForArticles(ChartPosting posting) {
    return posting == ChartPosting::Articles || posting == ChartPosting::Both;
}

struct NewsSettings {
    std::string list;  // the current user list, without ".lis"
    ChartPosting posting = ChartPosting::Articles;
    int childShowCommand = 3;  // 3 maximised, 1 normal
    int tickerPaneWidth = -1;  // -1: computed
    int upperRowHeight = -1;
    std::vector<int> headlineColumnWidths;
    std::vector<int> tickerColumnWidths;

    // A stored list that is missing or not single-level gives way to the suite profile's [Roster] List, and to none
    // when that is not single-level either.
    [[nodiscard]] static NewsSettings Load(const platform::IniFile& file);
    [[nodiscard]] bool Save(platform::IniFile& file) const;
};

[[nodiscard]] platform::IniFile SettingsFile();

// At most 16 widths of a comma-separated text; each token read as a plain decimal number.
[[nodiscard]] std::vector<int> ParseColumnWidths(std::string_view text);
[[nodiscard]] std::string FormatColumnWidths(const std::vector<int>& widths);

// Whether a list is no deeper than one level under its top: lists that cannot be opened, are empty or have no top
// pass. A name that cannot be a list's file name fails.
[[nodiscard]] bool IsSingleLevelList(std::string_view name);
// The single-level lists of the home, sorted by name.
[[nodiscard]] std::vector<std::string> SingleLevelLists();

// qorcom.ini [config] keys the news program reads.
struct CommunicationSettings {
    int retries = 1;  // connection attempts of a download
    bool logging = false;
    bool setupDone = false;
    std::string list;

    [[nodiscard]] static CommunicationSettings Read();
};

// Marks the first start's setup as done. False when it had been done already.
[[nodiscard]] bool TakeFirstSetup();

// Puts the news service in place of qorcom.ini's [config] service while it lives, and restores the value it found on
// every way out.
class ServiceSwitch {
public:
    ServiceSwitch();
    ServiceSwitch(const ServiceSwitch&) = delete;
    ServiceSwitch& operator=(const ServiceSwitch&) = delete;
    ~ServiceSwitch();

private:
    std::optional<std::string> saved_;
};

}  // namespace tickvane::news

namespace tickvane::news {

// The directories of a typed news path, ';'-separated: blanks trimmed, empty entries and entries longer than 79
// characters dropped.
[[nodiscard]] std::vector<std::string> NewsPathEntries(std::string_view typed);
// The news path as the News Data Path dialog shows it: entries without their trailing separator, joined by ';'.
[[nodiscard]] std::string NewsPathText(const std::vector<platform::Path>& directories);

}  // namespace tickvane::news
