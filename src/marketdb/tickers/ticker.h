#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/class_type.h"
#include "marketdb/tickers/paged_array.h"
#include "marketdb/tickers/price_data.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/file.h"
#include "platform/replacement_file.h"

// A ticker: a symbol with a class, the header of its price file, and its bars. Opened read-only it changes nothing
// on disk; opened to write, its header, bars and master record are written back at Close (or destruction), bars
// first, so that a crash never leaves stored days without their bars.
namespace tickvane::marketdb {

using platform::OpenMode;

struct SplitInfo {
    CalendarDay day{-1};  // -1: none recorded
    float value = -1.0F;  // the split factor, or a distribution's amount
};

class Ticker : protected BarSource<tagPriceData> {
public:
    // A closed, bad ticker with the defaults.
    Ticker();
    // Opens the ticker's file (Create makes a new one). Test isBad afterwards.
    Ticker(std::string_view symbol, OpenMode mode, ClassType type = ClassType::Undefined,
           const std::optional<platform::Path>& directory = std::nullopt, bool networkDrive = false);
    // Opens the ticker that a master record describes.
    Ticker(const SymDesc& record, OpenMode mode);
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    ~Ticker() override;

    [[nodiscard]] bool isBad() const { return bad_; }
    [[nodiscard]] OpenMode GetMode() const { return mode_; }

    // Refused (false) for a symbol that cannot be a file name or is longer than 8 characters, and for a directory
    // that does not fit a master record, and for class Market (a Market opens those). Class Undefined opens as Stock.
    // A read-only file opens in Read mode.
    [[nodiscard]] bool OpenTicker(std::string_view symbol, OpenMode mode, ClassType type,
                                  const std::optional<platform::Path>& directory, bool networkDrive);
    // Close, then OpenTicker in the same mode. Without a class and a directory they come from the master record.
    [[nodiscard]] bool ChangeToTicker(std::string_view symbol, ClassType type = ClassType::Undefined,
                                      const std::optional<platform::Path>& directory = std::nullopt,
                                      bool networkDrive = false);
    // Writes back what changed and closes. False when something could not be written, a bar with a price too large
    // for the file among it; the log says what.
    [[nodiscard]] virtual bool Close();

    // ReadWrite mode: holds the price file locked against every other reader and writer until Close, so that a run
    // of updates takes no lock for each read and write. Where the lock cannot be had, each one locks as before. Take
    // no other lock meanwhile.
    void HoldLockedUntilClose();

    [[nodiscard]] const platform::Path& GetDirectory() const { return directory_; }
    [[nodiscard]] platform::Path GetFilePath() const;
    [[nodiscard]] bool IsNetworkDrive() const { return networkDrive_; }

    [[nodiscard]] virtual ClassType GetClass() const { return type_; }
    // In ReadWrite and Create mode.
    [[nodiscard]] virtual bool SetClass(ClassType type);
    [[nodiscard]] std::string_view GetClassName() const { return ClassName(GetClass()); }
    [[nodiscard]] bool CanHaveOptions() const { return marketdb::CanHaveOptions(GetClass()); }

    // Read mode only: switches the bars between daily and weekly.
    [[nodiscard]] virtual bool SetWeekly(bool weekly);
    [[nodiscard]] bool IsWeekly() const { return prices_.IsWeekly(); }

    // Weekly: the Friday of the first date's week.
    [[nodiscard]] virtual BusinessDay GetFirstDate() const;
    // Create mode only.
    [[nodiscard]] virtual bool SetFirstDate(BusinessDay day);
    // ReadWrite mode: moves the first date earlier, every stored bar keeping its day. The file is rewritten beside
    // itself and renamed over it, so a crash leaves it as it was.
    [[nodiscard]] bool MoveFirstDateTo(BusinessDay day);
    [[nodiscard]] virtual BusinessDay GetLastDate() const { return lastData_; }
    // ReadWrite and Create; in Create mode the last interday date becomes the day before.
    [[nodiscard]] virtual bool SetLastDate(BusinessDay day);
    [[nodiscard]] virtual BusinessDay GetLastInterdayDate() const { return lastInterday_; }
    [[nodiscard]] virtual bool SetLastInterdayDate(BusinessDay day);

    // Texts are cut to their fields' widths; setters mark the ticker changed.
    [[nodiscard]] virtual std::string GetMarket() const { return market_; }
    virtual void SetMarket(std::string_view market);
    [[nodiscard]] virtual std::string GetDescription() const { return description_; }
    virtual void SetDescription(std::string_view description);
    [[nodiscard]] virtual std::string GetSymbol() const { return symbol_; }
    // False, and no change, for a symbol that cannot be a file name or has more than 8 characters.
    [[nodiscard]] virtual bool SetSymbol(std::string_view symbol);
    [[nodiscard]] std::string GetRefTicker() const { return refTicker_; }
    void SetRefTicker(std::string_view symbol);
    // Its own, else the profile's [Roster] RSIndex, else "SPX".
    [[nodiscard]] std::string GetRSIndex() const;
    void SetRSIndex(std::string_view symbol);
    [[nodiscard]] std::string GetURC() const { return urc_; }
    void SetURC(std::string_view urc);
    [[nodiscard]] virtual bool IsActive() const { return active_; }
    virtual void SetActive(bool active);
    [[nodiscard]] std::string GetCusip() const { return cusip_; }
    void SetCusip(std::string_view cusip);
    [[nodiscard]] bool HasOptions() const { return options_; }
    void SetOptions(bool options);

