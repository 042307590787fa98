#pragma once

#include <string>
#include <vector>

#include "reports/db/criteria_recordsets.h"
#include "reports/db/report_databases.h"

// The constants of one report for the next generation, as its property page edits them: the market log's own
// criteria followed by the access constants. What the page loaded counts, not the stored values, so a constant
// that holds no value yet edits like any other.
namespace tickvane::reports::viewer {

class ConstantsEditor {
public:
    // Loads the criteria of `code` in `folder`; false when none could be read.
    bool Load(db::CRptDatabases& databases, int code, int folder);

    [[nodiscard]] const std::vector<std::string>& Descriptions() const { return descriptions_; }
    [[nodiscard]] std::size_t Count() const { return values_.size(); }
    [[nodiscard]] const db::CriterionLimits& At(std::size_t index) const { return values_[index]; }

    // Takes `value` when it lies within the limits (equal to one counts) and gives true; otherwise keeps the
    // constant and gives false.
    [[nodiscard]] bool Set(std::size_t index, int value);
    void ResetDefaults();

    // Writes the constants back: the report's, and for the market log the access constants too.
    [[nodiscard]] bool Save(db::CRptDatabases& databases) const;

private:
    int code_ = 0;
    int folder_ = 0;
    std::size_t ownCount_ = 0;
    std::vector<std::string> descriptions_;
    std::vector<db::CriterionLimits> values_;
};

}  // namespace tickvane::reports::viewer
