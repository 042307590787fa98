/*
 * Turns a set of drawings into one byte string and back. Encoding lays down a header and appends
 * one record per drawing; decoding checks the header, then steps from record to record by each
 * one's stored length. The first record that fails a check ends the decoding with nothing, so a
 * caller gets the whole set or none of it. Both directions use the same offsets, so moving a field
 * changes what is written and what is read alike.
 */
#include "drawings/attribute_file.h"

#include "platform/bytes.h"

namespace tickvane::drawings {
namespace {

using platform::ByteSpan;
using platform::ByteView;
using platform::Load;
using platform::Store;

constexpr std::string_view kMagic = "TVDR";
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kVersionOffset = 4;
constexpr std::size_t kNextIdOffset = 8;
constexpr std::size_t kCountOffset = 12;

// Record fields, after its 2-byte length.
constexpr std::size_t kIdOffset = 2;
constexpr std::size_t kKindOffset = 6;
constexpr std::size_t kPointsOffset = 7;
constexpr std::size_t kIndicatorOffset = 8;
constexpr std::size_t kDataClassOffset = 10;
constexpr std::size_t kFlagsOffset = 12;
constexpr std::size_t kDirectionOffset = 13;
constexpr std::size_t kRefPriceOffset = 14;
constexpr std::size_t kFirstPointOffset = 18;
constexpr std::size_t kPointSize = 10;  // day (2), time (4), price (4)
// Room for two points is kept in each record, whatever the kind of drawing, so the text length
// sits at 18 + 2 * 10 = 38 and the text starts at 39.
constexpr std::size_t kTextLengthOffset = kFirstPointOffset + 2 * kPointSize;
constexpr std::size_t kFixedRecordSize = kTextLengthOffset + 1;
constexpr std::uint8_t kAutoExtendFlag = 0x01;

void StorePoint(ByteSpan record, std::size_t offset, const AttributePoint& point) {
    Store<std::int16_t>(record, offset, point.day.Number());
    Store<std::int32_t>(record, offset + 2, point.time);
    Store<float>(record, offset + 6, point.price);
}

AttributePoint LoadPoint(ByteView record, std::size_t offset) {
    return {BusinessDay(Load<std::int16_t>(record, offset)), Load<std::int32_t>(record, offset + 2),
            Load<float>(record, offset + 6)};
}

// Takes a record with its length prefix, since the offsets count from there. Bytes after the text
// are ignored, which is what lets a longer record still be read.
std::optional<Attribute> DecodeRecord(ByteView record) {
    if (record.size() < kFixedRecordSize) return std::nullopt;
    const auto kind = Load<std::uint8_t>(record, kKindOffset);
    const auto points = Load<std::uint8_t>(record, kPointsOffset);
    const auto textLength = Load<std::uint8_t>(record, kTextLengthOffset);
    // The kind is checked before the cast below, and the text length before the text is cut out.
    // With a text of 5 bytes the record needs at least 39 + 5 = 44.
    if (!IsKnownKind(kind) || kFixedRecordSize + textLength > record.size()) return std::nullopt;
    Attribute attribute = Attribute::OfKind(static_cast<AttributeKind>(kind));
    // The kind fixes the number of points; a record that claims another number is refused, not
    // read in part.
    if (points != attribute.NumPoints()) return std::nullopt;
    attribute.SetId(Load<std::uint32_t>(record, kIdOffset));
    attribute.SetIndClass(Load<std::int16_t>(record, kIndicatorOffset));
    attribute.SetDataClass(Load<std::int16_t>(record, kDataClassOffset));
    attribute.SetAutoExtend((Load<std::uint8_t>(record, kFlagsOffset) & kAutoExtendFlag) != 0);
    // Zero means up, and every other value is read as down.
    attribute.SetDesc(Load<std::uint8_t>(record, kDirectionOffset) == 0 ? ArrowDirection::Up : ArrowDirection::Down);
    attribute.SetRefPrice(Load<float>(record, kRefPriceOffset));
    for (int i = 0; i < attribute.NumPoints(); ++i) {
        attribute.SetPoint(i, LoadPoint(record, kFirstPointOffset + static_cast<std::size_t>(i) * kPointSize));
    }
    attribute.SetText(platform::AsText(record.subspan(kFixedRecordSize, textLength)));
    return attribute;
}

}  // namespace

std::string EncodeAttribute(const Attribute& attribute) {
    const std::string& text = attribute.GetText();
    // The zero fill matters: points that the kind does not use stay zero, so equal drawings give
    // equal bytes and two encodings can be compared to find an edit.
    std::string bytes(kFixedRecordSize + text.size(), '\0');
    const ByteSpan record = std::as_writable_bytes(std::span(bytes));
    // The stored length leaves out its own two bytes: a record of 44 bytes stores 42.
    Store<std::uint16_t>(record, 0, static_cast<std::uint16_t>(bytes.size() - 2));
    Store<std::uint32_t>(record, kIdOffset, attribute.Id());
    Store<std::uint8_t>(record, kKindOffset, static_cast<std::uint8_t>(attribute.Kind()));
    Store<std::uint8_t>(record, kPointsOffset, static_cast<std::uint8_t>(attribute.NumPoints()));
    Store<std::int16_t>(record, kIndicatorOffset, static_cast<std::int16_t>(attribute.GetIndClass()));
    Store<std::int16_t>(record, kDataClassOffset, static_cast<std::int16_t>(attribute.GetDataClass()));
    Store<std::uint8_t>(record, kFlagsOffset, attribute.GetAutoExtend() ? kAutoExtendFlag : 0);
    Store<std::uint8_t>(record, kDirectionOffset, static_cast<std::uint8_t>(attribute.GetDesc()));
    Store<float>(record, kRefPriceOffset, attribute.GetRefPrice());
    for (int i = 0; i < attribute.NumPoints(); ++i) {
        StorePoint(record, kFirstPointOffset + static_cast<std::size_t>(i) * kPointSize, attribute.Point(i));
    }
    Store<std::uint8_t>(record, kTextLengthOffset, static_cast<std::uint8_t>(text.size()));
    platform::StoreText(record, kFixedRecordSize, text.size(), text);
    return bytes;
}

std::string EncodeAttributes(const AttributeFileContents& contents) {
    std::string bytes(kHeaderSize, '\0');
    const ByteSpan header = std::as_writable_bytes(std::span(bytes));
    platform::StoreText(header, 0, kMagic.size(), kMagic);
    Store<std::uint16_t>(header, kVersionOffset, kVersion);
    Store<std::uint32_t>(header, kNextIdOffset, contents.nextId);
    Store<std::uint32_t>(header, kCountOffset, static_cast<std::uint32_t>(contents.attributes.size()));
    for (const Attribute& attribute : contents.attributes) bytes += EncodeAttribute(attribute);
    return bytes;
}

std::optional<AttributeFileContents> DecodeAttributes(std::string_view text) {
    // A file that was just created has no header yet. It gives an empty set whose next id is 1.
    if (text.empty()) return AttributeFileContents{};
    const ByteView bytes = platform::AsBytes(text);
    if (bytes.size() < kHeaderSize || text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    if (Load<std::uint16_t>(bytes, kVersionOffset) > kVersion) return std::nullopt;
    AttributeFileContents contents;
    contents.nextId = Load<std::uint32_t>(bytes, kNextIdOffset);
    const auto count = Load<std::uint32_t>(bytes, kCountOffset);
    std::size_t offset = kHeaderSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The two length bytes must be there before they are read.
        if (offset + 2 > bytes.size()) return std::nullopt;
        // Adds back the two bytes that the stored length leaves out, so that size covers the whole
        // record. With one record that stores 42, the offset goes from 16 to 16 + 44 = 60.
        const std::size_t size = 2 + Load<std::uint16_t>(bytes, offset);
        if (offset + size > bytes.size()) return std::nullopt;
        auto attribute = DecodeRecord(bytes.subspan(offset, size));
        // Id 0 marks a drawing that was never stored, and ids from nextId on are still to be given
        // out, so neither may appear in a file. With nextId 7, the ids 1 to 6 are accepted.
        if (!attribute || attribute->Id() == 0 || attribute->Id() >= contents.nextId) return std::nullopt;
        contents.attributes.push_back(std::move(*attribute));
        offset += size;
    }
    // The records must end exactly at the end of the bytes; a count that is too small for the data
    // is refused here.
    if (offset != bytes.size()) return std::nullopt;
    return contents;
}

}  // namespace tickvane::drawings
