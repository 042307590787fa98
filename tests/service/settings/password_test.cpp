#include "service/settings/password.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::service {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(Crypto, CombinesEachByteWithTheKeyLettersInTurn) {
    std::string text = "AAAAAAAAAA";  // ten bytes: the tenth uses the first letter again
    Crypto(text, "BCDEFGHIJ");
    // 'A' is 0x41; B..J are 2..10 in the alphabet, and B again.
    EXPECT_EQ(text, std::string({0x43, 0x42, 0x45, 0x44, 0x47, 0x46, 0x49, 0x48, 0x4B, 0x43}));
    Crypto(text, "BCDEFGHIJ");
    EXPECT_EQ(text, "AAAAAAAAAA");

    std::string startsWithZero("\0AB", 3);
    Crypto(startsWithZero, "BCDEFGHIJ");
    EXPECT_EQ(startsWithZero, std::string("\0AB", 3));
}

TEST(ProtectedPassword, IsReadBackOnlyUnderTheSameUsersKey) {
    const test::TestHome home;
    const std::string stored = ProtectPassword("hunter2 and more");
    ASSERT_FALSE(stored.empty());
    EXPECT_THAT(stored, Not(HasSubstr("hunter2")));
    EXPECT_NE(ProtectPassword("hunter2 and more"), stored);  // a fresh nonce each time
    EXPECT_EQ(UnprotectPassword(stored), "hunter2 and more");
    EXPECT_EQ(ShownPassword(stored), "hunter2 and more");

    const auto key = home / "qorcom.key";
    EXPECT_EQ(std::filesystem::status(key).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A value in the clear, a damaged one and one made under another key are not in the protected form.
    std::string damaged = stored;
    damaged[30] = damaged[30] == '0' ? '1' : '0';
    for (const std::string& other : {std::string("plain"), damaged, stored.substr(0, 20)}) {
        EXPECT_EQ(UnprotectPassword(other), std::nullopt) << other;
        EXPECT_EQ(ShownPassword(other), other);
    }
    std::filesystem::remove(key);
    EXPECT_EQ(UnprotectPassword(stored), std::nullopt);
}

}  // namespace
}  // namespace tickvane::service
