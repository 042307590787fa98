/*
 * Builds feed addresses from names and reads feed files out of a folder in pieces. FillAddress
 * percent-encodes a name into a pattern, and FolderSource::Fetch decodes the finished address to
 * get the file name back, so the two conversions must stay inverse. Fetch hands the contents to
 * the caller's sink as it reads and reports how it ended as an outcome with a short text.
 */
#include "service/feed_source.h"

#include <array>
#include <cstdint>

#include "platform/file.h"

namespace tickvane::service {

namespace {

// The most a sink receives in one call; a piece can end in the middle of a line.
constexpr std::size_t kReadPiece = 64 * 1024;

[[nodiscard]] bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

[[nodiscard]] int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string PercentEncoded(std::string_view name) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : name) {
        // Without the cast, a byte above 0x7F could be negative where char is signed, and the
        // shift below would index outside kDigits. A space, 0x20, becomes "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0xF];
        }
    }
    return encoded;
}

std::string PercentDecoded(std::string_view address) {
    std::string decoded;
    for (std::size_t i = 0; i < address.size(); ++i) {
        // An incomplete or non-hex escape is copied as it stands, so "50%" stays "50%". Decoding
        // is a single pass: "%2541" gives "%41", not "A".
        if (address[i] == '%' && i + 2 < address.size()) {
            const int high = HexValue(address[i + 1]);
            const int low = HexValue(address[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += address[i];
    }
    return decoded;
}

bool IsSafeFeedName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        // The cast lets bytes above 0x7F pass, as in UTF-8 names; as negative chars they would
        // count as control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Only the pattern is scanned for placeholders, never the inserted name. "prices/{symbol}.csv"
// with "A B" gives "prices/A%20B.csv".
std::string FillAddress(std::string_view pattern, std::string_view name) {
    const std::string encoded = PercentEncoded(name);
    std::string address;
    while (!pattern.empty()) {
        const auto open = pattern.find('{');
        // With no brace left, `open` is npos and this appends the whole rest.
        address.append(pattern.substr(0, open));
        if (open == std::string_view::npos) break;
        pattern.remove_prefix(open);
        if (pattern.starts_with("{symbol}")) {
            address += encoded;
            pattern.remove_prefix(8);
        } else if (pattern.starts_with("{id}")) {
            address += encoded;
            pattern.remove_prefix(4);
        } else {
            // An unknown placeholder stays literal. Dropping just the brace guarantees progress,
            // and the text after it is still searched.
            address += '{';
            pattern.remove_prefix(1);
        }
    }
    return address;
}

FetchResult FolderSource::Fetch(std::string_view address, const ChunkSink& sink) {
    if (cancelled_) return {FetchOutcome::Cancelled, "cancelled"};
    // The names in the address were refused if they held a separator, so the path stays inside the folder.
    const platform::Path path = platform::ResolveName(folder_, PercentDecoded(address));
    const auto attributes = platform::QOR_GetFileAttr(path);
    if (!attributes || attributes->isDirectory) return {FetchOutcome::Absent, "no such file"};
    platform::File file = platform::QOR_Open(path, platform::OpenMode::Read);
    if (!file) return {FetchOutcome::Failed, "cannot be read"};
    std::vector<std::byte> buffer(kReadPiece);
    for (std::int64_t offset = 0;;) {
        const auto count = platform::QOR_Read(file, offset, buffer);
        if (!count) return {FetchOutcome::Failed, "cannot be read"};
        // A read of zero bytes is the end, so an empty file is Found without the sink being
        // called.
        if (*count == 0) break;
        // A sink that returns false has had enough; the outcome is still Found.
        if (!sink(platform::AsText(std::span(buffer).first(*count)))) break;
        offset += static_cast<std::int64_t>(*count);
        // Checked after the sink, so a cancel made during its call stops the next read.
        if (cancelled_) return {FetchOutcome::Cancelled, "cancelled"};
    }
    return {FetchOutcome::Found, {}};
}

}  // namespace tickvane::service
