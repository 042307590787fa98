#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/lang/vocabulary.h"

// The compiled form of a rule text: a graph of nodes, each of which stands for one whole series over a ticker's bars,
// and the names defined over it. Equal subexpressions share one node, so that "Average([Close], 50)" written in two
// rules is computed once per ticker.
namespace tickvane::rules {

enum class Op : std::uint8_t {
    Constant,     // `number` on every bar
    Text,         // `text`
    Field,        // indicator field `field`
    Fundamental,  // fundamental field named `text`
    Negate,
    Not,
    Add,
    Subtract,
    Multiply,
    Divide,
    Remainder,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    TextEqual,
    TextNotEqual,
    And,
    Or,
    Then,  // args[0] picks a bar, args[1] is read there
    Call,  // `function` over args, with `bars`
};

inline constexpr int kNoNode = -1;

struct Node {
    Op op = Op::Constant;
    ValueType type = ValueType::Number;
    Builtin function = Builtin::Ago;
    std::array<int, kMaxArguments> args{kNoNode, kNoNode, kNoNode};
    double number = 0;
    int bars = 0;
    std::size_t field = 0;
    std::string text;
};

enum class SymbolKind { Rule, Function, Constant };

// A name that the text defines. Rules are boolean.
struct Symbol {
    std::string name;  // as written where it is defined
    SymbolKind kind = SymbolKind::Rule;
    int line = 0;
    int node = kNoNode;
    ValueType type = ValueType::Boolean;
};

class Program {
public:
    // The empty program, as an empty text compiles to.
    Program() = default;

    [[nodiscard]] std::span<const Node> Nodes() const { return nodes_; }
    [[nodiscard]] const Node& At(int node) const { return nodes_[static_cast<std::size_t>(node)]; }
    // In source order.
    [[nodiscard]] std::span<const Symbol> Symbols() const { return symbols_; }
    // Regardless of case; null when the text does not define it.
    [[nodiscard]] const Symbol* Find(std::string_view name) const;

private:
    friend class Compiler;
    std::vector<Node> nodes_;
    std::vector<Symbol> symbols_;
};

struct CompileError {
    int line = 0;  // from 1
    std::string message;
};

// Compiles a whole rule text. `fundamentalFields` are the names of the fundamental fields that rules may read. The
// first fault found is the error.
[[nodiscard]] std::variant<Program, CompileError> CompileRules(std::string_view text,
                                                               std::span<const std::string> fundamentalFields);

}  // namespace tickvane::rules
