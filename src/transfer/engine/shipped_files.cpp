/*
 * Goes through the shipped files and creates those that the home lacks, each through a replacement
 * file that is committed only if the name is still free.
 */
#include "transfer/engine/shipped_files.h"

#include "platform/file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"

namespace tickvane::transfer {

bool PrepareTransferFiles() {
    bool prepared = true;
    for (const ShippedFile& file : ShippedTransferFiles()) {
        const platform::Path path = platform::InHome(file.name);
        if (platform::QOR_Access(path)) continue;
        (void)platform::MakeDirectory(path.parent_path());
        platform::ReplacementFile replacement(path);
        replacement.Append(file.contents);
        // Another program may have made it meanwhile, which is as good.
        if (!replacement.CommitIfAbsent() && !platform::QOR_Access(path)) {
            platform::LogStringMessage("%s could not be made.", path.string());
            // The loop goes on, so one failure does not keep the remaining files from being made.
            prepared = false;
        }
    }
    return prepared;
}

}  // namespace tickvane::transfer
