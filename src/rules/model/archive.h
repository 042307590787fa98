#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The stream that rule documents are stored in: little-endian numbers, length-prefixed strings, and references to
// the classes of stored objects, a class's name written at its first occurrence and a number after that.
namespace tickvane::rules {

class ArchiveError : public std::runtime_error {
public:
    enum class Cause { EndOfFile, BadIndex };
    ArchiveError(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
    [[nodiscard]] Cause GetCause() const { return cause_; }

private:
    Cause cause_;
};

class ArchiveWriter {
public:
    void U8(std::uint8_t value);
    void U16(std::uint16_t value);
    void I16(std::int16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value);
    void Float(float value);
    void Bytes(std::string_view bytes);
    void String(std::string_view text);
    // The class of the object whose data follows. Classes and objects are numbered from 1 in the order they occur.
    void Object(std::string_view className, std::uint16_t schema);

    [[nodiscard]] const std::string& Data() const { return data_; }

private:
    std::string data_;
    std::vector<std::pair<std::string, std::uint32_t>> classes_;
    std::uint32_t next_ = 1;
};

// A class reference as read: a class's name and schema at its first occurrence; a later one is a back reference,
// which the reader resolves by where it stands.
struct ClassReference {
    std::string name;  // empty for a back reference
    std::uint16_t schema = 0;
};

class ArchiveReader {
public:
    explicit ArchiveReader(std::string data) : data_(std::move(data)) {}

    [[nodiscard]] std::uint8_t U8();
    [[nodiscard]] std::uint16_t U16();
    [[nodiscard]] std::int16_t I16();
    [[nodiscard]] std::uint32_t U32();
    [[nodiscard]] std::int32_t I32();
    [[nodiscard]] float Float();
    [[nodiscard]] std::string Bytes(std::size_t count);
    [[nodiscard]] std::string String();
    // A null reference is a bad index.
    [[nodiscard]] ClassReference Object();
    // The schema that a class had at its first occurrence; `fallback` when it has not occurred.
    [[nodiscard]] std::uint16_t SchemaOf(std::string_view className, std::uint16_t fallback) const;

    [[nodiscard]] bool AtEnd() const { return position_ == data_.size(); }

private:
    [[nodiscard]] std::string_view Take(std::size_t count);

    std::string data_;
    std::size_t position_ = 0;
    std::vector<ClassReference> classes_;
};

}  // namespace tickvane::rules
