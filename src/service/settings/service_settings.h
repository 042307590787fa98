#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"
#include "platform/ini_file.h"

// qorcom.ini, the data-service settings in the home, and what it says about the service and the network in use.
namespace tickvane::service {

inline constexpr std::string_view kSettingsFileName = "qorcom.ini";
inline constexpr std::string_view kConfigSection = "config";
inline constexpr std::string_view kServicesSection = "services";
inline constexpr std::string_view kNetworksSection = "networks";
inline constexpr std::string_view kDefaultNetworkDriver = "commdrv";

[[nodiscard]] platform::Path SettingsPath();

// The settings of one service's network, as [<service>] keeps them.
struct NetworkSettings {
    std::string service;  // [config] service
    std::string network;  // [<service>] network
    std::string driver;   // [<network>] driver
    std::string host;     // [<service>] <network>_host
    bool userIdRequired = false;
    bool passwordRequired = false;
    std::string userId;
    std::string password;  // in the clear, only in memory
    int timeoutSeconds = 60;
};

[[nodiscard]] NetworkSettings ReadNetworkSettings(const platform::IniText& settings);

// The names of a network's keys in its service's section.
[[nodiscard]] std::string NetworkKey(std::string_view network, std::string_view key);

// Where a feed lies: a folder, or a web address that ends in '/'.
struct FeedAddress {
    enum class Kind { Folder, Web } kind = Kind::Folder;
    platform::Path folder;
    std::string url;
};

// file://, http:// or https://; any other text is a folder, relative to the home unless absolute. Nothing for an
// empty text or another scheme.
[[nodiscard]] std::optional<FeedAddress> ParseFeedAddress(std::string_view text);

// Whether a login may go to a web address of this scheme and host: over https, or over http only to this machine.
[[nodiscard]] bool MayCarryLogin(std::string_view scheme, std::string_view host);
// The same for a web address as typed; false for a folder.
[[nodiscard]] bool MayCarryLogin(const FeedAddress& address);

// Lays out qorcom.ini, ZU32.ini and the empty feed folder in the home where they are missing; never overwrites.
[[nodiscard]] bool PrepareServiceFiles();

}  // namespace tickvane::service
