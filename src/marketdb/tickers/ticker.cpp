/*
 * Opens, changes and writes back one price file and keeps its row in the master table in step.
 * OpenTicker fills the fields from the header and split block, or starts a new file. Most setters
 * only change a field and set changed_; Close then goes through WriteBack, which writes the bars,
 * the header and the master record in that order. A new file lives in creating_ until WriteBack
 * commits it under its name. Once bad_ is set, header and split block are no longer written.
 */
#include "marketdb/tickers/ticker.h"

#include <memory>
#include <mutex>
#include <utility>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/price_codec.h"
#include "marketdb/tickers/price_file_header.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

using platform::ByteSpan;
using platform::ByteView;

// The split block.
constexpr std::size_t kSplitDay = 503;
constexpr std::size_t kSplitWhole = 505;
constexpr std::size_t kSplitFraction = 507;
// The fraction of a split is stored in ten-thousandths, so 2500 stands for 0.25.
constexpr int kSplitUnits = 10000;

constexpr std::string_view kDefaultRsIndex = "SPX";

// The master table that closing tickers write through while a MasterWriterHold lives.
struct HeldMasterWriter {
    // Held for as long as the table is in use and not just while it is looked up, because Table
    // hands out a reference that the last hold's destructor would destroy.
    std::mutex mutex;
    int holds = 0;                       // guarded by mutex
    std::unique_ptr<MasterList> writer;  // guarded by mutex
    int generation = -1;                 // guarded by mutex

    static HeldMasterWriter& Instance() {
        static HeldMasterWriter held;
        return held;
    }

    // The table, opened anew when it went bad, the settings changed or another program replaced its files.
    MasterList& Table() {
        // The caller must hold the mutex.
        if (!writer || writer->isBad() || generation != platform::ProfileGeneration() || !writer->IsStillLinked()) {
            // Noted before the table is opened: if the settings change during the opening, the
            // next call sees a different number and opens it again.
            generation = platform::ProfileGeneration();
            // The old table is closed before the new one is constructed; assigning alone would
            // have both open for a moment.
            writer.reset();
            writer = std::make_unique<MasterList>(OpenMode::ReadWrite);
        }
        return *writer;
    }
};

}  // namespace

// A hold only counts. The table is opened by the first UpdateMasterRecord that needs it and closed
// when the last hold ends, so holds may nest or overlap.
MasterWriterHold::MasterWriterHold() {
    HeldMasterWriter& held = HeldMasterWriter::Instance();
    const std::scoped_lock lock(held.mutex);
    ++held.holds;
}

MasterWriterHold::~MasterWriterHold() {
    HeldMasterWriter& held = HeldMasterWriter::Instance();
    const std::scoped_lock lock(held.mutex);
    if (--held.holds == 0) held.writer.reset();
}

Ticker::Ticker() {
    SetDefaults();
}

Ticker::Ticker(std::string_view symbol, OpenMode mode, ClassType type, const std::optional<platform::Path>& directory,
               bool networkDrive) {
    SetDefaults();
    // A constructor cannot return the outcome, so a failed opening shows only in bad_. An empty
    // symbol gives the same object as the default constructor.
    if (!symbol.empty()) (void)OpenTicker(symbol, mode, type, directory, networkDrive);
}

Ticker::Ticker(const SymDesc& record, OpenMode mode) {
    SetDefaults();
    (void)OpenTicker(record.ticker, mode, record.type, platform::ResolveDirectory(record.path), record.netdrive);
}

Ticker::~Ticker() {
    // A failed write is in the log already; a destructor has no one to tell.
    (void)Ticker::Close();
}

void Ticker::SetDefaults() {
    bad_ = true;
    mode_ = OpenMode::Read;
    type_ = ClassType::Undefined;
    firstDate_ = GetDosDate();
    // Last dates one day before the first make an empty range, which HoldsItsDays and
    // SetUpPriceArray take as no days.
    lastData_ = firstDate_ - 1;
    lastInterday_ = firstDate_ - 1;
    options_ = false;
    active_ = false;
    storage_ = display_ = StorageType::TwoDecimals;
    split_ = {};
    splitChanged_ = false;
    barsRefused_ = false;
    fieldMask_ = 0;
    networkDrive_ = true;
    // Nothing of a ticker opened before may reach the next one's header or master record.
    directory_.clear();
    symbol_.clear();
    cusip_.clear();
    description_.clear();
    refTicker_.clear();
    rsIndex_.clear();
    urc_.clear();
    market_.clear();
}

