/*
 * Clears values, ranks or report codes ticker by ticker, compacts FUNDDATA to the records still
 * wanted, and gathers the stocks of a scan file, the master table or a list. Compaction first
 * settles what to keep in a KeptFields, then copies matching records into a scratch table, and
 * swaps that pair in once its tables are closed. Messages, cancellation and the user's consent all
 * pass through the Progress object.
 */
#include "fundamentals/engine/clearing.h"

#include <bitset>
#include <set>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/scan_file.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tables/table_swap.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/log.h"

namespace tickvane::fundamentals {
namespace {

using marketdb::ClassType;
constexpr std::string_view kScratchName = "qorxxx";
// The sources whose ranks ClearFundamentals removes, with one DeleteRanksForTicker call for each
// letter; ranks of a source not listed here stay.
constexpr std::string_view kSources = "MDP";

// Blanks the code of one ticker. The mode is compared after opening, so a ticker that came back in
// another mode than the one asked for counts as a failure.
bool ClearCode(const std::string& symbol) {
    auto ticker = marketdb::GetTicker(symbol, platform::OpenMode::ReadWrite);
    if (!ticker || ticker->GetMode() != platform::OpenMode::ReadWrite) {
        platform::LogMessage(platform::Show::No, "Fundamentals - Unable to open ticker %s", symbol);
        return false;
    }
    ticker->SetURC("");
    // Success rests on Close, so a failure there is reported as a code not cleared.
    if (ticker->Close()) return true;
    platform::LogMessage(platform::Show::No, "Fundamentals - Unable to open ticker %s", symbol);
    return false;
}

// Field numbers run below 512.
using FieldMarks = std::bitset<512>;

// The range check must come before test(), which throws for a position outside the set. Numbers
// below 0 or from 512 up count as unmarked.
bool Marked(const FieldMarks& marks, std::int16_t field) {
    return field >= 0 && field < static_cast<int>(marks.size()) && marks.test(static_cast<std::size_t>(field));
}

// What compaction keeps.
struct KeptFields {
    // Records of any other source are dropped.
    char source;
    FieldMarks selected;
    // The selected fields that the criteria call ranked; a value kept outside this set loses its
    // rank.
    FieldMarks ranked;
    bool rating;
    // Without a criteria table `ranked` stays empty, and this flag then keeps BuildCompacted from
    // stripping every rank.
    bool haveCriteria;
};

// Writes the kept records into the scratch table, all tables closed on return.
CompactOutcome BuildCompacted(const KeptFields& kept, const std::string& scratchName, platform::Progress& progress) {
    FundData data(platform::OpenMode::Read);
    if (data.isBad()) {
        progress.Message("Unable to open your Fundamental Data File!");
        return CompactOutcome::Failed;
    }
    (void)DeleteDbaseFiles(scratchName);
    FundData scratch(platform::OpenMode::Create, scratchName);
    if (scratch.isBad()) {
        progress.Message("Unable to open your Scratch Data File!");
        return CompactOutcome::Failed;
    }
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) {
        progress.Message("Unable to open the Master Ticker List!");
        return CompactOutcome::Failed;
    }
    std::set<std::string> activeStocks;
    for (const marketdb::SymDesc& record : master.AllTickers()) {
        if (record.active && record.type == ClassType::Stock) activeStocks.insert(record.ticker);
    }
    for (FundDesc desc : data.AllFundamentals()) {
        progress.SetLine1(desc.ticker);
        // Canceling leaves a half-filled scratch table behind, which CompactInto deletes on seeing
        // any outcome but Compacted.
        if (progress.Canceled()) return CompactOutcome::Unchanged;
        if (desc.source != kept.source || desc.field == kNoField || !activeStocks.contains(desc.ticker)) continue;
        // The overall rating goes by its own flag and needs no place among the selected fields.
        const bool keep = desc.field == kRatingField ? kept.rating : Marked(kept.selected, desc.field);
        if (!keep) continue;
        // The value stays and only the rank goes: a selected field that is not ranked is stored
        // with kNoRank. `desc` is a copy, so the source table is not touched.
        if (kept.haveCriteria && desc.field != kRatingField && !Marked(kept.ranked, desc.field)) desc.rank = kNoRank;
        if (!scratch.AddFundamentals(desc)) {
            progress.Message("Unable to write to your Scratch Data File!");
            return CompactOutcome::Failed;
        }
    }
    return CompactOutcome::Compacted;
}

}  // namespace

