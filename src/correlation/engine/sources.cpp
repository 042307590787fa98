/*
 * Gathers the tickers of a run's sources into vectors, so that they can be used without walking
 * the source again. CollectSource runs a ticker task over one source. ComponentTickers instead
 * walks below a parent symbol: it first settles on one user list that supplies the hierarchy, then
 * opens the master table, and then tests candidates according to the kind of Source B. Hits pass
 * through Visit, which takes the record from the master table and applies the class filter.
 * Errors, skipped symbols and cancellation travel as marks beside the tickers found so far.
 */
#include "correlation/engine/sources.h"

#include <algorithm>
#include <memory>
#include <set>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/token_list.h"

namespace tickvane::correlation {
namespace {

using marketdb::NODEKEEPER;
using marketdb::SymDesc;
using marketdb::TaskKind;
using marketdb::UserList;

constexpr std::size_t kSymbolWidth = 8;
constexpr int kDeepestChain = 64;  // links followed upward before a damaged list is given up on

// Gathers what a task visits.
class Collector : public marketdb::CTictask {
public:
    using CTictask::CTictask;
    // Filled during the task and moved out by CollectSource once the task has ended.
    std::vector<SymDesc> tickers;

protected:
    void ProcessTicker() override { tickers.push_back(CurrentRecord()); }
};

// Null covers an unusable name, a missing file and a list that does not open; callers pass over
// such a list without a message.
std::unique_ptr<UserList> OpenList(std::string_view name) {
    const auto path = marketdb::ListPath(name);
    if (!path || !platform::QOR_Access(*path)) return nullptr;
    auto list = std::make_unique<UserList>(name, platform::OpenMode::Read);
    if (list->isBad()) return nullptr;
    return list;
}

bool HasChildren(UserList& list, std::string_view symbol) {
    NODEKEEPER node;
    return list.FindSymbol(symbol, node) && list.FirstChild(symbol, node);
}

bool Contains(UserList& list, std::string_view symbol) {
    NODEKEEPER node;
    return list.FindSymbol(symbol, node);
}

// One walk below a parent.
class ComponentWalk {
public:
    ComponentWalk(const marketdb::TicTaskStruct& sourceB, std::string_view parent, platform::Progress& progress)
        : sourceB_(sourceB), parent_(parent), progress_(progress) {}

    // Meant for one call per object, since the result is moved out at the end. The order matters:
    // the searches below use parentList_ and master_ without a null check. A parent that no list
    // holds with a child gives an empty result with no error mark.
    SourceTickers Run(std::string_view sourceAListNames) {
        const platform::QuietLibErrors quiet;
        if (!FindParentList(sourceAListNames) || !OpenMaster()) return std::move(result_);
        switch (sourceB_.kind) {
            case TaskKind::Tickers:
                for (const std::string& symbol :
                     marketdb::SplitTokens(platform::qortokcheck(sourceB_.tickers, kSymbolWidth), kSymbolWidth)) {
                    if (Ended()) break;
                    if (IsBelowParent(symbol)) Visit(symbol);
                }
                break;
            case TaskKind::Lists:
                for (const std::string& name : marketdb::SplitTokens(sourceB_.listNames, kSymbolWidth)) {
                    // The first list that fails ends the search, but tickers from the lists before
                    // it stay in the result.
                    if (Ended() || result_.error) break;
                    SearchList(name);
                }
                break;
            case TaskKind::Master:
                progress_.SetLine1("Searching Master List");
                for (const SymDesc& record : master_->AllTickers()) {
                    if (Ended()) break;
                    // The class test needs just the record at hand, so it comes before the lookups
                    // in the list.
                    if (marketdb::ClassMatches(sourceB_, record.type, record.active) &&
                        Contains(*parentList_, record.ticker) && IsBelowParent(record.ticker)) {
                        Visit(record.ticker);
                    }
                }
                break;
        }
        return std::move(result_);
    }

private:
    // Once seen, a cancellation stays set, so the outer loops stop too after an inner one has
    // returned.
    bool Ended() {
        if (!result_.canceled && progress_.Canceled()) result_.canceled = true;
        return result_.canceled;
    }

    void Fail(std::string_view format, std::string_view name = {}) {
        const std::string text = platform::detail::FormatOrAsIs(format, std::string(name));
        platform::LogText(platform::Show::No, text);
        progress_.Message(text);
        result_.error = true;
    }

    bool FindParentList(std::string_view sourceAListNames) {
        std::vector<std::string> names = marketdb::SplitTokens(sourceAListNames, kSymbolWidth);
        // Without names from Source A the lists of the home are tried in name order, and the first
        // match wins.
        if (names.empty()) names = ListNamesInOrder();
        for (const std::string& name : names) {
            if (Ended()) return false;
            auto list = OpenList(name);
            if (list && HasChildren(*list, parent_)) {
                parentList_ = std::move(list);
                return true;
            }
        }
        return false;
    }

