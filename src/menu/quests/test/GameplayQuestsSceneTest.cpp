// The in-match quest tracking in the battle scene as the executables build it: a dedicated server and two
// human clients, each in its own world on the manual clock, the clients with the quest parts of their battle
// scene. The local player's events are raised on its own client, as the match's networked calls raise them.
#include "engine/core/Transform.h"
#include "menu/quests/GameplayQuests.h"

#include "testing/FixedServerTime.h"
#include "testing/match/scene/SceneMatch.h"

#include "backend/push/ServerTime.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/DateTime.h"
#include "core/util/IdHelper.h"
#include "data/localization/Localization.h"
#include "data/messages/MatchCompleteData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/Rune.h"
#include "match/arena/RuneSystem.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/flow/MessagesContainer.h"
#include "match/flow/MessagesController.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/results/gameover/MatchResultBuilder.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/MatchResultsReport.h"
#include "match/session/Player.h"
#include "match/session/PlayerStats.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/spells/AbilityModel.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/SoftReset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using MainMenu::GameplayQuests;
using SceneMatchTest::ScenePeer;
using Testing::FixedTimeRequests;
using Testing::ReadyTimeContext;

// A binary fraction: sums of frames are exact, so a modifier's lifetime is exactly what the test steps.
constexpr double FrameTime = 0.0625;

struct Sent {
    std::string Key;
    int Count;
    bool Team;
    int Value;
};

Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

Gameplay::Model::DamageAgent* MyAgent() {
    return dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
}

Gameplay::Model::DamageAgent* AgentOf(const std::string& userId) {
    return dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf(userId)->DamageAgent.Get());
}

std::vector<std::string> RunesOf(const std::string& userId) {
    const auto* stats = AvatarOf(userId)->GetComponent<Gameplay::Model::PlayerStats>();
    return stats ? stats->CollectedRunes : std::vector<std::string>{"no match stats"};
}


struct GameplayQuestsScene : SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* first = nullptr;
    ScenePeer* second = nullptr;
    std::map<std::string, std::vector<Sent>> sent;
    FixedTimeRequests timeRequests;
    ReadyTimeContext timeContext;
    Push::TimeService timeService{timeRequests};
    ServerTime serverTime{timeService, timeContext};

    GameplayQuestsScene() : SceneMatch(FrameTime) {
        // The built-in game data, not what a test of the menu side wrote before.
        Engine::Resources::UnloadAll();
        Testing::SimulateSoftReset();
    }

    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }

    // The server of the mode, two clients; `beforeStart` runs on the first client before the fight starts,
    // `beforeScene` on the first client before its battle scene is built. `matchMode` replaces the mode the
    // server's command line gives the match (the command line knows no duel).
    void Play(const char* mode, int port, const std::function<void()>& beforeStart = nullptr,
              const std::function<void()>& beforeScene = nullptr, std::optional<std::int32_t> matchMode = {},
              const std::function<void()>& secondBeforeStart = nullptr) {
        server = &Server({"local", "-g", mode, "-m",
                          std::string(mode) == "TEAM" ? "hex_castle_3x3_ready" : "hex_castle_ready", "-p",
                          std::to_string(port)});
        if (matchMode) {
            On(*server, [&] { GameSession::GameModeTypeStatic(*matchMode); });
        }
        first = &Client("u1", port);
        second = &Client("u2", port);
        ASSERT_TRUE(server->Started && first->Started && second->Started);
        if (beforeScene) {
            On(*first, beforeScene);
        }
        for (ScenePeer* client : {first, second}) {
            // The one function the client's start-up hands the battle scene.
            On(*client, [] { MatchScene::SetClientSceneParts(MainMenu::AddGameplayQuestParts); });
        }
        for (ScenePeer* client : {first, second}) {
            ASSERT_TRUE(StepUntil([&] { return On(*client, [] { return Player::My() != nullptr; }); }, 2000));
        }
        if (beforeStart) {
            On(*first, beforeStart);
        }
        if (secondBeforeStart) {
            On(*second, secondBeforeStart);
        }
        ASSERT_TRUE(StartWithBots(*server, 0));
        // Each tracker starts once its own client has the running state, which the server's next update of the
        // session brings; then its start-up waits a frame or two for the avatar.
        for (ScenePeer* client : {first, second}) {
            ASSERT_TRUE(StepUntil([&] { return StateOn(*client) == GameSessionState::InProgress; }, 40));
        }
        Step(5);
        for (ScenePeer* client : {first, second}) {
            const std::string name = client->Name;
            On(*client, [this, name] {
                GameplayQuests* tracker = GameplayQuests::Current();
                ASSERT_NE(tracker, nullptr);
                tracker->SendGameplayTrigger.Subscribe([this, name](const std::string& key, int count, bool, bool team,
                                                                    int value, const std::function<void()>&) {
                    sent[name].push_back({key, count, team, value});
                });
            });
        }
    }
    // For `beforeScene`: the first client's server clock as its start-up keeps it across scenes, synchronised
    // with the backend and then advanced once a second by the device clock, here the world's manual clock.
    std::function<void()> ServerClock() {
        return [this] {
            Engine::GameObject& holder = Engine::GameObject::Create("ServerTimeInformer");
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(holder);
            holder.AddComponent<ServerTimeInformer>(serverTime, [] {
                const auto elapsed = std::llround(Engine::Time::timeAsDouble() * TimeSpan::TicksPerSecond);
                return DateTime(DateTime::UnixEpochTicks + elapsed, DateTimeKind::Utc);
            });
        };
    }
    // Whole seconds on the first client's server clock.
    double ServerSeconds() {
        return On(*first, [] {
            const ServerTimeInformer* clock = ServerTimeInformer::Instance();
            return clock ? static_cast<double>(clock->Now().Ticks()) / TimeSpan::TicksPerSecond : -1.0;
        });
    }
    // Steps to the frame in which the first client's server clock has just advanced.
    void StepToServerTick() {
        const double before = ServerSeconds();
        ASSERT_GE(before, 0) << "the first client has its server clock";
        ASSERT_TRUE(StepUntil([&] { return ServerSeconds() != before; }, 40));
    }
    std::vector<int> Values(const std::string& client, const std::string& key) const {
        std::vector<int> values;
        if (auto found = sent.find(client); found != sent.end()) {
            for (const Sent& s : found->second) {
                if (s.Key == key) {
                    values.push_back(s.Value);
                }
            }
        }
        return values;
    }
    std::vector<std::string> Keys(const std::string& client) const {
        std::vector<std::string> keys;
        if (auto found = sent.find(client); found != sent.end()) {
            for (const Sent& s : found->second) {
                keys.push_back(s.Key);
            }
        }
        return keys;
    }
    int CountOf(const std::string& client, const std::string& key) const {
        int count = 0;
        for (const std::string& k : Keys(client)) {
            count += k == key ? 1 : 0;
        }
        return count;
    }
    const Sent* Last(const std::string& client, const std::string& key) const {
        const Sent* last = nullptr;
        if (auto found = sent.find(client); found != sent.end()) {
            for (const Sent& s : found->second) {
                if (s.Key == key) {
                    last = &s;
                }
            }
        }
        return last;
    }
    std::uint32_t NetIdOf(ScenePeer& peer, const std::string& userId) {
        return On(peer, [&] { return AvatarOf(userId)->AsNetId(); });
    }
    // The server's deck of the user: the hand the client then holds.
    void DealDeck(const std::string& userId, const std::vector<std::string>& deck) {
        On(*server, [&] {
            auto* hand = Gameplay::Model::AbilitiesOf(AvatarOf(userId));
            ASSERT_NE(hand, nullptr);
            hand->SetDeck(deck);
        });
        Step(5);
    }
    // A hit of the local player's on u2, raised on u1's client.
    void Deal(int reason, const std::string& ability, int damage = 10) {
        const std::uint32_t target = NetIdOf(*first, "u2");
        On(*first, [&] {
            Gameplay::Model::AttackData hit;
            hit.AttackerId = Player::My()->AsNetId();
            hit.TargetId = target;
            hit.DamageDealt = damage;
            hit.DamageAttempted = damage;
            hit.Reason = static_cast<decltype(hit.Reason)>(reason);
            hit.AbilityId = ability;
            MyAgent()->OnDamageDealt.Invoke(hit);
        });
    }
};

