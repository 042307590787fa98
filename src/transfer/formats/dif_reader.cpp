#include "transfer/formats/dif_reader.h"

namespace tickvane::transfer {

namespace {
constexpr char kStringValue = '1';
constexpr char kNumericValue = '0';
constexpr char kSpecialValue = '-';
constexpr std::string_view kEndOfData = "EOD";
}  // namespace

std::string UnquoteDifString(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        value += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;  // "" stands for one quote
    }
    return value;
}

bool DifReader::SkipHeader() {
    while (const auto line = lines_.Next()) {
        if (line->starts_with("BOT")) return true;
    }
    return false;
}

bool DifReader::NextTuple(std::vector<std::string>& values) {
    values.clear();
    if (ended_) return false;
    if (!inData_) {
        inData_ = true;
        if (!SkipHeader()) {
            ended_ = true;
            return false;
        }
    }
    while (const auto line = lines_.Next()) {
        if (line->empty()) continue;
        switch (line->front()) {
            case kStringValue:
                if (const auto text = lines_.Next()) values.push_back(UnquoteDifString(*text));
                break;
            case kNumericValue: {
                const auto comma = line->find(',');
                values.emplace_back(comma == std::string_view::npos ? std::string_view{} : line->substr(comma + 1));
                (void)lines_.Next();  // the value indicator, V
                break;
            }
            case kSpecialValue: {
                const auto next = lines_.Next();
                if (!next || next->starts_with(kEndOfData)) ended_ = true;
                return true;
            }
            default:
                break;
        }
    }
    ended_ = true;
    return !values.empty();
}

}  // namespace tickvane::transfer
