#pragma once

#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>

#include "service/feed_source.h"

namespace tickvane::service {

struct WebLogin {
    std::string userId;
    std::string password;
};

// The files below a web address, fetched one after another over one kept-alive connection. While a fetch waits it
// runs the event loop, so that windows stay live and a Cancel from them arrives.
class HttpSource final : public FeedSource {
public:
    // `base` ends in '/'. A login is sent, as HTTP Basic, only to the base's host and port; the caller has checked
    // that the base is https or the loopback address. `timeoutSeconds` is the longest wait for the next bytes.
    HttpSource(QUrl base, std::optional<WebLogin> login, int timeoutSeconds);
    ~HttpSource() override;

    [[nodiscard]] FetchResult Fetch(std::string_view address, const ChunkSink& sink) override;
    void Cancel() override;
    [[nodiscard]] int ConnectionCount() const override { return connections_; }

private:
    [[nodiscard]] bool IsBaseOrigin(const QUrl& url) const;

    QUrl base_;
    std::optional<WebLogin> login_;
    int timeoutMilliseconds_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> running_;
    bool cancelled_ = false;
    int connections_ = 0;
};

}  // namespace tickvane::service
