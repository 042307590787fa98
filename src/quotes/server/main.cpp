// tickcast: a quote server for realtime charts. It replays a CSV file of ticks at a chosen speed, or relays the tick
// lines that another program writes to its standard input.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "quotes/server/quote_server.h"
#include "quotes/server/tick_replay.h"
#include "quotes/service_setup.h"

namespace {

using tickvane::quotes::server::QuoteServer;
using tickvane::quotes::server::ReplaySchedule;

constexpr int kUsageError = 2;

std::optional<std::string> ReadWholeFile(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

void ReportRefused(const QString& file, const std::vector<int>& lines) {
    if (lines.empty()) return;
    std::fprintf(stderr, "tickcast: %s: %zu lines left out, the first being line %d\n", qPrintable(file), lines.size(),
                 lines.front());
}

// Plays the schedule on the event loop, waking when the next tick is due.
void StartReplay(QuoteServer& server, ReplaySchedule& schedule) {
    auto* clock = new QElapsedTimer;
    auto* timer = new QTimer(&server);
    timer->setSingleShot(true);
    clock->start();
    QObject::connect(timer, &QTimer::timeout, &server, [&server, &schedule, clock, timer] {
        for (const auto& tick : schedule.TakeDue(std::chrono::milliseconds(clock->elapsed())))
            server.Publish(tick.symbol, tick.tick);
        if (schedule.AtEnd()) {
            std::fprintf(stderr, "tickcast: the replay has ended; clients stay served\n");
            delete clock;
            return;
        }
        timer->start(static_cast<int>(std::max<long long>(0, schedule.NextDue().count() - clock->elapsed())));
    });
    timer->start(0);
}

// Standard input is read on a thread of its own, and every line handed to the event loop.
void StartRelay(QuoteServer& server) {
    std::thread([&server] {
        std::string line;
        long long number = 0;
        while (std::getline(std::cin, line)) {
            ++number;
            auto tick = tickvane::quotes::protocol::ParseTickCsv(line);
            if (!tick) {
                if (line.find_first_not_of(" \t\r") != std::string::npos)
                    std::fprintf(stderr, "tickcast: input line %lld is not a tick\n", number);
                continue;
            }
            QMetaObject::invokeMethod(&server, [&server, tick = std::move(*tick)] {
                if (!server.Publish(tick.symbol, tick.tick))
                    std::fprintf(stderr, "tickcast: a tick of %s was refused\n", tick.symbol.c_str());
            });
        }
        std::fprintf(stderr, "tickcast: the input has ended; clients stay served\n");
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tickcast"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKCAST_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves ticks to realtime charts. With FILE, replays its ticks (SYMBOL,YYYY-MM-DD,HH:MM:SS,price[,volume]);"
        " without it, or with -, relays tick lines of that form from standard input."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A CSV file of ticks, in time order."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The port to listen on; 0 takes a free one."),
                                  QStringLiteral("N"), QString::number(tickvane::quotes::kDefaultQuotePort));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("The address to listen on."),
                                     QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Replay this many times as fast as recorded; 0 sends all at once."),
                                   QStringLiteral("X"), QStringLiteral("1"));
    const QCommandLineOption symbols(QStringLiteral("symbols"),
                                     QStringLiteral("The symbols served: SYMBOL,description[,format[,attributes]]."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The name the server gives clients."),
                                  QStringLiteral("NAME"), QStringLiteral("tickcast"));
    parser.addOptions({port, address, speed, symbols, name});
    parser.process(application);

    bool portRead = false;
    const int portNumber = parser.value(port).toInt(&portRead);
    bool speedRead = false;
    const double factor = parser.value(speed).toDouble(&speedRead);
    if (!portRead || portNumber < 0 || portNumber > 65535 || !speedRead || factor < 0 ||
        parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "tickcast: a port from 0 to 65535, a speed of 0 or more and at most one FILE\n");
        return kUsageError;
    }
    const QString file = parser.positionalArguments().value(0, QStringLiteral("-"));
    const bool relay = file == QStringLiteral("-");

    QuoteServer server(parser.value(name).toStdString(), relay && !parser.isSet(symbols));
    if (parser.isSet(symbols)) {
        const auto text = ReadWholeFile(parser.value(symbols));
        if (!text) {
            std::fprintf(stderr, "tickcast: cannot read %s\n", qPrintable(parser.value(symbols)));
            return 1;
        }
        std::vector<int> refused;
        for (auto& [symbol, info] : tickvane::quotes::server::ParseSymbolList(*text, &refused))
            server.AddSymbol(symbol, std::move(info));
        ReportRefused(parser.value(symbols), refused);
    }

    std::optional<ReplaySchedule> schedule;
    if (!relay) {
        const auto text = ReadWholeFile(file);
        if (!text) {
            std::fprintf(stderr, "tickcast: cannot read %s\n", qPrintable(file));
            return 1;
        }
        std::vector<int> refused;
        auto ticks = tickvane::quotes::server::ReadTickCsv(*text, &refused);
        ReportRefused(file, refused);
        if (!parser.isSet(symbols))
            for (const auto& tick : ticks) server.AddSymbol(tick.symbol, {});
        schedule.emplace(std::move(ticks), factor);
    }

    if (!server.Listen(parser.value(address).toStdString(), portNumber)) {
        std::fprintf(stderr, "tickcast: cannot listen on %s port %d: %s\n", qPrintable(parser.value(address)),
                     portNumber, server.ErrorText().c_str());
        return 1;
    }
    // The port goes to standard output, so that whoever started us with port 0 can find it.
    std::printf("listening on %s port %d\n", qPrintable(parser.value(address)), server.Port());
    std::fflush(stdout);

    if (schedule)
        StartReplay(server, *schedule);
    else
        StartRelay(server);
    return QCoreApplication::exec();
}
