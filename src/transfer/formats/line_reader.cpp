#include "transfer/formats/line_reader.h"

#include <algorithm>
#include <cstring>

namespace tickvane::transfer {

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}

bool LineReader::Open(const platform::Path& path) {
    Close();
    file_ = platform::QOR_Open(path, platform::OpenMode::Read);
    if (!file_) return false;
    buffer_.resize(2 * kBlockSize);
    return true;
}

void LineReader::Close() {
    if (file_) (void)platform::QOR_Close(file_);
    file_ = {};
    Rewind();
}

void LineReader::Rewind() {
    begin_ = end_ = 0;
    offset_ = 0;
    atEnd_ = false;
    failed_ = false;
}

bool LineReader::Fill() {
    if (atEnd_ || !file_) return false;
    // Keep the unread part, and make room for one more block after it.
    const std::size_t kept = end_ - begin_;
    if (begin_ > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    if (buffer_.size() - end_ < kBlockSize) buffer_.resize(std::max(2 * buffer_.size(), end_ + kBlockSize));
    const auto room = std::as_writable_bytes(std::span(buffer_).subspan(end_, kBlockSize));
    const auto count = platform::QOR_Read(file_, offset_, room);
    if (!count) {
        failed_ = true;
        atEnd_ = true;
        return false;
    }
    if (*count == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += *count;
    offset_ += static_cast<std::int64_t>(*count);
    return true;
}

std::optional<std::string_view> LineReader::Next() {
    std::size_t searched = begin_;
    for (;;) {
        const char* start = buffer_.data() + searched;
        const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - searched));
        if (feed != nullptr) {
            const std::size_t length = static_cast<std::size_t>(feed - (buffer_.data() + begin_));
            const std::string_view line(buffer_.data() + begin_, length);
            begin_ += length + 1;
            return WithoutCarriageReturns(line);
        }
        searched = end_ - begin_;
        if (!Fill()) break;
    }
    if (begin_ == end_ || failed_) return std::nullopt;
    const std::string_view last(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
    return WithoutCarriageReturns(last);
}

std::string_view LineReader::WithoutCarriageReturns(std::string_view line) {
    if (line.find('\r') == std::string_view::npos) return line;
    cleaned_.assign(line);
    std::erase(cleaned_, '\r');
    return cleaned_;
}

}  // namespace tickvane::transfer
