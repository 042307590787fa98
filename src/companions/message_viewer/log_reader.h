#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"

namespace tickvane::companions {

// What changed in the log since the last look.
struct LogChange {
    enum class Kind { None, Append, Replace } kind = Kind::None;
    std::string text;  // appended, or the whole log
};

// Follows the log as programs append to it. A look reads only what was appended since the one before, unless the
// log was replaced (erased, or rewritten) meanwhile: then it reads the whole log.
class LogReader {
public:
    explicit LogReader(platform::Path log) : log_(std::move(log)) {}

    // Nothing, with what was read before kept, if the log exists but cannot be read. A missing log is empty.
    [[nodiscard]] std::optional<LogChange> Look();

    // The whole log as of the last look.
    [[nodiscard]] const std::string& Text() const { return text_; }

private:
    [[nodiscard]] std::optional<LogChange> ReadWhole();
    [[nodiscard]] std::optional<LogChange> ReadAppended(std::int64_t size);

    platform::Path log_;
    std::string text_;
    std::optional<std::uint64_t> identity_;
};

// Everything in `file` from `offset` to its end; nothing if it cannot be read.
[[nodiscard]] std::optional<std::string> ReadFrom(platform::File& file, std::int64_t offset);

}  // namespace tickvane::companions
