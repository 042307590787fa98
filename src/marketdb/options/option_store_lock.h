#pragma once

#include <string_view>

#include "platform/lock_file.h"

// The one writer of the option store at a time. strikeboard takes it for each command that writes, and fetchline for
// a whole download of the active options, which replaces the store: a command refuses while a download holds it.
namespace tickvane::marketdb {

inline constexpr std::string_view kOptionStoreBusy =
    "The options are being downloaded. Try again when the download has ended.";

class OptionStoreLock {
public:
    // Does not wait.
    OptionStoreLock();

    explicit operator bool() const { return static_cast<bool>(lock_); }

private:
    platform::LockFile lock_;
};

}  // namespace tickvane::marketdb
