#include "correlation/engine/correlation_run.h"

#include <chrono>
#include <future>
#include <memory>
#include <unordered_map>

#include <fmt/printf.h>

#include "correlation/engine/report_tables.h"
#include "correlation/engine/source_errors.h"
#include "correlation/engine/sources.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/ordered_work.h"
#include "platform/text.h"

namespace tickvane::correlation {
namespace {

using marketdb::SymDesc;
using marketdb::TaskKind;
using HeldLines = std::vector<std::pair<platform::Show, std::string>>;

constexpr int kErrorHelp = 170;
constexpr int kIndexHelp = 173;
constexpr auto kResultShownEvery = std::chrono::milliseconds(100);

// A number for each symbol of a run, the same for a symbol in any case, as the pair index compares them.
class SymbolNumbers {
public:
    std::uint32_t Of(std::string_view symbol) {
        const auto next = static_cast<std::uint32_t>(numbers_.size());
        return numbers_.try_emplace(platform::ToUpper(symbol), next).first->second;
    }
    [[nodiscard]] std::size_t Count() const { return numbers_.size(); }

private:
    std::unordered_map<std::string, std::uint32_t> numbers_;
};

// A source's tickers with their numbers.
struct NumberedTickers {
    const std::vector<SymDesc>* tickers = nullptr;
    std::vector<std::uint32_t> numbers;
};

NumberedTickers Numbered(const SourceTickers& source, SymbolNumbers& numbers) {
    NumberedTickers numbered{.tickers = &source.tickers, .numbers = {}};
    numbered.numbers.reserve(source.tickers.size());
    for (const SymDesc& record : source.tickers) numbered.numbers.push_back(numbers.Of(record.ticker));
    return numbered;
}

std::uint64_t PairNumber(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << 32U) | b;
}

// A ticker's last day that the range can use, once its dates were checked: none when they do not serve the range.
struct CheckedDates {
    std::optional<BusinessDay> lastDate;
};

// What opening a ticker and building one of its series give, with all they log in its order, so that the run's thread
// can take it as if it had done the work where it asks for the series.
struct PreparedSeries {
    HeldLines openLog;  // what opening the ticker logged
    bool opened = false;
    CheckedDates dates;
    LogLines dateFaults;  // of checking the dates, when they were not known
    HeldLines readLog;    // what checking the dates and reading the bars logged
    std::optional<SeriesBuild> build;
};

// Opens the ticker and builds its series, checking its dates unless `known`. Touches nothing of the run.
PreparedSeries Prepare(const SymDesc& record, SeriesMode mode, const CorrelationParams& params,
                       const PeriodCloses* index, const std::optional<CheckedDates>& known) {
    PreparedSeries prepared;
    platform::HeldLog held;
    auto ticker = marketdb::GetTicker(record, platform::OpenMode::Read);
    prepared.openLog = held.Take();
    if (!ticker) return prepared;
    prepared.opened = true;
    prepared.dates = known ? *known : CheckedDates{CheckTickerDates(*ticker, params, prepared.dateFaults)};
    if (prepared.dates.lastDate)
        prepared.build = BuildChangeSeries(*ticker, params, *prepared.dates.lastDate, mode, index);
    prepared.readLog = held.Take();
    return prepared;
}

void Log(const LogLines& lines) {
    for (const std::string& line : lines) platform::LogText(platform::Show::No, line);
}

// Each ticker's series, built once for the run, its faults logged once. Series that the run is about to ask for are
// built ahead on worker threads.
class SeriesCache {
public:
    explicit SeriesCache(const CorrelationParams& params) : params_(params) {}

    // After the run's index is open; reads its closes once.
    void ReadIndex() {
        if (params_.indexTicker != nullptr) index_.emplace(ReadIndexCloses(params_));
    }

    // Nothing when the ticker cannot serve the range or the series cannot be built. `number` is the symbol's.
    const ChangeSeries* Get(const SymDesc& record, std::uint32_t number, SeriesMode mode,
                            platform::Progress& progress) {
        Entry& entry = EntryOf(number);
        std::optional<ChangeSeries>& series = mode == SeriesMode::Raw ? entry.raw : entry.relative;
        bool& built = mode == SeriesMode::Raw ? entry.rawBuilt : entry.relativeBuilt;
        if (built) return series ? &*series : nullptr;
        if (entry.unusable) return nullptr;
        std::optional<PreparedSeries> prepared = TakeAhead(number, mode);
        // Built ahead on dates that have changed since they were checked: built again on the dates known.
        if (!prepared || (prepared->opened && entry.dates && prepared->dates.lastDate != entry.dates->lastDate))
            prepared = Prepare(record, mode, params_, Index(), entry.dates);
        series = Apply(std::move(*prepared), record, entry, progress);
        if (entry.unusable) return nullptr;
        built = !progress.Canceled();
        return series ? &*series : nullptr;
    }

