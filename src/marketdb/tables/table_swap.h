#pragma once

#include "platform/home.h"

// Replacing a table's two files by a new pair. Two renames are not one step, so a replacement first leaves a note
// beside the table that the new pair is whole; whoever opens the table next finishes the renames the note names.
// Whatever moment a program dies at, the next open then finds either the old pair or the new one, never one file of
// each.
namespace tickvane::marketdb {

// A table's data file (.vdf) and index file (.ndx). The two lie in one directory.
struct TablePair {
    platform::Path data;
    platform::Path index;

    // The pair of a data file's path: its index has the same name with .ndx.
    [[nodiscard]] static TablePair OfData(const platform::Path& data);
};

// Removes a closed table: its two files and the journal beside its index. True when none of them remains.
[[nodiscard]] bool DeleteTablePair(const TablePair& pair);

// Puts the closed pair `scratch` in the place of `target`, in the same directory, and removes the target's journal,
// which belongs to the old pair. Nobody may have either pair open. False, with the old pair as it was and the
// scratch pair left for the caller to remove, when the scratch pair cannot be synced or the note written. True once
// the note is written: the new pair is in place then, or will be at the next open, and the scratch names are no
// longer the caller's.
[[nodiscard]] bool ReplaceTablePair(const TablePair& scratch, const TablePair& target);

// Finishes a replacement of `target` that a crash interrupted; nothing when there is none. Opening a table calls
// it. False when the note is there but a rename failed; the next call tries again.
[[nodiscard]] bool CompleteTableSwap(const TablePair& target);

}  // namespace tickvane::marketdb
