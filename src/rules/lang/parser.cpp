/*
 * Turns rule text into statements, each a name with an expression tree, or into the first fault.
 * The lexer cuts tokens on demand and the parser holds one in current_: a parse method finds its
 * first token there and, on success, leaves the token after its construct. The expression levels
 * call one another from the loosest operator to the tightest, so the tree's shape alone carries
 * precedence. A null, empty or false result of a parse method means that error_ is already set,
 * and callers pass it up. Types are not checked: a sum of two texts parses.
 */
#include "rules/lang/parser.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "platform/text.h"

namespace tickvane::rules {
namespace {

enum class TokenKind { End, Period, Number, Text, Word, Field, Symbol, LeftParen, RightParen, Comma };

// A parenthesis, comma or period leaves text empty; number and whole are set for Number alone.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // the word, field name, literal text or operator
    double number = 0;
    // True when the literal has no decimal point: 21 is whole, 21.0 is not, though their values
    // are equal.
    bool whole = false;
    int line = 1;
};

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || IsDecimalDigit(c);
}

// Splits the text into tokens one at a time; a fault is kept in `error` and ends the tokens.
class Lexer {
public:
    // The text is viewed, not copied, so it must outlive the lexer. Tokens hold their own copies
    // of their characters.
    explicit Lexer(std::string_view text) : text_(text) {}

