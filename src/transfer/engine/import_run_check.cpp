#include "transfer/engine/import_run_check.h"

#include "transfer/engine/spec_names.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/field_spec.h"
#include "transfer/formats/package_specs.h"

namespace tickvane::transfer {

std::optional<ImportRunRefusal> CheckImportRun(const ImportRun& run) {
    using enum ImportRunField;
    if (run.specName.empty()) return ImportRunRefusal{"Specification Name is mandatory!", Specification};
    const ImportRunRefusal unreadable{"The specification " + run.specName + " cannot be read.", Specification};
    if (!IsTextFamily(run.type)) {
        if (ReadPackageImportSpec(SpecPath(run.specName))) return std::nullopt;
        return unreadable;
    }
    const auto spec = ReadFieldSpec(SpecPath(run.specName));
    if (!spec) return unreadable;
    if (!spec->Has('S') && run.defaultSymbol.empty()) {
        return ImportRunRefusal{"The Specification demands a Default Symbol!", DefaultSymbol};
    }
    if (!spec->Has('D') && !run.defaultDate) {
        return ImportRunRefusal{"The Specification demands a Default Date!", DefaultDate};
    }
    if (auto problem = CheckFileName(run.source, FilePurpose::ImportSource)) {
        return ImportRunRefusal{std::move(*problem), Source};
    }
    return std::nullopt;
}

}  // namespace tickvane::transfer
