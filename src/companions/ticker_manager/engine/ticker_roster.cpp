/*
 * Loads the master table into rows, sorts and formats them for display, finds rows by typed
 * symbols, and switches tickers active or inactive. Sorting and finding work on the caller's rows
 * in memory, while SetTickersActive writes through the tickers themselves. Rows loaded earlier do
 * not follow such a change, and row numbers from RowsNamed hold only until the rows are sorted or
 * reloaded.
 */
#include "companions/ticker_manager/engine/ticker_roster.h"

#include <algorithm>
#include <set>
#include <utility>

#include "marketdb/calendar/date_text.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::companions {
namespace {

// An unset or non-positive day gives an empty cell instead of going to the date formatter.
std::string DateText(marketdb::BusinessDay day) {
    if (day == marketdb::kNoDate || day.Number() <= 0) return {};
    return marketdb::bdate2str(day);
}

}  // namespace

std::vector<marketdb::SymDesc> LoadRoster(bool* readable) {
    const platform::QuietLibErrors quiet;
    marketdb::MasterList master(platform::OpenMode::Read);
    // Set before the early return, so a caller can tell an unreadable table from an empty one;
    // null means the caller does not ask.
    if (readable != nullptr) *readable = !master.isBad();
    if (master.isBad()) return {};
    return master.AllTickers();
}

void SortRoster(std::vector<marketdb::SymDesc>& rows, RosterColumn column, bool ascending) {
    // Each column fills one half of the pair and leaves the other constant. Dates compare by day
    // number, not by their displayed text. For Symbol all keys are equal, so the tie-break does
    // the whole sort.
    const auto key = [column](const marketdb::SymDesc& row) -> std::pair<std::string, int> {
        switch (column) {
            case RosterColumn::Description:
                return {platform::ToUpper(row.description), 0};
            case RosterColumn::Class:
                return {std::string(marketdb::ClassName(row.type)), 0};
            case RosterColumn::Active:
                return {{}, row.active ? 1 : 0};
            case RosterColumn::FirstDate:
                return {{}, row.firstDate.Number()};
            case RosterColumn::LastDate:
                return {{}, row.lastData.Number()};
            case RosterColumn::Symbol:
                break;
        }
        return {{}, 0};
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const marketdb::SymDesc& a, const marketdb::SymDesc& b) {
        const auto ka = key(a), kb = key(b);
        if (ka != kb) return ascending ? ka < kb : kb < ka;
        // Descending turns the ties round as well: with A and B active and C not, sorting by
        // Active downwards gives B, A, C.
        return ascending ? a.ticker < b.ticker : b.ticker < a.ticker;
    });
}

std::string RosterCell(const marketdb::SymDesc& row, RosterColumn column) {
    switch (column) {
        case RosterColumn::Symbol:
            return row.ticker;
        case RosterColumn::Description:
            return row.description;
        case RosterColumn::Class:
            return std::string(marketdb::ClassName(row.type));
        case RosterColumn::Active:
            return row.active ? "Yes" : "No";
        case RosterColumn::FirstDate:
            return DateText(row.firstDate);
        case RosterColumn::LastDate:
            // A ticker without bars keeps the day before its first as its last: it has no last day to show.
            if (row.lastData < row.firstDate) return {};
            return DateText(row.lastData);
    }
    return {};
}

// Separators in a row add no empty names, and repeats collapse in the set: "abc; XYZ,abc" looks
// for ABC and XYZ. A name that matches no row is passed over silently.
std::vector<int> RowsNamed(std::span<const marketdb::SymDesc> rows, std::string_view text) {
    std::set<std::string> named;
    std::string current;
    for (const char c : text) {
        if (c == ';' || c == ' ' || c == ',' || c == '\t' || c == '\n') {
            if (!current.empty()) named.insert(platform::ToUpper(std::exchange(current, {})));
        } else {
            current += c;
        }
    }
    // The last name has no separator after it, so it is added here.
    if (!current.empty()) named.insert(platform::ToUpper(current));
    std::vector<int> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (named.contains(platform::ToUpper(rows[i].ticker))) found.push_back(static_cast<int>(i));
    }
    return found;
}

// One failure does not stop the rest. Of three symbols, one that cannot be opened, one already in
// the wanted state and one switched, the result is one changed and one failed; the second is in
// neither count.
ActiveChange SetTickersActive(std::span<const std::string> symbols, bool active) {
    const platform::QuietLibErrors quiet;
    ActiveChange change;
    for (const std::string& symbol : symbols) {
        auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::ReadWrite);
        if (!ticker) {
            change.failed.push_back(symbol);
            continue;
        }
        if (ticker->IsActive() == active) continue;
        ticker->SetActive(active);
        // A ticker counts as changed only once Close has succeeded.
        if (!ticker->Close()) {
            change.failed.push_back(symbol);
            continue;
        }
        ++change.changed;
    }
    for (const std::string& symbol : change.failed) {
        platform::LogMessage(platform::Show::No, "Data Manager: %s could not be marked %s.", symbol,
                             active ? "active" : "inactive");
    }
    return change;
}

}  // namespace tickvane::companions
