// The projectiles' views as the running scene builds them: on a client of a dedicated server every projectile
// template carries its view and its side colours, the server's none; a shot resets and shows the flight, the
// end plays impact or fizzle with the loop's "past" value, and the flight particles go out after their delay.
#include "match/presentation/spell-views/ProjectileView.h"
#include "match/presentation/spell-views/SpecialProjectileViews.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "match/presentation/effects/ComponentRecolor.h"
#include "match/scene/SpellViews.h"
#include "match/session/Player.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/projectiles/ProjectileModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace VT::Gameplay::View {
namespace {

using Abilities::ProjectileModel;
using Engine::AudioRecord;
using SceneMatchTest::ScenePeer;

constexpr const char* Fireball = "Spells/Projectiles/Fireball";

// Reads the loop's "past" parameter back from the playing instance. If GetParameter writes
// nothing, the result is -100, which matches no value the table test expects. The const_cast is
// there because the emitter's instance is reached through a non-const view.
float Past(const ProjectileView& view) {
    float value = -100;
    const_cast<ProjectileView&>(view)._loopEmitter->instance().GetParameter("past", value);
    return value;
}

// Runs one server and one client of a free-for-all match, each in its own world. Anything that
// touches a world's objects goes through that peer's World->Run, while stepping happens outside
// it.
struct ProjectileViewMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    ProjectileViewMatch() : SceneMatch(0.05) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9491"});
        // The port has to equal the one after "-p" in the server's arguments, or the client finds
        // no match to join.
        client = &Client("u1", 9491);
        ASSERT_TRUE(server->Started && client->Started);
        // Waits up to 1200 steps for the local player to exist. The colour test dereferences
        // Player::My() without a check and relies on this.
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
    }
    // A pooled projectile of the template, made on the client as its pool makes it.
    Engine::GameObject* Make(ScenePeer& peer, const char* path) {
        Engine::GameObject* made = peer.World->Run([path] {
            Engine::GameObject* object = Engine::Object::Instantiate(path);
            // Activated in the same call that instantiates it, so the step that follows finds an
            // active object whose parts can start.
            object->SetActive(true);
            return object;
        });
        // Made ahead of its first shot, as the pool makes it: its parts have started.
        Step(1);
        return made;
    }
};

