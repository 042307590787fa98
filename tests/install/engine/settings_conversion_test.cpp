/*
 * Settings of earlier versions are turned into the present profile files: data path lists, a
 * binary DOS parameter file, phone numbers and a DOS communications record. Each test writes its
 * input into the home or outside it, converts it and reads the result from a list or an IniFile.
 * In a path list the position gives the kind, in the order market, ticker, group, gainkeeper,
 * notes, so a missing kind must keep its slot. The binary records are read at fixed offsets and
 * refused when their size is wrong.
 */
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "install/engine/comm_conversion.h"
#include "install/engine/data_paths.h"
#include "platform/file.h"
#include "service/settings/password.h"
#include "support/test_home.h"

namespace tickvane::install {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using tickvane::test::ReadFile;
using tickvane::test::TestHome;
using tickvane::test::WriteFile;

TEST(PathList, LosesTheSeparatorBeforeEachSemicolonAndAtTheEndButKeepsADriveRoot) {
    EXPECT_EQ(NormalisePathList(R"(C:\A\;D:\B\)"), R"(C:\A;D:\B)");
    // The root keeps its backslash, because C: alone means the current directory of that drive.
    EXPECT_EQ(NormalisePathList(R"(C:\)"), R"(C:\)");
    EXPECT_EQ(NormalisePathList("TDATA/;/srv/old/"), "TDATA;/srv/old");
    // Blanks and line breaks around an entry go, and the empty entries after the last semicolon
    // are dropped.
    EXPECT_THAT(SplitPathList(" C:\\A ;\nD:\\B;;"), ElementsAre("C:\\A", "D:\\B"));
}

TEST(ProfileDataPaths, AMissingGroupPathKeepsEveryOtherKindInItsPlace) {
    TestHome home;
    WriteFile(home / "qor.ini",
              "[PATHS]\nMarketPath=C:\\W\\MDATA\\\nEquityPath=C:\\W\\TDATA\\\n"
              "ProfitPath=C:\\W\\PFT\\\nNotePath=C:\\W\\NOTES\\\n");
    const platform::IniFile profile(home / "qor.ini");
    DataPathList list;
    // A missing group path does not make this read fail, while the missing note path in the next
    // test does.
    EXPECT_TRUE(ReadProfileDataPaths(profile, list));
    // The empty third entry holds the group's place. Closing the gap would pass the profit
    // directory off as the group directory.
    EXPECT_THAT(list.entries, ElementsAre("C:\\W\\MDATA", "C:\\W\\TDATA", "", "C:\\W\\PFT", "C:\\W\\NOTES"));
}

TEST(ProfileDataPaths, TheCurrentDirectoryCountsAsMissingAndFourKindsAreStillUsable) {
    TestHome home;
    // The current directory counts as no path, which leaves only the ticker path, too little for a
    // usable profile.
    WriteFile(home / "a.ini", "[PATHS]\nMarketPath=.\\\nEquityPath=T\n");
    EXPECT_FALSE(IsUsableProfile(platform::IniFile(home / "a.ini")));
    WriteFile(home / "b.ini", "[PATHS]\nMarketPath=M\nEquityPath=T\nGroupPath=G\nProfitPath=P\n");
    DataPathList list;
    EXPECT_FALSE(ReadProfileDataPaths(platform::IniFile(home / "b.ini"), list));
    EXPECT_TRUE(IsUsableProfile(platform::IniFile(home / "b.ini")));
}

TEST(DefaultDataPaths, FillOnlyTheMissingKeysAndKeepTheMarketList) {
    TestHome home;
    WriteFile(home / "qor32.ini", "[PATHS]\nEquityPath=/srv/tickers/\n[WINRUV32]\nMARKET=IBM;XYZ\n");
    platform::IniFile profile(home / "qor32.ini");
    ASSERT_TRUE(InitDefaultDataPaths(profile, home.GetPath()));
    EXPECT_EQ(profile.GetString("PATHS", "EquityPath"), "/srv/tickers/");
    EXPECT_EQ(profile.GetString("PATHS", "MarketPath"), "MDATA/");
    EXPECT_EQ(profile.GetString("PATHS", "ReportPath"), "RPTDATA/");
    EXPECT_EQ(profile.GetString("WINRUV32", "MARKET"), "IBM;XYZ");
    EXPECT_THAT(profile.GetString("GRAPHON", "PATHNAME"), HasSubstr("plotwise"));
}

TEST(DataPathKey, StoresDirectoriesOnMappedDrivesAndLeavesOutTheOthers) {
    TestHome home;
    const DriveMap drives({{'D', home.Outside()}});
    std::filesystem::create_directories(home.Outside() / "Old" / "Tdata");
    platform::IniFile profile(home / "qor32.ini");
    // Three entries, three outcomes: the first is found on mapped drive D whatever its case and
    // stored as spelled on disk, E has no mapping and is left out, and the relative TDATA stays.
    // Both stored ones end in a slash.
    ASSERT_TRUE(WriteDataPathKey(profile, PathKey::Equity, "d:\\OLD\\TDATA;E:\\GONE;TDATA", drives));
    EXPECT_EQ(profile.GetString("PATHS", "EquityPath"), (home.Outside() / "Old/Tdata/").string() + ";TDATA/");
    // With its only entry left out, no directory remains to store, and the call reports failure.
    EXPECT_FALSE(WriteDataPathKey(profile, PathKey::Market, "E:\\GONE", drives));
}

TEST(DosParameterFile, ReadsFourBoundedTextsAndRefusesAShortFile) {
    TestHome home;
    std::string record(185, 'x');  // no text is ended: each stops where the next begins
    // Writes seven characters and a NUL at offset 5, then an x that must not be read, since the
    // text ends at the NUL. The closing backslash is dropped from the result.
    record.replace(5, 9, std::string("C:\\MKT\\\0", 8) + "x");
    WriteFile(home.Outside() / "QORPARMS.IDX", record);
    DataPathList list;
    ASSERT_TRUE(ReadDosParameterFile(home.Outside(), list));
    EXPECT_EQ(list[DataKind::Market], "C:\\MKT");
    // With no NUL in it the text is cut at its 60 characters and does not run into the next field.
    EXPECT_EQ(list[DataKind::Ticker], std::string(60, 'x'));
    EXPECT_EQ(list[DataKind::Gainkeeper], std::string(60, 'x'));
    // One byte short of the 185 needed.
    WriteFile(home.Outside() / "QORPARMS.IDX", record.substr(0, 184));
    EXPECT_FALSE(ReadDosParameterFile(home.Outside(), list));
}

TEST(PhoneNumber, IsCutToItsLocalSevenDigits) {
    // The last seven digits count, with the separators between them: 1-800-555-1234 has eleven
    // digits and keeps 555-1234. Fewer than seven digits, or none, keep the text except for blanks
    // at its start.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1-800-555-1234", "555-1234"},
        {"555-1234", "555-1234"},
        {"(416) 555 1234", "555 1234"},
        {"5551", "5551"},
        {" 12", "12"},
        {"none", "none"},
    };
    for (const auto& [phone, local] : cases) EXPECT_EQ(LocalPhoneNumber(phone), local) << phone;
}

