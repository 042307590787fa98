#pragma once

#include <memory>
#include <string>
#include <vector>

#include "marketdb/composites/comp_group.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "platform/progress.h"

namespace tickvane::marketdb {

// The computation of one composite's bars from its members, chunk by chunk.
class GroupSeries {
public:
    enum class Outcome { Done, Nothing, Empty, Failed, Canceled };

    // All must outlive the object.
    GroupSeries(const SymDesc& group, UserList& list, MasterList& master, platform::Progress& progress);

    [[nodiscard]] Outcome Compute(CompMode mode, BusinessDay from, BusinessDay to);
    [[nodiscard]] int Errors() const { return errors_; }

    // A day's sums over the members.
    struct Cell {
        std::int64_t weight = 0;
        double change = 0;
        double open = 0;
        double high = 0;
        double low = 0;
        double volume = 0;
    };

    struct Member {
        SymDesc record;
        double weight = 1;
        bool isShort = false;
    };

private:
    struct DayRange {
        BusinessDay start;
        BusinessDay end;
    };
    struct LastDates {
        BusinessDay last;
        BusinessDay interday;
    };
    enum class Chunks { Added, NothingAdded, Canceled };

    // Null, and the error logged, when the group cannot be opened for writing.
    [[nodiscard]] std::unique_ptr<Ticker> OpenForWriting();
    [[nodiscard]] std::vector<Member> ListMembers();
    [[nodiscard]] std::vector<Member> PortfolioMembers();
    // False when the member added nothing to the chunk.
    bool Accumulate(const Member& member, BusinessDay first, std::vector<Cell>& cells);
    void WriteChunk(Ticker& group, BusinessDay first, const std::vector<Cell>& cells);
    // The group's file reaches back to the first day of its earliest member.
    void StartAtEarliestMember(Ticker& group, const std::vector<Member>& members);
    [[nodiscard]] static DayRange RangeToCompute(const Ticker& group, CompMode mode, BusinessDay from, BusinessDay to,
                                                 BusinessDay lastTradingDay);
    [[nodiscard]] Chunks ComputeChunks(Ticker& group, const std::vector<Member>& members, DayRange range);
    // `before` holds the group's last days as they were before its bars were computed.
    static void SetLastDates(Ticker& group, const std::vector<Member>& members, const LastDates& before,
                             BusinessDay end, BusinessDay lastTradingDay);
    void SetGroupActive(Ticker& group, bool active);

    SymDesc group_;
    UserList& list_;
    MasterList& master_;
    platform::Progress& progress_;
    int errors_ = 0;
};

// When the user asked to cancel, whether they confirm it though composites are left not updated; the request is
// cleared either way.
[[nodiscard]] bool CancelConfirmedBy(platform::Progress& progress);

// The close of the last day with data before `day`, not looking before `first`; 0 when there is none.
[[nodiscard]] float CloseBefore(Ticker& ticker, BusinessDay day, BusinessDay first);

}  // namespace tickvane::marketdb
