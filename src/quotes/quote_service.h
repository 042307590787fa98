#pragma once

#include <QObject>
#include <QTcpSocket>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/bars/protocol.h"
#include "quotes/service_setup.h"

namespace tickvane::quotes {

class LiveTicker;

// The connection to the realtime quote service, one for a program. It lives on the window thread, as do the live
// tickers that it feeds; nothing here blocks but Connect, which runs a local event loop without user input.
class QuoteService : public QObject {
    Q_OBJECT

public:
    // RTGetConnectionStatus's values.
    enum Status : int {
        kDown = 0,
        kClosing = 1,
        kLookingUp = 3,
        kConnecting = 4,
        kGreeting = 5,  // the socket is open, the server has not yet named itself
        kConnected = 6,
    };

    // Codes passed to the error callback.
    static constexpr int kConnectionLost = 1001;  // the user should be asked whether to connect again
    static constexpr int kReconnect = 1003;       // the server asks to be connected again; do it without asking

    using ErrorNotifyProc = std::function<void(int code, void* context)>;

    // Without a setup, the one in quotes.ini is used; tests pass their own.
    explicit QuoteService(std::optional<ServiceSetup> setup = std::nullopt, QObject* parent = nullptr);
    ~QuoteService() override;

    // True when the service was never set up, so that the setup dialog should be shown first.
    [[nodiscard]] bool ShouldRunSetup() const { return !setup_; }
    [[nodiscard]] std::optional<ServiceSetup> Setup() const { return setup_; }
    // Takes a setup that a dialog has saved; it is used from the next connection on.
    void SetSetup(const ServiceSetup& setup) { setup_ = setup; }

    // Connects if not connected. With `wait`, returns once the server has greeted us, refused us or not answered
    // within the setup's time-out; without it, returns at once. Every live ticker is subscribed again on success.
    bool Connect(bool wait);
    [[nodiscard]] bool IsConnected() const { return status_ == kConnected; }

    // Ends the connection without raising an error. Live tickers keep their bars and are subscribed again by the next
    // Connect. `atExit` also forgets the error callback; safe when never connected.
    void Disconnect(bool atExit);

    // The name the server gave, at most 32 characters; none unless connected.
    [[nodiscard]] std::optional<std::string> ServerName() const;
    [[nodiscard]] int ConnectionStatus() const { return status_; }

    // Called, from the event loop and never inside another call here, when the connection is lost or the server asks
    // to be reconnected. Our own Disconnect raises neither.
    void SetErrorNotifyProc(ErrorNotifyProc proc, void* context);

    // Lines received that could not be read, for the log and for tests.
    [[nodiscard]] int RefusedLines() const { return refusedLines_; }

signals:
    void connectionStatusChanged(int status);

private:
    friend class LiveTicker;

    void Register(LiveTicker* ticker);
    void Unregister(LiveTicker* ticker);
    // False when not connected; the ticker is then subscribed on the next connection.
    bool Send(protocol::Request request, std::string_view symbol);
    [[nodiscard]] bool HasOtherTicker(const LiveTicker* ticker, std::string_view symbol) const;

    void SetStatus(int status);
    void OnSocketState(QAbstractSocket::SocketState state);
    void OnReadyRead();
    void OnLost();
    void Dispatch(std::string_view line);
    void RaiseError(int code);
    void SubscribeAll();

    std::optional<ServiceSetup> setup_;
    QTcpSocket* socket_;
    int status_ = kDown;
    std::string serverName_;
    std::string received_;
    bool greeted_ = false;  // since the socket last opened
    bool disconnecting_ = false;
    bool discardingLine_ = false;
    bool reconnectAsked_ = false;
    int refusedLines_ = 0;
    ErrorNotifyProc errorProc_;
    void* errorContext_ = nullptr;
    std::vector<LiveTicker*> tickers_;
};

}  // namespace tickvane::quotes
