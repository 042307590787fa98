/*
 * Recomputes composite tickers by walking the lists that say which symbols belong to which group.
 * CompGroup only forwards to a ListProcessor, which opens one list at a time, finds the symbol in
 * it and computes the groups below it, at it or above it, as the flags ask. Groups below come
 * first, because a group is built from its members. Errors and a cancel are kept for the life of
 * the object, so the error count adds up over calls and a canceled object goes on returning false.
 */
#include "marketdb/composites/comp_group.h"

#include <set>

#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/holidays.h"
#include "marketdb/composites/group_series.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

constexpr std::string_view kGroupEmpty = "Group %s is empty and was deactivated";
constexpr std::string_view kListError = "Error opening List %s ";
constexpr std::string_view kMasterError = "Error opening Master List.";
// Lists nest no deeper than this unless they are damaged.
constexpr int kDeepestList = 64;

}  // namespace

BusinessDay LastTradingDay() {
    BusinessDay day = ctbday(GetRealDosDate());
    // Goes back at most 30 business days, so a calendar full of holidays cannot hold it up; the
    // day reached then is returned even if it is a holiday.
    for (int step = 0; step < 30 && isBdayHoliday(day); ++step) --day;
    return day;
}

// The work of a CompGroup: the lists, the master table and the progress shown.
class ListProcessor {
public:
    // Without a progress of the caller's, progress_ refers to the member quiet_, so the object
    // must stay where it was built. A master list that fails to open counts as one error here, and
    // ProcessList then refuses each list.
    ListProcessor(platform::Progress* progress, CompMode mode, BusinessDay from, BusinessDay to)
        : progress_(progress != nullptr ? *progress : quiet_), mode_(mode), from_(from), to_(to) {
        if (master_.isBad()) {
            platform::LogMessage(platform::Show::No, kMasterError);
            ++errors_;
        }
    }

    [[nodiscard]] int Errors() const { return errors_; }

    bool AllLists() {
        for (const std::string& name : AllListNames()) {
            // The list's name also serves as the symbol to start from, so the walk covers what
            // lies under the entry of that name.
            if (!ProcessList(name, name, comp_flags::kItself | comp_flags::kBelow)) return false;
        }
        return true;
    }

    bool OneList(std::string_view name) {
        std::string base(name);
        if (platform::EndsWithIgnoringCase(base, kListExtension)) base.resize(base.size() - kListExtension.size());
        return ProcessList(base, base, comp_flags::kItself | comp_flags::kBelow);
    }

    bool Symbol(std::string_view symbol, int flags) {
        // The symbol may stand in several lists. One that does not hold it counts as done, while
        // the first failure or cancel ends the walk.
        for (const std::string& name : AllListNames()) {
            if (!ProcessList(name, symbol, flags)) return false;
        }
        return true;
    }

private:
    bool ProcessList(const std::string& name, std::string_view symbol, int flags) {
        if (master_.isBad()) return false;
        progress_.SetTitle(name);
        for (int line = 1; line <= 3; ++line) progress_.SetLine(line, "");
        platform::QuietLibErrors quiet;
        // Opened for writing because Below sets the active flags of its entries.
        UserList list(name, OpenMode::ReadWrite);
        if (list.isBad()) {
            platform::LogMessage(platform::Show::No, kListError, name);
            ++errors_;
            return false;
        }
        // The helpers reach the list through this pointer, which is valid only until this method
        // returns and is cleared below.
        list_ = &list;
        NODEKEEPER node;
        bool ok = true;
        if (list.FindSymbol(symbol, node)) {
            // The order matters: members have to be up to date before the symbol itself, and the
            // symbol before the groups that hold it.
            if ((flags & comp_flags::kBelow) != 0) ok = Below(symbol, 0);
            if (ok && (flags & comp_flags::kItself) != 0) ok = Itself(symbol);
            if (ok && (flags & comp_flags::kAbove) != 0) ok = Above(symbol);
        }
        list_ = nullptr;
        return ok && !canceled_;
    }

