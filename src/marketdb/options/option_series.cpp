/*
 * Keeps listed options in one table whose unique key is base, month code, strike code and year.
 * The constructor sets the status to 0 only after every step of opening has worked, and the public
 * methods that use the table test it first. Adding and replacing check the option, take an
 * exclusive scope, let the table work out the key from its record buffer, search, and then write.
 * Reading searches or walks the index and decodes the buffer. An object has one buffer and one
 * index cursor, so its calls affect each other.
 */
#include "marketdb/options/option_series.h"

#include <array>
#include <filesystem>

#include "marketdb/options/option_codes.h"
#include "marketdb/options/option_data_path.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

// Their widths add up to the record, field by field.
const std::array<FLDINFO, 7> kFields{{
    {"base", FieldType::String, kOptionBaseWidth},
    {"month", FieldType::Char, 1},
    {"strikecode", FieldType::Char, 1},
    {"year", FieldType::String, kOptionYearWidth},
    {"expiry", FieldType::Int16, 2},
    {"strike", FieldType::Float, 4},
    {"active", FieldType::Int16, 2},
}};

// Positions in kFields, by which the index names its parts; reordering the fields there means
// reordering these too.
enum Field : std::uint8_t { kBase, kMonth, kStrikeCode, kYear };

platform::Path StoreDataFile(const platform::Path& directory) {
    return platform::ResolveName(directory, std::string(kOptionTableName) + ".vdf");
}

bool IsCodeLetter(char c) {
    // Accepts printable ASCII except the space, so an unset code of 0 fails. The cast keeps bytes
    // above 0x7F out where char is unsigned.
    return c > ' ' && static_cast<unsigned char>(c) < 0x7F;
}

}  // namespace

bool OptionStoreExists(const platform::Path& directory) {
    std::error_code error;
    // With the error_code form, a directory that cannot be examined counts as having no store
    // instead of throwing.
    return std::filesystem::exists(StoreDataFile(directory), error);
}

OptionSeries::OptionSeries(OptionSeriesMode mode, const std::optional<platform::Path>& directory)
    : directory_(directory.value_or(OptionDataPath())) {
    OpenMode open = OpenMode::Read;
    if (mode == OptionSeriesMode::CreateEmpty) open = OpenMode::Create;
    if (mode == OptionSeriesMode::ReadWrite)
        open = OptionStoreExists(directory_) ? OpenMode::ReadWrite : OpenMode::Create;
    // With nothing to read, no table is made. The status stays 1, which keeps the other methods
    // away from the null pointer.
    if (open == OpenMode::Read && !OptionStoreExists(directory_)) return;

    table_ = std::make_unique<DBASE>(kOptionTableName, open, directory_);
    if (table_->isBad()) return;
    // A new table gets its record layout before its index, because the index refers to fields by
    // position.
    if (open == OpenMode::Create &&
        (table_->MakeRecord(kFields) != 1 ||
         table_->MakeIndex({std::string(kOptionIndexTag), true, {kBase, kMonth, kStrikeCode, kYear}}) != 1))
        return;
    // Records of another size would be decoded at the wrong offsets, so such a table is not used.
    if (table_->GetRecordSize() != kOptionDescSize) return;
    tag_ = table_->OpenIndex(kOptionIndexTag);
    if (tag_ < 0) return;
    status_ = 0;
}

OptionSeries::~OptionSeries() = default;

Key OptionSeries::SymbolKey(std::string_view base, char monthCode, char strikeCode) const {
    // The year is left out, so that an inexact search accepts the symbol with any year.
    return table_->MakeKey(
        tag_,
        KeyBuilder().String(base).Char(static_cast<std::int8_t>(monthCode)).Char(static_cast<std::int8_t>(strikeCode)));
}

bool OptionSeries::AddToSeries(const OptionDesc& option) {
    if (status_ != 0 || table_->GetMode() == OpenMode::Read) return false;
    if (!IsValidOptionBase(option.base) || !IsCodeLetter(option.monthCode) || !IsCodeLetter(option.strikeCode))
        return false;
    const auto year = NormalisedYearText(option.year);
    if (!year) return false;
    OptionDesc stored = option;
    stored.year = *year;

    // The exclusive scope covers both the search and the add, so no other writer can store the
    // same option in between.
    const DBASE::Scope scope(*table_, platform::LockKind::Exclusive);
    if (!scope) return false;
    const OptionDescRecord record = ToRecord(stored);
    if (!table_->PutRawBuffer(record)) return false;
    const Key key = table_->KeyOfRecord(tag_);
    if (table_->DbSearch(tag_, key, true)) return false;
    // The search may have changed the buffer, so the record is put there again before the add.
    if (!table_->PutRawBuffer(record)) return false;
    return table_->DbAdd();
}

