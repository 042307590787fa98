/*
 * Keeps a copy of the log in memory and tells what changed since the previous look. Each look
 * compares the file's identity and size with what is remembered, then reads either the end of the
 * file or all of it. The copy is updated only after a successful read, so a failed look leaves it
 * as it was.
 */
#include "companions/message_viewer/log_reader.h"

#include <algorithm>

#include "companions/message_viewer/log_follower.h"
#include "platform/file.h"

namespace tickvane::companions {
namespace {

// A log that kept its identity could still have been cut and refilled in place; the bytes before the end of what
// was read must then differ.
constexpr std::size_t kCheckedTail = 256;

}  // namespace

std::optional<std::string> ReadFrom(platform::File& file, std::int64_t offset) {
    const std::optional<std::int64_t> size = file.Size();
    if (!size) return std::nullopt;
    // An offset beyond the end gives an empty text instead of a negative size.
    std::string text(static_cast<std::size_t>(std::max<std::int64_t>(*size - offset, 0)), '\0');
    const std::optional<std::size_t> count =
        platform::QOR_Read(file, offset, std::as_writable_bytes(std::span(text.data(), text.size())));
    if (!count) return std::nullopt;
    // The read may return fewer bytes than asked for, and the unused zeros must not pass as log
    // text.
    text.resize(*count);
    return text;
}

std::optional<LogChange> LogReader::Look() {
    const std::optional<platform::FileAttributes> attributes = platform::QOR_GetFileAttr(log_);
    if (!attributes) {
        // Missing attributes have two meanings: a log that is still there cannot be read, while
        // one that is gone is empty.
        if (platform::QOR_Access(log_)) return std::nullopt;
        // Forgets the identity, so that a log created later is read whole.
        identity_.reset();
        if (text_.empty()) return LogChange{};
        text_.clear();
        return LogChange{.kind = LogChange::Kind::Replace};
    }
    const auto size = static_cast<std::size_t>(attributes->size);
    // A file smaller than the copy has been cut, so its end cannot simply be added to the copy.
    if (identity_ == attributes->identity && size >= text_.size()) return ReadAppended(attributes->size);
    identity_ = attributes->identity;
    return ReadWhole();
}

std::optional<LogChange> LogReader::ReadWhole() {
    const std::optional<std::string> text = platform::ReadWholeFile(log_);
    if (!text) return std::nullopt;
    const LogUpdate update = CompareLog(text_, *text);
    LogChange change{.kind = update.kind == LogUpdate::Kind::Append    ? LogChange::Kind::Append
                             : update.kind == LogUpdate::Kind::Replace ? LogChange::Kind::Replace
                                                                       : LogChange::Kind::None,
                     .text = std::string(update.text)};
    // Must come after CompareLog, which needs the old copy. A replaced log that still begins with
    // the old text is thus reported as an append.
    text_ = *text;
    return change;
}

std::optional<LogChange> LogReader::ReadAppended(std::int64_t size) {
    if (static_cast<std::size_t>(size) == text_.size() && text_.empty()) return LogChange{};
    platform::File file = platform::QOR_Open(log_, platform::OpenMode::Read);
    if (!file) return std::nullopt;
    // Reads again a little of what is known, to check it. With 1000 bytes in the copy and 1040 in
    // the file, reading starts at 744 and returns 296: 256 to compare and 40 that are new.
    const std::size_t tail = std::min(kCheckedTail, text_.size());
    const auto from = static_cast<std::int64_t>(text_.size() - tail);
    std::optional<std::string> read = ReadFrom(file, from);
    if (!read) return std::nullopt;
    // A read shorter than the tail also differs here, which covers a log cut since its size was
    // taken.
    if (std::string_view(*read).substr(0, tail) != std::string_view(text_).substr(text_.size() - tail)) {
        return ReadWhole();
    }
    if (read->size() == tail) return LogChange{};
    std::string appended = read->substr(tail);
    text_ += appended;
    return LogChange{.kind = LogChange::Kind::Append, .text = std::move(appended)};
}

}  // namespace tickvane::companions
