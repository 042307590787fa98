#include "marketdb/tickers/get_ticker.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/price_codec.h"
#include "marketdb/tickers/price_file_header.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

// A new ticker's file name is looked up twice in a row, once to find no file and once to create one. While its
// directory stays unchanged the second lookup takes the first one's answer, instead of listing the directory again
// (which an import that adds file after file would otherwise do for every ticker).
class MissedNames {
public:
    // The name as it lies on disk, and whether a file of it is there.
    struct Resolved {
        platform::Path path;
        bool exists = false;
    };

    Resolved Resolve(const platform::Path& directory, const std::string& name) {
        const platform::Path exact = directory / name;
        // A file that is there as it is spelt, as most are, is found in one look.
        if (platform::QOR_Access(exact)) return {.path = exact, .exists = true};
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(directory, error);
        {
            const std::lock_guard guard(mutex_);
            const auto miss = missed_.find(directory.native());
            if (!error && miss != missed_.end() && miss->second.path == exact && miss->second.modified == modified)
                return {.path = exact, .exists = false};
        }
        platform::Path resolved = platform::ResolveName(directory, name);
        // Asked before the lock, which threads that open other files wait for.
        const bool exists = platform::QOR_Access(resolved);
        const bool missed = !error && resolved == exact && !exists;
        const std::lock_guard guard(mutex_);
        if (missed_.size() >= kMostDirectories) missed_.clear();
        if (missed)
            missed_.insert_or_assign(directory.native(), Miss{exact, modified});
        else
            missed_.erase(directory.native());
        return {.path = std::move(resolved), .exists = exists};
    }

private:
    // The last name missed in each directory.
    struct Miss {
        platform::Path path;
        std::filesystem::file_time_type modified;
    };
    static constexpr std::size_t kMostDirectories = 32;
    std::mutex mutex_;
    std::unordered_map<std::string, Miss> missed_;
};

MissedNames::Resolved ResolveTickerFile(const platform::Path& directory, const std::string& name) {
    static MissedNames missed;
    return missed.Resolve(directory, name);
}

char LetterAt(platform::ByteView block, std::size_t offset) {
    return static_cast<char>(platform::Load<std::uint8_t>(block, offset));
}

std::optional<std::array<std::byte, kBlockSize>> ReadFirstBlock(const platform::Path& path) {
    platform::File file = platform::QOR_Open(path, OpenMode::Read);
    if (!file) return std::nullopt;
    std::array<std::byte, kBlockSize> block{};
    if (!platform::QOR_Read(file, 0, block)) return std::nullopt;
    return block;
}

SymDesc Found(std::string_view symbol, const platform::Path& directory) {
    return {.ticker = std::string(symbol),
            .path = platform::StoredDirectory(directory),
            .netdrive = IsNetworkDrive(directory)};
}

// The master record of a price file found without one, from its header.
SymDesc FromHeader(std::string_view symbol, const platform::Path& directory, platform::ByteView block,
                   PriceFileKind kind) {
    const PriceFileHeader header = LoadPriceFileHeader(block, kind);
    SymDesc desc = Found(symbol, directory);
    desc.type = header.type;
    desc.cusip = platform::EqualsIgnoringCase(header.cusip, symbol) ? std::string{} : header.cusip;
    desc.description = header.description;
    desc.market = header.market;
    desc.urc = header.urc;
    desc.options = header.options;
    desc.active = header.active;
    desc.firstDate = ctbday(header.firstDate);
    desc.lastData = ctbday(header.lastData);
    desc.lastInterdayDate = ctbday(header.lastInterday);
    return desc;
}

std::optional<SymDesc> FromEquityFile(std::string_view symbol, const platform::Path& directory,
                                      platform::ByteView block) {
    return FromHeader(symbol, directory, block, PriceFileKind::Equity);
}

std::optional<SymDesc> FromGroupFile(std::string_view symbol, const platform::Path& directory,
                                     platform::ByteView block) {
    return FromHeader(symbol, directory, block, PriceFileKind::Group);
}

