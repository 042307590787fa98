#include "transfer/engine/telechart_transfer.h"

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "transfer/engine/export_source.h"
#include "transfer/engine/package_export.h"
#include "transfer/engine/package_export_records.h"
#include "transfer/engine/package_import.h"
#include "transfer/engine/telechart_files.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/package_specs.h"
#include "transfer/formats/symbol_translation.h"

namespace tickvane::transfer {
namespace {

using marketdb::BusinessDay;
using marketdb::SymDesc;

constexpr double kHundreds = 100;

TeleChartRecord BarToRecord(const marketdb::tagPriceData& bar) {
    return {.date = bar.day,
            .open = bar.open,
            .high = bar.high,
            .low = bar.low,
            .close = bar.close,
            .volume = static_cast<float>(bar.volume)};
}

class TeleChartExport : public PackageExport {
public:
    using PackageExport::PackageExport;

    [[nodiscard]] bool Run();

private:
    void UpdateDirectory(const platform::Path& directory);
    void CreateMissing(const platform::Path& directory);
    [[nodiscard]] bool ExportTicker(const SymDesc& desc, const platform::Path& path, bool isNew);
};

bool TeleChartExport::Run() {
    if (!CollectTickers()) return false;
    if (spec_.directories.empty()) {
        platform::LogStringMessage("%s: the TeleChart 2000 export specification lists no directory.", run_.specName);
        return false;
    }
    progress_.SetLine1("Updating...");
    for (const std::string& directory : spec_.directories) {
        if (Canceled()) break;
        UpdateDirectory(platform::Path(directory));
    }
    const platform::Path first(spec_.directories.front());
    if (spec_.notFound == NotFoundAction::Create && !canceled_) CreateMissing(first);
    if (!RebuildBasename(first)) {
        platform::LogStringMessage("%s: the TeleChart 2000 symbol list could not be written.", first.string());
        failed_ = true;
    }
    return !failed_ && !canceled_;
}

void TeleChartExport::UpdateDirectory(const platform::Path& directory) {
    const SymbolTranslation translation(TransferSettings().Contents(), TranslationDirection::FromOutside,
                                        TranslationScope::SymbolsOnly);
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        platform::LogStringMessage("%s: the TeleChart 2000 directory cannot be read; it was skipped.",
                                   directory.string());
        failed_ = true;
        return;
    }
    const std::vector<TeleChartSymbolFile> files = ListTeleChartFiles(directory);
    std::int64_t done = 0;
    for (const TeleChartSymbolFile& file : files) {
        if (Canceled()) return;
        progress_.SetPosition(++done, static_cast<std::int64_t>(files.size()));
        const auto translated = translation.Find(file.symbol);
        const std::string ticker = translated ? translated->name : file.symbol;
        const auto desc = source_.find(ticker);
        if (desc == source_.end()) continue;
        found_.insert(ticker);
        if (!desc->second.active || !PassesFilter(desc->second.type, run_.classFilter)) continue;
        if (!ExportTicker(desc->second, file.path, false)) failed_ = true;
    }
}

void TeleChartExport::CreateMissing(const platform::Path& directory) {
    const SymbolTranslation translation(TransferSettings().Contents(), TranslationDirection::ToOutside,
                                        TranslationScope::SymbolsOnly);
    progress_.SetLine1("Creating...");
    std::int64_t done = 0;
    for (const std::string& ticker : order_) {
        if (Canceled()) return;
        progress_.SetPosition(++done, static_cast<std::int64_t>(order_.size()));
        const SymDesc& desc = source_.at(ticker);
        if (found_.contains(ticker) || !PassesFilter(desc.type, run_.classFilter)) continue;
        const std::string symbol = translation.ToOutside(ticker);
        const auto path = TeleChartFilePath(directory, symbol);
        if (!path) {
            platform::LogStringMessage("%s: the symbol %s cannot name a TeleChart 2000 file.", ticker, symbol);
            failed_ = true;
            continue;
        }
        std::error_code error;
        if (std::filesystem::exists(*path, error) || error) {
            // Another ticker's file, whose symbol the translation table gives: it is never written over.
            platform::LogStringMessage("%s: the TeleChart 2000 file %s already exists; it was left as it was.", ticker,
                                       path->string());
            failed_ = true;
            continue;
        }
        if (!platform::MakeDirectory(path->parent_path()) || !ExportTicker(desc, *path, true)) failed_ = true;
    }
}

// The caller has applied the class filter.
bool TeleChartExport::ExportTicker(const SymDesc& desc, const platform::Path& path, bool isNew) {
    progress_.SetLine1((isNew ? "Creating " : "Updating ") + desc.ticker + "...");
    const std::unique_ptr<marketdb::Ticker> ticker = OpenExportTicker(desc);
    if (!ticker) return false;
    const platform::QuietLibErrors quiet;
    TeleChartFile file;
    if (isNew) {
        file.header =
            EncodeTeleChartHeader({.name = desc.description, .marketCode = desc.market, .flagged = desc.options});
    } else if (auto read = ReadTeleChartFile(path)) {
        file = std::move(*read);
        if (file.damaged > 0) {
            // A rewrite would lose the damaged records for good; the user mends the file first.
            platform::LogStringMessage("%s: %d records are damaged; the file was left as it was.", path.string(),
                                       file.damaged);
            return false;
        }
    } else {
        platform::LogStringMessage("%s: the TeleChart 2000 file cannot be read; it was left as it was.", path.string());
        return false;
    }
    const std::vector<TeleChartRecord> records = PackageRecordsToWrite<TeleChartRecord>(
        run_, *ticker, file.records, isNew, BarToRecord, [](const TeleChartRecord& record) { return record.date; });
    if (!WriteTeleChartFile(path, file, records)) {
        platform::LogStringMessage("%s: the TeleChart 2000 file %s could not be written; it keeps its old days.",
                                   desc.ticker, path.string());
        return false;
    }
    return true;
}

class TeleChartSource : public PackageSource {
public:
    explicit TeleChartSource(std::vector<std::string> directories) : directories_(std::move(directories)) {}

