/*
 * Turns MetaStock directories into the list of securities that the common import code works on.
 * Securities() reads only the index files and gives each security a function that reads its data
 * file when called. What that function reads passes through ToPackageDays(), which goes by the
 * fields the file really has. The volume factor is read from the settings once per import and
 * handed to the source.
 */
#include "transfer/engine/metastock_import.h"

#include "marketdb/calendar/price_text.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/text.h"
#include "transfer/engine/metastock_directory.h"
#include "transfer/engine/package_import.h"
#include "transfer/engine/transfer_settings.h"
#include "transfer/formats/symbol_conversion.h"

namespace tickvane::transfer {
namespace {

constexpr std::string_view kMetaStockSection = "MetaStock";
constexpr std::string_view kVolumeFactorKey = "VolumeFactor";

// A file with 5 fields has neither open nor open interest, one with 6 has the open, and one with 7
// has both. A value that the file lacks goes out as 0, whatever the record holds.
std::vector<PackageDay> ToPackageDays(const std::vector<StoredDay>& stored, int fields) {
    std::vector<PackageDay> days;
    days.reserve(stored.size());
    for (const StoredDay& day : stored) {
        const DataRecord& r = day.record;
        days.push_back({.day = day.day,
                        .open = fields >= 6 ? OpenWithinRange(r.open, r.low, r.high) : 0.0F,
                        .high = r.high,
                        .low = r.low,
                        .close = r.close,
                        .volume = r.volume,
                        .openInterest = fields == kMaxDataFields ? r.openInterest : 0.0F});
    }
    return days;
}

class MetaStockSource : public PackageSource {
public:
    MetaStockSource(std::vector<std::string> directories, double volumeFactor)
        : directories_(std::move(directories)), volumeFactor_(volumeFactor) {}

    [[nodiscard]] std::vector<PackageSecurity> Securities() override {
        std::vector<PackageSecurity> securities;
        for (const std::string& listed : directories_) {
            const platform::QuietLibErrors quiet;
            const auto directory =
                MetaStockDirectory::Open(platform::Path(listed), MetaStockDirectory::Access::Read, false);
            if (!directory) {
                platform::LogStringMessage("%s: the MetaStock master files cannot be read; the directory was skipped.",
                                           listed);
                Fail();
                continue;
            }
            if (directory->CutShort()) {
                platform::LogStringMessage(
                    "%s: the MetaStock master files are cut short; the securities they still "
                    "hold are imported.",
                    listed);
                Fail();
            }
            for (int index = 2; index <= directory->Count() + 1; ++index) {
                const auto security = directory->ReadSecurity(index);
                if (!security || security->timeFrame != kDailyTimeFrame) continue;
                // Nothing is merged here: a symbol held by two directories gives two entries, in
                // the order of the directory list.
                securities.push_back(
                    {.symbol = std::string(TrimSymbol(security->symbol)),
                     .name = std::string(platform::Trim(security->name)),
                     .readDays = DayReader(directory->DataFilePath(security->fileNumber), security->fields)});
            }
        }
        return securities;
    }

    [[nodiscard]] double VolumeFactor(const ResolvedSymbol& symbol) const override {
        const bool translated = !symbol.sourceSymbol.empty();
        // With VolumeFactor at 100, an untranslated symbol gets 100, while a translated one whose
        // factor is 10 gets 10. A setting of zero or less counts as not given, and symbol.factor
        // then holds for every symbol.
        return translated || volumeFactor_ <= 0 ? symbol.factor : volumeFactor_;
    }

    [[nodiscard]] SymbolMarks Marks() const override { return SymbolMarks::Allowed; }

private:
    std::function<std::optional<std::vector<PackageDay>>()> DayReader(platform::Path path, int fields) {
        // Called after DayReader() has returned, so it owns its path and quiets library errors
        // itself. It also holds `this`: the source must outlive the securities it gave out and
        // stay where it is meanwhile.
        return [this, path = std::move(path), fields]() -> std::optional<std::vector<PackageDay>> {
            const platform::QuietLibErrors quiet;
            const auto contents = ReadDataFile(path, fields);
            // Has to come before the conversion, since `contents` is used only once Took() has
            // accepted it.
            if (!Took(contents, path, "MetaStock data file")) return std::nullopt;
            return ToPackageDays(contents->days, fields);
        };
    }

    std::vector<std::string> directories_;
    double volumeFactor_;
};

}  // namespace

PackageImportResult ImportFromMetaStock(const ImportRun& run, platform::Progress& progress) {
    const double factor = marketdb::str2dbl(TransferSettings().GetString(kMetaStockSection, kVolumeFactorKey, ""));
    return ImportWithSpec(run, "MetaStock", progress, [factor](const PackageImportSpec& spec) {
        return MetaStockSource(spec.directories, factor);
    });
}

}  // namespace tickvane::transfer
