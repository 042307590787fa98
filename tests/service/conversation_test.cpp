/*
 * Runs whole sessions of the data service against a small feed of CSV files and compares, in
 * order, what a recording program was sent. The feed lies in a temporary home and is reached as a
 * folder or through a loopback web server, as the settings say. A session goes StartSession,
 * Connect, StartServiceConversation, Disconnect, EndSession; RunSession does this once, and
 * RunWithRetries repeats the middle three. The earlier tests are about the contents of the feed
 * and how damaged rows are reported, the later ones about failing servers, cancelling, logins and
 * certificates.
 */
#include <QHostAddress>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>
#include <filesystem>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "service/connection.h"
#include "service/settings/password.h"
#include "service/settings/service_settings.h"
#include "support/feed/loopback_feed_server.h"
#include "support/feed/recording_program.h"
#include "support/test_home.h"

namespace tickvane::test {
namespace {

using service::kAnsweredFlag;
using service::kFundamentalsFlag;
using service::kHistoryFlag;
using service::kOptionListFlag;
using service::kTodayFlag;
using service::ServiceConnection;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

// A feed of a few days in January 2024 (the 6th is a Saturday), written as providers write them: columns in any
// order and case, quoted cells, a byte-order mark, CR LF.
void WriteFeed(const Path& feed) {
    // The rows are out of order and each has a purpose: the 2nd lies before the days asked for,
    // the 3rd brings a split of 2, the 4th has only a close and a volume, the 5th has "null" for
    // its close, and the 6th is no business day. Only the 3rd and the 4th are sent, and the others
    // are passed over without a log line.
    WriteFile(feed / "prices/IBM.csv",
              "\xEF\xBB\xBF"
              "date,CLOSE,Open,High,Low,Volume,Split\r\n"
              "2024-01-04,11.5,,,,3000,\r\n"
              "2024-01-02,10.5,10,11,9,1000,\r\n"
              "\"2024-01-03\",\"11\",10.5,12,10,2000,2\r\n"
              "2024-01-06,99,99,99,99,9,\r\n"
              "2024-01-05,null,1,1,1,1,\r\n");
    WriteFile(feed / "prices/FUNDX.csv",
              "Date,Close,Distribution\n"
              "2024-01-03,20.5,0.25\n"
              "2024-01-04,20.75,\n");
    // The volumes are larger than a signed 32-bit number can hold, which is why one request below
    // asks for them in hundreds.
    WriteFile(feed / "breadth/NYSE.csv",
              "Date,HIGHS,LOWS,ADVI,DECI,UNCI,AVOL,DVOL,UVOL\n"
              "2024-01-04,50,20,1500,1300,200,4000000000,3000000000,100000000\n");
    // The third row has no date and no prices: it makes IBMMJ appear in the option list without
    // giving it any history.
    WriteFile(feed / "options/IBM.csv",
              "Symbol,Expiry,Strike,Date,Open,High,Low,Close,Volume,OpenInterest\n"
              "IBMAJ,2024-01-19,150,2024-01-03,2,2.5,1.5,2.25,40,300\n"
              "IBMAJ,2024-01-19,150,2024-01-02,1,1,1,1,10,100\n"
              "IBMMJ,2024-01-19,150,,,,,,,\n");
    // Field 1 occurs by name and by number, and "book VALUE" in another case. The newest row of a
    // field wins, so field 1 gives 1.75 and not 1.5.
    WriteFile(feed / "fundamentals/IBM.csv",
              "Date,Field,Value\n"
              "2023-12-31,Earnings per share,1.5\n"
              "2024-01-02,1,1.75\n"
              "2024-01-02,2,0.3\n"
              "2023-06-30,book VALUE,20\n");
    // A0 is older than the day from which headlines are asked, so only A1 is sent. Its time has no
    // seconds in the file and is sent as 09:30:00.
    WriteFile(feed / "news/IBM.csv",
              "Date,Time,Headline,Id\n"
              "2024-01-03,09:30,\"IBM, Inc. rises \"\"sharply\"\"\",A1\n"
              "2023-12-29,16:05:10,Old news,A0\n");
    WriteFile(feed / "articles/A1.txt", "IBM rose sharply today.\n");
}

// The fields of the fundamentals program's selected set, by which a feed may name them.
constexpr std::string_view kBalsheet =
    "[SelectedFields]\nfieldstype=MARKETGUIDE\nnumfields=2\n0=1\n1=3\n"
    "[MARKETGUIDE]\nfirstfield=1\nlastfield=3\n1=Earnings per share\n2=Dividend\n3=Book value\n";

// Points the service at a feed. The `network` entry chooses which host entry counts, so "login"
// makes it read login_host. The files must be prepared before they are changed. A failed ASSERT
// here leaves only this function: the test records the failure but goes on.
void UseFeed(const std::string& host, const std::string& network = "open") {
    ASSERT_TRUE(service::PrepareServiceFiles());
    platform::IniFile settings(service::SettingsPath());
    ASSERT_TRUE(settings.Set("ZU32", "network", network));
    ASSERT_TRUE(settings.Set("ZU32", network + "_host", host));
}

// One request of every kind that the feed answers, as fetchline and heraldo build them.
void AskForEverything(RecordingProgram& program) {
    // The last two requests have no data: IBMXZ is not in the option file, and NOPE has no file at
    // all. Both must be answered as unknown and must not end the session. NYAVOL asks for
    // hundreds: 4,000,000,000 / 100 = 40,000,000.
    program.requests = {
        Request("IBM", "IBM", 'S', kHistoryFlag, "01/03/24", "01/05/24"),
        Request("FUNDX", "FUNDX", 'M', kHistoryFlag, "01/03/24", "01/04/24"),
        Request("NYHIGHS", "NYSE", 'Q', kTodayFlag, "01/04/24", "01/04/24", 1, 0),
        Request("NYAVOL", "NYSE", 'Q', kTodayFlag, "01/04/24", "01/04/24", 100, 5),
        Request("IBMAJ", "IBMAJ", 'O', kHistoryFlag, "01/03/24", "01/04/24"),
        Request("IBMXZ", "IBMXZ", 'O', kHistoryFlag, "01/03/24", "01/04/24"),
        Request("NOPE", "NOPE", 'S', kHistoryFlag, "01/03/24", "01/04/24"),
    };
    program.fundamentals = {Request("IBM", "IBM", 'F', kFundamentalsFlag, "01/03/23", "01/03/23")};
    program.descriptor[0] = std::byte{'A'};
    // Field 2 is not selected, so its row in the feed must not be sent.
    program.descriptor[1] = std::byte{(1 << 1) | (1 << 3)};  // fields 1 and 3
    program.optionLists = {Request("IBM", "IBM", 'L', kOptionListFlag, "", "")};
    program.headlines = {Request("IBM", "IBM", 'S', kTodayFlag, "01/02/24", "01/02/24")};
    // A1 has a text in the feed, while A9 has none and is answered with "no article".
    program.articles = {{"IBM", "01/03/24", "09:30:00", "A1", kTodayFlag}, {"IBM", "01/03/24", "10:00:00", "A9", 2}};
}

// What one session sends, in order; the article's file name is the driver's own and stands here as "*".
const std::vector<std::string> kEverything = {
    "clock on",
    "rewind",
    "split IBM 01/03/24 2",
    "price IBM 01/03/24 10.5 12 10 11 2000 0 0",
    "price IBM 01/04/24 0 11.5 11.5 11.5 3000 0 0",   // no open: 0; no high or low: the close
    "price FUNDX 01/03/24 0 20.5 20.5 20.5 0 250 0",  // a distribution of $0.25 in thousandths
    "price FUNDX 01/04/24 0 20.75 20.75 20.75 0 0 0",
    "statistic NYHIGHS 01/04/24 0 type 1 50",
    "statistic NYAVOL 01/04/24 5 type 1 40000000",  // 4,000,000,000 shares in hundreds
    "option IBMAJ 01/03/24 2 2.5 1.5 2.25 40 300",
    "unknown option IBMXZ",
    "unknown NOPE",
    "rewind",
    "fundamental IBM 01/02/24 1 1.75",  // the newest of field 1, named or numbered
    "fundamental IBM 06/30/23 3 20",
    "rewind",
    "listed IBMAJ [] IBM AJ 24 01/19/24 150",
    "listed IBMMJ [] IBM MJ 24 01/19/24 150",
    "rewind",
    "headline IBM 01/03/24 09:30:00 \"IBM, Inc. rises \"sharply\"\" A1",
    "rewind",
    "article IBM 01/03/24 09:30:00 A1 file *",
    "no article A9",
    "clock off",
};

std::vector<std::string> WithoutArticleNames(std::vector<std::string> events) {
    static const std::regex kName("file ZU[0-9A-F]{6}\\.TXT$");
    // Only an event that ends in such a name is changed, so the same pass can be made over the
    // whole list.
    for (std::string& event : events) event = std::regex_replace(event, kName, "file *");
    return events;
}

// One session without retries. Disconnect is called only after a Connect that worked, and is told
// whether the conversation completed; EndSession follows every session that started.
[[nodiscard]] bool RunSession(ServiceConnection& connection, RecordingProgram& program) {
    if (!connection.StartSession(program.Text(), program.Events())) return false;
    const bool connected = connection.Connect();
    const bool completed = connected && connection.StartServiceConversation();
    if (connected) (void)connection.Disconnect(completed ? 1 : 0);
    connection.EndSession();
    return completed;
}

class ConversationTest : public testing::TestWithParam<bool> {
protected:
    ConversationTest() {
        WriteFeed(home_ / "feed");
        WriteFile(home_ / "balsheet.ini", std::string(kBalsheet));
    }
    [[nodiscard]] bool OverHttp() const { return GetParam(); }
    // For the web the server must be running first, since its address goes into the settings. For
    // the folder the short path is enough, and no server is made.
    void UseTheFeed() {
        if (OverHttp()) {
            server_ = std::make_unique<LoopbackFeedServer>(home_ / "feed");
            UseFeed(server_->BaseUrl());
        } else {
            UseFeed("feed/");
        }
    }
    // Finds the first event that names an article file and reads that file from the local news
    // folder. Without such an event the text is empty, and the comparison in the test fails.
    [[nodiscard]] std::string ArticleText(const std::vector<std::string>& events) const {
        static const std::regex kName("file (ZU[0-9A-F]{6}\\.TXT)$");
        for (const std::string& event : events) {
            std::smatch match;
            if (std::regex_search(event, match, kName)) {
                return ReadFile(platform::FirstLocalPath(platform::GetNewsPaths()) / match[1].str());
            }
        }
        return {};
    }

