#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/home.h"

// Messages between the programs that run on one home. Those of one sender arrive in order, and a sender never waits
// long for a receiver. A text or record of more than kLargestMessage bytes is not sent, and a receiver that does not
// read loses what does not fit its queue; the sender's log says so in both cases.
namespace tickvane::platform {

enum class QORMessageKind : std::uint8_t {
    QORMSG_DATACHANGED,    // the data of these tickers changed; no text: of all
    QORMSG_SHOWTICKER,     // chart or select these tickers
    QORMSG_LISTCHANGED,    // this user list changed
    QORMSG_LOGCHANGED,     // the system message log changed
    QORMSG_RELOADTICKERS,  // reload the ticker lists
    QORMSG_MANAGETICKERS,  // show these tickers in the ticker manager
    QORMSG_EXPLORELIST,    // explore this list
    QORMSG_SETDATE,        // move the historical charts to this date
};
using enum QORMessageKind;

inline constexpr std::size_t kLargestMessage = 65'530;

// Sends to every listening program, this one included.
void PostQORMessage(QORMessageKind kind, std::string_view text = {});

struct QORMessage {
    QORMessageKind kind = QORMSG_DATACHANGED;
    std::string text;
    int sender = 0;  // process id
};

[[nodiscard]] bool IsMessageMine(const QORMessage& message);

// Requests to one program.
// A second start of the program asks the running copy to come forward, handing it its arguments.
struct ActivateRequest {
    std::vector<std::string> arguments;
};
struct CloseRequest {};
struct CopyData {
    std::string bytes;  // a record whose layout the receiver defines
};

using Delivery = std::variant<QORMessage, ActivateRequest, CloseRequest, CopyData>;

// Sends to every listening copy of `program`; false if there is none.
[[nodiscard]] bool SendToProgram(std::string_view program, const Delivery& delivery);

// A busy log would crowd out other messages, so QORMSG_LOGCHANGED goes only to those who ask for it.
enum class LogChanges : bool { Ignore, Follow };

// Receives what is sent from its construction on.
class MessageListener {
public:
    explicit MessageListener(std::string_view program, LogChanges logChanges = LogChanges::Ignore);
    MessageListener(const MessageListener&) = delete;
    MessageListener& operator=(const MessageListener&) = delete;
    ~MessageListener();

    explicit operator bool() const { return descriptor_ >= 0; }

    // For an event loop: readable while something waits.
    [[nodiscard]] int Descriptor() const { return descriptor_; }

    // The oldest delivery, or nothing if none waits.
    [[nodiscard]] std::optional<Delivery> Receive();

private:
    int descriptor_ = -1;
    Path path_;
};

}  // namespace tickvane::platform
