#pragma once

#include <string>
#include <string_view>

#include "transfer/formats/export_run.h"
#include "transfer/formats/export_spec.h"

namespace tickvane::transfer {

// What the export specification of a class of tickers may hold.
struct OfferedField {
    char letter;
    std::string_view caption;
};

// The fields offered for a class: stocks and the like, futures (with open interest), funds, or markets.
[[nodiscard]] std::vector<OfferedField> OfferedFields(ClassFilter filter);

// The caption of the specification dialog for a class, as "Stocks Specification Parameters".
[[nodiscard]] std::string SpecCaption(ClassFilter filter);

// A new specification for a destination and class: CSV files for spreadsheets get quotes, slashes and a heading.
[[nodiscard]] ExportSpec DefaultExportSpec(Destination destination, ClassFilter filter);

// The order with the letter added at its end, or taken out wherever it stands.
[[nodiscard]] std::string ToggledOrder(std::string_view order, char letter, bool on);

}  // namespace tickvane::transfer
