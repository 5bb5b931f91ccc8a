// The objectives' views as a client's scene builds them: the airdrop box shakes from 40 % of its health (not
// on a hit straight to 0) and ignores other boxes' landings, the regeneration point is heard only by the
// local player standing in it, and the mana sphere hums within 3.0 of the local player and sounds its collect.
#include "match/presentation/audio/ObjectiveViews.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/scene/ArenaContent.h"
#include "match/session/Player.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

using Engine::AudioRecord;
using SceneMatchTest::ScenePeer;

// Checks the views of the airdrop box, the regeneration point and the mana sphere inside a running
// match. SetUp starts a server and one client on the same port and waits for the local player;
// Make then puts a scene template into a chosen peer's world. The tests raise the models' events
// by hand or move objects, and judge the result by the view's state and by the client's audio
// recorder. Views that work per frame need a Step between the change and the check.
constexpr const char* RegenIdle = "event:/AMBIENT/manasphere/manaregensphere_idle_loop";
constexpr const char* RegenAppear = "event:/AMBIENT/manasphere/manaregensphere_appear";
constexpr const char* RegenPickup = "event:/AMBIENT/manasphere/manaregensphere_pickup";

struct ObjectiveMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    // A frame lasts 0.05 s, so one second of match time is 20 steps.
    ObjectiveMatch() : SceneMatch(0.05) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9499"});
        client = &Client("u1", 9499);
        // A failed start ends the set-up here, before client->World is used, and gtest then skips
        // the test body.
        ASSERT_TRUE(server->Started && client->Started);
        // The tests use Player::My() without a null check, so the set-up fails here unless the
        // local player appears within the bound.
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
    }
    // Creates and activates the object inside the peer's world, then lets one frame pass outside
    // Run, so the object has lived through a frame before a test touches it. That frame can
    // already leave sounds in the recorder, which is why the sound tests clear it before they
    // count.
    Engine::GameObject* Make(ScenePeer& peer, const char* path) {
        Engine::GameObject* made = peer.World->Run([path] {
            Engine::GameObject* object = Engine::Object::Instantiate(path);
            object->SetActive(true);
            return object;
        });
        Step(1);
        return made;
    }
};

TEST_F(ObjectiveMatch, OnlyAClientsObjectivesCarryTheirViews) {
    Engine::GameObject* box = Make(*server, MatchScene::AirdropTemplate);
    Engine::GameObject* sphere = Make(*server, MatchScene::ManaSphereTemplate);
    Engine::GameObject* point = Make(*server, MatchScene::ManaRegenPointTemplate);
    // The other tests find these same components on objects made from the same templates in the
    // client's world, so a null here ties the views to the client and not to the template.
    server->World->Run([&] {
        EXPECT_EQ(box->GetComponent<AirdropView>(), nullptr);
        EXPECT_EQ(sphere->GetComponent<ManasphereView>(), nullptr);
        EXPECT_EQ(point->GetComponent<ManaRegenPointSound>(), nullptr);
    });
}

