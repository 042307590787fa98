/*
 * Provides the steps that come before and around an export's rows: collecting the tickers,
 * filtering them by class, opening each one and confirming a cancel. Problems are logged here, so
 * callers need only act on the result. An absent ticker list means that the export cannot start,
 * while the missing mark means that it can go on without some tickers.
 */
#include "transfer/engine/export_source.h"

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"

namespace tickvane::transfer {

using marketdb::ClassType;
using marketdb::SymDesc;

namespace {
constexpr std::string_view kCancelQuestion = "All exporting has not been completed.\nDo you still want to cancel?";
}

ExportTickers CollectExportTickers(const ExportRun& run) {
    const platform::QuietLibErrors quiet;
    marketdb::MasterList master(marketdb::OpenMode::Read);
    if (master.isBad()) {
        platform::LogStringMessage("The master table cannot be opened; nothing was exported.");
        return {};
    }
    // From here on, a list that is present but empty is a valid result, unlike the empty results
    // returned on errors.
    ExportTickers result;
    if (run.source == ExportSource::SelectedTickers) {
        std::vector<SymDesc> tickers;
        // The order given is kept and duplicates are not removed, so a ticker named twice is
        // exported twice.
        for (const std::string& ticker : run.tickers) {
            if (auto desc = master.FindTicker(ticker)) {
                tickers.push_back(std::move(*desc));
            } else {
                platform::LogStringMessage("%s:  Not found.", ticker);
                result.missing = true;
            }
        }
        result.tickers = std::move(tickers);
        return result;
    }
    std::vector<SymDesc> tickers = master.AllTickers();
    // Tested again because reading the whole table can find damage that opening it did not.
    if (master.isBad()) {
        platform::LogStringMessage("The master table %s is damaged; nothing was exported.",
                                   master.GetDataPath().string());
        return {};
    }
    if (run.source == ExportSource::UserList) {
        marketdb::UserList list(run.listName, marketdb::OpenMode::Read);
        if (list.isBad()) {
            platform::LogStringMessage("The user list %s cannot be opened; nothing was exported.", run.listName);
            return {};
        }
        marketdb::NODEKEEPER node;
        // The master's tickers are thinned by the list, not the other way round. That keeps
        // master-table order, and a list symbol that the master lacks simply does not appear.
        std::erase_if(tickers, [&](const SymDesc& desc) { return !list.FindSymbol(desc.ticker, node); });
    }
    result.tickers = std::move(tickers);
    return result;
}

// Both index filters accept the same class. A filter value that matches no case lets nothing
// through.
bool PassesFilter(ClassType type, ClassFilter filter) {
    switch (filter) {
        case ClassFilter::Stocks:
            return type == ClassType::Stock;
        case ClassFilter::Warrants:
            return type == ClassType::Warrant;
        case ClassFilter::Futures:
            return type == ClassType::Futures;
        case ClassFilter::MutualFunds:
            return type == ClassType::MutualFund;
        case ClassFilter::Groups:
            return type == ClassType::Group;
        case ClassFilter::Sectors:
            return type == ClassType::Sector;
        case ClassFilter::GroupsAndSectors:
            return type == ClassType::Group || type == ClassType::Sector;
        case ClassFilter::Markets:
            return type == ClassType::Market;
        case ClassFilter::Indices:
        case ClassFilter::IndicesToo:
            return type == ClassType::Index;
    }
    return false;
}

bool ConfirmCancel(platform::Progress& progress) {
    if (progress.Ask(kCancelQuestion, true)) {
        platform::LogStringMessage("The export was canceled.");
        return true;
    }
    // Without the reset, the refused cancel would still be pending when the export next looks for
    // one.
    progress.ResetCancel();
    return false;
}

std::unique_ptr<marketdb::Ticker> OpenExportTicker(const SymDesc& desc) {
    std::unique_ptr<marketdb::Ticker> ticker;
    {
        // The inner block limits the silencing of library errors to the open itself.
        const platform::QuietLibErrors quiet;
        ticker = marketdb::GetTicker(desc, marketdb::OpenMode::Read);
    }
    // No ticker and a bad ticker both become null, so callers need a single test.
    if (!ticker || ticker->isBad()) {
        platform::LogStringMessage("%s: the data file cannot be opened; it was not exported.", desc.ticker);
        return nullptr;
    }
    return ticker;
}

}  // namespace tickvane::transfer
