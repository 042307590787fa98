/*
 * Copies user lists into the home one file at a time; each file is refused, kept back, copied or
 * failed, and none of these stops the loop. Refused and kept files leave the result true, while a
 * failed copy makes it false and enters none of the three counts.
 */
#include "marketdb/tasks/list_conversion.h"

#include "marketdb/lists/list_name.h"
#include "marketdb/lists/user_list.h"
#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"

namespace tickvane::marketdb {
namespace {

constexpr std::string_view kNotAList = "Lists: %s is not a list this program can read, and is not converted.";
constexpr std::string_view kKept = "Lists: %s is kept; the home has a list of that name already.";
constexpr std::string_view kNotCopied = "Lists: %s could not be copied into the home.";

bool OpensAsList(const platform::Path& directory, const std::string& name) {
    // Opening is not enough: a file whose top symbol cannot be read is refused too.
    UserList list(name, OpenMode::Read, directory);
    NODEKEEPER top;
    return !list.isBad() && list.TopSymbol(top);
}

}  // namespace

bool ConvertGroupListFromDosRUV(const platform::Path& directory, ListConversion* result) {
    const platform::QuietLibErrors quiet;
    ListConversion counts;
    bool whole = true;
    for (const std::string& name : platform::FindFiles(directory, "*.lis")) {
        const platform::Path source = directory / name;
        const std::string stem = platform::Path(name).stem().string();
        const auto target = ListPath(stem);
        if (CheckListName(stem) != ListNameCheck::Usable || !target || !OpensAsList(directory, name)) {
            platform::LogMessage(platform::Show::No, kNotAList, source.string());
            ++counts.refused;
            continue;
        }
        // Must come before the copy, which would otherwise replace the home's own list of that
        // name.
        if (platform::QOR_Access(*target)) {
            platform::LogMessage(platform::Show::No, kKept, source.string());
            ++counts.kept;
            continue;
        }
        if (!platform::ReplaceWithCopy(source, *target)) {
            platform::LogMessage(platform::Show::No, kNotCopied, source.string());
            whole = false;
            continue;
        }
        ++counts.copied;
    }
    // Filled in after a failed copy too, so the counts cover the files that did go through.
    if (result != nullptr) *result = counts;
    return whole;
}

}  // namespace tickvane::marketdb
