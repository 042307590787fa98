#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/lock_file.h"

// Finding, starting and closing the programs of the suite that run on this home. They are named as their files are,
// such as "gazette", and lie beside the running one.
namespace tickvane::platform {

enum class RunMode { Interactive, Unattended };

// Makes this process count as a running copy of `program` for as long as the object lives. A program that listens
// makes its MessageListener first: whoever starts it may post as soon as it counts as running.
class RunningProgram {
public:
    RunningProgram(std::string_view program, RunMode mode);
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();

private:
    Path path_;
    std::optional<LockFile> lock_;
};

// One running copy of a program.
class WinApp {
public:
    WinApp(Path lock, int processId, RunMode mode) : lock_(std::move(lock)), processId_(processId), mode_(mode) {}

    // Whether it still runs.
    [[nodiscard]] bool IsValid() const;
    [[nodiscard]] int ProcessId() const { return processId_; }
    [[nodiscard]] RunMode Mode() const { return mode_; }

private:
    Path lock_;
    int processId_;
    RunMode mode_;
};

// A running copy of `program` other than this process; one with a window if there is one.
[[nodiscard]] std::optional<WinApp> GetAppObject(std::string_view program);

using Arguments = std::vector<std::string>;

// Called many times a second during a wait, so that windows stay alive. A handler that returns bool ends the wait by
// returning false: the caller cancels.
class IdleHandler {
public:
    IdleHandler() = default;

    template <std::invocable Handler>
    requires(!std::same_as<std::remove_cvref_t<Handler>, IdleHandler>)
        IdleHandler(Handler handler) {  // NOLINT(google-explicit-constructor): callers pass lambdas
        // An empty std::function is no handler.
        if constexpr (IsFunction<Handler>::value) {
            if (!handler) return;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<Handler&>>) {
            keepWaiting_ = [handler = std::move(handler)]() mutable {
                handler();
                return true;
            };
        } else {
            keepWaiting_ = std::move(handler);
        }
    }

    // Runs the handler; false if the wait is to end.
    [[nodiscard]] bool operator()() const { return !keepWaiting_ || keepWaiting_(); }

private:
    template <typename T>
    struct IsFunction : std::false_type {};
    template <typename Result>
    struct IsFunction<std::function<Result()>> : std::true_type {};

    std::function<bool()> keepWaiting_;
};

// Starts `program` unless a copy with a window runs already, which then does not get the arguments. Returns once it
// listens; false if it could not be started, failed while starting, or `idle` ended the wait.
[[nodiscard]] bool ExecApplication(std::string_view program, const Arguments& arguments = {},
                                   const IdleHandler& idle = {});

// Asks `program` to bring its window to the front, handing it `arguments`; false if it does not listen.
[[nodiscard]] bool ActivateApplication(std::string_view program, const Arguments& arguments = {});

// Asks every copy of `program` that has a window to close, and ends by force those that still run ten seconds later,
// so that on return none of them holds its files. False if one could not be ended. `idle` cannot end this wait.
[[nodiscard]] bool KillApplication(std::string_view program, const IdleHandler& idle = {});

// Waits for any unattended run of `program`, and for other callers' runs, then runs it to its end. Gives its exit
// status (128 plus the signal's number if it was killed), or nothing if it could not be started. When `idle` ends
// the wait, nothing is started, or the run that was started is ended by force and its status given.
[[nodiscard]] std::optional<int> RunAndWait(std::string_view program, const Arguments& arguments,
                                            const IdleHandler& idle = {});

[[nodiscard]] Path GetProgramDirectory();
[[nodiscard]] bool IsProgramInstalled(std::string_view program);

// For executables that do not lie beside the programs they start, such as tests.
void SetProgramDirectory(Path directory);

}  // namespace tickvane::platform
