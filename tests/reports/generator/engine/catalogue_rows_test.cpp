#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawings/ticker_attributes.h"
#include "marketdb/calendar/holidays.h"
#include "report_fixture.h"
#include "reports/db/catalogue.h"
#include "reports/generator/engine/group_generator.h"
#include "reports/generator/engine/market_log_generator.h"
#include "reports/generator/engine/mutual_generator.h"
#include "reports/generator/engine/stock_generator.h"

namespace tickvane::reports::generator {
namespace {

using db::ReportFile;
using marketdb::ClassType;
using marketdb::tagPriceData;

const BusinessDay kReportDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));
constexpr int kBars = 700;
const BusinessDay kFirst = kReportDay - (kBars - 1);

// A walk of daily moves drawn from a fixed sequence, so that every run sees the same market.
class Walks {
public:
    // The last weeks take a turn by `kind`: 0 a rally on rising volume, 1 a slide, 2 a dip and recovery, 3 a rise
    // and fall, 4 a steady rise closing at the highs, 5 a steady fall closing at the lows, 6 a fall whose rising
    // days carry the volume, 7 a rise whose falling days do, 8 to 11 longer and shorter dips and peaks; any other
    // kind none.
    std::vector<tagPriceData> Bars(double start, double drift, double swing, int kind) {
        std::vector<double> closes;
        std::vector<double> opens;
        std::vector<double> volumes;
        double close = start;
        for (int t = 0; t < kBars; ++t) {
            const int left = kBars - t;
            double move = drift + swing * (Uniform() - 0.5);
            double open = 1 + 0.02 * (Uniform() - 0.5);
            double volume = 5000 + 20000 * Uniform();
            if (kind == 0 && left <= 8) {
                move = 0.02;
                volume *= left == 1 ? 6 : left <= 6 ? 3 : 1;
            }
            if (kind == 1 && left <= 8) move = -0.02;
            if (kind == 2 && left <= 15) move = left > 5 ? -0.015 : 0.03;
            if (kind == 3 && left <= 15) move = left > 5 ? 0.015 : -0.03;
            if ((kind == 4 || kind == 5) && left <= 80) {
                move = kind == 4 ? 0.005 : -0.005;
                open = kind == 4 ? 0.99 : 1.01;
            }
            if ((kind == 6 || kind == 7) && left <= 80) {
                const bool loud = (t % 2 == 0) == (kind == 6);
                move = kind == 6 ? (loud ? 0.01 : -0.015) : (loud ? -0.01 : 0.015);
                open = move > 0 ? 0.99 : 1.01;
                volume = loud ? 50000 : 5000;
            }
            if (kind == 8 && left <= 60) move = left > 12 ? -0.01 : 0.03;
            if (kind == 9 && left <= 60) move = left > 12 ? 0.01 : -0.03;
            if (kind == 10 && left <= 30) move = left > 6 ? -0.01 : 0.03;
            if (kind == 11 && left <= 30) move = left > 6 ? 0.01 : -0.03;
            close *= 1 + move;
            closes.push_back(close);
            opens.push_back(close * open);
            volumes.push_back(volume);
        }
        auto bars = tickvane::test::BarsFromCloses(kFirst, closes);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            auto& bar = bars[i];
            bar.open = static_cast<float>(opens[i]);
            bar.high = std::max({bar.open, bar.close}) * static_cast<float>(1 + 0.002 * Uniform());
            bar.low = std::min({bar.open, bar.close}) * static_cast<float>(1 - 0.002 * Uniform());
            bar.volume = static_cast<std::uint32_t>(volumes[i]);
        }
        return bars;
    }
    std::vector<double> Closes(double start, double drift, double swing, int kind) {
        std::vector<double> closes;
        for (const auto& bar : Bars(start, drift, swing, kind)) closes.push_back(bar.close);
        return closes;
    }

private:
    double Uniform() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    std::uint64_t state_ = 42;
};

