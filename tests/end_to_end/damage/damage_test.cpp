#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "marketdb/tickers/class_type.h"
#include "platform/profile.h"
#include "support/child_process.h"
#include "support/sample/sample_home.h"
#include "support/test_home.h"

// Damaged market databases, read by the programs that only read them: the text export, the report generator and
// the indicator dump. A damage that a reader can see makes it fail with a message that names the file; no damage
// crashes or hangs a reader, or makes it write to the damaged file.
namespace tickvane {
namespace {

using Files = std::map<std::string, std::string>;
using test::ReadFile;
using test::WriteFile;

// Small enough to copy and read a few hundred times within the test's budget.
constexpr test::SampleMarketSize kMarket{.stocks = 8, .funds = 1, .years = 1, .groups = 2};
// A reader that takes longer than this hangs.
constexpr std::string_view kPatience = "60";
constexpr int kTimedOut = 124;

struct Outcome {
    std::string reader;
    int status = 0;
    std::string errors;
};

// A copy of the sample home with an export specification, and a working directory outside it for the export's
// files and run file.
class DamagedHome {
public:
    DamagedHome() {
        WriteFile(home_.GetPath() / "PVK/OHLCV.PVE",
                  "DOHLCV\r\n0\r\n0\r\n1\r\n2\r\n0\r\n0\r\n2\r\n2\r\n2\r\n1\r\n1\r\n");
        WriteFile(work_ / "exp.run", "0\r\n\r\n0\r\n\r\n\r\n0\r\n0\r\n1\r\nout/*.csv\r\nOHLCV.PVE\r\n");
        std::filesystem::create_directories(work_ / "out");
        equity_ = platform::FirstLocalPath(platform::GetEquityPaths());
        group_ = platform::FirstLocalPath(platform::GetGroupPaths());
        stock_ = home_.Symbols(marketdb::ClassType::Stock).front();
        composite_ = home_.Symbols(marketdb::ClassType::Group).front();
    }

    [[nodiscard]] const platform::Path& Home() const { return home_.GetPath(); }
    [[nodiscard]] const platform::Path& Equity() const { return equity_; }
    [[nodiscard]] const platform::Path& Groups() const { return group_; }
    [[nodiscard]] const std::string& Stock() const { return stock_; }
    [[nodiscard]] const std::string& Composite() const { return composite_; }
    [[nodiscard]] std::string Log() const { return home_.Log(); }

    // The export, the generator and the dump of `symbol`, each to its end or its time limit.
    [[nodiscard]] std::vector<Outcome> ReadAll(const std::string& symbol) const {
        return {Run("ferrex e", {test::ProgramPath("ferrex"), "e", "exp.run"}),
                Run("gazette X", {test::ProgramPath("gazette"), "X"}),
                Run("indicator-dump", {test::ToolPath("indicator-dump"), symbol, "1"})};
    }