    // Whether the ticker's dates serve the range, checked once.
    bool DatesServe(const SymDesc& record, std::uint32_t number, platform::Progress& progress) {
        (void)Get(record, number, SeriesMode::Raw, progress);
        const Entry& entry = EntryOf(number);
        return entry.dates && entry.dates->lastDate.has_value();
    }

    // Starts building, on worker threads, a series that Get is going to be asked for; those to be asked for first
    // are to be given first.
    void BuildAhead(const SymDesc& record, std::uint32_t number, SeriesMode mode) {
        Entry& entry = EntryOf(number);
        const bool built = mode == SeriesMode::Raw ? entry.rawBuilt : entry.relativeBuilt;
        if (built || entry.unusable || ahead_.contains(Key(number, mode))) return;
        if (!workers_) workers_.emplace(platform::WorkerCount());
        ahead_.emplace(Key(number, mode), workers_->Submit([this, record, mode, known = entry.dates] {
            return Prepare(record, mode, params_, Index(), known);
        }));
    }

    // Drops what was built ahead and not asked for.
    void DropAhead() {
        workers_.reset();
        ahead_.clear();
    }

private:
    struct Entry {
        std::optional<CheckedDates> dates;
        bool unusable = false;
        bool rawBuilt = false;
        bool relativeBuilt = false;
        std::optional<ChangeSeries> raw;
        std::optional<ChangeSeries> relative;
    };

    static std::uint64_t Key(std::uint32_t number, SeriesMode mode) {
        return (static_cast<std::uint64_t>(number) << 1U) | (mode == SeriesMode::Raw ? 0U : 1U);
    }

    const PeriodCloses* Index() const { return index_ ? &*index_ : nullptr; }

    // The series built ahead for the key, once it is done.
    std::optional<PreparedSeries> TakeAhead(std::uint32_t number, SeriesMode mode) {
        const auto found = ahead_.find(Key(number, mode));
        if (found == ahead_.end()) return std::nullopt;
        std::future<PreparedSeries> prepared = std::move(found->second);
        ahead_.erase(found);
        return prepared.get();
    }

    // Logs what the preparation logged, and asks whether to go on, where one thread building the series would have.
    static std::optional<ChangeSeries> Apply(PreparedSeries prepared, const SymDesc& record, Entry& entry,
                                             platform::Progress& progress) {
        platform::HeldLog::Replay(std::move(prepared.openLog));
        if (!prepared.opened) {
            platform::LogMessage(platform::Show::No, marketdb::kTickerNotOpened, record.ticker);
            entry.unusable = true;
            return std::nullopt;
        }
        if (!entry.dates) {
            Log(prepared.dateFaults);
            entry.dates = prepared.dates;
        }
        platform::HeldLog::Replay(std::move(prepared.readLog));
        if (!entry.dates->lastDate) {
            entry.unusable = true;
            return std::nullopt;
        }
        SeriesBuild& build = *prepared.build;
        Log(build.startFaults);
        if (!build.started || progress.Canceled()) return std::nullopt;
        Log(build.closeFaults);
        return std::move(build.series);
    }

    Entry& EntryOf(std::uint32_t number) {
        if (number >= entries_.size()) entries_.resize(number + 1);
        return entries_[number];
    }

    const CorrelationParams& params_;
    std::optional<PeriodCloses> index_;
    std::vector<Entry> entries_;
    std::unordered_map<std::uint64_t, std::future<PreparedSeries>> ahead_;  // the series being built ahead, by Key
    std::optional<platform::WorkerPool<PreparedSeries>> workers_;           // last, so that they end first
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
        if (!report_) return Failed(std::string(kUnableToCreateReport));
        std::unique_ptr<marketdb::Ticker> index;
        if (params_.removeIndex) {
            const platform::QuietLibErrors quiet;
            if (marketdb::IsValidSymbol(params_.rsIndex)) {
                index = marketdb::GetTicker(params_.rsIndex, platform::OpenMode::Read);
            }
            if (!index) return Failed(fmt::sprintf(kUnableToOpenIndex, params_.rsIndex), kIndexHelp);
            params_.indexTicker = index.get();
            cache_.ReadIndex();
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
        const SortOutcome sorted = SortReport(pairs_, ReadMaxTickers(), progress_);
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
        const NumberedTickers outerNumbers = Numbered(outer, numbers_);
        BuildOuterAhead(outer, outerNumbers);
        std::optional<SourceTickers> inner;
        NumberedTickers innerNumbers;
        const std::string parentLists = setup_.sourceA.kind == TaskKind::Lists ? setup_.sourceA.listNames : "";
        std::int64_t done = 0;
        for (std::size_t o = 0; o < outer.tickers.size(); ++o) {
            const SymDesc& outerTicker = outer.tickers[o];
            const std::uint32_t outerNumber = outerNumbers.numbers[o];
            progress_.SetPosition(done++, static_cast<std::int64_t>(outer.tickers.size()));
            if (error_ || canceled_) break;
            outerProduced_ = true;
            if (!PrepareOuter(outerTicker, outerNumber)) {
                skipped_ = true;
                continue;
            }
            if (components || !inner) {
                inner = components ? ComponentTickers(setup_.sourceB, outerTicker.ticker, parentLists, progress_)
                                   : CollectSource(setup_.sourceA, progress_);
                Absorb(*inner);
                innerNumbers = Numbered(*inner, numbers_);
            }
            innerRan_ = true;
            if (error_ || canceled_) break;
            progress_.SetLine3(outerTicker.ticker);
            BuildInnerAhead({outerTicker, outerNumber}, *inner, innerNumbers);
            for (std::size_t i = 0; i < inner->tickers.size(); ++i) {
                if (progress_.Canceled()) {
                    canceled_ = true;
                    break;
                }
                PairStep({outerTicker, outerNumber}, {inner->tickers[i], innerNumbers.numbers[i]}, components);
            }
        }
        cache_.DropAhead();
        progress_.SetPosition(done, static_cast<std::int64_t>(outer.tickers.size()));
    }