// The closes of the bars of the data, newest last, with `before` on the bars before them. Market holidays have no
// data; weekly, each close stands for a whole week.
std::vector<double> OnTradingDays(const std::vector<double>& closes, bool weekly, double before) {
    std::vector<double> bars(static_cast<std::size_t>(kBars), before);
    std::size_t back = 0;
    for (BusinessDay day = kReportDay; day >= kFirst; --day) {
        auto& bar = bars[static_cast<std::size_t>(day - kFirst)];
        const std::size_t from = weekly ? static_cast<std::size_t>((kReportDay - day) / 5) : back;
        if (marketdb::isBdayHoliday(day)) {
            bar = 0;
            continue;
        }
        ++back;
        if (from < closes.size()) bar = closes[closes.size() - 1 - from];
    }
    return bars;
}

// Bars of one price each.
std::vector<tagPriceData> Level(const std::vector<double>& closes) {
    auto bars = tickvane::test::BarsFromCloses(kFirst, closes);
    for (auto& bar : bars) bar.high = bar.low = bar.close;
    return bars;
}

// Closes whose point-and-figure chart of one-dollar boxes and three-box reversals breaks out on the last bar: from
// 50 a rise to 55, a reversal to 51, another to 54, and then 57 passes the first column's top of 55. Its mirror
// breaks down.
std::vector<double> BreakingOnTheLastBar(bool up, bool weekly) {
    const double sign = up ? 1 : -1;
    std::vector<double> closes;
    for (const double move : {5, 1, 4, 7}) closes.push_back(50 + sign * move);
    return OnTradingDays(closes, weekly, 50);
}

// Closes on which the average of `fastPeriod` (1: the close itself) crosses that of `slowPeriod` on the last bar,
// upwards or downwards: level, then moving away 1 % a bar for 60 bars, then back 3 % a bar until they cross. The
// averages are those of the indicators, seeded with the first close; a level start makes the padding before it
// change nothing. Weekly, each close stands for a whole week.
std::vector<double> CrossingOnTheLastBar(int fastPeriod, int slowPeriod, bool up, bool weekly) {
    const double fastWeight = 2.0 / (fastPeriod + 1);
    const double slowWeight = 2.0 / (slowPeriod + 1);
    std::vector<double> closes;
    double close = 100;
    double fast = close;
    double slow = close;
    const auto step = [&](double move) {
        close *= 1 + move;
        fast += fastWeight * (close - fast);
        slow += slowWeight * (close - slow);
        closes.push_back(close);
    };
    for (int i = 0; i < 60; ++i) step(up ? -0.01 : 0.01);
    do {
        step(up ? 0.03 : -0.03);
    } while (up ? fast < slow : fast > slow);
    return OnTradingDays(closes, weekly, 100);
}

