/*
 * Offers the eligible tickers of the master list, or of one user list, to a visitor until it
 * returns false. ScanTickers picks the source. A user list is walked from its top symbol down by
 * ListWalk, which looks each symbol up in the master list, so both ways judge the same records by
 * the same Eligibility.
 */
#include "reports/generator/engine/ticker_scan.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "platform/text.h"

namespace tickvane::reports::generator {

namespace {

constexpr std::string_view kNoMasterMessage = "The Master List is damaged or not found.  Rebuild it.";
constexpr std::string_view kNoListMessage = "The %s user list cannot be found.  Create it.";

// Weekly data is current when it reaches the Monday of the report week.
constexpr int kWeeklyDataLag = 4;

std::unique_ptr<marketdb::MasterList> OpenMaster(platform::Show show) {
    auto master = std::make_unique<marketdb::MasterList>(platform::OpenMode::Read);
    if (master->isBad()) {
        platform::LogMessage(show, kNoMasterMessage);
        return nullptr;
    }
    return master;
}

// A walk over one list: members are judged each on their own, and each symbol is offered once.
class ListWalk {
public:
    // Only references are kept, so the lists, the eligibility and the visitor must outlive the
    // walk.
    ListWalk(marketdb::UserList& list, marketdb::MasterList& master, const Eligibility& eligibility,
             const VisitTicker& visit)
        : list_(list), master_(master), eligibility_(eligibility), visit_(visit) {}

    // False once the visitor has ended the scan.
    bool Walk(const std::string& parent) {
        // Goes depth first. A symbol with children counts as a parent: its children are walked and
        // it is not offered itself. A false from any depth ends every level above it.
        for (const auto& child : list_.Children(parent)) {
            marketdb::NODEKEEPER first;
            const bool hasMembers = list_.FirstChild(child.symbol, first);
            if (hasMembers ? !Walk(child.symbol) : !Offer(child.symbol)) return false;
        }
        return true;
    }

private:
    bool Offer(const std::string& symbol) {
        // Symbols are compared in upper case, so "ibm" after "IBM" is a duplicate. It is marked
        // before the lookup, so one that is not admitted is not judged again either.
        if (!seen_.insert(platform::ToUpper(symbol)).second) {
            platform::LogMessage(platform::Show::No, kDuplicateSymbolMessage, symbol);
            return true;
        }
        const auto record = master_.FindTicker(symbol);
        // True here means go on: a symbol that is unknown or not eligible is passed over without
        // ending the scan.
        if (!record || !eligibility_.Admits(*record)) return true;
        return visit_(*record);
    }

    marketdb::UserList& list_;
    marketdb::MasterList& master_;
    const Eligibility& eligibility_;
    const VisitTicker& visit_;
    std::set<std::string> seen_;
};

}  // namespace

bool Eligibility::Admits(const marketdb::SymDesc& record) const {
    if (!record.active || record.firstDate > reportDay) return false;
    // With a Friday report, weekly data from that week's Monday passes and data from the Friday
    // before does not. A daily report needs data of the report day itself.
    if (record.lastData < (weekly ? reportDay - kWeeklyDataLag : reportDay)) return false;
    return std::find(classes.begin(), classes.end(), record.type) != classes.end();
}

ScanEnd ScanMasterList(platform::Show show, const Eligibility& eligibility, const VisitTicker& visit) {
    auto master = OpenMaster(show);
    if (!master) return ScanEnd::NoMaster;
    const std::vector<marketdb::SymDesc> records = master->AllTickers();
    // Checked again because damage may show only when the records are read; no ticker is visited
    // from such a list.
    if (master->isBad()) {
        platform::LogMessage(show, kNoMasterMessage);
        return ScanEnd::NoMaster;
    }
    for (const auto& record : records) {
        if (eligibility.Admits(record) && !visit(record)) break;
    }
    return ScanEnd::Completed;
}

ScanEnd ScanUserList(platform::Show show, std::string_view listName, const Eligibility& eligibility,
                     const VisitTicker& visit) {
    auto master = OpenMaster(show);
    if (!master) return ScanEnd::NoMaster;
    marketdb::UserList list(listName, platform::OpenMode::Read);
    marketdb::NODEKEEPER top;
    // A list that opens but has no top symbol is reported like a missing one, as there is nothing
    // to walk from.
    if (list.isBad() || !list.TopSymbol(top)) {
        platform::LogMessage(show, kNoListMessage, std::string(listName));
        return ScanEnd::NoList;
    }
    // The result is dropped on purpose: a scan the visitor ended early also counts as completed,
    // as in ScanMasterList.
    ListWalk(list, *master, eligibility, visit).Walk(top.symbol);
    return ScanEnd::Completed;
}

ScanEnd ScanTickers(platform::Show show, std::string_view listName, const Eligibility& eligibility,
                    const VisitTicker& visit) {
    if (listName.empty() || listName == kAllTickers) return ScanMasterList(show, eligibility, visit);
    return ScanUserList(show, listName, eligibility, visit);
}

}  // namespace tickvane::reports::generator
