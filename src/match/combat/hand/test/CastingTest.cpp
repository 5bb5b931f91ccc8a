/*
 * Plays one match on three peers, a server, the casting client c1 and the watching client c2, and
 * checks how an ability cast travels between them. A cast begins on c1, either through the hand's
 * own Attack or as a raw command sent by Forge. The server then decides, logs the cast, spends the
 * mana and swaps the card, and c2 sees the start and the end. Results are read from the server's
 * spell log, mana and hand, and from the events the fixture records on the clients. Time and
 * messages advance with harness steps, so the step counts are part of what is tested.
 */
#include "testing/match/HandFixture.h"

#include "core/lifetime/SyncListExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/VisibilityController.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/AttackStateModel.h"
#include "match/session/SessionServices.h"
#include "match/spells/AbilitySelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace VT::HandTest {
namespace {

using Engine::Quaternion;
using Gameplay::Model::VisibilityController;

// The hand of u1 exists once on each peer, so it matters which copy a helper touches: c1's for
// what the owner does, the server's for what holds, c2's for what an onlooker notices.
struct CastingTest : HandFixture {
    std::vector<std::string> castStarts;
    std::vector<std::int32_t> castEnds;
    // True marks a broken cast. A break leaves two entries, true and then false, because the use
    // that was waiting for the cast ends after it.
    std::vector<bool> endsOnC1;

