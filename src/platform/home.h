#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The home is the directory of all settings, lists and logs. Names in it and in the data directories are found
// without regard to case.
namespace tickvane::platform {

using Path = std::filesystem::path;

// $TICKVANE_HOME, else $XDG_DATA_HOME/tickvane, else ~/.local/share/tickvane. Absolute; it may not exist yet.
[[nodiscard]] Path GetProjectPath();

// The path of `name` in `directory`: the exact name if it exists, else an existing name that differs only in case,
// else the exact name. `name` may hold several components, separated by '/' or '\'.
[[nodiscard]] Path ResolveName(const Path& directory, std::string_view name);

// Reads the names of `directory`, as ResolveName is given it, for its later look-ups there. A directory of thousands
// of files can so be read on a thread of its own before the look-ups that would wait for it.
void PrefetchNames(const Path& directory);

// ResolveName in the home.
[[nodiscard]] Path InHome(std::string_view name);

// The directory that a stored text names. Relative texts are relative to the home.
[[nodiscard]] Path ResolveDirectory(std::string_view stored);

// The text to store for a directory: ending in '/', and relative to the home if it lies there ("TDATA/").
[[nodiscard]] std::string StoredDirectory(const Path& directory);

// Whether a symbol or list name from outside can be part of a file name: it is not empty, "." or "..", and has no
// slash, backslash or control character.
[[nodiscard]] bool IsSafeFileName(std::string_view name);

}  // namespace tickvane::platform
