#include "rules/lang/scramble.h"

namespace tickvane::rules {
namespace {

struct Band {
    unsigned first;
    unsigned size;
};

constexpr Band kPrintable{0x20, 0x5F};  // blank to tilde
constexpr Band kHigh{0x80, 0x80};

// Within a band, c becomes first + (k - (c - first)) mod size, which undoes itself for any k.
unsigned Reflect(unsigned c, Band band, unsigned k) {
    const unsigned offset = c - band.first;
    return band.first + (k % band.size + band.size - offset) % band.size;
}

}  // namespace

void Scramble(std::span<char> text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto k = static_cast<unsigned>((i * 73 + 41) % 251);
        unsigned out = c;
        if (c >= kPrintable.first && c < kPrintable.first + kPrintable.size) {
            out = Reflect(c, kPrintable, k);
        } else if (c >= kHigh.first) {
            out = Reflect(c, kHigh, k);
        }
        text[i] = static_cast<char>(out);
    }
}

}  // namespace tickvane::rules
