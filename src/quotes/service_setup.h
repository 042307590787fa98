#pragma once

#include <optional>
#include <string>

// Where the quote service is reached: quotes.ini in the home, beside the suite profile.
namespace tickvane::quotes {

inline constexpr int kDefaultQuotePort = 7370;
inline constexpr int kDefaultConnectSeconds = 10;

struct ServiceSetup {
    std::string host = "127.0.0.1";
    int port = kDefaultQuotePort;
    int connectSeconds = kDefaultConnectSeconds;  // how long a connection may take to be made

    friend bool operator==(const ServiceSetup&, const ServiceSetup&) = default;
};

// The name of the field that a setup gets wrong ("Host", "Port", "Connect time-out"), or none when it is sound.
[[nodiscard]] std::optional<std::string> CheckServiceSetup(const ServiceSetup& setup);

// None until the service was set up, which is when a user must be asked for it. A value that cannot be read gives
// the default of that field.
[[nodiscard]] std::optional<ServiceSetup> ReadServiceSetup();

// False, and the file keeps what it had, when it cannot be written or the setup is not sound.
[[nodiscard]] bool WriteServiceSetup(const ServiceSetup& setup);

}  // namespace tickvane::quotes
