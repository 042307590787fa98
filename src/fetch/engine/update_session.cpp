/*
 * Runs one update or active-options download from start to end: it builds a store of requests,
 * lets the connection to the data service draw from it, collects the answers in a second store and
 * applies them. Run resets the state and leads through locking, building, conversing and
 * processing. During a conversation control is inverted: the connection calls HandleEvent, which
 * hands out requests and keeps responses through the members requests_ and responses_. Cancel
 * mainly sets a flag that the steps test as they go, and a Pass carries counts and the failure
 * text across reconnections.
 */
#include "fetch/engine/update_session.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "fetch/engine/quit_watch.h"
#include "fetch/engine/record_dates.h"
#include "fetch/engine/request_builder.h"
#include "fetch/engine/response_applier.h"
#include "fetch/engine/response_store.h"
#include "marketdb/options/option_data_path.h"
#include "marketdb/options/option_series.h"
#include "marketdb/options/option_store_lock.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "service/connection.h"
#include "service/records.h"
#include "service/request_store_lock.h"
#include "service/service_tables.h"
#include "service/settings/service_settings.h"

namespace tickvane::fetch {

using service::Event;
using service::RequestRecord;

namespace {

constexpr std::string_view kNoRequests = "\rCommunications Complete. No Requests made\r";
constexpr std::string_view kLogCopyName = "qorlog.txt";
constexpr std::string_view kBalsheetName = "balsheet.ini";
// A request store that cannot be made gives -1. Both values are below zero, so BuildAndConverse
// has to test for this one before its general test for negative counts.
constexpr int kMasterTableFailed = -2;
constexpr std::uint32_t kTodayOrHistory = service::kTodayFlag | service::kHistoryFlag;

// A file that cannot be read counts as an empty one: each key then takes its default and the run
// goes on.
platform::IniText ReadIni(const platform::Path& path) {
    return platform::IniText(platform::ReadWholeFile(path).value_or(""));
}

marketdb::CalendarDay CalendarDayOf(std::chrono::local_seconds now) {
    const std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(now));
    return marketdb::dmy_to_j(static_cast<int>(static_cast<unsigned>(date.day())),
                              static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(date.year()));
}

// Seconds since local midnight: 09:30:00 gives 34200.
marketdb::TimeOfDay TimeOfDayOf(std::chrono::local_seconds now) {
    const auto sinceMidnight = now - std::chrono::floor<std::chrono::days>(now);
    return static_cast<marketdb::TimeOfDay>(sinceMidnight.count());
}

// kNoDate is a marker and no day, so it must not go through the calendar conversion; none means
// that this end of the reload range is not set.
std::optional<marketdb::CalendarDay> CalendarOrNone(marketdb::BusinessDay day) {
    if (day == marketdb::kNoDate) return std::nullopt;
    return marketdb::cfbday(day);
}

}  // namespace

std::chrono::local_seconds SystemClock() {
    return platform::Now();
}

// What one pass keeps across its connections.
struct UpdateSession::Pass {
    // Read once at the start of the pass, for the retries and the log copy. BuildRequests reads
    // the settings again for the market hours.
    RunSettings run;
    int requests = 0;
    // Summed over the connections, so a retry that brings nothing does not hide what an earlier
    // one applied.
    std::int64_t processed = 0;
    bool dataReceived = false;
    bool completed = false;
    bool reportMissing = true;
    // Lets Run announce and recompute what was applied although the pass counts as canceled.
    bool canceledWhileProcessing = false;
    bool optionStoreEmptied = false;
    bool optionListsInPart = false;  // a conversation broke off: bases are replaced one by one
    std::string failure;
};

// Without a clock the system's is used. A given one decides what "now" is, both when requests are
// built and when responses are applied.
UpdateSession::UpdateSession(platform::Progress& progress, SessionView view, Clock clock)
    : progress_(progress), view_(std::move(view)), clock_(clock ? std::move(clock) : Clock(SystemClock)) {}

