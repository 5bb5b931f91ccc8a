// The avatar's audio in the battle scene as the executables build it: a dedicated server and two human
// clients, each in its own world on the manual clock, over the loopback.
#include "engine/core/Transform.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/audio/PlayerAudio.h"

#include "testing/match/scene/SceneMatch.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/CardServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilityView.h"
#include "match/spells/area/RootsAbility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT::AudioScene {
namespace {

using SceneMatchTest::ScenePeer;

// Follows sounds across a server and two clients: a client or a server-side spell raises one, the
// server relays or refuses it, and each client's recorder shows what was heard there. SetUp has to
// go in order: peers started, an avatar on each client, then the match started. Deal and Modifier
// change the server's state and step frames so that it reaches the clients, while Hit raises an
// event on one client directly. Recorder and fault counts run on through a test, so several tests
// take a count before they act.
constexpr double FrameTime = 0.05;
constexpr const char* RootsCard = "200033";
constexpr const char* RootsImpact = "event:/PLAYER/ability/roots/impact";
constexpr const char* RootsCast = "event:/PLAYER/ability/roots/cast";
constexpr const char* Jingle = "event:/PLAYER/hud/interface_duel_mode_jingle_death";
constexpr const char* FearModifier = "300007";
constexpr const char* StunModifier = "300034";

// Searches the world that is current, so it has to run inside On; the same user id yields a
// different Player object on each peer, and null where the avatar is absent.
Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// A missing avatar or component gives null, and the callers below use the result directly, so they
// rely on SetUp having brought in both users.
PlayerAudio* AudioOf(const std::string& userId) {
    Player* player = AvatarOf(userId);
    return player ? player->GetComponent<PlayerAudio>() : nullptr;
}

struct PlayerAudioSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* first = nullptr;
    ScenePeer* second = nullptr;

    PlayerAudioSceneTest() : SceneMatch(FrameTime) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9650"});
        first = &Client("u1", 9650);
        second = &Client("u2", 9650);
        ASSERT_TRUE(server->Started && first->Started && second->Started);
        for (ScenePeer* client : {first, second}) {
            ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
            // Registration is per world, so it is repeated on each client. With the jingle known
            // there, a later count of 0 speaks for the server's refusal.
            client->World->Run([] {
                // The roots' cast and impact come with the scene's sound data.
                Engine::AudioSystem::RegisterEvent({.path = Jingle, .length = 1.0F});
            });
        }
        // No bots are asked for, so the sounds come from the two clients' avatars. The 5 frames,
        // 0.25 s, let the start reach the clients.
        ASSERT_TRUE(StartWithBots(*server, 0));
        Step(5);
    }
    // Plain auto returns the result as a copy, and a pointer returned this way still belongs to
    // that peer's world. An ASSERT inside the call leaves only the lambda; the test itself goes
    // on.
    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }
    // Faults are counted on the server, on the connection that owns the user's avatar, so one
    // client's refusals do not show in the other's count.
    std::uint32_t Refused(const std::string& userId) {
        return On(*server, [&] {
            return AudioOf(userId)->netIdentity()->clientAuthorityOwner()->Faults(Engine::NetworkFault::Refused);
        });
    }
    // Counts the plays in this peer's own recorder since the scene began, the peer's local plays
    // and relayed ones alike.
    int Heard(ScenePeer& peer, const char* path) {
        return On(peer, [path] { return Engine::AudioSystem::Recorder().Played(path); });
    }
    // The server's deck of the user: its spells are what the server relays the sounds of.
    void Deal(const std::string& userId, const std::vector<std::string>& deck) {
        On(*server, [&] {
            auto* hand = Gameplay::Model::AbilitiesOf(AvatarOf(userId));
            ASSERT_NE(hand, nullptr);
            hand->SetDeck(deck);
        });
        // Gives the deck 0.25 s to reach the clients; the critical-hit test reads card levels from
        // it on a client.
        Step(5);
    }
    // Raises the damage event on the peer's own avatar by hand, so the pain voice is tested
    // without a spell or a hit dealt by the server.
    void Hit(ScenePeer& peer) {
        On(peer, [] {
            Gameplay::Model::AttackData hit;
            hit.DamageDealt = 10;
            hit.TargetId = Player::My()->AsNetId();
            dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get())->OnDamageReceived.Invoke(hit);
        });
    }
    // A pain voice that plays blocks the next one for a while, so the block serves as the sign
    // that the voice was played.
    bool PainBlocked(ScenePeer& peer) {
        return On(peer, [] { return Player::My()->GetComponent<PlayerAudio>()->PainBlocked(); });
    }
    // Works on u1's avatar alone, with u1 as its own source. The 3 frames let the status reach the
    // client before a hit is raised there.
    void Modifier(const char* id, bool add) {
        On(*server, [&] {
            Player* avatar = AvatarOf("u1");
            auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(avatar->ModifiersBehaviour.Get());
            if (add) {
                modifiers->AddModifierOnServer(id, 1, avatar->AsNetId(), "");
            } else {
                modifiers->RemoveModifierOnServer(id);
            }
        });
        Step(3);
    }
};