    // The subscriptions are made before a test can cast, so the records hold its casts from the
    // first one on.
    void SetUp() override {
        StartHand();
        ScriptedHand* seen = HandIn(*c2, "u1");
        c2->Run([&] {
            seen->EventOnAbilityCastStart.Subscribe([this] { castStarts.push_back("start"); });
            seen->EventOnAbilityCastEnd.Subscribe([this](std::int32_t slot) { castEnds.push_back(slot); });
        });
        ScriptedHand* mine = HandIn(*c1, "u1");
        c1->Run([&] { mine->OnEndCast.Subscribe([this](bool broken) { endsOnC1.push_back(broken); }); });
        // Six mana pays for two casts of the card dealt to slot 0, which costs 3.
        SetMana(u1, 6);
    }
    // Goes through the owner's normal path with the client's own checks. True means only that the
    // attempt was taken up: the use can still be refused afterwards, as with too little mana, so a
    // cast has to be confirmed in the server's log.
    bool Cast(int slot, Vector3 target, bool autoAimed = false) {
        ScriptedHand* mine = HandIn(*c1, "u1");
        return c1->Run([&] { return mine->Attack(target, slot, autoAimed); });
    }
    bool IsCastingOnC1() {
        ScriptedHand* mine = HandIn(*c1, "u1");
        return c1->Run([&] { return mine->IsCasting.Get(); });
    }
    // Reads the server's hand, the order that cast commands are checked against. The slot is not
    // range checked, and a finished cast can put another card in it, so an id must not be kept
    // across one.
    std::uint32_t SpellId(Player* player, int slot) {
        return HandOn(*server, player->UserId())[static_cast<std::size_t>(slot)];
    }
    // The server's casts logged since the call.
    std::vector<std::string> CastsAfter(const std::function<void()>& act) {
        // The length is taken before the action and the tail cut out after it, which relies on the
        // log only growing. The action has to step the harness itself if its cast is to show up.
        const std::size_t before = SpellLog(*server).size();
        act();
        std::vector<std::string> log = SpellLog(*server);
        return {log.begin() + static_cast<std::ptrdiff_t>(before), log.end()};
    }
    // Sends the cast command directly, past the checks in Attack, so the outcome is the server's
    // decision. The slot is unsigned to let a test name slots that no hand has, and a targetId of
    // 0 locks in no unit.
    void Forge(std::uint32_t spell, Vector3 target, std::uint32_t slot, bool autoAimed = false,
               std::uint32_t targetId = 0) {
        ScriptedHand* mine = HandIn(*c1, "u1");
        c1->Run([&] { mine->SendCast(spell, Quaternion::identity, target, slot, autoAimed, targetId); });
        harness->Step(2);
    }
    // A held spell does not reach the end of its cast, which keeps the cast under way for as long
    // as a test needs. An id that resolves to no TestSpell is passed over.
    void HoldSpell(std::uint32_t spell, bool hold) {
        OnServer([&] {
            if (auto* held = SyncListExtensions::FromNetId<TestSpell>(spell)) {
                held->Hold = hold;
            }
        });
    }
    // The box is 3 wide and high but 0.2 thick along z: at z 2.5 it fills 2.4 to 2.6 and cuts the
    // line from u1 at the origin to u2 at z 5. The tag decides whether projectiles, and with them
    // the aim, pass through. The caller destroys the wall.
    Engine::GameObject* Wall(Vector3 centre, const char* tag) {
        return OnServer([&] {
            Engine::GameObject& wall = Engine::GameObject::Create("Wall");
            wall.setLayer(LevelConfigurator::WALL_LAYER);
            wall.setTag(tag);
            wall.transform().setPosition(centre);
            wall.AddComponent<Engine::BoxCollider>()->setSize({3, 3, 0.2F});
            return &wall;
        });
    }
};

TEST_F(CastingTest, ACastSpendsTheServersManaRunsTheSpellAndSwapsInTheNextCardWhileTheOthersWatch) {
    ScriptedHand* hand = HandIn(*server, "u1");
    const std::vector<std::uint32_t> before = HandOn(*server, "u1");
    const int next = OnServer([&] { return hand->NextAbilityIndex(); });
    std::vector<std::string> used;
    OnServer([&] {
        hand->OnAbilityUse.Subscribe([&](std::uint32_t caster, std::string card, bool autoAimed) {
            used.push_back(std::to_string(caster) + " " + card + (autoAimed ? " auto" : ""));
        });
    });

    ASSERT_TRUE(Cast(0, {4, 0, 4}));
    EXPECT_TRUE(IsCastingOnC1());
    harness->Step(2);
    // From the origin to 4,4 the direction is 4 / sqrt(32) = 0.707 on both axes. The card costs 3,
    // so 6 mana becomes 3 as soon as the cast begins, while its end waits for the preparation.
    EXPECT_EQ(SpellLog(*server), std::vector<std::string>{"cast 200002 at 4,4 along 0.707,0.707"});
    EXPECT_EQ(ManaOf(u1), 3);
    EXPECT_EQ(used, std::vector<std::string>{std::to_string(u1->AsNetId()) + " 200002"});
    EXPECT_EQ(castStarts.size(), 1U);
    EXPECT_TRUE(castEnds.empty()) << "the card prepares for 0.25 s";

    harness->Step(5);
    EXPECT_EQ(castEnds, std::vector<std::int32_t>{0});
    // The finished cast exchanges two places. If next is 3, slot 0 takes the card from index 3,
    // index 3 gets the used card, and the rest stay.
    std::vector<std::uint32_t> after = before;
    std::swap(after[0], after[static_cast<std::size_t>(next)]);
    EXPECT_EQ(HandOn(*server, "u1"), after);
    EXPECT_EQ(HandOn(*c2, "u1"), after);
    EXPECT_EQ(endsOnC1, std::vector<bool>{false});
    EXPECT_FALSE(IsCastingOnC1());
}

TEST_F(CastingTest, ExactlyTheCardsManaIsEnoughToCast) {
    // A comparison that asked for more mana than the cost, instead of at least the cost, would
    // fail here.
    SetMana(u1, 3);
    ASSERT_TRUE(Cast(0, {4, 0, 4}));
    harness->Step(2);
    EXPECT_EQ(SpellLog(*server), std::vector<std::string>{"cast 200002 at 4,4 along 0.707,0.707"});
    EXPECT_EQ(ManaOf(u1), 0);
}

TEST_F(CastingTest, AnAttemptIsRefusedWhileDeadOrSwingingAndItsUseEndsAtOnceWithoutManaOrControl) {
    // Attempted is the answer expected from Attack. Whether it is true or false, the server must
    // log no cast, the mana must stay and no cast may remain under way on c1.
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        bool Attempted;
    };
    ScriptedHand* hand = HandIn(*server, "u1");
    const std::vector<Case> cases = {
        {"a melee swing under way",
         [&] {
             Place("u2", {0, 0, 1.5F});
             Gameplay::Model::MeleeBehaviourModel* melee =
                 c1->Run([&] { return AvatarIn(*c1, "u1")->GetComponent<Gameplay::Model::MeleeBehaviourModel>(); });
             ASSERT_TRUE(c1->Run([&] { return melee->Attack(); }));
         },
         false},
        // The use routine's first step: the attempt goes ahead, the cast does not.
        {"4 mana for a card of 5",
         [&] {
             // Indices 0 and 5 trade places, which brings the card costing 5 into slot 0, one more
             // than the mana given next.
             OnServer([&] { hand->ReorderAbilities({5, 1, 2, 3, 4, 0, 6, 7}); });
             SetMana(u1, 4);
         },
         true},
        {"a stun", [&] { Apply(u1, "stun"); }, true},
        {"attacks blocked by a spell",
         [&] {
             c1->Run([&] {
                 AvatarIn(*c1, "u1")->GetComponent<Gameplay::Model::AttackStateModel>()->IsBlockedByAbility = true;
             });
         },
         false},
        {"death",
         [&] {
             // The cleanup after each case does not undo death, so this case has to stay last.
             OnServer([&] {
                 AgentOf(u2)->AttackOther(u1->AsNetId(), 5000, "100001", DamageReason::Weapon, "Card", {}, 0, {}, false,
                                          false);
             });
             harness->Step(3);
         },
         false},
    };
    for (const Case& c : cases) {
        c.Arrange();
        const std::int32_t mana = ManaOf(u1);
        const std::vector<std::string> casts = CastsAfter([&] {
            EXPECT_EQ(Cast(0, {0, 0, 4}), c.Attempted) << c.Name;
            harness->Step(3);
        });
        EXPECT_TRUE(casts.empty()) << c.Name;
        EXPECT_EQ(ManaOf(u1), mana) << c.Name;
        EXPECT_FALSE(IsCastingOnC1()) << c.Name << ": a refused use leaves no cast under way";
        Remove(u1, "stun");
        c1->Run([&] {
            if (auto* avatar = AvatarIn(*c1, "u1")) {
                avatar->GetComponent<Gameplay::Model::AttackStateModel>()->IsBlockedByAbility = false;
            }
        });
        Place("u2", {0, 0, 5});
        harness->Step(3);
    }
}