// A pass that reaches its end has already released the connection, so this matters for one that
// was left early, as by an exception.
UpdateSession::~UpdateSession() {
    if (connection_) connection_->EndSession();
}

PassOutcome UpdateSession::RunUpdatePass(const OptionBlock& options) {
    return Run(options, Kind::Update);
}

// The flags are replaced, not added to, so whatever was ticked for an update is not requested
// here. The different kind also makes Run skip the missing-data report and the recomputing after
// an update.
PassOutcome UpdateSession::RunOptionsDownload(const OptionBlock& options) {
    OptionBlock lists = options;
    lists.flags = update_option::kOptionLists;
    lists.source = RangeSource::MasterList;
    return Run(lists, Kind::OptionLists);
}

// The flag is set first, so that the code waiting in Connect finds it set when it returns.
// CancelConnect is called just in the two phases in which the connection itself may be waiting;
// elsewhere the loops notice the flag.
void UpdateSession::Cancel() {
    cancel_ = true;
    if (connection_ && (phase_ == Phase::Connecting || phase_ == Phase::Connected)) connection_->CancelConnect();
}

void UpdateSession::SetPhase(Phase phase) {
    phase_ = phase;
    if (view_.phase) view_.phase(phase);
}

void UpdateSession::Print(std::string_view text) {
    if (view_.print) view_.print(text);
    if (!logCopy_) return;
    // The copy ends its lines as text files do.
    std::string copy;
    // Line ends arrive as "\r" or "\r\n". Dropping each "\n" and adding one after each "\r" turns
    // both into "\r\n", so "a\rb\r\n" is written as "a\r\nb\r\n".
    for (const char c : text) {
        if (c == '\n') continue;
        copy += c;
        if (c == '\r') copy += '\n';
    }
    // The size is also the offset of the next write, so it moves on after a successful write and
    // stays put after a failed one.
    if (platform::QOR_Write(logCopy_, logCopySize_, platform::AsBytes(copy))) {
        logCopySize_ += static_cast<std::int64_t>(copy.size());
    }
}

PassOutcome UpdateSession::Run(const OptionBlock& options, Kind kind) {
    // Every pass starts afresh: a cancel or a weekend of an earlier one must not carry over.
    cancel_ = stopRequests_ = reconnect_ = false;
    hasToday_ = hasHistory_ = hasOptionLists_ = false;
    options_ = options;
    busy_ = true;
    Pass pass;
    pass.run = ReadRunSettings(ReadIni(service::SettingsPath()));
    descriptor_ = ReadFundamentalsDescriptor(ReadIni(platform::InHome(kBalsheetName)));
    // The run's own messages go to the connection log and its copy, as the data service's text does.
    const platform::LogTap tap([this](std::string_view text) { Print(std::string(text) + "\r"); });
    if (pass.run.logging) OpenLogCopy();
    // A request to quit ends the run as a cancel does, without asking; the program quits once the run has ended.
    const QuitWatch quit([this] { Cancel(); });

    // Returns with the locks released and the connection closed, so the report and the recomputing
    // below do not keep another program waiting.
    TakeTurnAndConverse(pass, kind);
    // Said in the connection log too, which would otherwise just stop where the run was stopped.
    if (cancel_) {
        Print(pass.processed >= 1 ? "\rCanceled; what was applied so far stays.\r"
                                  : "\rCanceled; nothing received was applied.\r");
    }

    // A pass that did not complete is told of by its failure text or the cancel line instead. The
    // report has to run while the log copy is still open for its lines to land there.
    if (kind == Kind::Update && pass.completed && pass.reportMissing && pass.requests >= 1 && pass.processed >= 1 &&
        !cancel_) {
        ReportMissingData();
    }
    // From here on Print reaches the view alone, so the failure line below is not in the copy.
    logCopy_ = {};
    if (!pass.failure.empty()) platform::LogStringMessage("%s", pass.failure);

    // What was applied is announced and recomputed, also after a cancel during processing.
    if (kind == Kind::Update && pass.dataReceived && pass.processed >= 1 &&
        (!cancel_ || pass.canceledWhileProcessing)) {
        (void)RunAfterUpdate(options, {.recomputeOnly = cancel_, .programRunning = view_.programRunning}, progress_);
        if (pass.requests >= 1) platform::PostQORMessage(platform::QORMSG_DATACHANGED);
    }
    requests_.reset();
    responses_.reset();
    SetPhase(Phase::Idle);
    busy_ = false;
    // A canceled pass is no success, yet its failure text may be empty; a caller tells the two
    // apart by the canceled member.
    return {.succeeded = pass.failure.empty() && !cancel_,
            .canceled = cancel_,
            .requests = pass.requests,
            .processed = pass.processed,
            .failure = pass.failure};
}

