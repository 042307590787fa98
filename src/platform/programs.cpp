#include "platform/programs.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/errors.h"
#include "platform/file_locks.h"
#include "platform/log.h"
#include "platform/message_sockets.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

// A running copy holds an exclusive lock on run.PROGRAM.PROCESS.MODE in the run directory for as long as it runs.
constexpr std::string_view kRunPrefix = "run.";
constexpr char kInteractive = 'I';
constexpr char kUnattended = 'U';

constexpr std::chrono::milliseconds kPollInterval{10};
constexpr std::chrono::seconds kCloseTimeout{10};
// How long a program that was told to end by signal may take to let go of its files.
constexpr std::chrono::seconds kTerminateTimeout{5};
constexpr std::chrono::seconds kStartTimeout{60};
constexpr int kSignalStatusBase = 128;

Path& ProgramDirectoryOverride() {
    static Path directory;
    return directory;
}

char ModeLetter(RunMode mode) {
    return mode == RunMode::Interactive ? kInteractive : kUnattended;
}

Path RunLockPath(std::string_view program, int processId, RunMode mode) {
    return InRunDirectory(fmt::format("{}{}.{}.{}", kRunPrefix, program, processId, ModeLetter(mode)));
}

std::optional<WinApp> ParseRunLock(const Path& path, std::string_view program) {
    const std::string name = path.filename().string();
    const std::string prefix = fmt::format("{}{}.", kRunPrefix, program);
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::vector<std::string_view> rest = Split(std::string_view(name).substr(prefix.size()), '.');
    if (rest.size() != 2 || rest[1].size() != 1) return std::nullopt;
    const auto processId = ParseNumber<int>(rest[0]);
    if (!processId) return std::nullopt;
    return WinApp(path, *processId, rest[1][0] == kInteractive ? RunMode::Interactive : RunMode::Unattended);
}

// The running copies of `program`, this process aside. The locks of copies that ended are removed.
std::vector<WinApp> RunningCopies(std::string_view program) {
    std::vector<WinApp> copies;
    std::error_code error;
    const Path directory = InRunDirectory("").parent_path();
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        auto copy = ParseRunLock(it->path(), program);
        if (!copy || copy->ProcessId() == ::getpid()) continue;
        if (copy->IsValid()) {
            copies.push_back(std::move(*copy));
        } else {
            std::filesystem::remove(it->path(), error);
            error.clear();
        }
    }
    return copies;
}

std::optional<WinApp> RunningCopy(std::string_view program, int processId) {
    for (WinApp& copy : RunningCopies(program)) {
        if (copy.ProcessId() == processId) return std::move(copy);
    }
    return std::nullopt;
}

// Whether the process still runs; one that ended and was not yet waited for does not.
bool IsAlive(int processId) {
    if (::kill(processId, 0) != 0 && errno == ESRCH) return false;
    std::ifstream file(fmt::format("/proc/{}/stat", processId));
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t command = stat.rfind(')');
    return command == std::string::npos || command + 2 >= stat.size() || stat[command + 2] != 'Z';
}

// False if `idle` ends the wait.
bool Pause(const IdleHandler& idle) {
    if (!idle()) return false;
    std::this_thread::sleep_for(kPollInterval);
    return true;
}

