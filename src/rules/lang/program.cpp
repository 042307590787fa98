/*
 * Compiles rule text into a Program of typed nodes. CompileRules parses the text; Compiler then
 * declares every name and lowers each statement's body, operands before the node that uses them,
 * so a node's args refer to lower indexes. Equal nodes are stored once, and arithmetic on
 * constants is folded where it can be. The steps share program_, whose symbols run parallel to the
 * statements and their states. A fault anywhere in the recursion is thrown and ends the
 * compilation, so callers get either the finished program or one error with its line.
 */
#include "rules/lang/program.h"

#include <bit>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "platform/text.h"
#include "rules/lang/parser.h"

namespace tickvane::rules {

// Compares the names one by one without regard to letter case. The pointer leads into symbols_, so
// it holds only while that list is neither changed nor destroyed.
const Symbol* Program::Find(std::string_view name) const {
    for (const Symbol& symbol : symbols_) {
        if (platform::EqualsIgnoringCase(symbol.name, name)) return &symbol;
    }
    return nullptr;
}

namespace {

// The largest bar count a function accepts: more than eighty years of daily bars.
constexpr double kMaxBars = 30000;
// The deepest a value may nest, counted through the definitions it uses; it bounds the recursion of compiling and of
// evaluating.
constexpr int kMaxDepth = 500;

bool IsNumeric(ValueType type) {
    return type == ValueType::Number || type == ValueType::Whole;
}

std::string_view TypeName(ValueType type) {
    switch (type) {
        case ValueType::Boolean:
            return "a boolean";
        case ValueType::Number:
        case ValueType::Whole:
            return "a number";
        case ValueType::Date:
            return "a date";
        case ValueType::Text:
            return "a text";
    }
    return {};
}

std::string_view KindName(SymbolKind kind) {
    switch (kind) {
        case SymbolKind::Rule:
            return "rule";
        case SymbolKind::Function:
            return "function";
        case SymbolKind::Constant:
            return "constant";
    }
    return {};
}

// Carries a fault out of any depth of Lower and Resolve to CompileRules, so their results need no
// error case.
struct Failure {
    CompileError error;
};

}  // namespace

// Lowers the statements to nodes, resolving names on first use so that a name may be used before the line that
// defines it. Faults are thrown as Failure inside and returned as a CompileError.
class Compiler {
public:
    // `fundamentals` is viewed, not copied: the caller's strings must live until Run returns.
    Compiler(std::vector<Statement> statements, std::span<const std::string> fundamentals)
        : statements_(std::move(statements)), fundamentals_(fundamentals) {}

    // Every name must be declared before the first body is lowered, or a rule could not use a name
    // defined further down. A statement already resolved through an earlier use is passed over by
    // its Done state. program_ is moved out at the end, so Run serves once.
    Program Run() {
        for (std::size_t i = 0; i < statements_.size(); ++i) Declare(i);
        for (std::size_t i = 0; i < statements_.size(); ++i) Resolve(i, statements_[i].line, 0);
        return std::move(program_);
    }

private:
    // Busy marks a statement whose body is being lowered; meeting it again means that it depends
    // on itself. Done means that its symbol has its node and type.
    enum class State { Waiting, Busy, Done };

    [[noreturn]] static void Fail(int line, std::string message) { throw Failure{{line, std::move(message)}}; }

    // Refuses a name already taken by an earlier statement, a field or a built-in function, so
    // LowerName and LowerCall can search these in any order without hiding one meaning behind
    // another.
    void Declare(std::size_t index) {
        const Statement& statement = statements_[index];
        if (const Symbol* earlier = program_.Find(statement.name)) {
            Fail(statement.line, fmt::format("{} is defined twice: it is already a {} on line {}", statement.name,
                                             KindName(earlier->kind), earlier->line));
        }
        if (FindIndicatorField(statement.name) || FindFundamental(statement.name)) {
            Fail(statement.line, fmt::format("{} is the name of a field: choose another name", statement.name));
        }
        if (FindFunction(statement.name) != nullptr) {
            Fail(statement.line,
                 fmt::format("{} is the name of a built-in function: choose another name", statement.name));
        }
        SymbolKind kind = SymbolKind::Rule;
        if (statement.kind == StatementKind::Function) kind = SymbolKind::Function;
        if (statement.kind == StatementKind::Constant) kind = SymbolKind::Constant;
        // Each statement adds one entry to both lists, which keeps statements_, symbols_ and
        // states_ on the same index. kNoNode and Boolean only fill the entry until Resolve sets
        // the node and type.
        program_.symbols_.push_back({statement.name, kind, statement.line, kNoNode, ValueType::Boolean});
        states_.push_back(State::Waiting);
    }

