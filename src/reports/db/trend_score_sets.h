#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "marketdb/tickers/class_type.h"
#include "platform/log.h"
#include "reports/db/database_error.h"
#include "reports/db/database_files.h"
#include "reports/db/recordset_base.h"

namespace tickvane::indicators {
class IndicatorLibrary;
}

// The trend score constants: eight components per period, each with a weight for stocks, groups and sectors.
namespace tickvane::reports::db {

inline constexpr std::size_t kTrendComponents = 8;
using TrendSlots = std::array<short, kTrendComponents>;

struct TrendConstantsPage {
    std::vector<std::string> descriptions;
    TrendSlots high{};
    TrendSlots low{};
    TrendSlots defaultValue{};
    TrendSlots stock{};
    TrendSlots group{};
    TrendSlots sector{};
};

// The weights of one period, by component slot: a daily row fills slot ID, a weekly row slot ID - 8.
struct TrendWeights {
    TrendSlots stock{};
    TrendSlots group{};
    TrendSlots sector{};
};

// The constants for the next generation. Errors are always shown.
class CNewTrendScoreSet : public RecordsetBase {
public:
    // The period's first eight rows, in table order.
    [[nodiscard]] Status LoadConstants(Period period, TrendConstantsPage& page);
    // Writes the stock, group and sector values back into the same rows; the limits and defaults stay.
    [[nodiscard]] Status SaveConstants(Period period, const TrendSlots& stock, const TrendSlots& group,
                                       const TrendSlots& sector);

    // What a generation runs with; the set keeps them too, for ApplyTrendScoreConstants.
    [[nodiscard]] Status LoadPeriod(platform::Show show, Period period, TrendWeights& weights);
    [[nodiscard]] const TrendWeights& Weights() const { return weights_; }

    // Sets the loaded weights of the class (groups the group weights, sectors the sector weights, every other class
    // the stock weights) into the indicators that the trend score reads, and keeps the values they replace. A slot
    // that no row filled leaves its indicator alone. `library` must hold the indicators of the built-in table.
    void ApplyTrendScoreConstants(marketdb::ClassType type, indicators::IndicatorLibrary& library);
    // Puts back what the last apply for the class replaced; nothing when none was applied.
    void RestoreIndicatorParameters(marketdb::ClassType type, indicators::IndicatorLibrary& library);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }

private:
    enum class Weighting : std::size_t { Stock, Group, Sector };
    static Weighting WeightingOf(marketdb::ClassType type);
    [[nodiscard]] const TrendSlots& SlotsOf(Weighting weighting) const;

    TrendWeights weights_;
    std::array<std::optional<TrendSlots>, 3> saved_;
};

// The constants that the last generation used.
class CTrndScoreConSet : public RecordsetBase {
public:
    // One row for each constant that the folder's reports use: the description, then the stock and group weights
    // for stock folders, the group weight for group folders, the sector weight for sector folders.
    [[nodiscard]] Status FillConstantsList(platform::Show show, std::vector<std::vector<std::string>>& rows,
                                           int folder);

    // Stores what a generation of `period` ran with.
    [[nodiscard]] Status SaveWeights(platform::Show show, Period period, const TrendWeights& weights);

    [[nodiscard]] ReportFile GetDefaultDBName() const override { return ReportFile::Catalog; }
};

}  // namespace tickvane::reports::db