TEST_F(ObjectiveMatch, TheBoxShakesFromFortyPercentButNotOnAHitStraightToZeroAndIgnoresOtherLandings) {
    struct Row {
        const char* Case;
        std::int32_t Health;
        bool Shakes;
    };
    // Against a full health of 10, 5 is 50 % and stays still, 4 is exactly 40 % and shakes, so the
    // limit is inclusive, and 0 is under the limit yet excluded.
    const Row rows[] = {{"half", 5, false}, {"exactly 40 %", 4, true}, {"straight to 0", 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        // Each row gets fresh boxes, because a row ends with its box landed and destroyed, and
        // that state must not reach the next row.
        Engine::GameObject* object = Make(*client, MatchScene::AirdropTemplate);
        Engine::GameObject* other = Make(*client, MatchScene::AirdropTemplate);
        client->World->Run([&] {
            auto* view = object->GetComponent<AirdropView>();
            auto* agent = object->GetComponent<Gameplay::Model::DamageAgent>();
            // A failed ASSERT leaves only this lambda, so the remaining rows still run.
            ASSERT_TRUE(view && agent);
            agent->FullHealth = 10;
            int landed = 0;
            view->_onSpawn.Subscribe([&landed] { ++landed; });
            // OnEndSpawn is one static event that carries the airdrop that landed, so a view has
            // to compare the argument with its own box. Landing the other box first proves that it
            // does.
            Airdrop::OnEndSpawn().Invoke(other->GetComponent<Airdrop>());
            EXPECT_EQ(landed, 0);
            // 3 of 10 is under the limit and would shake a landed box; health counts only from the
            // landing on.
            agent->HealthChangedOnClient.Invoke(agent, 3);
            EXPECT_FALSE(view->Shaking()) << "not watched before it landed";
            Airdrop::OnEndSpawn().Invoke(object->GetComponent<Airdrop>());
            EXPECT_EQ(landed, 1);
            agent->HealthChangedOnClient.Invoke(agent, row.Health);
            EXPECT_EQ(view->Shaking(), row.Shakes);
            int died = 0;
            view->_onDie.Subscribe([&died] { ++died; });
            // In the 40 % row the box is shaking at this point, so the check after it also shows
            // that destruction ends the shake.
            object->GetComponent<Airdrop>()->OnDestroyAirdrop.Invoke();
            EXPECT_EQ(died, 1);
            EXPECT_FALSE(view->Shaking());
        });
    }
}

TEST_F(ObjectiveMatch, TheFallsParticlesAreTimedToTheBoxsFallTime) {
    Engine::GameObject* object = Make(*client, MatchScene::AirdropTemplate);
    client->World->Run([&] {
        auto* view = object->GetComponent<AirdropView>();
        const auto data = RecordsRegistryData::AirdropData();
        // front() on an empty list is undefined, so the record, its settings and their content are
        // checked first.
        ASSERT_TRUE(data && data->Setting && !data->Setting->empty());
        const float fall = data->Setting->front().FallTime;
        // With a fall time of 0 the four expected values would all be 0 and the comparisons would
        // prove little.
        ASSERT_GT(fall, 0);
        // With a fall of 4 s the charge waits 1 s and the timer's particles live 3 s, so delay and
        // lifetime add up to the whole fall; the start and area effects span the full 4 s.
        EXPECT_FLOAT_EQ(view->_charge->main().startDelay.constant(), 0.25F * fall);
        EXPECT_FLOAT_EQ(view->_timer->main().startLifetime.constant(), 0.75F * fall);
        EXPECT_FLOAT_EQ(view->_start->main().duration, fall);
        EXPECT_FLOAT_EQ(view->_area->main().startLifetime.constant(), fall);
    });
}

TEST_F(ObjectiveMatch, ADroppedPointFliesFromTheDyingPlayerToItsSpotAlongTheBounce) {
    Engine::GameObject* object = Make(*client, MatchScene::ManaRegenPointTemplate);
    ManaRegenPointView* view = client->World->Run([&] { return object->GetComponent<ManaRegenPointView>(); });
    client->World->Run([&] {
        ASSERT_NE(view, nullptr);
        // The flight runs from x 0 to x 6 with both ends at height 0, so the height seen later
        // comes from the curve alone. Flying is expected at once, before a frame has passed.
        object->GetComponent<ManaRegenPoint>()->OnSpawnInitiate.Invoke({0, 0, 0}, {6, 0, 0});
        EXPECT_TRUE(view->Flying());
    });
    // The first frame still shows the curve at time 0: x is the player's and y is the curve's
    // first value.
    Step(1);
    client->World->Run([&] {
        const Engine::Vector3 start = view->_manaRegenPointRenderer->transform().position();
        EXPECT_NEAR(start.x, 0, 1e-4) << "from the player";
        EXPECT_NEAR(start.y, view->_bounceCurve.Evaluate(0), 1e-4);
    });
    // The time of the curve's last key is the flight's length in seconds. A length of 1 s gives
    // about 20 frames plus 2; the cast drops a partial frame, and the extra steps carry the flight
    // past its end.
    const float length = view->_bounceCurve[static_cast<std::size_t>(view->_bounceCurve.length() - 1)].time;
    Step(static_cast<int>(length / Frame()) + 2);
    client->World->Run([&] {
        EXPECT_FALSE(view->Flying());
        const Engine::Vector3 last = view->_manaRegenPointRenderer->transform().position();
        // The end does not snap the renderer to x 6, so the test accepts a last position beyond
        // 4.5, three quarters of the way, and not past the spot.
        EXPECT_GT(last.x, 4.5F) << "near the spot: the last frame before the end leaves it there";
        EXPECT_LE(last.x, 6.0F);
    });
}

TEST_F(ObjectiveMatch, TheRegenerationPointIsHeardOnlyByTheLocalPlayerStandingInIt) {
    Engine::GameObject* object = Make(*client, MatchScene::ManaRegenPointTemplate);
    client->World->Run([&] {
        auto* sound = object->GetComponent<ManaRegenPointSound>();
        auto* point = object->GetComponent<ManaRegenPoint>();
        ASSERT_TRUE(sound && point);
        // Sounds from the object's creation are dropped here, so the counts below belong to the
        // events raised in this test.
        Engine::AudioSystem::Recorder().Clear();
        point->OnSpawn.Invoke();
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(RegenAppear), 0) << "dropped where the player is not";
        Player* me = Player::My();
        Player* other = nullptr;
        // The set-up joins a single client, so another player may not exist; the check with a
        // foreign collider runs only if one is found, using the last one.
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player != me) {
                other = player;
            }
        }
        if (other) {
            sound->OnTriggerEnter(*other->GetComponent<Engine::Collider>());
            EXPECT_TRUE(sound->Muted()) << "another player's avatar does not count";
        }
        // The trigger methods are called directly with the player's collider, so neither the
        // avatar nor the point has to move.
        sound->OnTriggerEnter(*me->GetComponent<Engine::Collider>());
        EXPECT_FALSE(sound->Muted());
        EXPECT_TRUE(Engine::AudioSystem::IsPlaying(RegenIdle));
        sound->OnTriggerExit(*me->GetComponent<Engine::Collider>());
        EXPECT_TRUE(sound->Muted());
        // At least one stop is asked for, so repeated stop records are accepted.
        EXPECT_GE(Engine::AudioSystem::Recorder().Count(AudioRecord::Kind::Stopped, RegenIdle), 1);
        // The exit above muted the point, and the pickup is expected for a player who stands
        // inside, so the player has to enter again before the point is destroyed.
        sound->OnTriggerEnter(*me->GetComponent<Engine::Collider>());
        point->OnPointDestroyed.Invoke();
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(RegenPickup), 1) << "picked up by the local player";
    });
}

