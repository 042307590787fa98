#pragma once

#include <string>
#include <vector>

#include "marketdb/tasks/tic_task.h"

// The lines that explain which source of a run came up empty.
namespace tickvane::correlation {

enum class EmptySource { A, B };

// All-pairs runs describe the empty source alone; component runs describe Source A, then what it was looked for in.
[[nodiscard]] std::vector<std::string> SourceErrorLines(const marketdb::TicTaskStruct& sourceA,
                                                        const marketdb::TicTaskStruct& sourceB, bool components,
                                                        EmptySource empty);

// "Stocks;Indices;..." of a type mask, in the report's order.
[[nodiscard]] std::vector<std::string> TypeNames(std::uint32_t mask);

}  // namespace tickvane::correlation
