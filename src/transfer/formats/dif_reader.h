#pragma once

#include <string>
#include <vector>

#include "transfer/formats/line_reader.h"

namespace tickvane::transfer {

// The tuples of a file in the data interchange format, one record each. Every file has its own header, which is
// skipped; string values lose their double quotes.
class DifReader {
public:
    // `lines` must be open and stay so while this object lives.
    explicit DifReader(LineReader& lines) : lines_(lines) {}

    // The values of the next tuple, into `values`; false at the end of the data.
    [[nodiscard]] bool NextTuple(std::vector<std::string>& values);

private:
    [[nodiscard]] bool SkipHeader();

    LineReader& lines_;
    bool inData_ = false;
    bool ended_ = false;
};

// A string value without the double quotes around it.
[[nodiscard]] std::string UnquoteDifString(std::string_view text);

}  // namespace tickvane::transfer
