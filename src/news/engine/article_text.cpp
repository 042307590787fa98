/*
 * Loads articles for showing, searches and copies them, and splits text into printed pages.
 * Contains and FindInArticle both end in FindFrom, and SearchArticleFile applies Contains to one
 * block after another. AppendToNotes gets its target from NoteFile and its opening line from
 * HeadlineHeader, then copies the article behind it. LayOutPages asks PrintedPiece how much of a
 * line to take each time. No state is kept between calls, and failures come back as return values.
 */
#include "news/engine/article_text.h"

#include <algorithm>
#include <array>

#include "marketdb/calendar/date_text.h"
#include "platform/file.h"
#include "platform/text.h"

namespace tickvane::news {

namespace {

constexpr std::size_t kSearchBlock = 4096;
constexpr std::size_t kCopyBlock = 4096;

[[nodiscard]] bool SameByte(char a, char b, bool matchCase) {
    return matchCase ? a == b : platform::ToUpper(a) == platform::ToUpper(b);
}

[[nodiscard]] std::optional<std::size_t> FindFrom(std::string_view within, std::string_view text, std::size_t from,
                                                  bool matchCase) {
    // An empty text counts as not found; std::search would report it at the starting offset. The
    // offset is compared with the size before the subtraction because both are unsigned: with 5
    // bytes and offset 6, 5 - 6 would wrap to a huge number.
    if (text.empty() || from > within.size() || within.size() - from < text.size()) return std::nullopt;
    const auto found = std::search(within.begin() + static_cast<std::ptrdiff_t>(from), within.end(), text.begin(),
                                   text.end(), [matchCase](char a, char b) { return SameByte(a, b, matchCase); });
    if (found == within.end()) return std::nullopt;
    // Counted from the start of `within`, not from `from`.
    return static_cast<std::size_t>(found - within.begin());
}

}  // namespace

LoadedArticle LoadArticle(const platform::Path& path) {
    LoadedArticle loaded;
    const auto attributes = platform::QOR_GetFileAttr(path);
    // The size is asked first so that an oversized file is refused without being read into memory.
    if (attributes && attributes->size > static_cast<std::int64_t>(kLargestArticle)) {
        loaded.outcome = LoadedArticle::Outcome::TooLarge;
        return loaded;
    }
    auto text = platform::ReadWholeFile(path);
    if (!text) return loaded;
    // Checked again on what was read, since the attributes may have been unavailable or the file
    // may have grown meanwhile.
    if (text->size() > kLargestArticle) {
        loaded.outcome = LoadedArticle::Outcome::TooLarge;
        return loaded;
    }
    loaded.outcome = LoadedArticle::Outcome::Loaded;
    loaded.text = std::move(*text);
    return loaded;
}

std::string HeadlineHeader(const HeadlineRecord& record) {
    return "[" + marketdb::jdate2str(record.date) + " - " + marketdb::time2str(record.time) + "] " + record.headline;
}

std::optional<platform::Path> NoteFile(std::string_view ticker, const platform::Path& directory) {
    if (directory.empty() || !platform::IsSafeFileName(ticker)) return std::nullopt;
    return directory / (std::string(ticker) + ".txt");
}

bool AppendToNotes(const HeadlineStore& store, const HeadlineRecord& record, const platform::Path& noteDirectory) {
    const auto note = NoteFile(record.ticker, noteDirectory);
    if (!note) return false;
    (void)platform::MakeDirectory(noteDirectory);
    platform::File file = platform::OpenOrCreate(*note);
    if (!file.IsOpen()) return false;
    const auto size = file.Size();
    if (!size) return false;
    std::int64_t end = *size;
    const std::string header = HeadlineHeader(record) + "\r\n\r\n";
    if (!platform::QOR_Write(file, end, platform::AsBytes(header))) return false;
    end += static_cast<std::int64_t>(header.size());
    const auto articlePath = store.ArticlePath(record);
    if (!articlePath || !platform::QOR_Access(*articlePath)) return true;
    platform::File article = platform::QOR_Open(*articlePath, platform::OpenMode::Read);
    if (!article.IsOpen()) return true;
    std::array<std::byte, kCopyBlock> block{};
    for (std::int64_t at = 0;;) {
        const auto read = platform::QOR_Read(article, at, block);
        if (!read) return false;
        if (*read == 0) return true;
        // Writes just the bytes of this read: after a short one, the rest of the buffer still
        // holds the block before.
        if (!platform::QOR_Write(file, end, std::span(block).first(*read))) return false;
        at += static_cast<std::int64_t>(*read);
        end += static_cast<std::int64_t>(*read);
    }
}

bool Contains(std::string_view within, std::string_view text, bool matchCase) {
    return FindFrom(within, text, 0, matchCase).has_value();
}

FileSearch SearchArticleFile(const platform::Path& path, std::string_view text, bool matchCase,
                             const std::function<bool()>& keepGoing) {
    if (text.empty() || !platform::QOR_Access(path)) return FileSearch::NotFound;
    platform::File file = platform::QOR_Open(path, platform::OpenMode::Read);
    if (!file.IsOpen()) return FileSearch::NotFound;
    std::array<std::byte, kSearchBlock> block{};
    for (std::int64_t at = 0;;) {
        const auto read = platform::QOR_Read(file, at, block);
        if (!read || *read == 0) return FileSearch::NotFound;
        // Each block is a text of its own that ends at its first zero byte.
        std::string_view chunk = platform::AsText(std::span(block).first(*read));
        chunk = chunk.substr(0, chunk.find('\0'));
        if (Contains(chunk, text, matchCase)) return FileSearch::Found;
        // Moves on by the bytes read, not by the length of the cut chunk, so what follows a zero
        // byte is passed over and not read again.
        at += static_cast<std::int64_t>(*read);
        if (keepGoing && !keepGoing()) return FileSearch::Stopped;
    }
}

std::optional<std::size_t> FindInArticle(std::string_view article, std::string_view text, std::size_t selectionStart,
                                         std::size_t selectionEnd, bool matchCase) {
    std::size_t from = std::min(selectionStart, article.size());
    // Without this step a repeated search would stay on the match it has just selected. With
    // "aaaa", the text "aa" and the selection 0 to 2, the search starts at 1 and finds the
    // overlapping match there.
    if (selectionEnd > selectionStart && selectionEnd - selectionStart == text.size() &&
        FindFrom(article.substr(from, text.size()), text, 0, matchCase) == 0) {
        ++from;
    }
    return FindFrom(article, text, from, matchCase);
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// How much of `line` one printed line takes: all of it when it fits, else up to the last blank that fits, else (one
// word wider than the page) what fits; never nothing, so the layout always moves on.
std::size_t PrintedPiece(std::string_view line, const std::function<std::size_t(std::string_view)>& fits) {
    const std::size_t fit = std::min(fits(line), line.size());
    if (fit == line.size()) return fit;
    // Not even one character fits, so one is taken regardless; a length of 0 would keep
    // LayOutPages in its loop for ever.
    if (fit == 0) {
        std::size_t one = 1;
        while (one < line.size() && (static_cast<unsigned char>(line[one]) & 0xC0U) == 0x80U) ++one;  // whole UTF-8
        return one;
    }
    // The search starts at the first byte that does not fit, so a word that ends exactly at the
    // edge stays whole. For "alpha beta gamma" with 10 bytes fitting, byte 10 is a blank and
    // "alpha beta" is printed; with 8 fitting, it goes back to byte 5 and prints "alpha".
    std::size_t blank = fit;
    while (blank > 0 && !IsBlank(line[blank])) --blank;
    while (blank > 0 && IsBlank(line[blank - 1])) --blank;
    return blank > 0 ? blank : fit;
}

}  // namespace

std::vector<PrintedPage> LayOutPages(std::string_view text, int linesPerPage,
                                     const std::function<std::size_t(std::string_view)>& fits) {
    std::vector<PrintedPage> pages;
    // Zero or a negative count becomes one line a page; a negative one would turn into a huge
    // number in the cast.
    const auto perPage = static_cast<std::size_t>(std::max(1, linesPerPage));
    const auto place = [&](PrintedLine line) {
        // A page is opened when a line needs it, so an empty text gives no pages and a full last
        // page is not followed by a blank one.
        if (pages.empty() || pages.back().size() == perPage) pages.emplace_back();
        pages.back().push_back(line);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (at == end) place({at, 0});
        while (at < end) {
            const std::size_t piece = PrintedPiece(text.substr(at, end - at), fits);
            place({at, piece});
            at += piece;
            // The blanks where a line wraps start no printed line of their own.
            while (at < end && IsBlank(text[at])) ++at;
        }
        while (at < text.size() && text[at] == '\r') ++at;
        // At most one LF is taken here, so the next one makes an empty line: "a", CR LF, CR LF,
        // "b" gives three lines, the middle one of length 0. A break at the very end of the text
        // adds no line.
        if (at < text.size() && text[at] == '\n') ++at;
    }
    return pages;
}

}  // namespace tickvane::news
