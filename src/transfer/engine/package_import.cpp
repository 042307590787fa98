/*
 * Gathers the wanted days of a package's securities in a scratch store and only then applies them,
 * so a cancel or a storage failure during the gathering applies no prices. Run takes the
 * securities from the PackageSource, resolves their symbols to tickers, drops those that the
 * selection, the ticker's state or the dates rule out, and passes the others to StoreSecurity.
 * StoreApplier then applies the store to the database, and the names collected on the way are
 * marked active in the user list. A security that cannot be read turns the result false without
 * ending the import.
 */
#include "transfer/engine/package_import.h"

#include <cmath>
#include <set>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "transfer/engine/import_apply.h"
#include "transfer/engine/import_cancel.h"
#include "transfer/engine/response_store.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {
namespace {

using marketdb::BusinessDay;
using marketdb::CalendarDay;

// Both ends belong to the range; one whose first day lies after its last matches nothing.
struct DayRange {
    CalendarDay first;
    CalendarDay last;
};

// Rounds to a whole number and keeps it in range: 12.34 times 100 gives 1234, while a negative
// product or NaN gives 0, since the negated test catches both. The upper bound lies just under
// INT64_MAX, so the cast cannot overflow.
std::int64_t Scaled(double value, double factor) {
    const double scaled = std::round(value * factor);
    if (!(scaled >= 0)) return 0;
    return scaled >= 9.0e18 ? INT64_MAX : static_cast<std::int64_t>(scaled);
}

class PackageImport {
public:
    PackageImport(const ImportRun& run, const PackageImportSpec& spec, PackageSource& source,
                  platform::Progress& progress)
        : run_(run), spec_(spec), source_(source), progress_(progress) {}

    [[nodiscard]] bool Run();

private:
    [[nodiscard]] bool Selected(const ResolvedSymbol& symbol, std::string_view sourceSymbol);
    [[nodiscard]] std::optional<DayRange> RangeFor(const std::optional<marketdb::SymDesc>& desc) const;
    // Nothing when the security's days cannot be read or stored, else whether any day was in range.
    [[nodiscard]] std::optional<bool> StoreSecurity(const PackageSecurity& security, const ResolvedSymbol& symbol,
                                                    const DayRange& range);
    void MarkActiveInList();
    // The name under which a user list holds the security.
    [[nodiscard]] std::string ListedName(const ResolvedSymbol& symbol, std::string_view sourceSymbol) const;

