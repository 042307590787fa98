/*
 * Runs NewsDownload from start to finish in a temporary home and checks what ends up in the
 * headline store, the system messages and a recording host. Some tests use the fixture's own
 * download, whose connection wraps the data service's and gets its news from files under feed/.
 * Others build a second download on the same database, log and host, with a scripted connection
 * that plays the service by hand. In both cases requests and replies pass through the event
 * callback given to StartSession. Articles take three steps in order: Today stores the headlines,
 * Tag marks them, DownloadArticles asks for the marked ones.
 */
#include "news/engine/news_download.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/profile.h"
#include "service/settings/service_settings.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::news {
namespace {

using marketdb::dmy_to_j;
using service::Event;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Keeps headlines and messages in the order they arrive, so a test can compare them once the
// download has returned; the callbacks with empty bodies report things that no test here looks at.
class RecordingHost : public DownloadHost {
public:
    void Status(std::string_view) override {}
    void Online(bool) override {}
    void StateChanged() override {}
    void HeadlineChanged(const HeadlineRecord& record) override { changed.push_back(record.headline); }
    void Ended(DownloadMode) override { ++ended; }
    void Tell(std::string_view text) override { told.emplace_back(text); }
    void Pump() override {}

    std::vector<std::string> changed;
    std::vector<std::string> told;
    int ended = 0;
};

// The data service's own connection, counted, with a hook after each event it passes on.
class CountingConnection : public Connection {
public:
    CountingConnection(int& connects, std::function<void(Event)> after)
        : inner_(MakeServiceConnection()), connects_(connects), after_(std::move(after)) {}

    bool StartSession(service::ServiceConnection::TextCallback text,
                      service::ServiceConnection::EventCallback event) override {
        // The download handles the event first and the hook runs second, so a hook sees the state
        // after the event and cannot alter the answer passed back. The lambda holds this, so the
        // wrapper has to outlive its session.
        return inner_->StartSession(std::move(text), [this, event](Event code, platform::ByteSpan buffer) {
            const int answer = event(code, buffer);
            if (after_) after_(code);
            return answer;
        });
    }
    bool Connect() override {
        ++connects_;
        return inner_->Connect();
    }
    bool Converse() override { return inner_->Converse(); }
    void Disconnect(int result) override { inner_->Disconnect(result); }
    void EndSession() override { inner_->EndSession(); }
    void CancelConnect() override { inner_->CancelConnect(); }
    bool TranslateSymbol(service::RequestRecord& record, const service::TranslationRequest& request) const override {
        return inner_->TranslateSymbol(record, request);
    }

private:
    std::unique_ptr<Connection> inner_;
    int& connects_;
    std::function<void(Event)> after_;
};

// A connection whose conversations a test writes: each gets the event callback and says whether it ended well.
class ScriptedConnection : public Connection {
public:
    using Conversation = std::function<bool(const service::ServiceConnection::EventCallback&)>;
    explicit ScriptedConnection(std::vector<Conversation> script) : script_(std::move(script)) {}

    bool StartSession(service::ServiceConnection::TextCallback,
                      service::ServiceConnection::EventCallback event) override {
        // Kept for Converse, which hands it to the scripted conversation, so StartSession has to
        // come first. The text callback is dropped.
        event_ = std::move(event);
        return true;
    }
    bool Connect() override { return true; }
    // Takes the next conversation from the script. Once the script is used up this returns false
    // without sending any event, just as a failed conversation would; the bounds check comes first
    // so that the index never runs past the end.
    bool Converse() override { return next_ < script_.size() && script_[next_++](event_); }
    void Disconnect(int) override {}
    void EndSession() override {}
    void CancelConnect() override {}
    bool TranslateSymbol(service::RequestRecord&, const service::TranslationRequest&) const override { return false; }

private:
    std::vector<Conversation> script_;
    std::size_t next_ = 0;
    service::ServiceConnection::EventCallback event_;
};

// Friday 5 January 2024: IBM and MSFT have today's news, the fund FUNDX has a file that nobody may ask for, and XYZ
// is a stock that the feed does not know.
class NewsDownloadTest : public testing::Test {
protected:
    NewsDownloadTest() {
        // The arguments are day, month, year: this is 2 January 2024, not 1 February.
        const marketdb::BusinessDay first = marketdb::ctbday(dmy_to_j(2, 1, 2024));
        test::MarketBuilder()
            .Stock("IBM", first, {10, 11, 12})
            .Stock("MSFT", first, {20, 21, 22})
            .Fund("FUNDX", first, {5, 5, 5})
            .Stock("XYZ", first, {1, 1, 1})
            .List("NEWS", {{"NEWS", "IBM"}, {"NEWS", "MSFT"}, {"NEWS", "FUNDX"}});
        EXPECT_TRUE(service::PrepareServiceFiles());
        // The service starts out as OTHER so that tests can tell whether a download puts the
        // setting back when it ends, also after a cancel.
        EXPECT_TRUE(Communications().Edit([](platform::IniText& text) {
            text.Set("config", "service", "OTHER");
            text.Set("config", "logging", "1");
            text.Set("ZU32", "network", "open");
            text.Set("ZU32", "open_host", "feed/");
        }));
        // IBM has two rows for 5 January and one for the day before. The 14:00 row has no Id, so
        // that headline has no article and Tag passes over it.
        test::WriteFile(home_ / "feed/news/IBM.csv",
                        "Date,Time,Headline,Id\n2024-01-05,09:30,IBM rises,A1\n2024-01-05,14:00,IBM at a high,\n"
                        "2024-01-04,16:00,Yesterday's news,A0\n");
        test::WriteFile(home_ / "feed/news/MSFT.csv", "Date,Time,Headline,Id\n2024-01-05,10:00,MSFT falls,M1\n");
        test::WriteFile(home_ / "feed/news/FUNDX.csv", "Date,Time,Headline,Id\n2024-01-05,10:00,Not a stock,\n");
        test::WriteFile(home_ / "feed/articles/A1.txt", "IBM rose sharply today.\n");
        download_.SetPosting(ChartPosting::Headlines);
    }

