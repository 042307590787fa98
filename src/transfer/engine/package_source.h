#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/calendar/days.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/home.h"
#include "platform/log.h"
#include "transfer/engine/import_symbols.h"
#include "transfer/formats/record_builder.h"

namespace tickvane::transfer {

// One day of a package's security, its volume as the package keeps it.
struct PackageDay {
    marketdb::CalendarDay day;
    float open = 0;  // 0 when the package has none
    float high = 0;
    float low = 0;
    float close = 0;
    double volume = 0;
    double openInterest = 0;
};

// A security that a package holds, and how to read its days.
struct PackageSecurity {
    std::string symbol;
    std::string name;
    std::string marketCode;  // empty when the package does not say
    // The class the package gives it; nothing when the package gives none or one the database does not know.
    std::optional<marketdb::ClassType> type;
    // Nothing when the data cannot be read, which has been logged.
    std::function<std::optional<std::vector<PackageDay>>()> readDays;
};

// How a user list names the securities it chooses.
enum class ListedBy { Ticker, PackageSymbol };

// Which tickers an import from a user list marks active in it.
enum class ListMarking { Imported, NewTickers };

// The securities of one package's directories, as an import walks them.
class PackageSource {
public:
    virtual ~PackageSource() = default;

    // Every security, in the package's order. A directory that cannot be read is logged and skipped.
    [[nodiscard]] virtual std::vector<PackageSecurity> Securities() = 0;

    // What a security's volumes are multiplied by to give shares.
    [[nodiscard]] virtual double VolumeFactor(const ResolvedSymbol& symbol) const = 0;

    [[nodiscard]] virtual SymbolMarks Marks() const { return SymbolMarks::Plain; }

    [[nodiscard]] virtual ListedBy ListNames() const { return ListedBy::Ticker; }
    [[nodiscard]] virtual ListMarking MarksInList() const { return ListMarking::Imported; }

    // Whether the package keeps a class for each security. When it does, a new ticker is made only for a security of
    // the class of new tickers, so never for one of a class the database does not know.
    [[nodiscard]] virtual bool GivesClasses() const { return false; }

    // Whether a ticker of the database may take this package's days.
    [[nodiscard]] virtual bool Accepts(const marketdb::SymDesc& /*desc*/) const { return true; }

    // Whether something was skipped that the user must see to.
    [[nodiscard]] bool Failed() const { return failed_; }

protected:
    void Fail() { failed_ = true; }

    // Whether a package file was read, which `contents` holds when it was. A file that cannot be read, and damaged
    // records, which the reading dropped, are logged and fail the source.
    template <typename Contents>
    [[nodiscard]] bool Took(const std::optional<Contents>& contents, const platform::Path& path,
                            std::string_view kind) {
        if (!contents) {
            platform::LogStringMessage("%s: the %s cannot be read; it was skipped.", path.string(), std::string(kind));
            Fail();
            return false;
        }
        if (contents->damaged > 0) {
            platform::LogStringMessage("%s: %d damaged records were skipped.", path.string(), contents->damaged);
            Fail();
        }
        return true;
    }

private:
    bool failed_ = false;
};

}  // namespace tickvane::transfer
