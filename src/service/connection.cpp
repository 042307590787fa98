/*
 * Ties a program's two callbacks to the driver that its settings name, for the length of one
 * session. StartSession builds the sink and picks the driver, Connect and StartServiceConversation
 * lend the sink to that driver, and EndSession drops both. A cancel is a flag in the sink, so it
 * lasts until the next StartSession makes a new one.
 */
#include "service/connection.h"

#include <QCoreApplication>
#include <chrono>

#include "platform/file.h"
#include "service/settings/service_settings.h"

namespace tickvane::service {

class ServiceConnection::Sink final : public ConversationSink {
public:
    Sink(TextCallback text, EventCallback event) : text_(std::move(text)), event_(std::move(event)) {}

    int Send(Event event, platform::ByteSpan buffer) override { return event_ ? event_(event, buffer) : 0; }
    void Print(std::string_view text) override {
        if (text_) (void)text_(text);
    }
    [[nodiscard]] bool IsCancelled() const override { return cancelled_; }
    void SetCancelled() { cancelled_ = true; }

    void Pump() override {
        const auto now = std::chrono::steady_clock::now();
        // The time is stored before the events run, so a Pump called from inside an event handler
        // returns here for the next 50 ms and does not nest.
        if (now - lastPump_ < kPumpInterval) return;
        lastPump_ = now;
        QCoreApplication::processEvents();
    }

private:
    static constexpr std::chrono::milliseconds kPumpInterval{50};
    std::chrono::steady_clock::time_point lastPump_{};
    TextCallback text_;
    EventCallback event_;
    bool cancelled_ = false;
};

ServiceConnection::ServiceConnection() = default;

void ServiceConnection::Refuse(const std::string& why) {
    sink_->Print(why + "\r");
    sink_->LogLine(why);
}
ServiceConnection::~ServiceConnection() = default;

bool ServiceConnection::StartSession(TextCallback text, EventCallback event) {
    EndSession();
    sink_ = std::make_unique<Sink>(std::move(text), std::move(event));
    const auto contents = platform::ReadWholeFile(SettingsPath());
    DriverContext context;
    // A settings file that cannot be read counts as an empty one.
    context.settings = platform::IniText(contents.value_or(""));
    context.network = ReadNetworkSettings(context.settings);
    const std::string driverName = ServiceDriverFileName(context.network.service);
    const ServiceDriverEntry* entry = FindServiceDriver(driverName);
    // After a refusal the sink stays but there is no driver, so Connect and the conversation
    // return false.
    if (entry == nullptr) {
        Refuse("The data service \"" + context.network.service + "\" has no driver (" + driverName + ").");
        return false;
    }
    context.networkDriver = FindNetworkDriver(context.network.driver);
    if (context.networkDriver == nullptr) {
        Refuse("The network \"" + context.network.network + "\" has no driver (" + context.network.driver + ").");
        return false;
    }
    driver_ = entry->make(context);
    return true;
}

bool ServiceConnection::Connect() {
    if (!driver_ || sink_->IsCancelled()) return false;
    connected_ = driver_->Connect(*sink_);
    return connected_;
}

bool ServiceConnection::StartServiceConversation() {
    if (!driver_ || !connected_ || sink_->IsCancelled()) return false;
    return driver_->Converse(*sink_);
}

bool ServiceConnection::Disconnect(int) {
    if (!driver_ || !connected_) return false;
    driver_->Disconnect();
    connected_ = false;
    return true;
}

void ServiceConnection::CancelConnect() {
    if (!sink_) return;
    // The flag is set before the driver is told, so that code which wakes from the cancel already
    // sees it.
    sink_->SetCancelled();
    if (driver_) driver_->Cancel();
}

void ServiceConnection::EndSession() {
    // The driver must disconnect while it still exists, and it goes before the sink that it was
    // lent.
    if (driver_ && connected_) driver_->Disconnect();
    connected_ = false;
    driver_.reset();
    sink_.reset();
}

bool ServiceConnection::TranslateSymbol(RequestRecord& record, const TranslationRequest& request) const {
    return driver_ && driver_->Translate(record, request);
}

}  // namespace tickvane::service
