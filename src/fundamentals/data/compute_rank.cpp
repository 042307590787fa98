/*
 * Ranks the active stocks on each selected field that has ranking criteria, combines the ranks
 * into a weighted rating, and stores both with a report, a ticker list and user report codes. The
 * constructor loads the settings, criteria and tables, and ready_ tells whether RankScanFileSet
 * and ProceedWithRank may run. Both work on values_, the copy in memory, and compare it with
 * stored_, the table's last known content, to find which ranks to write. ProceedWithRank takes the
 * ranks of scan-file fields as they stand, so RankScanFileSet must run before it if new ones are
 * to count.
 */
#include "fundamentals/data/compute_rank.h"

#include <algorithm>

#include "fundamentals/data/rank_arithmetic.h"
#include "fundamentals/data/report_file.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/list_writer.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/ticker.h"
#include "platform/bytes.h"
#include "platform/home.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

using marketdb::ClassType;

// The code goes through the ticker, so that its file and its master record agree.
bool WriteCode(const marketdb::SymDesc& record, std::string_view code) {
    auto ticker = marketdb::GetTicker(record, platform::OpenMode::ReadWrite);
    // The ticker can open in a lesser mode than the one asked for, so the mode is tested before
    // the code is set.
    if (!ticker || ticker->GetMode() != platform::OpenMode::ReadWrite) {
        platform::LogMessage(platform::Show::No, "Fundamentals - Unable to open ticker %s", record.ticker);
        return false;
    }
    ticker->SetURC(code);
    // The code counts as written only when Close succeeds.
    if (ticker->Close()) return true;
    platform::LogMessage(platform::Show::No, "Fundamentals - Unable to open ticker %s", record.ticker);
    return false;
}

}  // namespace

// A constructor cannot return a result, so each failure goes through Fail and leaves ready_ false,
// and both ranking methods then return false at once. The settings are tested before the tables
// are opened for writing.
ComputeRank::ComputeRank(RankMode mode, platform::Progress& progress)
    : mode_(mode), progress_(progress), ini_(SettingsPath()) {
    selected_ = ReadSelectedFields(ini_);
    preferences_ = ReadPreferences(ini_);
    adjustment_ = ReadPriceAdjustment(ini_, selected_.fieldsType);
    strategy_ = LoadStrategyNameAndDesc(ini_).name;
    rankList_ = ini_.GetString("RankFields", "LIST");
    if (selected_.fields.empty()) {
        Fail("There are no Selected Fields to rank.");
        return;
    }
    // LoadCriteria has already reported its own failure. An empty ranked_ is not one to it, hence
    // the separate test that follows.
    if (!LoadCriteria()) return;
    if (ranked_.empty()) {
        Fail("None of your Selected Fields have ranking criteria.");
        return;
    }
    // Testing for the files first gives missing data a message of its own, apart from data that
    // cannot be opened.
    if (!FundamentalFilesExist(kFundDataName)) {
        Fail("There is no fundamental data to rank.");
        return;
    }
    data_ = std::make_unique<FundData>(platform::OpenMode::ReadWrite);
    if (data_->isBad()) {
        Fail("Unable to open your Fundamental Data File!");
        return;
    }
    master_ = std::make_unique<marketdb::MasterList>(platform::OpenMode::ReadWrite);
    if (master_->isBad()) {
        Fail("Unable to open the Master Ticker List!");
        return;
    }
    // These records decide throughout the run which stocks take part. The pair builds its key
    // before its value, so the ticker is copied before the record is moved from.
    for (marketdb::SymDesc& record : master_->AllTickers()) {
        if (record.type == ClassType::Stock && record.active) activeStocks_.emplace(record.ticker, std::move(record));
    }
    ready_ = true;
}

