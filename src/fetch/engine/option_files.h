#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "platform/file.h"

// The day's option prices as the option programs read them: in <option directory>/eqopt/, one file for each
// underlying stem and day, "<stem>MMDD.od" with a record for each option and "<stem>MMDD.ud" with the underlying's
// bar. The names carry no year: a file of the same day a year on is the same file, and its records are overwritten.
namespace tickvane::fetch {

inline constexpr std::string_view kOptionFilesFolder = "eqopt";

// One 75-byte record.
struct OptionPriceRecord {
    static constexpr std::size_t kSize = 75;
    static constexpr std::size_t kStemOffset = 0, kStemWidth = 6;
    static constexpr std::size_t kNameOffset = 10, kNameWidth = 10;
    static constexpr std::size_t kOpenOffset = 20, kHighOffset = 24, kLowOffset = 28, kCloseOffset = 32;
    static constexpr std::size_t kVolumeOffset = 48, kOpenInterestOffset = 52;
    static constexpr std::size_t kDateOffset = 61;
    static constexpr std::size_t kCallPutOffset = 65;
    static constexpr std::size_t kExpiryMonthOffset = 66, kExpiryYearOffset = 68;
    static constexpr std::size_t kStrikeCodeOffset = 70, kStrikeOffset = 71;

    std::string stem;
    std::string name;  // "IBM AJ"; empty in an underlying's record
    float open = 0, high = 0, low = 0, close = 0;
    float volume = 0, openInterest = 0;
    marketdb::CalendarDay date;
    char callPut = 0;
    std::int16_t expiryMonth = 0;
    std::int16_t expiryYear = 0;  // two digits
    char strikeCode = 0;
    float strike = 0;  // modulo 100

    [[nodiscard]] std::array<std::byte, kSize> Bytes() const;
    [[nodiscard]] static OptionPriceRecord Load(platform::ByteView bytes);
};

// "<directory>/eqopt/<stem>MMDD<extension>".
[[nodiscard]] platform::Path OptionFilePath(const platform::Path& directory, std::string_view stem,
                                            marketdb::CalendarDay day, std::string_view extension);

// The stem of an underlying's files: the ticker cut at '-' and '@' and to four characters.
[[nodiscard]] std::string UnderlyingStem(std::string_view ticker);

// The stem of a base's option files and the stem its records carry, from qoropt.ini [Option-Underlying]: its first
// token, or the base itself when there is none; a third token "leap" names the files after the base itself.
struct OptionStems {
    std::string files;
    std::string record;
};
[[nodiscard]] OptionStems StemsOfBase(std::string_view base);

// Writes option records into the day files, keeping the last one open while the following prices go there too.
class OptionPriceFiles {
public:
    // Overwrites the record of the same option name, else appends. False, with a log line naming the file, when the
    // file cannot be opened, read or written, or is not whole records; such a file is left as it is.
    [[nodiscard]] bool Write(const platform::Path& path, const OptionPriceRecord& record);
    void Close() {
        file_ = {};
        path_.clear();
    }

private:
    // Where the record of the option `name` lies, or the end of the file; nothing when the file is damaged.
    [[nodiscard]] std::optional<std::int64_t> RecordOffset(std::string_view name);

    platform::File file_;
    platform::Path path_;
};

// The underlying's file of the day, made anew with its one record.
[[nodiscard]] bool WriteUnderlyingFile(const platform::Path& path, const OptionPriceRecord& record);

}  // namespace tickvane::fetch
