/*
 * Runs a download as one nested call: a request table is built and closed, then each conversation
 * reopens it and calls back into OnEvent, which hands out requests and stores replies. Headlines
 * and articles share this path, and mode_ picks the request store. StopRequests and Reconnect
 * leave flags that Converse reads once the conversation has returned. Answered requests are
 * counted across all conversations, and that count against the number built decides whether a
 * failed conversation is worth another attempt.
 */
#include "news/engine/news_download.h"

#include <fmt/printf.h>

#include "marketdb/calendar/date_text.h"
#include "news/engine/news_markers.h"
#include "platform/home.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/text.h"
#include "service/request_store_lock.h"
#include "service/service_tables.h"

namespace tickvane::news {

namespace {

using service::Event;
using service::kAnsweredFlag;
using service::kHistoryFlag;
using service::kNotRecognisedFlag;
using service::kTodayFlag;

constexpr std::uint32_t kAnyDay = kTodayFlag | kHistoryFlag;
// A symbol or article that the service cannot supply is also marked as answered, so it counts as
// settled and is not reported as incomplete.
constexpr std::uint32_t kUnknownMark = kNotRecognisedFlag | kAnsweredFlag;
// A service that asks again and again to reconnect would otherwise hold the download for ever.
constexpr int kMostFreeReconnects = 20;

// The events that hand out requests of one day only.
constexpr int kNextTodayArticle = 4128, kNextOlderArticle = 4129;
constexpr int kNextTodayHeadline = 4131, kNextOlderHeadline = 4132;

constexpr std::string_view kNewsLog = "news.log";

// A reply's texts, each held to its field.
[[nodiscard]] std::string Field(platform::ByteView reply, std::size_t offset, std::size_t width) {
    // The whole field must lie inside the reply. A reply that ends in the middle of it gives an
    // empty text, not a partial one.
    if (reply.size() < offset + width) return {};
    return platform::LoadText(reply, offset, width);
}

// Hours, minutes and seconds separated by colons; missing parts are 0, and each is taken modulo 24, 60 and 60.
[[nodiscard]] TimeOfDay ReadReplyTime(std::string_view text) {
    int parts[3] = {0, 0, 0};
    const auto pieces = platform::Split(text, ':');
    // Pieces after the third are ignored: "9:30" gives 9, 30 and 0.
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) parts[i] = platform::LeadingInteger(pieces[i]);
    // The remainder of a negative number is negative in C++, so the modulus is added and the
    // remainder taken again: -5 modulo 60 goes -5, 55, 55, and 75 goes 15, 75, 15.
    const auto positive = [](int value, int modulus) { return ((value % modulus) + modulus) % modulus; };
    return marketdb::hms_to_t(positive(parts[0], 24), positive(parts[1], 60), positive(parts[2], 60));
}

// What an article reply, or a report that the article is unavailable, names: its request's key and its headline's.
struct ArticleReplyKey {
    std::string ticker, date, id;
    HeadlineRecord headline;
};

// The date is kept in two forms because two lookups need it: the request store is searched with
// the reply's own text, the headline store with the converted day. The time serves the headline's
// key alone.
[[nodiscard]] ArticleReplyKey ReadArticleKey(platform::ByteView reply) {
    using A = service::ArticleRequest;
    ArticleReplyKey key;
    key.ticker = Field(reply, A::kTickerOffset, A::kTickerWidth);
    key.date = Field(reply, A::kDateOffset, A::kTextWidth);
    key.id = Field(reply, A::kIdOffset, A::kIdWidth);
    key.headline.ticker = key.ticker;
    key.headline.date = marketdb::str2jdate(key.date);
    key.headline.time = ReadReplyTime(Field(reply, A::kTimeOffset, A::kTextWidth));
    key.headline.article = key.id;
    return key;
}

// Passes each call on to the real connection, which it owns, so that NewsDownload depends on the
// Connection interface and can be given another one by its factory.
class ServiceConnectionAdapter final : public Connection {
public:
    bool StartSession(service::ServiceConnection::TextCallback text,
                      service::ServiceConnection::EventCallback event) override {
        return connection_.StartSession(std::move(text), std::move(event));
    }
    bool Connect() override { return connection_.Connect(); }
    bool Converse() override { return connection_.StartServiceConversation(); }
    void Disconnect(int result) override { (void)connection_.Disconnect(result); }
    void EndSession() override { connection_.EndSession(); }
    void CancelConnect() override { connection_.CancelConnect(); }
    bool TranslateSymbol(service::RequestRecord& record, const service::TranslationRequest& request) const override {
        return connection_.TranslateSymbol(record, request);
    }

private:
    service::ServiceConnection connection_;
};

}  // namespace

