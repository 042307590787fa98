/*
 * Checks how a run's settings are kept in two places: the binary parameter file that goes with a
 * report and the ini file that holds the user's last choices. One sample setup goes through both
 * and is compared after reading. The binary layout is fixed by offset, and damaged or incomplete
 * input has to be refused as a whole.
 */
#include "correlation/engine/settings.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

namespace tickvane::correlation {
namespace {

RunSetup Sample() {
    RunSetup setup;
    marketdb::InitialzeTaskStructure(setup.sourceA);
    marketdb::InitialzeTaskStructure(setup.sourceB);
    setup.sourceA.kind = marketdb::TaskKind::Tickers;
    setup.sourceA.tickers = std::string(900, 'T');  // the longest text passes whole
    setup.sourceA.title = "Correlating Tickers";
    setup.sourceB.kind = marketdb::TaskKind::Lists;
    setup.sourceB.listNames = "SECTORS";
    setup.sourceB.typeMask = marketdb::type_bits::kStocks | marketdb::type_bits::kGroups;
    setup.params.matchTaskType = 1;
    setup.params.weekly = false;
    setup.params.firstDate = BusinessDay(4635);
    // A negative day shows whether the 16-bit field is read back with its sign.
    setup.params.lastDate = BusinessDay(-2);
    setup.params.removeIndex = true;
    setup.params.rsIndex = "ABCDEFGH";
    return setup;
}

TEST(ParamFile, HoldsTwoSourceRecordsAndTheParametersAtTheirOffsets) {
    const std::vector<std::byte> bytes = EncodeParamFile(Sample());
    // Two source records of 1872 bytes and 32 bytes of parameters: 2 * 1872 + 32 = 3776.
    ASSERT_EQ(bytes.size(), 3776U);
    const platform::ByteView all(bytes);
    EXPECT_EQ(platform::Load<std::int16_t>(all, 0), 0);
    EXPECT_EQ(platform::LoadText(all, 2, 50), "Correlating Tickers");
    // The field has 901 bytes, so the longest text of 900 characters still leaves room for its
    // terminator.
    EXPECT_EQ(platform::LoadText(all, 52, 901).size(), 900U);
    EXPECT_EQ(platform::Load<std::int16_t>(all, 1872), 1);
    EXPECT_EQ(platform::LoadText(all, 1872 + 953, 901), "SECTORS");
    EXPECT_EQ(platform::Load<std::uint32_t>(all, 1872 + 1856), 0x08000001U);
    const platform::ByteView params = all.subspan(3744);
    EXPECT_EQ(platform::Load<std::int16_t>(params, 0), 1);
    EXPECT_EQ(platform::Load<std::int32_t>(params, 4), 0);
    EXPECT_EQ(platform::Load<std::int16_t>(params, 8), 4635);
    EXPECT_EQ(platform::Load<std::int16_t>(params, 10), -2);
    EXPECT_EQ(platform::Load<std::int32_t>(params, 12), 1);
    EXPECT_EQ(platform::LoadText(params, 16, 12), "ABCDEFGH");

    const auto read = DecodeParamFile(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sourceA.tickers, Sample().sourceA.tickers);
    EXPECT_EQ(read->sourceB.listNames, "SECTORS");
    EXPECT_EQ(read->params.lastDate, BusinessDay(-2));
    EXPECT_EQ(read->params.rsIndex, "ABCDEFGH");
}

TEST(ParamFile, RefusesDamagedFiles) {
    std::vector<std::byte> bytes = EncodeParamFile(Sample());
    EXPECT_FALSE(DecodeParamFile(platform::ByteView(bytes).first(3775)));
    std::vector<std::byte> unknownKind = bytes;
    platform::Store<std::int16_t>(unknownKind, 0, 7);
    EXPECT_FALSE(DecodeParamFile(unknownKind));
    std::vector<std::byte> endless = bytes;
    // Fills the title's 50 bytes from offset 2 to the end, so that no terminator is left. Such a
    // text must be refused, not read on into the next field.
    std::fill(endless.begin() + 2, endless.begin() + 52, std::byte{'x'});
    EXPECT_FALSE(DecodeParamFile(endless));
    std::vector<std::byte> path = bytes;
    // A list name that is shaped like a path makes the whole file unreadable, even though it fits
    // its field.
    platform::StoreText(path, 1872 + 953, 901, "../../x");
    EXPECT_FALSE(DecodeParamFile(path));
}

TEST(ParamFile, AFailedWriteLeavesNoOtherRunsSettings) {
    test::TestHome home;
    ASSERT_TRUE(WriteParamFile(Sample()));
    ASSERT_TRUE(ReadParamFile());
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path& path) {
        // Matches the dotted name as well as the final one, so the write fails whichever of them
        // it goes to; other files are left alone.
        const bool ours = path.filename().string().starts_with(".PLPARAM") || path.filename() == "PLPARAM.PRM";
        return operation == platform::FileOperation::Write && ours ? ENOSPC : 0;
    });
    EXPECT_FALSE(WriteParamFile(Sample()));
    // Taken off before the read, so that the refusal below comes from the state of the file. The
    // check above does not stop the test, which means that this line is reached even when it
    // fails.
    platform::SetFileFaultHook({});
    EXPECT_FALSE(ReadParamFile());
}

TEST(Settings, LoadStopsAtAnIncompleteSettingAndSaveRestoresEveryChoice) {
    test::TestHome home;
    RunSetup setup;
    EXPECT_FALSE(LoadSettings(setup));
    ASSERT_TRUE(SaveSettings(Sample()));
    RunSetup loaded;
    ASSERT_TRUE(LoadSettings(loaded));
    EXPECT_EQ(loaded.params.firstDate, Sample().params.firstDate);
    EXPECT_EQ(loaded.params.rsIndex, "ABCDEFGH");
    EXPECT_EQ(loaded.sourceA.kind, marketdb::TaskKind::Tickers);
    EXPECT_EQ(loaded.sourceA.tickers.size(), 900U);
    EXPECT_EQ(loaded.sourceB.typeMask, Sample().sourceB.typeMask);

    platform::IniFile ini(SettingsPath());
    // The sample removes the index, so an empty index name leaves the settings incomplete.
    ASSERT_TRUE(ini.Set("Pairloom", "RSIndex", ""));
    EXPECT_FALSE(LoadSettings(loaded));
    // Repairs the index first; otherwise the refusal below would not show that the date is at
    // fault.
    ASSERT_TRUE(ini.Set("Pairloom", "RSIndex", "SPX"));
    ASSERT_TRUE(ini.Set("Pairloom", "FirstDate", "3/9/98"));
    EXPECT_FALSE(LoadSettings(loaded));
}

TEST(Settings, MaxTickersDefaultsTo200AndStopsAt1000) {
    test::TestHome home;
    platform::IniFile ini(SettingsPath());
    EXPECT_EQ(ReadMaxTickers(), 200);
    // Reading a missing setting also writes the default into the ini file.
    EXPECT_EQ(ini.GetString("Pairloom", "MaxTickers"), "200");
    ASSERT_TRUE(ini.SetInt("Pairloom", "MaxTickers", 5000));
    EXPECT_EQ(ReadMaxTickers(), 1000);
    // The limit applies to the value returned, while the user's own entry stays as it was.
    EXPECT_EQ(ini.GetString("Pairloom", "MaxTickers"), "5000");
}

}  // namespace
}  // namespace tickvane::correlation
