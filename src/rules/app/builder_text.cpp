/*
 * Supplies the names that the Builder and the Browser list, and the text that a chosen name
 * pastes. BuilderItems produces the names of a category, and PasteOfItem takes one of them back to
 * find its text and result kind, so the two must agree on how a name is spelled. SelectionAround
 * then finds the span to replace in the assembled text, and IsBuiltTextComplete tells when no
 * opening placeholder mark remains. Nothing here changes the rules; the keyword table is the one
 * piece of state, built once.
 */
#include "rules/app/builder_text.h"

#include <algorithm>
#include <iterator>

#include "shared/printing/qt_text.h"

namespace tickvane::rules::app {

namespace {

constexpr QChar kOpen(0x00AB);
constexpr QChar kClose(0x00BB);

using shared::ToQString;
using shared::ToStdString;

// Both 'F' and 'I' read as a number. An unknown kind gives an empty string, which callers pass on
// as "no result kind".
QString KindName(char kind) {
    switch (kind) {
        case 'B':
            return QStringLiteral("\u00ABboolean\u00BB");
        case 'D':
            return QStringLiteral("\u00ABdate\u00BB");
        case 'F':
        case 'I':
            return QStringLiteral("\u00ABnumber\u00BB");
        case 'S':
            return QStringLiteral("\u00ABTicker\u00BB");
        default:
            return {};
    }
}

// The engine's function names end in "(", which the listed item lacks, so it is added before
// comparing. A record named "Max(" with the arguments "a,b" pastes as "Max(a,b)". An item that
// matches no function is pasted as it stands, without a kind.
BuilderPaste PasteOfFunction(const RuleEngine& rules, const QString& item) {
    const std::string name = ToStdString(item) + "(";
    NameCursor cursor;
    for (const FunctionRecord* f = rules.RVMFindFirstFunction(cursor); f; f = rules.RVMFindNextFunction(cursor)) {
        if (f->name == name) return {ToQString(f->name + f->arguments + ")"), KindName(f->kind)};
    }
    return {item, {}};
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The fields of each entry are the keyword, the text it pastes and the kind of its result.
const std::vector<BuilderKeyword>& BuilderKeywords() {
    static const std::vector<BuilderKeyword> keywords = [] {
        const QString b = QStringLiteral("\u00ABboolean\u00BB");
        const QString n = QStringLiteral("\u00ABnumber\u00BB");
        std::vector<BuilderKeyword> k{
            {QStringLiteral("if"), QStringLiteral("\u00ABrule\u00BB if ") + b + QStringLiteral(".\r\n"), {}},
            {QStringLiteral("is"), QStringLiteral("\u00ABudf\u00BB is ") + n + QStringLiteral(".\r\n"), {}},
            {QStringLiteral("and"), b + QStringLiteral(" and ") + b, {}},
            {QStringLiteral("or"), b + QStringLiteral(" or ") + b, {}},
            {QStringLiteral("then"), QStringLiteral("\u00ABexpression\u00BB then \u00ABexpression\u00BB"), {}},
            {QStringLiteral("not"), QStringLiteral("not ") + b, b},
            {QStringLiteral("define"), QStringLiteral("define \u00ABname\u00BB ") + n + QStringLiteral(".\r\n"), {}},
        };
        // Comparisons take two numbers and give a boolean, while the arithmetic operators after
        // them give a number. The entry for "<=" pastes "«number» <= «number»".
        for (const char* op : {"=", "<>", "<=", ">=", ">", "<"}) {
            k.push_back(
                {QString::fromLatin1(op), n + QLatin1Char(' ') + QString::fromLatin1(op) + QLatin1Char(' ') + n, b});
        }
        for (const char* op : {"-", "+", "*", "/"}) {
            k.push_back(
                {QString::fromLatin1(op), n + QLatin1Char(' ') + QString::fromLatin1(op) + QLatin1Char(' ') + n, n});
        }
        k.push_back({QStringLiteral("mod"), n + QStringLiteral(" % ") + n, n});
        // With no text of its own, the full stop is pasted by PasteOfItem as the keyword itself.
        k.push_back({QStringLiteral("."), {}, {}});
        return k;
    }();
    return keywords;
}

// The first telling character at or after the caret decides the case. In "not «boolean»" with the
// caret at 6, the scan stops at the closing mark at 12, finds the opening one at 4 and returns 4
// and 13. In "Max(a,b)" with the caret at 1, it stops at the bracket at 3, finds the end at 7,
// walks back to 0 and returns 0 and 8.
std::optional<std::pair<int, int>> SelectionAround(const QString& text, int caret) {
    for (int i = std::max(0, caret); i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char(',')) return std::nullopt;
        if (c == kClose || c == QLatin1Char(']')) {
            // The search for the opening mark runs backwards from the closing one, so the nearest
            // pair is taken. A closing mark without an opening one selects nothing.
            const int start = text.lastIndexOf(c == kClose ? kOpen : QLatin1Char('['), i);
            if (start < 0) return std::nullopt;
            return std::pair{start, i + 1};
        }
        if (c == QLatin1Char('(')) {
            const int end = text.indexOf(QLatin1Char(')'), i);
            if (end < 0) return std::nullopt;
            // The caret may be inside the function's name, so the walk back to its first letter
            // starts from there.
            int start = std::min(caret, i);
            while (start > 0) {
                const QChar before = text[start - 1];
                if (before == QLatin1Char(' ') || before == QLatin1Char(',')) break;
                if (before == QLatin1Char('(')) {
                    --start;
                    break;
                }
                --start;
            }
            return std::pair{start, end + 1};
        }
    }
    return std::nullopt;
}

// Each walk starts with a "first" call and goes on with the matching "next" call on the same
// cursor, until null ends it. Only one case runs per call, so the cursor is never shared between
// two walks.
QStringList NamesOf(const RuleEngine& rules, RuleNameKind kind) {
    QStringList names;
    NameCursor cursor;
    // Takes a pair of engine methods, so that one loop serves the three kinds whose walks yield
    // plain names. Fields and functions yield records and need loops of their own.
    const auto addNames = [&](auto first, auto next) {
        for (const std::string* n = (rules.*first)(cursor); n; n = (rules.*next)(cursor)) names << ToQString(*n);
    };
    switch (kind) {
        case RuleNameKind::Rules:
            addNames(&RuleEngine::RVMFindFirstRule, &RuleEngine::RVMFindNextRule);
            break;
        case RuleNameKind::UserDefFunctions:
            addNames(&RuleEngine::RVMFindFirstUsrDef, &RuleEngine::RVMFindNextUsrDef);
            break;
        case RuleNameKind::UserConstants:
            addNames(&RuleEngine::RVMFindFirstConstant, &RuleEngine::RVMFindNextConstant);
            break;
        case RuleNameKind::IndicatorFields:
            for (const FieldRecord* f = rules.RVMFindFirstField(cursor); f; f = rules.RVMFindNextField(cursor)) {
                names << ToQString(f->name);
            }
            break;
        case RuleNameKind::FundamentalFields:
            for (const FieldRecord* f = rules.RVMFindFirstFundField(cursor); f;
                 f = rules.RVMFindNextFundField(cursor)) {
                names << ToQString(f->name);
            }
            break;
        case RuleNameKind::BuiltinFunctions:
            for (const FunctionRecord* f = rules.RVMFindFirstFunction(cursor); f;
                 f = rules.RVMFindNextFunction(cursor)) {
                // Drops the final "(", so "Max(" is listed as "Max"; PasteOfFunction puts it back
                // for its lookup.
                names << ToQString(f->name.substr(0, f->name.size() - 1));
            }
            break;
    }
    return names;
}

// The order must stay that of BuilderCategory: "Prebuilt Routines" is at index 4, as is its
// enumerator.
QStringList BuilderCategoryNames() {
    return {QStringLiteral("KeyWords"),           QStringLiteral("Indicator Fields"),
            QStringLiteral("Fundamental Fields"), QStringLiteral("Builtin Functions"),
            QStringLiteral("Prebuilt Routines"),  QStringLiteral("User Rules"),
            QStringLiteral("User Def Functions"), QStringLiteral("User Constants")};
}

QStringList BuilderItems(const RuleEngine& rules, const platform::IniText& routines, BuilderCategory category) {
    switch (category) {
        case BuilderCategory::KeyWords: {
            QStringList names;
            for (const BuilderKeyword& keyword : BuilderKeywords()) names << keyword.keyword;
            return names;
        }
        case BuilderCategory::IndicatorFields:
            return NamesOf(rules, RuleNameKind::IndicatorFields);
        case BuilderCategory::FundamentalFields:
            return NamesOf(rules, RuleNameKind::FundamentalFields);
        case BuilderCategory::BuiltinFunctions:
            return NamesOf(rules, RuleNameKind::BuiltinFunctions);
        case BuilderCategory::PrebuiltRoutines: {
            QStringList names;
            // The section name is also the key by which PasteOfItem fetches the routine's lines,
            // so it is listed unaltered.
            for (const std::string& section : routines.Sections()) names << ToQString(section);
            return names;
        }
        case BuilderCategory::UserRules:
            return NamesOf(rules, RuleNameKind::Rules);
        case BuilderCategory::UserDefFunctions:
            return NamesOf(rules, RuleNameKind::UserDefFunctions);
        case BuilderCategory::UserConstants:
            return NamesOf(rules, RuleNameKind::UserConstants);
    }
    return {};
}

// The item must be spelled as BuilderItems lists it for the same category, since keywords and
// functions are matched by exact text. Where no match is found, the item itself is pasted.
BuilderPaste PasteOfItem(const RuleEngine& rules, const platform::IniText& routines, BuilderCategory category,
                         const QString& item) {
    switch (category) {
        case BuilderCategory::KeyWords:
            for (const BuilderKeyword& keyword : BuilderKeywords()) {
                if (keyword.keyword == item) return {keyword.pasted.isEmpty() ? item : keyword.pasted, keyword.returns};
            }
            return {item, {}};
        case BuilderCategory::IndicatorFields:
        case BuilderCategory::FundamentalFields:
            // Fields of both kinds are offered as numbers, whatever their records say.
            return {item, KindName('F')};
        case BuilderCategory::BuiltinFunctions:
            return PasteOfFunction(rules, item);
        case BuilderCategory::PrebuiltRoutines: {
            BuilderPaste paste;
            for (const std::string& line : routines.SectionLines(ToStdString(item))) {
                // Each line, the last included, ends in a line break, so text that follows the
                // routine starts on a new line. An unknown or empty section pastes whatever lines
                // it yields, possibly none.
                paste.text += ToQString(line) + QStringLiteral("\r\n");
            }
            return paste;
        }
        default:
            return {item, {}};
    }
}

QStringList BrowserCategoryNames() {
    return {QStringLiteral("Rules"), QStringLiteral("Indicator Fields"), QStringLiteral("Fundamental Fields"),
            QStringLiteral("User Def Functions")};
}

// The table must keep the order of BrowserCategoryNames. An index outside it is clamped: -1, as
// for no selection, gives Rules, and 9 gives UserDefFunctions.
RuleNameKind BrowserCategoryKind(int category) {
    static constexpr RuleNameKind kKinds[] = {RuleNameKind::Rules, RuleNameKind::IndicatorFields,
                                              RuleNameKind::FundamentalFields, RuleNameKind::UserDefFunctions};
    return kKinds[std::clamp(category, 0, static_cast<int>(std::size(kKinds)) - 1)];
}

bool IsBuiltTextComplete(const QString& text) {
    return !text.isEmpty() && !text.contains(kOpen);
}

}  // namespace tickvane::rules::app