TEST_F(PlayerAudioSceneTest, TheServerRelaysOnlyTheCastAndImpactSoundsOfTheSendersOwnSpells) {
    // The two decks differ in the last card: u1 has 200026 where u2 has the roots, so the roots'
    // sounds are foreign to u1 and u2's own.
    Deal("u1", {"200002", "200003", "200005", "200007", "200014", "200026"});
    Deal("u2", {"200002", "200003", "200005", "200007", "200014", RootsCard});
    // u1's modified client sends another player's card's sound and a jingle: each refused, nothing relayed.
    const std::uint32_t before = Refused("u1");
    for (const char* path : {RootsImpact, RootsCast, Jingle}) {
        On(*first, [path] { AudioOf("u1")->InvokeAbilitySoundEvent(path); });
    }
    // Ten frames, 0.5 s, leave time for the calls to reach the server and for a relay, had there
    // been one, to reach u2. The three paths must add three separate refusals.
    Step(10);
    EXPECT_EQ(Refused("u1"), before + 3);
    for (const char* path : {RootsImpact, RootsCast, Jingle}) {
        EXPECT_EQ(Heard(*second, path), 0) << path;
    }
    // The card's owner is heard once everywhere: at once on its own client, by the relay on the other (where
    // the modified client has played its own copies).
    const std::uint32_t owner = Refused("u2");
    for (const char* path : {RootsCast, RootsImpact}) {
        // The count is checked before a frame is stepped, so the 1 can only be the sender's
        // immediate local play.
        On(*second, [path] { AudioOf("u2")->InvokeAbilitySoundEvent(path); });
        EXPECT_EQ(Heard(*second, path), 1) << path;
    }
    Step(10);
    EXPECT_EQ(Refused("u2"), owner);
    for (const char* path : {RootsCast, RootsImpact}) {
        EXPECT_EQ(Heard(*first, path), 2) << path;
        EXPECT_EQ(Heard(*second, path), 1) << path << ": the owner ignores the relayed copy";
    }
}

