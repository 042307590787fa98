#pragma once

#include <optional>
#include <string_view>

#include "platform/progress.h"
#include "transfer/engine/package_import_result.h"
#include "transfer/engine/package_source.h"
#include "transfer/formats/import_run.h"
#include "transfer/formats/package_specs.h"

namespace tickvane::transfer {

// Imports the securities of a package that the specification selects, over its dates, into the market database.
// Tickers are made only when the run creates missing ones; inactive tickers are left alone. The days go through the
// same store and merge as a text import. True when everything was read and applied; failures are logged.
[[nodiscard]] bool ImportPackage(const ImportRun& run, const PackageImportSpec& spec, PackageSource& source,
                                 platform::Progress& progress);

// The run's specification of a package; nothing, which is logged, when it cannot be read.
[[nodiscard]] std::optional<PackageImportSpec> ReadImportSpec(const ImportRun& run, std::string_view packageName);

// Imports from the source that `makeSource` builds from the run's specification of the package.
template <typename MakeSource>
[[nodiscard]] PackageImportResult ImportWithSpec(const ImportRun& run, std::string_view packageName,
                                                 platform::Progress& progress, MakeSource makeSource) {
    const auto spec = ReadImportSpec(run, packageName);
    if (!spec) return {};
    auto source = makeSource(*spec);
    return {.succeeded = ImportPackage(run, *spec, source, progress), .groupList = spec->listName};
}

}  // namespace tickvane::transfer