// A scripted client sends the cast command itself: the server checks it as it holds the avatar, and a
// refusal spends and swaps nothing and ends the client's wait.
TEST_F(CastingTest, TheServerRechecksEveryCastCommand) {
    ScriptedHand* hand = HandIn(*server, "u1");
    ScriptedHand* mine = HandIn(*c1, "u1");
    // Act sends the command together with any set-up it needs, and EndsTheWait is what IsEndCast
    // must read on c1 afterwards. It is false for another avatar's spell and for the NaN target:
    // those commands are refused without ending the owner's wait.
    struct Case {
        const char* Name;
        std::function<void()> Act;
        bool Casts;
        bool EndsTheWait;
    };
    const std::vector<Case> cases = {
        {"a spell of the hand from its slot",
         [&] {
             Forge(SpellId(u1, 1), {0, 0, 4}, 1);
         },
         true, true},
        {"a spell named from another slot",
         [&] {
             Forge(SpellId(u1, 0), {0, 0, 4}, 1);
         },
         false, true},
        {"a queued spell",
         [&] {
             // Spell and slot agree here, but index 4 lies in the queue, behind the three playable
             // slots 0 to 2.
             Forge(SpellId(u1, 4), {0, 0, 4}, 4);
         },
         false, true},
        {"the super ability's slot without one",
         [&] {
             Forge(SpellId(u1, 0), {0, 0, 4}, 0xFFFFFFFFU);
         },
         false, true},
        {"too little mana on the server",
         [&] {
             // Slot 0's card costs 3. This lowers the 6 mana set by the loop, which is why the
             // check after a refusal expects 2 for this case alone.
             SetMana(u1, 2), Forge(SpellId(u1, 0), {0, 0, 4}, 0);
         },
         false, true},
        {"a stunned caster",
         [&] {
             Apply(u1, "stun"), Forge(SpellId(u1, 0), {0, 0, 4}, 0);
         },
         false, true},
        {"a caster that may not attack",
         [&] {
             OnServer([&] { hand->SetCanAttack(false); });
             Forge(SpellId(u1, 0), {0, 0, 4}, 0);
         },
         false, true},
        {"another avatar's spell",
         [&] {
             Forge(SpellId(u2, 0), {0, 0, 4}, 0);
         },
         false, false},
        {"a target off every arena",
         [&] {
             // Ordered comparisons with NaN are false, so a test of the form distance > limit
             // would not stop this target.
             Forge(SpellId(u1, 0), {std::numeric_limits<float>::quiet_NaN(), 0, 4}, 0);
         },
         false, false},
        // Last: the caster stays dead.
        {"a dead caster",
         [&] {
             OnServer([&] {
                 AgentOf(u2)->AttackOther(u1->AsNetId(), 5000, "100001", DamageReason::Weapon, "Card", {}, 0, {}, false,
                                          false);
             });
             harness->Step(3);
             Forge(SpellId(u1, 0), {0, 0, 4}, 0);
         },
         false, true},
    };
    for (const Case& c : cases) {
        // The steps let the previous case's cast finish. Mana and the wait flag are then set
        // afresh, so a true IsEndCast further down comes from this case.
        harness->Step(8);
        SetMana(u1, 6);
        const std::vector<std::uint32_t> cards = HandOn(*server, "u1");
        c1->Run([&] { mine->IsEndCast = false; });
        const std::vector<std::string> casts = CastsAfter(c.Act);
        EXPECT_EQ(casts.size(), c.Casts ? 1U : 0U) << c.Name;
        harness->Step(8);
        if (!c.Casts) {
            EXPECT_EQ(ManaOf(u1), c.Name == std::string("too little mana on the server") ? 2 : 6) << c.Name;
            EXPECT_EQ(HandOn(*server, "u1"), cards) << c.Name;
        }
        EXPECT_EQ(c1->Run([&] { return mine->IsEndCast; }), c.EndsTheWait) << c.Name;
        Remove(u1, "stun");
        OnServer([&] { hand->SetCanAttack(true); });
    }
}

