/*
 * Assembles the criteria block as parallel lists of labels and values, gathered from the catalogue
 * database. BuildCriteriaText puts a heading into a column first, and the helpers then append what
 * they can read, so a failed read shortens the block but leaves its headings. Labels and values
 * are paired by index, which is why each label is pushed together with a value, blank if need be.
 * The report code chooses the criteria, while the folder chooses the selection settings and the
 * trend constants.
 */
#include "reports/print/criteria_text.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "reports/db/catalogue.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/trend_score_sets.h"

namespace tickvane::reports::print {
namespace {

using db::Folder;

using db::IsMutualFolder;
using db::IsStockFolder;
using db::PeriodOfFolder;

// Reports with these two codes take their criteria from the next generation's set in AddCriteria,
// not from the last run's.
constexpr int kDailyRating = 25;
constexpr int kWeeklyRating = 41;

// The test compares numbers, so it depends on the enumerators between the stock and the sector
// folder of each period being the trend folders.
bool IsTrendFolder(int folder) {
    return (folder >= static_cast<int>(Folder::DailyStock) && folder <= static_cast<int>(Folder::DailySector)) ||
           (folder >= static_cast<int>(Folder::WeeklyStock) && folder <= static_cast<int>(Folder::WeeklySector));
}

// A constant as the block shows it: four places, blank when it has no value.
std::string ConstantText(const std::string& shown) {
    // The whole text must be one integer: "12" becomes "  12", while an empty text, "12a" and
    // "1.5" all come out blank.
    int value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc() || end != shown.data() + shown.size()) return {};
    return fmt::format("{:4d}", value);
}

// The criteria that made the report, after the label line that `labels` already holds.
void AddCriteria(db::CRptDatabases& databases, int code, int folder, std::vector<std::string>& labels,
                 std::vector<std::string>& values) {
    const platform::Show show = databases.GetShowErrors();
    if (code == kDailyRating || code == kWeeklyRating) {
        db::CRptCriteriaSet next;
        next.SetDatabase(databases.GetCatalogDb());
        std::vector<std::string> descriptions;
        std::vector<std::string> texts;
        if (next.GetCriteriaText(show, descriptions, texts, code, folder) != db::Status::Ok) return;
        // Entry 0 is passed over because the caller has already put a heading line in the list.
        // The double bound stops at the shorter of the two lists, so labels and values stay
        // paired.
        for (std::size_t i = 1; i < descriptions.size() && i < texts.size(); ++i) {
            labels.push_back(descriptions[i]);
            values.push_back(texts[i]);
        }
        return;
    }
    db::CCurrentCriteriaSet last;
    last.SetDatabase(databases.GetCatalogDb());
    std::vector<db::CriteriaListRow> rows;
    if (last.FillCriteriaList(show, rows, code, folder) != db::Status::Ok) return;
    for (const db::CriteriaListRow& row : rows) {
        labels.push_back(row.description);
        values.push_back(ConstantText(row.value));
    }
}

void AddSelection(db::CRptDatabases& databases, int folder, CriteriaText& text) {
    db::CGlobalSet global;
    global.SetDatabase(databases.GetCatalogDb());
    db::GlobalCriteria row;
    // The settings are stored per period, so the folder is first reduced to its period. Without a
    // row the block has no selection lines at all.
    if (global.LoadRow(databases.GetShowErrors(), PeriodOfFolder(folder), row) != db::Status::Ok) return;
    const auto add = [](std::vector<std::string>& labels, std::vector<std::string>& values, std::string label,
                        std::string value) {
        labels.push_back(std::move(label));
        values.push_back(std::move(value));
    };
    if (IsTrendFolder(folder)) {
        // A pair of single spaces makes an empty line between the criteria above and the selection
        // settings.
        add(text.leftLabels, text.leftValues, " ", " ");
        if (IsStockFolder(folder)) {
            add(text.leftLabels, text.leftValues, "Selected from", row.stockList);
            // The cast drops the fraction, so a limit of 12.75 prints as 12.
            add(text.leftLabels, text.leftValues, "Price <= ", fmt::format("{}", static_cast<int>(row.priceCeiling)));
            add(text.leftLabels, text.leftValues, "Price >= ", fmt::format("{}", static_cast<int>(row.priceFloor)));
            add(text.leftLabels, text.leftValues, "Volume >=", fmt::format("{}", row.volume));
        }
        add(text.leftLabels, text.leftValues, "%Chg Period", fmt::format("{}", row.percentChg));
    } else if (IsMutualFolder(folder)) {
        // Mutual folders write to the right column, where trend folders have their constants; a
        // folder takes only one of these two branches.
        add(text.rightLabels, text.rightValues, "Using", row.mutualList);
        if (folder == static_cast<int>(Folder::WeeklyMutual)) {
            add(text.rightLabels, text.rightValues, "RS Index", row.secIndex);
        }
        add(text.rightLabels, text.rightValues, "%Chg Period", fmt::format("{}", row.percentChg));
    }
}

void AddTrendConstants(db::CRptDatabases& databases, int folder, CriteriaText& text) {
    // Set before the table is read, because the heading below and the column width used in
    // painting depend on it even when no constants follow.
    text.twoTrendColumns = IsStockFolder(folder);
    text.rightLabels.emplace_back("Trend Score Constants");
    text.rightValues.emplace_back(text.twoTrendColumns ? "Stk     Grp" : "");
    db::CTrndScoreConSet constants;
    constants.SetDatabase(databases.GetCatalogDb());
    std::vector<std::vector<std::string>> rows;
    if (constants.FillConstantsList(databases.GetShowErrors(), rows, folder) != db::Status::Ok) return;
    const auto number = [](const std::string& shown, int width) {
        // The result of the parse is ignored on purpose: from_chars leaves the value alone on
        // failure, so an unreadable constant prints as 0, unlike the blank of ConstantText.
        int value = 0;
        (void)std::from_chars(shown.data(), shown.data() + shown.size(), value);
        return fmt::format("{:{}d}", value, width);
    };
    for (const auto& row : rows) {
        if (row.size() < 2) continue;
        text.rightLabels.push_back(row[0]);
        std::string value = number(row[1], 3);
        // Widths 3 and 8 add up to the 11 letters of the "Stk     Grp" heading, so the numbers end
        // under its words: 12 and 7 give " 12       7".
        if (text.twoTrendColumns && row.size() > 2) value += number(row[2], 8);
        text.rightValues.push_back(std::move(value));
    }
}

}  // namespace

int CriteriaText::Lines() const {
    // The extra line is there even for an empty block, so callers test Empty() before they reserve
    // space.
    return static_cast<int>(std::max(leftLabels.size(), rightLabels.size())) + 1;
}

bool PrintsCriteria(int code) {
    return code != db::kSectorRotationCode;
}

CriteriaText BuildCriteriaText(db::CRptDatabases& databases, int code, int folder) {
    CriteriaText text;
    if (!PrintsCriteria(code)) return text;
    // From here on the block is not empty, even if none of the tables below can be read.
    text.leftLabels.emplace_back(code == db::kMarketLogCode ? "Market Constants" : "Criteria");
    text.leftValues.emplace_back();
    AddCriteria(databases, code, folder, text.leftLabels, text.leftValues);
    if (code == db::kMarketLogCode) {
        text.rightLabels.emplace_back("Access Constants");
        text.rightValues.emplace_back();
        AddCriteria(databases, db::kAccessConstantsCode, folder, text.rightLabels, text.rightValues);
    }
    // The trend constants go in after the selection settings, and only for trend folders.
    AddSelection(databases, folder, text);
    if (IsTrendFolder(folder)) AddTrendConstants(databases, folder, text);
    return text;
}

}  // namespace tickvane::reports::print
