#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace tickvane::transfer {

// Reads a text file line by line, through a buffer that grows to hold the longest line. Lines end at a line feed;
// carriage returns are dropped wherever they stand, and no line is ever cut.
class LineReader {
public:
    LineReader() = default;

    // False if the file cannot be opened; the reader is then closed.
    [[nodiscard]] bool Open(const platform::Path& path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return file_.IsOpen(); }

    // The next line, valid until the next call; nothing at the end of the file or after a read error.
    [[nodiscard]] std::optional<std::string_view> Next();

    // Back to the first line.
    void Rewind();

    // Whether the last Next that gave nothing did so because the file could not be read.
    [[nodiscard]] bool Failed() const { return failed_; }

private:
    [[nodiscard]] bool Fill();
    [[nodiscard]] std::string_view WithoutCarriageReturns(std::string_view line);

    platform::File file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;    // first byte not yet returned
    std::size_t end_ = 0;      // one past the last byte read
    std::int64_t offset_ = 0;  // of the file, where the next read starts
    bool atEnd_ = false;
    bool failed_ = false;
    std::string cleaned_;
};

}  // namespace tickvane::transfer
