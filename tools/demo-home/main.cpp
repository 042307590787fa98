// What a new user does by hand in the windows of balsheet, rulewright, pairloom, heraldo and strikeboard, done through
// their engines for the demo home (scripts/demo), in the home that TICKVANE_HOME names:
//
//   demo-home feed ADDRESS    fetchline's Setup done once at the screen: the data service of CSV files at ADDRESS (a
//                             folder or a web address), and the options of the nightly update: every kind of
//                             ticker, splits, distributions, the data checks, the composites, the ranks, the option
//                             prices, then the reports, printed
//   demo-home strategy        the strategy VALUE: price/earnings ranked ascending (weight 60), return on equity
//                             descending (40), against the master table; selected, current and saved
//   demo-home rules FILE.rws  a rule document with two reports over the stocks: closes above their 50-day average,
//                             and 20-day averages crossing above the 50-day
//   demo-home correlation     the correlation report of the list SAMPLE against itself, weekly, over the last year
//   demo-home news            today's headlines of the stocks of heraldo's list (of every stock without one), then
//                             the articles of all of them, with the news markers on the charts as heraldo's
//                             settings say
//   demo-home options         strikeboard's first start: the option data path it asks for once, answered with the
//                             home, where the option store lies
//
// Each exits 0 only when it did all it says.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <string_view>

#include "correlation/engine/correlation_run.h"
#include "correlation/engine/settings.h"
#include "fetch/engine/setup_values.h"
#include "fetch/engine/update_options.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/strategy_file.h"
#include "marketdb/options/option_data_path.h"
#include "marketdb/tasks/tic_task.h"
#include "news/engine/news_download.h"
#include "options/engine/program_settings.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/ini_file.h"
#include "platform/progress.h"
#include "rules/lang/market_tickers.h"
#include "rules/lang/rule_engine.h"
#include "rules/model/rule_document.h"
#include "service/settings/service_settings.h"

using namespace tickvane;

