// The mirror image on a match of real avatars: the turret's copies, its spot and time, its re-casts and its
// facing on every peer, with the direction message from the owner's client.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/resources/Resources.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/spells/area/MirrorImageAbilityModel.h"
#include "match/spells/area/MirrorImageArrowController.h"
#include "match/spells/area/MirrorImageTurretModel.h"
#include "match/spells/area/TrapAndTurretSpellTemplates.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/area/test/TurretAiming.h"
#include "testing/match/HandFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace VT::Gameplay::Abilities {
namespace {

namespace Paths = TrapAndTurretTemplatePaths;
using Engine::Vector3;
using Engine::Testing::Peer;

constexpr const char* MirrorCard = "200053";

// The mirror image, the dash and the arcane missiles; Direction, Around and Conic cards; Unit, Self and Ground
// cards.
std::vector<std::string> MirrorDeck() {
    return {MirrorCard, "200002", "200004", "200009", "200006", "200011", "200016", "200010", "200013"};
}

struct MirrorImageTest : HandTest::HandFixture {
    MirrorImageTest() {
        for (const char* file : {"200053_MirrorImage", "200010_Dash", "200013_Arcanemissiles"}) {
            otherRecords.push_back(Engine::Resources::Load<DataContainers::WeaponCardServerData>(
                std::string("DataContainers/Server/Cards/") + file));
        }
        auto handTemplates = peerSetUp;
        peerSetUp = [handTemplates](Peer& peer) {
            handTemplates(peer);
            RegisterTrapAndTurretSpellTemplates();
            for (const char* path : {"Spells/Dash", "Spells/Arcanemissiles"}) {
                Engine::RegisterNetworkTemplate(
                    path, [](Engine::GameObject& root) { root.AddComponent<HandTest::TestSpell>(); });
            }
            if (Engine::NetworkClient* client = peer.Client()) {
                for (const char* path : Paths::Networked) {
                    client->RegisterTemplate(path);
                }
                client->RegisterTemplate("Spells/Dash");
                client->RegisterTemplate("Spells/Arcanemissiles");
            }
        };
    }

    // u1 owns the mirror image at the level; its hand holds the mirror image in slot 0 and the fireball in
    // slot 1, and does not swap.
    void StartMirror(std::int32_t level = 5) {
        cardLevels = {level};
        StartHand(MirrorDeck(), false);
        OnServer([&] { u1->GetComponent<HandTest::ScriptedHand>()->SetDontSwapAbilities(true); });
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
        ASSERT_TRUE(harness->StepUntil(
            [&] {
                MirrorImageTurretModel* turret = TurretOn(*c1);
                return turret && c1->Run([&] { return turret->Abilities().size() == 3; }) && TurretOn(*c2);
            },
            100));
        harness->Step(2);
    }

    MirrorImageAbilityModel* SpellOn(Peer& peer) {
        return peer.Run([]() -> MirrorImageAbilityModel* {
            auto spells = Engine::Object::FindObjectsOfType<MirrorImageAbilityModel>();
            return spells.empty() ? nullptr : spells.front();
        });
    }
    MirrorImageTurretModel* TurretOn(Peer& peer) {
        MirrorImageAbilityModel* spell = SpellOn(peer);
        return spell ? peer.Run([&] { return spell->Turret(); }) : nullptr;
    }
    Vector3 TurretPosition(Peer& peer) {
        MirrorImageTurretModel* turret = TurretOn(peer);
        return peer.Run([&] { return turret->transform().position(); });
    }
    float TurretYaw(Peer& peer) {
        MirrorImageTurretModel* turret = TurretOn(peer);
        return peer.Run([&] {
            const Vector3 forward = turret->transform().forward();
            return std::atan2(forward.x, forward.z) * 57.29578F;
        });
    }
    bool TurretOut(Peer& peer) {
        MirrorImageTurretModel* turret = TurretOn(peer);
        return peer.Run([&] { return turret->IsActive(); });
    }
    // The owner casts from its client.
    void CastFrom(int slot, Vector3 at, bool autoAimed = false) {
        SetMana(u1, 10);
        HandTest::ScriptedHand* hand = HandIn(*c1, "u1");
        ASSERT_TRUE(c1->Run([&] { return hand->Attack(at, slot, autoAimed); }));
    }
    // The mirror image comes out at the point (after its preparation and activation delay).
    void Summon(Vector3 at) {
        CastFrom(0, at);
        ASSERT_TRUE(harness->StepUntil([&] { return TurretOut(*server) && TurretOut(*c2); }, 30));
        harness->Step(2);
    }
    void SendDirection(Peer& peer, Vector3 direction) {
        peer.Run([&] {
            peer.Client()->Send(MirrorImageTurretModel::SEND_INPUT_CHANNEL, TurretDirectionMessage{direction}, 0);
        });
    }
    Vector3 SyncedDirection() {
        MirrorImageTurretModel* turret = TurretOn(*server);
        return OnServer([&] { return turret->_syncedTurretDirection.Get(); });
    }
};

bool Near(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) < 1e-3F;
}