void QuietDownloadHost::Tell(std::string_view text) {
    platform::WriteToStandardError(text);
}

std::unique_ptr<Connection> MakeServiceConnection() {
    return std::make_unique<ServiceConnectionAdapter>();
}

NewsDownload::NewsDownload(HeadlineDatabase& headlines, DownloadLog& log, DownloadHost& host,
                           ConnectionFactory connections)
    : headlines_(headlines), log_(log), host_(host), connections_(std::move(connections)) {}

NewsDownload::~NewsDownload() = default;

void NewsDownload::Log(std::string_view text) {
    LogNewsLine(log_, text);
}

// The flag is read after pumping because Cancel arrives from inside the pump; a cancel in this
// very call then already stops the build.
bool NewsDownload::BuildPump() {
    host_.Pump();
    return !cancelled_;
}

// The flags are tested from the outermost inwards. What remains while running, such as the time
// after a disconnect and before the next connect, is Between.
NewsDownload::Stage NewsDownload::CurrentStage() const {
    if (!running_) return Stage::Idle;
    if (building_) return Stage::Building;
    if (connecting_) return Stage::Connecting;
    if (connected_) return Stage::Connected;
    return Stage::Between;
}

// Sets the flag and lets the calls on the stack unwind by themselves. A build sees it at its next
// BuildPump; a connection being made or in use must also be told, since it is waiting inside the
// library.
void NewsDownload::Cancel() {
    if (!running_) return;
    cancelled_ = true;
    if ((connecting_ || connected_) && connection_ != nullptr) connection_->CancelConnect();
}

void NewsDownload::DownloadHeadlines(const HeadlineSource& source) {
    if (running_) return;
    mode_ = DownloadMode::Headlines;
    // Capturing the source by reference holds because Run calls the function before it returns.
    Run([this, &source]() -> std::optional<int> {
        // The lock lives until this function returns, so it covers the building of the requests
        // but not the conversations. Waiting for it goes through BuildPump, and a wait ended by
        // Cancel is not logged as a busy store.
        const service::RequestStoreLock lock([this] { return BuildPump(); });
        if (!lock) {
            if (!cancelled_) Log(service::kRequestStoreBusy);
            return std::nullopt;
        }
        host_.Status("Building headline requests...");
        headlineRequests_.Reset(ReferenceDay(marketdb::GetRealDosDate()), source.before);
        // Translation goes through the session's connection. Run therefore sets connection_ and
        // starts the session before it calls this build.
        headlineRequests_.SetSymbolRule(service::ServiceTables::Load(kNewsService),
                                        [this](service::RequestRecord& record, const service::TranslationRequest& r) {
                                            return connection_ != nullptr && connection_->TranslateSymbol(record, r);
                                        });
        if (!headlineRequests_.Create(platform::GetProjectPath())) return std::nullopt;
        const Pump pump = [this] { return BuildPump(); };
        std::optional<int> built = source.fromList ? headlineRequests_.BuildFromList(source.list, pump)
                                                   : headlineRequests_.BuildFromTickers(source.tickers, pump);
        // Closed here because Converse opens the requests afresh for each conversation.
        headlineRequests_.Close();
        return built;
    });
}

void NewsDownload::DownloadArticles(const std::vector<HeadlineRecord>& headlines) {
    if (running_) return;
    mode_ = DownloadMode::Articles;
    Run([this, &headlines]() -> std::optional<int> {
        host_.Status("Building article requests...");
        articleRequests_.Reset(ReferenceDay(marketdb::GetRealDosDate()));
        if (!articleRequests_.Create(platform::GetProjectPath())) return std::nullopt;
        const Pump pump = [this] { return BuildPump(); };
        std::optional<int> built;
        // An empty vector means the store's tagged headlines. When the store cannot be opened,
        // built stays empty and Run treats that like no requests at all.
        if (!headlines.empty()) {
            built = articleRequests_.BuildFromHeadlines(headlines, pump);
        } else if (HeadlineStore* store = headlines_.Store()) {
            built = articleRequests_.BuildFromStore(*store, pump);
        }
        articleRequests_.Close();
        return built;
    });
}

