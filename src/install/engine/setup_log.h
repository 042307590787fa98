#pragma once

#include <string_view>

#include "platform/file.h"

namespace tickvane::install {

// The run's status: 0 while all is well, 1 when a step failed, -1 when aborted, else the error of a copy.
using Status = int;
inline constexpr Status kStatusOk = 0;
inline constexpr Status kStatusFailed = 1;
inline constexpr Status kStatusAborted = -1;

// QORSetup.LOG in the home, made anew by each run: one line for each step, ending in CR LF. The run threads its
// status through Write, so that once a write failed or a step went wrong, later lines are left out until a step puts
// the status back to 0.
class SetupLog {
public:
    static constexpr std::string_view kFileName = "QORSetup.LOG";

    // Deletes the log of an earlier run and creates an empty one; false if that cannot be done.
    [[nodiscard]] bool Open(const platform::Path& directory);
    void Close();
    [[nodiscard]] bool IsOpen() const { return file_.IsOpen(); }

    // Writes `text` and CR LF while `status` is 0 and `text` is not empty; a failed write gives -1. Any other status
    // comes back unchanged and nothing is written.
    [[nodiscard]] Status Write(Status status, std::string_view text);

    // Writes whatever the run's status, as the steps that must always be heard do; false if it could not.
    bool WriteAlways(std::string_view text) { return Write(kStatusOk, text) == kStatusOk; }

private:
    platform::File file_;
    std::int64_t end_ = 0;
};

}  // namespace tickvane::install
