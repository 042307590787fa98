#include "transfer/formats/record_builder.h"

#include <cmath>

#include "platform/text.h"
#include "transfer/formats/source_values.h"
#include "transfer/formats/symbol_conversion.h"

namespace tickvane::transfer {

namespace {

constexpr double kDistributionScale = 1000;

bool IsBreadthLetter(char letter) {
    return (letter >= '1' && letter <= '8') || letter == 'h' || letter == 'l';
}

std::optional<std::int64_t> Scaled(double value, int factor) {
    const double scaled = std::trunc(value * factor);
    if (!(std::fabs(scaled) < 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

}  // namespace

bool RecordBuilder::Build(std::span<const std::string_view> fields, const LineDefaults& defaults,
                          ResponseRecord& record) {
    record = ResponseRecord{};
    int factor = 1;
    if (!TakeSymbol(fields, defaults, record, factor)) return false;
    dateSeen_ = false;
    const std::size_t count = std::min(fields.size(), spec_.letters.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!TakeField(spec_.letters[i], fields[i], factor, record)) return false;
    }
    if (hasDate_) {
        if (!dateSeen_ || record.date > defaults.today) return false;
    } else if (defaults.date) {
        record.date = *defaults.date;
    } else {
        return false;
    }
    if (record.kind == RecordKind::Breadth) return record.breadthValue > 0;
    if (record.close > 0) return HoldsClose(record);
    if (!hasDescription_) return false;
    record.kind = RecordKind::Description;
    return true;
}

bool RecordBuilder::TakeSymbol(std::span<const std::string_view> fields, const LineDefaults& defaults,
                               ResponseRecord& record, int& factor) {
    std::optional<ResolvedSymbol> fromLine;
    const ResolvedSymbol* resolved = nullptr;
    if (symbolField_ == std::string::npos) {
        if (defaults.symbol) resolved = &*defaults.symbol;
    } else if (symbolField_ < fields.size()) {
        const std::string_view symbol = TrimSymbol(fields[symbolField_]);
        if (!symbol.empty()) fromLine = resolver_.Resolve(symbol);
        if (fromLine) resolved = &*fromLine;
    }
    if (resolved == nullptr) return false;
    record.ticker = resolved->ticker;
    record.sourceSymbol = resolved->sourceSymbol;
    factor = resolved->factor;
    if (resolved->breadth) {
        record.kind = RecordKind::Breadth;
        record.series = resolved->series;
    }
    return true;
}

bool RecordBuilder::TakeField(char letter, std::string_view text, int factor, ResponseRecord& record) {
    const bool breadth = record.kind == RecordKind::Breadth;
    if (breadth && (letter == 'C' || IsBreadthLetter(letter))) return TakeBreadth(text, factor, record);
    switch (letter) {
        case 'N':
            record.description = platform::Truncate(platform::Trim(text), kMaxDescriptionLength);
            return true;
        case 'D': {
            const auto date = ParseSourceDate(spec_.dateForm, text);
            if (!date) return false;
            record.date = *date;
            dateSeen_ = true;
            return true;
        }
        case 'O':
            return breadth || TakePrice(text, record.open);
        case 'H':
            return breadth || TakePrice(text, record.high);
        case 'L':
            return breadth || TakePrice(text, record.low);
        case 'C':
        case 'P':
            return TakePrice(text, record.close);
        case 'u':
            return TakePrice(text, record.high);
        case 'V':
        case 'o': {
            if (breadth) return true;
            const auto count = ParseSourceCount(text, letter == 'V' ? spec_.volumeZeros : 0);
            const auto scaled = count ? Scaled(static_cast<double>(*count), factor) : std::nullopt;
            if (!scaled) return false;
            (letter == 'V' ? record.volume : record.openInterest) = *scaled;
            return true;
        }
        case 'B': {
            const auto amount = ParseSourcePrice(text);
            if (!amount || !(std::fabs(*amount) < 1e15)) return false;
            record.distribution = std::llround(*amount * kDistributionScale);
            return true;
        }
        default:
            return true;  // S is taken already; X and the breadth letters of other records are ignored
    }
}

bool RecordBuilder::TakePrice(std::string_view text, float& price) const {
    const auto value = ParseSourcePrice(text);
    if (!value) return false;
    price = static_cast<float>(*value);
    return std::isfinite(price);
}

bool RecordBuilder::TakeBreadth(std::string_view text, int factor, ResponseRecord& record) const {
    const auto value = ParseSourcePrice(text);
    const auto scaled = value ? Scaled(*value, factor) : std::nullopt;
    if (!scaled) return false;
    record.breadthValue = *scaled;
    return true;
}

bool RecordBuilder::HoldsClose(ResponseRecord& record) const {
    if (record.high <= 0) record.high = record.close;
    if (record.low <= 0) record.low = record.close;
    return record.high >= record.close && record.low <= record.close;
}

}  // namespace tickvane::transfer
