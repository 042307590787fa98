#pragma once

#include <optional>
#include <string>
#include <vector>

#include "marketdb/calendar/days.h"

// What the fundamentals viewer shows of one ticker: its description, the date and overall rating of its latest
// ranking, and each selected field's name, value and rank, as texts ready to show.
namespace tickvane::fundamentals {

struct DisplayedField {
    std::string name;
    std::string value;  // "N/A" when there is none
    std::string rank;   // empty when the field is not ranked
};

struct DisplayedFields {
    std::string ticker;
    std::string description;
    std::optional<marketdb::BusinessDay> date;  // of the rating, else of the latest value
    std::optional<int> rating;
    std::vector<DisplayedField> fields;
    bool hasData = false;  // some selected field has a value
};

// The ticker's last close, which price-based fields are combined with; nothing without a positive one.
[[nodiscard]] std::optional<double> LastClose(std::string_view ticker);

// Reads balsheet.ini, FUNDDATA and the master table. Price-based fields are shown combined with the last close.
[[nodiscard]] DisplayedFields ReadDisplayedFields(std::string_view ticker);

}  // namespace tickvane::fundamentals
