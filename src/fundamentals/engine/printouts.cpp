/*
 * Composes the two printouts as complete strings, then writes them to a file and passes that file
 * to the viewer. StrategyText collects lines and joins them at the end, while FundamentalsText
 * appends to its text stock by stock. Both read the selection from the settings and use the letter
 * of its field set to look up records. WritePrintout has to succeed before PrintTextFile is
 * called, since the latter receives just a file name and would otherwise hand over whatever is
 * there under that name. The helpers build single lines without a line end.
 */
#include "fundamentals/engine/printouts.h"

#include <optional>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/displayed_fields.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/criteria_lines.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/price_text.h"
#include "marketdb/tickers/master_list.h"
#include "platform/home.h"
#include "platform/programs.h"
#include "platform/replacement_file.h"

namespace tickvane::fundamentals {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Columns are counted in characters, so the tab that starts a line counts as one.
void PadTo(std::string& line, std::size_t column) {
    if (line.size() < column) line.append(column - line.size(), ' ');
}

// Cuts first and strips afterwards, so spaces that the cut leaves at the end go too. A name made
// of spaces becomes empty.
std::string Trimmed(std::string_view text, std::size_t most) {
    std::string cut(text.substr(0, std::min(text.size(), most)));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut;
}

// A limit value as the printouts show it: two decimals, a negative one in parentheses one column wider.
std::string LimitText(std::string line, double value) {
    const std::string text = marketdb::dbl2str(value, marketdb::PriceFormat::TwoDecimals, 10);
    // The line so far is passed as an argument, not as part of the format, so a percent sign in it
    // is harmless.
    return value < 0 ? fmt::sprintf("%s %11s", line, text) : fmt::sprintf("%s %10s", line, text);
}

std::string RankLine(const CritDesc& criteria) {
    std::string line = "\tRank Criterea:  ";
    line += " Sort Order: ";
    line += criteria.order == kDescending ? " Descending" : " Ascending ";
    if (criteria.weight > 0) {
        PadTo(line, 45);
        line += " Fundamental Rating Weight: ";
        const int weight = static_cast<int>(criteria.weight);
        // Lines up one-digit weights with two-digit ones.
        if (weight < 10) line += ' ';
        line += std::to_string(weight);
    }
    return line;
}

std::string RangeLine(const CritDesc& criteria) {
    std::string line = "\tRange Criterea:";
    PadTo(line, 18);
    if (criteria.hasLower) {
        line += "Value";
        PadTo(line, 24);
        line = LimitText(line + (criteria.lowerComparison == kGreater ? "> " : ">="), criteria.lower);
        // One space less after a negative limit, which was a column wider. The line is 42
        // characters long either way when the number fits: 26 + 1 + 11 + 4 or 26 + 1 + 10 + 5.
        if (criteria.hasUpper) line += criteria.lower < 0 ? " AND" : "  AND";
    }
    if (criteria.hasUpper) {
        PadTo(line, 43);
        line += "Value";
        PadTo(line, 49);
        line = LimitText(line + (criteria.upperComparison == kLess ? "< " : "<="), criteria.upper);
    }
    return line;
}

// The list matters for the List, Group and Sector sources and is ignored for the others. A Sector
// source with list TECH reads "Sector Sectors -> in List TECH".
std::string SourceLine(RankSource source, std::string_view list) {
    const std::string name = RankSourceName(source);
    std::string line = "\tSource for Ranking: ";
    switch (source) {
        case RankSource::List:
            return line + (list.empty()
                               ? fmt::format("{} List -> (no list was entered, this will cause an error)", name)
                               : fmt::format("{} using all tickers in List -> {}", name, list));
        case RankSource::Group:
        case RankSource::Sector:
            return line + (list.empty()
                               ? fmt::format("{} {} -> (no list was entered, this will cause an error)", name, name)
                               : fmt::format("{} {}s -> in List {}", name, name, list));
        default:
            return line + name;
    }
}

std::string CodesLine(const platform::IniFile& settings, std::string_view fieldSet) {
    const UrcSettings codes = ReadUrcSettings(settings);
    std::string line = "\tSet User Report Codes";
    if (codes.fromField) {
        const std::string field = GetFundamentalFieldNameFromIniFile(settings, fieldSet, codes.field);
        // The field is named only when the codes belong to this field set and the number still has
        // a name there; otherwise the line ends after "Codes".
        if (codes.fieldsType == fieldSet && codes.field != kNoField && !field.empty()) {
            line += " from Rank of -> " + field;
        }
    } else {
        line += " from Overall Fundamental Rating";
    }
    return line;
}

// A field's line of the printout: its name, its value or N/A, and its rank with the order it is ranked in.
std::string PrintedField(const std::string& name, double shown, std::int16_t rank,
                         const std::optional<CritDesc>& criterion) {
    std::string out = fmt::sprintf("\t%-30s  ", name.empty() ? "--------" : name);
    // A value that is not available returns here, so its rank is not shown even if there is one.
    if (!IsAvailable(shown)) return fmt::sprintf("%s%13s", out, "N/A");
    const std::string number = marketdb::dbl2str(shown, marketdb::PriceFormat::TwoDecimals, 12);
    // Both forms take 14 characters. A positive number ends one column early, leaving the last
    // column to the closing parenthesis of a negative one; N/A, 13 wide, ends where a positive
    // number does.
    out = shown < 0 ? fmt::sprintf("%s  %12s", out, number) : fmt::sprintf("%s  %11s ", out, number);
    // The rank appears only beside a criterion that is ranked, since the letter before it comes
    // from that criterion's order.
    if (rank != kNoRank && criterion && criterion->ranked) {
        out += "   ";
        out += criterion->order == kAscending ? "(A)" : "(D)";
        out = fmt::sprintf("%s   %4d", out, rank);
    }
    return out;
}

}  // namespace

