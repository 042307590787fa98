#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/file.h"
#include "platform/replacement_file.h"

namespace tickvane::transfer {

// The file that an export writes. Replacing writes the new file beside the old one, which it takes the place of only
// at Finish; appending writes at the end of an existing file.
class ExportOutput {
public:
    enum class Mode { Append, Replace };

    // `header` is written to a file that this makes. False, with a log line, if the file cannot be opened.
    [[nodiscard]] bool Open(const platform::Path& path, Mode mode, std::string_view header);

    // False, with a log line, when the text could not be written; later writes do nothing.
    [[nodiscard]] bool Write(std::string_view text);

    // Closes the file; false, with a log line, if it could not be completed.
    [[nodiscard]] bool Finish();

    // Closes the file without completing it: a file being replaced stays as it was.
    void Abandon();

    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] bool IsOpen() const { return replacement_ != nullptr || appended_.IsOpen(); }

private:
    platform::Path path_;
    std::unique_ptr<platform::ReplacementFile> replacement_;
    platform::File appended_;
    std::int64_t offset_ = 0;
    bool failed_ = false;
};

}  // namespace tickvane::transfer