TEST(CatalogueRows, EveryReportHasRowsOnDataMadeToTriggerItsMeasures) {
    test::ReportFixture fixture;
    Walks walks;
    std::vector<tickvane::test::ListLink> links;
    constexpr int kSectors = 26;
    constexpr int kGroups = 78;
    constexpr int kStocks = 156;
    for (int c = 0; c < kSectors; ++c) {
        const std::string sector = "SEC" + std::to_string(c);
        fixture.market.Ticker(sector, ClassType::Sector, walks.Bars(200, (c % 3 - 1) * 0.0005, 0.03, c % 13));
        links.push_back({"SECTORS", sector});
        for (int g = c; g < kGroups; g += kSectors) {
            const std::string group = "GRP" + std::to_string(g);
            fixture.market.Ticker(group, ClassType::Group, walks.Bars(100, (g % 3 - 1) * 0.0005, 0.04, g % 13));
            links.push_back({sector, group});
            for (int i = g; i < kStocks; i += kGroups) {
                const std::string stock = "STK" + std::to_string(i);
                fixture.market.Ticker(stock, ClassType::Stock, walks.Bars(40, (i % 3 - 1) * 0.0005, 0.05, i % 13));
                links.push_back({group, stock});
            }
        }
    }
    // A level line at 45 that the close of the stock BREAK and of the group BREAKG falls through on the report day.
    std::vector<double> breaking(kBars, 50);
    breaking.back() = 40;
    fixture.market.Stock("BREAK", kFirst, breaking)
        .Ticker("BREAKG", ClassType::Group, tickvane::test::BarsFromCloses(kFirst, breaking));
    links.push_back({"SEC0", "BREAKG"});
    for (const char* symbol : {"BREAK", "BREAKG"}) {
        drawings::TickerAttributes drawn(symbol);
        auto line = drawings::Attribute::Line({kReportDay - 30, 0, 45}, {kReportDay - 20, 0, 45});
        line.SetAutoExtend(true);
        drawn.AddAttribute(line);
        drawn.SetChanged();
        ASSERT_EQ(drawn.Write(), drawings::WriteResult::Written) << symbol;
    }
    // Closes and averages that cross on the report day, for each class and period: daily the close against its
    // average of 21 and that against the one of 100; weekly of 10 and 40.
    int crossing = 0;
    for (const bool weekly : {false, true}) {
        for (const auto& [fastPeriod, slowPeriod] :
             {std::pair{1, weekly ? 10 : 21}, std::pair{weekly ? 10 : 21, weekly ? 40 : 100}}) {
            for (const bool up : {true, false}) {
                const auto closes = CrossingOnTheLastBar(fastPeriod, slowPeriod, up, weekly);
                const std::string id = std::to_string(crossing++);
                fixture.market.Ticker("XG" + id, ClassType::Group, tickvane::test::BarsFromCloses(kFirst, closes))
                    .Ticker("XS" + id, ClassType::Sector, tickvane::test::BarsFromCloses(kFirst, closes))
                    .Fund("XF" + id, kFirst, closes);
                links.push_back({"SECTORS", "XS" + id});
                links.push_back({"SEC0", "XG" + id});
            }
        }
    }
    int figure = 0;
    for (const bool weekly : {false, true}) {
        for (const bool up : {true, false}) {
            const auto bars = Level(BreakingOnTheLastBar(up, weekly));
            const std::string id = std::to_string(figure++);
            fixture.market.Ticker("PG" + id, ClassType::Group, bars)
                .Ticker("PS" + id, ClassType::Sector, bars)
                .Ticker("PK" + id, ClassType::Stock, bars)
                .Fund("PF" + id, kFirst, BreakingOnTheLastBar(up, weekly));
            links.push_back({"SECTORS", "PS" + id});
            links.push_back({"SEC0", "PG" + id});
            links.push_back({"PG" + id, "PK" + id});
        }
    }
    // Steady volumes of 1000 with a last bar of 5000 (SPIKE), or five last bars of 3000 (SWELL).
    for (const auto& [symbol, loud] : {std::pair{"SPIKE", 1}, std::pair{"SWELL", 5}}) {
        auto bars = tickvane::test::BarsFromCloses(kFirst, std::vector<double>(kBars, 40), 1000);
        for (int i = 1; i <= loud; ++i)
            bars[bars.size() - static_cast<std::size_t>(i)].volume = loud == 1 ? 5000 : 3000;
        fixture.market.Ticker(symbol, ClassType::Stock, bars);
    }
    fixture.market.List("SECTORS", links);
    for (int f = 0; f < 52; ++f) {
        fixture.market.Fund("FND" + std::to_string(f), kFirst, walks.Closes(10, (f % 3 - 1) * 0.0005, 0.03, f % 13));
    }
    fixture.market.Fund("FREF", kFirst, walks.Closes(12, 0, 0.02, 12)).Reference("FND1", "FREF");
    fixture.market.Ticker("DOW", ClassType::Index, walks.Bars(8000, 0.0003, 0.02, 12))
        .Ticker("SPX", ClassType::Index, walks.Bars(900, 0.0003, 0.02, 12));

    for (const auto period : {db::Period::Daily, db::Period::Weekly}) {
        fixture.LoadParameters(period);
        ASSERT_TRUE(fixture.ready);
        fixture.context.Criteria().groupList = "SECTORS";
        fixture.context.Criteria().mktList = "DOW";
        fixture.context.Criteria().secIndex = "SPX";
        ASSERT_EQ(GenerateStockReports(fixture.context, kReportDay), db::Status::Ok);
        ASSERT_EQ(GenerateGroupReports(fixture.context, kReportDay), db::Status::Ok);
        ASSERT_EQ(GenerateMutualFundReports(fixture.context, kReportDay), db::Status::Ok);
        if (period == db::Period::Daily) {
            ASSERT_EQ(GenerateMarketLog(fixture.context, kReportDay), db::Status::Ok);
        }
    }
    fixture.context.Databases().CloseAll();
    std::string empty;
    for (const auto& report : db::ReportCatalogue()) {
        SQLite::Database database(db::GetReportDbPath(report.database).string(), SQLite::OPEN_READONLY);
        for (const auto& [letter, view] : {std::pair{'u', report.upperView}, std::pair{'l', report.lowerView}}) {
            if (view.empty()) continue;
            const std::string name = db::QueryName(report.code, letter);
            SQLite::Statement count(database, "SELECT COUNT(*) FROM \"" + name + "\"");
            if (!count.executeStep() || count.getColumn(0).getInt() == 0) empty += name + " ";
        }
    }
    EXPECT_EQ(db::ReportCatalogue().size(), 120U);
    EXPECT_EQ(empty, "") << "lists without rows";

    // The breakout tickers close at 50 before their last four bars (or weeks): from 50 to 57 is +14 %, to 43 is
    // -14 %, over the five bars (daily, no holiday among them) or four weeks of the short price changes. The weekly
    // fund lists call their first value Variable1.
    const auto value = [&](ReportFile file, std::string_view list, std::string_view key, std::string_view symbol) {
        const std::string_view column = key == "Ticker" && file == ReportFile::Weekly ? "Variable1" : "Variable";
        const std::string text =
            fixture.Query(file, fmt::format("SELECT {} FROM \"{}\" WHERE {} = '{}'", column, list, key, symbol));
        return text.empty() ? -999.0 : std::stod(text);
    };
    struct Change {
        ReportFile file;
        std::string_view list;
        std::string_view key;
        std::string_view symbol;
        double percent;
    };
    const Change changes[] = {
        {ReportFile::Daily, "29u", "StockID", "PK0", 14},   {ReportFile::Daily, "29l", "StockID", "PK1", -14},
        {ReportFile::Weekly, "44u", "StockID", "PK2", 14},  {ReportFile::Daily, "12u", "GroupID", "PG0", 14},
        {ReportFile::Weekly, "16l", "GroupID", "PG3", -14}, {ReportFile::Daily, "131u", "GroupID", "PS0", 14},
        {ReportFile::Weekly, "136u", "GroupID", "PS2", 14}, {ReportFile::Daily, "112l", "Ticker", "PF1", -14},
        {ReportFile::Weekly, "122u", "Ticker", "PF2", 14},
    };
    for (const auto& c : changes) EXPECT_NEAR(value(c.file, c.list, c.key, c.symbol), c.percent, 1e-3) << c.list;
    // The stocks' own measures, on the daily run. Averages are exponential, with weight 2 / 22 for 21 bars.
    const auto stock = [&](std::string_view column, std::string_view symbol) {
        return fixture.Query(ReportFile::Daily,
                             fmt::format("SELECT {} FROM StockRpts WHERE StockID = '{}'", column, symbol));
    };
    const double weight = 2.0 / 22;
    // The volume against its average: 5000 / (1000 + 4000 w); five bars of 3000 against 1000 + 2000 (1 - (1 - w)^5).
    EXPECT_EQ(stock("VolSpike", "SPIKE"), std::to_string(static_cast<int>(5000 / (1000 + 4000 * weight) * 100)));
    EXPECT_EQ(stock("VolTrend", "SWELL"),
              std::to_string(static_cast<int>(3000 / (1000 + 2000 * (1 - std::pow(1 - weight, 5))) * 100)));
    // The breakout stocks close at the high (PK0) and the low (PK1) of their range.
    EXPECT_EQ(stock("HiLo", "PK0"), "H");
    EXPECT_EQ(stock("HiLo", "PK1"), "L");
    // Relative strength over 65 bars: only the newest quarter, from 50 to 57 or 43, moves, at weight 0.4.
    EXPECT_NEAR(std::stod(stock("RsrST", "PK0")), 0.4 * 14, 1e-3);
    EXPECT_NEAR(std::stod(stock("RsrST", "PK1")), -0.4 * 14, 1e-3);
    // The close against its 21-bar average, which follows 50, 55, 51, 54 and 57 (or their mirror); the close
    // never crossed it.
    for (const double sign : {1.0, -1.0}) {
        double average = 50;
        for (const double move : {5, 1, 4, 7}) average += weight * (50 + sign * move - average);
        const std::string_view symbol = sign > 0 ? "PK0" : "PK1";
        EXPECT_EQ(stock("MvsST", symbol), "S") << symbol;
        EXPECT_NEAR(std::stod(stock("MASPctST", symbol)), (50 + sign * 7 - average) / average * 100, 1e-3) << symbol;
    }
    // STK4 rises over its last 80 bars closing near its highs, STK5 falls closing near its lows: every one of the 64
    // values of accumulation and on-balance volume read is above 0 (below 0), so the persistence is 0.5 x 100 +
    // 0.5 x 100, past the 80 that counts.
    EXPECT_EQ(stock("MFPersistence", "STK4"), "100.0");
    EXPECT_EQ(stock("MFPersistence", "STK5"), "-100.0");
    // The funds' ranking by the change of the last bar: 54 to 57, a day or a week.
    const auto weekChange = [&](ReportFile file, std::string_view list, std::string_view fund) {
        return std::stod(
            fixture.Query(file, fmt::format("SELECT \"1WpChg\" FROM \"{}\" WHERE Ticker = '{}'", list, fund)));
    };
    EXPECT_NEAR(weekChange(ReportFile::Daily, "115u", "PF0"), (57.0 / 54 - 1) * 100, 1e-3);
    EXPECT_NEAR(weekChange(ReportFile::Weekly, "83u", "PF2"), (57.0 / 54 - 1) * 100, 1e-3);

    // Where the data was made to break out, cross or fall through a line, the row is in its list.
    const auto listed = [&](ReportFile file, std::string_view list, std::string_view key, std::string_view symbol) {
        return fixture.Query(file, fmt::format("SELECT COUNT(*) FROM \"{}\" WHERE {} = '{}'", list, key, symbol));
    };
    EXPECT_EQ(listed(ReportFile::Daily, "55u", "StockID", "PK0"), "1") << "point and figure, up";
    EXPECT_EQ(listed(ReportFile::Daily, "87l", "GroupID", "PG1"), "1") << "point and figure, down";
    EXPECT_EQ(listed(ReportFile::Weekly, "108u", "Ticker", "PF2"), "1") << "point and figure, weekly";
    EXPECT_EQ(listed(ReportFile::Daily, "70u", "GroupID", "XS0"), "1") << "the close above its average";
    EXPECT_EQ(listed(ReportFile::Daily, "88l", "GroupID", "XG3"), "1") << "the averages crossing down";
    EXPECT_EQ(listed(ReportFile::Weekly, "109u", "Ticker", "XF6"), "1") << "the weekly averages crossing up";
    // A stock's price is shown in its own display type, whole dollars here; a group's with two decimals.
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT TicType FROM \"14u\" WHERE TickerID = 'BREAK'"), "S");
    EXPECT_EQ(fixture.Query(ReportFile::Daily, "SELECT Price FROM \"14u\" WHERE TickerID = 'BREAK'"), "40");
    EXPECT_EQ(fixture.Query(ReportFile::Daily,
                            "SELECT TicType || ' ' || Price FROM TrendlineBreakout "
                            "WHERE TickerID = 'BREAKG'"),
              "G 40.00");
}

}  // namespace
}  // namespace tickvane::reports::generator
