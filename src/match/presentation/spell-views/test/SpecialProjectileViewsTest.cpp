// The special projectiles' views on a client of a dedicated server: the gravity well's rings and its single
// end however the end arrives, the divine wave's body and sounds through a shot out and back, and the ice
// path's impact sound.
#include "match/presentation/spell-views/SpecialProjectileViews.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "match/scene/SpellViews.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"
#include "match/spells/catalogue/Gravity.h"
#include "match/spells/projectiles/DivineWaveProjectileModel.h"
#include "match/spells/projectiles/IcePathProjectileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Gameplay::View {
namespace {

using SceneMatchTest::ScenePeer;

struct SpecialViewMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    SpecialViewMatch() : SceneMatch(0.05) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9493"});
        client = &Client("u1", 9493);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
    }
    Engine::GameObject* Make(const char* path) {
        Engine::GameObject* made = client->World->Run([path] {
            Engine::GameObject* object = Engine::Object::Instantiate(path);
            object->SetActive(true);
            return object;
        });
        Step(1);
        return made;
    }
};

TEST_F(SpecialViewMatch, AGravityWellEndsOnceWhetherTheServerOrTheClientsFallbackEndsItFirst) {
    Engine::GameObject* object = Make("Spells/Gravity/GravityWell");
    GravityProjectileView* view = client->World->Run([&] { return object->GetComponent<GravityProjectileView>(); });
    auto* model = client->World->Run([&] { return object->GetComponent<Model::GravityProjectileModel>(); });
    client->World->Run([&] {
        Engine::AudioSystem::Recorder().Clear();
        model->OnActivate.Invoke();
        // Without an owner: the friendly ring, and the well's sound plays (no team matches).
        EXPECT_TRUE(view->_distanceRingBlue->gameObject().activeSelf());
        EXPECT_FALSE(view->_distanceRingRed->gameObject().activeSelf());
        EXPECT_EQ(view->_distanceRing.Get(), view->_distanceRingBlue.Get());
        EXPECT_TRUE(view->_baseEffect->isPlaying());
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(view->_impactSoundEventPath), 1);
    });
    // The well knows no lifetime here, so the client's fallback ends it on the next frame; the server's end
    // arriving during the shrink starts no second one.
    Step(2);
    client->World->Run([&] {
        EXPECT_EQ(view->DeactivationCount(), 1);
        model->OnDeactivate.Invoke();
    });
    Step(3);
    client->World->Run([&] { EXPECT_EQ(view->DeactivationCount(), 1); });
    Step(25);
    client->World->Run([&] {
        EXPECT_EQ(view->DeactivationCount(), 1);
        EXPECT_FALSE(view->IsActive());
        EXPECT_TRUE(view->_endEffect->isPlaying());
        EXPECT_EQ(
            Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::CueTriggered, view->_impactSoundEventPath),
            1);
        EXPECT_LT(view->_baseEffect->transform().localScale().x, 0.01F) << "shrunk away";
        // The next well of the pooled object grows its effects back.
        model->OnActivate.Invoke();
        EXPECT_TRUE(view->_baseEffect->transform().localScale().Equals(Engine::Vector3::one));
        // This time the server's end comes first: the fallback, which still finds the well past its lifetime
        // for the first 0.2 s, starts nothing more.
        model->OnDeactivate.Invoke();
        EXPECT_EQ(view->DeactivationCount(), 2);
    });
    Step(4);
    client->World->Run([&] { EXPECT_EQ(view->DeactivationCount(), 2); });
}

TEST_F(SpecialViewMatch, AWellsRingIsRedForEnemiesAndForASpectatorRedUnlessItsTeamIsTeamOne) {
    client->World->Run([&] {
        Player* me = Player::My();
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            EXPECT_EQ(GravityProjectileView::IsRedColor(player->AsNetId()), player != me);
        }
        PlayerController::Spectator(true);
        for (const Engine::Ref<Team>& team : Team::Teams()) {
            for (const std::uint32_t id : team->PlayersIds) {
                EXPECT_EQ(GravityProjectileView::IsRedColor(id),
                          static_cast<const std::string&>(team->TeamId) != "team1");
            }
        }
        PlayerController::Spectator(false);
    });
}

