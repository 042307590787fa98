/*
 * Turns one parsed command line into a report run: choose the day, plan the passes, reset and
 * purge, run the daily pass and then the weekly one, then print. One Driver carries the run; its
 * context passes the period to the loaders and generators, and its plan fixes what is reset and
 * made. Failures gather in a flag that only ever falls, so some steps can fail and the run still
 * goes on, yet the final result is false. A command line that generates nothing goes straight to
 * printing.
 */
#include "reports/generator/engine/run_driver.h"

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "reports/db/date_recordsets.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "reports/generator/engine/group_generator.h"
#include "reports/generator/engine/market_log_generator.h"
#include "reports/generator/engine/mutual_generator.h"
#include "reports/generator/engine/report_steps.h"
#include "reports/generator/engine/stock_generator.h"

namespace tickvane::reports::generator {

namespace {

// Letters that need a cancel check before they start; L and M start without one.
constexpr std::string_view kGuardedLetters = "SGsgm";

// The order of a pass comes from these strings, whatever order the letters were asked in.
constexpr std::string_view kDailyOrder = "SGLM";
constexpr std::string_view kWeeklyOrder = "sgm";

std::string_view RunName(char letter) {
    switch (letter) {
        case 'S':
            return "daily stock reports";
        case 'G':
            return "daily group/sector reports";
        case 'L':
            return "market log";
        case 'M':
            return "daily mutual fund reports";
        case 's':
            return "weekly stock reports";
        case 'g':
            return "weekly group/sector reports";
        case 'm':
            return "weekly mutual fund reports";
        default:
            return "reports";
    }
}

// Serves one run: the failure flag is never set back, and the line and services are held by
// reference, so both must outlive it.
class Driver {
public:
    Driver(const GeneratorCommandLine& line, platform::Progress& progress, const DriverServices& services)
        : line_(line),
          services_(services),
          context_(progress, line.interactive ? platform::Show::Yes : platform::Show::No) {
        context_.SetBeep(services.beep);
    }

    bool Run() {
        if (!line_.Generates()) return Print(services_.endsWeek(db::GetBDayReportDate()));
        context_.Progress().SetTitle("Generate Reports");
        context_.Progress().SetLine1("Initializing...");
        GeneratorCommandLine dated = line_;
        // Without an end date both ends become the default report day, which also replaces a start
        // given alone.
        if (!dated.end) dated.start = dated.end = db::GetBDayReportDate();
        // Has to come before Prepare, which may already reset a database.
        if (!HasDataFor(*dated.end)) return false;
        if (line_.closeViewer && services_.closeViewer && !services_.closeViewer()) {
            Fail("The report viewer did not close; the reports are generated without it.");
        }
        // A profile is looked up for the end date, so the dates must be settled first.
        const ReportLetters letters =
            line_.letters.AsksForProfile() ? GetProfileReportLetters(*dated.end) : line_.letters;
        plan_ = PlanRun(dated, letters, services_.endsWeek);

        if (Prepare()) {
            // A failed daily report ends the run; a failed reset or a run this program cannot make does not.
            const bool dailyMade = !plan_.daily || RunPass(db::Period::Daily, kDailyOrder);
            if (plan_.weekly && dailyMade && !context_.CheckCancel(kNoPrompt)) {
                (void)RunPass(db::Period::Weekly, kWeeklyOrder);
            }
        }
        // Depends only on the command line, so printing is also tried after a failed or cancelled
        // pass.
        if (line_.Prints()) (void)Print(plan_.weekly);
        return ok_ && !context_.HasFailures();
    }

private:
    // An empty message marks the run as failed without logging anything here.
    void Fail(std::string_view message) {
        if (!message.empty()) platform::LogMessage(context_.Show(), "%s", std::string(message));
        ok_ = false;
    }

    // A day after the newest data would reset the databases and leave every report without rows.
    bool HasDataFor(marketdb::BusinessDay day) {
        const auto refused = db::NoDataForReportDay(day);
        if (refused) Fail(*refused);
        return !refused;
    }

