#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "marketdb/calendar/days.h"

// The records of a back test's result file: a header with the test's identity and its running figures, then one
// record for each position.
namespace tickvane::rules {

inline constexpr std::int32_t kResultFileVersion = 181;
inline constexpr std::size_t kTestHeaderBytes = 146;
inline constexpr std::size_t kTestPositionBytes = 39;

struct TestHeader {
    std::int32_t version = kResultFileVersion;
    std::string testName;  // at most 63 characters
    std::string index;     // at most 8 characters; empty for none
    marketdb::BusinessDay firstDay = marketdb::kNoDate;
    marketdb::BusinessDay lastDay = marketdb::kNoDate;
    float indexAnnualReturn = 0;  // percent over the range
    float largestWinner = 0;      // fractions of the entry price
    float largestLoser = 0;
    float winnersProfit = 0;
    float losersProfit = 0;
    float winnersIndexChange = 0;
    float losersIndexChange = 0;
    float winnersDrawdown = 0;
    float losersDrawdown = 0;
    std::int32_t winnersDays = 0;
    std::int32_t losersDays = 0;
    std::int32_t neutralDays = 0;
    std::int32_t winners = 0;
    std::int32_t losers = 0;
    std::int32_t neutrals = 0;
    std::int32_t openAtEnd = 0;

    friend bool operator==(const TestHeader&, const TestHeader&) = default;
};

inline constexpr char kClosedPosition = 'C';
inline constexpr char kOpenPosition = 'O';

struct TestPosition {
    std::int32_t daysHeld = 0;  // calendar days from the entry to the exit
    char status = kOpenPosition;
    bool isLong = true;
    std::string symbol;  // at most 8 characters
    marketdb::BusinessDay entryDay = marketdb::kNoDate;
    float entryPrice = 0;
    marketdb::BusinessDay exitDay = marketdb::kNoDate;  // none for a position open at the end
    float exitPrice = 0;
    float worstPrice = 0;   // lowest close while held for a long position, highest for a short one
    float bestPrice = 0;    // highest close for a long position, lowest for a short one
    float indexChange = 0;  // fraction over the holding period

    [[nodiscard]] float Profit() const { return isLong ? exitPrice - entryPrice : entryPrice - exitPrice; }
    [[nodiscard]] float ProfitFraction() const { return entryPrice != 0 ? Profit() / entryPrice : 0; }
    [[nodiscard]] float DrawdownFraction() const;
    [[nodiscard]] float BestProfitFraction() const;
    // Percent a year; 0 when the entry and exit share a day.
    [[nodiscard]] float AnnualReturn() const;

    friend bool operator==(const TestPosition&, const TestPosition&) = default;
};

using TestHeaderBytes = std::array<std::byte, kTestHeaderBytes>;
using TestPositionBytes = std::array<std::byte, kTestPositionBytes>;

[[nodiscard]] TestHeaderBytes EncodeHeader(const TestHeader& header);
[[nodiscard]] TestHeader DecodeHeader(std::span<const std::byte, kTestHeaderBytes> bytes);
[[nodiscard]] TestPositionBytes EncodePosition(const TestPosition& position);
[[nodiscard]] TestPosition DecodePosition(std::span<const std::byte, kTestPositionBytes> bytes);

// Counts a position in the header's figures.
void AddToFigures(TestHeader& header, const TestPosition& position);

}  // namespace tickvane::rules
