/*
 * Opens, edits, serves and creates markets, each kept as a .mkt description, a .dat file of daily
 * breadth records and a record in the master table. The constructor reads them in that order, with
 * the .dat header after the record, and clears bad_ once both files are open. Price bars join two
 * sources: prices come from the index ticker that the first name opens, volume from the breadth
 * totals, both by day or summed by week. Setters change memory and raise changed_; Close then
 * writes pending breadth, the header, the description and the master record, in that order. Byte
 * positions in the .dat count from dataFirst_, so reads, writes and the header must agree on that
 * day.
 */
#include "marketdb/tickers/market.h"

#include <algorithm>
#include <limits>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/holiday_set.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/price_codec.h"
#include "marketdb/tickers/price_file_header.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

using platform::ByteSpan;
using platform::ByteView;

using market_file::kActive;
using market_file::kDescription;
using market_file::kMarketCode;
using market_file::kNameOffsets;
using market_file::kNameWidth;
using market_file::kSource;

// The .dat header block.
constexpr std::size_t kDataFirst = 0;
constexpr std::size_t kDataLast = 2;
constexpr std::size_t kDataLastInterday = 4;
// ReadDataHeader looks here for the marker that tells a file with a header block from one whose
// records begin in block 0.
constexpr std::size_t kMarkerOffset = 6;
constexpr std::uint16_t kHeaderMarker = 0xAA55;

constexpr std::size_t kBreadthRecordSize = 32;
// The ten fields end at byte 28 of the 32; StoreBreadth fills the last four bytes with zero.
constexpr std::size_t kBreadthUsedSize = 28;

// The first day of a market until its files are read. The constructor sets the last days to the
// day before it, so the range starts out empty.
BusinessDay DefaultMarketStart() {
    return ctbday(dmy_to_j(1, 12, 1969));
}

// Counts are 16 bits wide and volumes 32. A nonzero total overrides the stored unchanged volume:
// total 100, advancing 60 and declining 30 give unchanged 10, whatever the record says. With total
// 0 and parts 60, 30 and 10 the total becomes 100. The count of issues is taken as stored.
void LoadBreadth(ByteView record, tagMarketData& bar) {
    bar.advancing = platform::Load<std::int16_t>(record, 0);
    bar.declining = platform::Load<std::int16_t>(record, 2);
    bar.unchanged = platform::Load<std::int16_t>(record, 4);
    bar.totalIssues = platform::Load<std::int16_t>(record, 6);
    bar.newHighs = platform::Load<std::int16_t>(record, 8);
    bar.newLows = platform::Load<std::int16_t>(record, 10);
    bar.advancingVolume = platform::Load<std::int32_t>(record, 12);
    bar.decliningVolume = platform::Load<std::int32_t>(record, 16);
    bar.unchangedVolume = platform::Load<std::int32_t>(record, 20);
    bar.totalVolume = platform::Load<std::int32_t>(record, 24);
    // The total and the unchanged volume are kept consistent, whichever of them a source filled in.
    if (bar.totalVolume != 0)
        bar.unchangedVolume = bar.totalVolume - bar.advancingVolume - bar.decliningVolume;
    else
        bar.totalVolume = bar.advancingVolume + bar.decliningVolume + bar.unchangedVolume;
}

void StoreBreadth(ByteSpan record, const tagMarketData& bar) {
    platform::Store<std::int16_t>(record, 0, bar.advancing);
    platform::Store<std::int16_t>(record, 2, bar.declining);
    platform::Store<std::int16_t>(record, 4, bar.unchanged);
    platform::Store<std::int16_t>(record, 6, bar.totalIssues);
    platform::Store<std::int16_t>(record, 8, bar.newHighs);
    platform::Store<std::int16_t>(record, 10, bar.newLows);
    platform::Store<std::int32_t>(record, 12, bar.advancingVolume);
    platform::Store<std::int32_t>(record, 16, bar.decliningVolume);
    platform::Store<std::int32_t>(record, 20, bar.unchangedVolume);
    platform::Store<std::int32_t>(record, 24, bar.totalVolume);
    // StoreBars writes over records it has just read, so the tail is cleared here rather than left
    // with its old bytes.
    platform::Store<std::int32_t>(record, kBreadthUsedSize, 0);
}

