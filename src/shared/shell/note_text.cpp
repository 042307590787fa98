/*
 * Converts a note between its bytes and text, trying UTF-8 first and falling back to Latin-1.
 */
#include "shared/shell/note_text.h"

#include <QStringDecoder>
#include <algorithm>

#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr char16_t kLastLatin1 = 0xff;

}  // namespace

DecodedNote DecodeNote(std::string_view bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Valid only after the conversion above. A lone byte 0xE9, an "é" in Latin-1, is an error in
    // UTF-8 and leads to the fallback.
    if (!utf8.hasError()) return {.text = std::move(text), .encoding = NoteEncoding::Utf8};
    return {.text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())),
            .encoding = NoteEncoding::Latin1};
}

std::string EncodeNote(const QString& text, NoteEncoding& encoding) {
    if (encoding == NoteEncoding::Latin1) {
        const bool fits = std::ranges::all_of(text, [](QChar c) { return c.unicode() <= kLastLatin1; });
        // Checked first because toLatin1 would replace characters it cannot hold.
        if (fits) return text.toLatin1().toStdString();
        encoding = NoteEncoding::Utf8;
    }
    return ToStdString(text);
}

}  // namespace tickvane::shared
