/*
 * Moves the trend score weights between the constants tables, an edit page and the indicator
 * library. CNewTrendScoreSet loads the weights of a period and lends them to the library: applying
 * swaps them into the indicators' parameters, and restoring puts the old ones back.
 * CTrndScoreConSet writes weights into TrendScoreConstants and lists that table as text. Shared
 * helpers filter rows by period and turn a row's ID into a slot, the index at which weights and
 * indicators meet.
 */
#include "reports/db/trend_score_sets.h"

#include <stdexcept>

#include "indicators/indicator_library.h"
#include "reports/db/recordset.h"

namespace tickvane::reports::db {

namespace {

constexpr std::array<Column, 9> kTrendColumns{{{"ID", ColumnKind::Short},
                                               {"Period", ColumnKind::Text},
                                               {"Description", ColumnKind::Text},
                                               {"High", ColumnKind::Short},
                                               {"Low", ColumnKind::Short},
                                               {"Default", ColumnKind::Short},
                                               {"StockValue", ColumnKind::Short},
                                               {"GroupValue", ColumnKind::Short},
                                               {"SectorValue", ColumnKind::Short}}};
// Row indexes, in the order of kTrendColumns; a column added or moved there has to move here too.
enum TrendField : std::size_t { kId, kPeriod, kDescription, kHigh, kLow, kDefault, kStock, kGroup, kSector };

constexpr int kWeeklyFirstId = 8;

// Gives the period's rows in ID order, as ID is the table's rowid, and stops at kTrendComponents
// of them so that callers can index slot arrays by position.
std::vector<Row> TrendRows(Database& database, std::string_view table, Period period) {
    std::vector<Row> rows;
    const std::string_view letter = period == Period::Daily ? "D" : "W";
    for (Row& row : ReadRows(database, SelectAll(kTrendColumns, table) + " ORDER BY rowid", kTrendColumns)) {
        if (AsText(row[kPeriod]) != letter) continue;
        rows.push_back(std::move(row));
        if (rows.size() == kTrendComponents) break;
    }
    return rows;
}

short ShortOf(const Value& value) {
    return static_cast<short>(AsInt(value));
}

void WriteValues(Database& database, std::string_view table, const std::vector<Row>& rows,
                 const std::function<std::array<short, 3>(std::size_t index, const Row&)>& valuesOf) {
    // The table name is formatted in because SQL cannot bind it as a parameter; the callers pass
    // literals. The values are bound in the order of the question marks.
    const std::string update =
        fmt::format("UPDATE {} SET StockValue = ?, GroupValue = ?, SectorValue = ? WHERE ID = ?", table);
    InTransaction(database, [&] {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto values = valuesOf(i, rows[i]);
            const std::array<Value, 4> parameters{std::int16_t{values[0]}, std::int16_t{values[1]},
                                                  std::int16_t{values[2]}, rows[i][kId]};
            Execute(database, update, parameters);
        }
    });
}

// The ID names the slot: daily ID 2 and weekly ID 10 both give slot 2. An ID outside the period's
// range gives kTrendComponents, one past the last slot, which callers must test before indexing.
std::size_t SlotOf(const Row& row, Period period) {
    const int slot = AsInt(row[kId]) - (period == Period::Weekly ? kWeeklyFirstId : 0);
    return slot >= 0 && slot < static_cast<int>(kTrendComponents) ? static_cast<std::size_t>(slot) : kTrendComponents;
}

// Where the trend score reads each slot: the MACD's three parameters, then the first parameter of five indicators.
struct SlotTarget {
    int indicator;
    std::size_t block;
};
// Entry n belongs to slot n, so this order has to match the order of the IDs in the constants
// tables.
constexpr std::array<SlotTarget, kTrendComponents> kSlotTargets{{
    {14, 0},
    {14, 1},
    {14, 2},
    {30, 0},
    {8, 0},
    {21, 0},
    {23, 0},
    {7, 0},
}};

indicators::Indicator& IndicatorOf(indicators::IndicatorLibrary& library, int number) {
    indicators::Indicator* indicator = library.GetIndicator(indicators::IndNumber(number));
    if (indicator == nullptr) throw std::logic_error(fmt::format("The indicator library lacks indicator {}.", number));
    return *indicator;
}

// Sets the slots that hold a value into their indicators, and gives what each indicator held before.
TrendSlots ExchangeSlots(indicators::IndicatorLibrary& library, const TrendSlots& slots) {
    TrendSlots previous{};
    for (std::size_t slot = 0; slot < kTrendComponents; ++slot) {
        indicators::Indicator& indicator = IndicatorOf(library, kSlotTargets[slot].indicator);
        // Fetched anew for each slot, because slots 0 to 2 share indicator 14: blocks taken before
        // the loop would put back the values that an earlier slot had just replaced.
        indicators::ParameterBlocks blocks = indicator.GetParameters();
        auto& block = blocks[kSlotTargets[slot].block];
        previous[slot] = static_cast<short>(block.value);
        // Zero or less leaves the indicator's own value in place: with 12, 0, 9 in the first
        // slots, the second MACD block stays as it was. The old value is recorded above even so.
        if (slots[slot] <= 0) continue;
        block.value = slots[slot];
        indicator.SetParameters(blocks);
    }
    return previous;
}

}  // namespace

CNewTrendScoreSet::Weighting CNewTrendScoreSet::WeightingOf(marketdb::ClassType type) {
    if (type == marketdb::ClassType::Group) return Weighting::Group;
    if (type == marketdb::ClassType::Sector) return Weighting::Sector;
    return Weighting::Stock;
}

const TrendSlots& CNewTrendScoreSet::SlotsOf(Weighting weighting) const {
    switch (weighting) {
        case Weighting::Group:
            return weights_.group;
        case Weighting::Sector:
            return weights_.sector;
        case Weighting::Stock:
            break;
    }
    return weights_.stock;
}

