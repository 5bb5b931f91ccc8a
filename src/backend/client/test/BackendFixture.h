#pragma once

#include "backend/client/BackendServices.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "testbackend/TestBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT::BackendTest {

// Exposes the callback installers to tests.
class ProbeService : public AService {
public:
    using AService::SetEnumCallback;
    using AService::SetRequestCallback;
    using AService::SetSuccessCallback;
    using AService::UserId;
};

inline constexpr const char* SigningText = "abcd";

// A manual-clock runtime, the test backend on loopback and a live registry pointed at it.
class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        client = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                      std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = client;
        settings.SigningText = SigningText;
        settings.CurrentUserId = [this] { return userId; };
        registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
    }

    void TearDown() override {
        // Every credential the backend saw or handed out stays out of the log.
        std::vector<std::string> secrets = backend.Credentials();
        secrets.emplace_back(SigningText);
        EXPECT_THAT(TestBackend::LogLinesRevealing(scan.Entries(), secrets), ::testing::IsEmpty());
    }

    RequestManager& Manager() { return registry->Requests(); }

    // Frames until the predicate holds; bounded in real time because the I/O is real.
    bool PumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime.RunFrames(1, 1.0 / 60);
            std::this_thread::yield();
        }
        return true;
    }

    // Sends with a finish callback that records the request; waits for the send task to end too.
    const HTTPRequest& Run(const std::shared_ptr<HTTPRequest>& request, bool readCookies = true, bool logAfter = true) {
        bool finished = false;
        request->SetFinishCallback([&finished](const HTTPRequest&) { finished = true; });
        Manager().SendRequest(request, false, logAfter, readCookies, std::string("Test"));
        EXPECT_FALSE(finished) << "finished inside SendRequest";
        EXPECT_TRUE(PumpUntil([&] { return finished; }));
        // The send task goes on in the next task pass after the answer.
        runtime.RunFrames(2, 1.0 / 60);
        return *request;
    }

    Engine::LogCapture scan;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::shared_ptr<Engine::HttpClient> client;
    ServiceManager* registry = nullptr;
    std::string userId;
};

} // namespace VT::BackendTest
