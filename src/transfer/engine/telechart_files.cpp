#include "transfer/engine/telechart_files.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "transfer/formats/symbol_conversion.h"

namespace tickvane::transfer {
namespace {

constexpr std::string_view kExtension = ".ndx";
constexpr std::string_view kBasename = "basename";

std::string_view Text(std::span<const std::uint8_t> bytes) {
    return platform::AsText(std::as_bytes(bytes));
}

}  // namespace

std::optional<TeleChartFile> ReadTeleChartFile(const platform::Path& path) {
    const auto text = platform::ReadWholeFile(path);
    if (!text || text->size() < kTeleChartHeaderSize) return std::nullopt;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    TeleChartFile file;
    file.header.assign(bytes.begin(), bytes.begin() + kTeleChartHeaderSize);
    file.description = DecodeTeleChartHeader(file.header);
    for (std::size_t at = kTeleChartHeaderSize; at + kTeleChartRecordSize <= bytes.size(); at += kTeleChartRecordSize) {
        if (EndsTeleChartRecords(bytes.subspan(at, kTeleChartRecordSize))) return file;
        const auto record = DecodeTeleChartRecord(bytes.subspan(at, kTeleChartRecordSize));
        if (!record || (!file.records.empty() && record->date <= file.records.back().date)) {
            ++file.damaged;
            continue;
        }
        file.records.push_back(*record);
        const auto held = bytes.subspan(at, kTeleChartRecordSize);
        file.stored.emplace(record->date, std::vector(held.begin(), held.end()));
    }
    if ((bytes.size() - kTeleChartHeaderSize) % kTeleChartRecordSize != 0) ++file.damaged;
    return file;
}

// The bytes a kept record was read from, when `record` is that record unchanged.
const std::vector<std::uint8_t>* KeptBytes(const TeleChartFile& kept, const TeleChartRecord& record) {
    const auto found = kept.stored.find(record.date);
    if (found == kept.stored.end()) return nullptr;
    const auto decoded = DecodeTeleChartRecord(found->second);
    return decoded && *decoded == record ? &found->second : nullptr;
}

bool WriteTeleChartFile(const platform::Path& path, const TeleChartFile& kept,
                        std::span<const TeleChartRecord> records) {
    std::string bytes(Text(kept.header));
    for (const TeleChartRecord& record : records) {
        if (const auto* stored = KeptBytes(kept, record)) {
            bytes += Text(*stored);
            continue;
        }
        const auto encoded = EncodeTeleChartRecord(record);
        if (!encoded) return false;
        bytes += Text(*encoded);
    }
    return platform::ReplaceFile(path, bytes);
}

std::vector<TeleChartSymbolFile> ListTeleChartFiles(const platform::Path& directory) {
    std::vector<TeleChartSymbolFile> files;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const platform::Path folder = platform::ResolveName(directory, std::string(1, letter));
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) continue;
        std::vector<TeleChartSymbolFile> inFolder;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file(error) || !platform::EndsWithIgnoringCase(name, kExtension)) continue;
            std::string symbol = platform::ToUpper(name.substr(0, name.find('.')));
            if (!IsAcceptableTicker(symbol)) continue;
            inFolder.push_back({std::move(symbol), entry.path()});
        }
        std::ranges::sort(inFolder, {}, &TeleChartSymbolFile::symbol);
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

std::optional<platform::Path> TeleChartFilePath(const platform::Path& directory, std::string_view symbol) {
    if (!IsAcceptableTicker(symbol) || symbol.find_first_of(". ") != std::string_view::npos) return std::nullopt;
    const auto letter = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol.front())));
    if (letter < 'a' || letter > 'z') return std::nullopt;
    const platform::Path folder = platform::ResolveName(directory, std::string(1, letter));
    return platform::ResolveName(folder, std::string(symbol) + std::string(kExtension));
}

bool RebuildBasename(const platform::Path& directory) {
    std::set<std::string> symbols;
    for (const TeleChartSymbolFile& file : ListTeleChartFiles(directory)) symbols.insert(file.symbol);
    std::string text = std::to_string(symbols.size()) + "\r\n";
    for (const std::string& symbol : symbols) text += symbol + "\r\n";
    return platform::ReplaceFile(platform::ResolveName(directory, kBasename), text);
}

}  // namespace tickvane::transfer
