/*
 * Copies a ticker's price file into a scratch file, lets the inherited methods change that copy,
 * and replaces the real file from it on Save. The constructor takes class and directory from the
 * master table and reads the header back from the copy. Save puts bars and header into the copy,
 * settles the directory, commits the new file and updates the master record last. Close drops the
 * copy with its unsaved bars, where Ticker::Close writes back.
 */
#include "marketdb/tickers/temp_ticker.h"

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/price_codec.h"
#include "platform/log.h"

namespace tickvane::marketdb {
namespace {

constexpr std::size_t kCopyChunk = 64 * kBlockSize;
constexpr std::int64_t kHeaderAndSplitBlock = 2 * kBlockSize;

// Copies `source` into `target` from the start, all of it or its first `limit` bytes.
bool CopyContents(platform::File& source, platform::File& target, std::optional<std::int64_t> limit) {
    std::vector<std::byte> chunk(kCopyChunk);
    std::int64_t offset = 0;
    // Without a limit the loop runs until a read comes back empty or short. A source that ends
    // before the limit still counts as copied.
    while (!limit || offset < *limit) {
        const auto want = static_cast<std::size_t>(
            limit ? std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), *limit - offset) : chunk.size());
        const auto read = platform::QOR_Read(source, offset, std::span(chunk).first(want));
        if (!read) return false;
        if (*read == 0) break;
        if (!platform::QOR_Write(target, offset, std::span(chunk).first(*read))) return false;
        offset += static_cast<std::int64_t>(*read);
        if (*read < want) break;
    }
    return true;
}

}  // namespace

TempTicker::TempTicker(std::string_view symbol, bool headerOnly) {
    // The early returns leave bad_ as the base constructor set it, true.
    if (!IsValidSymbol(symbol)) return;
    MasterList master(OpenMode::Read);
    const auto record = master.isBad() ? std::nullopt : master.FindTicker(symbol);
    if (!record || record->type == ClassType::Market) return;
    symbol_ = record->ticker;
    type_ = record->type == ClassType::Undefined ? ClassType::Stock : record->type;
    directory_ = platform::ResolveDirectory(record->path);
    networkDrive_ = record->netdrive;
    platform::File original = platform::QOR_Open(GetFilePath(), OpenMode::Read);
    file_ = platform::OpenScratchFile(directory_);
    if (!original || !file_ ||
        !CopyContents(original, file_, headerOnly ? std::optional(kHeaderAndSplitBlock) : std::nullopt)) {
        file_ = {};
        return;
    }
    // The header is read in Read mode with bad_ cleared, since MarkBad logs only for a ticker that
    // is not bad yet.
    mode_ = OpenMode::Read;
    bad_ = false;
    ApplyClassDefaults();
    if (!ReadHeaderBlocks()) {
        bad_ = true;
        return;
    }
    // Create mode lets SetFirstDate and SetStorageType through, which refuse the others. creating_
    // stays empty, so WriteHeader still starts from the header block in the copy.
    mode_ = OpenMode::Create;
    SetUpPriceArray();
    changed_ = false;
}

TempTicker::~TempTicker() {
    TempTicker::Close();
}

bool TempTicker::Close() {
    // The copy has no name and goes with its file; the real file stays as it was unless saved.
    prices_.Discard();
    file_ = {};
    return true;
}

bool TempTicker::SaveAs(std::string_view symbol, const std::optional<platform::Path>& directory) {
    if (!SetSymbol(symbol)) return false;
    if (directory) directory_ = *directory;
    return Save();
}

bool TempTicker::Save() {
    if (bad_ || !file_) return false;
    prices_.Flush();
    if (!WriteHeader() || bad_) return false;
    {
        // The inner block closes this list before UpdateMasterRecord opens the table for writing.
        // A directory already on record wins over the one given to SaveAs, just as
        // UpdateMasterRecord keeps the recorded path.
        MasterList master(OpenMode::Read);
        if (const auto record = master.isBad() ? std::nullopt : master.FindTicker(symbol_))
            directory_ = platform::ResolveDirectory(record->path);
    }
    if (platform::StoredDirectory(directory_).size() > kMaxPathLength) {
        platform::LogMessage(platform::Show::No, "The directory %s is too long for the master table.",
                             directory_.string());
        return false;
    }
    networkDrive_ = marketdb::IsNetworkDrive(directory_);
    platform::ReplacementFile target(GetFilePath(), platform::Durability::Synced);
    // The order matters: Commit is reached only after the whole copy has been written.
    if (!target || !CopyContents(file_, target.GetFile(), std::nullopt) || !target.Commit()) {
        platform::LogMessage(platform::Show::No, "The prices of %s could not be saved.", symbol_);
        return false;
    }
    return UpdateMasterRecord();
}

}  // namespace tickvane::marketdb
