#pragma once

#include <QObject>
#include <QTcpServer>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/bars/live_bars.h"
#include "quotes/bars/protocol.h"

class QTcpSocket;

// The quote service's server side: it keeps the minutes of every symbol it has ticks of, answers subscriptions with a
// symbol's history and sends each tick on to the clients that subscribed to it.
namespace tickvane::quotes::server {

struct SymbolInfo {
    std::string description;
    char priceFormat = 'D';
    int attributes = 0x4F;  // a stock: open, high, low, close and volume
};

class QuoteServer : public QObject {
    Q_OBJECT

public:
    // With `acceptAnySymbol`, a symbol that no tick named yet is known, with an empty history; otherwise only those
    // that were added or have ticks.
    explicit QuoteServer(std::string name, bool acceptAnySymbol, QObject* parent = nullptr);
    ~QuoteServer() override;

    // Port 0 takes a free one. False, with the reason in ErrorText, when the address cannot be listened on.
    bool Listen(const std::string& address, int port);
    [[nodiscard]] int Port() const;
    [[nodiscard]] std::string ErrorText() const;

    void AddSymbol(std::string_view symbol, SymbolInfo info);
    // Stores the tick and sends it to the symbol's subscribers. False when the tick or its symbol is not taken.
    bool Publish(std::string_view symbol, const Tick& tick);

    [[nodiscard]] int ClientCount() const { return static_cast<int>(clients_.size()); }

private:
    struct Symbol {
        SymbolInfo info;
        MinuteBars minutes;
    };
    struct Client {
        std::string received;
        std::set<std::string> symbols;
    };

    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    void Handle(QTcpSocket* socket, Client& client, const protocol::ClientMessage& message);
    void SendHistory(QTcpSocket* socket, const std::string& symbol, const Symbol& entry);
    Symbol* Find(const std::string& normal);

    std::string name_;
    bool acceptAnySymbol_;
    QTcpServer listener_;
    std::map<std::string, Symbol> symbols_;
    std::map<QTcpSocket*, Client> clients_;
};

// "SYMBOL,description[,format[,attributes]]" lines, for the symbols a server knows. Bad lines are left out; their
// numbers (from 1) are returned in `refused`.
[[nodiscard]] std::vector<std::pair<std::string, SymbolInfo>> ParseSymbolList(std::string_view text,
                                                                              std::vector<int>* refused);

}  // namespace tickvane::quotes::server
