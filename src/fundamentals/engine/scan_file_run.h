#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/progress.h"

// Importing a scan file: its values of the selected fields into FUNDDATA, new tickers into the master table when
// asked, the ranking of the strategy, and a report list of the scan file's tickers. Questions and messages go
// through the Progress; nothing here shows a window.
namespace tickvane::fundamentals {

enum class ReportListOrder { ScanFile = 0, Rating = 1, Alphabetical = 2 };

// What the user chose, as [ScanFile] of balsheet.ini keeps it.
struct ScanFileJob {
    platform::Path file;
    bool import = false;
    bool rank = false;
    bool addTickers = false;
    bool createReportList = false;
    std::string reportList;
    bool clearReportList = true;
    ReportListOrder order = ReportListOrder::ScanFile;
    int limit = 50;
};

[[nodiscard]] ScanFileJob ReadScanFileJob(const platform::IniFile& ini);
[[nodiscard]] bool SaveScanFileJob(platform::IniFile& ini, const ScanFileJob& job);

struct ScanFileOutcome {
    bool ok = false;
    bool canceled = false;
    marketdb::BusinessDay date;
    // The active stocks of the file that the run took, in file order.
    std::vector<std::string> accepted;
};

// The scan file names tickers that the master table lacks; what the user may do about it.
enum class MissingTickersCase {
    SomeMissing,            // go on with the found ones; adding was not asked for
    SomeMissingNoExchange,  // adding was asked for, but the file names no exchange to add them with
    SomeMissingCanAdd,      // add them, or go on without them
    AllMissingNoExchange,   // nothing to go on with and nothing to add them with: the run stops
    AllMissingCanAdd,       // add them all, or stop
};
struct MissingTickers {
    MissingTickersCase kind = MissingTickersCase::SomeMissing;
    int missing = 0;
    int all = 0;  // missing and found
};
enum class MissingTickersAnswer { GoOn, Add, Cancel };
// The count line of the missing-tickers question, such as "1 out of 2 ticker(s) were found in your Scan File".
[[nodiscard]] std::string MissingTickersCount(const MissingTickers& missing);

// The questions of a run that need the user; the progress box asks only yes or no.
class ScanFileQuestions {
public:
    virtual ~ScanFileQuestions() = default;
    // For AllMissingNoExchange the answer is not read: the user is only told.
    [[nodiscard]] virtual MissingTickersAnswer AskMissingTickers(const MissingTickers& missing) = 0;
    // The first date of the tickers about to be added; nothing when the user cancels.
    [[nodiscard]] virtual std::optional<marketdb::BusinessDay> AskStartDate() = 0;
};

// The whole run: import, add, store, then the ranking and its report list when the job asks for them.
[[nodiscard]] ScanFileOutcome RunScanFile(const ScanFileJob& job, platform::Progress& progress,
                                          ScanFileQuestions& questions);

// Field number by scan code: the codes of the selected fields, cut to the nine characters that are compared.
[[nodiscard]] std::map<std::string, std::int16_t> SelectedScanCodes(const platform::IniFile& ini);

// A scan value as a number: nothing (not available) when empty, when it holds an 'N', or when it is no number.
[[nodiscard]] double ScanValueNumber(std::string_view text);

}  // namespace tickvane::fundamentals