    [[nodiscard]] StorageType GetStorageType() const { return storage_; }
    // Create mode only, before the first bar is written.
    [[nodiscard]] bool SetStorageType(StorageType type);
    [[nodiscard]] StorageType GetDisplayType() const { return display_; }
    void SetDisplayType(StorageType type);

    [[nodiscard]] std::uint16_t GetFieldMask() const { return fieldMask_; }
    // With high and low for a weekly mutual fund, as charts test it.
    [[nodiscard]] std::uint16_t GetEffectiveFieldMask() const;

    [[nodiscard]] bool IsChanged() const { return changed_; }
    void SetChanged() { changed_ = true; }

    [[nodiscard]] SplitInfo GetSplitInfo() const { return split_; }
    // Records the newest split or distribution; an older one than that stored leaves the file as it is.
    [[nodiscard]] bool SetSplitInfo(CalendarDay day, float value);

    // The bars by business day.
    [[nodiscard]] VPriceDataArray& Prices() { return prices_; }

    // The bars from `first` to `last`, in the ticker's period (weekly: one per week, on its Friday), as the price
    // array would give them, in one read. Empty when last < first or the ticker is bad.
    [[nodiscard]] virtual std::vector<tagPriceData> ReadBars(BusinessDay first, BusinessDay last);

    // The master record of this ticker as it stands.
    [[nodiscard]] SymDesc ToSymDesc() const;

protected:
    void LoadBars(BusinessDay first, bool weekly, std::span<tagPriceData> bars) override;
    void StoreBars(BusinessDay first, bool weekly, std::span<const tagPriceData> bars) override;

    // Writes the bars, then the header, then the master record; the file stays open.
    [[nodiscard]] bool WriteBack();
    void MarkBad(std::string_view what);
    // The file that reads and writes go to: a new file is written under another name until it is complete.
    [[nodiscard]] platform::File& Io() { return creating_ ? creating_->GetFile() : file_; }
    [[nodiscard]] bool IsOpen() const { return file_.IsOpen() || creating_ != nullptr; }
    [[nodiscard]] bool ReadBlock(std::int64_t block, platform::ByteSpan bytes);
    [[nodiscard]] bool WriteBlock(std::int64_t block, platform::ByteView bytes);
    [[nodiscard]] std::vector<std::byte> ReadRecords(BusinessDay from, BusinessDay to, std::size_t recordSize);
    void SetDefaults();
    [[nodiscard]] bool CanWrite() const { return mode_ != OpenMode::Read; }
    void SetUpPriceArray();
    void ApplyClassDefaults();
    // The header and the split block, read at once.
    [[nodiscard]] bool ReadHeaderBlocks();
    [[nodiscard]] bool LoadHeader(platform::ByteView block);
    void LoadSplitBlock(platform::ByteView block);
    [[nodiscard]] bool WriteHeader();
    [[nodiscard]] bool HoldsItsDays();
    [[nodiscard]] bool WriteSplitBlock();
    [[nodiscard]] bool UpdateMasterRecord();

    friend class TempTicker;
    friend class PriceFileAccess;

    platform::File file_;
    std::unique_ptr<platform::ReplacementFile> creating_;
    bool bad_ = true;
    OpenMode mode_ = OpenMode::Read;
    bool changed_ = false;
    bool networkDrive_ = true;
    platform::Path directory_;
    std::string symbol_;
    std::string cusip_;
    std::string description_;
    std::string refTicker_;
    std::string rsIndex_;
    std::string urc_;
    std::string market_;
    StorageType storage_ = StorageType::TwoDecimals;
    StorageType display_ = StorageType::TwoDecimals;
    bool active_ = false;
    BusinessDay firstDate_;
    BusinessDay lastData_;
    BusinessDay lastInterday_;
    ClassType type_ = ClassType::Undefined;
    bool options_ = false;
    std::uint16_t fieldMask_ = 0;
    SplitInfo split_;
    bool splitChanged_ = false;
    bool barsRefused_ = false;  // since the last write-back
    VPriceDataArray prices_{*this};
    std::optional<platform::FileLock> updateLock_;  // of file_, so destroyed before it
};

// While one lives, the master records that tickers write as they close in this program go through one master table
// opened for all of them, instead of one opened for each: for a run that closes ticker after ticker. Others may read
// and write the table meanwhile, as ever: each of its operations sees the table as it lies on disk, and a table
// replaced meanwhile is opened anew. Holds may nest and may live on any thread.
class MasterWriterHold {
public:
    MasterWriterHold();
    MasterWriterHold(const MasterWriterHold&) = delete;
    MasterWriterHold& operator=(const MasterWriterHold&) = delete;
    ~MasterWriterHold();
};

}  // namespace tickvane::marketdb
