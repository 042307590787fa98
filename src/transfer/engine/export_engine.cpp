/*
 * Runs one export, either by handing it to another exporter or by writing rows of text itself.
 * MetaStock and TeleChart runs go to their own functions, DIF is refused, and the other
 * destinations need a specification and go through TextExport. There, Run walks the tickers,
 * ExportTicker narrows the dates, and WriteRows formats the bars and passes the text to output_.
 * The output is either one shared file, opened before the walk and finished after it, or one file
 * per ticker, opened and finished within ExportTicker. A ticker that fails marks the run as failed
 * but does not end the walk.
 */
#include "transfer/engine/export_engine.h"

#include <algorithm>

#include <fmt/format.h>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "transfer/engine/export_output.h"
#include "transfer/engine/export_source.h"
#include "transfer/engine/metastock_export.h"
#include "transfer/engine/telechart_transfer.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/export_row.h"
#include "transfer/formats/export_run.h"
#include "transfer/formats/symbol_translation.h"

namespace tickvane::transfer {

namespace {

using marketdb::BusinessDay;
using marketdb::SymDesc;

// Rows gather in memory up to 1 MiB (1,048,576 bytes) before a write. The size is tested after a
// row is added, so a chunk can run over by part of a row.
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;

ExportBreadth ToExportBreadth(const marketdb::tagMarketData& data) {
    return {.advancingIssues = data.advancing,
            .decliningIssues = data.declining,
            .unchangedIssues = data.unchanged,
            .newHighs = data.newHighs,
            .newLows = data.newLows,
            .advancingVolume = data.advancingVolume,
            .decliningVolume = data.decliningVolume,
            .unchangedVolume = data.unchangedVolume,
            .totalIssues = data.totalIssues,
            .totalVolume = data.totalVolume};
}

// Decides whether a bar becomes a row. A holiday bar is dropped even if it holds a close, and a
// close of zero counts as none.
bool HasClose(const marketdb::tagPriceData& bar) {
    return bar.weekday != marketdb::Weekday::Holiday && bar.close > 0;
}

// One nonzero total, high or low is enough. The result only chooses whether WriteRows logs why a
// market gave no rows; it does not filter rows.
bool HasBreadth(const marketdb::tagMarketData& data) {
    return data.weekday != marketdb::Weekday::Holiday &&
           (data.totalIssues != 0 || data.totalVolume != 0 || data.newHighs != 0 || data.newLows != 0);
}

// Serves a single run. It keeps references to the run and the progress display, so both must
// outlive it.
class TextExport {
public:
    // Members are initialized in the order of their declaration, and header_ is made from rows_,
    // so rows_ must stay declared before header_.
    TextExport(const ExportRun& run, const ExportSpec& spec, platform::Progress& progress)
        : run_(run),
          rows_(spec, run.classFilter),
          header_(spec.header ? rows_.Header() : std::string()),
          translation_(TransferSettings().Contents(), TranslationDirection::ToOutside,
                       TranslationScope::SymbolsAndMarkets),
          progress_(progress) {}

    [[nodiscard]] bool Run();

private:
    [[nodiscard]] std::optional<std::vector<SymDesc>> Tickers();
    [[nodiscard]] bool ExportTicker(const SymDesc& desc);
    [[nodiscard]] bool WriteRows(marketdb::Ticker& ticker, BusinessDay first, BusinessDay last);
    [[nodiscard]] bool OpenOutput(const platform::Path& path);
    [[nodiscard]] bool Canceled();

