// Stands in for the programs that the viewer starts; it is linked under their names. As "gazette" it runs
// unattended: it appends its arguments to $STAND_IN_RECORD, waits $STAND_IN_WAIT milliseconds and exits with
// $STAND_IN_STATUS. Under any other name it runs with a window's mode and listens, appending each message it gets,
// until it is asked to close or a minute has passed.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <poll.h>

#include <fmt/format.h>

#include "platform/file.h"
#include "platform/messages.h"
#include "platform/programs.h"

namespace {

using namespace tickvane::platform;

int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value == nullptr ? fallback : std::atoi(value);
}

void Record(std::string_view line) {
    if (const char* record = std::getenv("STAND_IN_RECORD")) (void)AppendToFile(record, std::string(line) + "\n");
}

int RunAsGenerator(int argc, char** argv) {
    const RunningProgram running("gazette", RunMode::Unattended);
    std::string line = "gazette";
    for (int i = 1; i < argc; ++i) line += fmt::format(" [{}]", argv[i]);
    Record(line);
    std::this_thread::sleep_for(std::chrono::milliseconds(Setting("STAND_IN_WAIT", 0)));
    return Setting("STAND_IN_STATUS", 0);
}

int RunAsListener(const std::string& name) {
    MessageListener listener(name);
    const RunningProgram running(name, RunMode::Interactive);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{.fd = listener.Descriptor(), .events = POLLIN, .revents = 0};
        (void)::poll(&readable, 1, 10);
        while (auto delivery = listener.Receive()) {
            if (std::holds_alternative<CloseRequest>(*delivery)) return 0;
            if (const auto* message = std::get_if<QORMessage>(&*delivery)) {
                Record(fmt::format("{} {} {}", name, static_cast<int>(message->kind), message->text));
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    return name == "gazette" ? RunAsGenerator(argc, argv) : RunAsListener(name);
}
