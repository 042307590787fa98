/*
 * Gives a test a private home directory and a changed environment, and reads and writes files
 * directly for it. TestHome makes a temporary directory, points TICKVANE_HOME into it and prepares
 * the default data paths; its destructor puts the variable back and deletes the directory.
 * ScopedEnvironment saves and restores one variable in the same way. The environment belongs to
 * the whole process, so objects that change the same variable must end in the reverse order of
 * their making.
 */
#include "support/test_home.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

#include "platform/lock_file.h"
#include "platform/profile.h"
#include "platform/system.h"

namespace tickvane::test {

namespace {

constexpr const char* kHomeVariable = "TICKVANE_HOME";

Path MakeTemporaryDirectory() {
    const std::string base = platform::GetEnvironment("TMPDIR").value_or("/tmp");
    std::string pattern = base + "/tickvane-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory in " + base);
    return pattern;
}

// No value means unset, not empty, so a variable that was absent before is absent again after
// restoring.
void SetVariable(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

}  // namespace

TestHome::TestHome() : earlierHome_(platform::GetEnvironment(kHomeVariable)) {
    const Path base = MakeTemporaryDirectory();
    home_ = base / "home";
    outside_ = base / "outside";
    std::filesystem::create_directories(home_);
    std::filesystem::create_directories(outside_);
    // The call below is given no path, so the variable has to name the new home first.
    SetVariable(kHomeVariable, home_.string());
    if (!platform::InitDefaultDataPaths()) throw std::runtime_error("cannot prepare the home " + home_.string());
}

TestHome::~TestHome() {
    std::error_code ignored;
    // The run directory is looked up while TICKVANE_HOME still names this home. The error code
    // keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(platform::InRunDirectory("").parent_path(), ignored);
    SetVariable(kHomeVariable, earlierHome_);
    // The parent is the temporary directory, so the outside directory goes with the home.
    std::filesystem::remove_all(home_.parent_path(), ignored);
}

std::string TestHome::Log() const {
    return ReadFile(home_ / "sysmsg.log");
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), earlier_(platform::GetEnvironment(name_.c_str())) {
    SetVariable(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    SetVariable(name_, earlier_);
}

std::string ReadFile(const Path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFile(const Path& path, std::string_view contents) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!stream) throw std::runtime_error("cannot write " + path.string());
}

std::map<std::string, std::string> StoredFiles(const Path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = std::filesystem::relative(entry.path(), directory).string();
        if (name == "sysmsg.log" || name.starts_with(".run/")) continue;
        files[name] = ReadFile(entry.path());
    }
    return files;
}

}  // namespace tickvane::test
