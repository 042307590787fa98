#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "marketdb/tickers/ticker.h"
#include "transfer/formats/dated_records.h"
#include "transfer/formats/export_run.h"

namespace tickvane::transfer {

// The priced days of a ticker from `first` to `last`, holidays left out, each made a package record by `fromBar`.
template <typename Record, typename FromBar>
[[nodiscard]] std::vector<Record> TickerRecords(marketdb::Ticker& ticker, marketdb::BusinessDay first,
                                                marketdb::BusinessDay last, FromBar fromBar) {
    std::vector<Record> records;
    if (last < first) return records;
    for (const marketdb::tagPriceData& bar : ticker.ReadBars(first, last)) {
        if (bar.weekday == marketdb::Weekday::Holiday || !(bar.close > 0)) continue;
        records.push_back(fromBar(bar));
    }
    return records;
}

// What a package file holds after an export: every day of the ticker up to its last interday date for a new file
// or all dates; the file's records and then the ticker's days after its last (update only); or the file's records
// with the range's days written in between (date range). `kept` is what the file holds, oldest first. An update of a
// file without records starts at `emptyFrom` when given, else at the ticker's first day.
template <typename Record, typename FromBar, typename DayOf>
[[nodiscard]] std::vector<Record> PackageRecordsToWrite(const ExportRun& run, marketdb::Ticker& ticker,
                                                        std::vector<Record> kept, bool isNew, FromBar fromBar,
                                                        DayOf dayOf,
                                                        std::optional<marketdb::BusinessDay> emptyFrom = std::nullopt) {
    const marketdb::BusinessDay first = ticker.GetFirstDate();
    const marketdb::BusinessDay last = ticker.GetLastDate();
    if (isNew || run.range == ExportRange::AllDates) {
        return TickerRecords<Record>(ticker, first, ticker.GetLastInterdayDate(), fromBar);
    }
    if (run.range == ExportRange::UpdateOnly) {
        const marketdb::BusinessDay from =
            kept.empty() ? emptyFrom.value_or(first) : marketdb::ctbday(dayOf(kept.back())) + 1;
        const std::vector<Record> fresh = TickerRecords<Record>(ticker, std::max(from, first), last, fromBar);
        kept.insert(kept.end(), fresh.begin(), fresh.end());
        return kept;
    }
    const marketdb::BusinessDay from = run.first.value_or(first);
    const marketdb::BusinessDay to = run.last.value_or(last);
    const std::vector<Record> fresh = TickerRecords<Record>(ticker, std::max(from, first), std::min(to, last), fromBar);
    return MergeDateRange<Record>(kept, fresh, marketdb::cfbday(from), marketdb::cfbday(to), dayOf);
}

}  // namespace tickvane::transfer
