#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fundamentals/data/fund_records.h"
#include "marketdb/tables/table.h"
#include "platform/file.h"

// The fundamental data table FUNDDATA and the criteria table FUNDCRIT. Both lie in the first equity directory; a
// name may also be a full path, as scratch tables are. Create makes the table with its fields and index.
namespace tickvane::fundamentals {

inline constexpr std::string_view kFundDataName = "funddata";
inline constexpr std::string_view kFundCritName = "fundcrit";

// The first equity directory.
[[nodiscard]] platform::Path FundamentalsDirectory();
// The data file of a table: `name` in the first equity directory, unless it is a path of its own.
[[nodiscard]] platform::Path FundamentalTablePath(std::string_view name);
[[nodiscard]] bool FundamentalFilesExist(std::string_view name);
// Removes both files of the table; true when neither is left.
[[nodiscard]] bool DeleteDbaseFiles(std::string_view name);

// Values by ticker, source and field; one record for each, so adding replaces.
class FundData : public marketdb::DBASE {
public:
    FundData(platform::OpenMode mode, std::string_view name = kFundDataName);

    // Adds or replaces the value of the record's ticker, source and field. False when it was not stored.
    [[nodiscard]] bool AddFundamentals(const FundDesc& desc);
    // Adds them all as one operation, which is much quicker than one by one. False at the first that was not stored.
    [[nodiscard]] bool AddFundamentals(std::span<const FundDesc> descs);
    [[nodiscard]] std::optional<FundDesc> FindFundamentals(std::string_view ticker, char source, std::int16_t field);
    // Every value of the ticker, of any source.
    [[nodiscard]] std::vector<FundDesc> TickerFundamentals(std::string_view ticker);
    // Every record, in ticker order.
    [[nodiscard]] std::vector<FundDesc> AllFundamentals();
    [[nodiscard]] bool DelFundamentalsForTicker(std::string_view ticker);
    // Removes the ranks of the ticker's values of `source`, and its overall rating.
    [[nodiscard]] bool DeleteRanksForTicker(std::string_view ticker, char source);

private:
    [[nodiscard]] int IndexTag();
    [[nodiscard]] bool Seek(std::string_view ticker, char source, std::int16_t field);

    int tag_ = -1;
};

// Criteria by field and source; adding replaces.
class CritData : public marketdb::DBASE {
public:
    CritData(platform::OpenMode mode, std::string_view name = kFundCritName);

    [[nodiscard]] std::optional<CritDesc> FindCritera(std::int16_t field, char source);
    [[nodiscard]] bool AddCritera(const CritDesc& desc);

private:
    [[nodiscard]] bool Seek(std::int16_t field, char source);

    int tag_ = -1;
};

// Opens a table to write, creating it when it is not there.
template <typename Table>
[[nodiscard]] std::unique_ptr<Table> OpenOrCreate(std::string_view name) {
    const auto mode = FundamentalFilesExist(name) ? platform::OpenMode::ReadWrite : platform::OpenMode::Create;
    auto table = std::make_unique<Table>(mode, name);
    if (table->isBad()) return nullptr;
    return table;
}

}  // namespace tickvane::fundamentals
