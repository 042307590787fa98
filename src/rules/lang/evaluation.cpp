/*
 * Turns a program's node tree into one number per bar and reads single days out of the result.
 * SetTicker must come first; it makes a frame that holds the ticker's data and an empty slot per
 * node. Series, RunRule and NodeValue then go through Compute, which fills a slot once by way of
 * ComputeNode and its helpers, and recurses into the argument nodes. A missing value travels as a
 * NaN and leaves as NoValue, or as a rule that fails. Of() runs the same nodes over a second
 * frame.
 */
#include "rules/lang/evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text.h"

namespace tickvane::rules {

// The series of one ticker, by node.
struct Evaluation::Frame {
    std::unique_ptr<TickerData> data;
    std::string key;  // the symbol in upper case
    bool weekly = false;
    // An empty optional means not computed yet. The vector gets its full length in the constructor
    // and is not resized, so a view into one slot stays valid while other slots are filled.
    std::vector<std::optional<Column>> columns;
    std::vector<std::optional<std::string>> texts;
    // An engaged but empty vector marks a node that is not a `then`; it differs from a slot not
    // yet filled.
    std::vector<std::optional<std::vector<int>>> picks;
    std::vector<std::optional<Column>> fields;  // read by name, by field index

    // Members are initialised in the order they are declared, so `data` has to stay above `key`,
    // whose initialiser reads the symbol through it; `ticker` has been moved from by then.
    Frame(std::unique_ptr<TickerData> ticker, bool isWeekly, std::size_t nodes)
        : data(std::move(ticker)),
          key(platform::ToUpper(data->Symbol())),
          weekly(isWeekly),
          columns(nodes),
          texts(nodes),
          picks(nodes),
          fields(IndicatorFields().size()) {}

    [[nodiscard]] std::size_t Size() const { return data->Bars().Size(); }
};

namespace {

// The most tickers named by Of() that are kept between tickers.
constexpr std::size_t kOtherTickersKept = 8;

// The NaN test is needed because NaN != 0 is true in C++; without it a rule with no value on a day
// would pass.
bool IsTrue(float value) {
    return !std::isnan(value) && value != 0;
}

// The result is as long as `a`, so `b` must be at least that long. A missing value on either side
// gives a missing result without calling the operation.
template <typename Operation>
Column Elementwise(ColumnView a, ColumnView b, Operation operation) {
    Column out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        out[i] = std::isnan(a[i]) || std::isnan(b[i]) ? kNoValue : operation(a[i], b[i]);
    }
    return out;
}

template <typename Operation>
Column Elementwise(ColumnView a, Operation operation) {
    Column out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = std::isnan(a[i]) ? kNoValue : operation(a[i]);
    return out;
}

// The business day a date value names; nothing for one outside the calendar, such as BarDate() + 100000.
std::optional<indicators::BusinessDay> DayOf(float value) {
    // Written as a negated test so that NaN, for which both comparisons are false, is turned away
    // too. The range is checked before the cast because converting a float that does not fit an
    // int is undefined. The cast drops the fraction: 20000.5 names day 20000.
    if (!(value > std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max())) {
        return std::nullopt;
    }
    return indicators::BusinessDay(static_cast<int>(value));
}

float Truth(bool value) {
    return value ? 1.0F : 0.0F;
}

Column Copy(indicators::Values values) {
    return {values.begin(), values.end()};
}

Column ApplyUnary(Op op, ColumnView a) {
    if (op == Op::Negate) return Elementwise(a, [](float x) { return -x; });
    return Elementwise(a, [](float x) { return Truth(x == 0); });
}

// A field not listed falls to the close, so ComputeField takes OpenInterest out before it calls
// this.
indicators::Values PriceColumn(const indicators::BarSeries& bars, PriceField field) {
    switch (field) {
        case PriceField::Open:
            return bars.Open();
        case PriceField::High:
            return bars.High();
        case PriceField::Low:
            return bars.Low();
        case PriceField::Volume:
            return bars.Volume();
        default:
            return bars.Close();
    }
}

indicators::Values BreadthColumn(const indicators::BarSeries& bars, BreadthField field) {
    switch (field) {
        case BreadthField::Advances:
            return bars.Advances();
        case BreadthField::Declines:
            return bars.Declines();
        case BreadthField::UpVolume:
            return bars.UpVolume();
        case BreadthField::DownVolume:
            return bars.DownVolume();
        case BreadthField::NewHighs:
            return bars.NewHighs();
        default:
            return bars.NewLows();
    }
}

// The expert rating exists only for rated tickers, and only from the bar where its rules have enough history.
Column RatingColumn(TickerData& data, RatingField which) {
    indicators::IndicatorLibrary& library = data.Indicators();
    const indicators::BarSeries& bars = data.Bars();
    Column out(bars.Size(), kNoValue);
    // The trend score needs neither a rated ticker nor a minimum of bars, so only the two expert
    // figures are held back.
    if (which != RatingField::TrendScore && !library.Traits().rated) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const indicators::BusinessDay day = bars.Days()[i];
        if (which == RatingField::TrendScore) {
            out[i] = library.Trend_Score(day).ts;
        } else if (i >= indicators::kFirstRatedBar) {
            const indicators::ExpertRating rating = library.Expert_Rating(day);
            out[i] = static_cast<float>(which == RatingField::ExpertUp ? rating.up : rating.down);
        }
    }
    return out;
}

