// The bars of a price file: reading daily and weekly bars, and writing daily ones.
#include "marketdb/calendar/date_text.h"
#include "marketdb/tickers/holiday_set.h"
#include "marketdb/tickers/price_codec.h"
#include "marketdb/tickers/ticker.h"
#include "platform/log.h"
#include "platform/replacement_file.h"

namespace tickvane::marketdb {
namespace {

// Open interest isn't looked at: a day that has nothing but open interest still counts as a day
// without data.
bool IsZeroDay(const tagPriceData& bar) {
    return bar.open == 0 && bar.high == 0 && bar.low == 0 && bar.close == 0 && bar.volume == 0;
}

// The merge of a week's days into one bar.
class WeekAccumulator {
public:
    // The days of a week have to be added in date order, because the first one gives the open and
    // the last one the close. Days without data must be left out by the caller, or their zeros
    // would become the week's low.
    WeekAccumulator(std::uint16_t mask, bool mutualFund) : mask_(mask), mutualFund_(mutualFund) {}

    void Add(const tagPriceData& day) {
        // Without high and low, which goes for every mutual fund, the week's range is made from
        // the closes: closes of 10, 12 and 11 give a high of 12 and a low of 10.
        const bool highLow = (mask_ & field_mask::kHighLow) != 0 && !mutualFund_;
        const float high = highLow ? day.high : day.close;
        const float low = highLow ? day.low : day.close;
        // The division drops the remainder for each day, not once for the week: 1239 and 1238 add
        // up to 246, not 247. Five days of the largest volume still fit 32 bits after it.
        const std::uint32_t volume = (mask_ & field_mask::kVolume) != 0 ? day.volume / 10 : 0;
        if (days_ == 0) {
            bar_.open = (mask_ & field_mask::kOpen) != 0 ? day.open : day.close;
            bar_.high = high;
            bar_.low = low;
            bar_.volume = volume;
            // The first day counts towards the average even if its open interest is zero, while
            // later days count only if theirs isn't. So 100, 0, 200 average 150, but 0, 100, 200
            // average 100. The count is at least 1 from here on, which keeps Emit from dividing by
            // zero.
            interestSum_ = day.openInterest;
            interestDays_ = 1;
        } else {
            bar_.high = std::max(bar_.high, high);
            bar_.low = std::min(bar_.low, low);
            bar_.volume += volume;
            if (day.openInterest != 0) {
                interestSum_ += day.openInterest;
                ++interestDays_;
            }
        }
        bar_.close = day.close;
        ++days_;
    }

    bool Empty() const { return days_ == 0; }

