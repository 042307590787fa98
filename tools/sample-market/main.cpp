// sample-market: a made-up market for demonstrations, tests and benchmarks.
//
//   sample-market write DIR [--stocks N] [--funds N] [--years N] [--groups N] [--seed N] [--feed-days N]
//       writes the CSV files, field specifications and ferrex run files of the market into DIR; the stocks lie in
//       24 groups of 8 sectors unless --groups says how many. With --feed-days the imported files end that many
//       trading days early, and DIR/feed holds a data feed through the last day (docs/data-feed.md)
//   sample-market finish DIR
//       in the home of TICKVANE_HOME, once ferrex has imported the files: groups, sectors, their list, report
//       settings, trend lines and composites

#include <charconv>
#include <cstdio>
#include <map>
#include <string_view>

#include "marketdb/composites/comp_group.h"
#include "sample_feed.h"
#include "sample_files.h"
#include "sample_finish.h"
#include "sample_market.h"

namespace {

using namespace tickvane;

constexpr std::string_view kUsage =
    "usage: sample-market write DIR [--stocks N] [--funds N] [--years N] [--groups N] [--seed N] [--feed-days N]\n"
    "       sample-market finish DIR\n";

int Usage(std::string_view problem = {}) {
    if (!problem.empty())
        std::fprintf(stderr, "sample-market: %.*s\n", static_cast<int>(problem.size()), problem.data());
    std::fputs(kUsage.data(), stderr);
    return 2;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, Number lowest, Number highest) {
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc{} || end != text.data() + text.size() || parsed < lowest || parsed > highest) return false;
    value = parsed;
    return true;
}

// Numbered groups take three digits in their symbols.
constexpr int kMostGroups = 999;

// The range of years keeps every day within the market database's calendar.
bool ParseOption(std::string_view name, std::string_view value, sample::SampleOptions& options, int& feedDays) {
    if (name == "--feed-days") return ParseNumber(value, feedDays, 0, 250);
    if (name == "--stocks") return ParseNumber(value, options.stocks, 1, 5000);
    if (name == "--funds") return ParseNumber(value, options.funds, 0, 2000);
    if (name == "--years") return ParseNumber(value, options.years, 1, 40);
    if (name == "--groups") return ParseNumber(value, options.groups, 1, kMostGroups);
    if (name == "--seed") return ParseNumber<std::uint64_t>(value, options.seed, 0, UINT64_MAX);
    return false;
}

int Write(std::span<char*> arguments) {
    sample::SampleOptions options;
    int feedDays = 0;
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size() || !ParseOption(arguments[i], arguments[i + 1], options, feedDays)) {
            return Usage(fmt::format("bad option {}", arguments[i]));
        }
    }
    options.lastDay = marketdb::LastTradingDay();
    const sample::SampleMarket whole = sample::MakeSampleMarket(options);
    if (feedDays > 0 && !sample::WriteSampleFeed(whole, feedDays, arguments[0])) return 1;
    const sample::SampleMarket market = sample::WithoutLastDays(whole, feedDays);
    if (!sample::WriteSampleFiles(market, options, arguments[0])) return 1;
    std::printf("sample-market: %zu stocks, %zu funds and %zu days written to %s\n", market.stocks.size(),
                market.funds.size(), market.days.size(), arguments[0]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> arguments(argv + 1, static_cast<std::size_t>(std::max(argc - 1, 0)));
    if (arguments.size() < 2) return Usage();
    const std::string_view command = arguments[0];
    if (command == "write") return Write(arguments.subspan(1));
    if (command == "finish" && arguments.size() == 2) return sample::FinishSampleHome(arguments[1]) ? 0 : 1;
    return Usage();
}