    // Chooses the kind of token by its first character. At the end of the text it gives an End
    // token, and again on each further call, since at_ no longer moves. An empty result means that
    // `error` was filled.
    [[nodiscard]] std::optional<Token> Next(SyntaxError& error) {
        SkipBlanks();
        Token token;
        token.line = line_;
        if (at_ >= text_.size()) return token;
        const char c = text_[at_];
        // A period starts a number only when a digit follows, as in .5. The test must precede the
        // switch, which would take that period as the end of a statement.
        if (IsDecimalDigit(c) || (c == '.' && at_ + 1 < text_.size() && IsDecimalDigit(text_[at_ + 1])))
            return ReadNumber(token);
        if (IsNameStart(c)) {
            const std::size_t start = at_;
            while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
            token.kind = TokenKind::Word;
            token.text = std::string(text_.substr(start, at_ - start));
            return token;
        }
        switch (c) {
            case '.':
                return Single(token, TokenKind::Period);
            case '(':
                return Single(token, TokenKind::LeftParen);
            case ')':
                return Single(token, TokenKind::RightParen);
            case ',':
                return Single(token, TokenKind::Comma);
            case '[':
                return ReadDelimited(token, ']', TokenKind::Field, error);
            case '"':
                return ReadDelimited(token, '"', TokenKind::Text, error);
            default:
                break;
        }
        // The two-character operators come first: with "<" ahead of "<=", the text a <= b would
        // give "<" and then "=".
        for (std::string_view op : {"<>", "<=", ">=", "=", "<", ">", "+", "-", "*", "/", "%"}) {
            if (text_.substr(at_).starts_with(op)) {
                at_ += op.size();
                token.kind = TokenKind::Symbol;
                token.text = std::string(op);
                return token;
            }
        }
        // These are the UTF-8 bytes of the opening guillemet. The next test would report the first
        // of them as 0xC2 and hide that a placeholder was left in, so this one must come first.
        if (text_.substr(at_).starts_with("\xC2\xAB")) {
            error = {line_, "Replace the placeholder \xC2\xAB...\xC2\xBB with a value"};
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            error = {line_, fmt::format("Unexpected character 0x{:02X}", static_cast<unsigned char>(c))};
        } else {
            error = {line_, fmt::format("Unexpected character '{}'", c)};
        }
        return std::nullopt;
    }

private:
    // Leaves at_ on the first character of a token or at the end. Only a line feed raises line_,
    // so CR LF counts once; a // comment stops before its line feed, which the next round counts.
    void SkipBlanks() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at_;
            } else if (text_.substr(at_).starts_with("//")) {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else {
                return;
            }
        }
    }

    Token Single(Token& token, TokenKind kind) {
        ++at_;
        token.kind = kind;
        return token;
    }

    // Digits, and a period only when a digit follows it, so that "define N 21." ends after 21.
    Token ReadNumber(Token& token) {
        const std::size_t start = at_;
        // Set at the first period taken, so a second one ends the number: 1.5.2 reads as 1.5 and
        // then .2.
        bool point = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (IsDecimalDigit(c)) {
                ++at_;
            } else if (c == '.' && !point && at_ + 1 < text_.size() && IsDecimalDigit(text_[at_ + 1])) {
                point = true;
                ++at_;
            } else {
                break;
            }
        }
        const std::string_view digits = text_.substr(start, at_ - start);
        token.kind = TokenKind::Number;
        token.whole = !point;
        token.text = std::string(digits);
        (void)std::from_chars(digits.data(), digits.data() + digits.size(), token.number);
        return token;
    }

    // Keeps what lies between the delimiters. There is no escape character, so a text cannot hold
    // a double quote. A field name is trimmed and must not end up empty; a text keeps its blanks
    // and may be empty.
    std::optional<Token> ReadDelimited(Token& token, char close, TokenKind kind, SyntaxError& error) {
        const std::size_t start = ++at_;
        while (at_ < text_.size() && text_[at_] != close && text_[at_] != '\n') ++at_;
        // A line feed stops the scan too, so a forgotten delimiter is reported on its own line and
        // does not swallow the lines after it.
        if (at_ >= text_.size() || text_[at_] != close) {
            error = {line_,
                     kind == TokenKind::Field ? "A field name lacks its closing ']'" : "A text lacks its closing '\"'"};
            return std::nullopt;
        }
        token.kind = kind;
        token.text = std::string(text_.substr(start, at_ - start));
        ++at_;
        if (kind == TokenKind::Field) {
            token.text = std::string(platform::Trim(token.text));
            if (token.text.empty()) {
                error = {line_, "A field needs a name between '[' and ']'"};
                return std::nullopt;
            }
        } else if (token.text.size() > kMaxTextLength) {
            error = {line_, fmt::format("A text may hold at most {} characters", kMaxTextLength)};
            return std::nullopt;
        }
        return token;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

bool IsWord(const Token& token, std::string_view word) {
    return token.kind == TokenKind::Word && platform::EqualsIgnoringCase(token.text, word);
}

// These words can neither be defined as names nor stand as values. That exposes an expression cut
// short: in "a and then b" the parser refuses `then` as a value.
bool IsKeyword(std::string_view word) {
    for (std::string_view keyword : {"if", "is", "define", "and", "or", "not", "then"}) {
        if (platform::EqualsIgnoringCase(word, keyword)) return true;
    }
    return false;
}

std::string Describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::End:
            return "the end of the text";
        case TokenKind::Period:
            return "'.'";
        case TokenKind::Number:
            return fmt::format("the number {}", token.text);
        case TokenKind::Text:
            return fmt::format("the text \"{}\"", token.text);
        case TokenKind::Field:
            return fmt::format("the field [{}]", token.text);
        case TokenKind::LeftParen:
            return "'('";
        case TokenKind::RightParen:
            return "')'";
        case TokenKind::Comma:
            return "','";
        case TokenKind::Word:
        case TokenKind::Symbol:
            return fmt::format("'{}'", token.text);
    }
    return {};
}

using ExpressionPtr = std::unique_ptr<Expression>;

// A recursive-descent parser over the tokens, one token of look-ahead. Precedence, from low to high: then, or, and,
// not, comparisons, + and -, * / and %, unary minus.
class Parser {
public:
    explicit Parser(std::string_view text) : lexer_(text) {}

    // The first token is read before the loop, since ParseStatement expects it in current_. There
    // is no recovery: a fault drops the statements read so far. A text of blanks and comments
    // gives an empty list.
    std::variant<std::vector<Statement>, SyntaxError> Run() {
        std::vector<Statement> statements;
        if (!Advance()) return error_;
        while (current_.kind != TokenKind::End) {
            auto statement = ParseStatement();
            if (!statement) return error_;
            statements.push_back(std::move(*statement));
        }
        return statements;
    }

private:
    // The lexer writes its fault straight into error_, and failed_ then keeps a later Fail from
    // replacing it. After a fault current_ still holds the previous token, so callers must stop at
    // once.
    [[nodiscard]] bool Advance() {
        auto token = lexer_.Next(error_);
        if (!token) {
            failed_ = true;
            return false;
        }
        current_ = std::move(*token);
        return true;
    }