// Each logged pass starts a new copy. When the file cannot be opened, the handle stays empty and
// Print leaves the copy out, so logging does not stop an update.
void UpdateSession::OpenLogCopy() {
    const platform::Path copy = platform::InHome(kLogCopyName);
    const platform::QuietLibErrors quiet;
    if (platform::QOR_Access(copy)) (void)platform::QOR_Delete(copy);
    logCopy_ = platform::QOR_Open(copy, platform::OpenMode::Create);
    logCopySize_ = 0;
}

void UpdateSession::TakeTurnAndConverse(Pass& pass, Kind kind) {
    // The options manager changes no option while their download replaces the store.
    std::optional<marketdb::OptionStoreLock> optionWriter;
    if (kind == Kind::OptionLists) optionWriter.emplace();
    // One program at a time writes the request store and downloads.
    progress_.SetLine1("Waiting for the other download to end...");
    // The callback is how a cancel reaches the wait, whether it comes from the progress display or
    // from Cancel. A turn not obtained is reported as a busy store, and no session is started.
    const service::RequestStoreLock turn([this] { return !progress_.Canceled() && !cancel_; });
    progress_.SetLine1("");
    // Made before the lock results are looked at, and needed during building as well as
    // conversing, since the request builder translates symbols through it.
    connection_ = std::make_unique<service::ServiceConnection>();
    bool sessionStarted = false;
    if (!turn) {
        pass.failure = std::string(service::kRequestStoreBusy);
    } else if (optionWriter && !*optionWriter) {
        pass.failure = "The options manager is changing options; download the active options when it is done.";
    } else if (!connection_->StartSession(
                   [this](std::string_view text) {
                       Print(text);
                       return 1;
                   },
                   [this](Event event, platform::ByteSpan buffer) { return HandleEvent(event, buffer); })) {
        pass.failure = "The data service could not be started; see the lines above.";
    } else {
        sessionStarted = true;
        BuildAndConverse(pass, kind);
    }
    // Ended just when it was started. The connection goes before the locks, which are released
    // when this method returns, so the next program does not start while this session is open.
    if (sessionStarted) connection_->EndSession();
    connection_.reset();
}

void UpdateSession::BuildAndConverse(Pass& pass, Kind kind) {
    // The negative codes are turned into a failure text and a count of 0, so that the outcome
    // never shows a negative number of requests.
    pass.requests = BuildRequests(options_, kind);
    if (pass.requests == kMasterTableFailed) {
        pass.failure = "The master table could not be read, so no request was made.";
        pass.requests = 0;
    } else if (pass.requests < 0) {
        pass.failure = "The request store qorreq could not be made in the home.";
        pass.requests = 0;
    } else if (pass.requests >= 1 && !cancel_) {
        Converse(pass, kind);
    } else if (!cancel_) {
        Print(kNoRequests);
    }
}

