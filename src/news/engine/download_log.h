#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "service/terminal_lines.h"

// The download log: the text of the exchange with the data service and the program's own lines, on a screen of the
// last 100 lines that lives as long as the program, and in news.log while a download with logging on runs.
namespace tickvane::news {

class DownloadLog {
public:
    // A window that shows the lines writes them itself, so that it repaints and sounds the bells.
    struct Screen {
        std::function<std::string(std::string_view)> write;  // returns what the file receives
        std::function<void(bool)> showCursor;
    };

    [[nodiscard]] service::TerminalLines& Lines() { return lines_; }

    // One screen at a time; an empty one detaches it.
    void Attach(Screen screen) { screen_ = std::move(screen); }

    void Append(std::string_view text);
    // The cursor mark "_" at the writing position of the bottom line.
    void SetCursorMark(bool shown);

    // Replaces `path` by an empty file that receives what is appended until CloseFile. False when it cannot be made.
    [[nodiscard]] bool OpenFile(const platform::Path& path);
    void CloseFile();
    [[nodiscard]] bool IsFileOpen() const { return file_.IsOpen(); }

private:
    service::TerminalLines lines_;
    Screen screen_;
    platform::File file_;
    std::int64_t fileEnd_ = 0;
};

// A line for the system message log, echoed into the download log as the news program's own.
void LogNewsLine(DownloadLog& log, std::string_view text);

}  // namespace tickvane::news
