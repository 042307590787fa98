#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"
#include "rules/lang/evaluation.h"
#include "rules/lang/program.h"
#include "rules/lang/ticker_data.h"

// The rule engine as the rule studio, its back-tester and the charts' custom indicators call it: one compiled rule
// text and one current ticker. Engines are independent, so a chart may hold one for each rule file it plots.
namespace tickvane::rules {

struct CompileMessage {
    enum class Kind { Information, Error };
    Kind kind = Kind::Error;
    int line = 0;  // from 1
    std::string text;
};
using CompileMessages = std::function<void(const CompileMessage&)>;

// Format codes: the kind in the high four bits, the display in the low four.
inline constexpr std::uint8_t kRuleCode = 0x80;
inline constexpr std::uint8_t kFunctionCode = 0xA0;
inline constexpr std::uint8_t kFieldCode = 0xB0;
inline constexpr std::uint8_t kShowDecimals = 0x1;
inline constexpr std::uint8_t kShowWhole = 0x2;
inline constexpr std::uint8_t kShowDate = 0x3;
inline constexpr std::uint8_t kShowText = 0x4;
// What a name that is not known gets.
inline constexpr std::uint8_t kUnknownCode = kFieldCode | kShowDecimals;

// The position of an enumeration, owned by the caller; a new one starts at the beginning.
struct NameCursor {
    std::uint64_t next = 0;
};

struct FieldRecord {
    std::string name;  // in brackets, as "[Close]"
};

struct FunctionRecord {
    std::string name;  // ending in "(", as "Average("
    char kind = 'F';   // 'B' boolean, 'D' date, 'F' number, 'I' whole number, 'S' text
    std::string arguments;
};

[[nodiscard]] std::uint8_t DisplayOf(ValueType type);

class RuleEngine {
public:
    // The sources must outlive the engine. `fundamentals` may be null: then there are no fundamental fields.
    explicit RuleEngine(TickerSource& tickers, const FundamentalSource* fundamentals = nullptr);
    RuleEngine(const RuleEngine&) = delete;
    RuleEngine& operator=(const RuleEngine&) = delete;
    ~RuleEngine();

    // Compiles a whole rule text. The first fault is sent to `messages` with its line, and nothing on success. A
    // failed compile keeps the names and code of the last one that succeeded. The current ticker is cleared.
    [[nodiscard]] bool RVMCompile(std::string_view text, const CompileMessages& messages);
    // Compiles the rule code of a rule document, hidden or not, sending no message.
    [[nodiscard]] bool RVMCompileRVMFile(const platform::Path& path);

    // Makes a ticker current with daily or weekly bars; nothing clears it. False when it cannot be read.
    bool RVMSetTickerByName(std::optional<std::string_view> symbol, bool weekly);
    // Null without a current ticker; valid until the next RVMSetTickerByName or compile.
    [[nodiscard]] TickerData* RVMGetActiveTicker() const;

    // Whether the rule passes for the current ticker on `day`. In weekly mode any day of a week means its bar. A
    // rule that picks another bar with `then` leaves that bar's day in `day`; any other leaves it as it was.
    [[nodiscard]] bool RVMRunRule(std::string_view rule, marketdb::BusinessDay& day);
    // The value of a function or constant on `day`; no value for a name that is not defined.
    [[nodiscard]] Value RVMRunUsrDef(std::string_view name, marketdb::BusinessDay day);
    // The value of a field, named with or without brackets.
    [[nodiscard]] Value RVMGetFieldValueByName(std::string_view name, marketdb::BusinessDay day);

    // The values of a rule, function or constant on every bar of the current ticker, oldest first, NaN for no value
    // (a rule is 1 where it passes); for charts and back-tests, which read every bar. Empty for a text, an unknown
    // name or without a ticker. Valid until the ticker changes or the next compile.
    [[nodiscard]] ColumnView SeriesOf(std::string_view name);

    // Names with or without brackets.
    [[nodiscard]] std::uint8_t RVMGetFormatCode(std::string_view name) const;
    // The line that defines a rule, function or constant; 0 when there is none.
    [[nodiscard]] int RVMSymbolLineNo(std::string_view name) const;

    // The names of the last successful compile, in source order, as written where they are defined. Null at the end.
    [[nodiscard]] const std::string* RVMFindFirstRule(NameCursor& cursor) const;
    [[nodiscard]] const std::string* RVMFindNextRule(NameCursor& cursor) const;
    [[nodiscard]] const std::string* RVMFindFirstUsrDef(NameCursor& cursor) const;
    [[nodiscard]] const std::string* RVMFindNextUsrDef(NameCursor& cursor) const;
    [[nodiscard]] const std::string* RVMFindFirstConstant(NameCursor& cursor) const;
    [[nodiscard]] const std::string* RVMFindNextConstant(NameCursor& cursor) const;
    // The fields and the built-in functions, always there.
    [[nodiscard]] const FieldRecord* RVMFindFirstField(NameCursor& cursor) const;
    [[nodiscard]] const FieldRecord* RVMFindNextField(NameCursor& cursor) const;
    [[nodiscard]] const FieldRecord* RVMFindFirstFundField(NameCursor& cursor) const;
    [[nodiscard]] const FieldRecord* RVMFindNextFundField(NameCursor& cursor) const;
    [[nodiscard]] const FunctionRecord* RVMFindFirstFunction(NameCursor& cursor) const;
    [[nodiscard]] const FunctionRecord* RVMFindNextFunction(NameCursor& cursor) const;

    [[nodiscard]] const Program& CompiledProgram() const { return *program_; }

private:
    bool Compile(std::string_view text, const CompileMessages* messages);
    [[nodiscard]] const std::string* NextName(NameCursor& cursor, SymbolKind kind) const;
    void RefreshFundamentalFields();

    TickerSource& tickers_;
    const FundamentalSource* fundamentals_;
    std::vector<std::string> fundamentalNames_;
    std::vector<FieldRecord> fields_;
    std::vector<FieldRecord> fundamentalFields_;
    std::vector<FunctionRecord> functions_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<Evaluation> evaluation_;
};

// Scrambles or unscrambles rule code or a password in place (see scramble.h).
void RVMDecode(std::span<char> text);

}  // namespace tickvane::rules