struct GameplayQuestsSceneTest : ::testing::Test, GameplayQuestsScene {};

TEST_F(GameplayQuestsSceneTest, CastsNameTheirCardsManaAimingAndCategoryOnlyOnTheCastersClient) {
    Play("FFA", 9731);
    // Cards of the built-in data on each side of the mana edge.
    std::map<int, std::string> byMana;
    On(*first, [&] {
        for (const auto& card : RegistryData::GetDataList<DataContainers::WeaponCardServerData>()) {
            const auto classes = MetaRegistryData::DailyQuestGameplayServerData();
            if (card && card->ManaCost() >= 3 && card->ManaCost() <= 6 && !byMana.contains(card->ManaCost()) &&
                !(classes && classes->IsSuperSpell(card->Id))) {
                byMana[card->ManaCost()] = card->Id;
            }
        }
    });
    struct Case {
        int mana;
        const char* expected;
    };
    for (const Case& c : {Case{3, "USE_CARD_WITH_MANA_LESS_THAN_4"}, Case{4, "USE_CARD_WITH_MANA_LESS_THAN_4"},
                          Case{5, "USE_CARD_WITH_MANA_MORE_THAN_5"}, Case{6, "USE_CARD_WITH_MANA_MORE_THAN_5"}}) {
        SCOPED_TRACE(c.mana);
        ASSERT_TRUE(byMana.contains(c.mana));
        sent.clear();
        std::string aiming;
        On(*first, [&] {
            const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(byMana[c.mana]);
            aiming = "USE_CARD_WITH_" +
                     std::string(Engine::TypeOf<DataContainers::AimingType>().Enum()->NameOf(
                         static_cast<std::int64_t>(card->AimingType()))) +
                     "_AIMINGTYPE";
            Player::My()->AbilitiesBehaviour->OnAbilityUse.Invoke(Player::My()->AsNetId(), card->Id, false);
        });
        std::vector<std::string> keys = Keys("u1");
        ASSERT_EQ(keys.size(), 3U) << "aiming, category, mana; none of these cards is a super spell";
        for (char& ch : aiming) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(keys[0], aiming);
        EXPECT_EQ(keys[1].rfind("USE_CARD_WITH_", 0), 0U);
        EXPECT_EQ(keys[1].substr(keys[1].size() - 9), "_CATEGORY");
        EXPECT_EQ(keys[2], c.expected);
        EXPECT_FALSE(Last("u1", c.expected)->Team) << "no team flag outside a Team match";
    }
    // Another player's cast, seen on this client, is not this player's.
    sent.clear();
    const std::uint32_t other = NetIdOf(*first, "u2");
    On(*first, [&] { AvatarOf("u2")->AbilitiesBehaviour->OnAbilityUse.Invoke(other, byMana[4], false); });
    EXPECT_TRUE(Keys("u1").empty());
    EXPECT_TRUE(On(*server, [] { return GameplayQuests::Current() == nullptr; })) << "the server tracks nothing";
}