TEST_F(ProjectileViewMatch, OnlyAClientsProjectilesCarryTheirViewsAndTheirSideColours) {
    struct Row {
        const char* Path;
        // GetComponent needs the view's type at compile time, so a row carries a small function
        // for its own view class. The lambdas capture nothing and therefore convert to plain
        // function pointers.
        bool (*HasView)(Engine::GameObject&);
    };
    const Row rows[] = {
        {Fireball, [](Engine::GameObject& o) { return o.GetComponent<ProjectileView>() != nullptr; }},
        {"Templates/Projectiles/ArcaneBolt",
         [](Engine::GameObject& o) { return o.GetComponent<ArcaneBoltProjectileView>() != nullptr; }},
        {"Spells/Projectiles/Net",
         [](Engine::GameObject& o) { return o.GetComponent<NetProjectileView>() != nullptr; }},
        {"Spells/Projectiles/DivineWave",
         [](Engine::GameObject& o) { return o.GetComponent<DivineWaveProjectileView>() != nullptr; }},
        {"Templates/Projectiles/IcePathWave",
         [](Engine::GameObject& o) { return o.GetComponent<IcePathProjectileView>() != nullptr; }},
        {"Spells/Gravity/GravityWell",
         [](Engine::GameObject& o) { return o.GetComponent<GravityProjectileView>() != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Path);
        // Make runs and steps the worlds itself, so both objects are made before the Run blocks
        // that inspect them.
        Engine::GameObject* seen = Make(*client, row.Path);
        Engine::GameObject* decided = Make(*server, row.Path);
        client->World->Run([&] {
            EXPECT_TRUE(row.HasView(*seen));
            EXPECT_NE(seen->GetComponent<::VT::View::AbilityColorOption>(), nullptr);
            // The line above finds the option on the root. This one counts over the whole subtree,
            // so a child carrying a second option would fail the test.
            EXPECT_EQ(seen->GetComponentsInChildren<::VT::View::AbilityColorOption>(true).size(), 1U);
        });
        // The server's copy of the same template is checked for both absences: no view and no
        // colour option.
        server->World->Run([&] {
            EXPECT_FALSE(row.HasView(*decided));
            EXPECT_EQ(decided->GetComponent<::VT::View::AbilityColorOption>(), nullptr);
        });
    }
}

TEST_F(ProjectileViewMatch, TheCastersOwnShotTakesTheOwnColourAndAnotherPlayersTheOthers) {
    Engine::GameObject* object = Make(*client, Fireball);
    client->World->Run([&] {
        auto* model = object->GetComponent<ProjectileModel>();
        auto* option = object->GetComponent<::VT::View::AbilityColorOption>();
        auto* view = object->GetComponent<ProjectileView>();
        // The two kits are looked up by name, and a missing one ends the lambda here, before its
        // colours are read.
        const auto* own = ::VT::View::FindKit(option->_recolorsItems, "DuelYou");
        const auto* other = ::VT::View::FindKit(option->_recolorsItems, "DuelEnemy");
        ASSERT_TRUE(own && other);
        // Recolor takes the net id of the shot's owner. The local player's own id has to select
        // the "DuelYou" kit, for the flight particles as well as for the trail.
        model->Recolor.Invoke(Player::My()->AsNetId());
        EXPECT_TRUE(view->_projectileParticleSystem->main().startColor.color().Equals(
            own->ParticleColors.at(0).StartColor.Color));
        // The trail holds a gradient and not a single colour, so it is sampled halfway along and
        // compared with the same kit colour.
        EXPECT_TRUE(view->_trailRenderers.at(0)->colorGradient().Evaluate(0.5F).Equals(
            own->ParticleColors.at(0).StartColor.Color));
        // An id 1000 above the local player's stands for somebody else. It is sent after the own
        // colour, so the check also shows that a second Recolor replaces the first.
        model->Recolor.Invoke(Player::My()->AsNetId() + 1000);
        EXPECT_TRUE(view->_projectileParticleSystem->main().startColor.color().Equals(
            other->ParticleColors.at(0).StartColor.Color));
    });
}

TEST_F(ProjectileViewMatch, AShotShowsTheFlightAndTheEndPlaysImpactOrFizzleThenTheFlightGoesOut) {
    Engine::GameObject* object = Make(*client, Fireball);
    const MatchScene::ProjectileSounds sounds = MatchScene::SoundsOf(Fireball);
    // The pointers are kept across several Run calls. That holds because the end of a shot
    // switches the flight particles' object off and leaves the projectile itself in place for the
    // next shot.
    ProjectileView* view = client->World->Run([&] { return object->GetComponent<ProjectileView>(); });
    ProjectileModel* model = client->World->Run([&] { return object->GetComponent<ProjectileModel>(); });
    client->World->Run([&] {
        // Empties the recorder, so the counts below cover this shot and nothing played while the
        // match was starting.
        Engine::AudioSystem::Recorder().Clear();
        object->transform().setPosition({3, 0, 4});
        model->OnProjectileShoot.Invoke({});
        EXPECT_TRUE(view->_projectileParticleSystem->gameObject().activeSelf());
        EXPECT_TRUE(view->_projectileParticleSystem->isPlaying());
        EXPECT_TRUE(view->_trailRenderers.at(0)->enabled());
        EXPECT_TRUE(view->_loopEmitter->IsPlaying());
        EXPECT_TRUE(view->_startParticleSystem->isPlaying());
        EXPECT_EQ(view->_startParticleSystem->transform().parent(), nullptr) << "launch particles stay behind";
    });
    Step(1);
    client->World->Run([&] {
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(sounds.Start), 1);
        // A hit that explodes: the impact plays where the projectile stands, the trail goes dark
        // at once, and the loop gets its hit value and one cue. The flight particles stay on for
        // now, with their switch-off pending.
        model->OnProjectileDestroy.Invoke({.Explode = true, .Hit = true});
        EXPECT_TRUE(view->_impactParticleSystem->isPlaying());
        EXPECT_TRUE(view->_impactParticleSystem->transform().position().Equals({3, 0, 4}));
        EXPECT_TRUE(view->_dampingParticleSystem->isPlaying());
        EXPECT_FALSE(view->_trailRenderers.at(0)->enabled());
        EXPECT_FLOAT_EQ(Past(*view), view->_soundPastParameterOnHit);
        EXPECT_EQ(Engine::AudioSystem::Recorder().Count(AudioRecord::Kind::CueTriggered, sounds.Loop), 1);
        EXPECT_TRUE(view->ClearTaskPending());
    });
    // The division is cut down to whole steps and one more is added, so the delay has surely run
    // out. A delay of 1 s at 0.05 s a frame would give 20 + 1 = 21 steps.
    Step(static_cast<int>(view->_projectileParticleSystemDelay / Frame()) + 1);
    client->World->Run([&] {
        EXPECT_FALSE(view->_projectileParticleSystem->gameObject().activeSelf()) << "out after its delay";
        EXPECT_FALSE(view->ClearTaskPending());
        // The next shot of the pooled object shows it again and clears the last end's particles.
        model->OnProjectileShoot.Invoke({});
        EXPECT_TRUE(view->_projectileParticleSystem->gameObject().activeSelf());
        EXPECT_EQ(view->_impactParticleSystem->particleCount(), 0);
        // A fizzle: the miss value and the fizzle sound, the damping particles as always.
        model->OnProjectileDestroy.Invoke({.Explode = false, .Hit = false});
        EXPECT_FLOAT_EQ(Past(*view), view->_soundPastParameterOnMiss);
        EXPECT_TRUE(view->_dampingParticleSystem->isPlaying());
    });
    Step(1);
    client->World->Run([&] { EXPECT_EQ(Engine::AudioSystem::Recorder().Played(sounds.Dumping), 1); });
}

