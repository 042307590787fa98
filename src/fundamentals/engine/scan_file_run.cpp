/*
 * Runs a scan-file job from the text on disk to stored values, ratings and a report list. Run::Go
 * calls the steps in a fixed order: read, convert the symbols, check them against the master
 * table, add missing tickers, store, list, rank. The steps share the members of Run: candidates_
 * carries the converted symbols, and outcome_.accepted, filled by Store, is what the lists and the
 * ranking work from. A step that returns false has already recorded the failure or cancel in
 * outcome_, so Go just returns it. Work finished before a cancel is kept. The functions at the end
 * read and save the job's settings and turn scan codes and values into field numbers and doubles.
 */
#include "fundamentals/engine/scan_file_run.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/compute_rank.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/scan_file.h"
#include "marketdb/calendar/days.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/list_writer.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

using marketdb::ClassType;
constexpr std::string_view kSection = "ScanFile";

// Opens the master table anew on each call, so it sees a ticker created a moment ago. A table that
// cannot be opened counts as not having the ticker.
bool TickerExists(std::string_view symbol) {
    marketdb::MasterList master(platform::OpenMode::Read);
    return !master.isBad() && master.FindTicker(symbol).has_value();
}

// One ticker of the file after its symbol was converted.
struct Candidate {
    // Points into Run::file_, which therefore must not change once the candidates are made.
    const ScanTicker* scan = nullptr;
    std::string ticker;
    std::string market;
};

// One run of one job: the results gather in the members, so Go is meant to be called once per
// object. The job, progress and questions are held by reference and must outlive it.
class Run {
public:
    Run(const ScanFileJob& job, platform::Progress& progress, ScanFileQuestions& questions)
        : job_(job),
          progress_(progress),
          questions_(questions),
          ini_(SettingsPath()),
          name_(job.file.filename().string()) {}

    ScanFileOutcome Go();

private:
    // Returns false in every case, so that a step can log, show and record its failure in a single
    // return statement.
    bool Fail(std::string_view text) {
        platform::LogMessage(platform::Show::No, "%s", text);
        progress_.Message(text);
        outcome_.ok = false;
        return false;
    }
    // Polls the progress display; a cancel also clears `ok`, so callers need only return false.
    bool Canceled() {
        if (!progress_.Canceled()) return false;
        outcome_.canceled = true;
        outcome_.ok = false;
        return true;
    }
    bool ReadFile();
    void Convert();
    bool Check();
    bool Decide(MissingTickers missing, bool exchange);
    bool AddTickers();
    bool Store();
    bool WriteScanOrderList();
    bool Rank();
    bool WriteRatingOrderList();
    [[nodiscard]] std::vector<std::string> OldMembers() const;

    const ScanFileJob& job_;
    platform::Progress& progress_;
    ScanFileQuestions& questions_;
    platform::IniFile ini_;
    std::string name_;
    ScanFile file_;
    std::vector<Candidate> candidates_;
    // Set only when the user answered Add and gave a start date; job_.addTickers alone just allows
    // the question.
    bool addTickers_ = false;
    // Has a meaning only while addTickers_ is true.
    marketdb::BusinessDay startDate_ = marketdb::kNoDate;
    ScanFileOutcome outcome_;
};

bool Run::ReadFile() {
    // Read only: the run never writes the user's scan file.
    const std::optional<std::string> text = platform::ReadWholeFile(job_.file);
    if (!text) return Fail("Unable to open your Scan File for reading!");
    file_ = ParseScanFile(*text);
    return true;
}

void Run::Convert() {
    marketdb::MasterList master(platform::OpenMode::Read);
    // One open table serves all the look-ups. If it is bad, Toronto symbols take the "@" form.
    const auto exists = [&master](std::string_view symbol) {
        return !master.isBad() && master.FindTicker(symbol).has_value();
    };
    for (const ScanTicker& scan : file_.tickers) {
        TickerConversion converted = ConvertScanSymbol(name_, scan.symbol, exists);
        if (!converted.log.empty()) platform::LogMessage(platform::Show::No, "%s", converted.log);
        if (converted.ticker.empty()) continue;
        // The market that the conversion found, "TO", wins over the one from the file's "Exchg"
        // line.
        const std::string market = converted.market.empty() ? scan.market : converted.market;
        // The same ticker may come in twice here; Store drops the repeats.
        candidates_.push_back({&scan, std::move(converted.ticker), market});
    }
}