// Clearing ready_ makes a failure final for this object: a later ranking call returns false
// without trying. The log gets the text in both modes, while the user sees it only in an
// interactive run.
void ComputeRank::Fail(std::string_view text) {
    ready_ = false;
    platform::LogMessage(platform::Show::No, "Fundamentals - %s", text);
    if (mode_ == RankMode::Interactive) progress_.Message(text);
}

// Keeps the selected fields whose criteria, found by field number and source, ask for ranking, in
// the order of selection. The others are left out without a message. The criteria table is open
// only during this call, as ranked_ holds copies.
bool ComputeRank::LoadCriteria() {
    if (!FundamentalFilesExist(kFundCritName)) {
        Fail("None of your Selected Fields have ranking criteria.");
        return false;
    }
    CritData criteria(platform::OpenMode::Read);
    if (criteria.isBad()) {
        Fail("Unable to open your Fundamental Criteria File!");
        return false;
    }
    for (std::int16_t field : selected_.fields) {
        const auto found = criteria.FindCritera(field, Source());
        if (found && found->ranked) ranked_.push_back(*found);
    }
    return true;
}

// Loads once. A second load would discard the ranks that RankScanFileSet has put in values_ before
// ProceedWithRank runs. A rating stored earlier comes in as one more field, under kRatingField.
void ComputeRank::LoadValues() {
    if (!values_.empty()) return;
    for (FundDesc& desc : data_->AllFundamentals()) {
        if (desc.source == Source()) values_[desc.ticker][desc.field] = std::move(desc);
    }
    stored_ = values_;
}

// Each inner vector is a set of stocks ranked against one another. If group A holds X and Y and
// group B holds Z, Group gives {X, Y} and {Z}, while List gives {X, Y, Z}. A list that cannot be
// read gives no sets, so nothing is ranked on that field.
std::vector<std::vector<std::string>> ComputeRank::RankSets(RankSource source) const {
    std::vector<std::vector<std::string>> sets;
    if (source == RankSource::Master) {
        auto& all = sets.emplace_back();
        for (const auto& [ticker, record] : activeStocks_) all.push_back(ticker);
        return sets;
    }
    marketdb::UserList list(rankList_, platform::OpenMode::Read);
    if (list.isBad()) return sets;
    // A list ranks all the stocks below it as one set; groups and sectors each rank the stocks right below them.
    std::vector<std::string> pending{rankList_};
    std::set<std::string> visited;
    // This reference holds only while sets does not grow. For List it is filled and nothing is
    // pushed to sets; for groups and sectors sets grows and the reference is not used. Keep the
    // two apart.
    auto& whole = sets.emplace_back();
    while (!pending.empty()) {
        const std::string node = pending.back();
        pending.pop_back();
        // A node is expanded once, whatever its case. Without this, lists that contain each other
        // would keep the loop running for ever.
        if (!visited.insert(platform::ToUpper(node)).second) continue;
        std::vector<std::string> stocks;
        for (const marketdb::NODEKEEPER& child : list.Children(node)) {
            // A child that is not an active stock is taken as a node to look below, so inactive
            // stocks never enter a set.
            const auto stock = activeStocks_.find(child.symbol);
            if (stock != activeStocks_.end()) {
                stocks.push_back(child.symbol);
            } else {
                pending.push_back(child.symbol);
            }
        }
        if (source == RankSource::List) {
            whole.insert(whole.end(), stocks.begin(), stocks.end());
            continue;
        }
        // Nodes of another class give no set of their own, but their children are still pending,
        // so a group deep inside other lists is found.
        const auto composite = master_->FindTicker(node);
        const ClassType wanted = source == RankSource::Group ? ClassType::Group : ClassType::Sector;
        if (composite && composite->type == wanted && !stocks.empty()) sets.push_back(std::move(stocks));
    }
    // The first element was meant for List and is still empty here.
    if (source != RankSource::List) sets.erase(sets.begin());
    for (auto& set : sets) {
        // A stock reached through two lists must count once, or its double would shift the ranks
        // of the others. unique removes neighbours only, hence the sort.
        std::ranges::sort(set);
        set.erase(std::ranges::unique(set).begin(), set.end());
    }
    return sets;
}

