/*
 * Keeps the dates of report generations in ReportDate, lists the dates on offer and stores the
 * chosen one. Each public method does its database work in a lambda handed to Run along with a
 * label for messages. Lookups in ReportDate read the whole table in rowid order and search it in
 * memory by set letter and period; writes go through InTransaction, so that related changes are
 * grouped.
 */
#include "reports/db/date_recordsets.h"

#include <array>
#include <optional>

#include "marketdb/calendar/date_text.h"
#include "reports/db/recordset.h"

namespace tickvane::reports::db {

namespace {

constexpr std::string_view kReportDateLabel = "[ReportDate]";

// The order must match the SELECT in ReportDates, and the index constants below must match both.
constexpr std::array<Column, 7> kDateColumns{{{"rowid", ColumnKind::Long},
                                              {"StartDate", ColumnKind::DateTime},
                                              {"EndDate", ColumnKind::DateTime},
                                              {"Date", ColumnKind::DateTime},
                                              {"Intraday", ColumnKind::Bool},
                                              {"Period", ColumnKind::Text},
                                              {"Database", ColumnKind::Text}}};
constexpr std::size_t kRowId = 0;
constexpr std::size_t kDate = 3;
constexpr std::size_t kIntraday = 4;
constexpr std::size_t kPeriod = 5;
constexpr std::size_t kLetter = 6;

// The order by rowid settles which row counts when several match: the one with the lowest rowid.
std::vector<Row> ReportDates(Database& database) {
    return ReadRows(database,
                    "SELECT rowid, StartDate, EndDate, Date, Intraday, Period, Database FROM ReportDate ORDER BY rowid",
                    kDateColumns);
}

std::string_view PeriodLetter(bool weekly) {
    return weekly ? "W" : "D";
}

bool Matches(const Row& row, bool weekly, std::string_view letter) {
    return AsText(row[kLetter]) == letter && AsText(row[kPeriod]) == PeriodLetter(weekly);
}

// The pointer leads into `rows` and is good only while that vector lives unchanged; null means no
// match.
const Row* FirstMatch(const std::vector<Row>& rows, bool weekly, std::string_view letter) {
    for (const Row& row : rows) {
        if (Matches(row, weekly, letter)) return &row;
    }
    return nullptr;
}

void WriteRun(Database& database, bool weekly, std::string_view letter, marketdb::CalendarDay date, bool intraday) {
    const std::vector<Row> rows = ReportDates(database);
    if (const Row* row = FirstMatch(rows, weekly, letter)) {
        // The rowid read above picks out exactly the row that was found, so a second row for the
        // same set and period stays as it is.
        const std::array<Value, 3> parameters{date, static_cast<std::int32_t>(intraday), (*row)[kRowId]};
        Execute(database, "UPDATE ReportDate SET Date = ?, Intraday = ? WHERE rowid = ?", parameters);
        return;
    }
    const std::array<Value, 4> parameters{date, static_cast<std::int32_t>(intraday), std::string(letter),
                                          std::string(PeriodLetter(weekly))};
    Execute(database, "INSERT INTO ReportDate (Date, Intraday, Database, Period) VALUES (?, ?, ?, ?)", parameters);
}

struct SetOfFolder {
    std::string_view letter;
    std::optional<bool> weekly;  // none: either period
};

// Folders below 1008 settle the set alone: 1005 gives "G" weekly. Folder 1008 holds reports of
// several sets, so there the code decides: 23 gives "T" weekly, and an unlisted code gives none.
std::optional<SetOfFolder> SetOf(int folder, int code) {
    switch (folder) {
        case 1000:
            return SetOfFolder{"S", false};
        case 1001:
        case 1002:
            return SetOfFolder{"G", false};
        case 1003:
            return SetOfFolder{"M", false};
        case 1004:
            return SetOfFolder{"S", true};
        case 1005:
        case 1006:
            return SetOfFolder{"G", true};
        case 1007:
            return SetOfFolder{"M", true};
        case 1008:
            if (code == 14) return SetOfFolder{"T", false};
            if (code == 23) return SetOfFolder{"T", true};
            // Without a period the search takes the first "L" row, whether it says "D" or "W".
            if (code == 11 || code == 28) return SetOfFolder{"L", std::nullopt};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The case of `letter` carries the period, capital for daily and small for weekly. The table
// itself stores capitals in both cases, with the period in its own column.
struct Purge {
    char letter;
    std::string_view statement;
};

constexpr std::array kPurges{
    Purge{'S', "DELETE FROM REPORTDATE WHERE Database = 'S' And Period = 'D'"},
    Purge{'G', "DELETE FROM REPORTDATE WHERE Database = 'G' And Period = 'D'"},
    Purge{'M', "DELETE FROM REPORTDATE WHERE Database = 'M' And Period = 'D'"},
    Purge{'s', "DELETE FROM REPORTDATE WHERE Database = 'S' And Period = 'W'"},
    Purge{'g', "DELETE FROM REPORTDATE WHERE Database = 'G' And Period = 'W'"},
    Purge{'m', "DELETE FROM REPORTDATE WHERE Database = 'M' And Period = 'W'"},
};

}  // namespace

Status CRptDateSet::RecordRun(platform::Show show, bool weekly, std::string_view letter, marketdb::CalendarDay date,
                              bool intraday, bool alsoTrendline) {
    return Run(show, kReportDateLabel, [&] {
        Database& database = Target();
        // One transaction covers both sets, so the "T" row is not dated apart from the run it
        // belongs to.
        InTransaction(database, [&] {
            WriteRun(database, weekly, letter, date, intraday);
            if (alsoTrendline) WriteRun(database, weekly, "T", date, intraday);
        });
    });
}

bool CRptDateSet::IsRunDue(platform::Show show, bool weekly, std::string_view letter, marketdb::CalendarDay date) {
    // Only a row that was found can change this, so a missing row and a failed read both leave the
    // run due.
    bool due = true;
    (void)Run(show, kReportDateLabel, [&] {
        const std::vector<Row> rows = ReportDates(Target());
        if (const Row* row = FirstMatch(rows, weekly, letter)) {
            // The values are compared whole, kind included, so an empty date differs from a day
            // and makes the run due. A row with the right date is still due if it was made from
            // intraday data.
            due = (*row)[kDate] != Value{date} || AsInt((*row)[kIntraday]) != 0;
        }
    });
    return due;
}

Status CRptDateSet::PurgePeriods(platform::Show show, bool daily, bool weekly) {
    return Run(show, kReportDateLabel, [&] {
        Database& database = Target();
        InTransaction(database, [&] {
            // The market log's set "L" is spared here only; the weekly purge has no such
            // exception.
            if (daily) Execute(database, "DELETE FROM REPORTDATE WHERE Database <> 'L' And Period = 'D'");
            if (weekly) Execute(database, "DELETE FROM REPORTDATE WHERE Period = 'W'");
        });
    });
}

Status CRptDateSet::PurgeLetters(platform::Show show, std::string_view letters) {
    return Run(show, kReportDateLabel, [&] {
        Database& database = Target();
        InTransaction(database, [&] {
            // "Sg" deletes the daily rows of S and the weekly rows of G. A repeated letter does no
            // harm, as its second delete finds nothing.
            for (const char letter : letters) {
                for (const Purge& purge : kPurges) {
                    if (purge.letter == letter) Execute(database, purge.statement);
                }
            }
        });
    });
}

Status CRptDateSet::GetReportDate(platform::Show show, int folder, int code, std::string& text) {
    // Cleared before the read, so a failure or a missing row does not leave the caller's old text
    // standing.
    text.clear();
    return Run(show, kReportDateLabel, [&] {
        const std::optional<SetOfFolder> set = SetOf(folder, code);
        // A folder or code without a set is no error: the work ends here and the text stays empty.
        if (!set) return;
        for (const Row& row : ReportDates(Target())) {
            if (AsText(row[kLetter]) != set->letter) continue;
            // The period is compared only when the set names one.
            if (set->weekly && AsText(row[kPeriod]) != PeriodLetter(*set->weekly)) continue;
            text = VariantToText(row[kDate], 0);
            return;
        }
    });
}

Status CRptDateSet::GetMarketLogDate(platform::Show show, std::string& text) {
    // This pair leads SetOf to the set "L" in either period.
    return GetReportDate(show, 1008, 11, text);
}

Status CSelectDatesSet::FillDateList(platform::Show show, std::vector<std::string>& dates, int code) {
    static constexpr std::array<Column, 1> kColumns{{{"Date", ColumnKind::DateTime}}};
    // The name serves both as the query to read and as the label in an error message.
    const std::string_view query = code == 11 ? "MarketDates" : "RotationDates";
    return Run(show, query, [&] {
        for (const Row& row : ReadRows(Target(), SelectFromQuery(query), kColumns)) {
            // Dates are added behind whatever the list already holds, in the order the query gives
            // them; a caller who wants a fresh list clears it first.
            dates.push_back(VariantToText(row[0], 0));
        }
    });
}

Status CSelectedDate::StoreDate(platform::Show show, std::string_view text) {
    return StoreDay(show, marketdb::str2jdate(text));
}

Status CSelectedDate::StoreDay(platform::Show show, marketdb::CalendarDay day) {
    return Run(show, "SelectDate", [&] {
        Database& database = Target();
        const std::array<Value, 1> parameters{day};
        // Deleting before inserting keeps the table at one row. Both belong to one transaction, so
        // that a failed insert does not lose the former date.
        InTransaction(database, [&] {
            Execute(database, "DELETE FROM SelectDate");
            Execute(database, "INSERT INTO SelectDate (Date) VALUES (?)", parameters);
        });
    });
}

}  // namespace tickvane::reports::db