    // The week's bar, dated on its Friday, and a fresh start.
    tagPriceData Emit(BusinessDay friday) {
        // The bar is copied before the reset below. The reset also clears the day count, so Empty
        // has to be asked before Emit.
        tagPriceData bar = days_ > 0 ? bar_ : tagPriceData{};
        bar.weekday = Weekday::Friday;
        bar.day = cfbday(friday);
        if (days_ > 0 && (mask_ & field_mask::kOpenInterest) != 0)
            bar.openInterest = static_cast<std::int32_t>(interestSum_ / interestDays_);
        else
            bar.openInterest = 0;
        *this = WeekAccumulator(mask_, mutualFund_);
        return bar;
    }

private:
    std::uint16_t mask_;
    bool mutualFund_;
    tagPriceData bar_{};
    int days_ = 0;
    std::int64_t interestSum_ = 0;
    int interestDays_ = 0;
};

}  // namespace

// Reads the whole blocks that cover `from` to `to`, so the first byte returned is the start of a
// block and not the record of `from`. With 20-byte records, indexes 30 to 60 need blocks 1 and 2
// of the records, and index 30 lies at byte 100 of the result. `from` must not lie before the
// first date nor after `to`.
std::vector<std::byte> Ticker::ReadRecords(BusinessDay from, BusinessDay to, std::size_t recordSize) {
    const int first = from - firstDate_;
    const int last = to - firstDate_;
    const auto perBlock = static_cast<int>(kBlockSize / recordSize);
    const int firstBlock = first / perBlock;
    const int blocks = last / perBlock - firstBlock + 1;
    std::vector<std::byte> bytes(static_cast<std::size_t>(blocks) * kBlockSize);
    const auto read = platform::QOR_Read(
        Io(), static_cast<std::int64_t>(kFirstRecordBlock + static_cast<std::size_t>(firstBlock)) * kBlockSize, bytes);
    // A failed read counts as 0 bytes, so the caller gets a buffer full of zeros; StoreBars
    // therefore checks `bad_` before it puts bars into it and writes it back.
    if (!read) MarkBad("its bars could not be read");
    // Days past the end of the file read as days without data.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(read.value_or(0)), bytes.end(), std::byte{0});
    return bytes;
}

// Reads the range once, clipped to the stored days, and then fills each entry of `bars`. In a
// weekly series `first` may be any day of its week and each entry stands for five business days:
// two weeks run from `start` to `start` + 9.
void Ticker::LoadBars(BusinessDay first, bool weekly, std::span<tagPriceData> bars) {
    const int count = static_cast<int>(bars.size());
    const BusinessDay start = weekly ? MondayOfWeek(first) : first;
    const BusinessDay end = weekly ? start + count * kBusinessDaysPerWeek - 1 : first + count - 1;
    const bool openInterest = (fieldMask_ & field_mask::kOpenInterest) != 0;
    const auto recordSize = RecordSize(storage_, openInterest);
    if (!recordSize) MarkBad(fmt::format("its storage type '{}' is unknown", static_cast<char>(storage_)));
    const BusinessDay from = std::max(start, firstDate_);
    const BusinessDay to = std::min(end, lastData_);
    std::vector<std::byte> records;
    if (!bad_ && IsOpen() && from <= to) records = ReadRecords(from, to, *recordSize);
    // The 1 is just a divisor for the case without a record size. `records` is empty then, and
    // readDay returns before it uses the size.
    const std::size_t perBlock = recordSize ? kBlockSize / *recordSize : 1;
    const int firstIndex = from - firstDate_;
    const std::size_t blockBase = firstIndex >= 0 ? static_cast<std::size_t>(firstIndex) / perBlock : 0;
    HolidaySet holidays(from, to);

    // The stored day `day` within the range read, decoded into `bar`; false for a day without data.
    const auto readDay = [&](BusinessDay day, tagPriceData& bar) {
        if (records.empty() || day < from || day > to) return false;
        if (holidays.Contains(day)) return false;
        const auto index = static_cast<std::size_t>(day - firstDate_);
        // Positions count from the first block read, not from the start of the file. At 25 records
        // a block and `blockBase` 1, index 30 lies at 0 * 512 + 5 * 20 = 100.
        const std::size_t at = (index / perBlock - blockBase) * kBlockSize + (index % perBlock) * *recordSize;
        LoadBar(std::span(records).subspan(at, *recordSize), storage_, openInterest, bar);
        return !IsZeroDay(bar);
    };

    if (!weekly) {
        for (int i = 0; i < count; ++i) {
            const BusinessDay day = first + i;
            tagPriceData& bar = bars[static_cast<std::size_t>(i)];
            // The date is set first because LoadBar doesn't touch it. A day outside the range
            // keeps this bar, with zeros and its own weekday.
            bar = {.weekday = bdaywk(day), .day = cfbday(day)};
            if (day < from || day > to) continue;
            if (!readDay(day, bar)) {
                // Built anew, since readDay may have decoded open interest into the bar before it
                // found the day to be without data. If nothing could be read, each day of the
                // range ends up here.
                bar = {.weekday = Weekday::Holiday, .day = cfbday(day)};
            }
        }
        return;
    }
    WeekAccumulator week(fieldMask_, type_ == ClassType::MutualFund);
    for (int w = 0; w < count; ++w) {
        const BusinessDay monday = start + w * kBusinessDaysPerWeek;
        for (int d = 0; d < kBusinessDaysPerWeek; ++d) {
            tagPriceData day{};
            if (readDay(monday + d, day)) week.Add(day);
        }
        // Worked out before Emit, which empties the accumulator. The two comparisons ask whether
        // the week overlaps the stored range at all; a week wholly outside it keeps the weekday
        // Friday.
        const bool withoutData = week.Empty() && monday <= lastData_ && monday + 4 >= firstDate_;
        tagPriceData& bar = bars[static_cast<std::size_t>(w)];
        bar = week.Emit(monday + 4);
        // A week inside the data range without a trading day is no bar, as a day of zeros is none.
        if (withoutData) bar.weekday = Weekday::Holiday;
    }
}

// Changes the records within whole blocks that are read first and written back, so that other days
// in the same blocks keep their bars. Weekly bars are merged from daily ones and can't be stored.
void Ticker::StoreBars(BusinessDay first, bool weekly, std::span<const tagPriceData> bars) {
    if (weekly || !CanWrite() || bad_ || !IsOpen() || bars.empty()) return;
    const bool openInterest = (fieldMask_ & field_mask::kOpenInterest) != 0;
    const auto recordSize = RecordSize(storage_, openInterest);
    if (!recordSize) {
        MarkBad(fmt::format("its storage type '{}' is unknown", static_cast<char>(storage_)));
        return;
    }
    const BusinessDay last = first + static_cast<int>(bars.size()) - 1;
    // Only the start is clipped: bars before the first date are dropped, but `last` may lie past
    // the last stored day, whose missing bytes ReadRecords gives as zeros.
    const BusinessDay from = std::max(first, firstDate_);
    if (from > last) return;
    std::vector<std::byte> records = ReadRecords(from, last, *recordSize);
    if (bad_) return;
    const std::size_t perBlock = kBlockSize / *recordSize;
    const auto firstIndex = static_cast<std::size_t>(from - firstDate_);
    const std::size_t blockBase = firstIndex / perBlock;
    int refused = 0;
    for (BusinessDay day = from; day <= last; ++day) {
        const auto index = static_cast<std::size_t>(day - firstDate_);
        const std::size_t at = (index / perBlock - blockBase) * kBlockSize + (index % perBlock) * *recordSize;
        // `bars` starts at `first`, which may lie before `from`: with two days clipped off, the
        // first bar used is bars[2].
        const tagPriceData& bar = bars[static_cast<std::size_t>(day - first)];
        // A refused bar leaves the old record in the buffer, so that day keeps its former prices
        // while the others are still stored. Only the first refusal of a call is logged.
        if (StoreBar(std::span(records).subspan(at, *recordSize), storage_, openInterest, bar)) continue;
        barsRefused_ = true;
        if (refused++ > 0) continue;
        if (FileKindOf(type_) == PriceFileKind::Equity) {
            platform::LogMessage(platform::Show::No,
                                 "A price of %s on %s, %.4f, does not fit its storage type: store it as type I.",
                                 symbol_, bdate2str(day), static_cast<double>(bar.close));
        } else {
            platform::LogMessage(platform::Show::No, "A price of %s on %s, %.4f, is too large for its file.", symbol_,
                                 bdate2str(day), static_cast<double>(bar.close));
        }
    }
    const std::int64_t block = static_cast<std::int64_t>(kFirstRecordBlock + blockBase);
    // Blocks wholly past the last day that holds a record stay unwritten.
    const std::size_t lastIndex = static_cast<std::size_t>(last - firstDate_);
    records.resize((lastIndex / perBlock - blockBase + 1) * kBlockSize);
    (void)WriteBlock(block, records);
}

// Returns nothing for a bad ticker or a reversed range. The flush comes before LoadBars because
// that reads from the file.
std::vector<tagPriceData> Ticker::ReadBars(BusinessDay first, BusinessDay last) {
    if (bad_ || last < first) return {};
    if (CanWrite()) prices_.Flush();
    const bool weekly = IsWeekly();
    // Counts the weeks touched, not full ones: from a Wednesday to the next Tuesday the Fridays
    // lie 5 business days apart, which gives 2 bars.
    const int count = weekly ? (FridayOfWeek(last) - FridayOfWeek(first)) / kBusinessDaysPerWeek + 1 : last - first + 1;
    std::vector<tagPriceData> bars(static_cast<std::size_t>(count));
    LoadBars(weekly ? FridayOfWeek(first) : first, weekly, bars);
    return bars;
}

}  // namespace tickvane::marketdb

