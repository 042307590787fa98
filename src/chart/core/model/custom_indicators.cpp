/*
 * Keeps user-defined indicators in a tab-separated text file and turns them into indicators that
 * get their lines by running a rule file. CCustIndFile parses the text on construction, hands out
 * and edits the descriptors, and writes them back on Save or, in Change mode, on destruction.
 * DescriptorFault is the common test for adding, saving and parsing. RegisterCustomIndicators
 * gives the indicator library a RuntimeIndicator with its own RuleFunctionEvaluator for each
 * descriptor read. Registration compiles no rule file; that happens at the first evaluation, and
 * again when the file's time stamp changes.
 */
#include "chart/core/model/custom_indicators.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "platform/file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "rules/lang/market_tickers.h"
#include "rules/lang/rule_engine.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kHeader = "tickvane custom indicators 1";
constexpr std::string_view kNextKey = "next";
// Must equal the number of fields that Text writes per descriptor, since ParseText refuses a file
// that has a line with another count.
constexpr std::size_t kFieldCount = 9;
// What the rule engine calls bars that are no ticker's.
constexpr std::string_view kNoSymbol = "CHART";

// Text writes its fields without escaping, so one of these characters inside a field would shift
// or split the line when it is read back.
bool HasSeparator(std::string_view text) {
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

// Evaluate fetches the second series for these classes alone. A class whose case there uses that
// series has to be listed here, or it would work on an empty one.
bool TwoFunctions(std::int32_t plotClass) {
    return plotClass == kTwoLines || plotClass == kTwoLinesSupport || plotClass == kTwoLinesDifference ||
           plotClass == kHistogramLine;
}

// A class missing here makes DescriptorFault refuse the descriptor, and ParseText then refuses the
// whole file that holds it.
bool KnownClass(std::int32_t plotClass) {
    switch (plotClass) {
        case kOneLine:
        case kOneLineSupport:
        case kTwoLines:
        case kTwoLinesSupport:
        case kTwoLinesDifference:
        case kHistogram:
        case kOneLineLimits:
        case kHistogramLine:
            return true;
        default:
            return false;
    }
}

// The chart's bars stand for its ticker, which keeps the database's kind and index; every other ticker that a rule
// names comes from the database, as it does for the rule studio.
class ChartTickers final : public rules::TickerSource {
public:
    // Borrowed from the caller of Evaluate and set only while the engine opens the chart's ticker.
    // While it is null, Open sends each name to the database.
    const indicators::BarSeries* bars = nullptr;
    std::string symbol;

    std::unique_ptr<rules::TickerData> Open(std::string_view name, bool weekly) override {
        if (bars == nullptr || !platform::EqualsIgnoringCase(name, symbol)) return market_.Open(name, weekly);
        // When this yields nothing, the bars and the name alone make the ticker, so the rule still
        // has data to run on.
        if (auto data = rules::MarketTickers::OpenWithBars(name, *bars)) return data;
        return std::make_unique<rules::TickerData>(std::string(name), *bars);
    }

private:
    rules::MarketTickers market_;
};

// Holds its own copy of the descriptor and an engine that stays compiled between calls. Evaluate
// is const, so the state it keeps is mutable and guarded by the mutex.
class RuleFunctionEvaluator final : public indicators::LineEvaluator {
public:
    explicit RuleFunctionEvaluator(CustIndDesc descriptor) : descriptor_(std::move(descriptor)) {}

    indicators::Lines Evaluate(const indicators::BarSeries& bars, std::string_view symbol) const override {
        // Held for the whole call, because the series are read from the engine after its ticker
        // was set; another call in between could set a different one.
        const std::scoped_lock lock(mutex_);
        // Without the document every line, and every level, is a gap: the chart shows nothing, not zeros.
        indicators::Lines lines;
        for (indicators::Line& line : lines) line.values.assign(bars.Size(), std::nanf(""));
        if (!Compiled()) return lines;
        source_.bars = &bars;
        source_.symbol = symbol.empty() ? std::string(kNoSymbol) : std::string(symbol);
        const bool opened = engine_.RVMSetTickerByName(source_.symbol, bars.Period() == indicators::BarPeriod::Weekly);
        // Cleared before the result is tested, so that the early return leaves no pointer to the
        // caller's bars behind either.
        source_.bars = nullptr;
        if (!opened) return lines;
        // Drops the gaps filled in above. Otherwise a slot that gets just a level below would keep
        // its series of gaps.
        lines = {};
        const auto first = Values(descriptor_.function1, bars.Size());
        const auto second =
            TwoFunctions(descriptor_.plotClass) ? Values(descriptor_.function2, bars.Size()) : indicators::Series{};
        const auto level = static_cast<float>(descriptor_.support);
        switch (descriptor_.plotClass) {
            case kOneLineSupport:
                lines[0].values = first;
                lines[1].level = level;
                break;
            case kTwoLines:
            case kHistogramLine:
                lines[0].values = first;
                lines[1].values = second;
                break;
            case kTwoLinesSupport:
                lines[0].values = first;
                lines[1].values = second;
                lines[2].level = level;
                break;
            case kTwoLinesDifference:
                lines[0].values.resize(bars.Size());
                // Second minus first: 10 and 12.5 give 2.5. A gap in either is NaN and makes the
                // difference a gap too. Values gives both series the length of the bars, so the
                // index fits both.
                for (std::size_t i = 0; i < bars.Size(); ++i) lines[0].values[i] = second[i] - first[i];
                break;
            case kOneLineLimits:
                lines[0].values = first;
                lines[1].level = level;
                lines[2].level = static_cast<float>(descriptor_.lower);
                break;
            default:
                lines[0].values = first;
                break;
        }
        return lines;
    }

private:
    // Whether the engine holds the document as it is now; compiles it when it is new or changed. Logs a document
    // that cannot be read or compiled once, until it changes.
    bool Compiled() const {
        std::error_code error;
        const platform::Path path(descriptor_.path);
        // Taken before compiling, so a file saved meanwhile shows another stamp at the next call
        // and is compiled again. The form with an error code reports a missing file without
        // throwing.
        const auto stamp = std::filesystem::last_write_time(path, error);
        if (error) {
            // A file that is not there has no stamp, so the smallest time takes its place. Once
            // the file appears its own stamp differs from that, and a compile is tried.
            Fail(std::filesystem::file_time_type::min(), "could not be found");
            return false;
        }
        // The stamps are compared for equality, not for being later, so a file put back with an
        // older time is compiled as well. A failed document is likewise not tried again while its
        // stamp stays the same.
        if (state_ == State::Compiled && stamp == stamp_) return true;
        if (state_ == State::Failed && stamp == stamp_) return false;
        if (!engine_.RVMCompileRVMFile(path)) {
            Fail(stamp, "could not be compiled");
            return false;
        }
        state_ = State::Compiled;
        stamp_ = stamp;
        return true;
    }

    void Fail(std::filesystem::file_time_type stamp, std::string_view why) const {
        if (state_ == State::Failed && stamp == stamp_) return;
        state_ = State::Failed;
        stamp_ = stamp;
        platform::LogText(platform::Show::No, fmt::format("Custom indicator {}: the rule file {} {}",
                                                          descriptor_.description, descriptor_.path, why));
    }

    indicators::Series Values(std::string_view name, std::size_t size) const {
        const rules::ColumnView column = engine_.SeriesOf(name);
        indicators::Series values(size, std::nanf(""));
        // Copies from the first bar on. A column of 3 values for 5 bars leaves the last 2 as gaps;
        // a longer column is cut.
        std::copy_n(column.begin(), std::min(size, column.size()), values.begin());
        return values;
    }

    enum class State { New, Compiled, Failed };

    CustIndDesc descriptor_;
    mutable std::mutex mutex_;
    // Must stay declared before engine_, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    mutable ChartTickers source_;
    mutable rules::RuleEngine engine_{source_};
    mutable State state_ = State::New;
    mutable std::filesystem::file_time_type stamp_{};
};

}  // namespace

