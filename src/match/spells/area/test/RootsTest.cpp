/*
 * Checks an area that roots and damages enemies over time, both its rules on the server and the
 * ring and roots each client draws. Begin starts a match with one long-lived variant of the card
 * and hooks the server's damage reports into a list, and Grow casts it and waits until the area is
 * live. The tests then move units in or out and compare health, modifiers and reports against a
 * timeline counted from the cast: live at 0.6 s, over at 6.1 s. The view tests read the view
 * component inside each client's own world.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/area/RootsAbility.h"
#include "match/spells/area/RootsAbilityView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::RootsAbility;
using Strings = std::vector<std::string>;
// The id that AddCardVariant registers in the fixture's constructor; the two must stay equal, or
// the deck names a card that does not exist.
constexpr const char* RootsCard = "900119";

// The built-in roots with a duration of 5.5 s: a tick every 0.5 s, 18 damage at level 0, a radius of 3 m,
// live 0.6 s after the cast.
struct RootsTest : SpellFixture {
    RootsTest() {
        avatarHitBoxes = true;
        modifierFiles = {"300031_Roots", "300057_Stasis"};
        AddCardVariant("200033_Roots", R"({"Id": "900119", "_durationList": [5.5]})");
    }
    // Filled by the server's report hook, one line per report: action, target id, full amount and
    // reason, parted by spaces.
    std::vector<std::string> reports;
    void Begin() {
        StartSpells({RootsCard});
        ASSERT_FALSE(HasFatalFailure());
        OnServer([&] {
            // The hook captures the fixture and is set after the start, on the server, so only
            // reports made from then on are collected.
            Gameplay::Model::DamageServices::Current().ReportAction = [this](const std::string& action,
                                                                             std::uint32_t target, std::uint32_t,
                                                                             std::int32_t full, std::int32_t,
                                                                             const std::string& reason) {
                reports.push_back(action + " " + std::to_string(target) + " " + std::to_string(full) + " " + reason);
            };
        });
    }
    void Grow(Vector3 at) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(RootsCard, at));
        // One second covers the 0.6 s of activation, so the area has been live for about 0.4 s
        // when Grow returns.
        Wait(1);
    }
    bool Rooted(const std::string& userId) {
        const auto active = Modifiers(userId);
        return std::find(active.begin(), active.end(), "300031") != active.end();
    }
    int Hits(const std::string& userId) { return (1000 - Health(userId)) / 18; }
};

TEST_F(RootsTest, TheLiveAreaRootsEnemyPlayersInsideAndDamagesEveryEnemyUnitInReachEachTick) {
    Begin();
    PlaceUser(Enemy, {0, 0, 5});
    PlaceUser(Mate, {1, 0, 5});
    PlaceUnit(dummyId, {3.4F, 0, 5});
    Grow({0, 0, 5});
    EXPECT_TRUE(Rooted(Enemy));
    EXPECT_FALSE(Rooted(Mate));
    Wait(5);
    // A life of 5.5 s with a tick each 0.5 s gives up to 11 ticks. Six seconds after the cast, 10
    // or 11 of them have passed, hence 180 or 198 damage.
    EXPECT_TRUE(Health(Enemy) == 1000 - 180 || Health(Enemy) == 1000 - 198) << Health(Enemy);
    EXPECT_EQ(HealthOn(*server, dummyId), Health(Enemy)) << "0.4 m past the radius is still in reach";
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_EQ(Health(Owner), 1000);
    Wait(1);
    EXPECT_FALSE(Rooted(Enemy)) << "the area ended";
    // The enemy and the dummy make two reports, not one per tick. The assertion is fatal because
    // the next check indexes the list.
    ASSERT_EQ(reports.size(), 2U) << "the damage of each unit, reported at the end";
    EXPECT_EQ(reports[0],
              "damage " + std::to_string(IdOf(Enemy)) + " " + std::to_string(1000 - Health(Enemy)) + " 900119");
}

TEST_F(RootsTest, LeavingTheAreaUnrootsAtOnceAndStasisKeepsAPlayerOutOfReach) {
    Begin();
    PlaceUser(Enemy, {0, 0, 5});
    Grow({0, 0, 5});
    EXPECT_TRUE(Rooted(Enemy));
    PlaceUser(Enemy, {0, 0, 12});
    // The enemy now stands 7 m from the centre of a 3 m area. Two steps are far fewer than the
    // area's remaining life, so the root goes because of the move and not because the area ended.
    harness->Step(2);
    EXPECT_FALSE(Rooted(Enemy));
    // Outlasts the first area, so that the second half measures the new one alone.
    Wait(6);

    SetHealth(IdOf(Enemy), 1000);
    PlaceUser(Enemy, {0, 0, 5});
    // Stasis has to be on the enemy before the area goes live, or the first tick could already
    // root and hurt it.
    Apply(u2, "300057");
    Grow({0, 0, 5});
    Wait(1);
    EXPECT_FALSE(Rooted(Enemy));
    EXPECT_EQ(Health(Enemy), 1000);
}

TEST_F(RootsTest, WhereTwoAreasOverlapOnlyTheHigherLevelOneDamages) {
    Begin();
    PlaceUser(Enemy, {0, 0, 5});
    PlaceUser(Mate, {2, 0, 0});
    auto* mates = SpellOf<RootsAbility>(*server, Mate, RootsCard);
    OnServer([&] {
        mates->OverrideCardLevel = 5;
        // The mate's spell is started straight on the server, without hand or mana, so that its
        // level can be raised before the cast. The two areas lie 1 m apart and both cover the
        // enemy.
        mates->StartCoroutine(mates->Cast({0, 0, 1}, {1, 0, 5}, false));
    });
    Grow({0, 0, 5});
    Wait(3);
    const std::int32_t lost = 1000 - Health(Enemy);
    EXPECT_GT(lost, 0);
    // A tick of the level 0 area would add 18. A sum with such ticks divides by 25 only after 25
    // of them, far more than fit into this wait, so the remainder shows the weaker area did
    // nothing.
    EXPECT_EQ(lost % 25, 0) << lost << ": only the level-5 area's 25 a tick";
}

TEST_F(RootsTest, TheServerBringsAPointPastTheReachBackOntoIt) {
    Begin();
    SetMana(u1, 10);
    HandTest::ScriptedHand* mine = HandIn(*c1, Owner);
    auto* spell = SpellOf(*c1, Owner, RootsCard);
    const std::uint32_t spellId = c1->Run([&] { return spell->netId(); });
    c1->Run([&] {
        // The hand sends the target point itself, 30 m out along x. The server shortens it to 11 m
        // in the same direction, which leaves z at 0.
        mine->SendCast(spellId, Engine::Quaternion::identity, {30, 0, 0},
                       static_cast<std::uint32_t>(SlotOf(Owner, RootsCard)), false, 0);
    });
    Wait(0.5F);
    auto* onServer = SpellOf(*server, Owner, RootsCard);
    const Vector3 at = OnServer([&] { return onServer->transform().position(); });
    EXPECT_NEAR(at.x, 11.0F, 0.01F);
    EXPECT_NEAR(at.z, 0.0F, 0.01F);
}

using Gameplay::Abilities::RootsAbilityView;

// What a client shows of the owner's roots.
struct RootsShown {
    // Stays empty when the ring has none of the view's known colours, so a mismatch shows up as an
    // empty name.
    std::string colour;
    float alpha = 0;
    // The view's own measure of the roots: 0.7 while hidden and 0.4 once fully out, so a lower
    // number means more is seen.
    float roots = 0;
    Vector3 at;
    float across = 0;
};

TEST_F(RootsTest, EveryClientShowsTheRingInItsColourForTheOwnerFadingInAndOutAroundTheLiveArea) {
    struct Case {
        // The colours follow the order of the clients list further down: owner, enemy, mate,
        // spectator. Reordering one without the other breaks the comparison.
        bool team;
        // The ring's colour on the owner's, the enemy's, the mate's and the spectator's client (blue for the
        // roots of team "team1").
        std::vector<std::string> colours;
    };
    for (const Case& match :
         {Case{true, {"team", "enemy", "team", "blue"}}, Case{false, {"deathmatch", "enemy", "enemy", "enemy"}}}) {
        SCOPED_TRACE(match.team ? "team match" : "free for all");
        teamBattle = match.team;
        modeType = match.team ? 1 : 0;
        modes.TwoTeams = match.team;
        withSpectator = true;
        Begin();
        ASSERT_FALSE(HasFatalFailure());
        auto shown = [&](Peer& peer) {
            auto* spell = SpellOf<RootsAbility>(peer, Owner, RootsCard);
            return peer.Run([&] {
                auto* view = spell->GetComponent<RootsAbilityView>();
                Engine::Color ring = view->_ring->color();
                const float alpha = ring.a;
                // The fade changes only the alpha, which has been kept aside; setting it to 1 lets
                // the ring be compared with the view's colours in mid-fade.
                ring.a = 1;
                const std::pair<Engine::Color, const char*> names[] = {{view->_ringColorTeam, "team"},
                                                                       {view->_ringColorEnemy, "enemy"},
                                                                       {view->_ringColorDeathmatch, "deathmatch"},
                                                                       {view->_blueColor, "blue"}};
                RootsShown seen{.alpha = alpha, .roots = view->RootsShown(), .at = view->transform().position()};
                for (const auto& [colour, name] : names) {
                    if (colour == ring) {
                        seen.colour = name;
                    }
                }
                seen.across = view->_ring->size().x;
                return seen;
            });
        };
        const std::vector<Peer*> clients{c1, c2, c3, spectator};
        for (Peer* peer : clients) {
            const RootsShown seen = shown(*peer);
            EXPECT_EQ(seen.alpha, 0.0F) << peer->Name();
            EXPECT_EQ(seen.roots, 0.7F) << peer->Name() << ": hidden until the roots appear";
            // The ring is 6 m wide, twice the radius of 3 m, even before a cast.
            EXPECT_EQ(seen.across, 6.0F) << peer->Name();
        }
        PlaceUser(Enemy, {0, 0, 5});
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(RootsCard, {0, 0, 5}));
        // At 0.4 s of the 0.6 s activation the fade has begun but cannot be complete.
        Wait(0.4F);
        for (Peer* peer : clients) {
            const RootsShown seen = shown(*peer);
            EXPECT_GT(seen.alpha, 0.0F) << peer->Name() << ": fading in over the activation delay";
            EXPECT_LT(seen.alpha, 1.0F) << peer->Name();
        }
        Wait(1);
        for (std::size_t client = 0; client < clients.size(); ++client) {
            const RootsShown seen = shown(*clients[client]);
            EXPECT_EQ(seen.colour, match.colours[client]) << clients[client]->Name();
            EXPECT_EQ(seen.alpha, 1.0F) << clients[client]->Name();
            EXPECT_NEAR(seen.roots, 0.4F, 1e-6F) << clients[client]->Name();
            EXPECT_EQ(seen.at, (Vector3{0, 0, 5})) << clients[client]->Name();
        }
        // This brings the time since the cast to 7.9 s. The area ends at 6.1 s, which leaves 1.8 s
        // for the fade-out.
        Wait(6.5F);
        for (Peer* peer : clients) {
            const RootsShown seen = shown(*peer);
            EXPECT_EQ(seen.alpha, 0.0F) << peer->Name() << ": faded out after the duration";
            EXPECT_EQ(seen.roots, 0.7F) << peer->Name();
        }
        harness.reset();
    }
}

TEST_F(RootsTest, TheRootsOfEachSpellOnAClientSitAtTheirOwnHeight) {
    Begin();
    for (Peer* peer : {c1, c2}) {
        // A set drops duplicates, so two spells at one height would leave fewer than three
        // entries. The steps of a millimetre keep overlapping roots out of one plane, and the
        // values start from 0 on both clients.
        std::set<float> heights;
        for (const char* user : {Owner, Enemy, Mate}) {
            auto* spell = SpellOf<RootsAbility>(*peer, user, RootsCard);
            heights.insert(
                peer->Run([&] { return spell->GetComponent<RootsAbilityView>()->_roots->localPosition().y; }));
        }
        EXPECT_EQ(heights, (std::set<float>{0.0F, 0.001F, 0.002F})) << peer->Name();
    }
}

} // namespace
} // namespace VT::SpellMatch