// Both branches are already computed over the bars. A gap in the branch not taken does no harm:
// condition 1, true side 5 and false side NaN give 5.
Column Choose(ColumnView condition, ColumnView whenTrue, ColumnView whenFalse) {
    Column out(condition.size(), kNoValue);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!std::isnan(condition[i])) out[i] = condition[i] != 0 ? whenTrue[i] : whenFalse[i];
    }
    return out;
}

Column DayNumbers(std::span<const indicators::BusinessDay> days) {
    Column out(days.size());
    std::ranges::transform(days, out.begin(),
                           [](indicators::BusinessDay day) { return static_cast<float>(day.Number()); });
    return out;
}

// The operators between two numbers, dates or booleans.
Column ApplyBinary(Op op, ColumnView a, ColumnView b) {
    // Since Elementwise drops gaps first, And and Or have no short cut: a missing side gives no
    // value even when the other side would settle it, as in NaN or 1.
    switch (op) {
        case Op::Add:
            return Elementwise(a, b, [](float x, float y) { return x + y; });
        case Op::Subtract:
            return Elementwise(a, b, [](float x, float y) { return x - y; });
        case Op::Multiply:
            return Elementwise(a, b, [](float x, float y) { return x * y; });
        case Op::Divide:
            return Elementwise(a, b, [](float x, float y) { return y == 0 ? kNoValue : x / y; });
        case Op::Remainder:
            // fmod takes its sign from the left side: -7 and 3 give -1, not 2.
            return Elementwise(a, b, [](float x, float y) { return y == 0 ? kNoValue : std::fmod(x, y); });
        case Op::Equal:
            return Elementwise(a, b, [](float x, float y) { return Truth(x == y); });
        case Op::NotEqual:
            return Elementwise(a, b, [](float x, float y) { return Truth(x != y); });
        case Op::Less:
            return Elementwise(a, b, [](float x, float y) { return Truth(x < y); });
        case Op::LessOrEqual:
            return Elementwise(a, b, [](float x, float y) { return Truth(x <= y); });
        case Op::Greater:
            return Elementwise(a, b, [](float x, float y) { return Truth(x > y); });
        case Op::GreaterOrEqual:
            return Elementwise(a, b, [](float x, float y) { return Truth(x >= y); });
        case Op::And:
            return Elementwise(a, b, [](float x, float y) { return Truth(x != 0 && y != 0); });
        case Op::Or:
            return Elementwise(a, b, [](float x, float y) { return Truth(x != 0 || y != 0); });
        default:
            return Column(a.size(), kNoValue);
    }
}

}  // namespace

