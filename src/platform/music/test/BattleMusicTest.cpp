/*
 * Plays a networked match in a harness and checks what the battle scene's music parts write into
 * the adaptive music on a client. Begin prepares the hooks, starts the match, joins two players
 * and waits until the parameters have started; the other helpers rely on the client it stores.
 * Tests then raise notices on the server or invoke events on the client, step the time and compare
 * the client's audio records with a count taken beforehand. Since the records pile up over a test,
 * each comparison looks at the last value, at the growth or at the part past that count.
 */
#include "platform/music/BattleMusicParams.h"

#include "data/records/MapRecords.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkServer.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"
#include "platform/music/AdaptiveMusicSystem.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Engine::AudioRecord;
using Engine::AudioSystem;
using Engine::Testing::Peer;

// Only the map's sound data names this event to the music parts, and the Written helper reads this
// path alone, so writes to the menu or default battle music do not show up there.
constexpr const char* MapMusic = "event:/MUSIC/battle_test";

// The map's plan: circle 0 rises twice on its countdown; overtime comes 5 s after the third ring starts falling.
std::shared_ptr<DataContainers::MapSoundData> SoundData() {
    auto plan = std::make_shared<DataContainers::IntensityByCircle>();
    // Circles count from zero, and the fall notice for ring 1 is the one that leads to circle 2:
    // the ring test gets no overtime from ring 0 and gets it from ring 1.
    plan->OvertimeCircle = 2;
    plan->OvertimeDelay = 5;
    // Options is empty until emplaced, and the loop below pushes through it.
    plan->Options.emplace();
    // Each entry is circle, seconds after the countdown notice, intensity. Circle 0 ends on 0.6,
    // the value music starting late has to take, while circle 1's 0.7 would give away a step taken
    // from the wrong circle.
    for (auto [circle, time, intensity] : {std::tuple{0, 1.0F, 0.3F}, {0, 2.0F, 0.6F}, {1, 1.0F, 0.7F}}) {
        DataContainers::IntensityOption option;
        option.Circle = circle;
        option.RemainTime = time;
        option.Intensity = intensity;
        plan->Options->push_back(option);
    }
    auto data = std::make_shared<DataContainers::MapSoundData>();
    data->BattleMusic = MapMusic;
    // The three modes share one plan object, so the mode a test picks does not change the expected
    // steps.
    data->FFA = plan;
    data->TEAM = plan;
    data->DUEL = plan;
    return data;
}

// A match whose first client carries the music system and the battle scene's music parts, as its client
// assembly adds them.
struct BattleMusicTest : ArenaTest::ArenaMatch {
    // Null until Begin has joined the first player; the helpers below dereference it unchecked.
    Peer* client = nullptr;
    RingHexSystemModel* rings = nullptr;
    // The match sounds the parts asked for on the client.
    std::vector<std::string> sounds;