TEST_F(GameplayQuestsSceneTest, CardHitsCountRarityOncePerCastAndLockableCardsOncePerTargetUntilDealtAgain) {
    Play("FFA", 9732);
    DealDeck("u1", {"200002", "200003", "200005", "200007", "200014", "200026"});
    // The rarity credit follows the hand: the first hit of a cast only.
    std::string handCard;
    On(*first, [&] {
        auto* hand = Gameplay::Model::AbilitiesOf(Player::My());
        Gameplay::Abilities::AbilityModel* ability = hand->AbilityAt(0);
        handCard = ability ? ability->DataId.Get() : "";
    });
    ASSERT_FALSE(handCard.empty());
    Deal(1, handCard);
    Deal(1, handCard);
    int rarity = 0;
    for (const std::string& key : Keys("u1")) {
        rarity += key.rfind("HIT_ENEMY_WITH_", 0) == 0 && key.ends_with("_CARD") && key != "HIT_ENEMY_WITH_ANY_CARD";
    }
    EXPECT_EQ(rarity, 1) << "two hits of one cast";
    EXPECT_EQ(CountOf("u1", "HIT_ENEMY_WITH_ANY_CARD"), 2);
    On(*first, [] { Gameplay::Model::AbilitiesOf(Player::My())->AbilityAt(0)->DamageCountedInQuest = false; });
    Deal(1, handCard);
    rarity = 0;
    for (const std::string& key : Keys("u1")) {
        rarity += key.rfind("HIT_ENEMY_WITH_", 0) == 0 && key.ends_with("_CARD") && key != "HIT_ENEMY_WITH_ANY_CARD";
    }
    EXPECT_EQ(rarity, 2) << "the next cast counts again";

    // A lockable card hits the same target three times: one hit; dealt again as the next card, it counts again.
    sent.clear();
    for (int i = 0; i < 3; ++i) {
        Deal(1, "200006");
    }
    EXPECT_EQ(CountOf("u1", "HIT_ENEMY_WITH_ANY_CARD"), 1);
    On(*first, [] {
        auto* hand = Gameplay::Model::AbilitiesOf(Player::My());
        Gameplay::Abilities::AbilityModel* ability = hand->AbilityAt(0);
        ability->DataId.Set("200006");
        hand->EventOnNextAbilityChanged.Invoke(ability->netId());
    });
    Deal(1, "200006");
    EXPECT_EQ(CountOf("u1", "HIT_ENEMY_WITH_ANY_CARD"), 2);
}

TEST_F(GameplayQuestsSceneTest, DamageZonePushesCountOncePerVictimAndServerSecondAndFifthOfTheHitsAtTheEnd) {
    Play("FFA", 9733, nullptr, ServerClock());
    // Within the push interval of one victim on the server clock: one push; every hit still counts for the end.
    // The clock steps once a second (16 frames): 31 frames after the counted push it reads one second later,
    // which is still within the interval, though the device has counted almost two.
    StepToServerTick();
    const double start = ServerSeconds();
    struct Hit {
        int frames;           // stepped before the hit
        double serverSeconds; // since the first hit
        int pushes;           // counted after the hit
    };
    for (const Hit& h : {Hit{0, 0, 1}, Hit{15, 0, 1}, Hit{16, 1, 1}, Hit{1, 2, 2}, Hit{0, 2, 2}}) {
        if (h.frames > 0) {
            Step(h.frames);
        }
        ASSERT_EQ(ServerSeconds() - start, h.serverSeconds);
        Deal(2, "zone", 7);
        EXPECT_EQ(CountOf("u1", "PUSH_ENEMY_TO_DAMAGE_ZONE_N_TIMES"), h.pushes)
            << h.serverSeconds << " s of server time";
    }
    EXPECT_EQ(Last("u1", "PUSH_ENEMY_TO_DAMAGE_ZONE_N_TIMES")->Value, 2);
    EXPECT_EQ(CountOf("u1", "HIT_ENEMY_WITH_DAMAGE_ZONE"), 5);
    EXPECT_EQ(Last("u1", "HIT_ENEMY_WITH_DAMAGE_ZONE")->Count, 7);
    // u2 ends the match hurt, u1 at full health.
    On(*server, [] { AgentOf("u2")->RemainHealth = AgentOf("u2")->FullHealth.Get() - 1; });
    ASSERT_TRUE(StepUntil(
        [&] { return On(*second, [] { return MyAgent()->RemainHealth.Get() < MyAgent()->FullHealth.Get(); }); },
        20));
    for (ScenePeer* client : {first, second}) {
        On(*client, [] { GameSession::Instance()->OnGameFinishedOnClient.Invoke(); });
    }
    ASSERT_NE(Last("u1", "PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS"), nullptr);
    EXPECT_EQ(Last("u1", "PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS")->Count, 1) << "five hits";
    EXPECT_EQ(Last("u2", "PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS"), nullptr) << "no hits, nothing at the end";
    EXPECT_EQ(CountOf("u2", "SURVIVE"), 1) << "u2's match has ended";
    EXPECT_EQ(CountOf("u1", "FULL_HP"), 1) << "at full health";
    EXPECT_EQ(CountOf("u2", "FULL_HP"), 0) << "one point short";
}

TEST_F(GameplayQuestsSceneTest, SurvivalCountsWholeSecondsOfPlayAndPositiveBuffsRoundHalfToEven) {
    Play("FFA", 9734);
    struct Death {
        double played;
        int expected;
    };
    for (const Death& d : {Death{60.9, 60}, Death{61.0, 61}, Death{61.7, 61}}) {
        On(*first, [&] {
            GameSession* session = GameSession::Instance();
            session->RemainGameDuration.Set(session->GetGameMode()->FullGameDuration() - static_cast<float>(d.played));
            MyAgent()->OnDied.Invoke(Gameplay::Model::DeathData{});
        });
        ASSERT_NE(Last("u1", "SURVIVE"), nullptr);
        EXPECT_EQ(Last("u1", "SURVIVE")->Count, d.expected) << d.played;
    }

    std::string positive;
    On(*first, [&] {
        for (const auto& modifier : RegistryData::GetDataList<DataContainers::ModifierServerData>()) {
            if (modifier && modifier->IsPositive && modifier->Id != "300037" && modifier->Id != "300016") {
                positive = modifier->Id;
                break;
            }
        }
    });
    ASSERT_FALSE(positive.empty());
    const std::uint32_t me = NetIdOf(*first, "u1");
    struct Buff {
        double lasted;
        int expected;
    };
    for (const Buff& b : {Buff{2.4375, 2}, Buff{2.5, 2}, Buff{2.5625, 3}, Buff{3.5, 4}}) {
        On(*first, [&] {
            auto* modifiers =
                dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
            Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args;
            args.Id = positive;
            args.SenderId = me;
            args.RecieverId = me;
            modifiers->OnModifierActivate.Invoke(args);
        });
        Step(static_cast<int>(std::lround(b.lasted / FrameTime)));
        On(*first, [&] {
            auto* modifiers =
                dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
            modifiers->OnModifierDeactivate.Invoke(me, me, positive, "", false, {});
        });
        ASSERT_NE(Last("u1", "POSITIVE_MODIFIERS"), nullptr);
        EXPECT_EQ(Last("u1", "POSITIVE_MODIFIERS")->Count, b.expected) << b.lasted << " s";
    }
}