    [[nodiscard]] bool Fail(int line, std::string message) {
        if (!failed_) error_ = {line, std::move(message)};
        failed_ = true;
        return false;
    }

    // Judges the token in current_ and then reads the next. After a statement's closing period
    // this already lexes the start of the following one, and a bad character there fails the
    // statement just parsed.
    [[nodiscard]] bool Expect(TokenKind kind, std::string_view what) {
        if (current_.kind != kind) {
            return Fail(current_.line, fmt::format("Expected {} but found {}", what, Describe(current_)));
        }
        return Advance();
    }

    // Takes three forms, each closed by a period: define NAME value, NAME if expression, NAME is
    // expression. "define N 21." gives a Constant named N with the whole number 21.
    std::optional<Statement> ParseStatement() {
        Statement statement;
        statement.line = current_.line;
        if (IsWord(current_, "define")) {
            if (!Advance()) return std::nullopt;
            statement.kind = StatementKind::Constant;
            if (!ParseDefinedName(statement)) return std::nullopt;
            statement.body = ParseConstantValue();
        } else {
            if (!ParseDefinedName(statement)) return std::nullopt;
            if (IsWord(current_, "if")) {
                statement.kind = StatementKind::Rule;
            } else if (IsWord(current_, "is")) {
                statement.kind = StatementKind::Function;
            } else {
                (void)Fail(current_.line, fmt::format("Expected 'if' or 'is' after {} but found {}", statement.name,
                                                      Describe(current_)));
                return std::nullopt;
            }
            if (!Advance()) return std::nullopt;
            statement.body = ParseExpression(0);
        }
        if (!statement.body) return std::nullopt;
        if (!Expect(TokenKind::Period, "'.' at the end of the statement")) return std::nullopt;
        return statement;
    }

    [[nodiscard]] bool ParseDefinedName(Statement& statement) {
        // Replaces the line set by ParseStatement: when `define` and the name stand on different
        // lines, the name's line counts.
        statement.line = current_.line;
        if (current_.kind != TokenKind::Word || IsKeyword(current_.text)) {
            return Fail(current_.line, fmt::format("Expected a name but found {}", Describe(current_)));
        }
        if (current_.text.size() > kMaxNameLength) {
            return Fail(current_.line,
                        fmt::format("The name {} is longer than {} characters", current_.text, kMaxNameLength));
        }
        statement.name = current_.text;
        return Advance();
    }

    // A constant is a number, possibly negative, or a text.
    ExpressionPtr ParseConstantValue() {
        auto value = std::make_unique<Expression>();
        value->line = current_.line;
        bool negative = false;
        // The lexer reads no sign into a number, so the minus is a token of its own. A text after
        // it falls through to the refusal below.
        if (current_.kind == TokenKind::Symbol && current_.text == "-") {
            negative = true;
            if (!Advance()) return nullptr;
        }
        if (current_.kind == TokenKind::Number) {
            value->kind = Expression::Kind::Number;
            value->number = negative ? -current_.number : current_.number;
            value->whole = current_.whole;
        } else if (current_.kind == TokenKind::Text && !negative) {
            value->kind = Expression::Kind::Text;
            value->text = current_.text;
        } else {
            (void)Fail(current_.line, fmt::format("A constant is a number or a text, not {}", Describe(current_)));
            return nullptr;
        }
        if (!Advance()) return nullptr;
        return value;
    }

    // A null `right` means a unary node, so callers must refuse a missing right operand before the
    // call, or it would pass as a unary expression. The result is null when the tree has grown too
    // deep.
    ExpressionPtr MakeNode(Operator op, int line, ExpressionPtr left, ExpressionPtr right = nullptr) {
        auto node = std::make_unique<Expression>();
        node->kind = right ? Expression::Kind::Binary : Expression::Kind::Unary;
        node->op = op;
        node->line = line;
        node->operands.push_back(std::move(left));
        if (right) node->operands.push_back(std::move(right));
        return Deepen(std::move(node));
    }