    // The hooks are filled in before StartMatch and Join, so they are in place when the peers and
    // avatars are made. The type is the game mode; the duel tests pass 7 and above.
    void Begin(std::int32_t type = 0) {
        realDamage = true;
        avatarParts = [](Engine::GameObject& root) {
            if (auto* agent = root.GetComponent<Gameplay::Model::DamageAgent>()) {
                // With 1000 as full health a twentieth is 50, which gives the health tests round
                // thresholds.
                agent->FullHealth = 1000;
                agent->RemainHealth = 1000;
            }
        };
        peerSetUp = [this](Peer& peer) {
            // Leaves out a peer that is the server or has no client side; the music parts belong
            // where a player is at the device.
            if (!peer.Client() || peer.Server()) {
                return;
            }
            // The sound data is set before the parts are added, so the map's event and plan are
            // there when they start up.
            if (auto* level = Engine::Object::FindObjectOfType<LevelConfigurator>()) {
                level->SoundData = SoundData();
            }
            const std::map<std::string, float, std::less<>> parameters{
                {"MusicState", -1}, {"Health", 0}, {"Intensity", -1}, {"PlayersOnMap", 0}, {"volume", 0}};
            for (const char* path : {"event:/MUSIC/AdaptiveMusic", "event:/MUSIC/defaultBattleMusic", MapMusic}) {
                AudioSystem::RegisterEvent({.path = path, .parameters = parameters});
            }
            Engine::GameObject::Create("MusicSystem").AddComponent<AdaptiveMusicSystem>();
            Engine::GameObject::Create("Links").AddComponent<Gameplay::LinkContainer>();
            // PlayAmbient stays empty here, so these parts start no ambience; Restart installs a
            // counting hook instead.
            AddBattleMusicParts({.PlaySound = [this](const std::string& id) { sounds.push_back(id); }});
        };
        StartMatch(false, 2, type);
        rings = SpawnZone();
        // The test raises the ring notices itself: the server's clock stays still.
        server->Run([&] {
            rings->skipSetup = true;
            rings->Active(false);
        });
        client = &Join("u1");
        // The second player makes two alive, fewer than the range allows, which is why the alive
        // count is written as 3.
        Join("u2");
        UntilInProgress();
        client->Run([] {
            // The ring system joins the scene's links when the zone is spawned.
            if (!Gameplay::LinkContainer::Instance()->RingHexSystemModel) {
                Gameplay::LinkContainer::Instance()->RingHexSystemModel = RingHexSystemModel::Instance();
            }
            // The stage machine's battle state, which this fixture has no stage machine to set.
            AdaptiveMusicSystem::SetState(MusicPlayerState::Battle);
        });
        // Waiting for the start puts the parameters' creation behind the counts the tests take
        // afterwards.
        ASSERT_TRUE(harness->StepUntil([&] { return client->Run([] { return Params() && Params()->IsStarted(); }); }));
    }
    // The harness makes 60 steps a second: 0.9 s is 54 steps. Rounding keeps a float product just
    // under a whole number from losing a step.
    void Seconds(float seconds) { harness->Step(static_cast<int>(std::lround(seconds * 60.0F))); }
    // Searches the scene of whichever peer is running, so it is called inside client->Run. It
    // looks afresh each time, because Restart replaces the component.
    static BattleMusicParams* Params() { return Engine::Object::FindObjectOfType<BattleMusicParams>(); }
    // The ambience starts of the parameters a restart made.
    int ambient = 0;
    // Replaces the client's battle parameters by new ones, which start over the scene as it is then.
    void Restart(const std::function<void()>& before = {}) {
        // Destroys the whole object, so the other music parts on it go too and only the new
        // parameters act afterwards. The step that follows gives the removal time to take effect
        // before a new component is made.
        client->Run([] { Engine::Object::Destroy(&Params()->gameObject()); });
        harness->Step(1);
        ambient = 0;
        client->Run([&] {
            // Runs ahead of the creation in the same client call, so the new parameters start over
            // the scene as changed here.
            if (before) {
                before();
            }
            // The hook is set in the call that adds the component, before any step lets it start;
            // a later assignment could miss the ambience.
            Engine::GameObject::Create("LateMusic").AddComponent<BattleMusicParams>()->Sounds.PlayAmbient = [this] {
                ++ambient;
            };
        });
        ASSERT_TRUE(harness->StepUntil([&] { return client->Run([] { return Params() && Params()->IsStarted(); }); }));
        // IsStarted turns true as soon as the intensity part exists, so two more steps let the
        // rest of the start-up reach the recorder.
        harness->Step(2);
    }
    // The values written to the parameter of the current battle music on the client, in order.
    std::vector<float> Written(std::string_view parameter) const {
        // Read on the client, where the music system lives. The result covers the whole match so
        // far, including the writes made during Begin.
        return client->Run([parameter] {
            std::vector<float> values;
            for (const AudioRecord& record : AudioSystem::Recorder().records()) {
                if (record.kind == AudioRecord::Kind::ParameterSet && record.path == MapMusic &&
                    record.parameter == parameter) {
                    values.push_back(record.value);
                }
            }
            return values;
        });
    }
    MusicPlayerState State() const {
        return client->Run([] { return AdaptiveMusicSystem::Instance()->CurrentState; });
    }
    Gameplay::Model::DamageAgent* MyAgent() const {
        // The player's reference has a wider type, so the cast is needed to reach the agent's
        // events and health.
        return client->Run([] { return dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get()); });
    }
};