// Only the first failure is logged; later ones find bad_ set and stay silent.
void Ticker::MarkBad(std::string_view what) {
    if (!bad_) platform::LogMessage(platform::Show::No, "The ticker %s is unusable: %s.", symbol_, what);
    bad_ = true;
}

platform::Path Ticker::GetFilePath() const {
    return TickerFileName(type_, symbol_, directory_);
}

bool Ticker::OpenTicker(std::string_view symbol, OpenMode mode, ClassType type,
                        const std::optional<platform::Path>& directory, bool networkDrive) {
    (void)Close();
    // Comes after Close, which still needs the old symbol, directory and dates to write the
    // previous ticker back.
    SetDefaults();
    changed_ = false;
    if (!IsValidSymbol(symbol)) {
        platform::LogMessage(platform::Show::No, "\"%s\" cannot be a ticker symbol.", std::string(symbol));
        return false;
    }
    if (type == ClassType::Market) {
        // A market's .mkt is no price file: only class Market may open it.
        platform::LogMessage(platform::Show::No, "The ticker %s is a market: open it as one.", std::string(symbol));
        return false;
    }
    symbol_ = std::string(symbol);
    type_ = type == ClassType::Undefined ? ClassType::Stock : type;
    directory_ = directory.value_or(platform::FirstLocalPath(DirectoriesOf(type_)));
    // The length is that of the directory in its stored form, which is what the master record must
    // hold, and it is checked before any file is touched.
    if (platform::StoredDirectory(directory_).size() > kMaxPathLength) {
        platform::LogMessage(platform::Show::No, "The directory %s is too long for the master table.",
                             directory_.string());
        return false;
    }
    networkDrive_ = networkDrive;
    mode_ = mode;
    const platform::Path path = GetFilePath();
    if (mode == OpenMode::Create) {
        // An early refusal only. The file could still appear before the commit, so WriteBack
        // checks again with CommitIfAbsent.
        if (platform::QOR_Access(path)) {
            platform::LogMessage(platform::Show::No, "The ticker %s exists already.", symbol_);
            return false;
        }
        creating_ = std::make_unique<platform::ReplacementFile>(path, platform::Durability::Cached);
        if (!*creating_) {
            creating_.reset();
            return false;
        }
    } else {
        if (mode == OpenMode::ReadWrite) {
            const auto attributes = platform::QOR_GetFileAttr(path);
            if (!attributes) return false;
            // A read-only file is opened for reading instead of failing. Callers learn of it when
            // the setters that check CanWrite refuse.
            if (attributes->isReadOnly) mode_ = OpenMode::Read;
        }
        file_ = platform::QOR_Open(path, mode_);
        if (!file_) return false;
    }
    // Cleared before the header is handled, because WriteHeader refuses a bad ticker and MarkBad
    // would log nothing.
    bad_ = false;
    // The defaults come first so that what the header says can replace them.
    ApplyClassDefaults();
    // A new file gets its header at once. For the other modes both checks apply, as the
    // conditional operator binds more loosely than ||, and HoldsItsDays needs the dates that
    // ReadHeaderBlocks has just loaded.
    if (mode_ == OpenMode::Create ? !WriteHeader() : !ReadHeaderBlocks() || !HoldsItsDays()) {
        bad_ = true;
        return false;
    }
    SetUpPriceArray();
    changed_ = false;
    return !bad_;
}

bool Ticker::ChangeToTicker(std::string_view symbol, ClassType type, const std::optional<platform::Path>& directory,
                            bool networkDrive) {
    // Taken before Close, since writing back a newly created ticker turns its mode into ReadWrite
    // and the next ticker would then be opened instead of created.
    const OpenMode mode = mode_;
    (void)Close();
    if (type == ClassType::Undefined && !directory) {
        // Without a class and a directory, the ticker's master record tells where it lies.
        MasterList master(OpenMode::Read);
        if (const auto record = master.isBad() ? std::nullopt : master.FindTicker(symbol);
            record && record->type != ClassType::Market)
            return OpenTicker(record->ticker, mode, record->type, platform::ResolveDirectory(record->path),
                              record->netdrive);
    }
    return OpenTicker(symbol, mode, type, directory, networkDrive);
}

void Ticker::ApplyClassDefaults() {
    fieldMask_ = DefaultFieldMask(type_);
    // Other classes keep the two decimals from SetDefaults. For a file that is read, LoadHeader
    // sets both types again.
    if (type_ == ClassType::Stock || type_ == ClassType::Warrant) storage_ = display_ = StorageType::Fraction;
}