std::string InvalidFileText(const platform::Path& path) {
    std::string text = fmt::format("{} is not a valid ProSearch File", path.string());
    text += " OR the Scan File has no valid stock symbols in your data base.  MAKE SURE";
    text += " you use the Standard format for creating a ProSearch text file.";
    return text + "  Press F1 for help.";
}

// Counts the candidates that the master table lacks and those that are active stocks. Inactive
// tickers and other types are in neither count: of 10 candidates with 7 active stocks, 2 missing
// and 1 inactive, Decide gets 2 missing of 9.
bool Run::Check() {
    progress_.SetLine1("Searching For Tickers");
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) return Fail("Process Scan File - Unable to open the Master Ticker List!");
    int missing = 0;
    int found = 0;
    bool exchange = false;
    for (const Candidate& candidate : candidates_) {
        progress_.SetLine2(candidate.ticker);
        // Looks at the "Exchg" market of the file, not at the "TO" given by the conversion.
        if (!candidate.scan->market.empty()) exchange = true;
        const auto record = master.FindTicker(candidate.ticker);
        if (!record) {
            ++missing;
        } else if (record->active && record->type == ClassType::Stock) {
            ++found;
        } else if (record->active) {
            platform::LogMessage(platform::Show::No, "Process Scan File - Ticker %s - is not a stock - ignored",
                                 candidate.ticker);
        }
        if (Canceled()) return false;
    }
    // Also reached when the file has tickers but all of them are inactive or not stocks.
    if (!file_.hasHeader || (missing == 0 && found == 0)) return Fail(InvalidFileText(job_.file));
    // With nothing missing the user is not asked, and addTickers_ stays false.
    if (missing == 0) return true;
    // The kind is only a filler; Decide sets the real one before it asks.
    return Decide({MissingTickersCase::SomeMissing, missing, missing + found}, exchange);
}

// Missing tickers: the user goes on without them, adds them from a first date, or stops the run.
bool Run::Decide(MissingTickers missing, bool exchange) {
    const bool someFound = missing.all > missing.missing;
    if (!someFound && !job_.addTickers) {
        Fail("There are no tickers in your Scan File which are in your Master Ticker List!  Unable to proceed.");
        outcome_.canceled = true;
        return false;
    }
    if (!job_.addTickers) {
        // Adding is offered only when the job allows it and the file names an exchange for at
        // least one ticker.
        missing.kind = MissingTickersCase::SomeMissing;
    } else if (!exchange) {
        missing.kind = someFound ? MissingTickersCase::SomeMissingNoExchange : MissingTickersCase::AllMissingNoExchange;
    } else {
        missing.kind = someFound ? MissingTickersCase::SomeMissingCanAdd : MissingTickersCase::AllMissingCanAdd;
    }
    MissingTickersAnswer answer = questions_.AskMissingTickers(missing);
    // Nothing was found and nothing can be added, so the run stops whatever the user answered.
    if (missing.kind == MissingTickersCase::AllMissingNoExchange) answer = MissingTickersAnswer::Cancel;
    const bool mayAdd =
        missing.kind == MissingTickersCase::SomeMissingCanAdd || missing.kind == MissingTickersCase::AllMissingCanAdd;
    // An Add answer to a question that did not offer it falls through and counts as going on
    // without the missing tickers.
    if (answer == MissingTickersAnswer::Add && mayAdd) {
        if (const auto first = questions_.AskStartDate()) {
            startDate_ = *first;
            addTickers_ = true;
            return true;
        }
        // No start date means no adding, and the run stops rather than going on with the found
        // tickers.
        answer = MissingTickersAnswer::Cancel;
    }
    // Going on without the missing tickers makes sense only if some were found.
    if (answer == MissingTickersAnswer::Cancel || !someFound) {
        outcome_.canceled = true;
        outcome_.ok = false;
        return false;
    }
    return true;  // on with the found tickers, adding none
}

