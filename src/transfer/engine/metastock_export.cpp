/*
 * Writes price data into MetaStock directories in up to two passes that Run() drives. The update
 * pass opens the listed directories, matches their daily securities with the run's tickers,
 * rewrites the data files and saves the index. With the create action, a second pass adds
 * securities for tickers that the first did not find; found_ carries that knowledge across. Both
 * passes go through ExportSecurity(), which writes the data file before the caller changes the
 * index in memory. Trouble with a single security sets failed_ and the work goes on with the next
 * one.
 */
#include "transfer/engine/metastock_export.h"

#include <fmt/format.h>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/log.h"
#include "transfer/engine/export_source.h"
#include "transfer/engine/metastock_directory.h"
#include "transfer/engine/package_export.h"
#include "transfer/engine/package_export_records.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/package_specs.h"
#include "transfer/formats/symbol_conversion.h"
#include "transfer/formats/symbol_translation.h"

namespace tickvane::transfer {
namespace {

using marketdb::BusinessDay;
using marketdb::SymDesc;

constexpr std::string_view kDirectoryPrefix = "QOR";
constexpr int kMaxNewDirectories = 1000;

// Leaves `bytes` empty, which marks the day as written anew. A float has 24 significant bits, so a
// large volume is rounded: 16,777,217 goes out as 16,777,216.
StoredDay BarToDay(const marketdb::tagPriceData& bar) {
    return {bar.day,
            {.open = bar.open,
             .high = bar.high,
             .low = bar.low,
             .close = bar.close,
             .volume = static_cast<float>(bar.volume),
             .openInterest = static_cast<float>(bar.openInterest)}};
}

class MetaStockExport : public PackageExport {
public:
    using PackageExport::PackageExport;

    [[nodiscard]] bool Run();

private:
    // Only Written lets the caller change the index. Skipped is a ticker that the class filter
    // keeps out and counts as no failure; when Failed is returned, failed_ is already set.
    enum class Outcome { Written, Skipped, Failed };

    void UpdateDirectory(MetaStockDirectory& directory);
    void CreateMissing();
    [[nodiscard]] bool OpenDirectoryWithRoom();
    [[nodiscard]] bool OpenNewDirectory();
    // `security` goes in as the index has it, or as CreateMissing() drew it up, and comes out with
    // the name and dates that the index is to take. `directory` is const because entering them is
    // left to the caller.
    [[nodiscard]] Outcome ExportSecurity(const SymDesc& desc, Security& security, bool isNew,
                                         const MetaStockDirectory& directory);
    [[nodiscard]] std::optional<std::vector<StoredDay>> DaysToWrite(marketdb::Ticker& ticker, const Security& security,
                                                                    bool isNew, const platform::Path& dataFile);
    [[nodiscard]] bool CloseCurrent();
    void ReportMissingMasters() const;