    [[nodiscard]] std::vector<PackageSecurity> Securities() override {
        std::vector<PackageSecurity> securities;
        for (const std::string& listed : directories_) {
            const platform::Path directory(listed);
            std::error_code error;
            if (!std::filesystem::is_directory(directory, error)) {
                platform::LogStringMessage("%s: the TeleChart 2000 directory cannot be read; it was skipped.", listed);
                Fail();
                continue;
            }
            for (TeleChartSymbolFile& file : ListTeleChartFiles(directory)) {
                const platform::QuietLibErrors quiet;
                const auto header = ReadTeleChartFile(file.path);
                securities.push_back({.symbol = file.symbol,
                                      .name = header ? header->description.name : std::string(),
                                      .marketCode = header ? header->description.marketCode : std::string(),
                                      .readDays = DayReader(std::move(file.path))});
            }
        }
        return securities;
    }

    [[nodiscard]] double VolumeFactor(const ResolvedSymbol& symbol) const override { return kHundreds * symbol.factor; }

    // A list chooses data files by their names.
    [[nodiscard]] ListedBy ListNames() const override { return ListedBy::PackageSymbol; }

private:
    std::function<std::optional<std::vector<PackageDay>>()> DayReader(platform::Path path) {
        return [this, path = std::move(path)]() -> std::optional<std::vector<PackageDay>> {
            const platform::QuietLibErrors quiet;
            const auto file = ReadTeleChartFile(path);
            if (!Took(file, path, "TeleChart 2000 file")) return std::nullopt;
            std::vector<PackageDay> days;
            for (const TeleChartRecord& r : file->records) {
                days.push_back({.day = r.date,
                                .open = r.open,
                                .high = r.high,
                                .low = r.low,
                                .close = r.close,
                                .volume = r.volume});
            }
            return days;
        };
    }

    std::vector<std::string> directories_;
};

}  // namespace

bool ExportToTeleChart(const ExportRun& run, platform::Progress& progress) {
    return RunPackageExport<TeleChartExport>(run, ExportPackage::TeleChart, "TeleChart 2000", progress);
}

PackageImportResult ImportFromTeleChart(const ImportRun& run, platform::Progress& progress) {
    return ImportWithSpec(run, "TeleChart 2000", progress,
                          [](const PackageImportSpec& spec) { return TeleChartSource(spec.directories); });
}

}  // namespace tickvane::transfer
