#include "platform/home.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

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

// The names in one directory by their folded case. A listing that a watch keeps current holds until the watch
// reports what it cannot follow; one without a watch holds while the directory's time stays as it was listed.
struct Listing {
    std::filesystem::file_time_type modified;
    std::filesystem::file_time_type taken;
    std::unordered_map<std::string, std::string> names;
    int watch = -1;
    bool current = true;  // of a watched listing: no change was missed
    bool twins = false;   // two names differ only in case, so the map holds one of them
};

// A directory changed so shortly before it was listed that a later change could carry the same time is listed again.
constexpr std::chrono::seconds kTimestampSlack{2};
constexpr std::size_t kMostListings = 64;
constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kLostEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
constexpr std::size_t kEventBuffer = 16 * 1024;

// Local directories are watched, so that the names that this or any other process adds or removes reach the listing
// without listing the directory again; the kernel queues each change before the call that made it returns. Where
// there is no watch (a network drive, or the system refuses one) the directory's time decides.
class ListingCache {
public:
    ListingCache() : notify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ListingCache(const ListingCache&) = delete;
    ListingCache& operator=(const ListingCache&) = delete;
    ~ListingCache() {
        if (notify_ >= 0) close(notify_);
    }

    // The name in `directory` that equals `wanted` but for case, if there is one.
    std::optional<std::string> Find(const Path& directory, std::string_view wanted) {
        const std::lock_guard guard(mutex_);
        const auto found = Current(directory);
        if (found == listings_.end()) return std::nullopt;
        const auto name = found->second.names.find(ToLower(wanted));
        if (name == found->second.names.end()) return std::nullopt;
        return name->second;
    }

    void Prefetch(const Path& directory) {
        const std::lock_guard guard(mutex_);
        (void)Current(directory);
    }

private:
    // The listing of `directory`, listed again unless it holds; none for a directory that cannot be read.
    std::unordered_map<std::string, Listing>::iterator Current(const Path& directory) {
        TakeEvents();
        const auto found = listings_.find(directory.native());
        return found == listings_.end() || !Holds(directory, found->second) ? Relist(directory) : found;
    }

    static bool Holds(const Path& directory, const Listing& listing) {
        if (listing.watch >= 0) return listing.current;
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(directory, error);
        return !error && listing.modified == modified && listing.taken - listing.modified >= kTimestampSlack;
    }

    std::unordered_map<std::string, Listing>::iterator Relist(const Path& directory) {
        if (const auto old = listings_.find(directory.native()); old != listings_.end()) Forget(old);
        if (listings_.size() >= kMostListings) ForgetAll();
        // The watch starts before the listing, so that no change falls between them.
        const int watch = notify_ >= 0 && !IsNetworkDrive(directory)
                              ? inotify_add_watch(notify_, directory.c_str(), kNameEvents | kLostEvents | IN_ONLYDIR)
                              : -1;
        std::error_code error;
        Listing listing{.modified = std::filesystem::last_write_time(directory, error),
                        .taken = std::filesystem::file_time_type::clock::now(),
                        .names = {},
                        .watch = watch};
        if (error) {
            if (watch >= 0) ReleaseWatch(watch);
            return listings_.end();
        }
        // Read straight from the directory: a data directory holds thousands of names, and a path object for each
        // would cost more than the names themselves.
        if (DIR* entries = opendir(directory.c_str())) {
            while (const dirent* entry = readdir(entries)) {
                const std::string_view name = entry->d_name;
                if (name == "." || name == "..") continue;
                if (!listing.names.try_emplace(ToLower(name), name).second) listing.twins = true;
            }
            closedir(entries);
        }
        if (watch >= 0) watched_[watch].push_back(directory.native());
        return listings_.insert_or_assign(directory.native(), std::move(listing)).first;
    }

    void Forget(std::unordered_map<std::string, Listing>::iterator listing) {
        if (const int watch = listing->second.watch; watch >= 0) {
            std::erase(watched_[watch], listing->first);
            if (watched_[watch].empty()) ReleaseWatch(watch);
        }
        listings_.erase(listing);
    }

    void ForgetAll() {
        for (const auto& [watch, directories] : watched_) inotify_rm_watch(notify_, watch);
        watched_.clear();
        listings_.clear();
    }

    void ReleaseWatch(int watch) {
        watched_.erase(watch);
        inotify_rm_watch(notify_, watch);
    }

    // Brings every watched listing up to date with the changes queued for it.
    void TakeEvents() {
        if (notify_ < 0 || watched_.empty()) return;
        alignas(inotify_event) std::array<char, kEventBuffer> events;  // filled by read
        for (;;) {
            const ssize_t size = read(notify_, events.data(), events.size());
            if (size < 0 && errno == EINTR) continue;
            if (size <= 0) return;
            for (std::size_t offset = 0; offset < static_cast<std::size_t>(size);) {
                inotify_event event{};
                std::memcpy(&event, events.data() + offset, sizeof event);
                const char* name = events.data() + offset + sizeof event;
                TakeEvent(event, event.len > 0 ? std::string_view(name, strnlen(name, event.len)) : "");
                offset += sizeof event + event.len;
            }
            // A read that did not fill the buffer took all that was queued.
            if (static_cast<std::size_t>(size) + sizeof(inotify_event) + NAME_MAX + 1 <= events.size()) return;
        }
    }

    void TakeEvent(const inotify_event& event, std::string_view name) {
        if ((event.mask & IN_Q_OVERFLOW) != 0) {
            for (auto& [directory, listing] : listings_) listing.current = false;
            return;
        }
        const auto directories = watched_.find(event.wd);
        if (directories == watched_.end()) return;
        for (const std::string& directory : directories->second) {
            Listing& listing = listings_.at(directory);
            if ((event.mask & kLostEvents) != 0) {
                listing.current = false;
            } else if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
                // Of twins, the listing decides which one is found, as it would have without the watch.
                if (!listing.names.try_emplace(ToLower(name), name).second) listing.current = false;
            } else if (const auto known = listing.names.find(ToLower(name));
                       known != listing.names.end() && known->second == name) {
                // With twins the other one may remain, and only a listing finds it.
                if (listing.twins) listing.current = false;
                listing.names.erase(known);
            }
        }
    }

    std::mutex mutex_;
    int notify_;
    std::unordered_map<std::string, Listing> listings_;
    std::unordered_map<int, std::vector<std::string>> watched_;  // the listings that each watch keeps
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

void PrefetchNames(const Path& directory) {
    Listings().Prefetch(directory);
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