TEST_F(SpecialViewMatch, ADivineWaveHealsAloudOnlyAfterItsFirstDamageAndKeepsItsSoundOnTheWayBack) {
    Engine::GameObject* object = Make("Spells/Projectiles/DivineWave");
    DivineWaveProjectileView* view =
        client->World->Run([&] { return object->GetComponent<DivineWaveProjectileView>(); });
    auto* model = client->World->Run([&] { return object->GetComponent<Abilities::DivineWaveProjectileModel>(); });
    client->World->Run([&] {
        EXPECT_FALSE(view->_viewObject->activeSelf()) << "hidden until shot";
        Engine::AudioSystem::Recorder().Clear();
        int activated = 0;
        view->OnActivate.Subscribe([&activated] { ++activated; });
        model->OnProjectileShoot.Invoke({});
        EXPECT_TRUE(view->_viewObject->activeSelf());
        model->OnProjectileImpact.Invoke({.Position = {}, .IsHealImpact = true});
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(view->_healImpactSoundPath), 0);
        model->OnProjectileImpact.Invoke({.Position = {}, .IsHealImpact = false});
        model->OnProjectileImpact.Invoke({.Position = {}, .IsHealImpact = false});
        EXPECT_EQ(activated, 1);
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(view->_damageImpactSoundPath), 2);
        model->OnProjectileImpact.Invoke({.Position = {}, .IsHealImpact = true});
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(view->_healImpactSoundPath), 1);
        // Back towards the caster, then the end: the body's sound plays on.
        model->OnMoveToBack.Invoke();
        EXPECT_TRUE(view->MovingBack());
        view->_viewObject->transform().setLocalRotation(Engine::Quaternion::Euler(0, 180, 0));
        model->OnProjectileDestroy.Invoke({.Explode = true, .Hit = false});
        EXPECT_TRUE(view->_emitter->IsPlaying());
        EXPECT_TRUE(view->_divineImpact->isPlaying());
    });
    Step(static_cast<int>(DivineWaveProjectileView::HideDelay / Frame()) + 2);
    client->World->Run([&] {
        EXPECT_FALSE(view->_viewObject->activeSelf()) << "hidden after the end";
        // The next shot: facing ahead again with empty trails, not yet activated; an outbound end stops the sound.
        view->_trails.at(0)->AddPosition({1, 0, 0});
        model->OnProjectileShoot.Invoke({});
        EXPECT_TRUE(view->_viewObject->transform().localRotation().Equals(Engine::Quaternion::identity));
        EXPECT_EQ(view->_trails.at(0)->positionCount(), 0);
        EXPECT_FALSE(view->IsActivated());
        model->OnProjectileDestroy.Invoke({.Explode = true, .Hit = false});
        EXPECT_FALSE(view->_emitter->IsPlaying());
    });
}

TEST_F(SpecialViewMatch, TheIcePathSoundsEachImpactWhereItHit) {
    Engine::GameObject* object = Make("Templates/Projectiles/IcePathWave");
    client->World->Run([&] {
        auto* view = object->GetComponent<IcePathProjectileView>();
        auto* model = object->GetComponent<Abilities::IcePathProjectileModel>();
        // Shared: the view outlives this call and ends again when the world is torn down.
        auto shots = std::make_shared<int>(0);
        auto ends = std::make_shared<int>(0);
        view->OnShootEvent.Subscribe([shots] { ++*shots; });
        view->OnDestroyEvent.Subscribe([ends] { ++*ends; });
        Engine::AudioSystem::Recorder().Clear();
        model->OnProjectileShoot.Invoke({});
        model->OnProjectileImpact.Invoke({.Position = {2, 0, 5}, .IsHealImpact = false});
        model->OnProjectileDestroy.Invoke({});
        EXPECT_EQ(*shots, 1);
        EXPECT_EQ(*ends, 1);
        ASSERT_EQ(Engine::AudioSystem::Recorder().Played(view->_impactSound), 1);
        for (const Engine::AudioRecord& record : Engine::AudioSystem::Recorder().records()) {
            if (record.path == view->_impactSound) {
                EXPECT_TRUE(record.position.Equals({2, 0, 5}));
            }
        }
    });
}

} // namespace
} // namespace VT::Gameplay::View
