// platform_peer MODE [--listen] [--follow-log] [--record FILE] [--exit-after MS] [--status N] [--fail]
//                [--ignore-close]
//
// Runs as a copy of itself in MODE (interactive or unattended), listens if asked, and appends a line to FILE for its
// start, each delivery and its end. It ends on a close request (unless it ignores them), after MS milliseconds, or
// after a minute.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/file.h"
#include "platform/messages.h"
#include "platform/programs.h"
#include "platform/text.h"

namespace {

using namespace tickvane::platform;

// The defaults describe a peer that neither listens nor records and ends with status 0 when its
// lifetime is over.
struct Options {
    RunMode mode = RunMode::Unattended;
    bool listen = false;
    bool followLog = false;
    bool fail = false;
    bool ignoreClose = false;
    std::string record;
    std::chrono::milliseconds lifetime{60'000};
    int status = 0;
};

Options ParseOptions(const std::vector<std::string_view>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Empty when the option is the last argument. For --exit-after and --status, text that is
        // not a number counts as 0, and a lifetime of 0 ends the peer without a single turn of its
        // loop.
        const std::string next = i + 1 < arguments.size() ? std::string(arguments[i + 1]) : "";
        if (argument == "interactive") options.mode = RunMode::Interactive;
        if (argument == "--listen") options.listen = true;
        if (argument == "--follow-log") options.followLog = true;
        if (argument == "--fail") options.fail = true;
        if (argument == "--ignore-close") options.ignoreClose = true;
        if (argument == "--record") options.record = next;
        if (argument == "--exit-after")
            options.lifetime = std::chrono::milliseconds(ParseNumber<int>(next).value_or(0));
        if (argument == "--status") options.status = ParseNumber<int>(next).value_or(0);
    }
    return options;
}

void Record(const Options& options, std::string_view line) {
    // Without --record nothing is written. A failed append is ignored and does not change how the
    // peer ends.
    if (!options.record.empty()) (void)AppendToFile(options.record, std::string(line) + "\n");
}

// Gives the line that is recorded for a delivery, for example "message", the number of its kind
// and its text. The last line takes what remains to be CopyData; std::get would throw for another
// type.
std::string Describe(const Delivery& delivery) {
    if (const auto* message = std::get_if<QORMessage>(&delivery)) {
        return fmt::format("message {} {}", static_cast<int>(message->kind), message->text);
    }
    if (std::holds_alternative<ActivateRequest>(delivery)) return "activate";
    if (std::holds_alternative<CloseRequest>(delivery)) return "close";
    return "copy " + std::get<CopyData>(delivery).bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // The peer goes by the file name it was started under, so a copy with another name listens and
    // registers as another program.
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    const Options options = ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    // Comes before listening, registering and recording, so a failing peer leaves no start line,
    // and its status is 1 whatever --status says.
    if (options.fail) return 1;

    std::optional<MessageListener> listener;
    // Listening begins before the start line is recorded, so whoever waits for that line can send
    // at once.
    if (options.listen) listener.emplace(name, options.followLog ? LogChanges::Follow : LogChanges::Ignore);
    const RunningProgram running(name, options.mode);
    Record(options, fmt::format("start {}", ::getpid()));

    const auto deadline = std::chrono::steady_clock::now() + options.lifetime;
    while (std::chrono::steady_clock::now() < deadline) {
        // Without a listener the descriptor is -1, which poll skips, so the call is just a pause.
        // The wait of 10 milliseconds also bounds how late the deadline is noticed.
        pollfd readable{.fd = listener ? listener->Descriptor() : -1, .events = POLLIN, .revents = 0};
        (void)::poll(&readable, 1, 10);
        // Several deliveries may wait after one wake-up, so they are read until none is left.
        while (listener) {
            const auto delivery = listener->Receive();
            if (!delivery) break;
            Record(options, Describe(*delivery));
            // Ends with status 0, not that of --status, and leaves later deliveries unread. With
            // --ignore-close the request is recorded all the same.
            if (std::holds_alternative<CloseRequest>(*delivery) && !options.ignoreClose) {
                Record(options, fmt::format("end {}", ::getpid()));
                return 0;
            }
        }
    }
    Record(options, fmt::format("end {}", ::getpid()));
    // Reached only when the lifetime runs out, the one end that reports the status asked for.
    return options.status;
}
