#include "install/engine/comm_conversion.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/text.h"
#include "service/settings/password.h"

namespace tickvane::install {

namespace {

constexpr std::size_t kOldLayoutBytes = 512;
constexpr std::size_t kNewLayoutBytes = 1024;
constexpr std::size_t kRecordBytes = 598;

constexpr std::size_t kServiceCode = 5;
constexpr std::size_t kOldPort = 19;
constexpr std::size_t kOldBaud = 21;
constexpr std::size_t kBaudWidth = 4;
constexpr std::array<std::size_t, 4> kPortSlots = {544, 560, 576, 592};
constexpr std::size_t kDatapacId = 441;
constexpr std::size_t kDatapacPassword = 449;

// The fields of one DOS service, by offset and width.
struct DosService {
    char code;
    std::string_view name;
    std::size_t networkCode;
    std::size_t phone;
    std::size_t userId, userIdWidth;
    std::size_t password, passwordWidth;
    std::size_t port;
    bool hasDatapac;
};
constexpr std::size_t kPhoneWidth = 34;
constexpr std::array kDosServices = {
    DosService{'0', "DD", 44, 100, 314, 6, 320, 6, 544, true},
    DosService{'3', "IDC", 47, 202, 345, 6, 351, 6, 576, false},
    DosService{'5', "TELESCAN", 46, 168, 328, 6, 334, 8, 592, false},
};
// The services whose port is looked at when the chosen one has none, in this order.
constexpr std::array<std::size_t, 3> kPortFallback = {544, 576, 592};

// Network codes '0' to '=' in turn.
constexpr std::array<std::string_view, 14> kNetworks = {
    "autonet", "datapac", "datapac", "datapac", "telenet", "none",    "autonet",
    "none",    "dunsnet", "usacdn",  "cancdn",  "intcdn",  "eurocdn", "datapac",
};

std::optional<std::string_view> NetworkOf(char code) {
    if (code < '0' || code > '=') return std::nullopt;
    return kNetworks[static_cast<std::size_t>(code - '0')];
}

// A text of the record without the control characters, which would otherwise reach the settings file.
std::string TextAt(platform::ByteView record, std::size_t offset, std::size_t width) {
    std::string text = platform::LoadText(record, offset, width);
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return text;
}

std::optional<char> PortDigit(platform::ByteView record, std::size_t offset) {
    const char c = static_cast<char>(record[offset]);
    return platform::IsDigit(c) ? std::optional(c) : std::nullopt;
}

std::string Scrambled(std::string text) {
    service::Crypto(text);
    return text;
}

void SetIfPresent(platform::IniText& ini, std::string_view section, std::string_view key, std::string_view value) {
    if (!value.empty()) ini.Set(section, key, value);
}

void WriteDosService(platform::IniText& ini, platform::ByteView record, const DosService& dos) {
    SetIfPresent(ini, dos.name, "userid", TextAt(record, dos.userId, dos.userIdWidth));
    const std::string password = TextAt(record, dos.password, dos.passwordWidth);
    if (!password.empty()) ini.Set(dos.name, "password", Scrambled(password));
    if (const auto network = NetworkOf(static_cast<char>(record[dos.networkCode]))) {
        ini.Set(dos.name, "network", *network);
        SetIfPresent(ini, *network, "phone", TextAt(record, dos.phone, kPhoneWidth));
        SetIfPresent(ini, *network, "baud", TextAt(record, dos.port + 2, kBaudWidth));
    }
    if (!dos.hasDatapac) return;
    const std::string id = TextAt(record, kDatapacId, 8);
    if (id.empty()) return;
    ini.Set(dos.name, "datapac_id", id);
    const std::string datapacPassword = TextAt(record, kDatapacPassword, 6);
    if (!datapacPassword.empty()) ini.Set(dos.name, "datapac_password", service::ProtectPassword(datapacPassword));
}

// 16-bit services and the names of their 32-bit successors.
struct ServiceName {
    std::string_view old;
    std::string_view current;
};
constexpr std::array kServiceNames = {
    ServiceName{"DD", "ZU32"},
    ServiceName{"IDC", "IDC32"},
    ServiceName{"TELESCAN", "TSCAN32"},
};
constexpr std::array<std::string_view, 6> kConfigKeys = {"retries",  "timeout",  "mktopen",
                                                         "mktclose", "intraday", "update"};
constexpr std::array<std::string_view, 13> kNetworkSections = {
    "userdef", "usacdn",  "cancdn",  "intcdn", "eurocdn", "telenet", "autonet",
    "datapac", "dunsnet", "duns144", "alaska", "dirconn", "houston",
};
constexpr std::size_t kMostValueBytes = 1024;
constexpr std::size_t kLocalDigits = 7;

std::optional<std::string> Value(const platform::IniText& ini, std::string_view section, std::string_view key) {
    std::optional<std::string> value = ini.Get(section, key);
    if (!value || value->empty()) return std::nullopt;
    if (value->size() > kMostValueBytes) value->resize(kMostValueBytes);
    return value;
}

// A 16-bit password, scrambled under the key of the file it comes from.
std::string Unscrambled(const platform::IniText& source, std::string password) {
    const std::optional<std::string> key = source.Get("config", "scramblekey");
    if (key && !key->empty()) {
        service::Crypto(password, *key);
    } else {
        service::Crypto(password);
    }
    return password;
}

void TransferService(const platform::IniText& source, platform::IniText& target, const ServiceName& name) {
    const bool datapac = name.old == "DD";
    for (const std::string_view key : {"datapac_id", "userid", "IntraDayOK"}) {
        if (key == std::string_view("datapac_id") && !datapac) continue;
        if (auto value = Value(source, name.old, key)) target.Set(name.current, key, *value);
    }
    if (auto password = Value(source, name.old, "password")) {
        target.Set(name.current, "password", Scrambled(Unscrambled(source, *password)));
    }
    if (datapac) {
        if (auto password = Value(source, name.old, "datapac_password")) {
            target.Set(name.current, "datapac_password", service::ProtectPassword(Unscrambled(source, *password)));
        }
    }
    // The 32-bit service reaches only the networks it has an address for; any other keeps the one it has.
    if (auto network = Value(source, name.old, "network")) {
        if (Value(target, name.current, *network + "_host")) target.Set(name.current, "network", *network);
    }
}

}  // namespace

bool ConvertDosCommFile(const platform::Path& path, platform::IniFile& target) {
    const std::optional<std::string> contents = platform::ReadWholeFile(path);
    if (!contents || (contents->size() != kOldLayoutBytes && contents->size() != kNewLayoutBytes)) return false;
    std::string bytes(kRecordBytes, '\0');
    std::copy_n(contents->begin(), std::min(contents->size(), kRecordBytes), bytes.begin());
    if (contents->size() == kOldLayoutBytes) {
        for (const std::size_t slot : kPortSlots) {
            bytes[slot] = bytes[kOldPort];
            std::copy_n(bytes.begin() + kOldBaud, kBaudWidth, bytes.begin() + static_cast<std::ptrdiff_t>(slot + 2));
        }
    }
    const platform::ByteView record = platform::AsBytes(bytes);
    const auto chosen = std::ranges::find(kDosServices, bytes[kServiceCode], &DosService::code);

    const bool written = target.Edit([&](platform::IniText& ini) {
        if (chosen != kDosServices.end()) ini.Set("config", "service", chosen->name);
        std::optional<char> port = chosen != kDosServices.end() ? PortDigit(record, chosen->port) : std::nullopt;
        for (const std::size_t slot : kPortFallback) {
            if (!port) port = PortDigit(record, slot);
        }
        if (port) ini.Set("commdrv", "port", std::string("com") + *port);
        std::string baud = chosen != kDosServices.end() ? TextAt(record, chosen->port + 2, kBaudWidth) : "";
        for (const std::size_t slot : kPortFallback) {
            if (baud.empty()) baud = TextAt(record, slot + 2, kBaudWidth);
        }
        SetIfPresent(ini, "commdrv", "baud", baud);
        for (const DosService& dos : kDosServices) WriteDosService(ini, record, dos);
    });
    RestrictToOwner(target.GetPath());
    return written;
}

std::string LocalPhoneNumber(std::string_view phone) {
    std::size_t digits = 0;
    std::optional<std::size_t> start;
    for (std::size_t i = phone.size(); i-- > 0;) {
        if (!platform::IsDigit(phone[i])) continue;
        start = i;
        if (++digits == kLocalDigits) break;
    }
    return start ? std::string(phone.substr(*start)) : std::string(phone);
}

void TransferWinRuvCommValues(SetupLog& log, const platform::IniFile& sourceFile, platform::IniFile& target) {
    const platform::IniText& source = sourceFile.Contents();
    std::vector<std::string> changes;
    (void)target.Edit([&](platform::IniText& ini) {
        if (auto service = Value(source, "config", "service")) {
            const auto name = std::ranges::find(kServiceNames, *service, &ServiceName::old);
            if (name != kServiceNames.end()) ini.Set("config", "service", name->current);
        }
        for (const std::string_view key : kConfigKeys) {
            if (auto value = Value(source, "config", key)) ini.Set("config", key, *value);
        }
        for (const ServiceName& name : kServiceNames) TransferService(source, ini, name);
        for (const std::string_view network : kNetworkSections) {
            const auto phone = Value(source, network, "phone");
            if (!phone) continue;
            const std::string local = LocalPhoneNumber(*phone);
            ini.Set(network, "Phone", local);
            if (local != *phone) {
                changes.push_back("phone number " + *phone + " changed to " + local +
                                  ".  Check communications phone number.");
            }
        }
    });
    RestrictToOwner(target.GetPath());
    for (const std::string& change : changes) log.WriteAlways(change);
}

void RestrictToOwner(const platform::Path& file) {
    std::error_code ignored;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
}

}  // namespace tickvane::install
