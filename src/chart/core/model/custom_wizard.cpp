/*
 * Works out what the custom indicator wizard can offer and what it stores. WizardFunctions
 * compiles a rule document and gives the names that can be plotted, or a refusal with its message.
 * PageOf maps a plot class to its page, and FinishWizard uses that page twice: to choose the
 * required fields, then to settle the class, levels and location of the descriptor. No state is
 * kept between the calls.
 */
#include "chart/core/model/custom_wizard.h"

#include <fmt/format.h>

#include "rules/lang/rule_engine.h"

namespace tickvane::chart {
namespace {

// Compiling to list the functions reads no ticker.
class NoTickers final : public rules::TickerSource {
public:
    std::unique_ptr<rules::TickerData> Open(std::string_view /*symbol*/, bool /*weekly*/) override { return nullptr; }
};

}  // namespace

std::variant<std::vector<std::string>, WizardRefusal> WizardFunctions(const std::string& path) {
    if (path.empty()) return WizardRefusal{"No file name specified"};
    // The file keeps no longer path; refused here rather than after the user filled in the wizard.
    if (path.size() > kMaxCustomPath)
        return WizardRefusal{
            fmt::format("The path of {} is longer than {} characters; move the rule file to a shorter "
                        "path.",
                        platform::Path(path).filename().string(), kMaxCustomPath)};
    // Declared before the engine that is built on it, so it is destroyed after the engine.
    NoTickers tickers;
    rules::RuleEngine engine(tickers);
    if (!engine.RVMCompileRVMFile(platform::Path(path)))
        return WizardRefusal{"File " + path + " could not be found or compiled"};
    // The names are copied out, because the engine that hands out the pointers ends with this
    // function.
    std::vector<std::string> names;
    rules::NameCursor cursor;
    for (const std::string* name = engine.RVMFindFirstUsrDef(cursor); name != nullptr;
         name = engine.RVMFindNextUsrDef(cursor))
        names.push_back(*name);
    // A document can compile and still define nothing to plot, so a returned list has at least one
    // name.
    if (names.empty()) return WizardRefusal{"There are no UDF's to Plot"};
    return names;
}

WizardPage PageOf(std::int32_t plotClass) {
    switch (plotClass) {
        case kTwoLines:
        case kTwoLinesSupport:
        case kTwoLinesDifference:
            return WizardPage::TwoLines;
        case kHistogram:
            return WizardPage::Histogram;
        case kHistogramLine:
            return WizardPage::HistogramLine;
        case kOneLineLimits:
            return WizardPage::Limits;
        // Takes both one-line classes and any number without a case: 8 lands here, and
        // FinishWizard then stores it as kOneLine.
        default:
            return WizardPage::OneLine;
    }
}

std::optional<std::string> FinishWizard(const WizardValues& values, CustIndDesc& descriptor) {
    if (values.description.empty()) return "You must supply an indicator description.";
    const WizardPage page = PageOf(values.plotClass);
    switch (page) {
        case WizardPage::TwoLines:
            if (values.function1.empty()) return "You must supply a UDF name for Line 1.";
            if (values.function2.empty()) return "You must supply a UDF name for Line 2.";
            break;
        case WizardPage::HistogramLine:
            if (values.function1.empty()) return "You must supply a UDF name for the Plot.";
            if (values.function2.empty()) return "You must supply a UDF name for the Line.";
            break;
        default:
            if (values.function1.empty()) return "You must supply a UDF name.";
            break;
    }
    // All refusals lie before this copy. It carries over the number and the path, which the
    // wizard's values do not hold.
    CustIndDesc result = descriptor;
    result.description = values.description;
    result.function1 = values.function1;
    const bool twoFunctions = page == WizardPage::TwoLines || page == WizardPage::HistogramLine;
    // Text left in the second field is dropped when the class plots one function.
    result.function2 = twoFunctions ? values.function2 : std::string{};
    result.lower = 0;
    result.location = kOwnPane;
    switch (page) {
        case WizardPage::OneLine:
            result.plotClass = values.plotClass == kOneLineSupport ? kOneLineSupport : kOneLine;
            result.support = result.plotClass == kOneLineSupport ? values.support : 0;
            // The support edit and the price-chart box are never both enabled.
            if (values.onPriceChart && result.plotClass == kOneLine) result.location = kOnPriceChart;
            break;
        case WizardPage::TwoLines:
            // The difference box counts only without a support level. With kTwoLinesDifference
            // chosen and the box cleared, the last branch stores kTwoLines and support 0.
            if (values.plotClass != kTwoLinesSupport && values.difference) {
                result.plotClass = kTwoLinesDifference;  // the support stays as it was
            } else if (values.plotClass == kTwoLinesSupport) {
                result.plotClass = kTwoLinesSupport;
                result.support = values.support;
            } else {
                result.plotClass = kTwoLines;
                result.support = 0;
            }
            break;
        case WizardPage::Histogram:
        case WizardPage::HistogramLine:
            result.plotClass = page == WizardPage::Histogram ? kHistogram : kHistogramLine;
            result.support = 0;
            break;
        case WizardPage::Limits:
            result.plotClass = kOneLineLimits;
            // For this class the support field holds the upper limit, and this is the one page
            // that keeps a lower limit.
            result.support = values.support;
            result.lower = values.lower;
            break;
    }
    descriptor = std::move(result);
    return std::nullopt;
}

}  // namespace tickvane::chart