// Uses the weights that LoadPeriod left, so that call comes first. One set of old values is kept
// for each weighting; a second call for the same weighting before RestoreIndicatorParameters would
// save the constants just set in place of the library's earlier values.
void CNewTrendScoreSet::ApplyTrendScoreConstants(marketdb::ClassType type, indicators::IndicatorLibrary& library) {
    const Weighting weighting = WeightingOf(type);
    saved_[static_cast<std::size_t>(weighting)] = ExchangeSlots(library, SlotsOf(weighting));
}

void CNewTrendScoreSet::RestoreIndicatorParameters(marketdb::ClassType type, indicators::IndicatorLibrary& library) {
    const auto& saved = saved_[static_cast<std::size_t>(WeightingOf(type))];
    // Without an earlier ApplyTrendScoreConstants for this weighting there is nothing to put back.
    if (saved) (void)ExchangeSlots(library, *saved);
}

Status CNewTrendScoreSet::LoadConstants(Period period, TrendConstantsPage& page) {
    return Run(platform::Show::Yes, "[NewTrendScoreConstants]", [&] {
        const auto rows = TrendRows(Target(), "NewTrendScoreConstants", period);
        // Row i fills entry i, by position and not by ID; SaveConstants walks the rows in the same
        // order, so entry i goes back to row i. Descriptions are appended, so the page has to
        // arrive without any.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            page.descriptions.push_back(AsText(rows[i][kDescription]));
            page.high[i] = ShortOf(rows[i][kHigh]);
            page.low[i] = ShortOf(rows[i][kLow]);
            page.defaultValue[i] = ShortOf(rows[i][kDefault]);
            page.stock[i] = ShortOf(rows[i][kStock]);
            page.group[i] = ShortOf(rows[i][kGroup]);
            page.sector[i] = ShortOf(rows[i][kSector]);
        }
    });
}

Status CNewTrendScoreSet::SaveConstants(Period period, const TrendSlots& stock, const TrendSlots& group,
                                        const TrendSlots& sector) {
    return Run(platform::Show::Yes, "[NewTrendScoreConstants]", [&] {
        Database& database = Target();
        const auto rows = TrendRows(database, "NewTrendScoreConstants", period);
        WriteValues(database, "NewTrendScoreConstants", rows, [&](std::size_t i, const Row&) {
            return std::array<short, 3>{stock[i], group[i], sector[i]};
        });
    });
}

Status CNewTrendScoreSet::LoadPeriod(platform::Show show, Period period, TrendWeights& weights) {
    const Status status = Run(show, "[NewTrendScoreConstants]", [&] {
        for (const Row& row : TrendRows(Target(), "NewTrendScoreConstants", period)) {
            const std::size_t slot = SlotOf(row, period);
            // A row whose ID has no slot is passed over; slots without a row keep what the caller
            // put in weights.
            if (slot >= kTrendComponents) continue;
            weights.stock[slot] = ShortOf(row[kStock]);
            weights.group[slot] = ShortOf(row[kGroup]);
            weights.sector[slot] = ShortOf(row[kSector]);
        }
    });
    // Copied whatever the status, so ApplyTrendScoreConstants works with the same weights that the
    // caller receives.
    weights_ = weights;
    return status;
}

Status CTrndScoreConSet::FillConstantsList(platform::Show show, std::vector<std::vector<std::string>>& rows,
                                           int folder) {
    struct Listing {
        int folder;
        Period period;
        std::vector<TrendField> values;
    };
    // The folder picks the period and the value columns: 1000 gives daily rows of description,
    // stock and group value, 1001 daily rows of description and group value.
    const std::array listings{
        Listing{1000, Period::Daily, {kStock, kGroup}}, Listing{1004, Period::Weekly, {kStock, kGroup}},
        Listing{1001, Period::Daily, {kGroup}},         Listing{1005, Period::Weekly, {kGroup}},
        Listing{1002, Period::Daily, {kSector}},        Listing{1006, Period::Weekly, {kSector}},
    };
    const auto listing = std::ranges::find(listings, folder, &Listing::folder);
    // A folder not listed above is no error: rows stays as it was and no query runs.
    if (listing == listings.end()) return Status::Ok;
    return Run(show, "[TrendScoreConstants]", [&] {
        const std::string_view letter = listing->period == Period::Daily ? "D" : "W";
        for (const Row& row :
             ReadRows(Target(), SelectAll(kTrendColumns, "TrendScoreConstants") + " ORDER BY rowid", kTrendColumns)) {
            if (AsText(row[kPeriod]) != letter) continue;
            std::vector<std::string> cells{AsText(row[kDescription])};
            for (const TrendField field : listing->values) cells.push_back(fmt::format("{}", AsInt(row[field])));
            rows.push_back(std::move(cells));
        }
    });
}

Status CTrndScoreConSet::SaveWeights(platform::Show show, Period period, const TrendWeights& weights) {
    return Run(show, "[TrendScoreConstants]", [&] {
        Database& database = Target();
        std::vector<Row> rows;
        for (Row& row : TrendRows(database, "TrendScoreConstants", period)) {
            // Rows without a slot are dropped here, so the index taken from SlotOf below stays
            // inside the weight arrays. Weekly ID 9, for example, takes entry 1 of each array.
            if (SlotOf(row, period) < kTrendComponents) rows.push_back(std::move(row));
        }
        WriteValues(database, "TrendScoreConstants", rows, [&](std::size_t, const Row& row) {
            const std::size_t slot = SlotOf(row, period);
            return std::array<short, 3>{weights.stock[slot], weights.group[slot], weights.sector[slot]};
        });
    });
}

}  // namespace tickvane::reports::db
