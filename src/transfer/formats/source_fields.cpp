/*
 * Cuts lines into fields with a 256-entry membership table. DelimitersForSample builds the table
 * by splitting a sample line, and the same table then serves SplitFields and BeginsWithEmptyField.
 * Fields are views into the line, so they die with its text.
 */
#include "transfer/formats/source_fields.h"

namespace tickvane::transfer {

DelimiterSet DelimiterSet::Standard() {
    DelimiterSet set;
    for (const char c : {',', '\t', '\f', '\r', '\n', '"'}) set.Add(c);
    return set;
}

void SplitFields(std::string_view line, const DelimiterSet& delimiters, std::vector<std::string_view>& fields) {
    fields.clear();
    const char* position = line.data();
    const char* const end = position + line.size();
    while (position < end) {
        while (position < end && delimiters.Contains(*position)) ++position;
        const char* const start = position;
        while (position < end && !delimiters.Contains(*position)) ++position;
        if (position > start) fields.emplace_back(start, static_cast<std::size_t>(position - start));
    }
}

bool BeginsWithEmptyField(std::string_view line, const DelimiterSet& delimiters) {
    for (const char c : line) {
        if (!delimiters.Contains(c)) return false;
        // A quote or blank settles nothing and the scan goes on: ",5" gives true, while a quoted
        // "AA" reaches the A and gives false.
        if (c != '"' && c != ' ') return true;
    }
    return false;
}

DelimiterSet DelimitersForSample(std::string_view secondLine, std::size_t letterCount) {
    DelimiterSet delimiters = DelimiterSet::Standard();
    std::vector<std::string_view> fields;
    SplitFields(secondLine, delimiters, fields);
    // "AA 140203 12.5" is one field by the standard set, fewer than three letters, so the blank
    // joins.
    if (fields.size() < letterCount) delimiters.Add(' ');
    return delimiters;
}

}  // namespace tickvane::transfer
