/*
 * Covers what the base spell model does whatever its card: initialising once the card is known,
 * working out level, damage and mana cost, raising cast events across the network, following its
 * source's aiming and pushing targets. Spells are RecordingSpell objects spawned on the server for
 * a user; Ready steps the match until a peer's copy has initialised, and tests then compare its
 * Seen list. A test has to wait for Ready on a client before counting on events there. PushTest
 * adds a force controller to the avatars for the case that needs one.
 */
#include "SpellTestSupport.h"

#include "data/records/WeaponCardTestFactory.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkServer.h"
#include "match/arena/PlayerForceController.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/spells/AbilitySelector.h"

#include <gtest/gtest.h>

namespace VT::SpellTest {
namespace {

using DataContainers::WeaponCardServerData;
using DataContainers::WeaponCardTestFactory;
using Threshold = Ab::NetworkedEvent::Threshold;

// A built-in fireball (cost 3, ten damage levels, 0.25 s of preparation, aimed at enemies), and a test
// card with four damage levels leveled by the owner's profile level.
struct AbilityModelTest : SpellFixture {
    AbilityModelTest() {
        // Its four damages are fewer than the levels tried: level 6 reads beyond them and gets the
        // last, 40.
        auto shortList = WeaponCardTestFactory::CreateTestCardData(
            {{"_manaCost", std::int32_t{1}},
             {"_levelingType", WeaponCardServerData::LevelMode::PROFILE_LEVEL},
             {"_optionalModules", DataContainers::OptionalCardDataType::Damage},
             {"_damageModule", WeaponCardTestFactory::CreateDamageModule({10, 20, 30, 40}, {})}});
        shortList->Id = "short";
        // Has no damage module, which is the case where Damage must give 0.
        auto bare = WeaponCardTestFactory::CreateTestCardData({{"_manaCost", std::int32_t{2}}});
        bare->Id = "bare";
        auto league =
            WeaponCardTestFactory::CreateTestCardData({{"_levelingType", WeaponCardServerData::LevelMode::LEAGUE}});
        league->Id = "league";
        otherRecords = {BuiltInCard("200002_Fireball"), shortList, bare, league};
    }
    RecordingSpell* Ready(Peer& peer, std::uint32_t netId) {
        // The copy may not have been spawned on the peer yet, hence the null test. Waiting steps
        // the whole match, so the other peers advance too.
        harness->StepUntil([&] {
            RecordingSpell* spell = SpellOn(peer, netId);
            return spell && spell->IsInitialized();
        });
        return SpellOn(peer, netId);
    }
};

TEST_F(AbilityModelTest, ACardThatArrivesAfterItsOwnerAndSourceInitialisesTheSpellOnceItDoes) {
    StartCombat();
    Peer& a = Client("u1");
    const std::uint32_t id = OnServer([&] { return SpawnSpell("u1", "", SpellTemplate, false)->netId(); });
    // Time enough for the spell to reach the client; without its card neither copy may initialise.
    harness->Step(5);
    for (Peer* peer : {server, &a}) {
        RecordingSpell* spell = SpellOn(*peer, id);
        ASSERT_NE(spell, nullptr) << peer->Name();
        EXPECT_FALSE(spell->IsInitialized()) << peer->Name();
        EXPECT_EQ(spell->Initialized, 0) << peer->Name();
    }
    // Written on the server only; the client's copy has to initialise from the replicated value. A
    // count of exactly 1 on both shows that a late card neither skips nor repeats initialisation.
    OnServer([&] { SpellOn(*server, id)->DataId = "200002"; });
    harness->Step(5);
    for (Peer* peer : {server, &a}) {
        RecordingSpell* spell = SpellOn(*peer, id);
        EXPECT_EQ(spell->Initialized, 1) << peer->Name();
        ASSERT_TRUE(peer->Run([&] { return spell->Data() != nullptr; })) << peer->Name();
        // Both sides are looked up in the same peer's world, since each peer has its own Player
        // object for the user.
        EXPECT_EQ(peer->Run([&] { return spell->Owner(); }),
                  peer->Run([&] { return Player::GetPlayerByNetID(IdOf("u1")); }));
        EXPECT_EQ(spell->BattleIconId(), "200002");
        EXPECT_NE(peer->Run([&] { return spell->AbilitySource(); }), nullptr);
    }
}

TEST_F(AbilityModelTest, CostDamageAndLevelFollowTheCardAndTheOwner) {
    StartCombat();
    Client("u1");
    Player* owner = ServerPlayer("u1");
    auto* fireball = Ready(*server, SpawnSpell("u1", "200002")->netId());
    auto* shortList = Ready(*server, SpawnSpell("u1", "short")->netId());
    auto* bare = Ready(*server, SpawnSpell("u1", "bare")->netId());
    auto* unknown = Ready(*server, SpawnSpell("u1", "no such card")->netId());
    auto* league = Ready(*server, SpawnSpell("u1", "league")->netId());

    OnServer([&] {
        auto* deck = owner->GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
        // Ids and levels are parallel lists: 200002 is second, so its level is the second entry,
        // 3.
        deck->CardsIds.Add("200005");
        deck->CardsIds.Add("200002");
        deck->CardsLevels.Add(1);
        deck->CardsLevels.Add(3);
        owner->Level(6);
        auto* mana = static_cast<MatchTest::TestMana*>(owner->ManaBehaviour.Get());

        EXPECT_EQ(fireball->CardLevel(), 3) << "the deck's level of the card";
        EXPECT_EQ(fireball->Damage(), 245);
        EXPECT_EQ(fireball->ManaCost(), 3);
        EXPECT_EQ(shortList->CardLevel(), 6) << "the owner's profile level";
        EXPECT_EQ(shortList->Damage(), 40) << "past the list: its last entry";
        EXPECT_EQ(bare->Damage(), 0) << "no damage module";
        EXPECT_EQ(league->CardLevel(), 1) << "the trophy road's first stage holds the match's low average rating";
        EXPECT_EQ(unknown->Data(), nullptr);
        EXPECT_EQ(unknown->Damage(), 0);
        EXPECT_EQ(unknown->MaxDistance(), 0);

        struct Cost {
            Ab::AbilityModel* spell;
            std::int32_t modifier;
            std::int32_t expected;
        };
        // The cost is the card's plus the modifier, but not below 0: 3 - 5 gives 0, 3 - 1 gives 2,
        // 3 + 2 gives 5. Without a card the base is 0, so a modifier of 2 costs 2.
        for (const Cost& cost : {Cost{fireball, -5, 0}, Cost{fireball, -1, 2}, Cost{fireball, 2, 5},
                                 Cost{unknown, 2, 2}, Cost{unknown, -2, 0}}) {
            mana->ManaCostModifier = cost.modifier;
            EXPECT_EQ(cost.spell->ManaCost(), cost.expected) << cost.spell->DataId.Get() << " " << cost.modifier;
        }

        // The level is cached until asked again; an override wins over the cache.
        owner->Level(2);
        EXPECT_EQ(shortList->CardLevel(), 6);
        shortList->UpdateCardLevel();
        EXPECT_EQ(shortList->CardLevel(), 2);
        // Level 0 is a real override, not a sign of none, and still reads the first damage, 10.
        shortList->OverrideCardLevel = 0;
        EXPECT_EQ(shortList->CardLevel(), 0);
        EXPECT_EQ(shortList->Damage(), 10);

        std::vector<std::string> icons;
        fireball->OnBattleIconIdChanged.Subscribe([&](std::string icon) { icons.push_back(icon); });
        // The icon already is 200002, so this call and the second "boosted" raise nothing; one
        // change out of three calls is reported.
        fireball->BattleIconId("200002");
        fireball->BattleIconId("boosted");
        fireball->BattleIconId("boosted");
        EXPECT_EQ(icons, std::vector<std::string>{"boosted"});
    });
}

TEST_F(AbilityModelTest, TheBaseCastReportsItsStepsToEveryClientAndWaitsThePreparation) {
    StartCombat();
    Peer& a = Client("u1");
    Peer& b = Client("u2");
    const std::uint32_t owner = IdOf("u1");
    const std::uint32_t id = SpawnSpell("u1", "200002")->netId();
    RecordingSpell* spell = Ready(*server, id);
    Ready(a, id);
    Ready(b, id);
    OnServer([&] {
        ServerPlayer("u1")->transform().setPosition({1, 0, 2});
        // StartCoroutine runs the cast up to its first wait, so the first two entries exist before
        // any frame is stepped. The reported start is the owner's position, 1,0,2, and the end is
        // the second argument.
        spell->StartCoroutine(spell->Cast({0, 0, 1}, {1, 0, 7}, false));
    });
    const std::string before = "before 1,0,2 to 1,0,7";
    const std::vector<std::string> started = {before, "recolor " + std::to_string(owner)};
    EXPECT_EQ(spell->Seen, started);
    EXPECT_EQ(spell->Tries, 1);
    EXPECT_EQ(
        OnServer([&] { return ServerPlayer("u1")->GetComponent<Gameplay::Model::AbilitySelector>()->ScanFilter; }),
        WeaponCardServerData::TargetType::Enemy);
    // One frame carries the server's steps to the clients, which is why they are compared after it
    // and the server before.
    harness->Step(1);
    EXPECT_EQ(SpellOn(a, id)->Seen, started);
    EXPECT_EQ(SpellOn(b, id)->Seen, started);

    harness->Step(1);
    EXPECT_EQ(spell->Seen.size(), 2U) << "still preparing";
    // Makes four frames since the start: after two the cast was still within its 0.25 s of
    // preparation, after four it is past it.
    harness->Step(2);
    std::vector<std::string> all = started;
    all.push_back("after");
    EXPECT_EQ(spell->Seen, all);
    harness->Step(1);
    for (Peer* peer : {&a, &b}) {
        EXPECT_EQ(SpellOn(*peer, id)->Seen, all) << peer->Name();
    }
}

TEST_F(AbilityModelTest, AHostRaisesEachNetworkedEventOnceAndItsRemoteClientOnce) {
    StartCombat(true);
    Peer& a = Client("u1");
    const std::uint32_t id = SpawnSpell("u1", "200002")->netId();
    RecordingSpell* spell = Ready(*server, id);
    Ready(a, id);
    OnServer([&] {
        // A host is server and client in one, so a networked event could be raised twice on the
        // same copy; comparing the exact lists rules that out.
        spell->InvokeOnCast({}, Threshold::NETWORKED);
        spell->InvokeOnImpact({{}, true}, Threshold::NETWORKED);
        spell->InvokeAfterCast(Threshold::LOCAL);
    });
    harness->Step(2);
    EXPECT_EQ(spell->Seen, (std::vector<std::string>{"cast", "heal impact", "after"}));
    EXPECT_EQ(SpellOn(a, id)->Seen, (std::vector<std::string>{"cast", "heal impact"}))
        << "a LOCAL event on the server reaches no client";
}

TEST_F(AbilityModelTest, ANetworkedEventOnAClientIsRefusedWithTheErrorAndALocalOneStaysThere) {
    StartCombat();
    Peer& a = Client("u1");
    Peer& b = Client("u2");
    const std::uint32_t id = SpawnSpell("u1", "200002")->netId();
    RecordingSpell* spell = Ready(*server, id);
    RecordingSpell* onA = Ready(a, id);
    Ready(b, id);
    // Captures from here on, so the counts belong to the four calls below: two networked invokes
    // give two errors, the Push gives the server-only warning, and the local event goes through.
    Engine::LogCapture log;
    a.Run([&] {
        onA->InvokeRecolor(7, Threshold::NETWORKED);
        onA->InvokeBeforeCast({}, Threshold::NETWORKED);
        onA->InvokeAfterCast(Threshold::LOCAL);
        onA->Push(IdOf("u2"), {1, 0, 0});
    });
    harness->Step(2);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>(2, Ab::NetworkedEvent::NetworkedEventError));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Server] function '"));
    EXPECT_EQ(onA->Seen, std::vector<std::string>{"after"});
    EXPECT_TRUE(spell->Seen.empty());
    EXPECT_TRUE(SpellOn(b, id)->Seen.empty());
}