bool OptionSeries::DelFromSeries(const OptionDesc& option) {
    if (status_ != 0 || table_->GetMode() == OpenMode::Read) return false;
    const DBASE::Scope scope(*table_, platform::LockKind::Exclusive);
    if (!scope) return false;
    if (option.year.empty()) {
        if (!table_->DbSearch(tag_, SymbolKey(option.base, option.monthCode, option.strikeCode), false)) return false;
    } else if (!Locate(option)) {
        return false;
    }
    return table_->DbDelete();
}

bool OptionSeries::Locate(const OptionDesc& option) {
    const auto year = NormalisedYearText(option.year);
    if (!year) return false;
    OptionDesc wanted = option;
    wanted.year = *year;
    // The record passes through the buffer only to have its key worked out; strike, expiry and
    // active play no part in the match.
    return table_->PutRawBuffer(ToRecord(wanted)) && table_->DbSearch(tag_, table_->KeyOfRecord(tag_), true);
}

OptionSeries::Replaced OptionSeries::ReplaceInSeries(const OptionDesc& option, const OptionDesc& replacement) {
    if (status_ != 0 || table_->GetMode() == OpenMode::Read) return Replaced::Failed;
    const auto year = NormalisedYearText(replacement.year);
    if (!year || !IsValidOptionBase(replacement.base) || !IsCodeLetter(replacement.monthCode) ||
        !IsCodeLetter(replacement.strikeCode))
        return Replaced::Failed;
    OptionDesc stored = replacement;
    stored.year = *year;

    const DBASE::Scope scope(*table_, platform::LockKind::Exclusive);
    if (!scope) return Replaced::Failed;
    if (!Locate(option)) return Replaced::Missing;
    const std::int32_t number = table_->DbGetRecordNumber();
    // When the symbol and year stay the same, as when just the strike changes, this search finds
    // the option's own record. Only a different record number is a clash.
    if (Locate(stored) && table_->DbGetRecordNumber() != number) return Replaced::Exists;
    // The search for the replacement may have moved the table, so it returns to the record by
    // number first and fills the buffer after that.
    if (!table_->DbLocateByRecordNumber(number) || !table_->PutRawBuffer(ToRecord(stored))) return Replaced::Failed;
    return table_->DbUpdate() ? Replaced::Done : Replaced::Failed;
}

int OptionSeries::DelAllSeries(std::string_view base) {
    if (status_ != 0 || table_->GetMode() == OpenMode::Read || base.empty()) return 0;
    const DBASE::Scope scope(*table_, platform::LockKind::Exclusive);
    if (!scope) return 0;
    // Each round of the loop searches from this prefix again, since the deletion removed the
    // record the table stood on. A failed deletion ends the loop with the count so far.
    const Key prefix = table_->MakeKey(tag_, KeyBuilder().String(base));
    int deleted = 0;
    while (table_->DbSearch(tag_, prefix, false) && table_->DbDelete()) ++deleted;
    return deleted;
}

bool OptionSeries::CheckCurrentBase() {
    // The index runs on from one base into the next; this test is what ends a walk.
    return platform::EqualsIgnoringCase(OptionFromRecord(table_->Record()).base, walkBase_);
}

std::optional<OptionDesc> OptionSeries::First(std::string_view base) {
    walkBase_ = std::string(base);
    if (status_ != 0 || base.empty()) return std::nullopt;
    if (!table_->DbSearch(tag_, table_->MakeKey(tag_, KeyBuilder().String(base)), false) || !CheckCurrentBase())
        return std::nullopt;
    return OptionFromRecord(table_->Record());
}

std::optional<OptionDesc> OptionSeries::Next() {
    if (status_ != 0 || walkBase_.empty()) return std::nullopt;
    // The walk lives in the index cursor, so another search on this object between two calls moves
    // it.
    if (!table_->DbNext(tag_) || !CheckCurrentBase()) return std::nullopt;
    return OptionFromRecord(table_->Record());
}

std::optional<OptionDesc> OptionSeries::Find(std::string_view base, char monthCode, char strikeCode) {
    if (status_ != 0) return std::nullopt;
    if (!table_->DbSearch(tag_, SymbolKey(base, monthCode, strikeCode), false)) return std::nullopt;
    return OptionFromRecord(table_->Record());
}

std::vector<OptionDesc> OptionSeries::SeriesOf(std::string_view base) {
    std::vector<OptionDesc> options;
    if (status_ != 0) return options;
    // One lock for the whole walk, rather than one for each step.
    const DBASE::Scope scope(*table_, platform::LockKind::Shared);
    for (auto option = First(base); option; option = Next()) options.push_back(std::move(*option));
    return options;
}

std::vector<OptionDesc> OptionSeries::All() {
    std::vector<OptionDesc> options;
    if (status_ != 0) return options;
    const DBASE::Scope scope(*table_, platform::LockKind::Shared);
    for (bool found = table_->DbFirst(tag_); found; found = table_->DbNext(tag_))
        options.push_back(OptionFromRecord(table_->Record()));
    return options;
}

int OptionSeries::Count() {
    // A negative record count is given as 0.
    return status_ != 0 ? 0 : std::max(table_->GetNumRecords(), 0);
}

}  // namespace tickvane::marketdb
