#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "platform/log.h"
#include "platform/progress.h"
#include "reports/db/criteria_recordsets.h"
#include "reports/db/report_databases.h"
#include "reports/db/trend_score_sets.h"
#include "reports/generator/engine/member_signals.h"
#include "reports/generator/engine/run_constants.h"

// What one generation or print run shares between the driver, the generators, the shared steps and the printer.
namespace tickvane::reports::generator {

inline constexpr std::size_t kRunConstantCount = 166;

// The run constants of a period: constant n is the Constant of the n-th row of that period's criteria table.
class RunConstants {
public:
    [[nodiscard]] int operator()(Constant constant) const { return (*this)(static_cast<int>(constant)); }
    // n from 1 to 166, for tables that name constants by number.
    [[nodiscard]] int operator()(int n) const { return values_.at(static_cast<std::size_t>(n - 1)); }
    [[nodiscard]] std::span<short> Values() { return values_; }
    [[nodiscard]] std::span<const short> Values() const { return values_; }

private:
    std::array<short, kRunConstantCount> values_{};
};

// The prompts with which the generators' cancel tests ask before they stop.
inline constexpr std::string_view kNoPrompt;
inline constexpr std::string_view kStockCancelPrompt =
    "The Stock Reports have not been generated completely.\nDo you still want to cancel?";
inline constexpr std::string_view kGroupCancelPrompt =
    "The Group/Sector Reports have not been generated completely.\nDo you still want to cancel?";
inline constexpr std::string_view kMutualCancelPrompt =
    "The Mutual Fund Reports have not been generated completely.\nDo you still wish to cancel?";
inline constexpr std::string_view kMarketLogCancelPrompt =
    "The Market Log has not been generated completely.\nDo you still wish to cancel?";
inline constexpr std::string_view kPrintCancelPrompt = "Printing will be aborted.";

// `progress` must outlive the context. The report database of the period, the catalogue and the market log open on
// first use; a failed open is reported and makes every later cancel test answer stop.
class GenerationContext {
public:
    GenerationContext(platform::Progress& progress, platform::Show show, db::Period period = db::Period::Daily);

    [[nodiscard]] db::Period GetPeriod() const { return databases_.GetPeriod(); }
    [[nodiscard]] bool IsWeekly() const { return GetPeriod() == db::Period::Weekly; }
    // Closes the report database when the period changes, so that the next request opens the other one.
    void SetPeriod(db::Period period);

    [[nodiscard]] platform::Show Show() const { return show_; }
    void SetShow(platform::Show show);

    [[nodiscard]] platform::Progress& Progress() { return progress_; }
    [[nodiscard]] db::CRptDatabases& Databases() { return databases_; }
    [[nodiscard]] db::Database& ReportDb() { return databases_.GetReportDb(); }
    [[nodiscard]] db::Database& CatalogDb() { return databases_.GetCatalogDb(); }
    [[nodiscard]] db::Database& MarketLogDb() { return databases_.GetMarketLogDb(); }

    // True when the run must stop: a database failed to open, or Cancel was pressed and the prompt confirmed. A
    // press that is not confirmed is forgotten; without a prompt it is never confirmed, and answered with a beep.
    [[nodiscard]] bool CheckCancel(std::string_view prompt);
    // What makes the beep; nothing by default.
    void SetBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    // A step that failed without ending the run; the run then does not count as a success.
    void NoteFailure() { failed_ = true; }
    [[nodiscard]] bool HasFailures() const { return failed_; }

    [[nodiscard]] MemberSignalCache& MemberSignalsOfPass() { return memberSignals_; }

    [[nodiscard]] RunConstants& Constants() { return constants_; }
    [[nodiscard]] const RunConstants& Constants() const { return constants_; }
    [[nodiscard]] db::GlobalCriteria& Criteria() { return criteria_; }
    [[nodiscard]] const db::GlobalCriteria& Criteria() const { return criteria_; }
    [[nodiscard]] db::TrendWeights& TrendWeights() { return trendWeights_; }
    [[nodiscard]] const db::TrendWeights& TrendWeights() const { return trendWeights_; }

private:
    platform::Progress& progress_;
    platform::Show show_;
    db::CRptDatabases databases_;
    RunConstants constants_;
    db::GlobalCriteria criteria_;
    db::TrendWeights trendWeights_;
    MemberSignalCache memberSignals_;
    bool failed_ = false;
    std::function<void()> beep_;
};

// A generator's stop flag: once a step has failed or a cancel was confirmed, every later test answers stop.
class StopFlag {
public:
    StopFlag(GenerationContext& context, std::string_view prompt) : context_(context), prompt_(prompt) {}

    [[nodiscard]] bool IsStopped() {
        if (!stopped_) stopped_ = context_.CheckCancel(prompt_);
        return stopped_;
    }
    [[nodiscard]] bool IsOk() { return !IsStopped(); }
    // A failed status stops the run.
    [[nodiscard]] bool Continue(db::Status status) {
        if (status != db::Status::Ok) stopped_ = true;
        return IsOk();
    }
    void Stop() { stopped_ = true; }
    [[nodiscard]] bool WasStopped() const { return stopped_; }

private:
    GenerationContext& context_;
    std::string_view prompt_;
    bool stopped_ = false;
};

}  // namespace tickvane::reports::generator
