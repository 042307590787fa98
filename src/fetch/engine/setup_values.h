#pragma once

#include <string>
#include <utility>
#include <vector>

#include "marketdb/calendar/days.h"
#include "platform/ini_file.h"
#include "service/settings/network_login.h"

// What the Setup Options page edits: the data service and its network, the market hours, retries and timeout, all
// in qorcom.ini. The page offers its own defaults (a close of 18:00, intraday updates on, three retries), which an
// update run does not assume until the page was saved once.
namespace tickvane::fetch {

struct NamedKey {
    std::string key;
    std::string name;  // as the lists show it
};

struct SetupValues {
    std::string service;
    std::string network;
    int retries = 3;
    int timeoutSeconds = 60;
    marketdb::TimeOfDay marketOpen = marketdb::hms_to_t(8, 0, 0);
    marketdb::TimeOfDay marketClose = marketdb::hms_to_t(18, 0, 0);
    bool intraday = true;
    service::NetworkLogin login;
};

inline constexpr int kMostRetries = 10;
inline constexpr int kMostTimeout = 999;

[[nodiscard]] SetupValues LoadSetupValues(const platform::IniText& settings);

// The services of [services] with a display name, and the networks that [<service>] networks offers.
[[nodiscard]] std::vector<NamedKey> ServicesOf(const platform::IniText& settings);
[[nodiscard]] std::vector<NamedKey> NetworksOf(const platform::IniText& settings, std::string_view service);
// The network that a service uses: its own choice when offered, else the first it offers.
[[nodiscard]] std::string ChosenNetwork(const platform::IniText& settings, std::string_view service);

enum class SetupField { None, Retries, Timeout, Address, UserId, Password };

struct SetupSaved {
    SetupField refused = SetupField::None;  // the field to focus
    std::string message;                    // empty when saved
};

// Writes the values; a login field that is required and empty, or an address that is no feed address, is refused
// with a message naming it, and the login is then not written (the rest is).
[[nodiscard]] SetupSaved SaveSetupValues(const SetupValues& values);

}  // namespace tickvane::fetch