TEST_F(CastingTest, TheServerAimsWithinReachAtTargetsItFindsFitAndInSight) {
    ScriptedHand* hand = HandIn(*server, "u1");
    ScriptedHand* mine = HandIn(*c1, "u1");
    // Slot 0 Fireball (Direction, reach 14, offset 3), slot 1 Lifedrain (Unit, radius 10).
    // Casts keep their cards in place here.
    OnServer([&] {
        // Indices 1 and 4 trade places, which brings Lifedrain into slot 1. With swapping off,
        // slots 0 and 1 hold 200002 and 200006 through all cases, as the expected log lines
        // require.
        hand->ReorderAbilities({0, 4, 2, 3, 1, 5, 6, 7});
        hand->DontSwapAbilities = true;
    });
    harness->Step(2);
    std::vector<Engine::GameObject*> walls;
    // Target is the point the client sends, LockedIn the unit id it names (0 for none) and Cast
    // the log line with the aim the server settled on.
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        int Slot;
        Vector3 Target;
        bool AutoAimed;
        std::function<std::uint32_t()> LockedIn;
        std::string Cast;
    };
    auto none = [] { return 0U; };
    // A lock that is not fit does not end the search. In the last case the caster names itself,
    // and auto-aim then takes u2 at 0,5 instead.
    auto atU2 = [&] { return u2->AsNetId(); };
    // A point at 100 is cut to 15.5, the reach of 14 and a margin of 1.5. When auto-aim finds no
    // fit enemy, the sent point is moved 3 along the facing, so 1,1 becomes 1,4 and 1,6 becomes
    // 1,9. A fit enemy replaces the sent point altogether.
    const std::vector<Case> cases = {
        {"a point within the reach", [] {}, 0, {0, 0, 10}, false, none, "cast 200002 at 0,10 along 0,1"},
        {"a point beyond the reach and the margin",
         [] {},
         0,
         {0, 0, 100},
         false,
         none,
         "cast 200002 at 0,15.5 along 0,1"},
        {"an enemy in range and in sight",
         [&] {
             // The enemy is sqrt(9 + 16) = 5 away, within reach, and 3/5 and 4/5 give the
             // direction.
             Place("u2", {3, 0, 4});
         },
         0,
         {1, 0, 1},
         true,
         none,
         "cast 200002 auto at 3,4 along 0.6,0.8"},
        {"an enemy behind a wall",
         [&] {
             walls.push_back(Wall({0, 0, 2.5F}, "Untagged"));
         },
         0,
         {1, 0, 1},
         true,
         none,
         "cast 200002 auto at 1,4 along 0,1"},
        {"an enemy behind a wall that lets projectiles through",
         [&] {
             walls.push_back(Wall({0, 0, 2.5F}, "IgnoreProjectiles"));
         },
         0,
         {1, 0, 1},
         true,
         none,
         "cast 200002 auto at 0,5 along 0,1"},
        {"auto-aim switched off by the owner",
         [&] { c1->Run([&] { mine->SendAimAssist(false); }); },
         0,
         {1, 0, 1},
         true,
         none,
         "cast 200002 auto at 1,4 along 0,1"},
        {"a locked-in enemy",
         [&] {
             Place("u2", {4, 0, 3});
         },
         1,
         {0, 0, 9},
         true,
         atU2,
         "cast 200006 auto at 4,3 along 0.8,0.6"},
        {"a locked-in enemy out of range",
         [&] {
             // Twelve exceeds Lifedrain's radius of 10, so the lock is dropped, and no other enemy
             // is there to take its place.
             Place("u2", {0, 0, 12});
         },
         1,
         {1, 0, 6},
         true,
         atU2,
         "cast 200006 auto at 1,9 along 0,1"},
        {"a locked-in invisible enemy",
         [&] { Apply(u2, "invis"); },
         1,
         {1, 0, 6},
         true,
         atU2,
         "cast 200006 auto at 1,9 along 0,1"},
        {"the caster locked in for a card against enemies",
         [] {},
         1,
         {1, 0, 6},
         true,
         [&] { return u1->AsNetId(); },
         "cast 200006 auto at 0,5 along 0,1"},
    };
    for (const Case& c : cases) {
        c.Arrange();
        harness->Step(2);
        SetMana(u1, 6);
        const std::vector<std::string> casts = CastsAfter([&] {
            Forge(SpellId(u1, c.Slot), c.Target, static_cast<std::uint32_t>(c.Slot), c.AutoAimed, c.LockedIn());
        });
        EXPECT_EQ(casts, std::vector<std::string>{c.Cast}) << c.Name;
        harness->Step(8);
        // The next case counts on a fresh start: no wall, aim assist on, u2 visible and back at
        // 0,5.
        OnServer([&] {
            for (Engine::GameObject* wall : walls) {
                Engine::Object::DestroyImmediate(wall);
            }
        });
        walls.clear();
        c1->Run([&] { mine->SendAimAssist(true); });
        Remove(u2, "invis");
        Place("u2", {0, 0, 5});
        harness->Step(2);
    }
}