namespace tickvane::marketdb {

// Builds a complete new file with the records moved back by `shift` places and puts it in the old
// one's place. The first date can only move to an earlier day; otherwise the result is true only
// if `day` is already the first date.
bool Ticker::MoveFirstDateTo(BusinessDay day) {
    if (bad_ || mode_ != OpenMode::ReadWrite || creating_ || day >= firstDate_) return day == firstDate_;
    prices_.Flush();
    const bool openInterest = (fieldMask_ & field_mask::kOpenInterest) != 0;
    const auto recordSize = RecordSize(storage_, openInterest);
    if (!recordSize) return false;
    const int shift = firstDate_ - day;
    const auto perBlock = static_cast<int>(kBlockSize / *recordSize);
    const auto size = Io().Size().value_or(0);
    const int stored = lastData_ < firstDate_ ? 0 : lastData_ - firstDate_ + 1;
    // At least two blocks long, so that the copy of the blocks before the records stays inside the
    // buffer even for a shorter file.
    std::vector<std::byte> old(static_cast<std::size_t>(std::max<std::int64_t>(size, 2 * kBlockSize)));
    if (!platform::QOR_Read(Io(), 0, old)) return false;
    // Rounds up to whole blocks: 30 stored days moved by 5 at 25 a block need (35 + 24) / 25 = 2.
    // The new bytes start as zeros, so the days added in front read as days without data.
    const int blocks = (stored + shift + perBlock - 1) / perBlock;
    std::vector<std::byte> moved((kFirstRecordBlock + static_cast<std::size_t>(blocks)) * kBlockSize);
    std::copy_n(old.begin(), 2 * kBlockSize, moved.begin());
    for (int i = 0; i < stored; ++i) {
        // Each record is placed on its own because of the unused bytes at a block's end. With
        // 20-byte records and a shift of 5, index 24 goes from byte 1504 to 1616, which is 112
        // bytes and not 100.
        const auto from = static_cast<std::size_t>(RecordOffset(i, *recordSize));
        const auto to = static_cast<std::size_t>(RecordOffset(i + shift, *recordSize));
        if (from + *recordSize > old.size()) break;
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(from), *recordSize,
                    moved.begin() + static_cast<std::ptrdiff_t>(to));
    }
    const BusinessDay before = firstDate_;
    // Has to be set before WriteHeader runs, so each failure up to the commit puts the former date
    // back.
    firstDate_ = day;
    platform::ReplacementFile replacement(GetFilePath(), platform::Durability::Synced);
    replacement.Append(platform::AsText(moved));
    if (!replacement) {
        firstDate_ = before;
        return false;
    }
    {
        // The new file's header, with the new first date.
        platform::File& file = replacement.GetFile();
        // Makes the replacement the ticker's file just for WriteHeader. The second swap comes
        // before the result is tested, so that a failure leaves the ticker with its old file.
        std::swap(file_, file);
        const bool written = WriteHeader();
        std::swap(file_, file);
        if (!written || !replacement.Commit()) {
            firstDate_ = before;
            return false;
        }
    }
    // A held lock belongs to the file that the new one replaced: it goes with it, and the new file takes its place.
    const bool held = updateLock_.has_value();
    updateLock_.reset();
    // Opened again by its path, as `file_` still refers to the file that was replaced. If this
    // fails the new first date stays, because the file on disk already has it.
    file_ = platform::QOR_Open(GetFilePath(), OpenMode::ReadWrite);
    if (!file_) {
        MarkBad("its price file could not be opened again");
        return false;
    }
    if (held) HoldLockedUntilClose();
    changed_ = true;
    // Comes last, when `firstDate_` and `file_` both belong to the new file.
    SetUpPriceArray();
    return true;
}

}  // namespace tickvane::marketdb