    // Lowers the body of a statement on its first use and hands back the stored result afterwards.
    // `useLine` is the line that names it, where a circular definition is reported.
    const Symbol& Resolve(std::size_t index, int useLine, int depth) {
        // No symbol is added once resolving starts, so this reference stays good through the
        // nested Resolve calls made by Lower.
        Symbol& symbol = program_.symbols_[index];
        if (states_[index] == State::Done) return symbol;
        if (states_[index] == State::Busy) {
            std::string chain;
            // busy_ holds the open statements, outermost first. With "A is B." and "B is A.", A
            // opens B, B asks for A again, and the message shows A -> B -> A.
            for (std::size_t open : busy_) chain += program_.symbols_[open].name + " -> ";
            Fail(useLine, fmt::format("{} refers to itself: {}{}", symbol.name, chain, symbol.name));
        }
        states_[index] = State::Busy;
        busy_.push_back(index);
        const Statement& statement = statements_[index];
        const Lowered body = Lower(*statement.body, depth + 1);
        // Only rules must be boolean; functions and constants keep whatever type the body has,
        // text included.
        if (statement.kind == StatementKind::Rule && body.type != ValueType::Boolean) {
            Fail(statement.line,
                 fmt::format("The rule {} must be a boolean, not {}", statement.name, TypeName(body.type)));
        }
        busy_.pop_back();
        states_[index] = State::Done;
        symbol.node = body.node;
        symbol.type = body.type;
        return symbol;
    }

    struct Lowered {
        int node;
        ValueType type;
    };

    [[nodiscard]] bool FindFundamental(std::string_view name) const {
        for (const std::string& field : fundamentals_) {
            if (platform::EqualsIgnoringCase(field, name)) return true;
        }
        return false;
    }

    // Adds a node, or finds the equal one added before.
    Lowered Add(Node node) {
        // Every member that the compiler sets goes into the key; one left out would merge nodes
        // that differ in it. The number goes in by its bits, which loses no digits and keeps 0 and
        // -0 apart, and the type keeps 2 and 2.0 apart. The text comes last, so a '|' inside it
        // cannot be mistaken for a separator.
        const std::string key =
            fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", static_cast<int>(node.op), static_cast<int>(node.type),
                        static_cast<int>(node.function), node.args[0], node.args[1], node.args[2],
                        std::bit_cast<std::uint64_t>(node.number), node.bars, node.field, node.text);
        // The size before the push is the index the new node will get. For a known key the stored
        // index is returned and `node` is dropped, so two rules that use the same expression share
        // its node.
        const auto [found, added] = shared_.try_emplace(key, static_cast<int>(program_.nodes_.size()));
        if (added) program_.nodes_.push_back(std::move(node));
        return {found->second, program_.At(found->second).type};
    }

    // Gives the node and type of an expression, lowering its operands first. For 2 + 3 * 4 it adds
    // 2, 3 and 4, then 12 in place of the product and 14 in place of the sum; the folded operands
    // stay in the list.
    Lowered Lower(const Expression& e, int depth) {
        if (depth > kMaxDepth) {
            Fail(e.line,
                 fmt::format("The expression nests deeper than {} levels through the names it uses", kMaxDepth));
        }
        switch (e.kind) {
            case Expression::Kind::Number: {
                Node node;
                node.number = e.number;
                node.type = e.whole && std::trunc(e.number) == e.number ? ValueType::Whole : ValueType::Number;
                return Add(std::move(node));
            }
            case Expression::Kind::Text: {
                Node node;
                node.op = Op::Text;
                node.type = ValueType::Text;
                node.text = e.text;
                return Add(std::move(node));
            }
            case Expression::Kind::Field:
                return LowerField(e);
            case Expression::Kind::Name:
                return LowerName(e, depth);
            case Expression::Kind::Call:
                return LowerCall(e, depth);
            case Expression::Kind::Unary:
                return LowerUnary(e, depth);
            case Expression::Kind::Binary:
                return LowerBinary(e, depth);
        }
        Fail(e.line, "Unknown expression");
    }