// Gives kNotAvailable when the ticker has no value for the field. Otherwise the value is adjusted
// by the price first and then checked against the criteria, so a range in the criteria applies to
// the adjusted value.
double ComputeRank::ValueToRank(const std::string& ticker, const CritDesc& criteria) {
    const auto tickerValues = values_.find(ticker);
    if (tickerValues == values_.end()) return kNotAvailable;
    const auto value = tickerValues->second.find(criteria.field);
    if (value == tickerValues->second.end()) return kNotAvailable;
    std::optional<double> price;
    if (adjustment_.Adjusts(criteria.field)) {
        // A missing price is cached as well, as an empty optional, so a ticker that cannot be
        // opened is not tried again for the next field. Just the bar of the last date is read, and
        // a close of zero or less counts as no price.
        auto cached = prices_.find(ticker);
        if (cached == prices_.end()) {
            std::optional<double> close;
            if (auto opened = marketdb::GetTicker(ticker, platform::OpenMode::Read)) {
                const marketdb::BusinessDay last = opened->GetLastDate();
                const auto bars = opened->ReadBars(last, last);
                if (!bars.empty() && bars.back().close > 0) close = bars.back().close;
            }
            cached = prices_.emplace(ticker, close).first;
        }
        price = cached->second;
    }
    const double adjusted = GetPriceAdjustedField(adjustment_, criteria.field, value->second.value, price);
    return CheckRangeValue(adjusted, criteria);
}

// values and ranks run parallel to set: ranks[i] belongs to set[i]. A ticker without a value still
// takes its place, as kNotAvailable, to keep the positions in step.
void ComputeRank::RankField(const CritDesc& criteria, const std::vector<std::string>& set) {
    std::vector<double> values;
    values.reserve(set.size());
    for (const std::string& ticker : set) values.push_back(ValueToRank(ticker, criteria));
    const std::vector<std::int16_t> ranks = RankValues(values, criteria.order);
    for (std::size_t i = 0; i < set.size(); ++i) {
        // The lookup adds an empty entry for a ticker without data, so that StoreResults visits it
        // too. A rank is set only where the field has a record, but the ticker counts as ranked
        // either way, and RateTicker then sees the missing rank.
        auto& tickerValues = values_[set[i]];
        const auto value = tickerValues.find(criteria.field);
        if (value != tickerValues.end()) value->second.rank = ranks[i];
        rankedTickers_.insert(set[i]);
    }
}

// Ranks and writes just the fields whose criteria take their stocks from a scan file. Ratings are
// left to ProceedWithRank, which reads these ranks from values_.
bool ComputeRank::RankScanFileSet(const std::vector<std::string>& tickers) {
    if (!ready_) return false;
    LoadValues();
    std::vector<std::string> active;
    for (const std::string& ticker : tickers) {
        if (activeStocks_.contains(ticker)) active.push_back(ticker);
    }
    // Fail clears ready_, so a ProceedWithRank on the same object is refused as well.
    if (active.empty()) {
        Fail("There are no active Tickers in your Master Ticker List which are in your Scan File.");
        return false;
    }
    // A ticker that is not in this scan file is no longer ranked by it.
    for (const CritDesc& criteria : ranked_) {
        if (criteria.rankSource != RankSource::ScanFile) continue;
        for (auto& [ticker, tickerValues] : values_) {
            const auto value = tickerValues.find(criteria.field);
            if (value != tickerValues.end()) value->second.rank = kNoRank;
        }
        RankField(criteria, active);
    }
    // Collects the records that differ from the table, including those whose rank was just
    // cleared, and hands them over in one call.
    std::vector<FundDesc> ranked;
    for (const auto& [ticker, tickerValues] : values_) {
        const auto& stored = stored_[ticker];
        for (const CritDesc& criteria : ranked_) {
            if (criteria.rankSource != RankSource::ScanFile) continue;
            const auto value = tickerValues.find(criteria.field);
            if (value == tickerValues.end()) continue;
            const auto old = stored.find(criteria.field);
            if (old == stored.end() || old->second != value->second) ranked.push_back(value->second);
        }
    }
    if (!data_->AddFundamentals(ranked)) {
        Fail("Unable to write to your Fundamental Data File!");
        return false;
    }
    // Updated only after the write has succeeded, so that StoreResults does not write the same
    // ranks again.
    for (const FundDesc& desc : ranked) stored_[desc.ticker][desc.field] = desc;
    return true;
}

