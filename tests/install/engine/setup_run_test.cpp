#include "install/engine/setup_run.h"

#include <cerrno>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>

#include "install/engine/old_machine.h"
#include "marketdb/tickers/master_list.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "reports/db/database_builder.h"
#include "scripted_frontend.h"
#include "service/settings/password.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::install {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using tickvane::test::ReadFile;
using tickvane::test::StoredFiles;
using tickvane::test::TestHome;
using tickvane::test::WriteFile;

constexpr std::string_view kCompleted = "Conversion completed successfully.";

// A machine on which the suite's setup has laid out the programs and the home: the installation key names the home,
// and RPTCOPY holds the fresh report catalogue. The home has no suite profile yet unless a test gives it one.
class SetupRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(home / "qor32.ini");
        Registry registry(home.GetPath());
        ASSERT_TRUE(registry.SetPath(kKey50, home.GetPath().string()));
        FreshCatalogue();
    }

    void FreshCatalogue() {
        std::filesystem::remove(home / "RPTCOPY/qorrpts.mdb");
        std::filesystem::create_directories(home / "RPTCOPY");
        ASSERT_TRUE(reports::db::BuildDatabase(reports::db::ReportFile::Catalog, home / "RPTCOPY/qorrpts.mdb"));
    }

    int Run(SetupMode mode) {
        const int exit = RunSetup(mode, frontend);
        platform::ReadQorParms();
        return exit;
    }

    std::vector<std::string> LogLines() const {
        const std::string text = ReadFile(home / "QORSetup.LOG");
        EXPECT_TRUE(text.ends_with("\r\n"));
        std::vector<std::string> lines;
        for (std::string_view line : platform::Split(text, '\n')) {
            if (line.empty()) continue;
            EXPECT_TRUE(line.ends_with('\r')) << line;
            line.remove_suffix(1);
            lines.emplace_back(line);
        }
        return lines;
    }

    std::string Profile(std::string_view section, std::string_view key) const {
        return platform::IniFile(home / "qor32.ini").GetString(section, key);
    }

    std::int64_t Catalogue(const std::string& sql) const {
        SQLite::Database database((home / "RPTDATA/qorrpts.mdb").string());
        return database.execAndGet(sql).getInt64();
    }

    platform::Path Old(const std::string& name) const { return home.Outside() / name; }
    void MapDriveC() const { WriteFile(home / "install.ini", "[Drives]\nC=" + home.Outside().string() + "\n"); }

    TestHome home;
    test::ScriptedFrontend frontend;
};

TEST_F(SetupRunTest, ParsesTheModeFromTheSecondCharacter) {
    const std::vector<std::pair<std::string, SetupMode>> cases = {
        {"", SetupMode::Normal},          {"I", SetupMode::Normal},   {"/I", SetupMode::Fresh},
        {"-i", SetupMode::Fresh},         {"/u", SetupMode::Upgrade}, {"/X", SetupMode::Normal},
        {"/Upgrade", SetupMode::Upgrade},
    };
    for (const auto& [argument, mode] : cases) EXPECT_EQ(ParseSetupMode(argument), mode) << argument;
}

TEST_F(SetupRunTest, ACleanMachineGetsTheDefaultsAndAnEmptyMaster) {
    EXPECT_EQ(Run(SetupMode::Normal), 0);

    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Conversion - Tickvane Pro Version 5.0");
    EXPECT_THAT(lines, Contains("No prior version of Tickvane has been installed"));
    EXPECT_THAT(lines, Contains("Initializing WinRuv32 Data Paths"));
    EXPECT_THAT(lines, Contains("Initializing PLOTWISE.ini information"));
    const auto paths = platform::IniFile(home / "qor32.ini").Contents().Entries("PATHS");
    EXPECT_EQ(paths.size(), 7U);
    EXPECT_EQ(Profile("PATHS", "EquityPath"), "TDATA/");
    EXPECT_EQ(Profile("PATHS", "ReportPath"), "RPTDATA/");
    EXPECT_EQ(Profile("WINRUV32", "MARKET"), "OEX;SPX;OCEXCH;DJIA");
    EXPECT_EQ(platform::IniFile(home / "plotwise.ini").GetString("GRAPHONS", "ARRANGETYPE"), "-7886");
    EXPECT_TRUE(platform::QOR_Access(home / "RPTDATA/qorrpts.mdb"));
    EXPECT_TRUE(platform::QOR_Access(home / "TDATA/master.vdf"));
    EXPECT_FALSE(marketdb::MasterList(marketdb::OpenMode::Read).FindTicker("IBM"));
    EXPECT_THAT(frontend.messages, IsEmpty());
    EXPECT_THAT(frontend.wizardVersions, IsEmpty());
}