// A negative value counts as not set. A hit uses the hit value, falls back to the explosion's and
// otherwise leaves the parameter alone. An explosion without a hit uses the explosion's value, and
// a fizzle uses the miss value or leaves the parameter alone.
TEST_F(ProjectileViewMatch, TheLoopsPastValueFollowsWhichValuesAreSet) {
    struct Row {
        const char* Case;
        bool Explode;
        bool Hit;
        float OnHit;
        float OnExplode;
        float OnMiss;
        // Empty when the end must not touch the parameter.
        std::optional<float> Past;
    };
    const Row rows[] = {
        {"a hit with its value", true, true, 2, 1, 0, 2.0F},
        {"a hit without its value takes the explosion's", true, true, -1, 1, 0, 1.0F},
        {"an explosion with neither value leaves it", true, true, -1, -1, 0, std::nullopt},
        {"an explosion without a hit", true, false, 2, 1, 0, 1.0F},
        {"a fizzle", false, false, 2, 1, 3, 3.0F},
        {"a fizzle without its value leaves it", false, false, 2, 1, -1, std::nullopt},
    };
    // One projectile serves all the rows. That works because a row overwrites all three values and
    // fires a new shot before it ends it.
    Engine::GameObject* object = Make(*client, Fireball);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        client->World->Run([&] {
            auto* view = object->GetComponent<ProjectileView>();
            auto* model = object->GetComponent<ProjectileModel>();
            view->_soundPastParameterOnHit = row.OnHit;
            view->_soundPastParameterOnExplode = row.OnExplode;
            view->_soundPastParameterOnMiss = row.OnMiss;
            model->OnProjectileShoot.Invoke({});
            // -7 is a marker that no row expects as a result, so an untouched parameter can be
            // told from a written one. It is set after the shot, so nothing the shot does to the
            // loop can overwrite it.
            view->_loopEmitter->SetParameter("past", -7);
            model->OnProjectileDestroy.Invoke({.Explode = row.Explode, .Hit = row.Hit});
            EXPECT_FLOAT_EQ(Past(*view), row.Past.value_or(-7));
        });
    }
}

TEST_F(ProjectileViewMatch, AShotCancelsThePendingClearAndWithoutADelayTheFlightStaysOn) {
    Engine::GameObject* object = Make(*client, Fireball);
    ProjectileView* view = client->World->Run([&] { return object->GetComponent<ProjectileView>(); });
    ProjectileModel* model = client->World->Run([&] { return object->GetComponent<ProjectileModel>(); });
    client->World->Run([&] {
        // With a 2 s delay, the next shot after 10 steps (0.5 s) arrives while the clear is still
        // pending. The 40 steps after it bring the time since the end to 2.5 s, so a clear that
        // had not been cancelled would have switched the flight off by then.
        view->_projectileParticleSystemDelay = 2.0F;
        model->OnProjectileShoot.Invoke({});
        model->OnProjectileDestroy.Invoke({.Explode = true});
    });
    Step(10);
    client->World->Run([&] { model->OnProjectileShoot.Invoke({}); });
    Step(40);
    client->World->Run([&] {
        EXPECT_TRUE(view->_projectileParticleSystem->gameObject().activeSelf());
        // A negative delay means no clear is scheduled at all: nothing is pending after the end,
        // and the flight is still on 60 steps later.
        view->_projectileParticleSystemDelay = -1;
        model->OnProjectileDestroy.Invoke({.Explode = false});
        EXPECT_FALSE(view->ClearTaskPending());
    });
    Step(60);
    client->World->Run([&] { EXPECT_TRUE(view->_projectileParticleSystem->gameObject().activeSelf()); });
}

