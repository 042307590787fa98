/*
 * Reads and writes a three-line field layout by line position, so ReadFieldSpec and
 * FormatFieldSpec must keep the same order; a bad line resets its own setting and leaves the
 * others.
 */
#include "transfer/formats/field_spec.h"

#include "platform/replacement_file.h"
#include "transfer/formats/spec_lines.h"

namespace tickvane::transfer {

namespace {
enum Line { kLetters = 1, kDateForm, kVolumeScale };
}

std::optional<FieldSpec> ReadFieldSpec(const platform::Path& path) {
    const auto lines = SpecLines::Read(path);
    if (!lines) return std::nullopt;
    FieldSpec spec;
    if (lines->Text(kLetters).size() <= kMaxFieldLetters) spec.letters = lines->Text(kLetters);
    spec.dateForm = static_cast<SourceDateForm>(lines->Number(kDateForm, 0, kSourceDateFormCount - 1));
    // The number counts zeros and is no factor: 2 turns a volume of 15 into 1500. A stored 4 reads
    // as 0, not as 3.
    spec.volumeZeros = lines->Number(kVolumeScale, 0, kMaxVolumeZeros);
    return spec;
}

std::string FormatFieldSpec(const FieldSpec& spec) {
    SpecWriter writer;
    writer.Line(spec.letters);
    writer.Number(static_cast<int>(spec.dateForm));
    writer.Number(spec.volumeZeros);
    return writer.Text();
}

bool WriteFieldSpec(const platform::Path& path, const FieldSpec& spec) {
    return platform::ReplaceFile(path, FormatFieldSpec(spec));
}

}  // namespace tickvane::transfer
