#pragma once

#include <memory>
#include <string>
#include <vector>

// The rule text as it was written: statements and their expression trees, before names are resolved.
namespace tickvane::rules {

enum class Operator {
    Then,
    Or,
    And,
    Not,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Add,
    Subtract,
    Multiply,
    Divide,
    Remainder,
    Negate,
};

struct Expression {
    enum class Kind { Number, Text, Name, Field, Call, Unary, Binary };

    Kind kind = Kind::Number;
    int line = 0;
    int depth = 1;                                      // of the tree below and including this node
    double number = 0;                                  // Number
    bool whole = false;                                 // Number: written without a decimal point
    std::string text;                                   // Text: the literal; Name, Field, Call: the name as written
    Operator op = Operator::Add;                        // Unary, Binary
    std::vector<std::unique_ptr<Expression>> operands;  // Unary: 1, Binary: 2, Call: its arguments
};

enum class StatementKind { Rule, Function, Constant };

struct Statement {
    StatementKind kind = StatementKind::Rule;
    std::string name;
    int line = 0;  // of the name
    std::unique_ptr<Expression> body;
};

struct SyntaxError {
    int line = 0;
    std::string message;
};

}  // namespace tickvane::rules