    // Bounds the tree, whose depth the destructor and the compiler recurse through.
    ExpressionPtr Deepen(ExpressionPtr node) {
        // The operands were measured when they were built, so one look at each is enough. Each
        // operator of a chain adds a level although the parser only loops: 1 + 2 + 3 stands two
        // levels above its leaf 1.
        for (const ExpressionPtr& operand : node->operands) node->depth = std::max(node->depth, operand->depth + 1);
        if (node->depth > kMaxTreeDepth) {
            (void)Fail(node->line, fmt::format("The expression nests deeper than {} levels", kMaxTreeDepth));
            return nullptr;
        }
        return node;
    }

    // Levels: 0 then, 1 or, 2 and, 3 not, 4 comparison, 5 sum, 6 product, 7 unary minus.
    ExpressionPtr ParseExpression(int level) {
        // Each level entered counts, which bounds the parser's own recursion, where Deepen bounds
        // the finished tree. This early return leaves depth_ raised, which has no effect because
        // the fault ends the parsing.
        if (++depth_ > kMaxNesting) {
            (void)Fail(current_.line, fmt::format("The expression nests deeper than {} levels", kMaxNesting));
            return nullptr;
        }
        ExpressionPtr result = ParseLevel(level);
        --depth_;
        return result;
    }

    // A binary level gets an operand from the next tighter level and then looks for its own
    // operator; the prefix levels 3 and 7 look for the operator first. In 1 + 2 * 3, level 5 takes
    // 1, sees the plus and receives 2 * 3 from level 6 as one operand.
    ExpressionPtr ParseLevel(int level) {
        switch (level) {
            case 0: {
                ExpressionPtr left = ParseExpression(1);
                if (!left || !IsWord(current_, "then")) return left;
                const int line = current_.line;
                if (!Advance()) return nullptr;
                ExpressionPtr right = ParseExpression(0);  // A then B then C is A then (B then C)
                return right ? MakeNode(Operator::Then, line, std::move(left), std::move(right)) : nullptr;
            }
            case 1:
                return ParseLeftAssociative(level, {{"or", Operator::Or}});
            case 2:
                return ParseLeftAssociative(level, {{"and", Operator::And}});
            case 3: {
                // `not` covers a whole comparison: not a = b means not (a = b). Its operand is
                // read at level 3 again, which allows not not a.
                if (!IsWord(current_, "not")) return ParseExpression(4);
                const int line = current_.line;
                if (!Advance()) return nullptr;
                ExpressionPtr operand = ParseExpression(3);
                return operand ? MakeNode(Operator::Not, line, std::move(operand)) : nullptr;
            }
            case 4:
                return ParseComparison();
            case 5:
                return ParseLeftAssociative(level, {{"+", Operator::Add}, {"-", Operator::Subtract}});
            case 6:
                return ParseLeftAssociative(
                    level, {{"*", Operator::Multiply}, {"/", Operator::Divide}, {"%", Operator::Remainder}});
            case 7: {
                if (current_.kind != TokenKind::Symbol || current_.text != "-") return ParsePrimary();
                const int line = current_.line;
                if (!Advance()) return nullptr;
                ExpressionPtr operand = ParseExpression(7);
                if (!operand) return nullptr;
                if (operand->kind == Expression::Kind::Number) {  // a negative constant
                    // Folding keeps -5 a plain number with its whole flag; -(-5) folds twice and
                    // gives 5.
                    operand->number = -operand->number;
                    return operand;
                }
                return MakeNode(Operator::Negate, line, std::move(operand));
            }
            default:
                return ParsePrimary();
        }
    }

    struct OperatorWord {
        std::string_view text;
        Operator op;
    };

    std::optional<Operator> MatchOperator(std::initializer_list<OperatorWord> words) const {
        for (const OperatorWord& word : words) {
            const bool symbol = current_.kind == TokenKind::Symbol && current_.text == word.text;
            if (symbol || IsWord(current_, word.text)) return word.op;
        }
        return std::nullopt;
    }