Evaluation::Evaluation(const Program& program, TickerSource& tickers, const FundamentalSource* fundamentals)
    : program_(program), tickers_(tickers), fundamentals_(fundamentals) {}

Evaluation::~Evaluation() = default;

bool Evaluation::SetTicker(std::optional<std::string_view> symbol, bool weekly) {
    // The old frame goes first, so a failed open cannot leave the former ticker current. Views
    // handed out by Series end with it, while the frames in others_ are left alone.
    current_.reset();
    if (!symbol || symbol->empty()) return true;
    std::unique_ptr<TickerData> data = tickers_.Open(*symbol, weekly);
    if (!data) return false;
    current_ = std::make_unique<Frame>(std::move(data), weekly, program_.Nodes().size());
    return true;
}

TickerData* Evaluation::Current() const {
    return current_ ? current_->data.get() : nullptr;
}

ColumnView Evaluation::Series(int node) {
    if (!current_) return {};
    return Compute(*current_, node);
}

ColumnView Evaluation::Compute(Frame& frame, int node) {
    auto& slot = frame.columns[static_cast<std::size_t>(node)];
    // The slot is filled only after ComputeNode has returned, so the node graph must be free of
    // cycles: a node that reached itself would find its slot still empty and recurse without end.
    if (!slot) slot = ComputeNode(frame, node);
    return *slot;
}

Column Evaluation::ComputeNode(Frame& frame, int index) {
    const Node& node = program_.At(index);
    const std::size_t size = frame.Size();
    switch (node.op) {
        case Op::Constant:
            return Column(size, static_cast<float>(node.number));
        case Op::Text:
            return Column(size, kNoValue);
        case Op::Field:
            return ComputeField(frame, node);
        case Op::Fundamental: {
            std::optional<float> value;
            // One figure, the latest known, is spread over all bars, so a comparison on an early
            // bar uses that same figure.
            if (fundamentals_ != nullptr) value = fundamentals_->LatestValue(frame.data->Symbol(), node.text);
            return Column(size, value ? *value : kNoValue);
        }
        case Op::TextEqual:
        case Op::TextNotEqual: {
            const bool equal = platform::EqualsIgnoringCase(TextOf(frame, node.args[0]), TextOf(frame, node.args[1]));
            // One answer holds for every bar. Comparing with the operator covers both cases: for
            // unequal texts under TextNotEqual, false == false gives true, which is 1.
            return Column(size, Truth(equal == (node.op == Op::TextEqual)));
        }
        case Op::Then:
            return ComputeThen(frame, node);
        case Op::Call:
            return ComputeCall(frame, node);
        case Op::Negate:
        case Op::Not:
            return ApplyUnary(node.op, Compute(frame, node.args[0]));
        default:
            return ApplyBinary(node.op, Compute(frame, node.args[0]), Compute(frame, node.args[1]));
    }
}

Column Evaluation::ComputeField(Frame& frame, const Node& node) {
    const FieldSpec& field = IndicatorFields()[node.field];
    TickerData& data = *frame.data;
    switch (field.source) {
        case FieldSource::Price:
            if (static_cast<PriceField>(field.item) == PriceField::OpenInterest) return data.OpenInterest();
            return Copy(PriceColumn(data.Bars(), static_cast<PriceField>(field.item)));
        case FieldSource::IndicatorLine: {
            indicators::IndicatorLibrary& library = data.Indicators();
            const indicators::Indicator* indicator = library.GetIndicator(indicators::IndNumber(field.item));
            if (indicator == nullptr || !library.CanFeed(indicator->Spec().needs)) break;
            const indicators::Line& line = indicator->Computed()[static_cast<std::size_t>(field.slot)];
            // A line without values of its own is a flat level, so it is written out to one number
            // per bar: level 70 over 250 bars gives 250 times 70.
            if (line.values.empty()) return Column(frame.Size(), line.level);
            return line.values;
        }
        case FieldSource::Rating:
            return RatingColumn(data, static_cast<RatingField>(field.item));
        case FieldSource::Breadth:
            if (!data.Bars().Fields().breadth) break;
            return Copy(BreadthColumn(data.Bars(), static_cast<BreadthField>(field.item)));
        case FieldSource::Fundamental:
            break;
    }
    return Column(frame.Size(), kNoValue);
}

