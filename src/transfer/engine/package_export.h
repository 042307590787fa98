#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tickers/sym_desc.h"
#include "platform/progress.h"
#include "transfer/formats/export_run.h"
#include "transfer/formats/package_specs.h"

namespace tickvane::transfer {

// What the exports to the charting packages share: the run's tickers, which of them a package already holds, and
// whether the run was canceled. A package's export derives from it and walks its own directories.
class PackageExport {
public:
    PackageExport(const ExportRun& run, PackageExportSpec spec, platform::Progress& progress)
        : run_(run), spec_(std::move(spec)), progress_(progress) {}

protected:
    // Reads the run's tickers into `source_` and `order_`. False when the master table or list cannot be read.
    [[nodiscard]] bool CollectTickers();

    // True once Cancel was pressed and confirmed.
    [[nodiscard]] bool Canceled();

    const ExportRun& run_;
    PackageExportSpec spec_;
    platform::Progress& progress_;
    std::map<std::string, marketdb::SymDesc> source_;
    std::vector<std::string> order_;  // the source's order
    std::set<std::string> found_;     // tickers that a package file already stands for
    bool failed_ = false;
    bool canceled_ = false;
};

// Runs a package's export, `Export`, over the run's specification of that package. False when the specification
// cannot be read, which is logged.
template <typename Export>
[[nodiscard]] bool RunPackageExport(const ExportRun& run, ExportPackage package, std::string_view packageName,
                                    platform::Progress& progress);

// The specification of the run, or nothing, which is logged.
[[nodiscard]] std::optional<PackageExportSpec> ReadRunSpec(const ExportRun& run, ExportPackage package,
                                                           std::string_view packageName);

template <typename Export>
bool RunPackageExport(const ExportRun& run, ExportPackage package, std::string_view packageName,
                      platform::Progress& progress) {
    auto spec = ReadRunSpec(run, package, packageName);
    if (!spec) return false;
    progress.SetTitle("Exporting Data");
    return Export(run, std::move(*spec), progress).Run();
}

}  // namespace tickvane::transfer