    bool OpenMaster() {
        const platform::Path directory = marketdb::MasterTableDirectory();
        // Testing for the file first lets a missing table and one that does not open give
        // different messages.
        if (!platform::QOR_Access(platform::ResolveName(directory, std::string(marketdb::kMasterTableName) + ".vdf"))) {
            Fail(marketdb::kMasterNotFound);
            return false;
        }
        master_ =
            std::make_unique<marketdb::MasterList>(platform::OpenMode::Read, marketdb::kMasterTableName, directory);
        if (master_->isBad()) {
            Fail(marketdb::kMasterNotOpened);
            return false;
        }
        return true;
    }

    // Judged by the symbol's first link only.
    bool IsBelowParent(std::string_view symbol) {
        NODEKEEPER node;
        if (!parentList_->FindSymbol(symbol, node)) return false;
        // Climbs from the symbol towards the top. If X lies under G and G under S, a search for S
        // compares G at step 0 and S at step 1. The step limit ends the climb when links form a
        // circle, and a parent more than 64 links up counts as not found.
        for (int step = 0; step < kDeepestChain && !node.parent.empty(); ++step) {
            if (platform::EqualsIgnoringCase(node.parent, parent_)) return true;
            // A copy, because the node that holds this name is itself handed to the next lookup to
            // be filled.
            const std::string above = node.parent;
            if (!parentList_->FindSymbol(above, node)) return false;
        }
        return false;
    }

    void SearchList(const std::string& name) {
        progress_.SetLine1(platform::detail::FormatOrAsIs("Searching List %s", name));
        const auto path = marketdb::ListPath(name);
        if (!path || !platform::QOR_Access(*path)) {
            Fail(marketdb::kListNotFound, name);
            return;
        }
        UserList list(name, platform::OpenMode::Read);
        if (list.isBad()) {
            Fail(marketdb::kListNotOpened, name);
            return;
        }
        // Starting with the parent itself keeps a link back to it from being followed.
        std::set<std::string> above{platform::ToUpper(parent_)};
        VisitChildren(list, parent_, above);
    }

    void VisitChildren(UserList& list, const std::string& parent, std::set<std::string>& above) {
        // The hierarchy comes from parentList_, while the searched list decides just whether a
        // symbol is a member. A child missing from that list is still descended into, since its
        // own children may be there.
        for (const NODEKEEPER& child : parentList_->Children(parent)) {
            if (Ended()) return;
            const std::string upper = platform::ToUpper(child.symbol);
            if (above.contains(upper)) continue;
            if (Contains(list, child.symbol)) Visit(child.symbol);
            // The set holds the path from the parent down to here, in upper case, and not the
            // symbols seen so far. Erasing after the descent lets a symbol under both G1 and G2 be
            // visited twice, while a circle is still cut.
            above.insert(upper);
            VisitChildren(list, child.symbol, above);
            above.erase(upper);
        }
    }

    void Visit(const std::string& symbol) {
        const auto record = master_->FindTicker(symbol);
        // A symbol without a master record sets the skipped mark; one of the wrong class is
        // dropped with no mark.
        if (!record) {
            platform::LogMessage(platform::Show::No, marketdb::kTickerNotFound, symbol);
            result_.skipped = true;
            return;
        }
        if (!marketdb::ClassMatches(sourceB_, record->type, record->active)) return;
        result_.tickers.push_back(*record);
    }

    // A reference, so the source must outlive the walk.
    const marketdb::TicTaskStruct& sourceB_;
    std::string parent_;
    platform::Progress& progress_;
    std::unique_ptr<UserList> parentList_;
    std::unique_ptr<marketdb::MasterList> master_;
    SourceTickers result_;
};

}  // namespace

SourceTickers CollectSource(const marketdb::TicTaskStruct& source, platform::Progress& progress) {
    marketdb::TicTaskStruct task = source;
    // Set on a copy, so the caller's source keeps its own open mode.
    task.openMode = marketdb::TaskOpen::None;
    Collector collector(task);
    (void)collector.StartTaskWithModelessDlg(progress);
    return {.tickers = std::move(collector.tickers),
            .skipped = collector.Skipped(),
            .error = collector.Error(),
            .canceled = collector.Canceled()};
}

std::vector<std::string> ListNamesInOrder() {
    std::vector<std::string> names = marketdb::AllListNames();
    // Names that differ only in case compare equal, and the stable sort leaves them in the order
    // AllListNames gave.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::ToUpper(a) < platform::ToUpper(b);
    });
    return names;
}

SourceTickers ComponentTickers(const marketdb::TicTaskStruct& sourceB, std::string_view parent,
                               std::string_view sourceAListNames, platform::Progress& progress) {
    return ComponentWalk(sourceB, parent, progress).Run(sourceAListNames);
}

// Opens the lists one after another until one matches, so a symbol without children costs a pass
// through them all.
std::string FindListWithChildren(std::string_view symbol) {
    for (const std::string& name : ListNamesInOrder()) {
        auto list = OpenList(name);
        if (list && HasChildren(*list, symbol)) return name;
    }
    return {};
}

}  // namespace tickvane::correlation
