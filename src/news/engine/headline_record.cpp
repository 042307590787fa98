/*
 * Converts a headline between its fields and the packed bytes of the table, compares keys, and
 * decides which names may stand for article files. Load and Store use the same offsets and widths,
 * so a layout change must suit both and the table's field list.
 */
#include "news/engine/headline_record.h"

#include <algorithm>

#include "platform/text.h"

namespace tickvane::news {

namespace {

using platform::LoadText;

// Keeps the terminating zero.
void StoreText(platform::ByteSpan bytes, std::size_t offset, std::size_t width, std::string_view text) {
    // One byte of the width is kept for the zero: a ticker field of 9 bytes takes at most 8.
    platform::StoreText(bytes, offset, width, platform::Truncate(text, width - 1));
}

// The headline table and its scratch copy, whatever their extension.
constexpr std::string_view kStoreStems[] = {"hdlines", "hdcompct"};

}  // namespace

HeadlineRecord HeadlineRecord::Load(platform::ByteView bytes) {
    HeadlineRecord record;
    record.ticker = LoadText(bytes, kTickerOffset, kTickerWidth);
    record.date = CalendarDay{platform::Load<std::int16_t>(bytes, kDateOffset)};
    record.time = platform::Load<std::int32_t>(bytes, kTimeOffset);
    record.article = LoadText(bytes, kArticleOffset, kArticleWidth);
    record.headline = LoadText(bytes, kHeadlineOffset, kHeadlineWidth);
    record.articleFile = LoadText(bytes, kFileOffset, kFileWidth);
    record.flags = platform::Load<std::uint16_t>(bytes, kFlagsOffset);
    return record;
}

void HeadlineRecord::Store(platform::ByteSpan bytes) const {
    StoreText(bytes, kTickerOffset, kTickerWidth, ticker);
    platform::Store<std::int16_t>(bytes, kDateOffset, date.Number());
    platform::Store<std::int32_t>(bytes, kTimeOffset, time);
    StoreText(bytes, kArticleOffset, kArticleWidth, article);
    StoreText(bytes, kHeadlineOffset, kHeadlineWidth, headline);
    StoreText(bytes, kFileOffset, kFileWidth, articleFile);
    platform::Store<std::uint16_t>(bytes, kFlagsOffset, flags);
}

bool HeadlineRecord::SameKey(const HeadlineRecord& other) const {
    return platform::EqualsIgnoringCase(ticker, other.ticker) && date == other.date && time == other.time &&
           platform::EqualsIgnoringCase(article, other.article);
}

bool IsArticleFileName(std::string_view name) {
    // A name of 13 bytes or more would be cut by Store and then name another file.
    if (name.empty() || name.size() >= HeadlineRecord::kFileWidth) return false;
    if (name.find("..") != std::string_view::npos) return false;
    // The cast matters where char is signed: bytes above 0x7F would be negative there and be
    // refused as control characters.
    if (!std::ranges::all_of(
            name, [](char c) { return c != '/' && c != '\\' && c != ':' && static_cast<unsigned char>(c) >= 0x20; })) {
        return false;
    }
    // The stem ends at the first dot, or is the whole name without one. "HDLINES.TXT" is refused
    // whatever its case or extension, while "hdlines2.txt" passes.
    const std::string_view stem = name.substr(0, name.find('.'));
    return std::ranges::none_of(kStoreStems,
                                [&](std::string_view own) { return platform::EqualsIgnoringCase(stem, own); });
}

}  // namespace tickvane::news
