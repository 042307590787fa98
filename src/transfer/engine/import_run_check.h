#pragma once

#include <optional>
#include <string>

#include "transfer/formats/import_run.h"

namespace tickvane::transfer {

// The part of an import run that a refusal is about, which the dialog then gives the focus.
enum class ImportRunField { Specification, DefaultSymbol, DefaultDate, Source };

struct ImportRunRefusal {
    std::string message;
    ImportRunField field;
};

// The first reason the run cannot start, or nothing. The specification is read from PVK/: a text-family one without
// an S field needs a default symbol that can name a ticker as the run decides it, and one without a D field a
// default date.
[[nodiscard]] std::optional<ImportRunRefusal> CheckImportRun(const ImportRun& run);

}  // namespace tickvane::transfer