    Lowered LowerField(const Expression& e) {
        Node node;
        if (const auto field = FindIndicatorField(e.text)) {
            node.op = Op::Field;
            node.field = *field;
            node.type = IndicatorFields()[*field].type;
            return Add(std::move(node));
        }
        for (const std::string& name : fundamentals_) {
            if (platform::EqualsIgnoringCase(name, e.text)) {
                node.op = Op::Fundamental;
                // Takes the spelling of the list, not of the rule, so [abc] and [ABC] give the
                // same key and share one node.
                node.text = name;
                return Add(std::move(node));
            }
        }
        Fail(e.line, fmt::format("Unknown field [{}]", e.text));
    }

    // A name adds no node of its own: it stands for the node of its definition. That is why the
    // name of a constant can be folded and can serve as a bar count. The searches after the loop
    // only choose the most helpful message.
    Lowered LowerName(const Expression& e, int depth) {
        for (std::size_t i = 0; i < program_.symbols_.size(); ++i) {
            if (platform::EqualsIgnoringCase(program_.symbols_[i].name, e.text)) {
                const Symbol& symbol = Resolve(i, e.line, depth);
                return {symbol.node, symbol.type};
            }
        }
        if (FindIndicatorField(e.text) || FindFundamental(e.text)) {
            Fail(e.line, fmt::format("Unknown name {}: a field is written in brackets, as [{}]", e.text, e.text));
        }
        if (FindFunction(e.text) != nullptr) {
            Fail(e.line, fmt::format("{} is a function: write {}( ... )", e.text, e.text));
        }
        Fail(e.line, fmt::format("Unknown name {}", e.text));
    }

    Lowered LowerUnary(const Expression& e, int depth) {
        const Lowered operand = Lower(*e.operands[0], depth + 1);
        Node node;
        node.args[0] = operand.node;
        if (e.op == Operator::Not) {
            if (operand.type != ValueType::Boolean) {
                Fail(e.line, fmt::format("'not' needs a boolean, not {}", TypeName(operand.type)));
            }
            node.op = Op::Not;
            node.type = ValueType::Boolean;
            return Add(std::move(node));
        }
        if (!IsNumeric(operand.type)) Fail(e.line, fmt::format("'-' needs a number, not {}", TypeName(operand.type)));
        // Handles what the parser leaves open, such as a minus before a name: with N defined as
        // 21, -N becomes the constant -21 and keeps the type Whole.
        if (const auto value = ConstantValue(operand.node)) return AddConstant(-*value, operand.type);
        node.op = Op::Negate;
        node.type = operand.type;
        return Add(std::move(node));
    }

    // Sees literals, names of constants and folded results alike, since all of them end as
    // Constant nodes. A text has another op and gives nothing.
    std::optional<double> ConstantValue(int node) const {
        const Node& n = program_.At(node);
        if (n.op == Op::Constant) return n.number;
        return std::nullopt;
    }

    Lowered AddConstant(double value, ValueType type) {
        Node node;
        node.number = value;
        node.type = type;
        return Add(std::move(node));
    }

    static std::string_view OperatorText(Operator op) {
        switch (op) {
            case Operator::Then:
                return "then";
            case Operator::Or:
                return "or";
            case Operator::And:
                return "and";
            case Operator::Not:
                return "not";
            case Operator::Equal:
                return "=";
            case Operator::NotEqual:
                return "<>";
            case Operator::Less:
                return "<";
            case Operator::LessOrEqual:
                return "<=";
            case Operator::Greater:
                return ">";
            case Operator::GreaterOrEqual:
                return ">=";
            case Operator::Add:
                return "+";
            case Operator::Subtract:
                return "-";
            case Operator::Multiply:
                return "*";
            case Operator::Divide:
                return "/";
            case Operator::Remainder:
                return "%";
            case Operator::Negate:
                return "-";
        }
        return {};
    }