    // Builds the tree to the left, so 10 - 4 - 3 is (10 - 4) - 3 = 3. The right operand must come
    // from the tighter level: read at `level` itself, it would be 4 - 3 and the result 9.
    ExpressionPtr ParseLeftAssociative(int level, std::initializer_list<OperatorWord> words) {
        ExpressionPtr left = ParseExpression(level + 1);
        // MakeNode may give null for a tree that is too deep, which ends the loop and passes the
        // fault up.
        while (left) {
            const auto op = MatchOperator(words);
            if (!op) break;
            const int line = current_.line;
            if (!Advance()) return nullptr;
            ExpressionPtr right = ParseExpression(level + 1);
            if (!right) return nullptr;
            left = MakeNode(*op, line, std::move(left), std::move(right));
        }
        return left;
    }

    // Comparisons do not chain: "a < b < c" is refused.
    ExpressionPtr ParseComparison() {
        const std::initializer_list<OperatorWord> words = {
            {"<>", Operator::NotEqual}, {"<=", Operator::LessOrEqual}, {">=", Operator::GreaterOrEqual},
            {"=", Operator::Equal},     {"<", Operator::Less},         {">", Operator::Greater}};
        ExpressionPtr left = ParseExpression(5);
        if (!left) return nullptr;
        const auto op = MatchOperator(words);
        if (!op) return left;
        const int line = current_.line;
        if (!Advance()) return nullptr;
        ExpressionPtr right = ParseExpression(5);
        if (!right) return nullptr;
        // Without this test a second comparison would surface as an unexpected token, with a
        // message that hides the cause.
        if (MatchOperator(words)) {
            (void)Fail(current_.line, "Comparisons do not chain: join them with 'and'");
            return nullptr;
        }
        return MakeNode(*op, line, std::move(left), std::move(right));
    }

    ExpressionPtr ParsePrimary() {
        auto node = std::make_unique<Expression>();
        node->line = current_.line;
        switch (current_.kind) {
            case TokenKind::Number:
                node->kind = Expression::Kind::Number;
                node->number = current_.number;
                node->whole = current_.whole;
                break;
            case TokenKind::Text:
                node->kind = Expression::Kind::Text;
                node->text = current_.text;
                break;
            case TokenKind::Field:
                node->kind = Expression::Kind::Field;
                node->text = current_.text;
                break;
            case TokenKind::LeftParen: {
                if (!Advance()) return nullptr;
                // Parentheses start again at the loosest level, and the inner tree is returned
                // without a node of its own.
                ExpressionPtr inner = ParseExpression(0);
                if (!inner || !Expect(TokenKind::RightParen, "')'")) return nullptr;
                return inner;
            }
            case TokenKind::Word:
                if (IsKeyword(current_.text)) {
                    (void)Fail(current_.line, fmt::format("Expected a value but found {}", Describe(current_)));
                    return nullptr;
                }
                node->kind = Expression::Kind::Name;
                node->text = current_.text;
                if (!Advance()) return nullptr;
                if (current_.kind == TokenKind::LeftParen) return ParseArguments(std::move(node));
                return node;
            default:
                (void)Fail(current_.line, fmt::format("Expected a value but found {}", Describe(current_)));
                return nullptr;
        }
        if (!Advance()) return nullptr;
        return node;
    }

    // Turns the name node into a call that keeps its text and line. The number of arguments is
    // left to the compiler. After a comma another argument must follow, so f(a,) fails at the
    // closing parenthesis.
    ExpressionPtr ParseArguments(ExpressionPtr call) {
        call->kind = Expression::Kind::Call;
        if (!Advance()) return nullptr;  // the "("
        if (current_.kind == TokenKind::RightParen) return Advance() ? std::move(call) : nullptr;
        while (true) {
            ExpressionPtr argument = ParseExpression(0);
            if (!argument) return nullptr;
            call->operands.push_back(std::move(argument));
            if (current_.kind == TokenKind::Comma) {
                if (!Advance()) return nullptr;
                continue;
            }
            if (!Expect(TokenKind::RightParen, "',' or ')'")) return nullptr;
            return Deepen(std::move(call));
        }
    }

    Lexer lexer_;
    Token current_;
    SyntaxError error_;
    bool failed_ = false;
    // The levels of ParseExpression now open; back at 0 after each statement that parses.
    int depth_ = 0;
};

}  // namespace

std::variant<std::vector<Statement>, SyntaxError> ParseRules(std::string_view text) {
    return Parser(text).Run();
}

}  // namespace tickvane::rules
