#include "transfer/engine/supercharts_import.h"

#include <set>

#include "platform/errors.h"
#include "platform/log.h"
#include "transfer/engine/chart_data_manager.h"
#include "transfer/engine/package_import.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {
namespace {

using marketdb::ClassType;

std::optional<ClassType> ClassOf(std::int16_t code) {
    switch (static_cast<fmgr::SecurityClass>(code)) {
        case fmgr::SecurityClass::Futures:
            return ClassType::Futures;
        case fmgr::SecurityClass::Stock:
            return ClassType::Stock;
        case fmgr::SecurityClass::Index:
            return ClassType::Index;
        case fmgr::SecurityClass::MutualFund:
            return ClassType::MutualFund;
    }
    return std::nullopt;
}

float Present(float price) {
    return price == fmgr::kAbsentPrice ? 0.0F : price;
}

class SuperChartsSource : public PackageSource {
public:
    explicit SuperChartsSource(std::vector<std::string> directories) : directories_(std::move(directories)) {}

    [[nodiscard]] std::vector<PackageSecurity> Securities() override {
        std::vector<PackageSecurity> securities;
        // A symbol is taken from the first directory that holds days for it.
        std::set<std::string> found;
        for (std::size_t d = 0; d < directories_.size(); ++d) {
            fmgr::DirectoryBlock block{.path = directories_[d], .index = static_cast<int>(d)};
            fmgr::HeaderHandle header;
            const std::int32_t count = fmgr::ORDM_OPENHEADERFILE(block, header);
            std::error_code error;
            if (count == 0 && !std::filesystem::is_directory(platform::Path(block.path), error)) {
                platform::LogStringMessage("%s: the SuperCharts directory cannot be read; it was skipped.", block.path);
                Fail();
            } else if (count == 0) {
                platform::LogStringMessage(
                    "%s: the SuperCharts directory holds no .csv file; nothing was imported from it.", block.path);
            }
            for (std::int32_t index = 0; header && index < count; ++index) {
                fmgr::SecurityRecord record;
                fmgr::DateRangeRecord range;
                if (fmgr::ORDM_READHEADER(*header, index, record) != 0) continue;
                if (fmgr::ORDM_GETDATERANGE(block, record.symbol, range) != 0 || range.hasData == 0) continue;
                if (!found.insert(record.symbol).second || record.excluded != 0) continue;
                securities.push_back({.symbol = record.symbol,
                                      .name = record.description,
                                      .type = ClassOf(record.classCode),
                                      .readDays = DayReader(block, record.symbol, range)});
            }
            fmgr::ORDM_CLOSEHEADERFILE(header);
        }
        return securities;
    }

    [[nodiscard]] double VolumeFactor(const ResolvedSymbol& symbol) const override { return symbol.factor; }

    [[nodiscard]] bool GivesClasses() const override { return true; }

    [[nodiscard]] ListMarking MarksInList() const override { return ListMarking::NewTickers; }

    // Only these classes take a package's days.
    [[nodiscard]] bool Accepts(const marketdb::SymDesc& desc) const override {
        return desc.type == ClassType::Stock || desc.type == ClassType::Warrant || desc.type == ClassType::MutualFund ||
               desc.type == ClassType::Index;
    }

private:
    std::function<std::optional<std::vector<PackageDay>>()> DayReader(fmgr::DirectoryBlock block, std::string symbol,
                                                                      fmgr::DateRangeRecord range) {
        return [this, block = std::move(block), symbol = std::move(symbol),
                range]() -> std::optional<std::vector<PackageDay>> {
            fmgr::DataHandle data;
            if (fmgr::ORDM_OPENDATAFILE(block, symbol, range.first, range.last, data) != 0 || !data) {
                platform::LogStringMessage("%s: the SuperCharts data of %s cannot be read; it was skipped.", block.path,
                                           symbol);
                Fail();
                return std::nullopt;
            }
            std::vector<PackageDay> days;
            fmgr::Bar bar;
            while (fmgr::ORDM_READDATA(*data, bar, 1) == 1) {
                const auto day = fmgr::FromFmgrDate(bar.date);
                if (!day || bar.close == fmgr::kAbsentPrice) continue;
                const float close = bar.close;
                days.push_back({.day = *day,
                                .open = Present(bar.open),
                                .high = bar.high == fmgr::kAbsentPrice ? close : bar.high,
                                .low = bar.low == fmgr::kAbsentPrice ? close : bar.low,
                                .close = close,
                                .volume = static_cast<double>(bar.volume),
                                .openInterest = static_cast<double>(bar.openInterest)});
            }
            fmgr::ORDM_CLOSEDATAFILE(data);
            return days;
        };
    }

    std::vector<std::string> directories_;
};

}  // namespace

PackageImportResult ImportFromSuperCharts(const ImportRun& run, platform::Progress& progress) {
    if (!fmgr::IsInstalled()) {
        // Shown in a batch run too, where the box's text goes to standard error.
        constexpr std::string_view kNotInstalled = "SuperCharts application must be installed in order to proceed.";
        platform::LogStringMessage("%s", kNotInstalled);
        platform::StringMessageBox("Import", kNotInstalled, platform::BoxStyle::Error);
        return {};
    }
    return ImportWithSpec(run, "SuperCharts", progress,
                          [](const PackageImportSpec& spec) { return SuperChartsSource(spec.directories); });
}

}  // namespace tickvane::transfer
