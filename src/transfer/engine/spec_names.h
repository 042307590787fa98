#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickvane::transfer {

// A specification name as a person types it, checked for use as a file in the specification directory.
struct SpecNameCheck {
    std::optional<std::string> name;  // upper case, with the default extension when it had none
    std::string message;              // why there is none; empty for an empty name
};

// The name part has 1 to 8 characters and the extension at most 3; the name must be fit for a file.
[[nodiscard]] SpecNameCheck CheckSpecName(std::string_view typed, std::string_view defaultExtension);

// The names of the specifications with that extension, such as ".PVI", in name order.
[[nodiscard]] std::vector<std::string> ListSpecs(std::string_view extension);

// A file name as typed, with each '\' read as '/'.
[[nodiscard]] std::string Slashed(std::string_view name);

// Why a source or export file name cannot be used, or nothing. An import source must exist (a pattern: its
// directory); an export file's directory must exist.
enum class FilePurpose { ImportSource, ExportFile };
[[nodiscard]] std::optional<std::string> CheckFileName(std::string_view name, FilePurpose purpose);

}  // namespace tickvane::transfer
