#pragma once

#include <optional>
#include <span>

#include "news/engine/headline_record.h"

// How the headline pane orders its headlines and steps from article to article.
namespace tickvane::news {

// The pane's columns; a list that was never sorted sorts by date.
enum class HeadlineColumn { Tag = 0, Article = 1, Date = 2, Time = 3, Headline = 4 };

// Negative, zero or positive as `a` comes before, with or after `b`:
//   Tag      tagged first, then those without an article, then by article
//   Article  with an article first, then those marked unavailable, then by date
//   Date     the newest first, then the later time, then the headlines without regard to case
//   Time     the earliest time first, then the earlier date, then the headlines
//   Headline the headlines without regard to case
// `ascending` false turns every order round.
[[nodiscard]] int CompareHeadlines(const HeadlineRecord& a, const HeadlineRecord& b, HeadlineColumn column,
                                   bool ascending);

// The headline with an article (and unread, if asked) that Next or Previous Article goes to from the caret: the caret
// itself when it is not selected, else the nearest one beyond it in that direction, wrapping round to the caret.
[[nodiscard]] std::optional<std::size_t> StepToArticle(std::span<const HeadlineRecord> rows, std::size_t caret,
                                                       bool caretSelected, bool forward, bool unreadOnly);

}  // namespace tickvane::news
