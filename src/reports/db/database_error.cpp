/*
 * Turns a DatabaseError into the one message text used for database failures, and passes it to the
 * log with the caller's choice of showing it.
 */
#include "reports/db/database_error.h"

#include <fmt/printf.h>

namespace tickvane::reports::db {

namespace {

constexpr std::string_view kDaoErrorFormat = "%s Data Base Error.\n%s  (Error = %d).";
constexpr std::size_t kLongestLabel = 160;
constexpr std::string_view kCut = "...";

}  // namespace

std::string DaoErrorText(std::string_view label, const DatabaseError& error) {
    // The cut comes before the dots, so a label of 200 characters is shown as 160 plus "...", 163
    // in all; one of exactly 160 stays whole.
    std::string shown(label.substr(0, kLongestLabel));
    if (label.size() > kLongestLabel) shown += kCut;
    return fmt::sprintf(kDaoErrorFormat, shown, error.description, error.code);
}

void ReportDaoError(platform::Show show, std::string_view label, const DatabaseError& error) {
    platform::LogText(show, DaoErrorText(label, error));
}

}  // namespace tickvane::reports::db