void Ticker::SetUpPriceArray() {
    // Discard drops buffered bars without writing them, so anything worth keeping must have been
    // flushed before. The base must be the first date as it stands after the header was loaded.
    prices_.Discard();
    prices_.SetBase(firstDate_);
    if (firstDate_ < lastData_) (void)prices_.set_skew(lastData_);
}

bool Ticker::ReadBlock(std::int64_t block, ByteSpan bytes) {
    const auto read = platform::QOR_Read(Io(), block * static_cast<std::int64_t>(kBlockSize), bytes);
    // A block read in part is as bad as one not read at all: a caller would otherwise work on
    // bytes that never came from the file.
    if (!read || *read != bytes.size()) {
        MarkBad(fmt::format("its price file {} is cut short", GetFilePath().string()));
        return false;
    }
    return true;
}

// The header's dates claim a record for every day from the first date to the last data date. A file without any
// record block holds no days yet, whatever its dates say, and days at the very end that were never written (a
// refused price) read as days without data; but a file whose records end before the block of its last day has
// lost days, which must not read as days without data.
bool Ticker::HoldsItsDays() {
    if (lastData_ < firstDate_) return true;
    const auto recordSize = RecordSize(storage_, (fieldMask_ & field_mask::kOpenInterest) != 0);
    if (!recordSize) return true;  // refused with its own message when the bars are read
    const int lastIndex = lastData_ - firstDate_;
    const auto perBlock = static_cast<int>(kBlockSize / *recordSize);
    // This is where the block of the last day begins. With 20 records to a block and a last index
    // of 47, 47 - 47 % 20 = 40, so the file must reach the offset of record 40; records 41 to 47
    // may be absent.
    const std::int64_t needed = RecordOffset(lastIndex - lastIndex % perBlock, *recordSize);
    const auto size = Io().Size();
    constexpr auto kHeaderBlocks = static_cast<std::int64_t>(kFirstRecordBlock * kBlockSize);
    // A size that cannot be had also fails the check and marks the ticker bad.
    if (size && (*size <= kHeaderBlocks || *size >= needed)) return true;
    MarkBad(fmt::format("its price file {} is cut short", GetFilePath().string()));
    return false;
}

bool Ticker::WriteBlock(std::int64_t block, ByteView bytes) {
    if (!platform::QOR_Write(Io(), block * static_cast<std::int64_t>(kBlockSize), bytes)) {
        MarkBad("its price file could not be written");
        return false;
    }
    return true;
}

bool Ticker::ReadHeaderBlocks() {
    // Both blocks in one read: a file cut within the split block reads as one without a split.
    std::array<std::byte, 2 * kBlockSize> blocks{};
    const auto read = platform::QOR_Read(Io(), 0, blocks);
    // The first block must be there in full. Whatever is lacking of the second stays zero, and
    // LoadSplitBlock takes day 0 as no split.
    if (!read || *read < kBlockSize) {
        MarkBad(fmt::format("its price file {} is cut short", GetFilePath().string()));
        return false;
    }
    if (!LoadHeader(ByteView(blocks).first(kBlockSize))) return false;
    LoadSplitBlock(ByteView(blocks).subspan(kBlockSize));
    return true;
}

bool Ticker::LoadHeader(ByteView block) {
    // The kind comes from the class the ticker was opened with and is fixed before the header may
    // change type_, so the block is read in the layout whose marker was checked.
    const PriceFileKind kind = FileKindOf(type_);
    if (!HasHeaderMarker(block, kind)) {
        MarkBad(fmt::format("the header of its price file {} is damaged", GetFilePath().string()));
        return false;
    }
    const PriceFileHeader header = LoadPriceFileHeader(block, kind);
    // A header without a class leaves the one given at opening. Otherwise the field mask must
    // follow the new class, because the record size depends on it.
    if (header.type != ClassType::Undefined) {
        type_ = header.type;
        fieldMask_ = DefaultFieldMask(type_);
    }
    description_ = header.description;
    active_ = header.active;
    firstDate_ = ctbday(header.firstDate);
    lastData_ = ctbday(header.lastData);
    lastInterday_ = ctbday(header.lastInterday);
    rsIndex_ = header.rsIndex;
    refTicker_ = header.refTicker;
    if (kind == PriceFileKind::Equity) {
        // An empty cusip_ stands for one equal to the symbol, whatever the case of its letters.
        cusip_ = platform::EqualsIgnoringCase(header.cusip, symbol_) ? std::string{} : header.cusip;
        storage_ = header.storage;
        display_ = header.display;
        market_ = DefaultMarketCode(symbol_, header.market);
        urc_ = header.urc;
        options_ = header.options;
    } else {
        storage_ = display_ = StorageType::TwoDecimals;
    }
    return true;
}

