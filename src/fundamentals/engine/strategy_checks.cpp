/*
 * Tells whether the settings and tables allow fundamentals to be downloaded, a strategy to be
 * reranked or a list to be deleted, mostly with the text the user is to see when they do not. The
 * checks share no state: each reads the settings or opens its tables anew, read only. Those on
 * ranking join the selected fields of the settings with the criteria table by field number and
 * source letter. The service check and the field set lookup also write a default into an empty
 * entry, so they need a writable ini file.
 */
#include "fundamentals/engine/strategy_checks.h"

#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/master_list.h"
#include "platform/home.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::fundamentals {
namespace {

constexpr std::string_view kDefaultServices = "ZU32;TSCAN32;IDC32";
constexpr std::string_view kDefaultFieldSet = "MARKETGUIDE";

}  // namespace

// Notice and refusal are independent: an empty service becomes DD and still goes through the
// search below. With the default list ZU32;TSCAN32;IDC32 it is not found there, so both texts are
// set.
ServiceCheck CheckFundamentalService(platform::IniFile& settings) {
    const platform::IniFile communications(platform::GetProjectPath() / "qorcom.ini");
    ServiceCheck check;
    check.id = communications.GetString("config", "service");
    if (check.id.empty()) {
        check.notice = "You have not entered a data service for communications!  Defaulting to Dial/Data.";
        check.id = "DD";
        check.name = "Dial/Data";
    } else {
        check.name = communications.GetString("services", check.id, "Unknown Data Service");
    }
    std::string services = settings.GetString("AvailServices", "services");
    // The local copy takes the default too, so the search works even when the write fails.
    if (services.empty()) {
        services = kDefaultServices;
        (void)settings.Set("AvailServices", "services", services);
    }
    for (const std::string_view entry : platform::Split(services, ';')) {
        // Whole entries are compared, case included: IDC does not match IDC32.
        if (entry == check.id) return check;
    }
    check.refusal = "You unable to download fundamental information for your current data service - " + check.name +
                    ".  Change your data service in communication setup to download fundamentals!";
    return check;
}

bool HasRankCriterion(const platform::IniFile& settings, char source, bool anyWeight) {
    if (!FundamentalFilesExist(kFundCritName)) return false;
    CritData criteria(platform::OpenMode::Read);
    if (criteria.isBad()) return false;
    for (const std::int16_t field : ReadSelectedFields(settings).fields) {
        const auto found = criteria.FindCritera(field, source);
        // One matching field settles it; a ranked field of weight 0 counts only with anyWeight.
        if (found && found->ranked && (anyWeight || found->weight > 0)) return true;
    }
    return false;
}

std::optional<std::string> CheckRerank(const platform::IniFile& settings) {
    if (!FundamentalFilesExist(kFundDataName)) {
        return "You do not have any fundamental data.  You must download or import fundamental data before you can "
               "Rerank fundamental fields.";
    }
    const SelectedFields selected = ReadSelectedFields(settings);
    bool ranked = false;
    if (FundamentalFilesExist(kFundCritName)) {
        CritData criteria(platform::OpenMode::Read);
        for (const std::int16_t field : selected.fields) {
            // A table that did not open gives no criterion for any field, which leaves ranked
            // false.
            const auto found = criteria.isBad() ? std::nullopt : criteria.FindCritera(field, selected.Source());
            if (!found || !found->ranked) continue;
            ranked = true;
            // The first such field ends the check. For another source letter, a rank by scan file
            // counts like any other rank.
            if (selected.Source() == 'P' && found->rankSource == RankSource::ScanFile) {
                return "You have a field which is ranked by Scan File. Use the Process Scan File function to Rerank "
                       "your fundamental fields.";
            }
        }
    }
    if (!ranked) {
        return "None of your Selected Fundamental Fields are ranked!  You have no need to use this function.  Press "
               "F1 for help.";
    }
    return std::nullopt;
}

bool CanDeleteList(std::string_view list) {
    marketdb::MasterList master(platform::OpenMode::Read);
    if (master.isBad()) return true;
    for (const marketdb::SymDesc& record : master.AllTickers()) {
        if (record.type != marketdb::ClassType::Market) continue;
        const auto ticker = marketdb::GetTicker(record, platform::OpenMode::Read);
        const auto* market = dynamic_cast<const marketdb::Market*>(ticker.get());
        // The cast gives null for a missing ticker as well as for one that is no Market, and both
        // are passed over.
        if (market == nullptr || !platform::EqualsIgnoringCase(market->GetDataName(), list)) continue;
        platform::LogMessage(platform::Show::No, "Fundamentals: Unable to delete List %s", std::string(list));
        platform::LogMessage(platform::Show::No, "Fundamentals: List %s is associated with market %s",
                             std::string(list), record.ticker);
        return false;
    }
    return true;
}

std::string GetFieldSetName(platform::IniFile& settings, std::string_view service) {
    std::string name = settings.GetString(service, "Fields");
    if (name.empty()) {
        name = kDefaultFieldSet;
        (void)settings.Set(service, "Fields", name);
    }
    return name;
}

}  // namespace tickvane::fundamentals
