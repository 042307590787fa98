/*
 * Serves a directory of CSV files as a list of securities with dated bars. A caller opens the
 * directory for its symbols, reads their records by index, then asks for a date range or opens the
 * bars and takes them one by one. Each file is parsed whole and sorted by day, and the block, its
 * copies and the header handle share the file parsed last, so successive calls for one security
 * parse it once. Dates cross the interface with two-digit years but are compared inside as full
 * calendar days.
 */
#include "transfer/engine/chart_data_manager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/price_text.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace tickvane::transfer::fmgr {

namespace {

using marketdb::CalendarDay;

constexpr std::string_view kExtension = ".CSV";
constexpr std::string_view kSettingsFile = "omega.ini";
// Both date parsers use this pivot, so they agree: 49 means 2049 and 50 means 1950.
constexpr int kCenturyPivot = 50;
// In bytes; what a longer line holds beyond this is dropped, not read as another line.
constexpr std::size_t kMaxLine = 4096;

enum class Column { Ticker, Description, Date, Open, High, Low, Close, Volume, OpenInterest, Other };

struct ColumnName {
    std::string_view name;
    Column column;
};
// Names are in capitals because ReadHeader capitalizes the heading before it compares whole names.
constexpr ColumnName kColumns[] = {
    {"TICKER", Column::Ticker},
    {"DESCRIPTION", Column::Description},
    {"DATE", Column::Date},
    {"OPEN", Column::Open},
    {"HIGH", Column::High},
    {"LOW", Column::Low},
    {"CLOSE", Column::Close},
    {"VOLUME", Column::Volume},
    {"OPEN INTEREST", Column::OpenInterest},
};

// Commas inside quotes belong to the field, and the quotes themselves are dropped: "Smith, Co",5
// gives Smith, Co and 5. Even an empty line yields one field.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(std::string(platform::Trim(field)));
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    fields.push_back(std::string(platform::Trim(field)));
    return fields;
}

// Takes digits and exactly two slashes, with no empty part; anything else gives nothing.
std::optional<CalendarDay> ParseMonthDayYear(std::string_view text) {
    int parts[3] = {};
    int count = 0;
    int digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9' && count < 3) {
            parts[count] = parts[count] * 10 + (c - '0');
            ++digits;
        } else if (c == '/' && digits > 0 && count < 2) {
            ++count;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    // The digits counted here are those of the year, since each slash restarts the count.
    if (count != 2 || digits == 0 || digits > 4) return std::nullopt;
    int year = parts[2];
    // Only one or two digits get a century: 3/7/99 is 7 March 1999, while 3/7/1999 stays as
    // written.
    if (digits <= 2) year += year < kCenturyPivot ? 2000 : 1900;
    return marketdb::CheckedDay(parts[1], parts[0], year);
}

struct Day {
    CalendarDay day;
    Bar bar;
};

// One security's file, read whole.
struct SecurityFile {
    SecurityRecord record;
    std::vector<Day> days;
};

std::optional<platform::Path> SecurityPath(const std::string& directory, std::string_view symbol) {
    // The symbol becomes a file name, so one that holds a separator or colon, or is a bare dot
    // name, is refused: it would not name a file of this directory.
    if (symbol.empty() || symbol.find_first_of("/\\:") != std::string_view::npos || symbol == "." || symbol == "..") {
        return std::nullopt;
    }
    const platform::Path path = platform::ResolveName(platform::Path(directory), std::string(symbol) + ".csv");
    if (!platform::QOR_GetFileAttr(path)) return std::nullopt;
    return path;
}

float Price(const std::string& text) {
    // An empty field means no price, which must stay distinct from a price of 0.
    return text.empty() ? kAbsentPrice : static_cast<float>(marketdb::str2dbl(text));
}

std::int64_t Count(const std::string& text) {
    const double value = text.empty() ? 0 : marketdb::str2dbl(text);
    // Rounds to the nearest whole number, 1234.6 to 1235. The upper bound lies below the largest
    // 64-bit integer, so the cast cannot overflow; zero, negative, huge and NaN values give 0.
    return value > 0 && value < 9.0e18 ? static_cast<std::int64_t>(value + 0.5) : 0;
}

// The columns a header line names, in its order; a name we do not know is skipped.
std::vector<Column> ReadHeader(const std::vector<std::string>& fields) {
    std::vector<Column> columns;
    for (const std::string& field : fields) {
        const std::string name = platform::ToUpper(field);
        const auto found = std::ranges::find(kColumns, name, &ColumnName::name);
        // An unknown name still takes its place as Other, so that the fields after it line up with
        // their columns.
        columns.push_back(found == std::end(kColumns) ? Column::Other : found->column);
    }
    return columns;
}

