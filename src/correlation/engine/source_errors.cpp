/*
 * Turns an empty source of a run into lines of text that explain it. SourceErrorLines picks
 * between two shapes: a statement about one source, or a two-part sentence that names Source A and
 * then where its components were sought in Source B. The wording follows the task kind of the
 * source, and type masks become words through TypeNames. The helpers share no state beyond the
 * vector they append to, so the order of the calls is the order of the lines.
 */
#include "correlation/engine/source_errors.h"

#include <array>
#include <utility>

#include <fmt/printf.h>

namespace tickvane::correlation {
namespace {

namespace bits = marketdb::type_bits;
using marketdb::TaskKind;

// The order here is the order of the names in the text, whatever the bit values are. A mask bit
// without an entry yields no name.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 10> kTypeNames{{
    {bits::kStocks, "Stocks"},
    {bits::kIndexes, "Indices"},
    {bits::kWarrants, "Warrants"},
    {bits::kMutualFunds, "Mutual Funds"},
    {bits::kFutures, "Futures"},
    {bits::kGroups, "Groups"},
    {bits::kSectors, "Sectors"},
    {bits::kMutualFundGroups, "Mutual Fund Groups"},
    {bits::kPortfolioGroups, "Portfolio Groups"},
    {bits::kMarkets, "Markets"},
}};

// An empty entry, then the names after four blanks, the last ';' replaced by `end`.
void AddTypeLine(std::vector<std::string>& lines, std::uint32_t mask, std::string_view end) {
    lines.emplace_back();
    std::string line = "    ";
    for (const std::string& name : TypeNames(mask)) line += name + ";";
    // Stocks and Groups with "." as the end give "Stocks;Groups." after the blanks. An empty mask
    // leaves a blank as the last character, so nothing is removed.
    if (line.back() == ';') line.pop_back();
    lines.push_back(line + std::string(end));
}

void DescribeAlone(std::vector<std::string>& lines, const marketdb::TicTaskStruct& source) {
    switch (source.kind) {
        case TaskKind::Tickers:
            lines.insert(lines.end(), {"Ticker(s):", "", source.tickers, "", "not found."});
            break;
        case TaskKind::Lists:
            lines.push_back(fmt::sprintf("List %s does not have any symbols of type(s):", source.listNames));
            AddTypeLine(lines, source.typeMask, ".");
            break;
        case TaskKind::Master:
            lines.emplace_back("Your Master Ticker List does not have any symbols of type(s):");
            AddTypeLine(lines, source.typeMask, ".");
            break;
    }
}

// The text has no closing words, because DescribeComponents continues the sentence.
void DescribeParent(std::vector<std::string>& lines, const marketdb::TicTaskStruct& source) {
    switch (source.kind) {
        case TaskKind::Tickers:
            lines.insert(lines.end(), {"Ticker(s):", "", source.tickers});
            break;
        case TaskKind::Lists:
            lines.push_back(fmt::sprintf("The symbols in List %s of the type(s):", source.listNames));
            AddTypeLine(lines, source.typeMask, "");
            break;
        case TaskKind::Master:
            lines.emplace_back("The symbols in your Master Ticker List of the type(s):");
            AddTypeLine(lines, source.typeMask, "");
            break;
    }
}

void DescribeComponents(std::vector<std::string>& lines, const marketdb::TicTaskStruct& source) {
    lines.emplace_back();
    // Typed tickers are named themselves, so the type mask is left out; the other kinds need it to
    // say what was searched.
    if (source.kind == TaskKind::Tickers) {
        lines.insert(lines.end(), {"were not found IN Ticker(s):", "", source.tickers});
        return;
    }
    lines.emplace_back("were not found IN any of the tickers of types:");
    AddTypeLine(lines, source.typeMask, "");
    lines.emplace_back();
    lines.push_back(source.kind == TaskKind::Lists ? fmt::sprintf("in List %s.", source.listNames)
                                                   : std::string("IN any of the tickers in your Master Ticker List."));
}

}  // namespace

std::vector<std::string> TypeNames(std::uint32_t mask) {
    std::vector<std::string> names;
    for (const auto& [bit, name] : kTypeNames) {
        if ((mask & bit) != 0) names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> SourceErrorLines(const marketdb::TicTaskStruct& sourceA,
                                          const marketdb::TicTaskStruct& sourceB, bool components, EmptySource empty) {
    std::vector<std::string> lines{""};
    // With components set, the empty argument is not read: the text names both sources in either
    // case.
    if (components) {
        DescribeParent(lines, sourceA);
        DescribeComponents(lines, sourceB);
    } else {
        DescribeAlone(lines, empty == EmptySource::A ? sourceA : sourceB);
    }
    lines.emplace_back();
    lines.emplace_back("(System Messages may have more information)");
    return lines;
}

}  // namespace tickvane::correlation
