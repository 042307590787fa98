#include "rules/lang/rule_engine.h"

#include <fmt/format.h>

#include "platform/text.h"
#include "rules/lang/rule_file.h"
#include "rules/lang/scramble.h"

namespace tickvane::rules {
namespace {

// A name as the report columns and the Browser pass it: "[Close]" or "Close".
struct Name {
    std::string_view bare;
    bool bracketed = false;
};

Name ParseName(std::string_view name) {
    const std::string_view trimmed = platform::Trim(name);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        return {platform::Trim(trimmed.substr(1, trimmed.size() - 2)), true};
    }
    return {trimmed, false};
}

template <typename Record>
const Record* At(const std::vector<Record>& records, NameCursor& cursor) {
    if (cursor.next >= records.size()) return nullptr;
    return &records[cursor.next++];
}

}  // namespace

std::uint8_t DisplayOf(ValueType type) {
    switch (type) {
        case ValueType::Number:
            return kShowDecimals;
        case ValueType::Boolean:
        case ValueType::Whole:
            return kShowWhole;
        case ValueType::Date:
            return kShowDate;
        case ValueType::Text:
            return kShowText;
    }
    return kShowDecimals;
}

RuleEngine::RuleEngine(TickerSource& tickers, const FundamentalSource* fundamentals)
    : tickers_(tickers), fundamentals_(fundamentals), program_(std::make_unique<Program>()) {
    for (const FieldSpec& field : IndicatorFields()) fields_.push_back({fmt::format("[{}]", field.name)});
    for (const FunctionSpec& function : Functions()) {
        functions_.push_back({std::string(function.name), function.kind, std::string(function.arguments)});
    }
    RefreshFundamentalFields();
    evaluation_ = std::make_unique<Evaluation>(*program_, tickers_, fundamentals_);
}

RuleEngine::~RuleEngine() = default;

void RuleEngine::RefreshFundamentalFields() {
    fundamentalNames_ = fundamentals_ != nullptr ? fundamentals_->FieldNames() : std::vector<std::string>{};
    fundamentalFields_.clear();
    for (const std::string& name : fundamentalNames_) fundamentalFields_.push_back({fmt::format("[{}]", name)});
}

bool RuleEngine::Compile(std::string_view text, const CompileMessages* messages) {
    RefreshFundamentalFields();
    auto compiled = CompileRules(text, fundamentalNames_);
    if (auto* error = std::get_if<CompileError>(&compiled)) {
        if (messages != nullptr && *messages) (*messages)({CompileMessage::Kind::Error, error->line, error->message});
        return false;
    }
    // The evaluation refers to the program, so it goes first.
    evaluation_.reset();
    program_ = std::make_unique<Program>(std::move(std::get<Program>(compiled)));
    evaluation_ = std::make_unique<Evaluation>(*program_, tickers_, fundamentals_);
    return true;
}

bool RuleEngine::RVMCompile(std::string_view text, const CompileMessages& messages) {
    return Compile(text, &messages);
}

bool RuleEngine::RVMCompileRVMFile(const platform::Path& path) {
    const auto code = ReadRuleCode(path);
    if (const auto* text = std::get_if<std::string>(&code)) return Compile(*text, nullptr);
    return false;
}

bool RuleEngine::RVMSetTickerByName(std::optional<std::string_view> symbol, bool weekly) {
    return evaluation_->SetTicker(symbol, weekly);
}

TickerData* RuleEngine::RVMGetActiveTicker() const {
    return evaluation_->Current();
}

bool RuleEngine::RVMRunRule(std::string_view rule, marketdb::BusinessDay& day) {
    const Symbol* symbol = program_->Find(platform::Trim(rule));
    if (symbol == nullptr || symbol->kind != SymbolKind::Rule || day == marketdb::kNoDate) return false;
    return evaluation_->RunRule(*symbol, day);
}

Value RuleEngine::RVMRunUsrDef(std::string_view name, marketdb::BusinessDay day) {
    const Symbol* symbol = program_->Find(platform::Trim(name));
    if (symbol == nullptr || day == marketdb::kNoDate) return NoValue{};
    return evaluation_->ValueOf(*symbol, day);
}

