#include "platform/system.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace tickvane::platform {

std::optional<std::string> GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::string UserFullName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return GetEnvironment("USER").value_or("");
    }
    // The full name is the first comma-separated field of the comment.
    const std::string_view comment = found->pw_gecos != nullptr ? found->pw_gecos : "";
    const std::string_view fullName = comment.substr(0, comment.find(','));
    return std::string(fullName.empty() ? std::string_view(found->pw_name) : fullName);
}

bool IsStandardErrorATerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void WriteToStandardError(std::string_view text) {
    std::string line(text);
    line += '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t written = write(STDERR_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool IsNetworkDrive(const Path& path) {
    struct statfs facts {};
    if (statfs(path.c_str(), &facts) != 0) return false;
    constexpr long kNfs = 0x6969;
    constexpr long kSmb = 0x517B;
    constexpr long kCifs = 0xFF534D42;
    constexpr long kSmb2 = 0xFE534D42;
    const long type = static_cast<long>(facts.f_type);
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

}  // namespace tickvane::platform
