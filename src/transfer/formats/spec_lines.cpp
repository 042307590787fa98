/*
 * Holds a text file as numbered lines for reading, and builds such a text for writing. The two
 * classes share only the format: SpecLines strips the carriage returns that SpecWriter puts at
 * each line's end.
 */
#include "transfer/formats/spec_lines.h"

#include "platform/file.h"
#include "platform/replacement_file.h"
#include "platform/text.h"

namespace tickvane::transfer {

std::optional<SpecLines> SpecLines::Read(const platform::Path& path) {
    const auto text = platform::ReadWholeFile(path);
    if (!text) return std::nullopt;
    return SpecLines(*text);
}

SpecLines::SpecLines(std::string_view text) {
    for (const std::string_view line : platform::SplitLines(text)) {
        std::string value(line);
        // Goes through the whole line, so whatever the split leaves of a CR LF ending stays out of
        // the value.
        std::erase(value, '\r');
        lines_.push_back(std::move(value));
    }
}

std::string_view SpecLines::Text(int number) const {
    return Has(number) ? std::string_view(lines_[number - 1]) : std::string_view{};
}

int SpecLines::Number(int number, int minimum, int maximum) const {
    const auto value = platform::ParseNumber<int>(Text(number));
    // Where the range includes 0, a written 0 and a bad line give the same result.
    if (!value || *value < minimum || *value > maximum) return 0;
    return *value;
}

void SpecWriter::Line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
}

bool SpecWriter::Save(const platform::Path& path) const {
    return platform::ReplaceFile(path, text_);
}

}  // namespace tickvane::transfer