TEST_F(AbilityModelTest, SpellsFollowTheirSourcesAimingOfTheirOwnCardOnly) {
    StartCombat();
    Client("u1");
    RecordingSpell* spell = Ready(*server, SpawnSpell("u1", "200002")->netId());
    OnServer([&] {
        auto* source = ServerPlayer("u1")->GetComponent<TestSource>();
        source->Aiming.Invoke("200002", true);
        // Another card of the same source, so the spell must ignore it, as it does the cancel of
        // "other": five signals, three entries.
        source->Aiming.Invoke("200005", true);
        source->Aiming.Invoke("200002", false);
        source->AimCancel.Invoke("200002");
        source->AimCancel.Invoke("other");
    });
    EXPECT_EQ(spell->Seen, (std::vector<std::string>{"start aim", "end aim", "cancel aim"}));
}

TEST_F(AbilityModelTest, DestroyingTheOwnerOnTheServerTakesItsSpellsOffEveryPeer) {
    StartCombat();
    Peer& a = Client("u1");
    Client("u2");
    const std::uint32_t id = SpawnSpell("u1", "200002")->netId();
    const std::uint32_t other = SpawnSpell("u2", "200002")->netId();
    Ready(*server, id);
    Ready(*server, other);
    Ready(a, id);
    // Only the avatar is destroyed here; the removal of its spell on server and client follows
    // from that. The spell of u2 shows that the owner decides and not the card, as both use
    // 200002.
    OnServer([&] { server->Server()->Destroy(ServerPlayer("u1")->gameObject()); });
    harness->Step(3);
    EXPECT_EQ(SpellOn(*server, id), nullptr);
    EXPECT_EQ(SpellOn(a, id), nullptr);
    EXPECT_NE(SpellOn(*server, other), nullptr);
    EXPECT_NE(SpellOn(a, other), nullptr);
}

