/*
 * Turns recorded CSV text into ticks in time order and hands them out again as the caller's
 * elapsed time grows. ReadTickCsv keeps the order that ReplaySchedule leans on: TakeDue moves
 * next_ forward and stops at the first tick that is not yet due, so an earlier tick behind a later
 * one would be held up.
 */
#include "quotes/server/tick_replay.h"

#include <cmath>

namespace tickvane::quotes::server {

namespace {

// Seconds since day 0, to measure the time between two ticks.
double MomentOf(const Tick& tick) {
    return static_cast<double>(tick.day.Number()) * kSecondsPerDay + tick.seconds;
}

}  // namespace

std::vector<protocol::SourceTick> ReadTickCsv(std::string_view text, std::vector<int>* refused) {
    std::vector<protocol::SourceTick> ticks;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        auto tick = protocol::ParseTickCsv(line);
        // Measured against the last tick kept, not the last line read; equal times pass.
        if (tick && !ticks.empty() && MomentOf(tick->tick) < MomentOf(ticks.back().tick)) tick.reset();
        if (tick)
            ticks.push_back(std::move(*tick));
        else if (refused)
            refused->push_back(number);
    }
    return ticks;
}

ReplaySchedule::ReplaySchedule(std::vector<protocol::SourceTick> ticks, double speed)
    : ticks_(std::move(ticks)), speed_(speed) {}

std::chrono::milliseconds ReplaySchedule::NextDue() const {
    // AtEnd comes first because it guards both ticks_[next_] and front() below.
    if (AtEnd() || speed_ <= 0) return std::chrono::milliseconds(0);
    // At speed 2, a tick 3 s after the first is due at 1500 ms.
    const double seconds = (MomentOf(ticks_[next_].tick) - MomentOf(ticks_.front().tick)) / speed_;
    return std::chrono::milliseconds(static_cast<long long>(std::floor(seconds * 1000)));
}

std::vector<protocol::SourceTick> ReplaySchedule::TakeDue(std::chrono::milliseconds elapsed) {
    std::vector<protocol::SourceTick> due;
    while (!AtEnd() && NextDue() <= elapsed) due.push_back(ticks_[next_++]);
    return due;
}

}  // namespace tickvane::quotes::server