std::optional<SymDesc> FromMarketFile(std::string_view symbol, const platform::Path& directory,
                                      platform::ByteView block) {
    SymDesc desc = Found(symbol, directory);
    desc.type = ClassType::Market;
    desc.description = platform::LoadText(block, market_file::kDescription, kMaxDescriptionLength);
    desc.market = platform::LoadText(block, market_file::kMarketCode, kMarketCodeLength);
    desc.active = LetterAt(block, market_file::kActive) == 'A';
    const bool sourceD = LetterAt(block, market_file::kSource) == 'D';
    const std::string dataName =
        platform::LoadText(block, market_file::kNameOffsets[sourceD ? 1 : 2], market_file::kNameWidth);
    if (!IsValidSymbol(dataName)) return desc;
    if (const auto data = ReadFirstBlock(platform::ResolveName(directory, dataName + ".dat"))) {
        desc.firstDate = ctbday(LoadHeaderDay(*data, 0));
        desc.lastData = ctbday(LoadHeaderDay(*data, 2));
        desc.lastInterdayDate = ctbday(LoadHeaderDay(*data, 4));
    }
    return desc;
}

using FileReader = std::optional<SymDesc> (*)(std::string_view, const platform::Path&, platform::ByteView);

// The master record of the price file at `path`, which lies in `directory`.
std::optional<SymDesc> Describe(std::string_view symbol, const platform::Path& directory, const platform::Path& path,
                                FileReader reader) {
    const auto block = ReadFirstBlock(path);
    if (!block) return std::nullopt;
    auto found = reader(symbol, directory, *block);
    if (found && !PathFitsRecord(*found)) {
        // Its master record could only point to another directory.
        platform::LogMessage(platform::Show::No, "The directory %s of %s is too long for the master table.",
                             directory.string(), std::string(symbol));
        return std::nullopt;
    }
    return found;
}

std::optional<SymDesc> SearchDirectories(std::string_view symbol, const platform::PathList& directories,
                                         std::string_view extension, FileReader reader, bool& stop) {
    for (const platform::Path& directory : directories) {
        const auto file = ResolveTickerFile(directory, std::string(symbol) + std::string(extension));
        if (!file.exists) continue;
        stop = true;
        return Describe(symbol, directory, file.path, reader);
    }
    return std::nullopt;
}

// What the master table says of a symbol.
struct MasterLookup {
    bool readable = false;  // false: the table could not be opened, or was found damaged
    std::optional<SymDesc> record;
};

// The master table opened once for reading, for every thread that opens tickers by symbol; each of its operations
// sees the table as it is on disk.
class SharedMasterReader {
public:
    MasterLookup Find(std::string_view symbol) {
        const std::scoped_lock lock(mutex_);
        if (!reader_ || reader_->isBad() || generation_ != platform::ProfileGeneration() || !reader_->IsStillLinked()) {
            generation_ = platform::ProfileGeneration();
            reader_ = std::make_unique<MasterList>(OpenMode::Read, kMasterTableName, MasterTableDirectory());
        }
        if (reader_->isBad()) return {};
        auto record = reader_->FindTicker(symbol);
        return {.readable = !reader_->isBad(), .record = std::move(record)};
    }

private:
    std::mutex mutex_;
    std::unique_ptr<MasterList> reader_;  // guarded by mutex_
    int generation_ = -1;                 // guarded by mutex_
};

// A symbol without a master record whose price file is found gets one; one thread at a time, so that two never add
// the same record.
std::mutex addingRecord;

std::unique_ptr<Ticker> OpenFound(std::string_view symbol, OpenMode mode, ClassType type,
                                  const std::optional<platform::Path>& directory, bool netdrive) {
    std::unique_ptr<Ticker> ticker;
    if (type == ClassType::Market)
        ticker = std::make_unique<Market>(symbol, mode, type, directory, netdrive);
    else
        ticker = std::make_unique<Ticker>(symbol, mode, type, directory, netdrive);
    if (ticker->isBad()) return nullptr;
    return ticker;
}

}  // namespace

bool IsValidSymbol(std::string_view symbol) {
    return !symbol.empty() && symbol.size() <= kMaxSymbolLength && platform::IsSafeFileName(symbol) &&
           symbol.find(';') == std::string_view::npos && symbol.find(' ') == std::string_view::npos;
}