bool ClearFundamentals(const ClearChoices& choices, std::span<const std::string> tickers,
                       platform::Progress& progress) {
    progress.SetTitle("Clearing Fundamental Information");
    std::unique_ptr<FundData> data;
    // FUNDDATA is opened only when values or ranks are to go. When the file does not exist, `data`
    // stays null and the codes are still cleared.
    if ((choices.fundamentals || choices.ranks) && FundamentalFilesExist(kFundDataName)) {
        data = std::make_unique<FundData>(platform::OpenMode::ReadWrite);
        if (data->isBad()) {
            progress.Message("Unable to open your Fundamental Data File!");
            return false;
        }
    }
    bool ok = true;
    for (std::size_t i = 0; i < tickers.size(); ++i) {
        const std::string& ticker = tickers[i];
        progress.SetLine1(ticker);
        progress.SetPosition(static_cast<std::int64_t>(i), static_cast<std::int64_t>(tickers.size()));
        // A code that cannot be cleared is only logged; it does not change the result, which
        // speaks for FUNDDATA alone.
        if (choices.codes) (void)ClearCode(ticker);
        if (data && choices.fundamentals) {
            // The call stands before `&& ok` so that it still runs after an earlier failure; the
            // other way round, the first failure would skip the deletion for every later ticker.
            ok = data->DelFundamentalsForTicker(ticker) && ok;
        } else if (data && choices.ranks) {
            for (char source : kSources) ok = data->DeleteRanksForTicker(ticker, source) && ok;
        }
        // Checked after the ticker's work, so the current ticker is finished first. A canceled run
        // still returns true if no write failed up to then.
        if (progress.Canceled()) break;
    }
    if (!ok) progress.Message("Unable to write to your Fundamental Data File!");
    return ok;
}

namespace {

// With no field selected every value goes, once the user agrees.
CompactOutcome ClearAllFundamentals(platform::Progress& progress) {
    if (!progress.Ask("You have no Selected Fundamental Fields.\n ALL fundamental data will be cleared.\nDo you "
                      "wish to continue compacting?",
                      false)) {
        return CompactOutcome::Refused;
    }
    // The old files must be gone before Create runs, and a failed deletion skips it. The new table
    // is a temporary, closed again by the end of the condition.
    if (!DeleteDbaseFiles(kFundDataName) || FundData(platform::OpenMode::Create).isBad()) {
        progress.Message("Unable to open your Fundamental Data File!");
        return CompactOutcome::Failed;
    }
    return CompactOutcome::ClearedAll;
}

// The fields whose values stay: every field of the set for a set without a selection of its own, else the
// selected ones.
FieldMarks KeptFieldMarks(const platform::IniFile& ini, const std::string& fieldsType) {
    std::vector<std::int16_t> fields;
    if (SourceLetter(fieldsType) == 'M') {
        for (const auto& [field, name] : ReadFieldSet(ini, fieldsType).fields) fields.push_back(field);
    } else {
        fields = ReadSelectedFields(ini).fields;
    }
    FieldMarks marks;
    for (std::int16_t field : fields) {
        // Tested against a full set, Marked is a pure range check: a number outside 0 to 511 is
        // skipped, where marks.set would throw.
        if (Marked(FieldMarks().set(), field)) marks.set(static_cast<std::size_t>(field));
    }
    return marks;
}

// Marks the kept fields that are ranked, and whether a weighted one keeps the rating; false when the criteria
// cannot be read.
bool MarkRankedFields(KeptFields& kept) {
    CritData criteria(platform::OpenMode::Read);
    if (criteria.isBad()) return false;
    for (std::size_t field = 0; field < kept.selected.size(); ++field) {
        if (!kept.selected.test(field)) continue;
        const auto found = criteria.FindCritera(static_cast<std::int16_t>(field), kept.source);
        if (!found || !found->ranked) continue;
        kept.ranked.set(field);
        // One ranked field with a positive weight is enough. If fields 3 and 7 are ranked with
        // weights 0 and 2, both keep their ranks and field 7 keeps the rating.
        if (found->weight > 0) kept.rating = true;
    }
    return true;
}

// Builds the compacted pair beside FUNDDATA and swaps it in; FUNDDATA stays as it was unless the swap succeeded.
CompactOutcome CompactInto(const KeptFields& kept, platform::Progress& progress) {
    // Being a full path, this name is used as it stands by FundamentalTablePath, while
    // kFundDataName is looked up in the directory.
    const platform::Path scratchPath = FundamentalsDirectory() / kScratchName;
    const CompactOutcome built = BuildCompacted(kept, scratchPath.string(), progress);
    if (built != CompactOutcome::Compacted) {
        (void)DeleteDbaseFiles(scratchPath.string());
        return built;
    }
    const auto scratchPair = marketdb::TablePair::OfData(FundamentalTablePath(scratchPath.string()));
    const auto target = marketdb::TablePair::OfData(FundamentalTablePath(kFundDataName));
    if (!marketdb::ReplaceTablePair(scratchPair, target)) {
        (void)DeleteDbaseFiles(scratchPath.string());
        progress.Message("Unable to replace your Fundamental Data File with the compacted one!");
        return CompactOutcome::Failed;
    }
    return CompactOutcome::Compacted;
}

}  // namespace