// Holds the order that both modes share: session, build, conversations, end of session, summary.
// Ended is reported on every path, also when the session did not start.
void NewsDownload::Run(const std::function<std::optional<int>()>& build) {
    const ServiceSwitch service;
    // The replies go to one store for the whole download; the pumps between them are no idle time.
    const HeadlineDatabase::Hold hold(headlines_);
    const CommunicationSettings settings = CommunicationSettings::Read();
    // Without its file the download still goes on; the failure is noted in the program's log.
    if (settings.logging && !log_.OpenFile(platform::InHome(kNewsLog)))
        platform::LogStringMessage("%s could not be made.", platform::InHome(kNewsLog).string());
    // Reset once per download and not per attempt, so answers from an earlier conversation still
    // count after a reconnect.
    built_ = answered_ = 0;
    lastResult_ = false;
    cancelled_ = false;
    const std::unique_ptr<Connection> connection = connections_();
    // Borrowed from the local owner for Cancel, the symbol rule and the events. It is set back to
    // null below, before the owner is destroyed.
    connection_ = connection.get();
    const bool started = connection->StartSession(
        [this](std::string_view text) {
            log_.Append(text);
            return 1;
        },
        [this](Event event, platform::ByteSpan buffer) { return OnEvent(event, buffer); });
    if (!started) {
        Log("The download did not start: the data service's session could not be opened.");
    } else {
        running_ = true;
        host_.StateChanged();
        building_ = true;
        const std::optional<int> built = build();
        building_ = false;
        // A build that failed or was cancelled gives no number and is handled like one that made 0
        // requests.
        built_ = built.value_or(0);
        if (built_ == 0) {
            if (mode_ == DownloadMode::Headlines) {
                log_.Append(kNoRequestsText);
            } else {
                log_.Append(std::string(kNoArticlesText) + "\r");
                if (!cancelled_) host_.Tell(kNoArticlesText);
            }
        } else {
            Converse(*connection, settings.retries);
        }
        // Cleared before the host is told, so that a host asking for the stage now gets Idle.
        running_ = false;
        host_.StateChanged();
        connection->EndSession();
        host_.Status({});
        // The summary needs a last conversation that ended well. After a failure or a cancel, a
        // list of missing data would mostly repeat that the download broke off.
        if (lastResult_ && built_ > 0 && !cancelled_) WriteSummary();
    }
    connection_ = nullptr;
    log_.CloseFile();
    host_.Ended(mode_);
}

bool NewsDownload::OpenRequests() {
    return mode_ == DownloadMode::Headlines ? headlineRequests_.Open(platform::GetProjectPath())
                                            : articleRequests_.Open(platform::GetProjectPath());
}

void NewsDownload::CloseRequests() {
    headlineRequests_.Close();
    articleRequests_.Close();
}

// Repeats conversations until one ends well, everything is answered, or the attempts run out. With
// attempts at 3, plain failures count it down to 2, 1 and 0, so the third failure is the last. A
// connection that cannot be made ends the download at once, whatever attempts remain.
void NewsDownload::Converse(Connection& connection, int attempts) {
    int freeReconnects = 0;
    for (;;) {
        if (cancelled_) return;
        lastResult_ = false;
        stopRequests_ = reconnect_ = false;
        // Symbols left from a conversation that failed are dropped here, so their requests stay
        // unanswered.
        replied_.clear();
        // Raised around Connect because events are pumped inside it, and Cancel must find out
        // there that a connection is being made.
        connecting_ = true;
        host_.StateChanged();
        connected_ = connection.Connect();
        connecting_ = false;
        host_.StateChanged();
        if (!connected_) {
            if (!cancelled_) Log("The download ended: the data service could not be reached.");
            return;
        }
        if (!OpenRequests()) {
            connection.Disconnect(0);
            connected_ = false;
            Log("The download ended: its requests could not be read.");
            return;
        }
        host_.Status(mode_ == DownloadMode::Headlines ? "Downloading headlines..." : "Downloading articles...");
        lastResult_ = connection.Converse();
        // A DisconnectNow event may have disconnected already during the conversation and cleared
        // connected_; the test avoids a second disconnect.
        if (connected_) connection.Disconnect(lastResult_ ? 1 : 0);
        connected_ = false;
        host_.Online(false);
        host_.StateChanged();
        // Must come before CloseRequests, since it rewrites records of the open request store.
        if (lastResult_ && !cancelled_) CommitAnswers();
        CloseRequests();
        // A reconnect or a stop asked for by the service costs no attempt for the first 20 times.
        // The 21st falls through to the rules below, where a good result ends the download and a
        // failure uses up an attempt.
        if ((stopRequests_ || reconnect_) && !cancelled_ && ++freeReconnects <= kMostFreeReconnects) continue;
        // Even a failed conversation is enough when it has settled every request that was built.
        if (lastResult_ || answered_ >= built_ || cancelled_) return;
        if (--attempts <= 0) {
            Log("The download ended: the conversation with the data service failed on every attempt.");
            return;
        }
    }
}