bool Run::AddTickers() {
    if (!addTickers_) return true;
    progress_.SetLine1("Adding New Tickers");
    for (const Candidate& candidate : candidates_) {
        // A ticker without a market is not created. The fresh look-up also skips a symbol that the
        // file repeats, once its first copy was created.
        if (candidate.market.empty() || TickerExists(candidate.ticker)) continue;
        progress_.SetLine2(candidate.ticker);
        marketdb::Ticker ticker(candidate.ticker, platform::OpenMode::Create, ClassType::Stock,
                                marketdb::MasterTableDirectory());
        if (ticker.isBad()) continue;
        ticker.SetDescription(candidate.scan->description);
        // A last date one day before the first describes an empty range: the new ticker has no
        // days yet.
        const bool dated = ticker.SetFirstDate(startDate_) && ticker.SetLastDate(startDate_ - 1);
        ticker.SetMarket(candidate.market);
        ticker.SetActive(true);
        // Success is logged only after the ticker was closed and can be found in the master table.
        // A failure does not stop the run; Store passes over tickers that the table lacks.
        if (dated && ticker.Close() && TickerExists(candidate.ticker)) {
            platform::LogMessage(platform::Show::No, "%s  - Created Ticker %s - %s", name_, candidate.ticker,
                                 candidate.scan->description);
        } else {
            platform::LogMessage(platform::Show::No, "%s  - Unable to create Ticker %s", name_, candidate.ticker);
        }
        if (Canceled()) return false;
    }
    return true;
}

// The master record of a ticker whose values may be stored: an active stock. Others are logged as the
// preferences ask.
std::optional<marketdb::SymDesc> AcceptedRecord(marketdb::MasterList& master, const std::string& ticker,
                                                bool logInactive) {
    auto record = master.FindTicker(ticker);
    if (!record) return std::nullopt;
    // The type is tested first, so an inactive ticker that is no stock is logged whatever
    // `logInactive` says. A missing ticker is not logged.
    if (record->type != ClassType::Stock) {
        platform::LogMessage(platform::Show::No, "Process Scan File - Ticker %s - is not a stock - ignored", ticker);
        return std::nullopt;
    }
    if (!record->active) {
        if (logInactive) {
            platform::LogMessage(platform::Show::No, "Process Scan File - Ticker %s - not active - ignored", ticker);
        }
        return std::nullopt;
    }
    return record;
}

bool HasSelectedCode(const ScanTicker& scan, const std::map<std::string, std::int16_t>& codes) {
    return std::ranges::any_of(
        scan.values, [&](const ScanValue& value) { return codes.contains(value.code.substr(0, kComparedScanCode)); });
}

// The values of one ticker for the fields the user selected.
void AppendValues(std::vector<FundDesc>& values, const ScanTicker& scan, const std::string& ticker,
                  const std::map<std::string, std::int16_t>& codes, BusinessDay date) {
    for (const ScanValue& value : scan.values) {
        // Both sides are cut to kComparedScanCode characters, here and in SelectedScanCodes;
        // cutting only one of them would lose matches.
        const auto field = codes.find(value.code.substr(0, kComparedScanCode));
        if (value.code.empty() || field == codes.end()) continue;
        // A value that is not available is added too, as kNotAvailable, instead of being left out.
        values.push_back({ticker, 'P', field->second, date, ScanValueNumber(value.value)});
    }
}

