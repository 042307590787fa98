/*
 * Builds and stores fixed-size option price records. One path adds records to a file shared by
 * many options, replacing a record whose name is already there; the other writes a file holding a
 * single record for the underlying. The remaining functions derive the stems and file names that
 * such records are stored under. Failures are logged where they occur and returned as false.
 */
#include "fetch/engine/option_files.h"

#include <vector>

#include <fmt/format.h>

#include "marketdb/options/option_bases.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "platform/token_list.h"

namespace tickvane::fetch {

namespace {

// 15 March 2024 becomes 240315. The largest value, 991231, is well below 2^24, so a float holds
// each such date exactly.
float YymmddOf(marketdb::CalendarDay day) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    return static_cast<float>((date.year % 100) * 10000 + date.month * 100 + date.day);
}

// Takes the number apart from the right: 240315 gives day 15, month 3 and year 24. The century is
// not stored, so FullYear has to supply it.
marketdb::CalendarDay DayOfYymmdd(float value) {
    const int number = static_cast<int>(value);
    return marketdb::dmy_to_j(number % 100, number / 100 % 100, marketdb::FullYear(number / 10000));
}

}  // namespace

std::array<std::byte, OptionPriceRecord::kSize> OptionPriceRecord::Bytes() const {
    std::array<std::byte, kSize> bytes{};
    // Both texts are cut to one character less than their field, which leaves room for a
    // terminating zero in the zeroed buffer.
    platform::StoreText(bytes, kStemOffset, kStemWidth, std::string_view(stem).substr(0, kStemWidth - 1));
    platform::StoreText(bytes, kNameOffset, kNameWidth, std::string_view(name).substr(0, kNameWidth - 1));
    platform::Store<float>(bytes, kOpenOffset, open);
    platform::Store<float>(bytes, kHighOffset, high);
    platform::Store<float>(bytes, kLowOffset, low);
    platform::Store<float>(bytes, kCloseOffset, close);
    platform::Store<float>(bytes, kVolumeOffset, volume);
    platform::Store<float>(bytes, kOpenInterestOffset, openInterest);
    platform::Store<float>(bytes, kDateOffset, YymmddOf(date));
    platform::Store<std::uint8_t>(bytes, kCallPutOffset, static_cast<std::uint8_t>(callPut));
    platform::Store<std::int16_t>(bytes, kExpiryMonthOffset, expiryMonth);
    platform::Store<std::int16_t>(bytes, kExpiryYearOffset, expiryYear);
    platform::Store<std::uint8_t>(bytes, kStrikeCodeOffset, static_cast<std::uint8_t>(strikeCode));
    platform::Store<float>(bytes, kStrikeOffset, strike);
    return bytes;
}

// Mirrors Bytes field by field; an offset or a number type changed in one must change in the
// other, or existing files are misread.
OptionPriceRecord OptionPriceRecord::Load(platform::ByteView bytes) {
    OptionPriceRecord record;
    record.stem = platform::LoadText(bytes, kStemOffset, kStemWidth);
    record.name = platform::LoadText(bytes, kNameOffset, kNameWidth);
    record.open = platform::Load<float>(bytes, kOpenOffset);
    record.high = platform::Load<float>(bytes, kHighOffset);
    record.low = platform::Load<float>(bytes, kLowOffset);
    record.close = platform::Load<float>(bytes, kCloseOffset);
    record.volume = platform::Load<float>(bytes, kVolumeOffset);
    record.openInterest = platform::Load<float>(bytes, kOpenInterestOffset);
    record.date = DayOfYymmdd(platform::Load<float>(bytes, kDateOffset));
    record.callPut = static_cast<char>(platform::Load<std::uint8_t>(bytes, kCallPutOffset));
    record.expiryMonth = platform::Load<std::int16_t>(bytes, kExpiryMonthOffset);
    record.expiryYear = platform::Load<std::int16_t>(bytes, kExpiryYearOffset);
    record.strikeCode = static_cast<char>(platform::Load<std::uint8_t>(bytes, kStrikeCodeOffset));
    record.strike = platform::Load<float>(bytes, kStrikeOffset);
    return record;
}

platform::Path OptionFilePath(const platform::Path& directory, std::string_view stem, marketdb::CalendarDay day,
                              std::string_view extension) {
    const marketdb::Date date = marketdb::j_to_dmy(day);
    // Month and day have two digits each: stem "ABCD" on 5 March gives "ABCD0305" followed by the
    // extension as passed. The year is not part of the name, so the same day of another year leads
    // to the same path.
    return directory / kOptionFilesFolder / fmt::format("{}{:02}{:02}{}", stem, date.month, date.day, extension);
}

