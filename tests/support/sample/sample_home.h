#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdb/tickers/class_type.h"
#include "sample_market.h"
#include "support/test_home.h"

namespace tickvane::test {

// The options of `sample-market write` that make a market.
struct SampleMarketSize {
    int stocks = 0;
    int funds = 0;
    int years = 0;
    int groups = sample::kPlannedGroups;
    std::uint64_t seed = 1;
};

// A fresh home of this process, as TestHome, that holds a made-up market ending on 2014-12-31: its tickers imported
// by ferrex, its sample list chosen as the group list of both periods and its composites computed. TICKVANE_NOW is
// that day's evening while it lives.
//
// The first home of each size is made by the road a user takes, with sample-market and ferrex run as processes, so
// that neither their time nor their memory counts as this process's. It is kept under the build directory, named for
// the size, and every later home of that size, in this run or a later one, is a copy of it. Throws when a program
// fails.
class SampleHome {
public:
    explicit SampleHome(const SampleMarketSize& size);

    [[nodiscard]] const Path& GetPath() const { return home_.GetPath(); }
    [[nodiscard]] std::string Log() const { return home_.Log(); }

    // The symbols of the master table's tickers of one class, in its order.
    [[nodiscard]] std::vector<std::string> Symbols(marketdb::ClassType type) const;

private:
    ScopedEnvironment now_;
    Path kept_;  // the home that this one copies
    TestHome home_;
};

}  // namespace tickvane::test
