#include "firststart/first_start.h"

#include <array>
#include <chrono>
#include <string_view>

#include "firststart/home_layout.h"
#include "indicators/expert_rating.h"
#include "marketdb/tickers/market_database.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/lock_file.h"
#include "platform/log.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "reports/db/database_builder.h"
#include "reports/db/database_files.h"
#include "service/service_settings.h"
#include "transfer/engine/shipped_files.h"

namespace tickvane::firststart {

namespace {

// One thing that a home must have. A step adds what is missing and never overwrites; it is run at every start, so
// that a home laid out by an older version gains what a newer one ships.
struct Step {
    std::string_view what;  // for the message when it fails
    bool (*run)();
};

// In order: later steps may rely on what earlier ones made. The libraries that keep files in the home add theirs here.
constexpr std::array kSteps = {
    Step{"the suite profile and the data directories", PrepareProfile},
    Step{"the date settings", PrepareIntlSettings},
    Step{"the market database", marketdb::PrepareMarketDatabase},
    Step{"the report databases", [] { return reports::db::CreateMissingDatabases(reports::db::ReportDirectory()); }},
    Step{"the expert rating's rules", indicators::InstallRulesFile},
    Step{"the transfer program's settings and field specifications", transfer::PrepareTransferFiles},
    Step{"the data service's settings and feed folder", service::PrepareServiceFiles},
};

// Programs that start together wait for each other's first start.
constexpr std::chrono::seconds kPatience{60};

void Report(std::string_view text) {
    platform::WriteToStandardError(text);
    platform::LogText(platform::Show::No, text);
}

}  // namespace

bool PrepareHome() {
    const platform::Path home = platform::GetProjectPath();
    if (!platform::MakeDirectory(home)) {
        platform::WriteToStandardError("Cannot make the home " + home.string());
        return false;
    }
    const platform::LockFile turn(platform::InRunDirectory("first-start.lock"), platform::LockKind::Exclusive,
                                  kPatience);
    if (!turn) {
        Report("Another program is still preparing the home " + home.string());
        return false;
    }
    bool prepared = true;
    for (const Step& step : kSteps) {
        if (!step.run()) {
            Report("Cannot prepare " + std::string(step.what) + " in " + home.string());
            prepared = false;
        }
    }
    platform::ReadQorParms();
    return prepared;
}

}  // namespace tickvane::firststart
