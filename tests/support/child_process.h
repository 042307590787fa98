#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/home.h"

namespace tickvane::test {

// A forked copy of this process that runs `body` and exits with its result. It is killed when the object goes.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body);

    // Runs a command: a path, or a name looked for in PATH, and its arguments.
    explicit ChildProcess(const std::vector<std::string>& command, const platform::Path& workingDirectory = {});

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    [[nodiscard]] int Id() const { return id_; }
    [[nodiscard]] bool IsRunning();

    // The exit status, or 128 plus the number of the signal that ended it.
    int Wait();

    // Ends it at once, as a crash would, and waits for that.
    void Kill();

private:
    int id_ = -1;
    std::optional<int> status_;
};

struct CommandResult {
    int status = 0;
    std::string output;
    std::string errors;
};

// Runs a command to its end.
CommandResult RunCommand(const std::vector<std::string>& command, const platform::Path& workingDirectory = {});

// The built program or tool of that name.
[[nodiscard]] std::string ProgramPath(std::string_view name);
[[nodiscard]] std::string ToolPath(std::string_view name);

// Polls until `condition` holds; false if it still does not after `patience`.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition,
                             std::chrono::seconds patience = std::chrono::seconds(60));

}  // namespace tickvane::test
