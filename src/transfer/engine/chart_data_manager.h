#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "platform/home.h"

// The data manager of the SuperCharts package, as the import calls it. Each directory holds one text file a security,
// SYMBOL.csv, in the form that a SuperCharts export writes: a quoted heading, then one day a line with the date as
// month/day/year. A file with an OPEN INTEREST column is a futures contract, others are stocks. The package counts
// as installed when omega.ini in the home names its program directory under [Main] Prog, and that directory exists.
namespace tickvane::transfer::fmgr {

// A date as the manager passes it: month, day, and the year in two digits.
struct FmgrDate {
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t year = 0;
};

[[nodiscard]] FmgrDate ToFmgrDate(marketdb::CalendarDay day);
// Years below 50 are of this century. Nothing for an impossible date.
[[nodiscard]] std::optional<marketdb::CalendarDay> FromFmgrDate(const FmgrDate& date);

// The security file the manager read last for a directory, which its next calls for that security reuse.
class LastRead;

// What the import hands the manager for one directory. Copies share what the manager read last.
struct DirectoryBlock {
    std::string path;
    std::string symbol;
    int index = -1;
    std::shared_ptr<LastRead> lastRead;  // set by ORDM_OPENHEADERFILE
};

struct DateRangeRecord {
    std::uint16_t hasData = 0;
    FmgrDate first;
    FmgrDate last;
};

// The security codes of the package.
enum class SecurityClass : std::int16_t { Futures = 0, Stock = 2, Index = 4, MutualFund = 6 };

struct SecurityRecord {
    std::string description;
    std::string symbol;
    std::int16_t classCode = static_cast<std::int16_t>(SecurityClass::Stock);
    std::uint16_t excluded = 0;  // not 0: the security is not to be imported
};

// The largest float stands for a price that the bar does not have.
inline constexpr float kAbsentPrice = 3.4028235e38F;

struct Bar {
    FmgrDate date;
    float open = kAbsentPrice;
    float high = kAbsentPrice;
    float low = kAbsentPrice;
    float close = kAbsentPrice;
    std::int64_t volume = 0;
    std::int64_t openInterest = 0;
};

// The manager's own handles.
class HeaderFile;
class DataFile;
struct HeaderFileDeleter {
    void operator()(HeaderFile* header) const;
};
struct DataFileDeleter {
    void operator()(DataFile* data) const;
};
using HeaderHandle = std::unique_ptr<HeaderFile, HeaderFileDeleter>;
using DataHandle = std::unique_ptr<DataFile, DataFileDeleter>;

// Whether omega.ini names the package's program directory.
[[nodiscard]] bool IsInstalled();

// The number of securities of the directory (0 when it cannot be read); their indexes run from 0. The security that
// ORDM_READHEADER reads is kept in the block, so that ORDM_GETDATERANGE and ORDM_OPENDATAFILE for it read it no more.
std::int32_t ORDM_OPENHEADERFILE(DirectoryBlock& directory, HeaderHandle& header);
// 0 and the record filled, or -1.
std::int32_t ORDM_READHEADER(HeaderFile& header, std::int32_t index, SecurityRecord& security);
void ORDM_CLOSEHEADERFILE(HeaderHandle& header);
// 0 with the record filled; -1 when the directory has no such security; 1 when the directory cannot be read.
std::int32_t ORDM_GETDATERANGE(const DirectoryBlock& directory, std::string_view symbol, DateRangeRecord& range);
std::int32_t ORDM_SEARCHSECURITY(const std::string& path, std::string_view symbol, SecurityRecord& security);
// 0 when open, for the days from `from` to `to`.
std::int32_t ORDM_OPENDATAFILE(const DirectoryBlock& directory, std::string_view symbol, const FmgrDate& from,
                               const FmgrDate& to, DataHandle& data);
// 1 when one bar was read; bars come in date order, each with its own date.
std::int32_t ORDM_READDATA(DataFile& data, Bar& bar, std::int32_t count);
void ORDM_CLOSEDATAFILE(DataHandle& data);

}  // namespace tickvane::transfer::fmgr
