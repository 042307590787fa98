/*
 * Takes messages from the platform's listener and emits them as Qt signals. The notifier calls
 * Read when the descriptor has data; Read emits requests at once and queues the rest, and Deliver
 * empties the queue as far as MustHoldBack allows. A timer calls Deliver again while anything is
 * left waiting.
 */
#include "shared/shell/message_receiver.h"

#include <QApplication>
#include <QSocketNotifier>

#include "shared/printing/print_job.h"

namespace tickvane::shared {
namespace {

// The end of a dialog or print job is not announced to this class, so Deliver tries again at this
// interval.
constexpr std::chrono::milliseconds kRetryInterval{100};

// Joins several lambdas into one visitor, with the overload chosen by the type held. A kind of
// delivery that no lambda accepts fails to compile.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

MessageReceiver::MessageReceiver(QObject* parent) : QObject(parent) {
    retry_.setInterval(kRetryInterval);
    connect(&retry_, &QTimer::timeout, this, &MessageReceiver::Deliver);
}

bool MessageReceiver::Listen(std::string_view program, platform::LogChanges logChanges) {
    // The notifier watches the old listener's descriptor, so it must go before that listener is
    // replaced.
    delete notifier_;
    notifier_ = nullptr;
    listener_ = std::make_unique<platform::MessageListener>(program, logChanges);
    if (!*listener_) return false;
    notifier_ = new QSocketNotifier(listener_->Descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MessageReceiver::Read);
    return true;
}

MessageReceiver::~MessageReceiver() = default;

bool MessageReceiver::IsListening() const {
    // The listener object also exists after a failed Listen; the notifier is made only on success.
    return notifier_ != nullptr;
}

bool MessageReceiver::MustHoldBack() const {
    return QApplication::activeModalWidget() != nullptr || IsPrintJobRunning();
}

namespace {

bool IsRequest(const platform::Delivery& delivery) {
    return std::holds_alternative<platform::ActivateRequest>(delivery) ||
           std::holds_alternative<platform::CloseRequest>(delivery);
}

}  // namespace

void MessageReceiver::Read() {
    if (!listener_) return;
    // Drains everything that has arrived before any queued message is handed out.
    while (std::optional<platform::Delivery> delivery = listener_->Receive()) {
        if (IsRequest(*delivery)) {
            Emit(*delivery);
        } else {
            waiting_.push_back(std::move(*delivery));
        }
    }
    Deliver();
}

void MessageReceiver::Deliver() {
    while (!waiting_.empty() && !MustHoldBack()) {
        // Taken off the queue before it is emitted: a handler may open a dialog whose event loop
        // calls Deliver again, and the message must not go out twice. The loop condition is
        // checked anew for each message for the same reason.
        const platform::Delivery delivery = std::move(waiting_.front());
        waiting_.pop_front();
        Emit(delivery);
    }
    if (waiting_.empty()) {
        retry_.stop();
    } else if (!retry_.isActive()) {
        retry_.start();
    }
}

void MessageReceiver::Emit(const platform::Delivery& delivery) {
    std::visit(Overloaded{
                   [this](const platform::QORMessage& message) { emit QORMessageReceived(message); },
                   [this](const platform::ActivateRequest& request) { emit ActivateRequested(request.arguments); },
                   [this](const platform::CloseRequest&) { emit CloseRequested(); },
                   [this](const platform::CopyData& data) { emit CopyDataReceived(data.bytes); },
               },
               delivery);
}

}  // namespace tickvane::shared
