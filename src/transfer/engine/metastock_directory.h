#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/home.h"
#include "transfer/formats/metastock_records.h"

namespace tickvane::transfer {

// One MetaStock directory: its MASTER and EMASTER held in memory and written back whole, each by a rename, so that a
// failure leaves the old files as they were. File names are found without regard to case.
class MetaStockDirectory {
public:
    enum class Access { Read, Write };

    // Nothing when MASTER or EMASTER cannot be read. With Write and `createIndex`, a directory without them gets
    // both, holding no security.
    [[nodiscard]] static std::optional<MetaStockDirectory> Open(const platform::Path& directory, Access access,
                                                                bool createIndex);

    [[nodiscard]] const platform::Path& Directory() const { return directory_; }
    [[nodiscard]] const platform::Path& MasterPath() const { return masterPath_; }

    // Securities lie at indexes 2 .. Count() + 1.
    [[nodiscard]] int Count() const { return count_; }
    // The highest file number in use, by the headers or by any security.
    [[nodiscard]] int HighestFile() const { return highestFile_; }
    [[nodiscard]] bool HasRoom() const { return highestFile_ < kLastFileOfDirectory; }
    // Whether the headers count more securities than the files hold.
    [[nodiscard]] bool CutShort() const { return cutShort_; }

    // Nothing when the index lies outside the directory. The dates are those of EMASTER where it has them.
    [[nodiscard]] std::optional<Security> ReadSecurity(int index) const;

    // A new name and new dates for the security at `index`; its other bytes stay. False when a date cannot be stored.
    [[nodiscard]] bool SetNameAndDates(int index, const Security& security);

    // Adds a security after the last one. False when a date cannot be stored.
    [[nodiscard]] bool AddSecurity(const Security& security);

    // Writes the index files if they changed. False when a write fails, which is logged with the file's name; the
    // old files are kept unless only the second rename failed.
    [[nodiscard]] bool Save();

    [[nodiscard]] platform::Path DataFilePath(int fileNumber) const;

private:
    MetaStockDirectory() = default;
    [[nodiscard]] std::span<std::uint8_t> MasterRecord(int index);
    [[nodiscard]] std::span<std::uint8_t> EmasterRecord(int index);

    platform::Path directory_;
    platform::Path masterPath_;
    platform::Path emasterPath_;
    std::vector<std::uint8_t> master_;
    std::vector<std::uint8_t> emaster_;
    int count_ = 0;
    int highestFile_ = 0;
    bool changed_ = false;
    bool cutShort_ = false;
};

// One day of a data file.
struct StoredDay {
    marketdb::CalendarDay day;
    DataRecord record;
    // The record as the file holds it, written back as it stands; empty for a day written anew.
    std::vector<std::uint8_t> bytes;
};

struct DataFileContents {
    std::vector<StoredDay> days;  // oldest first
    int damaged = 0;              // records without a date, or out of order, which were dropped; a record
                                  // dated 0 ends the days and is none
    std::string flaw;             // what is wrong with the file as a whole, when anything is; no days are read then
};

// Nothing when the file cannot be read or `fields` is not 5, 6 or 7. A missing file holds no days; one that is
// empty, cut within a record or whose header claims more records than it holds is damaged as a whole.
[[nodiscard]] std::optional<DataFileContents> ReadDataFile(const platform::Path& path, int fields);

// Replaces the file with these days. False, with the old file kept, when a value does not fit or a write fails.
[[nodiscard]] bool WriteDataFile(const platform::Path& path, int fields, std::span<const StoredDay> days);

}  // namespace tickvane::transfer
