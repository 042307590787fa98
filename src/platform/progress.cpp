#include "platform/progress.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/system.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

// Often enough to look alive, seldom enough to cost nothing in an inner loop.
constexpr std::chrono::milliseconds kRedrawInterval{100};
constexpr std::size_t kLineWidth = 79;
constexpr std::string_view kClearLine = "\r\x1b[K";

}  // namespace

QuietProgress::QuietProgress() : onTerminal_(IsStandardErrorATerminal()) {}

QuietProgress::~QuietProgress() {
    if (onTerminal_ && drawn_ != std::chrono::steady_clock::time_point()) {
        std::fputs(std::string(kClearLine).c_str(), stderr);
        std::fflush(stderr);
    }
}

void QuietProgress::SetTitle(std::string_view title) {
    title_ = title;
    Redraw();
}

void QuietProgress::SetLine(int, std::string_view text) {
    line_ = text;
    Redraw();
}

void QuietProgress::SetPosition(std::int64_t done, std::int64_t total) {
    const int percent = total > 0 ? static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100)) : -1;
    if (percent == percent_) return;
    percent_ = percent;
    Redraw();
}

void QuietProgress::Message(std::string_view text) {
    if (onTerminal_) std::fputs(std::string(kClearLine).c_str(), stderr);
    WriteToStandardError(text);
    drawn_ = {};
    Redraw();
}

void QuietProgress::Redraw() {
    if (!onTerminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ != std::chrono::steady_clock::time_point() && now - drawn_ < kRedrawInterval) return;
    drawn_ = now;
    std::string text = title_;
    if (!line_.empty()) text += (text.empty() ? "" : ": ") + line_;
    if (percent_ >= 0) text += fmt::format(" {}%", percent_);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    const std::string shown = std::string(kClearLine) + std::string(Truncate(text, kLineWidth));
    std::fputs(shown.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace tickvane::platform