TEST_F(CastingTest, TheOwnerTurnsToTheServersAimOnlyWhenItIsMoreThanThirtyDegreesOff) {
    ScriptedHand* hand = HandIn(*server, "u1");
    Player* mine = AvatarIn(*c1, "u1");
    // The 25 degrees come first and must leave the owner at identity, so the 35 are measured from
    // the same start. The client takes the server's rotation whole or not at all: the expected
    // turns are 0 and 35, not 0 and 5.
    for (auto [degrees, turns] : {std::pair{25.0F, false}, std::pair{35.0F, true}}) {
        Place("u1", {0, 0, 0});
        OnServer([&] { hand->SendRotation(Quaternion::AngleAxis(degrees, Vector3::up)); });
        harness->Step(2);
        const float turned =
            c1->Run([&] { return Quaternion::Angle(mine->transform().rotation(), Quaternion::identity); });
        EXPECT_NEAR(turned, turns ? degrees : 0.0F, 0.1F) << degrees;
    }
}

TEST_F(CastingTest, AStunBreaksTheCastOnTheClientsWhileTheServersCastRunsToItsEnd) {
    const std::uint32_t spell = SpellId(u1, 0);
    HoldSpell(spell, true);
    ASSERT_TRUE(Cast(0, {0, 0, 4}));
    harness->Step(6);
    ASSERT_EQ(SpellLog(*server).size(), 1U);
    Apply(u1, "stun");
    EXPECT_EQ(endsOnC1, (std::vector<bool>{true, false})) << "the break, then the waiting use ends";
    EXPECT_FALSE(IsCastingOnC1());
    const std::vector<std::string> onC1 = SpellLog(*c1);
    // The break reaches all eight cards and not just the one in use; a total of 8 leaves one entry
    // for each.
    EXPECT_EQ(std::count(onC1.begin(), onC1.end(), "interrupt 200002"), 1);
    EXPECT_EQ(onC1.size(), 8U) << "every card of u1's hand and queue";
    EXPECT_TRUE(castEnds.empty());
    HoldSpell(spell, false);
    harness->Step(2);
    EXPECT_EQ(castEnds, std::vector<std::int32_t>{0}) << "the server's cast ends in its own time";
}