Column Evaluation::ComputeCall(Frame& frame, const Node& node) {
    const auto arg = [&](int i) { return Compute(frame, node.args[static_cast<std::size_t>(i)]); };
    const std::size_t size = frame.Size();
    const int n = node.bars;
    switch (node.function) {
        case Builtin::Ago:
            return Ago(arg(0), n);
        case Builtin::Average:
            return MovingAverage(arg(0), n);
        case Builtin::ExpAverage:
            return ExpAverage(arg(0), n);
        case Builtin::Total:
            return MovingTotal(arg(0), n);
        case Builtin::Highest:
            return MovingHighest(arg(0), n);
        case Builtin::Lowest:
            return MovingLowest(arg(0), n);
        case Builtin::Deviation:
            return MovingDeviation(arg(0), n);
        case Builtin::Trend:
            return MovingTrend(arg(0), n);
        case Builtin::Abs:
            return Elementwise(arg(0), [](float a) { return std::fabs(a); });
        case Builtin::Sqrt:
            return Elementwise(arg(0), [](float a) { return a < 0 ? kNoValue : std::sqrt(a); });
        case Builtin::Log:
            return Elementwise(arg(0), [](float a) { return a <= 0 ? kNoValue : std::log(a); });
        case Builtin::Min:
            return Elementwise(arg(0), arg(1), [](float a, float b) { return std::min(a, b); });
        case Builtin::Max:
            return Elementwise(arg(0), arg(1), [](float a, float b) { return std::max(a, b); });
        case Builtin::Choose:
            return Choose(arg(0), arg(1), arg(2));
        case Builtin::Of:
            return ComputeOf(frame, node);
        case Builtin::Count:
            return CountTrue(arg(0), n);
        case Builtin::BarsSince:
            return BarsSinceTrue(arg(0), n);
        case Builtin::CrossesAbove:
            return Crosses(arg(0), arg(1), true);
        case Builtin::CrossesBelow:
            return Crosses(arg(0), arg(1), false);
        case Builtin::BarDate:
            return DayNumbers(frame.data->Bars().Days());
        case Builtin::LastTime:
            return LastTimeTrue(arg(0), n, frame.data->Bars().Days());
        case Builtin::Symbol:
        case Builtin::IndexTicker:
            break;  // texts
    }
    return Column(size, kNoValue);
}

// The bar that the left side of `then` picks, for each bar: the bar itself where a boolean is true, the bar of a date
// that is not later than the bar; -1 for none.
const std::vector<int>& Evaluation::PickedBars(Frame& frame, int index) {
    // Makes the same choice as ComputeThen but keeps bar indexes, because RunRule needs the day of
    // the bar. The two must apply the same rules, or a rule would report a day its value did not
    // come from.
    auto& slot = frame.picks[static_cast<std::size_t>(index)];
    if (slot) return *slot;
    const Node& node = program_.At(index);
    std::vector<int> picked;
    if (node.op == Op::Then) {
        const ColumnView chooser = Compute(frame, node.args[0]);
        const bool date = program_.At(node.args[0]).type == ValueType::Date;
        picked.assign(frame.Size(), -1);
        for (std::size_t i = 0; i < frame.Size(); ++i) {
            const float value = chooser[i];
            if (std::isnan(value)) continue;
            if (!date) {
                if (value != 0) picked[i] = static_cast<int>(i);
                continue;
            }
            const auto day = DayOf(value);
            const auto bar = day ? frame.data->BarOf(*day) : std::nullopt;
            // A date whose bar comes after bar i is refused, so that no bar sees its own future.
            if (bar && *bar <= i) picked[i] = static_cast<int>(*bar);
        }
        // In A then (B then C), B picks again from A's bar.
        if (program_.At(node.args[1]).op == Op::Then) {
            const std::vector<int>& inner = PickedBars(frame, node.args[1]);
            for (int& bar : picked) {
                // With A picking bar 12 for bar 20 and B picking bar 9 for bar 12, the entry for
                // bar 20 becomes inner[12], which is 9. Where B picks nothing for bar 12, it
                // becomes -1.
                if (bar >= 0) bar = inner[static_cast<std::size_t>(bar)];
            }
        }
    }
    slot = std::move(picked);
    return *slot;
}

