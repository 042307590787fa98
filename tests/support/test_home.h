#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"

namespace tickvane::test {

using platform::Path;

// A fresh home with the default profile and empty data directories. It is the home of this process and its children
// while the object lives, and is removed afterwards.
class TestHome {
public:
    TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;
    ~TestHome();

    [[nodiscard]] const Path& GetPath() const { return home_; }
    [[nodiscard]] Path operator/(const Path& name) const { return home_ / name; }

    // An empty directory outside the home, removed with it.
    [[nodiscard]] const Path& Outside() const { return outside_; }

    // The text of sysmsg.log.
    [[nodiscard]] std::string Log() const;

private:
    Path home_;
    Path outside_;
    std::optional<std::string> earlierHome_;
};

// Sets an environment variable, or removes it, while the object lives: ScopedEnvironment now("TICKVANE_NOW", "...").
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::string name_;
    std::optional<std::string> earlier_;
};

// Files read and written past the code under test. A missing file reads as empty; directories are made as needed.
[[nodiscard]] std::string ReadFile(const Path& path);
void WriteFile(const Path& path, std::string_view contents);

// Every file under `directory` by its relative name, with its bytes; the log (sysmsg.log) and the locks (.run/),
// which any run may write, are left out. Compare two to see that a run wrote nothing.
[[nodiscard]] std::map<std::string, std::string> StoredFiles(const Path& directory);

}  // namespace tickvane::test