// The crystals' offered super card is cast beside the hand: its sounds are the sender's own too. The pooled
// cards carry no sounds of their own yet, so the offered one is given a cast sound on the server.
TEST_F(PlayerAudioSceneTest, TheOfferedSuperCardsCastIsRelayedToTheOtherClient) {
    const std::string cast = "event:/PLAYER/ability/megaburst/cast";
    // The lambda reports a bool so that the ASSERT stands outside it: a missing offer then ends
    // the whole test, not just the lambda.
    ASSERT_TRUE(On(*server, [&] {
        auto* crystals = AvatarOf("u1")->GetComponent<ObjectiveCrystals>();
        crystals->OnActivateAbility("200046");
        Gameplay::Abilities::AbilityModel* offered = crystals->CurrentAbility();
        if (!offered) {
            return false;
        }
        auto* view = offered->GetComponent<Gameplay::Abilities::AbilityView>();
        if (!view) {
            view = offered->gameObject().AddComponent<Gameplay::Abilities::AbilityView>();
        }
        view->_castSoundEvent = cast;
        return true;
    }));
    Step(5);
    // The path is registered on both clients after the offer is prepared, so that each can play
    // it: u1 at once, u2 when the relay arrives.
    On(*first, [&] { Engine::AudioSystem::RegisterEvent({.path = cast, .length = 1.0F}); });
    On(*second, [&] { Engine::AudioSystem::RegisterEvent({.path = cast, .length = 1.0F}); });
    const std::uint32_t before = Refused("u1");
    On(*first, [&] { AudioOf("u1")->InvokeAbilitySoundEvent(cast); });
    Step(10);
    EXPECT_EQ(Refused("u1"), before);
    EXPECT_EQ(Heard(*second, cast.c_str()), 1) << cast;
}

// A cast of the roots is heard once on each client: the caster's at once, the other's through the server.
TEST_F(PlayerAudioSceneTest, ACastIsHeardOnTheOtherClientThroughTheServer) {
    Deal("u2", {"200002", "200003", "200005", "200007", "200014", RootsCard});
    const std::uint32_t before = Refused("u2");
    On(*server, [] {
        auto* hand = Gameplay::Model::AbilitiesOf(AvatarOf("u2"));
        // The slots are searched because the card's place in the hand is not assumed and a slot
        // may be empty. If no slot held the roots, nothing would be cast and both counts below
        // would fail at 0.
        for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
            Gameplay::Abilities::AbilityModel* spell = hand->AbilityAt(static_cast<int>(slot));
            if (spell && spell->DataId.Get() == RootsCard) {
                // The first argument is the way from caster to target, not normalised: from (1, 0,
                // 0) to (4, 0, 0) it is (3, 0, 0). The second is the target point itself. Cast is
                // a coroutine, so it needs the frames stepped afterwards to run on.
                const Engine::Vector3 at = AvatarOf("u1")->transform().position();
                spell->StartCoroutine(spell->Cast(at - AvatarOf("u2")->transform().position(), at, false));
            }
        }
    });
    Step(10);
    EXPECT_EQ(Refused("u2"), before);
    EXPECT_EQ(Heard(*second, RootsCast), 1) << "the caster's own client";
    EXPECT_EQ(Heard(*first, RootsCast), 1) << "the other client";
}

