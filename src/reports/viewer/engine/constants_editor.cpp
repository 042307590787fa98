/*
 * Holds a report's constants in memory between loading and saving, so edits and resets reach the
 * catalogue only through Save. For the market log, two sets share one list, and the count of the
 * report's own constants, noted at load, lets Save part them again.
 */
#include "reports/viewer/engine/constants_editor.h"

#include "reports/db/catalogue.h"

namespace tickvane::reports::viewer {

bool ConstantsEditor::Load(db::CRptDatabases& databases, int code, int folder) {
    code_ = code;
    folder_ = folder;
    descriptions_.clear();
    values_.clear();
    db::CRptCriteriaSet criteria;
    criteria.SetDatabase(databases.GetCatalogDb());
    int last = -1;
    const platform::Show show = databases.GetShowErrors();
    const bool loaded = criteria.LoadConstants(show, descriptions_, code, folder, values_, last) == db::Status::Ok;
    // Keeps both lists the same length, so one index names a constant and its description.
    values_.resize(descriptions_.size());
    ownCount_ = values_.size();
    if (loaded && code == db::kMarketLogCode) {
        // The access constants follow the market log's own, from their fixed first index on.
        std::vector<std::string> access;
        // Works on a copy, so a failed load of the access constants leaves the log's own values as
        // they were. With 12 own constants, entries 12 to 16 are filler up to the first access
        // index, 17.
        std::vector<db::CriterionLimits> accessValues(values_);
        accessValues.resize(db::kAccessConstantsFirstIndex);
        if (criteria.LoadConstants(show, access, db::kAccessConstantsCode, folder, accessValues, last) ==
            db::Status::Ok) {
            values_ = accessValues;
            descriptions_.resize(db::kAccessConstantsFirstIndex);
            descriptions_.insert(descriptions_.end(), access.begin(), access.end());
            values_.resize(descriptions_.size());
        }
    }
    return loaded && !values_.empty();
}

bool ConstantsEditor::Set(std::size_t index, int value) {
    if (index >= values_.size()) return false;
    db::CriterionLimits& entry = values_[index];
    if (value > entry.high || value < entry.low) return false;
    // The limits are checked on the full int first, so the narrowing can't turn an outsized value
    // into one that seems to fit.
    entry.constant = static_cast<short>(value);
    return true;
}

void ConstantsEditor::ResetDefaults() {
    for (db::CriterionLimits& entry : values_) entry.constant = entry.defaultValue;
}

bool ConstantsEditor::Save(db::CRptDatabases& databases) const {
    if (values_.empty()) return true;
    db::CRptCriteriaSet criteria;
    criteria.SetDatabase(databases.GetCatalogDb());
    const platform::Show show = databases.GetShowErrors();
    // Both sets are written from their own first index on, the access constants from index 17.
    std::vector<short> constants;
    for (const db::CriterionLimits& entry : values_) constants.push_back(entry.constant);
    // Only the report's own constants go here; the filler and the access constants behind them
    // stay out.
    bool saved = criteria.SaveConstants(show, code_, folder_, std::span(constants).first(ownCount_)) == db::Status::Ok;
    if (code_ == db::kMarketLogCode && values_.size() > db::kAccessConstantsFirstIndex) {
        // The call stands before `&& saved`, so the access constants are written even when the
        // first save failed.
        saved = criteria.SaveConstants(show, db::kAccessConstantsCode, folder_, constants) == db::Status::Ok && saved;
    }
    return saved;
}

}  // namespace tickvane::reports::viewer
