#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tickers/ticker.h"

// A market: the breadth of an exchange day by day, in a description file (.mkt) and a data file (.dat) in a market
// directory. It has no prices of its own: its bars (Prices, ReadBars) are those of the index that name 0 gives, read
// only, with the breadth's total volume as their volume.
namespace tickvane::marketdb {

class Market : public Ticker {
public:
    // Opens an existing market; Create mode gives a bad object (see CreateMarket). Test isBad afterwards.
    Market(std::string_view symbol, OpenMode mode, ClassType type = ClassType::Market,
           const std::optional<platform::Path>& directory = std::nullopt, bool networkDrive = false);
    ~Market() override;

    [[nodiscard]] bool Close() override;

    [[nodiscard]] ClassType GetClass() const override { return ClassType::Market; }
    [[nodiscard]] bool SetClass(ClassType) override { return false; }
    [[nodiscard]] bool SetWeekly(bool weekly) override;
    [[nodiscard]] BusinessDay GetFirstDate() const override;
    [[nodiscard]] bool SetFirstDate(BusinessDay day) override;
    [[nodiscard]] BusinessDay GetLastDate() const override;
    [[nodiscard]] bool SetLastDate(BusinessDay day) override;
    [[nodiscard]] BusinessDay GetLastInterdayDate() const override;
    [[nodiscard]] bool SetLastInterdayDate(BusinessDay day) override;
    [[nodiscard]] std::string GetMarket() const override { return marketCode_; }
    void SetMarket(std::string_view market) override;
    [[nodiscard]] std::string GetDescription() const override { return marketDescription_; }
    void SetDescription(std::string_view description) override;
    [[nodiscard]] bool IsActive() const override { return marketActive_; }
    void SetActive(bool active) override;

    [[nodiscard]] bool ReadDataHeader();
    [[nodiscard]] bool WriteDataHeader();

    // Name 0: the index whose prices the market shows. Names 1 and 2: the data file for each source.
    [[nodiscard]] std::string GetName0() const { return names_[0]; }
    void SetName0(std::string_view name);
    [[nodiscard]] std::string GetName1() const { return names_[1]; }
    void SetName1(std::string_view name);
    [[nodiscard]] std::string GetName2() const { return names_[2]; }
    void SetName2(std::string_view name);
    // True for source 'D': the breadth comes from outside.
    [[nodiscard]] bool GetSourceFlag() const { return sourceD_; }
    void SetSourceFlag(bool fromOutside);
    [[nodiscard]] std::string GetDataName() const { return sourceD_ ? names_[1] : names_[2]; }

    [[nodiscard]] BusinessDay GetDataFirstDate() const { return dataFirst_; }
    [[nodiscard]] BusinessDay GetDataLastDate() const { return dataLast_; }
    [[nodiscard]] BusinessDay GetDataLastInterdayDate() const { return dataLastInterday_; }
    [[nodiscard]] bool HasHeaderBlock() const { return headerBlock_; }
    [[nodiscard]] bool IsReadOnly() const { return mode_ == OpenMode::Read || dataMode_ == OpenMode::Read; }

    // The breadth by business day.
    [[nodiscard]] VMarketDataArray& Breadth() { return breadth_; }
    // The breadth from `first` to `last` in one read.
    [[nodiscard]] std::vector<tagMarketData> ReadBreadth(BusinessDay first, BusinessDay last);

    [[nodiscard]] std::vector<tagPriceData> ReadBars(BusinessDay first, BusinessDay last) override;

protected:
    void LoadBars(BusinessDay first, bool weekly, std::span<tagPriceData> bars) override;
    void StoreBars(BusinessDay, bool, std::span<const tagPriceData>) override {}

private:
    friend class MarketFiles;
    class BreadthSource : public BarSource<tagMarketData> {
    public:
        explicit BreadthSource(Market& market) : market_(market) {}
        void LoadBars(BusinessDay first, bool weekly, std::span<tagMarketData> bars) override;
        void StoreBars(BusinessDay first, bool weekly, std::span<const tagMarketData> bars) override;

    private:
        Market& market_;
    };

    [[nodiscard]] bool CloseMarket();
    [[nodiscard]] bool ReplaceDescription();
    // The index whose prices the market shows, opened at first use.
    Ticker* IndexTicker();

    platform::File data_;
    OpenMode dataMode_ = OpenMode::Read;
    std::array<std::string, 3> names_;
    std::string marketCode_ = "NY";
    std::string marketDescription_;
    bool marketActive_ = false;
    bool sourceD_ = true;
    bool headerBlock_ = false;
    BusinessDay dataFirst_;
    BusinessDay dataLast_;
    BusinessDay dataLastInterday_;
    std::unique_ptr<Ticker> index_;
    BreadthSource breadthSource_{*this};
    VMarketDataArray breadth_{breadthSource_};
};

// What a new market is made of.
struct MarketDefinition {
    std::string symbol;
    std::string description;
    std::string marketCode;
    bool sourceD = true;
    std::string index;     // name 0
    std::string dataName;  // the data file's base name, for either source
    BusinessDay firstDate;
};

// Makes the .mkt, an empty .dat with a header block and the master record, in the first market directory. False,
// with a log line, when the symbol is taken or a file cannot be made; nothing is left half made.
[[nodiscard]] bool CreateMarket(const MarketDefinition& market);

}  // namespace tickvane::marketdb
