#pragma once

#include "platform/home.h"

// The note file of a ticker, which the chart opens in the note editor.
namespace tickvane::chart {

// Creates `file` empty when it does not exist, so that the ticker counts as having notes once they are opened.
// False when it is missing and cannot be made; an existing file is left as it is.
bool EnsureNoteFile(const platform::Path& file);

}  // namespace tickvane::chart
