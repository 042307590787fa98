#pragma once

#include <optional>
#include <string>

#include "chart/core/model/price_series.h"
#include "marketdb/calendar/price_text.h"
#include "quotes/bars/live_series.h"

// The texts of the control panel's quote: a bar's prices and their changes from the bar before.
namespace tickvane::chart {

inline constexpr std::string_view kNoData = "No Data";
inline constexpr std::string_view kNotShown = "-";
inline constexpr std::string_view kUnchanged = "Unch";

// "Unch" for no change. Formats that mark a negative value themselves show it as formatted; in the others a fall
// shows its size in parentheses.
[[nodiscard]] std::string ChangeText(double change, marketdb::PriceFormat format);

// A value as the format shows it; one that rounds to zero shows as zero, without a sign. A bar without a value (a
// custom indicator's gap, NaN) shows nothing.
[[nodiscard]] std::string ValueText(double value, marketdb::PriceFormat format);

struct QuoteLine {
    std::string value;
    std::string change;

    friend bool operator==(const QuoteLine&, const QuoteLine&) = default;
};

struct QuoteTexts {
    std::string date;
    QuoteLine close;
    QuoteLine high;
    QuoteLine low;
    QuoteLine open;

    friend bool operator==(const QuoteTexts&, const QuoteTexts&) = default;
};

// What a ticker's data has beside its closes.
struct QuoteFields {
    bool highLow = false;
    bool open = false;
};

// The quote of the bar on `day`, against the bar with data before it (itself for the first). Nothing without a bar
// there. Fields the data lacks show "-".
[[nodiscard]] std::optional<QuoteTexts> QuoteOf(const PriceSeries& series, BusinessDay day, QuoteFields fields);

[[nodiscard]] marketdb::PriceFormat FormatOf(StorageCode storage);

// The quote of the live bar stamped `time`, dated with its day and time, against the bar before it (itself for the
// oldest), in the series' price format. Every field shows. Nothing when no bar has that stamp.
[[nodiscard]] std::optional<QuoteTexts> LiveQuoteOf(const quotes::LiveSeries& series, quotes::CDateTime time);

// A live series' price format; two decimals for a letter that names none.
[[nodiscard]] marketdb::PriceFormat LiveFormatOf(const quotes::LiveSeries& series);

}  // namespace tickvane::chart
