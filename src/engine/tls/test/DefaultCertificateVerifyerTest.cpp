/*
 * Exercises a certificate verifier against certificates issued at run time. Each test serializes
 * chosen roots into a store, creates a verifier from it, and passes IsValid a target host with a
 * DER chain whose first element is the end certificate. Trust comes from the store alone;
 * certificates in the chain can only help to build a path to it. Many tests also open a LogCapture
 * before the observed call, because the log is what tells one reason for a refusal from another.
 */
#include "engine/tls/DefaultCertificateVerifyer.h"
#include "TlsTestCertificates.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using TlsTest::GetPki;
using TlsTest::StoreFile;
using Der = std::vector<std::uint8_t>;

// The store is a local and is gone when this returns, so tests that use the helper also rely on
// the verifier not needing its store after Create.
std::shared_ptr<const DefaultCertificateVerifyer> VerifierFor(const std::vector<const IssuedCertificate*>& roots) {
    CertificateStore store(StoreFile(roots));
    return DefaultCertificateVerifyer::Create(&store);
}

// A null store and a store without certificates both give a null verifier, and each attempt logs
// exactly one error: two calls, two entries.
TEST(DefaultCertificateVerifyerTest, MissingOrEmptyStoreYieldsNoVerifier) {
    CertificateStore empty;
    LogCapture log;
    EXPECT_EQ(DefaultCertificateVerifyer::Create(nullptr), nullptr);
    EXPECT_EQ(DefaultCertificateVerifyer::Create(&empty), nullptr);
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& e : entries) {
        EXPECT_EQ(e.Level, LogLevel::Error);
        EXPECT_EQ(e.Message,
                  "DefaultCertificateVerifier: No root certifictes passed into verifyer. Verification is pointless.");
    }
}

TEST(DefaultCertificateVerifyerTest, VerifierKeepsTheRootsOfItsCreation) {
    const auto& pki = GetPki();
    CertificateStore store(StoreFile({&pki.Root}));
    auto verifier = DefaultCertificateVerifyer::Create(&store);
    ASSERT_NE(verifier, nullptr);
    // The verifier was made while the store held only pki.Root, so the chain to that root must
    // still pass after the store has loaded a different one.
    store.LoadFromFile(StoreFile({&pki.OtherRoot}));
    EXPECT_TRUE(verifier->IsValid("localhost", std::vector<Der>{pki.Leaf.Der, pki.Intermediate.Der}));
}

