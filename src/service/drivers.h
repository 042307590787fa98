#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/ini_file.h"
#include "service/events.h"
#include "service/feed_source.h"
#include "service/records.h"
#include "service/settings/service_settings.h"
#include "service/symbol_rule.h"

// The two kinds of driver behind a session: a service driver speaks to one data service, a network driver gives it a
// way to reach it. Both are built in, found by name.
namespace tickvane::service {

// What a driver may ask of the program during a conversation.
class ConversationSink {
public:
    virtual ~ConversationSink() = default;

    // The program's answer; an empty buffer stands for none.
    virtual int Send(Event event, platform::ByteSpan buffer) = 0;
    // Text for the connection log, whose lines end with '\r'.
    virtual void Print(std::string_view text) = 0;
    [[nodiscard]] virtual bool IsCancelled() const = 0;
    // Lets the program's windows work, and a Cancel arrive, between two requests: a conversation over files that
    // need no waiting would hold the event loop for its whole length otherwise. Cheap to call often.
    virtual void Pump() {}

    // A line for the system message log.
    void LogLine(std::string_view text);
};

class NetworkDriver {
public:
    virtual ~NetworkDriver() = default;

    // The source at the network's address, or nothing with the reason in `problem` when the address does not do or
    // the login may not be sent there.
    [[nodiscard]] virtual std::unique_ptr<FeedSource> Open(const NetworkSettings& network,
                                                           std::string& problem) const = 0;
};

class ServiceDriver {
public:
    virtual ~ServiceDriver() = default;

    // False, with the reason printed, when the service cannot be reached as set up.
    [[nodiscard]] virtual bool Connect(ConversationSink& sink) = 0;
    // Answers the program's requests; false when it did not end, so that it is tried again.
    [[nodiscard]] virtual bool Converse(ConversationSink& sink) = 0;
    // Ends a running Connect or conversation at once. Called from inside them, while they wait.
    virtual void Cancel() = 0;
    virtual void Disconnect() = 0;
    [[nodiscard]] virtual bool Translate(RequestRecord& record, const TranslationRequest& request) const = 0;
};

// What a service driver is made from when a session starts.
struct DriverContext {
    platform::IniText settings;  // qorcom.ini as it was read
    NetworkSettings network;
    const NetworkDriver* networkDriver = nullptr;
};

struct ServiceDriverEntry {
    std::string_view fileName;  // "<service id>.dll", the name by which programs ask for it
    std::string_view description;
    std::unique_ptr<ServiceDriver> (*make)(const DriverContext& context);
};

// Nothing for a name that no built-in driver has.
[[nodiscard]] const ServiceDriverEntry* FindServiceDriver(std::string_view fileName);
[[nodiscard]] const NetworkDriver* FindNetworkDriver(std::string_view name);

// "<service>.dll"
[[nodiscard]] std::string ServiceDriverFileName(std::string_view service);

}  // namespace tickvane::service