CompactOutcome CompactFundamentals(platform::Progress& progress) {
    progress.SetTitle("Compacting Fundamental Database");
    const platform::IniFile ini(SettingsPath());
    const std::string fieldsType = ini.GetString("SelectedFields", "fieldstype", "MARKETGUIDE");
    // Decided before anything else is read, since an empty selection would otherwise keep no value
    // without asking the user.
    if (ini.GetInt("SelectedFields", "NumFields", 0) == 0) return ClearAllFundamentals(progress);
    KeptFields kept{
        SourceLetter(fieldsType), KeptFieldMarks(ini, fieldsType), {}, false, FundamentalFilesExist(kFundCritName)};
    // The criteria are read before any scratch table is made, so a failure here leaves nothing to
    // clean up.
    if (kept.haveCriteria && !MarkRankedFields(kept)) {
        progress.Message("Unable to open your Criterea File!");
        return CompactOutcome::Failed;
    }
    if (!FundamentalFilesExist(kFundDataName)) {
        progress.Message("You have no fundamental data.  No database to compact or clear!");
        return CompactOutcome::Unchanged;
    }
    return CompactInto(kept, progress);
}

// An empty vector differs from no result: it means that the file had ticker lines but none led to
// an active stock. A symbol listed twice is returned twice.
std::optional<std::vector<std::string>> ScanFileStocks(const platform::Path& file, platform::Progress& progress) {
    progress.SetTitle("Clearing Scan File Symbols");
    const std::optional<std::string> text = platform::ReadWholeFile(file);
    if (!text) {
        progress.Message("Unable to open your Scan File for reading!");
        return std::nullopt;
    }
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) {
        progress.Message("Unable to open Master Ticker List.");
        return std::nullopt;
    }
    const ScanFile scan = ParseScanFile(*text);
    if (scan.tickers.empty()) {
        progress.Message("There are no active Tickers in your Master Ticker List which are in your Scan File.");
        return std::nullopt;
    }
    const std::string name = file.filename().string();
    // Lets the conversion test symbols against the master table. It holds `master` by reference
    // and is used only within this function.
    const auto exists = [&master](std::string_view symbol) { return master.FindTicker(symbol).has_value(); };
    std::vector<std::string> stocks;
    for (const ScanTicker& ticker : scan.tickers) {
        const TickerConversion converted = ConvertScanSymbol(name, ticker.symbol, exists);
        if (!converted.log.empty()) platform::LogMessage(platform::Show::No, "%s", converted.log);
        if (converted.ticker.empty()) continue;
        // The converted symbol is looked up again because its record is needed for the active flag
        // and the type.
        const auto record = master.FindTicker(converted.ticker);
        if (record && record->active && record->type == ClassType::Stock) stocks.push_back(converted.ticker);
    }
    return stocks;
}

// The result is also empty when the master table cannot be opened, which the caller cannot tell
// from a table without active stocks.
std::vector<std::string> MasterStocks() {
    std::vector<std::string> stocks;
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) return stocks;
    for (const marketdb::SymDesc& record : master.AllTickers()) {
        if (record.active && record.type == ClassType::Stock) stocks.push_back(record.ticker);
    }
    return stocks;
}

// Walks the tree of lists with a stack of its own instead of recursion. The result is empty when
// either table cannot be opened.
std::vector<std::string> ListStocks(std::string_view list) {
    std::vector<std::string> stocks;
    marketdb::UserList opened(list, platform::OpenMode::Read);
    marketdb::MasterList master(platform::OpenMode::Read);
    if (opened.isBad() || master.isBad()) return stocks;
    std::vector<std::string> pending{std::string(list)};
    std::set<std::string> seen;
    while (!pending.empty()) {
        // Copied because pop_back destroys the element and the loop below may push more.
        const std::string node = pending.back();
        pending.pop_back();
        for (const marketdb::NODEKEEPER& child : opened.Children(node)) {
            // Drops repeats and also ends the walk when lists contain each other. If A holds B and
            // stock X, and B holds A and X, then X is returned once and the second visit to A
            // finds nothing new.
            if (!seen.insert(child.symbol).second) continue;
            const auto record = master.FindTicker(child.symbol);
            if (record && record->type == ClassType::Stock) {
                stocks.push_back(child.symbol);
            } else {
                // Whatever the master table does not hold as a stock is taken for a list and has
                // its own children read in turn.
                pending.push_back(child.symbol);
            }
        }
    }
    return stocks;
}

}  // namespace tickvane::fundamentals
