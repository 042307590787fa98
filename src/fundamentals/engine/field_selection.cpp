/*
 * Loads, edits and stores the split of a field set into available and selected fields, and checks
 * the report-code settings against the stored result. ReadFieldList supplies the fields with their
 * order keys, and LoadFieldLists places them by the positions found in the settings.
 * TakeStrategyCriteria changes these lists in memory while storing criteria records in the table;
 * the selection itself reaches the settings when SaveSelection writes it. CheckCodeSettings reads
 * the selection back from the settings, so changed lists have to be saved first to count.
 */
#include "fundamentals/engine/field_selection.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/scan_file.h"

namespace tickvane::fundamentals {
namespace {

// The two sections mirror each other: this one maps a position to a field number and holds the
// count, while DisplayOrder maps a field number to its position.
constexpr std::string_view kSelected = "SelectedFields";
constexpr std::string_view kDisplayOrder = "DisplayOrder";
constexpr std::string_view kLoaded = "LoadStrategies";
constexpr std::string_view kCodes = "URCSettings";
constexpr std::int16_t kExchangeField = 120;
constexpr std::string_view kLocationError = "field location error";

constexpr std::string_view kCodesOpening = "Your User Report Code settings specify you wish to build a User ";
constexpr std::string_view kCodesClosing = "User Codes will not be generated.  Press F1 for help.";

}  // namespace

std::string FieldLine::Text() const {
    if (locationError) return std::string(kLocationError);
    // Cutting at 35 and padding to 36 keeps at least one space between a long name and the order
    // key.
    std::string text = name.substr(0, std::min<std::size_t>(name.size(), 35));
    text.resize(36, ' ');
    text += fmt::format("{:<5}", order);
    text += fmt::format("{:<7}", number);
    return text;
}

std::vector<FieldLine> ReadFieldList(const platform::IniFile& settings, std::string_view fieldSet) {
    const FieldSet set = ReadFieldSet(settings, fieldSet);
    const std::string orderSection = std::string(fieldSet) + "-ORDER";
    // Without a nonzero numfields the whole order section is ignored and a field's own number is
    // its order key. The number is also the fallback for a field that the section leaves out.
    const bool ordered = settings.GetInt(orderSection, "numfields", 0) != 0;
    std::vector<FieldLine> lines;
    for (const auto& [number, name] : set.fields) {
        const int order = ordered ? settings.GetInt(orderSection, std::to_string(number), number) : number;
        lines.push_back({number, order, name});
    }
    return lines;
}

// Expects the list sorted by order key and keeps it so. A line with an equal key goes after those
// already there: inserting 20 into 10, 20, 30 puts it just before 30.
void InsertAvailable(std::vector<FieldLine>& available, FieldLine line) {
    const auto place =
        std::ranges::find_if(available, [&line](const FieldLine& other) { return other.order > line.order; });
    available.insert(place, std::move(line));
}

FieldLists LoadFieldLists(const platform::IniFile& settings, std::string_view fieldSet) {
    FieldLists lists;
    const std::vector<FieldLine> fields = ReadFieldList(settings, fieldSet);
    const bool sameSet = settings.GetString(kSelected, "fieldstype") == fieldSet;
    // A selection stored for another field set counts as empty, and a negative count is raised to
    // 0 before it becomes a size.
    const int stored = sameSet ? std::max(0, settings.GetInt(kSelected, "NumFields", 0)) : 0;
    // The slots all start as location errors, and the loop overwrites those whose field is still
    // in the set. With NumFields 3 and stored positions 0 and 2, slot 1 stays an error and the
    // other two keep their places.
    lists.selected.assign(static_cast<std::size_t>(stored), FieldLine{kNoField, 0, {}, true});
    std::set<int> taken;
    for (const FieldLine& field : fields) {
        const int position = sameSet ? settings.GetInt(kDisplayOrder, std::to_string(field.number), 999) : 999;
        // 999 stands for a field with no stored position. The insert comes last in the test, so
        // only usable positions are recorded; when two fields claim the same one, the first read
        // keeps it and the other becomes available.
        if (position == 999 || position < 0 || !taken.insert(position).second) {
            InsertAvailable(lists.available, field);
        } else if (position < stored) {
            lists.selected[static_cast<std::size_t>(position)] = field;
        } else {
            // Appended in the order the fields are read, not by the size of their positions.
            lists.selected.push_back(field);
        }
    }
    return lists;
}

bool SaveSelection(platform::IniFile& settings, const SelectionToSave& selection) {
    return settings.Edit([&selection](platform::IniText& text) {
        // Both sections are emptied first, otherwise entries of a longer or different earlier
        // selection would remain beside the new ones.
        text.DeleteSection(kSelected);
        text.DeleteSection(kDisplayOrder);
        text.Set(kSelected, "fieldstype", selection.fieldSet);
        text.Set(selection.service, "Fields", selection.fieldSet);
        int count = 0;
        for (const FieldLine& line : selection.selected) {
            // The count does not advance here, so stored positions have no gaps. Field 12, a
            // location error and field 15 are stored as positions 0 and 1 with NumFields 2.
            if (line.locationError) continue;
            text.SetInt(kSelected, std::to_string(count), line.number);
            text.SetInt(kDisplayOrder, std::to_string(line.number), count);
            ++count;
        }
        text.SetInt(kSelected, "NumFields", count);
        text.Set(kLoaded, "StrategyName", selection.name);
        text.Set(kLoaded, "StrategyDescription", selection.description);
        text.Set(kLoaded, "StrategyModified", selection.modified ? "1" : "0");
    });
}

// Writes no NumFields, so LoadFieldLists falls back to 0, finds no positions and lists the fields
// as available.
bool ClearSelection(platform::IniFile& settings, std::string_view fieldSet, std::string_view service) {
    return settings.Edit([&](platform::IniText& text) {
        text.DeleteSection(kSelected);
        text.DeleteSection(kDisplayOrder);
        text.Set(kSelected, "fieldstype", fieldSet);
        text.Set(service, "Fields", fieldSet);
    });
}

// Leaves the selection sections alone; only the three keys describing the loaded strategy change.
bool SaveLoadedStrategy(platform::IniFile& settings, std::string_view name, std::string_view description,
                        bool modified) {
    return settings.Edit([&](platform::IniText& text) {
        text.Set(kLoaded, "StrategyName", name);
        text.Set(kLoaded, "StrategyDescription", description);
        text.Set(kLoaded, "StrategyModified", modified ? "1" : "0");
    });
}

std::string CheckCodeSettings(platform::IniFile& settings, std::string_view fieldSet) {
    const UrcSettings codes = ReadUrcSettings(settings);
    if (!codes.setUrc) return {};
    // A criteria file that exists but cannot be opened ends the check here, with SetUrc left as it
    // was. A missing file is no error: the tests below then simply find no criteria.
    if (FundamentalFilesExist(kFundCritName) && CritData(platform::OpenMode::Read).isBad()) {
        return "Unable to open your Fundamental Criteria File!";
    }
    const char source = SourceLetter(fieldSet);
    // Compares source letters rather than set names, since the criteria records are looked up by
    // that letter.
    const bool sameSet = SourceLetter(codes.fieldsType) == source;
    const SelectedFields selected = ReadSelectedFields(settings);
    std::string middle;
    if (codes.fromField) {
        // The number tests keep a placeholder or negative number from counting as selected even if
        // the stored list contains it.
        const bool isSelected = std::ranges::find(selected.fields, codes.field) != selected.fields.end() &&
                                codes.field != kNoField && codes.field >= 0;
        if (sameSet && isSelected) {
            std::optional<CritDesc> found;
            if (FundamentalFilesExist(kFundCritName))
                found = CritData(platform::OpenMode::Read).FindCritera(codes.field, source);
            if (found && found->ranked) return {};
            middle =
                "Report Code based upon a Fundamental Rating for a field  which has no ranking criteria "
                "specified.  ";
        } else {
            middle =
                "Report Code based upon a Fundamental Rating for a field  which is no longer part of your list of "
                "Selected Fields.  ";
        }
    } else if (sameSet) {
        // One selected field that is ranked with a weight above 0 is enough for an overall rating.
        bool weighted = false;
        if (FundamentalFilesExist(kFundCritName)) {
            CritData criteria(platform::OpenMode::Read);
            for (const std::int16_t field : selected.fields) {
                const auto found = criteria.FindCritera(field, source);
                if (found && found->ranked && found->weight > 0) weighted = true;
            }
        }
        if (weighted) return {};
        middle =
            "Report Code based upon an overall Fundamental Rating BUT none of your Fundamental Fields have a "
            "Fundamental Weight.  ";
    } else {
        middle =
            "Report Code based upon an overall Fundamental Rating BUT none of theFundamental Fields used in "
            "computing the rating are in your Selected Fields List.  ";
    }
    (void)settings.Set(kCodes, "SetUrc", "0");
    // Settings that hold have returned by now, so this point always means a refusal. The text is
    // returned whether or not the change to SetUrc could be written.
    return std::string(kCodesOpening) + middle + std::string(kCodesClosing);
}

bool TakeStrategyCriteria(std::span<const CritDesc> criteria, char source, FieldLists& lists) {
    auto table = OpenOrCreate<CritData>(kFundCritName);
    if (!table) return false;
    bool stored = true;
    // A second record for the same field is passed over, because the first one has already moved
    // the field out of the available list.
    for (const CritDesc& record : criteria) {
        if (record.source != source) continue;
        const auto found = std::ranges::find(lists.available, record.field, &FieldLine::number);
        if (found == lists.available.end()) continue;
        // Copied before the erase, which invalidates the iterator.
        FieldLine line = *found;
        lists.available.erase(found);
        line.order = static_cast<int>(lists.selected.size());
        lists.selected.push_back(std::move(line));
        // The call stands left of the && so that the remaining records are still stored after one
        // has failed; the failure stays in the result.
        stored = table->AddCritera(record) && stored;
    }
    return stored;
}

std::optional<ScanFileFields> ReadScanFileFields(const platform::IniFile& settings, std::string_view text) {
    const ScanFile file = ParseScanFile(text);
    if (file.tickers.empty()) return std::nullopt;
    std::map<std::string, std::int16_t> byCode;
    for (const auto& [number, code] : ReadScanCodes(settings)) {
        // Codes are compared by their first kComparedScanCode characters only. When two share that
        // beginning, emplace keeps the one read first.
        byCode.emplace(code.substr(0, std::min(code.size(), kComparedScanCode)), number);
    }
    ScanFileFields found;
    for (const ScanValue& value : file.tickers.front().values) {
        if (value.code.empty()) continue;
        const auto known = byCode.find(value.code.substr(0, std::min(value.code.size(), kComparedScanCode)));
        if (known == byCode.end()) {
            // Kept at full length and without a check for repeats.
            found.unknownCodes.push_back(value.code);
        } else if (known->second != kExchangeField &&
                   std::ranges::find(found.fields, known->second) == found.fields.end()) {
            found.fields.push_back(known->second);
        }
    }
    return found;
}

}  // namespace tickvane::fundamentals
