/*
 * Writes values to a byte string and reads them back in the same order, with nothing in the stream
 * to tell the type of a plain number. Reader and writer must therefore make matching calls. Every
 * read goes through Take(), which checks the length, and both sides keep a list of the classes met
 * so far.
 */
#include "rules/model/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tickvane::rules {

namespace {

// A class reference begins with a 16-bit tag. The top bit marks a class number, 0xFFFF a class not
// met before, and 0x7FFF a 32-bit number to follow, with its own top bit as the mark.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;

template <typename T>
void Append(std::string& data, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    data.append(bytes, sizeof(T));
}

}  // namespace

void ArchiveWriter::U8(std::uint8_t value) {
    Append(data_, value);
}
void ArchiveWriter::U16(std::uint16_t value) {
    Append(data_, value);
}
void ArchiveWriter::I16(std::int16_t value) {
    Append(data_, value);
}
void ArchiveWriter::U32(std::uint32_t value) {
    Append(data_, value);
}
void ArchiveWriter::I32(std::int32_t value) {
    Append(data_, value);
}
void ArchiveWriter::Float(float value) {
    Append(data_, value);
}
void ArchiveWriter::Bytes(std::string_view bytes) {
    data_.append(bytes);
}

// The length takes 1, 3 or 7 bytes, where a field full of ones says that a wider one follows. A
// text of 300 bytes starts with FF 2C 01.
void ArchiveWriter::String(std::string_view text) {
    if (text.size() < 0xFF) {
        U8(static_cast<std::uint8_t>(text.size()));
    } else if (text.size() < 0xFFFE) {
        U8(0xFF);
        U16(static_cast<std::uint16_t>(text.size()));
    } else {
        U8(0xFF);
        U16(0xFFFF);
        U32(static_cast<std::uint32_t>(text.size()));
    }
    Bytes(text);
}

// Classes and objects share one numbering. The first object's class is 1 and the object 2; another
// of that class is written as 0x8001 and becomes 3; a new class is then 4.
void ArchiveWriter::Object(std::string_view className, std::uint16_t schema) {
    const auto known = std::ranges::find(classes_, className, &std::pair<std::string, std::uint32_t>::first);
    if (known == classes_.end()) {
        U16(kNewClassTag);
        U16(schema);
        U16(static_cast<std::uint16_t>(className.size()));
        Bytes(className);
        classes_.emplace_back(className, next_++);
    } else if (known->second < kBigObjectTag) {
        U16(static_cast<std::uint16_t>(kClassTag | known->second));
    } else {
        U16(kBigObjectTag);
        U32(kBigClassTag | known->second);
    }
    ++next_;  // the object
}

// Subtracting avoids the overflow that position_ + count could have. A failed read moves to the
// end, so AtEnd() holds afterwards. The view is valid only while the reader lives.
std::string_view ArchiveReader::Take(std::size_t count) {
    if (data_.size() - position_ < count) {
        position_ = data_.size();
        throw ArchiveError(ArchiveError::Cause::EndOfFile, "the file ends early");
    }
    const std::string_view taken = std::string_view(data_).substr(position_, count);
    position_ += count;
    return taken;
}

namespace {
template <typename T>
T Convert(std::string_view bytes) {
    T value;
    // Copied because the bytes may not be aligned for T.
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}
}  // namespace

std::uint8_t ArchiveReader::U8() {
    return Convert<std::uint8_t>(Take(1));
}
std::uint16_t ArchiveReader::U16() {
    return Convert<std::uint16_t>(Take(2));
}
std::int16_t ArchiveReader::I16() {
    return Convert<std::int16_t>(Take(2));
}
std::uint32_t ArchiveReader::U32() {
    return Convert<std::uint32_t>(Take(4));
}
std::int32_t ArchiveReader::I32() {
    return Convert<std::int32_t>(Take(4));
}
float ArchiveReader::Float() {
    return Convert<float>(Take(4));
}
std::string ArchiveReader::Bytes(std::size_t count) {
    return std::string(Take(count));
}

std::string ArchiveReader::String() {
    std::size_t length = U8();
    if (length == 0xFF) {
        length = U16();
        if (length == 0xFFFF) length = U32();
    }
    return Bytes(length);
}

// Throws for a null tag, a reference to an object or class number 0. The number of a back
// reference is not looked up.
ClassReference ArchiveReader::Object() {
    const std::uint16_t tag = U16();
    if (tag == kNewClassTag) {
        ClassReference reference;
        reference.schema = U16();
        reference.name = Bytes(U16());
        // An empty name marks a back reference, so a new class may not have one.
        if (reference.name.empty()) throw ArchiveError(ArchiveError::Cause::BadIndex, "a class without a name");
        classes_.push_back(reference);
        return reference;
    }
    if (tag == kBigObjectTag) {
        if ((U32() & kBigClassTag) == 0) throw ArchiveError(ArchiveError::Cause::BadIndex, "a reference to an object");
        return {};
    }
    if ((tag & kClassTag) == 0 || tag == kClassTag) {
        throw ArchiveError(ArchiveError::Cause::BadIndex, "a class reference that names no class");
    }
    return {};
}

// If a name was stored twice, the first schema counts.
std::uint16_t ArchiveReader::SchemaOf(std::string_view className, std::uint16_t fallback) const {
    const auto known = std::ranges::find(classes_, className, &ClassReference::name);
    return known == classes_.end() ? fallback : known->schema;
}

}  // namespace tickvane::rules
