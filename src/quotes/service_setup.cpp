/*
 * Keeps the host, port and connect time-out of the quote service in an ini file in the home.
 * Reading is lenient and writing is strict: a stored number out of range falls back to its
 * default, while a setup that CheckServiceSetup refuses does not reach the file.
 */
#include "quotes/service_setup.h"

#include "platform/home.h"
#include "platform/ini_file.h"

namespace tickvane::quotes {

namespace {

constexpr std::string_view kFileName = "quotes.ini";
constexpr std::string_view kSection = "SERVICE";
constexpr std::string_view kHostKey = "Host";
constexpr std::string_view kPortKey = "Port";
constexpr std::string_view kConnectKey = "ConnectTimeOut";
constexpr int kLargestPort = 65535;
constexpr int kLongestConnect = 300;

platform::IniFile SetupFile() {
    return platform::IniFile(platform::InHome(kFileName));
}

}  // namespace

std::optional<std::string> CheckServiceSetup(const ServiceSetup& setup) {
    // The first bad field is the one named. QuoteSetupDialog::accept compares these exact texts to
    // place the focus, so they must change together.
    if (setup.host.empty() || setup.host.find_first_of(" \t\r\n") != std::string::npos) return "Host";
    if (setup.port < 1 || setup.port > kLargestPort) return "Port";
    if (setup.connectSeconds < 1 || setup.connectSeconds > kLongestConnect) return "Connect time-out";
    return std::nullopt;
}

std::optional<ServiceSetup> ReadServiceSetup() {
    const platform::IniFile file = SetupFile();
    const std::string host = file.GetString(kSection, kHostKey);
    // The host alone tells whether the service was set up; a missing port or time-out just gets
    // its default.
    if (host.empty()) return std::nullopt;
    ServiceSetup setup;
    setup.host = host;
    const int port = file.GetInt(kSection, kPortKey, kDefaultQuotePort);
    if (port >= 1 && port <= kLargestPort) setup.port = port;
    const int connect = file.GetInt(kSection, kConnectKey, kDefaultConnectSeconds);
    if (connect >= 1 && connect <= kLongestConnect) setup.connectSeconds = connect;
    return setup;
}

bool WriteServiceSetup(const ServiceSetup& setup) {
    if (CheckServiceSetup(setup)) return false;
    platform::IniFile file = SetupFile();
    return file.Edit([&](platform::IniText& text) {
        text.Set(kSection, kHostKey, setup.host);
        text.SetInt(kSection, kPortKey, setup.port);
        text.SetInt(kSection, kConnectKey, setup.connectSeconds);
    });
}

}  // namespace tickvane::quotes
