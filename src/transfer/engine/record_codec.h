#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bytes.h"
#include "transfer/formats/response_record.h"

// The form in which the response store keeps records, in memory and in its scratch file. Only the values that a
// record has are written, so a day's prices take about 35 bytes.
namespace tickvane::transfer {

// Appends the record.
void EncodeRecord(const ResponseRecord& record, std::string& out);

// The size of the record that `bytes` begins with, having filled `record`; nothing if `bytes` holds less than the
// whole record.
[[nodiscard]] std::optional<std::size_t> DecodeRecord(platform::ByteView bytes, ResponseRecord& record);

}  // namespace tickvane::transfer
