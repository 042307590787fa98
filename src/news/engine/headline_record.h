#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "marketdb/calendar/days.h"
#include "platform/bytes.h"

// One headline of one ticker as the headline table stores it: 128 bytes, packed, little-endian.
namespace tickvane::news {

using marketdb::BusinessDay;
using marketdb::CalendarDay;
using marketdb::TimeOfDay;

// Bits of a headline's flags.
inline constexpr std::uint16_t kReadFlag = 0x0001;         // selected while its article was there or known unavailable
inline constexpr std::uint16_t kUnavailableFlag = 0x0002;  // the service cannot send the article
inline constexpr std::uint16_t kTaggedFlag = 0x0004;       // to be downloaded with the next article download

struct HeadlineRecord {
    static constexpr std::size_t kSize = 128;
    static constexpr std::size_t kTickerOffset = 0, kTickerWidth = 9;
    static constexpr std::size_t kDateOffset = 9;
    static constexpr std::size_t kTimeOffset = 11;
    static constexpr std::size_t kArticleOffset = 15, kArticleWidth = 17;
    static constexpr std::size_t kHeadlineOffset = 32, kHeadlineWidth = 81;
    static constexpr std::size_t kFileOffset = 113, kFileWidth = 13;
    static constexpr std::size_t kFlagsOffset = 126;

    std::string ticker;  // at most 8 characters
    CalendarDay date{0};
    TimeOfDay time = 0;       // seconds of the day
    std::string article;      // the service's id, at most 16 characters; empty when it gave none
    std::string headline;     // at most 80 characters
    std::string articleFile;  // bare name in the first news directory, at most 12 characters; empty while none
    std::uint16_t flags = 0;

    // `bytes` must hold kSize. Texts end at their first zero or their field's end.
    [[nodiscard]] static HeadlineRecord Load(platform::ByteView bytes);
    // Texts longer than their fields are cut, keeping the terminating zero.
    void Store(platform::ByteSpan bytes) const;

    [[nodiscard]] bool Has(std::uint16_t flag) const { return (flags & flag) != 0; }
    [[nodiscard]] bool HasArticle() const { return !articleFile.empty(); }
    // Tagging applies only while no article is stored.
    [[nodiscard]] bool IsTagged() const { return Has(kTaggedFlag); }
    // The business day the headline's calendar day folds onto: a weekend's news is Friday's.
    [[nodiscard]] BusinessDay Day() const { return marketdb::ctbday(date); }

    // The fields of the key: ticker, date, time and article id.
    [[nodiscard]] bool SameKey(const HeadlineRecord& other) const;
};

// Whether a name that the service hands back may name an article file in the news directory: a bare file name of
// at most 12 characters, without separators or "..", that is none of the headline table's own files.
[[nodiscard]] bool IsArticleFileName(std::string_view name);

}  // namespace tickvane::news