    const ExportRun& run_;
    RowFormatter rows_;
    std::string header_;
    SymbolTranslation translation_;
    platform::Progress& progress_;
    ExportOutput output_;
    // Once set it stays set, so a failure early in the walk still makes Run return false at the
    // end.
    bool failed_ = false;
};

// A selected ticker that was not found fails the run, but the tickers that were found are still
// exported.
std::optional<std::vector<SymDesc>> TextExport::Tickers() {
    ExportTickers collected = CollectExportTickers(run_);
    if (collected.missing) failed_ = true;
    return std::move(collected.tickers);
}

bool TextExport::Run() {
    // ExportTicker dereferences both dates without a test, so a limited range that lacks either
    // one must end here.
    if (run_.range != ExportRange::AllDates && (!run_.first || !run_.last)) {
        platform::LogStringMessage("%s: the export's dates need a first and a last day; nothing was written.",
                                   run_.exportFile);
        return false;
    }
    // The tickers are collected before the shared file is opened, so an unreadable master table or
    // user list leaves the output file untouched.
    const auto tickers = Tickers();
    if (!tickers) return false;
    const auto mode = run_.replace ? ExportOutput::Mode::Replace : ExportOutput::Mode::Append;
    if (!run_.PerTicker() && !output_.Open(platform::Path(run_.exportFile), mode, header_)) return false;
    std::int64_t done = 0;
    for (const SymDesc& desc : *tickers) {
        if (Canceled()) {
            // A file of only some tickers must not take the place of a whole one.
            if (!run_.PerTicker()) output_.Abandon();
            return false;
        }
        // A ticker outside the class filter is passed over without counting as a failure, yet it
        // still advances the progress count.
        if (PassesFilter(desc.type, run_.classFilter) && !ExportTicker(desc)) failed_ = true;
        // A failed shared file refuses each later write, so going on would be useless. With a file
        // per ticker the next Open clears the failure and the walk continues.
        if (!run_.PerTicker() && output_.Failed()) break;
        progress_.SetPosition(++done, static_cast<std::int64_t>(tickers->size()));
    }
    // Finish looks only at failures of the file itself, so a ticker that could not be opened does
    // not keep the shared file from being completed.
    if (!run_.PerTicker() && !output_.Finish()) failed_ = true;
    return !failed_;
}

// A cancel counts only once the user has confirmed it. After a refusal the walk goes on, and a
// later press asks again.
bool TextExport::Canceled() {
    if (!progress_.Canceled()) return false;
    if (!ConfirmCancel(progress_)) return false;
    failed_ = true;
    return true;
}

bool TextExport::ExportTicker(const SymDesc& desc) {
    const std::unique_ptr<marketdb::Ticker> ticker = OpenExportTicker(desc);
    if (!ticker) return false;
    progress_.SetLine1(fmt::format("Processing {}...", desc.ticker));
    BusinessDay first = ticker->GetFirstDate();
    BusinessDay last = ticker->GetLastDate();
    // Clips the run's dates to the ticker's own days. With data on days 100 to 200, a run of 150
    // to 300 gives 150 to 200, while a run of 250 to 300 gives 250 to 200, which WriteRows takes
    // as empty.
    if (run_.range != ExportRange::AllDates) {
        first = std::max(first, *run_.first);
        last = std::min(last, *run_.last);
    }
    if (run_.PerTicker()) {
        const platform::Path path(PerTickerFileName(run_.exportFile, desc.ticker));
        const auto mode = run_.replace ? ExportOutput::Mode::Replace : ExportOutput::Mode::Append;
        // The file is opened before the range is tested, so a ticker with no days in the range
        // still gets its file.
        if (!output_.Open(path, mode, header_)) return false;
        const bool written = WriteRows(*ticker, first, last);
        // Finish stands first so that the file is closed even when the rows failed; the other
        // order would skip it.
        return output_.Finish() && written;
    }
    return WriteRows(*ticker, first, last);
}

bool TextExport::WriteRows(marketdb::Ticker& ticker, BusinessDay first, BusinessDay last) {
    // Having no days in the range is not a failure.
    if (last < first) return true;
    const std::string symbol = translation_.ToOutside(ticker.GetSymbol());
    const std::string description = ticker.GetDescription();
    const std::vector<marketdb::tagPriceData> bars = ticker.ReadBars(first, last);
    std::vector<marketdb::tagMarketData> breadth;
    // Only a Market has breadth. For other tickers the vector stays empty and the rows carry an
    // empty ExportBreadth.
    if (auto* market = dynamic_cast<marketdb::Market*>(&ticker)) breadth = market->ReadBreadth(first, last);
    if (!breadth.empty() && std::ranges::none_of(bars, HasClose) && std::ranges::any_of(breadth, HasBreadth)) {
        platform::LogStringMessage(
            "%s: the market has breadth but no prices of its own in these days, and its rows are written only for "
            "days with a close; nothing was written for it.",
            ticker.GetSymbol());
        return true;
    }
    std::string text;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const marketdb::tagPriceData& bar = bars[i];
        if (!HasClose(bar)) continue;
        const ExportBar row{.date = bar.day,
                            .open = bar.open,
                            .high = bar.high,
                            .low = bar.low,
                            .close = bar.close,
                            .volume = bar.volume,
                            .openInterest = bar.openInterest};
        // Breadth is matched to bars by index, which relies on both reads giving their days in
        // step from the same first day.
        rows_.AppendRow(text, symbol, description, row,
                        i < breadth.size() ? ToExportBreadth(breadth[i]) : ExportBreadth{});
        if (text.size() >= kWriteChunk) {
            if (!output_.Write(text)) return false;
            text.clear();
        }
    }
    // Writes what is left below the chunk size; with nothing left there is no write to fail.
    return text.empty() || output_.Write(text);
}

}  // namespace

bool Export(const platform::Path& runFile, platform::Progress& progress) {
    const ExportRunResult loaded = ReadExportRun(runFile);
    if (!loaded.run) {
        platform::LogStringMessage("%s", loaded.error);
        return false;
    }
    return Export(*loaded.run, progress);
}

bool Export(const ExportRun& run, platform::Progress& progress) {
    switch (run.destination) {
        case Destination::Dif:
            platform::LogStringMessage("%s: DIF files cannot be exported; nothing was written.", run.exportFile);
            return false;
        case Destination::MetaStock:
            return ExportToMetaStock(run, progress);
        case Destination::TeleChart:
            return ExportToTeleChart(run, progress);
        default:
            break;
    }
    // An empty specification name takes the same path as an unreadable one, and the run is refused
    // before any file is opened.
    const auto spec = run.specName.empty() ? std::nullopt : ReadExportSpec(SpecPath(run.specName));
    if (!spec) {
        platform::LogStringMessage("%s: the export specification %s cannot be read.", run.exportFile, run.specName);
        return false;
    }
    progress.SetTitle("Exporting Data");
    return TextExport(run, *spec, progress).Run();
}

}  // namespace tickvane::transfer