// An owner asks again only once its cast was answered or broken: a cast while the hand's worth of its casts are
// still under way, or from a slot the hand has not, comes from no honest owner. Refused as a fault; the cast one
// short of that goes ahead, and once the casts end the hand casts again.
TEST_F(CastingTest, MoreCastsUnderWayThanTheHandHoldsCardsOrANonexistentSlotAreFaults) {
    const std::uint32_t spell = SpellId(u1, 0);
    HoldSpell(spell, true);
    // The three accepted casts need 3 mana each, 9 in all, so a lack of mana cannot be what
    // refuses the fourth.
    SetMana(u1, 30);
    const auto faults = [&] {
        return OnServer(
            [&] { return u1->netIdentity()->clientAuthorityOwner()->Faults(Engine::NetworkFault::Refused); });
    };
    struct Case {
        const char* Name;
        std::uint32_t Slot;
        std::size_t Casts;
        std::uint32_t Faults;
    };
    // Three casts may run side by side, one for each playable slot, and the fourth is the fault.
    // Casts counts what this command caused, whereas Faults is the connection's running total. The
    // held card stays in slot 0 meanwhile, so the same id remains valid there.
    for (const Case& c :
         {Case{"the first", 0, 1, 0}, Case{"a second under way", 0, 1, 0},
          Case{"one short of the hand's worth", 0, 1, 0}, Case{"the hand's worth under way", 0, 0, 1}}) {
        EXPECT_EQ(CastsAfter([&] { Forge(spell, {0, 0, 4}, c.Slot); }).size(), c.Casts) << c.Name;
        EXPECT_EQ(faults(), c.Faults) << c.Name;
    }
    HoldSpell(spell, false);
    harness->Step(4);
    SetMana(u1, 30);
    // The id is read again because the finished casts may have put another card in slot 0.
    EXPECT_EQ(CastsAfter([&] { Forge(SpellId(u1, 0), {0, 0, 4}, 0); }).size(), 1U) << "the casts ended";
    EXPECT_EQ(faults(), 1U);
    // The hand's last slot and the super ability's (no offer open) are a lagging owner's; the slots around
    // them are no one's.
    harness->Step(8);
    // Slot 2 and 0xFFFFFFFF are refused without a fault, while 3 and 0xFFFFFFFE add one each, so
    // the total runs 1, 2, 2, 3.
    for (const Case& c : {Case{"the hand's last slot, holding another card", 2, 0, 1}, Case{"past it", 3, 0, 2},
                          Case{"the super ability's slot", 0xFFFFFFFFU, 0, 2}, Case{"below it", 0xFFFFFFFEU, 0, 3}}) {
        EXPECT_EQ(CastsAfter([&] { Forge(SpellId(u1, 0), {0, 0, 4}, c.Slot); }).size(), c.Casts) << c.Name;
        EXPECT_EQ(faults(), c.Faults) << c.Name;
    }
}

