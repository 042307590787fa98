/*
 * Computes a composite's bars by chaining the average daily change of its members. Compute opens
 * the group, collects the members, moves the group's start back if needed and walks the day range
 * in chunks. For each chunk Accumulate adds every member's bars to the cells as ratios, free of
 * any price level, and WriteChunk multiplies them into the running level. That level is read back
 * from the group's own stored bars, so chunks must be computed in date order and each one stored
 * before the next.
 */
#include "marketdb/composites/group_series.h"

#include <cmath>
#include <ranges>

#include "marketdb/calendar/date_text.h"
#include "marketdb/tickers/get_ticker.h"
#include "platform/errors.h"
#include "platform/log.h"

namespace tickvane::marketdb {
namespace {

// Bounds the cells held at once, however long the group's history is.
constexpr int kChunkDays = 1024;
constexpr int kLookBack = 64;
constexpr double kStartLevel = 100.0;

constexpr std::string_view kCancelQuestion =
    "Some of your Group/Sector files have not yet been updated.\nDo you still wish to cancel?";
constexpr std::string_view kPortfolioError = "Error opening Portfolio file for %s";
constexpr std::string_view kNoEarlyData = "No data exists before %s in %s, change ticker start date.";
constexpr std::string_view kOpenError = "The group %s could not be opened.";
constexpr std::string_view kComputingText = "Computing...";
constexpr std::string_view kStoringText = "Storing...";

// The .pft file: a magic number, a header, and one record per position.
constexpr std::uint16_t kPortfolioMagic = 0x5003;
constexpr std::size_t kPortfolioHeader = 2 + 86;
constexpr std::size_t kPositionSize = 112;
// From here on the offsets count from the start of one position record. The symbol's 21 bytes from
// 9 end at 30, where the shares begin.
constexpr std::size_t kStatus = 4;
constexpr std::size_t kSide = 5;
constexpr std::size_t kKind = 7;
constexpr std::size_t kSymbol = 9;
constexpr std::size_t kSymbolWidth = 21;
constexpr std::size_t kShares = 30;

// Stricter than the test in CloseBefore, which needs no more than a close on a day that is no
// holiday. The close must be above 0 because Accumulate divides by it.
bool IsValidBar(const tagPriceData& bar) {
    return bar.weekday != Weekday::Holiday && bar.close > 0 && bar.open > 0 && bar.high > 0 && bar.low > 0 &&
           bar.low <= bar.close && bar.close <= bar.high;
}

}  // namespace

// Reads blocks of kLookBack days from the newest to the oldest and searches each one backwards.
// With day 200 and first 100 it reads 136 to 199, then 100 to 135. A `day` at or before `first`
// gives 0 without reading.
float CloseBefore(Ticker& ticker, BusinessDay day, BusinessDay first) {
    for (BusinessDay end = day - 1; end >= first; end -= kLookBack) {
        const BusinessDay start = std::max(first, end - (kLookBack - 1));
        const auto bars = ticker.ReadBars(start, end);
        for (const tagPriceData& bar : std::views::reverse(bars)) {
            if (bar.weekday != Weekday::Holiday && bar.close > 0) return bar.close;
        }
        if (start == first) break;
    }
    return 0;
}

GroupSeries::GroupSeries(const SymDesc& group, UserList& list, MasterList& master, platform::Progress& progress)
    : group_(group), list_(list), master_(master), progress_(progress) {}

std::vector<GroupSeries::Member> GroupSeries::ListMembers() {
    std::vector<Member> members;
    for (const NODEKEEPER& child : list_.Children(group_.ticker)) {
        const auto record = master_.FindTicker(child.symbol);
        if (!record || record->type == ClassType::Market) continue;
        // The master record decides: the list's flag is brought in line with it even for a child
        // that is then left out as inactive.
        if (child.active != record->active) (void)list_.SetActive(child.symbol, record->active);
        if (record->active) members.push_back({*record, 1.0, false});
    }
    return members;
}

std::vector<GroupSeries::Member> GroupSeries::PortfolioMembers() {
    std::vector<Member> members;
    // A portfolio group is named for its portfolio with one letter in front.
    if (group_.ticker.size() < 2) {
        platform::LogMessage(platform::Show::No, kPortfolioError, group_.ticker);
        ++errors_;
        return members;
    }
    const platform::Path path =
        platform::ResolveName(platform::FirstLocalPath(platform::GetProfitPaths()), group_.ticker.substr(1) + ".pft");
    const auto contents = platform::ReadWholeFile(path);
    const auto bytes = contents ? platform::AsBytes(*contents) : platform::ByteView{};
    // The size is tested before the magic number is loaded from the bytes. A file that fails gives
    // an empty member list, which Compute treats like a group without data.
    if (!contents || bytes.size() < kPortfolioHeader || platform::Load<std::uint16_t>(bytes, 0) != kPortfolioMagic) {
        platform::LogMessage(platform::Show::No, kPortfolioError, group_.ticker);
        ++errors_;
        return members;
    }
    // A cut-off record at the end is ignored: a file of 300 bytes holds one position, at 88 to
    // 199.
    for (std::size_t at = kPortfolioHeader; at + kPositionSize <= bytes.size(); at += kPositionSize) {
        const auto position = bytes.subspan(at, kPositionSize);
        const char kind = static_cast<char>(platform::Load<std::uint8_t>(position, kKind));
        if (platform::Load<std::uint8_t>(position, kStatus) != 'O' || kind == 'G' || kind == 'I' || kind == 'K')
            continue;
        const auto record = master_.FindTicker(platform::LoadText(position, kSymbol, kSymbolWidth));
        if (!record || record->type == ClassType::Market || !record->active) continue;
        const float shares = platform::Load<float>(position, kShares);
        if (!std::isfinite(shares)) continue;
        // Whole shares only, because Accumulate sums the weights as integers: 150.7 counts as 150
        // in both the sums and the divisor, and 0.5 adds nothing. Two positions in one symbol
        // become two members.
        members.push_back(
            {*record, std::trunc(static_cast<double>(shares)), platform::Load<std::uint8_t>(position, kSide) == 'S'});
    }
    return members;
}

bool CancelConfirmedBy(platform::Progress& progress) {
    if (!progress.Canceled()) return false;
    const bool confirmed = progress.Ask(kCancelQuestion, true);
    // Cleared after a refusal too, or the check before the next member would ask again. After a
    // confirmed cancel the return value is the only sign left.
    progress.ResetCancel();
    return confirmed;
}

bool GroupSeries::Accumulate(const Member& member, BusinessDay first, std::vector<Cell>& cells) {
    progress_.SetLine2(member.record.ticker);
    platform::QuietLibErrors quiet;
    auto ticker = GetTicker(member.record, OpenMode::Read);
    if (!ticker) return false;
    const BusinessDay memberFirst = ticker->GetFirstDate();
    const BusinessDay from = std::max(first, memberFirst);
    const BusinessDay to = std::min(first + static_cast<int>(cells.size()) - 1, ticker->GetLastDate());
    if (from > to) return false;
    // A day without data before the chunk does not break the chain: the last close before it counts.
    double previous = first >= memberFirst ? CloseBefore(*ticker, first, memberFirst) : 0;
    const std::uint16_t mask = ticker->GetEffectiveFieldMask();
    const double w = member.weight;
    bool added = false;
    const auto bars = ticker->ReadBars(from, to);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const tagPriceData& bar = bars[i];
        if (!IsValidBar(bar)) continue;
        // A member's first bar counts as unchanged, so joining does not move the index. On days
        // without a valid bar the member adds no weight either, and its next valid bar carries the
        // whole change since.
        double change = previous > 0 ? bar.close / previous : 1.0;
        // Mirrors the change around 1: a rise to 1.03 counts as 0.97 for a short position.
        if (member.isShort) change = 2.0 - change;
        Cell& cell = cells[static_cast<std::size_t>(from + static_cast<int>(i) - first)];
        cell.change += change * w;
        // Kept relative to the member's own close: open 49 and close 50 add 0.98. A field the
        // member does not carry counts as equal to its close.
        cell.open += ((mask & field_mask::kOpen) != 0 ? bar.open / bar.close : 1.0) * w;
        const bool highLow = (mask & field_mask::kHighLow) != 0;
        cell.high += (highLow ? bar.high / bar.close : 1.0) * w;
        cell.low += (highLow ? bar.low / bar.close : 1.0) * w;
        if ((mask & field_mask::kVolume) != 0) cell.volume += static_cast<double>(bar.volume) * w;
        cell.weight += static_cast<std::int64_t>(w);
        previous = bar.close;
        added = true;
    }
    return added;
}

