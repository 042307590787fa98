/*
 * Builds the texts for one ticker from three places: the master table gives its spelling and
 * description, balsheet.ini the selected fields and the price adjustment, and FUNDDATA the values,
 * ranks and rating. The ticker is settled first, since the later lookups use the master table's
 * spelling. A table that cannot be opened or a record that is not found leaves the defaults in
 * place, so the result is filled in as far as possible.
 */
#include "fundamentals/data/displayed_fields.h"

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/text.h"

namespace tickvane::fundamentals {

std::optional<double> LastClose(std::string_view ticker) {
    auto opened = marketdb::GetTicker(ticker, platform::OpenMode::Read);
    if (!opened) return std::nullopt;
    const marketdb::BusinessDay last = opened->GetLastDate();
    const auto bars = opened->ReadBars(last, last);
    if (bars.empty() || bars.back().close <= 0) return std::nullopt;
    return bars.back().close;
}

DisplayedFields ReadDisplayedFields(std::string_view ticker) {
    DisplayedFields shown;
    shown.ticker = platform::ToUpper(ticker);
    if (marketdb::MasterList master(platform::OpenMode::Read); !master.isBad()) {
        if (const auto record = master.FindTicker(shown.ticker)) {
            shown.ticker = record->ticker;
            shown.description = record->description;
        }
    }
    const platform::IniFile ini(SettingsPath());
    const SelectedFields selected = ReadSelectedFields(ini);
    const PriceAdjustment adjustment = ReadPriceAdjustment(ini, selected.fieldsType);
    std::optional<FundData> data;
    if (FundamentalFilesExist(kFundDataName)) data.emplace(platform::OpenMode::Read);
    const bool readable = data && !data->isBad();
    // The outer optional tells whether the close has been looked up, the inner one whether there
    // is a close. A ticker without one is thus tried once, not again for each price-based field.
    std::optional<std::optional<double>> close;
    for (std::int16_t field : selected.fields) {
        DisplayedField line{GetFundamentalFieldNameFromIniFile(ini, selected.fieldsType, field), "N/A", {}};
        const auto value = readable ? data->FindFundamentals(shown.ticker, selected.Source(), field) : std::nullopt;
        if (value) {
            if (adjustment.Adjusts(field) && !close) close = LastClose(shown.ticker);
            const double adjusted =
                GetPriceAdjustedField(adjustment, field, value->value, close ? *close : std::nullopt);
            // A record whose value is not available keeps the "N/A" set above, yet still
            // contributes its rank and date below.
            if (IsAvailable(adjusted)) {
                line.value = fmt::format("{:.2f}", adjusted);
                shown.hasData = true;
            }
            if (value->rank != kNoRank) line.rank = std::to_string(value->rank);
            if (!shown.date || value->date > *shown.date) shown.date = value->date;
        }
        shown.fields.push_back(std::move(line));
    }
    if (readable) {
        // The rating is one more record under a reserved field number. Its date replaces the one
        // gathered from the values, even when that one is later.
        if (const auto rating = data->FindFundamentals(shown.ticker, selected.Source(), kRatingField)) {
            shown.rating = static_cast<int>(rating->value);
            shown.date = rating->date;
        }
    }
    return shown;
}

}  // namespace tickvane::fundamentals