Value RuleEngine::RVMGetFieldValueByName(std::string_view name, marketdb::BusinessDay day) {
    const Name parsed = ParseName(name);
    if (day == marketdb::kNoDate) return NoValue{};
    if (const auto field = FindIndicatorField(parsed.bare)) return evaluation_->FieldValue(*field, day);
    for (const std::string& fundamental : fundamentalNames_) {
        if (platform::EqualsIgnoringCase(fundamental, parsed.bare)) {
            return evaluation_->FundamentalValue(fundamental, day);
        }
    }
    return NoValue{};
}

ColumnView RuleEngine::SeriesOf(std::string_view name) {
    const Symbol* symbol = program_->Find(platform::Trim(name));
    if (symbol == nullptr || symbol->type == ValueType::Text) return {};
    return evaluation_->Series(symbol->node);
}

std::uint8_t RuleEngine::RVMGetFormatCode(std::string_view name) const {
    const Name parsed = ParseName(name);
    if (!parsed.bracketed) {
        if (const Symbol* symbol = program_->Find(parsed.bare)) {
            if (symbol->kind == SymbolKind::Rule) return kRuleCode | kShowWhole;
            return kFunctionCode | DisplayOf(symbol->type);
        }
    }
    if (const auto field = FindIndicatorField(parsed.bare)) {
        return kFieldCode | DisplayOf(IndicatorFields()[*field].type);
    }
    for (const std::string& fundamental : fundamentalNames_) {
        if (platform::EqualsIgnoringCase(fundamental, parsed.bare)) return kFieldCode | kShowDecimals;
    }
    return kUnknownCode;
}

int RuleEngine::RVMSymbolLineNo(std::string_view name) const {
    const Symbol* symbol = program_->Find(platform::Trim(name));
    return symbol != nullptr ? symbol->line : 0;
}

const std::string* RuleEngine::NextName(NameCursor& cursor, SymbolKind kind) const {
    const auto symbols = program_->Symbols();
    while (cursor.next < symbols.size()) {
        const Symbol& symbol = symbols[cursor.next++];
        if (symbol.kind == kind) return &symbol.name;
    }
    return nullptr;
}

const std::string* RuleEngine::RVMFindFirstRule(NameCursor& cursor) const {
    cursor = {};
    return NextName(cursor, SymbolKind::Rule);
}

const std::string* RuleEngine::RVMFindNextRule(NameCursor& cursor) const {
    return NextName(cursor, SymbolKind::Rule);
}

const std::string* RuleEngine::RVMFindFirstUsrDef(NameCursor& cursor) const {
    cursor = {};
    return NextName(cursor, SymbolKind::Function);
}

const std::string* RuleEngine::RVMFindNextUsrDef(NameCursor& cursor) const {
    return NextName(cursor, SymbolKind::Function);
}

const std::string* RuleEngine::RVMFindFirstConstant(NameCursor& cursor) const {
    cursor = {};
    return NextName(cursor, SymbolKind::Constant);
}

const std::string* RuleEngine::RVMFindNextConstant(NameCursor& cursor) const {
    return NextName(cursor, SymbolKind::Constant);
}

const FieldRecord* RuleEngine::RVMFindFirstField(NameCursor& cursor) const {
    cursor = {};
    return At(fields_, cursor);
}

const FieldRecord* RuleEngine::RVMFindNextField(NameCursor& cursor) const {
    return At(fields_, cursor);
}

const FieldRecord* RuleEngine::RVMFindFirstFundField(NameCursor& cursor) const {
    cursor = {};
    return At(fundamentalFields_, cursor);
}

const FieldRecord* RuleEngine::RVMFindNextFundField(NameCursor& cursor) const {
    return At(fundamentalFields_, cursor);
}

const FunctionRecord* RuleEngine::RVMFindFirstFunction(NameCursor& cursor) const {
    cursor = {};
    return At(functions_, cursor);
}

const FunctionRecord* RuleEngine::RVMFindNextFunction(NameCursor& cursor) const {
    return At(functions_, cursor);
}

void RVMDecode(std::span<char> text) {
    Scramble(text);
}

}  // namespace tickvane::rules