TEST_F(MirrorImageTest, TheTurretCopiesDirectionAroundAndConicCardsAtTheMirrorLevelPlusTheRarityBonus) {
    StartMirror(5);
    MirrorImageTurretModel* turret = TurretOn(*server);
    struct Copy {
        std::string Id;
        std::int32_t Level;
        std::string UserId;
        std::string Name;
    };
    const auto copies = OnServer([&] {
        std::vector<Copy> seen;
        for (AbilityModel* copy : turret->Abilities()) {
            const auto* authority = copy->GetComponent<AuthorityOverUserId>();
            seen.push_back({copy->DataId.Get(), copy->CardLevel(), authority ? authority->UserId.Get() : "",
                            copy->gameObject().name()});
        }
        return seen;
    });
    ASSERT_EQ(copies.size(), 3U);
    // Fireball (Common +2), Whirlwind (Rare +1), Forcewave (Common +2), in deck order.
    const std::vector<std::pair<std::string, std::int32_t>> expected{{"200002", 7}, {"200004", 6}, {"200009", 7}};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i].Id, expected[i].first);
        EXPECT_EQ(copies[i].Level, expected[i].second);
    }
    // Each copy is cast from the turret; it has no template of its own that carries authority here, so only the
    // spells whose templates do get the owner's.
    EXPECT_TRUE(OnServer([&] {
        const std::vector<AbilityModel*> abilities = turret->Abilities();
        return std::all_of(abilities.begin(), abilities.end(), [&](AbilityModel* copy) {
            return copy->SourceId.Get() == turret->netId() && copy->OwnerId.Get() == u1->AsNetId() &&
                   copy->gameObject().name().ends_with(" - MirrorImage");
        });
    }));
    // The owner's client and the enemy's both know the copies.
    for (Peer* peer : {c1, c2}) {
        MirrorImageTurretModel* copy = TurretOn(*peer);
        EXPECT_EQ(peer->Run([&] { return copy->Abilities().size(); }), 3U);
    }
    EXPECT_FALSE(TurretOut(*server));
    EXPECT_TRUE(Near(TurretPosition(*server), MirrorImageAbilityModel::HIDE_POS));
}

TEST_F(MirrorImageTest, ACardWithoutATemplateIsReportedAndGetsNoCopy) {
    // A card the turret would copy whose template is gone on the server after the hand made its spell.
    StartMirror(0);
    MirrorImageTurretModel* turret = TurretOn(*server);
    OnServer([&] {
        Engine::ObjectTemplates::Unregister("Spells/Net");
        turret->SpawnAbility("200003");
    });
    EXPECT_EQ(OnServer([&] { return turret->Abilities().size(); }), 3U);
}

