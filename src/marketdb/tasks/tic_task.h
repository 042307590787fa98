#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tickers/class_type.h"
#include "marketdb/tickers/sym_desc.h"
#include "marketdb/tickers/ticker.h"
#include "platform/progress.h"

// Walks over a choice of tickers (typed symbols, named user lists, or the whole master table) and runs one step for
// each. The fundamentals, correlation and install programs share it.
namespace tickvane::marketdb {

enum class TaskKind : std::int32_t { Tickers = 0, Lists = 1, Master = 2 };

// The bits of a task's type mask, one per class.
namespace type_bits {
inline constexpr std::uint32_t kStocks = 1U << 0;
inline constexpr std::uint32_t kIndexes = 1U << 1;
inline constexpr std::uint32_t kMarkets = 1U << 2;
inline constexpr std::uint32_t kMutualFunds = 1U << 3;
inline constexpr std::uint32_t kFutures = 1U << 4;
inline constexpr std::uint32_t kMutualFundGroups = 1U << 24;
inline constexpr std::uint32_t kPortfolioGroups = 1U << 25;
inline constexpr std::uint32_t kSectors = 1U << 26;
inline constexpr std::uint32_t kGroups = 1U << 27;
inline constexpr std::uint32_t kWarrants = 1U << 28;
}  // namespace type_bits

// How the step gets each ticker: opened to read, opened to write, or not opened (the step has its symbol and master
// record only).
enum class TaskOpen : std::int32_t { None = -1, Read = 1, ReadWrite = 2 };

inline constexpr std::size_t kTaskTitleLength = 50;
inline constexpr std::size_t kTaskTickersLength = 900;
inline constexpr std::size_t kTaskListNameLength = 8;

// Where a task's tickers come from. Callers set the kind, the source and the mask, and leave the rest as
// InitialzeTaskStructure made it; the mask is assigned whole, never added to.
struct TicTaskStruct {
    TaskKind kind = TaskKind::Master;
    std::string title;      // of the progress box, at most 50 characters
    std::string tickers;    // kind Tickers: symbols separated by ';', at most 900 characters
    std::string listNames;  // kind Lists: names separated by ';', at most 8 characters each
    std::uint32_t typeMask = type_bits::kStocks;
    // Read by default: a weekly run can ask a ticker for weekly bars only in read mode.
    TaskOpen openMode = TaskOpen::Read;
    bool activeOnly = true;
};

// The defaults: the master table's active stocks, opened to read.
void InitialzeTaskStructure(TicTaskStruct& task);

// Whether a ticker of this class and state passes the task's filter. Typed tickers pass whatever their class.
[[nodiscard]] bool ClassMatches(const TicTaskStruct& task, ClassType type, bool active);

// How deep a walk descends below a list's top node. Walks are not limited: each follows a list to its leaves, and
// stops where a link would lead back to one of the symbols above it.
[[nodiscard]] int DetermineMaxLevel(const TicTaskStruct& task);

// The tokens of a ';'-separated text, blanks trimmed, empty ones dropped, each cut to `width` characters.
[[nodiscard]] std::vector<std::string> SplitTokens(std::string_view text, std::size_t width);

// The next token of `text` from `position` on, which it advances; false at the end. Two walks over one text keep
// two positions, so they never disturb each other.
[[nodiscard]] bool GetToken(std::string& out, std::string_view text, std::size_t& position, std::size_t width);

// Messages a task logs and shows.
inline constexpr std::string_view kTickerNotFound = "%s - Ticker not found";
inline constexpr std::string_view kTickerNotOpened = "%s - Unable to open";
inline constexpr std::string_view kListNotFound = "Error - %s - List Not Found";
inline constexpr std::string_view kListNotOpened = "Error - %s - Unable to Open List";
inline constexpr std::string_view kMasterNotFound = "Error - Master Ticker List not found.";
inline constexpr std::string_view kMasterNotOpened = "Error - Unable to open Master Ticker List.";

// A walk over the tickers that a TicTaskStruct names. A derived class supplies ProcessTicker, which runs for each
// ticker that passes the filter, while that ticker is the task's current one; it may mark an error or a cancel,
// either of which ends the walk. The symbols are gathered before the first step, and a task keeps no state outside
// itself, so a step may run another task of its own.
class CTictask {
public:
    explicit CTictask(TicTaskStruct task);
    CTictask(const CTictask&) = delete;
    CTictask& operator=(const CTictask&) = delete;
    virtual ~CTictask();

    // Runs the walk with the program's progress box, under the task's title. True when it ended without an error
    // or a cancel.
    [[nodiscard]] bool StartTask(platform::Progress& progress);
    // Runs it in a box that the caller has open and titled.
    [[nodiscard]] bool StartTaskWithModelessDlg(platform::Progress& progress);

    [[nodiscard]] bool Skipped() const { return skipped_; }
    [[nodiscard]] bool Error() const { return error_; }
    [[nodiscard]] bool Canceled() const { return canceled_; }
    // Tickers the step ran for.
    [[nodiscard]] int Visited() const { return visited_; }

protected:
    // The walk, in parts a derived class may replace. Each returns false when the walk must end.
    // A named list, depth first below its top node, into the symbols to visit.
    [[nodiscard]] virtual bool TraverseGroupList(std::string_view list);
    [[nodiscard]] virtual bool OpenMasterList();
    [[nodiscard]] virtual bool DoMasterList();
    [[nodiscard]] virtual bool DoListOfUserListsOfTickers();
    // The typed tickers, in order.
    [[nodiscard]] virtual bool DoUserListofTickers();
    // Opens the ticker as the task's mode says and runs the step; a ticker that cannot be opened is skipped.
    [[nodiscard]] virtual bool OpenTicker(const SymDesc& record);
    virtual void CloseMasterList();

    // The step.
    virtual void ProcessTicker() = 0;

    // What the step may use. The ticker is null when the task opens none.
    [[nodiscard]] const TicTaskStruct& Task() const { return task_; }
    [[nodiscard]] Ticker* CurrentTicker() const { return ticker_.get(); }
    [[nodiscard]] const SymDesc& CurrentRecord() const { return record_; }
    [[nodiscard]] const std::string& CurrentSymbol() const { return record_.ticker; }
    [[nodiscard]] platform::Progress& Progress() const { return *progress_; }
    void MarkSkipped() { skipped_ = true; }
    void MarkError() { error_ = true; }
    void MarkCanceled() { canceled_ = true; }

    // The master record of a symbol; nothing (logged once for the symbol, and marked skipped) when it has none.
    [[nodiscard]] std::optional<SymDesc> FindInMaster(std::string_view symbol);
    // Visits what `symbols` names in order, each once in the task's life.
    [[nodiscard]] bool VisitSymbols(const std::vector<std::string>& symbols, bool filterByClass);

private:
    [[nodiscard]] bool Run(platform::Progress& progress);
    [[nodiscard]] bool Ended();
    void Fail(std::string_view message, std::string_view name = {});

    TicTaskStruct task_;
    platform::Progress* progress_ = nullptr;
    std::unique_ptr<class MasterList> master_;
    std::unique_ptr<Ticker> ticker_;
    SymDesc record_;
    std::set<std::string> visitedSymbols_;
    std::set<std::string> missingSymbols_;
    std::vector<std::string> walked_;  // what TraverseGroupList gathered
    bool skipped_ = false;
    bool error_ = false;
    bool canceled_ = false;
    int visited_ = 0;
};

}  // namespace tickvane::marketdb
