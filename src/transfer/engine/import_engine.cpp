/*
 * Runs an import from start to end: it reads the specification of a text run, takes the import
 * lock, hands the run to the reader of its source type and then carries out the after-update
 * actions. A text run has two phases, first from the files into a ResponseStore and then from the
 * store into the database, so a cancel while reading applies nothing. The overload that takes a
 * path only loads the run and passes it on.
 */
#include "transfer/engine/import_engine.h"

#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/lock_file.h"
#include "platform/log.h"
#include "transfer/engine/after_update.h"
#include "transfer/engine/import_apply.h"
#include "transfer/engine/import_symbols.h"
#include "transfer/engine/metastock_import.h"
#include "transfer/engine/supercharts_import.h"
#include "transfer/engine/telechart_transfer.h"
#include "transfer/engine/text_import.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/import_run.h"

namespace tickvane::transfer {

namespace {

constexpr std::string_view kImportLock = "ferrex.import";

// A master list that cannot be opened gives an empty list; ImportSymbols then finds no market for
// a breadth symbol and refuses it with a line in the log.
std::vector<MarketTicker> MarketTickers() {
    const platform::QuietLibErrors quiet;
    marketdb::MasterList master(marketdb::OpenMode::Read);
    std::vector<MarketTicker> markets;
    if (master.isBad()) return markets;
    for (const marketdb::SymDesc& desc : master.AllTickers()) {
        if (desc.type == marketdb::ClassType::Market) markets.push_back({desc.market, desc.ticker});
    }
    return markets;
}

// Asked only for symbols that are cut, which are few.
bool TickerInDatabase(std::string_view ticker) {
    const platform::QuietLibErrors quiet;
    marketdb::MasterList master(marketdb::OpenMode::Read);
    return !master.isBad() && master.FindTicker(ticker).has_value();
}

// Reads the files of the run into the store, and applies them.
bool ImportTextFiles(const ImportRun& run, const FieldSpec& spec, platform::Progress& progress) {
    platform::IniFile settings = TransferSettings();
    ImportSymbols symbols(settings, MarketTickers, SymbolMarks::Plain, TickerInDatabase);
    ResponseStore store(platform::GetProjectPath());
    TextImport reader(run, spec, symbols, store, progress);
    const TextReadSummary read = reader.Read();
    // Taken after Read, because symbols are recorded while lines are read. A false value does not
    // stop the import: what was read is still applied, and only the result turns false.
    const bool succeeded = !read.failed && symbols.RecordedAll();
    if (read.canceled) {
        platform::LogStringMessage("%s: the import was canceled; nothing was applied.", run.source);
        return false;
    }
    if (read.storeFailed) return false;
    if (!store.StartReading()) {
        platform::LogStringMessage("The import's scratch space could not be written; nothing was imported.");
        return false;
    }
    const ApplyOptions options{.createMissing = run.createMissing,
                               .takeDescriptions = spec.Has('N'),
                               .fileGivesAdjustedPrices = spec.Has('P'),
                               .newTickers = ReadNewTickerDefaults(settings)};
    const ApplySummary applied = StoreApplier(store, options, progress).Apply();
    if (applied.canceled) {
        platform::LogStringMessage("%s: the import was canceled; what was applied so far stays.", run.source);
    }
    return succeeded && !applied.failed && !applied.canceled;
}

}  // namespace

bool Import(const platform::Path& runFile, platform::Progress& progress) {
    const ImportRunResult loaded = ReadImportRun(runFile);
    if (!loaded.run) {
        platform::LogStringMessage("%s", loaded.error);
        return false;
    }
    return Import(*loaded.run, progress);
}

bool Import(const ImportRun& run, platform::Progress& progress) {
    std::optional<FieldSpec> spec;
    if (IsTextFamily(run.type)) {
        // Read before the lock is taken, so a run without a usable specification fails at once
        // instead of waiting. An empty name counts as unreadable.
        spec = run.specName.empty() ? std::nullopt : ReadFieldSpec(SpecPath(run.specName));
        if (!spec) {
            platform::LogStringMessage("%s: the field specification %s cannot be read.", run.source, run.specName);
            return false;
        }
    }
    progress.SetTitle("Importing Data");
    // Held until this function returns, so the after-update actions run under it too. The callback
    // turns false once Cancel is pressed, which ends the wait for another import.
    const platform::LockFile lock(platform::InRunDirectory(kImportLock), platform::LockKind::Exclusive,
                                  [&progress] { return !progress.Canceled(); });
    if (!lock) {
        platform::LogStringMessage("%s: the import did not start; another import runs on this home.", run.source);
        return false;
    }
    PackageImportResult imported;
    switch (run.type) {
        case SourceType::MetaStock:
            imported = ImportFromMetaStock(run, progress);
            break;
        case SourceType::TeleChart:
            imported = ImportFromTeleChart(run, progress);
            break;
        case SourceType::SuperCharts:
            imported = ImportFromSuperCharts(run, progress);
            break;
        // A type without a case of its own must be one that IsTextFamily accepts, since spec holds
        // a value only for those.
        default:
            imported.succeeded = ImportTextFiles(run, *spec, progress);
            break;
    }
    // The actions stand first because && would otherwise skip them after a failed import.
    return RunAfterUpdateActions(run.after, imported.groupList, progress) && imported.succeeded;
}

}  // namespace tickvane::transfer