// Fills outcome_.accepted with the active stocks of the file, in file order, and with `import`
// also writes their values. Go calls it without an import as well, just for the accepted tickers;
// then nothing is written, though selected ProSearch fields are still required.
bool Run::Store() {
    progress_.SetTitle("Verifying and storing data...");
    const bool logInactive = ReadPreferences(ini_).logInactive;
    const auto codes = SelectedScanCodes(ini_);
    if (platform::ToUpper(ini_.GetString("SelectedFields", "fieldstype")) != "PROSEARCH" || codes.empty()) {
        return Fail("No ProSearch Fields in Selected Fields!");
    }
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) return Fail("Process Scan File - Unable to open the Master Ticker List!");
    // The look-ups share one read of the master table, rather than locking and reading it again for each ticker.
    const marketdb::TBtree::Scope reading = master.Hold(platform::LockKind::Shared);
    std::unique_ptr<FundData> data;  // opened once the first ticker passed the field check
    // Keyed by the master table's spelling. Of a ticker that comes twice, the first entry counts
    // and the values of the second are ignored.
    std::set<std::string> taken;
    // Values are written some tickers at a time: one operation each, and a Cancel keeps what was stored.
    constexpr std::size_t kTickersPerWrite = 250;
    std::vector<FundDesc> pending;
    std::size_t pendingTickers = 0;
    const auto flush = [&] {
        // `data` is open whenever `pending` holds something, because values are appended only
        // after the opening below.
        const bool written = pending.empty() || data->AddFundamentals(pending);
        pending.clear();
        pendingTickers = 0;
        return written || Fail("Unable to write to your Fundamental Data File!");
    };
    for (const Candidate& candidate : candidates_) {
        progress_.SetLine1(candidate.ticker);
        const auto record = AcceptedRecord(master, candidate.ticker, logInactive);
        if (!record || !taken.insert(record->ticker).second) continue;
        // Tested until a first ticker is accepted: if that one has no selected code, the run stops
        // before anything is written. Later tickers without such a code are accepted and simply
        // add no values.
        if (job_.import && outcome_.accepted.empty() && !HasSelectedCode(*candidate.scan, codes)) {
            return Fail(
                "None of the fields in your Scan File are in your Selected Fields List.   Use the "
                "Fundamental Fields function from the main menu and enter or import your fields.  Press "
                "F1 for help.");
        }
        outcome_.accepted.push_back(record->ticker);
        if (job_.import) {
            if (!data && !(data = OpenOrCreate<FundData>(kFundDataName))) {
                return Fail("Unable to open your Fundamental Data File!");
            }
            AppendValues(pending, *candidate.scan, record->ticker, codes, outcome_.date);
            // Counts tickers, not values: 600 accepted tickers are written after the 250th and the
            // 500th, and the last 100 after the loop.
            if (++pendingTickers == kTickersPerWrite && !flush()) return false;
        }
        if (Canceled()) {
            if (data) (void)flush();  // what was read so far stays stored
            return false;
        }
    }
    if (data && !flush()) return false;
    // Because an empty result is a failure, a successful Store leaves `accepted` filled; Go relies
    // on that to tell whether it has run.
    if (outcome_.accepted.empty()) return Fail("There are no symbols in ProSearch Scan File!");
    return true;
}

// The members to keep when the list is written again. There are none if the job clears the list,
// or if the list does not exist or cannot be read.
std::vector<std::string> Run::OldMembers() const {
    std::vector<std::string> members;
    if (job_.clearReportList || !marketdb::ListExists(job_.reportList)) return members;
    marketdb::UserList old(job_.reportList, platform::OpenMode::Read);
    if (old.isBad()) return members;
    for (const marketdb::NODEKEEPER& node : old.Children(job_.reportList)) members.push_back(node.symbol);
    return members;
}

// `limit` bounds the whole list, not what is added, and tickers already present are skipped. With
// 40 in the list, a limit of 50 and 30 more of which 5 are repeats, the first 10 new ones get in.
void AppendUntil(std::vector<std::string>& list, const std::vector<std::string>& more, int limit) {
    for (const std::string& ticker : more) {
        if (static_cast<int>(list.size()) >= limit) return;
        if (std::ranges::find(list, ticker) == list.end()) list.push_back(ticker);
    }
}

bool WriteList(std::string_view name, const std::vector<std::string>& tickers) {
    if (!marketdb::WriteTickerList(name, tickers)) return false;
    // Sent only after a successful write, so that nobody reloads a list that was not written.
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, name);
    return true;
}

bool Run::WriteScanOrderList() {
    std::vector<std::string> tickers;
    // The accepted tickers go first, so old members only fill the room that is left. They are read
    // before WriteList replaces the list.
    AppendUntil(tickers, outcome_.accepted, job_.limit);
    AppendUntil(tickers, OldMembers(), job_.limit);
    // Sorts after the limit was applied: with a limit of 2, C, A, B gives A, C, and B stays out
    // although it precedes C.
    if (job_.order == ReportListOrder::Alphabetical) std::ranges::sort(tickers);
    if (!WriteList(job_.reportList, tickers))
        return Fail(fmt::format("Unable to open Report List {}", job_.reportList));
    (void)ini_.Set("Preferences", "LastList", job_.reportList);
    return true;
}