void GroupSeries::WriteChunk(Ticker& group, BusinessDay first, const std::vector<Cell>& cells) {
    const BusinessDay groupFirst = group.GetFirstDate();
    if (first < groupFirst)
        platform::LogMessage(platform::Show::No, kNoEarlyData, bdate2str(groupFirst), group_.ticker);
    // Goes on from the group's last stored close. A chunk that begins at the group's first date,
    // or finds no earlier close, starts from kStartLevel.
    double level = groupFirst < first ? CloseBefore(group, first, groupFirst) : 0;
    if (level <= 0) level = kStartLevel;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const BusinessDay day = first + static_cast<int>(i);
        if (day < groupFirst) continue;
        const Cell& cell = cells[i];
        tagPriceData& bar = group.Prices()[day];
        // The bar is replaced whole, so nothing of an earlier computation stays on a day that no
        // member has.
        bar = {.weekday = bdaywk(day), .day = cfbday(day)};
        if (cell.weight < 1) continue;
        const auto weight = static_cast<double>(cell.weight);
        // With two members of weight 1 and changes 1.03 and 1.01, the sum 2.04 / 2 lifts 100 to
        // 102. With 300 shares at 1.04 and 100 at 1.00 it is 412 / 400 = 1.03. The lines below
        // scale the new level, not the previous one.
        level *= cell.change / weight;
        bar.close = static_cast<float>(level);
        bar.open = static_cast<float>(level * cell.open / weight);
        bar.high = static_cast<float>(level * cell.high / weight);
        bar.low = static_cast<float>(level * cell.low / weight);
        // Capped at the largest 32-bit value before the cast, which is undefined for anything
        // greater.
        bar.volume = static_cast<std::uint32_t>(std::min(std::floor(cell.volume / weight), 4294967295.0));
    }
}

