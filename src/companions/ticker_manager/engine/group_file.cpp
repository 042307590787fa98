/*
 * Turns the text of a group file into lines of sector, group and symbol plus a list of faults,
 * without touching the database tables. ParseGroupFile goes through the text once: it settles the
 * optional list line, passes over headings, then checks field count, symbols and repeats. A faulty
 * line is recorded and left out while reading goes on, so one pass gathers the faults of many
 * lines.
 */
#include "companions/ticker_manager/engine/group_file.h"

#include <filesystem>
#include <utility>

#include "marketdb/lists/list_name.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/text.h"

namespace tickvane::companions {
namespace {

constexpr std::string_view kListKeyword = "LIST";
constexpr std::string_view kHeading[] = {"SECTOR", "GROUP", "SYMBOL"};
constexpr std::size_t kFields = 3;

bool IsHeading(const std::vector<std::string>& fields) {
    if (fields.size() != kFields) return false;
    for (std::size_t i = 0; i < kFields; ++i) {
        if (fields[i] != kHeading[i]) return false;
    }
    return true;
}

// Trimming and upper case happen here, before any comparison, so " tech , Chips,abc" becomes TECH,
// CHIPS, ABC, and the keyword and heading match in any case.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    for (const std::string_view field : platform::Split(line, ',')) {
        fields.push_back(platform::ToUpper(platform::Trim(field)));
    }
    return fields;
}

// Gives an empty text for a usable name. With `fromFile` the fault also tells the user how to name
// the list inside the file, since the name then came from the file name.
std::string CheckListName(const std::string& name, bool fromFile) {
    switch (marketdb::CheckListName(name)) {
        case marketdb::ListNameCheck::Usable:
            return {};
        case marketdb::ListNameCheck::TooLong:
            return fmt::format("the list name {} is longer than {} characters{}", name, marketdb::kLongestListName,
                               fromFile ? ": name the list in the first line, as list,NAME" : "");
        case marketdb::ListNameCheck::Unusable:
            break;
    }
    return fmt::format("{} cannot be the name of a list{}", name,
                       fromFile ? ": name the list in the first line, as list,NAME" : "");
}

}  // namespace

std::string Describe(const GroupFileError& error) {
    return error.line > 0 ? fmt::format("line {}: {}", error.line, error.text) : error.text;
}

GroupFile ParseGroupFile(std::string_view text, std::string_view fileName) {
    GroupFile file;
    bool first = true;
    int number = 0;
    bool named = false;
    for (const std::string_view raw : platform::SplitLines(text)) {
        // Counts skipped lines too, so the numbers in faults match what an editor shows.
        ++number;
        const std::string_view line = platform::Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> fields = Fields(line);
        // Cleared by the first line that is neither blank nor a remark, so list,NAME may follow
        // remarks. Further down, the same two fields are faulted as a line with the wrong field
        // count.
        const bool wasFirst = std::exchange(first, false);
        if (wasFirst && fields.size() == 2 && fields[0] == kListKeyword) {
            file.listName = fields[1];
            named = true;
            if (std::string fault = CheckListName(file.listName, false); !fault.empty()) {
                file.errors.push_back({number, std::move(fault)});
            }
            continue;
        }
        // Must come before the checks below: a heading has three fields as well and would
        // otherwise be read as data.
        if (IsHeading(fields)) continue;
        if (fields.size() != kFields) {
            file.errors.push_back({number, fmt::format("has {} field{}; a line is sector,group,symbol", fields.size(),
                                                       fields.size() == 1 ? "" : "s")});
            continue;
        }
        const auto check = [&](const std::string& symbol, std::string_view what) {
            if (marketdb::IsValidSymbol(symbol)) return true;
            file.errors.push_back({number, symbol.empty() ? fmt::format("the {} is missing", what)
                                                          : fmt::format("the {} {} is not a symbol of 1 to {} "
                                                                        "letters, digits or signs",
                                                                        what, symbol, marketdb::kMaxSymbolLength)});
            return false;
        };
        // The single | runs all three checks, where || would stop at the first failure; a line
        // with a bad sector and a bad symbol thus yields two faults.
        if (!check(fields[0], "sector") | !check(fields[1], "group") | !check(fields[2], "symbol")) continue;
        if (fields[0] == fields[1] || fields[1] == fields[2] || fields[0] == fields[2]) {
            file.errors.push_back({number, "names one symbol twice"});
            continue;
        }
        file.lines.push_back({number, fields[0], fields[1], fields[2]});
    }
    if (!named) {
        // Only the last extension is dropped: "tech.v2.csv" gives the list name TECH.V2.
        file.listName = platform::ToUpper(std::filesystem::path(std::string(fileName)).stem().string());
        if (std::string fault = CheckListName(file.listName, true); !fault.empty()) {
            file.errors.push_back({0, std::move(fault)});
        }
    }
    // Added only when nothing else was reported, since a file whose lines all failed has its
    // explanation already.
    if (file.lines.empty() && file.errors.empty())
        file.errors.push_back({0, "the file holds no sector,group,symbol line"});
    return file;
}

}  // namespace tickvane::companions
