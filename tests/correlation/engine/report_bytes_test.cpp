#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "correlation/engine/report_reader.h"
#include "correlation/engine/report_tables.h"
#include "correlation/engine/settings.h"
#include "marketdb/tables/table_swap.h"
#include "run_fixture.h"

namespace tickvane::correlation::test {
namespace {

// FNV-1a over a file's bytes; 0 when it cannot be read.
std::uint64_t Fingerprint(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string Contents(const platform::Path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whole-number walks give ties among the changes; every ticker against every ticker stores each pair twice over.
class ReportBytes : public testing::Test {
protected:
    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;

    void SetUp() override {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> step(-3, 3);
        const marketdb::BusinessDay first = Day(6, 3, 1998);
        for (int i = 0; i < 24; ++i) {
            std::vector<double> closes{100};
            for (int day = 0; day < 30; ++day) closes.push_back(closes.back() + step(random));
            market_.Stock("T" + std::to_string(i), first, closes);
        }
    }
};

// The report's files are read by other programs and kept between runs: the bytes that a run writes are fixed. These
// fingerprints are of the files that the tables' record-at-a-time writes give for this market.
TEST_F(ReportBytes, TheRunWritesTheSameFilesByteForByte) {
    RunSetup setup;
    marketdb::InitialzeTaskStructure(setup.sourceA);
    marketdb::InitialzeTaskStructure(setup.sourceB);
    setup.params.weekly = false;
    setup.params.firstDate = Day(9, 3, 1998);
    setup.params.lastDate = Day(9, 3, 1998) + 29;
    setup.params.removeIndex = false;
    RecordingProgress progress;
    ASSERT_EQ(RunCorrelation(setup, progress).result, RunResult::Succeeded);

    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string_view name : {"PLREPORT", "PLTICKS"}) {
        const auto pair = marketdb::TablePair::OfData(ReportTablePath(name));
        files.emplace_back(pair.data.filename().string(), Contents(pair.data));
        files.emplace_back(pair.index.filename().string(), Contents(pair.index));
    }
    auto reader = ReportReader::Open();
    ASSERT_TRUE(reader);
    PrintRequest request;
    request.tickers = {"T0", "T5", "T23"};
    request.range = {.low = -300, .high = 300, .tails = true};
    const Describe describe = [](std::string_view symbol) { return std::string(symbol); };
    files.emplace_back("PAIRLR.RPT", PrintedReport(*reader, request, {}, describe));

    std::vector<std::string> seen;
    for (const auto& [name, bytes] : files) {
        seen.push_back(name + " " + std::to_string(bytes.size()) + " " + std::to_string(Fingerprint(bytes)));
    }
    const std::vector<std::string> expected{
        "PLREPORT.vdf 15705 12601616098699163111", "PLREPORT.ndx 23040 12990887713145951921",
        "PLTICKS.vdf 446 942964706842179983", "PLTICKS.ndx 1536 13989307271393964131",
        "PAIRLR.RPT 2381 4148656078245296274"};
    EXPECT_EQ(seen, expected);
}

// Tables that cannot be made give nothing rather than a table that fails later: here a file stands where the
// report directory should be.
TEST(PairTables, ThatCannotBeMadeGiveNothing) {
    const tickvane::test::TestHome home;
    const platform::Path directory = ReportDirectory();
    std::filesystem::remove_all(directory);
    std::ofstream(directory) << "not a directory";
    EXPECT_EQ(PairTable::Create(ReportFiles::Report), nullptr);
    EXPECT_EQ(PairTable::Create(ReportFiles::Scratch), nullptr);
}

// The pairs held in memory come back as the pair index orders them: letters as if lower case (so "_" before "a"), a
// marker first; a key that the index holds as the same one is refused.
TEST(HeldPairs, ComeBackInTheIndexOrderAndRefuseKeysThatDifferInCaseOnly) {
    const tickvane::test::TestHome home;
    auto table = PairTable::Create(ReportFiles::Report);
    ASSERT_NE(table, nullptr);
    ReportPairs pairs;
    pairs.Add(PairKey("Ab", "b_1"), 3);
    pairs.Add(PairKey("AB", "Ba"), 1);
    pairs.Add(MarkerKey("ab"), 0);
    pairs.Add(PairKey("AB", "a"), 2);
    pairs.Add(PairKey("ZZ", "A"), 4);
    std::vector<ReportPairs::Record> records;
    ASSERT_TRUE(pairs.TakeInKeyOrder("aB", *table, records));
    std::vector<std::string> keys;
    for (const auto& record : records) keys.push_back(record.key);
    EXPECT_EQ(keys, (std::vector<std::string>{MarkerKey("ab"), PairKey("AB", "a"), PairKey("Ab", "b_1"),
                                              PairKey("AB", "Ba")}));
    ASSERT_TRUE(pairs.TakeInKeyOrder("AB", *table, records));
    EXPECT_TRUE(records.empty());
    pairs.Add(PairKey("zz", "a"), 5);
    EXPECT_FALSE(pairs.TakeInKeyOrder("ZZ", *table, records));

    // Pairs added in the index order already, as a run over the master table adds them: the same checks hold.
    pairs.Add(MarkerKey("CC"), 0);
    pairs.Add(PairKey("CC", "a"), 6);
    pairs.Add(PairKey("CC", "b"), 7);
    ASSERT_TRUE(pairs.TakeInKeyOrder("CC", *table, records));
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[2].correlation, 7);
    pairs.Add(PairKey("DD", "a"), 8);
    pairs.Add(PairKey("DD", "b"), 9);
    pairs.Add(PairKey("DD", "B"), 10);
    EXPECT_FALSE(pairs.TakeInKeyOrder("DD", *table, records));
}

}  // namespace
}  // namespace tickvane::correlation::test
