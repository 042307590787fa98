#include "marketdb/tables/table_swap.h"

#include <string>

#include "platform/file.h"
#include "platform/replacement_file.h"

namespace tickvane::marketdb {
namespace {

constexpr std::string_view kNoteSuffix = "-swap";
constexpr std::string_view kJournalSuffix = "-journal";

platform::Path WithSuffix(const platform::Path& path, std::string_view suffix) {
    platform::Path result = path;
    result += std::string(suffix);
    return result;
}

// The note holds the names of the scratch data file and index file, one a line.
std::string NoteText(const TablePair& scratch) {
    return scratch.data.filename().string() + "\n" + scratch.index.filename().string() + "\n";
}

std::optional<TablePair> ParseNote(std::string_view text, const platform::Path& directory) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view data = text.substr(0, end);
    std::string_view index = text.substr(end + 1);
    if (!index.empty() && index.back() == '\n') index.remove_suffix(1);
    const auto plain = [](std::string_view name) { return platform::IsSafeFileName(name); };
    if (!plain(data) || !plain(index) || index.find('\n') != std::string_view::npos) return std::nullopt;
    return TablePair{directory / std::string(data), directory / std::string(index)};
}

bool SyncFile(const platform::Path& path) {
    platform::File file = platform::QOR_Open(path, platform::OpenMode::Read);
    return file && file.Sync();
}

// Moves what the scratch pair still has into place: the data file first, as the note's order says.
bool FinishRenames(const TablePair& scratch, const TablePair& target) {
    (void)platform::QOR_Delete(WithSuffix(target.index, kJournalSuffix));
    (void)platform::QOR_Delete(WithSuffix(scratch.index, kJournalSuffix));
    if (platform::QOR_Access(scratch.data) && !platform::QOR_Rename(scratch.data, target.data)) return false;
    if (platform::QOR_Access(scratch.index) && !platform::QOR_Rename(scratch.index, target.index)) return false;
    return true;
}

}  // namespace

TablePair TablePair::OfData(const platform::Path& data) {
    platform::Path index = data;
    index.replace_extension(".ndx");
    return {data, index};
}

bool DeleteTablePair(const TablePair& pair) {
    bool gone = true;
    for (const platform::Path& path : {pair.data, pair.index, WithSuffix(pair.index, kJournalSuffix)}) {
        if (platform::QOR_Access(path) && !platform::QOR_Delete(path)) gone = false;
    }
    return gone;
}

bool ReplaceTablePair(const TablePair& scratch, const TablePair& target) {
    if (scratch.data.parent_path() != target.data.parent_path() ||
        scratch.index.parent_path() != target.data.parent_path() ||
        target.index.parent_path() != target.data.parent_path()) {
        return false;
    }
    // The new pair is on the disk before the note says it is whole.
    if (!SyncFile(scratch.data) || !SyncFile(scratch.index)) return false;
    const platform::Path note = WithSuffix(target.index, kNoteSuffix);
    if (!platform::ReplaceFile(note, NoteText(scratch))) return false;
    // From here on the new pair is the table: renames that fail now are finished by the next open.
    if (FinishRenames(scratch, target)) (void)platform::QOR_Delete(note);
    return true;
}

bool CompleteTableSwap(const TablePair& target) {
    const platform::Path note = WithSuffix(target.index, kNoteSuffix);
    if (!platform::QOR_Access(note)) return true;
    const auto text = platform::ReadWholeFile(note);
    if (!text) return false;
    const auto scratch = ParseNote(*text, target.index.parent_path());
    // A note that names no pair cannot be one of ours finished half-way; the pair in place is the table.
    if (!scratch) return platform::QOR_Delete(note);
    if (!FinishRenames(*scratch, target)) return false;
    return platform::QOR_Delete(note);
}

}  // namespace tickvane::marketdb