// Avatars that can be pushed.
struct PushTest : AbilityModelTest {
    PushTest() {
        // The capture copies the old hook before the assignment, so calling it does not call this
        // one. It is called without a test for empty, so the base fixture must have set one.
        MatchTest::ExtraAvatarParts() = [parts = MatchTest::ExtraAvatarParts()](Engine::GameObject& root) {
            parts(root);
            root.AddComponent<PlayerForceController>();
        };
    }
};

TEST_F(PushTest, ThePushGoesThroughTheTargetsForceControllerWithTheCardsNameAsTheReason) {
    StartCombat();
    Peer& a = Client("u1");
    Client("u2");
    RecordingSpell* spell = Ready(*server, SpawnSpell("u1", "200002")->netId());
    const std::uint32_t target = IdOf("u2");
    std::vector<std::string> pushes;
    // Subscribed on the server and on u1's client, so the push on u2 is also observed on a client
    // that does not own the target.
    for (Peer* peer : {server, &a}) {
        peer->Run([&, name = peer->Name()] {
            Player::GetPlayerByNetID(target)->GetComponent<PlayerForceController>()->OnImpulse.Subscribe(
                [&pushes, name](Engine::Vector3 force, std::string reason) {
                    pushes.push_back(name + " " + std::to_string(static_cast<int>(force.x)) + " " + reason);
                });
        });
    }
    OnServer([&] {
        spell->Push(target, {12, 3, 0});
        // Id 0 names no player, so this call must leave no entry in the list.
        spell->Push(0, {12, 3, 0});
    });
    harness->Step(2);
    EXPECT_EQ(pushes, (std::vector<std::string>{"server 12 CAST_NAME_FIREBALL", "u1 12 CAST_NAME_FIREBALL"}));
}

} // namespace
} // namespace VT::SpellTest
