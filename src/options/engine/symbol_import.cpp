/*
 * Imports option bases from symbol files. For each file found, one fixed-size record is read and
 * decoded into a ticker with its bases; the ticker is looked up in the master list, the bases are
 * stored under it, and the ticker is then marked as having options. A file that fails at one of
 * these steps is skipped and the run goes on, while a master list that will not open or an empty
 * directory ends it with a message.
 */
#include "options/engine/symbol_import.h"

#include "marketdb/options/option_bases.h"
#include "marketdb/options/option_codes.h"
#include "marketdb/options/option_data_path.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "options/engine/option_commands.h"
#include "platform/bytes.h"
#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"

namespace tickvane::options {
namespace {

constexpr std::string_view kSymbolPattern = "*.sym";

// A text field ends at its first blank or zero byte, and at the next field.
std::string TextField(std::span<const std::byte, kSymbolRecordSize> record, std::size_t offset, std::size_t end) {
    std::string text;
    for (std::size_t i = offset; i < end; ++i) {
        const char c = static_cast<char>(record[i]);
        if (c == '\0' || c == ' ') break;
        text += c;
    }
    return text;
}

// An invalid base is dropped alone; the other base of the same record can still be stored.
void AddBase(SymbolRecord& result, std::string base, int number) {
    if (marketdb::IsValidOptionBase(base)) result.bases.emplace_back(std::move(base), number);
}

// Stores the bases of one record; whether one was stored.
bool StoreBases(const SymbolRecord& record) {
    // One stored base is enough to return true; a base that is refused is logged without being
    // shown, and the loop goes on to the next.
    bool stored = false;
    for (const auto& [base, number] : record.bases) {
        const auto status = marketdb::SetBaseByUnderlying(record.ticker, base, kImportMarket, number);
        if (status == marketdb::BaseStatus::Stored)
            stored = true;
        else
            platform::LogMessage(platform::Show::No, "%s", marketdb::BaseStatusMessage(status, record.ticker, base));
    }
    return stored;
}

void MarkAsHavingOptions(const marketdb::SymDesc& master) {
    // Tested on the master entry first, so a ticker already marked, or one of the Market class, is
    // not opened at all.
    if (master.options || master.type == marketdb::ClassType::Market) return;
    const auto ticker = marketdb::GetTicker(master, marketdb::OpenMode::ReadWrite);
    // Opening for writing may still yield a ticker in Read mode, and that one is left unchanged.
    if (!ticker || ticker->GetMode() == marketdb::OpenMode::Read || !ticker->CanHaveOptions()) return;
    ticker->SetOptions(true);
    ticker->SetChanged();
}

}  // namespace

SymbolRecord ReadSymbolRecord(std::span<const std::byte, kSymbolRecordSize> record) {
    SymbolRecord result;
    result.ticker = TextField(record, kSymbolTickerOffset, kSymbolBaseOffset);
    // The ticker field spans 57 to 73, so up to 16 characters can arrive here. A ticker that is
    // too long returns with no bases, which makes the import skip the file.
    if (result.ticker.size() > marketdb::kMaxSymbolLength) return result;
    const auto kind = platform::Load<std::int16_t>(record, kSymbolKindOffset);
    // Another kind, such as 2, matches no case and leaves the bases empty.
    switch (static_cast<SymbolKind>(kind)) {
        case SymbolKind::OneBase:
        case SymbolKind::OneBaseToo:
            AddBase(result, TextField(record, kSymbolBaseOffset, kSymbolRecordSize), 0);
            break;
        case SymbolKind::CallAndPut:
            AddBase(result, TextField(record, kSymbolCallBaseOffset, kSymbolPutBaseOffset), 1);
            // The put base lies before the ticker in the record, so its field ends where the
            // ticker starts, at 57.
            AddBase(result, TextField(record, kSymbolPutBaseOffset, kSymbolTickerOffset), 1);
            break;
    }
    return result;
}

ImportResult ImportSymbolFiles(platform::Progress& progress) {
    // A file that cannot be read is passed over, and the master table's failure is told in the import's words.
    const platform::QuietLibErrors quiet;
    marketdb::MasterList master(marketdb::OpenMode::Read);
    if (master.isBad()) return {.processed = 0, .message = std::string(kOpenMasterFailed)};
    const platform::Path directory = marketdb::OptionDataPath();
    const std::vector<std::string> names = platform::FindFiles(directory, kSymbolPattern);
    if (names.empty()) return {.processed = 0, .message = std::string(kNoSymbolFiles)};

    progress.SetTitle(kImportTitle);
    ImportResult result;
    const auto total = static_cast<std::int64_t>(names.size());
    progress.SetPosition(0, total);
    for (const std::string& name : names) {
        const platform::Path path = directory / name;
        progress.SetLine1(path.string());
        // Counted before the cancel test and before reading, so skipped files count as well.
        // Cancelling at the third of ten files returns 3, with the bases of the earlier files
        // already stored.
        ++result.processed;
        progress.SetPosition(result.processed, total);
        if (progress.Canceled()) break;

        std::array<std::byte, kSymbolRecordSize> bytes{};
        {
            platform::File file = platform::QOR_Open(path, platform::OpenMode::Read);
            if (!file) continue;
            const auto read = platform::QOR_Read(file, 0, bytes);
            // A file shorter than 470 bytes is skipped, since the decoder needs the whole record.
            // The inner block closes the file before anything is stored.
            if (!read || *read < kSymbolRecordSize) continue;
        }
        const SymbolRecord record = ReadSymbolRecord(bytes);
        if (record.bases.empty()) continue;
        const auto underlying = master.FindTicker(record.ticker);
        // Bases are stored only for a ticker that the master list knows.
        if (!underlying) continue;
        // The mark follows the bases, so a ticker whose bases were all refused does not get it.
        if (StoreBases(record)) MarkAsHavingOptions(*underlying);
    }
    return result;
}

}  // namespace tickvane::options
