#include "rules/app/builder_text.h"

namespace tickvane::rules::app {

namespace {

constexpr QChar kOpen(0x00AB);
constexpr QChar kClose(0x00BB);

}  // namespace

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
        for (const char* op : {"=", "<>", "<=", ">=", ">", "<"}) {
            k.push_back(
                {QString::fromLatin1(op), n + QLatin1Char(' ') + QString::fromLatin1(op) + QLatin1Char(' ') + n, b});
        }
        for (const char* op : {"-", "+", "*", "/"}) {
            k.push_back(
                {QString::fromLatin1(op), n + QLatin1Char(' ') + QString::fromLatin1(op) + QLatin1Char(' ') + n, n});
        }
        k.push_back({QStringLiteral("mod"), n + QStringLiteral(" % ") + n, n});
        k.push_back({QStringLiteral("."), {}, {}});
        return k;
    }();
    return keywords;
}

std::optional<std::pair<int, int>> SelectionAround(const QString& text, int caret) {
    for (int i = std::max(0, caret); i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char(',')) return std::nullopt;
        if (c == kClose || c == QLatin1Char(']')) {
            const int start = text.lastIndexOf(c == kClose ? kOpen : QLatin1Char('['), i);
            if (start < 0) return std::nullopt;
            return std::pair{start, i + 1};
        }
        if (c == QLatin1Char('(')) {
            const int end = text.indexOf(QLatin1Char(')'), i);
            if (end < 0) return std::nullopt;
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

bool IsBuiltTextComplete(const QString& text) {
    return !text.isEmpty() && !text.contains(kOpen);
}

}  // namespace tickvane::rules::app