// Each ranked field goes in with its weight, even when its rank is missing. With weights 3 and 1
// and no value for the second field, the pairs are {3, rank} and {1, kNoRank}, and Rating settles
// the gap according to ignoreNA. An empty result means that the ticker has no rating.
std::optional<int> ComputeRank::RateTicker(const std::string& ticker) const {
    const auto tickerValues = values_.find(ticker);
    std::vector<WeightedRank> ranks;
    for (const CritDesc& criteria : ranked_) {
        std::int16_t rank = kNoRank;
        if (tickerValues != values_.end()) {
            const auto value = tickerValues->second.find(criteria.field);
            if (value != tickerValues->second.end()) rank = value->second.rank;
        }
        ranks.push_back({criteria.weight, rank});
    }
    return Rating(ranks, preferences_.ignoreNA);
}

// Ranks field by field in memory and then stores everything through StoreResults. A cancel between
// fields sets canceled_ and returns before this call has written anything to the table. The date
// is the one that the new ratings and the report carry.
bool ComputeRank::ProceedWithRank(BusinessDay date) {
    if (!ready_) return false;
    progress_.SetTitle("Ranking Fundamental Fields");
    LoadValues();
    // Logged before the ranking, because RankField adds an entry to values_ for the tickers it
    // handles and the missing data would no longer show.
    for (const auto& [ticker, record] : activeStocks_) {
        if (!values_.contains(ticker) && preferences_.logNoData) {
            platform::LogMessage(platform::Show::No, "Fundamentals - Ticker %s - no fundamental data", ticker);
        }
    }
    if (activeStocks_.empty()) {
        Fail("There are no active stocks in your Master Ticker List to rank.");
        return false;
    }
    for (const CritDesc& criteria : ranked_) {
        if (criteria.rankSource == RankSource::ScanFile) {
            // Ranked with the scan file's own tickers; what is stored stands.
            for (const auto& [ticker, tickerValues] : values_) {
                // These tickers must count as ranked here. Otherwise a stock that is ranked by a
                // scan file alone would lose its ranks in StoreTickerRanks and get no rating.
                const auto value = tickerValues.find(criteria.field);
                if (value != tickerValues.end() && value->second.rank != kNoRank) rankedTickers_.insert(ticker);
            }
            continue;
        }
        // Old ranks of this field go: a ticker outside every set is not ranked.
        for (auto& [ticker, tickerValues] : values_) {
            const auto value = tickerValues.find(criteria.field);
            if (value != tickerValues.end()) value->second.rank = kNoRank;
        }
        progress_.SetLine1(fmt::format("Ranking field {}", criteria.field));
        // The sets are ranked independently. A stock that belongs to two groups keeps the rank
        // from the later set, as each pass overwrites the field's one rank.
        for (const auto& set : RankSets(criteria.rankSource)) RankField(criteria, set);
        if (progress_.Canceled()) {
            canceled_ = true;
            return false;
        }
    }
    return StoreResults(date);
}