std::vector<std::string> CommandLine(std::string_view program, const Arguments& arguments) {
    std::vector<std::string> command{(GetProgramDirectory() / program).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Starts the command with an argument vector, never through a shell. The errno of a failed start, or its process id.
struct Started {
    int processId = -1;
    int error = 0;
};

Started Spawn(const std::vector<std::string>& command, bool detached) {
    std::array<int, 2> report{};
    if (::pipe2(report.data(), O_CLOEXEC) != 0) return {.processId = -1, .error = errno};
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return {.processId = -1, .error = error};
    }
    if (child == 0) {
        // A detached program is the child of a child that ends at once, so that nobody need wait for it.
        if (detached) {
            ::setsid();
            const pid_t grandchild = ::fork();
            if (grandchild != 0) {
                const int id = grandchild;
                (void)!::write(report[1], &id, sizeof id);
                ::_exit(grandchild < 0 ? 1 : 0);
            }
        } else {
            const int id = ::getpid();
            (void)!::write(report[1], &id, sizeof id);
        }
        ::execv(argv[0], argv.data());
        const int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    Started started;
    (void)!::read(report[0], &started.processId, sizeof started.processId);
    // The pipe closes without a word when the program was started.
    int error = 0;
    if (::read(report[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error)) started.error = error;
    ::close(report[0]);
    if (detached) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return started;
}

int ExitStatus(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) return kSignalStatusBase + WTERMSIG(waitStatus);
    return WEXITSTATUS(waitStatus);
}

void ReportStartFailure(std::string_view program, int error) {
    LogMessage(Show::No, "Cannot start %s: %s", std::string(program), std::generic_category().message(error));
}

}  // namespace

RunningProgram::RunningProgram(std::string_view program, RunMode mode) : path_(RunLockPath(program, ::getpid(), mode)) {
    // The lock is taken under another name, so that no other process ever sees the file unlocked.
    const Path taking = path_.string() + ".new";
    lock_.emplace(taking, LockKind::Exclusive);
    if (!*lock_ || std::rename(taking.c_str(), path_.c_str()) != 0) {
        lock_.reset();
        std::error_code ignored;
        std::filesystem::remove(taking, ignored);
        LogMessage(Show::No, "%s cannot make itself known as running in %s", std::string(program),
                   path_.parent_path().string());
    }
}

RunningProgram::~RunningProgram() {
    if (!lock_) return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

bool WinApp::IsValid() const {
    const int descriptor = ::open(lock_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool free = detail::TryLock(descriptor, LockKind::Shared, {});
    ::close(descriptor);
    return !free;
}

std::optional<WinApp> GetAppObject(std::string_view program) {
    std::vector<WinApp> copies = RunningCopies(program);
    if (copies.empty()) return std::nullopt;
    for (WinApp& copy : copies) {
        if (copy.Mode() == RunMode::Interactive) return std::move(copy);
    }
    return std::move(copies.front());
}

bool ExecApplication(std::string_view program, const Arguments& arguments, const IdleHandler& idle) {
    // Whoever starts a program wants a window: an unattended run has none to show, so a copy with one is started.
    if (const auto running = GetAppObject(program); running && running->Mode() == RunMode::Interactive) return true;
    const Started started = Spawn(CommandLine(program, arguments), true);
    if (started.error != 0 || started.processId <= 0) {
        ReportStartFailure(program, started.error != 0 ? started.error : ECHILD);
        return false;
    }
    // It listens once it counts as running; one that ends before that failed to start.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!RunningCopy(program, started.processId)) {
        if (!IsAlive(started.processId)) {
            LogMessage(Show::No, "%s ended while starting", std::string(program));
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            LogMessage(Show::No, "%s did not start within %d seconds", std::string(program),
                       static_cast<int>(kStartTimeout.count()));
            return false;
        }
        if (!Pause(idle)) return false;
    }
    return true;
}

bool ActivateApplication(std::string_view program, const Arguments& arguments) {
    return SendToProgram(program, ActivateRequest{.arguments = arguments});
}

namespace {

// Waits until none of `copies` runs; false if one still does after `timeout`.
bool AwaitEnd(std::vector<WinApp>& copies, std::chrono::milliseconds timeout, const IdleHandler& idle) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::erase_if(copies, [](const WinApp& copy) { return !copy.IsValid(); });
        if (copies.empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Closing cannot be cancelled: the caller relies on the files being free.
        (void)idle();
        std::this_thread::sleep_for(kPollInterval);
    }
}

void Signal(const std::vector<WinApp>& copies, int signal) {
    for (const WinApp& copy : copies) {
        if (copy.IsValid()) (void)::kill(copy.ProcessId(), signal);
    }
}

// Ends our child by force and gives its exit status.
std::optional<int> EndChild(int processId) {
    (void)::kill(processId, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kTerminateTimeout;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(processId, &status, WNOHANG);
        if (ended == processId) return ExitStatus(status);
        if (ended < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    (void)::kill(processId, SIGKILL);
    while (::waitpid(processId, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    return ExitStatus(status);
}

}  // namespace

bool KillApplication(std::string_view program, const IdleHandler& idle) {
    std::vector<WinApp> windows = RunningCopies(program);
    std::erase_if(windows, [](const WinApp& copy) { return copy.Mode() != RunMode::Interactive; });
    for (const WinApp& copy : windows) (void)detail::SendToProcess(program, copy.ProcessId(), CloseRequest{});
    if (AwaitEnd(windows, kCloseTimeout, idle)) return true;
    LogMessage(Show::No, "%s did not close within %d seconds and is ended", std::string(program),
               static_cast<int>(kCloseTimeout.count()));
    Signal(windows, SIGTERM);
    if (AwaitEnd(windows, kTerminateTimeout, idle)) return true;
    Signal(windows, SIGKILL);
    if (AwaitEnd(windows, kTerminateTimeout, idle)) return true;
    LogMessage(Show::No, "%s cannot be ended", std::string(program));
    return false;
}

std::optional<int> RunAndWait(std::string_view program, const Arguments& arguments, const IdleHandler& idle) {
    // Callers take turns, so that two of them never both see no run going and both start one.
    const LockFile turn(InRunDirectory(fmt::format("wait.{}", program)), LockKind::Exclusive, [&] { return idle(); });
    if (!turn) return std::nullopt;
    // Two unattended runs of one program would work on the same files; a window that a person has open is theirs.
    for (;;) {
        std::vector<WinApp> copies = RunningCopies(program);
        std::erase_if(copies, [](const WinApp& copy) { return copy.Mode() != RunMode::Unattended; });
        if (copies.empty()) break;
        if (!Pause(idle)) return std::nullopt;
    }
    const Started started = Spawn(CommandLine(program, arguments), false);
    if (started.error != 0 || started.processId <= 0) {
        ReportStartFailure(program, started.error != 0 ? started.error : ECHILD);
        if (started.processId > 0) ::waitpid(started.processId, nullptr, 0);
        return std::nullopt;
    }
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(started.processId, &status, WNOHANG);
        if (ended == started.processId) return ExitStatus(status);
        if (ended < 0 && errno != EINTR) return std::nullopt;
        if (!Pause(idle)) {
            LogMessage(Show::No, "The run of %s was cancelled", std::string(program));
            return EndChild(started.processId);
        }
    }
}

Path GetProgramDirectory() {
    if (!ProgramDirectoryOverride().empty()) return ProgramDirectoryOverride();
    std::error_code error;
    const Path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

bool IsProgramInstalled(std::string_view program) {
    const Path path = GetProgramDirectory() / program;
    return IsSafeFileName(program) && ::access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path);
}

void SetProgramDirectory(Path directory) {
    ProgramDirectoryOverride() = std::move(directory);
}

}  // namespace tickvane::platform
