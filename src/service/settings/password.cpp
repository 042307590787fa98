/*
 * Encrypts passwords for storage and decrypts them again with AES-256-GCM, and holds the older
 * exclusive-or scrambler. The protected form is the hexadecimal text of nonce, ciphertext and tag,
 * in that order; both directions must agree on it and on the associated data. ProtectPassword may
 * create the key file, while UnprotectPassword only reads it, since a new key could not open an
 * old value. A failed decryption returns nothing, never partly decrypted text.
 */
#include "service/settings/password.h"

#include <array>
#include <cstdint>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "platform/replacement_file.h"
#include "service/settings/service_settings.h"

namespace tickvane::service {

namespace {

constexpr std::string_view kKeyFileName = "qorcom.key";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::string_view kDefaultScrambleKey = "VANEGUARD";
// Authenticated with each password but not stored: changing this text makes the values already
// protected unreadable.
constexpr std::string_view kAssociatedData = "qorcom.ini password";

using Key = std::array<unsigned char, kKeySize>;
using Bytes = std::vector<unsigned char>;

// Frees the context on every return path. It is not copyable, as two owners would free it twice;
// the allocation may fail, so the callers test the pointer.
struct CipherContext {
    CipherContext() : context(EVP_CIPHER_CTX_new()) {}
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
    ~CipherContext() { EVP_CIPHER_CTX_free(context); }
    EVP_CIPHER_CTX* context;
};

[[nodiscard]] std::optional<Key> ToKey(std::string_view bytes) {
    if (bytes.size() != kKeySize) return std::nullopt;
    Key key{};
    std::ranges::copy(bytes, key.begin());
    return key;
}

// The user's key; made on first use. A damaged key file is never replaced, for that would lose every password.
[[nodiscard]] std::optional<Key> UserKey(bool make) {
    const platform::Path path = platform::InHome(kKeyFileName);
    if (auto existing = platform::ReadWholeFile(path)) {
        auto key = ToKey(*existing);
        if (!key) platform::LogStringMessage("%s is damaged: stored passwords cannot be read.", path.string());
        return key;
    }
    if (!make) return std::nullopt;
    Key fresh{};
    if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(fresh.data()), fresh.size());
    // The fresh key is returned only once it is on disk; otherwise a password would be sealed
    // under a key that is lost with the process.
    if (!platform::CreatePrivateFile(path, text)) {
        // Another program may have made it meanwhile.
        if (auto made = platform::ReadWholeFile(path)) return ToKey(*made);
        platform::LogStringMessage("%s could not be made: the password is not saved.", path.string());
        return std::nullopt;
    }
    return fresh;
}

[[nodiscard]] std::string Hex(const Bytes& bytes) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

[[nodiscard]] std::optional<Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        // One character that is no hexadecimal digit rejects the whole text; a plain password such
        // as "secret" ends here, and ShownPassword then returns it as it stands.
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

[[nodiscard]] const unsigned char* Unsigned(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string ProtectPassword(std::string_view password) {
    const auto key = UserKey(true);
    if (!key) return {};
    // GCM ciphertext is as long as its plaintext: a password of 8 bytes gives 12 + 8 + 16 = 36
    // bytes, or 72 digits.
    Bytes sealed(kNonceSize + password.size() + kTagSize);
    // GCM must not use a nonce twice under one key, so each call draws a new one; the same
    // password saved again gives a different text.
    if (RAND_bytes(sealed.data(), static_cast<int>(kNonceSize)) != 1) return {};
    const CipherContext cipher;
    int length = 0;
    int ignored = 0;
    // The order is fixed: key and nonce, associated data (no output buffer), password, final step,
    // tag. The tag exists only after the final step.
    if (cipher.context == nullptr ||
        EVP_EncryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, key->data(), sealed.data()) != 1 ||
        EVP_EncryptUpdate(cipher.context, nullptr, &ignored, Unsigned(kAssociatedData),
                          static_cast<int>(kAssociatedData.size())) != 1 ||
        EVP_EncryptUpdate(cipher.context, sealed.data() + kNonceSize, &length, Unsigned(password),
                          static_cast<int>(password.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.context, sealed.data() + kNonceSize + length, &ignored) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            sealed.data() + kNonceSize + password.size()) != 1) {
        return {};
    }
    return Hex(sealed);
}

std::optional<std::string> UnprotectPassword(std::string_view stored) {
    const auto sealed = FromHex(stored);
    // Fewer than 28 bytes, or 56 digits, cannot hold nonce and tag, and the subtraction below
    // would wrap around.
    if (!sealed || sealed->size() < kNonceSize + kTagSize) return std::nullopt;
    const auto key = UserKey(false);
    if (!key) return std::nullopt;
    const std::size_t size = sealed->size() - kNonceSize - kTagSize;
    Bytes tag(sealed->end() - static_cast<std::ptrdiff_t>(kTagSize), sealed->end());
    std::string password(size, '\0');
    const CipherContext cipher;
    int length = 0;
    int ignored = 0;
    auto* out = reinterpret_cast<unsigned char*>(password.data());
    // The tag must be set before the final step, which compares it. Until that succeeds,
    // `password` holds unverified bytes and must not be returned.
    if (cipher.context == nullptr ||
        EVP_DecryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, key->data(), sealed->data()) != 1 ||
        EVP_DecryptUpdate(cipher.context, nullptr, &ignored, Unsigned(kAssociatedData),
                          static_cast<int>(kAssociatedData.size())) != 1 ||
        EVP_DecryptUpdate(cipher.context, out, &length, sealed->data() + kNonceSize, static_cast<int>(size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(cipher.context, out + length, &ignored) != 1) {
        return std::nullopt;
    }
    return password;
}

std::string ShownPassword(std::string_view stored) {
    if (auto password = UnprotectPassword(stored)) return *password;
    return std::string(stored);
}

void Crypto(std::string& text, std::string_view key) {
    // An empty key would make the remainder below a division by zero.
    if (text.empty() || text.front() == '\0' || key.empty()) return;
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char letter = key[i % key.size()];
        // 'A' is 65, so the key letter C gives 3 and the text byte 'A' (65) becomes 'B' (66);
        // another 3 turns it back.
        text[i] = static_cast<char>(text[i] ^ (letter - 64));
    }
}

void Crypto(std::string& text) {
    const platform::IniFile settings(SettingsPath());
    std::string key = settings.GetString(kConfigSection, "scramblekey");
    // A key of another length, or with a character outside A to Z, is replaced whole by the
    // default.
    const bool valid = key.size() == kDefaultScrambleKey.size() &&
                       std::ranges::all_of(key, [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!valid) key = kDefaultScrambleKey;
    Crypto(text, key);
}

}  // namespace tickvane::service
