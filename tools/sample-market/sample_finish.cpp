/*
 * Turns a home with imported sample tickers into one ready for use, as a chain of steps that stops
 * at the first failure. The rows read from the groups file drive the composite tickers, the list
 * that links them and the trend lines, while the remaining steps work on the report databases, the
 * composite computation and the option bases. The steps meet through what they store in the home
 * rather than through shared variables: the list is saved under one name, which the report
 * criteria and the computation then use. Steps that find their work already done mostly leave it
 * alone, so a second run is possible.
 */
#include "sample_finish.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "drawings/ticker_attributes.h"
#include "firststart/first_start.h"
#include "marketdb/composites/comp_group.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/options/option_bases.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/ticker.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/text.h"
#include "reports/db/catalogue.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/criteria_recordsets.h"
#include "sample_files.h"

namespace tickvane::sample {

namespace {

using marketdb::BusinessDay;
using marketdb::ClassType;
using marketdb::OpenMode;
using reports::db::Status;

constexpr platform::Show kQuiet = platform::Show::No;
constexpr int kTrendLineStocks = 3;
constexpr int kReportsMarkedPerFolder = 2;
constexpr int kBarsPerYear = 252;
constexpr std::string_view kOptionMarket = "CB";  // as the import of option symbol files stores it

// One data row of the groups file. The sector and group repeat on the row of each of their stocks,
// so users of these rows must cope with duplicates.
struct Membership {
    std::string sector;
    std::string group;
    std::string stock;
};

// Always returns false, so that a failing step can report and return in one statement. The
// precision in the format is needed because a string_view need not end in a null character.
bool Fail(std::string_view what) {
    std::fprintf(stderr, "sample-market: %.*s\n", static_cast<int>(what.size()), what.data());
    return false;
}

// The rows of a CSV file of three fields after its heading; nothing if it cannot be read or a row is not one.
std::optional<std::vector<std::array<std::string, 3>>> ReadTriples(const platform::Path& path) {
    const auto text = platform::ReadWholeFile(path);
    if (!text) return std::nullopt;
    std::vector<std::array<std::string, 3>> rows;
    bool heading = true;
    for (const std::string_view line : platform::SplitLines(*text)) {
        // The exchange comes first in the test, so the first line is used up as the heading even
        // when it is empty; later empty lines are skipped.
        if (std::exchange(heading, false) || line.empty()) continue;
        const auto fields = platform::Split(line, ',');
        // One row with a comma too many or too few rejects the whole file, so a description must
        // not contain a comma.
        if (fields.size() != 3) return std::nullopt;
        rows.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
    }
    return rows;
}

// Keeps the order of the file, on which the choice of the first stock, the list order and the
// trend lines depend. An unreadable file gives nothing, while one with only a heading gives an
// empty vector.
std::optional<std::vector<Membership>> ReadMemberships(const platform::Path& directory) {
    const auto rows = ReadTriples(directory / kGroupsFile);
    if (!rows) return std::nullopt;
    std::vector<Membership> memberships;
    for (const auto& [sector, group, stock] : *rows) memberships.push_back({sector, group, stock});
    return memberships;
}

// An unreadable file gives an empty map rather than a failure, since MakeComposites has a text to
// fall back on.
std::map<std::string, std::string> ReadDescriptions(const platform::Path& directory) {
    std::map<std::string, std::string> descriptions;
    for (const auto& [symbol, type, description] :
         ReadTriples(directory / kCompositesFile).value_or(std::vector<std::array<std::string, 3>>{})) {
        descriptions[symbol] = description;
    }
    return descriptions;
}

// A composite ticker that starts with its first member's data; one that exists is left as it is.
bool MakeComposite(std::string_view symbol, ClassType type, std::string_view description, BusinessDay first) {
    // Also ends the repeated calls for a sector or group that an earlier row already made.
    if (marketdb::FindTickerFile(symbol)) return true;
    marketdb::Ticker composite(symbol, OpenMode::Create, type);
    if (composite.isBad()) return false;
    (void)composite.SetFirstDate(first);
    composite.SetDescription(description);
    composite.SetActive(true);
    return composite.Close();
}

// The day of the first bar with a close above 0, as the stored range may begin with bars that have
// none. If no bar has one, it is the ticker's first date; kNoDate means that the ticker could not
// be opened.
BusinessDay FirstDataDay(std::string_view symbol) {
    marketdb::Ticker stock(symbol, OpenMode::Read);
    if (stock.isBad()) return marketdb::kNoDate;
    const BusinessDay first = stock.GetFirstDate();
    for (const marketdb::tagPriceData& bar : stock.ReadBars(first, stock.GetLastDate())) {
        if (bar.close > 0) return marketdb::ctbday(bar.day);
    }
    return first;
}

// Needs at least one row, which FinishSampleHome checks. The first row's stock gives the starting
// day for all composites.
bool MakeComposites(const std::vector<Membership>& rows, const platform::Path& directory) {
    const BusinessDay first = FirstDataDay(rows.front().stock);
    if (first == marketdb::kNoDate) return Fail("the stocks were not imported: run ferrex first");
    auto descriptions = ReadDescriptions(directory);
    const auto description = [&](const std::string& symbol) {
        // The lookup adds an empty entry for an unknown symbol, so a missing description and an
        // empty one both get the made-up text.
        auto& text = descriptions[symbol];
        return text.empty() ? "Made-up composite " + symbol : text;
    };
    for (const Membership& row : rows) {
        if (!MakeComposite(row.sector, ClassType::Sector, description(row.sector), first) ||
            !MakeComposite(row.group, ClassType::Group, description(row.group), first)) {
            return Fail("cannot make the composite tickers");
        }
    }
    return true;
}

// The list name, then sectors, groups and stocks, each level in the order first met.
bool MakeList(const std::vector<Membership>& rows) {
    marketdb::UserList list(kSampleListName, OpenMode::Create);
    if (list.isBad()) return Fail("cannot make the list");
    // Links already made, as parent and child. Rows ENERGY,OILGAS,AAA and ENERGY,OILGAS,BBB give
    // links 1 to 3 for the first row, but only OILGAS to BBB, as number 4, for the second.
    std::set<std::pair<std::string, std::string>> linked;
    // One counter runs through all levels and moves on only for a new link, so children of one
    // parent keep the order of the file.
    std::int16_t order = 1;
    const auto link = [&](const std::string& parent, const std::string& child) {
        if (!linked.emplace(parent, child).second) return true;
        return list.SetParentChild(parent, child, true, order++);
    };
    for (const Membership& row : rows) {
        if (!link(std::string(kSampleListName), row.sector) || !link(row.sector, row.group) ||
            !link(row.group, row.stock)) {
            return Fail("cannot link " + row.stock + " into the list");
        }
    }
    return true;
}

bool ChooseGroupList() {
    reports::db::CNewGlobalSet criteria;
    for (const auto period : {reports::db::Period::Daily, reports::db::Period::Weekly}) {
        reports::db::GlobalCriteria row;
        // The row is loaded before it is saved so that the period's other criteria keep their
        // values.
        if (criteria.LoadRow(kQuiet, period, row) != Status::Ok) return Fail("cannot read the report criteria");
        row.groupList = kSampleListName;
        if (criteria.SaveRow(kQuiet, period, row) != Status::Ok) return Fail("cannot save the report criteria");
    }
    return true;
}

// The first reports of the daily stock and group folders print their upper list, and their lower one if they have
// two.
bool MarkReportsForPrinting() {
    using reports::db::Folder;
    reports::db::CReportsByType catalogue;
    reports::db::CRptPrintSet print;
    for (const Folder folder : {Folder::DailyStock, Folder::DailyGroup}) {
        std::vector<reports::db::ReportTreeItem> items;
        (void)catalogue.FillTree(static_cast<int>(folder), items);
        if (items.empty()) return Fail("the report catalogue has no reports");
        // The minimum keeps resize from adding blank items when a folder has fewer reports than
        // the limit.
        items.resize(std::min<std::size_t>(items.size(), kReportsMarkedPerFolder));
        for (const auto& item : items) {
            reports::db::PrintOptions options;
            // The options are read first because the page setting is written back unchanged; only
            // the two list flags are set here.
            if (print.GetPrintOptions(kQuiet, item.code, options) != Status::Ok ||
                print.SetPrintOptions(kQuiet, item.code, options.pages, true, !item.lists.empty()) != Status::Ok) {
                return Fail("cannot mark a report for printing");
            }
        }
    }
    return true;
}

// A line under the last year's lows: from the lowest close of its first half to the lowest of its second.
std::optional<drawings::Attribute> SupportLine(std::string_view symbol) {
    marketdb::Ticker stock(symbol, OpenMode::Read);
    if (stock.isBad()) return std::nullopt;
    const BusinessDay last = stock.GetLastDate();
    // The subtraction counts business days, holidays among them, so fewer bars than that may come
    // back.
    std::vector<marketdb::tagPriceData> bars = stock.ReadBars(last - kBarsPerYear, last);
    std::erase_if(bars, [](const marketdb::tagPriceData& bar) { return !(bar.close > 0); });
    // With at least 4 bars each half holds 2 or more, so the search below never dereferences the
    // end of an empty range. An odd count gives the later half the extra bar: 251 bars split into
    // 125 and 126.
    if (bars.size() < 4) return std::nullopt;
    const auto half = bars.begin() + static_cast<std::ptrdiff_t>(bars.size() / 2);
    const auto lowest = [](auto from, auto to) {
        // Compares the lows of the bars, not their closes; of equal lows the earliest bar wins.
        return *std::min_element(from, to, [](const auto& a, const auto& b) { return a.low < b.low; });
    };
    const marketdb::tagPriceData a = lowest(bars.begin(), half);
    const marketdb::tagPriceData b = lowest(half, bars.end());
    auto line = drawings::Attribute::Line({marketdb::ctbday(a.day), 0, a.low}, {marketdb::ctbday(b.day), 0, b.low});
    line.SetAutoExtend(true);
    return line;
}

// Looks only at the first rows of the file. A stock passed over still counts towards the limit, so
// no later one takes its place.
bool DrawTrendLines(const std::vector<Membership>& rows) {
    for (std::size_t i = 0; i < rows.size() && i < kTrendLineStocks; ++i) {
        drawings::TickerAttributes set(rows[i].stock);
        // A stock that has any drawing is left alone, which keeps a second run from adding the
        // line again.
        if (!set.IsEmpty()) continue;
        const auto line = SupportLine(rows[i].stock);
        if (!line) continue;
        set.AddAttribute(*line);
        set.SetChanged();
        if (const auto result = set.Write(); result != drawings::WriteResult::Written) {
            return Fail(
                fmt::format("cannot store the trend lines of {} ({})", rows[i].stock, static_cast<int>(result)));
        }
    }
    return true;
}

// Finds its work by the list's name, so MakeList must have run before.
bool ComputeComposites() {
    marketdb::CompGroup composites(nullptr, marketdb::CompMode::All);
    if (!composites.ComputeAList(kSampleListName)) return Fail("the composites could not be computed; see the log");
    return true;
}

// The stocks with an options file in the feed get that base and the options flag, as the import of option symbol
// files gives them, so that a download asks for their option lists.
bool GiveOptionBases(const platform::Path& directory) {
    const platform::Path options = directory / "feed" / "options";
    // A market without an options feed is complete as it is, so this counts as success.
    if (!platform::QOR_Access(options)) return true;
    for (const std::string& name : platform::FindFiles(options, "*.csv")) {
        // The file name without its extension is the ticker symbol: ABC.csv belongs to ABC.
        const std::string base = std::filesystem::path(name).stem().string();
        const auto ticker = marketdb::GetTicker(base, OpenMode::ReadWrite);
        // Asking for ReadWrite may still yield a ticker in Read mode, which could not take the
        // flag, so it is passed over like an unknown one.
        if (!ticker || ticker->GetMode() == OpenMode::Read || !ticker->CanHaveOptions()) continue;
        if (marketdb::SetBaseByUnderlying(base, base, kOptionMarket, 0) != marketdb::BaseStatus::Stored) {
            return Fail("the option base " + base + " could not be stored");
        }
        // Set only once the base is stored, so a failure above does not leave a newly set flag
        // without its base.
        ticker->SetOptions(true);
        ticker->SetChanged();
    }
    return true;
}

}  // namespace

bool FinishSampleHome(const platform::Path& directory) {
    if (!firststart::PrepareHome()) return Fail("the home could not be prepared");
    const auto rows = ReadMemberships(directory);
    if (!rows || rows->empty()) return Fail("no stocks in " + (directory / kGroupsFile).string() + ": run write first");
    // The order matters: the list must exist before the composites are computed from it. A failure
    // skips the later steps but does not undo the earlier ones.
    return MakeComposites(*rows, directory) && MakeList(*rows) && ChooseGroupList() && MarkReportsForPrinting() &&
           DrawTrendLines(*rows) && ComputeComposites() && GiveOptionBases(directory);
}

}  // namespace tickvane::sample