// One data line into its day and bar; the description, on any line that has it, names the security.
std::optional<Day> ReadDay(const std::vector<std::string>& fields, const std::vector<Column>& columns,
                           std::string& description) {
    std::optional<CalendarDay> day;
    Bar bar;
    // A short line leaves the remaining values at their defaults, and fields beyond the heading
    // are ignored.
    for (std::size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
        const std::string& field = fields[i];
        switch (columns[i]) {
            case Column::Date:
                day = ParseMonthDayYear(field);
                break;
            case Column::Description:
                description = field;
                break;
            case Column::Open:
                bar.open = Price(field);
                break;
            case Column::High:
                bar.high = Price(field);
                break;
            case Column::Low:
                bar.low = Price(field);
                break;
            case Column::Close:
                bar.close = Price(field);
                break;
            case Column::Volume:
                bar.volume = Count(field);
                break;
            case Column::OpenInterest:
                bar.openInterest = Count(field);
                break;
            default:
                break;
        }
    }
    // Without a valid date the line gives no bar, though its description has already been taken.
    if (!day) return std::nullopt;
    bar.date = ToFmgrDate(*day);
    return Day{*day, bar};
}

std::optional<SecurityFile> ReadSecurityFile(const platform::Path& path, std::string_view symbol) {
    const auto text = platform::ReadWholeFile(path);
    if (!text) return std::nullopt;
    SecurityFile file;
    file.record.symbol = platform::ToUpper(symbol);
    std::vector<Column> columns;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string_view line = std::string_view(*text).substr(start, std::min(end - start, kMaxLine));
        start = end + 1;
        if (platform::Trim(line).empty()) continue;
        const std::vector<std::string> fields = SplitFields(line);
        // The first line that is not blank is the heading. It yields at least one column, so this
        // branch runs once.
        if (columns.empty()) {
            columns = ReadHeader(fields);
            if (std::ranges::find(columns, Column::OpenInterest) != columns.end()) {
                file.record.classCode = static_cast<std::int16_t>(SecurityClass::Futures);
            }
            continue;
        }
        if (auto day = ReadDay(fields, columns, file.record.description)) file.days.push_back(*day);
    }
    // ORDM_GETDATERANGE takes the first and last elements as the range, and ORDM_READDATA promises
    // date order. Lines with the same date are all kept, in file order.
    std::ranges::stable_sort(file.days, {}, &Day::day);
    return file;
}

}  // namespace

// Remembers a single file by path and symbol. A failed read is remembered too, and a change on
// disk goes unnoticed until another security has been read.
class LastRead {
public:
    // The security file at `path`, read only when it is not the one read last; null when it cannot be read.
    std::shared_ptr<const SecurityFile> Read(const platform::Path& path, std::string_view symbol) {
        if (!held_ || path != path_ || symbol != symbol_) {
            file_ = ReadShared(path, symbol);
            path_ = path;
            symbol_ = symbol;
            held_ = true;
        }
        return file_;
    }

    static std::shared_ptr<const SecurityFile> ReadShared(const platform::Path& path, std::string_view symbol) {
        auto read = ReadSecurityFile(path, symbol);
        return read ? std::make_shared<const SecurityFile>(std::move(*read)) : nullptr;
    }

private:
    platform::Path path_;
    std::string symbol_;
    std::shared_ptr<const SecurityFile> file_;
    // Tells "nothing read yet" from "read and failed", as file_ is null in both cases.
    bool held_ = false;
};

namespace {

// Through the block's memory of the file read last, when it has one.
std::shared_ptr<const SecurityFile> ReadThrough(const std::shared_ptr<LastRead>& lastRead, const platform::Path& path,
                                                std::string_view symbol) {
    return lastRead ? lastRead->Read(path, symbol) : LastRead::ReadShared(path, symbol);
}

}  // namespace

// Holds its own copy of the path and a share of the memory, so it does not depend on the block
// that opened it.
class HeaderFile {
public:
    std::string directory;
    std::vector<std::string> symbols;
    std::shared_ptr<LastRead> lastRead;
};

class DataFile {
public:
    std::vector<Bar> bars;
    // Index of the bar that ORDM_READDATA gives next; equal to the size of bars once all are read.
    std::size_t next = 0;
};

// Defined here because the header only declares the class, and delete needs the complete type.
void HeaderFileDeleter::operator()(HeaderFile* header) const {
    delete header;
}

void DataFileDeleter::operator()(DataFile* data) const {
    delete data;
}

// The century is lost: 1999 becomes 99 and 2005 becomes 5. Only years from 1950 to 2049 come back
// unchanged through FromFmgrDate.
FmgrDate ToFmgrDate(CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    return {.month = static_cast<std::uint16_t>(date.month),
            .day = static_cast<std::uint16_t>(date.day),
            .year = static_cast<std::uint16_t>(date.year % 100)};
}

namespace {

// A handle owns what it points at from the start; its deleter is the manager's own.
template <typename Handle>
Handle MakeHandle() {
    return Handle(std::make_unique<typename Handle::element_type>().release());
}

}  // namespace

