/*
 * Tests the root store's file format and loading, and the digest helpers. Files are either
 * serialised from generated test certificates or put together by hand from integers and byte
 * blocks, so that damaged layouts can be expressed. Tests then compare the store's content and the
 * captured log lines with what the load should leave behind.
 */
#include "engine/tls/CertificateStore.h"
#include "TlsTestCertificates.h"
#include "engine/log/Log.h"
#include "engine/tls/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace Engine {
namespace {

using TlsTest::GetPki;
using TlsTest::StoreFile;

// Encodes the integer separately from the store's own writer, so a byte order mistake there would
// not be hidden by the same mistake here.
std::vector<std::uint8_t> Int32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST(CertificateStoreTest, SerializedStoreLoadsEveryCertificateInOrder) {
    const auto& pki = GetPki();
    auto file = StoreFile({&pki.Root, &pki.OtherRoot});
    // The layout is fixed: count, lengths, then the DER bytes.
    ASSERT_EQ(file.size(), 12 + pki.Root.Der.size() + pki.OtherRoot.Der.size());
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 4), Int32(2));
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 4, file.begin() + 8),
              Int32(static_cast<std::int32_t>(pki.Root.Der.size())));

    CertificateStore store(file);
    auto certificates = store.Certificates();
    ASSERT_EQ(certificates.size(), 2u);
    // Encoding the loaded certificates again and comparing the bytes proves both the content and
    // the order.
    EXPECT_EQ(ToDer(certificates[0]), pki.Root.Der);
    EXPECT_EQ(ToDer(certificates[1]), pki.OtherRoot.Der);
    EXPECT_EQ(SubjectName(certificates[0]), "CN=Voidtide Test Root");
}

// Entry 0 has no bytes, entry 1 has five that do not parse, and entry 2 is a real root. The root
// loads only if the offset moves past the entries skipped before it, and the warnings must give
// positions in the file, not in the loaded list.
TEST(CertificateStoreTest, EmptyAndCorruptEntriesAreSkippedWithTheirIndex) {
    const auto& pki = GetPki();
    std::vector<std::uint8_t> garbage = {0x30, 0x03, 0x01, 0x02, 0x03};
    auto file = Concat({Int32(3), Int32(0), Int32(static_cast<std::int32_t>(garbage.size())),
                        Int32(static_cast<std::int32_t>(pki.Root.Der.size())), garbage, pki.Root.Der});
    // Created before the store because the constructor does the loading and logs the warnings.
    LogCapture log;
    CertificateStore store(file);

    ASSERT_EQ(store.Count(), 1u);
    EXPECT_EQ(ToDer(store.Certificates()[0]), pki.Root.Der);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "DefaultCertificateVerifier: Root certificate with index [0] is empty"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "DefaultCertificateVerifier: Cannot parse root certificate with index [1]: "));
}

TEST(CertificateStoreTest, FirstLengthZeroLoadsOnlyTheSecond) {
    const auto& pki = GetPki();
    auto file = Concat({Int32(2), Int32(0), Int32(static_cast<std::int32_t>(pki.Root.Der.size())), pki.Root.Der});
    LogCapture log;
    CertificateStore store(file);
    EXPECT_EQ(store.Count(), 1u);
    auto entries = log.Entries();
    // The exact number of entries also shows that loading the valid second certificate logs
    // nothing.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Message, "DefaultCertificateVerifier: Root certificate with index [0] is empty");
}

// A count of zero is a complete, valid file and replaces the roots, unlike input with no bytes at
// all, which changes nothing.
TEST(CertificateStoreTest, CountZeroEmptiesTheStore) {
    const auto& pki = GetPki();
    CertificateStore store(StoreFile({&pki.Root}));
    ASSERT_EQ(store.Count(), 1u);
    store.LoadFromFile(Int32(0));
    EXPECT_TRUE(store.Empty());
}

TEST(CertificateStoreTest, MalformedFilesChangeNothing) {
    const auto& pki = GetPki();
    auto rootLength = static_cast<std::int32_t>(pki.Root.Der.size());
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> File;
        bool LogsError;
    };
    // One byte short is the smallest cut, so it tests the exact boundary of the length check.
    std::vector<std::uint8_t> rootCut(pki.Root.Der.begin(), pki.Root.Der.end() - 1);
    // The cases follow the order of the checks in LoadFromFile. In "lengths missing" the file has
    // 8 bytes, so (8 - 4) / 4 = 1 length fits while the count says 2. Only the case without bytes
    // is silent, because empty input is not treated as an error.
    const Case cases[] = {
        {"no bytes", {}, false},
        {"shorter than the count", {0x01, 0x00}, true},
        {"negative count", Int32(-1), true},
        {"count larger than the file", Concat({Int32(1000000), Int32(0)}), true},
        {"lengths missing", Concat({Int32(2), Int32(rootLength)}), true},
        {"negative length", Concat({Int32(1), Int32(-5), pki.Root.Der}), true},
        {"certificate cut short", Concat({Int32(1), Int32(rootLength), rootCut}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh store with two roots, so a count of 2 afterwards shows that the
        // load neither cleared nor partly replaced them. The capture starts after this setup.
        CertificateStore store(StoreFile({&pki.Root, &pki.OtherRoot}));
        LogCapture log;
        store.LoadFromFile(c.File);
        EXPECT_EQ(store.Count(), 2u);
        EXPECT_EQ(log.Count(LogLevel::Error), c.LogsError ? 1u : 0u);
    }
}

TEST(CertificateStoreTest, LoadFromPathReadsTheFileAndReportsAMissingOne) {
    const auto& pki = GetPki();
    std::string path = ::testing::TempDir() + "CertificateStoreTest.CAStore";
    {
        auto file = StoreFile({&pki.Root});
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    CertificateStore store;
    EXPECT_TRUE(store.LoadFromPath(path));
    EXPECT_EQ(store.Count(), 1u);
    std::remove(path.c_str());

    // The file has been removed by now, so the same path must fail while the root loaded earlier
    // stays.
    LogCapture log;
    EXPECT_FALSE(store.LoadFromPath(path));
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot open root certificate store"));
}

TEST(Md5Test, HexDigestMatchesTheReferenceVectors) {
    // The last text has 80 characters, more than MD5's 64-byte block, so hashing across blocks is
    // covered as well as the empty input.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(Md5Hex(text), hex) << text;
    }
}

// The empty text must give a full digest, which tells it apart from the empty string returned on
// failure.
TEST(Md5Test, TheSha256HexDigestMatchesTheReferenceVectors) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace Engine
