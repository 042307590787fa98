/*
 * Makes a missing file by opening it for creation and closing it at once; a failed close also
 * counts as failure.
 */
#include "chart/core/model/note_file.h"

#include "platform/file.h"

namespace tickvane::chart {

bool EnsureNoteFile(const platform::Path& file) {
    if (platform::QOR_Access(file)) return true;
    platform::File made = platform::QOR_Open(file, platform::OpenMode::Create);
    return made.IsOpen() && platform::QOR_Close(made);
}

}  // namespace tickvane::chart