    // Both sides are lowered before the operator is looked at, left first, so a fault inside an
    // operand is reported ahead of a mismatch between the two.
    Lowered LowerBinary(const Expression& e, int depth) {
        const Lowered left = Lower(*e.operands[0], depth + 1);
        const Lowered right = Lower(*e.operands[1], depth + 1);
        Node node;
        node.args = {left.node, right.node, kNoNode};
        const std::string_view text = OperatorText(e.op);
        switch (e.op) {
            case Operator::Then:
                if (left.type != ValueType::Boolean && left.type != ValueType::Date) {
                    Fail(e.line, fmt::format("Before 'then' comes a boolean or a date, not {}", TypeName(left.type)));
                }
                if (right.type == ValueType::Text) Fail(e.line, "After 'then' comes a number, a date or a boolean");
                node.op = Op::Then;
                node.type = right.type;
                return Add(std::move(node));
            case Operator::And:
            case Operator::Or:
                if (left.type != ValueType::Boolean || right.type != ValueType::Boolean) {
                    Fail(e.line, fmt::format("'{}' joins two booleans, not {} and {}", text, TypeName(left.type),
                                             TypeName(right.type)));
                }
                node.op = e.op == Operator::And ? Op::And : Op::Or;
                node.type = ValueType::Boolean;
                return Add(std::move(node));
            case Operator::Equal:
            case Operator::NotEqual:
            case Operator::Less:
            case Operator::LessOrEqual:
            case Operator::Greater:
            case Operator::GreaterOrEqual:
                return LowerComparison(e, left, right, std::move(node));
            default:
                return LowerArithmetic(e, left, right, std::move(node));
        }
    }

    // Two texts get ops of their own; a text beside another type falls through to the check below
    // and is refused. Booleans are refused there too, so (a < b) = c passes the parser but fails
    // here.
    Lowered LowerComparison(const Expression& e, Lowered left, Lowered right, Node node) {
        const bool texts = left.type == ValueType::Text && right.type == ValueType::Text;
        const auto ordered = [](ValueType t) { return IsNumeric(t) || t == ValueType::Date; };
        node.type = ValueType::Boolean;
        if (texts) {
            if (e.op != Operator::Equal && e.op != Operator::NotEqual) Fail(e.line, "Texts compare only with = and <>");
            node.op = e.op == Operator::Equal ? Op::TextEqual : Op::TextNotEqual;
            return Add(std::move(node));
        }
        if (!ordered(left.type) || !ordered(right.type)) {
            Fail(e.line, fmt::format("'{}' compares numbers or dates, not {} and {}", OperatorText(e.op),
                                     TypeName(left.type), TypeName(right.type)));
        }
        switch (e.op) {
            case Operator::Equal:
                node.op = Op::Equal;
                break;
            case Operator::NotEqual:
                node.op = Op::NotEqual;
                break;
            case Operator::Less:
                node.op = Op::Less;
                break;
            case Operator::LessOrEqual:
                node.op = Op::LessOrEqual;
                break;
            case Operator::Greater:
                node.op = Op::Greater;
                break;
            default:
                node.op = Op::GreaterOrEqual;
                break;
        }
        return Add(std::move(node));
    }

