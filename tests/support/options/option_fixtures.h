#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/options/option_desc.h"

namespace tickvane::test {

// An active option expiring on the third Friday of its month, as a download would store it.
[[nodiscard]] marketdb::OptionDesc Option(std::string base, char monthCode, char strikeCode, std::string year,
                                          float strike = 50);

// Adds the options to the store of the home; throws when one is refused.
void StoreOptions(const std::vector<marketdb::OptionDesc>& options);

// Every stored option as its symbol and year, in key order: "IBMCJ27".
[[nodiscard]] std::vector<std::string> StoredOptions();

// The first record of an option symbol file, as the option-analysis program writes it: blanks but for the kind (a
// 16-bit number at 15) and the texts at their offsets.
[[nodiscard]] std::string SymbolFile(std::int16_t kind, std::string_view ticker, std::string_view base,
                                     std::string_view call = {}, std::string_view put = {}, std::size_t size = 470);

}  // namespace tickvane::test
