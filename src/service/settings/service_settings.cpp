/*
 * Reads which service and network are in use and how to reach them, decides where a feed address
 * points and whether a login may go there, and lays out the first settings files.
 * ReadNetworkSettings follows names from section to section of qorcom.ini, with keys built by
 * NetworkKey. ParseFeedAddress sorts a typed address into folder or web, and MayCarryLogin judges
 * the result. PrepareServiceFiles adds what is missing and leaves existing files alone.
 */
#include "service/settings/service_settings.h"

#include <array>
#include <charconv>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "platform/text.h"
#include "service/settings/password.h"

namespace tickvane::service {

namespace {

constexpr int kDefaultTimeout = 60;

// Every option but printing (the messages and the reports), erasing the messages and fundamentals: 0x8FFFF less
// 0x80, 0x1000, 0x100 and 0x4000.
constexpr std::string_view kShippedSettings =
    "[config]\n"
    "service=ZU32\n"
    "retries=3\n"
    "timeout=60\n"
    "mktopen=800\n"
    "mktclose=1800\n"
    "intraday=no\n"
    "update=568959\n"
    "\n"
    "[services]\n"
    "ZU32=CSV files\n"
    "\n"
    "[networks]\n"
    "open=Folder or web address\n"
    "login=Web address with login\n"
    "\n"
    "[ZU32]\n"
    "network=open\n"
    "networks=open,login\n"
    "open_host=feed/\n"
    "login_host=https://localhost/\n"
    "login_uidrq=1\n"
    "login_pwdrq=1\n";

// Volumes of the market statistics in hundreds, which int32 holds for any exchange.
constexpr std::string_view kShippedServiceTables =
    "[Symbols]\n"
    "NYAVOL=NYAVOL,100\n"
    "NYDVOL=NYDVOL,100\n"
    "NYUVOL=NYUVOL,100\n"
    "\n"
    "[Markets]\n";

struct ShippedFile {
    std::string_view name;
    std::string_view contents;
};
constexpr std::array kShippedFiles = {
    ShippedFile{kSettingsFileName, kShippedSettings},
    ShippedFile{"ZU32.ini", kShippedServiceTables},
};

constexpr std::string_view kFeedFolder = "feed";

}  // namespace

platform::Path SettingsPath() {
    return platform::InHome(kSettingsFileName);
}

std::string NetworkKey(std::string_view network, std::string_view key) {
    return std::string(network) + '_' + std::string(key);
}

NetworkSettings ReadNetworkSettings(const platform::IniText& settings) {
    const auto get = [&](std::string_view section, std::string_view key) {
        return settings.Get(section, key).value_or("");
    };
    NetworkSettings network;
    network.service = get(kConfigSection, "service");
    // Each name leads to the next: "ZU32" is the section that holds "network=open", and "open" in
    // turn gives the key "open_host". A missing entry reads as empty text.
    network.network = get(network.service, "network");
    network.driver = get(network.network, "driver");
    if (network.driver.empty()) network.driver = kDefaultNetworkDriver;
    network.host = get(network.service, NetworkKey(network.network, "host"));
    network.userIdRequired = get(network.service, NetworkKey(network.network, "uidrq")) == "1";
    network.passwordRequired = get(network.service, NetworkKey(network.network, "pwdrq")) == "1";
    if (network.userIdRequired) network.userId = get(network.service, NetworkKey(network.network, "id"));
    if (network.passwordRequired) {
        network.password = ShownPassword(get(network.service, NetworkKey(network.network, "password")));
    }
    const std::string timeout = get(kConfigSection, "timeout");
    network.timeoutSeconds = kDefaultTimeout;
    if (!timeout.empty()) {
        int seconds = 0;
        const auto [end, error] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), seconds);
        // 0, 1000 and text without leading digits keep the 60 seconds; characters after the number
        // are ignored, so "30s" gives 30.
        if (error == std::errc{} && seconds >= 1 && seconds <= 999) network.timeoutSeconds = seconds;
    }
    return network;
}

std::optional<FeedAddress> ParseFeedAddress(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    FeedAddress address;
    if (text.starts_with("http://") || text.starts_with("https://")) {
        address.kind = FeedAddress::Kind::Web;
        address.url = std::string(text);
        if (!address.url.ends_with('/')) address.url += '/';
        return address;
    }
    if (text.starts_with("file://")) {
        text.remove_prefix(7);
        if (!text.starts_with('/')) return std::nullopt;  // file://host/ names another machine
        address.folder = platform::Path(std::string(text));
        return address;
    }
    // What still has "://" carries another scheme and must not be taken for a folder name.
    if (const auto colon = text.find("://"); colon != std::string_view::npos) return std::nullopt;
    address.folder = platform::ResolveDirectory(text);
    return address;
}

namespace {

[[nodiscard]] bool IsLoopbackIpv4(std::string_view host) {
    constexpr int kParts = 4;
    int first = -1;
    for (int parts = 1;; ++parts) {
        const auto dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops without an error at the first character after the digits, so `end` has
        // to be compared too: "1a" would otherwise pass as 1.
        if (part.empty() || part.size() > 3 || error != std::errc{} || end != part.data() + part.size() || value > 255)
            return false;
        if (parts == 1) first = value;
        if (dot == std::string_view::npos) return parts == kParts && first == 127;
        if (parts == kParts) return false;
        host.remove_prefix(dot + 1);
    }
}

}  // namespace

// Expects the host without port or brackets, as the overload below cuts it: "::1" matches, "[::1]"
// does not.
bool MayCarryLogin(std::string_view scheme, std::string_view host) {
    if (platform::EqualsIgnoringCase(scheme, "https")) return true;
    if (!platform::EqualsIgnoringCase(scheme, "http")) return false;
    return platform::EqualsIgnoringCase(host, "localhost") || host == "::1" || IsLoopbackIpv4(host);
}

bool MayCarryLogin(const FeedAddress& address) {
    if (address.kind != FeedAddress::Kind::Web) return false;
    const std::string_view url = address.url;
    const auto colon = url.find("://");
    const std::string_view scheme = url.substr(0, colon);
    // ParseFeedAddress lets no web address through without "://"; were it absent, `colon` would be
    // npos and the sum would wrap around.
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // What stands before the last '@' is user information, not the host: "localhost@example" is
    // judged as "example".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // The colons inside an IPv6 address do not mark a port, so the brackets set its bounds:
    // "[::1]:8080" gives "::1", while "localhost:8080" gives "localhost".
    if (host.starts_with('[')) {
        host = host.substr(1, host.find(']') - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return MayCarryLogin(scheme, host);
}

bool PrepareServiceFiles() {
    bool prepared = true;
    for (const ShippedFile& file : kShippedFiles) {
        const platform::Path path = platform::InHome(file.name);
        if (platform::QOR_Access(path)) continue;
        platform::ReplacementFile replacement(path);
        replacement.Append(file.contents);
        // The commit may also fail because another program made the file since the check above;
        // the file is then there, and that counts as prepared.
        if (!replacement.CommitIfAbsent() && !platform::QOR_Access(path)) {
            platform::LogStringMessage("%s could not be made.", path.string());
            prepared = false;
        }
    }
    // The home's preparation tells a failure, once.
    const platform::QuietLibErrors quiet;
    if (!platform::MakeDirectory(platform::InHome(kFeedFolder))) prepared = false;
    return prepared;
}

}  // namespace tickvane::service
