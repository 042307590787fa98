// Lays out what the suite's setup delivers into the home before the installer runs: the installation key, a fresh
// report catalogue in RPTCOPY, the report databases in RPTDATA and the data service's settings. The home is
// $TICKVANE_HOME or the default one. Existing report databases and settings stay; RPTCOPY's catalogue is always new.

#include <array>

#include <fmt/format.h>

#include "install/engine/old_machine.h"
#include "platform/file.h"
#include "platform/home.h"
#include "reports/db/database_builder.h"
#include "reports/db/database_files.h"
#include "service/settings/service_settings.h"

using namespace tickvane;

namespace {

constexpr std::string_view kFreshDirectory = "RPTCOPY";
constexpr std::string_view kReportDirectory = "RPTDATA";
// The catalogue is left out because DeliverFreshCatalogue builds it separately; a file added here
// is built only where the home doesn't have it yet.
constexpr std::array kDeliveredReports = {
    reports::db::ReportFile::Daily,       reports::db::ReportFile::Weekly,    reports::db::ReportFile::DailyClean,
    reports::db::ReportFile::WeeklyClean, reports::db::ReportFile::MarketLog,
};

// Returns false every time, so a caller can report and give up in one step, either with `return
// Fail(...)` or as the right side of `||`.
bool Fail(const std::string& what) {
    fmt::print(stderr, "setup-home: {}\n", what);
    return false;
}

// Builds the new catalogue beside the final one and renames it into place only once it is
// complete, so a failed build leaves an earlier catalogue as it was.
bool DeliverFreshCatalogue(const platform::Path& home) {
    const platform::Path directory = platform::ResolveName(home, kFreshDirectory);
    if (!platform::MakeDirectory(directory)) return Fail("cannot make " + directory.string());
    const std::string_view name = reports::db::FileName(reports::db::ReportFile::Catalog);
    const platform::Path catalogue = platform::ResolveName(directory, name);
    // The suffix extends the file name itself, which keeps the half-built file in the same
    // directory as its target. The result of the delete is ignored, since normally there is no
    // leftover to remove.
    platform::Path building = catalogue;
    building += ".new";
    (void)platform::QOR_Delete(building);
    if (!reports::db::BuildDatabase(reports::db::ReportFile::Catalog, building) ||
        !platform::QOR_Rename(building, catalogue)) {
        return Fail("cannot make " + catalogue.string());
    }
    return true;
}

// Stops at the first database that can't be built; those made before it stay, and a later run
// passes over them.
bool DeliverReportDatabases(const platform::Path& home) {
    const platform::Path directory = platform::ResolveName(home, kReportDirectory);
    if (!platform::MakeDirectory(directory)) return Fail("cannot make " + directory.string());
    for (const reports::db::ReportFile file : kDeliveredReports) {
        const platform::Path path = platform::ResolveName(directory, reports::db::FileName(file));
        // Presence alone decides; the contents aren't looked at.
        if (platform::QOR_Access(path)) continue;
        if (!reports::db::BuildDatabase(file, path)) return Fail("cannot make " + path.string());
    }
    return true;
}

}  // namespace

int main() {
    const platform::Path home = platform::GetProjectPath();
    if (!platform::MakeDirectory(home)) {
        Fail("cannot make the home " + home.string());
        return 1;
    }
    install::Registry registry(home);
    // The steps run in this order and the first failure skips the rest, but nothing already
    // written is undone.
    const bool delivered = (registry.SetPath(install::kKey50, home.string()) ||
                            Fail("cannot write " + (home / install::Registry::kFileName).string())) &&
                           DeliverFreshCatalogue(home) && DeliverReportDatabases(home) &&
                           (service::PrepareServiceFiles() || Fail("cannot lay out the data service's settings"));
    if (delivered) fmt::print("The home {} is ready for the installer.\n", home.string());
    return delivered ? 0 : 1;
}