// An empty result with `criteriaOpened` false is a failure, so the caller has to look at the flag
// before using the text. A criteria file that does not exist is no failure: the fields are then
// listed by name alone.
std::string StrategyText(const StrategySummary& strategy, const platform::IniFile& settings, bool& criteriaOpened) {
    criteriaOpened = true;
    std::optional<CritData> criteria;
    if (FundamentalFilesExist(kFundCritName)) {
        criteria.emplace(platform::OpenMode::Read);
        if (criteria->isBad()) {
            criteriaOpened = false;
            return {};
        }
    }
    std::vector<std::string> lines{strategy.displayName + " Fundamental Strategy", ""};
    lines.push_back("STRATEGY: " + strategy.name +
                    (strategy.description.empty() ? std::string() : " - " + strategy.description));
    if (strategy.modified) lines.emplace_back("\t**Strategy has been modified and has not been saved.");
    lines.emplace_back();
    lines.emplace_back();
    const std::string fieldSet = ReadSelectedFields(settings).fieldsType;
    // With no stored field set, the records are looked up under the letter of a default set.
    const char source = SourceLetter(fieldSet.empty() ? "MARKETGUIDE" : fieldSet);
    // The ranking source is printed once for the whole strategy and is taken from the first ranked
    // field; differing sources of later fields do not show.
    std::optional<RankSource> firstRanked;
    if (!strategy.fields.empty()) {
        for (const auto& [number, name] : strategy.fields) {
            lines.push_back(Trimmed(name, kLongestFieldName));
            const auto found = criteria ? criteria->FindCritera(number, source) : std::nullopt;
            if (found) {
                if (found->ranked) {
                    lines.push_back(RankLine(*found));
                    if (!firstRanked) firstRanked = found->rankSource;
                }
                // A criterion without limits would give a bare heading, so it gets no range line.
                if (found->hasLower || found->hasUpper) lines.push_back(RangeLine(*found));
            }
            lines.emplace_back();
        }
        lines.emplace_back();
        if (firstRanked) lines.push_back(SourceLine(*firstRanked, settings.GetString("RankFields", "LIST")));
        // Inside the test for fields: a strategy without fields gets neither a ranking source nor
        // a report-code part.
        if (ReadUrcSettings(settings).setUrc) {
            lines.emplace_back();
            lines.emplace_back();
            lines.push_back(CodesLine(settings, fieldSet));
            lines.push_back("\tUser Report Code Prefix: " + ReadUrcSettings(settings).prefix);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The condition drops the line end only for a last line that is the prefix; a summary
        // ending in any other line keeps it.
        text += lines[i];
        // The code prefix ends the summary without a line end.
        if (i + 1 < lines.size() || !lines[i].starts_with("\tUser Report Code Prefix")) text += kLineEnd;
    }
    return text;
}

std::string FundamentalsText(std::span<const std::string> tickers, bool ratingsOnly, const platform::IniFile& settings,
                             platform::Progress& progress) {
    const SelectedFields selected = ReadSelectedFields(settings);
    const std::string fieldSet = selected.fieldsType.empty() ? "MARKETGUIDE" : selected.fieldsType;
    const char source = SourceLetter(fieldSet);
    FundData data(platform::OpenMode::Read);
    std::optional<CritData> criteria;
    // Unlike in StrategyText, a criteria file that cannot be read does not stop the printout. It
    // is tested at the lookup below and treated as having no criteria.
    if (FundamentalFilesExist(kFundCritName)) criteria.emplace(platform::OpenMode::Read);
    marketdb::MasterList master(platform::OpenMode::Read);
    const PriceAdjustment adjustment = ReadPriceAdjustment(settings, fieldSet);
    std::string text;
    // All output goes through this, which gives each line its CR LF.
    const auto line = [&text](std::string_view piece) {
        text += piece;
        text += kLineEnd;
    };
    if (ratingsOnly) {
        line(fmt::sprintf("%-8s\t%-36s\t%s", "TICKER", "DESCRIPTION", "OVERALL FUNDAMENTAL RATING"));
        line("");
    }
    std::int64_t done = 0;
    for (const std::string& ticker : tickers) {
        progress.SetLine1(ticker);
        // Reports the stocks already finished: with three tickers the positions are 0, 1 and 2.
        progress.SetPosition(done++, static_cast<std::int64_t>(tickers.size()));
        // Canceling ends the loop but not the function: the text gathered so far is returned.
        if (progress.Canceled()) break;
        // Without a readable master list the stocks are still printed, only without descriptions.
        const auto record = master.isBad() ? std::nullopt : master.FindTicker(ticker);
        const std::string description = record ? record->description : std::string();
        const auto rating = data.FindFundamentals(ticker, source, kRatingField);
        if (ratingsOnly) {
            // Stocks without an overall rating are left out of this form entirely.
            if (!rating) continue;
            line(fmt::sprintf("%-8s\t%-36s\t%d", ticker, description.empty() ? " " : description,
                              static_cast<int>(rating->value)));
            continue;
        }
        bool written = false;
        // The outer optional tells whether the close was looked up, the inner one whether there
        // was any. LastClose therefore runs at most once per stock, even when it finds nothing,
        // and not at all when no printed field is price-adjusted.
        std::optional<std::optional<double>> close;
        for (const std::int16_t field : selected.fields) {
            if (field < 0 || field == kNoField) continue;
            const auto value = data.FindFundamentals(ticker, source, field);
            if (!value) continue;
            // The heading waits for the first field that has a record, so a stock without one
            // prints nothing, not even its rating. The date shown is that of this first record.
            if (!written) {
                line(description.empty() ? fmt::sprintf("%-8s", ticker)
                                         : fmt::sprintf("%-8s - %-36s", ticker, description));
                line("Date: " + marketdb::bdate2str(value->date));
                if (rating)
                    line(fmt::sprintf("\tOverall Fundamental Rating\t       %d", static_cast<int>(rating->value)));
                written = true;
            }
            std::string name = GetFundamentalFieldNameFromIniFile(settings, fieldSet, field);
            if (adjustment.Adjusts(field) && !close) close = LastClose(ticker);
            double shown = GetPriceAdjustedField(adjustment, field, value->value, close ? *close : std::nullopt);
            const auto criterion = criteria && !criteria->isBad() ? criteria->FindCritera(field, source) : std::nullopt;
            // The limits are applied to the price-adjusted value, not the stored one, so this has
            // to follow the adjustment. Values that are not available skip the check.
            if (IsAvailable(shown) && criterion) shown = CheckRangeValue(shown, *criterion);
            line(PrintedField(name, shown, value->rank, criterion));
        }
        if (written) line("");
    }
    return text;
}

// The path is built from the home and the file name here, in PrintoutNotWrittenText and in
// PrintTextFile; the three must agree, or the message and the viewer would point at another file.
bool WritePrintout(std::string_view fileName, std::string_view text) {
    return platform::ReplaceFile(platform::GetProjectPath() / fileName, text);
}

std::string PrintoutNotWrittenText(std::string_view fileName) {
    return fmt::format("Unable to create {}!  Nothing was printed.", (platform::GetProjectPath() / fileName).string());
}

bool PrintTextFile(std::string_view fileName, std::string_view title) {
    const platform::Path path = platform::GetProjectPath() / fileName;
    // Path and title go as separate list entries and are not joined into one string here.
    return platform::ExecApplication("evlog32", {"/p", path.string(), std::string(title)});
}

}  // namespace tickvane::fundamentals
