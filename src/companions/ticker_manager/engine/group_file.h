#pragma once

#include <string>
#include <string_view>
#include <vector>

// A file that says which stocks make up which group and which groups which sector, one `sector,group,symbol` line
// for each stock in a group (docs/groups-and-sectors.md). Blank lines and lines that begin with '#' are passed over,
// and so is a heading line `sector,group,symbol`. The first line may be `list,NAME`, which names the group list the
// file becomes; otherwise it is named after the file.
namespace tickvane::companions {

struct GroupFileLine {
    int number = 0;  // from 1
    std::string sector;
    std::string group;
    std::string symbol;
};

// A fault of one line, or of the file when the line is 0.
struct GroupFileError {
    int line = 0;
    std::string text;

    friend bool operator==(const GroupFileError&, const GroupFileError&) = default;
};

struct GroupFile {
    std::string listName;  // upper case
    std::vector<GroupFileLine> lines;
    std::vector<GroupFileError> errors;  // every fault found, in line order; nothing else counts while any remains
};

// Reads the text of a file. `fileName` gives the list its name when no line names it. Symbols are upper case.
[[nodiscard]] GroupFile ParseGroupFile(std::string_view text, std::string_view fileName);

// "line 4: ..." for a line, the text alone for the file.
[[nodiscard]] std::string Describe(const GroupFileError& error);

}  // namespace tickvane::companions
