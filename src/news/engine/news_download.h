#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "news/engine/download_log.h"
#include "news/engine/headline_store.h"
#include "news/engine/news_settings.h"
#include "news/engine/request_stores.h"
#include "service/connection.h"

// A download of headlines or articles from the data service. The download writes its requests, starts a session
// of the connection library, connects (as often as qorcom.ini's retries allow) and answers the events of each
// conversation: it hands out requests, stores the replies in the headline store and posts news markers. Everything
// runs on the calling thread; the connection pumps the program's events while it waits, so Cancel arrives from
// inside the download.
namespace tickvane::news {

enum class DownloadMode { Headlines, Articles };

// What the program around a download shows of it.
class DownloadHost {
public:
    virtual ~DownloadHost() = default;

    // The status text; empty for the idle prompt.
    virtual void Status(std::string_view text) = 0;
    // The online clock runs while online.
    virtual void Online(bool online) = 0;
    // The download started, connected, disconnected or ended: command states change.
    virtual void StateChanged() = 0;
    // A headline that the panes may show was changed by a reply.
    virtual void HeadlineChanged(const HeadlineRecord& record) = 0;
    virtual void Ended(DownloadMode mode) = 0;
    // A message for the person at the screen.
    virtual void Tell(std::string_view text) = 0;
    // Lets the program's events run while requests are built.
    virtual void Pump() = 0;
};

// The host of a download without a window: it shows nothing, and the messages meant for the person at the screen go
// to standard error.
class QuietDownloadHost : public DownloadHost {
public:
    void Status(std::string_view) override {}
    void Online(bool) override {}
    void StateChanged() override {}
    void HeadlineChanged(const HeadlineRecord&) override {}
    void Ended(DownloadMode) override {}
    void Tell(std::string_view text) override;
    void Pump() override {}
};

// The connection library as a download uses it; a test may count or fail its calls.
class Connection {
public:
    virtual ~Connection() = default;
    [[nodiscard]] virtual bool StartSession(service::ServiceConnection::TextCallback text,
                                            service::ServiceConnection::EventCallback event) = 0;
    [[nodiscard]] virtual bool Connect() = 0;
    [[nodiscard]] virtual bool Converse() = 0;
    virtual void Disconnect(int result) = 0;
    virtual void EndSession() = 0;
    virtual void CancelConnect() = 0;
    [[nodiscard]] virtual bool TranslateSymbol(service::RequestRecord& record,
                                               const service::TranslationRequest& request) const = 0;
};

[[nodiscard]] std::unique_ptr<Connection> MakeServiceConnection();

// What a headline download asks for.
struct HeadlineSource {
    bool fromList = true;
    std::string list;                   // a user list, or empty for the whole master table
    std::string tickers;                // a ';'-separated list
    std::optional<CalendarDay> before;  // "Reload history" up to this day; nothing for today's headlines
};

inline constexpr std::string_view kNoRequestsText = "\rCommunications Complete. No Requests made\r";
inline constexpr std::string_view kNoArticlesText = "No articles were tagged for downloading.";

class NewsDownload {
public:
    using ConnectionFactory = std::function<std::unique_ptr<Connection>()>;

    // All must outlive the download.
    NewsDownload(HeadlineDatabase& headlines, DownloadLog& log, DownloadHost& host,
                 ConnectionFactory connections = MakeServiceConnection);
    ~NewsDownload();

    void SetPosting(ChartPosting posting) { posting_ = posting; }

    // Each returns when the download has ended. Calls while one runs are ignored.
    void DownloadHeadlines(const HeadlineSource& source);
    // The given headlines, or every tagged one of the store when there are none.
    void DownloadArticles(const std::vector<HeadlineRecord>& headlines = {});

    [[nodiscard]] bool IsRunning() const { return running_; }
    [[nodiscard]] DownloadMode Mode() const { return mode_; }

    // Where a Cancel would land, for the question the window asks first.
    enum class Stage { Idle, Building, Connecting, Connected, Between };
    [[nodiscard]] Stage CurrentStage() const;
    // Ends the download: a build stops, a connection or conversation gives up, and no attempt follows.
    void Cancel();
    [[nodiscard]] bool IsCancelled() const { return cancelled_; }

    [[nodiscard]] int RequestsBuilt() const { return built_; }
    [[nodiscard]] int RequestsAnswered() const { return answered_; }

private:
    void Run(const std::function<std::optional<int>()>& build);
    [[nodiscard]] bool OpenRequests();
    void CloseRequests();
    void Converse(Connection& connection, int attempts);
    void WriteSummary();
    [[nodiscard]] bool BuildPump();

    int OnEvent(service::Event event, platform::ByteSpan buffer);
    [[nodiscard]] std::optional<int> OnRequestEvent(int code, platform::ByteSpan buffer);
    int StoreHeadline(platform::ByteView reply);
    int StoreArticle(platform::ByteView reply);
    int MarkArticleUnavailable(platform::ByteView reply);
    int MarkSymbolUnknown(platform::ByteView reply);
    int HandOut(std::uint32_t mask, platform::ByteSpan buffer);
    // The headlines that a conversation that ended well delivered are answered now.
    void CommitAnswers();
    void Log(std::string_view text);

    HeadlineDatabase& headlines_;
    DownloadLog& log_;
    DownloadHost& host_;
    ConnectionFactory connections_;
    Connection* connection_ = nullptr;
    ChartPosting posting_ = ChartPosting::Articles;

    DownloadMode mode_ = DownloadMode::Headlines;
    HeadlineRequests headlineRequests_;
    ArticleRequests articleRequests_;
    std::set<std::string> replied_;  // service symbols with headlines in the running conversation

    bool running_ = false;
    bool building_ = false;
    bool connecting_ = false;
    bool connected_ = false;
    bool cancelled_ = false;
    bool stopRequests_ = false;  // the service asked for no more requests in this conversation
    bool reconnect_ = false;
    bool lastResult_ = false;
    int built_ = 0;
    int answered_ = 0;
};

}  // namespace tickvane::news