void NewsDownload::CommitAnswers() {
    for (const std::string& symbol : replied_) {
        auto request = headlineRequests_.Find(symbol);
        // Skips a request settled earlier, by a previous conversation or by MarkSymbolUnknown, so
        // that it is not counted twice.
        if (!request || (request->flags & kAnsweredFlag) != 0) continue;
        request->flags |= kAnsweredFlag;
        if (headlineRequests_.Rewrite(*request)) ++answered_;
    }
    replied_.clear();
}

void NewsDownload::WriteSummary() {
    if (!OpenRequests()) return;
    if (mode_ == DownloadMode::Headlines) {
        for (const service::RequestRecord& request : headlineRequests_.All()) {
            host_.Pump();
            // An unrecognised symbol carries the answered flag too, so the test below would not
            // report it.
            if ((request.flags & kNotRecognisedFlag) != 0) {
                // The ticker is added when the service uses another symbol for it: "XYZ.A (XYZ)",
                // but plain "XYZ" when both agree.
                const std::string name = platform::EqualsIgnoringCase(request.serviceSymbol, request.ticker)
                                             ? request.serviceSymbol
                                             : fmt::format("{} ({})", request.serviceSymbol, request.ticker);
                Log(fmt::sprintf("%s: service did not recognize symbol", name));
            } else if ((request.flags & kAnsweredFlag) == 0) {
                Log(fmt::sprintf("Incomplete or missing data for %s", request.ticker));
            }
        }
    } else {
        for (const service::ArticleRequest& request : articleRequests_.All()) {
            host_.Pump();
            if ((request.flags & kAnsweredFlag) == 0)
                Log(fmt::sprintf("Incomplete or missing data for %s", request.id));
        }
    }
    CloseRequests();
}

// The return value is the answer given to the connection. Events that walk the requests are tried
// first; an empty result from there means that the event belongs to the switch below.
int NewsDownload::OnEvent(Event event, platform::ByteSpan buffer) {
    const int code = static_cast<int>(event);
    if (const std::optional<int> answer = OnRequestEvent(code, buffer)) return *answer;
    const bool headlines = mode_ == DownloadMode::Headlines;
    switch (code) {
        case static_cast<int>(Event::PriceSymbolUnknown):
            if (headlines) (void)MarkSymbolUnknown(buffer);
            return 1;
        case static_cast<int>(Event::DisconnectNow):
            if (connected_ && connection_ != nullptr) {
                connection_->Disconnect(1);
                connected_ = false;
            }
            return 0;
        case static_cast<int>(Event::Reconnect):
            reconnect_ = true;
            return 0;
        case static_cast<int>(Event::LogLine):
            // The text ends at the first NUL. Without one, find gives npos and substr keeps the
            // whole buffer.
            Log(platform::AsText(buffer).substr(0, platform::AsText(buffer).find('\0')));
            return 0;
        case static_cast<int>(Event::Clock):
            // The buffer's content is not read: a buffer that is not empty means on, an empty one
            // off. ShowCursor works the same way.
            host_.Online(!buffer.empty());
            return 0;
        case static_cast<int>(Event::ShowCursor):
            log_.SetCursorMark(!buffer.empty());
            return 0;
        case static_cast<int>(Event::Headline):
            return buffer.empty() ? 0 : StoreHeadline(buffer);
        case static_cast<int>(Event::Article):
            return buffer.empty() ? 0 : StoreArticle(buffer);
        case static_cast<int>(Event::Status):
            if (!buffer.empty()) host_.Status(platform::LoadText(buffer, 0, buffer.size()));
            return 1;
        case static_cast<int>(Event::ArticleUnavailable):
            if (!headlines) (void)MarkArticleUnavailable(buffer);
            return 1;
        default:
            return 0;
    }
}

