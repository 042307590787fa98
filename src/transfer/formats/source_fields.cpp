#include "transfer/formats/source_fields.h"

namespace tickvane::transfer {

DelimiterSet DelimiterSet::Standard() {
    DelimiterSet set;
    for (const char c : {',', '\t', '\f', '\r', '\n', '"'}) set.Add(c);
    return set;
}

void SplitFields(std::string_view line, const DelimiterSet& delimiters, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t position = 0;
    const std::size_t size = line.size();
    while (position < size) {
        while (position < size && delimiters.Contains(line[position])) ++position;
        const std::size_t start = position;
        while (position < size && !delimiters.Contains(line[position])) ++position;
        if (position > start) fields.push_back(line.substr(start, position - start));
    }
}

bool BeginsWithEmptyField(std::string_view line, const DelimiterSet& delimiters) {
    for (const char c : line) {
        if (!delimiters.Contains(c)) return false;
        if (c != '"' && c != ' ') return true;
    }
    return false;
}

DelimiterSet DelimitersForSample(std::string_view secondLine, std::size_t letterCount) {
    DelimiterSet delimiters = DelimiterSet::Standard();
    std::vector<std::string_view> fields;
    SplitFields(secondLine, delimiters, fields);
    if (fields.size() < letterCount) delimiters.Add(' ');
    return delimiters;
}

}  // namespace tickvane::transfer