    bool Below(std::string_view symbol, int depth) {
        if (CancelConfirmed()) return false;
        // This is the only stop for a list whose entries contain each other. The branch is dropped
        // without an error.
        if (depth > kDeepestList) return true;
        for (const NODEKEEPER& child : list_->Children(symbol)) {
            // Descends before the child is computed, so that nested groups are finished from the
            // bottom up. A group that stands under two parents is computed each time it is met.
            if (!Below(child.symbol, depth + 1)) return false;
            const auto record = master_.FindTicker(child.symbol);
            if (!record) {
                progress_.SetLine2(child.symbol);
                (void)list_->SetActive(child.symbol, false);
            } else if (IsGroupClass(record->type)) {
                if (!ComputeGroup(*record)) return false;
            } else {
                (void)list_->SetActive(child.symbol, record->active);
            }
        }
        return true;
    }

    bool Itself(std::string_view symbol) {
        const auto record = master_.FindTicker(symbol);
        // A symbol that is unknown or no group has nothing to compute, which counts as success.
        return !record || !IsGroupClass(record->type) || ComputeGroup(*record);
    }

    bool Above(std::string_view symbol) {
        std::vector<std::string> pending{std::string(symbol)};
        // Holds names in upper case, so that spellings differing only in case count once. The
        // starting symbol is in it too, so a loop in the list does not lead back to it.
        std::set<std::string> seen{platform::ToUpper(symbol)};
        // Uses an index because pending grows inside the loop. If X is in groups A and B, and both
        // are in M, the order is A, B, M, with M computed once.
        for (std::size_t next = 0; next < pending.size(); ++next) {
            NODEKEEPER link;
            std::vector<std::string> parents;
            for (bool more = list_->FindSymbol(pending[next], link); more; more = list_->FindNextSymbol(link)) {
                if (!link.parent.empty() && seen.insert(platform::ToUpper(link.parent)).second)
                    parents.push_back(link.parent);
            }
            // The parents are gathered first, so the search through list_ has ended before
            // ComputeGroup hands the same list to GroupSeries.
            for (const std::string& parent : parents) {
                const auto record = master_.FindTicker(parent);
                if (record && IsGroupClass(record->type) && !ComputeGroup(*record)) return false;
                // Added even if it is no group, so that groups further up are still found.
                pending.push_back(parent);
            }
        }
        return true;
    }

    bool ComputeGroup(const SymDesc& record) {
        progress_.SetLine1(record.ticker);
        progress_.SetLine2("");
        GroupSeries series(record, *list_, master_, progress_);
        const GroupSeries::Outcome outcome = series.Compute(mode_, from_, to_);
        // Errors in a series are counted but do not stop the walk. A result of true therefore does
        // not mean that all went well, and callers must also look at GetErrorCount.
        errors_ += series.Errors();
        if (outcome == GroupSeries::Outcome::Canceled) canceled_ = true;
        if (outcome == GroupSeries::Outcome::Empty)
            platform::LogMessage(platform::Show::No, kGroupEmpty, record.ticker);
        return !canceled_;
    }

    bool CancelConfirmed() {
        // Once confirmed, a cancel is not asked about again.
        if (!canceled_) canceled_ = CancelConfirmedBy(progress_);
        return canceled_;
    }

    platform::QuietProgress quiet_;
    platform::Progress& progress_;
    CompMode mode_;
    BusinessDay from_;
    BusinessDay to_;
    MasterList master_{OpenMode::Read};
    UserList* list_ = nullptr;
    int errors_ = 0;
    bool canceled_ = false;
};

CompGroup::CompGroup(platform::Progress* progress, CompMode mode, BusinessDay from, BusinessDay to)
    : processor_(std::make_unique<ListProcessor>(progress, mode, from, to)) {}

// Defined here, where ListProcessor is complete, as the unique_ptr needs that to delete it.
CompGroup::~CompGroup() = default;

bool CompGroup::ComputeAllLists() {
    return processor_->AllLists();
}

bool CompGroup::ComputeAList(std::string_view listName) {
    return processor_->OneList(listName);
}

bool CompGroup::ComputeSymbol(std::string_view symbol, int flags) {
    return processor_->Symbol(symbol, flags);
}

int CompGroup::GetErrorCount() const {
    return processor_->Errors();
}

}  // namespace tickvane::marketdb