// The roots' impact is the caster's sound: its client hears it at once, every other client through the server,
// each at the caster.
TEST_F(PlayerAudioSceneTest, TheRootsImpactIsHeardOnceOnEveryClientAtItsCaster) {
    Deal("u2", {"200002", "200003", "200005", "200007", "200014", RootsCard});
    // Where each client heard the impact, and where it shows the caster and the one hit.
    struct Heard {
        int times = 0;
        Engine::Vector3 at;
        Engine::Vector3 caster;
        Engine::Vector3 hit;
    };
    // Inside this test Heard means the local struct, which hides the fixture's method of that
    // name. The impacts are therefore counted from the records themselves, which also yield the
    // position; with several matches, the last one's position is kept.
    const auto heard = [&](ScenePeer& peer) {
        return On(peer, [] {
            // Both positions come from the client that is asked, so its sound is compared with
            // where that client shows the caster. They are read after the steps, so the avatars
            // must have stood still since the impact.
            Heard seen{.caster = AvatarOf("u2")->transform().position(), .hit = AvatarOf("u1")->transform().position()};
            for (const Engine::AudioRecord& record : Engine::AudioSystem::Recorder().records()) {
                if (record.path == RootsImpact && record.kind == Engine::AudioRecord::Kind::OneShot) {
                    ++seen.times;
                    seen.at = record.position;
                }
            }
            return seen;
        });
    };
    On(*server, [] {
        auto* hand = Gameplay::Model::AbilitiesOf(AvatarOf("u2"));
        for (std::size_t slot = 0; slot < hand->Abilities.Count(); ++slot) {
            auto* roots = dynamic_cast<Gameplay::Abilities::RootsAbility*>(hand->AbilityAt(static_cast<int>(slot)));
            if (roots) {
                // Attacks the target directly on the server, so the impact is tested without a
                // cast or the aiming that goes with it.
                roots->AttackTarget(*dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u1")->DamageAgent.Get()));
            }
        }
    });
    Step(10);
    for (ScenePeer* client : {first, second}) {
        const Heard seen = heard(*client);
        SCOPED_TRACE(client->Name);
        // With more than 1.0 between the avatars, a sound placed at the one hit would miss the
        // 0.01 tolerance below by far, so the check truly tells caster and target apart.
        ASSERT_GT((seen.caster - seen.hit).magnitude(), 1.0F) << "the avatars stand apart";
        EXPECT_EQ(seen.times, 1);
        EXPECT_LT((seen.at - seen.caster).magnitude(), 0.01F);
    }
}

TEST_F(PlayerAudioSceneTest, FearAndCastDisablingStatusesMuteThePainVoiceWhileTheyLast) {
    for (const char* modifier : {FearModifier, StunModifier}) {
        Modifier(modifier, true);
        // The hit follows the status, which the client has had 3 frames to receive. If the voice
        // played in spite of it, the block would be set and the next line would fail.
        Hit(*first);
        EXPECT_FALSE(PainBlocked(*first)) << modifier << ": no pain voice, so nothing to block the next";
        Modifier(modifier, false);
        Hit(*first);
        EXPECT_TRUE(PainBlocked(*first)) << modifier << ": the voice again once the status ends";
        // 25 frames, 1.25 s, let the block run out. Without the wait, the block left by this
        // status would make the next one's first check fail for the wrong reason.
        Step(25);
        ASSERT_FALSE(PainBlocked(*first));
    }
}

// The avatar's sounds come with the scene's data: its spawn is heard by its owner alone, its death by all.
TEST_F(PlayerAudioSceneTest, AnAvatarsSpawnAndDeathPlayItsSounds) {
    constexpr const char* Spawn = "event:/PLAYER/avatar/Spawn";
    constexpr const char* DeathEffect = "event:/PLAYER/avatar/DeathEffect";
    // The avatars may already have sounded their spawn while the match was starting, so the counts
    // are taken first and compared by difference.
    const int spawned[] = {Heard(*first, Spawn), Heard(*second, Spawn)};
    for (ScenePeer* client : {first, second}) {
        // The same avatar appears on both clients: on the first it is the local player's, on the
        // second another player's.
        On(*client, [] { AvatarOf("u1")->Appear(); });
    }
    EXPECT_EQ(Heard(*first, Spawn), spawned[0] + 1);
    EXPECT_EQ(Heard(*second, Spawn), spawned[1]) << "another player's spawn is not heard";
    for (ScenePeer* client : {first, second}) {
        On(*client, [] {
            Player* avatar = AvatarOf("u1");
            // The death is raised on each client by hand, so both sounds are local plays and the
            // server has no part in them.
            dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get())
                ->OnDied.Invoke(Gameplay::Model::DeathData{.TargetId = avatar->AsNetId()});
        });
    }
    // 110 frames are 5.5 s; an effect that played twice within that time would show as a count
    // above 1.
    Step(110);
    EXPECT_EQ(Heard(*first, DeathEffect), 1);
    EXPECT_EQ(Heard(*second, DeathEffect), 1);
}

using MatchSoundsSceneTest = PlayerAudioSceneTest;

