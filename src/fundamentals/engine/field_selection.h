#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fundamentals/data/fund_records.h"
#include "platform/ini_file.h"

// The fields a strategy follows, as the Specify Strategy dialog edits them: the fields of the field set that are
// available and those selected, in order, and how the selection is stored in balsheet.ini.
namespace tickvane::fundamentals {

// One field of a field set. A selected field whose number the set no longer holds is a location error: it is shown
// and never stored.
struct FieldLine {
    std::int16_t number = kNoField;
    int order = 0;  // place in the Available list
    std::string name;
    bool locationError = false;

    // The line as the lists show it: the name padded to 36 columns, the order key from column 36 and the field
    // number from column 41, 48 columns in all.
    [[nodiscard]] std::string Text() const;
    friend bool operator==(const FieldLine&, const FieldLine&) = default;
};

// Every field of a set, with its order key from [<set>-ORDER] when that section numbers its fields.
[[nodiscard]] std::vector<FieldLine> ReadFieldList(const platform::IniFile& settings, std::string_view fieldSet);

struct FieldLists {
    std::vector<FieldLine> available;  // in order-key order
    std::vector<FieldLine> selected;   // in selection order
};
// The lists at the start of the dialog: the stored selection when it is of this field set, else every field
// available. Stored positions beyond the selection append; negative or repeated ones are ignored.
[[nodiscard]] FieldLists LoadFieldLists(const platform::IniFile& settings, std::string_view fieldSet);

// Puts a line into Available before the first line with a greater order key.
void InsertAvailable(std::vector<FieldLine>& available, FieldLine line);

// What OK stores: [SelectedFields], [DisplayOrder], the service's field set and [LoadStrategies]. Location errors
// are left out.
struct SelectionToSave {
    std::string fieldSet;
    std::string service;
    std::vector<FieldLine> selected;
    std::string name;
    std::string description;
    bool modified = false;
};
[[nodiscard]] bool SaveSelection(platform::IniFile& settings, const SelectionToSave& selection);
// OK without a name: [SelectedFields] keeps only the field set and [DisplayOrder] is empty until a later OK.
[[nodiscard]] bool ClearSelection(platform::IniFile& settings, std::string_view fieldSet, std::string_view service);
[[nodiscard]] bool SaveLoadedStrategy(platform::IniFile& settings, std::string_view name, std::string_view description,
                                      bool modified);

// The user-report-code settings checked against the stored selection. When they cannot be met SetUrc is switched
// off and the returned text says why; empty when they hold or are off.
[[nodiscard]] std::string CheckCodeSettings(platform::IniFile& settings, std::string_view fieldSet);

// The criteria of a loaded strategy made current: each record of the field set whose field is available moves to
// the end of the selection (its order key the running count) and is stored in FUNDCRIT. False when FUNDCRIT could
// not be opened or written.
[[nodiscard]] bool TakeStrategyCriteria(std::span<const CritDesc> criteria, char source, FieldLists& lists);

// The fields named by the first ticker of a scan file's text: each code looked up in [PROSEARCHIMPORT] (the
// exchange field, 120, left out). Nothing when the file holds no ticker line with a line after it.
struct ScanFileFields {
    std::vector<std::int16_t> fields;
    std::vector<std::string> unknownCodes;
};
[[nodiscard]] std::optional<ScanFileFields> ReadScanFileFields(const platform::IniFile& settings,
                                                               std::string_view text);

}  // namespace tickvane::fundamentals
