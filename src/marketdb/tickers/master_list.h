#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "marketdb/tables/table.h"
#include "marketdb/tickers/sym_desc.h"

// The master ticker table: one SymDesc per ticker, found by the unique index "ticker" on its symbol (case does not
// count). It lies in the first equity directory.
namespace tickvane::marketdb {

inline constexpr std::string_view kMasterTableName = "master";
inline constexpr std::string_view kMasterTickerIndex = "ticker";

class MasterList {
public:
    // Create makes the empty table with its fields and index. Test isBad afterwards.
    explicit MasterList(OpenMode mode, std::string_view name = kMasterTableName,
                        const std::optional<platform::Path>& directory = std::nullopt);

    [[nodiscard]] std::optional<SymDesc> FindTicker(std::string_view symbol);
    // Fills `record` when the symbol in it has a record.
    [[nodiscard]] bool FindTicker(SymDesc& record);
    // False when the symbol has a record already, or on failure.
    [[nodiscard]] bool AddTicker(const SymDesc& record);
    // False when the symbol has no record.
    [[nodiscard]] bool UpdateTicker(const SymDesc& record);
    [[nodiscard]] bool DeleteTicker(std::string_view symbol);

    // Whether a record of the symbol is stored, found by walking every record rather than by the index: an index
    // that misses it is damaged.
    [[nodiscard]] bool HoldsRecordOf(std::string_view symbol);

    // Every record, in symbol order.
    [[nodiscard]] std::vector<SymDesc> AllTickers();

    // The field list of the table.
    [[nodiscard]] static std::span<const FLDINFO> FieldList();

    [[nodiscard]] bool isBad() const { return table_.isBad(); }
    [[nodiscard]] const platform::Path& GetDataPath() const { return table_.GetDataPath(); }
    // Live records, -1 when bad.
    [[nodiscard]] int GetNumRecords() { return table_.GetNumRecords(); }
    // Whether the files opened are still the table's (a rebuild swaps new ones in).
    [[nodiscard]] bool IsStillLinked() const { return table_.IsStillLinked(); }
    // Makes the operations until the scope ends one, as the table's own scope does.
    [[nodiscard]] TBtree::Scope Hold(platform::LockKind kind) { return TBtree::Scope(table_, kind); }

private:
    // The table, which only this class reads and writes, so that the index stays whole.
    class Table : public DBASE {
    public:
        using DBASE::DBASE;
        using DBASE::MarkBad;
    };

    // The tag of the index "ticker"; a table without it is damaged, which marks it bad.
    [[nodiscard]] int TickerIndex();
    [[nodiscard]] bool Seek(std::string_view symbol);

    Table table_;
};

// The table in the first equity directory.
[[nodiscard]] platform::Path MasterTableDirectory();

}  // namespace tickvane::marketdb