// Writes a ticker's values whose rank changed; a ticker no longer ranked, or a field no longer ranked, loses its rank.
bool ComputeRank::StoreTickerRanks(TickerValues& values, const TickerValues& stored,
                                   const std::set<std::int16_t>& rankedFields, bool ranked) {
    for (auto& [field, desc] : values) {
        // The rating has its own rules and is left to StoreTickerRating.
        if (field == kRatingField) continue;
        // desc refers to the entry in values_, so the cleared rank also reaches the codes written
        // later and the copy kept in stored_.
        if (!ranked || !rankedFields.contains(field)) desc.rank = kNoRank;
        const auto old = stored.find(field);
        if (old != stored.end() && old->second == desc) continue;
        if (!data_->AddFundamentals(desc)) return false;
    }
    return true;
}

// Stores a ranked ticker's rating and puts it in the report; a ticker without one loses an old rating.
bool ComputeRank::StoreTickerRating(const std::string& ticker, TickerValues& values, const TickerValues& stored,
                                    bool ranked, BusinessDay date) {
    // An unranked ticker is not rated at all, so the message about a field that is N/A appears
    // only for tickers that took part.
    const std::optional<int> rating = ranked ? RateTicker(ticker) : std::nullopt;
    if (ranked && !rating && preferences_.logNA) {
        platform::LogMessage(platform::Show::No, "Fundamentals - Ticker %s - not rated: a ranked field is N/A", ticker);
    }
    if (rating) {
        // The rating stands in the record twice: a rating of 87 is stored as the value 87.0 and as
        // the rank 87. Unlike the ranks, it is written without a comparison with the old record,
        // and it carries the date of this run.
        FundDesc desc{
            ticker, Source(), kRatingField, date, static_cast<double>(*rating), static_cast<std::int16_t>(*rating)};
        if (!data_->AddFundamentals(desc)) return false;
        report_.push_back({ticker, *rating});
        values[kRatingField] = desc;
    } else if (stored.contains(kRatingField)) {
        // The rating leaves values_ too, so that WriteUserReportCodes finds no score for the
        // ticker.
        if (!data_->DeleteRanksForTicker(ticker, Source())) return false;
        values.erase(kRatingField);
    }
    return true;
}

// The table comes first, and the report, the list and the codes follow only when it is complete:
// an error or a cancel in the loop returns before them. report_ is emptied at the start so that a
// second run does not add to the first.
bool ComputeRank::StoreResults(BusinessDay date) {
    progress_.SetLine1("Storing Fundamental Ratings");
    report_.clear();
    std::set<std::int16_t> rankedFields;
    for (const CritDesc& criteria : ranked_) rankedFields.insert(criteria.field);
    // Changes go to the table as one operation; only what differs from the stored record is written.
    marketdb::TBtree::Scope batch(*data_, platform::LockKind::Exclusive);
    if (!batch) {
        Fail("Unable to write to your Fundamental Data File!");
        return false;
    }
    for (auto& [ticker, tickerValues] : values_) {
        // Both tests are needed: a rank stored from a scan file can belong to a ticker that is no
        // longer active, and such a ticker loses its ranks and rating here.
        const bool ranked = rankedTickers_.contains(ticker) && activeStocks_.contains(ticker);
        if (!ranked && !activeStocks_.contains(ticker) && preferences_.logInactive) {
            platform::LogMessage(platform::Show::No, "Fundamentals - Ticker %s - inactive - not ranked", ticker);
        }
        const TickerValues& stored = stored_[ticker];
        if (!StoreTickerRanks(tickerValues, stored, rankedFields, ranked) ||
            !StoreTickerRating(ticker, tickerValues, stored, ranked, date)) {
            Fail("Unable to write to your Fundamental Data File!");
            return false;
        }
        if (progress_.Canceled()) {
            canceled_ = true;
            return false;
        }
    }
    stored_ = values_;
    // Highest rating first, and equal ratings by ticker: B 90, C 70 and A 90 become A, B, C.
    // WriteReportList relies on this order when it cuts the list at its limit.
    std::ranges::sort(report_, [](const RatedTicker& a, const RatedTicker& b) {
        return a.rating != b.rating ? a.rating > b.rating : a.ticker < b.ticker;
    });
    // Each writer stands to the left of && so that it runs even if the one before it failed. The
    // result is true only if all succeed. Without a strategy name, neither report nor list is
    // made, as both are named after it.
    bool ok = true;
    if (preferences_.createReport && !strategy_.empty()) ok = WriteReportFile(date) && ok;
    if (preferences_.createReportList && !strategy_.empty()) ok = WriteReportList() && ok;
    return WriteUserReportCodes() && ok;
}

