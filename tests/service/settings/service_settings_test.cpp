/*
 * Covers the files written at the first start and the reading of addresses from the settings.
 * PrepareServiceFiles fills an empty home with a settings file, a feed folder and a symbol table,
 * and a second call must leave an existing settings file alone. ParseFeedAddress then sorts a text
 * into a folder, a web address or nothing.
 */
#include "service/settings/service_settings.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "support/test_home.h"

namespace tickvane::service {
namespace {

TEST(ServiceSettings, TheFirstStartShipsTheCsvServiceAndNeverOverwrites) {
    const test::TestHome home;
    ASSERT_TRUE(PrepareServiceFiles());
    const platform::IniText settings(test::ReadFile(SettingsPath()));
    for (const auto& [section, key, value] : std::initializer_list<std::array<std::string_view, 3>>{
             {"config", "service", "ZU32"},
             {"config", "retries", "3"},
             {"config", "update", "568959"},
             {"ZU32", "network", "open"},
             {"ZU32", "open_host", "feed/"},
             {"networks", "login", "Web address with login"},
         }) {
        EXPECT_EQ(settings.Get(section, key), value) << section << ' ' << key;
    }
    // Every option but printing (messages 0x80, reports 0x1000), erasing the messages (0x100) and fundamentals.
    EXPECT_EQ(0x8FFFF & ~0x80 & ~0x1000 & ~0x100 & ~0x4000, 568959);
    // The folder that open_host names has to exist, so that the shipped service finds it.
    EXPECT_TRUE(std::filesystem::is_directory(home / "feed"));
    EXPECT_EQ(platform::IniText(test::ReadFile(home / "ZU32.ini")).Get("Symbols", "NYAVOL"), "NYAVOL,100");

    // This file lacks the shipped keys, yet the second call may not add them.
    test::WriteFile(SettingsPath(), "[config]\nservice=OTHER\n");
    ASSERT_TRUE(PrepareServiceFiles());
    EXPECT_EQ(test::ReadFile(SettingsPath()), "[config]\nservice=OTHER\n");

    // Neither key is in the file just written, so both values are defaults supplied by the reader.
    const NetworkSettings network = ReadNetworkSettings(platform::IniText(test::ReadFile(SettingsPath())));
    EXPECT_EQ(network.driver, "commdrv");
    EXPECT_EQ(network.timeoutSeconds, 60);
}

TEST(ServiceSettings, AnAddressIsAFolderOrAWebAddress) {
    const test::TestHome home;
    struct Case {
        std::string_view text;
        // Empty where the text must be refused.
        std::optional<FeedAddress::Kind> kind;
        std::string_view where;
    };
    // A relative folder is taken from the home.
    const std::string inHome = (home / "feed").string();
    for (const Case& c : {
             Case{"feed/", FeedAddress::Kind::Folder, inHome},
             Case{"/srv/feed", FeedAddress::Kind::Folder, "/srv/feed"},
             Case{"file:///srv/feed/", FeedAddress::Kind::Folder, "/srv/feed/"},
             Case{"https://host/q", FeedAddress::Kind::Web, "https://host/q/"},
             Case{"http://127.0.0.1:8080/", FeedAddress::Kind::Web, "http://127.0.0.1:8080/"},
             Case{"file://server/feed", std::nullopt, ""},
             Case{"ftp://host/", std::nullopt, ""},
             Case{"  ", std::nullopt, ""},
         }) {
        const auto address = ParseFeedAddress(c.text);
        ASSERT_EQ(address.has_value(), c.kind.has_value()) << c.text;
        if (!address) continue;
        EXPECT_EQ(address->kind, *c.kind) << c.text;
        const std::string where = address->kind == FeedAddress::Kind::Web ? address->url : address->folder.string();
        EXPECT_EQ(std::filesystem::path(where).lexically_normal(), std::filesystem::path(c.where).lexically_normal())
            << c.text;
    }
}

}  // namespace
}  // namespace tickvane::service
