#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace tickvane::platform {

// The text of a settings file. Sections and keys are found without regard to case; order, comments and lines that are
// not understood stay as they are. Values may hold any character but a line break.
class IniText {
public:
    explicit IniText(std::string_view text = {});

    [[nodiscard]] std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::vector<std::string> Sections() const;
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    // Every line of a section as it stands, entry or not, without blank lines and comments (';' first).
    [[nodiscard]] std::vector<std::string> SectionLines(std::string_view section) const;

    // False, and nothing changes, for a line break anywhere or a section or key that could not be read back.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool SetInt(std::string_view section, std::string_view key, long long value);
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);

    // Whether a Set was refused.
    [[nodiscard]] bool HasRefused() const { return refused_; }

    [[nodiscard]] std::string ToString() const;

private:
    struct Line {
        std::string text;
        std::string key;  // empty unless the line is an entry
        std::string value;
    };
    struct Section {
        std::string name;     // empty for what precedes the first heading
        std::string heading;  // the heading line as it stands
        std::vector<Line> lines;
    };

    [[nodiscard]] const Section* FindSection(std::string_view name) const;
    [[nodiscard]] Section* FindSection(std::string_view name);
    [[nodiscard]] bool Refuse();

    std::vector<Section> sections_;
    std::string_view byteOrderMark_;
    std::string_view lineEnd_ = "\n";
    bool refused_ = false;
};

// A settings file that several programs use at once. A read sees the latest write of any of them; a write changes only
// its own keys, under a lock, and replaces the file in one step. A missing file reads as empty. A file that exists
// but cannot be read keeps what was read of it last, and is never written over: writes then fail, and the log says so.
class IniFile {
public:
    explicit IniFile(Path path) : path_(std::move(path)) {}

    [[nodiscard]] const Path& GetPath() const { return path_; }

    [[nodiscard]] std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::string GetString(std::string_view section, std::string_view key,
                                        std::string_view fallback = {}) const;
    // `fallback` if the key is missing or empty, else the number that its value begins with.
    [[nodiscard]] int GetInt(std::string_view section, std::string_view key, int fallback) const;

    // The present contents, valid until the next call on this object.
    [[nodiscard]] const IniText& Contents() const;

    [[nodiscard]] bool Set(std::string_view section, std::string_view key, std::string_view value);
    [[nodiscard]] bool SetInt(std::string_view section, std::string_view key, long long value);

    // Makes any number of changes in one write; none if one of them is refused.
    [[nodiscard]] bool Edit(const std::function<void(IniText&)>& change);

private:
    Path path_;
    mutable IniText contents_;
    mutable std::optional<FileAttributes> loadedFrom_;
};

}  // namespace tickvane::platform