TEST_F(BattleMusicTest, TheMapsMusicOpensAfterTheIntroDelayAndFallsSilentOnceAtDeathOrWin) {
    Begin();
    EXPECT_EQ(client->Run([] { return AudioSystem::PlayingCount(MapMusic); }), 1) << "the map's event plays";
    const auto opened = [&] {
        const std::vector<float> states = Written("MusicState");
        return std::find(states.begin(), states.end(), BattleMusicChanger::BattleValue) != states.end();
    };
    EXPECT_FALSE(opened()) << "the opening waits for the intro delay after PreStart";
    // Half a second past the 3 s intro delay.
    Seconds(3.5F);
    EXPECT_TRUE(opened());

    Gameplay::Model::DamageAgent* agent = MyAgent();
    client->Run([&] { agent->OnDied.Invoke({}); });
    EXPECT_EQ(State(), MusicPlayerState::Silent);
    EXPECT_EQ(Written("MusicState").back(), 5);
    const std::size_t writes = Written("MusicState").size();
    // The win asks for Silent as the death did, and a state already current is not written again.
    client->Run([] { Player::My()->OnPlayerWin.Invoke(); });
    EXPECT_EQ(Written("MusicState").size(), writes) << "the win after the death is a repeat";
}

TEST_F(BattleMusicTest, HealthMovesByStepsPastATwentiethAndDeathsCountTheAlive) {
    Begin();
    Gameplay::Model::DamageAgent* agent = MyAgent();
    const auto health = [&] { return std::pair{agent->FullHealth.Get(), agent->RemainHealth.Get()}; };
    ASSERT_EQ(client->Run(health), (std::pair{1000, 1000})) << "the parameters start at full health";
    const std::size_t before = Written("Health").size();
    // Traced from 1000: 960 is 40 away and stays, 940 is 60 away and is written, 1000 is full
    // health and is skipped, 900 is 40 from 940 and stays, 880 is 60 from 940 and is written. Had
    // 1000 become the new reference, 900 would have been 100 away and written as well.
    for (std::int32_t value : {960, 940, 1000, 900, 880}) {
        client->Run([&] { agent->HealthChangedOnClient.Invoke(agent, value); });
    }
    const std::vector<float> written = Written("Health");
    ASSERT_EQ(written.size(), before + 2) << "940 (60 > 50) and 880 (60 from 940) move it; full health never does";
    // The parameter runs up to 10,000 for full health: 940 of 1000 gives 9,400. The tolerance
    // allows for float rounding.
    EXPECT_NEAR(written[before], 9'400, 0.5F);
    EXPECT_NEAR(written[before + 1], 8'800, 0.5F);

    const std::vector<float> counts = Written("PlayersOnMap");
    ASSERT_GE(counts.size(), 2U);
    EXPECT_EQ(counts[0], 7) << "the start";
    EXPECT_EQ(counts[1], 3) << "two alive, clamped";
    // Nobody really dies here, so the count stays at two; the event alone causes one more write.
    client->Run([] { Gameplay::Model::DamageAgent::OnSomeoneDied().Invoke(); });
    EXPECT_EQ(Written("PlayersOnMap").size(), counts.size() + 1);
}

// The threshold is strict: 951 and 950 are 49 and 50 away from 1000 and write nothing, 949 is 51
// away and does. It is still measured from 1000, because the two ignored changes did not move the
// reference; from 950 it would be a step of 1.
TEST_F(BattleMusicTest, TheHealthMovesOnlyByMoreThanATwentiethOfFullHealth) {
    Begin();
    Gameplay::Model::DamageAgent* agent = MyAgent();
    // From 1000 of 1000 the step is 50; a change that leaves the parameter keeps the last written amount.
    for (const auto& [value, moves] : {std::pair{951, false}, std::pair{950, false}, std::pair{949, true}}) {
        const std::size_t before = Written("Health").size();
        client->Run([&] { agent->HealthChangedOnClient.Invoke(agent, value); });
        EXPECT_EQ(Written("Health").size(), before + (moves ? 1 : 0)) << value;
    }
}

TEST_F(BattleMusicTest, AnAvatarWithoutFullHealthYetWritesNoHealth) {
    Begin();
    Gameplay::Model::DamageAgent* agent = MyAgent();
    struct Case {
        int fullHealth;
        int health;
        bool writes;
    };
    // The first lowers the parameter, so that a division by zero would show in the second.
    for (const Case& test : {Case{1, 0, true}, Case{0, 5, false}}) {
        const std::size_t before = Written("Health").size();
        client->Run([&] {
            // Set before the event in the same call, so the handler judges the health against this
            // case's full health.
            agent->FullHealth = test.fullHealth;
            agent->HealthChangedOnClient.Invoke(agent, test.health);
        });
        EXPECT_EQ(Written("Health").size() > before, test.writes) << test.fullHealth;
    }
}

TEST_F(BattleMusicTest, DuelKnockDownsCountDownFromFiveWithinTheRange) {
    Begin(7);
    Gameplay::Model::DamageAgent* agent = MyAgent();
    for (int i = 0; i < 3; ++i) {
        client->Run([&] { agent->OnKnockDown.Invoke({}); });
    }
    // 7 is the start and 5 the duel's opening count. The knock-downs give 4 and 3, and the third
    // stays at the lower bound but is written all the same.
    EXPECT_EQ(Written("PlayersOnMap"), (std::vector<float>{7, 5, 4, 3, 3}));
}

// Modes 7 to 10 are duels (10 is the last mode a match has): only there a knock-down counts the players down.
struct BattleMusicDuelRangeTest : BattleMusicTest, ::testing::WithParamInterface<std::pair<std::int32_t, bool>> {};

TEST_P(BattleMusicDuelRangeTest, OnlyADuelsKnockDownCountsThePlayersDown) {
    const auto [mode, duel] = GetParam();
    Begin(mode);
    Gameplay::Model::DamageAgent* agent = MyAgent();
    // The whole lists are compared, so outside a duel a knock-down may not even repeat the current
    // value.
    const std::vector<float> before = Written("PlayersOnMap");
    client->Run([&] { agent->OnKnockDown.Invoke({}); });
    EXPECT_EQ(Written("PlayersOnMap") != before, duel) << mode;
}

// 6 and 7 sit on either side of the lower bound, so a range shifted by one mode fails here.
INSTANTIATE_TEST_SUITE_P(Modes, BattleMusicDuelRangeTest,
                         ::testing::Values(std::pair{6, false}, std::pair{7, true}, std::pair{8, true},
                                           std::pair{9, true}, std::pair{10, true}));

TEST_F(BattleMusicTest, RingNoticesRunTheIntensityPlanAndOvertimeOnTimersAndWarnOfTheZone) {
    Begin();
    const std::size_t before = Written("Intensity").size();
    // The 30 s in the notice differ from the plan's 1 s and 2 s on purpose: steps timed by the
    // notice would not appear within this test's 2.1 s.
    server->Run([&] { rings->EventOnTimerGroundFallSetValue.Raise(30.0F); });
    Seconds(0.9F);
    EXPECT_EQ(Written("Intensity").size(), before) << "the plan's own times count, not the notice's";
    // 2.1 s after the notice both steps of circle 0 are due; the spare tenth leaves room for the
    // notice to reach the client.
    Seconds(1.2F);
    const std::vector<float> intensity = Written("Intensity");
    EXPECT_EQ(std::vector<float>(intensity.begin() + static_cast<long>(before), intensity.end()),
              (std::vector<float>{0.3F, 0.6F}));

    server->Run([&] { rings->EventOnGroundFallOnClient.Raise(0, 4); });
    // Longer than the 5 s overtime delay, so a timer wrongly started by this ring would have
    // fired.
    Seconds(6);
    EXPECT_EQ(State(), MusicPlayerState::Battle) << "the second ring is below the overtime circle";
    EXPECT_EQ(sounds, std::vector<std::string>{"ZoneWarning"});

    server->Run([&] { rings->EventOnGroundFallOnClient.Raise(1, 4); });
    Seconds(2);
    // The repeated notice, 2 s after the first, must neither restart nor postpone the first timer:
    // overtime still comes between 4.5 s and 5.5 s after the first.
    server->Run([&] { rings->EventOnGroundFallOnClient.Raise(1, 4); });
    Seconds(2.5F);
    EXPECT_EQ(State(), MusicPlayerState::Battle) << "4.5 s after";
    Seconds(1);
    EXPECT_EQ(State(), MusicPlayerState::Overtime);
    const std::size_t writes = Written("MusicState").size();
    // Now 7.5 s after the first notice, past the 7 s at which the second timer ends.
    Seconds(2);
    EXPECT_EQ(Written("MusicState").size(), writes) << "the second timer's Overtime is a repeat";
    EXPECT_TRUE(client->Run([] { return Params()->Overtime()->IsOvertime(); }));
}

TEST_F(BattleMusicTest, MusicStartingOnTheOvertimeCircleOrPastItStartsInOvertime) {
    Begin();
    // One circle below the plan's overtime circle, the circle itself and one beyond it.
    for (auto [ground, overtime] : {std::pair{1, false}, std::pair{2, true}, std::pair{3, true}}) {
        // The init-capture copies the value, since a structured binding cannot be captured by
        // reference in every language standard.
        server->Run([&, ground = ground] { rings->SetCurrentGround(ground); });
        // The ground is set on the server, while the new parameters read the client's own ring
        // system, so the restart waits until the value has arrived there.
        ASSERT_TRUE(harness->StepUntil([&, ground = ground] {
            return client->Run([] { return RingHexSystemModel::Instance()->GetCurrentGround(); }) == ground;
        }));
        // Goes back to Battle before each start; otherwise the Overtime left by circle 2 would
        // make circle 3 pass without any work.
        Restart([] { AdaptiveMusicSystem::SetState(MusicPlayerState::Battle); });
        EXPECT_EQ(State() == MusicPlayerState::Overtime, overtime) << "circle " << ground;
    }
}

TEST_F(BattleMusicTest, MusicStartingLateTakesTheCirclesIntensityAndTheAmbienceOnlyOnceTheFightIsOn) {
    Begin();
    struct Case {
        GameSessionState state;
        bool soundData;
        int ambient;
        float intensity; // circle 0's last step of the plan, or none
    };
    // Before the fight neither ambience nor plan applies. During it and in PreFinished the
    // ambience starts once and circle 0 gives 0.6, its last step, not 0.3. Without sound data the
    // ambience still starts but the intensity is 0. That case stands last because nothing puts the
    // sound data back.
    for (const Case& test : {Case{GameSessionState::PreStart, true, 0, 0.0F},
                             Case{GameSessionState::InProgress, true, 1, 0.6F},
                             Case{GameSessionState::PreFinished, true, 1, 0.6F},
                             Case{GameSessionState::InProgress, false, 1, 0.0F}}) {
        Restart([&] {
            GameSession::Instance()->State = test.state;
            if (!test.soundData) {
                LevelConfigurator::Instance()->SoundData = nullptr;
            }
        });
        const auto state = static_cast<int>(test.state);
        EXPECT_EQ(ambient, test.ambient) << state;
        // The list holds the writes of earlier restarts too, so only its last value speaks for
        // this case.
        const std::vector<float> intensity = Written("Intensity");
        ASSERT_FALSE(intensity.empty());
        EXPECT_FLOAT_EQ(intensity.back(), test.intensity) << state << " " << test.soundData;
    }
}

TEST_F(BattleMusicTest, AMapWithoutBattleMusicOfItsOwnLeavesThePlayingOne) {
    Begin();
    std::shared_ptr<DataContainers::MapSoundData> silent = SoundData();
    silent->BattleMusic.clear();
    // Two ways for a map to have no music of its own: sound data with an empty path, and no sound
    // data at all.
    for (const std::shared_ptr<DataContainers::MapSoundData>& data : {silent, std::shared_ptr<DataContainers::MapSoundData>()}) {
        // Removes only the changer, so the event it started in Begin is the one that must keep
        // playing.
        client->Run([] { Engine::Object::Destroy(Engine::Object::FindObjectOfType<BattleMusicChanger>()); });
        harness->Step(1);
        client->Run([&] {
            LevelConfigurator::Instance()->SoundData = data;
            Engine::GameObject::Create("LateChanger").AddComponent<BattleMusicChanger>();
        });
        harness->Step(3);
        EXPECT_EQ(client->Run([] { return AudioSystem::PlayingCount(MapMusic); }), 1) << (data ? "empty" : "none");
    }
}

TEST_F(BattleMusicTest, TheOpeningCountsItsIntroDelayFromTheFightNotFromTheCountdown) {
    Begin();
    // Counts the openings instead of looking for one, because the changer made in Begin may
    // already have written the same value.
    const auto openings = [&] {
        const std::vector<float> states = Written("MusicState");
        return std::count(states.begin(), states.end(), BattleMusicChanger::BattleValue);
    };
    // The first changer goes in the same call that puts the session back to PreStart, so it cannot
    // add an opening to the count taken below.
    client->Run([] {
        Engine::Object::Destroy(Engine::Object::FindObjectOfType<BattleMusicChanger>());
        GameSession::Instance()->State = GameSessionState::PreStart;
    });
    harness->Step(1);
    const auto before = openings();
    client->Run([] { Engine::GameObject::Create("LateChanger").AddComponent<BattleMusicChanger>(); });
    // Longer than the 3 s delay, so a delay counted from the changer's own start would have ended
    // here.
    Seconds(4);
    EXPECT_EQ(openings(), before) << "still the countdown";
    client->Run([] { GameSession::Instance()->State = GameSessionState::InProgress; });
    // Together with the 0.2 s below this brackets the delay: nothing at 2.9 s into the fight, one
    // opening at 3.1 s.
    Seconds(2.9F);
    EXPECT_EQ(openings(), before);
    Seconds(0.2F);
    EXPECT_EQ(openings(), before + 1);
}

TEST_F(BattleMusicTest, TheMusicFallsSilentWhenThePlayerIsMadeAViewer) {
    Begin();
    // Lets the opening pass first, so the state checked below is changed by the role events alone.
    Seconds(3.5F);
    // Invokes the event directly on the client. Participant comes first to show that a role change
    // as such does not silence the music.
    const auto changeRole = [&](PlayerControllerRole role) {
        client->Run([role] { PlayerController::My()->RoleChanged.Invoke(role); });
    };
    changeRole(PlayerControllerRole::Participant);
    EXPECT_EQ(State(), MusicPlayerState::Battle);
    changeRole(PlayerControllerRole::Viewer);
    EXPECT_EQ(State(), MusicPlayerState::Silent);
}

TEST_F(BattleMusicTest, AnAliveCountReachesTheMusicOnlyDuringTheFightWithinThreeToSeven) {
    Begin();
    struct Case {
        GameSessionState state;
        int count;
        std::vector<float> written;
    };
    // 5 passes as it is, 9 is cut to 7 and 1 is raised to 3. PreFinished writes nothing here,
    // although the ambience and the intensity still treat it as part of the fight.
    for (const Case& test : {Case{GameSessionState::InProgress, 5, {5}}, Case{GameSessionState::InProgress, 9, {7}},
                             Case{GameSessionState::InProgress, 1, {3}}, Case{GameSessionState::PreStart, 4, {}},
                             Case{GameSessionState::PreFinished, 6, {}}}) {
        const std::size_t before = Written("PlayersOnMap").size();
        client->Run([&] {
            GameSession::Instance()->State = test.state;
            // No step runs between this call and the check, so the write has to happen inside the
            // call itself.
            HealthObserver::SetAlivePlayers(test.count);
        });
        const std::vector<float> written = Written("PlayersOnMap");
        EXPECT_EQ(std::vector<float>(written.begin() + static_cast<long>(before), written.end()), test.written)
            << test.count;
    }
}

TEST_F(BattleMusicTest, TimersStartedInABattleEndWithItsSceneAndNeverReachTheMenuMusic) {
    Begin();
    server->Run([&] { rings->EventOnGroundFallOnClient.Raise(1, 4); });
    // Three steps give the notice time to reach the client and start its 5 s overtime timer before
    // the scene's music object is destroyed.
    harness->Step(3);
    client->Run([] {
        Engine::Object::Destroy(&Params()->gameObject());
        AdaptiveMusicSystem::SetState(MusicPlayerState::Menu);
    });
    // Outlasts the overtime delay: a timer that survived its component would have replaced Menu
    // with Overtime by now.
    Seconds(6);
    EXPECT_EQ(State(), MusicPlayerState::Menu);
}

} // namespace
} // namespace VT
