#include "core/util/RijndaelStringEncrypt.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace VT {
namespace {

// Runs with the built-in key unless a test sets another; restores the default afterwards.
class CipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(RijndaelStringEncrypt::KeySetting);
        RijndaelStringEncrypt::ResetProvider();
    }
    void TearDown() override {
        unsetenv(RijndaelStringEncrypt::KeySetting);
        RijndaelStringEncrypt::ResetProvider();
    }
};

TEST_F(CipherTest, BlockSizesAndRoundTrips) {
    const auto empty = RijndaelStringEncrypt::EncryptString("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 24u);
    EXPECT_TRUE(empty->ends_with("=="));
    EXPECT_EQ(RijndaelStringEncrypt::DecryptString(*empty), "");

    const auto block = RijndaelStringEncrypt::EncryptString("0123456789abcdef");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 44u);

    const std::string text =
        "{\"product\":\"gems_100\",\"price\":\"4,99 \xE2\x82\xAC\",\"name\":\"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\"}";
    const auto sealed = RijndaelStringEncrypt::EncryptString(text);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(RijndaelStringEncrypt::DecryptString(*sealed), text);
}

TEST_F(CipherTest, TheStoredFormIsAes256EcbPkcs7InBase64) {
    // Golden values from an independent AES implementation with the built-in key. "pending purchase" is one
    // whole block, so its second block is the full padding block: the cipher text of the empty text (the
    // same block enciphers the same way in electronic-codebook mode).
    EXPECT_EQ(RijndaelStringEncrypt::EncryptString(""), "2kd4X6zQ6Os0F4OOY/DPzA==");
    EXPECT_EQ(RijndaelStringEncrypt::EncryptString("pending purchase"), "CS8LqLnrXtEBWJySLgJth9pHeF+s0OjrNBeDjmPwz8w=");
    EXPECT_EQ(RijndaelStringEncrypt::DecryptString("CS8LqLnrXtEBWJySLgJth9pHeF+s0OjrNBeDjmPwz8w="), "pending purchase");
}

TEST_F(CipherTest, DamagedOrForeignTextReadsAsNoData) {
    const auto sealed = RijndaelStringEncrypt::EncryptString("pending purchase");
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(RijndaelStringEncrypt::DecryptString("not base64!"));
    EXPECT_FALSE(RijndaelStringEncrypt::DecryptString("QUJD")); // 3 bytes: not whole blocks
    EXPECT_FALSE(RijndaelStringEncrypt::DecryptString(""));

    setenv(RijndaelStringEncrypt::KeySetting, "another key of 32 characters !!!", 1);
    RijndaelStringEncrypt::ResetProvider();
    const auto other = RijndaelStringEncrypt::DecryptString(*sealed);
    EXPECT_TRUE(!other || *other != "pending purchase");
}

TEST_F(CipherTest, TheKeyIsASettingThatNeverReachesTheLog) {
    const std::string key = "environment key with 32 chars ##";
    setenv(RijndaelStringEncrypt::KeySetting, key.c_str(), 1);
    RijndaelStringEncrypt::ResetProvider();
    const auto sealed = RijndaelStringEncrypt::EncryptString("secret");
    ASSERT_TRUE(sealed);
    unsetenv(RijndaelStringEncrypt::KeySetting);
    RijndaelStringEncrypt::ResetProvider(); // back to the default key: the text does not read the same
    const auto underDefault = RijndaelStringEncrypt::DecryptString(*sealed);
    EXPECT_TRUE(!underDefault || *underDefault != "secret");

    Engine::LogCapture capture;
    Engine::Log::Error("oops: " + key);
    EXPECT_FALSE(capture.Contains(key));

    setenv(RijndaelStringEncrypt::KeySetting, "too short", 1);
    RijndaelStringEncrypt::ResetProvider();
    {
        Engine::LogCapture errors;
        EXPECT_FALSE(RijndaelStringEncrypt::EncryptString("x"));
        EXPECT_TRUE(errors.Contains(Engine::LogLevel::Error, RijndaelStringEncrypt::KeySetting));
        EXPECT_FALSE(errors.Contains("too short"));
    }
}

} // namespace
} // namespace VT