TEST_F(SetupRunTest, AFreshInstallDeletesTheProfileAndRestoresTheDefaultPaths) {
    WriteFile(home / "qor32.ini", "[PATHS]\nEquityPath=/srv/elsewhere/\n[WINRUV32]\nMARKET=IBM\n");
    EXPECT_EQ(Run(SetupMode::Fresh), 0);
    const std::vector<std::string> lines = LogLines();
    EXPECT_THAT(lines, Contains("Command Line Parameter = I"));
    EXPECT_THAT(lines, Contains("Deleting current QOR32.ini"));
    EXPECT_EQ(Profile("PATHS", "EquityPath"), "TDATA/");
    EXPECT_EQ(Profile("WINRUV32", "MARKET"), "OEX;SPX;OCEXCH;DJIA");
}

TEST_F(SetupRunTest, AFreshInstallThatCannotDeleteTheProfileSaysSo) {
    WriteFile(home / "qor32.ini", "[PATHS]\nEquityPath=/srv/elsewhere/\n");
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path& path) {
        return operation == platform::FileOperation::Delete && path.filename() == "qor32.ini" ? EACCES : 0;
    });
    EXPECT_NE(Run(SetupMode::Fresh), 0);
    platform::SetFileFaultHook({});
    EXPECT_THAT(LogLines(), Contains(StartsWith("Unable to delete ")));
    EXPECT_THAT(LogLines(), Not(Contains("Deleting current QOR32.ini")));
}

TEST_F(SetupRunTest, AnUpgradeKeepsEditedCriteriaAndTheMarketListAndLeavesTheMaster) {
    ASSERT_EQ(Run(SetupMode::Normal), 0);
    {
        SQLite::Database database((home / "RPTDATA/qorrpts.mdb").string(), SQLite::OPEN_READWRITE);
        database.exec("UPDATE NwWCriteria SET Constant = 40000 WHERE rowid = (SELECT MIN(rowid) FROM NwWCriteria)");
    }
    ASSERT_TRUE(platform::IniFile(home / "qor32.ini").Set("WINRUV32", "MARKET", "IBM;XYZ"));
    {
        tickvane::test::MarketBuilder market;
        market.Stock("IBM", marketdb::BusinessDay(9000), {10, 11});
    }
    const auto masterBefore = StoredFiles(home / "TDATA");
    FreshCatalogue();

    EXPECT_EQ(Run(SetupMode::Upgrade), 0);

    EXPECT_THAT(LogLines(), Contains("Current version is Tickvane Pro Version 5.0"));
    EXPECT_EQ(Catalogue("SELECT Constant FROM NwWCriteria ORDER BY rowid LIMIT 1"), 40000);
    EXPECT_EQ(Profile("WINRUV32", "MARKET"), "IBM;XYZ");
    EXPECT_EQ(StoredFiles(home / "TDATA"), masterBefore);
}