// Returns the first fault as a sentence, or nothing. As ParseText applies it too, a stricter limit
// here makes a stored file with one descriptor beyond that limit unreadable as a whole.
std::optional<std::string> DescriptorFault(const CustIndDesc& descriptor) {
    if (descriptor.description.empty()) return "The description is empty.";
    if (descriptor.description.size() > kMaxCustomDescription)
        return fmt::format("The description is longer than {} characters.", kMaxCustomDescription);
    if (descriptor.path.empty() || descriptor.path.size() > kMaxCustomPath)
        return fmt::format("The rule file's path must have 1 to {} characters.", kMaxCustomPath);
    if (descriptor.function1.empty() || descriptor.function1.size() > kMaxCustomFunction ||
        descriptor.function2.size() > kMaxCustomFunction)
        return fmt::format("A function name must have 1 to {} characters.", kMaxCustomFunction);
    if (TwoFunctions(descriptor.plotClass) && descriptor.function2.empty()) return "The second function is missing.";
    if (!KnownClass(descriptor.plotClass)) return "The plot class is not known.";
    if (descriptor.location != kOnPriceChart && descriptor.location != kOwnPane) return "The location is not known.";
    for (std::string_view text : {std::string_view(descriptor.description), std::string_view(descriptor.path),
                                  std::string_view(descriptor.function1), std::string_view(descriptor.function2)}) {
        if (HasSeparator(text)) return "A text holds a tab or a line break.";
    }
    return std::nullopt;
}

