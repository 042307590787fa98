#include "correlation/engine/correlation_run.h"

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <fmt/printf.h>

#include "correlation/engine/report_tables.h"
#include "correlation/engine/source_errors.h"
#include "correlation/engine/sources.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::correlation {
namespace {

using marketdb::SymDesc;
using marketdb::TaskKind;

constexpr int kErrorHelp = 170;
constexpr int kIndexHelp = 173;
constexpr auto kResultShownEvery = std::chrono::milliseconds(100);

// Each ticker's series, built once for the run, its faults logged once.
class SeriesCache {
public:
    explicit SeriesCache(const CorrelationParams& params) : params_(params) {}

    // Nothing when the ticker cannot serve the range or the series cannot be built.
    const ChangeSeries* Get(const SymDesc& record, SeriesMode mode, platform::Progress& progress) {
        Entry& entry = entries_[platform::ToUpper(record.ticker)];
        std::optional<ChangeSeries>& series = mode == SeriesMode::Raw ? entry.raw : entry.relative;
        bool& built = mode == SeriesMode::Raw ? entry.rawBuilt : entry.relativeBuilt;
        if (built) return series ? &*series : nullptr;
        if (entry.unusable) return nullptr;
        auto ticker = marketdb::GetTicker(record, platform::OpenMode::Read);
        if (!ticker) {
            platform::LogMessage(platform::Show::No, marketdb::kTickerNotOpened, record.ticker);
            entry.unusable = true;
            return nullptr;
        }
        if (!entry.checked) {
            entry.lastDate = CheckTickerDates(*ticker, params_);
            entry.checked = true;
        }
        if (!entry.lastDate) {
            entry.unusable = true;
            return nullptr;
        }
        series = BuildChangeSeries(*ticker, params_, *entry.lastDate, mode, progress);
        built = !progress.Canceled();
        return series ? &*series : nullptr;
    }

    // Whether the ticker's dates serve the range, checked once.
    bool DatesServe(const SymDesc& record, platform::Progress& progress) {
        (void)Get(record, SeriesMode::Raw, progress);
        const Entry& entry = entries_[platform::ToUpper(record.ticker)];
        return entry.checked && entry.lastDate.has_value();
    }

private:
    struct Entry {
        bool checked = false;
        bool unusable = false;
        std::optional<BusinessDay> lastDate;
        bool rawBuilt = false;
        bool relativeBuilt = false;
        std::optional<ChangeSeries> raw;
        std::optional<ChangeSeries> relative;
    };

    const CorrelationParams& params_;
    std::unordered_map<std::string, Entry> entries_;
};

class Run {
public:
    Run(const RunSetup& setup, platform::Progress& progress)
        : setup_(setup), params_(setup.params), progress_(progress), cache_(params_) {}

    RunOutcome Execute() {
        const bool components = params_.matchTaskType == kComponents;
        if (params_.matchTaskType != kAllPairs && !components) return Failed({});
        progress_.SetTitle(kRunTitle);
        report_ = PairTable::Create(ReportFiles::Report);
        if (report_->isBad()) return Failed(std::string(kUnableToCreateReport));
        std::unique_ptr<marketdb::Ticker> index;
        if (params_.removeIndex) {
            const platform::QuietLibErrors quiet;
            if (marketdb::IsValidSymbol(params_.rsIndex)) {
                index = marketdb::GetTicker(params_.rsIndex, platform::OpenMode::Read);
            }
            if (!index) return Failed(fmt::sprintf(kUnableToOpenIndex, params_.rsIndex), kIndexHelp);
            (void)index->SetWeekly(params_.weekly);
            params_.indexTicker = index.get();
        }
        Traverse(components);
        const bool tablesWhole = !report_->isBad() && !writeFailed_;
        report_.reset();
        if (canceled_) return Ended(RunResult::Canceled);
        if (error_) return Failed({});
        if (!tablesWhole) return Failed(std::string(kUnableToCreateReport));
        if (!outerProduced_ || (innerRan_ && !innerProduced_)) {
            const EmptySource empty = !outerProduced_ == components ? EmptySource::A : EmptySource::B;
            RunOutcome outcome = Ended(RunResult::NoSourceTicker);
            outcome.sourceErrorLines = SourceErrorLines(setup_.sourceA, setup_.sourceB, components, empty);
            return outcome;
        }
        return Sort();
    }

private:
    RunOutcome Ended(RunResult result) {
        (void)DeleteReportFiles();
        RunOutcome outcome;
        outcome.result = result;
        return outcome;
    }

    RunOutcome Failed(std::string message, int help = kErrorHelp) {
        RunOutcome outcome = Ended(RunResult::Failed);
        outcome.message = std::move(message);
        outcome.helpContext = help;
        return outcome;
    }

    RunOutcome Sort() {
        const SortOutcome sorted = SortReport(ReadMaxTickers(), progress_);
        if (sorted.written) return RunOutcome{.result = RunResult::Succeeded};
        if (sorted.canceled) return Ended(RunResult::Canceled);
        if (sorted.failed) return Failed(std::string(kUnableToCreateReport));
        RunOutcome outcome = Ended(RunResult::EmptyReport);
        outcome.offerLog = platform::QOR_Access(platform::GetLogPath());
        return outcome;
    }