// The driver walking the requests of the running kind; nothing for any other event.
std::optional<int> NewsDownload::OnRequestEvent(int code, platform::ByteSpan buffer) {
    const bool headlines = mode_ == DownloadMode::Headlines;
    switch (code) {
        case static_cast<int>(Event::RewindRequests):
            headlines ? headlineRequests_.Rewind() : articleRequests_.Rewind();
            return 1;
        case static_cast<int>(Event::StopRequests):
            // From here on HandOut gives out nothing in this conversation, and Converse may start
            // another one without using an attempt.
            stopRequests_ = true;
            return 0;
        case static_cast<int>(Event::FindPriceRequest): {
            // The buffer serves both ways: it brings the symbol and takes the whole record. Field
            // copies the symbol out before Store writes over it.
            const auto request = headlineRequests_.Find(Field(buffer, 0, service::RequestRecord::kSymbolWidth));
            if (!request || buffer.size() < service::RequestRecord::kSize) return 0;
            request->Store(buffer.first(service::RequestRecord::kSize));
            return 1;
        }
        case static_cast<int>(Event::NextArticleRequest):
            // Requests of the other kind are answered with 0, so a headline download hands out no
            // articles and the reverse.
            return headlines ? 0 : HandOut(kAnyDay, buffer);
        case kNextTodayArticle:
            return headlines ? 0 : HandOut(kTodayFlag, buffer);
        case kNextOlderArticle:
            return headlines ? 0 : HandOut(kHistoryFlag, buffer);
        case static_cast<int>(Event::NextHeadlineRequest):
            return headlines ? HandOut(kAnyDay, buffer) : 0;
        case kNextTodayHeadline:
            return headlines ? HandOut(kTodayFlag, buffer) : 0;
        case kNextOlderHeadline:
            return headlines ? HandOut(kHistoryFlag, buffer) : 0;
        default:
            return std::nullopt;
    }
}

// Writes the next request that fits the mask into the service's buffer and returns 1. The answer
// is 0 when none is left, the buffer cannot take a full record, or the service has asked for no
// more.
int NewsDownload::HandOut(std::uint32_t mask, platform::ByteSpan buffer) {
    if (stopRequests_) return 0;
    if (mode_ == DownloadMode::Headlines) {
        const auto request = headlineRequests_.NextWanted(mask);
        if (!request || buffer.size() < service::RequestRecord::kSize) return 0;
        request->Store(buffer.first(service::RequestRecord::kSize));
    } else {
        const auto request = articleRequests_.NextWanted(mask);
        if (!request || buffer.size() < service::ArticleRequest::kSize) return 0;
        request->Store(buffer.first(service::ArticleRequest::kSize));
    }
    return 1;
}

int NewsDownload::MarkSymbolUnknown(platform::ByteView reply) {
    auto request = headlineRequests_.Find(Field(reply, 0, service::RequestRecord::kSymbolWidth));
    if (!request) return 0;
    // Counted before the flag is set, so a second report for the same symbol adds nothing.
    if ((request->flags & kAnsweredFlag) == 0) ++answered_;
    request->flags |= kUnknownMark;
    // The request is settled at once, so it need not wait for CommitAnswers.
    replied_.erase(request->serviceSymbol);
    return headlineRequests_.Rewrite(*request) ? 1 : 0;
}

