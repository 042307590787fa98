/*
 * Chooses the PDF file for a print job that nobody directs. The environment variable is asked
 * first and wins in any run mode; the printed directory serves only unattended runs without a
 * printer. Both routes build the name in the same way, from a cleaned stem plus a number where the
 * name is taken.
 */
#include "shared/printing/print_destination.h"

#include <fmt/format.h>

#include "platform/file.h"
#include "platform/system.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kPrintedDirectory = "printed";
constexpr std::size_t kLongestStem = 120;

// Each run of other characters becomes one underscore, with none at either end: "Log: 3/4" gives
// "Log_3_4". Non-ASCII letters count as other, and a text with nothing left becomes "print".
std::string SafeStem(std::string_view text) {
    std::string stem;
    for (const char c : text) {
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

platform::Path UnusedPdfName(const platform::Path& directory, std::string_view fileStem) {
    const std::string stem = SafeStem(fileStem);
    platform::Path candidate = directory / (stem + ".pdf");
    // With Log.pdf and Log-2.pdf present, the result is Log-3.pdf.
    for (int number = 2; platform::QOR_Access(candidate); ++number) {
        candidate = directory / fmt::format("{}-{}.pdf", stem, number);
    }
    return candidate;
}

std::optional<platform::Path> AutomaticPdfDestination(std::string_view fileStem, platform::RunMode mode,
                                                      bool hasPrinter) {
    if (const std::optional<std::string> directory = platform::GetEnvironment(kPrintToVariable)) {
        return UnusedPdfName(platform::Path(*directory), fileStem);
    }
    if (mode == platform::RunMode::Unattended && !hasPrinter) {
        return UnusedPdfName(platform::InHome(kPrintedDirectory), fileStem);
    }
    return std::nullopt;
}

}  // namespace tickvane::shared
