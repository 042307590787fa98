#pragma once

// The market database of a home as a whole.
namespace tickvane::marketdb {

// Gives a home what its market database lacks: the empty master table, and, when the table is new, the market NYSE
// (code NY, breadth from outside, index DJIA, from 1 December 1969). Never overwrites a file. False, with a log line,
// when something could not be made.
[[nodiscard]] bool PrepareMarketDatabase();

}  // namespace tickvane::marketdb