bool Ticker::WriteHeader() {
    if (!CanWrite() || bad_) return false;
    std::array<std::byte, kBlockSize> block{};
    // In an existing file the old block is read first, so that bytes the header fields do not
    // cover survive. A new file starts from zeros.
    if (!creating_ && !ReadBlock(0, block)) return false;
    StorePriceFileHeader(block, FileKindOf(type_),
                         {.symbol = symbol_,
                          .cusip = cusip_,
                          .description = description_,
                          .market = market_,
                          .urc = urc_,
                          .type = type_,
                          .storage = storage_,
                          .display = display_,
                          .options = options_,
                          .active = active_,
                          .firstDate = cfbday(firstDate_),
                          .lastData = cfbday(lastData_),
                          .lastInterday = cfbday(lastInterday_),
                          .rsIndex = rsIndex_,
                          .refTicker = refTicker_});
    if (!WriteBlock(0, block)) return false;
    // A new file gets an empty split block the first time. When WriteBack writes the header again,
    // the size is already two blocks, and a split stored in between is left alone.
    if (creating_ && Io().Size().value_or(0) < static_cast<std::int64_t>(2 * kBlockSize)) {
        const std::array<std::byte, kBlockSize> splitBlock{};
        return WriteBlock(1, splitBlock);
    }
    return true;
}

void Ticker::LoadSplitBlock(ByteView block) {
    const auto day = platform::Load<std::int16_t>(block, kSplitDay);
    if (day > 0) {
        // Whole part and fraction are added up: 1 and 5000 give 1 + 5000 * 0.0001 = 1.5. A day of
        // zero or less means that there is no split.
        split_ = {CalendarDay(day), static_cast<float>(platform::Load<std::int16_t>(block, kSplitWhole) +
                                                       platform::Load<std::int16_t>(block, kSplitFraction) * 0.0001)};
    } else {
        split_ = {};
    }
}

bool Ticker::WriteSplitBlock() {
    if (!CanWrite() || bad_ || split_.day.Number() <= 0) return false;
    std::array<std::byte, kBlockSize> block{};
    const auto read = platform::QOR_Read(Io(), kBlockSize, block);
    if (!read) {
        MarkBad("its split block could not be read");
        return false;
    }
    // The file keeps the later split: an older one is dropped and still reported as success. A
    // split of the same day replaces the stored one.
    if (platform::Load<std::int16_t>(block, kSplitDay) > split_.day.Number()) return true;
    double whole = std::trunc(static_cast<double>(split_.value));
    // Adding half a unit rounds to the nearest ten-thousandth: 1.5 gives 5000.5, cut to 5000.
    auto fraction = static_cast<int>((split_.value - whole + 0.00005) * kSplitUnits);
    // Rounding can fill up the whole: 1.99996 gives whole 1 and fraction 10000, which becomes 2
    // and 0.
    if (fraction >= kSplitUnits) {
        whole += 1;
        fraction = 0;
    }
    // Checked before the cast to 16 bits, which would turn a larger number into a different split.
    if (whole > INT16_MAX || whole < INT16_MIN) {
        platform::LogMessage(platform::Show::No, "The split of %s, %g, is too large to record.", symbol_, split_.value);
        return false;
    }
    platform::Store<std::int16_t>(block, kSplitDay, split_.day.Number());
    platform::Store<std::int16_t>(block, kSplitWhole, static_cast<std::int16_t>(whole));
    platform::Store<std::int16_t>(block, kSplitFraction, static_cast<std::int16_t>(fraction));
    return WriteBlock(1, block);
}

bool Ticker::SetSplitInfo(CalendarDay day, float value) {
    // Set first because WriteSplitBlock takes the split from split_. The block goes to the file at
    // once and does not wait for WriteBack.
    split_ = {day, value};
    if (day.Number() <= 0) return true;
    return WriteSplitBlock();
}