TEST_F(SetupRunTest, WithoutTheInstallationKeyNothingIsConvertedButTheEarlierKeysAreCleanedUp) {
    WriteFile(home / "registry.ini", "[SOFTWARE\\QOR Systems\\Tickvane 32\\4.1]\nPath=" + home.GetPath().string() +
                                         "\n[SOFTWARE\\QOR Systems\\Tickvane 32\\4.1\\Jet\\3.0\\Engines\\Jet]\nx=1\n");
    WriteFile(home / "WINRUV32.exe", "");
    ASSERT_TRUE(platform::InitDefaultDataPaths());

    EXPECT_NE(Run(SetupMode::Normal), 0);

    EXPECT_THAT(frontend.messages, ElementsAre("QOR Registry is incomplete or missing.\nContact Technical Support in "
                                               "order to proceed with installation."));
    EXPECT_THAT(LogLines(),
                ElementsAre("Conversion - Tickvane Pro Version 5.0", "Checking for prior 32 bit Tickvane installations",
                            "Current version is Tickvane Version 4.1", "QOR Registry is incomplete or missing"));
    EXPECT_FALSE(Registry(home.GetPath()).KeyExists(kKey41));
    EXPECT_FALSE(platform::QOR_Access(home / "RPTDATA/qorrpts.mdb"));
}

TEST_F(SetupRunTest, A40InstallationInTheSameDirectoryIsConvertedAndItsOwnKeysRemoved) {
    const std::string path = home.GetPath().string();
    WriteFile(home / "registry.ini", "[SOFTWARE\\QOR Systems\\Tickvane 32]\nPath=" + path +
                                         "\n[SOFTWARE\\QOR Systems\\Tickvane 32\\5.0]\nPath=" + path +
                                         "\n[SOFTWARE\\QOR Systems\\Tickvane 4.0\\4.0\\Jet]\nx=1\n");
    WriteFile(home / "winruv32.exe", "");
    ASSERT_TRUE(platform::InitDefaultDataPaths());

    EXPECT_EQ(Run(SetupMode::Normal), 0);

    EXPECT_THAT(LogLines(), Contains("Current version is Tickvane Version 4.0"));
    EXPECT_THAT(LogLines(), Contains("Registry the same for prior 4.+ versions"));
    const Registry registry(home.GetPath());
    EXPECT_FALSE(registry.KeyExists(R"(SOFTWARE\QOR Systems\Tickvane 4.0)"));
    // The clean-up of 4.0 names other keys than its detection reads, so that key stays.
    EXPECT_TRUE(registry.GetPath(kKey40));
    EXPECT_THAT(frontend.messages, IsEmpty());
}

// A 16-bit installation on drive C: its profiles in the home, its programs and data in C:\WINRUV.
class WinRuvTest : public SetupRunTest {
protected:
    void SetUp() override {
        SetupRunTest::SetUp();
        MapDriveC();
        WriteFile(home / "qor.ini",
                  "[PATHS]\nMarketPath=C:\\WINRUV\\MDATA\\\nEquityPath=C:\\WINRUV\\TDATA\\\n"
                  "GroupPath=C:\\WINRUV\\GRPDATA\\\nProfitPath=C:\\WINRUV\\PFTDATA\\\n"
                  "NotePath=C:\\WINRUV\\NOTES\\\n[GRAPHON]\nPATHNAME=C:\\WINRUV\\QORCHART.EXE\n"
                  "[winruv]\nmarket=IBM;SPX\n[DEFAULT COLORS]\nBackgound=1\nGrids=7\n");
        WriteFile(home / "QORCHART.INI", "[GRAPHONS]\nGRIDS=1\nCANDLESTICKS=1\n");
        std::string password = "hunter";
        service::Crypto(password);
        std::string datapac = "dp";
        service::Crypto(datapac);
        WriteFile(Old("WINRUV/QORCOM.INI"),
                  "[config]\nservice=DD\nretries=5\n[DD]\nuserid=jones\npassword=" + password +
                      "\ndatapac_password=" + datapac + "\nnetwork=datapac\n[datapac]\nphone=1-800-555-1234\n");
        WriteFile(Old("WINRUV/MINE.LIS"), "a list");

        // The ticker's chart file comes from a market of its own, made in a home that is gone again.
        {
            TestHome earlier;
            tickvane::test::MarketBuilder market;
            market.Stock("IBM", marketdb::BusinessDay(9000), tickvane::test::StraightCloses(10, 1, 30));
            for (const auto& [name, bytes] : StoredFiles(earlier / "TDATA")) {
                if (!name.starts_with("master")) WriteFile(Old("WINRUV/TDATA") / name, bytes);
            }
        }
        WriteFile(Old("WINRUV/MDATA/OLD.MKT"), "breadth");

        frontend.wizard = [](ConverterState& state) {
            ApplyPageChoice(state, kMarketBit, false, true, DataKind::Market, state.sources[DataKind::Market],
                            state.destinations[DataKind::Market]);
            ApplyPageChoice(state, kTickerBit, false, true, DataKind::Ticker, state.sources[DataKind::Ticker],
                            state.destinations[DataKind::Ticker]);
            ApplyPageChoice(state, kListsBit, true, false);
            return true;
        };
    }

