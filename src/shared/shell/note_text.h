#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tickvane::shared {

// Notes are plain text files written by many editors over the years: UTF-8 where they are valid UTF-8, else
// Latin-1 (which every byte is).
enum class NoteEncoding { Utf8, Latin1 };

struct DecodedNote {
    QString text;
    NoteEncoding encoding = NoteEncoding::Utf8;
};

[[nodiscard]] DecodedNote DecodeNote(std::string_view bytes);

// The text in `encoding`, so that a note keeps the encoding it was read in. A Latin-1 note that gained a character
// Latin-1 lacks becomes UTF-8 rather than lose it; `encoding` then says so.
[[nodiscard]] std::string EncodeNote(const QString& text, NoteEncoding& encoding);

}  // namespace tickvane::shared