bool ComputeRank::WriteReportFile(BusinessDay date) const {
    fundamentals::Report report{date, {}};
    for (const RatedTicker& rated : report_) report.lines.push_back({rated.ticker, rated.rating, false});
    if (WriteReport(strategy_, report)) return true;
    // Logged here and not through Fail, so ready_ stays true and the remaining outputs are still
    // written.
    platform::LogMessage(platform::Show::No, "Fundamentals - Unable to write Report %s", strategy_);
    return false;
}

bool ComputeRank::WriteReportList() {
    const std::string name = platform::ToUpper(strategy_);
    // A strategy name that cannot serve as a list name is no failure: the list is left out and the
    // result stays true.
    if (marketdb::CheckListName(name) != marketdb::ListNameCheck::Usable) return true;
    // A group or sector list under the strategy's name is never replaced.
    if (marketdb::ListExists(name) && !marketdb::ListIsATaggedList(name)) {
        platform::LogMessage(platform::Show::No, "Fundamentals - %s is a Group/Sector List: no report list made", name);
        return true;
    }
    std::vector<std::string> tickers;
    // Takes the best tickers, as report_ is sorted by now. With a limit of 50 the 51st is left
    // out, and with a limit of zero or less the list is written empty.
    for (const RatedTicker& rated : report_) {
        if (static_cast<int>(tickers.size()) >= preferences_.listTickerLimit) break;
        tickers.push_back(rated.ticker);
    }
    if (!marketdb::WriteTickerList(name, tickers)) {
        Fail(fmt::format("Unable to create Report List {}!", name));
        return false;
    }
    // Posted after the list is written, so that whoever reacts to the message can read the new
    // content.
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, name);
    return true;
}

bool ComputeRank::WriteUserReportCodes() {
    const UrcSettings urc = ReadUrcSettings(ini_);
    if (!urc.setUrc) return true;
    // The field number in these settings has its meaning within its own field set. If that set's
    // source is not the one ranked now, the number would pick an unrelated field, so no codes are
    // made.
    if (urc.fromField && SourceLetter(urc.fieldsType) != Source()) return true;
    bool ok = true;
    for (const auto& [ticker, tickerValues] : values_) {
        const auto record = activeStocks_.find(ticker);
        if (record == activeStocks_.end()) continue;
        // Codes of tickers that are no longer rated stay as they are; clearing them is a command of its own.
        const std::int16_t from = urc.fromField ? urc.field : kRatingField;
        const auto value = tickerValues.find(from);
        if (value == tickerValues.end()) continue;
        // The score is the rating, or the chosen field's rank when codes come from one field. A
        // negative score gives no code.
        const int score = from == kRatingField ? static_cast<int>(value->second.value) : value->second.rank;
        if (score < 0) continue;
        // A code that is already there stays unless overwriting is on.
        if (!record->second.urc.empty() && !urc.overwrite) continue;
        // The score is padded to three digits: prefix "XXX" with a score of 7 gives "XXX007".
        const std::string code = fmt::format("{}{:03d}", urc.prefix, score);
        if (!WriteCode(record->second, code)) {
            // One ticker that cannot be written does not stop the others, but the result is false.
            ok = false;
            continue;
        }
        // Keeps the record in memory in step with the file, so that a later run on this object
        // sees the code when it tests for an existing one.
        record->second.urc = code;
    }
    return ok;
}

}  // namespace tickvane::fundamentals