    [[nodiscard]] std::string Comm(std::string_view section, std::string_view key) const {
        return platform::IniFile(home / "qorcom.ini").GetString(section, key);
    }
};

TEST_F(WinRuvTest, CarriesTheSettingsAndMovesTheChosenData) {
    EXPECT_EQ(Run(SetupMode::Normal), 0);

    const std::vector<std::string> lines = LogLines();
    EXPECT_THAT(lines, Contains("Current version is Tickvane for Windows (16-bit)"));
    EXPECT_THAT(lines,
                Contains("phone number 1-800-555-1234 changed to 555-1234.  Check communications phone number."));
    EXPECT_THAT(lines, Contains("Converting from WinRuv 16-bit"));
    EXPECT_THAT(frontend.wizardVersions, ElementsAre(PriorVersion::WinRuv16));
    EXPECT_THAT(frontend.messages, ElementsAre(kCompleted));

    EXPECT_EQ(Comm("config", "service"), "ZU32");
    EXPECT_EQ(Comm("config", "retries"), "5");
    EXPECT_EQ(Comm("ZU32", "network"), "open");  // the 32-bit service has no address for datapac
    EXPECT_EQ(Comm("datapac", "Phone"), "555-1234");
    EXPECT_EQ(service::UnprotectPassword(Comm("ZU32", "datapac_password")), "dp");
    std::string password = Comm("ZU32", "password");
    service::Crypto(password);
    EXPECT_EQ(password, "hunter");

    EXPECT_EQ(Profile("WINRUV32", "market"), "IBM;SPX");
    EXPECT_EQ(Profile("DEFAULT COLORS", "Grids"), "7");
    EXPECT_EQ(Profile("PATHS", "EquityPath"), "TDATA/");
    EXPECT_EQ(platform::IniFile(home / "plotwise.ini").GetString("GRAPHONS", "CANDLESTICKS"), "1");
    EXPECT_EQ(ReadFile(home / "MINE.LIS"), "a list");

    EXPECT_THAT(StoredFiles(Old("WINRUV/TDATA")), IsEmpty());
    EXPECT_EQ(ReadFile(home / "MDATA/OLD.MKT"), "breadth");
    marketdb::MasterList master(marketdb::OpenMode::Read);
    EXPECT_TRUE(master.FindTicker("IBM"));
}

TEST_F(WinRuvTest, AConfirmedCancelStopsTheCopiesAndSaysSo) {
    WriteFile(Old("WINRUV/MDATA/AMEX.MKT"), "breadth");
    frontend.cancelAfter = 0;
    EXPECT_NE(Run(SetupMode::Normal), 0);
    EXPECT_THAT(frontend.messages, ElementsAre("Conversion aborted before completion."));
    // One of the two breadth files went before the cancel, and nothing after it.
    EXPECT_EQ(StoredFiles(Old("WINRUV/MDATA")).size(), 1U);
    EXPECT_FALSE(StoredFiles(Old("WINRUV/TDATA")).empty());
}

TEST_F(WinRuvTest, ACancelledWizardCopiesNothingButStillRebuildsTheMaster) {
    frontend.wizard = {};
    EXPECT_EQ(Run(SetupMode::Normal), 0);
    EXPECT_THAT(frontend.messages, ElementsAre(kCompleted));
    EXPECT_THAT(LogLines(), Not(Contains(StartsWith("Converting from"))));
    EXPECT_FALSE(StoredFiles(Old("WINRUV/TDATA")).empty());
    EXPECT_TRUE(platform::QOR_Access(home / "TDATA/master.vdf"));
}

