#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/home.h"

// The run and specification files: text with one value a line, each line ended by CR LF.
namespace tickvane::transfer {

class SpecLines {
public:
    // Nothing if the file cannot be read.
    [[nodiscard]] static std::optional<SpecLines> Read(const platform::Path& path);
    explicit SpecLines(std::string_view text);

    // Line `number` (from 1) without its ending; empty when the file is shorter.
    [[nodiscard]] std::string_view Text(int number) const;
    [[nodiscard]] bool Has(int number) const { return number >= 1 && number <= static_cast<int>(lines_.size()); }

    // The decimal number of the line, or 0 when it is none or outside minimum..maximum.
    [[nodiscard]] int Number(int number, int minimum, int maximum) const;

    [[nodiscard]] int Count() const { return static_cast<int>(lines_.size()); }

private:
    std::vector<std::string> lines_;
};

// Builds the text of such a file.
class SpecWriter {
public:
    void Line(std::string_view text);
    void Number(long long value) { Line(std::to_string(value)); }
    [[nodiscard]] const std::string& Text() const { return text_; }

    // Writes beside the old file and renames it over, so that a failure leaves the old one as it was.
    [[nodiscard]] bool Save(const platform::Path& path) const;

private:
    std::string text_;
};

}  // namespace tickvane::transfer