int UpdateSession::BuildRequests(const OptionBlock& options, Kind kind) {
    SetPhase(Phase::Building);
    // Made anew for each pass, so requests and answer marks of an earlier pass are gone. Within
    // the pass the store is reopened and not recreated, which is what lets the marks survive a
    // retry.
    auto store =
        service::RecordStore::Open(platform::GetProjectPath(), service::kRequestStore, service::StoreOpening::Recreate);
    if (!store) return -1;
    progress_.SetTitle("Building requests...");
    // Read once, so that date and time of day come from the same moment; two readings around
    // midnight could pair the old day with the new time.
    const std::chrono::local_seconds now = clock_();
    BuildSettings settings;
    settings.flags = options.flags;
    settings.fundamentals = descriptor_;
    const platform::IniText ini = ReadIni(service::SettingsPath());
    const RunSettings run = ReadRunSettings(ini);
    settings.range.hours = {.open = run.marketOpen, .close = run.marketClose};
    settings.range.today = ComputeToday(CalendarDayOf(now), TimeOfDayOf(now), settings.range.hours);
    settings.range.intradayAllowed = run.intradayAllowed;
    settings.range.reloadFrom = CalendarOrNone(options.from);
    settings.range.reloadTo = CalendarOrNone(options.to);
    const std::string service = ini.Get(service::kConfigSection, "service").value_or("");
    // The building is one run of operations on the store.
    const auto held = store->Hold();
    RequestBuilder builder(
        *store, settings, service::ServiceTables::Load(service),
        [this](RequestRecord& record, const service::TranslationRequest& request) {
            return connection_ && connection_->TranslateSymbol(record, request);
        },
        progress_, [this] { return cancel_; });
    int count = 0;
    if (kind == Kind::OptionLists || options.source == RangeSource::MasterList) {
        count = builder.FromMasterTable();
    } else if (options.source == RangeSource::UserList) {
        // No list name means no requests, which ends in the "No Requests made" line and not in a
        // failure.
        count = options.listName.empty() ? 0 : builder.FromUserList(options.listName);
    } else {
        count = builder.FromTickers(options.selectedTickers);
    }
    // A canceled build leaves a half-filled store, so its count is dropped and no conversation
    // starts. The table failure is set afterwards and therefore wins over a cancel.
    if (cancel_) count = 0;
    if (builder.MasterTableFailed()) count = kMasterTableFailed;
    // HandleEvent uses these to answer that there is nothing of a kind without walking the whole
    // store.
    hasToday_ = builder.HasTodayRequests();
    hasHistory_ = builder.HasHistoryRequests();
    hasOptionLists_ = builder.HasOptionListRequests();
    SetPhase(Phase::Idle);
    return count;
}

// Repeats connections until one completes, fails to connect, is canceled or uses up the tries.
// With three tries, three broken conversations give the failure text, and "Trying again" is
// printed twice.
void UpdateSession::Converse(Pass& pass, Kind kind) {
    const OptionBlock saved = options_;
    int triesLeft = pass.run.retries;
    while (true) {
        options_ = saved;
        stopRequests_ = false;
        bool completed = false;
        if (!ConnectOnce(pass, kind, completed)) return;
        // A stop or reconnect asked for by the service leads to another connection without costing
        // a try, and is tested before completed, so it also holds for a conversation that ended
        // well.
        if ((stopRequests_ || reconnect_) && !cancel_) continue;
        if (completed) {
            pass.completed = true;
            return;
        }
        if (cancel_) return;
        if (--triesLeft <= 0) {
            pass.failure = fmt::format("The data service did not answer every request in {} tr{}.", pass.run.retries,
                                       pass.run.retries == 1 ? "y" : "ies");
            return;
        }
        Print("\rTrying again...\r");
    }
}

