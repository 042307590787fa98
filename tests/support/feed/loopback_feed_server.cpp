/*
 * Serves the files of a folder over HTTP or HTTPS on the loopback address, with faults a test can
 * ask for. Serve cuts the incoming bytes into requests, records each one and passes it to Answer,
 * at once or after a delay. Bytes of an unfinished request wait in `pending_` under their socket
 * until more arrive. Everything is driven by Qt signals, so an event loop has to run for requests
 * to be answered.
 */
#include "support/feed/loopback_feed_server.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "support/test_home.h"

namespace tickvane::test {

namespace {

// Frees an OpenSSL object at the end of its scope, including when a later step throws. A null
// pointer is refused on construction, so `value` can be used without a check.
template <typename T, void (*Free)(T*)>
struct Owned {
    explicit Owned(T* value) : value(value) {
        if (value == nullptr) throw std::runtime_error("OpenSSL could not make a test certificate");
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Free(value); }
    T* value;
};

// BIO_free returns an int, whereas Owned needs a function returning void.
void FreeBio(BIO* bio) {
    BIO_free(bio);
}

// Runs `write` on a memory buffer and returns what it wrote. The buffer still owns `data`, so the
// returned array copies the bytes before `bio` is freed.
QByteArray Pem(const std::function<int(BIO*)>& write) {
    const Owned<BIO, FreeBio> bio(BIO_new(BIO_s_mem()));
    if (write(bio.value) != 1) throw std::runtime_error("OpenSSL could not write a test certificate");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.value, &data);
    return {data, static_cast<qsizetype>(size)};
}

}  // namespace

// Makes a fresh key and a certificate signed with that same key, so a client accepts it only if
// told to trust it.
TlsIdentity MakeLoopbackIdentity() {
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    const Owned<X509, X509_free> certificate(X509_new());
    X509* x509 = certificate.value;
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // Validity begins an hour in the past, so a small clock difference does no harm, and ends a
    // day from now.
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
    X509_set_pubkey(x509, key.value);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(x509, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    // Clients that connect by IP address compare it with this entry.
    const Owned<X509_EXTENSION, X509_EXTENSION_free> address(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1"));
    // Adds a copy, so `address` still frees its own extension.
    X509_add_ext(x509, address.value, -1);
    // Signing comes last because the signature covers all the fields set above.
    if (X509_sign(x509, key.value, EVP_sha256()) == 0) throw std::runtime_error("OpenSSL could not sign");
    return {QSslCertificate(Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, x509); })),
            QSslKey(Pem([&](BIO* bio) {
                        return PEM_write_bio_PrivateKey(bio, key.value, nullptr, nullptr, 0, nullptr, nullptr);
                    }),
                    QSsl::Ec)};
}

LoopbackFeedServer::LoopbackFeedServer(platform::Path folder, std::optional<TlsIdentity> tls)
    : folder_(std::move(folder)), tls_(tls.has_value()) {
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(tls->certificate);
        configuration.setPrivateKey(tls->key);
        server->setSslConfiguration(configuration);
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    // Port 0 lets the system pick a free one, so servers can run side by side; BaseUrl reports the
    // port chosen.
    if (!server_->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on the loopback address");
    // With TLS, this signal comes once a connection is encrypted and ready to be read.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            ++connections_;
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // A later socket could get the same address, so its entry must not find old bytes
                // here.
                pending_.erase(socket);
                // Deletion is deferred because the socket is still emitting this signal.
                socket->deleteLater();
            });
        }
    });
}

std::string LoopbackFeedServer::BaseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(server_->serverPort()) + "/";
}

void LoopbackFeedServer::RequireLogin(const std::string& user, const std::string& password) {
    // Holds the complete header value to compare with: user a and password b become "Basic YTpi".
    login_ = "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
}

void LoopbackFeedServer::Serve(QTcpSocket* socket) {
    // A request may arrive in pieces, or several in one read, so earlier leftovers go in front of
    // the new bytes.
    QByteArray buffer = pending_[socket] + socket->readAll();
    pending_.erase(socket);
    // A blank line ends a request. Whatever follows it is taken as the start of the next one, so
    // requests are expected to have no body.
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
        QByteArray authorization;
        for (const QByteArray& line : lines) {
            // Only the comparison uses lower case, since the base64 value is case-sensitive; 14 is
            // the length of "authorization:".
            if (line.toLower().startsWith("authorization:")) authorization = line.mid(14).trimmed();
        }
        const std::string path = requestLine.size() > 1 ? requestLine[1].toStdString() : "/";
        paths_.push_back(path);
        authorizations_.push_back(authorization.toStdString());
        // Called after the request is recorded and before it is answered, so a test can still
        // change the files or faults for it.
        if (onRequest) onRequest(path);
        if (delay_ > 0) {
            // With the socket as context, the timer's call is dropped if the socket is deleted
            // first.
            QTimer::singleShot(delay_, socket,
                               [this, socket, path, authorization] { (void)Answer(socket, path, authorization); });
        } else if (!Answer(socket, path, authorization)) {
            // Returning here leaves no `pending_` entry behind for a socket that is closing.
            return;  // closed
        }
    }
    pending_[socket] = buffer;
}

// Returns false only when it has closed the connection. Login is checked before the faults, so a
// refused request does not use up a fault set for its path.
bool LoopbackFeedServer::Answer(QTcpSocket* socket, const std::string& path, const QByteArray& authorization) {
    // The declared length is separate from the body, so that a cut answer can promise more than it
    // sends.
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
    // Erasing the path makes the fault happen once, so a retry gets the whole file. For a 10-byte
    // file the header says 10, 5 bytes follow and the connection closes.
    if (cutOnce_.erase(path) > 0) {
        reply(200, body.left(body.size() / 2), body.size());
        socket->disconnectFromHost();
        return false;
    }
    return reply(200, body, body.size());
}

}  // namespace tickvane::test
