#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "marketdb/tickers/sym_desc.h"
#include "marketdb/tickers/ticker.h"
#include "platform/progress.h"
#include "transfer/formats/export_run.h"

// What every export walks: the tickers of its source, the class it keeps, and the user's word on a cancel.
namespace tickvane::transfer {

struct ExportTickers {
    std::optional<std::vector<marketdb::SymDesc>> tickers;  // none when the master table or list cannot be read
    bool missing = false;                                   // a selected ticker is not in the database; it was logged
};

// In master-table order, or in the given order for selected tickers.
[[nodiscard]] ExportTickers CollectExportTickers(const ExportRun& run);

// The ticker opened for reading, library error boxes off; nothing, which is logged, when it cannot be.
[[nodiscard]] std::unique_ptr<marketdb::Ticker> OpenExportTicker(const marketdb::SymDesc& desc);

[[nodiscard]] bool PassesFilter(marketdb::ClassType type, ClassFilter filter);

// After Cancel was pressed: whether the user confirms, which is logged. A refusal lets the export go on.
[[nodiscard]] bool ConfirmCancel(platform::Progress& progress);

}  // namespace tickvane::transfer
