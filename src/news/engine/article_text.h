#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "news/engine/headline_store.h"

// The texts of headlines and articles: loading an article to show it, finding a text in headlines and article
// files, copying them to a ticker's notes, and laying an article out on printed pages.
namespace tickvane::news {

// The most an article may hold to be shown.
inline constexpr std::size_t kLargestArticle = 0xFFFFF;
inline constexpr std::string_view kArticleTooLarge = "File is to large to be editable.";

struct LoadedArticle {
    enum class Outcome { Loaded, Unreadable, TooLarge } outcome = Outcome::Unreadable;
    std::string text;
};
[[nodiscard]] LoadedArticle LoadArticle(const platform::Path& path);

// "[03/16/98 - 09:30:00] text", as notes and printed pages head a headline.
[[nodiscard]] std::string HeadlineHeader(const HeadlineRecord& record);

// The ticker's note file in `directory`, as the chart program opens it; nothing for a symbol that cannot name a file.
[[nodiscard]] std::optional<platform::Path> NoteFile(std::string_view ticker, const platform::Path& directory);

// Appends the headline's header line, an empty line and its article, if it has one, to the end of the ticker's note
// file, which is made when missing. A missing article counts as appended.
[[nodiscard]] bool AppendToNotes(const HeadlineStore& store, const HeadlineRecord& record,
                                 const platform::Path& noteDirectory);

// Whether `text` occurs in `within`, with or without regard to ASCII case.
[[nodiscard]] bool Contains(std::string_view within, std::string_view text, bool matchCase);

enum class FileSearch { Found, NotFound, Stopped };
// Reads the file in blocks of 4096 bytes and looks at each block on its own, so a text that spans two blocks is
// not found. `keepGoing` runs between blocks and may stop the search.
[[nodiscard]] FileSearch SearchArticleFile(const platform::Path& path, std::string_view text, bool matchCase,
                                           const std::function<bool()>& keepGoing);

// The next occurrence of `text` in a shown article from the selection on. A selection that is the text already is
// searched again from its next character.
[[nodiscard]] std::optional<std::size_t> FindInArticle(std::string_view article, std::string_view text,
                                                       std::size_t selectionStart, std::size_t selectionEnd,
                                                       bool matchCase);

// One printed line: where it starts in the text and how many bytes of it are printed.
struct PrintedLine {
    std::size_t start = 0;
    std::size_t length = 0;
};
using PrintedPage = std::vector<PrintedLine>;

// Lays the whole text out on pages of `linesPerPage` lines. Lines break at CR or LF (CR LF is one break); a line
// too long for the page wraps after its last blank that fits, or within a word wider than the page, so every
// character is printed: `fits(line)` says how many of its bytes fit the width.
[[nodiscard]] std::vector<PrintedPage> LayOutPages(std::string_view text, int linesPerPage,
                                                   const std::function<std::size_t(std::string_view)>& fits);

}  // namespace tickvane::news