namespace {

constexpr std::string_view kUsage =
    "usage: demo-home feed ADDRESS | strategy | rules FILE.rws | correlation | news | options\n";
constexpr std::string_view kStrategy = "VALUE";
constexpr std::string_view kStrategyDescription = "Low price/earnings, high return on equity";
constexpr std::string_view kFieldSet = "PROSEARCH";
constexpr std::int16_t kPriceEarnings = 1;
constexpr std::int16_t kReturnOnEquity = 2;
constexpr std::string_view kSampleList = "SAMPLE";

int Fail(std::string_view what) {
    std::fprintf(stderr, "demo-home: %.*s\n", static_cast<int>(what.size()), what.data());
    return 1;
}

int SetUpFeed(std::string_view address) {
    using namespace fetch::update_option;
    if (!service::PrepareServiceFiles()) return Fail("cannot lay out qorcom.ini");
    const platform::IniText settings(platform::ReadWholeFile(service::SettingsPath()).value_or(""));
    fetch::SetupValues values = fetch::LoadSetupValues(settings);
    values.service = "ZU32";
    values.network = "open";
    values.login = service::ReadNetworkLogin(settings, values.service, values.network);
    values.login.address = address;
    if (const fetch::SetupSaved saved = fetch::SaveSetupValues(values); !saved.message.empty())
        return Fail(saved.message);
    fetch::OptionBlock options = fetch::LoadUpdateOptions(settings, {});
    options.flags = kEquities | kIndices | kMarkets | kMutualFunds | kUpdateGroups | kGenerateReports | kSplits |
                    kDistributions | kCheckData | kRankFundamentals | kOptionPrices | kPrintReports;
    if (!fetch::SaveUpdateSetup(options) ||
        !platform::IniFile(service::SettingsPath()).Set(service::kConfigSection, "setup", "1")) {
        return Fail("cannot write qorcom.ini");
    }
    return 0;
}

int WriteStrategy() {
    using namespace fundamentals;
    platform::IniFile ini(SettingsPath());
    const bool selected = ini.Set("SelectedFields", "fieldstype", kFieldSet) &&
                          ini.Set("SelectedFields", "NumFields", "2") &&
                          ini.Set("SelectedFields", "0", std::to_string(kPriceEarnings)) &&
                          ini.Set("SelectedFields", "1", std::to_string(kReturnOnEquity)) &&
                          ini.Set("LoadStrategies", "StrategyName", kStrategy) &&
                          ini.Set("LoadStrategies", "StrategyDescription", kStrategyDescription);
    if (!selected) return Fail("cannot write balsheet.ini");
    {
        CritData criteria(platform::OpenMode::Create);
        if (criteria.isBad() || !criteria.AddCritera({kPriceEarnings, 'P', true, kAscending, RankSource::Master, 60}) ||
            !criteria.AddCritera({kReturnOnEquity, 'P', true, kDescending, RankSource::Master, 40})) {
            return Fail("cannot write the criteria");
        }
    }
    const char source = ReadSelectedFields(ini).Source();
    if (!SaveStrategy(source, kStrategy, CurrentStrategy(ini, kStrategyDescription))) {
        return Fail("cannot save the strategy");
    }
    return 0;
}

int WriteRules(const platform::Path& path) {
    rules::MarketTickers tickers;
    rules::RuleEngine engine(tickers);
    rules::RuleDocument document;
    document.SetCode(
        "Above50 if [Close] > Average([Close], 50).\n"
        "Crossing if CrossesAbove(Average([Close], 20), Average([Close], 50)).\n");
    for (const std::string_view rule : {"Above50", "Crossing"}) {
        if (!document.InsertReport(rule, document.Tabs().size())) return Fail("cannot add a report");
        document.Tabs().back().report.AddColumn(
            {.code = rules::kFieldCode | rules::kShowDecimals, .name = "Close", .alignment = 1});
    }
    if (!document.Save(path, engine, tickers, {})) return Fail("cannot save " + path.string());
    return 0;
}

int RunCorrelation() {
    correlation::RunSetup setup;
    marketdb::InitialzeTaskStructure(setup.sourceA);
    setup.sourceA.kind = marketdb::TaskKind::Lists;
    setup.sourceA.listNames = kSampleList;
    setup.sourceB = setup.sourceA;
    correlation::DefaultParams(setup.params);
    if (!correlation::SaveSettings(setup)) return Fail("cannot save pairloom's settings");
    platform::QuietProgress progress;
    const correlation::RunOutcome outcome = correlation::RunCorrelation(setup, progress);
    if (outcome.result != correlation::RunResult::Succeeded)
        return Fail("the correlation report failed: " + outcome.message);
    return 0;
}

int DownloadNews() {
    news::HeadlineDatabase headlines;
    news::DownloadLog log;
    news::QuietDownloadHost host;
    news::NewsDownload download(headlines, log, host);
    // The list that heraldo's window would offer; the whole master table without one.
    const news::NewsSettings settings = news::NewsSettings::Load(news::SettingsFile());
    download.SetPosting(settings.posting);
    download.DownloadHeadlines({.fromList = true, .list = settings.list});
    news::HeadlineStore* store = headlines.Store();
    if (store == nullptr) return Fail("cannot open the headline store");
    std::vector<news::HeadlineRecord> withArticles;
    if (!store->ForEach([&](const news::StoredHeadline& stored) {
            if (!stored.record.article.empty()) withArticles.push_back(stored.record);
            return true;
        })) {
        return Fail("cannot read the headline store");
    }
    const auto tagged = static_cast<int>(withArticles.size());
    for (news::HeadlineRecord& record : withArticles) {
        record.flags |= news::kTaggedFlag;
        if (!store->Update(record)) return Fail("cannot tag a headline");
    }
    if (tagged == 0) return Fail("no headline with an article came");
    download.DownloadArticles();
    if (download.RequestsAnswered() != tagged) return Fail("not every article came");
    return 0;
}

int SetOptionDataPath() {
    if (!marketdb::SetOptionDataPath(platform::GetProjectPath()))
        return Fail("cannot write the option data path to the suite profile");
    if (!options::MarkOptionPathAsked()) return Fail("cannot write strikeboard's settings");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "feed" && argc == 3) return SetUpFeed(argv[2]);
    if (command == "strategy" && argc == 2) return WriteStrategy();
    if (command == "rules" && argc == 3) return WriteRules(argv[2]);
    if (command == "correlation" && argc == 2) return RunCorrelation();
    if (command == "news" && argc == 2) return DownloadNews();
    if (command == "options" && argc == 2) return SetOptionDataPath();
    std::fputs(kUsage.data(), stderr);
    return 2;
}
