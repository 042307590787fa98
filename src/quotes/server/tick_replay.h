#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "quotes/bars/protocol.h"

// Plays recorded ticks again at a chosen speed.
namespace tickvane::quotes::server {

// The ticks of a CSV file, in the file's order; a heading and bad lines are left out, their numbers (from 1) in
// `refused`. A tick earlier than the one before it is refused too, since replay cannot go back in time.
[[nodiscard]] std::vector<protocol::SourceTick> ReadTickCsv(std::string_view text, std::vector<int>* refused);

// When each tick is due, counted from the first: the time between two ticks divided by `speed`; speed 0 or less plays
// them all at once.
class ReplaySchedule {
public:
    ReplaySchedule(std::vector<protocol::SourceTick> ticks, double speed);

    [[nodiscard]] bool AtEnd() const { return next_ >= ticks_.size(); }
    // The delay from the start at which the next tick is due.
    [[nodiscard]] std::chrono::milliseconds NextDue() const;
    // The ticks due at `elapsed` from the start, which are then passed.
    [[nodiscard]] std::vector<protocol::SourceTick> TakeDue(std::chrono::milliseconds elapsed);

private:
    std::vector<protocol::SourceTick> ticks_;
    double speed_;
    std::size_t next_ = 0;
};

}  // namespace tickvane::quotes::server
