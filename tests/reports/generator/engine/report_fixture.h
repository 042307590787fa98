#pragma once

#include <string>
#include <string_view>

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/profile.h"
#include "platform/progress.h"
#include "reports/db/database_builder.h"
#include "reports/generator/engine/generation_context.h"
#include "reports/generator/engine/report_steps.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::reports::generator::test {

// A home with its report databases, a market, and a run context over them with the shipped parameters.
struct ReportFixture {
    ReportFixture() {
        platform::ReadQorParms();
        ready = db::CreateMissingDatabases(db::ReportDirectory());
    }

    void LoadParameters(db::Period period) {
        context.SetPeriod(period);
        ready = ready && LoadCriteriaConstants(context) == db::Status::Ok &&
                LoadRunCriteria(context) == db::Status::Ok && LoadTrendWeights(context) == db::Status::Ok;
    }

    void SetConstant(int n, short value) { context.Constants().Values()[static_cast<std::size_t>(n - 1)] = value; }

    // The first value of a query on a database, as text; empty for a null or no row.
    [[nodiscard]] std::string Query(db::ReportFile file, std::string_view sql) {
        context.Databases().CloseAll();
        SQLite::Database database(db::GetReportDbPath(file).string(), SQLite::OPEN_READONLY);
        SQLite::Statement query(database, std::string(sql));
        if (!query.executeStep() || query.getColumn(0).isNull()) return {};
        return query.getColumn(0).getString();
    }

    // How many times `text` stands in the log.
    [[nodiscard]] int LogCount(std::string_view text) const {
        const std::string log = home.Log();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
        return count;
    }

    tickvane::test::TestHome home;
    tickvane::test::MarketBuilder market;
    platform::QuietProgress progress;
    GenerationContext context{progress, platform::Show::No};
    bool ready = false;
};

}  // namespace tickvane::reports::generator::test