    void Absorb(const SourceTickers& walked) {
        skipped_ = skipped_ || walked.skipped;
        error_ = error_ || walked.error;
        canceled_ = canceled_ || walked.canceled;
    }

    void Traverse(bool components) {
        const SourceTickers outer = CollectSource(components ? setup_.sourceA : setup_.sourceB, progress_);
        Absorb(outer);
        std::optional<SourceTickers> inner;
        const std::string parentLists = setup_.sourceA.kind == TaskKind::Lists ? setup_.sourceA.listNames : "";
        std::int64_t done = 0;
        for (const SymDesc& outerTicker : outer.tickers) {
            progress_.SetPosition(done++, static_cast<std::int64_t>(outer.tickers.size()));
            if (error_ || canceled_) break;
            outerProduced_ = true;
            if (!PrepareOuter(outerTicker)) {
                skipped_ = true;
                continue;
            }
            if (components) {
                inner = ComponentTickers(setup_.sourceB, outerTicker.ticker, parentLists, progress_);
                Absorb(*inner);
            } else if (!inner) {
                inner = CollectSource(setup_.sourceA, progress_);
                Absorb(*inner);
            }
            innerRan_ = true;
            if (error_ || canceled_) break;
            progress_.SetLine3(outerTicker.ticker);
            const DBASE::Scope scope(report_->Pairs(), platform::LockKind::Exclusive);
            for (const SymDesc& innerTicker : inner->tickers) {
                if (progress_.Canceled()) {
                    canceled_ = true;
                    break;
                }
                PairStep(outerTicker, innerTicker, components);
            }
        }
        progress_.SetPosition(done, static_cast<std::int64_t>(outer.tickers.size()));
    }

    // The outer ticker's series, built before its pairs.
    bool PrepareOuter(const SymDesc& outer) {
        if (!cache_.DatesServe(outer, progress_)) return false;
        if (cache_.Get(outer, SeriesMode::Raw, progress_) == nullptr) return false;
        return !params_.removeIndex || cache_.Get(outer, SeriesMode::IndexRelative, progress_) != nullptr;
    }

    void PairStep(const SymDesc& outer, const SymDesc& inner, bool components) {
        if (platform::EqualsIgnoringCase(inner.ticker, outer.ticker)) return;
        innerProduced_ = true;
        const std::string& a = components ? outer.ticker : inner.ticker;
        const std::string& b = components ? inner.ticker : outer.ticker;
        const std::string key = PairKey(a, b);
        if (stored_.contains(key)) return;
        if (const auto reverse = stored_.find(PairKey(b, a)); reverse != stored_.end()) {
            Store(a, key, reverse->second);
            return;
        }
        const SeriesMode mode = ModeForPair(params_, inner.type, outer.type);
        const ChangeSeries* innerSeries = cache_.Get(inner, mode, progress_);
        if (innerSeries == nullptr) {
            skipped_ = true;
            return;
        }
        const ChangeSeries* outerSeries = cache_.Get(outer, mode, progress_);
        if (outerSeries == nullptr) return;
        const std::int16_t result = CorrelateSeries(*innerSeries, *outerSeries);
        if (result == kNoResult) return;
        ShowResult(result);
        Store(a, key, result);
    }

    void Store(const std::string& a, const std::string& key, std::int16_t correlation) {
        if (writeFailed_) return;
        const std::string upper = platform::ToUpper(a);
        if (!marked_.contains(upper)) {
            if (!report_->AddNewPair(MarkerKey(a), 0)) writeFailed_ = true;
            marked_.insert(upper);
        }
        if (!report_->AddNewPair(key, correlation)) writeFailed_ = true;
        stored_.emplace(key, correlation);
    }

    void ShowResult(std::int16_t result) {
        const auto now = std::chrono::steady_clock::now();
        if (now - shown_ < kResultShownEvery) return;
        shown_ = now;
        progress_.SetLine4(fmt::sprintf("%5d", result));
    }

    const RunSetup& setup_;
    CorrelationParams params_;
    platform::Progress& progress_;
    SeriesCache cache_;
    std::unique_ptr<PairTable> report_;
    std::unordered_map<std::string, std::int16_t> stored_;
    std::set<std::string> marked_;
    std::chrono::steady_clock::time_point shown_;
    bool skipped_ = false;
    bool error_ = false;
    bool canceled_ = false;
    bool writeFailed_ = false;
    bool outerProduced_ = false;
    bool innerProduced_ = false;
    bool innerRan_ = false;
};

}  // namespace

RunOutcome RunCorrelation(const RunSetup& setup, platform::Progress& progress) {
    // Faults are logged and end in the outcome; the library's own boxes stay off meanwhile.
    const platform::QuietLibErrors quiet;
    (void)WriteParamFile(setup);
    return Run(setup, progress).Execute();
}

}  // namespace tickvane::correlation
