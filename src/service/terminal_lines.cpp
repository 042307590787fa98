/*
 * Turns a stream of bytes into a fixed screen of text lines and gathers what the caller must still
 * act on. Write handles the control characters itself and passes other bytes, and the blanks of a
 * tab, to Put, which starts a new line once the bottom one is full.
 */
#include "service/terminal_lines.h"

#include <algorithm>
#include <cstring>

namespace tickvane::service {

namespace {

constexpr char kBell = 7;
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kReturn = 13;
constexpr std::size_t kTabWidth = 8;

}  // namespace

TerminalLines::Written TerminalLines::Write(std::string_view text) {
    Written written;
    for (const char c : text) {
        switch (c) {
            case kBell:
                ++written.bells;
                break;
            case kBackspace:
                if (column_ > 0) lines_.back()[--column_] = ' ';
                break;
            case kTab:
                for (std::size_t blanks = kTabWidth - column_ % kTabWidth; blanks > 0; --blanks) Put(' ', written);
                break;
            case kLineFeed:
                break;
            case kReturn:
                written.logCopy += "\r\n";
                NewLine(written);
                break;
            default:
                Put(c, written);
                break;
        }
    }
    return written;
}

void TerminalLines::Put(char c, Written& written) {
    written.logCopy += c;
    // column_ is below kColumns here because a full line is left at once, so the extra last byte
    // of the row stays zero and bounds the strlen in Line.
    lines_.back()[column_++] = c;
    if (column_ == kColumns) NewLine(written);
}

void TerminalLines::NewLine(Written& written) {
    std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
    lines_.back().fill('\0');
    column_ = 0;
    written.scrolled = true;
}

std::string_view TerminalLines::Line(std::size_t index) const {
    const auto& line = lines_.at(index);
    return {line.data(), std::strlen(line.data())};
}

}  // namespace tickvane::service
