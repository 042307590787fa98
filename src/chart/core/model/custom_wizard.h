#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chart/core/model/custom_indicators.h"

// What the custom indicator wizard decides, without its window.
namespace tickvane::chart {

// The functions of a rule document that a custom indicator can plot, or the message that says why there are none.
struct WizardRefusal {
    std::string message;
};
[[nodiscard]] std::variant<std::vector<std::string>, WizardRefusal> WizardFunctions(const std::string& path);

// The page that a plot class is edited on.
enum class WizardPage { OneLine, TwoLines, Histogram, HistogramLine, Limits };
[[nodiscard]] WizardPage PageOf(std::int32_t plotClass);

// The values of the wizard's line page when Finish is pressed.
struct WizardValues {
    std::int32_t plotClass = kOneLine;  // the class chosen on the plot-type page
    std::string description;
    std::string function1;
    std::string function2;
    std::int32_t support = 0;  // also the upper limit
    std::int32_t lower = 0;
    bool onPriceChart = false;
    bool difference = false;
};

// Gives the descriptor the values and nothing when they are complete; else leaves it as it was and returns the message
// to show, the wizard staying open.
[[nodiscard]] std::optional<std::string> FinishWizard(const WizardValues& values, CustIndDesc& descriptor);

}  // namespace tickvane::chart
