#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <string_view>

#include "platform/messages.h"

class QSocketNotifier;

namespace tickvane::shared {

// The messages that other programs send to this one, as Qt signals. While a modal dialog or a print job runs the
// suite's messages and copied data wait, in order, and follow once it ends, so that no handler runs in the middle
// of either. Requests to come forward or to close never wait: they are how a second start or a closing program
// reaches this one.
class MessageReceiver : public QObject {
    Q_OBJECT

public:
    // Quiet until Listen.
    explicit MessageReceiver(QObject* parent = nullptr);
    ~MessageReceiver() override;

    // Receives what is sent to `program` from now on. False, with the object quiet, if there is no listener: the
    // run directory could not be made, or another copy holds the name.
    bool Listen(std::string_view program, platform::LogChanges logChanges);

    [[nodiscard]] bool IsListening() const;

    // Whether deliveries must wait now. By default: a modal dialog shows or a print job runs.
    [[nodiscard]] virtual bool MustHoldBack() const;

    // Hands out the messages that wait, unless they must wait longer.
    void Deliver();

signals:
    // Also the messages that this program posted; IsMessageMine tells them apart.
    void QORMessageReceived(const tickvane::platform::QORMessage& message);
    // A second start of the program, with its arguments.
    void ActivateRequested(const std::vector<std::string>& arguments);
    void CloseRequested();
    void CopyDataReceived(const std::string& bytes);

private:
    void Read();
    void Emit(const platform::Delivery& delivery);

    std::unique_ptr<platform::MessageListener> listener_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer retry_;
    std::deque<platform::Delivery> waiting_;
};

}  // namespace tickvane::shared