TEST_F(CastingTest, TheSwapSwitchIsADeveloperCommandAndKeepsTheUsedCardInPlace) {
    ScriptedHand* hand = HandIn(*server, "u1");
    ScriptedHand* mine = HandIn(*c1, "u1");
    // This toggle must change nothing. Had it counted, the second one below, sent once developer
    // commands are allowed, would switch swapping back on and the assertion after it would fail.
    c1->Run([&] { mine->ToggleSwapAbilities(); });
    harness->Step(2);
    EXPECT_FALSE(OnServer([&] { return hand->DontSwapAbilities.Get(); })) << "developer commands are off";
    OnServer([&] { MatchServices::Current().AllowDeveloperCommands = true; });
    c1->Run([&] { mine->ToggleSwapAbilities(); });
    harness->Step(2);
    ASSERT_TRUE(OnServer([&] { return hand->DontSwapAbilities.Get(); }));

    std::vector<std::uint32_t> heard;
    c1->Run([&] { mine->EventOnNextAbilityChanged.Subscribe([&](std::uint32_t next) { heard.push_back(next); }); });
    const std::vector<std::uint32_t> before = HandOn(*server, "u1");
    ASSERT_TRUE(Cast(0, {0, 0, 4}));
    harness->Step(8);
    EXPECT_EQ(castEnds, std::vector<std::int32_t>{0});
    EXPECT_EQ(HandOn(*server, "u1"), before);
    EXPECT_EQ(heard.size(), 1U) << "a next card is still chosen and announced";
}

TEST_F(CastingTest, ACastShowsAnInvisibleCasterWhileItRunsAndForHalfASecondAfter) {
    Apply(u1, "invis");
    harness->Step(2);
    auto stateOnC2 = [&] {
        auto* modifiers = CombatTest::CombatFixture::ModifiersOn(*c2, u1->AsNetId());
        return c2->Run([&] { return modifiers->VisibilityController->CurrentState(); });
    };
    ASSERT_EQ(stateOnC2(), VisibilityController::Invisible);
    const std::uint32_t spell = SpellId(u1, 0);
    HoldSpell(spell, true);
    ASSERT_TRUE(Cast(0, {0, 0, 4}));
    // After the release, 3 + 6 = 9 steps are enough for the caster to vanish again. Still being
    // visible after 30 is therefore owed to the running cast and not to the half second that
    // follows one.
    harness->Step(30);
    EXPECT_EQ(stateOnC2(), VisibilityController::Visible) << "a long cast";
    HoldSpell(spell, false);
    harness->Step(3);
    EXPECT_EQ(stateOnC2(), VisibilityController::Visible);
    harness->Step(6);
    EXPECT_EQ(stateOnC2(), VisibilityController::Invisible);
}

TEST_F(CastingTest, AimingACardIsRelayedToTheServerAndEveryClient) {
    std::vector<std::string> heard;
    for (Peer* peer : {server, c2}) {
        ScriptedHand* hand = HandIn(*peer, "u1");
        // The name is copied into the handlers because they fire after the loop has moved on. Both
        // peers write to one list, so the expected value also fixes the order between them: the
        // server's two entries, then c2's.
        peer->Run([&, name = peer->Name()] {
            hand->OnAbilityAimingEvent.Subscribe([&heard, name](std::string id, bool aim) {
                heard.push_back(name + " " + id + (aim ? " aim" : " stop"));
            });
            hand->OnAbilityAimCancelEvent.Subscribe(
                [&heard, name](std::string id) { heard.push_back(name + " " + id + " cancel"); });
        });
    }
    ScriptedHand* mine = HandIn(*c1, "u1");
    c1->Run([&] {
        mine->AimAbility("200002", true);
        mine->AimCancel("200002");
    });
    harness->Step(3);
    const std::string s = server->Name();
    EXPECT_EQ(heard,
              (std::vector<std::string>{s + " 200002 aim", s + " 200002 cancel", "u2 200002 aim", "u2 200002 cancel"}));
}

// A server-owned avatar taken off the network (a bot at the match's end) still drops its aim on the server,
// without sending a command to itself.
TEST_F(CastingTest, AnAvatarTakenOffTheNetworkCancelsItsAimLocally) {
    ScriptedHand* hand = HandIn(*server, "u1");
    std::vector<std::string> cancels;
    Engine::LogCapture log;
    OnServer([&] {
        hand->OnAbilityAimCancelEvent.Subscribe([&cancels](std::string id) { cancels.push_back(id); });
        // The avatar must be off the network before the cancel, and the log capture must already
        // be running, so that an attempt to send the command would show as an error.
        server->Server()->UnSpawn(u1->gameObject());
        hand->AimCancel("200002");
    });
    EXPECT_EQ(cancels, std::vector<std::string>{"200002"});
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "CmdAimCancel"));
}

