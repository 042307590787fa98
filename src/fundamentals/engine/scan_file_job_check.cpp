/*
 * Checks a scan-file job against the disk, the settings, the lists and the master table before it
 * runs, and changes none of them. CheckScanFileJob goes from the file to the tasks to the report
 * list and returns at the first refusal, so later checks may rely on earlier ones.
 */
#include "fundamentals/engine/scan_file_job_check.h"

#include <filesystem>
#include <system_error>

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"

namespace tickvane::fundamentals {
namespace {

// A criteria table that is missing or cannot be opened counts as no ranked field, which refuses
// the ranking.
bool SomeFieldIsRanked() {
    if (!FundamentalFilesExist(kFundCritName)) return false;
    CritData criteria(platform::OpenMode::Read);
    if (criteria.isBad()) return false;
    const SelectedFields selected = ReadSelectedFields(platform::IniFile(SettingsPath()));
    for (std::int16_t field : selected.fields) {
        const auto found = criteria.FindCritera(field, 'P');
        if (found && found->ranked) return true;
    }
    return false;
}

bool IsATicker(std::string_view name) {
    marketdb::MasterList master(platform::OpenMode::Read);
    // A master table that cannot be read gives false, so the name is then not refused as a ticker.
    return !master.isBad() && master.FindTicker(name).has_value();
}

}  // namespace

std::optional<ScanFileJobRefusal> CheckScanFileJob(const ScanFileJob& job) {
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined is reported as not found,
    // as is a directory.
    if (!std::filesystem::is_regular_file(job.file, error)) {
        return ScanFileJobRefusal{fmt::format("Scan File:\n{}\nnot found!", job.file.string()), ScanFileJobField::File};
    }
    if (job.rank && !SomeFieldIsRanked()) {
        return ScanFileJobRefusal{
            "You will be unable to rank your data because none of your fields have rank  "
            "criterea!  Run the Select Fundamental Fields function under the main menu.",
            ScanFileJobField::Rank};
    }
    // The report list is itself a task, so the other three are required only without it.
    if (!job.createReportList) {
        if (!job.import && !job.rank && !job.addTickers) {
            return ScanFileJobRefusal{"You must choose a task!", ScanFileJobField::Tasks};
        }
        return std::nullopt;
    }
    const std::string& name = job.reportList;
    if (name.empty()) return ScanFileJobRefusal{"No Report List entered!", ScanFileJobField::ReportList};
    if (marketdb::CheckListName(name) != marketdb::ListNameCheck::Usable) {
        return ScanFileJobRefusal{fmt::format("{} cannot be a list name: use up to 8 letters, digits or dashes.", name),
                                  ScanFileJobField::ReportList};
    }
    // Only a new name is held against the tickers; an existing list is judged by its kind below.
    if (!marketdb::ListExists(name) && IsATicker(name)) {
        return ScanFileJobRefusal{
            fmt::format("{} is a symbol in your Master Ticker List.  Choose another Report List name.", name),
            ScanFileJobField::ReportList};
    }
    if (marketdb::ListExists(name) && !marketdb::ListIsATaggedList(name)) {
        return ScanFileJobRefusal{
            fmt::format("{} is a Group/Sector List.  Choose another List name. Press F1 for help.", name),
            ScanFileJobField::ReportList};
    }
    // The run writes a rating-order list only after its ranking step, so without `rank` no list
    // would be made.
    if (job.order == ReportListOrder::Rating && !job.rank) {
        return ScanFileJobRefusal{
            "A Report List in Overall Fundamental Rating order needs the ratings: choose Rank "
            "Fundamental Information too, or another order.",
            ScanFileJobField::Order};
    }
    return std::nullopt;
}

}  // namespace tickvane::fundamentals
