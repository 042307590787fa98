#pragma once

#include <array>
#include <string_view>
#include <vector>

// How a line of a text price file falls into fields.
namespace tickvane::transfer {

// The characters that separate fields. A run of them counts as one separator, so an empty column takes no field.
class DelimiterSet {
public:
    // Comma, tab, form feed, carriage return, line feed and double quote.
    [[nodiscard]] static DelimiterSet Standard();

    void Add(char c) { member_[static_cast<unsigned char>(c)] = true; }
    [[nodiscard]] bool Contains(char c) const { return member_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> member_{};
};

// The fields of `line`, into `fields`, which is cleared first. They point into `line`.
void SplitFields(std::string_view line, const DelimiterSet& delimiters, std::vector<std::string_view>& fields);

// Whether the line's first field is empty: a separator other than a double quote or a blank comes before any text.
// The run of delimiters that follows collapses, so every other field of such a line would move up by one.
[[nodiscard]] bool BeginsWithEmptyField(std::string_view line, const DelimiterSet& delimiters);

// A file whose lines have fewer fields than the specification has letters is blank-separated as well: its second
// line decides (the first is often a heading).
[[nodiscard]] DelimiterSet DelimitersForSample(std::string_view secondLine, std::size_t letterCount);

}  // namespace tickvane::transfer