int NewsDownload::StoreHeadline(platform::ByteView reply) {
    using R = service::HeadlineReply;
    HeadlineStore* store = headlines_.Store();
    if (store == nullptr) return 0;
    const auto request = headlineRequests_.Find(Field(reply, R::kSymbolOffset, R::kSymbolWidth));
    if (!request) return 0;
    HeadlineRecord record;
    // The reply names the service's symbol; the headline is stored under the program's own ticker,
    // which the request keeps beside it.
    record.ticker = request->ticker;
    record.date = marketdb::str2jdate(Field(reply, R::kDateOffset, R::kTextWidth));
    record.time = ReadReplyTime(Field(reply, R::kTimeOffset, R::kTextWidth));
    record.headline = Field(reply, R::kHeadlineOffset, R::kHeadlineWidth);
    record.article = Field(reply, R::kIdOffset, R::kIdWidth);
    const HeadlineStore::Added added = store->Add(record);
    if (added == HeadlineStore::Added::Failed) return 0;
    // The symbol is noted and not yet marked as answered, because more of its headlines may follow
    // and the conversation may still fail. A headline that existed already counts as well, so a
    // repeated conversation can settle its request. The marker below is posted for new headlines
    // alone.
    if ((request->flags & kAnsweredFlag) == 0) replied_.insert(request->serviceSymbol);
    if (added == HeadlineStore::Added::New && PostsForHeadlines(posting_))
        (void)PostNewsMarker(record.ticker, record.Day());
    return 1;
}

int NewsDownload::StoreArticle(platform::ByteView reply) {
    const ArticleReplyKey key = ReadArticleKey(reply);
    const std::string file = Field(reply, service::ArticleReply::kFileOffset, service::ArticleReply::kFileWidth);
    // The name comes from the reply and will be stored as a file of the store's directory, so it
    // is checked before any record or file is touched.
    if (!IsArticleFileName(file)) {
        Log(fmt::format("{}: the article file name \"{}\" is refused", key.ticker, file));
        return 0;
    }
    HeadlineStore* store = headlines_.Store();
    if (store == nullptr) return 0;
    auto request = articleRequests_.Find(key.ticker, key.id, key.date);
    if (!request) return 0;
    // An article belongs to a headline stored earlier; without that headline the reply is turned
    // down and its request stays unanswered.
    auto stored = store->Find(key.headline);
    if (!stored) return 0;
    HeadlineRecord& record = stored->record;
    // An earlier article under another name would be left without a record pointing to it, so its
    // file is deleted. Names that differ just in case, such as "A1.TXT" and "a1.txt", count as the
    // same file; deleting the old one could otherwise remove the new article.
    if (record.HasArticle() && !platform::EqualsIgnoringCase(record.articleFile, file)) {
        if (const auto old = store->ArticlePath(record); old && platform::QOR_Access(*old))
            (void)platform::QOR_Delete(*old);
    }
    // The tag goes once the article is there, so a later download of tagged headlines does not ask
    // for it again.
    record.flags &= static_cast<std::uint16_t>(~kTaggedFlag);
    record.articleFile = file;
    if (!store->Update(record)) return 0;
    // Marked right away, unlike headlines, because one reply completes an article request. It is
    // counted once the mark has been written.
    if ((request->flags & kAnsweredFlag) == 0) {
        request->flags |= kAnsweredFlag;
        if (articleRequests_.Rewrite(*request)) ++answered_;
    }
    if (PostsForArticles(posting_)) (void)PostNewsMarker(record.ticker, record.Day());
    host_.HeadlineChanged(record);
    return 1;
}

// Settles the request first and the headline second. Once the request is found the answer is 1,
// even when the headline store cannot be opened or no longer holds the headline.
int NewsDownload::MarkArticleUnavailable(platform::ByteView reply) {
    const ArticleReplyKey key = ReadArticleKey(reply);
    auto request = articleRequests_.Find(key.ticker, key.id, key.date);
    if (!request) return 0;
    if ((request->flags & kAnsweredFlag) == 0) ++answered_;
    request->flags |= kUnknownMark;
    (void)articleRequests_.Rewrite(*request);
    HeadlineStore* store = headlines_.Store();
    if (store == nullptr) return 1;
    auto stored = store->Find(key.headline);
    if (!stored) return 1;
    // The tag is removed and the unavailable flag set in one step; other flags stay. The cast is
    // needed because the operators widen the 16-bit flags to int.
    stored->record.flags = static_cast<std::uint16_t>((stored->record.flags & ~kTaggedFlag) | kUnavailableFlag);
    if (store->Update(stored->record)) host_.HeadlineChanged(stored->record);
    return 1;
}

}  // namespace tickvane::news
