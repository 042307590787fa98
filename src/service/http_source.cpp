/*
 * Fetches files over HTTP and makes Qt's asynchronous reply look like one blocking call. Fetch
 * starts a GET and runs a local event loop until the reply has finished, while the sink gets the
 * body in pieces. Code run by that loop may call Cancel, which sets a lasting flag and aborts the
 * reply, so that the loop ends and Fetch reports Cancelled. The sink sees only the body of a 200
 * answer, never an error page.
 */
#include "service/http_source.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tickvane::service {

namespace {

constexpr int kHttpNotFound = 404;
constexpr int kHttpGone = 410;
constexpr int kHttpOk = 200;

[[nodiscard]] std::string Text(const QString& text) {
    return text.toStdString();
}

// The address without any user or password that it may hold, for the log.
[[nodiscard]] std::string Shown(const QUrl& url) {
    return Text(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
}

}  // namespace

HttpSource::HttpSource(QUrl base, std::optional<WebLogin> login, int timeoutSeconds)
    : base_(std::move(base)),
      login_(std::move(login)),
      timeoutMilliseconds_(timeoutSeconds * 1000),
      network_(std::make_unique<QNetworkAccessManager>()) {
    // Credentials come only from the settings, never from a server's challenge.
    network_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

HttpSource::~HttpSource() {
    if (running_) running_->abort();
}

bool HttpSource::IsBaseOrigin(const QUrl& url) const {
    // The default ports are filled in, so an https address with port 443 written out equals one
    // without a port.
    return url.scheme() == base_.scheme() && url.host() == base_.host() &&
           url.port(url.scheme() == QStringLiteral("https") ? 443 : 80) ==
               base_.port(base_.scheme() == QStringLiteral("https") ? 443 : 80);
}

FetchResult HttpSource::Fetch(std::string_view address, const ChunkSink& sink) {
    if (cancelled_) return {FetchOutcome::Cancelled, "cancelled"};
    // An absolute address would replace the base when resolved, so the origin is tested on the
    // result, before a login is attached.
    const QUrl url = base_.resolved(
        QUrl::fromEncoded(QByteArray(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode));
    if (!url.isValid() || !IsBaseOrigin(url)) return {FetchOutcome::Failed, "not an address below the feed's"};

    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMilliseconds_);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (login_) {
        // The login goes out with the request itself, without waiting for a 401 answer.
        const QByteArray pair = QByteArray::fromStdString(login_->userId + ':' + login_->password);
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    QNetworkReply* reply = network_->get(request);
    running_ = reply;
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [this] { ++connections_; });

    bool stopped = false;
    bool accepted = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (stopped) return;
        if (!accepted) {
            accepted = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == kHttpOk;
            if (!accepted) return;
        }
        const QByteArray bytes = reply->readAll();
        if (!sink(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
            stopped = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its quit has come and gone, and exec would wait for good.
    if (!reply->isFinished()) loop.exec();
    running_ = nullptr;
    // Deletion waits until control is back in an event loop, so the reply can still be read below.
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order of these tests matters. A cancel, a stop by the sink and a timeout can all leave
    // OperationCanceledError, so the first two are ruled out by their flags before the error is
    // taken for a timeout.
    if (cancelled_) return {FetchOutcome::Cancelled, "cancelled"};
    if (stopped) return {FetchOutcome::Found, {}};
    if (status == kHttpNotFound || status == kHttpGone) return {FetchOutcome::Absent, "not found"};
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        return {FetchOutcome::Failed, Shown(url) + ": no answer in time"};
    }
    if (status != kHttpOk) {
        // Status 0 means that no HTTP answer came at all, as when the connection is refused.
        if (status == 0) return {FetchOutcome::Failed, Shown(url) + ": " + Text(reply->errorString())};
        return {FetchOutcome::Failed, Shown(url) + ": the server answered " + std::to_string(status)};
    }
    // A transfer that breaks off after a 200 fails, even though the sink may already hold part of
    // the file.
    if (reply->error() != QNetworkReply::NoError) {
        return {FetchOutcome::Failed, Shown(url) + ": " + Text(reply->errorString())};
    }
    if (!accepted) return {FetchOutcome::Found, {}};  // an empty file
    // Hands over what is still unread. The sink's answer no longer matters, as there is nothing
    // left to stop.
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty()) (void)sink(std::string_view(rest.constData(), static_cast<std::size_t>(rest.size())));
    return {FetchOutcome::Found, {}};
}

void HttpSource::Cancel() {
    cancelled_ = true;
    if (running_) running_->abort();
}

}  // namespace tickvane::service