    // Dates take and give whole bars: a date plus or minus a number is a date, a date less a date a number of days.
    Lowered LowerArithmetic(const Expression& e, Lowered left, Lowered right, Node node) {
        const bool leftDate = left.type == ValueType::Date;
        const bool rightDate = right.type == ValueType::Date;
        const std::string_view text = OperatorText(e.op);
        if (leftDate || rightDate) {
            // A date may stand on either side of a plus but only on the left of a minus: 5 + date
            // is a date, while 5 - date, date + date and date * 2 are refused.
            const bool plus = e.op == Operator::Add && (leftDate ? IsNumeric(right.type) : IsNumeric(left.type));
            const bool minus = e.op == Operator::Subtract && leftDate && (IsNumeric(right.type) || rightDate);
            if (!plus && !minus) Fail(e.line, "Dates only add or subtract days, or subtract a date");
            node.type = leftDate && rightDate ? ValueType::Whole : ValueType::Date;
        } else if (!IsNumeric(left.type) || !IsNumeric(right.type)) {
            Fail(e.line,
                 fmt::format("'{}' needs two numbers, not {} and {}", text, TypeName(left.type), TypeName(right.type)));
        } else {
            const bool whole = left.type == ValueType::Whole && right.type == ValueType::Whole;
            // Division gives Number even when it comes out even: 6 / 2 has the value 3 and the
            // type Number, while 7 % 3 is the Whole 1.
            node.type = whole && e.op != Operator::Divide ? ValueType::Whole : ValueType::Number;
        }
        switch (e.op) {
            case Operator::Add:
                node.op = Op::Add;
                break;
            case Operator::Subtract:
                node.op = Op::Subtract;
                break;
            case Operator::Multiply:
                node.op = Op::Multiply;
                break;
            case Operator::Divide:
                node.op = Op::Divide;
                break;
            default:
                node.op = Op::Remainder;
                break;
        }
        const auto a = ConstantValue(left.node);
        const auto b = ConstantValue(right.node);
        // With both sides known the result replaces the operator, so later steps see a plain
        // constant: N * 2 with N defined as 21 becomes 42, which can be folded again or count
        // bars.
        if (a && b && node.type != ValueType::Date) {
            switch (node.op) {
                case Op::Add:
                    return AddConstant(*a + *b, node.type);
                case Op::Subtract:
                    return AddConstant(*a - *b, node.type);
                case Op::Multiply:
                    return AddConstant(*a * *b, node.type);
                case Op::Divide:
                    // A zero divisor is not folded: the Divide node is kept and the case is left
                    // to evaluation.
                    if (*b != 0) return AddConstant(*a / *b, node.type);
                    break;
                default:
                    // fmod takes the sign of the dividend, so -7 % 3 folds to -1. Evaluation has
                    // to follow the same rule, or a remainder would depend on whether its operands
                    // are constants.
                    if (*b != 0) return AddConstant(std::fmod(*a, *b), node.type);
                    break;
            }
        }
        return Add(std::move(node));
    }

    // Checks the argument count, then lowers and checks the arguments from left to right, and only
    // then derives the result type, which may depend on theirs.
    Lowered LowerCall(const Expression& e, int depth) {
        const FunctionSpec* function = FindFunction(e.text);
        if (function == nullptr) {
            for (const Symbol& symbol : program_.symbols_) {
                if (platform::EqualsIgnoringCase(symbol.name, e.text)) {
                    Fail(e.line, fmt::format("{} takes no arguments: write it without parentheses", e.text));
                }
            }
            Fail(e.line, fmt::format("Unknown function {}(", e.text));
        }
        // The name in a FunctionSpec ends with its opening parenthesis; messages that quote the
        // bare name cut that last character.
        const std::string_view bare = function->name.substr(0, function->name.size() - 1);
        // This check has to come before the loop, which indexes function->parameters and the fixed
        // array `types` by argument position.
        if (e.operands.size() != function->parameters.size()) {
            Fail(e.line, fmt::format("{} takes {} argument{}: {}{})", bare, function->parameters.size(),
                                     function->parameters.size() == 1 ? "" : "s", function->name, function->arguments));
        }
        Node node;
        node.op = Op::Call;
        node.function = function->id;
        std::array<ValueType, kMaxArguments> types{};
        for (std::size_t i = 0; i < e.operands.size(); ++i) {
            const Lowered argument = Lower(*e.operands[i], depth + 1);
            types[i] = argument.type;
            CheckArgument(*function, i, argument, e.line, node);
        }
        // Whole and Number count as one type here, so a choice between 1 and 2.5 is allowed and
        // gives a Number.
        if (function->id == Builtin::Choose && types[1] != types[2] && !(IsNumeric(types[1]) && IsNumeric(types[2]))) {
            Fail(e.line, fmt::format("Both choices of Choose must be of one type, not {} and {}", TypeName(types[1]),
                                     TypeName(types[2])));
        }
        node.type = ResultType(*function, types);
        return Add(std::move(node));
    }