std::optional<CalendarDay> FromFmgrDate(const FmgrDate& date) {
    const int year = date.year + (date.year < kCenturyPivot ? 2000 : 1900);
    return marketdb::CheckedDay(date.day, date.month, year);
}

bool IsInstalled() {
    const platform::IniFile omega(platform::ResolveName(platform::GetProjectPath(), kSettingsFile));
    const std::string program = omega.GetString("Main", "Prog");
    std::error_code error;
    return !program.empty() && std::filesystem::is_directory(platform::Path(program), error);
}

std::int32_t ORDM_OPENHEADERFILE(DirectoryBlock& directory, HeaderHandle& header) {
    header = MakeHandle<HeaderHandle>();
    header->directory = directory.path;
    // A block that already has a memory keeps it, so reopening does not discard the file read
    // last.
    if (!directory.lastRead) directory.lastRead = std::make_shared<LastRead>();
    header->lastRead = directory.lastRead;
    std::error_code error;
    // With the error code, a directory that cannot be opened yields no entries instead of
    // throwing, and the count is 0.
    for (const auto& entry : std::filesystem::directory_iterator(platform::Path(directory.path), error)) {
        const std::string name = entry.path().filename().string();
        // A name must be longer than the extension, or the symbol would be empty.
        if (name.size() <= kExtension.size() || !entry.is_regular_file(error)) continue;
        if (!platform::EndsWithIgnoringCase(name, kExtension)) continue;
        header->symbols.push_back(platform::ToUpper(name.substr(0, name.size() - kExtension.size())));
    }
    // The file system lists entries in no set order; sorting gives the indexes a defined one.
    std::ranges::sort(header->symbols);
    return static_cast<std::int32_t>(header->symbols.size());
}

std::int32_t ORDM_READHEADER(HeaderFile& header, std::int32_t index, SecurityRecord& security) {
    if (index < 0 || static_cast<std::size_t>(index) >= header.symbols.size()) return -1;
    const std::string& symbol = header.symbols[static_cast<std::size_t>(index)];
    const auto path = SecurityPath(header.directory, symbol);
    if (!path) return -1;
    const auto read = ReadThrough(header.lastRead, *path, symbol);
    if (!read) return -1;
    security = read->record;
    return 0;
}

void ORDM_CLOSEHEADERFILE(HeaderHandle& header) {
    header.reset();
}

std::int32_t ORDM_GETDATERANGE(const DirectoryBlock& directory, std::string_view symbol, DateRangeRecord& range) {
    // Cleared first, so that no failure leaves an earlier security's range behind.
    range = {};
    std::error_code error;
    if (!std::filesystem::is_directory(platform::Path(directory.path), error)) return 1;
    const auto path = SecurityPath(directory.path, symbol);
    if (!path) return -1;
    const auto file = ReadThrough(directory.lastRead, *path, symbol);
    if (!file) return 1;
    // A readable file without days is a success with hasData at 0.
    if (file->days.empty()) return 0;
    range = {.hasData = 1, .first = ToFmgrDate(file->days.front().day), .last = ToFmgrDate(file->days.back().day)};
    return 0;
}

std::int32_t ORDM_SEARCHSECURITY(const std::string& path, std::string_view symbol, SecurityRecord& security) {
    const auto file = SecurityPath(path, symbol);
    if (!file) return -1;
    // Gets a path instead of a block, so it parses the file on each call. The result is its own,
    // and the record can be moved out; shared files are const and must be copied from.
    auto read = ReadSecurityFile(*file, symbol);
    if (!read) return -1;
    security = std::move(read->record);
    return 0;
}

std::int32_t ORDM_OPENDATAFILE(const DirectoryBlock& directory, std::string_view symbol, const FmgrDate& from,
                               const FmgrDate& to, DataHandle& data) {
    const auto path = SecurityPath(directory.path, symbol);
    const auto first = FromFmgrDate(from);
    const auto last = FromFmgrDate(to);
    // A missing file or an impossible date gives -1, an unreadable file 1; in both cases the
    // caller's handle stays as it was.
    if (!path || !first || !last) return -1;
    const auto file = ReadThrough(directory.lastRead, *path, symbol);
    if (!file) return 1;
    data = MakeHandle<DataHandle>();
    for (const Day& day : file->days) {
        // Both ends are included. If the first day lies after the last, the handle opens with no
        // bars.
        if (day.day >= *first && day.day <= *last) data->bars.push_back(day.bar);
    }
    return 0;
}

std::int32_t ORDM_READDATA(DataFile& data, Bar& bar, std::int32_t count) {
    // Gives one bar a call, however large the count, and 0 at the end.
    if (count < 1 || data.next >= data.bars.size()) return 0;
    bar = data.bars[data.next++];
    return 1;
}

void ORDM_CLOSEDATAFILE(DataHandle& data) {
    // Frees the selected bars; the parsed file stays in the block's memory. Closing an empty
    // handle does nothing.
    data.reset();
}

}  // namespace tickvane::transfer::fmgr
