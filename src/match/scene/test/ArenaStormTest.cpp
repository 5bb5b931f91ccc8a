// The arena content that depends on the arena's kind of zone: the snowstorm of a blizzard arena.
#include "match/scene/ArenaContent.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/WorldHarness.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/BaseLava.h"
#include "match/arena/BlizzardShapeThickness.h"
#include "match/arena/LevelConfigurator.h"
#include "match/presentation/arena-views/BlizzardEffects.h"
#include "match/scene/ArenaViews.h"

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

TEST(ArenaStormTest, ABlizzardZoneIsAPlainHeightThatAClientDressesAndALavaZoneRaisesItsObject) {
    for (const int blueZone : {3, 0}) {
        SCOPED_TRACE(blueZone);
        Engine::Testing::WorldHarness harness;
        Engine::Testing::Peer& peer = harness.StartHost();
        peer.Run([&] {
            NetworkPeers::Use(peer.Server(), peer.Client());
            const LevelConfigurator* level = ArenaLoader::LoadText(ArenaOfZone(blueZone));
            ASSERT_NE(level, nullptr);
            MatchScene::AddArenaViewParts(level);
            Engine::GameObject* zone = Engine::Object::Instantiate(ArenaZone::Template);
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(zone->GetComponent<JustLava>() != nullptr, blueZone == 3);
            EXPECT_EQ(zone->GetComponent<VerticalLava>() != nullptr, blueZone != 3);
            auto* blizzard = zone->GetComponent<BlizzardEffects>();
            EXPECT_EQ(blizzard != nullptr, blueZone == 3);
            if (!blizzard) {
                return;
            }
            EXPECT_EQ(BlizzardEffects::Instance(), blizzard);
            auto* lava = zone->GetComponent<JustLava>();
            lava->Position(blizzard->_startPosition);
            EXPECT_FALSE(blizzard->Started());
            lava->Position(0.5F);
            EXPECT_TRUE(blizzard->Started());
            ASSERT_NE(blizzard->_blizzardVolume.Get(), nullptr);
            EXPECT_TRUE(blizzard->_blizzardVolume->isPlaying());
            ASSERT_EQ(blizzard->_goEnableWithStartMove.size(), 1U);
            EXPECT_TRUE(blizzard->_goEnableWithStartMove.front()->activeSelf()) << "the snowfall";
        });
    }
}

} // namespace
} // namespace VT