    const ImportRun& run_;
    const PackageImportSpec& spec_;
    PackageSource& source_;
    platform::Progress& progress_;
    // Must stay declared before `newTickers_`, whose initializer reads it; members are initialized
    // in the order of declaration.
    platform::IniFile settings_ = TransferSettings();
    NewTickerDefaults newTickers_ = ReadNewTickerDefaults(settings_);
    ResponseStore store_{platform::GetProjectPath()};
    // Open only when the selection is a user list; Selected dereferences it unchecked in that case
    // and relies on Run having opened it.
    std::optional<marketdb::UserList> list_;
    std::set<std::string> imported_;  // to be marked active in the list, by the names it holds them under
    bool failed_ = false;
};

bool PackageImport::Selected(const ResolvedSymbol& symbol, std::string_view sourceSymbol) {
    switch (spec_.selection) {
        case PackageSelection::AllFiles:
            return true;
        case PackageSelection::UserList: {
            marketdb::NODEKEEPER node;
            return list_->FindSymbol(ListedName(symbol, sourceSymbol), node);
        }
        case PackageSelection::SelectedSymbols:
            return std::ranges::any_of(spec_.symbols, [&](const std::string& wanted) {
                // Either name will do, the database's ticker or the package's own symbol, but the
                // match is exact, case included.
                return wanted == symbol.ticker || wanted == sourceSymbol;
            });
    }
    return false;
}

// A known ticker takes days from its first date on, or with update only after its last day; a new one from the start
// of new tickers.
std::optional<DayRange> PackageImport::RangeFor(const std::optional<marketdb::SymDesc>& desc) const {
    const CalendarDay today = marketdb::GetRealDosDate();
    const CalendarDay newTickerStart = marketdb::cfbday(NewTickerStartDay(newTickers_.beginYears));
    switch (spec_.range) {
        case PackageRange::AllDates:
            return DayRange{desc ? marketdb::cfbday(desc->firstDate) : newTickerStart, today};
        case PackageRange::UpdateOnly:
            if (!desc) return DayRange{newTickerStart, today};
            // The day after the last interday date, but not before the ticker's first date: with a
            // first day of 480 and a last of 500 it starts at 501, with a last of 470 at 480. A
            // ticker that is already up to date gets a range beginning after today, which is
            // empty.
            return DayRange{marketdb::cfbday(std::max(desc->lastInterdayDate + 1, desc->firstDate)), today};
        case PackageRange::DateRange:
            if (!spec_.from || !spec_.to) return std::nullopt;
            return DayRange{marketdb::cfbday(*spec_.from), marketdb::cfbday(*spec_.to)};
    }
    return std::nullopt;
}

// Looking a security up and marking it must both go through here, or the mark would miss the entry
// that selected it.
std::string PackageImport::ListedName(const ResolvedSymbol& symbol, std::string_view sourceSymbol) const {
    return source_.ListNames() == ListedBy::PackageSymbol ? std::string(sourceSymbol) : symbol.ticker;
}

std::optional<bool> PackageImport::StoreSecurity(const PackageSecurity& security, const ResolvedSymbol& symbol,
                                                 const DayRange& range) {
    progress_.SetLine1("Processing " + symbol.ticker + "...");
    const auto days = security.readDays();
    if (!days) {
        // Noted here because Run goes on with the next security and reports the failure only in
        // its result.
        failed_ = true;
        return std::nullopt;
    }
    const double factor = source_.VolumeFactor(symbol);
    bool stored = false;
    for (const PackageDay& day : *days) {
        if (day.day < range.first || day.day > range.last) continue;
        ResponseRecord record{.kind = RecordKind::Price,
                              .ticker = symbol.ticker,
                              .marketCode = security.marketCode,
                              .sourceSymbol = symbol.sourceSymbol,
                              .description = security.name.substr(0, kMaxDescriptionLength),
                              .date = day.day,
                              .open = day.open,
                              .high = day.high,
                              .low = day.low,
                              .close = day.close,
                              .volume = Scaled(day.volume, factor),
                              .openInterest = Scaled(day.openInterest, 1)};
        // Run tells this failure from an unreadable security by asking the store, and ends the
        // import.
        if (!store_.Add(std::move(record))) {
            platform::LogStringMessage("The import's scratch space could not be written; nothing was imported.");
            return std::nullopt;
        }
        stored = true;
    }
    return stored;
}

bool PackageImport::Run() {
    // Checked up front, since RangeFor would otherwise give nothing for each security and the run
    // would pass over them all without a message.
    if (spec_.range == PackageRange::DateRange && (!spec_.from || !spec_.to)) {
        platform::LogStringMessage("%s: the dates of the range cannot be read; nothing was imported.", run_.specName);
        return false;
    }
    if (spec_.selection == PackageSelection::UserList) {
        const platform::QuietLibErrors quiet;
        // Opened for writing although the selection only reads it, because MarkActiveInList
        // changes it at the end.
        list_.emplace(spec_.listName, marketdb::OpenMode::ReadWrite);
        if (list_->isBad()) {
            platform::LogStringMessage("The user list %s cannot be opened; nothing was imported.", spec_.listName);
            return false;
        }
    }
    std::optional<marketdb::MasterList> master;
    {
        // The block ends the quiet spell once the master list is open. A list that cannot be
        // opened is no error here: the loop then treats each ticker as new.
        const platform::QuietLibErrors quiet;
        master.emplace(marketdb::OpenMode::Read);
    }
    ImportSymbols symbols(
        settings_, [] { return std::vector<MarketTicker>{}; }, source_.Marks());
    const std::vector<PackageSecurity> securities = source_.Securities();
    std::int64_t done = 0;
    for (const PackageSecurity& security : securities) {
        if (ImportCanceled(progress_)) {
            platform::LogStringMessage("The import was canceled; nothing was applied.");
            return false;
        }
        // Counted before the filters, so skipped securities move the progress too and it ends at
        // the full count.
        progress_.SetPosition(++done, static_cast<std::int64_t>(securities.size()));
        const auto symbol = symbols.Resolve(security.symbol);
        if (!symbol || symbol->breadth || !Selected(*symbol, security.symbol)) continue;
        const auto desc = master->isBad() ? std::nullopt : master->FindTicker(symbol->ticker);
        // A known ticker must be active and accepted by the source; an unknown one needs the run's
        // leave to create it.
        if (desc ? !desc->active || !source_.Accepts(*desc) : !run_.createMissing) continue;
        if (!desc && source_.GivesClasses() && security.type != newTickers_.type) continue;
        const auto range = RangeFor(desc);
        if (!range) continue;
        const auto stored = StoreSecurity(security, *symbol, *range);
        // Only a failed store stops the run; after an unreadable security `stored` is empty as
        // well, and the next line passes over it.
        if (!stored && store_.Failed()) return false;
        // A security without a day in range is not marked. With ListMarking::NewTickers only
        // tickers absent from the master list are; otherwise known ones are marked too.
        if (stored.value_or(false) && (source_.MarksInList() == ListMarking::Imported || !desc)) {
            imported_.insert(ListedName(*symbol, security.symbol));
        }
    }
    if (!store_.StartReading()) {
        platform::LogStringMessage("The import's scratch space could not be written; nothing was imported.");
        return false;
    }
    // The read handle on the master list is given up before StoreApplier starts on the database.
    master.reset();
    // A new ticker starts on the first day the package holds for it.
    const ApplyOptions options{.createMissing = run_.createMissing,
                               .takeDescriptions = true,
                               .startAtFirstRecord = true,
                               .newTickers = ReadNewTickerDefaults(settings_)};
    const ApplySummary applied = StoreApplier(store_, options, progress_).Apply();
    if (applied.canceled) platform::LogStringMessage("The import was canceled; what was applied so far stays.");
    // Has to come before the result is put together, as a name that cannot be marked sets
    // `failed_`. After a cancel the list stays untouched, even for tickers already applied.
    if (!applied.canceled) MarkActiveInList();
    return !failed_ && !source_.Failed() && symbols.RecordedAll() && !applied.failed && !applied.canceled;
}

// Does nothing without a user list. One name that fails does not keep the others from being
// marked.
void PackageImport::MarkActiveInList() {
    if (!list_) return;
    for (const std::string& name : imported_) {
        if (!list_->SetActive(name, true)) {
            platform::LogStringMessage("%s could not be marked active in the user list %s.", name, spec_.listName);
            failed_ = true;
        }
    }
}

}  // namespace

bool ImportPackage(const ImportRun& run, const PackageImportSpec& spec, PackageSource& source,
                   platform::Progress& progress) {
    // The importer keeps references to all four arguments, so it lives only for this call.
    return PackageImport(run, spec, source, progress).Run();
}

std::optional<PackageImportSpec> ReadImportSpec(const ImportRun& run, std::string_view packageName) {
    auto spec = ReadPackageImportSpec(SpecPath(run.specName));
    if (!spec) {
        platform::LogStringMessage("%s: the %s import specification cannot be read.", run.specName,
                                   std::string(packageName));
    }
    return spec;
}

}  // namespace tickvane::transfer
