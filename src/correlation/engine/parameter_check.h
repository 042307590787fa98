#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "correlation/engine/settings.h"

// The choices of the Parameters dialog, checked as a value: the first refusal names its message and the control to
// focus, and the dialog stays open.
namespace tickvane::correlation {

struct SourceChoice {
    marketdb::TaskKind kind = marketdb::TaskKind::Master;
    std::string list;
    std::string tickers;
    std::uint32_t typeMask = 0;
};

struct ParameterChoice {
    SourceChoice sourceA;
    SourceChoice sourceB;
    bool components = false;  // Source B limited to the components of Source A
    bool weekly = true;
    BusinessDay firstDate = marketdb::kNoDate;
    BusinessDay lastDate = marketdb::kNoDate;
    bool removeIndex = true;
    std::string index;
};

enum class ParameterField {
    FirstDate,
    Index,
    SourceAGroupTypes,
    SourceATypes,
    SourceAList,
    SourceATickers,
    SourceBTypes,
    SourceBList,
    SourceBTickers,
};

struct Refusal {
    std::string message;
    ParameterField focus = ParameterField::FirstDate;
    int helpContext = 0;
};

// The type bits of groups and sectors of every kind.
inline constexpr std::uint32_t kGroupTypes = marketdb::type_bits::kGroups | marketdb::type_bits::kSectors |
                                             marketdb::type_bits::kPortfolioGroups |
                                             marketdb::type_bits::kMutualFundGroups;

// Opens the index and the typed tickers to see that they exist.
[[nodiscard]] std::optional<Refusal> CheckParameters(const ParameterChoice& choice);

// The setup that a checked choice describes; RSIndex stays as `earlier` had it while the index is not used.
[[nodiscard]] RunSetup SetupFromChoice(const ParameterChoice& choice, const CorrelationParams& earlier);

// The choice that shows a setup.
[[nodiscard]] ParameterChoice ChoiceFromSetup(const RunSetup& setup);

}  // namespace tickvane::correlation