// A DOS communications record of the older layout: IDC on port 2 at 9600 baud over datapac.
std::string DosRecord() {
    // Starting from NUL bytes ends each text by itself: "jones" fills 345 to 349, and the NUL at
    // 350 keeps it apart from the password at 351.
    std::string record(512, '\0');
    record[5] = '3';
    record[19] = '2';
    record.replace(21, 4, "9600");
    record[47] = '1';
    record.replace(202, 14, "1-800-555-0000");
    record.replace(345, 5, "jones");
    record.replace(351, 6, "se\ncrt");
    return record;
}

TEST(DosCommFile, GivesTheServiceItsPortBaudAndNetworkWithoutAPasswordInTheClear) {
    TestHome home;
    WriteFile(home.Outside() / "ruvcomm.idx", DosRecord());
    platform::IniFile target(home / "qorcom.ini");
    ASSERT_TRUE(ConvertDosCommFile(home.Outside() / "ruvcomm.idx", target));
    EXPECT_EQ(target.GetString("config", "service"), "IDC");
    EXPECT_EQ(target.GetString("commdrv", "port"), "com2");
    EXPECT_EQ(target.GetString("commdrv", "baud"), "9600");
    EXPECT_EQ(target.GetString("IDC", "network"), "datapac");
    EXPECT_EQ(target.GetString("datapac", "phone"), "1-800-555-0000");
    EXPECT_EQ(target.GetString("datapac", "baud"), "9600");
    EXPECT_EQ(target.GetString("IDC", "userid"), "jones");
    // The line break is dropped before scrambling, so it can add no line to the file.
    std::string password = target.GetString("IDC", "password");
    EXPECT_NE(password, "secrt");
    // Scrambling a second time restores the text, so the same function serves to check what was
    // stored.
    service::Crypto(password);
    EXPECT_EQ(password, "secrt");
    EXPECT_THAT(ReadFile(home / "qorcom.ini"), Not(HasSubstr("secrt")));
    struct stat status {};
    ASSERT_EQ(::stat((home / "qorcom.ini").c_str(), &status), 0);
    // The file holds a password, so only its owner may read and write it.
    EXPECT_EQ(status.st_mode & 0777, 0600U);
}

TEST(DosCommFile, RefusesOtherSizesAndTakesNoPortThatIsNotADigit) {
    TestHome home;
    platform::IniFile target(home / "qorcom.ini");
    // At 513 bytes the record is refused before anything is written, so no target file may appear.
    WriteFile(home.Outside() / "ruvcomm.idx", DosRecord() + "x");
    EXPECT_FALSE(ConvertDosCommFile(home.Outside() / "ruvcomm.idx", target));
    EXPECT_FALSE(platform::QOR_Access(home / "qorcom.ini"));
    std::string record = DosRecord();
    // The port is a digit character, '2' giving com2. A letter leaves the key out, but the rest of
    // the record is still converted.
    record[19] = 'A';
    WriteFile(home.Outside() / "ruvcomm.idx", record);
    ASSERT_TRUE(ConvertDosCommFile(home.Outside() / "ruvcomm.idx", target));
    EXPECT_FALSE(target.Get("commdrv", "port"));
}

}  // namespace
}  // namespace tickvane::install