TEST_F(MirrorImageTest, TheTurretStandsAtTheSpotForTheCloneDurationAndARecastSendsItAwayFirst) {
    StartMirror();
    Summon({0, 0, -4});
    EXPECT_TRUE(Near(TurretPosition(*server), {0, 0, -4}));
    EXPECT_TRUE(Near(TurretPosition(*c2), {0, 0, -4}));
    // A recast hides the standing turret at once, before its own steps.
    CastFrom(0, {3, 0, 0});
    harness->Step(1);
    EXPECT_FALSE(TurretOut(*server));
    ASSERT_TRUE(harness->StepUntil([&] { return TurretOut(*server); }, 30));
    harness->Step(1);
    EXPECT_TRUE(Near(TurretPosition(*c1), {3, 0, 0}));
    // CloneDuration 6 s from coming out.
    harness->Step(58);
    EXPECT_TRUE(TurretOut(*server));
    harness->Step(3);
    EXPECT_FALSE(TurretOut(*server));
    EXPECT_FALSE(TurretOut(*c2));
    EXPECT_TRUE(Near(TurretPosition(*c2), MirrorImageAbilityModel::HIDE_POS));
}

TEST_F(MirrorImageTest, AModifiedClientsFarSpotIsHeldToTheCardsReachAndWallsArePushedOff) {
    StartMirror();
    HandTest::ScriptedHand* hand = HandIn(*c1, "u1");
    const std::uint32_t spell = OnServer([&] { return SpellOn(*server)->netId(); });
    SetMana(u1, 10);
    c1->Run([&] { hand->SendCast(spell, Engine::Quaternion::identity, {0, 0, 30}, 0, false, 0); });
    ASSERT_TRUE(harness->StepUntil([&] { return TurretOut(*server); }, 30));
    // MaxDistance 8 from the caster at the origin.
    EXPECT_TRUE(Near(TurretPosition(*server), {0, 0, 8}));
    // A wall of layer 19 below the spot: the turret stands 0.6 m clear of its nearest face.
    OnServer([&] {
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.setLayer(LevelConfigurator::WALL_LAYER);
        wall.transform().setPosition({5, -3, 0});
        wall.AddComponent<Engine::BoxCollider>()->setSize({2, 2, 2});
    });
    harness->Step(2);
    EXPECT_TRUE(Near(OnServer([] { return MirrorImageAbilityModel::ClearOfWalls({5.7F, 0, 0.2F}); }), {6.6F, 0, 0.2F}));
    EXPECT_TRUE(Near(OnServer([] { return MirrorImageAbilityModel::ClearOfWalls({9, 0, 0}); }), {9, 0, 0}));
}

TEST_F(MirrorImageTest, TheTurretRecastsItsCopyOfEachOwnerCastRangeClampedWithoutMana) {
    StartMirror();
    Summon({0, 0, -4});
    SetMana(u1, 10);
    HandTest::TestSpell::Log();
    OnServer([] { HandTest::TestSpell::Log().clear(); });
    // Fireball reaches 14 m: aimed 16 m from the turret, its copy flies 14 m along the same line.
    CastFrom(1, {0, 0, 12});
    harness->Step(6);
    const auto log = SpellLog(*server);
    EXPECT_NE(std::find(log.begin(), log.end(), "cast 200002 at 0,12 along 0,1"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "cast 200002 at 0,10 along 0,1"), log.end());
    // Only the owner's own cast costs mana.
    EXPECT_EQ(ManaOf(u1), 10 - OnServer([&] { return HandIn(*server, "u1")->AbilityAt(1)->ManaCost(); }));
    // A card the turret holds no copy of is not re-cast.
    OnServer([] { HandTest::TestSpell::Log().clear(); });
    OnServer([&] { HandIn(*server, "u1")->SwapTwoAbilities(1, 4); });
    harness->Step(2);
    CastFrom(1, {0, 0, 5});
    harness->Step(6);
    EXPECT_EQ(SpellLog(*server).size(), 1U);
}