    // Resets the databases that are due and clears the report dates of the runs to come.
    bool Prepare() {
        if (plan_.resetDaily && !db::ResetFromCleanCopy(db::Period::Daily)) {
            Fail("drpts.mdb could not be reset from its clean copy; the daily reports are made over it.");
        }
        if (plan_.resetWeekly && !db::ResetFromCleanCopy(db::Period::Weekly)) {
            Fail("wrpts.mdb could not be reset from its clean copy; the weekly reports are made over it.");
        }
        // Nothing has been reset when this returns, because the plan sets a reset only for a pass
        // that runs.
        if (!plan_.RunsAnything()) {
            platform::LogMessage(context_.Show(), "No report is switched on for %s.",
                                 std::string(marketdb::bdate2str(plan_.reportDay)));
            return false;
        }
        db::CRptDateSet dates;
        dates.SetDatabase(context_.CatalogDb());
        // A dated run with S, L and g, on a span that ends a week, purges "Sg"; L is never among
        // the purged letters.
        const auto status = plan_.purgePeriods ? dates.PurgePeriods(context_.Show(), plan_.daily, plan_.weekly)
                                               : dates.PurgeLetters(context_.Show(), plan_.purgeLetters);
        if (status != db::Status::Ok) Fail({});
        // Only a failed purge gives false. After a failed reset ok_ is already false, but a purge
        // that succeeds still lets the passes run.
        return ok_ || status == db::Status::Ok;
    }

    // False when a generator failed or was cancelled, or the parameters could not be loaded.
    bool RunPass(db::Period period, std::string_view order) {
        // Must precede the loads and generators, which get the period only through the context.
        context_.SetPeriod(period);
        if (LoadCriteriaConstants(context_) != db::Status::Ok || LoadRunCriteria(context_) != db::Status::Ok ||
            LoadTrendWeights(context_) != db::Status::Ok) {
            Fail({});
            return false;
        }
        bool passOk = true;
        for (const char letter : order) {
            if (!plan_.letters.Has(letter)) continue;
            // The stock and group runs start only while the run may go on; a Cancel between steps only beeps.
            if (kGuardedLetters.find(letter) != std::string_view::npos && context_.CheckCancel(kNoPrompt)) {
                Fail({});
                passOk = false;
                break;
            }
            const auto generator = services_.generators.find(letter);
            // A missing generator fails the run but not the pass: later letters, the storing of
            // constants and the weekly pass still follow.
            if (generator == services_.generators.end()) {
                Fail(fmt::format("The {} were not made: gazette has no generator for them.", RunName(letter)));
                continue;
            }
            if (generator->second(context_, plan_.reportDay) != db::Status::Ok) {
                Fail({});
                passOk = false;
                break;
            }
        }
        // Constants are stored only for a pass that ran to its end; a failure to store them leaves
        // passOk true, so the weekly pass can still start.
        if (passOk && !context_.CheckCancel(kNoPrompt)) StoreWhatThePassUsed(period);
        // Failed and cancelled generators leave the loop by break, so the report database is
        // closed for them too.
        context_.Databases().CloseReportDb();
        return passOk;
    }

    void StoreWhatThePassUsed(db::Period period) {
        context_.Progress().SetLine1(period == db::Period::Daily ? "Storing Daily Constants..."
                                                                 : "Storing Weekly Constants...");
        if (StoreGlobalCriteria(context_, plan_.letters) != db::Status::Ok ||
            StoreTrendScoreConstants(context_) != db::Status::Ok) {
            Fail({});
        }
    }

    bool Print(bool weekly) {
        context_.Progress().SetTitle("Printing Reports");
        if (!services_.print) {
            Fail("The reports were not printed: gazette has no printer for them.");
            return false;
        }
        const bool printed = services_.print(context_, weekly) == db::Status::Ok;
        if (!printed) ok_ = false;
        return printed;
    }

    const GeneratorCommandLine& line_;
    const DriverServices& services_;
    GenerationContext context_;
    RunPlan plan_;
    bool ok_ = true;
};

}  // namespace

// Upper and lower case letters share a function, which can tell daily from weekly only by the
// period set in the context.
GeneratorTable BuiltGenerators() {
    return {
        {'S', GenerateStockReports},      {'G', GenerateGroupReports}, {'L', GenerateMarketLog},
        {'M', GenerateMutualFundReports}, {'s', GenerateStockReports}, {'g', GenerateGroupReports},
        {'m', GenerateMutualFundReports},
    };
}

bool RunCommandLine(const GeneratorCommandLine& line, platform::Progress& progress, const DriverServices& services) {
    return Driver(line, progress, services).Run();
}

}  // namespace tickvane::reports::generator