bool IsNetworkDrive(const platform::Path& directory) {
    return platform::IsNetworkDrive(directory);
}

platform::Path TickerFileName(ClassType type, std::string_view symbol, const std::optional<platform::Path>& directory) {
    const platform::Path folder = directory.value_or(platform::FirstLocalPath(DirectoriesOf(type)));
    return ResolveTickerFile(folder, std::string(symbol) + std::string(ExtensionOf(type))).path;
}

std::string DefaultMarketCode(std::string_view symbol, std::string_view market) {
    if (!market.empty()) return std::string(market);
    if (const auto dash = symbol.find('-'); dash != std::string_view::npos) return dash > 3 ? "OC" : "NY";
    if (const auto at = symbol.find('@'); at != std::string_view::npos)
        return at + 1 < symbol.size() && symbol[at + 1] == 'T' ? "TO" : "NY";
    return symbol.size() > 3 ? "OC" : "NY";
}

std::optional<SymDesc> FindTickerFile(std::string_view symbol) {
    if (!IsValidSymbol(symbol)) return std::nullopt;
    bool stop = false;
    if (auto found = SearchDirectories(symbol, platform::GetEquityPaths(), ".dta", FromEquityFile, stop); stop)
        return found;
    if (auto found = SearchDirectories(symbol, platform::GetGroupPaths(), ".idd", FromGroupFile, stop); stop)
        return found;
    if (auto found = SearchDirectories(symbol, platform::GetProfitPaths(), ".idd", FromGroupFile, stop); stop)
        return found;
    return SearchDirectories(symbol, platform::GetMarketPaths(), ".mkt", FromMarketFile, stop);
}

std::optional<SymDesc> DescribeTickerFile(std::string_view symbol, const platform::Path& directory,
                                          PriceFileKind kind) {
    if (!IsValidSymbol(symbol)) return std::nullopt;
    const auto [extension, reader] = [kind]() -> std::pair<std::string_view, FileReader> {
        switch (kind) {
            case PriceFileKind::Group:
                return {".idd", FromGroupFile};
            case PriceFileKind::Market:
                return {".mkt", FromMarketFile};
            case PriceFileKind::Equity:
                break;
        }
        return {".dta", FromEquityFile};
    }();
    return Describe(symbol, directory, ResolveTickerFile(directory, std::string(symbol) + std::string(extension)).path,
                    reader);
}

std::unique_ptr<Ticker> GetTicker(std::string_view symbol, OpenMode mode, ClassType defaultClass) {
    symbol = symbol.substr(0, kMaxSymbolLength);
    if (!IsValidSymbol(symbol)) return nullptr;
    static SharedMasterReader master;
    const MasterLookup lookup = master.Find(symbol);
    if (lookup.record) return GetTicker(*lookup.record, mode);
    // A table found damaged has been reported; it is never a reason to add a record.
    if (!lookup.readable) return nullptr;
    if (auto found = FindTickerFile(symbol)) {
        const std::scoped_lock adding(addingRecord);
        MasterList writer(OpenMode::ReadWrite);
        if (writer.isBad()) return nullptr;
        // Another thread or program may have added it meanwhile.
        if (auto record = writer.FindTicker(symbol)) return GetTicker(*record, mode);
        if (writer.HoldsRecordOf(symbol)) {
            platform::LogMessage(platform::Show::No, "The table %s is unusable: its index ticker misses %s.",
                                 writer.GetDataPath().string(), std::string(symbol));
            return nullptr;
        }
        if (!writer.AddTicker(*found) && !writer.FindTicker(symbol)) return nullptr;
        return GetTicker(*found, mode);
    }
    if (mode != OpenMode::Create) return nullptr;
    const ClassType type = defaultClass == ClassType::Undefined ? ClassType::Stock : defaultClass;
    return OpenFound(symbol, mode, type, std::nullopt, false);
}

std::unique_ptr<Ticker> GetTicker(const SymDesc& record, OpenMode mode) {
    return OpenFound(record.ticker, mode, record.type, platform::ResolveDirectory(record.path), record.netdrive);
}

}  // namespace tickvane::marketdb
