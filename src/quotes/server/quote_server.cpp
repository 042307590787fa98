/*
 * Serves ticks and minute histories to chart clients over TCP. Publish stores a tick and passes it
 * to subscribers; in the other direction, OnReadyRead cuts a client's bytes into lines and Handle
 * answers them. Both sides meet in symbols_ and in each client's symbol set, which are keyed by
 * the normal spelling. There are no locks, so calls belong on the server's thread; a reader on
 * another thread has to hand its ticks over through the event loop.
 */
#include "quotes/server/quote_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <charconv>

namespace tickvane::quotes::server {

namespace {

void Write(QTcpSocket* socket, const protocol::ServerMessage& message) {
    const std::string line = protocol::FormatServerLine(message);
    socket->write(line.data(), static_cast<qint64>(line.size()));
}

// Reads decimal, or hexadecimal after 0x: "79" and "0x4F" both give 79.
std::optional<int> ParseAttributes(std::string_view text) {
    int value = 0;
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    // from_chars does not accept the prefix itself.
    if (hex) text.remove_prefix(2);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    // The whole text must be used up: "79x" stops before its end, "0x" leaves no digits, and a
    // number too large for int sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

QuoteServer::QuoteServer(std::string name, bool acceptAnySymbol, QObject* parent)
    : QObject(parent), name_(std::move(name)), acceptAnySymbol_(acceptAnySymbol) {
    connect(&listener_, &QTcpServer::newConnection, this, &QuoteServer::OnNewConnection);
}

QuoteServer::~QuoteServer() {
    // The sockets are children of listener_, which is destroyed after clients_. Without this,
    // their disconnected signal could still reach the handler that erases from clients_.
    for (auto& [socket, client] : clients_) socket->disconnect(this);
}

bool QuoteServer::Listen(const std::string& address, int port) {
    QHostAddress host;
    if (!host.setAddress(QString::fromStdString(address))) return false;
    return listener_.listen(host, static_cast<quint16>(port));
}

int QuoteServer::Port() const {
    return listener_.serverPort();
}

std::string QuoteServer::ErrorText() const {
    return listener_.errorString().toStdString();
}

void QuoteServer::AddSymbol(std::string_view symbol, SymbolInfo info) {
    if (!protocol::IsValidSymbol(symbol)) return;
    if (info.description.empty()) info.description = std::string(symbol);
    // Adding a known symbol again replaces its info but keeps its minutes.
    symbols_[protocol::NormalSymbol(symbol)].info = std::move(info);
}

bool QuoteServer::Publish(std::string_view symbol, const Tick& tick) {
    if (!protocol::IsValidSymbol(symbol)) return false;
    const std::string normal = protocol::NormalSymbol(symbol);
    Symbol* entry = Find(normal);
    if (!entry) return false;
    // A tick that the bars refuse is not sent either, so subscribers see no tick that the history
    // lacks.
    if (!entry->minutes.AddTick(tick)) return false;
    static_cast<void>(entry->minutes.TakeChangedFrom());
    // Carries the normal spelling, whichever one the caller used, to match the clients' sets.
    const protocol::ServerMessage line = protocol::TickLine{normal, tick};
    for (auto& [socket, client] : clients_)
        if (client.symbols.contains(normal)) Write(socket, line);
    return true;
}

// Expects the normal spelling. When any symbol is accepted, a lookup creates the missing entry and
// so never returns null. Map entries do not move, so the pointer survives later insertions.
QuoteServer::Symbol* QuoteServer::Find(const std::string& normal) {
    const auto found = symbols_.find(normal);
    if (found != symbols_.end()) return &found->second;
    if (!acceptAnySymbol_) return nullptr;
    Symbol& added = symbols_[normal];
    added.info.description = normal;
    return &added;
}

void QuoteServer::OnNewConnection() {
    // One signal may stand for several waiting connections, so take them until none is left.
    while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        clients_[socket] = Client{};
        connect(socket, &QIODevice::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // The socket is still emitting this signal, so it must not be deleted directly here.
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            clients_.erase(socket);
            socket->deleteLater();
        });
        // The greeting has to come first: QuoteService sends no request before it has read it.
        Write(socket, protocol::Hello{name_});
    }
}

void QuoteServer::OnReadyRead(QTcpSocket* socket) {
    const auto found = clients_.find(socket);
    if (found == clients_.end()) return;
    // Refers into clients_. The abort at the end runs the disconnected handler, which erases this
    // entry, so nothing may use `client` after it.
    Client& client = found->second;
    client.received += socket->readAll().toStdString();
    std::size_t start = 0;
    for (auto end = client.received.find('\n'); end != std::string::npos; end = client.received.find('\n', start)) {
        const auto message = protocol::ParseClientLine(std::string_view(client.received).substr(start, end - start));
        start = end + 1;
        // Lines that cannot be parsed get no answer, and the connection goes on.
        if (message) Handle(socket, client, *message);
    }
    client.received.erase(0, start);
    // A client that sends lines this long is not one of ours.
    if (client.received.size() > protocol::kMaxLineLength) socket->abort();
}

void QuoteServer::Handle(QTcpSocket* socket, Client& client, const protocol::ClientMessage& message) {
    const std::string normal = protocol::NormalSymbol(message.symbol);
    // Handled before Find, so that unsubscribing neither creates an entry nor gets an answer.
    if (message.request == protocol::Request::Unsubscribe) {
        client.symbols.erase(normal);
        return;
    }
    const Symbol* entry = Find(normal);
    if (!entry) {
        Write(socket, protocol::NoSuchSymbol{normal});
        return;
    }
    // A new subscriber gets Info, then the history, then live ticks. No Publish can run between
    // the insert and SendHistory, so no tick is missed or sent twice. Other requests that reach
    // this point get the history alone.
    if (message.request == protocol::Request::Subscribe) {
        client.symbols.insert(normal);
        Write(socket, protocol::Info{normal, entry->info.priceFormat, entry->info.attributes, entry->info.description});
    }
    SendHistory(socket, normal, *entry);
}

void QuoteServer::SendHistory(QTcpSocket* socket, const std::string& symbol, const Symbol& entry) {
    // One write, so that no tick comes between the bars and their end.
    std::string block;
    for (const MinuteBar& bar : entry.minutes.Bars())
        block += protocol::FormatServerLine(protocol::HistoryBar{symbol, bar});
    // Sent even when there are no bars, so the client learns that the history is complete.
    block += protocol::FormatServerLine(protocol::HistoryEnd{symbol});
    socket->write(block.data(), static_cast<qint64>(block.size()));
}

std::vector<std::pair<std::string, SymbolInfo>> ParseSymbolList(std::string_view text, std::vector<int>* refused) {
    std::vector<std::pair<std::string, SymbolInfo>> symbols;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves the text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines are skipped, so refused numbers match the lines of the file.
        ++number;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::vector<std::string_view> fields;
        // For "A,b,D" the loop stores "A" and "b", and the rest, "D", is added after it. There is
        // no quoting, so a description cannot contain a comma.
        for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos; line = line.substr(comma + 1))
            fields.push_back(line.substr(0, comma));
        fields.push_back(line);
        SymbolInfo info;
        bool good = fields.size() >= 2 && fields.size() <= 4 && protocol::IsValidSymbol(fields[0]) &&
                    fields[1].find('\n') == std::string_view::npos;
        if (good) info.description = std::string(fields[1]);
        if (good && fields.size() >= 3) {
            // An empty field is refused too: "A,b," has three fields, the last of size 0.
            good = fields[2].size() == 1 && protocol::IsPriceFormat(fields[2][0]);
            if (good) info.priceFormat = fields[2][0];
        }
        if (good && fields.size() == 4) {
            const auto attributes = ParseAttributes(fields[3]);
            good = attributes.has_value();
            if (good) info.attributes = *attributes;
        }
        if (good)
            symbols.emplace_back(std::string(fields[0]), std::move(info));
        else if (refused)
            refused->push_back(number);
    }
    return symbols;
}

}  // namespace tickvane::quotes::server
