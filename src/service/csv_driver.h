#pragma once

#include <memory>
#include <string>

#include "service/drivers.h"

// The driver of the service ZU32: CSV files in a folder or below a web address, one file per symbol and kind.
// docs/data-feed.md describes the files for users.
namespace tickvane::service {

inline constexpr std::string_view kCsvServiceId = "ZU32";

// The address of each kind of file, relative to the feed's base; "{symbol}" or "{id}" stands for the name. Each is a
// key of [ZU32], so that a provider with another layout needs only its keys.
struct FeedLayout {
    std::string prices = "prices/{symbol}.csv";
    std::string breadth = "breadth/{symbol}.csv";
    std::string fundamentals = "fundamentals/{symbol}.csv";
    std::string options = "options/{symbol}.csv";
    std::string news = "news/{symbol}.csv";
    std::string articles = "articles/{id}.txt";

    [[nodiscard]] static FeedLayout Read(const platform::IniText& settings);
};

[[nodiscard]] std::unique_ptr<ServiceDriver> MakeCsvDriver(const DriverContext& context);

}  // namespace tickvane::service
