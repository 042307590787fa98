/*
 * Gives the package exports their shared steps: reading the run's specification, collecting its
 * tickers and asking about a cancel.
 */
#include "transfer/engine/package_export.h"

#include "platform/log.h"
#include "transfer/engine/export_source.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {

bool PackageExport::CollectTickers() {
    ExportTickers collected = CollectExportTickers(run_);
    if (!collected.tickers) return false;
    // Missing tickers fail the run's result but do not stop it; the rest are still exported.
    failed_ = collected.missing;
    for (marketdb::SymDesc& desc : *collected.tickers) {
        // Copied before the next line moves the description away.
        order_.push_back(desc.ticker);
        source_.emplace(desc.ticker, std::move(desc));
    }
    return true;
}

bool PackageExport::Canceled() {
    // A confirmed cancel sticks and is not asked about again; a declined one leaves the flag
    // false.
    if (!canceled_ && progress_.Canceled() && ConfirmCancel(progress_)) canceled_ = true;
    return canceled_;
}

std::optional<PackageExportSpec> ReadRunSpec(const ExportRun& run, ExportPackage package,
                                             std::string_view packageName) {
    auto spec = ReadPackageExportSpec(SpecPath(run.specName), package);
    if (!spec) {
        platform::LogStringMessage("%s: the %s export specification cannot be read.", run.specName,
                                   std::string(packageName));
    }
    return spec;
}

}  // namespace tickvane::transfer
