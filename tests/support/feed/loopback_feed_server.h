#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/home.h"

namespace tickvane::test {

// A certificate for the loopback address, signed by its own key, made afresh for each test.
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};
[[nodiscard]] TlsIdentity MakeLoopbackIdentity();

// Serves the files of a folder over HTTP/1.1 on the loopback address, keeping connections alive, and fails on
// request: once with 500, once cut in the middle of the body, slowly, or without the right login. With an identity
// it speaks HTTPS.
class LoopbackFeedServer : public QObject {
public:
    explicit LoopbackFeedServer(platform::Path folder, std::optional<TlsIdentity> tls = std::nullopt);

    [[nodiscard]] std::string BaseUrl() const;  // "http://127.0.0.1:<port>/" or "https://..."

    void FailOnce(const std::string& path) { failOnce_.insert(path); }
    void CutOnce(const std::string& path) { cutOnce_.insert(path); }
    // Answers each request only after this wait, while the event loop runs.
    void DelayEach(int milliseconds) { delay_ = milliseconds; }
    void RequireLogin(const std::string& user, const std::string& password);
    // Called with each request's path before it is answered.
    std::function<void(const std::string&)> onRequest;

    [[nodiscard]] int Connections() const { return connections_; }
    [[nodiscard]] const std::vector<std::string>& Paths() const { return paths_; }
    [[nodiscard]] const std::vector<std::string>& Authorizations() const { return authorizations_; }

private:
    void Serve(QTcpSocket* socket);
    // False once it closed the connection.
    bool Answer(QTcpSocket* socket, const std::string& path, const QByteArray& authorization);

    platform::Path folder_;
    std::set<std::string> failOnce_;
    std::set<std::string> cutOnce_;
    std::map<QTcpSocket*, QByteArray> pending_;
    std::string login_;
    int delay_ = 0;
    int connections_ = 0;
    std::vector<std::string> paths_;
    std::vector<std::string> authorizations_;
    bool tls_ = false;
    std::unique_ptr<QTcpServer> server_;  // last, so that its sockets go before what their slots use
};

}  // namespace tickvane::test
