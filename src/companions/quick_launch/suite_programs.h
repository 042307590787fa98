#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace tickvane::companions {

struct SuiteProgram {
    std::string_view name;  // as its file is called
    std::string_view title;
    std::string_view description;
};

// The programs that Quick Launch offers, in the order it shows them.
[[nodiscard]] std::span<const SuiteProgram> SuitePrograms();

// Those of them that are installed beside the running program.
[[nodiscard]] std::vector<SuiteProgram> InstalledSuitePrograms();

}  // namespace tickvane::companions