    // The directory that the create pass is filling. Its new index records exist only in memory
    // until CloseCurrent() saves them, while their data files are already on disk, so it must not
    // be replaced without that call.
    std::optional<MetaStockDirectory> current_;
    std::size_t nextListed_ = 0;
    bool creating_ = false;
};

bool MetaStockExport::Run() {
    if (!CollectTickers()) return false;
    progress_.SetLine1("Processing...");
    int opened = 0;
    for (const std::string& listed : spec_.directories) {
        if (canceled_) break;
        const platform::QuietLibErrors quiet;
        // Only the create action lets Open() make index files in a listed directory that has none;
        // with any other action such a directory is skipped and counts as a failure.
        auto directory = MetaStockDirectory::Open(platform::Path(listed), MetaStockDirectory::Access::Write,
                                                  spec_.notFound == NotFoundAction::Create);
        if (!directory) {
            platform::LogStringMessage("%s: the MetaStock master files cannot be read; the directory was skipped.",
                                       listed);
            failed_ = true;
            continue;
        }
        if (directory->CutShort()) {
            platform::LogStringMessage("%s: the MetaStock master files are cut short; the directory was left alone.",
                                       listed);
            failed_ = true;
            continue;
        }
        ++opened;
        // UpdateDirectory() returns early on a cancel, yet Save() still runs: the data files
        // rewritten up to then have their new days, and without the save the index would keep the
        // old dates for them.
        UpdateDirectory(*directory);
        if (!directory->Save()) failed_ = true;
    }
    // Has to follow the loop over the listed directories, since found_ must be filled by then: a
    // ticker held by the last of them would otherwise be added a second time.
    if (spec_.notFound == NotFoundAction::Create) {
        if (!canceled_) CreateMissing();
    } else if (opened < static_cast<int>(spec_.directories.size())) {
        ReportMissingMasters();
    }
    return !failed_ && !canceled_;
}

void MetaStockExport::ReportMissingMasters() const {
    const std::string text = fmt::format(
        "Please check your export specification file,  {}.  MetaStock Master files cannot be found.", run_.specName);
    platform::LogStringMessage("%s", text);
    if (platform::CanShowMessageBoxes()) platform::StringMessageBox("Export", text, platform::BoxStyle::Warning);
}

void MetaStockExport::UpdateDirectory(MetaStockDirectory& directory) {
    const SymbolTranslation translation(TransferSettings().Contents(), TranslationDirection::FromOutside,
                                        TranslationScope::SymbolsOnly);
    // With 3 securities the loop runs over the indexes 2, 3 and 4, and the progress shows 1, 2 and
    // 3 of 3.
    for (int index = 2; index <= directory.Count() + 1; ++index) {
        if (Canceled()) return;
        progress_.SetPosition(index - 1, directory.Count());
        auto security = directory.ReadSecurity(index);
        if (!security || security->timeFrame != kDailyTimeFrame) continue;
        const std::string symbol(TrimSymbol(security->symbol));
        std::string ticker;
        // A translation wins over the symbol as it stands. Only an untranslated symbol is cut, and
        // the shortened text is then looked up like any other ticker.
        if (const auto translated = translation.Find(symbol)) {
            ticker = translated->name;
        } else {
            ticker = symbol.substr(0, kMaxTickerLength);
            if (symbol.size() > kMaxTickerLength) {
                platform::LogStringMessage("Warning!  Importing symbol, %s, truncated to %s.", symbol, ticker);
            }
        }
        const auto desc = source_.find(ticker);
        if (desc == source_.end()) continue;
        // Found, whatever happens to it now, so that the create pass does not add it a second time.
        found_.insert(ticker);
        if (!desc->second.active) continue;
        // After Skipped or Failed the index record keeps its old name and dates, in step with a
        // data file that was not replaced.
        if (ExportSecurity(desc->second, *security, false, directory) != Outcome::Written) continue;
        if (!directory.SetNameAndDates(index, *security)) failed_ = true;
    }
}

// Nothing as the result means that the file must be left alone, whereas an empty list is a valid
// answer, which ExportSecurity() writes out as a file without days.
std::optional<std::vector<StoredDay>> MetaStockExport::DaysToWrite(marketdb::Ticker& ticker, const Security& security,
                                                                   bool isNew, const platform::Path& dataFile) {
    std::vector<StoredDay> kept;
    // A new security and a full rewrite take nothing from the old file, so it is not read and
    // damage in it does not stop them. With the other ranges its days are handed on together with
    // the ticker's data.
    if (!isNew && run_.range != ExportRange::AllDates) {
        auto contents = ReadDataFile(dataFile, security.fields);
        if (!contents) return std::nullopt;
        if (contents->damaged > 0) {
            // A rewrite would lose the damaged records for good; the user mends the file first.
            if (contents->flaw.empty()) {
                platform::LogStringMessage("%s: %d records are damaged.", dataFile.string(), contents->damaged);
            } else {
                platform::LogStringMessage("%s is damaged: %s.", dataFile.string(), contents->flaw);
            }
            return std::nullopt;
        }
        kept = std::move(contents->days);
    }
    // A security whose file has lost its records takes up again from the last date its index gives.
    const auto indexLast = DecodeMetaStockDate(security.lastDate);
    // A last date that does not decode is passed on as nothing rather than as some made-up day.
    return PackageRecordsToWrite<StoredDay>(
        run_, ticker, std::move(kept), isNew, BarToDay, [](const StoredDay& day) { return day.day; },
        indexLast ? std::optional(marketdb::ctbday(*indexLast)) : std::nullopt);
}

MetaStockExport::Outcome MetaStockExport::ExportSecurity(const SymDesc& desc, Security& security, bool isNew,
                                                         const MetaStockDirectory& directory) {
    if (!PassesFilter(desc.type, run_.classFilter)) return Outcome::Skipped;
    if (security.fields < kMinDataFields || security.fields > kMaxDataFields) {
        // The record length follows from the field count, so a count no data file can have is damage to MASTER;
        // writing by it would destroy the data file.
        platform::LogStringMessage(
            "%s is damaged: the security %s gives %d fields for %s, where 5, 6 or 7 can be read; it was left as it "
            "was.",
            directory.MasterPath().string(), std::string(TrimSymbol(security.symbol)), security.fields,
            directory.DataFilePath(security.fileNumber).string());
        failed_ = true;
        return Outcome::Failed;
    }
    const std::unique_ptr<marketdb::Ticker> ticker = OpenExportTicker(desc);
    if (!ticker) {
        failed_ = true;
        return Outcome::Failed;
    }
    progress_.SetLine1((isNew ? "Creating " : "Updating ") + desc.ticker + "...");
    const platform::Path dataFile = directory.DataFilePath(security.fileNumber);
    const auto days = DaysToWrite(*ticker, security, isNew, dataFile);
    if (!days) {
        platform::LogStringMessage("%s: the MetaStock data file %s cannot be read; it was left as it was.", desc.ticker,
                                   dataFile.string());
        failed_ = true;
        return Outcome::Failed;
    }
    // The file is replaced whole, so `days` must hold the old days that are to survive as well as
    // the new ones. On failure the method returns before `security` is changed.
    if (!WriteDataFile(dataFile, security.fields, *days)) {
        platform::LogStringMessage("%s: the MetaStock data file %s could not be written; it keeps its old days.",
                                   desc.ticker, dataFile.string());
        failed_ = true;
        return Outcome::Failed;
    }
    // Only a full rewrite refreshes the name of an existing security; with the other ranges it
    // keeps the one from the index. A new security already got its name in CreateMissing().
    if (!isNew && run_.range == ExportRange::AllDates) security.name = desc.description.substr(0, kNameLength);
    // front() and back() need at least one day, and give the right limits only while the days run
    // from oldest to newest. Without days the dates stay as they came in: those of the index or,
    // for a new security, the ticker's first date in both.
    if (!days->empty()) {
        security.firstDate = EncodeMetaStockDate(days->front().day);
        security.lastDate = EncodeMetaStockDate(days->back().day);
    }
    return Outcome::Written;
}

// True also when no directory is open, as at the start of the create pass. The directory is let go
// even when the save failed, so nothing more is added to it and the save is not tried again.
bool MetaStockExport::CloseCurrent() {
    if (!current_) return true;
    const bool saved = current_->Save();
    if (!saved) failed_ = true;
    current_.reset();
    return saved;
}

// The next listed directory that has room, after those already tried. One whose master files are cut short was left
// alone by the update pass and stays so.
bool MetaStockExport::OpenDirectoryWithRoom() {
    while (nextListed_ < spec_.directories.size()) {
        const platform::QuietLibErrors quiet;
        auto directory = MetaStockDirectory::Open(platform::Path(spec_.directories[nextListed_++]),
                                                  MetaStockDirectory::Access::Write, true);
        // Room depends on the highest file number and not on the count, so a directory with few
        // securities is passed over when one of them has the last number.
        if (directory && !directory->CutShort() && directory->HasRoom()) {
            current_ = std::move(directory);
            return true;
        }
    }
    return OpenNewDirectory();
}

// QOR1, QOR2 and so on under the parent directory: the first that does not exist yet in any case.
bool MetaStockExport::OpenNewDirectory() {
    if (spec_.parentDirectory.empty()) {
        platform::LogStringMessage("%s: the MetaStock directories are full and no parent directory is given.",
                                   run_.specName);
        return false;
    }
    const platform::Path parent(spec_.parentDirectory);
    // What cannot be made is logged here, in the run's own words.
    const platform::QuietLibErrors quiet;
    if (!platform::MakeDirectory(parent)) {
        platform::LogStringMessage("%s: the MetaStock parent directory cannot be made.", spec_.parentDirectory);
        return false;
    }
    // With QOR1 and qor2 present, QOR3 is the first free name. The search ends after QOR1000, or
    // at the first free name that cannot be made, and both ends lead to the message below.
    for (int k = 1; k <= kMaxNewDirectories; ++k) {
        const platform::Path path = platform::ResolveName(parent, fmt::format("{}{}", kDirectoryPrefix, k));
        if (platform::QOR_GetFileAttr(path)) continue;
        if (!platform::MakeDirectory(path)) break;
        current_ = MetaStockDirectory::Open(path, MetaStockDirectory::Access::Write, true);
        return current_.has_value();
    }
    platform::LogStringMessage("%s: no new MetaStock directory can be made there.", spec_.parentDirectory);
    return false;
}

void MetaStockExport::CreateMissing() {
    const SymbolTranslation translation(TransferSettings().Contents(), TranslationDirection::ToOutside,
                                        TranslationScope::SymbolsOnly);
    progress_.SetLine1("Processing...");
    std::int64_t done = 0;
    for (const std::string& ticker : order_) {
        // Leaves by `break` and not by `return`, so that CloseCurrent() after the loop still saves
        // the securities added before the cancel.
        if (Canceled()) break;
        progress_.SetPosition(++done, static_cast<std::int64_t>(order_.size()));
        if (found_.contains(ticker)) continue;
        const SymDesc& desc = source_.at(ticker);
        // ExportSecurity() tests the filter too, but by then a directory would have been opened or
        // made, perhaps for a ticker that is dropped.
        if (!PassesFilter(desc.type, run_.classFilter)) continue;
        if (!current_ || !current_->HasRoom()) {
            // Selected tickers first fill the listed directories that have room; other sources, which the update
            // pass has walked through them all, go to new ones.
            const bool reuseListed = run_.source == ExportSource::SelectedTickers && !creating_;
            creating_ = true;
            // The full directory is saved before current_ takes the next one. If either step fails
            // the pass ends, and since current_ is empty by then, no further save is needed.
            if (!CloseCurrent() || !(reuseListed ? OpenDirectoryWithRoom() : OpenNewDirectory())) {
                failed_ = true;
                return;
            }
        }
        // In a directory with room the next number is at most kLastFileOfDirectory. A number is
        // taken only once the security is added: if 12 is the highest and the ticker meant for
        // file 13 fails, the next ticker gets 13 again.
        Security security{.fileNumber = current_->HighestFile() + 1,
                          .name = desc.description.substr(0, kNameLength),
                          .symbol = translation.ToOutside(ticker).substr(0, kSymbolLength),
                          .firstDate = EncodeMetaStockDate(marketdb::cfbday(desc.firstDate)),
                          .lastDate = EncodeMetaStockDate(marketdb::cfbday(desc.firstDate))};
        // The data file comes first, so the index does not gain a security whose file could not be
        // written.
        if (ExportSecurity(desc, security, true, *current_) != Outcome::Written) continue;
        if (!current_->AddSecurity(security)) {
            platform::LogStringMessage("%s: its MetaStock index records could not be made.", ticker);
            failed_ = true;
        }
    }
    if (!CloseCurrent()) failed_ = true;
}

}  // namespace

bool ExportToMetaStock(const ExportRun& run, platform::Progress& progress) {
    return RunPackageExport<MetaStockExport>(run, ExportPackage::MetaStock, "MetaStock", progress);
}

}  // namespace tickvane::transfer
