// tickcast: a quote server for realtime charts. It replays a CSV file of ticks at a chosen speed, or relays the tick
// lines that another program writes to its standard input.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <optional>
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

// What the command line asks for.
struct Options {
    QString address;
    int port = 0;
    double speed = 1;
    QString file;                    // "-" to relay standard input
    std::optional<QString> symbols;  // none when the symbols come from the ticks
    std::string serverName;

    [[nodiscard]] bool Relays() const { return file == QStringLiteral("-"); }
};

// Ends the program on --help and --version; nothing, and said, when an option's value is out of its range.
std::optional<Options> ParseOptions(const QCoreApplication& application) {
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

    Options options;
    bool portRead = false;
    options.port = parser.value(port).toInt(&portRead);
    bool speedRead = false;
    options.speed = parser.value(speed).toDouble(&speedRead);
    if (!portRead || options.port < 0 || options.port > 65535 || !speedRead || options.speed < 0 ||
        parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "tickcast: a port from 0 to 65535, a speed of 0 or more and at most one FILE\n");
        return std::nullopt;
    }
    options.address = parser.value(address);
    options.file = parser.positionalArguments().value(0, QStringLiteral("-"));
    if (parser.isSet(symbols)) options.symbols = parser.value(symbols);
    options.serverName = parser.value(name).toStdString();
    return options;
}

// False, and said, when the file cannot be read; lines that are no symbol are left out and counted.
bool AddSymbols(QuoteServer& server, const QString& path) {
    const auto text = ReadWholeFile(path);
    if (!text) {
        std::fprintf(stderr, "tickcast: cannot read %s\n", qPrintable(path));
        return false;
    }
    std::vector<int> refused;
    for (auto& [symbol, info] : tickvane::quotes::server::ParseSymbolList(*text, &refused))
        server.AddSymbol(symbol, std::move(info));
    ReportRefused(path, refused);
    return true;
}

// The ticks of the file to replay; nothing, and said, when it cannot be read. Without a symbol list, the server
// serves the symbols the ticks name.
std::optional<ReplaySchedule> LoadReplay(QuoteServer& server, const Options& options) {
    const auto text = ReadWholeFile(options.file);
    if (!text) {
        std::fprintf(stderr, "tickcast: cannot read %s\n", qPrintable(options.file));
        return std::nullopt;
    }
    std::vector<int> refused;
    auto ticks = tickvane::quotes::server::ReadTickCsv(*text, &refused);
    ReportRefused(options.file, refused);
    if (!options.symbols)
        for (const auto& tick : ticks) server.AddSymbol(tick.symbol, {});
    return ReplaySchedule(std::move(ticks), options.speed);
}

// False, and said, when the address or port cannot be had.
bool Listen(QuoteServer& server, const Options& options) {
    if (!server.Listen(options.address.toStdString(), options.port)) {
        std::fprintf(stderr, "tickcast: cannot listen on %s port %d: %s\n", qPrintable(options.address), options.port,
                     server.ErrorText().c_str());
        return false;
    }
    // The port goes to standard output, so that whoever started us with port 0 can find it.
    std::printf("listening on %s port %d\n", qPrintable(options.address), server.Port());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tickcast"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKCAST_VERSION));
    const auto options = ParseOptions(application);
    if (!options) return kUsageError;

    QuoteServer server(options->serverName, options->Relays() && !options->symbols);
    if (options->symbols && !AddSymbols(server, *options->symbols)) return 1;
    std::optional<ReplaySchedule> schedule;
    if (!options->Relays()) {
        schedule = LoadReplay(server, *options);
        if (!schedule) return 1;
    }
    if (!Listen(server, *options)) return 1;
    if (schedule)
        StartReplay(server, *schedule);
    else
        StartRelay(server);
    return QCoreApplication::exec();
}