    // The files of the market database: what a reader must leave as it found them.
    [[nodiscard]] std::vector<platform::Path> StoredFiles() const {
        std::vector<platform::Path> files;
        for (const platform::Path& directory : {equity_, group_}) {
            for (const auto& entry : std::filesystem::directory_iterator(directory)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        }
        std::ranges::sort(files);
        return files;
    }

private:
    [[nodiscard]] Outcome Run(std::string reader, std::vector<std::string> command) const {
        command.insert(command.begin(), {"timeout", "-s", "KILL", std::string(kPatience)});
        const test::CommandResult result = test::RunCommand(command, work_);
        return {std::move(reader), result.status, result.errors};
    }

    test::SampleHome home_{kMarket};
    platform::Path work_ = home_.GetPath().parent_path() / "work";
    platform::Path equity_;
    platform::Path group_;
    std::string stock_;
    std::string composite_;
};

// Neither a crash, a sanitizer's report nor a hang.
void ExpectEndedSoundly(const Outcome& outcome) {
    SCOPED_TRACE(outcome.reader);
    EXPECT_NE(outcome.status, kTimedOut) << "hangs";
    EXPECT_LT(outcome.status, 128) << "killed by signal " << outcome.status - 128 << "\n" << outcome.errors;
    EXPECT_EQ(outcome.errors.find("Sanitizer"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("runtime error"), std::string::npos) << outcome.errors;
}

// A journal record as a crash leaves it: kind, file (0 the index), offset or size, length, the saved bytes and the
// FNV-1a sum of all before it.
std::string JournalRecord(char kind, std::uint8_t file, std::int64_t offset) {
    std::string record(1, kind);
    record += static_cast<char>(file);
    for (int i = 0; i < 8; ++i) record += static_cast<char>(static_cast<std::uint64_t>(offset) >> (8 * i));
    record += std::string(4, '\0');
    std::uint32_t hash = 2166136261U;
    for (const char c : record) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
    for (int i = 0; i < 4; ++i) record += static_cast<char>(hash >> (8 * i));
    return record;
}

struct Damage {
    const char* name;
    // Damages the home, and gives the file it damaged and the symbol whose reading meets the damage.
    std::function<std::pair<platform::Path, std::string>(const DamagedHome&)> apply;
    // What the log and the standard error of each reader that meets the damage must say, after the file's path.
    std::string message;
    // The readers that meet it; the text export leaves composites out.
    std::set<std::string> readers = {"ferrex e", "gazette X", "indicator-dump"};
};

// Overwrites `bytes` at `offset`, or right after the first `after` when the offset is negative.
void Patch(const platform::Path& file, std::string_view after, std::string_view bytes) {
    std::string contents = ReadFile(file);
    const auto found = contents.find(after, 1024);
    ASSERT_NE(found, std::string::npos) << after;
    contents.replace(found, bytes.size(), bytes);
    WriteFile(file, contents);
}

void PatchAt(const platform::Path& file, std::size_t offset, std::string_view bytes) {
    std::string contents = ReadFile(file);
    contents.replace(offset, bytes.size(), bytes);
    WriteFile(file, contents);
}

void CutTo(const platform::Path& file, std::size_t size) {
    WriteFile(file, ReadFile(file).substr(0, size));
}

const std::vector<Damage>& Catalogue() {
    static const std::vector<Damage> damages = {
        {"the ticker index loses its name",
         [](const DamagedHome& h) {
             const platform::Path index = h.Equity() / "master.ndx";
             PatchAt(index, 66, std::string("\x58\x02\0\0", 4));
             return std::pair(h.Equity() / "master.vdf", h.Stock());
         },
         " is unusable: its index ticker is missing"},
        {"a key of the ticker index is changed",
         [](const DamagedHome& h) {
             Patch(h.Equity() / "master.ndx", h.Stock() + std::string(1, '\0'), "\xFF\xFF");
             return std::pair(h.Equity() / "master.vdf", h.Stock());
         },
         " is unusable: its index ticker"},
        {"the ticker index is cut short",
         [](const DamagedHome& h) {
             CutTo(h.Equity() / "master.ndx", 700);
             return std::pair(h.Equity() / "master.ndx", h.Stock());
         },
         " is unusable"},
        {"the master table is cut within its header",
         [](const DamagedHome& h) {
             CutTo(h.Equity() / "master.vdf", 40);
             return std::pair(h.Equity() / "master.vdf", h.Stock());
         },
         " is unusable"},
        {"the journal grows the index to 1 TiB",
         [](const DamagedHome& h) {
             WriteFile(h.Equity() / "master.ndx-journal", JournalRecord('S', 0, std::int64_t{1} << 40));
             return std::pair(h.Equity() / "master.ndx-journal", h.Stock());
         },
         " is damaged"},
        {"a price file is cut short",
         [](const DamagedHome& h) {
             const platform::Path file = h.Equity() / (h.Stock() + ".dta");
             CutTo(file, 1024 + (ReadFile(file).size() - 1024) / 1024 * 512);
             return std::pair(file, h.Stock());
         },
         " is cut short"},
        {"a composite's header is blanked",
         [](const DamagedHome& h) {
             const platform::Path file = h.Groups() / (h.Composite() + ".idd");
             PatchAt(file, 0, std::string(512, '\0'));
             return std::pair(file, h.Composite());
         },
         " is damaged",
         {"gazette X", "indicator-dump"}},
    };
    return damages;
}

// Each structural damage is named by every reader that meets it, and no reader writes to the market database.
TEST(DamagedFiles, EachStructuralDamageIsNamedAndNothingIsWritten) {
    for (const Damage& damage : Catalogue()) {
        SCOPED_TRACE(damage.name);
        DamagedHome home;
        const auto [file, symbol] = damage.apply(home);
        const Files before = test::StoredFiles(home.Equity());
        const Files groupsBefore = test::StoredFiles(home.Groups());
        for (const Outcome& outcome : home.ReadAll(symbol)) {
            SCOPED_TRACE(outcome.reader);
            ExpectEndedSoundly(outcome);
            if (!damage.readers.contains(outcome.reader)) continue;
            EXPECT_NE(outcome.status, 0) << "a damaged file must fail the run";
            EXPECT_NE(outcome.errors.find(file.string() + damage.message), std::string::npos) << outcome.errors;
        }
        EXPECT_EQ(test::StoredFiles(home.Equity()), before);
        EXPECT_EQ(test::StoredFiles(home.Groups()), groupsBefore);
        EXPECT_NE(home.Log().find(file.string() + damage.message), std::string::npos) << home.Log();
    }
}

// Random damage to any file of the market database, with a fixed seed: a changed price inside a sound file is no
// damage a reader can see, so only a sound end and an untouched damaged file are asked for. One home serves every
// damage, each file put back as it was before the next. The damages come in shards, which run side by side.
class RandomDamage : public testing::TestWithParam<int> {};

TEST_P(RandomDamage, NeverCrashesHangsOrWritesTheDamagedFile) {
    constexpr int kDamages = 60;
    std::mt19937 random(19 + GetParam());
    DamagedHome home;
    const std::vector<platform::Path> files = home.StoredFiles();
    std::map<platform::Path, std::string> sound;
    for (const platform::Path& file : files) sound[file] = ReadFile(file);
    for (int n = 0; n < kDamages; ++n) {
        const platform::Path& file = files[std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(random)];
        std::string contents = sound[file];
        std::string how;
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0: {
                const auto size = std::uniform_int_distribution<std::size_t>(0, contents.size())(random);
                contents.resize(size);
                how = fmt::format("cut to {}", size);
                break;
            }
            case 1: {
                const auto at = std::uniform_int_distribution<std::size_t>(0, contents.size())(random);
                const std::size_t count = std::min<std::size_t>(contents.size() - at, 512);
                contents.replace(at, count, std::string(count, '\0'));
                how = fmt::format("{} bytes zeroed at {}", count, at);
                break;
            }
            default: {
                const int changes = std::uniform_int_distribution<int>(1, 4)(random);
                for (int c = 0; c < changes && !contents.empty(); ++c) {
                    const auto at = std::uniform_int_distribution<std::size_t>(0, contents.size() - 1)(random);
                    contents[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
                }
                how = fmt::format("{} bytes changed", changes);
                break;
            }
        }
        SCOPED_TRACE(fmt::format("damage {}: {} {}", n, file.filename().string(), how));
        WriteFile(file, contents);
        for (const Outcome& outcome : home.ReadAll(home.Stock())) ExpectEndedSoundly(outcome);
        EXPECT_EQ(ReadFile(file), contents) << "the damaged file was written";
        if (testing::Test::HasFailure()) break;
        for (const auto& [path, bytes] : sound) {
            if (ReadFile(path) != bytes) WriteFile(path, bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomDamage, testing::Range(0, 4));

}  // namespace
}  // namespace tickvane