// The lobby's close plays the match sounds' battle-begin sound, once on every client, through their start.
TEST_F(MatchSoundsSceneTest, TheBattleBeginsWithItsSoundWhenTheLobbyCloses) {
    constexpr const char* BattleBegin = "event:/PLAYER/hud/battle_begin";
    ASSERT_TRUE(StepUntil([&] { return Heard(*first, BattleBegin) > 0 && Heard(*second, BattleBegin) > 0; }, 1200));
    // Another 40 frames, 2 s, pass after both clients have heard the sound, so that a second play
    // would be caught by the exact counts.
    Step(40);
    EXPECT_EQ(Heard(*first, BattleBegin), 1);
    EXPECT_EQ(Heard(*second, BattleBegin), 1);
    // A direct call on the first client raises its own count from 1 to 2, which ties the sound to
    // PlayStart.
    On(*first, [] { GameplaySounds::Instance()->PlayStart(); });
    EXPECT_EQ(Heard(*first, BattleBegin), 2);
}

TEST_F(MatchSoundsSceneTest, AHitIsCriticalOnlyAboveTheTableValueAtTheAttackersLevel) {
    // The deck holds 200016 and 200013, the two cards whose damage tables are read below.
    Deal("u2", {"200013", "200016", "200002", "200003", "200005", "200007"});
    // Everything is judged on u1's client while u2 is the attacker, so the attacker's deck and
    // level have to be known on a client that does not own them.
    On(*first, [] {
        Player* attacker = AvatarOf("u2");
        const auto* deck = attacker->GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
        // Takes the card's list of damage amounts and picks the entry for the level at which the
        // attacker holds the card, so the expected limit follows the game's data and is not a
        // fixed number.
        const auto cardTable = [&](const char* card) {
            const auto record = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(card);
            const auto* damage = record->GetDataModule<DataContainers::DamageDataModule>();
            return ListExtensions::TryGetElementById(damage->DamageAmountList(), deck->CardLevelById(card));
        };
        // Spells are named by their cast name and the melee by 200045. The melee's limit goes by
        // the player's level, the cards' limits by the card's level.
        const std::vector<std::pair<std::string, std::int32_t>> abilities = {
            {"CAST_NAME_METEOR", cardTable("200016")},
            {"CAST_NAME_ARCANEMISSILES", cardTable("200013")},
            {"200045", ListExtensions::TryGetElementById(*RecordsRegistryData::PlayerServerData()->MeleeDamageAmount,
                                                         attacker->Level())},
        };
        const GameplaySounds* sounds = GameplaySounds::Instance();
        ASSERT_NE(sounds, nullptr);
        for (const auto& [ability, table] : abilities) {
            // A value above 1 keeps table - 1 at 1 or more, so the lowest case is still a hit that
            // deals damage.
            ASSERT_GT(table, 1) << ability;
            // The comparison is strict: with a table value of 50, hits of 49 and 50 are ordinary
            // and 51 is critical.
            EXPECT_FALSE(sounds->IsCrit(attacker->AsNetId(), table - 1, DamageReason::Weapon, ability)) << ability;
            EXPECT_FALSE(sounds->IsCrit(attacker->AsNetId(), table, DamageReason::Weapon, ability)) << ability;
            EXPECT_TRUE(sounds->IsCrit(attacker->AsNetId(), table + 1, DamageReason::Weapon, ability)) << ability;
        }
        // Sounds made while the melee has no damage table: no melee hit is critical.
        const auto player = RecordsRegistryData::PlayerServerData();
        const auto melee = player->MeleeDamageAmount;
        // The table is taken away only while the component is made and put back right after, so
        // that the change does not outlast this step. The checks run with the table restored, so
        // they hold only if the component took its melee values when it was made.
        player->MeleeDamageAmount.reset();
        Engine::GameObject& bare = Engine::GameObject::Create("BareSounds");
        const GameplaySounds* untabled = bare.AddComponent<GameplaySounds>();
        player->MeleeDamageAmount = melee;
        // One low and one very high damage show that a missing table means no critical hit, not a
        // limit of 0 that any hit would pass.
        for (const std::int32_t damage : {1, 5000}) {
            EXPECT_FALSE(untabled->IsCrit(attacker->AsNetId(), damage, DamageReason::Weapon, "200045")) << damage;
        }
    });
}

} // namespace
} // namespace VT::AudioScene