// Ranks just outcome_.accepted, so Store must have filled it before.
bool Run::Rank() {
    ComputeRank rank(RankMode::Interactive, progress_);
    if (!rank.Ready()) return Fail("The scan file's tickers could not be ranked.");
    if (!rank.RankScanFileSet(outcome_.accepted)) return Fail("The scan file's tickers were not ranked.");
    // Without an import the run read no date from the file: the ranking is of today, as a rerank is.
    if (!rank.ProceedWithRank(job_.import ? outcome_.date : marketdb::GetDosDate())) {
        // A cancel is recorded as such; either way the run ends as not ok, with no further message
        // from here.
        if (rank.Canceled()) outcome_.canceled = true;
        outcome_.ok = false;
        return false;
    }
    return true;
}

// Unlike the scan-order list, this one sorts before it applies the limit, so a well-rated old
// member can push out an accepted ticker.
bool Run::WriteRatingOrderList() {
    progress_.SetTitle(fmt::format("Creating Report List {}", job_.reportList));
    FundData data(platform::OpenMode::Read);
    marketdb::MasterList master(platform::OpenMode::Read);
    if (data.isBad() || master.isBad()) return Fail(fmt::format("Unable to open Report List {}", job_.reportList));
    std::vector<RatedTicker> rated;
    // Takes a ticker once, and only an active stock with a rating above zero. The fraction is cut
    // off: 87.9 sorts as 87.
    const auto addRated = [&](const std::string& ticker) {
        if (std::ranges::any_of(rated, [&](const RatedTicker& r) { return r.ticker == ticker; })) return;
        const auto record = master.FindTicker(ticker);
        if (!record || !record->active || record->type != ClassType::Stock) return;
        const auto rating = data.FindFundamentals(ticker, 'P', kRatingField);
        if (rating && rating->value > 0) rated.push_back({ticker, static_cast<int>(rating->value)});
    };
    for (const std::string& ticker : outcome_.accepted) addRated(ticker);
    // Tested before the old members join, so they alone never make a list.
    if (rated.empty()) {
        return Fail(
            "There are no tickers your Scan File which have fundamental ratings!  Unable to create a Report "
            "List.");
    }
    for (const std::string& ticker : OldMembers()) addRated(ticker);
    // Highest rating first, equal ones by name: A 90, B 90 and C 95 give C, A, B.
    std::ranges::sort(rated, [](const RatedTicker& a, const RatedTicker& b) {
        return a.rating != b.rating ? a.rating > b.rating : a.ticker < b.ticker;
    });
    std::vector<std::string> tickers;
    for (const RatedTicker& r : rated) {
        if (static_cast<int>(tickers.size()) >= job_.limit) break;
        tickers.push_back(r.ticker);
    }
    if (!WriteList(job_.reportList, tickers))
        return Fail(fmt::format("Unable to open Report List {}", job_.reportList));
    (void)ini_.Set("Preferences", "LastList", job_.reportList);
    return true;
}

ScanFileOutcome Run::Go() {
    progress_.SetTitle("Processing Scan File");
    // Assumes success; each step that fails or is canceled clears it.
    outcome_.ok = true;
    if (!ReadFile()) return outcome_;
    if (job_.import) {
        progress_.SetLine1("Searching for date");
        // Only an import needs the date. This comes before Check, so an import from a file without
        // a header fails with the date message.
        if (!file_.hasHeader || !file_.date) {
            Fail("No valid fundamental date was found in your Scan File!");
            return outcome_;
        }
        outcome_.date = *file_.date;
    }
    Convert();
    if (!Check() || !AddTickers()) return outcome_;
    const bool listInScanOrder = job_.createReportList && job_.order != ReportListOrder::Rating;
    // The scan-order list needs the accepted tickers even when no values are imported.
    if ((job_.import || listInScanOrder) && !Store()) return outcome_;
    if (listInScanOrder && !WriteScanOrderList()) return outcome_;
    if (job_.rank) {
        // Accepted is still empty only if Store was not needed above, as for a job that just
        // ranks. If it did run, it is not repeated.
        if (outcome_.accepted.empty() && !Store()) return outcome_;
        if (!Rank()) return outcome_;
        // Must follow Rank, since the order comes from the ratings in the data file.
        if (job_.createReportList && job_.order == ReportListOrder::Rating && !WriteRatingOrderList()) return outcome_;
    }
    // The title is cleared only after full success.
    progress_.SetTitle("");
    return outcome_;
}

}  // namespace

