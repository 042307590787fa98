/*
 * Writes export text to one file at a time, through either a replacement file or a handle open for
 * appending. Open picks one of the two, and Write, Finish and Abandon follow whichever is set. A
 * failed write blocks later ones until the next Open.
 */
#include "transfer/engine/export_output.h"

#include "platform/errors.h"
#include "platform/log.h"

namespace tickvane::transfer {

bool ExportOutput::Open(const platform::Path& path, Mode mode, std::string_view header) {
    path_ = path;
    failed_ = false;
    const platform::QuietLibErrors quiet;
    const bool exists = platform::QOR_Access(path);
    // Appending to a file that does not exist also takes this path, so a new file gets the header
    // and an existing one does not.
    if (mode == Mode::Replace || !exists) {
        replacement_ = std::make_unique<platform::ReplacementFile>(path, platform::Durability::Cached);
        if (!*replacement_) {
            replacement_.reset();
            platform::LogStringMessage("%s: the export file cannot be made.", path.string());
            return false;
        }
        return header.empty() || Write(header);
    }
    appended_ = platform::QOR_Open(path, platform::OpenMode::ReadWrite);
    // A missing size stands for a failed open as well as for a size that could not be read.
    const auto size = appended_ ? appended_.Size() : std::nullopt;
    if (!size) {
        appended_ = {};
        platform::LogStringMessage("%s: the export file cannot be opened to append to it.", path.string());
        return false;
    }
    offset_ = *size;
    return true;
}

bool ExportOutput::Write(std::string_view text) {
    if (failed_) return false;
    if (replacement_) {
        replacement_->Append(text);
        failed_ = !*replacement_;
    } else {
        failed_ = !platform::QOR_Write(appended_, offset_, platform::AsBytes(text));
        // Keeps the next write right behind this one: 200 bytes written at offset 500 put the next
        // at 700.
        offset_ += static_cast<std::int64_t>(text.size());
    }
    if (failed_) platform::LogStringMessage("%s: the export file could not be written.", path_.string());
    return !failed_;
}

bool ExportOutput::Finish() {
    bool finished = !failed_;
    if (replacement_) {
        // After a failed write there is no commit, and the replacement is dropped.
        if (finished && !replacement_->Commit()) {
            platform::LogStringMessage("%s: the export file could not be completed.", path_.string());
            finished = false;
        }
        replacement_.reset();
    } else if (appended_) {
        // The close comes first in the condition so that it happens even after a failed write.
        finished = platform::QOR_Close(appended_) && finished;
        appended_ = {};
    }
    return finished;
}

// Rows already appended to an existing file stay there; only a replacement is discarded.
void ExportOutput::Abandon() {
    replacement_.reset();
    if (appended_) (void)platform::QOR_Close(appended_);
    appended_ = {};
}

}  // namespace tickvane::transfer
