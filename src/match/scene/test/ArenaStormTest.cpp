// The arena content that depends on the arena's kind of zone: the snowstorm of a blizzard arena.
#include "match/scene/ArenaContent.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/WorldHarness.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/BlizzardShapeThickness.h"
#include "match/arena/LevelConfigurator.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

std::string ArenaOfZone(int blueZone) {
    return R"({"BlueZone": )" + std::to_string(blueZone) + R"(, "LevelOffset": [0, 0, 0],
        "Floor": {"Center": [0, -0.5, 0], "Size": [40, 1, 40]},
        "Zone": {"Center": [0, 0, 0], "HeightToRadius": [[0, 15], [1, 5]]}})";
}

TEST(ArenaStormTest, ABlizzardArenaStormsOnEveryPeerWithSomeoneAtTheDeviceAndNowhereElse) {
    struct Case {
        const char* name;
        int blueZone;
        bool dedicated;
        bool storm;
    };
    for (const Case& c :
         {Case{"blizzard on a host", 3, false, true}, Case{"blizzard on a dedicated server", 3, true, false},
          Case{"lava on a host", 0, false, false}}) {
        SCOPED_TRACE(c.name);
        Engine::Testing::WorldHarness harness;
        Engine::Testing::Peer& peer = c.dedicated ? harness.StartServer() : harness.StartHost();
        peer.Run([&] {
            NetworkPeers::Use(peer.Server(), peer.Client());
            LevelConfigurator* level = ArenaLoader::LoadText(ArenaOfZone(c.blueZone));
            ASSERT_NE(level, nullptr);
            MatchScene::BuildArenaContent(level->GetComponent<ArenaLayout>());
            const auto storms = Engine::Object::FindObjectsOfType<BlizzardShapeThickness>();
            ASSERT_EQ(storms.size(), c.storm ? 1U : 0U);
            if (c.storm) {
                EXPECT_NE(storms.front()->_particleSystem.Get(), nullptr) << "the storm's emitter";
            }
        });
    }
}

} // namespace
} // namespace VT