// One connection with the processing of what it brought. False means that no connection came about
// and ends the pass; true says nothing about success, which is given back in completed.
bool UpdateSession::ConnectOnce(Pass& pass, Kind kind, bool& completed) {
    SetPhase(Phase::Connecting);
    const bool connected = connection_->Connect();
    if (view_.cursor) view_.cursor(false);
    if (!connected) {
        SetPhase(Phase::Idle);
        // A failed connection is not tried again, and a cancel is no failure.
        if (!cancel_) pass.failure = "Could not connect to the data service; see the lines above.";
        return false;
    }
    SetPhase(Phase::Connected);
    if (view_.online) view_.online(true);
    requests_ = service::RecordStore::Open(platform::GetProjectPath(), service::kRequestStore,
                                           service::StoreOpening::ReadWrite);
    // Emptied for each connection, so responses that an earlier one brought and had applied are
    // not applied a second time.
    responses_ = ResponseStore::Recreate(platform::GetProjectPath());
    if (requests_ && responses_) {
        reconnect_ = false;
        // The conversation is one run of operations on each store.
        const auto heldRequests = requests_->Hold();
        const auto heldResponses = responses_->Hold();
        // Requests go out and responses come in during this call, through HandleEvent, so both
        // stores must be open and held before it.
        completed = connection_->StartServiceConversation();
    } else {
        platform::LogStringMessage("The request and response stores could not be opened in the home.");
    }
    SetPhase(Phase::Disconnecting);
    (void)connection_->Disconnect(completed ? 1 : 0);
    SetPhase(Phase::Idle);
    if (view_.online) view_.online(false);

    // The count is taken before the store is released, and the store is released before
    // ProcessResponses opens it again for reading.
    const std::int64_t received = responses_ ? responses_->Count() : 0;
    responses_.reset();
    if (received >= 1 && requests_) {
        // Asked after a cancel when something was received. A yes takes the cancel back, so the
        // data is processed as usual; the report is dropped, as it would name requests that the
        // service was never asked.
        if (cancel_ && progress_.Ask("Process data received?", false)) {
            cancel_ = false;
            reconnect_ = false;
            pass.reportMissing = false;
        }
        // For option lists the store has to be prepared before the new entries go in. When that
        // fails, the received lists are left unapplied.
        if (!cancel_ && (kind != Kind::OptionLists || PrepareOptionStore(pass, completed))) ProcessResponses(pass);
    }
    requests_.reset();
    return true;
}

void UpdateSession::ProcessResponses(Pass& pass) {
    SetPhase(Phase::Processing);
    auto responses = ResponseStore::OpenToRead(platform::GetProjectPath());
    if (responses) {
        ApplySettings settings;
        settings.flags = options_.flags;
        settings.today = CalendarDayOf(clock_());
        settings.fundamentals = descriptor_;
        settings.optionDirectory = marketdb::OptionDataPath();
        ResponseApplier applier(*requests_, *responses, settings, progress_,
                                [this] { return cancel_ || progress_.Canceled(); });
        {
            // The inner block ends both holds as soon as applying is done, before the outcome is
            // looked at.
            const auto heldRequests = requests_->Hold();
            const auto heldResponses = responses->Hold();
            pass.processed += applier.Apply();
        }
        pass.dataReceived = true;
        // A cancel on the progress display is copied into cancel_, because Converse and Run look
        // at that flag to stop the retries and word the result.
        if (cancel_ || progress_.Canceled()) {
            cancel_ = true;
            pass.canceledWhileProcessing = true;
        }
    } else {
        platform::LogStringMessage("The response store qorrsp could not be read.");
    }
    SetPhase(Phase::Idle);
}

// The lists received make the store anew, so that it holds only what is offered now. After a conversation that broke
// off, only the bases received are replaced: the others keep their options rather than lose them all.
bool UpdateSession::PrepareOptionStore(Pass& pass, bool completed) {
    const platform::QuietLibErrors quiet;
    // Emptied once in a pass: doing it again on a later connection would throw away the lists
    // stored from the earlier one.
    if (pass.optionStoreEmptied) return true;
    // After one partial conversation the rest of the pass keeps replacing base by base, even if a
    // later one completes, since emptying the store then would lose the bases already stored.
    if (completed && !pass.optionListsInPart) {
        const marketdb::OptionSeries emptied(marketdb::OptionSeriesMode::CreateEmpty);
        pass.optionStoreEmptied = emptied.Status() == 0;
        if (!pass.optionStoreEmptied) {
            platform::LogStringMessage("The option store could not be made anew; the lists were not stored.");
        }
        return pass.optionStoreEmptied;
    }
    pass.optionListsInPart = true;
    auto responses = ResponseStore::OpenToRead(platform::GetProjectPath());
    marketdb::OptionSeries series(marketdb::OptionSeriesMode::ReadWrite);
    if (!responses || series.Status() != 0) {
        platform::LogStringMessage("The option store could not be opened; the lists were not stored.");
        return false;
    }
    // The bases are gathered first and deleted afterwards, before any new entry is applied. A set
    // holds each base once, so forty entries for two bases lead to two deletions.
    std::set<std::string> bases;
    while (const auto record = responses->Next()) {
        if (ResponseKindOf(*record) != static_cast<std::uint8_t>(service::ResponseKind::OptionListEntry)) continue;
        bases.insert(platform::LoadText(*record, response::kListBase, response::kListBaseWidth));
    }
    for (const std::string& base : bases) (void)series.DelAllSeries(base);
    platform::LogStringMessage(
        "The option lists came only in part: the bases received (%d) have their new options, "
        "the others keep theirs.",
        static_cast<int>(bases.size()));
    return true;
}

