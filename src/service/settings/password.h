#pragma once

#include <optional>
#include <string>
#include <string_view>

// Passwords kept for a data service. qorcom.ini holds them only in a protected form: AES-256-GCM under a random key
// of this user's, in a file of the home that only this user can read. A window and an unattended run of the same
// user read the same key, so what one saved the other can use.
namespace tickvane::service {

// The protected form, as hexadecimal digits; empty if the key could not be read or made (the log says why).
[[nodiscard]] std::string ProtectPassword(std::string_view password);

// Nothing when `stored` is not in the protected form, which includes a value protected under another key.
[[nodiscard]] std::optional<std::string> UnprotectPassword(std::string_view stored);

// What a stored value stands for: its password when protected, else the value as it stands.
[[nodiscard]] std::string ShownPassword(std::string_view stored);

// The older scrambler, for the installer and the files it converts: each byte of the text is combined by exclusive or
// with the position in the alphabet (1 to 26) of a letter of `key`, the letters used in turn. Applying it twice gives
// the text back. `key` is nine upper-case letters; a text that starts with a zero byte is left alone.
void Crypto(std::string& text, std::string_view key);

// Crypto under the suite's key: [config] scramblekey of qorcom.ini, with a built-in default.
void Crypto(std::string& text);

}  // namespace tickvane::service