    static platform::IniFile Communications() { return platform::IniFile(service::SettingsPath()); }

    [[nodiscard]] std::vector<std::string> Stored(const std::string& ticker) {
        std::vector<std::string> texts;
        for (const StoredHeadline& s : database_.Store()->OfTicker(ticker)) texts.push_back(s.record.headline);
        return texts;
    }
    // Leaves the tickers and the day at their defaults; with the fixture's clock at 20:00 on 5
    // January, the three stock headlines of that day all lie in the past.
    void Today(const std::string& list) { download_.DownloadHeadlines({.fromList = true, .list = list}); }
    // Marks the headlines that have an article, which is what DownloadArticles looks for. The flag
    // is set on a record handed out by OfTicker and is written back with Update. A failed
    // ASSERT_TRUE leaves this helper but not the calling test.
    void Tag(const std::string& ticker) {
        for (StoredHeadline& s : database_.Store()->OfTicker(ticker)) {
            if (s.record.article.empty()) continue;
            s.record.flags |= kTaggedFlag;
            ASSERT_TRUE(database_.Store()->Update(s.record));
        }
    }

    // The order of these members matters. They are built from top to bottom, so the home and the
    // clock are in place before the database and the download, and destroyed in reverse, so the
    // download goes before the database, log and host it was given.
    test::TestHome home_;
    test::ScopedEnvironment now_{"TICKVANE_NOW", "2024-01-05T20:00"};
    HeadlineDatabase database_;
    DownloadLog log_;
    RecordingHost host_;
    int connects_ = 0;
    std::function<void(Event)> after_;
    // The factory copies after_ at the moment it makes a connection, so a test has to set its hook
    // before it starts the download. The counter goes in by reference and adds up over several
    // connections.
    NewsDownload download_{database_, log_, host_,
                           [this] { return std::make_unique<CountingConnection>(connects_, after_); }};
};

TEST_F(NewsDownloadTest, AListsStocksGetTodaysHeadlinesOnceAndTheServiceComesBack) {
    Today("NEWS");
    EXPECT_EQ(download_.RequestsBuilt(), 2);  // the fund is not asked for
    EXPECT_EQ(download_.RequestsAnswered(), 2);
    EXPECT_THAT(Stored("IBM"), ElementsAre("IBM rises", "IBM at a high"));
    EXPECT_THAT(Stored("MSFT"), ElementsAre("MSFT falls"));
    EXPECT_TRUE(Stored("FUNDX").empty());
    EXPECT_EQ(Communications().GetString("config", "service"), "OTHER");
    EXPECT_TRUE(platform::QOR_Access(home_ / "news.log"));
    EXPECT_THAT(test::ReadFile(home_ / "news.log"), HasSubstr("items received"));
    EXPECT_EQ(host_.ended, 1);

    // The second run meets the same two IBM headlines and one MSFT headline. The count stays at 3,
    // so repeats are not stored again, and a run that brings nothing new is not reported as
    // missing data.
    Today("NEWS");
    EXPECT_EQ(database_.Store()->Count(), 3);
    EXPECT_THAT(home_.Log(), Not(HasSubstr("Incomplete or missing data")));
}

TEST_F(NewsDownloadTest, HistoryBeforeADayAsksForOlderHeadlines) {
    // The given day itself is included: the headline dated 4 January is stored, while the two of 5
    // January are left out.
    download_.DownloadHeadlines({.fromList = false, .tickers = "IBM", .before = dmy_to_j(4, 1, 2024)});
    EXPECT_THAT(Stored("IBM"), ElementsAre("Yesterday's news"));
}

TEST_F(NewsDownloadTest, TheSummaryNamesAnUnknownSymbolAndATickerWithoutNews) {
    test::WriteFile(home_ / "feed/news/MSFT.csv", "Date,Time,Headline,Id\n");
    // The three tickers fail in different ways: NOPE is not in the master list, XYZ is in it but
    // has no file in the feed, and MSFT has a file with nothing below its header. The doubled
    // semicolon adds an empty entry.
    download_.DownloadHeadlines({.fromList = false, .tickers = "XYZ;;MSFT;NOPE"});
    const std::string log = home_.Log();
    EXPECT_THAT(log, HasSubstr("NOPE: Ticker symbol not in master list"));
    // Each line of the system messages opens with its date and time, as every program writes them.
    EXPECT_THAT(log, ContainsRegex("\n[0-9/]{8} [0-9:]{8} XYZ: service did not recognize symbol\n"));
    EXPECT_THAT(log, HasSubstr("Incomplete or missing data for MSFT"));
}

TEST_F(NewsDownloadTest, TaggedArticlesArriveOrAreMarkedUnavailable) {
    Today("NEWS");
    download_.SetPosting(ChartPosting::Never);
    download_.DownloadArticles();
    // Nothing is tagged yet, so the host is told just that. The exact match also shows that the
    // headline download before it told the host nothing.
    EXPECT_THAT(host_.told, ElementsAre(std::string(kNoArticlesText)));

    Tag("IBM");
    Tag("MSFT");
    download_.DownloadArticles();
    const HeadlineRecord ibm = database_.Store()->OfTicker("IBM").front().record;
    ASSERT_TRUE(ibm.HasArticle());
    EXPECT_FALSE(ibm.IsTagged());
    EXPECT_EQ(test::ReadFile(*database_.Store()->ArticlePath(ibm)), "IBM rose sharply today.\n");
    // M1 has no file under feed/articles, unlike A1. Both outcomes clear the tag: IBM's because
    // the text arrived, MSFT's because the headline is now marked unavailable.
    const HeadlineRecord msft = database_.Store()->OfTicker("MSFT").front().record;
    EXPECT_TRUE(msft.Has(kUnavailableFlag));
    EXPECT_FALSE(msft.IsTagged());
    EXPECT_THAT(host_.changed, testing::UnorderedElementsAre("IBM rises", "MSFT falls"));
}

TEST_F(NewsDownloadTest, CancelEndsTheDownloadWithOneConnectionAndNoSummary) {
    // Three retries leave room for further attempts, so a single connection shows that the cancel
    // stopped them. The hook cancels from inside the event callback, right after the first
    // headline has been handled.
    ASSERT_TRUE(Communications().Set("config", "retries", "3"));
    after_ = [this](Event event) {
        if (event == Event::Headline) download_.Cancel();
    };
    Today("NEWS");
    EXPECT_EQ(connects_, 1);
    EXPECT_THAT(home_.Log(), Not(HasSubstr("Incomplete or missing data")));
    EXPECT_EQ(Communications().GetString("config", "service"), "OTHER");
}

// One headline request "IBM", answered with one headline, by a conversation that may fail afterwards.
ScriptedConnection::Conversation AnswerIbm(std::vector<std::string>& asked, bool endsWell) {
    // The vector is held by reference and has to outlive the conversation; it collects the
    // requested symbols over all attempts.
    return [&asked, endsWell](const service::ServiceConnection::EventCallback& send) {
        std::array<std::byte, service::RequestRecord::kSize> request{};
        (void)send(Event::RewindRequests, request);
        // An answer of 1 means that a request was written into the buffer; any other answer ends
        // the loop.
        while (send(Event::NextHeadlineRequest, request) == 1) {
            asked.push_back(service::RequestRecord::Load(request).serviceSymbol);
            std::array<std::byte, service::HeadlineReply::kSize> reply{};
            // Fields sit at fixed offsets with one spare byte after each: 0 + 16 + 1 = 17 for the
            // date, 17 + 8 + 1 = 26 for the time, 26 + 8 + 1 = 35 for the headline. The spare
            // bytes stay zero.
            platform::StoreText(reply, 0, 16, "IBM");
            platform::StoreText(reply, 17, 8, "01/05/24");
            platform::StoreText(reply, 26, 8, "09:30");
            platform::StoreText(reply, 35, 80, "IBM rises");
            (void)send(Event::Headline, reply);
        }
        return endsWell;
    };
}

TEST_F(NewsDownloadTest, AConversationThatFailsAfterAHeadlineIsAskedAgain) {
    ASSERT_TRUE(Communications().Set("config", "retries", "2"));
    std::vector<std::string> asked;
    // Every connection made here starts at the beginning of its script, so the conversation that
    // ends well is reached by conversing a second time on the same connection.
    NewsDownload download(database_, log_, host_, [&] {
        return std::make_unique<ScriptedConnection>(
            std::vector<ScriptedConnection::Conversation>{AnswerIbm(asked, false), AnswerIbm(asked, true)});
    });
    download.DownloadHeadlines({.fromList = false, .tickers = "IBM"});
    EXPECT_THAT(asked, ElementsAre("IBM", "IBM"));
    // The request went out twice and its headline arrived twice, yet it counts as answered once
    // and is stored once.
    EXPECT_EQ(download.RequestsAnswered(), 1);
    EXPECT_THAT(Stored("IBM"), ElementsAre("IBM rises"));
    EXPECT_THAT(home_.Log(), Not(HasSubstr("Incomplete or missing data")));
}

TEST_F(NewsDownloadTest, ExhaustedRetriesSayWhy) {
    ASSERT_TRUE(Communications().Set("config", "retries", "2"));
    std::vector<std::string> asked;
    NewsDownload download(database_, log_, host_, [&] {
        return std::make_unique<ScriptedConnection>(
            std::vector<ScriptedConnection::Conversation>{AnswerIbm(asked, false), AnswerIbm(asked, false)});
    });
    // Both conversations deliver the headline before they fail, so the reason has to be logged
    // even though data arrived.
    download.DownloadHeadlines({.fromList = false, .tickers = "IBM"});
    EXPECT_EQ(asked.size(), 2U);
    EXPECT_THAT(home_.Log(), HasSubstr("failed on every attempt"));
}

// Enter or a double click during a download asks for another one; the running download's requests stay as they are.
TEST_F(NewsDownloadTest, ADownloadAskedForWhileOneRunsIsIgnored) {
    std::vector<std::string> asked;
    // The script needs the download that its own factory belongs to, so it goes through a pointer
    // that is set before the first download starts.
    NewsDownload* running = nullptr;
    NewsDownload download(database_, log_, host_, [&] {
        return std::make_unique<ScriptedConnection>(
            std::vector<ScriptedConnection::Conversation>{[&](const service::ServiceConnection::EventCallback& send) {
                // Both calls come from inside the running conversation. Had either taken effect,
                // MSFT would be among the requests or the mode would no longer be Headlines.
                running->DownloadArticles();
                running->DownloadHeadlines({.fromList = false, .tickers = "MSFT"});
                return AnswerIbm(asked, true)(send);
            }});
    });
    running = &download;
    download.DownloadHeadlines({.fromList = false, .tickers = "IBM"});
    EXPECT_THAT(asked, ElementsAre("IBM"));
    EXPECT_EQ(download.Mode(), DownloadMode::Headlines);
    EXPECT_EQ(download.RequestsAnswered(), 1);
}

TEST_F(NewsDownloadTest, AnArticleReplyNamingAnotherPlaceIsRefused) {
    Today("NEWS");
    Tag("IBM");
    NewsDownload download(database_, log_, host_, [] {
        return std::make_unique<ScriptedConnection>(
            std::vector<ScriptedConnection::Conversation>{[](const service::ServiceConnection::EventCallback& send) {
                std::array<std::byte, service::ArticleRequest::kSize> request{};
                if (send(Event::NextArticleRequest, request) != 1) return false;
                std::array<std::byte, service::ArticleReply::kSize> reply{};
                std::ranges::copy(request.begin(), request.begin() + 52, reply.begin());
                // The reply opens with bytes copied from the request and then names a file that
                // climbs out of its directory with "..".
                platform::StoreText(reply, service::ArticleReply::kFileOffset, 12, "../x");
                return send(Event::Article, reply) == 0;
            }});
    });
    download.DownloadArticles();
    EXPECT_THAT(home_.Log(), HasSubstr("\"../x\" is refused"));
    const HeadlineRecord ibm = database_.Store()->OfTicker("IBM").front().record;
    EXPECT_FALSE(ibm.HasArticle());
    // A refused reply leaves the headline tagged and without an article, so it still counts as one
    // to ask for.
    EXPECT_TRUE(ibm.IsTagged());
}

}  // namespace
}  // namespace tickvane::news
