#include "companions/ticker_manager/engine/group_import.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "marketdb/composites/comp_group.h"
#include "marketdb/lists/list_name.h"
#include "marketdb/lists/list_writer.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "reports/db/criteria_recordsets.h"

namespace tickvane::companions {
namespace {

using marketdb::BusinessDay;
using marketdb::ClassType;
using marketdb::OpenMode;

constexpr std::string_view kTitle = "Making Groups and Sectors";

struct Composite {
    ClassType type = ClassType::Group;
    BusinessDay first = marketdb::kNoDate;  // the earliest first date of its stocks
    bool exists = false;
    // A price file of the composite that the master table does not list yet: it gets its record, not a new file.
    std::optional<marketdb::SymDesc> unlisted;
};

// What the checks found: the composites by symbol, and the links of the list in file order.
struct Plan {
    std::map<std::string, Composite> composites;
    std::vector<marketdb::ListLink> links;
};

std::string ClassText(ClassType type) {
    return std::string(marketdb::ClassName(type));
}

void Widen(Composite& composite, BusinessDay first) {
    if (first == marketdb::kNoDate) return;
    if (composite.first == marketdb::kNoDate || first < composite.first) composite.first = first;
}

Plan Check(const GroupFile& file, marketdb::MasterList& master, std::vector<GroupFileError>& errors) {
    Plan plan;
    std::map<std::string, std::pair<std::string, int>> sectorOfGroup;  // group: sector, line
    std::set<std::pair<std::string, std::string>> linked;
    const auto link = [&](const std::string& parent, const std::string& child) {
        if (linked.emplace(parent, child).second) plan.links.push_back({parent, child});
    };
    const auto composite = [&](const GroupFileLine& line, const std::string& symbol, ClassType type) -> Composite* {
        auto [entry, added] = plan.composites.try_emplace(symbol, Composite{type});
        if (!added) {
            if (entry->second.type == type) return &entry->second;
            errors.push_back({line.number, fmt::format("{} is a {} in another line", symbol,
                                                       platform::ToLower(ClassText(entry->second.type)))});
            return nullptr;
        }
        auto record = master.FindTicker(symbol);
        const bool listed = record.has_value();
        if (!listed) record = marketdb::FindTickerFile(symbol);
        if (record) {
            if (record->type != type) {
                errors.push_back({line.number, fmt::format("{} is of class {}, not {}", symbol, ClassText(record->type),
                                                           ClassText(type))});
                return nullptr;
            }
            entry->second.exists = listed;
            if (!listed) entry->second.unlisted = std::move(record);
        }
        return &entry->second;
    };

    for (const GroupFileLine& line : file.lines) {
        Composite* sector = composite(line, line.sector, ClassType::Sector);
        Composite* group = composite(line, line.group, ClassType::Group);
        const auto record = master.FindTicker(line.symbol);
        bool good = sector != nullptr && group != nullptr;
        if (!record) {
            errors.push_back(
                {line.number, fmt::format("{} is not in the master table: import its prices first", line.symbol)});
            good = false;
        } else if (marketdb::IsGroupClass(record->type) || plan.composites.contains(line.symbol)) {
            errors.push_back({line.number, fmt::format("{} is a composite, not a stock", line.symbol)});
            good = false;
        }
        const auto [placed, added] = sectorOfGroup.try_emplace(line.group, line.sector, line.number);
        if (!added && placed->second.first != line.sector) {
            errors.push_back({line.number, fmt::format("the group {} is in the sector {} already (line {})", line.group,
                                                       placed->second.first, placed->second.second)});
            good = false;
        }
        if (!good) continue;
        Widen(*group, record->firstDate);
        Widen(*sector, record->firstDate);
        link(file.listName, line.sector);
        link(line.sector, line.group);
        link(line.group, line.symbol);
    }
    return plan;
}

// Makes a composite ticker that starts with its earliest stock.
bool MakeComposite(const std::string& symbol, const Composite& composite) {
    marketdb::Ticker ticker(symbol, OpenMode::Create, composite.type);
    if (ticker.isBad()) return false;
    if (composite.first != marketdb::kNoDate && !ticker.SetFirstDate(composite.first)) return false;
    ticker.SetDescription(fmt::format("{} {}", ClassText(composite.type), symbol));
    ticker.SetActive(true);
    return ticker.Close();
}

// Lists a composite whose price file was there already.
bool ListComposite(const marketdb::SymDesc& record) {
    marketdb::MasterList master(OpenMode::ReadWrite);
    return !master.isBad() && master.AddTicker(record);
}

// What this import made of a composite, so that a failure can take it back.
struct Made {
    std::string symbol;
    ClassType type = ClassType::Group;
    bool file = false;  // its price file; otherwise only its master record
};

// Takes back a composite made by this import: its master record, and its price file when the import made that.
void RemoveComposite(const Made& made) {
    {
        marketdb::MasterList master(OpenMode::ReadWrite);
        if (!master.isBad()) (void)master.DeleteTicker(made.symbol);
    }
    if (made.file) (void)platform::QOR_Delete(marketdb::TickerFileName(made.type, made.symbol));
}

// The group list of both periods of the next generation, where none is chosen.
bool ChooseGroupList(const std::string& name, bool& chose) {
    reports::db::CNewGlobalSet criteria;
    for (const auto period : {reports::db::Period::Daily, reports::db::Period::Weekly}) {
        reports::db::GlobalCriteria row;
        if (criteria.LoadRow(platform::Show::No, period, row) != reports::db::Status::Ok) return false;
        if (!row.groupList.empty()) continue;
        row.groupList = name;
        if (criteria.SaveRow(platform::Show::No, period, row) != reports::db::Status::Ok) return false;
        chose = true;
    }
    return true;
}

// Checks the lines that read well against the master table and the lists too, so that one pass names every bad line.
// The errors end in line order; the plan is there only when the master table could be read.
std::optional<Plan> CheckImport(const GroupFile& file, std::vector<GroupFileError>& errors) {
    Plan plan;
    {
        marketdb::MasterList master(OpenMode::Read);
        if (master.isBad()) {
            errors.push_back({0, "the master table cannot be read: rebuild it first"});
            return std::nullopt;
        }
        plan = Check(file, master, errors);
    }
    // An earlier group list of that name is replaced; a list of tickers that merely shares the name is not.
    if (!file.listName.empty() && marketdb::ListExists(file.listName) && !marketdb::IsAGSList(file.listName)) {
        errors.push_back({0, fmt::format("the list {} exists and holds no groups or sectors: name the group "
                                         "list in the first line, as list,NAME",
                                         file.listName)});
    }
    std::stable_sort(errors.begin(), errors.end(),
                     [](const GroupFileError& a, const GroupFileError& b) { return a.line < b.line; });
    return plan;
}

// Makes, or lists, each composite of the plan that is missing, and records in `made` what it did; `created` names
// the composites made whole. Gives the failure, empty when all were made.
std::string MakeComposites(const Plan& plan, std::vector<Made>& made, std::vector<std::string>& created,
                           platform::Progress& progress) {
    for (const auto& [symbol, composite] : plan.composites) {
        if (composite.exists) continue;
        progress.SetLine2(symbol);
        if (composite.unlisted) {
            if (!ListComposite(*composite.unlisted))
                return fmt::format("the {} {} could not be added to the master table", ClassText(composite.type),
                                   symbol);
            made.push_back({symbol, composite.type, false});
            continue;
        }
        // A file that is there already is never taken back: only what this import wrote is.
        const bool fileThere = platform::QOR_Access(marketdb::TickerFileName(composite.type, symbol));
        if (!MakeComposite(symbol, composite)) {
            made.push_back({symbol, composite.type, !fileThere});
            return fmt::format("the {} {} could not be made", ClassText(composite.type), symbol);
        }
        made.push_back({symbol, composite.type, true});
        created.push_back(symbol);
    }
    return {};
}

// Once the list and its tickers are whole: what fails now is said, and undoes nothing.
void ChooseAndCompute(const GroupFile& file, const Plan& plan, GroupImport& result, platform::Progress& progress) {
    if (!ChooseGroupList(file.listName, result.choseGroupList)) {
        result.failure = "the report criteria could not be read or saved, so no group list was chosen";
    }
    progress.SetLine1("Computing the composites");
    progress.SetLine2("");
    marketdb::CompGroup composites(&progress, marketdb::CompMode::All);
    result.computed = composites.ComputeAList(file.listName);
    if (!result.computed && result.failure.empty())
        result.failure = "the composites could not be computed; see the log";
    platform::LogMessage(platform::Show::No, "Groups: the list %s holds %d sectors and groups; %d were made.",
                         file.listName, static_cast<int>(plan.composites.size()),
                         static_cast<int>(result.createdComposites.size()));
    if (!result.failure.empty()) platform::LogMessage(platform::Show::No, "Groups: %s.", result.failure);
}

}  // namespace

GroupImport ImportGroups(const GroupFile& file, platform::Progress& progress) {
    const platform::QuietLibErrors quiet;
    GroupImport result;
    result.listName = file.listName;
    result.errors = file.errors;
    progress.SetTitle(kTitle);
    progress.SetLine1("Checking the file");
    const std::optional<Plan> plan = CheckImport(file, result.errors);
    if (!plan || !result.errors.empty()) return result;

    progress.SetLine1("Making the group and sector tickers");
    std::vector<Made> made;
    std::string failure = MakeComposites(*plan, made, result.createdComposites, progress);
    if (failure.empty()) {
        progress.SetLine1(fmt::format("Writing the list {}", file.listName));
        if (!marketdb::WriteUserList(file.listName, plan->links))
            failure = fmt::format("the list {} could not be written", file.listName);
    }
    if (!failure.empty()) {
        for (const Made& composite : made) RemoveComposite(composite);
        result.createdComposites.clear();
        result.failure = std::move(failure);
        platform::LogMessage(platform::Show::No, "Groups: %s; nothing was changed.", result.failure);
        return result;
    }
    platform::PostQORMessage(platform::QORMSG_LISTCHANGED, file.listName);
    ChooseAndCompute(file, *plan, result, progress);
    return result;
}

GroupImport ImportGroupFile(const platform::Path& path, platform::Progress& progress) {
    const platform::WholeFile text = platform::ReadExistingFile(path);
    if (text.outcome != platform::ReadOutcome::Read) {
        GroupImport result;
        result.errors.push_back({0, fmt::format("{} cannot be read", path.string())});
        return result;
    }
    return ImportGroups(ParseGroupFile(text.contents, path.filename().string()), progress);
}

}  // namespace tickvane::companions
