/*
 * Walks a choice of tickers and runs ProcessTicker for those that pass. Run picks the source by
 * the task's kind: typed symbols and list members go through VisitSymbols, which looks them up in
 * the master table, while the master walk already holds the records. Both paths lead to
 * OpenTicker, which makes a record current, opens its ticker if asked, runs the step and closes
 * it. Errors and cancels are held in two flags, which Ended reads between steps and from which Run
 * takes its result.
 */
#include "marketdb/tasks/tic_task.h"

#include <climits>

#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/master_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/text.h"

namespace tickvane::marketdb {
namespace {

constexpr std::string_view kSearchingMaster = "Searching Master List";
constexpr std::string_view kSearchingList = "Searching List %s";
constexpr std::string_view kSearchingTickers = "Searching Tickers";

// The bit of each class in a task's mask; classes without one never pass.
std::uint32_t BitOf(ClassType type) {
    // With no default label, a compiler can warn when a new ClassType has no case here; a stored
    // value outside the enum falls out of the switch and gets 0.
    switch (type) {
        case ClassType::Stock:
            return type_bits::kStocks;
        case ClassType::Warrant:
            return type_bits::kWarrants;
        case ClassType::Group:
            return type_bits::kGroups;
        case ClassType::Sector:
            return type_bits::kSectors;
        case ClassType::Index:
            return type_bits::kIndexes;
        case ClassType::MutualFund:
            return type_bits::kMutualFunds;
        case ClassType::Futures:
            return type_bits::kFutures;
        case ClassType::Market:
            return type_bits::kMarkets;
        case ClassType::MFundGroup:
            return type_bits::kMutualFundGroups;
        case ClassType::PortFGroup:
            return type_bits::kPortfolioGroups;
        case ClassType::Undefined:
            break;
    }
    return 0;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

void InitialzeTaskStructure(TicTaskStruct& task) {
    task = TicTaskStruct{};
}

bool ClassMatches(const TicTaskStruct& task, ClassType type, bool active) {
    // Applies to typed tickers too, so it stands before the test that lets them pass whatever
    // their class.
    if (task.activeOnly && !active) return false;
    if (task.kind == TaskKind::Tickers) return true;
    // With kStocks | kIndexes the mask is 3: an Index (bit 2) passes and a Market (bit 4) does
    // not. A mask of 0 passes no class.
    return (task.typeMask & BitOf(type)) != 0;
}

int DetermineMaxLevel(const TicTaskStruct& /*task*/) {
    return INT_MAX;
}

bool GetToken(std::string& out, std::string_view text, std::size_t& position, std::size_t width) {
    while (position < text.size()) {
        const auto end = std::min(text.find(';', position), text.size());
        const std::string_view token = Trimmed(text.substr(position, end - position));
        // Steps over the ';' but never beyond the end, so substr stays in range. For "a; ;bc" the
        // calls give "a" (position 2), then "bc" (position 6, the blank token being passed over),
        // then false.
        position = end < text.size() ? end + 1 : end;
        if (token.empty()) continue;
        out = std::string(token.substr(0, std::min(width, token.size())));
        return true;
    }
    return false;
}

std::vector<std::string> SplitTokens(std::string_view text, std::size_t width) {
    std::vector<std::string> tokens;
    std::size_t position = 0;
    // The moved-from token is harmless, as GetToken assigns it afresh before it is used again.
    for (std::string token; GetToken(token, text, position, width);) tokens.push_back(std::move(token));
    return tokens;
}

CTictask::CTictask(TicTaskStruct task) : task_(std::move(task)) {}

// Defined here because the header only declares MasterList, and destroying master_ needs the
// complete type.
CTictask::~CTictask() = default;

bool CTictask::StartTask(platform::Progress& progress) {
    progress.SetTitle(task_.title.substr(0, std::min(task_.title.size(), kTaskTitleLength)));
    const bool whole = Run(progress);
    for (int line = 1; line <= 4; ++line) progress.SetLine(line, "");
    return whole;
}

bool CTictask::StartTaskWithModelessDlg(platform::Progress& progress) {
    return Run(progress);
}

// The flags and the visited symbols are not cleared here, so a second run of the same object would
// keep the first one's error or cancel and pass over its tickers.
bool CTictask::Run(platform::Progress& progress) {
    progress_ = &progress;
    // What goes wrong is logged and shown by the walk; the library's own boxes stay off meanwhile.
    const platform::QuietLibErrors quiet;
    switch (task_.kind) {
        case TaskKind::Tickers:
            (void)DoUserListofTickers();
            break;
        case TaskKind::Lists:
            (void)DoListOfUserListsOfTickers();
            break;
        case TaskKind::Master:
            (void)DoMasterList();
            break;
    }
    CloseMasterList();
    // The walks' own results are dropped above: an override that returns false without marking an
    // error or a cancel ends the walk, yet the run counts as whole.
    return !error_ && !canceled_;
}

bool CTictask::Ended() {
    // A cancel is latched: once seen, it holds for the rest of the task whatever the progress box
    // says later.
    if (!canceled_ && progress_->Canceled()) canceled_ = true;
    return error_ || canceled_;
}

void CTictask::Fail(std::string_view message, std::string_view name) {
    const std::string text = name.empty() ? std::string(message) : platform::detail::FormatOrAsIs(message, name);
    platform::LogText(platform::Show::No, text);
    progress_->Message(text);
    error_ = true;
}

bool CTictask::OpenMasterList() {
    if (master_) return true;
    const platform::Path directory = MasterTableDirectory();
    const platform::Path data = directory / (std::string(kMasterTableName) + ".vdf");
    // Tested before opening so that a missing table and an unreadable one get different messages.
    if (!platform::QOR_Access(platform::ResolveName(directory, data.filename().string()))) {
        Fail(kMasterNotFound);
        return false;
    }
    auto master = std::make_unique<MasterList>(OpenMode::Read, kMasterTableName, directory);
    if (master->isBad()) {
        Fail(kMasterNotOpened);
        return false;
    }
    // Stored only once it has opened well, so a non-null master_ can be reused by the early return
    // above.
    master_ = std::move(master);
    return true;
}

void CTictask::CloseMasterList() {
    master_.reset();
}

// Returns nothing in two cases: the table could not be opened, which sets error_, or the symbol
// has no record, which only marks a skip. Callers must look at error_ to tell them apart.
std::optional<SymDesc> CTictask::FindInMaster(std::string_view symbol) {
    if (!OpenMasterList()) return std::nullopt;
    if (auto record = master_->FindTicker(symbol)) return record;
    if (missingSymbols_.insert(platform::ToUpper(symbol)).second) {
        platform::LogMessage(platform::Show::No, kTickerNotFound, std::string(symbol));
    }
    skipped_ = true;
    return std::nullopt;
}

bool CTictask::DoUserListofTickers() {
    progress_->SetLine1(kSearchingTickers);
    if (!OpenMasterList()) return false;
    return VisitSymbols(
        SplitTokens(task_.tickers.substr(0, std::min(task_.tickers.size(), kTaskTickersLength)), kMaxSymbolLength),
        false);
}

bool CTictask::DoListOfUserListsOfTickers() {
    if (!OpenMasterList()) return false;
    for (const std::string& list : SplitTokens(task_.listNames, kTaskListNameLength)) {
        if (Ended()) return false;
        // Lists are gathered and visited one at a time, so when a later list is missing, the
        // tickers of the earlier ones have already been processed.
        walked_.clear();
        if (!TraverseGroupList(list)) return false;
        if (!VisitSymbols(walked_, true)) return false;
    }
    return true;
}

bool CTictask::TraverseGroupList(std::string_view name) {
    progress_->SetLine1(platform::detail::FormatOrAsIs(kSearchingList, name));
    const auto path = ListPath(name);
    if (!path || !platform::QOR_Access(*path)) {
        Fail(kListNotFound, name);
        return false;
    }
    UserList list(name, OpenMode::Read);
    NODEKEEPER top;
    if (list.isBad() || !list.TopSymbol(top)) {
        Fail(kListNotOpened, name);
        return false;
    }
    const int maxLevel = DetermineMaxLevel(task_);
    // Depth first, children in list order. `above` holds the symbols from the top node down to the parent, so a
    // link back to one of them (which the list refuses to make, but an old file may hold) ends that branch.
    std::set<std::string> gathered;
    std::vector<std::string> above;
    const auto descend = [&](const auto& self, const std::string& parent, int level) -> bool {
        // Levels count from 1 for the top node's children, so a limit of 1 would gather those
        // alone; with INT_MAX this never cuts a branch.
        if (level > maxLevel) return true;
        above.push_back(platform::ToUpper(parent));
        for (const NODEKEEPER& child : list.Children(parent)) {
            if (Ended()) return false;
            const std::string symbol = platform::ToUpper(child.symbol);
            if (std::find(above.begin(), above.end(), symbol) != above.end()) continue;
            // A symbol reached by two branches is gathered and descended once. If A holds B and C,
            // and B holds C too, the walk gives B, C and skips the second C. The top symbol itself
            // is never gathered.
            if (!gathered.insert(symbol).second) continue;
            walked_.push_back(child.symbol);
            if (!self(self, child.symbol, level + 1)) return false;
        }
        // The false returns skip this, since they abandon the whole walk and `above` with it.
        above.pop_back();
        return true;
    };
    if (!descend(descend, top.symbol, 1)) return false;
    // Checked again after the reading, so that a list gone bad midway fails the task before any of
    // its symbols is visited.
    if (list.isBad()) {
        Fail(kListNotOpened, name);
        return false;
    }
    return true;
}

bool CTictask::DoMasterList() {
    progress_->SetLine1(kSearchingMaster);
    if (!OpenMasterList()) return false;
    // The walk yields the records themselves, so none is looked up again.
    std::vector<SymDesc> records;
    for (SymDesc& record : master_->AllTickers()) {
        if (ClassMatches(task_, record.type, record.active)) records.push_back(std::move(record));
    }
    if (master_->isBad()) {
        Fail(kMasterNotOpened);
        return false;
    }
    std::int64_t done = 0;
    for (const SymDesc& record : records) {
        progress_->SetPosition(done++, static_cast<std::int64_t>(records.size()));
        if (Ended()) return false;
        // Marked before the step runs, so a ticker that then fails to open is not tried again.
        if (!visitedSymbols_.insert(platform::ToUpper(record.ticker)).second) continue;
        if (!OpenTicker(record)) return false;
    }
    progress_->SetPosition(done, static_cast<std::int64_t>(records.size()));
    return !Ended();
}

bool CTictask::VisitSymbols(const std::vector<std::string>& symbols, bool filterByClass) {
    std::int64_t done = 0;
    for (const std::string& symbol : symbols) {
        progress_->SetPosition(done++, static_cast<std::int64_t>(symbols.size()));
        if (Ended()) return false;
        const auto record = FindInMaster(symbol);
        // Separates a table that failed to open, which ends the walk, from a symbol without a
        // record, which is passed over.
        if (error_) return false;
        if (!record) continue;
        const bool passes =
            filterByClass ? ClassMatches(task_, record->type, record->active) : !task_.activeOnly || record->active;
        // The set lasts for the whole task, so a ticker found in two lists is processed once. The
        // record's own ticker is the key, not the text that was looked up.
        if (!passes || !visitedSymbols_.insert(platform::ToUpper(record->ticker)).second) continue;
        if (!OpenTicker(*record)) return false;
    }
    progress_->SetPosition(done, static_cast<std::int64_t>(symbols.size()));
    return !Ended();
}

bool CTictask::OpenTicker(const SymDesc& record) {
    // Copied before the open, so CurrentRecord and CurrentSymbol are right during the step even
    // when no ticker is opened.
    record_ = record;
    if (task_.openMode != TaskOpen::None) {
        ticker_ = GetTicker(record, task_.openMode == TaskOpen::ReadWrite ? OpenMode::ReadWrite : OpenMode::Read);
        if (!ticker_) {
            platform::LogMessage(platform::Show::No, kTickerNotOpened, record.ticker);
            skipped_ = true;
            // True although nothing ran: one ticker that cannot be opened is left out of visited_
            // and the walk goes on.
            return true;
        }
    }
    progress_->SetLine2(record.ticker);
    ++visited_;
    ProcessTicker();
    if (ticker_) {
        (void)ticker_->Close();
        // Cleared before the next record, so no step finds the previous ticker as its current one.
        ticker_.reset();
    }
    for (int line = 2; line <= 4; ++line) progress_->SetLine(line, "");
    return !Ended();
}

}  // namespace tickvane::marketdb
