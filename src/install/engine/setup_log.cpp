#include "install/engine/setup_log.h"

#include <string>

#include "platform/bytes.h"
#include "platform/errors.h"

namespace tickvane::install {

bool SetupLog::Open(const platform::Path& directory) {
    Close();
    const platform::Path path = platform::ResolveName(directory, kFileName);
    {
        // An earlier log that cannot be deleted shows as a failed create, not as a box of its own.
        const platform::QuietLibErrors quiet;
        if (platform::QOR_Access(path) && !platform::QOR_Delete(path)) return false;
    }
    file_ = platform::QOR_Open(path, platform::OpenMode::Create);
    end_ = 0;
    return file_.IsOpen();
}

void SetupLog::Close() {
    if (file_.IsOpen()) (void)platform::QOR_Close(file_);
    file_ = {};
}

Status SetupLog::Write(Status status, std::string_view text) {
    if (status != kStatusOk || text.empty()) return status;
    if (!file_.IsOpen()) return kStatusAborted;
    std::string line(text);
    line += "\r\n";
    if (!platform::QOR_Write(file_, end_, platform::AsBytes(line))) return kStatusAborted;
    end_ += static_cast<std::int64_t>(line.size());
    return kStatusOk;
}

}  // namespace tickvane::install
