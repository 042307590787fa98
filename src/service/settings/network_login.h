#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

// The address and login of one network of a service, as its setup dialog edits them.
namespace tickvane::service {

struct NetworkLogin {
    std::string address;
    std::string userId;
    std::string password;     // in the clear, only in memory
    bool hasAddress = false;  // the network has an address key at all
    bool userIdRequired = false;
    bool passwordRequired = false;
};

[[nodiscard]] NetworkLogin ReadNetworkLogin(const platform::IniText& settings, std::string_view service,
                                            std::string_view network);

enum class LoginField { None, Address, UserId, Password };

struct LoginSaved {
    LoginField refused = LoginField::None;  // the field to focus
    std::string message;                    // empty when saved
};

// Writes the address, the user id and the password in its protected form when they are required. Refuses, naming
// the field, an empty address of a network that has one, an empty required field or an address that is neither a
// folder nor a web address; nothing is written then.
[[nodiscard]] LoginSaved SaveNetworkLogin(std::string_view service, std::string_view network,
                                          const NetworkLogin& login);

}  // namespace tickvane::service
