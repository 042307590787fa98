#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawings/attribute.h"

// The stored form of a ticker's drawings. A 16-byte header ("TVDR", version, next id, count) is followed by one record
// per drawing; each record starts with its length, so that later versions can add fields that this one skips.
namespace tickvane::drawings {

struct AttributeFileContents {
    std::uint32_t nextId = 1;
    std::vector<Attribute> attributes;
};

[[nodiscard]] std::string EncodeAttributes(const AttributeFileContents& contents);
// Nothing for bytes that are not such a file, or are cut short. An empty text is an empty file.
[[nodiscard]] std::optional<AttributeFileContents> DecodeAttributes(std::string_view bytes);

// One drawing as it is stored, to tell whether it changed.
[[nodiscard]] std::string EncodeAttribute(const Attribute& attribute);

}  // namespace tickvane::drawings