// A hand-aimed cast names the client's selected unit; the server's selector keeps it only when it holds.
TEST_F(CastingTest, TheServersSelectorKeepsTheTargetTheClientSelectedOnlyWhileItIsFit) {
    ScriptedHand* hand = HandIn(*server, "u1");
    // Lifedrain in slot 0, and there it stays.
    OnServer([&] {
        hand->ReorderAbilities({4, 1, 2, 3, 0, 5, 6, 7});
        hand->DontSwapAbilities = true;
    });
    harness->Step(2);
    auto* selectorOnC1 = c1->Run([&] { return AvatarIn(*c1, "u1")->GetComponent<Gameplay::Model::AbilitySelector>(); });
    auto* selectorOnServer = OnServer([&] { return u1->GetComponent<Gameplay::Model::AbilitySelector>(); });
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        bool Kept;
    };
    Engine::GameObject* wall = nullptr;
    // The cases build on one another: the third and fourth first remove the wall put up by the one
    // before, so they cannot be reordered freely. An Untagged wall leaves a target picked by hand
    // in place, although it stops auto-aim.
    const std::vector<Case> cases = {
        {"visible", [] {}, true},
        {"behind a wall of the wall layer only",
         [&] {
             wall = Wall({0, 0, 2.5F}, "Untagged");
         },
         true},
        {"behind a wall that blocks projectiles",
         [&] {
             OnServer([&] { Engine::Object::DestroyImmediate(wall); });
             wall = Wall({0, 0, 2.5F}, "BlockProjectiles");
         },
         false},
        {"invisible",
         [&] {
             OnServer([&] { Engine::Object::DestroyImmediate(wall); });
             Apply(u2, "invis");
         },
         false},
    };
    const std::uint32_t rejectedBefore = OnServer([&] { return hand->RejectedTargets(); });
    std::uint32_t dropped = 0;
    for (const Case& c : cases) {
        c.Arrange();
        dropped += c.Kept ? 0 : 1;
        SetMana(u1, 6);
        // Each peer has its own objects, so c1's selector is given c1's copy of u2's agent, while
        // the check below compares with the server's copy.
        Gameplay::Model::DamageAgent* targetOnC1 =
            c1->Run([&] { return static_cast<Gameplay::Model::DamageAgent*>(AvatarIn(*c1, "u2")->DamageAgent.Get()); });
        c1->Run([&] { selectorOnC1->Target = targetOnC1; });
        ASSERT_TRUE(Cast(0, {0, 0, 5}));
        harness->Step(2);
        EXPECT_EQ(OnServer([&] { return selectorOnServer->Target.Get(); }), c.Kept ? AgentOf(u2) : nullptr) << c.Name;
        harness->Step(10);
    }
    // Two of the four cases lose their target, so the server's counter must rise by exactly 2 over
    // its earlier value.
    EXPECT_EQ(OnServer([&] { return hand->RejectedTargets(); }) - rejectedBefore, dropped);
}

TEST_F(CastingTest, ARefusedCastIsReportedToItsOwnerWhoseCardStaysInTheHand) {
    ScriptedHand* mine = HandIn(*c1, "u1");
    int refusals = 0;
    c1->Run([&] { mine->OnCastRefused.Subscribe([&refusals] { ++refusals; }); });
    // The server refuses what the client asked for.
    Forge(SpellId(u1, 0), {0, 0, 4}, 1);
    harness->Step(4);
    EXPECT_EQ(refusals, 1);
    // The owner refuses at once when its own view of the mana is short.
    SetMana(u1, 0);
    harness->Step(2);
    // Attack still returns true, because the mana is looked at only in the first step of the use.
    // The refusal is then raised on the client, which must have seen the drop to 0 by now.
    EXPECT_TRUE(Cast(0, {0, 0, 4}));
    harness->Step(2);
    EXPECT_EQ(refusals, 2);
    // An accepted cast is no refusal.
    SetMana(u1, 6);
    ASSERT_TRUE(Cast(0, {0, 0, 4}));
    harness->Step(8);
    EXPECT_EQ(refusals, 2);
}

} // namespace
} // namespace VT::HandTest
