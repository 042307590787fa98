/*
 * Runs the client end of the quote connection. Socket state changes pass through OnSocketState,
 * while received bytes are cut into lines by OnReadyRead, parsed by Dispatch and given to the open
 * tickers of the symbol they name. An open socket counts as kGreeting until the server's Hello
 * makes it kConnected, and then the tickers are subscribed. The end of a connection goes through
 * OnLost, which resets what belonged to it before announcing kDown. The methods share status_,
 * received_ and a few flags without locks, so they must stay on one thread.
 */
#include "quotes/quote_service.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>

#include "platform/log.h"
#include "quotes/live_ticker.h"

namespace tickvane::quotes {

namespace {

// Never yields kConnected: an open socket is just kGreeting, and Dispatch sets kConnected when
// Hello arrives.
int StatusOf(QAbstractSocket::SocketState state) {
    switch (state) {
        case QAbstractSocket::HostLookupState:
            return QuoteService::kLookingUp;
        case QAbstractSocket::ConnectingState:
            return QuoteService::kConnecting;
        case QAbstractSocket::ConnectedState:
        case QAbstractSocket::BoundState:
            return QuoteService::kGreeting;
        case QAbstractSocket::ClosingState:
            return QuoteService::kClosing;
        case QAbstractSocket::UnconnectedState:
        case QAbstractSocket::ListeningState:
            break;
    }
    return QuoteService::kDown;
}

}  // namespace

QuoteService::QuoteService(std::optional<ServiceSetup> setup, QObject* parent)
    : QObject(parent), setup_(setup ? setup : ReadServiceSetup()), socket_(new QTcpSocket(this)) {
    connect(socket_, &QAbstractSocket::stateChanged, this, &QuoteService::OnSocketState);
    connect(socket_, &QIODevice::readyRead, this, &QuoteService::OnReadyRead);
}

QuoteService::~QuoteService() {
    // Cut the signals first, or the abort in Disconnect would call back into an object that is
    // being destroyed.
    socket_->disconnect(this);
    Disconnect(true);
    // The list borrows its tickers, so they are marked closed here and not deleted.
    for (LiveTicker* ticker : tickers_) ticker->open_ = false;
}

bool QuoteService::Connect(bool wait) {
    if (IsConnected()) return true;
    if (!setup_ || CheckServiceSetup(*setup_)) return false;
    // A call made while an attempt is under way starts no second one; with `wait` it waits for the
    // first.
    if (status_ == kDown) {
        reconnectAsked_ = false;
        socket_->connectToHost(QString::fromStdString(setup_->host), static_cast<quint16>(setup_->port));
    }
    if (!wait) return IsConnected();

    QEventLoop loop;
    QTimer patience;
    patience.setSingleShot(true);
    connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
    // kGreeting does not end the wait, so a server that accepts the connection but stays silent
    // runs into the timer.
    const auto settled = connect(this, &QuoteService::connectionStatusChanged, &loop, [&loop](int status) {
        if (status == kConnected || status == kDown) loop.quit();
    });
    // An attempt that has already failed gave its signal before `settled` was connected; waiting
    // for it would last the whole time-out.
    if (status_ != kDown) {
        patience.start(setup_->connectSeconds * 1000);
        // The socket must be served while we wait, but no command may start meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    disconnect(settled);
    if (!IsConnected()) {
        // abort reports the state change before it returns, so OnLost runs while the flag is set
        // and raises no error. The old value is put back in case the flag was already set.
        const bool quiet = std::exchange(disconnecting_, true);
        socket_->abort();
        disconnecting_ = quiet;
        platform::LogStringMessage("The quote service at %s:%d did not answer", setup_->host, setup_->port);
    }
    return IsConnected();
}

void QuoteService::Disconnect(bool atExit) {
    // RaiseError looks at errorProc_ when its queued call runs, so clearing it here also silences
    // errors that are still queued.
    if (atExit) {
        errorProc_ = nullptr;
        errorContext_ = nullptr;
    }
    if (socket_->state() == QAbstractSocket::UnconnectedState && status_ == kDown) return;
    disconnecting_ = true;
    // Drops unsent data and closes at once; OnLost runs inside this call, between the two changes
    // of the flag.
    socket_->abort();
    disconnecting_ = false;
}

std::optional<std::string> QuoteService::ServerName() const {
    if (!IsConnected()) return std::nullopt;
    return serverName_;
}

void QuoteService::SetErrorNotifyProc(ErrorNotifyProc proc, void* context) {
    errorProc_ = std::move(proc);
    errorContext_ = context;
}

void QuoteService::Register(LiveTicker* ticker) {
    tickers_.push_back(ticker);
}

void QuoteService::Unregister(LiveTicker* ticker) {
    std::erase(tickers_, ticker);
}

// True means that the socket took the whole line for sending, not that the server has received it.
bool QuoteService::Send(protocol::Request request, std::string_view symbol) {
    if (!IsConnected()) return false;
    const std::string line = protocol::FormatClientLine({request, std::string(symbol)});
    return socket_->write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size());
}

bool QuoteService::HasOtherTicker(const LiveTicker* ticker, std::string_view symbol) const {
    return std::any_of(tickers_.begin(), tickers_.end(), [&](const LiveTicker* other) {
        return other != ticker && other->IsOpen() && other->Symbol() == symbol;
    });
}

// status_ changes before the signal, so slots that ask for the status see the new one. Repeating a
// status emits nothing.
void QuoteService::SetStatus(int status) {
    if (status_ == status) return;
    status_ = status;
    emit connectionStatusChanged(status);
}

void QuoteService::OnSocketState(QAbstractSocket::SocketState state) {
    const int status = StatusOf(state);
    // OnLost sets kDown itself, after clearing the old connection's data.
    if (status == kDown) {
        OnLost();
        return;
    }
    // The greeting has been read when the socket reports itself connected again.
    if (status_ != kConnected || status == kClosing) SetStatus(status);
}

// An attempt that fails before the greeting raises no error, because greeted_ is still false.
// Taking the flag with exchange limits a greeted connection to one kConnectionLost.
void QuoteService::OnLost() {
    const bool wasConnected = std::exchange(greeted_, false);
    received_.clear();
    discardingLine_ = false;
    serverName_.clear();
    SetStatus(kDown);
    if (wasConnected && !disconnecting_ && !reconnectAsked_) RaiseError(kConnectionLost);
}

// Data arrives in pieces of any size. With "AB\nCD" in the buffer, "AB" is dispatched, start
// becomes 3, and "CD" stays for the next read to complete.
void QuoteService::OnReadyRead() {
    received_ += socket_->readAll().toStdString();
    std::size_t start = 0;
    for (auto end = received_.find('\n'); end != std::string::npos; end = received_.find('\n', start)) {
        const std::string_view line(received_.data() + start, end - start);
        start = end + 1;
        // This is the tail of a line whose beginning was dropped; skipping it clears the flag, so
        // the next line is handled normally.
        if (std::exchange(discardingLine_, false)) continue;
        Dispatch(line);
        // The buffer still held this line and its newline, so finding it empty means OnLost
        // cleared it; `start` no longer fits.
        if (received_.empty()) return;  // the connection ended while the line was handled
    }
    received_.erase(0, start);
    // Finished lines are already erased, so this measures the unfinished rest alone.
    if (received_.size() > protocol::kMaxLineLength) {
        // A line that long is not ours: drop it up to its end.
        received_.clear();
        discardingLine_ = true;
        ++refusedLines_;
    }
}

void QuoteService::Dispatch(std::string_view line) {
    const auto message = protocol::ParseServerLine(line);
    if (!message) {
        ++refusedLines_;
        return;
    }
    // The order matters: the name is set before slots hear kConnected, and the status before
    // SubscribeAll, because Send refuses while not connected.
    if (const auto* hello = std::get_if<protocol::Hello>(&*message)) {
        serverName_ = hello->server;
        greeted_ = true;
        SetStatus(kConnected);
        SubscribeAll();
        return;
    }
    if (std::holds_alternative<protocol::Reconnect>(*message)) {
        // The socket is left open here. The flag keeps OnLost from adding kConnectionLost to the
        // kReconnect already raised.
        reconnectAsked_ = true;
        RaiseError(kReconnect);
        return;
    }

    // Symbols are compared in their normal spelling. The loop walks tickers_ itself, so `take`
    // must not register or unregister a ticker.
    const auto forEachTicker = [this](const std::string& symbol, const auto& take) {
        const std::string normal = protocol::NormalSymbol(symbol);
        for (LiveTicker* ticker : tickers_)
            if (ticker->IsOpen() && ticker->Symbol() == normal) take(*ticker);
    };
    // Hello and Reconnect have returned above; a message kind without a branch here is silently
    // ignored.
    std::visit(
        [&](const auto& m) {
            using Kind = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<Kind, protocol::TickLine>) {
                forEachTicker(m.symbol, [&](LiveTicker& t) { t.TakeTick(m.tick); });
            } else if constexpr (std::is_same_v<Kind, protocol::HistoryBar>) {
                forEachTicker(m.symbol, [&](LiveTicker& t) { t.TakeHistoryBar(m.bar); });
            } else if constexpr (std::is_same_v<Kind, protocol::HistoryEnd>) {
                forEachTicker(m.symbol, [](LiveTicker& t) { t.TakeHistoryEnd(); });
            } else if constexpr (std::is_same_v<Kind, protocol::Info>) {
                forEachTicker(m.symbol, [&](LiveTicker& t) { t.TakeInfo(m.priceFormat, m.attributes, m.description); });
            } else if constexpr (std::is_same_v<Kind, protocol::NoSuchSymbol>) {
                forEachTicker(m.symbol, [](LiveTicker& t) { t.TakeNoSuchSymbol(); });
            }
        },
        *message);
}

// Queued, so the callback never runs inside the method that raised the error. It uses the callback
// set at the time of the call, and Qt drops the call if the service is destroyed first.
void QuoteService::RaiseError(int code) {
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            if (errorProc_) errorProc_(code, errorContext_);
        },
        Qt::QueuedConnection);
}

// Sends one request per symbol, since Dispatch passes the answer to every open ticker of it.
// Tickers on A, A and B get three Subscribed calls but cause two requests.
void QuoteService::SubscribeAll() {
    std::vector<std::string> sent;
    for (LiveTicker* ticker : tickers_) {
        if (!ticker->IsOpen() || ticker->Status() == 0) continue;
        // A reconnection resends every history, which replaces the bars that were there.
        ticker->Subscribed();
        if (std::find(sent.begin(), sent.end(), ticker->Symbol()) != sent.end()) continue;
        sent.push_back(ticker->Symbol());
        Send(protocol::Request::Subscribe, ticker->Symbol());
    }
}

}  // namespace tickvane::quotes
