/*
 * Passes appended text to the attached screen, or to the log's own lines when none is attached,
 * and writes the copy that comes back to the log file while one is open. LogNewsLine sends a line
 * to the system log first and then through Append.
 */
#include "news/engine/download_log.h"

#include <string>

#include "platform/log.h"

namespace tickvane::news {

void DownloadLog::Append(std::string_view text) {
    const std::string copy = screen_.write ? screen_.write(text) : lines_.Write(text).logCopy;
    if (file_.IsOpen() && !copy.empty()) {
        // A failed write closes the file; later text still reaches the screen.
        if (platform::QOR_Write(file_, fileEnd_, platform::AsBytes(copy)))
            fileEnd_ += static_cast<std::int64_t>(copy.size());
        else
            CloseFile();
    }
}

void DownloadLog::SetCursorMark(bool shown) {
    if (screen_.showCursor)
        screen_.showCursor(shown);
    else
        lines_.SetCursorShown(shown);
}

bool DownloadLog::OpenFile(const platform::Path& path) {
    CloseFile();
    if (platform::QOR_Access(path) && !platform::QOR_Delete(path)) return false;
    file_ = platform::QOR_Open(path, platform::OpenMode::Create);
    fileEnd_ = 0;
    return file_.IsOpen();
}

void DownloadLog::CloseFile() {
    if (file_.IsOpen()) (void)platform::QOR_Close(file_);
    file_ = {};
}

void LogNewsLine(DownloadLog& log, std::string_view text) {
    platform::LogText(platform::Show::No, text);
    log.Append(std::string(text) + "\r");
}

}  // namespace tickvane::news
