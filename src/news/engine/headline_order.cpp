/*
 * Compares two headlines for a chosen column and finds the next row with an article. Ties pass
 * down a chain: Tag falls back to Article, Article to Date, and Date and Time to the headline
 * text. CompareHeadlines turns the finished result round, so a descending order reverses the
 * tie-breaks too.
 */
#include "news/engine/headline_order.h"

#include "platform/text.h"

namespace tickvane::news {

namespace {

[[nodiscard]] int Sign(int value) {
    return (value > 0) - (value < 0);
}

[[nodiscard]] int ByText(const HeadlineRecord& a, const HeadlineRecord& b) {
    const std::string x = platform::ToLower(a.headline), y = platform::ToLower(b.headline);
    // Reduced to -1, 0 or 1, so that CompareHeadlines can negate it without overflow.
    return Sign(x.compare(y));
}

[[nodiscard]] int Before(bool a, bool b) {
    return a == b ? 0 : (a ? -1 : 1);
}

[[nodiscard]] int Compare(const HeadlineRecord& a, const HeadlineRecord& b, HeadlineColumn column) {
    switch (column) {
        case HeadlineColumn::Tag: {
            if (const int tagged = Before(a.IsTagged(), b.IsTagged()); tagged != 0) return tagged;
            // Both rows have the same tag state here, so this holds when neither is tagged. Tagged
            // rows go straight on to the Article order.
            if (!a.IsTagged() && !b.IsTagged()) {
                if (const int without = Before(!a.HasArticle(), !b.HasArticle()); without != 0) return without;
            }
            return Compare(a, b, HeadlineColumn::Article);
        }
        case HeadlineColumn::Article: {
            if (const int with = Before(a.HasArticle(), b.HasArticle()); with != 0) return with;
            // Both rows agree on having an article by now, so testing one is enough.
            if (!a.HasArticle()) {
                if (const int unavailable = Before(a.Has(kUnavailableFlag), b.Has(kUnavailableFlag)); unavailable != 0)
                    return unavailable;
            }
            return Compare(a, b, HeadlineColumn::Date);
        }
        case HeadlineColumn::Date:
            if (a.date != b.date) return a.date > b.date ? -1 : 1;
            if (a.time != b.time) return a.time > b.time ? -1 : 1;
            return ByText(a, b);
        case HeadlineColumn::Time:
            if (a.time != b.time) return a.time < b.time ? -1 : 1;
            if (a.date != b.date) return a.date < b.date ? -1 : 1;
            return ByText(a, b);
        case HeadlineColumn::Headline:
            break;
    }
    return ByText(a, b);
}

}  // namespace

int CompareHeadlines(const HeadlineRecord& a, const HeadlineRecord& b, HeadlineColumn column, bool ascending) {
    const int order = Compare(a, b, column);
    return ascending ? order : -order;
}

std::optional<std::size_t> StepToArticle(std::span<const HeadlineRecord> rows, std::size_t caret, bool caretSelected,
                                         bool forward, bool unreadOnly) {
    if (caret >= rows.size()) return std::nullopt;
    const auto qualifies = [&](std::size_t i) {
        return rows[i].HasArticle() && (!unreadOnly || !rows[i].Has(kReadFlag));
    };
    if (!caretSelected && qualifies(caret)) return caret;
    const std::size_t count = rows.size();
    // The last step, equal to the row count, comes back to the caret itself. With 5 rows and the
    // caret at 1, forward visits 2, 3, 4, 0, 1 and backward 0, 4, 3, 2, 1.
    for (std::size_t step = 1; step <= count; ++step) {
        // The count is added before the step is taken off because the indexes are unsigned and
        // must not fall below zero.
        const std::size_t i = forward ? (caret + step) % count : (caret + count - step % count) % count;
        if (qualifies(i)) return i;
    }
    return std::nullopt;
}

}  // namespace tickvane::news
