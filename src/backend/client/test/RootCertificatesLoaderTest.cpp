#include "backend/client/RootCertificatesLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "engine/tls/test/TlsTestCertificates.h"
#include "testbackend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

std::shared_ptr<Engine::TextAsset> StoreAsset(const std::vector<std::uint8_t>& file) {
    return std::make_shared<Engine::TextAsset>("Certificates/Roots", std::string(file.begin(), file.end()));
}

// A client on the process's default roots, as the backend registry makes it, against the loopback backend.
class RootCertificatesLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        backend.Route("GET", "/ping", [](const BackendRequest&) { return BackendResponse{200, {}, "pong"}; });
        client = std::make_unique<Engine::HttpClient>(runtime.Loop().MainThread(), DefaultRootStore());
    }
    void TearDown() override { Engine::ObjectTemplates::Unregister("Scenes/Roots"); }

    // Creates a scene object carrying a loader of the asset, the way a scene brings one in.
    void LoadRoots(std::shared_ptr<Engine::TextAsset> asset) {
        Engine::ObjectTemplates::Register("Scenes/Roots", [asset](Engine::GameObject& root) {
            root.AddComponent<RootCertificatesLoader>()->Store = asset;
        });
        ASSERT_NE(Engine::Object::Instantiate("Scenes/Roots"), nullptr);
    }

    Engine::HttpResponse Ping() {
        Engine::HttpRequest request;
        request.Method = "GET";
        request.Url = backend.Url("/ping");
        std::optional<Engine::HttpResponse> result;
        client->Send(std::move(request), [&](const Engine::HttpResponse& response) { result = response; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            runtime.RunFrames(1, 1.0 / 60);
            std::this_thread::yield();
        }
        EXPECT_TRUE(result.has_value()) << "no answer in time";
        return result.value_or(Engine::HttpResponse{});
    }

    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<Engine::HttpClient> client;
};

TEST_F(RootCertificatesLoaderTest, ASceneLoaderReplacesTheRootsOfLaterConnections) {
    const Engine::TlsTest::Pki& pki = Engine::TlsTest::GetPki();
    LoadRoots(StoreAsset(Engine::TlsTest::StoreFile({&pki.OtherRoot})));
    EXPECT_EQ(DefaultRootStore()->Count(), 1U);
    EXPECT_FALSE(Ping().HasResponse()) << "a server no stored root anchors is refused";

    LoadRoots(StoreAsset(backend.CaStore()));
    const Engine::HttpResponse answer = Ping();
    EXPECT_EQ(answer.StatusCode, 200) << answer.ErrorText;
    EXPECT_EQ(answer.Body, "pong");
}

TEST_F(RootCertificatesLoaderTest, AMissingEmptyOrMalformedStoreChangesNothing) {
    LoadRoots(StoreAsset(backend.CaStore()));
    const std::size_t count = DefaultRootStore()->Count();
    ASSERT_GT(count, 0U);

    Engine::LogCapture log;
    LoadRoots(nullptr);
    LoadRoots(StoreAsset({}));
    LoadRoots(StoreAsset({0xFF, 0xFF, 0xFF, 0x7F})); // a count far beyond the file
    EXPECT_EQ(DefaultRootStore()->Count(), count);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1U) << "the malformed file is refused with an error";
    EXPECT_EQ(Ping().StatusCode, 200);
}

} // namespace
} // namespace VT