TEST_F(ObjectiveMatch, TheSphereHumsWithinThreeOfTheLocalPlayerAndSoundsItsCollect) {
    Engine::GameObject* object = Make(*client, MatchScene::ManaSphereTemplate);
    const std::string idle = "event:/AMBIENT/manasphere/manasphere_idle_loop";
    const std::string collect = "event:/AMBIENT/manasphere/manasphere_collect";
    ManasphereView* view = client->World->Run([&] { return object->GetComponent<ManasphereView>(); });
    client->World->Run([&] {
        ASSERT_NE(view, nullptr);
        Player* me = Player::My();
        if (PlayerPhysicsBehaviour* physics = me->PlayerPhysicsBehaviour.Get()) {
            physics->RemainFreezeDuration = 0.0F;
        }
        Engine::AudioSystem::Recorder().Clear();
        // Exactly 3.0 away must count as near, while 3.05 further down must not, which pins the
        // inclusive limit to that narrow gap.
        object->transform().setPosition(me->transform().position() + Engine::Vector3{3, 0, 0});
        view->ShowState(ManasphereModel::State::Active);
    });
    // ShowState alone does not settle nearness; the view compares distances as frames pass, so a
    // step comes before each check of IsEntered.
    Step(1);
    client->World->Run([&] {
        EXPECT_TRUE(view->IsEntered()) << "at exactly 3.0";
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(idle), 1);
        // The player's position is read anew, because the avatar may have moved during the step
        // and the margin is only 0.05.
        object->transform().setPosition(Player::My()->transform().position() + Engine::Vector3{3.05F, 0, 0});
    });
    Step(1);
    client->World->Run([&] {
        EXPECT_FALSE(view->IsEntered());
        // Leaving the range ends the hum by triggering the event's cue, unlike the regeneration
        // point, whose loop is looked for among the stopped records.
        EXPECT_EQ(Engine::AudioSystem::Recorder().Count(AudioRecord::Kind::CueTriggered, idle), 1);
        int collected = 0;
        view->OnCollect.Subscribe([&collected] { ++collected; });
        // The player is already out of humming range here, so the collect sound depends on the
        // change from Active to Hide and not on nearness.
        view->ShowState(ManasphereModel::State::Hide);
        EXPECT_EQ(collected, 1) << "straight from active to hidden";
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(collect), 1);
        // Going on from Hide to Inactive must not count as a second collect.
        view->ShowState(ManasphereModel::State::Inactive);
        EXPECT_EQ(collected, 1);
    });
}

} // namespace
} // namespace VT
