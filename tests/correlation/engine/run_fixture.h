/*
 * Gives the engine's tests a common market and a ready setup, so that a test states just what it
 * changes. The market is written before each test, Setup builds the parameters for it, and Run
 * passes them to the engine with a progress object that is then dropped.
 */
#pragma once

#include <string>
#include <vector>

#include "correlation/engine/correlation_run.h"
#include "marketdb/calendar/days.h"
#include "platform/progress.h"
#include "support/market/market_builder.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

namespace tickvane::correlation::test {

using tickvane::test::RecordingProgress;

inline marketdb::BusinessDay Day(int day, int month, int year) {
    return marketdb::ctbday(marketdb::dmy_to_j(day, month, year));
}

// Closes for 6 and 9 to 13 March 1998, and SPX constant at 1000.
class MarchMarket : public testing::Test {
protected:
    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;
    const marketdb::BusinessDay sixth_ = Day(6, 3, 1998);

    void SetUp() override {
        // As ranks of the five daily changes, AAA and BBB give 1, 2, 3, 4, 5, CCC the reverse and
        // DDD 2, 1, 3, 5, 4. The expected coefficients rest on these. SPX's 16 closes begin ten
        // business days before the 6th and so end on 13 March.
        market_.Stock("AAA", sixth_, {100, 101, 103, 106, 110, 115})
            .Ticker("BBB", marketdb::ClassType::Stock, tickvane::test::BarsFromCloses(sixth_, {50, 51, 53, 56, 60, 65}),
                    "Beta")
            .Stock("CCC", sixth_, {100, 105, 109, 112, 114, 115})
            .Stock("DDD", sixth_, {100, 102, 103, 106, 111, 115})
            .Index("SPX", sixth_ - 10, std::vector<double>(16, 1000));
    }

    // Daily, 9 to 13 March, index influence kept, all pairs; Source A the typed tickers, Source B the stocks.
    RunSetup Setup(const std::string& sourceA) const {
        RunSetup setup;
        marketdb::InitialzeTaskStructure(setup.sourceA);
        marketdb::InitialzeTaskStructure(setup.sourceB);
        setup.sourceA.kind = marketdb::TaskKind::Tickers;
        // Source B keeps its initial values, which select the master's stocks.
        setup.sourceA.tickers = sourceA;
        setup.params.weekly = false;
        setup.params.firstDate = Day(9, 3, 1998);
        setup.params.lastDate = Day(13, 3, 1998);
        setup.params.removeIndex = false;
        return setup;
    }

    RunOutcome Run(const RunSetup& setup) {
        RecordingProgress progress;
        return RunCorrelation(setup, progress);
    }
};

}  // namespace tickvane::correlation::test
