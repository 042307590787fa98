/*
 * Prints the lists marked in the catalogue, one job per list. PrintMarkedReports reads the print
 * options once, walks the folders and passes each entry to PrintOne, which sets the period, loads
 * the report, lays out its pages and sends them off. A failed list or folder is remembered while
 * the run goes on; a confirmed cancel ends it at once.
 */
#include "reports/generator/app/report_printer.h"

#include <optional>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "reports/db/catalogue.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/report_loader.h"
#include "reports/generator/engine/print_plan.h"
#include "reports/print/printed_report_builder.h"
#include "shared/printing/unattended_print.h"

namespace tickvane::reports::generator {

namespace {

constexpr std::string_view kProgram = "gazette";

// The market log and the sector rotation show the day of the last market log.
std::optional<marketdb::CalendarDay> MarketLogDay(GenerationContext& context) {
    // A date that cannot be read, is empty or does not parse gives no day, and PrintOne then loads
    // the report without one.
    db::CRptDateSet dates;
    dates.SetDatabase(context.CatalogDb());
    std::string text;
    if (dates.GetMarketLogDate(context.Show(), text) != db::Status::Ok || text.empty()) return std::nullopt;
    const auto day = marketdb::ParseDate(text);
    if (!day) return std::nullopt;
    // The day is stored as the selected date before PrintOne loads the report. The status is
    // dropped on purpose: the day is returned even if storing it fails.
    db::CSelectedDate selected;
    selected.SetDatabase(context.MarketLogDb());
    (void)selected.StoreDay(context.Show(), *day);
    return day;
}

bool PrintOne(GenerationContext& context, const db::PrintEntry& entry, int folder, bool weekly,
              const print::GlobalPrintOptions& options) {
    context.SetPeriod(PeriodOfPrintedReport(folder, entry.code, weekly));
    context.Progress().SetLine2(entry.name);
    const auto day = db::ReadsMarketLog(entry.code) ? MarketLogDay(context) : std::nullopt;
    // Only 2 means the lower list; any other number is taken as the upper one.
    const db::ListChoice list = entry.list == 2 ? db::ListChoice::Lower : db::ListChoice::Upper;
    const db::LoadedReport report = db::LoadReport(context.Databases(), entry.code, list, day);
    print::ReportPages pages(print::BuildPrintedReport(context.Databases(), report, folder, list,
                                                       print::ChoiceForReport(options, entry.pages)));

    // Without a printer the report becomes a PDF in the home, and the log says where.
    const shared::PrintOutcome outcome = shared::PrintUnattended(kProgram, entry.name, pages, context.Progress(),
                                                                 PrintedFileStem(folder, entry.name, list));
    if (outcome.result == shared::PrintResult::Failed) {
        platform::LogMessage(context.Show(), "%s was not printed: %s", entry.name, outcome.error);
        return false;
    }
    // Any result other than Printed makes the whole run report failure, but only Failed leaves a
    // line in the log.
    return outcome.result == shared::PrintResult::Printed;
}

}  // namespace

// A folder outside the printable range is left out of the name, so FolderName is asked only about
// folders within it: such a list becomes "Price Change, Short - Lower".
std::string PrintedFileStem(int folder, std::string_view reportName, db::ListChoice list) {
    const std::string_view listName = list == db::ListChoice::Lower ? "Lower" : "Upper";
    if (folder < kFirstPrintFolder || folder > kSummaryPrintFolder) return fmt::format("{} - {}", reportName, listName);
    return fmt::format("{} - {} - {}", db::FolderName(folder), reportName, listName);
}

db::Status PrintMarkedReports(GenerationContext& context, bool weekly) {
    context.Progress().SetLine2("Initializing...");
    const print::GlobalPrintOptions options = print::ReadGlobalPrintOptions(context.Databases());
    bool ok = true;
    for (int folder = kFirstPrintFolder; folder <= kSummaryPrintFolder; ++folder) {
        if (!PrintsFolder(folder, weekly)) continue;
        db::CReportsByType catalogue;
        catalogue.SetDatabase(context.CatalogDb());
        std::vector<db::PrintEntry> entries;
        if (catalogue.GetPrintList(context.Show(), folder, entries) != db::Status::Ok) {
            ok = false;
            continue;
        }
        for (const auto& entry : entries) {
            // Cancelling is checked between jobs, so a list that has started is finished first.
            if (context.CheckCancel(kPrintCancelPrompt)) return db::Status::Failed;
            // PrintOne must stand before the &&. With ok first, one failure would short-circuit
            // the expression and no later list would be printed.
            ok = PrintOne(context, entry, folder, weekly, options) && ok;
        }
    }
    context.Databases().CloseReportDb();
    return ok ? db::Status::Ok : db::Status::Failed;
}

}  // namespace tickvane::reports::generator