// Goes by the marks that the pass left in the request store, so it has to run after the last
// connection and before another pass recreates the store.
void UpdateSession::ReportMissingData() {
    auto store =
        service::RecordStore::Open(platform::GetProjectPath(), service::kRequestStore, service::StoreOpening::ReadOnly);
    if (!store) return;
    const auto held = store->Hold();
    while (const auto bytes = store->Next()) {
        if (progress_.Canceled() || cancel_) break;
        const RequestRecord request = RequestRecord::Load(*bytes);
        // Tested before the answered flag, because MarkRequest sets both on an unknown symbol and
        // it would otherwise be passed over in silence.
        if ((request.flags & service::kNotRecognisedFlag) != 0) {
            const std::string name = request.serviceSymbol == request.ticker
                                         ? request.serviceSymbol
                                         : fmt::format("{} ({})", request.serviceSymbol, request.ticker);
            platform::LogStringMessage("%s: service did not recognize symbol", name);
        } else if ((request.flags & service::kAnsweredFlag) != 0 || request.kind == 'F') {
            continue;
        } else if (request.kind == 'Q' && request.statistic >= 0 && request.statistic < kStatisticCount) {
            // The range test guards the title lookup; a statistic outside it is reported by ticker
            // alone.
            platform::LogStringMessage("Incomplete or missing data for %s",
                                       fmt::format("{} - {}", request.ticker, StatisticTitle(request.statistic)));
        } else {
            platform::LogStringMessage("Incomplete or missing data for %s", request.ticker);
        }
    }
}

// Copies the next open request that matches the mask into the buffer and returns 1, or returns 0
// at the end of the store. The position stays in the store between calls, so the service gets one
// request after another until it asks for a rewind. A buffer too small for a record gets nothing.
int UpdateSession::HandOut(platform::ByteSpan buffer, std::uint32_t mask) {
    if (!requests_ || buffer.size() < RequestRecord::kSize) return 0;
    while (const auto bytes = requests_->Next()) {
        const RequestRecord request = RequestRecord::Load(*bytes);
        // Passing over answered requests is what makes a retry ask just for the rest. A request
        // without a service symbol cannot be asked for at all.
        if ((request.flags & service::kAnsweredFlag) != 0 || request.serviceSymbol.empty()) continue;
        if ((request.flags & mask) == 0) continue;
        std::copy_n(bytes->begin(), RequestRecord::kSize, buffer.begin());
        return 1;
    }
    return 0;
}

// The buffer starts with a request record's symbol, which together with the kind makes the key. A
// symbol that is not found changes nothing, and the service gets 1 either way.
int UpdateSession::MarkRequest(platform::ByteView buffer, char kind, std::uint32_t flags) {
    if (!requests_ || buffer.size() < RequestRecord::kSymbolWidth) return 1;
    const std::string symbol = platform::LoadText(buffer, RequestRecord::kSymbolOffset, RequestRecord::kSymbolWidth);
    const marketdb::Key key = service::RequestKey(symbol, kind);
    if (const auto bytes = requests_->Find(key)) {
        RequestRecord request = RequestRecord::Load(*bytes);
        // Added to the flags already there, so the record keeps the bits that HandOut selects by.
        request.flags |= flags;
        std::vector<std::byte> updated(RequestRecord::kSize);
        request.Store(updated);
        (void)requests_->Update(key, updated);
    }
    return 1;
}

