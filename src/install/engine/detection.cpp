/*
 * Decides which earlier suite a machine holds, from registry keys or from files on disk.
 * Detect32BitVersion settles on the first key that has a path, while DetectOlderVersion tries the
 * 16-bit profile, then the fixed DOS directory, then a walk over the mapped drives. Both test for
 * program files through HoldsFile, which lets DriveMap turn a stored text into a path first. One
 * DosSearch serves a whole walk, so its set of visited directories spans the drives.
 */
#include "install/engine/detection.h"

#include <set>

#include <fmt/printf.h>

#include "platform/directory.h"
#include "platform/file.h"
#include "platform/profile.h"

namespace tickvane::install {

namespace {

constexpr std::string_view kProgram40 = "WINRUV32.EXE";
constexpr std::string_view kDosProgram = "RUV.EXE";
constexpr std::string_view kVantrelProgram = "VNL.EXE";
constexpr std::string_view kDosDirectory = "C:\\RUV";
constexpr std::string_view kVantrelDirectory = "C:\\VNL";
constexpr std::string_view kSearchCaption = "Searching for DOS versions of QOR";

bool HoldsFile(const platform::Path& directory, std::string_view name) {
    const auto attributes = platform::QOR_GetFileAttr(platform::ResolveName(directory, name));
    return attributes && attributes->isRegular;
}

bool HoldsFile(const DriveMap& drives, std::string_view directory, std::string_view name) {
    const std::optional<platform::Path> path = drives.Resolve(directory);
    return path && HoldsFile(*path, name);
}

// Depth first in name order; the first directory that holds the DOS program ends the search.
class DosSearch {
public:
    std::optional<platform::Path> Search(const platform::Path& directory) {
        const auto attributes = platform::QOR_GetFileAttr(directory);
        // The identity is remembered rather than the path, since links can give one directory
        // several names. A drive mapped to a directory that an earlier drive already covered is
        // therefore not walked again.
        if (!attributes || !attributes->isDirectory || !visited_.insert(attributes->identity).second) {
            return std::nullopt;
        }
        if (HoldsFile(directory, kDosProgram)) return directory;
        for (const std::string& name : platform::FindDirectories(directory)) {
            if (name.starts_with('.')) continue;
            if (auto found = Search(directory / name)) return found;
        }
        return std::nullopt;
    }

private:
    std::set<std::uint64_t> visited_;
};

}  // namespace

// The first key with a path decides, and later keys are not read even when its check fails. The
// path then comes back beside PriorVersion::None, so a filled directory alone does not mean a
// find.
Detection Detect32BitVersion(const Registry& registry, const platform::Path& home) {
    if (const auto path = registry.GetPath(kKey40)) {
        const bool found = HoldsFile(DriveMap(home), *path, kProgram40);
        return {found ? PriorVersion::Suite40 : PriorVersion::None, *path};
    }
    if (const auto path = registry.GetPath(kKey41)) {
        const bool found = HoldsFile(DriveMap(home), *path, kProgram40);
        return {found ? PriorVersion::Suite41 : PriorVersion::None, *path};
    }
    if (const auto path = registry.GetPath(kKey50)) {
        const platform::IniFile profile(platform::ResolveName(home, platform::GetProfileName()));
        return {IsUsableProfile(profile) ? PriorVersion::Suite50 : PriorVersion::None, *path};
    }
    return {};
}

Detection DetectOlderVersion(const platform::Path& home, const DriveMap& drives, Frontend& frontend) {
    if (IsUsableProfile(platform::IniFile(platform::ResolveName(home, "qor.ini")))) {
        return {PriorVersion::WinRuv16, home.string()};
    }
    if (HoldsFile(drives, kDosDirectory, kDosProgram)) return {PriorVersion::DosSuite, std::string(kDosDirectory)};
    // Looked up before the walk but reported only after it: a DOS suite found on a drive takes
    // precedence, and a cancelled search returns without mentioning this one.
    const bool vantrel = HoldsFile(drives, kVantrelDirectory, kVantrelProgram);

    const std::unique_ptr<platform::Progress> progress = frontend.OpenProgress(kSearchCaption);
    const auto& mapped = drives.Drives();
    // No drive to search still shows 0 %, not a box without a figure.
    progress->SetPosition(0, std::max<std::int64_t>(static_cast<std::int64_t>(mapped.size()), 1));
    DosSearch search;
    std::int64_t searched = 0;
    for (const auto& [letter, root] : mapped) {
        progress->SetLine1(fmt::sprintf("Searching %c Drive...", letter));
        // The root of this machine is never walked: it holds every other drive and the system besides.
        if (std::filesystem::absolute(root).lexically_normal() != platform::Path("/")) {
            if (auto found = search.Search(root)) {
                // This is a path on the present machine, unlike the "C:\RUV" text of the direct
                // hit above.
                return {PriorVersion::DosSuite, found->string()};
            }
        }
        // A skipped root counts too, so three drives report 1, 2 and 3 of 3. Cancelling is checked
        // only here, once a drive is done, so a find on that drive has already returned.
        progress->SetPosition(++searched, static_cast<std::int64_t>(mapped.size()));
        if (progress->Canceled()) return {PriorVersion::SearchCanceled, {}};
    }
    if (vantrel) return {PriorVersion::DosVantrel, std::string(kVantrelDirectory)};
    return {};
}

}  // namespace tickvane::install
