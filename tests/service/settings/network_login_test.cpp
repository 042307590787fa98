#include "service/settings/network_login.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service/settings/service_settings.h"
#include "support/test_home.h"

namespace tickvane::service {
namespace {

using testing::HasSubstr;
using testing::Not;

class NetworkLoginTest : public testing::Test {
protected:
    NetworkLoginTest() { EXPECT_TRUE(PrepareServiceFiles()); }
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
    EXPECT_THAT(test::ReadFile(SettingsPath()), Not(HasSubstr("open sesame")));

    const NetworkLogin read = ReadNetworkLogin(Settings(), "ZU32", "login");
    EXPECT_EQ(read.address, "https://feed.example/q");
    EXPECT_EQ(read.userId, "investor");
    EXPECT_EQ(read.password, "open sesame");
}

TEST_F(NetworkLoginTest, RefusesAnEmptyRequiredFieldAndWritesNothing) {
    const std::string before = test::ReadFile(SettingsPath());
    struct Case {
        NetworkLogin login;
        LoginField field;
    };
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
    for (const Case& c : {Case{noUser, LoginField::UserId}, Case{noPassword, LoginField::Password},
                          Case{badAddress, LoginField::Address}}) {
        const LoginSaved saved = SaveNetworkLogin("ZU32", "login", c.login);
        EXPECT_EQ(saved.refused, c.field);
        EXPECT_FALSE(saved.message.empty());
    }
    EXPECT_EQ(test::ReadFile(SettingsPath()), before);
}

TEST_F(NetworkLoginTest, AnOpenNetworkNeedsNoLogin) {
    NetworkLogin login = ReadNetworkLogin(Settings(), "ZU32", "open");
    EXPECT_FALSE(login.userIdRequired);
    EXPECT_FALSE(login.passwordRequired);
    login.address = "/srv/feed/";
    ASSERT_EQ(SaveNetworkLogin("ZU32", "open", login).refused, LoginField::None);
    EXPECT_EQ(Settings().Get("ZU32", "open_host"), "/srv/feed/");
    EXPECT_EQ(Settings().Get("ZU32", "open_id"), std::nullopt);
}

}  // namespace
}  // namespace tickvane::service
