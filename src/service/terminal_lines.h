#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The screen of a connection log: the last 100 lines of 80 columns, written character by character as a terminal
// would. The bottom line is the one being written.
namespace tickvane::service {

class TerminalLines {
public:
    static constexpr std::size_t kLines = 100;
    static constexpr std::size_t kColumns = 80;

    struct Written {
        std::string logCopy;    // what a copy of the log receives: a return becomes "\r\n"
        int bells = 0;          // for the caller to sound
        bool scrolled = false;  // a new line started: the whole screen changed, not only the bottom line
    };

    // Bell sounds, backspace steps back and blanks, tab blanks up to the next multiple of 8, a return starts a new
    // line, and a line feed is ignored. Any other byte is stored, and a line that reaches 80 columns goes on below.
    Written Write(std::string_view text);

    // Line 0 is the oldest, kLines - 1 the bottom one; lines end at their first zero.
    [[nodiscard]] std::string_view Line(std::size_t index) const;
    [[nodiscard]] std::size_t Column() const { return column_; }

    void SetCursorShown(bool shown) { cursorShown_ = shown; }
    [[nodiscard]] bool IsCursorShown() const { return cursorShown_; }

private:
    void NewLine(Written& written);
    void Put(char c, Written& written);

    std::array<std::array<char, kColumns + 1>, kLines> lines_{};
    std::size_t column_ = 0;
    bool cursorShown_ = false;
};

}  // namespace tickvane::service
