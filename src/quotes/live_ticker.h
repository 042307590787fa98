#pragma once

#include <QObject>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quotes/bars/live_bars.h"
#include "quotes/bars/live_series.h"

namespace tickvane::quotes {

class QuoteService;

// One subscription to the quote service, and the bars of one chart built from it. What arrives goes into the
// one-minute store at once; the bars a chart reads change only in UpdateBars and SetInterval, so that they stay
// still while it draws. barsChanged is always queued on the event loop and coalesced, never emitted inside a call.
class LiveTicker : public QObject, public LiveSeries {
    Q_OBJECT

public:
    // Field mask bits, as GetAttributes gives them.
    static constexpr int kHasHighLow = 0x02;
    static constexpr int kRatedUp = 0x40;
    static constexpr int kRatedDown = 0x80;
    static constexpr int kStock = 0x4F;

    // `service` must outlive the ticker.
    explicit LiveTicker(QuoteService& service, QObject* parent = nullptr);
    ~LiveTicker() override;

    // Subscribes. False for a symbol the protocol cannot carry, or an open ticker; the answer comes later, in Status.
    // Not being connected is no failure: the subscription goes out when the service connects.
    bool Open(std::string_view symbol, int flags = 0);
    // Ends the subscription; the bars stay.
    void Close();
    // Asks for the history again; it replaces the minutes once it has all come. HasData stays true meanwhile.
    bool Refresh();

    // Negative while the service has not answered, 0 when it knows no such ticker, positive when it does.
    [[nodiscard]] int Status() const { return status_; }
    // True once the history has come, whether or not UpdateBars has run since.
    [[nodiscard]] bool HasData() const { return hasData_; }

    [[nodiscard]] const std::string& Symbol() const override { return symbol_; }
    [[nodiscard]] const std::string& Description() const override { return description_; }
    [[nodiscard]] char PriceFormat() const override { return priceFormat_; }
    [[nodiscard]] int GetAttributes() const override { return attributes_; }
    // The bars' length in seconds: 86400 for a day or more.
    [[nodiscard]] int Interval() const override { return bars_.Interval(); }

    void UpdateBars();
    void SetInterval(int seconds);

    [[nodiscard]] int BarCount() const override { return bars_.Count(); }
    [[nodiscard]] std::optional<LiveBar> GetBar(int index) const override { return bars_.Bar(index); }
    [[nodiscard]] std::optional<LiveBar> GetOldestBar() const { return bars_.Oldest(); }
    [[nodiscard]] std::optional<LiveBar> GetNewestBar() const { return bars_.Newest(); }
    [[nodiscard]] int IndexOf(CDateTime time) const override { return bars_.IndexOf(time); }
    [[nodiscard]] int FindBar(CDateTime moment) const override { return bars_.FindBar(moment); }
    [[nodiscard]] std::optional<std::pair<int, int>> DayRange(CalendarDay day) const { return bars_.DayRange(day); }

    // While held, barsChanged is not emitted; the last release queues one when anything came meanwhile.
    void HoldUpdates();
    void ReleaseUpdates();

signals:
    // Hint 200: the minutes changed, and UpdateBars would change the bars.
    void barsChanged();

private:
    friend class QuoteService;

    // Called by the service, for this ticker's symbol.
    void Subscribed();
    void TakeInfo(char priceFormat, int attributes, std::string_view description);
    void TakeNoSuchSymbol();
    void TakeHistoryBar(const MinuteBar& bar);
    void TakeHistoryEnd();
    void TakeTick(const Tick& tick);
    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] bool AwaitsHistory() const { return awaitingHistory_; }

    void Notify();

    QuoteService& service_;
    std::string symbol_;
    std::string description_;
    char priceFormat_ = 'D';
    int attributes_ = 0;
    int status_ = -1;
    bool open_ = false;
    bool hasData_ = false;
    bool awaitingHistory_ = false;
    bool notifyQueued_ = false;
    bool changedWhileHeld_ = false;
    int holds_ = 0;
    std::vector<MinuteBar> history_;  // while it comes
    MinuteBars minutes_;
    IntervalBars bars_;
};

}  // namespace tickvane::quotes
