#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/lang/program.h"
#include "rules/lang/series_math.h"
#include "rules/lang/ticker_data.h"

namespace tickvane::rules {

struct NoValue {
    friend bool operator==(NoValue, NoValue) = default;
};
// A value on one day: none, a number (booleans are 1 and 0), a date or a text.
using Value = std::variant<NoValue, float, marketdb::BusinessDay, std::string>;

// What a report stores for no value: it shows an empty cell and sorts lowest.
inline constexpr float kNotAvailable = 3.4028235e38F;

// Evaluates a program over one ticker at a time. Each node's series is computed over all the ticker's bars when it is
// first asked for and kept until the ticker changes, so that asking for day after day costs a look-up. The tickers
// that Of() names are kept too, across changes of the current ticker. The program and the sources must outlive the
// evaluation.
class Evaluation {
public:
    Evaluation(const Program& program, TickerSource& tickers, const FundamentalSource* fundamentals);
    ~Evaluation();

    // Makes the ticker current with daily or weekly bars; nothing clears it. False when it cannot be read, and no
    // ticker is current then.
    bool SetTicker(std::optional<std::string_view> symbol, bool weekly);
    [[nodiscard]] TickerData* Current() const;

    // The node's series over the current ticker's bars; empty without a ticker. Not for text nodes.
    [[nodiscard]] ColumnView Series(int node);

    // Whether the rule passes on `day`. A rule that picks another bar with `then` moves `day` to that bar's day.
    [[nodiscard]] bool RunRule(const Symbol& rule, marketdb::BusinessDay& day);
    // The value of a function, constant or rule on `day`.
    [[nodiscard]] Value ValueOf(const Symbol& symbol, marketdb::BusinessDay day);
    [[nodiscard]] Value NodeValue(int node, marketdb::BusinessDay day);
    // A field's value whether the program reads it or not: an indicator field by its index, a fundamental by name.
    [[nodiscard]] Value FieldValue(std::size_t field, marketdb::BusinessDay day);
    [[nodiscard]] Value FundamentalValue(std::string_view field, marketdb::BusinessDay day);

private:
    struct Frame;

    [[nodiscard]] ColumnView Compute(Frame& frame, int node);
    [[nodiscard]] Column ComputeNode(Frame& frame, int node);
    [[nodiscard]] Column ComputeField(Frame& frame, const Node& node);
    [[nodiscard]] Column ComputeCall(Frame& frame, const Node& node);
    [[nodiscard]] Column ComputeThen(Frame& frame, const Node& node);
    [[nodiscard]] Column ComputeOf(Frame& frame, const Node& node);
    [[nodiscard]] const std::string& TextOf(Frame& frame, int node);
    [[nodiscard]] const std::vector<int>& PickedBars(Frame& frame, int node);
    [[nodiscard]] Frame* OtherTicker(const std::string& symbol, bool weekly);

    const Program& program_;
    TickerSource& tickers_;
    const FundamentalSource* fundamentals_;
    std::unique_ptr<Frame> current_;
    std::vector<std::unique_ptr<Frame>> others_;  // most recently used last
};

}  // namespace tickvane::rules