// The matching root stands second in the store, so a verifier that tried only the first would
// fail. The targets cover a DNS name, the same name in other case, and an IP address, which the
// leaf lists separately from its DNS names.
TEST(DefaultCertificateVerifyerTest, ChainToAStoredRootForTheTargetIsValid) {
    const auto& pki = GetPki();
    auto verifier = VerifierFor({&pki.OtherRoot, &pki.Root});
    ASSERT_NE(verifier, nullptr);
    for (const char* target : {"localhost", "LOCALHOST", "127.0.0.1"}) {
        // A new capture for each target, so that a line logged for one cannot satisfy the check
        // for the next.
        LogCapture log;
        EXPECT_TRUE(verifier->IsValid(target, std::vector<Der>{pki.Leaf.Der, pki.Intermediate.Der})) << target;
        // The path is logged from the end certificate at 0 to the anchor at 2. Only two
        // certificates are passed in, so entry 2 must have come from the store.
        EXPECT_TRUE(log.Contains(LogLevel::Info, "DefaultCertificateVerifier: ==== Chain Building Result ====\n0: "
                                                 "CN=localhost\n1: CN=Voidtide Test Intermediate\n2: CN=Voidtide "
                                                 "Test Root"))
            << target;
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

// Each case pairs its input with a log fragment, so a chain refused for some other reason than the
// intended one can fail the test too.
TEST(DefaultCertificateVerifyerTest, RefusedChains) {
    const auto& pki = GetPki();
    struct Case {
        const char* Name;
        std::vector<const IssuedCertificate*> Roots;
        std::string Target;
        std::vector<Der> Chain;
        const char* Log; // a fragment of the line that explains the refusal
    };
    // Fixes the names to localhost and signs with the shared intermediate, so a variant differs
    // from an acceptable leaf only in what the caller sets. A failed issue is recorded as a test
    // failure and gives empty bytes instead of dereferencing nothing.
    auto issued = [&](CertificateRequest request) {
        request.CommonName = "localhost";
        request.DnsNames = {"localhost"};
        auto made = IssueCertificate(request, &pki.Intermediate);
        EXPECT_TRUE(made);
        return made ? made->Der : Der{};
    };
    // Both with key usages a TLS server's key may have, so that only the checked property differs.
    const Der authority = issued({.CertificateAuthority = true, .KeyUsage = "critical,digitalSignature,keyCertSign"});
    const Der clientOnly = issued({.ExtendedKeyUsage = "clientAuth"});
    // Storing a certificate does not make it acceptable as an end certificate: the self-signed
    // case is refused although the store holds that very certificate. The last two cases show that
    // an empty or unreadable chain makes IsValid return false and log, not throw to the caller.
    const Case cases[] = {
        {"certificate authority as the server's own",
         {&pki.Root},
         "localhost",
         {authority, pki.Intermediate.Der},
         "DefaultCertificateVerifier: End certificate \"CN=localhost\" is a certificate authority"},
        {"not for server authentication",
         {&pki.Root},
         "localhost",
         {clientOnly, pki.Intermediate.Der},
         "DefaultCertificateVerifier: End certificate \"CN=localhost\" is not for server authentication"},
        {"other host name", {&pki.Root}, "example.com", {pki.Leaf.Der, pki.Intermediate.Der}, "is not issued for"},
        {"other IP address", {&pki.Root}, "127.0.0.2", {pki.Leaf.Der, pki.Intermediate.Der}, "is not issued for"},
        {"unknown root", {&pki.OtherRoot}, "localhost", {pki.Leaf.Der, pki.Intermediate.Der}, "Failed"},
        {"intermediate missing", {&pki.Root}, "localhost", {pki.Leaf.Der}, "Failed"},
        {"server's own root does not anchor",
         {&pki.OtherRoot},
         "localhost",
         {pki.Leaf.Der, pki.Intermediate.Der, pki.Root.Der},
         "Failed"},
        {"self-signed end certificate",
         {&pki.SelfSignedLeaf},
         "localhost",
         {pki.SelfSignedLeaf.Der},
         "DefaultCertificateVerifier: End certificate \"CN=localhost\" cannot be self-signed"},
        {"empty chain",
         {&pki.Root},
         "localhost",
         {},
         "DefaultCertificateVerifier: Certificate validation exception:\n"},
        {"chain that does not parse",
         {&pki.Root},
         "localhost",
         {pki.Leaf.Der, Der{0x30, 0x00}},
         "DefaultCertificateVerifier: Certificate validation exception:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto verifier = VerifierFor(c.Roots);
        ASSERT_NE(verifier, nullptr);
        // Opened after the verifier is created, so only what IsValid logs can match.
        LogCapture log;
        EXPECT_FALSE(verifier->IsValid(c.Target, c.Chain));
        EXPECT_TRUE(log.Contains(c.Log));
    }
}

// The counterpart of the refused case in which the server also sends its root: the extra
// certificate does no harm once the same root is in the store.
TEST(DefaultCertificateVerifyerTest, ServersOwnRootIsAcceptedWhenAStoredRootAnchorsThePath) {
    const auto& pki = GetPki();
    auto verifier = VerifierFor({&pki.Root});
    EXPECT_TRUE(verifier->IsValid("localhost", std::vector<Der>{pki.Leaf.Der, pki.Intermediate.Der, pki.Root.Der}));
}

// Neither the store nor the chain holds the root here, so the path has to end at the stored
// intermediate, though that one is not self-signed.
TEST(DefaultCertificateVerifyerTest, StoredIntermediateIsAnAnchor) {
    const auto& pki = GetPki();
    auto verifier = VerifierFor({&pki.Intermediate});
    EXPECT_TRUE(verifier->IsValid("localhost", std::vector<Der>{pki.Leaf.Der}));
}

TEST(DefaultCertificateVerifyerTest, ExpiredEndCertificateIsRefused) {
    const auto& pki = GetPki();
    // The validity runs from 7200 to 3600 seconds in the past, so it ended an hour ago. Names and
    // issuer are those of an acceptable leaf, which leaves expiry as the only ground for refusal.
    auto expired = IssueCertificate(
        {.CommonName = "localhost", .DnsNames = {"localhost"}, .NotBeforeSeconds = -7200, .NotAfterSeconds = -3600},
        &pki.Intermediate);
    ASSERT_TRUE(expired);
    auto verifier = VerifierFor({&pki.Root});
    LogCapture log;
    EXPECT_FALSE(verifier->IsValid("localhost", std::vector<Der>{expired->Der, pki.Intermediate.Der}));
    EXPECT_TRUE(log.Contains("certificate has expired"));
}

} // namespace
} // namespace Engine
