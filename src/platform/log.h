#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/printf.h>

#include "platform/home.h"

// The system message log, sysmsg.log in the home, to which all programs append.
namespace tickvane::platform {

[[nodiscard]] Path GetLogPath();

// Appends `text` and a line feed, and tells the programs that follow the log. A line that cannot be appended goes to
// standard error, so that it is seen somewhere; false then.
[[nodiscard]] bool QOR_Log(std::string_view text);

// Unattended runs turn this on: what is logged then goes to standard error too.
void SetLogEcho(bool on);

enum class Show : bool { No, Yes };

// While it lives, every text that LogText logs on this thread is also handed to `tap`, as it was given, without date
// and time: a window shows the messages of its run as they come. Taps nest; the newest one hears.
class LogTap {
public:
    explicit LogTap(std::function<void(std::string_view)> tap);
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;
    ~LogTap();

private:
    friend void LogText(Show show, std::string_view text);

    std::function<void(std::string_view)> tap_;
    LogTap* outer_;
};

// Logs `text` after the date and time, as one line: line breaks in it become blanks. Show::Yes also shows it in a box.
void LogText(Show show, std::string_view text);

// Holds back what its thread logs while it lives, so that work done on a worker thread is logged later, in the
// order of the work, by the thread that owns the run. One at a time on a thread; they nest.
class HeldLog {
public:
    HeldLog();
    ~HeldLog();
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    // Logs `lines` in their order, on the calling thread.
    static void Replay(std::vector<std::pair<Show, std::string>> lines);
    // What was held so far; nothing is held after.
    [[nodiscard]] std::vector<std::pair<Show, std::string>> Take() { return std::exchange(lines_, {}); }

private:
    friend void LogText(Show show, std::string_view text);
    HeldLog* outer_;
    std::vector<std::pair<Show, std::string>> lines_;
};

namespace detail {

// A format that does not fit its arguments is a fault of the caller; the format is logged as it stands then.
template <typename... Args>
std::string FormatOrAsIs(std::string_view format, const Args&... args) {
    try {
        return fmt::sprintf(format, args...);
    } catch (const fmt::format_error&) {
        return std::string(format);
    }
}

}  // namespace detail

// LogText of a printf-style text.
template <typename... Args>
void LogMessage(Show show, std::string_view format, const Args&... args) {
    LogText(show, detail::FormatOrAsIs(format, args...));
}

template <typename... Args>
void LogStringMessage(std::string_view format, const Args&... args) {
    LogMessage(Show::No, format, args...);
}

}  // namespace tickvane::platform