// A week's sum that does not fit its field holds the field's largest (or smallest) value rather than wrapping.
template <typename Field>
void AddClamped(Field& sum, Field day) {
    // The sum is taken in 64 bits, where two fields of at most 32 bits cannot overflow. For 16-bit
    // counts 30000 + 5000 gives 35000, which is then stored as 32767.
    const std::int64_t total = std::int64_t{sum} + std::int64_t{day};
    sum = static_cast<Field>(
        std::clamp<std::int64_t>(total, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

// The date and weekday of the sum stay as the caller set them. Fields are clamped one by one, so
// after a clamp the total volume need not equal the sum of its parts.
void AddBreadth(tagMarketData& sum, const tagMarketData& day) {
    AddClamped(sum.advancing, day.advancing);
    AddClamped(sum.declining, day.declining);
    AddClamped(sum.unchanged, day.unchanged);
    AddClamped(sum.totalIssues, day.totalIssues);
    AddClamped(sum.newHighs, day.newHighs);
    AddClamped(sum.newLows, day.newLows);
    AddClamped(sum.advancingVolume, day.advancingVolume);
    AddClamped(sum.decliningVolume, day.decliningVolume);
    AddClamped(sum.unchangedVolume, day.unchangedVolume);
    AddClamped(sum.totalVolume, day.totalVolume);
}

// Builds the block from zeros, so bytes outside the fields are zero. Readers test for 'D' and 'A'
// alone; any other letter counts as the other source, or as inactive.
std::array<std::byte, kBlockSize> DescriptionBlock(const std::array<std::string, 3>& names, std::string_view code,
                                                   bool sourceD, bool active, std::string_view description) {
    std::array<std::byte, kBlockSize> block{};
    for (std::size_t i = 0; i < names.size(); ++i) platform::StoreText(block, kNameOffsets[i], kNameWidth, names[i]);
    platform::StoreText(block, kMarketCode, kMarketCodeLength, code);
    platform::Store<std::uint8_t>(block, kSource, sourceD ? 'D' : 'C');
    platform::Store<std::uint8_t>(block, kActive, active ? 'A' : 'I');
    platform::StoreText(block, kDescription, kMaxDescriptionLength, description);
    return block;
}

// Writes the marker along with the dates, so ReadDataHeader will place the first record in the
// block after this one. A new market passes the day before its first as both last days, which
// means no bars yet.
std::array<std::byte, kBlockSize> DataHeaderBlock(BusinessDay first, BusinessDay last, BusinessDay lastInterday) {
    std::array<std::byte, kBlockSize> block{};
    StoreHeaderDay(block, kDataFirst, cfbday(first));
    StoreHeaderDay(block, kDataLast, cfbday(last));
    StoreHeaderDay(block, kDataLastInterday, cfbday(lastInterday));
    platform::Store<std::uint16_t>(block, kMarkerOffset, kHeaderMarker);
    return block;
}

}  // namespace

// Each return before bad_ is cleared leaves the flag as it was on entry. A market needs its
// description, its master record and its data file; when one is missing, the opening stops there.
Market::Market(std::string_view symbol, OpenMode mode, ClassType, const std::optional<platform::Path>& directory,
               bool networkDrive) {
    type_ = ClassType::Market;
    fieldMask_ = DefaultFieldMask(ClassType::Market);
    dataFirst_ = firstDate_ = DefaultMarketStart();
    // A last day one before the first stands for an empty range.
    dataLast_ = dataLastInterday_ = lastData_ = lastInterday_ = dataFirst_ - 1;
    if (mode == OpenMode::Create || !IsValidSymbol(symbol)) return;
    symbol_ = std::string(symbol);
    directory_ = directory.value_or(platform::FirstLocalPath(platform::GetMarketPaths()));
    networkDrive_ = networkDrive;
    mode_ = mode;
    const platform::Path description = TickerFileName(ClassType::Market, symbol_, directory_);
    if (mode_ == OpenMode::ReadWrite) {
        const auto attributes = platform::QOR_GetFileAttr(description);
        if (!attributes) return;
        // A description file marked read-only turns the request into a plain read instead of
        // failing it. The data file is later opened in the same mode, so the pair is never half
        // writable.
        if (attributes->isReadOnly) mode_ = OpenMode::Read;
    }
    file_ = platform::QOR_Open(description, mode_);
    std::array<std::byte, kBlockSize> block{};
    if (!file_) return;
    // The file need not fill a whole block, but it must reach the end of the description field;
    // otherwise zeros from the empty buffer would pass for names and flags.
    if (const auto read = platform::QOR_Read(file_, 0, block); !read || *read < kDescription + kMaxDescriptionLength) {
        platform::LogMessage(platform::Show::No, "The market file %s is cut short.", description.string());
        return;
    }
    for (std::size_t i = 0; i < names_.size(); ++i) names_[i] = platform::LoadText(block, kNameOffsets[i], kNameWidth);
    marketCode_ = platform::LoadText(block, kMarketCode, kMarketCodeLength);
    sourceD_ = platform::Load<std::uint8_t>(block, kSource) == 'D';
    marketActive_ = platform::Load<std::uint8_t>(block, kActive) == 'A';
    marketDescription_ = platform::LoadText(block, kDescription, kMaxDescriptionLength);

    MasterList master(OpenMode::Read);
    const auto record = master.isBad() ? std::nullopt : master.FindTicker(symbol_);
    if (!record) return;
    // These limits come from the master table, while the data header has its own. GetFirstDate and
    // GetLastDate give the days on which both agree.
    firstDate_ = record->firstDate;
    lastData_ = record->lastData;
    lastInterday_ = record->lastInterdayDate;
    if (!IsValidSymbol(GetDataName())) {
        platform::LogMessage(platform::Show::No, "The market %s names no usable data file.", symbol_);
        return;
    }
    dataMode_ = mode_;
    data_ = platform::QOR_Open(platform::ResolveName(directory_, GetDataName() + ".dat"), dataMode_);
    if (!data_) return;
    bad_ = false;
    if (!ReadDataHeader()) {
        bad_ = true;
        return;
    }
    // Breadth is based on the first day in the file, prices on the later day that GetFirstDate
    // gives, so the two bases can differ.
    breadth_.SetBase(dataFirst_);
    if (dataFirst_ < dataLast_) (void)breadth_.set_skew(dataLast_);
    SetUpPriceArray();
    prices_.SetBase(GetFirstDate());
    // Opening is no edit: with changed_ false, CloseMarket rewrites neither the header, the
    // description nor the record.
    changed_ = false;
}

// Pending edits are written here if Close was not called before. After an earlier Close both files
// are shut and the call does nothing.
Market::~Market() {
    // A failed write is in the log already; a destructor has no one to tell.
    (void)Market::Close();
}

bool Market::ReadDataHeader() {
    std::array<std::byte, kBlockSize> block{};
    const auto read = platform::QOR_Read(data_, 0, block);
    // The three dates must be there, but the marker may be missing: the buffer starts as zeros, so
    // a file that ends before the marker counts as one without a header block.
    if (!read || *read < kMarkerOffset) {
        MarkBad("its breadth file is cut short");
        return false;
    }
    dataFirst_ = ctbday(LoadHeaderDay(block, kDataFirst));
    dataLast_ = ctbday(LoadHeaderDay(block, kDataLast));
    dataLastInterday_ = ctbday(LoadHeaderDay(block, kDataLastInterday));
    headerBlock_ = platform::Load<std::uint16_t>(block, kMarkerOffset) == kHeaderMarker;
    return true;
}

bool Market::WriteDataHeader() {
    // Without a header block the first records lie where the dates would go.
    if (IsReadOnly() || bad_ || !headerBlock_) return false;
    std::array<std::byte, kBlockSize> block{};
    // The block is read first so that bytes other than the dates and the marker go back unchanged.
    if (!platform::QOR_Read(data_, 0, block)) return false;
    StoreHeaderDay(block, kDataFirst, cfbday(dataFirst_));
    StoreHeaderDay(block, kDataLast, cfbday(dataLast_));
    StoreHeaderDay(block, kDataLastInterday, cfbday(dataLastInterday_));
    platform::Store<std::uint16_t>(block, kMarkerOffset, kHeaderMarker);
    if (!platform::QOR_Write(data_, 0, block)) {
        MarkBad("its breadth file could not be written");
        return false;
    }
    return true;
}

bool Market::ReplaceDescription() {
    // The new block is written into a copy beside the file, which then takes its name: a crash leaves one or the
    // other whole. Whatever follows the block stays as it was.
    const platform::Path path = file_.GetPath();
    auto contents = platform::ReadWholeFile(path);
    if (!contents) return false;
    const auto block = DescriptionBlock(names_, marketCode_, sourceD_, marketActive_, marketDescription_);
    // A description file shorter than a block, which the constructor accepts, grows to a full
    // block; a longer one keeps its length.
    contents->resize(std::max(contents->size(), block.size()));
    contents->replace(0, block.size(), platform::AsText(block));
    if (!platform::ReplaceFile(path, *contents)) return false;
    // The open handle still belongs to the file that was replaced, so the path is opened again. If
    // that fails, CloseMarket marks the market bad.
    file_ = platform::QOR_Open(path, mode_);
    return file_.IsOpen();
}

// For a read-only market nothing is written, and the result just tells whether it is good. Edits
// made through the setters are then dropped without an error.
bool Market::CloseMarket() {
    if (bad_ || IsReadOnly()) return !bad_;
    // Breadth goes first because a failed store marks the market bad, which the next line reports
    // even when nothing else changed.
    breadth_.Flush();
    if (!changed_) return !bad_;
    // WriteDataHeader also returns false for a file without a header block. That is no failure:
    // such a file has no place for the dates, and the description and the record are still
    // written.
    if (!WriteDataHeader() && headerBlock_) return false;
    if (!ReplaceDescription()) {
        MarkBad("its description file could not be written");
        return false;
    }
    MasterList master(OpenMode::ReadWrite);
    // Held across the lookup and the update or add, so that no other holder can change the record
    // between them.
    const TBtree::Scope scope = master.Hold(platform::LockKind::Exclusive);
    SymDesc record = ToSymDesc();
    record.type = ClassType::Market;
    // The record takes the dates of the file, not the narrower ones of GetFirstDate and
    // GetLastDate. If the record ended at day 100 and the header at 120, the market showed 100 as
    // its last day, and the record now says 120.
    record.firstDate = dataFirst_;
    record.lastData = dataLast_;
    record.lastInterdayDate = dataLastInterday_;
    record.market = marketCode_;
    record.description = marketDescription_;
    record.active = marketActive_;
    if (const auto existing = master.FindTicker(symbol_)) {
        // An existing record keeps its directory and network flag; a new one takes those of
        // ToSymDesc.
        record.path = existing->path;
        record.netdrive = existing->netdrive;
        if (!master.UpdateTicker(record)) return false;
    } else if (!master.AddTicker(record)) {
        return false;
    }
    // Cleared only after the files and the record are written, so a failed attempt still counts as
    // unsaved.
    changed_ = false;
    return true;
}

// A second call finds both files shut and returns true. CloseMarket must run while data_ is open,
// since flushing the breadth writes to it; what the buffers still hold afterwards is discarded.
bool Market::Close() {
    if (!file_.IsOpen() && !data_.IsOpen()) return true;
    updateLock_.reset();
    const bool written = CloseMarket();
    index_.reset();
    breadth_.Discard();
    prices_.Discard();
    (void)platform::QOR_Close(data_);
    (void)platform::QOR_Close(file_);
    data_ = {};
    file_ = {};
    return written;
}

// Refused unless the market is open for reading, because weekly bars are sums that StoreBars
// cannot put back into daily records.
bool Market::SetWeekly(bool weekly) {
    if (mode_ != OpenMode::Read) return false;
    breadth_.Flush();
    breadth_.SetWeekly(weekly);
    breadth_.SetBase(dataFirst_);
    if (dataFirst_ < dataLast_) (void)breadth_.set_skew(dataLast_);
    prices_.Discard();
    prices_.SetWeekly(weekly);
    // GetFirstDate is asked after the switch, since for weekly bars it gives a Friday.
    prices_.SetBase(GetFirstDate());
    if (GetFirstDate() < GetLastDate()) (void)prices_.set_skew(GetLastDate());
    // The index ticker must change along with the market: LoadBars pairs its bars with the breadth
    // by position.
    if (index_) (void)index_->SetWeekly(weekly);
    return true;
}

// The later of the two first days, so that neither source is asked for days it lacks. Weekly bars
// are dated by their Friday: a first day on a Wednesday gives the Friday two days on.
BusinessDay Market::GetFirstDate() const {
    const BusinessDay first = std::max(firstDate_, dataFirst_);
    return IsWeekly() ? FridayOfWeek(first) : first;
}

bool Market::SetFirstDate(BusinessDay day) {
    if (mode_ != OpenMode::Create || !headerBlock_) return false;
    // Record positions count from dataFirst_, so pending bars are written while the old day still
    // holds. Moving the day also gives records already in the file new dates: record 0 then
    // belongs to the new day.
    breadth_.Flush();
    dataFirst_ = day;
    breadth_.SetBase(day);
    changed_ = true;
    return true;
}

// The earlier of the two last days. It is not moved to a Friday for weekly bars, as GetFirstDate
// is.
BusinessDay Market::GetLastDate() const {
    return std::min(lastData_, dataLast_);
}

// Moves the end of the file alone; lastData_, from the master record, still caps GetLastDate. With
// both at 100, setting 101 leaves GetLastDate at 100, and CloseMarket carries 101 into the record.
bool Market::SetLastDate(BusinessDay day) {
    if (IsReadOnly()) return false;
    dataLast_ = day;
    changed_ = true;
    return true;
}

BusinessDay Market::GetLastInterdayDate() const {
    return std::min(lastInterday_, dataLastInterday_);
}

bool Market::SetLastInterdayDate(BusinessDay day) {
    if (IsReadOnly()) return false;
    dataLastInterday_ = day;
    changed_ = true;
    return true;
}

// The text is cut to its field at once, so memory holds no more than the file can. This and the
// other text setters work on a read-only market too, but there the change is never saved.
void Market::SetMarket(std::string_view market) {
    marketCode_ = CutToField(market, kMarketCodeLength);
    changed_ = true;
}

void Market::SetDescription(std::string_view description) {
    marketDescription_ = CutToField(description, kMaxDescriptionLength);
    changed_ = true;
}

void Market::SetActive(bool active) {
    marketActive_ = active;
    changed_ = true;
}

void Market::SetName0(std::string_view name) {
    names_[0] = CutToField(name, kNameWidth);
    // The open index ticker and the prices read from it belong to the old name; IndexTicker opens
    // the new one when it is next needed.
    index_.reset();
    prices_.Discard();
    changed_ = true;
}

// The data file that is open stays in use; a new data name or source flag counts from the next
// opening.
void Market::SetName1(std::string_view name) {
    names_[1] = CutToField(name, kNameWidth);
    changed_ = true;
}

void Market::SetName2(std::string_view name) {
    names_[2] = CutToField(name, kNameWidth);
    changed_ = true;
}

void Market::SetSourceFlag(bool fromOutside) {
    sourceD_ = fromOutside;
    changed_ = true;
}

// Fills one bar per day from `first`, or one per week from the week that holds it. If 100 is a
// Monday, two weekly bars from Friday 104 cover days 100 to 109. The span is clipped to the days
// in the file and read in one piece.
void Market::BreadthSource::LoadBars(BusinessDay first, bool weekly, std::span<tagMarketData> bars) {
    Market& m = market_;
    const int count = static_cast<int>(bars.size());
    const BusinessDay start = weekly ? MondayOfWeek(first) : first;
    const BusinessDay end = weekly ? start + count * kBusinessDaysPerWeek - 1 : first + count - 1;
    const BusinessDay from = std::max(start, m.dataFirst_);
    const BusinessDay to = std::min(end, m.dataLast_);
    const std::size_t firstBlock = m.headerBlock_ ? 1 : 0;
    std::vector<std::byte> records;
    std::int64_t base = 0;
    if (!m.bad_ && from <= to) {
        base = RecordOffset(from - m.dataFirst_, kBreadthRecordSize, firstBlock);
        const std::int64_t endOffset = RecordOffset(to - m.dataFirst_, kBreadthRecordSize, firstBlock);
        records.resize(static_cast<std::size_t>(endOffset - base) + kBreadthRecordSize);
        const auto read = platform::QOR_Read(m.data_, base, records);
        if (!read) m.MarkBad("its breadth could not be read");
        // Bytes past the end of the file become zero, so missing records give zero figures. After
        // a failed read the whole buffer is zero and the market is bad.
        std::fill(records.begin() + static_cast<std::ptrdiff_t>(read.value_or(0)), records.end(), std::byte{0});
    }
    // The set must be asked in ascending order, which both loops below do. When the span misses
    // the file, `from` lies after `to` and the set is empty.
    HolidaySet holidays(from, to);
    const auto readDay = [&](BusinessDay day, tagMarketData& bar) {
        if (records.empty() || day < from || day > to || holidays.Contains(day)) return false;
        const auto at =
            static_cast<std::size_t>(RecordOffset(day - m.dataFirst_, kBreadthRecordSize, firstBlock) - base);
        LoadBreadth(std::span(records).subspan(at, kBreadthRecordSize), bar);
        return true;
    };
    if (!weekly) {
        for (int i = 0; i < count; ++i) {
            const BusinessDay day = first + i;
            tagMarketData& bar = bars[static_cast<std::size_t>(i)];
            bar = {.weekday = bdaywk(day), .day = cfbday(day)};
            // Days outside the file keep their real weekday with zero figures; a day inside it for
            // which readDay gives nothing is marked as a holiday.
            if (day >= from && day <= to && !readDay(day, bar)) bar.weekday = Weekday::Holiday;
        }
        return;
    }
    for (int w = 0; w < count; ++w) {
        const BusinessDay monday = start + w * kBusinessDaysPerWeek;
        // A week is dated by its Friday even when that day is a holiday or outside the file. Days
        // that cannot be read add nothing, so a short week is the sum of the days it has.
        tagMarketData sum{.weekday = Weekday::Friday, .day = cfbday(monday + 4)};
        for (int d = 0; d < kBusinessDaysPerWeek; ++d) {
            tagMarketData day{};
            if (readDay(monday + d, day)) AddBreadth(sum, day);
        }
        bars[static_cast<std::size_t>(w)] = sum;
    }
}

// Days before dataFirst_ have no place in the file and are dropped. Days after dataLast_ are
// written, but the last day does not move with them; that is left to SetLastDate.
void Market::BreadthSource::StoreBars(BusinessDay first, bool weekly, std::span<const tagMarketData> bars) {
    Market& m = market_;
    if (weekly || m.IsReadOnly() || m.bad_ || bars.empty()) return;
    const BusinessDay last = first + static_cast<int>(bars.size()) - 1;
    const BusinessDay from = std::max(first, m.dataFirst_);
    if (from > last) return;
    const std::size_t firstBlock = m.headerBlock_ ? 1 : 0;
    const std::int64_t base = RecordOffset(from - m.dataFirst_, kBreadthRecordSize, firstBlock);
    std::vector<std::byte> records(
        static_cast<std::size_t>(RecordOffset(last - m.dataFirst_, kBreadthRecordSize, firstBlock) - base) +
        kBreadthRecordSize);
    // The span goes back in one write, so bytes in it that belong to no record must first be read.
    // Past the end of the file the buffer stays zero.
    const auto read = platform::QOR_Read(m.data_, base, records);
    if (!read) {
        m.MarkBad("its breadth could not be read");
        return;
    }
    for (BusinessDay day = from; day <= last; ++day) {
        const auto at =
            static_cast<std::size_t>(RecordOffset(day - m.dataFirst_, kBreadthRecordSize, firstBlock) - base);
        // Bars are counted from `first`, not from the clipped start: with first 10 and from 12,
        // day 12 takes the third bar.
        StoreBreadth(std::span(records).subspan(at, kBreadthRecordSize), bars[static_cast<std::size_t>(day - first)]);
    }
    if (!platform::QOR_Write(m.data_, base, records)) m.MarkBad("its breadth could not be written");
}

std::vector<tagMarketData> Market::ReadBreadth(BusinessDay first, BusinessDay last) {
    if (bad_ || last < first) return {};
    // The records are read straight from the file below, so breadth still waiting in the buffer
    // has to reach it first.
    if (!IsReadOnly()) breadth_.Flush();
    const bool weekly = breadth_.IsWeekly();
    // If 100 is a Monday, days 102 to 106 touch the weeks of Fridays 104 and 109: (109 - 104) / 5
    // + 1 = 2 bars.
    const int count = weekly ? (FridayOfWeek(last) - FridayOfWeek(first)) / kBusinessDaysPerWeek + 1 : last - first + 1;
    std::vector<tagMarketData> bars(static_cast<std::size_t>(count));
    breadthSource_.LoadBars(weekly ? FridayOfWeek(first) : first, weekly, bars);
    return bars;
}

// Opened at the first need and kept for later reads; null when there is no usable name or the
// ticker cannot be opened. A market that names itself gets none, or each copy would open another
// to read its prices.
Ticker* Market::IndexTicker() {
    if (!index_ && IsValidSymbol(names_[0]) && !platform::EqualsIgnoringCase(names_[0], symbol_)) {
        index_ = GetTicker(names_[0], OpenMode::Read);
        if (index_ && IsWeekly()) (void)index_->SetWeekly(true);
    }
    return index_.get();
}

// For weekly bars `first` must be a Friday, as ReadBars makes it. Prices and breadth are asked for
// the same days and joined by position. Without an index ticker the bars have a date and a volume
// but no prices.
void Market::LoadBars(BusinessDay first, bool weekly, std::span<tagPriceData> bars) {
    const int count = static_cast<int>(bars.size());
    const BusinessDay last = weekly ? first + (count - 1) * kBusinessDaysPerWeek : first + count - 1;
    Ticker* index = IndexTicker();
    std::vector<tagPriceData> prices;
    if (index != nullptr) prices = index->ReadBars(first, last);
    const std::vector<tagMarketData> breadth = ReadBreadth(first, last);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const BusinessDay day = weekly ? first + i * kBusinessDaysPerWeek : first + i;
        tagPriceData bar = at < prices.size() ? prices[at] : tagPriceData{.weekday = bdaywk(day), .day = cfbday(day)};
        // Replaces the volume of the index ticker's own bar. A negative total becomes 0, since the
        // unsigned field would turn it into a huge volume.
        if (at < breadth.size()) bar.volume = static_cast<std::uint32_t>(std::max(0, breadth[at].totalVolume));
        bars[at] = bar;
    }
}

// Both ends move to the Friday of their week, so a weekly request for a Tuesday to Thursday of one
// week gives one bar.
std::vector<tagPriceData> Market::ReadBars(BusinessDay first, BusinessDay last) {
    if (bad_ || last < first) return {};
    const bool weekly = IsWeekly();
    if (weekly) {
        first = FridayOfWeek(first);
        last = FridayOfWeek(last);
    }
    const int count = weekly ? (last - first) / kBusinessDaysPerWeek + 1 : last - first + 1;
    std::vector<tagPriceData> bars(static_cast<std::size_t>(count));
    LoadBars(first, weekly, bars);
    return bars;
}

// Makes the data file, the description and the master record, in that order, and undoes the
// earlier steps when a later one fails.
bool CreateMarket(const MarketDefinition& market) {
    if (!IsValidSymbol(market.symbol) || !IsValidSymbol(market.dataName)) {
        platform::LogMessage(platform::Show::No, "A market needs a symbol and a data name of 1 to 8 letters.");
        return false;
    }
    const platform::Path directory = platform::FirstLocalPath(platform::GetMarketPaths());
    MasterList master(OpenMode::ReadWrite);
    if (master.isBad()) return false;
    // Held until the return, so the symbol found free below is still free when the record is
    // added.
    const TBtree::Scope scope = master.Hold(platform::LockKind::Exclusive);
    if (!scope) {
        platform::LogMessage(platform::Show::No, "The market %s could not be made: the master table stayed locked.",
                             market.symbol);
        return false;
    }
    if (master.FindTicker(market.symbol)) {
        platform::LogMessage(platform::Show::No, "The ticker %s exists already.", market.symbol);
        return false;
    }
    // Checked before a file is made, so that this refusal leaves nothing to take back.
    if (platform::StoredDirectory(directory).size() > kMaxPathLength) {
        platform::LogMessage(platform::Show::No, "The directory %s is too long for the master table.",
                             directory.string());
        return false;
    }
    const platform::Path dataPath = platform::ResolveName(directory, market.dataName + ".dat");
    const platform::Path descriptionPath = TickerFileName(ClassType::Market, market.symbol, directory);
    const BusinessDay before = market.firstDate - 1;
    const auto data = DataHeaderBlock(market.firstDate, before, before);
    // The data name fills both source slots, so the market finds the same file whichever way the
    // source flag is set. The index name is cut but not checked here; IndexTicker does that when
    // it opens it.
    const std::array<std::string, 3> names{CutToField(market.index, kNameWidth), market.dataName, market.dataName};
    const auto description = DescriptionBlock(names, CutToField(market.marketCode, kMarketCodeLength), market.sourceD,
                                              true, CutToField(market.description, kMaxDescriptionLength));
    platform::ReplacementFile dataFile(dataPath, platform::Durability::Synced);
    dataFile.Append(platform::AsText(data));
    // A data file that is there already may serve another market, so it is left alone and the call
    // fails.
    if (!dataFile.CommitIfAbsent()) {
        platform::LogMessage(platform::Show::No, "The market data file %s exists already.", dataPath.string());
        return false;
    }
    platform::ReplacementFile descriptionFile(descriptionPath, platform::Durability::Synced);
    descriptionFile.Append(platform::AsText(description));
    const SymDesc record{.ticker = market.symbol,
                         .description = CutToField(market.description, kMaxDescriptionLength),
                         .market = CutToField(market.marketCode, kMarketCodeLength),
                         .path = platform::StoredDirectory(directory),
                         .type = ClassType::Market,
                         .active = true,
                         .netdrive = IsNetworkDrive(directory),
                         .firstDate = market.firstDate,
                         .lastData = before,
                         .lastInterdayDate = before};
    // Without its master record the market is taken back whole; a .mkt that was there before stays.
    const bool described = descriptionFile.CommitIfAbsent();
    // When the description could not be put in place, the test stops there and no record is added.
    if (!described || !master.AddTicker(record)) {
        if (described) (void)platform::QOR_Delete(descriptionPath);
        (void)platform::QOR_Delete(dataPath);
        platform::LogMessage(platform::Show::No, "The market %s could not be made.", market.symbol);
        return false;
    }
    return true;
}

}  // namespace tickvane::marketdb