// A DOS installation at C:\RUV with its parameter file and a communications record of the older layout.
class DosTest : public SetupRunTest {
protected:
    void SetUp() override {
        SetupRunTest::SetUp();
        MapDriveC();
        WriteFile(Old("RUV/RUV.EXE"), "");
        std::string parameters(185, '\0');
        parameters.replace(5, 11, "C:\\RUV\\MKT\\");
        parameters.replace(35, 11, "C:\\RUV\\TKR\\");
        WriteFile(Old("RUV/qorparms.idx"), parameters);
        std::string record(512, '\0');
        record[5] = '3';
        record[19] = '2';
        record.replace(345, 5, "jones");
        record.replace(351, 6, "secret");
        WriteFile(Old("RUV/ruvcomm.idx"), record);
    }
};

TEST_F(DosTest, ConvertsTheCommunicationsRecordAndOffersTheDosData) {
    frontend.wizard = [](ConverterState& state) {
        EXPECT_EQ(state.sources[DataKind::Ticker], "C:\\RUV\\TKR");
        return false;
    };
    EXPECT_EQ(Run(SetupMode::Normal), 0);
    EXPECT_THAT(LogLines(), Contains("Current version is Tickvane (DOS)"));
    EXPECT_THAT(LogLines(), Contains("Updating QORCom.ini from DOS versions"));
    EXPECT_THAT(frontend.wizardVersions, ElementsAre(PriorVersion::DosSuite));
    const platform::IniFile comm(home / "qorcom.ini");
    EXPECT_EQ(comm.GetString("config", "service"), "IDC");
    EXPECT_EQ(comm.GetString("commdrv", "port"), "com2");
    EXPECT_THAT(ReadFile(home / "qorcom.ini"), Not(HasSubstr("secret")));
    EXPECT_THAT(ReadFile(home / "qorcom.ini"), HasSubstr("[ZU32]"));
}

TEST_F(DosTest, ListsAreConvertedFromWhereTheMovedTickerDataNowLies) {
    {
        TestHome earlier;
        tickvane::test::MarketBuilder market;
        market.Stock("IBM", marketdb::BusinessDay(9000), {10, 11})
            .List("MINE", {{"MINE", "IBM"}})
            .List("STUCK", {{"STUCK", "IBM"}});
        for (const auto& [name, bytes] : StoredFiles(earlier.GetPath())) {
            if (platform::EndsWithIgnoringCase(name, ".lis")) WriteFile(Old("RUV/TKR") / name, bytes);
        }
    }
    // A read-only list is not moved with the ticker data: it stays behind, and is converted from there.
    const std::map<std::string, std::string> earlierLists = StoredFiles(Old("RUV/TKR"));
    const auto stuck = std::ranges::find_if(
        earlierLists, [](const auto& file) { return platform::EqualsIgnoringCase(file.first, "STUCK.lis"); });
    ASSERT_NE(stuck, earlierLists.end());
    std::filesystem::permissions(Old("RUV/TKR") / stuck->first, std::filesystem::perms::owner_read);
    frontend.wizard = [](ConverterState& state) {
        ApplyPageChoice(state, kTickerBit, false, true, DataKind::Ticker, state.sources[DataKind::Ticker],
                        state.destinations[DataKind::Ticker]);
        ApplyPageChoice(state, kListsBit, false, true);
        return true;
    };
    EXPECT_EQ(Run(SetupMode::Normal), 0);
    EXPECT_THAT(LogLines(), Contains("Converting DOS lists using Ticker path TDATA "));
    EXPECT_EQ(StoredFiles(Old("RUV/TKR")).size(), 1U);
    std::vector<std::string> lists;
    for (const auto& [name, bytes] : StoredFiles(home.GetPath())) {
        if (platform::EndsWithIgnoringCase(name, ".lis")) lists.push_back(platform::ToUpper(name));
    }
    EXPECT_THAT(lists, Contains("MINE.LIS"));
    EXPECT_THAT(lists, Contains("STUCK.LIS"));
    EXPECT_THAT(frontend.messages, ElementsAre(kCompleted));
}