// A boolean chooser keeps the value of the same bar where it is true; a date fetches the value
// from that date's bar. With a date at bar 15, bar 20 gets value[15], while bars before 15 get
// none.
Column Evaluation::ComputeThen(Frame& frame, const Node& node) {
    const ColumnView chooser = Compute(frame, node.args[0]);
    const ColumnView value = Compute(frame, node.args[1]);
    const bool date = program_.At(node.args[0]).type == ValueType::Date;
    Column out(frame.Size(), kNoValue);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (std::isnan(chooser[i])) continue;
        if (!date) {
            if (chooser[i] != 0) out[i] = value[i];
            continue;
        }
        const auto day = DayOf(chooser[i]);
        const auto bar = day ? frame.data->BarOf(*day) : std::nullopt;
        if (bar && *bar <= i) out[i] = value[*bar];
    }
    return out;
}

// The symbol is read in the current frame, so an IndexTicker there follows each ticker's own
// index, while the second argument is evaluated in the other ticker's frame.
Column Evaluation::ComputeOf(Frame& frame, const Node& node) {
    const std::string& symbol = TextOf(frame, node.args[0]);
    Column out(frame.Size(), kNoValue);
    if (platform::EqualsIgnoringCase(symbol, frame.data->Symbol())) return Copy(Compute(frame, node.args[1]));
    Frame* other = OtherTicker(symbol, frame.weekly);
    if (other == nullptr) return out;
    const ColumnView values = Compute(*other, node.args[1]);
    const indicators::BarSeries& bars = frame.data->Bars();
    const indicators::BarSeries& otherBars = other->data->Bars();
    const bool live = bars.Period() == indicators::BarPeriod::Live;
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::optional<std::size_t> bar;
        if (!live) {
            bar = other->data->BarOf(bars.Days()[i]);
        } else if (otherBars.Period() == indicators::BarPeriod::Live) {
            // The other ticker's last bar at or before this one's time.
            bar = otherBars.IndexOf(bars.Days()[i], bars.Times()[i]);
            // Times are compared only when the days are equal: for a bar at 10:00, a bar of the
            // other ticker at 10:05 on the same day is dropped.
            if (bar && (otherBars.Days()[*bar] > bars.Days()[i] ||
                        (otherBars.Days()[*bar] == bars.Days()[i] && otherBars.Times()[*bar] > bars.Times()[i]))) {
                bar.reset();
            }
        } else {
            // During a day only the days before it have ended.
            bar = other->data->BarOf(bars.Days()[i] - 1);
        }
        if (bar) out[i] = values[*bar];
    }
    return out;
}

// Finds or opens a frame in a small cache ordered by use. Weekly and daily bars of one ticker have
// separate frames, because their series differ. A ticker that cannot be opened is not remembered,
// so a later call tries it again.
Evaluation::Frame* Evaluation::OtherTicker(const std::string& symbol, bool weekly) {
    const std::string key = platform::ToUpper(symbol);
    for (auto it = others_.begin(); it != others_.end(); ++it) {
        if ((*it)->key == key && (*it)->weekly == weekly) {
            // Moves the hit to the end and keeps the order of the rest: using A in A, B, C leaves
            // B, C, A. Only the owning pointers move, not the frames.
            std::rotate(it, it + 1, others_.end());
            return others_.back().get();
        }
    }
    if (symbol.empty()) return nullptr;
    std::unique_ptr<TickerData> data = tickers_.Open(symbol, weekly);
    if (!data) return nullptr;
    if (others_.size() >= kOtherTickersKept) others_.erase(others_.begin());
    others_.push_back(std::make_unique<Frame>(std::move(data), weekly, program_.Nodes().size()));
    return others_.back().get();
}