ScanFileJob ReadScanFileJob(const platform::IniFile& ini) {
    ScanFileJob job;
    job.file = platform::Path(ini.GetString(kSection, "FileName"));
    job.import = ini.GetInt(kSection, "IMPORTDATA", 0) != 0;
    job.rank = ini.GetInt(kSection, "RANKDATA", 0) != 0;
    job.addTickers = ini.GetInt(kSection, "ADDTICKERS", 0) != 0;
    job.createReportList = ini.GetInt(kSection, "CREATEREPORTLIST", 0) != 0;
    job.reportList = ini.GetString(kSection, "REPORTLIST");
    job.clearReportList = ini.GetInt(kSection, "CLEARREPORTLIST", 1) != 0;
    // Clamped before the cast, so a damaged setting cannot give a number outside 0 to 2: a stored
    // 7 becomes 2.
    job.order = static_cast<ReportListOrder>(std::clamp(ini.GetInt(kSection, "REPORTLISTORDER", 0), 0, 2));
    // The limit is at least 1, so a report list can take a ticker; a stored 0 becomes 1 and a
    // missing entry 50.
    job.limit = std::clamp(ini.GetInt(kSection, "REPORTTICKLIMIT", 50), 1, 10000);
    return job;
}

bool SaveScanFileJob(platform::IniFile& ini, const ScanFileJob& job) {
    return ini.Edit([&](platform::IniText& text) {
        text.Set(kSection, "FileName", job.file.string());
        text.Set(kSection, "IMPORTDATA", job.import ? "1" : "0");
        text.Set(kSection, "RANKDATA", job.rank ? "1" : "0");
        text.Set(kSection, "ADDTICKERS", job.addTickers ? "1" : "0");
        text.Set(kSection, "CREATEREPORTLIST", job.createReportList ? "1" : "0");
        // Leaves the list settings of an earlier job in place, so they are there when a list is
        // wanted again.
        if (!job.createReportList) return;
        text.SetInt(kSection, "REPORTTICKLIMIT", job.limit);
        text.Set(kSection, "REPORTLIST", job.reportList);
        text.SetInt(kSection, "REPORTLISTORDER", static_cast<int>(job.order));
        text.Set(kSection, "CLEARREPORTLIST", job.clearReportList ? "1" : "0");
    });
}

// Maps the compared part of each scan code to its field number, in the order of the selected
// fields. Fields without a scan code are left out. If two codes agree in the compared part, only
// the field selected first gets values.
std::map<std::string, std::int16_t> SelectedScanCodes(const platform::IniFile& ini) {
    const auto codes = ReadScanCodes(ini);
    std::map<std::string, std::int16_t> selected;
    for (std::int16_t field : ReadSelectedFields(ini).fields) {
        const auto code = codes.find(field);
        if (code == codes.end()) continue;
        selected.emplace(code->second.substr(0, kComparedScanCode), field);  // the first number stays
    }
    return selected;
}

double ScanValueNumber(std::string_view text) {
    // A capital N anywhere, as in "NA", means not available.
    if (text.empty() || text.find('N') != std::string_view::npos) return kNotAvailable;
    // std::from_chars does not accept a leading plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text after the number is ignored, so "12.5%" gives 12.5; text with no number at its start,
    // or a number too large for a double, is not available.
    if (error != std::errc() || end == text.data()) return kNotAvailable;
    return value;
}

std::string MissingTickersCount(const MissingTickers& missing) {
    switch (missing.kind) {
        case MissingTickersCase::AllMissingCanAdd:
            return fmt::format("All {} ticker(s) in your Scan File", missing.missing);
        case MissingTickersCase::AllMissingNoExchange:
            return fmt::format("All {} ticker(s) your Scan File", missing.missing);
        default:
            return fmt::format("{} out of {} ticker(s) were found in your Scan File", missing.missing, missing.all);
    }
}

ScanFileOutcome RunScanFile(const ScanFileJob& job, platform::Progress& progress, ScanFileQuestions& questions) {
    // The Run lives only for this call, so the references it holds stay valid and no state passes
    // to the next job.
    return Run(job, progress, questions).Go();
}

}  // namespace tickvane::fundamentals