    // The outer ticker's series, built before its pairs.
    bool PrepareOuter(const SymDesc& outer, std::uint32_t number) {
        if (!cache_.DatesServe(outer, number, progress_)) return false;
        if (cache_.Get(outer, number, SeriesMode::Raw, progress_) == nullptr) return false;
        return !params_.removeIndex || cache_.Get(outer, number, SeriesMode::IndexRelative, progress_) != nullptr;
    }

    struct Side {
        const SymDesc& record;
        std::uint32_t number;
    };

    // The series that the outer tickers need before their pairs, built ahead.
    void BuildOuterAhead(const SourceTickers& outer, const NumberedTickers& numbers) {
        for (std::size_t o = 0; o < outer.tickers.size(); ++o) {
            cache_.BuildAhead(outer.tickers[o], numbers.numbers[o], SeriesMode::Raw);
            if (params_.removeIndex) cache_.BuildAhead(outer.tickers[o], numbers.numbers[o], SeriesMode::IndexRelative);
        }
    }

    // The inner series that the outer ticker's pairs ask for, built ahead.
    void BuildInnerAhead(Side outer, const SourceTickers& inner, const NumberedTickers& numbers) {
        for (std::size_t i = 0; i < inner.tickers.size(); ++i) {
            if (numbers.numbers[i] == outer.number) continue;
            const SeriesMode mode = ModeForPair(params_, inner.tickers[i].type, outer.record.type);
            cache_.BuildAhead(inner.tickers[i], numbers.numbers[i], mode);
        }
    }

    void PairStep(Side outer, Side inner, bool components) {
        if (inner.number == outer.number) return;
        innerProduced_ = true;
        const Side& a = components ? outer : inner;
        const Side& b = components ? inner : outer;
        const std::uint64_t pair = PairNumber(a.number, b.number);
        if (stored_.contains(pair)) return;
        if (const auto reverse = stored_.find(PairNumber(b.number, a.number)); reverse != stored_.end()) {
            Store(a, b, pair, reverse->second);
            return;
        }
        const SeriesMode mode = ModeForPair(params_, inner.record.type, outer.record.type);
        const ChangeSeries* innerSeries = cache_.Get(inner.record, inner.number, mode, progress_);
        if (innerSeries == nullptr) {
            skipped_ = true;
            return;
        }
        const ChangeSeries* outerSeries = cache_.Get(outer.record, outer.number, mode, progress_);
        if (outerSeries == nullptr) return;
        const std::int16_t result = CorrelateSeries(*innerSeries, *outerSeries);
        if (result == kNoResult) return;
        ShowResult(result);
        Store(a, b, pair, result);
    }

    void Store(const Side& a, const Side& b, std::uint64_t pair, std::int16_t correlation) {
        if (writeFailed_) return;
        if (a.number >= marked_.size()) marked_.resize(numbers_.Count());
        if (!marked_[a.number]) {
            const std::string marker = MarkerKey(a.record.ticker);
            pairs_.Add(marker, 0);
            if (!report_->AddTicker(SplitKey(marker).first)) writeFailed_ = true;
            marked_[a.number] = true;
        }
        pairs_.Add(PairKey(a.record.ticker, b.record.ticker), correlation);
        stored_.emplace(pair, correlation);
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
    std::unique_ptr<PairTable> report_;  // its ticker table is written as the run goes; its pairs wait in pairs_
    ReportPairs pairs_;
    SymbolNumbers numbers_;
    std::unordered_map<std::uint64_t, std::int16_t> stored_;  // by PairNumber
    std::vector<bool> marked_;                                // by symbol number: the marker is held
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
