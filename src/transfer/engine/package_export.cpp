#include "transfer/engine/package_export.h"

#include "marketdb/tickers/get_ticker.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "transfer/engine/export_source.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {

bool PackageExport::CollectTickers() {
    ExportTickers collected = CollectExportTickers(run_);
    if (!collected.tickers) return false;
    failed_ = collected.missing;
    for (marketdb::SymDesc& desc : *collected.tickers) {
        order_.push_back(desc.ticker);
        source_.emplace(desc.ticker, std::move(desc));
    }
    return true;
}

bool PackageExport::Canceled() {
    if (!canceled_ && progress_.Canceled() && ConfirmCancel(progress_)) canceled_ = true;
    return canceled_;
}

std::unique_ptr<marketdb::Ticker> PackageExport::OpenTicker(const marketdb::SymDesc& desc) {
    std::unique_ptr<marketdb::Ticker> ticker;
    {
        const platform::QuietLibErrors quiet;
        ticker = marketdb::GetTicker(desc, marketdb::OpenMode::Read);
    }
    if (!ticker || ticker->isBad()) {
        platform::LogStringMessage("%s: the data file cannot be opened; it was not exported.", desc.ticker);
        return nullptr;
    }
    return ticker;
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
