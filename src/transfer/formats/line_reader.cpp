#include "transfer/formats/line_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tickvane::transfer {

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}

bool LineReader::Open(const platform::Path& path) {
    Close();
    refusal_.clear();
    // A FIFO would block the open itself, and a device never ends: look before opening.
    const auto attributes = platform::QOR_GetFileAttr(path);
    if (attributes && !attributes->isRegular) {
        refusal_ = attributes->isDirectory ? "it is a directory" : "it is not a regular file";
        return false;
    }
    file_ = platform::QOR_Open(path, platform::OpenMode::Read);
    if (!file_) return false;
    size_ = file_.Size().value_or(0);
    buffer_.resize(kBlockSize);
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

// Reads the next block once every byte of the last one was taken.
bool LineReader::Fill() {
    if (atEnd_ || !file_ || offset_ >= size_) {
        atEnd_ = true;
        return false;
    }
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, size_ - offset_));
    const auto count = platform::QOR_Read(file_, offset_, std::as_writable_bytes(std::span(buffer_).first(wanted)));
    if (!count) {
        failed_ = true;
        atEnd_ = true;
        return false;
    }
    if (*count == 0) {
        atEnd_ = true;
        return false;
    }
    begin_ = 0;
    end_ = *count;
    offset_ += static_cast<std::int64_t>(*count);
    return true;
}

void LineReader::AppendWithoutCarriageReturns(const char* from, const char* to) {
    while (from < to) {
        const auto* carriage = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(to - from)));
        const char* end = carriage != nullptr ? carriage : to;
        line_.append(from, end);
        from = carriage != nullptr ? carriage + 1 : to;
    }
}

std::optional<std::string_view> LineReader::Next() {
    line_.clear();
    bool took = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) break;
        took = true;
        // At most what the line still has room for, carriage returns aside, up to its line feed.
        while (begin_ < end_) {
            const std::size_t room = kLongestLine - line_.size();
            const std::size_t window = std::min(end_ - begin_, room);
            const char* start = buffer_.data() + begin_;
            const auto* feed = static_cast<const char*>(std::memchr(start, '\n', window));
            const char* stop = feed != nullptr ? feed : start + window;
            if (feed != nullptr && line_.empty()) {
                // A line wholly in the buffer, without carriage returns or with one just before its line feed, is
                // given where it lies: the buffer holds until the next call.
                const auto* carriage =
                    static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(feed - start)));
                if (carriage == nullptr || carriage + 1 == feed) {
                    begin_ += static_cast<std::size_t>(feed - start) + 1;
                    return std::string_view(start,
                                            static_cast<std::size_t>((carriage != nullptr ? carriage : feed) - start));
                }
            }
            AppendWithoutCarriageReturns(start, stop);
            begin_ += static_cast<std::size_t>(stop - start);
            if (feed != nullptr) {
                ++begin_;
                return line_;
            }
            if (line_.size() == kLongestLine) {
                // A line feed right after a full line ends that line; anything else is the next line.
                if (begin_ == end_ && !Fill()) return line_;
                while (begin_ < end_ && buffer_[begin_] == '\r') {
                    if (++begin_ == end_ && !Fill()) return line_;
                }
                if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
                return line_;
            }
        }
    }
    if (failed_ || !took) return std::nullopt;
    return line_;
}

}  // namespace tickvane::transfer
