/*
 * Joins the quote service to the bar stores for one symbol. Ticks go into the minutes at once,
 * while a history is gathered aside until its end and then replaces them in one step. Both ask for
 * a notification, which a hold or one already queued absorbs. The visible bars follow only when
 * UpdateBars or SetInterval is called.
 */
#include "quotes/live_ticker.h"

#include <QMetaObject>

#include "quotes/bars/protocol.h"
#include "quotes/quote_service.h"

namespace tickvane::quotes {

LiveTicker::LiveTicker(QuoteService& service, QObject* parent) : QObject(parent), service_(service) {
    service_.Register(this);
}

LiveTicker::~LiveTicker() {
    Close();
    service_.Unregister(this);
}

bool LiveTicker::Open(std::string_view symbol, int /*flags*/) {
    if (open_ || !protocol::IsValidSymbol(symbol)) return false;
    symbol_ = protocol::NormalSymbol(symbol);
    status_ = -1;
    open_ = true;
    // Set before the request goes out, so that the answer finds the ticker waiting however soon it
    // comes.
    Subscribed();
    service_.Send(protocol::Request::Subscribe, symbol_);
    return true;
}

void LiveTicker::Close() {
    if (!open_) return;
    open_ = false;
    awaitingHistory_ = false;
    history_.clear();
    // Another ticker may still need the symbol, so the request is sent only when the service
    // reports none.
    if (!service_.HasOtherTicker(this, symbol_)) service_.Send(protocol::Request::Unsubscribe, symbol_);
}

bool LiveTicker::Refresh() {
    if (!open_) return false;
    Subscribed();
    // Unconnected, the history is asked for with the subscription that the next connection makes.
    service_.Send(protocol::Request::History, symbol_);
    return true;
}

void LiveTicker::UpdateBars() {
    bars_.Update(minutes_.Bars(), minutes_.TakeChangedFrom());
}

void LiveTicker::SetInterval(int seconds) {
    // Every bar is rebuilt from all the minutes, so the pending index would only make the next
    // UpdateBars repeat work.
    static_cast<void>(minutes_.TakeChangedFrom());
    bars_.SetInterval(seconds, minutes_.Bars());
}

void LiveTicker::HoldUpdates() {
    ++holds_;
}

void LiveTicker::ReleaseUpdates() {
    if (holds_ == 0 || --holds_ > 0) return;
    if (std::exchange(changedWhileHeld_, false)) Notify();
}

void LiveTicker::Subscribed() {
    awaitingHistory_ = true;
    // Bars of a history that was broken off must not stand in front of the new one.
    history_.clear();
}

void LiveTicker::TakeInfo(char priceFormat, int attributes, std::string_view description) {
    status_ = 1;
    priceFormat_ = priceFormat;
    attributes_ = attributes;
    description_ = description.empty() ? symbol_ : std::string(description);
}

void LiveTicker::TakeNoSuchSymbol() {
    status_ = 0;
    awaitingHistory_ = false;
    history_.clear();
}

void LiveTicker::TakeHistoryBar(const MinuteBar& bar) {
    if (awaitingHistory_) history_.push_back(bar);
}

void LiveTicker::TakeHistoryEnd() {
    if (!awaitingHistory_) return;
    // The server's history holds every tick it sent before it; what follows is new.
    minutes_.Replace(history_);
    history_ = {};
    awaitingHistory_ = false;
    if (!minutes_.IsEmpty()) hasData_ = true;
    Notify();
}

void LiveTicker::TakeTick(const Tick& tick) {
    if (!minutes_.AddTick(tick)) return;
    // Ticks before the end of a history already lie in it: the store they go into now is replaced by it.
    if (!awaitingHistory_) hasData_ = true;
    Notify();
}

void LiveTicker::Notify() {
    if (holds_ > 0) {
        changedWhileHeld_ = true;
        return;
    }
    if (std::exchange(notifyQueued_, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a change made by a listener queues another one.
            notifyQueued_ = false;
            // A hold may have begun since the call was queued; the change is then kept for the
            // last release.
            if (holds_ > 0) {
                changedWhileHeld_ = true;
                return;
            }
            emit barsChanged();
        },
        Qt::QueuedConnection);
}

}  // namespace tickvane::quotes
