/*
 * Builds a table with one record per ticker symbol from the price files in the configured
 * directories, then puts it in the place of the master table. StartBuild fills a scratch pair of
 * files and leaves the master pair's contents to RenameScratchFilesToMasterFiles, which works only
 * after a build that ran to its end. The flags aborted_, built_ and handedOver_ carry the outcome
 * between the two calls and tell the destructor whether the scratch pair is still its own to
 * remove.
 */
#include "marketdb/tasks/build_master.h"

#include <map>

#include "marketdb/tables/table_swap.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

constexpr std::string_view kScratchName = "mastnew";
constexpr std::string_view kBuildingTitle = "Building Master Ticker List";
constexpr std::string_view kScanning = "Scanning %s";
constexpr std::string_view kDuplicate = "Master Ticker List: %s is passed over; %s was found first.";
constexpr std::string_view kUnreadable = "Master Ticker List: %s could not be read and is left out.";
constexpr std::string_view kNotAdded = "Master Ticker List: the record of %s could not be written.";

// The directories in the order in which opening a ticker searches them.
struct Source {
    platform::PathList directories;
    PriceFileKind kind;
    std::string_view pattern;
};

// The order decides which file wins a symbol: with ABC.dta in an equity directory and ABC.idd in a
// group directory, the .dta makes the record and the .idd is listed as a duplicate.
std::vector<Source> Sources() {
    return {{platform::GetEquityPaths(), PriceFileKind::Equity, "*.dta"},
            {platform::GetGroupPaths(), PriceFileKind::Group, "*.idd"},
            {platform::GetProfitPaths(), PriceFileKind::Group, "*.idd"},
            {platform::GetMarketPaths(), PriceFileKind::Market, "*.mkt"}};
}

TablePair PairNamed(std::string_view name) {
    const platform::Path directory = MasterTableDirectory();
    return {platform::ResolveName(directory, std::string(name) + ".vdf"),
            platform::ResolveName(directory, std::string(name) + ".ndx")};
}

}  // namespace

CBuildMaster::CBuildMaster(platform::Progress& progress) : progress_(progress) {}

CBuildMaster::~CBuildMaster() {
    // A scratch pair that was not handed over is not kept.
    if (!handedOver_) (void)RemoveScratch();
}

bool CBuildMaster::RemoveScratch() {
    // A replacement of the master pair that a crash cut short may still need the scratch files: it is finished
    // first, and while it cannot be, they stay.
    if (!CompleteTableSwap(PairNamed(kMasterTableName))) return false;
    // Results of the deletions are dropped, so true means that no replacement is pending, not that
    // each file was there or is gone.
    const TablePair scratch = PairNamed(kScratchName);
    (void)platform::QOR_Delete(scratch.data);
    (void)platform::QOR_Delete(scratch.index);
    platform::Path journal = scratch.index;
    journal += "-journal";
    (void)platform::QOR_Delete(journal);
    return true;
}

bool CBuildMaster::StartBuild() {
    const platform::QuietLibErrors quiet;
    progress_.SetTitle(kBuildingTitle);
    // Set before the first return, so that a build left early, by failure or cancel, cannot be
    // renamed into place.
    aborted_ = true;
    built_ = false;
    found_ = 0;
    duplicates_.clear();
    // Must come before the Create below, which would otherwise overwrite scratch files that an
    // interrupted replacement still needs.
    if (!RemoveScratch()) return false;
    // Local to this method, so it is gone before the rename step, which needs both pairs closed.
    MasterList scratch(OpenMode::Create, kScratchName, MasterTableDirectory());
    if (scratch.isBad()) return false;

    std::map<std::string, std::string> firstFiles;  // symbol, the file that made its record
    for (const Source& source : Sources()) {
        for (const platform::Path& directory : source.directories) {
            progress_.SetLine1(fmt::sprintf(std::string(kScanning), directory.string()));
            const std::vector<std::string> names = platform::FindFiles(directory, source.pattern);
            std::int64_t done = 0;
            for (const std::string& name : names) {
                // Counts start again in each directory and include skipped files: three names show
                // 0, 1 and 2 of 3.
                progress_.SetPosition(done++, static_cast<std::int64_t>(names.size()));
                if (progress_.Canceled()) return false;
                const std::string stem = platform::Path(name).stem().string();
                // Upper case makes abc.dta and ABC.idd the same symbol; the stem keeps its own
                // case for finding the file.
                const std::string symbol = platform::ToUpper(stem);
                if (!IsValidSymbol(symbol)) continue;
                const std::string file = (directory / name).string();
                if (const auto first = firstFiles.find(symbol); first != firstFiles.end()) {
                    platform::LogMessage(platform::Show::No, kDuplicate, file, first->second);
                    duplicates_.push_back(file);
                    continue;
                }
                progress_.SetLine2(symbol);
                auto record = DescribeTickerFile(stem, directory, source.kind);
                if (!record) {
                    platform::LogMessage(platform::Show::No, kUnreadable, file);
                    continue;
                }
                record->ticker = symbol;
                // Unlike an unreadable file, a failed write ends the build, since the list would
                // lack a ticker that was read.
                if (!scratch.AddTicker(*record)) {
                    platform::LogMessage(platform::Show::No, kNotAdded, file);
                    return false;
                }
                // Entered only once the record is stored, so an unreadable file does not keep a
                // later one of the same symbol out.
                firstFiles.emplace(symbol, file);
                ++found_;
            }
        }
    }
    // With no files found the build still succeeds, with found_ at 0.
    if (scratch.isBad()) return false;
    aborted_ = false;
    built_ = true;
    return true;
}

bool CBuildMaster::RenameScratchFilesToMasterFiles() {
    if (aborted_ || !built_) return false;
    const TablePair target = PairNamed(kMasterTableName);
    if (!ReplaceTablePair(PairNamed(kScratchName), target)) return false;
    // The pair is the master table now, even where the next open must finish its renames.
    handedOver_ = true;
    // A second call is then refused until another build succeeds; after a failed replacement
    // built_ stays set, so the call can be repeated.
    built_ = false;
    return true;
}

}  // namespace tickvane::marketdb
