#pragma once

// The events by which a data-service conversation talks to the program that started it. The program answers each
// through its event callback; an event it does not handle answers 0.
namespace tickvane::service {

enum class Event : int {
    NextTodayRequest = 4096,
    NextHistoryRequest = 4097,
    NextRequest = 4098,  // today's or history: the one the driver asks for
    RewindRequests = 4099,
    Response = 4101,
    PriceSymbolUnknown = 4102,
    FundamentalsAbsent = 4103,
    StopRequests = 4105,
    FindPriceRequest = 4106,
    DisconnectNow = 4109,
    Reconnect = 4110,
    LogLine = 4111,
    Clock = 4112,  // a buffer starts the online clock, none stops it
    FundamentalsDescriptor = 4114,
    NextFundamentalsRequest = 4115,
    NextOptionListRequest = 4116,
    ShowCursor = 4119,
    OptionUnknown = 4120,
    Headline = 4124,
    Article = 4125,
    NextArticleRequest = 4126,
    Status = 4127,
    NextHeadlineRequest = 4130,
    ArticleUnavailable = 4133,
};

}  // namespace tickvane::service