// The answer depends on the frame: Symbol inside the second argument of Of() names the other
// ticker, not the current one. A node of another kind gives an empty text, which is kept like the
// rest.
const std::string& Evaluation::TextOf(Frame& frame, int index) {
    auto& slot = frame.texts[static_cast<std::size_t>(index)];
    if (slot) return *slot;
    const Node& node = program_.At(index);
    if (node.op == Op::Text) {
        slot = node.text;
    } else if (node.op == Op::Call && node.function == Builtin::Symbol) {
        slot = frame.data->Symbol();
    } else if (node.op == Op::Call && node.function == Builtin::IndexTicker) {
        slot = frame.data->IndexTicker();
    } else {
        slot = std::string();
    }
    return *slot;
}

// `day` is written only when the rule passes. The pick counts only when the rule's outermost
// operator is `then`; for one nested under And, PickedBars returns an empty vector and the day
// stays. If the rule passes at bar 120 and picks bar 117, `day` becomes bar 117's day.
bool Evaluation::RunRule(const Symbol& rule, marketdb::BusinessDay& day) {
    if (!current_ || rule.kind != SymbolKind::Rule) return false;
    const auto bar = current_->data->BarOf(day);
    if (!bar) return false;
    if (!IsTrue(Compute(*current_, rule.node)[*bar])) return false;
    const std::vector<int>& picked = PickedBars(*current_, rule.node);
    if (!picked.empty() && picked[*bar] >= 0) {
        day = current_->data->Bars().Days()[static_cast<std::size_t>(picked[*bar])];
    }
    return true;
}

Value Evaluation::ValueOf(const Symbol& symbol, marketdb::BusinessDay day) {
    return NodeValue(symbol.node, day);
}

// Texts are answered before the day is looked up, so they exist even on a day without a bar. A
// date that arithmetic has moved outside the calendar comes back as NoValue, not as a number.
Value Evaluation::NodeValue(int node, marketdb::BusinessDay day) {
    if (!current_ || node == kNoNode) return NoValue{};
    const ValueType type = program_.At(node).type;
    if (type == ValueType::Text) return TextOf(*current_, node);
    const auto bar = current_->data->BarOf(day);
    if (!bar) return NoValue{};
    const float value = Compute(*current_, node)[*bar];
    if (std::isnan(value)) return NoValue{};
    if (type == ValueType::Date) {
        const auto date = DayOf(value);
        if (!date) return NoValue{};
        return *date;
    }
    return value;
}

Value Evaluation::FieldValue(std::size_t field, marketdb::BusinessDay day) {
    if (!current_) return NoValue{};
    const auto bar = current_->data->BarOf(day);
    if (!bar) return NoValue{};
    // at() throws for an index outside the field list. The slot belongs to the field and not to a
    // node, so it also serves fields the program does not mention.
    auto& slot = current_->fields.at(field);
    if (!slot) {
        Node node;
        node.op = Op::Field;
        node.field = field;
        slot = ComputeField(*current_, node);
    }
    const float value = (*slot)[*bar];
    if (std::isnan(value)) return NoValue{};
    return value;
}

Value Evaluation::FundamentalValue(std::string_view field, marketdb::BusinessDay day) {
    // The day only gates the answer: it must have a bar, but LatestValue is not told the day, so
    // the figure is not tied to it.
    if (!current_ || fundamentals_ == nullptr || !current_->data->BarOf(day)) return NoValue{};
    const auto value = fundamentals_->LatestValue(current_->data->Symbol(), field);
    if (!value) return NoValue{};
    return *value;
}

}  // namespace tickvane::rules