std::unique_ptr<Ticker> GroupSeries::OpenForWriting() {
    auto group = GetTicker(group_, OpenMode::ReadWrite);
    if (group && group->GetMode() == OpenMode::ReadWrite) return group;
    platform::LogMessage(platform::Show::No, kOpenError, group_.ticker);
    ++errors_;
    return nullptr;
}

void GroupSeries::StartAtEarliestMember(Ticker& group, const std::vector<Member>& members) {
    if (members.empty()) return;
    BusinessDay earliest = members.front().record.firstDate;
    for (const Member& member : members) earliest = std::min(earliest, member.record.firstDate);
    // Moves the start back, never forward. A failure is counted, but the computation goes on from
    // the date the group has.
    if (earliest < group.GetFirstDate() && !group.MoveFirstDateTo(earliest)) ++errors_;
}

GroupSeries::DayRange GroupSeries::RangeToCompute(const Ticker& group, CompMode mode, BusinessDay from, BusinessDay to,
                                                  BusinessDay lastTradingDay) {
    DayRange range{group.GetFirstDate(), lastTradingDay};
    if (mode == CompMode::Range) {
        // Without a `from`, Range covers no day before the last trading day.
        range.start = std::max(range.start, from == kNoDate ? lastTradingDay : from);
        range.end = to == kNoDate ? lastTradingDay : to;
    } else if (mode == CompMode::SinceUpdate) {
        range.start = group.GetLastInterdayDate() + 1;
    }
    return range;
}

