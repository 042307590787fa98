#pragma once

#include <string_view>

#include "platform/log.h"
#include "reports/db/database.h"

namespace tickvane::reports::db {

// The status of every database operation of the report programs.
enum class [[nodiscard]] Status : short{Ok = 0, Failed = 1};

// Logs message 35 with `label` (a database's label, a table or query name, or an SQL text) and, with Show::Yes,
// shows it too. Long labels are cut, so that the message keeps the engine's words.
void ReportDaoError(platform::Show show, std::string_view label, const DatabaseError& error);

// The message 35 text, as it is logged and shown.
[[nodiscard]] std::string DaoErrorText(std::string_view label, const DatabaseError& error);

}  // namespace tickvane::reports::db
