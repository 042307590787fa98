#include "transfer/engine/metastock_directory.h"

#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"

namespace tickvane::transfer {
namespace {

constexpr std::string_view kMaster = "MASTER";
constexpr std::string_view kEmaster = "EMASTER";
constexpr std::size_t kMaxSecurities = 255;

}  // namespace

std::optional<MetaStockDirectory> MetaStockDirectory::Open(const platform::Path& directory, Access access,
                                                           bool createIndex) {
    MetaStockDirectory opened;
    opened.directory_ = directory;
    opened.masterPath_ = platform::ResolveName(directory, kMaster);
    opened.emasterPath_ = platform::ResolveName(directory, kEmaster);
    auto master = platform::ReadWholeFile(opened.masterPath_);
    auto emaster = platform::ReadWholeFile(opened.emasterPath_);
    if (!master && !emaster && access == Access::Write && createIndex && platform::QOR_GetFileAttr(directory)) {
        master = std::string(kMasterRecordSize, '\0');
        emaster = std::string(kEmasterRecordSize, '\0');
        opened.changed_ = true;
    }
    if (!master || !emaster || master->size() < kMasterRecordSize || emaster->size() < kEmasterRecordSize) {
        return std::nullopt;
    }
    opened.master_.assign(master->begin(), master->end());
    opened.emaster_.assign(emaster->begin(), emaster->end());
    const DirectoryHeader header = DecodeHeader(opened.emaster_);
    const auto held = std::min(opened.master_.size() / kMasterRecordSize, opened.emaster_.size() / kEmasterRecordSize);
    opened.count_ = std::min(header.count, static_cast<int>(held) - 1);
    opened.cutShort_ = opened.count_ < header.count;
    opened.highestFile_ = std::max(header.highestFile, DecodeHeader(opened.master_).highestFile);
    for (int index = 2; index <= opened.count_ + 1; ++index) {
        opened.highestFile_ = std::max(opened.highestFile_, opened.ReadSecurity(index)->fileNumber);
    }
    return opened;
}

std::span<std::uint8_t> MetaStockDirectory::MasterRecord(int index) {
    return std::span(master_).subspan(static_cast<std::size_t>(index - 1) * kMasterRecordSize, kMasterRecordSize);
}

std::span<std::uint8_t> MetaStockDirectory::EmasterRecord(int index) {
    return std::span(emaster_).subspan(static_cast<std::size_t>(index - 1) * kEmasterRecordSize, kEmasterRecordSize);
}

std::optional<Security> MetaStockDirectory::ReadSecurity(int index) const {
    if (index < 2 || index > count_ + 1) return std::nullopt;
    Security security = DecodeMasterRecord(
        std::span(master_).subspan(static_cast<std::size_t>(index - 1) * kMasterRecordSize, kMasterRecordSize));
    // The extended index keeps the dates in full single precision; the master record's stand in where it holds no
    // date.
    if (emaster_.size() >= static_cast<std::size_t>(index) * kEmasterRecordSize) {
        const SecurityDates dates = DecodeEmasterDates(
            std::span(emaster_).subspan(static_cast<std::size_t>(index - 1) * kEmasterRecordSize, kEmasterRecordSize));
        if (DecodeMetaStockDate(dates.first)) security.firstDate = dates.first;
        if (DecodeMetaStockDate(dates.last)) security.lastDate = dates.last;
    }
    return security;
}

bool MetaStockDirectory::SetNameAndDates(int index, const Security& security) {
    if (index < 2 || index > count_ + 1) return false;
    if (!EncodeSecurityNameAndDates(security, MasterRecord(index), EmasterRecord(index))) return false;
    changed_ = true;
    return true;
}

bool MetaStockDirectory::AddSecurity(const Security& security) {
    if (static_cast<std::size_t>(count_) >= kMaxSecurities - 1) return false;
    const auto master = EncodeMasterRecord(security);
    if (!master) return false;
    const std::vector<std::uint8_t> emaster = EncodeEmasterRecord(security);
    const auto index = static_cast<std::size_t>(count_ + 2);
    master_.resize(std::max(master_.size(), index * kMasterRecordSize));
    emaster_.resize(std::max(emaster_.size(), index * kEmasterRecordSize));
    ++count_;
    std::ranges::copy(*master, MasterRecord(count_ + 1).begin());
    std::ranges::copy(emaster, EmasterRecord(count_ + 1).begin());
    highestFile_ = std::max(highestFile_, security.fileNumber);
    const DirectoryHeader header{.count = count_, .highestFile = highestFile_};
    EncodeHeader(header, MasterRecord(1));
    EncodeHeader(header, EmasterRecord(1));
    changed_ = true;
    return true;
}

// Both files are written before either is renamed. MASTER goes first: should EMASTER then fail, its header still
// counts only the securities both files hold, so the directory stays usable.
bool MetaStockDirectory::Save() {
    if (!changed_) return true;
    platform::ReplacementFile master(masterPath_);
    platform::ReplacementFile emaster(emasterPath_);
    master.Append(platform::AsText(std::as_bytes(std::span(master_))));
    emaster.Append(platform::AsText(std::as_bytes(std::span(emaster_))));
    const auto failed = [](const platform::Path& file, std::string_view outcome) {
        platform::LogStringMessage("%s could not be written; %s.", file.string(), outcome);
        return false;
    };
    constexpr std::string_view kBothKept = "both MetaStock index files were left as they were";
    if (!master) return failed(masterPath_, kBothKept);
    if (!emaster) return failed(emasterPath_, kBothKept);
    if (!master.Commit()) return failed(masterPath_, kBothKept);
    if (!emaster.Commit()) return failed(emasterPath_, "MASTER was replaced, and EMASTER keeps its old securities");
    changed_ = false;
    return true;
}

platform::Path MetaStockDirectory::DataFilePath(int fileNumber) const {
    return platform::ResolveName(directory_, fmt::format("F{}.DAT", fileNumber));
}

namespace {

struct DataFileLayout {
    std::size_t header = 0;
    std::size_t record = 0;
    int held = -1;  // records, the header's included; -1 when the length fits no layout
};

// A data file's records have the length of the security's fields. A file of 5 or 6 fields that was restarted
// empty may instead have a header of the full 7 fields' length, followed by records of that length or of its own:
// such files are sound. The layout whose records end where the header says wins; else the first one the length
// fits.
DataFileLayout ChooseDataFileLayout(std::size_t size, std::size_t length, int claimed) {
    constexpr std::size_t kFullLength = static_cast<std::size_t>(kMaxDataFields) * kFieldSize;
    std::vector<DataFileLayout> layouts{{length, length}};
    if (length < kFullLength) layouts.insert(layouts.end(), {{kFullLength, kFullLength}, {kFullLength, length}});
    std::optional<DataFileLayout> fitting;
    for (DataFileLayout layout : layouts) {
        if (size < layout.header || (size - layout.header) % layout.record != 0) continue;
        layout.held = 1 + static_cast<int>((size - layout.header) / layout.record);
        if (layout.held == claimed) return layout;
        if (!fitting) fitting = layout;
    }
    return fitting.value_or(DataFileLayout{});
}

}  // namespace

std::optional<DataFileContents> ReadDataFile(const platform::Path& path, int fields) {
    if (fields < kMinDataFields || fields > kMaxDataFields) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(fields) * kFieldSize;
    if (!platform::QOR_GetFileAttr(path)) return DataFileContents{};
    const auto text = platform::ReadWholeFile(path);
    if (!text) return std::nullopt;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    DataFileContents contents;
    // Each data file starts with its header record, whose last record in use is 1 or more; a file that MASTER and
    // EMASTER list is never empty and holds whole records only.
    const auto damagedAs = [&contents](std::string_view flaw) {
        contents.damaged = std::max(contents.damaged, 1);
        contents.flaw = flaw;
        return contents;
    };
    if (bytes.empty()) return damagedAs("it is empty");
    if (bytes.size() < length) return damagedAs("it is cut within its header");
    const int claimed = DecodeDataHeader(bytes);
    const DataFileLayout layout = ChooseDataFileLayout(bytes.size(), length, claimed);
    if (layout.held < 0) return damagedAs("its length is not a whole number of records");
    if (claimed < 1) return damagedAs("its header is damaged");
    if (claimed > layout.held) {
        contents.damaged = claimed - layout.held;
        contents.flaw = "its header counts more records than it holds";
        return contents;
    }
    const int last = claimed;
    for (int record = 2; record <= last; ++record) {
        // Only the fields are kept: a rewrite gives the file records of the security's own length.
        const auto stored =
            bytes.subspan(layout.header + static_cast<std::size_t>(record - 2) * layout.record, layout.record)
                .first(length);
        const DataRecord data = DecodeDataRecord(stored, fields);
        if (data.date == 0) break;  // the end of the days, before any padding
        const auto day = DecodeMetaStockDate(data.date);
        if (!day || (!contents.days.empty() && *day <= contents.days.back().day)) {
            ++contents.damaged;
            continue;
        }
        contents.days.push_back({*day, data, {stored.begin(), stored.end()}});
    }
    return contents;
}

bool WriteDataFile(const platform::Path& path, int fields, std::span<const StoredDay> days) {
    std::vector<std::uint8_t> bytes = EncodeDataHeader(static_cast<int>(days.size()) + 1, fields);
    for (const StoredDay& day : days) {
        if (!day.bytes.empty()) {
            bytes.insert(bytes.end(), day.bytes.begin(), day.bytes.end());
            continue;
        }
        DataRecord record = day.record;
        record.date = EncodeMetaStockDate(day.day);
        const auto encoded = EncodeDataRecord(record, fields);
        if (!encoded) return false;
        bytes.insert(bytes.end(), encoded->begin(), encoded->end());
    }
    return platform::ReplaceFile(path, platform::AsText(std::as_bytes(std::span(bytes))));
}

}  // namespace tickvane::transfer