    // server_ stands below home_ so that it is destroyed first, before the home whose folder it
    // serves.
    TestHome home_;
    std::unique_ptr<LoopbackFeedServer> server_;
};

TEST_P(ConversationTest, OneSessionAnswersEveryKindOfRequest) {
    UseTheFeed();
    RecordingProgram program;
    AskForEverything(program);
    ServiceConnection connection;
    ASSERT_TRUE(RunSession(connection, program)) << program.text;
    EXPECT_THAT(WithoutArticleNames(program.events), ElementsAreArray(kEverything)) << program.text;
    EXPECT_EQ(ArticleText(program.events), "IBM rose sharply today.\n");
    if (OverHttp()) {
        // The whole session, prices to articles, goes over one connection.
        EXPECT_EQ(server_->Connections(), 1);
        // Each file once, though four requests read options/IBM.csv and two the breadth.
        const auto& paths = server_->Paths();
        EXPECT_EQ(std::ranges::count(paths, "/options/IBM.csv"), 1);
        EXPECT_EQ(std::ranges::count(paths, "/breadth/NYSE.csv"), 1);
    }
}

TEST_P(ConversationTest, RefusesUnsafeNamesAndDamagedFilesWithoutHarm) {
    UseTheFeed();
    WriteFile(home_ / "feed/prices/NANCO.csv",
              "Date,Close\n2024-01-02,5\n2024-01-03,6\n2024-01-04,nan\n2024-01-05,8\n");
    WriteFile(home_ / "feed/x.csv", "Date,Close\n2024-01-03,1\n");  // where "prices/../x.csv" would lead
    // 70,000 digits are more than the 65,536 bytes of 64 KiB. The good row before them is not sent
    // either.
    WriteFile(home_ / "feed/prices/HUGE.csv",
              "Date,Close\n2024-01-03,1\n2024-01-04," + std::string(70'000, '9') + "\n");
    RecordingProgram program;
    program.requests = {
        Request("../x", "X", 'S', kHistoryFlag, "01/02/24", "01/05/24"),
        Request("NANCO", "NANCO", 'S', kHistoryFlag, "01/02/24", "01/05/24"),
        Request("HUGE", "HUGE", 'S', kHistoryFlag, "01/02/24", "01/05/24"),
    };
    program.articles = {{"IBM", "01/03/24", "09:30:00", "a/b", kTodayFlag}};
    ServiceConnection connection;
    // The session still completes: a refused name or a damaged file costs its own request a log
    // line and does not stop the others.
    ASSERT_TRUE(RunSession(connection, program)) << program.text;
    EXPECT_THAT(program.events,
                ElementsAreArray({
                    "clock on",
                    "rewind",
                    "log \"../x\": a name with '/' or '\\' is refused",
                    "unknown ../x",  // nor has its ticker a file
                    // The bad day and all after it wait for a mended file, rather than leave a hole.
                    "log NANCO: line 4 of prices/NANCO.csv: a value is not a finite number; nothing from 2024-01-04 on "
                    "is taken",
                    "price NANCO 01/02/24 0 5 5 5 0 0 0",
                    "price NANCO 01/03/24 0 6 6 6 0 0 0",
                    "log HUGE: prices/HUGE.csv: a line longer than 64 KiB; none of it is taken",
                    "rewind",  // option lists
                    "rewind",  // headlines
                    "rewind",  // articles
                    "log \"a/b\": an article id with '/' or '\\' is refused",
                    "no article a/b",
                    "clock off",
                }));
}

// Each TEST_P runs twice, and the same events are expected from the folder as from the web.
INSTANTIATE_TEST_SUITE_P(FolderAndWeb, ConversationTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Web" : "Folder"; });

TEST(ConversationFolderTest, ALineOfTwoGigabytesIsReadNoFurtherThanItsLimit) {
    const TestHome home;
    UseFeed("feed/");
    const Path file = home / "feed/prices/BIG.csv";
    WriteFile(file, "Date,Close\n2024-01-03,1\n2024-01-04,");
    // No line break follows in the added zeros, so a reader that looked for the end of the line
    // would go through all of them. Only the limit on a line's length stops it early.
    std::filesystem::resize_file(file, std::uintmax_t{2} << 30);  // sparse: one line of two gigabytes of zeros
    RecordingProgram program;
    program.requests = {Request("BIG", "BIG", 'S', kHistoryFlag, "01/02/24", "01/05/24")};
    ServiceConnection connection;
    ASSERT_TRUE(RunSession(connection, program)) << program.text;
    EXPECT_THAT(program.LogLines(), ElementsAreArray({"BIG: prices/BIG.csv: a line longer than 64 KiB; none of it is "
                                                      "taken"}));
    // Even the good row of the 3rd is not sent.
    EXPECT_EQ(program.responses, 0);
}

TEST(ConversationFolderTest, TheEarliestDamagedDayEndsTheSymbol) {
    const TestHome home;
    UseFeed("feed/");
    struct Case {
        std::string rows;
        std::vector<std::string> prices;  // the days sent
        std::string log;
    };
    for (const Case& c : {
             Case{"2024-01-05,nan\n2024-01-02,5\n2024-01-04,x\n2024-01-03,6\n",
                  {"01/02/24", "01/03/24"},
                  "BAD: line 4 of prices/BAD.csv: a value is not a finite number; nothing from 2024-01-04 on is taken"},
             Case{"2024-01-02,5\n01/03/2024,6\n",
                  {},
                  "BAD: line 3 of prices/BAD.csv: the date \"01/03/2024\" is not "
                  "YYYY-MM-DD; none of it is taken"},
             Case{"2024-01-02,5\n2024-01-06,nan\n1949-12-30,inf\n2024-01-03,6\n", {"01/02/24", "01/03/24"}, ""},
         }) {
        SCOPED_TRACE(c.rows);
        WriteFile(home / "feed/prices/BAD.csv", "Date,Close\n" + c.rows);
        RecordingProgram program;
        program.requests = {Request("BAD", "BAD", 'S', kHistoryFlag, "01/02/24", "01/05/24")};
        ServiceConnection connection;
        ASSERT_TRUE(RunSession(connection, program));
        std::vector<std::string> days;
        for (const std::string& event : program.events) {
            // "price BAD " has ten characters, and the eight after them are the date.
            if (event.starts_with("price BAD ")) days.push_back(event.substr(10, 8));
        }
        EXPECT_EQ(days, c.prices);
        EXPECT_EQ(program.LogLines(), c.log.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.log});
    }
}

TEST(ConversationFolderTest, VolumesBeyondTheRecordAreClampedAndNameTheEntryToAdd) {
    const TestHome home;
    UseFeed("feed/");
    WriteFile(home / "feed/breadth/NYSE.csv", "Date,AVOL\n2024-01-04,4000000000\n");
    RecordingProgram program;
    // Asks for the volume undivided: 4,000,000,000 is sent as 2,147,483,647, the largest signed
    // 32-bit number. The 10 that the log proposes is enough, as 400,000,000 fits.
    program.requests = {Request("NYAVOL", "NYSE", 'Q', kTodayFlag, "01/04/24", "01/04/24", 1, 5)};
    ServiceConnection connection;
    ASSERT_TRUE(RunSession(connection, program));
    EXPECT_THAT(program.events, testing::Contains("statistic NYAVOL 01/04/24 5 type 1 2147483647"));
    EXPECT_THAT(program.LogLines(),
                ElementsAreArray({"NYSE: 4000000000 is too large; add NYAVOL=NYAVOL,10 to [Symbols] of ZU32.ini"}));
}

TEST(ConversationFolderTest, AnOptionWhoseLettersDoNotSayItsMonthAndStrikeIsNotListed) {
    const TestHome home;
    UseFeed("feed/");
    // The last two letters stand for the month with the kind, call or put, and for the strike.
    // Three rows have one thing wrong each: the strike letter, the month letter, and the root,
    // which is XYZ and not ABC. M is January again, but for a put, so ABCMJ agrees with its row
    // and is the only one listed.
    WriteFile(home / "feed/options/ABC.csv",
              "Symbol,Expiry,Strike\n"
              "ABCAF,2024-01-19,150\n"  // F is the strike 30, 130 ...
              "ABCBJ,2024-01-19,150\n"  // B is February
              "ABCMJ,2024-01-19,150\n"
              "XYZAJ,2024-01-19,150\n");
    RecordingProgram program;
    program.optionLists = {Request("ABC", "ABC", 'L', kOptionListFlag, "", "")};
    ServiceConnection connection;
    ASSERT_TRUE(RunSession(connection, program));
    EXPECT_THAT(program.events, testing::Contains("listed ABCMJ [] ABC MJ 24 01/19/24 150"));
    EXPECT_EQ(program.responses, 1);
    EXPECT_THAT(program.LogLines(), ElementsAreArray({"line 2 of options/ABC.csv: not an option of ABC",
                                                      "line 3 of options/ABC.csv: not an option of ABC",
                                                      "line 5 of options/ABC.csv: not an option of ABC"}));
}

TEST(ConversationFolderTest, ACancelFromTheEventLoopEndsAConversationOverFiles) {
    const TestHome home;
    UseFeed("feed/");
    WriteFeed(home / "feed");
    RecordingProgram program;
    // Local files keep nobody waiting, so the conversation has to let the event loop run by
    // itself, or the cancel would come after all hundred requests. No response at all shows that
    // it gets its turn before the first one is sent.
    for (int i = 0; i < 100; ++i)
        program.requests.push_back(Request("IBM", "IBM", 'S', kHistoryFlag, "01/03/24", "01/05/24"));
    ServiceConnection connection;
    ASSERT_TRUE(connection.StartSession(program.Text(), program.Events()));
    ASSERT_TRUE(connection.Connect());
    // As a Cancel button's click, waiting in the event loop when the conversation starts.
    QTimer::singleShot(0, [&connection] { connection.CancelConnect(); });
    EXPECT_FALSE(connection.StartServiceConversation());
    EXPECT_EQ(program.responses, 0);
    EXPECT_FALSE(connection.Connect()) << "a cancelled download is not tried again";
}

TEST(ConversationFolderTest, AServiceWithoutADriverEndsTheSessionAtItsStart) {
    const TestHome home;
    UseFeed("feed/");
    ASSERT_TRUE(platform::IniFile(service::SettingsPath()).Set("config", "service", "NOSUCH"));
    RecordingProgram program;
    ServiceConnection connection;
    // The session never starts, so there is no Connect and no EndSession.
    EXPECT_FALSE(connection.StartSession(program.Text(), program.Events()));
    EXPECT_THAT(program.text, HasSubstr("no driver"));
    EXPECT_THAT(program.LogLines(), ElementsAreArray({"The data service \"NOSUCH\" has no driver (NOSUCH.dll)."}));
}

TEST(ConversationFolderTest, ConnectChecksThatTheFolderExists) {
    const TestHome home;
    UseFeed("no/such/folder/");
    RecordingProgram program;
    ServiceConnection connection;
    ASSERT_TRUE(connection.StartSession(program.Text(), program.Events()));
    // StartSession does not look at the folder; Connect does, and fails before a conversation can
    // begin.
    EXPECT_FALSE(connection.Connect());
    EXPECT_THAT(program.text, HasSubstr("there is no folder"));
}

// The loops of fetchline and heraldo: a failed conversation is tried again while retries remain; a failed Connect
// ends the attempts.
struct Attempts {
    int connects = 0;
    bool completed = false;
};
// `retries` is the number of attempts in all, so 1 means no second try. `connects` counts only the
// Connect calls that worked, which is how the tests below tell a repeated conversation from an
// abandoned one.
Attempts RunWithRetries(ServiceConnection& connection, RecordingProgram& program, int retries) {
    Attempts attempts;
    if (!connection.StartSession(program.Text(), program.Events())) return attempts;
    for (int attempt = 0; attempt < retries && !attempts.completed; ++attempt) {
        if (!connection.Connect()) break;
        ++attempts.connects;
        attempts.completed = connection.StartServiceConversation();
        (void)connection.Disconnect(attempts.completed ? 1 : 0);
    }
    connection.EndSession();
    return attempts;
}

class WebFaultTest : public testing::Test {
protected:
    // The server is given the folder's path before the body fills the folder. It has to exist by
    // the time of UseFeed, which needs its address.
    WebFaultTest() : server_(home_ / "feed") {
        WriteFeed(home_ / "feed");
        WriteFile(home_ / "balsheet.ini", std::string(kBalsheet));
        UseFeed(server_.BaseUrl());
    }
    TestHome home_;
    LoopbackFeedServer server_;
};

TEST_F(WebFaultTest, AServerThatFailsOnceMidwayIsTriedAgainAndCompletes) {
    // Both rounds use the same server. Its fault strikes once, so the first conversation breaks
    // off at the second price file and the next one gets through.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut in the middle of a file" : "500 once");
        if (cut) {
            server_.CutOnce("/prices/FUNDX.csv");
        } else {
            server_.FailOnce("/prices/FUNDX.csv");
        }
        RecordingProgram program;
        AskForEverything(program);
        ServiceConnection connection;
        const Attempts attempts = RunWithRetries(connection, program, 3);
        EXPECT_TRUE(attempts.completed) << program.text;
        EXPECT_EQ(attempts.connects, 2);
        // The second conversation sent everything again, from the start.
        const auto clock = std::ranges::find(program.events, "clock off");
        // The first "clock off" ends the failed conversation. It must be there before the next
        // line steps past it.
        ASSERT_NE(clock, program.events.end());
        EXPECT_THAT(WithoutArticleNames({clock + 1, program.events.end()}), ElementsAreArray(kEverything));
    }
}

TEST_F(WebFaultTest, ARefusedConnectionOrLoginFailsTheConversationSoThatItIsTriedAgain) {
    // Listens only to be given a free port and closes again, so that nothing answers at that
    // address.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    server_.RequireLogin("investor", "secret");
    for (const auto& [host, why] : std::initializer_list<std::pair<std::string, std::string>>{
             {refused, "refused"}, {server_.BaseUrl(), "answered 401"}}) {
        SCOPED_TRACE(why);
        UseFeed(host);
        RecordingProgram program;
        program.requests = {Request("IBM", "IBM", 'S', kHistoryFlag, "01/03/24", "01/05/24")};
        ServiceConnection connection;
        const Attempts attempts = RunWithRetries(connection, program, 2);
        EXPECT_FALSE(attempts.completed);
        // Connect works in both cases, though nothing listens at the first address: over the web
        // the fault shows only in the conversation. That is why a second attempt is made.
        EXPECT_EQ(attempts.connects, 2);
        EXPECT_THAT(program.text, HasSubstr(why));
        EXPECT_EQ(program.responses, 0);
        // A fault of the server must not be passed on as "unknown", which would tell the program
        // that the ticker does not exist.
        EXPECT_THAT(program.events, Not(testing::Contains(HasSubstr("unknown"))));
    }
}

TEST_F(WebFaultTest, ASlowServerTimesOutAndFailsTheConversation) {
    ASSERT_TRUE(platform::IniFile(service::SettingsPath()).Set("config", "timeout", "1"));
    // Each answer takes three seconds against a timeout of one.
    server_.DelayEach(3000);
    RecordingProgram program;
    program.requests = {Request("IBM", "IBM", 'S', kHistoryFlag, "01/03/24", "01/05/24")};
    ServiceConnection connection;
    const Attempts attempts = RunWithRetries(connection, program, 1);
    EXPECT_FALSE(attempts.completed);
    EXPECT_THAT(program.text, HasSubstr("no answer in time"));
    EXPECT_EQ(program.responses, 0);
}

TEST_F(WebFaultTest, CancelDuringADownloadEndsItWithOneConnectionAndNoReconnect) {
    RecordingProgram program;
    AskForEverything(program);
    ServiceConnection connection;
    // As the Cancel button would, from inside the wait for a file.
    server_.onRequest = [&](const std::string& path) {
        if (path == "/prices/FUNDX.csv") connection.CancelConnect();
    };
    const Attempts attempts = RunWithRetries(connection, program, 3);
    EXPECT_FALSE(attempts.completed);
    // Three attempts were allowed. After the cancel the next Connect refuses, which ends the loop
    // in RunWithRetries.
    EXPECT_EQ(attempts.connects, 1);
    EXPECT_EQ(server_.Connections(), 1);
    // The request for FUNDX had gone out when the cancel came. No later file is asked for, and
    // nothing of FUNDX is sent to the program.
    EXPECT_EQ(server_.Paths(), (std::vector<std::string>{"/prices/IBM.csv", "/prices/FUNDX.csv"}));
    EXPECT_THAT(program.events, Not(testing::Contains(HasSubstr("FUNDX"))));
}

TEST_F(WebFaultTest, ALoginIsSentButThePasswordIsNeverStoredOrLoggedInTheClear) {
    const std::string password = "s3cret-Pass";
    server_.RequireLogin("investor", password);
    UseFeed(server_.BaseUrl(), "login");
    {
        platform::IniFile settings(service::SettingsPath());
        ASSERT_TRUE(settings.Set("ZU32", "login_id", "investor"));
        ASSERT_TRUE(settings.Set("ZU32", "login_password", service::ProtectPassword(password)));
        // Turns logging on, so that the search of the log below has something to look through.
        ASSERT_TRUE(settings.Set("config", "logging", "1"));
    }
    RecordingProgram program;
    AskForEverything(program);
    ServiceConnection connection;
    const Attempts attempts = RunWithRetries(connection, program, 1);
    ASSERT_TRUE(attempts.completed) << program.text;
    EXPECT_THAT(WithoutArticleNames(program.events), ElementsAreArray(kEverything));
    // Looks for the clear password where it could come to light: the settings file, the log, the
    // text shown to the user and the events.
    EXPECT_THAT(ReadFile(service::SettingsPath()), Not(HasSubstr(password)));
    EXPECT_THAT(home_.Log(), Not(HasSubstr(password)));
    EXPECT_THAT(program.text, Not(HasSubstr(password)));
    for (const std::string& event : program.events) EXPECT_THAT(event, Not(HasSubstr(password)));
}

TEST_F(WebFaultTest, ALoginIsNeverSentInTheClearToAnotherMachine) {
    // This host is from a range reserved for documentation. Connect refuses it because it is plain
    // http and not this machine; the test before sends its login over plain http to the loopback
    // server.
    UseFeed("http://192.0.2.1/", "login");
    ASSERT_TRUE(platform::IniFile(service::SettingsPath()).Set("ZU32", "login_id", "investor"));
    RecordingProgram program;
    ServiceConnection connection;
    ASSERT_TRUE(connection.StartSession(program.Text(), program.Events()));
    EXPECT_FALSE(connection.Connect());
    EXPECT_THAT(program.text, HasSubstr("only over https"));
}

// Puts the default TLS settings back, which a test changes to trust its own certificate.
class TrustedCertificates {
public:
    // Keeps the settings found at the start, and the destructor puts them back however the test
    // ends. Copying is ruled out, since each copy would restore them once more at its own end.
    TrustedCertificates() : saved_(QSslConfiguration::defaultConfiguration()) {}
    TrustedCertificates(const TrustedCertificates&) = delete;
    TrustedCertificates& operator=(const TrustedCertificates&) = delete;
    ~TrustedCertificates() { QSslConfiguration::setDefaultConfiguration(saved_); }

    // Changes the default of the whole process, and only for connections made afterwards. It
    // undoes nothing itself, so an object of this class has to be alive around the call.
    static void Add(const QSslCertificate& certificate) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

private:
    QSslConfiguration saved_;
};

TEST(ConversationWebTest, AnHttpsFeedGetsTheLoginOnlyFromBehindATrustedCertificate) {
    const TestHome home;
    WriteFeed(home / "feed");
    const TlsIdentity identity = MakeLoopbackIdentity();
    LoopbackFeedServer server(home / "feed", identity);
    server.RequireLogin("investor", "secret");
    UseFeed(server.BaseUrl(), "login");
    {
        platform::IniFile settings(service::SettingsPath());
        ASSERT_TRUE(settings.Set("ZU32", "login_id", "investor"));
        ASSERT_TRUE(settings.Set("ZU32", "login_password", service::ProtectPassword("secret")));
    }
    const TrustedCertificates restore;
    // The untrusted round comes first, as an added certificate stays until `restore` goes out of
    // scope. Both rounds share one server, so its lists still hold what the first round left.
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        if (trusted) TrustedCertificates::Add(identity.certificate);
        RecordingProgram program;
        program.requests = {Request("IBM", "IBM", 'S', kHistoryFlag, "01/03/24", "01/05/24"),
                            Request("FUNDX", "FUNDX", 'M', kHistoryFlag, "01/03/24", "01/04/24")};
        ServiceConnection connection;
        const Attempts attempts = RunWithRetries(connection, program, 1);
        EXPECT_EQ(attempts.completed, trusted) << program.text;
        if (trusted) {
            // For IBM the split and two days, for FUNDX two days.
            EXPECT_EQ(program.responses, 5);
            EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/prices/IBM.csv", "/prices/FUNDX.csv"}));
            EXPECT_EQ(server.Connections(), 1);  // kept alive for both files
        } else {
            EXPECT_EQ(program.responses, 0);
            EXPECT_THAT(server.Paths(), testing::IsEmpty());  // neither the request nor the login went out
            EXPECT_THAT(program.text, HasSubstr("certificate"));
        }
    }
}

}  // namespace
}  // namespace tickvane::test