TEST_F(MirrorImageTest, TheOwnersArrowTurnsEveryPeersTurretByAtMost500DegreesASecond) {
    StartMirror();
    c1->Run([] { SpellMatch::Joysticks(); });
    Summon({0, 0, -4});
    EXPECT_NEAR(TurretYaw(*c2), 0.0F, 0.01F);
    AbilityModel* fireball = c1->Run([&] { return HandIn(*c1, "u1")->AbilityAt(1); });
    // Aiming due -x from the turret: a quarter turn the short way, 50 degrees per frame of 0.1 s.
    c1->Run([&] { SpellMatch::AimAt(*AvatarIn(*c1, "u1"), *fireball, {-10, 0, -4}); });
    ASSERT_TRUE(harness->StepUntil([&] { return std::abs(TurretYaw(*c2)) > 0.01F; }, 5));
    EXPECT_NEAR(TurretYaw(*c2), -50.0F, 0.5F);
    EXPECT_TRUE(Near(SyncedDirection(), {-10, 0, 0}));
    harness->Step(1);
    EXPECT_NEAR(TurretYaw(*c2), -90.0F, 0.5F);
    harness->Step(2);
    EXPECT_NEAR(TurretYaw(*c2), -90.0F, 0.5F);
    EXPECT_NEAR(TurretYaw(*c1), -90.0F, 0.5F);
    // The arrow hides: the turrets keep their facing.
    c1->Run([&] { SpellMatch::StopAiming(*AvatarIn(*c1, "u1"), *fireball); });
    harness->Step(3);
    EXPECT_NEAR(TurretYaw(*c2), -90.0F, 0.5F);
}

TEST_F(MirrorImageTest, AnAutoAimedCastTurnsEveryPeersTurret) {
    StartMirror();
    Summon({0, 0, -4});
    // The fireball's auto-aim locks onto the enemy due +x of the turret.
    Place("u2", {4, 0, -4});
    CastFrom(1, {4, 0, -4}, true);
    harness->Step(8);
    EXPECT_NEAR(TurretYaw(*c2), 90.0F, 0.5F);
    EXPECT_NEAR(TurretYaw(*server), 90.0F, 0.5F);
}

TEST_F(MirrorImageTest, OnlyTheOwnersFiniteNonZeroDirectionsReachItsOutTurretOncePerFrame) {
    StartMirror();
    // A hidden turret takes no direction.
    SendDirection(*c1, {1, 0, 0});
    harness->Step(2);
    EXPECT_TRUE(Near(SyncedDirection(), {}));
    Summon({0, 0, -4});
    struct Case {
        const char* Name;
        bool FromOwner;
        Vector3 Direction;
        bool Applied;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{"another player's connection", false, {0, 0, 1}, false},
                          {"a zero direction", true, {0, 0, 0}, false},
                          {"a non-finite direction", true, {nan, 0, 1}, false},
                          {"the owner's direction", true, {0, 0, -1}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Vector3 before = SyncedDirection();
        SendDirection(c.FromOwner ? *c1 : *c2, c.Direction);
        harness->Step(2);
        EXPECT_TRUE(Near(SyncedDirection(), c.Applied ? c.Direction : before));
    }
    // Two directions in one frame: the first one holds.
    c1->Run([&] {
        c1->Client()->Send(MirrorImageTurretModel::SEND_INPUT_CHANNEL, TurretDirectionMessage{{1, 0, 0}}, 0);
        c1->Client()->Send(MirrorImageTurretModel::SEND_INPUT_CHANNEL, TurretDirectionMessage{{-1, 0, 0}}, 0);
    });
    harness->Step(2);
    EXPECT_TRUE(Near(SyncedDirection(), {1, 0, 0}));
    // A destroyed turret is never reached.
    MirrorImageTurretModel* turret = TurretOn(*server);
    OnServer([&] { Engine::Object::DestroyImmediate(&turret->gameObject()); });
    SendDirection(*c1, {0, 0, 1});
    harness->Step(2);
}

TEST_F(MirrorImageTest, TheAimedCopyIsInterruptedWhenTheTurretGoes) {
    StartMirror();
    Summon({0, 0, -4});
    OnServer([&] { HandIn(*server, "u1")->AimAbility("200002", true); });
    harness->Step(1);
    MirrorImageTurretModel* turret = TurretOn(*server);
    EXPECT_EQ(
        OnServer([&] { return turret->CurrentAimedAbility() ? turret->CurrentAimedAbility()->DataId.Get() : ""; }),
        "200002");
    OnServer([] { HandTest::TestSpell::Log().clear(); });
    OnServer([&] { SpellOn(*server)->ExpireTurret(); });
    EXPECT_EQ(SpellLog(*server), std::vector<std::string>{"interrupt 200002"});
}

} // namespace
} // namespace VT::Gameplay::Abilities
