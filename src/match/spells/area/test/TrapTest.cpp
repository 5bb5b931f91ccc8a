// The trap card on a match of real avatars: the server's traps and what each client shows of them.

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/area/TrapAbility.h"
#include "match/spells/area/TrapAndTurretSpellTemplates.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/area/TrapModel.h"
#include "match/spells/area/TrapView.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"
#include "testing/match/HandFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace VT::Gameplay::Abilities {
namespace {

namespace Paths = TrapAndTurretTemplatePaths;
using Engine::Vector3;
using Engine::Testing::Peer;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

constexpr const char* TrapCard = "200038";
constexpr const char* Trapped = "trapped";
constexpr const char* Astral = "astral";

// The constructor only fills in what a match is built from, and StartTraps builds it. That is why
// a test can reset the harness and call StartTraps again on the same fixture, as the tests that
// loop over cases do. A step of the harness is about a tenth of a second, so step counts in the
// tests stand for times: arming takes 2 s or about 20 steps, and the delay from trigger to burst
// takes about 5.
struct TrapTest : HandTest::HandFixture {
    Peer* c3 = nullptr;
    Player* u3 = nullptr;

    TrapTest() {
        otherRecords.push_back(
            Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/200038_Trap"));
        records.push_back(CombatTest::ModifierRecord(Trapped, DataContainers::StackMode::RESTART, {100},
                                                     {CombatTest::Probe(Trapped)}));
        // A unit carrying this modifier counts as astral for the trap, so tests switch that state
        // on and off by applying and removing it.
        records.push_back(CombatTest::ModifierRecord(Astral, DataContainers::StackMode::RESTART, {100},
                                                     {CombatTest::ProbeOf<Exp::IAstral>(Astral)}));
        // Some tests bring in u3 or u4 beside the two players of the hand fixture.
        modes.MaximumPlayers = 4;
        // The set-up already there is copied and run first, so the hand's own templates stay
        // registered when this one replaces it.
        auto handTemplates = peerSetUp;
        peerSetUp = [handTemplates](Peer& peer) {
            handTemplates(peer);
            RegisterTrapAndTurretSpellTemplates();
            if (Engine::NetworkClient* client = peer.Client()) {
                for (const char* path : Paths::Networked) {
                    client->RegisterTemplate(path);
                }
            }
        };
        // Every avatar has a body a trap's trigger can meet.
        CombatTest::AvatarExtras() = [](Engine::GameObject& root, Player&) {
            root.AddComponent<Engine::SphereCollider>()->setRadius(0.4F);
        };
    }
    // The hook is shared beyond this fixture. Left in place, it would give the avatars of later
    // tests a collider too.
    ~TrapTest() override { CombatTest::AvatarExtras() = nullptr; }

    // u1 (the caster, level `level` of the trap card) and u2 its enemy; with a team-mate, u3 joins u1's team.
    void StartTraps(std::int32_t level = 0, bool teamMate = false) {
        cardLevels = {level};
        StartHand({TrapCard, "200002", "200003", "200004"}, false);
        OnServer([&] {
            // The card's modifier, as the match data would give it.
            Gameplay::Model::DamageServices::Current().FindCard = [](const std::string& id, const std::string&) {
                using Gameplay::Model::DamageCard;
                // Ties the trap card to the test's own modifier, so that Carries(unit, Trapped)
                // tells whether a burst caught the unit.
                return std::optional<DamageCard>(DamageCard{.Id = id, .ModifierId = id == TrapCard ? Trapped : ""});
            };
            // The played card must stay in the hand, because Cast plays the same one several times
            // in a row.
            u1->GetComponent<HandTest::ScriptedHand>()->SetDontSwapAbilities(true);
        });
        if (teamMate) {
            c3 = &Client("u3");
            u3 = ServerPlayer("u3");
            JoinTeamOf("u3", "u1");
            Place("u3", {-6, 0, -6});
        }
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
        // About 8.5 m from the origin, clear of the spots where the tests place traps, so u2 meets
        // a trap only when a test moves it there.
        Place("u2", {6, 0, 6});
        // Cast takes the front of this list without checking for an empty one, so no test may cast
        // before the three traps exist.
        ASSERT_TRUE(harness->StepUntil([&] { return TrapsOn(*server).size() == 3; }, 50));
        harness->Step(3);
    }

    // Searches the world of the given peer and returns the first trap spell there, or null while
    // there is none.
    TrapAbility* SpellOn(Peer& peer) {
        return peer.Run([]() -> TrapAbility* {
            auto spells = Engine::Object::FindObjectsOfType<TrapAbility>();
            return spells.empty() ? nullptr : spells.front();
        });
    }
    // The server's traps in their order of reuse.
    std::vector<TrapModel*> TrapsOn(Peer& peer) {
        TrapAbility* spell = SpellOn(peer);
        // An empty list stands for a missing spell, which lets StartTraps poll this before the
        // spell has appeared.
        return spell ? peer.Run([&] { return spell->Traps(); }) : std::vector<TrapModel*>{};
    }
    // The peer's copy of the server's trap.
    TrapModel* CopyOn(Peer& peer, TrapModel* serverTrap) {
        // Server and client hold different objects for one trap and share only the net id, so that
        // is what the copies are matched by. The result is null when the peer has no copy.
        const std::uint32_t id = OnServer([&] { return serverTrap->netId(); });
        return peer.Run([&]() -> TrapModel* {
            for (TrapModel* trap : Engine::Object::FindObjectsOfType<TrapModel>()) {
                if (trap->netId() == id) {
                    return trap;
                }
            }
            return nullptr;
        });
    }
    // The owner casts the trap card from its client at the point; the trap it placed.
    TrapModel* Cast(Vector3 at) {
        SetMana(u1, 10);
        // The front trap is the one the next cast will use, so it has to be read before the cast.
        // With traps A, B, C in the list, the cast places A and leaves B, C, A; A arriving at the
        // back is the sign that the server has handled it.
        TrapModel* next = TrapsOn(*server).front();
        HandTest::ScriptedHand* hand = HandIn(*c1, "u1");
        EXPECT_TRUE(c1->Run([&] { return hand->Attack(at, 0, false); }));
        EXPECT_TRUE(harness->StepUntil([&] { return TrapsOn(*server).back() == next; }, 20));
        // These two steps already count towards the arming delay and the lifetime, which matters
        // for the step counts in the tests.
        harness->Step(2);
        return next;
    }
    Vector3 PositionOf(Peer& peer, Engine::Component* component) {
        return peer.Run([&] { return component->transform().position(); });
    }
    bool Carries(Player* player, const char* modifier) {
        return OnServer([&] {
            const auto ids = ModifiersOn(*server, player->AsNetId())->ActiveModifierIds();
            return std::find(ids.begin(), ids.end(), modifier) != ids.end();
        });
    }
    TrapView* ViewOn(Peer& peer, TrapModel* serverTrap) {
        TrapModel* copy = CopyOn(peer, serverTrap);
        return copy ? peer.Run([&] { return copy->GetComponent<TrapView>(); }) : nullptr;
    }
    // Reads the alpha of the first ink sprite: 1 when the trap is shown, 0 when it is hidden. The
    // peer must already have a copy of the trap, since the view is used without a null check.
    float InkAlphaOn(Peer& peer, TrapModel* serverTrap) {
        TrapView* view = ViewOn(peer, serverTrap);
        return peer.Run([&] { return view->_inkTapSprites.front()->color().a; });
    }
    View::BaseProjectileTimer* TimerOn(Peer& peer, TrapModel* serverTrap) {
        TrapView* view = ViewOn(peer, serverTrap);
        return peer.Run([&] { return view->_projectileTimer.Get(); });
    }
};

bool Near(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) < 1e-3F;
}

TEST_F(TrapTest, ThreeTrapsAreReusedOldestFirstAtTheAimedPointOneMetreDown) {
    StartTraps();
    // This copy keeps the order from before the casts, so an index goes on naming the same trap
    // while the spell's own list rotates. Four casts on three traps turn 0, 1, 2 into 1, 2, 0.
    const std::vector<TrapModel*> traps = TrapsOn(*server);
    const std::vector<Vector3> spots{{2, 0, 0}, {-2, 0, 0}, {0, 0, -2}, {0, 0, 3}};
    for (const Vector3& spot : spots) {
        Cast(spot);
    }
    // The fourth cast took the oldest trap to its spot; the other two stay where they were placed.
    EXPECT_TRUE(Near(PositionOf(*server, traps[0]), {0, -1, 3}));
    EXPECT_TRUE(Near(PositionOf(*server, traps[1]), {-2, -1, 0}));
    EXPECT_TRUE(Near(PositionOf(*server, traps[2]), {0, -1, -2}));
    EXPECT_EQ(TrapsOn(*server), (std::vector<TrapModel*>{traps[1], traps[2], traps[0]}));
    for (TrapModel* trap : traps) {
        EXPECT_TRUE(OnServer([&] { return trap->IsActivated() && trap->IsActive.Get(); }));
    }
    // Every client sees the three on the ground at their spots.
    for (Peer* peer : {c1, c2}) {
        TrapModel* moved = CopyOn(*peer, traps[0]);
        EXPECT_TRUE(peer->Run([&] { return moved->IsActive.Get(); }));
        // The model lies 1 m down on the server, but the view is drawn at GroundHeight, so the two
        // heights are checked separately.
        EXPECT_TRUE(Near(PositionOf(*peer, ViewOn(*peer, traps[0])), {0, TrapView::GroundHeight, 3}));
    }
}

TEST_F(TrapTest, AModifiedClientsFarPointIsHeldToTheCardsReachFromTheCaster) {
    StartTraps();
    HandTest::ScriptedHand* hand = HandIn(*c1, "u1");
    const std::uint32_t spell = OnServer([&] { return SpellOn(*server)->netId(); });
    SetMana(u1, 10);
    // Sends the cast message directly instead of going through Attack, so the point 40 m away
    // reaches the server as it is and the server has to shorten it.
    c1->Run([&] { hand->SendCast(spell, Engine::Quaternion::identity, {0, 0, 40}, 0, false, 0); });
    harness->Step(4);
    TrapModel* placed = TrapsOn(*server).back();
    ASSERT_TRUE(OnServer([&] { return placed->IsActivated(); }));
    // MaxDistance 9 from the caster at the origin.
    EXPECT_TRUE(Near(PositionOf(*server, placed), {0, -1, 9}));
}

TEST_F(TrapTest, ALifetimeIsTheFirstDurationPlusTheArmingDelayAtEveryLevel) {
    for (std::int32_t level : {0, 4}) {
        SCOPED_TRACE(level);
        // The running match has to end before StartTraps builds the next one with another card
        // level.
        harness.reset();
        StartTraps(level);
        TrapModel* trap = Cast({2, 0, 0});
        // 20 s of duration plus 2 s of arming, the same at level 0 and level 4.
        EXPECT_FLOAT_EQ(OnServer([&] { return trap->FullDuration.Get(); }), 22.0F);
        EXPECT_FLOAT_EQ(CopyOn(*c2, trap)->FullDuration.Get(), 22.0F);
        // With the two steps inside Cast this makes about 214 steps or 21.4 s, just short of the
        // 22 s. The ten steps further down carry it past the end.
        harness->Step(212);
        EXPECT_TRUE(OnServer([&] { return trap->IsActivated(); }));
        harness->Step(10);
        EXPECT_FALSE(OnServer([&] { return trap->IsActivated() || trap->IsActive.Get(); }));
        // The cast had put this trap at the back. Running out moves it to the front, so an expired
        // trap is reused before those still lying in wait.
        EXPECT_EQ(TrapsOn(*server).front(), trap);
    }
}

TEST_F(TrapTest, AnArmedTrapCatchesEveryEnemyInReachHalfASecondAfterTheFirstStepsOn) {
    StartTraps(3, true);
    TrapModel* trap = Cast({3, 0, 0});
    // Before it arms, an enemy walks over it freely.
    Place("u2", {3, 0, 0});
    harness->Step(5);
    EXPECT_FALSE(OnServer([&] { return trap->IsTriggered(); }));
    // u2 has to leave before the arming ends, or it would set the trap off by standing there.
    Place("u2", {8, 0, 8});
    harness->Step(20);
    // Armed: the owner's team-mate crosses it without effect.
    Place("u3", {3, 0, 0});
    harness->Step(5);
    EXPECT_FALSE(OnServer([&] { return trap->IsTriggered(); }));
    Place("u3", {-6, 0, -6});
    // An enemy clear of the trigger but within Radius + 0.5 of the trap (which lies 1 m down) is caught with
    // the one who stepped on.
    Client("u4");
    Player* u4 = ServerPlayer("u4");
    // 1.5 m to the side and 1 m above the trap gives a distance of about 1.8 m, which the burst
    // reaches although the trigger does not.
    Place("u4", {4.5F, 0, 0});
    harness->Step(3);
    Place("u2", {3, 0, 0});
    // Two steps are enough for the trigger but not for the half second that follows, so u2 must
    // not carry the modifier yet.
    harness->Step(2);
    EXPECT_TRUE(OnServer([&] { return trap->IsTriggered(); }));
    EXPECT_FALSE(Carries(u2, Trapped));
    harness->Step(5);
    EXPECT_TRUE(Carries(u2, Trapped));
    EXPECT_TRUE(Carries(u4, Trapped));
    EXPECT_FALSE(Carries(u1, Trapped));
    EXPECT_FALSE(Carries(u3, Trapped));
    // The burst uses the trap up.
    EXPECT_FALSE(OnServer([&] { return trap->IsActivated(); }));
    // At the owner's level of the card, credited to the owner.
    const auto message = OnServer([&] { return CombatTest::LastMessage()[Trapped]; });
    EXPECT_EQ(message.Level, 3);
    // Being caught costs no health here; the burst only hands out the modifier.
    EXPECT_EQ(OnServer([&] { return AgentOf(u2)->RemainHealth.Get(); }), 1000);
}

} // namespace
} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Abilities {
namespace {

TEST_F(TrapTest, AnAstralEnemyIsRememberedAndSetsTheTrapOffWhenItsAstralFormEnds) {
    StartTraps();
    TrapModel* trap = Cast({3, 0, 0});
    harness->Step(21);
    // The astral form comes before the move, so u2 never touches the armed trap as an ordinary
    // enemy.
    Apply(u2, Astral);
    Place("u2", {3, 0, 0});
    harness->Step(3);
    EXPECT_FALSE(OnServer([&] { return trap->IsTriggered(); }));
    EXPECT_EQ(OnServer([&] { return trap->StayInTrapAgents(); }),
              std::vector<Gameplay::Model::DamageAgent*>{AgentOf(u2)});
    OnServer([&] { ModifiersOn(*server, u2->AsNetId())->RemoveModifierOnServer(Astral); });
    // u2 has not moved: one step after its astral form ends, the remembered unit alone is enough
    // to set the trap off.
    harness->Step(1);
    EXPECT_TRUE(OnServer([&] { return trap->IsTriggered(); }));
    harness->Step(6);
    EXPECT_TRUE(Carries(u2, Trapped));
}

TEST_F(TrapTest, AReusedTrapForgetsTheAstralEnemyThatStoodInItsOldSpot) {
    StartTraps();
    TrapModel* trap = Cast({3, 0, 0});
    harness->Step(21);
    Apply(u2, Astral);
    Place("u2", {3, 0, 0});
    harness->Step(3);
    ASSERT_EQ(OnServer([&] { return trap->StayInTrapAgents().size(); }), 1U);
    // Two casts use up the other two traps, so the third cast must take the first one again while
    // u2 still stands at its old spot.
    Cast({-3, 0, 0});
    Cast({0, 0, -3});
    ASSERT_EQ(Cast({-4, 0, 4}), trap);
    EXPECT_TRUE(OnServer([&] { return trap->StayInTrapAgents().empty(); }));
    // Its astral form ends while the trap arms at its new spot: nothing goes off.
    Remove(u2, Astral);
    harness->Step(3);
    EXPECT_FALSE(OnServer([&] { return trap->IsTriggered(); }));
    // Longer than the half second a burst would need, so a late one would show up here.
    harness->Step(10);
    EXPECT_FALSE(Carries(u2, Trapped));
}

TEST_F(TrapTest, ATrapWhoseSpellIsGoneIsRemovedWithoutABurst) {
    StartTraps();
    TrapModel* trap = Cast({3, 0, 0});
    harness->Step(21);
    Place("u2", {3, 0, 0});
    harness->Step(2);
    // The spell has to disappear between trigger and burst, so the test first makes sure that the
    // trap is already set off.
    ASSERT_TRUE(OnServer([&] { return trap->IsTriggered(); }));
    OnServer([&] { server->Server()->Destroy(SpellOn(*server)->gameObject()); });
    harness->Step(8);
    EXPECT_FALSE(Carries(u2, Trapped));
    EXPECT_FALSE(OnServer([&] { return trap->IsActivated() || trap->IsActive.Get(); }));
    EXPECT_FALSE(CopyOn(*c2, trap)->IsActive.Get());
}

TEST_F(TrapTest, EnemiesLoseSightOfThePlacedTrapWhileTheOwnersTeamSeesItsTimer) {
    StartTraps(0, true);
    TrapModel* trap = Cast({3, 0, 0});
    // Past the 2 s of arming, after which the trap is hidden from enemies.
    harness->Step(25);
    EXPECT_FLOAT_EQ(InkAlphaOn(*c2, trap), 0.0F);
    for (Peer* friendly : {c1, c3}) {
        EXPECT_FLOAT_EQ(InkAlphaOn(*friendly, trap), 1.0F);
        View::BaseProjectileTimer* timer = TimerOn(*friendly, trap);
        EXPECT_TRUE(friendly->Run([&] { return timer->IsActive(); }));
        // The timer shown to the team covers the 20 s after arming, not the full 22 s of
        // FullDuration.
        EXPECT_FLOAT_EQ(friendly->Run([&] { return timer->Duration(); }), 20.0F);
    }
    EXPECT_FALSE(c2->Run([&] { return TimerOn(*c2, trap)->IsActive(); }));
    // Set off, it shows to everyone again and its timer closes.
    Place("u2", {3, 0, 0});
    // Four steps are enough to set the trap off and still fall short of the burst, so the change
    // seen here comes from the trigger.
    harness->Step(4);
    EXPECT_FLOAT_EQ(InkAlphaOn(*c2, trap), 1.0F);
    EXPECT_FALSE(c1->Run([&] { return TimerOn(*c1, trap)->IsActive(); }));
}

TEST_F(TrapTest, ACaughtUnitPlaysAPooledDarkTrapOnEveryClient) {
    StartTraps();
    Cast({3, 0, 0});
    harness->Step(21);
    Place("u2", {3, 0, 0});
    harness->Step(7);
    for (Peer* peer : {c1, c2}) {
        Player* caught = AvatarIn(*peer, "u2");
        const auto played = peer->Run([&] {
            std::vector<DarkTrap*> found;
            // Inactive effects are searched too, and the parent test keeps just those attached to
            // the caught unit.
            for (DarkTrap* darkTrap : Engine::Object::FindObjectsOfType<DarkTrap>(true)) {
                if (darkTrap->transform().parent() == &caught->transform()) {
                    found.push_back(darkTrap);
                }
            }
            return found;
        });
        ASSERT_EQ(played.size(), 1U);
        EXPECT_TRUE(Near(peer->Run([&] { return played.front()->transform().localPosition(); }), {0, -1.5F, 0}));
    }
    // Its routine ends and the effect goes back to the client's pool.
    harness->Step(8);
    // The pool is looked up inside c2's world, and the single effect played there must be idle
    // again.
    EXPECT_EQ(c2->Run([] { return TrapView::SharedPool()->IdleCount(); }), 1U);
}

TEST_F(TrapTest, ThePoolNeverHandsOutAnEffectDestroyedWithItsLastUnit) {
    StartTraps();
    c2->Run([&] {
        DarkTrapPool* pool = TrapView::SharedPool();
        Engine::GameObject& first = Engine::GameObject::Create("Unit");
        DarkTrap* played = pool->Activate(first.transform());
        ASSERT_NE(played, nullptr);
        pool->Dispose(*played);
        // The returned effect is still a child of the unit it was played on, so it is destroyed
        // along with it. The next Activate must notice this and supply a living effect.
        Engine::Object::DestroyImmediate(&first);
        Engine::GameObject& second = Engine::GameObject::Create("Other");
        DarkTrap* next = pool->Activate(second.transform());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->transform().parent(), &second.transform());
        EXPECT_TRUE(next->gameObject().activeSelf());
    });
}

TEST_F(TrapTest, ALateJoinerSeesAPlacedTrapAsSetOffWithTheTimeLeft) {
    StartTraps();
    TrapModel* trap = Cast({3, 0, 0});
    harness->Step(30);
    Peer& late = Client("u3");
    harness->Step(4);
    const float left = OnServer([&] { return trap->Timer(); });
    EXPECT_FLOAT_EQ(InkAlphaOn(late, trap), 1.0F);
    View::BaseProjectileTimer* timer = TimerOn(late, trap);
    EXPECT_TRUE(late.Run([&] { return timer->IsActive(); }));
    // A late joiner's timer spans the full 22 s, while the team's timer in a match seen from the
    // start spans 20 s.
    EXPECT_FLOAT_EQ(late.Run([&] { return timer->Duration(); }), 22.0F);
    // At least 36 steps have passed since the cast, so some 3.6 s should already have elapsed on
    // the timer. The half second of tolerance covers the delay between server and client.
    EXPECT_NEAR(late.Run([&] { return timer->Elapsed(); }), 22.0F - left, 0.5F);
}

} // namespace
} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Abilities {
namespace {

TEST_F(TrapTest, TheBurstPassesOverGodlikeAndAstralUnitsInItsReach) {
    struct Case {
        const char* Name;
        bool Godlike;
        bool Astral;
        bool Caught;
    };
    const Case cases[] = {{"an enemy", false, false, true},
                          {"a godlike enemy", true, false, false},
                          {"an astral enemy", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        harness.reset();
        StartTraps();
        // u4 has to join again in each case, since every case runs in a new match.
        Client("u4");
        Player* u4 = ServerPlayer("u4");
        TrapModel* trap = Cast({3, 0, 0});
        harness->Step(21);
        // Within Radius + 0.5 of the trap, clear of its trigger.
        Place("u4", {4.5F, 0, 0});
        if (c.Godlike) {
            OnServer([&] { AgentOf(u4)->IsGodlike = true; });
        }
        if (c.Astral) {
            Apply(u4, Astral);
        }
        Place("u2", {3, 0, 0});
        harness->Step(7);
        // The burst must be over before anyone is checked. Otherwise a missing modifier on u4
        // could just mean that the test looked too early.
        ASSERT_FALSE(OnServer([&] { return trap->IsActivated(); }));
        EXPECT_TRUE(Carries(u2, Trapped));
        EXPECT_EQ(Carries(u4, Trapped), c.Caught);
    }
}

} // namespace
} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Abilities {
namespace {

TEST_F(TrapTest, TheTrapsStateTravelsOnItsFourChangeBits) {
    StartTraps();
    TrapModel* trap = TrapsOn(*server).front();
    struct Case {
        const char* Name;
        std::function<void(TrapModel&)> Change;
        std::uint32_t Bit;
    };
    // Each change gives a value that differs from the current one, by adding 1 or negating. The
    // expected bits are 1, 2, 4 and 8, one per field, so a field that marked another's bit would
    // be noticed.
    const Case cases[] = {{"OwnerId", [](TrapModel& t) { t.OwnerId = t.OwnerId.Get() + 1; }, 1},
                          {"IsActive", [](TrapModel& t) { t.IsActive = !t.IsActive.Get(); }, 2},
                          {"_timer", [](TrapModel& t) { t._timer = t._timer.Get() + 1; }, 4},
                          {"FullDuration", [](TrapModel& t) { t.FullDuration = t.FullDuration.Get() + 1; }, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::uint32_t mask = OnServer([&] {
            // Clears what spawning and the earlier cases left behind. Clearing, changing and
            // reading happen in one call, so no step of the match can touch the mask in between.
            trap->ClearAllDirtyBits();
            c.Change(*trap);
            return trap->DirtyMask(TrapModel::StaticNetworkClass().Depth());
        });
        EXPECT_EQ(mask, c.Bit);
    }
}

} // namespace
} // namespace VT::Gameplay::Abilities
