/*
 * Reads, changes and saves the login of a data network, and checks which addresses may carry a
 * login at all. The fixture's tests work on the settings file that PrepareServiceFiles writes:
 * they take a login from the parsed file, alter it, hand it to SaveNetworkLogin and then look at
 * the file again. A save writes to disk, so settings parsed before it are out of date afterwards.
 * The MayCarryLogin test needs no file, as it only parses an address and judges the result.
 */
#include "service/settings/network_login.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service/settings/service_settings.h"
#include "support/test_home.h"

namespace tickvane::service {
namespace {

using testing::HasSubstr;
using testing::Not;

// The home is a member, so it is set up before the constructor's body creates the settings file,
// and each test starts from a new file.
class NetworkLoginTest : public testing::Test {
protected:
    NetworkLoginTest() { EXPECT_TRUE(PrepareServiceFiles()); }
    // Reads the file from disk at each call, which lets a test see the effect of a save it has
    // just made.
    [[nodiscard]] static platform::IniText Settings() { return platform::IniText(test::ReadFile(SettingsPath())); }
    test::TestHome home_;
};

TEST_F(NetworkLoginTest, SavesTheLoginWithThePasswordProtected) {
    NetworkLogin login = ReadNetworkLogin(Settings(), "ZU32", "login");
    EXPECT_TRUE(login.userIdRequired);
    EXPECT_TRUE(login.passwordRequired);
    EXPECT_EQ(login.address, "https://localhost/");
    login.address = "https://feed.example/q";
    login.userId = "investor";
    login.password = "open sesame";
    const LoginSaved saved = SaveNetworkLogin("ZU32", "login", login);
    ASSERT_EQ(saved.refused, LoginField::None) << saved.message;
    // The whole file is searched, so the password in the clear under some other key would fail
    // here too.
    EXPECT_THAT(test::ReadFile(SettingsPath()), Not(HasSubstr("open sesame")));

    const NetworkLogin read = ReadNetworkLogin(Settings(), "ZU32", "login");
    EXPECT_EQ(read.address, "https://feed.example/q");
    EXPECT_EQ(read.userId, "investor");
    EXPECT_EQ(read.password, "open sesame");
}

TEST_F(NetworkLoginTest, RefusesAnEmptyRequiredFieldAndWritesNothing) {
    // Kept to compare byte for byte once all the refusals are done.
    const std::string before = test::ReadFile(SettingsPath());
    struct Case {
        NetworkLogin login;
        LoginField field;
    };
    // A login with every required field filled. Each variant below spoils a single field, so the
    // refusal can be traced to that field alone.
    const NetworkLogin base{.address = "https://a/",
                            .userId = "u",
                            .password = "p",
                            .hasAddress = true,
                            .userIdRequired = true,
                            .passwordRequired = true};
    NetworkLogin noUser = base;
    noUser.userId.clear();
    NetworkLogin noPassword = base;
    noPassword.password.clear();
    NetworkLogin badAddress = base;
    badAddress.address = "ftp://a/";
    // Addresses to which the download would never send the login.
    NetworkLogin inTheClear = base;
    inTheClear.address = "http://feed.example/";
    NetworkLogin looksLocal = base;
    // What stands before the '@' is user information: the host here is feed.example, although the
    // text begins like a loopback address.
    looksLocal.address = "http://127.0.0.1@feed.example:8080/";
    NetworkLogin folder = base;
    // A folder has nobody to send a login to. The same folder is accepted in
    // AnOpenNetworkNeedsNoLogin, where the network asks for none.
    folder.address = "/srv/feed/";
    NetworkLogin noAddress = base;
    noAddress.address.clear();
    for (const Case& c : {Case{noUser, LoginField::UserId}, Case{noPassword, LoginField::Password},
                          Case{badAddress, LoginField::Address}, Case{inTheClear, LoginField::Address},
                          Case{looksLocal, LoginField::Address}, Case{folder, LoginField::Address},
                          Case{noAddress, LoginField::Address}}) {
        SCOPED_TRACE(c.login.address);
        const LoginSaved saved = SaveNetworkLogin("ZU32", "login", c.login);
        EXPECT_EQ(saved.refused, c.field);
        EXPECT_FALSE(saved.message.empty());
    }
    EXPECT_EQ(test::ReadFile(SettingsPath()), before);
}

TEST(MayCarryLogin, OnlyHttpsOrThisMachine) {
    struct Case {
        std::string_view address;
        bool may;
    };
    for (const Case& c : {Case{"https://feed.example/", true}, Case{"https://feed.example:8443/q?s=", true},
                          Case{"http://localhost:8080/", true}, Case{"http://127.0.0.1/", true},
                          Case{"http://127.8.9.10:81/feed/", true}, Case{"http://[::1]:8080/", true},
                          Case{"http://user@127.0.0.1/", true}, Case{"http://feed.example/", false},
                          Case{"http://127.0.0.1.example/", false}, Case{"http://1127.0.0.1/", false},
                          Case{"http://127.0.0.1@feed.example/", false}, Case{"http://localhost.example/", false},
                          Case{"/srv/feed/", false}}) {
        SCOPED_TRACE(c.address);
        const auto address = ParseFeedAddress(c.address);
        // Addresses that may not carry a login must parse as well: being well formed and being fit
        // for a login are separate questions.
        ASSERT_TRUE(address);
        EXPECT_EQ(MayCarryLogin(*address), c.may);
    }
}

TEST_F(NetworkLoginTest, AnOpenNetworkNeedsNoLogin) {
    NetworkLogin login = ReadNetworkLogin(Settings(), "ZU32", "open");
    EXPECT_FALSE(login.userIdRequired);
    EXPECT_FALSE(login.passwordRequired);
    login.address = "/srv/feed/";
    ASSERT_EQ(SaveNetworkLogin("ZU32", "open", login).refused, LoginField::None);
    EXPECT_EQ(Settings().Get("ZU32", "open_host"), "/srv/feed/");
    // An id that is not asked for leaves no key behind, not even an empty one.
    EXPECT_EQ(Settings().Get("ZU32", "open_id"), std::nullopt);
}

}  // namespace
}  // namespace tickvane::service