bool Ticker::WriteBack() {
    // With nothing to write, a ticker opened for reading succeeds unless it is bad.
    if (bad_ || !CanWrite()) return !bad_;
    // The bars go out before the header and master record, so neither is written ahead of the
    // prices it describes.
    prices_.Flush();
    // Bars that did not fit were left out; the rest is written, and the caller hears of it.
    const bool refused = std::exchange(barsRefused_, false);
    // Remembered because creating_ is reset below, while the master record must still be written
    // for a new file.
    const bool created = creating_ != nullptr;
    if ((changed_ || created) && !WriteHeader()) return false;
    if (created) {
        if (!creating_->CommitIfAbsent()) {
            MarkBad("a file of that name appeared meanwhile");
            return false;
        }
        // From here on the ticker is an ordinary one open for reading and writing, so a second
        // WriteBack does not commit again.
        file_ = platform::QOR_Open(GetFilePath(), OpenMode::ReadWrite);
        creating_.reset();
        mode_ = OpenMode::ReadWrite;
        if (!file_) {
            bad_ = true;
            return false;
        }
    }
    if ((changed_ || created) && !UpdateMasterRecord()) return false;
    // Cleared only after header and master record are both written; an earlier return leaves it as
    // it was for the next call.
    changed_ = false;
    return !bad_ && !refused;
}

bool Ticker::Close() {
    if (!IsOpen()) return true;
    // Released first: the write-back takes the master list's lock, and no lock is ever waited for under another.
    updateLock_.reset();
    const bool written = WriteBack();
    // The rest is released whether or not the write-back succeeded. Bars that it could not write
    // are given up here, and the caller has only the result to go by.
    prices_.Discard();
    creating_.reset();
    (void)platform::QOR_Close(file_);
    file_ = {};
    return written;
}

void Ticker::HoldLockedUntilClose() {
    // Only an existing file open for writing is locked. In the other cases the call does nothing,
    // and a second call keeps the lock already held.
    if (bad_ || mode_ != OpenMode::ReadWrite || creating_ || !file_.IsOpen() || updateLock_) return;
    updateLock_.emplace(file_, platform::LockKind::Exclusive);
    // A lock that was not obtained is dropped, so a filled updateLock_ means that the lock is
    // held.
    if (!*updateLock_) updateLock_.reset();
}

SymDesc Ticker::ToSymDesc() const {
    return {.ticker = symbol_,
            .cusip = cusip_,
            .description = description_,
            .market = GetMarket(),
            .path = platform::StoredDirectory(directory_),
            .urc = urc_,
            .type = GetClass(),
            .active = IsActive(),
            .options = options_,
            .netdrive = networkDrive_,
            .firstDate = firstDate_,
            .lastData = GetLastDate(),
            .lastInterdayDate = GetLastInterdayDate()};
}

bool Ticker::UpdateMasterRecord() {
    HeldMasterWriter& held = HeldMasterWriter::Instance();
    // Declared before the table and its scope, so it is released after them: the table's lock goes
    // first, then a table of its own, then the mutex.
    std::unique_lock heldLock(held.mutex);
    std::optional<MasterList> own;
    if (held.holds == 0) {
        // Without a hold nothing is shared, so the mutex is let go and other tickers need not wait
        // while this one opens its own table.
        heldLock.unlock();
        own.emplace(OpenMode::ReadWrite);
    }
    MasterList& master = own ? *own : held.Table();
    if (master.isBad()) {
        platform::LogMessage(platform::Show::No, "The master record of %s could not be written.", symbol_);
        return false;
    }
    // One exclusive hold covers both the search and the write, so no other writer can add the same
    // symbol in between.
    const TBtree::Scope scope = master.Hold(platform::LockKind::Exclusive);
    SymDesc record = ToSymDesc();
    if (auto existing = master.FindTicker(symbol_)) {
        // An existing record keeps its directory and drive flag. A ticker opened from another
        // directory updates dates and texts but does not move the record there.
        record.path = existing->path;
        record.netdrive = existing->netdrive;
        if (!master.UpdateTicker(record)) return false;
    } else if (!master.AddTicker(record)) {
        return false;
    }
    return true;
}

bool Ticker::SetClass(ClassType type) {
    if (!CanWrite()) return false;
    type_ = type;
    changed_ = true;
    return true;
}

bool Ticker::SetWeekly(bool weekly) {
    // Weekly bars are for reading only; a ticker open in another mode is refused.
    if (mode_ != OpenMode::Read) return false;
    prices_.Flush();
    // The array is then set up again from the first date, because its positions were those of the
    // previous period.
    prices_.SetWeekly(weekly);
    prices_.SetBase(firstDate_);
    if (firstDate_ < lastData_) (void)prices_.set_skew(lastData_);
    return true;
}

