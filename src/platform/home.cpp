#include "platform/home.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "platform/device_names.h"
#include "platform/home_key.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tickvane::platform {

namespace {

constexpr std::string_view kHomeVariable = "TICKVANE_HOME";
constexpr std::string_view kSuiteFolder = "tickvane";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The names in one directory by their folded case, as they were when the directory last changed.
struct Listing {
    std::filesystem::file_time_type modified;
    std::filesystem::file_time_type taken;
    std::unordered_map<std::string, std::string> names;
};

// A directory changed so shortly before it was listed that a later change could carry the same time is listed again.
constexpr std::chrono::seconds kTimestampSlack{2};
constexpr std::size_t kMostListings = 64;

class ListingCache {
public:
    // The name in `directory` that equals `wanted` but for case, if there is one.
    std::optional<std::string> Find(const Path& directory, std::string_view wanted) {
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(directory, error);
        if (error) return std::nullopt;
        const std::lock_guard guard(mutex_);
        auto found = listings_.find(directory.native());
        if (found == listings_.end() || found->second.modified != modified ||
            found->second.taken - found->second.modified < kTimestampSlack) {
            if (listings_.size() >= kMostListings) listings_.clear();
            found = listings_.insert_or_assign(directory.native(), List(directory, modified)).first;
        }
        const auto name = found->second.names.find(ToLower(wanted));
        if (name == found->second.names.end()) return std::nullopt;
        return name->second;
    }

private:
    static Listing List(const Path& directory, std::filesystem::file_time_type modified) {
        Listing listing{.modified = modified, .taken = std::filesystem::file_time_type::clock::now(), .names = {}};
        std::error_code error;
        for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
            std::string name = it->path().filename().string();
            listing.names.try_emplace(ToLower(name), std::move(name));
        }
        return listing;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

ListingCache& Listings() {
    static ListingCache cache;
    return cache;
}

// The entry of `directory` that `component` names, found with case first as it is and then without.
std::string FindComponent(const Path& directory, std::string_view component, bool isLast) {
    // A device name is looked for as it lies on disk, and given back as it is called.
    const std::string wanted = isLast ? detail::DiskName(component) : std::string(component);
    std::error_code error;
    if (std::filesystem::exists(directory / wanted, error)) return std::string(component);
    if (const auto name = Listings().Find(directory, wanted)) return isLast ? detail::ListedName(*name) : *name;
    return std::string(component);
}

}  // namespace

std::size_t detail::HomeKey() {
    std::size_t key = 0;
    for (const char* name : {kHomeVariable.data(), "XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        key = key * 31 + std::hash<std::string_view>()(value != nullptr ? value : "");
    }
    return key;
}

Path GetProjectPath() {
    if (const auto home = GetEnvironment(kHomeVariable.data())) return std::filesystem::absolute(*home);
    if (const auto data = GetEnvironment("XDG_DATA_HOME")) return std::filesystem::absolute(*data) / kSuiteFolder;
    return std::filesystem::absolute(GetEnvironment("HOME").value_or("/")) / ".local/share" / kSuiteFolder;
}

Path ResolveName(const Path& directory, std::string_view name) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || IsSeparator(name[i])) {
            const std::string_view component = name.substr(start, i - start);
            if (!component.empty() && component != ".") components.push_back(component);
            start = i + 1;
        }
    }
    Path result = directory;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i] == "..") {
            result /= "..";
            continue;
        }
        result /= FindComponent(result, components[i], i + 1 == components.size());
    }
    return result;
}

Path InHome(std::string_view name) {
    return ResolveName(GetProjectPath(), name);
}

Path ResolveDirectory(std::string_view stored) {
    stored = Trim(stored);
    const bool absolute = !stored.empty() && IsSeparator(stored.front());
    if (absolute) return ResolveName("/", stored).lexically_normal();
    return ResolveName(GetProjectPath(), stored).lexically_normal();
}

std::string StoredDirectory(const Path& directory) {
    const Path home = GetProjectPath().lexically_normal();
    const Path absolute = std::filesystem::absolute(directory).lexically_normal();
    const Path relative = absolute.lexically_relative(home);
    std::string text;
    if (!relative.empty() && *relative.begin() != "..") {
        text = relative.generic_string();
    } else {
        text = absolute.generic_string();
    }
    if (text.empty()) text = ".";
    if (!text.ends_with('/')) text += '/';
    return text;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (IsSeparator(c) || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace tickvane::platform
