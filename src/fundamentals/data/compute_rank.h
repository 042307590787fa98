#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/tickers/master_list.h"
#include "platform/progress.h"

// The ranking of the current strategy: each ranked field of the selected fields ranked within its set of tickers,
// an overall rating for each ticker from the weighted ranks, then the report file, the report list and the user
// report codes that balsheet.ini asks for.
namespace tickvane::fundamentals {

enum class RankMode { Interactive = 0, Unattended = 1 };

// One report line.
struct RatedTicker {
    std::string ticker;
    int rating = 0;
};

class ComputeRank {
public:
    // Reads balsheet.ini and opens FUNDDATA and the master table. Interactive errors are shown through `progress`;
    // unattended ones are only logged. `progress` must outlive this object.
    ComputeRank(RankMode mode, platform::Progress& progress);

    // Fields selected, one of them ranked, and both tables open.
    [[nodiscard]] bool Ready() const { return ready_; }
    [[nodiscard]] bool Canceled() const { return canceled_; }
    [[nodiscard]] char Source() const { return selected_.Source(); }

    // Ranks the fields ranked by scan file over `tickers` (the scan file's active stocks) and stores those ranks;
    // other tickers lose their ranks of those fields.
    [[nodiscard]] bool RankScanFileSet(const std::vector<std::string>& tickers);

    // Ranks every other ranked field, keeps the stored scan-file ranks, rates each ticker dated `date`, and writes
    // the report, report list and codes. False when something could not be written or the work was canceled.
    [[nodiscard]] bool ProceedWithRank(BusinessDay date);

    // The tickers rated by the last run, best first.
    [[nodiscard]] const std::vector<RatedTicker>& Report() const { return report_; }

private:
    struct RankedField {
        CritDesc criteria;
    };
    using TickerValues = std::map<std::int16_t, FundDesc>;

    void Fail(std::string_view text);
    [[nodiscard]] bool LoadCriteria();
    void LoadValues();
    [[nodiscard]] std::vector<std::vector<std::string>> RankSets(RankSource source) const;
    [[nodiscard]] double ValueToRank(const std::string& ticker, const CritDesc& criteria);
    void RankField(const CritDesc& criteria, const std::vector<std::string>& set);
    [[nodiscard]] std::optional<int> RateTicker(const std::string& ticker) const;
    [[nodiscard]] bool StoreResults(BusinessDay date);
    [[nodiscard]] bool StoreTickerRanks(TickerValues& values, const TickerValues& stored,
                                        const std::set<std::int16_t>& rankedFields, bool ranked);
    [[nodiscard]] bool StoreTickerRating(const std::string& ticker, TickerValues& values, const TickerValues& stored,
                                         bool ranked, BusinessDay date);
    [[nodiscard]] bool WriteReportFile(BusinessDay date) const;
    [[nodiscard]] bool WriteReportList();
    [[nodiscard]] bool WriteUserReportCodes();

    RankMode mode_;
    platform::Progress& progress_;
    platform::IniFile ini_;
    SelectedFields selected_;
    Preferences preferences_;
    PriceAdjustment adjustment_;
    std::string strategy_;
    std::string rankList_;
    std::vector<CritDesc> ranked_;
    std::unique_ptr<FundData> data_;
    std::unique_ptr<marketdb::MasterList> master_;
    std::map<std::string, marketdb::SymDesc> activeStocks_;
    std::map<std::string, TickerValues> values_;
    std::map<std::string, TickerValues> stored_;  // as FUNDDATA holds them
    std::map<std::string, std::optional<double>> prices_;
    std::set<std::string> rankedTickers_;
    std::vector<RatedTicker> report_;
    bool ready_ = false;
    bool canceled_ = false;
};

}  // namespace tickvane::fundamentals
