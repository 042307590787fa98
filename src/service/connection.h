#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/bytes.h"
#include "service/drivers.h"
#include "service/events.h"
#include "service/records.h"
#include "service/symbol_rule.h"

// The connection library through which programs talk to the data service. Everything runs on the calling thread:
// while it waits, the library runs the event loop, and CancelConnect may arrive from inside it.
namespace tickvane::service {

class ServiceConnection {
public:
    // Text for the connection log; lines end with '\r', and '\n' is to be ignored.
    using TextCallback = std::function<int(std::string_view text)>;
    // The program's answer to an event; an empty buffer stands for none. Unknown events answer 0.
    using EventCallback = std::function<int(Event event, platform::ByteSpan buffer)>;

    ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;
    ~ServiceConnection();

    // Reads qorcom.ini and finds the drivers of the service and its network. False, with the reason in the log text
    // and a log line, for a service or network without a driver.
    [[nodiscard]] bool StartSession(TextCallback text, EventCallback event);
    // May repeat within a session. False after a cancel, so that a cancelled download is never tried again.
    [[nodiscard]] bool Connect();
    // Answers the program's requests; false when it did not end, so that a retry may follow.
    [[nodiscard]] bool StartServiceConversation();
    bool Disconnect(int flag);
    // Ends a running Connect or conversation at once.
    void CancelConnect();
    // Also without Disconnect.
    void EndSession();

    // Writes the service symbol into `record` for an option; false for all else, whose ticker is the symbol.
    [[nodiscard]] bool TranslateSymbol(RequestRecord& record, const TranslationRequest& request) const;

private:
    class Sink;

    // To the connection log and the system messages, since the program says nothing of its own then.
    void Refuse(const std::string& why);

    std::unique_ptr<Sink> sink_;
    std::unique_ptr<ServiceDriver> driver_;
    bool connected_ = false;
};

}  // namespace tickvane::service
