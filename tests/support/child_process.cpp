/*
 * Starts child processes for tests, collects their exit status and, for RunCommand, their output.
 * Each child is forked and then either runs a function or replaces itself with a command. A child
 * can be reaped only once, so ChildProcess stores the status when it first learns it, and later
 * calls answer from there.
 */
#include "support/child_process.h"

#include <array>
#include <cerrno>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tickvane::test {

namespace {

// Follows the shell's convention: a child ended by SIGKILL, signal 9, reports 137.
constexpr int kSignalStatusBase = 128;
constexpr int kCannotRun = 127;

int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return kSignalStatusBase + WTERMSIG(waitStatus);
    return -1;
}

// Runs in the child only. It leaves through _exit, so that exit handlers and buffered output
// copied from the parent are not run or written a second time.
[[noreturn]] void Execute(const std::vector<std::string>& command, const platform::Path& workingDirectory) {
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(kCannotRun);
    std::vector<char*> arguments;
    // execvp takes non-const pointers but does not modify the strings.
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    // execvp finds the end of the list by this null pointer.
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(kCannotRun);
}

int WaitFor(int id) {
    int status = 0;
    while (waitpid(id, &status, 0) < 0) {
        // A signal arriving in the parent interrupts the wait without ending the child, so that
        // case tries again.
        if (errno != EINTR) return -1;
    }
    return StatusOf(status);
}

}  // namespace

ChildProcess::ChildProcess(const std::function<int()>& body) {
    id_ = fork();
    if (id_ < 0) throw std::runtime_error("cannot fork");
    // The child must not return from the constructor, or it would carry on with the parent's test.
    // Only the low eight bits of the result reach the parent.
    if (id_ == 0) _exit(body());
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const platform::Path& workingDirectory) {
    if (command.empty()) throw std::invalid_argument("no command");
    id_ = fork();
    if (id_ < 0) throw std::runtime_error("cannot fork");
    if (id_ == 0) Execute(command, workingDirectory);
}

ChildProcess::~ChildProcess() {
    // A stored status means the child has been reaped and its id may belong to another process,
    // which must not be killed.
    if (!status_) Kill();
}

bool ChildProcess::IsRunning() {
    if (status_) return false;
    int status = 0;
    // With WNOHANG a result of 0 means still running. Any other result is final and is stored,
    // because a second waitpid could not fetch it.
    const int result = waitpid(id_, &status, WNOHANG);
    if (result == 0) return true;
    status_ = result == id_ ? StatusOf(status) : -1;
    return false;
}

int ChildProcess::Wait() {
    if (!status_) status_ = WaitFor(id_);
    return *status_;
}

void ChildProcess::Kill() {
    if (status_) return;
    kill(id_, SIGKILL);
    Wait();
}

CommandResult RunCommand(const std::vector<std::string>& command, const platform::Path& workingDirectory) {
    if (command.empty()) throw std::invalid_argument("no command");
    std::array<int, 2> output{}, errors{};
    // The pipe ends close themselves on exec; the copies made by dup2 lack that flag and stay open
    // as the command's output streams.
    if (pipe2(output.data(), O_CLOEXEC) != 0 || pipe2(errors.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    const int id = fork();
    if (id < 0) throw std::runtime_error("cannot fork");
    if (id == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        Execute(command, workingDirectory);
    }
    // While the parent held a write end, its reads would never reach end of file.
    close(output[1]);
    close(errors[1]);
    CommandResult result;
    // Both streams are watched at once. Reading one to its end first could hang, with the child
    // blocked on the other's full pipe.
    std::array<pollfd, 2> streams{pollfd{output[0], POLLIN, 0}, pollfd{errors[0], POLLIN, 0}};
    std::array<std::string*, 2> texts{&result.output, &result.errors};
    int open = 2;
    while (open > 0) {
        if (poll(streams.data(), streams.size(), -1) < 0 && errno != EINTR) break;
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            std::array<char, 4096> buffer{};
            const ssize_t count = read(streams[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                texts[i]->append(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(streams[i].fd);
                // poll skips negative descriptors, so the finished stream drops out while the
                // other goes on.
                streams[i].fd = -1;
                --open;
            }
        }
    }
    result.status = WaitFor(id);
    return result;
}

std::string ProgramPath(std::string_view name) {
    return std::string(TICKVANE_BINARY_DIR) + "/bin/" + std::string(name);
}

std::string ToolPath(std::string_view name) {
    return std::string(TICKVANE_BINARY_DIR) + "/tools/" + std::string(name);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is tested before the clock, so it gets one try even with no patience.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace tickvane::test