// The end of the match counts a hiding that is still going on, once, and the whole play time of a player who
// is still alive; the dead one's time was counted at its death.
TEST_F(GameplayQuestsSceneTest, TheEndCountsABushStillHiddenInOnceAndTheWholePlayOfTheLiving) {
    Play("FFA", 9745);
    const std::uint32_t me = NetIdOf(*first, "u1");
    auto bushes = [&](bool on) {
        On(*first, [&] {
            auto* modifiers =
                dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
            if (on) {
                Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args;
                args.Id = GameplayQuests::BushesModifier;
                args.SenderId = me;
                args.RecieverId = me;
                modifiers->OnModifierActivate.Invoke(args);
            } else {
                modifiers->OnModifierDeactivate.Invoke(me, me, GameplayQuests::BushesModifier, "", false, {});
            }
        });
    };
    bushes(true);
    Step(static_cast<int>(std::lround(2.5 / FrameTime)));
    // u2 is dead when the match ends.
    On(*server, [] { dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u2")->DamageAgent.Get())->Alive = false; });
    ASSERT_TRUE(StepUntil([&] { return On(*second, [] { return !MyAgent()->IsAlive(); }); }, 20));
    std::int32_t full = 0;
    for (ScenePeer* client : {first, second}) {
        On(*client, [&] {
            GameSession* session = GameSession::Instance();
            full = static_cast<std::int32_t>(session->GetGameMode()->FullGameDuration());
            session->RemainGameDuration.Set(0);
            session->OnGameFinishedOnClient.Invoke();
        });
    }
    ASSERT_EQ(CountOf("u1", "HIDE_IN_BUSHES"), 1);
    EXPECT_EQ(Last("u1", "HIDE_IN_BUSHES")->Count, 2) << "whole seconds in the bush";
    bushes(false);
    EXPECT_EQ(CountOf("u1", "HIDE_IN_BUSHES"), 1) << "leaving the bush after the end";
    ASSERT_EQ(CountOf("u1", "SURVIVE"), 1);
    EXPECT_EQ(Last("u1", "SURVIVE")->Count, full);
    EXPECT_EQ(CountOf("u2", "SURVIVE"), 0) << "dead at the end";
}

// The measured edges: a card hit counts towards the ten-second run only within ten seconds of server time
// of the reference hit, a rune capture from one second, a hit only with a part absorbed, a heal only with an
// amount received.
TEST_F(GameplayQuestsSceneTest, TimedAndMeasuredTriggersHoldTheirEdges) {
    Play("FFA", 9737, nullptr, ServerClock());
    const char* runs = "HIT_ENEMY_WITH_CARD_N_TIMES_10_SECONDS";
    // The server clock steps once a second (16 frames): a hit just before a step and one 145 frames later are
    // ten server seconds apart, though the device has counted nine.
    StepToServerTick();
    const double start = ServerSeconds();
    struct Hit {
        int frames;           // stepped before the hit
        double serverSeconds; // since the first hit
        int counted;
    };
    for (const Hit& h : {Hit{15, 0, 0}, Hit{145, 10, 0}, Hit{159, 19, 1}, Hit{176, 30, 1}, Hit{0, 30, 2}}) {
        if (h.frames > 0) {
            Step(h.frames);
        }
        ASSERT_EQ(ServerSeconds() - start, h.serverSeconds);
        Deal(1, "200002");
        EXPECT_EQ(CountOf("u1", runs), h.counted) << h.serverSeconds << " s of server time";
    }
    EXPECT_EQ(Last("u1", runs)->Value, 2);

    const std::uint32_t me = NetIdOf(*first, "u1");
    On(*first, [me] {
        for (float seconds : {0.9375F, 1.0F, 2.5F}) {
            RuneSystem::OnRuneCapturing().Invoke(me, seconds);
        }
        auto* agent = MyAgent();
        agent->DamageStatistic.Invoke(me, 0, 10, 10, false, "");
        agent->DamageStatistic.Invoke(me, 0, 10, 9, false, "");
        for (int amount : {0, 3}) {
            Gameplay::Model::HealData heal;
            heal.TargetId = me;
            heal.HealAmountReceived = amount;
            agent->OnHealReceived.Invoke(heal);
        }
    });
    std::vector<int> captures;
    for (const Sent& s : sent["u1"]) {
        if (s.Key == "RUNE_CAPTURED_TIME") {
            captures.push_back(s.Count);
        }
    }
    EXPECT_EQ(captures, (std::vector<int>{1, 2}));
    ASSERT_EQ(CountOf("u1", "BLOCK_DAMAGE"), 1);
    EXPECT_EQ(Last("u1", "BLOCK_DAMAGE")->Count, 1);
    ASSERT_EQ(CountOf("u1", "HEAL_HP"), 1);
    EXPECT_EQ(Last("u1", "HEAL_HP")->Count, 3);
}

// The damage triggers carry the server's totals as this client holds them: the damage my statistics have
// dealt and the damage my hit counter has dealt while a rune was on me. The hit's call reaches the client
// before the frame's synchronised totals, so each hit carries the totals of the hits before it.
TEST_F(GameplayQuestsSceneTest, DamageTriggersCarryTheServersTotalsOfDamageDealtAndOfDamageUnderARune) {
    Play("FFA", 9750);
    const std::uint32_t me = NetIdOf(*server, "u1");
    const std::uint32_t target = NetIdOf(*server, "u2");
    struct Totals {
        int dealt;
        int underRune;
        bool operator==(const Totals&) const = default;
    };
    auto totals = [](ScenePeer& peer) {
        return peer.World->Run([] {
            Player* u1 = AvatarOf("u1");
            const auto* statistics =
                dynamic_cast<const Gameplay::Model::DamageAgentStatistics*>(u1->DamageAgentStatistics.Get());
            const auto* counter = u1->GetComponent<Gameplay::Model::DamageAgentHitCounter>();
            return Totals{statistics->DamageDealed(), counter->DamageProvidedWithRune()};
        });
    };
    auto hit = [&](int damage) {
        On(*server, [&] {
            AgentOf("u1")->AttackOther(target, damage, "", DamageReason::Weapon, "test", {}, 1, {}, false, false);
        });
        Step(3);
    };
    // Past the spawn protection.
    On(*server, [] { AgentOf("u2")->IsGodlike = false; });
    hit(10);
    On(*server, [&] {
        const std::string rune(IdHelper::Rune::HEALTH_REGENERATION);
        AvatarOf("u1")->ModifiersBehaviour->AddModifierOnServer(rune, 0, me, rune);
    });
    Step(3);
    hit(20);
    hit(30);
    hit(5);
    EXPECT_EQ(totals(*server), (Totals{65, 55})) << "the server adds under the rune only while it is on";
    EXPECT_EQ(totals(*first), totals(*server)) << "the totals reach the client after the last hit's call";
    EXPECT_EQ(Values("u1", "PROVIDE_N_DAMAGE_PER_MATCH"), (std::vector<int>{0, 10, 30, 60}));
    EXPECT_EQ(Values("u1", "PROVIDE_N_DAMAGE_UNDER_RUNE_PER_MATCH"), (std::vector<int>{0, 0, 20, 50}));
    EXPECT_TRUE(Values("u2", "PROVIDE_N_DAMAGE_PER_MATCH").empty()) << "the victim dealt nothing";
}

// A rune captured by u1 is kept in u1's match stats on every peer: u1's client counts it for the quests, the
// game-over lines carry it and so does the match report of the server.
TEST_F(GameplayQuestsSceneTest, ACapturedRuneIsCountedAndCarriedByTheGameOverLineAndTheMatchReport) {
    Play("FFA", 9751);
    std::vector<DataContainers::MatchCompleteData> reports;
    On(*server, [&] {
        MatchResultsReport::Current() = [&reports](const DataContainers::MatchCompleteData& report) {
            reports.push_back(report);
        };
        RuneSystem* runes = RuneSystem::Instance();
        ASSERT_NE(runes, nullptr);
        ASSERT_NE(runes->InstantiateFromPool(AvatarOf("u1")->transform().position(), false), nullptr);
    });
    ASSERT_TRUE(StepUntil([&] { return CountOf("u1", "RUNE_CAPTURED") > 0; }, 1000));
    Step(3);
    const std::vector<std::string> runes = On(*server, [] { return RunesOf("u1"); });
    ASSERT_EQ(runes.size(), 1U);
    EXPECT_TRUE(IdHelper::Rune::IsRune(runes[0])) << runes[0];
    for (ScenePeer* peer : {server, first, second}) {
        SCOPED_TRACE(peer->Name);
        EXPECT_EQ(On(*peer, [] { return RunesOf("u1"); }), runes);
        EXPECT_TRUE(On(*peer, [] { return RunesOf("u2"); }).empty());
    }
    EXPECT_EQ(CountOf("u1", "RUNE_CAPTURED"), 1);
    EXPECT_EQ(Values("u1", "CAPTURE_N_RUNES"), std::vector<int>{1}) << "the rune is in the stats when it is told";
    EXPECT_EQ(CountOf("u2", "CAPTURE_N_RUNES"), 0);

    const std::uint32_t u1 = NetIdOf(*first, "u1");
    const std::uint32_t u2 = NetIdOf(*first, "u2");
    On(*first, [&] {
        const MatchResultBuilder::Built built = MatchResultBuilder::Build({u1, u2, 0, 0, 0, 0});
        ASSERT_NE(built.Mine, nullptr);
        EXPECT_EQ(built.Mine->CollectedRunes(), runes);
        for (const auto& line : built.Match->PlayerResults) {
            if (!line.Me) {
                EXPECT_TRUE(line.CollectedRunes().empty());
            }
        }
    });
    // u1 wins the match: the server reports it with u1's rune.
    On(*server, [&] {
        AgentOf("u2")->IsGodlike = false;
        AgentOf("u1")->AttackOther(NetIdOf(*server, "u2"), 100000, "", DamageReason::Weapon, "test", {}, 1, {}, false,
                                   false);
    });
    ASSERT_TRUE(StepUntil([&] { return !reports.empty(); }, 2000));
    std::map<std::string, std::vector<std::string>> reported;
    for (const auto& player : reports.front().PlayersData) {
        reported[player.PlayerId] = player.StatisticsData.CollectedRunesList.value_or(std::vector<std::string>{});
    }
    EXPECT_EQ(reported["u1"], runes);
    EXPECT_TRUE(reported["u2"].empty());
}

// Events about another player reach my client too (the rune system is the match's, the enemies' agents are
// watched for kills): only mine count, and a kill of my own avatar is no kill.
TEST_F(GameplayQuestsSceneTest, AnotherPlayersEventsRaiseNothingOnMyClient) {
    Play("FFA", 9738);
    const std::uint32_t me = NetIdOf(*first, "u1");
    const std::uint32_t other = NetIdOf(*first, "u2");
    const struct {
        const char* key;
        std::uint32_t who;
        int counted;
    } cases[] = {
        {"FULL_HP", other, 0},
        {"FULL_HP", me, 1},
        {"RUNE_CAPTURED", other, 0},
        {"RUNE_CAPTURED", me, 1},
        {"KILL_ENEMY", other, 0},
        {"KILL_ENEMY", me, 1},
        {"HIDE_IN_BUSHES", other, 0},
        {"HIDE_IN_BUSHES", me, 1},
        {"TEAMBATTLE_ENEMY_TO_SPIRIT", other, 0},
        {"TEAMBATTLE_ENEMY_TO_SPIRIT", me, 1},
        {"TEAMBATTLE_HELP_RESURRECT", other, 0},
        {"TEAMBATTLE_HELP_RESURRECT", me, 1},
        {"HEAL_HP", other, 0},
        {"HEAL_HP", me, 1},
        {"BLOCK_DAMAGE", other, 0},
        {"BLOCK_DAMAGE", me, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.who == me ? " by me" : " by the other"));
        sent.clear();
        const std::string key = c.key;
        const std::uint32_t who = c.who;
        On(*first, [&] {
            if (key == "FULL_HP") {
                MyAgent()->OnFullHPTimeChanged.Invoke(who, 5);
            } else if (key == "HEAL_HP") {
                Gameplay::Model::HealData heal;
                heal.TargetId = who;
                heal.HealAmountReceived = 3;
                MyAgent()->OnHealReceived.Invoke(heal);
            } else if (key == "BLOCK_DAMAGE") {
                MyAgent()->DamageStatistic.Invoke(who, 0, 10, 9, false, "");
            } else if (key == "RUNE_CAPTURED") {
                RuneSystem::OnRuneCaptured().Invoke(who);
            } else if (key == "KILL_ENEMY") {
                Gameplay::Model::DeathData death;
                death.AttackerId = who;
                death.TargetId = other;
                death.AttackerKillCount = 1;
                auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u2")->DamageAgent.Get());
                agent->OnDied.Invoke(death);
            } else if (key == "TEAMBATTLE_ENEMY_TO_SPIRIT") {
                Gameplay::Model::SpiritData spirit;
                spirit.AttackerId = who;
                spirit.TargetId = other;
                dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u2")->DamageAgent.Get())
                    ->OnBecameSpirit.Invoke(spirit);
            } else if (key == "TEAMBATTLE_HELP_RESURRECT") {
                dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u2")->DamageAgent.Get())
                    ->OnResurrectReport.Invoke({who});
            } else {
                auto* modifiers =
                    dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
                Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args;
                args.Id = GameplayQuests::BushesModifier;
                args.SenderId = who;
                modifiers->OnModifierActivate.Invoke(args);
                modifiers->OnModifierDeactivate.Invoke(me, me, GameplayQuests::BushesModifier, "", false, {});
            }
        });
        EXPECT_EQ(CountOf("u1", key), c.counted);
    }
    // My own avatar dying at my hand is no kill.
    sent.clear();
    On(*first, [&] {
        Gameplay::Model::DeathData death;
        death.AttackerId = me;
        death.TargetId = me;
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u2")->DamageAgent.Get());
        agent->OnDied.Invoke(death);
    });
    EXPECT_EQ(CountOf("u1", "KILL_ENEMY"), 0);
}

// A knock-down in a duel counts as a kill but leaves the kill count: the knock-down's call carries my
// knock-downs, so the count sent is my avatar's. A death's call carries my new kill count, which is newer
// than the synchronised one.
TEST_F(GameplayQuestsSceneTest, AKnockDownCountsAKillWithMyKillCountAndADeathWithTheCountItCarries) {
    Play("FFA", 9754, nullptr, nullptr, GameModeType::Duel);
    const std::uint32_t me = NetIdOf(*first, "u1");
    const std::uint32_t other = NetIdOf(*first, "u2");
    auto kills = [&](int count) {
        On(*server, [count] { AgentOf("u1")->KillCount = count; });
        ASSERT_TRUE(StepUntil([&] { return On(*first, [] { return MyAgent()->KillCount.Get(); }) == count; }, 20));
    };
    auto raise = [&](bool knockDown, int carried) {
        On(*first, [&] {
            Gameplay::Model::DeathData data;
            data.AttackerId = me;
            data.TargetId = other;
            data.AttackerKillCount = carried;
            auto* agent = AgentOf("u2");
            (knockDown ? agent->OnKnockDown : agent->OnDied).Invoke(data);
        });
    };
    kills(0);
    raise(true, 1);
    kills(2);
    raise(true, 1);
    raise(false, 3);
    EXPECT_EQ(CountOf("u1", "KILL_ENEMY"), 3);
    EXPECT_EQ(Values("u1", "KILL_N_ENEMIES_PER_MATCH"), (std::vector<int>{0, 2, 3}));
}

// The triggers of one event each: only mine count, and each route stops where its card, modifier or damage
// reason does not count.
TEST_F(GameplayQuestsSceneTest, EachInMatchEventRaisesItsTriggersAndOnlyThose) {
    Play("FFA", 9755);
    const std::uint32_t me = NetIdOf(*first, "u1");
    const std::uint32_t other = NetIdOf(*first, "u2");
    // The hand holds none of the cards hit below, so no hit credits a rarity.
    const std::vector<std::string> deck{"200002", "200003", "200005", "200007", "200014", "200026"};
    DealDeck("u1", deck);
    // Cards and modifiers of the built-in data by their classes.
    std::string repulsive, disabling, disablingWithModifier, super, disablingModifier, plainModifier;
    std::map<std::string, std::string> rarityKey;
    On(*first, [&] {
        const auto classes = MetaRegistryData::DailyQuestGameplayServerData();
        ASSERT_NE(classes, nullptr);
        for (const auto& card : RegistryData::GetDataList<DataContainers::WeaponCardServerData>()) {
            if (!card) {
                continue;
            }
            std::string rarity(Engine::TypeOf<DataContainers::CardRarity>().Enum()->NameOf(
                static_cast<std::int64_t>(card->Rarity())));
            for (char& ch : rarity) {
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            rarityKey[card->Id] = "HIT_ENEMY_WITH_" + rarity + "_CARD";
            if (std::ranges::find(deck, card->Id) != deck.end()) {
                continue;
            }
            const auto* module = card->GetDataModule<DataContainers::ModifierDataModule>();
            const bool withModifier = module && module->Modifier();
            const bool isRepulsive = classes->IsRepulsiveSpell(card->Id);
            const bool isDisabling = classes->IsDisablingSpell(card->Id);
            if (isRepulsive && !isDisabling && repulsive.empty()) {
                repulsive = card->Id;
            }
            if (isDisabling && !isRepulsive && !withModifier && disabling.empty()) {
                disabling = card->Id;
            }
            if (isDisabling && !isRepulsive && withModifier && disablingWithModifier.empty()) {
                disablingWithModifier = card->Id;
            }
            if (classes->IsSuperSpell(card->Id) && super.empty()) {
                super = card->Id;
            }
        }
        for (const auto& modifier : RegistryData::GetDataList<DataContainers::ModifierServerData>()) {
            if (!modifier || modifier->Id == GameplayQuests::CurseModifier) {
                continue;
            }
            std::string& slot = classes->IsDisablingModifier(modifier->Id) ? disablingModifier : plainModifier;
            if (slot.empty()) {
                slot = modifier->Id;
            }
        }
        ASSERT_TRUE(classes->IsDisablingModifier(GameplayQuests::CurseModifier)) << "the curse also disables";
    });
    for (const std::string* id : {&repulsive, &disabling, &disablingWithModifier, &super, &disablingModifier,
                                  &plainModifier}) {
        ASSERT_FALSE(id->empty());
    }
    // What a reason-9 hit of a card counts, as a direct hit of it would.
    auto hitOf = [&](const std::string& card) {
        std::vector<std::string> keys{"HIT_ENEMY_WITH_ANY_CARD"};
        On(*first, [&] {
            const auto classes = MetaRegistryData::DailyQuestGameplayServerData();
            const auto data = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(card);
            const auto* module = data->GetDataModule<DataContainers::ModifierDataModule>();
            if (classes->IsRepulsiveSpell(card)) {
                keys.push_back("HIT_ENEMY_WITH_REPULSIVE_SPELL");
            }
            if (classes->IsDisablingSpell(card) && !(module && module->Modifier())) {
                keys.push_back("DISABLE_ENEMY");
            }
        });
        return keys;
    };
    auto onFirst = [&](std::function<void()> call) { return [this, call] { On(*first, call); }; };
    auto modifier = [&](std::string id, std::uint32_t sender, std::uint32_t receiver) {
        return onFirst([id, sender, receiver] {
            Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args;
            args.Id = id;
            args.SenderId = sender;
            args.RecieverId = receiver;
            dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf("u2")->ModifiersBehaviour.Get())
                ->OnModifierActivate.Invoke(args);
        });
    };
    auto deal = [&](int reason, std::string card, int damage = 10) {
        return [this, reason, card, damage] { Deal(reason, card, damage); };
    };
    auto pickup = [&](std::uint32_t picker) {
        return onFirst([picker] { ManasphereModel::OnPickup().Invoke(picker, nullptr); });
    };
    const struct {
        std::string what;
        std::function<void()> raise;
        std::vector<std::string> expected; // "KEY", "KEY*count" or "KEY=value"
    } cases[] = {
        {"a taunt", onFirst([] { Player::My()->GetComponent<PlayerAnimator>()->OnTauntPlayed.Invoke(); }),
         {"USE_TAUNT"}},
        {"my pick-up", pickup(me), {"MANASPHERE_PICKUP", "PICKUP_MANASPHERE_N_TIMES=1"}},
        {"another's pick-up", pickup(other), {}},
        {"my next pick-up", pickup(me), {"MANASPHERE_PICKUP", "PICKUP_MANASPHERE_N_TIMES=2"}},
        {"a melee hit", deal(1, GameplayQuests::MeleeAbility, 12), {"HIT_ENEMY_WITH_MELEE_ATTACK*12"}},
        {"a melee hit from invisibility",
         onFirst([] {
             Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->OnSuccessAttackFromInvisibility.Invoke();
         }),
         {"HIT_ENEMY_WITH_ANY_CARD", rarityKey[GameplayQuests::InvisibleMeleeCard]}},
        {"my curse on the other", modifier(GameplayQuests::CurseModifier, me, other),
         {"HIT_ENEMY_WITH_ANY_CARD", rarityKey[GameplayQuests::CurseCard], "DISABLE_ENEMY"}},
        {"the other's curse", modifier(GameplayQuests::CurseModifier, other, other), {}},
        {"my curse on me", modifier(GameplayQuests::CurseModifier, me, me), {}},
        {"my disabling modifier on the other", modifier(disablingModifier, me, other), {"DISABLE_ENEMY"}},
        {"the other's disabling modifier", modifier(disablingModifier, other, other), {}},
        {"my plain modifier on the other", modifier(plainModifier, me, other), {}},
        {"a repulsive card's hit", deal(1, repulsive), {"HIT_ENEMY_WITH_ANY_CARD", "HIT_ENEMY_WITH_REPULSIVE_SPELL"}},
        {"a disabling card's hit", deal(1, disabling), {"HIT_ENEMY_WITH_ANY_CARD", "DISABLE_ENEMY"}},
        {"a disabling card's hit that lays a modifier", deal(1, disablingWithModifier), {"HIT_ENEMY_WITH_ANY_CARD"}},
        {"reason 9 of 200011", deal(9, "200011"), hitOf("200011")},
        {"reason 9 of 200021", deal(9, "200021"), hitOf("200021")},
        {"reason 9 of 200038", deal(9, "200038"), hitOf("200038")},
        {"reason 9 of 200051", deal(9, "200051"), hitOf("200051")},
        {"reason 9 of another card", deal(9, "200002"), {}},
        {"reason 4 (red zone)", deal(4, GameplayQuests::MeleeAbility), {}},
        {"reason 8 (modifier)", deal(8, GameplayQuests::MeleeAbility), {}},
        {"a super spell cast",
         onFirst([&super] { Player::My()->AbilitiesBehaviour->OnAbilityUse.Invoke(Player::My()->AsNetId(), super, false); }),
         {"TEAMBATTLE_USE_SUPER_SPELL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        c.raise();
        std::vector<std::string> got;
        for (const Sent& s : sent["u1"]) {
            // Sent by every hit or cast and pinned elsewhere.
            if (s.Key.starts_with("PROVIDE_N_DAMAGE") || s.Key.starts_with("USE_CARD_WITH_") ||
                s.Key == "HIT_ENEMY_WITH_CARD_N_TIMES_10_SECONDS") {
                continue;
            }
            got.push_back(s.Key + (s.Count != 1 ? "*" + std::to_string(s.Count) : "") +
                          (s.Value != -1 ? "=" + std::to_string(s.Value) : ""));
        }
        EXPECT_EQ(got, c.expected);
    }
}

// A quest the match completes shows in the event feed of the battle scene once, however often its completion
// is reported, and only when its progress has reached its objective.
TEST_F(GameplayQuestsSceneTest, AQuestCompletedInTheMatchShowsInTheFeedOnceAndOnlyAtItsObjective) {
    MessagesController* feed = nullptr;
    std::string questName;
    // The trigger system is on the client's application object before its battle scene comes.
    Play("FFA", 9744, nullptr, [] {
        Engine::GameObject& application = Engine::GameObject::Create("Application");
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(application);
        MainMenu::AddQuestTriggerSystem(application);
    });
    On(*first, [&] {
        DataContainers::ProfileData data;
        data.UserId = "u1";
        data.Nickname = "u1";
        auto& quests = data.CurrentDailyQuestList.emplace();
        for (auto [guid, id] :
             {std::pair{"q-done", "quest_use_cheap_cards"}, std::pair{"q-short", "quest_hit_any_card"}}) {
            auto& quest = quests.emplace_back();
            quest.GUID = guid;
            quest.Id = id;
            quest.DifficultyId = "500002";
        }
        Profile::Current()->UpdateFrom(data);
        const auto& models = Profile::Current()->CurrentDailyQuestList().Value();
        ASSERT_EQ(models.size(), 2U);
        ASSERT_GT(models[1]->GetObjective(), 1);
        quests[0].Progress = models[0]->GetObjective();
        quests[1].Progress = models[1]->GetObjective() - 1;
        Profile::Current()->UpdateFrom(data);
        const auto record = RegistryData::GetDataById<DataContainers::DailyQuestServerData>("quest_use_cheap_cards");
        ASSERT_NE(record, nullptr);
        questName = Localization::GetText(record->Name);
        feed = MessagesController::Instance();
    });
    ASSERT_NE(feed, nullptr) << "the client's battle scene has its event feed";
    auto shown = [&] {
        return On(*first, [&] {
            std::vector<std::string> names;
            MessagesContainer* left = feed->_leftMessagesContainer.Get();
            for (const auto& holder : left->_messagesHolders) {
                if (holder->IsActive && holder->MessageType == MessagesContainer::MessageType::QuestComplete) {
                    names.push_back(holder->_questComplete->_nameText->text());
                }
            }
            for (const auto& message : left->Queue()) {
                if (const auto* quest = dynamic_cast<const MessagesContainer::QuestMessage*>(message.get())) {
                    names.push_back(quest->QuestName);
                }
            }
            return names;
        });
    };
    auto complete = [&](const char* guid) {
        On(*first, [guid] { MainMenu::DailyQuestTriggerSystem::Instance()->OnQuestCompleted.Invoke(guid); });
        Step(2);
    };
    complete("q-done");
    EXPECT_EQ(shown(), std::vector<std::string>{questName});
    complete("q-done");
    EXPECT_EQ(shown(), std::vector<std::string>{questName}) << "the same quest again";
    complete("q-short");
    EXPECT_EQ(shown(), std::vector<std::string>{questName}) << "a quest short of its objective";
}

struct ModeCase {
    const char* mode;
    int port;
    bool team;
    std::optional<std::int32_t> matchMode = {};
    bool tracked = true;
    // The mode the second client's match reads as, for a mode no server plays.
    std::optional<std::int32_t> secondReads = {};
};

struct GameplayQuestsModeTest : ::testing::TestWithParam<ModeCase>, GameplayQuestsScene {};

// Every trigger of a Team match carries the team flag, none of a free-for-all or a duel; a training or a
// tutorial match raises none.
TEST_P(GameplayQuestsModeTest, TheTeamFlagFollowsTheMatchModeAndTrainingRaisesNothing) {
    const ModeCase c = GetParam();
    // The first client's match reads as training: its tracker stops before subscribing.
    Play(
        c.mode, c.port, [] { GameSession::Instance()->LocalGameModeType.Set(GameModeType::Training); }, nullptr,
        c.matchMode, [&c] {
            if (c.secondReads) {
                GameSession::Instance()->LocalGameModeType.Set(*c.secondReads);
            }
        });
    if (c.matchMode) {
        ASSERT_EQ(On(*second, [] { return GameSession::Instance()->LocalGameModeType.Get(); }), *c.matchMode);
    }
    for (ScenePeer* client : {first, second}) {
        On(*client,
           [] { Player::My()->AbilitiesBehaviour->OnAbilityUse.Invoke(Player::My()->AsNetId(), "200045", false); });
        On(*client, [] { MyAgent()->OnDied.Invoke(Gameplay::Model::DeathData{}); });
    }
    EXPECT_TRUE(Keys("u1").empty()) << "training";
    if (!c.tracked) {
        EXPECT_TRUE(Keys("u2").empty()) << "mode " << c.matchMode.value_or(*c.secondReads);
        return;
    }
    ASSERT_FALSE(Keys("u2").empty());
    for (const Sent& s : sent["u2"]) {
        EXPECT_EQ(s.Team, c.team) << s.Key;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GameplayQuestsModeTest,
                         ::testing::Values(ModeCase{"FFA", 9735, false}, ModeCase{"TEAM", 9736, true},
                                           ModeCase{"FFA", 9746, false, GameModeType::Duel},
                                           ModeCase{"FFA", 9747, false, GameModeType::DuelPvE},
                                           ModeCase{"FFA", 9748, false, GameModeType::DuelPvEFast},
                                           ModeCase{"FFA", 9749, false, GameModeType::DuelMaster},
                                           ModeCase{"FFA", 9752, false, {}, false, GameModeType::LocalTutorial},
                                           ModeCase{"FFA", 9753, false, GameModeType::RemoteTutorial_Tier3, false}));

struct EndHitsCase {
    int hits;
    int port;
    int seconds;
};

struct GameplayQuestsEndHitsTest : ::testing::TestWithParam<EndHitsCase>, GameplayQuestsScene {};

// The end of the match counts a fifth of the damage zone's hits, rounded down (five hits are in the test above).
TEST_P(GameplayQuestsEndHitsTest, TheDamageZoneHitsAtTheEndCountAFifthRoundedDown) {
    const EndHitsCase c = GetParam();
    Play("FFA", c.port);
    for (int i = 0; i < c.hits; ++i) {
        Deal(2, "zone", 7);
    }
    On(*first, [] { GameSession::Instance()->OnGameFinishedOnClient.Invoke(); });
    ASSERT_NE(Last("u1", "PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS"), nullptr);
    EXPECT_EQ(Last("u1", "PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS")->Count, c.seconds) << c.hits << " hits";
}

INSTANTIATE_TEST_SUITE_P(Hits, GameplayQuestsEndHitsTest,
                         ::testing::Values(EndHitsCase{4, 9742, 0}, EndHitsCase{6, 9743, 1}));

} // namespace
} // namespace VT::QuestTest
