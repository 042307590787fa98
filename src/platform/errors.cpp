/*
 * Decides whether a message goes to a box, to standard error or to the log. The hook is shared by
 * the whole program, while the automatic flag belongs to each thread; QOR_ErrorHandler needs both
 * for a box, StringMessageBox only the hook. Without a box DefaultAnswer replies, and it never
 * says Retry, so a loop that waits for that answer ends.
 */
#include "platform/errors.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "platform/log.h"
#include "platform/system.h"

namespace tickvane::platform {

namespace {

struct ErrorState {
    MessageBoxHook hook;
};

ErrorState& State() {
    static ErrorState state;
    return state;
}

// Each thread's own: boxes belong to the thread of the windows, and a worker that quiets errors around its reads
// quiets only its own.
thread_local bool automatic = false;

BoxStyle StyleFor(ErrorAction action) {
    switch (action) {
        case ErrorAction::Retry:
            return BoxStyle::RetryCancel;
        case ErrorAction::Reenter:
            return BoxStyle::Warning;
        case ErrorAction::Abort:
            return BoxStyle::Error;
        case ErrorAction::Ignore:
            return BoxStyle::Information;
    }
    return BoxStyle::Plain;
}

// What a box would have answered had the person only closed it.
Answer DefaultAnswer(BoxStyle style) {
    switch (style) {
        case BoxStyle::RetryCancel:
            return Answer::Cancel;
        case BoxStyle::YesNo:
            return Answer::No;
        default:
            return Answer::Ok;
    }
}

// ENOTDIR counts as well: it arises when a parent in the path is a plain file, so nothing can
// exist below it.
bool IsNotFound(int code) {
    return code == ENOENT || code == ENOTDIR;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    State().hook = std::move(hook);
}

bool CanShowMessageBoxes() {
    return static_cast<bool>(State().hook);
}

Answer StringMessageBox(std::string_view caption, std::string_view text, BoxStyle style) {
    if (CanShowMessageBoxes()) return State().hook(style, caption, text);
    WriteToStandardError(caption.empty() ? std::string(text) : std::string(caption) + ": " + std::string(text));
    return DefaultAnswer(style);
}

Answer QOR_ErrorHandler(std::string_view caption, int code, ErrorAction action) {
    const std::string text = std::generic_category().message(code);
    const BoxStyle style = StyleFor(action);
    // The box also shows "not found", which the log leaves out: with automatic errors off, ENOENT
    // with ErrorAction::Retry leaves no trace and gives Cancel.
    if (automatic && CanShowMessageBoxes()) return State().hook(style, caption, text);
    if (!IsNotFound(code)) {
        (void)QOR_Log(std::string(caption) + ": " + text);
    }
    return DefaultAnswer(style);
}

bool QOR_SetAutoLibErrors(bool on) {
    // Handing back the earlier value lets QuietLibErrors nest: an inner one restores off, the
    // outer one what was there before it.
    return std::exchange(automatic, on);
}

}  // namespace tickvane::platform
