/*
 * Finds the built-in drivers by name in two fixed tables, and turns a configured host into a
 * FeedSource. A session looks up a service driver by file name, whose entry carries the function
 * that makes it, and a network driver by its own name. The network driver then opens either a
 * folder or a web address, and every refusal leaves a reason in `problem` beside the null result.
 */
#include "service/drivers.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/text.h"
#include "service/csv_driver.h"
#include "service/http_source.h"

namespace tickvane::service {

namespace {

constexpr std::size_t kLogLineWidth = 256;

// Reaches a folder, or a web address with or without a login.
class CommonNetworkDriver final : public NetworkDriver {
public:
    [[nodiscard]] std::unique_ptr<FeedSource> Open(const NetworkSettings& network,
                                                   std::string& problem) const override {
        const auto address = ParseFeedAddress(network.host);
        if (!address) {
            problem = "the address \"" + network.host + "\" is neither a folder nor a web address";
            return nullptr;
        }
        // One flag is enough to make this a login, so a folder address is refused even if only a
        // password is required.
        const bool login = network.userIdRequired || network.passwordRequired;
        if (address->kind == FeedAddress::Kind::Folder) {
            if (login) {
                problem = "a login needs a web address";
                return nullptr;
            }
            const auto attributes = platform::QOR_GetFileAttr(address->folder);
            if (!attributes || !attributes->isDirectory) {
                problem = "there is no folder " + address->folder.string();
                return nullptr;
            }
            return std::make_unique<FolderSource>(address->folder);
        }
        const QUrl url(QString::fromStdString(address->url), QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty()) {
            problem = "the address \"" + network.host + "\" is not a web address";
            return nullptr;
        }
        // Stays empty unless a login is required, so a user id left in the settings is not passed
        // on.
        std::optional<WebLogin> credentials;
        if (login) {
            // Must come before the credentials are filled in: a refused scheme or host then never
            // gets a source that holds them.
            if (!MayCarryLogin(url.scheme().toStdString(), url.host().toStdString())) {
                problem = "a login is sent only over https, or to this machine";
                return nullptr;
            }
            if (network.userIdRequired && network.userId.empty()) {
                problem = "no user id is set up";
                return nullptr;
            }
            credentials = WebLogin{network.userId, network.password};
        }
        return std::make_unique<HttpSource>(url, std::move(credentials), network.timeoutSeconds);
    }
};

const CommonNetworkDriver kCommonNetworkDriver;

struct NetworkDriverEntry {
    std::string_view name;
    const NetworkDriver* driver;
};
const std::array kNetworkDrivers = {NetworkDriverEntry{kDefaultNetworkDriver, &kCommonNetworkDriver}};

const std::array kServiceDrivers = {
    ServiceDriverEntry{"ZU32.dll", "CSV files in a folder or on the web", &MakeCsvDriver},
};

}  // namespace

void ConversationSink::LogLine(std::string_view text) {
    std::vector<std::byte> buffer(kLogLineWidth);
    // The text is cut to 255 bytes, one less than the zero-filled buffer, so a longer line loses
    // its end.
    platform::StoreText(buffer, 0, buffer.size(), text.substr(0, buffer.size() - 1));
    (void)Send(Event::LogLine, buffer);
}

// The name must include ".dll", but case does not matter: "zu32.DLL" finds "ZU32.dll". The result
// points into the static table, so the caller must not delete it.
const ServiceDriverEntry* FindServiceDriver(std::string_view fileName) {
    const auto found = std::ranges::find_if(kServiceDrivers, [&](const ServiceDriverEntry& entry) {
        return platform::EqualsIgnoringCase(entry.fileName, fileName);
    });
    return found == kServiceDrivers.end() ? nullptr : &*found;
}

// Callers share one const object with static lifetime, which is why Open keeps no state between
// calls.
const NetworkDriver* FindNetworkDriver(std::string_view name) {
    const auto found = std::ranges::find_if(kNetworkDrivers, [&](const NetworkDriverEntry& entry) {
        return platform::EqualsIgnoringCase(entry.name, name);
    });
    return found == kNetworkDrivers.end() ? nullptr : found->driver;
}

// Builds the key for FindServiceDriver without checking that such a driver exists.
std::string ServiceDriverFileName(std::string_view service) {
    return std::string(service) + ".dll";
}

}  // namespace tickvane::service