    void CheckArgument(const FunctionSpec& function, std::size_t i, Lowered argument, int line, Node& node) {
        const std::string_view bare = function.name.substr(0, function.name.size() - 1);
        const auto refuse = [&](std::string_view wanted) {
            Fail(line,
                 fmt::format("Argument {} of {} must be {}, not {}", i + 1, bare, wanted, TypeName(argument.type)));
        };
        switch (function.parameters[i]) {
            case ArgumentKind::Number:
                if (!IsNumeric(argument.type)) refuse("a number");
                break;
            case ArgumentKind::Any:
                if (argument.type == ValueType::Text) refuse("a number, a date or a boolean");
                break;
            case ArgumentKind::Condition:
                if (argument.type != ValueType::Boolean) refuse("a boolean");
                break;
            case ArgumentKind::Ticker:
                if (argument.type != ValueType::Text) refuse("a text that names a ticker");
                break;
            case ArgumentKind::Bars: {
                const auto value = ConstantValue(argument.node);
                // The test is on the value, not on Whole: 10 / 5 is a Number but passes as 2 where
                // two bars are enough, while 10 / 4 gives 2.5 and is refused. With the range
                // settled here, the cast to int below cannot overflow.
                if (!value || !IsNumeric(argument.type) || std::trunc(*value) != *value ||
                    *value < function.leastBars || *value > kMaxBars) {
                    Fail(line, fmt::format("Argument {} of {} counts bars: a whole number from {} to {} written "
                                           "as a number or a constant",
                                           i + 1, bare, function.leastBars, kMaxBars));
                }
                // A node holds one count, so a second Bars parameter in the same function would
                // overwrite the first.
                node.bars = static_cast<int>(*value);
                return;  // the count lives in the node, not as an argument
            }
        }
        // An argument keeps its position even after a Bars argument, whose own slot is left as it
        // was, so evaluation must read args by parameter position.
        node.args[i] = argument.node;
    }

    // Ago, Of and Choose take their type from their arguments, and for them `kind` is not read.
    // For the rest the letter decides, and a letter without a case gives Number.
    static ValueType ResultType(const FunctionSpec& function, std::span<const ValueType> types) {
        switch (function.id) {
            case Builtin::Ago:
                return types[0];
            case Builtin::Of:
                return types[1];
            case Builtin::Choose:
                return types[1] == types[2] ? types[1] : ValueType::Number;
            default:
                break;
        }
        switch (function.kind) {
            case 'B':
                return ValueType::Boolean;
            case 'D':
                return ValueType::Date;
            case 'I':
                return ValueType::Whole;
            case 'S':
                return ValueType::Text;
            default:
                return ValueType::Number;
        }
    }

    std::vector<Statement> statements_;
    std::span<const std::string> fundamentals_;
    Program program_;
    std::vector<State> states_;
    // The statements being resolved, outermost first; read only to word the message about a
    // circular definition.
    std::vector<std::size_t> busy_;
    std::map<std::string, int> shared_;
};

// The one place where a Failure is caught; other exceptions pass through to the caller. Names and
// types are not checked until the whole text has parsed, so a syntax fault on the last line hides
// an unknown name on the first.
std::variant<Program, CompileError> CompileRules(std::string_view text,
                                                 std::span<const std::string> fundamentalFields) {
    auto parsed = ParseRules(text);
    if (auto* error = std::get_if<SyntaxError>(&parsed)) return CompileError{error->line, error->message};
    try {
        return Compiler(std::move(std::get<std::vector<Statement>>(parsed)), fundamentalFields).Run();
    } catch (const Failure& failure) {
        return failure.error;
    }
}

}  // namespace tickvane::rules
