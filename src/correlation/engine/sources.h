#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "marketdb/tasks/tic_task.h"
#include "marketdb/tickers/sym_desc.h"
#include "platform/progress.h"

// The tickers a source yields, gathered once for a run: an inner walk yields the same tickers for every outer one.
namespace tickvane::correlation {

struct SourceTickers {
    std::vector<marketdb::SymDesc> tickers;
    bool skipped = false;
    bool error = false;
    bool canceled = false;
};

// The tickers of a source, walked by the ticker task in its order, none opened.
[[nodiscard]] SourceTickers CollectSource(const marketdb::TicTaskStruct& source, platform::Progress& progress);

// The user lists of the home, without ".lis", by name without regard to case.
[[nodiscard]] std::vector<std::string> ListNamesInOrder();

// The Source B tickers that lie below `parent` in a user list: the first list that holds the parent with a child
// (only the lists that Source A names, when it names any). Missing lists and an unusable master table set the error
// mark; tickers the master table lacks set the skipped mark.
[[nodiscard]] SourceTickers ComponentTickers(const marketdb::TicTaskStruct& sourceB, std::string_view parent,
                                             std::string_view sourceAListNames, platform::Progress& progress);

// The first list (by ListNamesInOrder) that holds `symbol` with at least one child; empty when none does.
[[nodiscard]] std::string FindListWithChildren(std::string_view symbol);

}  // namespace tickvane::correlation