// A sound player that fails on one sound: the end's effects are guarded, its event list still runs.
class FailingPlayer : public AOneShotPlayer {
public:
    std::string FailOn;

protected:
    // Attached sounds are swallowed, so the one failure this player can cause comes from PlayAt
    // with the chosen id.
    void PlayAttached(const std::string&, Engine::GameObject&) override {}
    void PlayAt(const std::string& soundId, Engine::Vector3, float) override {
        if (soundId == FailOn) {
            throw std::runtime_error("no such bank");
        }
    }
};

TEST_F(ProjectileViewMatch, AFailureWhileTheEndPlaysIsLoggedAndTheDestroyEventsStillRun) {
    Engine::GameObject* object = Make(*client, Fireball);
    client->World->Run([&] {
        auto* view = object->GetComponent<ProjectileView>();
        auto* model = object->GetComponent<ProjectileModel>();
        // The scene's own players are removed, inactive ones included, and immediately, so the
        // failing player created next is the only one left to be found.
        for (AOneShotPlayer* player : Engine::Object::FindObjectsOfType<AOneShotPlayer>(true)) {
            Engine::Object::DestroyImmediate(&player->gameObject());
        }
        // The failing id is read from the view, so the shot itself plays through and the exception
        // comes at the fizzle's sound.
        Engine::GameObject::Create("FailingSounds").AddComponent<FailingPlayer>()->FailOn = view->_dumpingSound;
        int ended = 0;
        view->_OnStartDestroyEvent.Subscribe([&ended] { ++ended; });
        Engine::LogCapture log;
        model->OnProjectileShoot.Invoke({});
        model->OnProjectileDestroy.Invoke({.Explode = false});
        // The logged line ends with the exception's own text, which shows that the thrown error
        // was caught and reported.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Pyroblast bug happened, please notify devs no such bank"));
        EXPECT_EQ(ended, 1);
        // The trail is switched off although the sound threw, so the failure did not cost the end
        // its visible part.
        EXPECT_FALSE(view->_trailRenderers.at(0)->enabled());
    });
}

TEST_F(ProjectileViewMatch, APooledArcaneBoltTakesItsLoopAnewAtEveryShot) {
    Engine::GameObject* object = Make(*client, "Templates/Projectiles/ArcaneBolt");
    client->World->Run([&] {
        auto* view = object->GetComponent<ArcaneBoltProjectileView>();
        auto* model = object->GetComponent<ProjectileModel>();
        // Gives the emitter a foreign path, as if an earlier shot had left one behind. The shot
        // has to replace it before the loop starts.
        view->_loopEmitter->setEventPath("event:/somewhere/else");
        model->OnProjectileShoot.Invoke({});
        // No spell is known here: a normal bolt.
        EXPECT_EQ(view->_loopEmitter->eventPath(), view->defaultEventEmitter);
        EXPECT_TRUE(view->_loopEmitter->IsPlaying());
        // A normal bolt shows the default colour of the first powered-up entry and stands at scale
        // one.
        EXPECT_TRUE(view->_projectileParticleSystem->main().startColor.color().Equals(
            view->_poweredUpParticles.at(0).DefaultColor));
        EXPECT_TRUE(view->_projectileParticleSystem->transform().localScale().Equals(Engine::Vector3::one));
    });
}

TEST_F(ProjectileViewMatch, TheNetsEndSwitchesAClientsProjectileOffAfterItsDelay) {
    Engine::GameObject* object = Make(*client, "Spells/Projectiles/Net");
    NetProjectileView* view = client->World->Run([&] { return object->GetComponent<NetProjectileView>(); });
    client->World->Run([&] {
        auto* model = object->GetComponent<ProjectileModel>();
        model->OnProjectileShoot.Invoke({});
        // The net's loop has its own values: "past" is 1 from the shot on and 0 once it has ended.
        // Starting from -1 shows that the first read really wrote something.
        float past = -1;
        view->_loopEmitter->instance().GetParameter("past", past);
        EXPECT_FLOAT_EQ(past, 1);
        model->OnProjectileDestroy.Invoke({.Explode = true, .Hit = true});
        view->_loopEmitter->instance().GetParameter("past", past);
        EXPECT_FLOAT_EQ(past, 0);
    });
    // The delay in whole steps plus two, one step more than the fireball test allows. Here the
    // whole projectile object goes inactive, not just its flight particles.
    Step(static_cast<int>(view->_projectileParticleSystemDelay / Frame()) + 2);
    client->World->Run([&] { EXPECT_FALSE(object->activeSelf()); });
}

} // namespace
} // namespace VT::Gameplay::View
