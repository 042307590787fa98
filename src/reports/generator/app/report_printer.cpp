#include "reports/generator/app/report_printer.h"

#include <QPrinter>

#include "reports/db/catalogue_recordsets.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/report_loader.h"
#include "reports/print/report_pages.h"
#include "shared/printing/print_destination.h"
#include "shared/printing/print_job.h"

namespace tickvane::reports::generator {

namespace {

constexpr int kFirstFolder = 1000;
constexpr int kFirstWeeklyFolder = 1004;
constexpr int kSummaryFolder = 1008;
constexpr int kMarketLog = 11;
constexpr int kSectorRotation = 28;
constexpr int kWeeklyTrendlines = 23;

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

db::Period PeriodOfReport(int folder, int code, db::Period current) {
    if (folder < kFirstWeeklyFolder) return db::Period::Daily;
    if (folder < kSummaryFolder) return db::Period::Weekly;
    if (code == kWeeklyTrendlines) return db::Period::Weekly;
    return code == 14 ? db::Period::Daily : current;
}

std::vector<print::CriteriaLine> CriteriaOf(GenerationContext& context, int code, int folder) {
    std::vector<print::CriteriaLine> lines;
    if (code == kSectorRotation) return lines;
    db::CCurrentCriteriaSet set;
    set.SetDatabase(context.CatalogDb());
    std::vector<db::CriteriaListRow> rows;
    if (set.FillCriteriaList(context.Show(), rows, code, folder) != db::Status::Ok) return lines;
    for (auto& row : rows) lines.push_back({std::move(row.description), std::move(row.value)});
    return lines;
}

bool PrintOne(GenerationContext& context, const db::PrintEntry& entry, int folder, const PrintChoices& choices) {
    context.SetPeriod(PeriodOfReport(folder, entry.code, context.GetPeriod()));
    context.Progress().SetLine2(entry.name);
    db::LoadedReport report = db::LoadReport(context.Databases(), entry.code,
                                             entry.list == 2 ? db::ListChoice::Lower : db::ListChoice::Upper);
    // The report's name and the list printed; the market log has header lines of its own.
    if (entry.code != kMarketLog) {
        const auto& titles = report.setup.titles;
        report.titleLines = {titles[0], entry.list == 2 ? titles[2] : titles[1], ""};
    }
    print::ReportPrintOptions options;
    options.lastPage = choices.globalOverride ? choices.globalPages : std::max(entry.pages, 0);
    if (choices.criteria) options.criteria = CriteriaOf(context, entry.code, folder);
    print::ReportPages pages(std::move(report), std::move(options));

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
    for (int folder = kFirstFolder; folder <= kSummaryFolder; ++folder) {
        if (!weekly && folder >= kFirstWeeklyFolder && folder < kSummaryFolder) continue;
        db::CReportsByType catalogue;
        catalogue.SetDatabase(context.CatalogDb());
        std::vector<db::PrintEntry> entries;
        if (catalogue.GetPrintList(context.Show(), folder, entries) != db::Status::Ok) {
            ok = false;
            continue;
        }
        for (const auto& entry : entries) {
            if (context.CheckCancel(kPrintCancelPrompt)) return db::Status::Failed;
            ok = PrintOne(context, entry, folder, choices) && ok;
        }
    }
    context.Databases().CloseReportDb();
    return ok ? db::Status::Ok : db::Status::Failed;
}

}  // namespace tickvane::reports::generator
