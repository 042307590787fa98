// Starts a program and prints how many milliseconds passed until the screen was painted for the last time before it
// stood still: the time a user waits for the program's first finished picture.
//
//   first-paint [--quiet MS] [--timeout MS] PROGRAM [ARGUMENT...]
//
// The screen is that of $DISPLAY, which nothing else should paint meanwhile (an X server of its own, such as Xvfb).
// The picture counts as finished once a window was shown and nothing was painted for the quiet time (500 ms by
// default); the program is ended then. The exit status is 0 on success, 1 when the display or its damage reports
// cannot be had, the program cannot be started, or it shows nothing within the timeout (20 s by default).

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kFailed = 1;

struct Options {
    milliseconds quiet{500};
    milliseconds timeout{20'000};
    std::vector<char*> command;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    int at = 1;
    for (; at + 1 < argc && std::string_view(argv[at]).starts_with("--"); at += 2) {
        const std::string_view name = argv[at];
        const milliseconds value{std::atoi(argv[at + 1])};
        if (name == "--quiet") {
            options.quiet = value;
        } else if (name == "--timeout") {
            options.timeout = value;
        } else {
            return std::nullopt;
        }
    }
    if (at >= argc) return std::nullopt;
    options.command.assign(argv + at, argv + argc);
    options.command.push_back(nullptr);
    return options;
}

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: first-paint [--quiet MS] [--timeout MS] PROGRAM [ARGUMENT...]\n");
        return kFailed;
    }
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    xcb_connection_t* x = connection.get();
    if (xcb_connection_has_error(x) != 0) {
        std::fprintf(stderr, "first-paint: the display cannot be opened\n");
        return kFailed;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        std::fprintf(stderr, "first-paint: the display reports no damage\n");
        return kFailed;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Whatever is drawn anywhere on the screen damages the root; windows that are mapped are seen as they map.
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &events);
    const xcb_damage_damage_t watch = xcb_generate_id(x);
    xcb_damage_create(x, watch, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(x);

    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawnp(&child, options->command[0], nullptr, nullptr, options->command.data(), environ) != 0) {
        std::fprintf(stderr, "first-paint: %s cannot be started\n", options->command[0]);
        return kFailed;
    }
    bool shown = false;
    std::optional<Clock::time_point> lastPaint;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (lastPaint && shown && now - *lastPaint >= options->quiet) break;
        if (now - start >= options->timeout) break;
        pollfd descriptor{.fd = xcb_get_file_descriptor(x), .events = POLLIN, .revents = 0};
        (void)poll(&descriptor, 1, 10);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY) shown = true;
            if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                lastPaint = Clock::now();
                xcb_damage_subtract(x, watch, XCB_NONE, XCB_NONE);
                xcb_flush(x);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(x) != 0) break;
    }
    kill(child, SIGTERM);
    int status = 0;
    (void)waitpid(child, &status, 0);
    if (!shown || !lastPaint) {
        std::fprintf(stderr, "first-paint: %s showed nothing\n", options->command[0]);
        return kFailed;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<milliseconds>(*lastPaint - start).count()));
    return 0;
}
