/*
 * Checks an import run before it starts and returns at the first problem, so the order of the
 * checks decides which field the refusal names. The specification comes first because the later
 * checks depend on the fields it has.
 */
#include "transfer/engine/import_run_check.h"

#include <fmt/format.h>

#include "transfer/engine/import_symbols.h"
#include "transfer/engine/spec_names.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/field_spec.h"
#include "transfer/formats/package_specs.h"
#include "transfer/formats/symbol_conversion.h"

namespace tickvane::transfer {
namespace {

// As the run decides it for the lines of every file; a default of '*' stands for each file's base name, which the
// run checks.
bool DefaultSymbolCanNameTicker(std::string_view defaultSymbol) {
    if (defaultSymbol.starts_with('*')) return true;
    platform::IniFile settings = TransferSettings();
    // The empty market callback is never called: CanNameTicker stops at the name, and only Resolve
    // goes on to look up markets.
    const ImportSymbols symbols(settings, {});
    return symbols.CanNameTicker(TrimSymbol(defaultSymbol));
}

}  // namespace

std::optional<ImportRunRefusal> CheckImportRun(const ImportRun& run) {
    using enum ImportRunField;
    if (run.specName.empty()) return ImportRunRefusal{"Specification Name is mandatory!", Specification};
    const ImportRunRefusal unreadable{"The specification " + run.specName + " cannot be read.", Specification};
    // A package run is judged by its specification alone; its defaults and source are not looked
    // at here.
    if (!IsTextFamily(run.type)) {
        if (ReadPackageImportSpec(SpecPath(run.specName))) return std::nullopt;
        return unreadable;
    }
    const auto spec = ReadFieldSpec(SpecPath(run.specName));
    if (!spec) return unreadable;
    // A missing symbol is caught before the test below, so that it gets its own message and not
    // one with an empty name.
    if (!spec->Has('S') && run.defaultSymbol.empty()) {
        return ImportRunRefusal{"The Specification demands a Default Symbol!", DefaultSymbol};
    }
    if (!spec->Has('S') && !DefaultSymbolCanNameTicker(run.defaultSymbol)) {
        return ImportRunRefusal{fmt::format("The Default Symbol {} cannot name a ticker.\nA ticker holds none of "
                                            "/ \\ : ; = [ ] and no control character.",
                                            run.defaultSymbol),
                                DefaultSymbol};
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