CCustIndFile::CCustIndFile(Mode mode, platform::Path path) : mode_(mode), path_(std::move(path)) {
    platform::WholeFile file = platform::ReadExistingFile(path_);
    // A missing file is no failure: nothing is logged and the list stays empty.
    if (file.outcome == platform::ReadOutcome::Missing) return;
    readable_ = file.outcome == platform::ReadOutcome::Read && ParseText(file.contents, descriptors_, next_);
    if (!readable_) {
        // With readable_ false, AddIndDesc and Save refuse, so a file that could not be understood
        // is not overwritten with an empty list.
        descriptors_.clear();
        next_ = kFirstCustomNumber;
        platform::LogText(platform::Show::No,
                          fmt::format("The custom indicator file {} could not be read", path_.string()));
        return;
    }
    written_ = std::move(file.contents);
}

// Comparing the texts also notices edits made through the pointers that GetFirstIndDesc and
// FindIndDesc hand out. The result of Save is lost here; a caller that needs it calls Save
// beforehand.
CCustIndFile::~CCustIndFile() {
    if (mode_ == Change && Text() != written_) (void)Save();
}

platform::Path CCustIndFile::DefaultPath() {
    return platform::InHome("CUSTIND.PRF");
}

CustIndDesc* CCustIndFile::GetFirstIndDesc() {
    cursor_ = 0;
    return GetNextIndDesc();
}

// The object has one cursor, so two walks cannot overlap. The pointer leads into the vector:
// AddIndDesc may move the elements and DelIndDesc shifts them, so get pointers anew and restart
// the walk after either.
CustIndDesc* CCustIndFile::GetNextIndDesc() {
    return cursor_ < descriptors_.size() ? &descriptors_[cursor_++] : nullptr;
}

CustIndDesc* CCustIndFile::FindIndDesc(std::string_view description) {
    const auto found = std::ranges::find(descriptors_, description, &CustIndDesc::description);
    return found != descriptors_.end() ? &*found : nullptr;
}

// The number in the argument is ignored. next_ moves on with each addition, does not go back on
// deletion and is stored by Text, so a deleted indicator's number is not handed to a new one.
std::optional<int> CCustIndFile::AddIndDesc(const CustIndDesc& descriptor) {
    if (!readable_ || DescriptorFault(descriptor) || FindIndDesc(descriptor.description) != nullptr) return {};
    CustIndDesc added = descriptor;
    added.number = next_++;
    descriptors_.push_back(std::move(added));
    return descriptors_.back().number;
}

bool CCustIndFile::DelIndDesc(std::string_view description) {
    const auto found = std::ranges::find(descriptors_, description, &CustIndDesc::description);
    if (found == descriptors_.end()) return false;
    descriptors_.erase(found);
    return true;
}

// Repeats the tests of AddIndDesc because descriptors can be edited in place after they were
// added. One faulty descriptor or repeated description stops the whole write.
bool CCustIndFile::Save() {
    if (mode_ != Change || !readable_) return false;
    for (std::size_t i = 0; i < descriptors_.size(); ++i) {
        if (DescriptorFault(descriptors_[i])) return false;
        for (std::size_t j = i + 1; j < descriptors_.size(); ++j) {
            if (descriptors_[i].description == descriptors_[j].description) return false;
        }
    }
    std::string text = Text();
    if (!platform::ReplaceFile(path_, text)) return false;
    // Set only after the file was replaced. After a failure the destructor still sees a difference
    // and tries once more.
    written_ = std::move(text);
    return true;
}

