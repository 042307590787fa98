#pragma once

#include <functional>
#include <string_view>

// How code without windows speaks to the user.
namespace tickvane::platform {

enum class BoxStyle { Plain, Information, Warning, Error, RetryCancel, YesNo };
enum class Answer { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// The window kit sets this in runs that have a person at the screen; an empty hook means that there is none.
using MessageBoxHook = std::function<Answer(BoxStyle, std::string_view caption, std::string_view text)>;
void SetMessageBoxHook(MessageBoxHook hook);
[[nodiscard]] bool CanShowMessageBoxes();

// Shows a box. With nobody at the screen the text goes to standard error, and the answer is Ok, Cancel or No.
Answer StringMessageBox(std::string_view caption, std::string_view text, BoxStyle style = BoxStyle::Plain);

// What would help after a failed system call.
enum class ErrorAction { Retry, Reenter, Abort, Ignore };

// Reports the errno value `code`: in a box while automatic errors are on, else in the log (except "not found").
Answer QOR_ErrorHandler(std::string_view caption, int code, ErrorAction action);

// Automatic errors are off until a program's start-up turns them on, for the calling thread only: a worker thread
// never shows a box. Returns the earlier state.
bool QOR_SetAutoLibErrors(bool on);

// Turns automatic errors off around work whose failure the caller reports in its own words.
class QuietLibErrors {
public:
    QuietLibErrors() : earlier_(QOR_SetAutoLibErrors(false)) {}
    QuietLibErrors(const QuietLibErrors&) = delete;
    QuietLibErrors& operator=(const QuietLibErrors&) = delete;
    ~QuietLibErrors() { QOR_SetAutoLibErrors(earlier_); }

private:
    bool earlier_;
};

}  // namespace tickvane::platform
