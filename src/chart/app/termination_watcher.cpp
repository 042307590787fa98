#include "chart/app/termination_watcher.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tickvane::chart {
namespace {

constexpr int kReadEnd = 0;
constexpr int kWriteEnd = 1;
constexpr std::array kWatchedSignals{SIGTERM, SIGHUP};

// The pair the handler writes into; a signal handler can reach nothing else.
std::array<int, 2> wakeup{-1, -1};

extern "C" void OnTerminationSignal(int /*signal*/) {
    const char byte = 1;
    // Nothing to do if the pipe is full: a wake-up is already pending.
    (void)!::write(wakeup[kWriteEnd], &byte, sizeof byte);
}

}  // namespace

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeup.data()) != 0) return;
    notifier_ = new QSocketNotifier(wakeup[kReadEnd], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatcher::Drain);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kWatchedSignals) ::sigaction(signal, &action, nullptr);
}

TerminationWatcher::~TerminationWatcher() {
    if (notifier_ == nullptr) return;
    for (const int signal : kWatchedSignals) std::signal(signal, SIG_DFL);
    for (int& end : wakeup) {
        ::close(end);
        end = -1;
    }
}

void TerminationWatcher::Drain() {
    std::array<char, 16> bytes{};
    while (::read(wakeup[kReadEnd], bytes.data(), bytes.size()) > 0) {
    }
    emit terminationRequested();
}

}  // namespace tickvane::chart
