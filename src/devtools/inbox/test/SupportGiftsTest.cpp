/*
 * Runs the support gift post end to end against a local test backend: the same sender posts the
 * same gift twice, first without permission and then with it. Frames are pumped until each
 * operation completes, and the results are checked on both the client's operation and the
 * backend's stored messages.
 */
#include "devtools/inbox/SupportGifts.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/InboxService.h"
#include "menu/services/MenuServices.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT {
namespace {

// Developer tools post a support gift through the registry's inbox; the backend takes it only from a
// sender it allows.
TEST(SupportGiftsTest, TheBackendTakesSupportGiftsOnlyFromAllowedSenders) {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    ASSERT_TRUE(backend.Start());
    PlayerSockets sockets(backend);
    InboxRoutes routes(backend, sockets);
    Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
    InstallMenuServices();
    BackendSettings settings;
    settings.Client = std::make_shared<Engine::HttpClient>(
        runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    // This id must match the one allowed below, so that permission is the only difference between
    // the two posts.
    settings.CurrentUserId = [] { return std::string("support-team"); };
    auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
    ASSERT_NE(registry, nullptr);
    registry->SetDefaultEndpoint(backend.Host());
    // Post takes the concrete transport class, while the registry is asked for InboxService; a
    // different implementation would give null here and stop the test.
    auto* inbox = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<InboxService>().Get());
    ASSERT_NE(inbox, nullptr);

    DataContainers::GiftData gold;
    gold._id = "Gold";
    gold._count = 500;
    auto finish = [&](const std::shared_ptr<AsyncOperation<bool>>& op) {
        return Testing::RunFramesUntil(
            runtime, [&] { return op->IsComplete(); }, 20, 1e-4);
    };
    auto refused = DevTools::SupportGifts::Post(*inbox, {gold}, "player-1", nullptr);
    ASSERT_TRUE(finish(refused));
    EXPECT_FALSE(refused->Data());
    // The empty store also means the single message counted later can only come from the second
    // post.
    EXPECT_TRUE(routes.Messages().empty());

    routes.AllowSupportGifts("support-team");
    auto taken = DevTools::SupportGifts::Post(*inbox, {gold}, "player-1", nullptr);
    ASSERT_TRUE(finish(taken));
    EXPECT_TRUE(taken->Data());
    ASSERT_EQ(routes.Messages().size(), 1U);
    EXPECT_EQ(routes.Messages()[0].Recipient, "player-1");
    // The gift list travels as a string inside the JSON body, hence the escaped quotes; the exact
    // comparison also pins the key order, id before count.
    EXPECT_EQ(backend.Requests().back().Body,
              R"({".ClientMessage$InboxMessage":{"text":"","recipients":["player-1"],)"
              R"("attachment":{"type":"supportGift","content":"[{\"id\":\"Gold\",\"count\":500}]"}}})");
    // Factories are set through a static call, not on this test's registry, so they are replaced
    // with empty ones before the test ends.
    for (ServiceSlot slot : {ServiceSlot::Inbox, ServiceSlot::Matchmaking, ServiceSlot::Chat, ServiceSlot::Clan,
                             ServiceSlot::GlobalGift, ServiceSlot::News, ServiceSlot::Top}) {
        ServiceManager::SetServiceFactory(slot, {});
    }
}

} // namespace
} // namespace VT