BusinessDay Ticker::GetFirstDate() const {
    // Only the answer is moved to the week's Friday; firstDate_ stays daily, since record
    // positions are counted from it.
    return IsWeekly() ? FridayOfWeek(firstDate_) : firstDate_;
}

bool Ticker::SetFirstDate(BusinessDay day) {
    // Records are placed by their distance from the first date, so moving it in an existing file
    // would give every stored bar another day.
    if (mode_ != OpenMode::Create) return false;
    prices_.Flush();
    firstDate_ = day;
    prices_.SetBase(day);
    changed_ = true;
    return true;
}

bool Ticker::SetLastDate(BusinessDay day) {
    if (!CanWrite()) return false;
    lastData_ = day;
    // A new file also gets its last interday date, one day earlier. SetLastInterdayDate must
    // therefore come after this call, or its value is overwritten.
    if (mode_ == OpenMode::Create) lastInterday_ = day - 1;
    changed_ = true;
    return true;
}

bool Ticker::SetLastInterdayDate(BusinessDay day) {
    if (!CanWrite()) return false;
    lastInterday_ = day;
    changed_ = true;
    return true;
}

// Like the other setters without a CanWrite check, this one works in any mode. For a ticker open
// for reading it changes only the object, as WriteBack returns before it writes.
void Ticker::SetMarket(std::string_view market) {
    market_ = CutToField(market, kMarketCodeLength);
    changed_ = true;
}

void Ticker::SetDescription(std::string_view description) {
    description_ = CutToField(description, kMaxDescriptionLength);
    changed_ = true;
}

bool Ticker::SetSymbol(std::string_view symbol) {
    if (!IsValidSymbol(symbol)) return false;
    // GetFilePath builds the name from symbol_, so the path changes at once; TempTicker::SaveAs
    // relies on this to write under the new symbol.
    symbol_ = std::string(symbol);
    changed_ = true;
    return true;
}

void Ticker::SetRefTicker(std::string_view symbol) {
    refTicker_ = CutToField(symbol, kMaxSymbolLength);
    changed_ = true;
}

std::string Ticker::GetRSIndex() const {
    // The ticker's own index comes first, then the one in the profile, then the default. A
    // fallback is not stored in rsIndex_, so a later change of the profile takes effect.
    if (!rsIndex_.empty()) return rsIndex_;
    const std::string profile = CutToField(platform::SuiteProfile().GetString("Roster", "RSIndex"), kMaxSymbolLength);
    return profile.empty() ? std::string(kDefaultRsIndex) : profile;
}

void Ticker::SetRSIndex(std::string_view symbol) {
    rsIndex_ = CutToField(symbol, kMaxSymbolLength);
    changed_ = true;
}

void Ticker::SetURC(std::string_view urc) {
    urc_ = CutToField(urc, kMaxUrcLength);
    changed_ = true;
}

void Ticker::SetActive(bool active) {
    active_ = active;
    changed_ = true;
}

void Ticker::SetCusip(std::string_view cusip) {
    // Compared with the symbol as it is now, and before cutting. When both change, SetSymbol must
    // be called first.
    cusip_ = platform::EqualsIgnoringCase(cusip, symbol_) ? std::string{} : CutToField(cusip, kMaxCusipLength);
    changed_ = true;
}

void Ticker::SetOptions(bool options) {
    options_ = options;
    changed_ = true;
}

bool Ticker::SetStorageType(StorageType type) {
    // The storage type decides the record size, so it can change only while the file is being
    // created, and only for equity files, whose header records it.
    if (mode_ != OpenMode::Create || !IsStorageType(static_cast<char>(type)) ||
        FileKindOf(type_) != PriceFileKind::Equity)
        return false;
    prices_.Flush();
    storage_ = type;
    changed_ = true;
    return true;
}

// Allowed in any mode, since the size of the records does not depend on it.
void Ticker::SetDisplayType(StorageType type) {
    display_ = type;
    changed_ = true;
}

std::uint16_t Ticker::GetEffectiveFieldMask() const {
    std::uint16_t mask = fieldMask_;
    // Weekly bars of a mutual fund also carry high and low. The bits are added to a copy, because
    // fieldMask_ goes into the size of the stored records.
    if (type_ == ClassType::MutualFund && IsWeekly()) mask |= field_mask::kHighLow;
    return mask;
}

}  // namespace tickvane::marketdb
