// An application-wide instance belongs to its world: a match server and its clients in one process each find,
// follow and clear their own.
#include "app/GameplayIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT {
namespace {

TEST(ObservableInstanceTest, EachWorldFindsFollowsAndClearsOnlyItsOwnInstance) {
    Engine::World server(std::make_shared<Engine::ManualClock>(), "server");
    Engine::World client(std::make_shared<Engine::ManualClock>(), "client");
    std::vector<GameplayIndicator*> toldOnClient;
    client.Run([&] {
        GameplayIndicator::InstanceObservation().Subscribe(
            [&](GameplayIndicator*, GameplayIndicator*, GameplayIndicator* now) { toldOnClient.push_back(now); });
    });
    GameplayIndicator* onServer = server.Run([] {
        auto* indicator = Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
        GameplayIndicator::InstanceSlot::Set(indicator);
        return indicator;
    });
    EXPECT_TRUE(toldOnClient.empty()) << "the server's battle is not the client's";
    EXPECT_EQ(client.Run([] { return GameplayIndicator::Instance(); }), nullptr);

    GameplayIndicator* onClient = client.Run([] {
        auto* indicator = Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
        GameplayIndicator::InstanceSlot::Set(indicator);
        return indicator;
    });
    EXPECT_EQ(toldOnClient, std::vector<GameplayIndicator*>{onClient});
    EXPECT_EQ(server.Run([] { return GameplayIndicator::Instance(); }), onServer);

    // A client that leaves its battle clears its own, not the server's.
    client.Run([] { GameplayIndicator::InstanceSlot::Set(nullptr); });
    EXPECT_EQ(toldOnClient, (std::vector<GameplayIndicator*>{onClient, nullptr}));
    EXPECT_EQ(server.Run([] { return GameplayIndicator::Instance(); }), onServer);
}

} // namespace
} // namespace VT
