#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/options/option_desc.h"
#include "marketdb/tables/table.h"

// The option series store: one OptionDesc for each listed option, in the table "options" of the option data path,
// with one unique index on base, month code, strike code and year. strikeboard edits it; fetchline fills it anew on
// each download of the active options, and finds an option there by base, month code and strike code.
namespace tickvane::marketdb {

inline constexpr std::string_view kOptionTableName = "options";
inline constexpr std::string_view kOptionIndexTag = "scc";

enum class OptionSeriesMode {
    Read = 1,
    ReadWrite = 2,    // creates a missing store
    CreateEmpty = 4,  // replaces the store with an empty one
};

class OptionSeries {
public:
    // In the option data path unless `directory` is given. Test Status() afterwards.
    explicit OptionSeries(OptionSeriesMode mode, const std::optional<platform::Path>& directory = std::nullopt);
    ~OptionSeries();
    OptionSeries(const OptionSeries&) = delete;
    OptionSeries& operator=(const OptionSeries&) = delete;

    // 0 when the store is open; the store cannot be used otherwise.
    [[nodiscard]] int Status() const { return status_; }

    // Stores the year as "%d" (" 5" and "05" become "5"). False for a read-only store, a base that is not one to three
    // letters or digits, codes or a year that do not fit, or when the option is stored already.
    [[nodiscard]] bool AddToSeries(const OptionDesc& option);

    // Deletes the option of base, month code, strike code and year; with an empty year, the first of that symbol.
    [[nodiscard]] bool DelFromSeries(const OptionDesc& option);

    enum class Replaced { Done, Missing, Exists, Failed };
    // Puts `replacement` in the place of `option` in one step: Exists, and nothing changes, when another option has
    // the replacement's symbol and year already.
    [[nodiscard]] Replaced ReplaceInSeries(const OptionDesc& option, const OptionDesc& replacement);

    // Deletes every option of a base (the whole base: "IB" is not "IBM"); the number deleted.
    int DelAllSeries(std::string_view base);

    // The options of one base in key order. Next goes on from the last First or Next on this object.
    [[nodiscard]] std::optional<OptionDesc> First(std::string_view base);
    [[nodiscard]] std::optional<OptionDesc> Next();

    // The option of base, month code and strike code whose year sorts first.
    [[nodiscard]] std::optional<OptionDesc> Find(std::string_view base, char monthCode, char strikeCode);

    [[nodiscard]] std::vector<OptionDesc> SeriesOf(std::string_view base);
    // Every option, in key order.
    [[nodiscard]] std::vector<OptionDesc> All();
    [[nodiscard]] int Count();

    [[nodiscard]] const platform::Path& GetDirectory() const { return directory_; }

private:
    [[nodiscard]] bool CheckCurrentBase();
    [[nodiscard]] bool Locate(const OptionDesc& option);
    [[nodiscard]] Key SymbolKey(std::string_view base, char monthCode, char strikeCode) const;

    platform::Path directory_;
    std::unique_ptr<DBASE> table_;
    int tag_ = -1;
    int status_ = 1;
    std::string walkBase_;
};

// Whether a store exists in the directory.
[[nodiscard]] bool OptionStoreExists(const platform::Path& directory);

}  // namespace tickvane::marketdb
