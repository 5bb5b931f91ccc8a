// The arena content that depends on the arena's kind of zone: the snowstorm of a blizzard arena, and the frost on
// the avatars that stand in its zone.
#include "match/scene/ArenaContent.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"

#include "core/net/NetworkPeers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkManager.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/WorldHarness.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/BaseLava.h"
#include "match/arena/BlizzardShapeThickness.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/presentation/arena-views/BlizzardEffects.h"
#include "match/presentation/arena-views/HexView.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/scene/ArenaViews.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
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

// A local host on a blizzard arena (the dedicated server plays only the lava and water arenas) frosts its avatar's
// model while the closing zone holds it, at two units a second, and thaws it in the safe circle; on a lava arena the
// zone leaves the model as it is.
TEST(ArenaStormTest, ABlizzardArenasZoneFrostsTheHostsAvatarModelAndALavaArenasDoesNot) {
    struct Case {
        const char* scene;
        bool frosts;
    };
    for (const Case& c : {Case{"dragon_peak_ready", true}, Case{"Hex_Castle_ready", false}}) {
        SCOPED_TRACE(c.scene);
        SceneMatchTest::SceneMatch match(0.05);
        SceneMatchTest::ScenePeer& host = match.Make("host");
        Application* application = match.LocalHost(host, "u1", c.scene);
        ASSERT_NE(application, nullptr) << c.scene;
        match.Step(2);
        host.World->Run([&] { application->StartHost(false); });
        // The frost on the host's own avatar: the view root's and the body's material's.
        const auto frost = [&]() -> std::optional<std::pair<float, float>> {
            return host.World->Run([]() -> std::optional<std::pair<float, float>> {
                const Player* me = Player::My();
                const auto* links = me && me->PlayerModelMover
                                        ? me->PlayerModelMover->GetComponentInChildren<PlayerModelLinks>(true)
                                        : nullptr;
                const auto* renderer = me ? dynamic_cast<const RendererManager*>(me->RendererManager.Get()) : nullptr;
                const RendererObject* body = renderer ? renderer->Part("Body") : nullptr;
                if (!links || !body || !body->Material()) {
                    return std::nullopt;
                }
                return std::pair{links->DamageMaskIntensity(),
                                 body->Material()->GetFloat(std::string(RendererManager::DamageMaskIntensity))};
            });
        };
        ASSERT_TRUE(match.StepUntil(
            [&] { return frost() && host.World->Run([] { return LavaChecker::Instance() != nullptr; }); }, 1200));
        EXPECT_EQ(host.World->Run([] { return LevelConfigurator::Instance()->BlueZone == BlueZoneType::BLIZZARD; }),
                  c.frosts)
            << "the arena's own data";
        const auto safeCircle = [&](float radius) {
            host.World->Run([radius] { LavaChecker::Instance()->Radius(radius); });
        };
        // The zone has started (its first height set its circle); the avatar waits on its spawn point, 14 m from the
        // centre: a circle of 10 m leaves it in the zone.
        match.Step(5);
        safeCircle(10);
        match.Step(5);
        const float quarter = frost().value().first;
        match.Step(10);
        EXPECT_FLOAT_EQ(frost().value().first, c.frosts ? 1.0F : 0.0F);
        EXPECT_FLOAT_EQ(frost().value().second, c.frosts ? 1.0F : 0.0F) << "on the skin's material";
        if (c.frosts) {
            EXPECT_GT(quarter, 0.3F) << "a quarter of a second in the storm";
            EXPECT_LT(quarter, 0.7F);
        }
        safeCircle(20);
        match.Step(15);
        EXPECT_FLOAT_EQ(frost().value().first, 0.0F) << "thawed in the safe circle";
        EXPECT_FLOAT_EQ(frost().value().second, 0.0F);
    }
}

// A local host is its own server and client: a tile's fall, called on its server side, is set once, by the call its
// client side takes, so the tile enters its fall once, is heard once and is down once.
TEST(ArenaStormTest, ALocalHostsTileEntersItsFallOnceAndIsDownOnce) {
    SceneMatchTest::SceneMatch match(0.05);
    SceneMatchTest::ScenePeer& host = match.Make("host");
    Application* application = match.LocalHost(host, "u1", "Hex_Castle_ready");
    ASSERT_NE(application, nullptr);
    match.Step(2);
    host.World->Run([&] { application->StartHost(false); });
    ASSERT_TRUE(match.StepUntil(
        [&] {
            return host.World->Run(
                [] { return Player::My() != nullptr && !Engine::Object::FindObjectsOfType<View::HexView>().empty(); });
        },
        1200));
    match.Step(2);
    int downs = 0;
    View::HexView* tile = host.World->Run([&] {
        View::HexView* first = Engine::Object::FindObjectsOfType<View::HexView>().front();
        first->OnFall.Subscribe([&downs] { ++downs; });
        first->FallOnServer();
        return first;
    });
    // Entries into the fall: the state begun, or begun again (its time going back).
    int entries = 0;
    int heard = 0;
    bool wasFalling = false;
    float last = 0.0F;
    for (int frame = 0; frame < 60; ++frame) {
        match.Step(1);
        host.World->Run([&] {
            const Engine::AnimatorStateInfo state =
                tile->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0);
            const bool falling = state.IsName("Falling");
            entries += falling && (!wasFalling || state.normalizedTime < last) ? 1 : 0;
            wasFalling = falling;
            last = state.normalizedTime;
            heard = std::max(heard, Engine::AudioSystem::PlayingCount("event:/AMBIENT/hexagon/hex_fall"));
        });
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FLOAT_EQ(host.World->Run([&] { return tile->FallingProgress.Get(); }), 1.0F);
}

} // namespace
} // namespace VT
