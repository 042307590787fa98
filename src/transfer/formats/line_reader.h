#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace tickvane::transfer {

// Reads a text file line by line through a buffer of fixed size. Lines end at a line feed; carriage returns are
// dropped wherever they stand. A line longer than kLongestLine characters is cut there, and its rest is read as the
// next line, so that no line is ever held longer than that. Only a regular file is read, and never past the size
// it had when it was opened: a file that grows meanwhile (or a system file that gives more than its size) ends
// there.
class LineReader {
public:
    static constexpr std::size_t kLongestLine = 512;

    LineReader() = default;

    // False if the file cannot be opened or is not a regular file; the reader is then closed. Refusal says what
    // the file is instead; it is empty when the file could not be opened (which the file seam reported).
    [[nodiscard]] bool Open(const platform::Path& path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return file_.IsOpen(); }
    [[nodiscard]] const std::string& Refusal() const { return refusal_; }

    // The next line, valid until the next call; nothing at the end of the file or after a read error.
    [[nodiscard]] std::optional<std::string_view> Next();

    // Back to the first line.
    void Rewind();

    // Whether the last Next that gave nothing did so because the file could not be read.
    [[nodiscard]] bool Failed() const { return failed_; }

private:
    [[nodiscard]] bool Fill();
    void AppendWithoutCarriageReturns(const char* from, const char* to);

    platform::File file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;    // first byte not yet returned
    std::size_t end_ = 0;      // one past the last byte read
    std::int64_t offset_ = 0;  // of the file, where the next read starts
    std::int64_t size_ = 0;    // of the file when it was opened
    bool atEnd_ = false;
    bool failed_ = false;
    std::string line_;
    std::string refusal_;
};

}  // namespace tickvane::transfer
