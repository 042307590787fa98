/*
 * Checks the specification and data file names that a user types, and lists the specifications
 * there are. Both checks trim the input first and hand back a message for the user when they
 * refuse a name; CheckSpecName otherwise returns the name in its final upper-case form.
 */
#include "transfer/engine/spec_names.h"

#include "platform/directory.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/text.h"
#include "transfer/engine/transfer_settings.h"

namespace tickvane::transfer {

namespace {
constexpr std::size_t kMaxNamePart = 8;
constexpr std::size_t kMaxExtension = 3;

}  // namespace

std::string Slashed(std::string_view name) {
    std::string text(name);
    std::ranges::replace(text, '\\', '/');
    return text;
}

SpecNameCheck CheckSpecName(std::string_view typed, std::string_view defaultExtension) {
    std::string name = platform::ToUpper(platform::Trim(typed));
    // Blank input gives a result with neither name nor message set.
    if (name.empty()) return {};
    const auto point = name.rfind('.');
    if (point == std::string::npos) {
        name += platform::ToUpper(defaultExtension);
    } else if (name.size() - point - 1 > kMaxExtension) {
        return {.message = "Extension is too long! \nMaximum 3 characters allowed."};
    }
    // Searched again because the default extension may just have been added: "daily" with ".csv"
    // is now "DAILY.CSV", with the point at 5. Without any point, npos exceeds the limit and the
    // name is refused.
    const std::size_t namePart = name.rfind('.');
    if (namePart == 0 || namePart > kMaxNamePart) {
        return {.message = "Invalid Specification Name! \nMaximum 8 characters allowed."};
    }
    if (!platform::IsSafeFileName(name) || name.find_first_of(" *?") != std::string::npos) {
        return {.message = "Check Specification Name for invalid characters!"};
    }
    return {.name = std::move(name)};
}

std::vector<std::string> ListSpecs(std::string_view extension) {
    return platform::FindFiles(SpecDirectory(), "*" + std::string(extension));
}

// No value means that the name is accepted.
std::optional<std::string> CheckFileName(std::string_view typed, FilePurpose purpose) {
    const std::string name = Slashed(platform::Trim(typed));
    const std::string_view what = purpose == FilePurpose::ImportSource ? "Source" : "Destination";
    if (name.empty() || name.ends_with('/')) {
        return std::string(what) + " file name or \nwildcard file name is mandatory!";
    }
    const platform::Path path(name);
    const platform::Path directory = path.has_parent_path() ? path.parent_path() : platform::Path(".");
    const bool pattern = name.find('*') != std::string::npos;
    // A pattern passes without a search for matches, and a destination need not exist yet; the
    // directory is still checked for both.
    if (purpose == FilePurpose::ImportSource && !pattern && !platform::QOR_Access(path)) {
        return "The file " + name + " does not exist.";
    }
    if (!platform::QOR_Access(directory)) return "Path Not Found! \n" + directory.string();
    return std::nullopt;
}

}  // namespace tickvane::transfer
