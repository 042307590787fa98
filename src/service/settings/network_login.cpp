/*
 * Moves a network's address and login between the settings and an editable NetworkLogin. Reading
 * fills the user id and the password only where the settings require them. Saving makes its checks
 * first, then protects the password, and only then edits the file, so a refused field leaves the
 * settings untouched.
 */
#include "service/settings/network_login.h"

#include "service/settings/password.h"
#include "service/settings/service_settings.h"

namespace tickvane::service {

NetworkLogin ReadNetworkLogin(const platform::IniText& settings, std::string_view service, std::string_view network) {
    const auto get = [&](std::string_view key) { return settings.Get(service, NetworkKey(network, key)); };
    NetworkLogin login;
    const auto host = get("host");
    // A key that is present but empty still counts as an address key, which makes SaveNetworkLogin
    // insist on an address.
    login.hasAddress = host.has_value();
    login.address = host.value_or("");
    login.userIdRequired = get("uidrq").value_or("") == "1";
    login.passwordRequired = get("pwdrq").value_or("") == "1";
    if (login.userIdRequired) login.userId = get("id").value_or("");
    if (login.passwordRequired) login.password = ShownPassword(get("password").value_or(""));
    return login;
}

LoginSaved SaveNetworkLogin(std::string_view service, std::string_view network, const NetworkLogin& login) {
    // Left empty, the old address would still be used while the field shows none.
    if (login.hasAddress && login.address.empty()) {
        return {LoginField::Address, "You must specify the network's address: a folder, or a web address."};
    }
    // An empty address gets this far only for a network without an address key; the checks on a
    // parsed address then do not apply.
    const auto address = login.address.empty() ? std::nullopt : ParseFeedAddress(login.address);
    if (!login.address.empty() && !address) {
        return {LoginField::Address, "The address must be a folder, or begin with http://, https:// or file://."};
    }
    // The download would refuse to send the login there; better to say so now than at the next night's run.
    if (address && (login.userIdRequired || login.passwordRequired) && !MayCarryLogin(*address)) {
        return {LoginField::Address, address->kind == FeedAddress::Kind::Web
                                         ? "A login is sent only over https://, or over http:// to this machine."
                                         : "A login needs a web address."};
    }
    if (login.userIdRequired && login.userId.empty()) {
        return {LoginField::UserId, "You must specify a network User ID."};
    }
    if (login.passwordRequired && login.password.empty()) {
        return {LoginField::Password, "You must specify a network password."};
    }
    std::string protectedPassword;
    if (login.passwordRequired) {
        // An empty result means failure here, not an empty password: that was refused above.
        protectedPassword = ProtectPassword(login.password);
        if (protectedPassword.empty())
            return {LoginField::Password, "The password could not be protected; see the log."};
    }
    platform::IniFile settings(SettingsPath());
    const bool saved = settings.Edit([&](platform::IniText& text) {
        // The address is stored as typed, not as parsed, so a relative folder stays relative. The
        // required flags are not written back, and a field that is not required keeps its stored
        // value.
        if (!login.address.empty()) text.Set(service, NetworkKey(network, "host"), login.address);
        if (login.userIdRequired) text.Set(service, NetworkKey(network, "id"), login.userId);
        if (login.passwordRequired) text.Set(service, NetworkKey(network, "password"), protectedPassword);
    });
    if (!saved) return {LoginField::Address, settings.GetPath().string() + " could not be written."};
    return {};
}

}  // namespace tickvane::service
