#include "shared/printing/print_destination.h"

#include <fmt/format.h>

#include "platform/file.h"
#include "platform/system.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kPrintedDirectory = "printed";
constexpr std::size_t kLongestStem = 60;

std::string SafeStem(std::string_view title) {
    std::string stem;
    for (const char c : title) {
        if (stem.size() == kLongestStem) break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain) {
            stem += c;
        } else if (!stem.empty() && stem.back() != '_') {
            stem += '_';
        }
    }
    while (!stem.empty() && stem.back() == '_') stem.pop_back();
    return stem.empty() ? std::string("print") : stem;
}

}  // namespace

platform::Path UnusedPdfName(const platform::Path& directory, std::string_view jobTitle) {
    const std::string stem = SafeStem(jobTitle);
    platform::Path candidate = directory / (stem + ".pdf");
    for (int number = 2; platform::QOR_Access(candidate); ++number) {
        candidate = directory / fmt::format("{}-{}.pdf", stem, number);
    }
    return candidate;
}

std::optional<platform::Path> AutomaticPdfDestination(std::string_view jobTitle, platform::RunMode mode,
                                                      bool hasPrinter) {
    if (const std::optional<std::string> directory = platform::GetEnvironment(kPrintToVariable)) {
        return UnusedPdfName(platform::Path(*directory), jobTitle);
    }
    if (mode == platform::RunMode::Unattended && !hasPrinter) {
        return UnusedPdfName(platform::InHome(kPrintedDirectory), jobTitle);
    }
    return std::nullopt;
}

}  // namespace tickvane::shared