// The connection's way into the session. For the events that ask for a record, 1 means that the
// buffer was filled and 0 that there is none; the parts used here may be closed, so each case
// tests what it needs.
int UpdateSession::HandleEvent(Event event, platform::ByteSpan buffer) {
    switch (event) {
        case Event::NextTodayRequest:
            return !stopRequests_ && hasToday_ ? HandOut(buffer, service::kTodayFlag) : 0;
        case Event::NextHistoryRequest:
            return !stopRequests_ && hasHistory_ ? HandOut(buffer, service::kHistoryFlag) : 0;
        case Event::NextRequest:
            // Takes either kind of request in store order, so a record that carries both flags is
            // handed out once per walk.
            return !stopRequests_ ? HandOut(buffer, kTodayOrHistory) : 0;
        case Event::RewindRequests:
            if (requests_) requests_->Rewind();
            return 1;
        case Event::Response:
            // 0 tells the service that the response was not kept.
            return responses_ && responses_->Add(buffer) ? 1 : 0;
        case Event::PriceSymbolUnknown:
            return MarkRequest(buffer, 'S', service::kAnsweredFlag | service::kNotRecognisedFlag);
        case Event::FundamentalsAbsent:
            // Marked as answered but not as unrecognised: having no fundamentals is a valid
            // answer, and the report leaves it out.
            return MarkRequest(buffer, 'F', service::kAnsweredFlag);
        case Event::OptionUnknown:
            return MarkRequest(buffer, 'O', service::kAnsweredFlag | service::kNotRecognisedFlag);
        case Event::StopRequests:
            // From now on the request events return 0, which lets the conversation run out;
            // Converse clears the flag and connects again.
            stopRequests_ = true;
            return 0;
        case Event::FindPriceRequest: {
            // The buffer serves both ways: it brings the symbol and takes back the whole record,
            // so it must have a record's full size although just the symbol is read.
            if (!requests_ || buffer.size() < RequestRecord::kSize) return 0;
            const std::string symbol =
                platform::LoadText(buffer, RequestRecord::kSymbolOffset, RequestRecord::kSymbolWidth);
            const auto found = requests_->Find(service::RequestKey(symbol, 'S'));
            if (!found) return 0;
            std::copy_n(found->begin(), RequestRecord::kSize, buffer.begin());
            return 1;
        }
        case Event::DisconnectNow:
            if (connection_) (void)connection_->Disconnect(1);
            return 0;
        case Event::Reconnect:
            reconnect_ = true;
            return 0;
        case Event::LogLine:
            platform::LogStringMessage("%s", platform::LoadText(buffer, 0, buffer.size()));
            return 0;
        case Event::Clock:
            // An empty buffer stands for off, any content for on; ShowCursor reads its buffer the
            // same way.
            if (view_.online) view_.online(!buffer.empty());
            return 0;
        case Event::FundamentalsDescriptor: {
            // Handed over just when a source is configured and this run asks for fundamentals;
            // otherwise the service is told that there is none.
            if (!descriptor_.HasSource() || !options_.Has(update_option::kFundamentals)) return 0;
            if (buffer.size() < FundamentalsDescriptor::kSize) return 0;
            const auto bytes = descriptor_.Bytes();
            std::copy(bytes.begin(), bytes.end(), buffer.begin());
            return 1;
        }
        case Event::NextFundamentalsRequest:
            return !stopRequests_ ? HandOut(buffer, service::kFundamentalsFlag) : 0;
        case Event::NextOptionListRequest:
            return !stopRequests_ && hasOptionLists_ ? HandOut(buffer, service::kOptionListFlag) : 0;
        case Event::ShowCursor:
            if (view_.cursor) view_.cursor(!buffer.empty());
            return 0;
        default:
            return 0;
    }
}

}  // namespace tickvane::fetch
