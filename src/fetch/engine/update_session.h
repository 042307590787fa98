#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fetch/engine/after_update.h"
#include "fetch/engine/fundamentals_descriptor.h"
#include "fetch/engine/update_options.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/progress.h"
#include "service/events.h"

namespace tickvane::service {
class ServiceConnection;
class RecordStore;
}  // namespace tickvane::service

// One update of the market database from the data service: the requests are built, a connection answers them (tried
// again while retries remain), what came back is applied, and the after-update steps run. The window shows it; the
// session decides and writes everything itself, on the calling thread.
namespace tickvane::fetch {

enum class Phase { Idle, Building, Connecting, Connected, Disconnecting, Processing };

// What the window shows of a run.
struct SessionView {
    std::function<void(std::string_view text)> print;  // the connection log; lines end with '\r'
    std::function<void(bool online)> online;           // the run clock and "ONLINE" / "OFFLINE"
    std::function<void(bool shown)> cursor;            // the connection log's cursor
    std::function<void(Phase phase)> phase;            // the run moved on: Cancel asks by phase
    std::function<void(bool running)> programRunning;  // a report or printing program started and is awaited
};

struct PassOutcome {
    bool succeeded = false;  // the pass did what it set out to do; false also after a cancel
    bool canceled = false;
    int requests = 0;
    std::int64_t processed = 0;  // responses applied, over every connection of the pass
    std::string failure;         // why it failed, as logged
};

using Clock = std::function<std::chrono::local_seconds()>;

class UpdateSession {
public:
    // `progress` takes the building and processing lines and the "Process data received?" question, and is polled
    // for a cancel; it must outlive the session. `clock` gives the local date and time.
    UpdateSession(platform::Progress& progress, SessionView view, Clock clock);
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    // One pass of an update with these options, after-update steps included.
    [[nodiscard]] PassOutcome RunUpdatePass(const OptionBlock& options);
    // The download of every option list of the master table's underlyings, which replaces the option store.
    [[nodiscard]] PassOutcome RunOptionsDownload(const OptionBlock& options);

    // Ends the run at the next chance; what was received may still be applied when the person says so.
    void Cancel();
    [[nodiscard]] Phase CurrentPhase() const { return phase_; }
    [[nodiscard]] bool Busy() const { return busy_; }

    // The connection's events, as the service's library sends them; public for tests of the conversation rules.
    int HandleEvent(service::Event event, platform::ByteSpan buffer);

private:
    enum class Kind { Update, OptionLists };
    struct Pass;

    [[nodiscard]] PassOutcome Run(const OptionBlock& options, Kind kind);
    void OpenLogCopy();
    // Waits for this program's turn at the request store, starts the session and runs the pass's conversations.
    void TakeTurnAndConverse(Pass& pass, Kind kind);
    void BuildAndConverse(Pass& pass, Kind kind);
    [[nodiscard]] int BuildRequests(const OptionBlock& options, Kind kind);
    void Converse(Pass& pass, Kind kind);
    [[nodiscard]] bool ConnectOnce(Pass& pass, Kind kind, bool& completed);
    [[nodiscard]] bool PrepareOptionStore(Pass& pass, bool completed);
    // Applies the response store to the market database.
    void ProcessResponses(Pass& pass);
    void ReportMissingData();
    [[nodiscard]] int HandOut(platform::ByteSpan buffer, std::uint32_t mask);
    [[nodiscard]] int MarkRequest(platform::ByteView buffer, char kind, std::uint32_t flags);
    void Print(std::string_view text);
    void SetPhase(Phase phase);

    platform::Progress& progress_;
    SessionView view_;
    Clock clock_;
    std::unique_ptr<service::ServiceConnection> connection_;
    std::unique_ptr<service::RecordStore> requests_;
    std::unique_ptr<class ResponseStore> responses_;
    platform::File logCopy_;
    std::int64_t logCopySize_ = 0;
    OptionBlock options_;
    FundamentalsDescriptor descriptor_;
    Phase phase_ = Phase::Idle;
    bool busy_ = false;
    bool cancel_ = false;
    bool stopRequests_ = false;
    bool reconnect_ = false;
    bool hasToday_ = false;
    bool hasHistory_ = false;
    bool hasOptionLists_ = false;
};

// The date and time of platform::Now, which TICKVANE_NOW sets.
[[nodiscard]] std::chrono::local_seconds SystemClock();

}  // namespace tickvane::fetch