// Keeps what stands before the first '-' or '@', four characters at most: "AB-C" gives "AB" and
// "ABCDE" gives "ABCD". With neither sign present, find_first_of returns npos and the limit of
// four decides.
std::string UnderlyingStem(std::string_view ticker) {
    const auto cut = ticker.find_first_of("-@");
    return std::string(ticker.substr(0, std::min(cut, std::string_view::size_type{4})));
}

// Looks the base up in the option bases file. The first token names the stem for records, with the
// base itself standing in when there is none; a third token "leap", in any case, makes the files
// go by the base instead. Tokens ABC, x, LEAP for base XYZ give record stem ABC and file stem XYZ;
// without the third, both are ABC.
OptionStems StemsOfBase(std::string_view base) {
    const platform::IniFile bases(marketdb::OptionBasesPath());
    const std::string value = bases.GetString(marketdb::kOptionUnderlyingSection, base, "");
    const std::vector<std::string> tokens = platform::qortok(value);
    OptionStems stems;
    stems.record = !tokens.empty() && !tokens.front().empty() ? tokens.front() : std::string(base);
    // The limit applies to the record stem; a leap base is used for the files at its full length.
    stems.record = stems.record.substr(0, marketdb::kMaxOptionStemLength);
    const bool leap = tokens.size() >= 3 && platform::ToLower(tokens[2]) == "leap";
    stems.files = leap ? std::string(base) : stems.record;
    return stems;
}

bool OptionPriceFiles::Write(const platform::Path& path, const OptionPriceRecord& record) {
    // The file stays open between calls, so a run of records for one path opens it once. Another
    // path, or no open file, leads to a fresh open.
    if (path_ != path || !file_) {
        Close();
        const platform::QuietLibErrors quiet;
        if (!platform::MakeDirectory(path.parent_path())) {
            platform::LogStringMessage("%s: the option data folder could not be made", path.parent_path().string());
            return false;
        }
        file_ = platform::OpenOrCreate(path);
        if (!file_) {
            platform::LogStringMessage("%s: failed to open file", path.string());
            return false;
        }
        // Remembered after the open has succeeded, so that path_ does not name a file that could
        // not be opened.
        path_ = path;
    }
    // The offset is either that of the record with this name, which is then overwritten, or the
    // end of the file, where the new one is appended. Writing the same option again thus replaces
    // its prices.
    const auto at = RecordOffset(record.name);
    if (!at) {
        // A file of unknown length, or one that is not whole records, is left for a person to look at.
        platform::LogStringMessage("%s: the file is damaged or unreadable; its option prices were not written",
                                   path.string());
        Close();
        return false;
    }
    if (!platform::QOR_Write(file_, *at, record.Bytes())) {
        platform::LogStringMessage("%s: the option prices could not be written", path.string());
        return false;
    }
    return true;
}

// Reads the records one after another until the name matches. An empty file skips the loop and
// gives offset 0; three records without a match give three times the record size.
std::optional<std::int64_t> OptionPriceFiles::RecordOffset(std::string_view name) {
    constexpr auto kRecord = static_cast<std::int64_t>(OptionPriceRecord::kSize);
    const auto size = file_.Size();
    if (!size || *size % kRecord != 0) return std::nullopt;
    std::array<std::byte, OptionPriceRecord::kSize> stored{};
    for (std::int64_t offset = 0; offset < *size; offset += kRecord) {
        const auto read = platform::QOR_Read(file_, offset, stored);
        // A failed or short read ends the search with nothing rather than with the end of the
        // file; otherwise a record that could not be read might be appended a second time.
        if (!read || *read != stored.size()) return std::nullopt;
        if (platform::LoadText(stored, OptionPriceRecord::kNameOffset, OptionPriceRecord::kNameWidth) == name) {
            return offset;
        }
    }
    return *size;
}

// Needs no search for a record: the file holds this one alone, so each write replaces the whole
// content.
bool WriteUnderlyingFile(const platform::Path& path, const OptionPriceRecord& record) {
    const platform::QuietLibErrors quiet;
    if (!platform::MakeDirectory(path.parent_path())) {
        platform::LogStringMessage("%s: the option data folder could not be made", path.parent_path().string());
        return false;
    }
    const auto bytes = record.Bytes();
    // Made beside the old one and renamed over it, so that a reader never finds it half written.
    if (!platform::ReplaceFile(path, platform::AsText(bytes), platform::Durability::Cached)) {
        platform::LogStringMessage("%s: the underlying's prices could not be written", path.string());
        return false;
    }
    return true;
}

}  // namespace tickvane::fetch