GroupSeries::Chunks GroupSeries::ComputeChunks(Ticker& group, const std::vector<Member>& members, DayRange range) {
    Chunks result = Chunks::NothingAdded;
    // 2500 days make chunks of 1024, 1024 and 452; every member is opened anew for each.
    for (BusinessDay chunk = range.start; chunk <= range.end; chunk += kChunkDays) {
        std::vector<Cell> cells(static_cast<std::size_t>(std::min(kChunkDays, range.end - chunk + 1)));
        progress_.SetLine3(kComputingText);
        bool chunkAdded = false;
        for (const Member& member : members) {
            // Asked before the chunk is written, so a chunk is stored whole or not at all.
            if (CancelConfirmedBy(progress_)) return Chunks::Canceled;
            if (Accumulate(member, chunk, cells)) chunkAdded = true;
        }
        if (chunkAdded) {
            progress_.SetLine3(kStoringText);
            WriteChunk(group, chunk, cells);
            // The next chunk goes on from this one's level, so it must read as stored.
            const BusinessDay chunkLast = chunk + static_cast<int>(cells.size()) - 1;
            // A provisional date that may lie past the members' data; SetLastDates puts the final
            // one in its place.
            if (group.GetLastDate() < chunkLast) (void)group.SetLastDate(chunkLast);
            result = Chunks::Added;
        }
        if (range.end - chunk < kChunkDays) break;
    }
    return result;
}

void GroupSeries::SetLastDates(Ticker& group, const std::vector<Member>& members, const LastDates& before,
                               BusinessDay end, BusinessDay lastTradingDay) {
    BusinessDay latest = kNoDate;
    BusinessDay latestInterday = kNoDate;
    for (const Member& member : members) {
        latest = std::max(latest, member.record.lastData);
        latestInterday = std::max(latestInterday, member.record.lastInterdayDate);
    }
    // Up to the last trading day the members' own last days count; a range ending earlier only moves them on.
    LastDates last{latest, latestInterday};
    // With members up to 500, a range ending at 400 leaves a former last day of 450 alone but
    // moves one of 380 to 400.
    if (end != lastTradingDay) {
        last.last = std::max(before.last, std::min(end, latest));
        last.interday = std::max(before.interday, std::min(end, latestInterday));
    }
    (void)group.SetLastDate(last.last);
    (void)group.SetLastInterdayDate(last.interday);
}

void GroupSeries::SetGroupActive(Ticker& group, bool active) {
    group.SetActive(active);
    (void)list_.SetActive(group_.ticker, active);
}

GroupSeries::Outcome GroupSeries::Compute(CompMode mode, BusinessDay from, BusinessDay to) {
    const BusinessDay lastTradingDay = LastTradingDay();
    platform::QuietLibErrors quiet;
    const std::unique_ptr<Ticker> group = OpenForWriting();
    if (!group) return Outcome::Failed;
    const std::vector<Member> members = group_.type == ClassType::PortFGroup ? PortfolioMembers() : ListMembers();
    StartAtEarliestMember(*group, members);
    const DayRange range = RangeToCompute(*group, mode, from, to, lastTradingDay);
    if (range.start > range.end) return Outcome::Nothing;

    // Taken before ComputeChunks, which moves the last date as it stores.
    const LastDates before{group->GetLastDate(), group->GetLastInterdayDate()};
    switch (ComputeChunks(*group, members, range)) {
        case Chunks::Canceled:
            return Outcome::Canceled;
        case Chunks::Added:
            SetLastDates(*group, members, before, range.end, lastTradingDay);
            if (!group->IsActive()) SetGroupActive(*group, true);
            break;
        case Chunks::NothingAdded:
            // Empty reports the change to inactive; a group that was inactive already ends as
            // Done.
            if (group->IsActive()) {
                SetGroupActive(*group, false);
                return group->Close() ? Outcome::Empty : Outcome::Failed;
            }
            break;
    }
    return group->Close() ? Outcome::Done : Outcome::Failed;
}

}  // namespace tickvane::marketdb
