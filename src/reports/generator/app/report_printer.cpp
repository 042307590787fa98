#include "reports/generator/app/report_printer.h"

#include <QPrinter>
#include <optional>

#include "marketdb/calendar/date_text.h"
#include "reports/db/catalogue_recordsets.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/market_log_recordsets.h"
#include "reports/db/report_loader.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/print_plan.h"
#include "reports/print/criteria_text.h"
#include "reports/print/report_pages.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/print_job.h"

namespace tickvane::reports::generator {

namespace {

constexpr int kMarketLog = 11;
constexpr int kSectorRotation = 28;

struct PrintChoices {
    bool criteria = false;
    int globalPages = 0;
    bool globalOverride = false;
};

PrintChoices ReadPrintChoices(GenerationContext& context) {
    db::CNewGlobalSet set;
    set.SetDatabase(context.CatalogDb());
    int criteria = 0;
    int pages = 0;
    int override = 0;
    if (set.GetPrintOptions(context.Show(), criteria, pages, override) != db::Status::Ok) return {};
    return {.criteria = criteria != 0, .globalPages = pages, .globalOverride = override != 0};
}

// The market log and the sector rotation show the day of the last market log.
std::optional<marketdb::CalendarDay> MarketLogDay(GenerationContext& context) {
    db::CRptDateSet dates;
    dates.SetDatabase(context.CatalogDb());
    std::string text;
    if (dates.GetMarketLogDate(context.Show(), text) != db::Status::Ok || text.empty()) return std::nullopt;
    const auto day = marketdb::ParseDate(text);
    if (!day) return std::nullopt;
    db::CSelectedDate selected;
    selected.SetDatabase(context.MarketLogDb());
    (void)selected.StoreDay(context.Show(), *day);
    return day;
}

std::array<std::string, 4> MarketLogHeader(GenerationContext& context) {
    db::CMarketLog log;
    log.SetDatabase(context.MarketLogDb());
    if (log.PrintLog(context.Show()) != db::Status::Ok) return {};
    return log.HeaderLines();
}

bool PrintOne(GenerationContext& context, const db::PrintEntry& entry, int folder, bool weekly,
              const PrintChoices& choices) {
    context.SetPeriod(PeriodOfPrintedReport(folder, entry.code, weekly));
    context.Progress().SetLine2(entry.name);
    const bool fromMarketLog = entry.code == kMarketLog || entry.code == kSectorRotation;
    const auto day = fromMarketLog ? MarketLogDay(context) : std::nullopt;
    const db::LoadedReport report = db::LoadReport(
        context.Databases(), entry.code, entry.list == 2 ? db::ListChoice::Lower : db::ListChoice::Upper, day);

    print::PrintedReport printed;
    if (entry.code == kMarketLog) {
        printed.titleLines = MarketLogHeader(context);
        printed.headerAsIs = true;
    } else {
        const auto& titles = report.setup.titles;
        printed.titleLines = {titles[0], report.title, entry.list == 2 ? titles[2] : titles[1], report.statistics};
    }
    printed.columns = report.setup.columns;
    printed.rows = report.list.rows;
    if (choices.criteria && print::PrintsCriteria(entry.code)) {
        printed.criteria = print::BuildCriteriaText(context.Databases(), entry.code, folder);
    }
    printed.pageLimit = PageLimitOfPrintedReport(entry.pages, choices.globalOverride, choices.globalPages);
    printed.font = db::GetProfileFont(db::kPrinterFont);
    printed.margins = db::GetProfileMargins();
    print::ReportPages pages(std::move(printed));

    shared::PrintJob job(entry.name);
    const auto pdf =
        shared::AutomaticPdfDestination(entry.name, platform::RunMode::Unattended, shared::HasRealPrinter());
    shared::PrintOutcome outcome;
    if (pdf) {
        outcome = job.RunToPdf(*pdf, pages, context.Progress());
    } else {
        QPrinter printer;
        outcome = job.Run(printer, pages, context.Progress());
    }
    if (outcome.result == shared::PrintResult::Failed) {
        platform::LogMessage(context.Show(), "%s was not printed: %s", entry.name, outcome.error);
        return false;
    }
    return outcome.result == shared::PrintResult::Printed;
}

}  // namespace

db::Status PrintMarkedReports(GenerationContext& context, bool weekly) {
    context.Progress().SetLine2("Initializing...");
    const PrintChoices choices = ReadPrintChoices(context);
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
            if (context.CheckCancel(kPrintCancelPrompt)) return db::Status::Failed;
            ok = PrintOne(context, entry, folder, weekly, choices) && ok;
        }
    }
    context.Databases().CloseReportDb();
    return ok ? db::Status::Ok : db::Status::Failed;
}

}  // namespace tickvane::reports::generator
