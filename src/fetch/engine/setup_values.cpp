/*
 * Moves the setup values between the settings text and a SetupValues. Loading settles the service
 * first, then a network that the service offers, then the login for that pair. Saving checks the
 * retries and timeout, writes the general settings in one edit, and only then saves the login. A
 * refused login therefore leaves the other settings already written.
 */
#include "fetch/engine/setup_values.h"

#include <charconv>

#include <fmt/format.h>

#include "fetch/engine/update_options.h"
#include "service/settings/service_settings.h"

namespace tickvane::fetch {

namespace {

using service::kConfigSection;

// Reads leading digits only, so "60s" gives 60. Missing text, text that starts with no number and
// a number too large for int give the fallback.
int IntOf(const platform::IniText& settings, std::string_view key, int fallback) {
    const auto text = settings.Get(kConfigSection, key);
    if (!text) return fallback;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc{} && end != text->data() ? value : fallback;
}

}  // namespace

std::vector<NamedKey> ServicesOf(const platform::IniText& settings) {
    std::vector<NamedKey> services;
    for (const auto& [key, name] : settings.Entries(service::kServicesSection)) {
        if (!name.empty()) services.push_back({key, name});
    }
    return services;
}

// Splits the service's comma-separated list, keeping its order, and drops keys that have no name
// in the networks section.
std::vector<NamedKey> NetworksOf(const platform::IniText& settings, std::string_view service) {
    std::vector<NamedKey> networks;
    const std::string offered = settings.Get(service, "networks").value_or("");
    std::size_t start = 0;
    while (start <= offered.size()) {
        // With no further comma, find returns npos and min makes it the text's end. For "a, b" the
        // pieces are "a" and " b", trimmed to "b"; start then becomes 5, past the size of 4, and
        // the loop ends.
        const std::size_t comma = std::min(offered.find(',', start), offered.size());
        std::string key = offered.substr(start, comma - start);
        while (!key.empty() && key.front() == ' ') key.erase(0, 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        const std::string name = settings.Get(service::kNetworksSection, key).value_or("");
        if (!key.empty() && !name.empty()) networks.push_back({key, name});
        start = comma + 1;
    }
    return networks;
}

// A stored network that the service doesn't offer gives way to the first one offered. If none is
// offered, the stored key is returned as it is, possibly empty.
std::string ChosenNetwork(const platform::IniText& settings, std::string_view service) {
    const std::string chosen = settings.Get(service, "network").value_or("");
    const std::vector<NamedKey> networks = NetworksOf(settings, service);
    for (const NamedKey& network : networks) {
        if (network.key == chosen) return chosen;
    }
    return networks.empty() ? chosen : networks.front().key;
}

SetupValues LoadSetupValues(const platform::IniText& settings) {
    SetupValues values;
    values.service = settings.Get(kConfigSection, "service").value_or("");
    values.network = ChosenNetwork(settings, values.service);
    // A missing entry counts as "yes"; text other than exactly "yes" turns it off.
    values.intraday = settings.Get(kConfigSection, "intraday").value_or("yes") == "yes";
    // Ranges aren't checked on loading, so a stored 0 arrives here as 0 and is refused by
    // SaveSetupValues.
    values.retries = IntOf(settings, "retries", 3);
    values.timeoutSeconds = IntOf(settings, "timeout", 60);
    values.marketOpen = FromHhmm(IntOf(settings, "mktopen", 800));
    values.marketClose = FromHhmm(IntOf(settings, "mktclose", 1800));
    values.login = service::ReadNetworkLogin(settings, values.service, values.network);
    return values;
}

SetupSaved SaveSetupValues(const SetupValues& values) {
    // Both range checks come before the file is touched, so a refusal here changes nothing on
    // disk.
    if (values.retries < 1 || values.retries > kMostRetries) {
        return {SetupField::Retries, fmt::format("Retries must be a number from 1 to {}.", kMostRetries)};
    }
    if (values.timeoutSeconds < 1 || values.timeoutSeconds > kMostTimeout) {
        return {SetupField::Timeout, fmt::format("The timeout must be from 1 to {} seconds.", kMostTimeout)};
    }
    platform::IniFile file(service::SettingsPath());
    const bool written = file.Edit([&](platform::IniText& settings) {
        (void)settings.Set(kConfigSection, "service", values.service);
        // The network goes into the service's own section, where ChosenNetwork looks for it, so
        // each service remembers its own choice.
        if (!values.service.empty()) (void)settings.Set(values.service, "network", values.network);
        (void)settings.SetInt(kConfigSection, "retries", values.retries);
        (void)settings.SetInt(kConfigSection, "timeout", values.timeoutSeconds);
        (void)settings.SetInt(kConfigSection, "mktopen", ToHhmm(values.marketOpen));
        (void)settings.SetInt(kConfigSection, "mktclose", ToHhmm(values.marketClose));
        (void)settings.Set(kConfigSection, "intraday", values.intraday ? "yes" : "no");
    });
    if (!written) return {SetupField::None, "qorcom.ini could not be written."};
    // A login belongs to a service and network pair; without both, the save ends here with the
    // general settings written.
    if (values.service.empty() || values.network.empty()) return {};
    const service::LoginSaved login = service::SaveNetworkLogin(values.service, values.network, values.login);
    switch (login.refused) {
        case service::LoginField::None:
            // The message is passed on even when no field was refused, so a result of None can
            // still carry text.
            return {SetupField::None, login.message};
        case service::LoginField::Address:
            return {SetupField::Address, login.message};
        case service::LoginField::UserId:
            return {SetupField::UserId, login.message};
        case service::LoginField::Password:
            return {SetupField::Password, login.message};
    }
    return {};
}

}  // namespace tickvane::fetch
