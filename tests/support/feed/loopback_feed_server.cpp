#include "support/feed/loopback_feed_server.h"

#include <QHostAddress>
#include <QTimer>

#include "support/test_home.h"

namespace tickvane::test {

LoopbackFeedServer::LoopbackFeedServer(platform::Path folder) : folder_(std::move(folder)) {
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on the loopback address");
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections_;
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                pending_.erase(socket);
                socket->deleteLater();
            });
        }
    });
}

std::string LoopbackFeedServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/";
}

void LoopbackFeedServer::RequireLogin(const std::string& user, const std::string& password) {
    login_ = "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
}

void LoopbackFeedServer::Serve(QTcpSocket* socket) {
    QByteArray buffer = pending_[socket] + socket->readAll();
    pending_.erase(socket);
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
        QByteArray authorization;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("authorization:")) authorization = line.mid(14).trimmed();
        }
        const std::string path = requestLine.size() > 1 ? requestLine[1].toStdString() : "/";
        paths_.push_back(path);
        authorizations_.push_back(authorization.toStdString());
        if (onRequest) onRequest(path);
        if (delay_ > 0) {
            QTimer::singleShot(delay_, socket,
                               [this, socket, path, authorization] { (void)Answer(socket, path, authorization); });
        } else if (!Answer(socket, path, authorization)) {
            return;  // closed
        }
    }
    pending_[socket] = buffer;
}

bool LoopbackFeedServer::Answer(QTcpSocket* socket, const std::string& path, const QByteArray& authorization) {
    const auto reply = [socket](int status, const QByteArray& body, qsizetype declared) {
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(status) +
                                " X\r\nContent-Length: " + QByteArray::number(declared) +
                                "\r\nConnection: keep-alive\r\n\r\n";
        socket->write(head + body);
        socket->flush();
        return true;
    };
    if (!login_.empty() && authorization.toStdString() != login_) return reply(401, "login", 5);
    if (failOnce_.erase(path) > 0) return reply(500, "fault", 5);
    // The path is percent-encoded; the files bear the decoded names.
    const std::string name = QByteArray::fromPercentEncoding(QByteArray::fromStdString(path.substr(1))).toStdString();
    if (name.find("..") != std::string::npos) return reply(404, "", 0);
    const platform::Path file = folder_ / name;
    if (!std::filesystem::is_regular_file(file)) return reply(404, "", 0);
    const QByteArray body = QByteArray::fromStdString(ReadFile(file));
    if (cutOnce_.erase(path) > 0) {
        reply(200, body.left(body.size() / 2), body.size());
        socket->disconnectFromHost();
        return false;
    }
    return reply(200, body, body.size());
}

}  // namespace tickvane::test
