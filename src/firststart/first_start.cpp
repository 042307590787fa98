#include "firststart/first_start.h"

#include <array>

#include "fundamentals/data/shipped_settings.h"
#include "indicators/expert_rating.h"
#include "marketdb/tickers/market_database.h"
#include "reports/db/database_builder.h"
#include "reports/db/database_files.h"
#include "service/settings/service_settings.h"
#include "transfer/engine/shipped_files.h"

namespace tickvane::firststart {

namespace {

// In order: later steps may rely on what earlier ones made. The libraries that keep files in the home add theirs here.
constexpr std::array kSteps = {
    platform::HomeStep{"the market database", marketdb::PrepareMarketDatabase},
    platform::HomeStep{"the report databases",
                       [] { return reports::db::CreateMissingDatabases(reports::db::ReportDirectory()); }},
    platform::HomeStep{"the expert rating's rules", indicators::InstallRulesFile},
    platform::HomeStep{"the transfer program's settings and field specifications", transfer::PrepareTransferFiles},
    platform::HomeStep{"the data service's settings and feed folder", service::PrepareServiceFiles},
    platform::HomeStep{"the fundamentals program's settings", fundamentals::PrepareFundamentalsFiles},
};

}  // namespace

bool PrepareHome() {
    return platform::PrepareHome(kSteps);
}

}  // namespace tickvane::firststart
