/*
 * Writes the message log and decides where each text goes. LogText either stores a text in its
 * thread's newest HeldLog or stamps it with date and time, passes it to QOR_Log, and then offers
 * it to the newest LogTap and a message box. QOR_Log appends the line and notifies the programs
 * that follow the log. HeldLog and LogTap objects form one chain per thread, so they must end in
 * the reverse order of their creation, on the thread that made them.
 */
#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/system.h"

namespace tickvane::platform {

namespace {

bool& Echo() {
    static bool echo = false;
    return echo;
}

thread_local HeldLog* held = nullptr;
thread_local LogTap* currentTap = nullptr;

}  // namespace

Path GetLogPath() {
    return InHome("sysmsg.log");
}

bool QOR_Log(std::string_view text) {
    std::string line(text);
    line += '\n';
    if (!AppendToFile(GetLogPath(), line)) {
        // Standard error is then the only place where the line can still be read.
        WriteToStandardError(fmt::format("{} (cannot append to {}: {})", text, GetLogPath().string(),
                                         std::generic_category().message(errno)));
        return false;
    }
    if (Echo()) WriteToStandardError(text);
    // This cannot recurse: a log notice that gets lost is not itself logged.
    PostQORMessage(QORMSG_LOGCHANGED);
    return true;
}

void SetLogEcho(bool on) {
    Echo() = on;
}

HeldLog::HeldLog() : outer_(held) {
    held = this;
}

HeldLog::~HeldLog() {
    held = outer_;
}

// The lines get the date and time of the replay, and a HeldLog alive on the calling thread would
// hold them again.
void HeldLog::Replay(std::vector<std::pair<Show, std::string>> lines) {
    for (const auto& [show, text] : lines) LogText(show, text);
}

LogTap::LogTap(std::function<void(std::string_view)> tap) : tap_(std::move(tap)), outer_(currentTap) {
    currentTap = this;
}

LogTap::~LogTap() {
    currentTap = outer_;
}

void LogText(Show show, std::string_view text) {
    if (held != nullptr) {
        held->lines_.emplace_back(show, std::string(text));
        return;
    }
    std::string message(text);
    // Only the logged copy is flattened; the tap and the box get `text` with its line breaks.
    std::ranges::replace_if(
        message, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    const std::chrono::local_seconds now = Now();
    const auto today = std::chrono::floor<std::chrono::days>(now);
    const std::string line =
        GetDateFormat().Format(std::chrono::year_month_day(today)) + " " + FormatTime(now - today) + " " + message;
    (void)QOR_Log(line);
    if (currentTap != nullptr && currentTap->tap_) currentTap->tap_(text);
    if (show == Show::Yes && CanShowMessageBoxes()) StringMessageBox("", text, BoxStyle::Plain);
}

}  // namespace tickvane::platform
