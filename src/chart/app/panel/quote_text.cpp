/*
 * Turns a bar and the one before it into the strings of the panel's quote, for stored series and
 * for live ones. QuoteOf and LiveQuoteOf each find the two bars, pick the price format from the
 * series and build every line as a formatted price plus ChangeText of the difference. Where no
 * earlier bar exists, the bar is compared with itself, so its changes read as unchanged.
 */
#include "chart/app/panel/quote_text.h"

#include <cmath>

#include "marketdb/calendar/date_text.h"

namespace tickvane::chart {

// A storage code that names no price format falls back to two decimals.
marketdb::PriceFormat FormatOf(StorageCode storage) {
    return marketdb::ToPriceFormat(static_cast<char>(storage)).value_or(marketdb::PriceFormat::TwoDecimals);
}

// A fall of 1.5 goes to dbl2str as -1.5 in the two decimal formats; in the others 1.5 is formatted
// and put in parentheses. Only an exact 0 counts as unchanged.
std::string ChangeText(double change, marketdb::PriceFormat format) {
    using marketdb::PriceFormat;
    if (change == 0) return std::string(kUnchanged);
    if (change > 0 || format == PriceFormat::TwoDecimals || format == PriceFormat::FourDecimals)
        return marketdb::dbl2str(change, format, 16);
    return "(" + marketdb::dbl2str(std::fabs(change), format, 16) + ")";
}

// With two decimals, -0.004 rounds to a text without any digit from 1 to 9, so 0.0 is formatted in
// its place. Infinite values give empty text, as NaN does.
std::string ValueText(double value, marketdb::PriceFormat format) {
    if (!std::isfinite(value)) return {};
    std::string text = marketdb::dbl2str(value, format, 16);
    // A value that rounds to nothing carries no sign.
    if (text.find_first_of("123456789") == std::string::npos) text = marketdb::dbl2str(0.0, format, 16);
    return text;
}

std::optional<QuoteTexts> QuoteOf(const PriceSeries& series, BusinessDay day, QuoteFields fields) {
    const PriceBar* bar = series.Find(day);
    // A gap holds a place in the series without prices, so it has no quote.
    if (bar == nullptr || bar->gap) return std::nullopt;
    // Stays on the bar itself when there is no step back or no earlier bar to find.
    const PriceBar* before = bar;
    if (const auto step = series.Step(bar->day, -1))
        if (const auto earlier = series.NearestBar(*step, -1)) before = series.Find(*earlier);
    const marketdb::PriceFormat format = FormatOf(series.Facts().storage);
    const auto line = [&](float now, float then) {
        // The subtraction is done in double, so no further float rounding enters the change.
        return QuoteLine{marketdb::dbl2str(now, format, 16), ChangeText(static_cast<double>(now) - then, format)};
    };
    const QuoteLine none{std::string(kNotShown), std::string(kNotShown)};
    const bool weekly = series.IsWeekly();
    QuoteTexts texts{.date = marketdb::jdate2str(marketdb::cfbday(bar->day)),
                     .close = line(bar->close, before->close),
                     .high = none,
                     .low = none,
                     .open = none};
    // Weekly bars show all their fields, whatever the ticker's daily data has.
    if (fields.highLow || weekly) {
        texts.high = line(bar->high, before->high);
        texts.low = line(bar->low, before->low);
    }
    if (fields.open || weekly) texts.open = line(bar->open, before->open);
    return texts;
}

marketdb::PriceFormat LiveFormatOf(const quotes::LiveSeries& series) {
    return marketdb::ToPriceFormat(series.PriceFormat()).value_or(marketdb::PriceFormat::TwoDecimals);
}

std::optional<QuoteTexts> LiveQuoteOf(const quotes::LiveSeries& series, quotes::CDateTime time) {
    const int index = series.IndexOf(time);
    // A negative index means that no bar has this stamp.
    const auto bar = index >= 0 ? series.GetBar(index) : std::nullopt;
    if (!bar) return std::nullopt;
    // Index 0 is the newest bar: the one before lies at the next index.
    const quotes::LiveBar before = series.GetBar(index + 1).value_or(*bar);
    const marketdb::PriceFormat format = LiveFormatOf(series);
    const auto line = [&](double now, double then) {
        return QuoteLine{marketdb::dbl2str(now, format, 16), ChangeText(now - then, format)};
    };
    return QuoteTexts{.date = marketdb::jdate2str(bar->time.Day()) + " " + marketdb::time2str(bar->time.Seconds()),
                      .close = line(bar->close, before.close),
                      .high = line(bar->high, before.high),
                      .low = line(bar->low, before.low),
                      .open = line(bar->open, before.open)};
}

}  // namespace tickvane::chart
