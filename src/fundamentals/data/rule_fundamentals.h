#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/lang/ticker_data.h"

// The fundamental fields that rules read: the fields of the selected set by name, each ticker's latest value from
// FUNDDATA. It reads the table once, when made, so that a rule run sees one state of it.
namespace tickvane::fundamentals {

class RuleFundamentals : public rules::FundamentalSource {
public:
    // Reads balsheet.ini and FUNDDATA; with either missing, no field has a value.
    RuleFundamentals();

    [[nodiscard]] std::vector<std::string> FieldNames() const override;
    [[nodiscard]] std::optional<float> LatestValue(std::string_view symbol, std::string_view field) const override;

private:
    std::vector<std::string> names_;
    std::map<std::string, std::int16_t, std::less<>> numbers_;       // upper-case name to field number
    std::map<std::pair<std::string, std::int16_t>, double> latest_;  // (upper-case ticker, field)
};

}  // namespace tickvane::fundamentals