// The order of the fields must match the indexes that ParseText uses.
std::string CCustIndFile::Text() const {
    std::string text = fmt::format("{}\n{}\t{}\n", kHeader, kNextKey, next_);
    for (const CustIndDesc& d : descriptors_) {
        text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", d.number, d.plotClass, d.location, d.support,
                            d.lower, d.description, d.function1, d.function2, d.path);
    }
    return text;
}

// Collects into a local list and assigns the results at the end, so a false return leaves both
// arguments untouched. One bad line refuses the whole file; skipping it would let the next Save
// drop that indicator from the file.
bool CCustIndFile::ParseText(std::string_view text, std::vector<CustIndDesc>& descriptors, int& next) {
    const std::vector<std::string_view> lines = platform::SplitLines(text);
    if (lines.size() < 2 || platform::Trim(lines[0]) != kHeader) return false;
    const std::vector<std::string_view> nextLine = platform::Split(lines[1], '\t');
    const auto nextNumber =
        nextLine.size() == 2 && nextLine[0] == kNextKey ? platform::ParseNumber<int>(nextLine[1]) : std::nullopt;
    if (!nextNumber) return false;
    std::vector<CustIndDesc> read;
    int highest = kFirstCustomNumber - 1;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (platform::Trim(lines[i]).empty()) continue;
        const std::vector<std::string_view> fields = platform::Split(lines[i], '\t');
        if (fields.size() != kFieldCount) return false;
        CustIndDesc d;
        const auto number = platform::ParseNumber<int>(fields[0]);
        const auto plotClass = platform::ParseNumber<std::int32_t>(fields[1]);
        const auto location = platform::ParseNumber<std::int32_t>(fields[2]);
        const auto support = platform::ParseNumber<std::int32_t>(fields[3]);
        const auto lower = platform::ParseNumber<std::int32_t>(fields[4]);
        if (!number || !plotClass || !location || !support || !lower || *number < kFirstCustomNumber) return false;
        d.number = *number;
        d.plotClass = *plotClass;
        d.location = *location;
        d.support = *support;
        d.lower = *lower;
        d.description = fields[5];
        d.function1 = fields[6];
        d.function2 = fields[7];
        d.path = fields[8];
        if (DescriptorFault(d) || std::ranges::find(read, d.description, &CustIndDesc::description) != read.end() ||
            std::ranges::find(read, d.number, &CustIndDesc::number) != read.end())
            return false;
        highest = std::max(highest, d.number);
        read.push_back(std::move(d));
    }
    descriptors = std::move(read);
    // Keeps new numbers above those in use: if the highest is n and the stored next is n or less,
    // the result is n + 1. Without descriptors it is at least kFirstCustomNumber.
    next = std::max(*nextNumber, highest + 1);
    return true;
}

indicators::RuntimeIndicator RuntimeIndicatorOf(const CustIndDesc& descriptor) {
    indicators::RuntimeIndicator indicator;
    indicator.number = descriptor.number;
    indicator.name = descriptor.description;
    indicator.placement =
        descriptor.location == kOnPriceChart ? indicators::Placement::PricePane : indicators::Placement::Decimals;
    // The difference of two lines is drawn as the one line it is.
    indicator.plotClass = descriptor.plotClass == kTwoLinesDifference ? kOneLine : descriptor.plotClass;
    // The evaluator copies the descriptor, so it does not depend on the CCustIndFile it came from.
    // Copies of the indicator share one evaluator and its compiled engine.
    indicator.evaluator = std::make_shared<RuleFunctionEvaluator>(descriptor);
    return indicator;
}

// Read mode keeps the destructor from writing the file. A missing or unreadable file gives an
// empty list, which is still passed on.
void RegisterCustomIndicators(const platform::Path& file) {
    const CCustIndFile custom(CCustIndFile::Read, file);
    std::vector<indicators::RuntimeIndicator> indicators;
    for (const CustIndDesc& descriptor : custom.Descriptors()) indicators.push_back(RuntimeIndicatorOf(descriptor));
    indicators::SetRuntimeIndicators(indicators);
}

}  // namespace tickvane::chart
