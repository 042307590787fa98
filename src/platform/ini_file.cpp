/*
 * Reads and edits settings text while keeping the lines it does not understand. IniText splits the
 * text into sections of lines and keeps each line's raw text beside its decoded key and value, so
 * ToString can write untouched lines back as they were. IniFile puts a file behind that: reads go
 * through Contents, which parses again when the file's attributes differ from those of the last
 * load. Writes go through Edit, which takes a lock, reads the file afresh, applies the change and
 * keeps the result as the cache for later reads.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/errors.h"
#include "platform/lock_file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsComment(std::string_view trimmed) {
    return trimmed.starts_with(';') || trimmed.starts_with('#');
}

// A value that would lose blanks or quotes on reading is written in quotes, which reading removes.
bool IsQuoted(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

// The value ` a` is stored as `" a"`, and `"a"` as `""a""`. DecodeValue takes off one pair of
// quotes, which gives the value back in both cases.
std::string EncodeValue(std::string_view value) {
    if (Trim(value) != value || IsQuoted(value)) return "\"" + std::string(value) + "\"";
    return std::string(value);
}

std::string DecodeValue(std::string_view stored) {
    stored = Trim(stored);
    if (IsQuoted(stored)) stored = stored.substr(1, stored.size() - 2);
    return std::string(stored);
}

// Text after the first `]` is ignored: `[ Main ] old` gives `Main`. Without a `]` the line is no
// heading, and the constructor treats it as an ordinary line.
std::optional<std::string_view> HeadingName(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (!trimmed.starts_with('[')) return std::nullopt;
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(trimmed.substr(1, close - 1));
}

bool IsReadableSection(std::string_view section) {
    return !Trim(section).empty() && Trim(section) == section && section.find(']') == std::string_view::npos &&
           !HasLineBreak(section);
}

// Each test rules out a line that would read back differently: key `a=b` with value `c` would be
// found as `a` with `b=c`, `#a` would be a comment, and `[a` with value `b]` would become the
// heading `[a=b]`.
bool IsReadableKey(std::string_view key) {
    return !Trim(key).empty() && Trim(key) == key && key.find('=') == std::string_view::npos && !HasLineBreak(key) &&
           !IsComment(key) && !key.starts_with('[');
}

}  // namespace

IniText::IniText(std::string_view text) {
    // Files saved by some editors begin with a byte order mark, which would hide the first heading.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        // The view points into a string literal, so it stays valid after the constructor; ToString
        // puts the mark back in front.
        byteOrderMark_ = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    // This section takes the lines ahead of the first heading, so sections_.back() exists for
    // every line below. Its empty heading is what tells it apart, and DeleteSection spares it for
    // that.
    sections_.push_back({});
    if (text.find("\r\n") != std::string_view::npos) lineEnd_ = "\r\n";
    for (const std::string_view line : SplitLines(text)) {
        if (const auto name = HeadingName(line)) {
            sections_.push_back({.name = std::string(*name), .heading = std::string(line), .lines = {}});
            continue;
        }
        Line entry{.text = std::string(line), .key = {}, .value = {}};
        const std::string_view trimmed = Trim(line);
        const std::size_t equals = trimmed.find('=');
        // A line that fails this test keeps an empty key: it is written back but never found as an
        // entry. The first `=` splits, so `a=b=c` gives key `a` and value `b=c`.
        if (!IsComment(trimmed) && equals != std::string_view::npos && !Trim(trimmed.substr(0, equals)).empty()) {
            entry.key = std::string(Trim(trimmed.substr(0, equals)));
            entry.value = DecodeValue(trimmed.substr(equals + 1));
        }
        sections_.back().lines.push_back(std::move(entry));
    }
}

// Of several sections with the same name only the first is found. Entries ahead of the first
// heading cannot be reached by any name.
const IniText::Section* IniText::FindSection(std::string_view name) const {
    const auto found = std::ranges::find_if(sections_, [&](const Section& section) {
        return !section.heading.empty() && EqualsIgnoringCase(section.name, name);
    });
    return found == sections_.end() ? nullptr : &*found;
}

IniText::Section* IniText::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

bool IniText::Refuse() {
    // Nothing clears this flag, so one refused Set makes Edit drop the whole batch, even if later
    // calls succeed.
    refused_ = true;
    return false;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) return std::nullopt;
    for (const Line& line : found->lines) {
        if (!line.key.empty() && EqualsIgnoringCase(line.key, key)) return line.value;
    }
    return std::nullopt;
}

std::vector<std::string> IniText::Sections() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) {
        if (!section.heading.empty()) names.push_back(section.name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> IniText::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->lines) {
            if (!line.key.empty()) entries.emplace_back(line.key, line.value);
        }
    }
    return entries;
}

std::vector<std::string> IniText::SectionLines(std::string_view section) const {
    std::vector<std::string> lines;
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->lines) {
            const std::size_t first = line.text.find_first_not_of(" \t\r");
            // Only `;` drops a line here; a line that starts with `#` is returned, although the
            // constructor takes no entry from it.
            if (first == std::string::npos || line.text[first] == ';') continue;
            std::string text = line.text;
            while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
            lines.push_back(std::move(text.substr(first)));
        }
    }
    return lines;
}

bool IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsReadableSection(section) || !IsReadableKey(key) || HasLineBreak(value)) return Refuse();
    Section* target = FindSection(section);
    if (target == nullptr) {
        sections_.push_back({.name = std::string(section), .heading = "[" + std::string(section) + "]", .lines = {}});
        // Taken after the push_back, which may move all sections to new storage.
        target = &sections_.back();
    }
    for (Line& line : target->lines) {
        if (!line.key.empty() && EqualsIgnoringCase(line.key, key)) {
            // The key keeps its spelling in the file, but blanks around `=` go: setting `Size = 3`
            // to 4 with key `size` gives `Size=4`.
            line.text = line.key + "=" + EncodeValue(value);
            line.value = std::string(value);
            return true;
        }
    }
    // A new key goes after the section's last entry, ahead of the blank lines and comments that end it.
    const auto lastEntry = std::ranges::find_if(target->lines.rbegin(), target->lines.rend(),
                                                [](const Line& line) { return !line.key.empty(); });
    // base() is the place just after the entry found. With `a=1`, `b=2` and a blank line, the
    // search stops at `b=2` and the new line gets index 2, ahead of the blank. Without entries it
    // goes right under the heading.
    const auto position = lastEntry == target->lines.rend() ? target->lines.begin() : lastEntry.base();
    target->lines.insert(position, Line{.text = std::string(key) + "=" + EncodeValue(value),
                                        .key = std::string(key),
                                        .value = std::string(value)});
    return true;
}

bool IniText::SetInt(std::string_view section, std::string_view key, long long value) {
    return Set(section, key, std::to_string(value));
}

void IniText::DeleteKey(std::string_view section, std::string_view key) {
    for (Section& candidate : sections_) {
        if (candidate.heading.empty() || !EqualsIgnoringCase(candidate.name, section)) continue;
        // All duplicates go, or Get would find the next one. Without the test for an empty
        // line.key, an empty `key` would match comments and blank lines.
        std::erase_if(candidate.lines,
                      [&](const Line& line) { return !line.key.empty() && EqualsIgnoringCase(line.key, key); });
    }
}

void IniText::DeleteSection(std::string_view section) {
    std::erase_if(sections_, [&](const Section& candidate) {
        return !candidate.heading.empty() && EqualsIgnoringCase(candidate.name, section);
    });
}

std::string IniText::ToString() const {
    std::string text(byteOrderMark_);
    for (const Section& section : sections_) {
        if (!section.heading.empty()) {
            // A new section after unended text still starts on a line of its own.
            text += section.heading;
            text += lineEnd_;
        }
        for (const Line& line : section.lines) {
            text += line.text;
            text += lineEnd_;
        }
    }
    return text;
}

namespace {

// Writers of one settings file take turns through a lock of its own, kept out of the home.
Path WriterLockFor(const Path& path) {
    // The absolute, normalised path lets `a.ini` and `./a.ini` lead to the same lock.
    std::string name = "ini-" + std::filesystem::absolute(path).lexically_normal().string();
    std::ranges::replace(name, '/', '%');
    constexpr std::size_t kMaxLockName = 200;
    // The end of a long path is kept because it holds the file name. Paths that agree in their
    // last 200 characters share a lock, which only makes their writers wait for each other.
    if (name.size() > kMaxLockName) name = name.substr(name.size() - kMaxLockName);
    return InRunDirectory(name);
}

constexpr std::chrono::seconds kWriterPatience{10};

}  // namespace

const IniText& IniFile::Contents() const {
    const auto attributes = QOR_GetFileAttr(path_);
    // Two empty values are equal too, but they do not count as a match: after a failed read
    // loadedFrom_ is empty while contents_ still holds old settings, which must not be served once
    // the file is gone.
    if (attributes == loadedFrom_ && (attributes || loadedFrom_)) return contents_;
    WholeFile file = ReadExistingFile(path_);
    switch (file.outcome) {
        case ReadOutcome::Read:
            contents_ = IniText(file.contents);
            // These attributes were taken before the read. If the file is replaced in between,
            // they no longer match it and the next call reads again.
            loadedFrom_ = attributes;
            break;
        case ReadOutcome::Missing:
            contents_ = IniText();
            loadedFrom_.reset();
            break;
        case ReadOutcome::Failed:
            // What was read last stays, and the next call tries again.
            loadedFrom_.reset();
            break;
    }
    return contents_;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    return Contents().Get(section, key);
}

// A key that is present with an empty value gives the empty string, not `fallback`; GetInt differs
// in this.
std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
    return Get(section, key).value_or(std::string(fallback));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int fallback) const {
    const auto value = Get(section, key);
    if (!value || Trim(*value).empty()) return fallback;
    return LeadingInteger(*value);
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    return Edit([&](IniText& text) { text.Set(section, key, value); });
}

bool IniFile::SetInt(std::string_view section, std::string_view key, long long value) {
    return Edit([&](IniText& text) { text.SetInt(section, key, value); });
}

bool IniFile::Edit(const std::function<void(IniText&)>& change) {
    const LockFile writer(WriterLockFor(path_), LockKind::Exclusive, kWriterPatience);
    if (!writer) {
        (void)QOR_ErrorHandler(path_.string(), EAGAIN, ErrorAction::Abort);
        return false;
    }
    const WholeFile file = ReadExistingFile(path_);
    if (file.outcome == ReadOutcome::Failed) {
        // Writing now would replace every setting that could not be read.
        (void)QOR_Log(fmt::format("Cannot change {}: it cannot be read", path_.string()));
        return false;
    }
    const std::string& before = file.contents;
    IniText text(before);
    // The change works on text read under the lock, not on contents_, so what other programs wrote
    // since the last read is kept.
    change(text);
    if (text.HasRefused()) return false;
    const std::string after = text.ToString();
    // Unchanged text is not written. If the replacement fails, contents_ and loadedFrom_ stay as
    // they were.
    if (after != before && !ReplaceFile(path_, after, Durability::Synced)) return false;
    contents_ = std::move(text);
    loadedFrom_ = QOR_GetFileAttr(path_);
    return true;
}

}  // namespace tickvane::platform