TEST_F(DosTest, ListsOnADriveThatIsNotThereAreNotReportedAsConverted) {
    std::string parameters(185, '\0');
    parameters.replace(35, 7, "D:\\TKR\\");
    WriteFile(Old("RUV/qorparms.idx"), parameters);
    frontend.wizard = [](ConverterState& state) {
        ApplyPageChoice(state, kListsBit, true, false);
        return true;
    };
    EXPECT_NE(Run(SetupMode::Normal), 0);
    const std::vector<std::string> lines = LogLines();
    const auto converting = std::ranges::find(lines, "Converting DOS lists using Ticker path D:\\TKR ");
    ASSERT_NE(converting, lines.end());
    EXPECT_THAT(std::vector(converting, lines.end()), Not(Contains("...successfully!")));
    EXPECT_THAT(frontend.messages, ElementsAre(StartsWith("Conversion was incomplete.")));
}

TEST_F(DosTest, AnUpgradeLooksOnlyForThe32BitVersions) {
    frontend.wizard = [](ConverterState&) { return true; };
    EXPECT_EQ(Run(SetupMode::Upgrade), 0);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[1], "Command Line Parameter = U");
    EXPECT_EQ(lines[2], "Initializing WinRuv32 Data Paths");
    EXPECT_THAT(frontend.wizardVersions, IsEmpty());
    EXPECT_THAT(frontend.messages, IsEmpty());
    EXPECT_THAT(frontend.captions, Not(Contains("Rebuilding the Master Table")));
    EXPECT_EQ(Profile("PATHS", "MarketPath"), "MDATA/");
}

TEST_F(DosTest, AnUnreadableParameterFileMakesItAFirstInstallation) {
    std::filesystem::remove(Old("RUV/qorparms.idx"));
    EXPECT_EQ(Run(SetupMode::Normal), 0);
    EXPECT_THAT(frontend.messages, ElementsAre("Setup Error:  Unable to read qorparms.idx in directory C:\\RUV."));
    EXPECT_THAT(LogLines(), Contains(HasSubstr("defaulting to no prior system")));
    EXPECT_THAT(frontend.wizardVersions, IsEmpty());
    EXPECT_EQ(Profile("PATHS", "MarketPath"), "MDATA/");
}

TEST_F(DosTest, TheDriveSearchFindsADeepInstallationPastALinkCycleAndMayBeCancelled) {
    std::filesystem::remove_all(Old("RUV"));
    WriteFile(home / "install.ini", "[Drives]\nC=" + Old("c").string() + "\nD=" + Old("d").string() + "\n");
    std::filesystem::create_directories(Old("c/apps"));
    std::filesystem::create_directory_symlink(Old("c"), Old("c/apps/loop"));
    WriteFile(Old("d/old/Stuff/ruv.exe"), "");
    std::string parameters(185, '\0');
    parameters.replace(5, 5, "C:\\M\\");
    WriteFile(Old("d/old/Stuff/QORPARMS.IDX"), parameters);
    frontend.wizard = [&](ConverterState& state) {
        EXPECT_EQ(state.sources[DataKind::Market], "C:\\M");
        return false;
    };
    EXPECT_EQ(Run(SetupMode::Normal), 0);
    EXPECT_THAT(frontend.captions, Contains("Searching for DOS versions of QOR"));
    EXPECT_THAT(frontend.wizardVersions, ElementsAre(PriorVersion::DosSuite));

    std::filesystem::remove(Old("d/old/Stuff/ruv.exe"));
    std::filesystem::remove(home / "qor32.ini");
    frontend.cancelAfter = 0;
    EXPECT_NE(Run(SetupMode::Normal), 0);
    EXPECT_EQ(LogLines().back(), "Checking for prior non 32-bit versions");
    EXPECT_FALSE(platform::QOR_Access(home / "qor32.ini"));
}

}  // namespace
}  // namespace tickvane::install
