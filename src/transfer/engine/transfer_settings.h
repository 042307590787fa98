#pragma once

#include <string>
#include <string_view>

#include "marketdb/tickers/class_type.h"
#include "marketdb/tickers/price_data.h"
#include "platform/home.h"
#include "platform/ini_file.h"

// Where the transfer program keeps its settings and specifications, and what they say about new tickers.
namespace tickvane::transfer {

inline constexpr std::string_view kSettingsFileName = "ferrex.ini";
inline constexpr std::string_view kNewFileSection = "NewFile";

// ferrex.ini in the home.
[[nodiscard]] platform::IniFile TransferSettings();

// The directory PVK in the home, made when it is missing.
[[nodiscard]] platform::Path SpecDirectory();

// A specification of that name in the directory, found without regard to case.
[[nodiscard]] platform::Path SpecPath(std::string_view name);

// What [NewFile] gives a ticker that an import creates.
struct NewTickerDefaults {
    marketdb::ClassType type = marketdb::ClassType::Stock;
    marketdb::StorageType storage = marketdb::StorageType::TwoDecimals;
    marketdb::StorageType display = marketdb::StorageType::TwoDecimals;
    std::string marketCode = "XX";
    std::string userCode;
    int beginYears = 5;  // of history before today
};

[[nodiscard]] NewTickerDefaults ReadNewTickerDefaults(const platform::IniFile& settings);

// The class that a [NewFile] Class value names: the first of "tock", "roup", "ector", "ndex", "utual", "arket",
// "arrant" and "uture" found in it decides, and none means Stock.
[[nodiscard]] marketdb::ClassType ClassFromSetting(std::string_view value);

// A storage or display type from the first letter of a setting: F, D, 4 or I; others give D.
[[nodiscard]] marketdb::StorageType StorageFromSetting(std::string_view value);

// The first day of a ticker that an import creates: today's day and month, `years` years ago, as a business day.
[[nodiscard]] marketdb::BusinessDay NewTickerStartDay(int years);

}  // namespace tickvane::transfer
