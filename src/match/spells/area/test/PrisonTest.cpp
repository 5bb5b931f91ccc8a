/*
 * Casts prisons and checks whom they catch, where they stand and what the clients show of them.
 * The server decides on catching and on the final cast point; the other peers are read to see that
 * they agree. Drop gives mana, casts and then waits 0.5 s, so the later waits in a test count from
 * half a second after the cast. A prison is active from 1.4 s to 4.4 s after its cast, and the
 * checks are placed around those two moments.
 */
#include "testing/match/SpellFixture.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorUtility.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "match/spells/area/PrisonAbility.h"
#include "match/spells/area/PrisonView.h"
#include "testing/match/SpellSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::PrisonAbility;
using Gameplay::Abilities::PrisonView;
constexpr const char* PrisonCard = "200030";

// Radius 2.5 m (catching 2.165 m), reach 11 m, active for 3 s after 1.4 s; two pooled prisons.
struct PrisonTest : SpellFixture {
    PrisonTest() {
        cardFiles = {"200030_Prison"};
        modifierFiles = {"300023_PrisonDamageZone"};
    }
    void Begin() {
        StartSpells({PrisonCard});
        // Turns a fatal failure inside StartSpells into one here, so nothing added after this line
        // would run on a match that did not start.
        ASSERT_FALSE(HasFatalFailure());
    }
    void Drop(Vector3 at) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(PrisonCard, at));
        Wait(0.5F);
    }
    bool Caught(const std::string& userId) {
        const auto active = Modifiers(userId);
        return std::find(active.begin(), active.end(), "300023") != active.end();
    }
    // The slot is an index into the caster's pool on that peer, so the same slot can be compared
    // between peers.
    Vector3 PrisonOn(Peer& peer, std::size_t slot) {
        auto* spell = SpellOf<PrisonAbility>(peer, Owner, PrisonCard);
        return peer.Run([&] { return spell->Pool()[slot]->transform().position(); });
    }
};

TEST_F(PrisonTest, AnActivePrisonCatchesTheEnemyPlayersWithinItsRadiusEveryHalfSecond) {
    Begin();
    PlaceUser(Enemy, {2.0F, 0, 5});
    PlaceUser(Mate, {0, 0, 5});
    // Mate and dummy both stand well inside the radius, so only what they are can keep them from
    // being caught.
    PlaceUnit(dummyId, {-1, 0, 5});
    Drop({0, 0, 5});
    // Drop's 0.5 s and this 0.6 s make 1.1 s, short of the activation at 1.4 s. The next wait
    // brings it to 1.9 s.
    Wait(0.6F);
    EXPECT_FALSE(Caught(Enemy)) << "not before its activation";
    Wait(0.8F);
    EXPECT_TRUE(Caught(Enemy));
    EXPECT_FALSE(Caught(Mate));
    EXPECT_TRUE(ModifiersOf(*server, dummyId).empty());
    // Reaches 5.9 s, past the end at 4.4 s. The first prison's modifier must also be gone before
    // the enemy is tested again.
    Wait(4);

    // Between the catching radius of 2.165 m and the full 2.5 m: inside the prison's radius, but
    // not caught.
    PlaceUser(Enemy, {2.3F, 0, 5});
    Drop({0, 0, 5});
    Wait(2);
    EXPECT_FALSE(Caught(Enemy)) << "2.3 m is past the catching radius";
    PlaceUser(Enemy, {0.5F, 0, 5});
    // This is 3 s after the cast, with the prison still active, and half a second is long enough
    // for one search to fall within it.
    Wait(0.5F);
    EXPECT_TRUE(Caught(Enemy)) << "a latecomer is caught at the next search";
}

TEST_F(PrisonTest, CastsTakeThePooledPrisonsInTurnOnEveryPeer) {
    Begin();
    Drop({0, 0, 4});
    Drop({3, 0, 4});
    // Slots 0 and 1 are taken, so the third cast returns to slot 0 and moves that prison from x =
    // 0 to x = -3, while slot 1 keeps x = 3.
    Drop({-3, 0, 4});
    for (Peer* peer : {server, c2}) {
        EXPECT_EQ(PrisonOn(*peer, 0), (Vector3{-3, 0, 4})) << peer->Name();
        EXPECT_EQ(PrisonOn(*peer, 1), (Vector3{3, 0, 4})) << peer->Name();
    }
}

TEST_F(PrisonTest, TheServerBringsAPointPastTheReachBackOntoIt) {
    Begin();
    SetMana(u1, 10);
    HandTest::ScriptedHand* mine = HandIn(*c1, Owner);
    auto* spell = SpellOf(*c1, Owner, PrisonCard);
    const std::uint32_t spellId = c1->Run([&] { return spell->netId(); });
    const int slot = SlotOf(Owner, PrisonCard);
    // A modified client: a point 30 m away, sent as it is.
    c1->Run([&] {
        // Sent through the hand itself instead of the Cast helper, so the far point goes out
        // unchanged and the limit has to come from the server.
        mine->SendCast(spellId, Engine::Quaternion::identity, {0, 0, 30}, static_cast<std::uint32_t>(slot), false, 0);
    });
    Wait(0.5F);
    const Vector3 at = PrisonOn(*server, 0);
    // The caster is at the origin, so a point 30 m along z comes back to 11 m in the same
    // direction.
    EXPECT_NEAR(at.z, 11.0F, 0.01F);
    EXPECT_NEAR(at.x, 0.0F, 0.01F);
    // Compared exactly: the other client must use the server's corrected point, not the one that
    // was sent.
    EXPECT_EQ(PrisonOn(*c2, 0), at);
}

constexpr const char* PrisonSound = "event:/PLAYER/ability/prison/prison";

Engine::Color Html(const char* hex) {
    Engine::Color color;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Engine::ColorUtility::TryParseHtmlString(std::string("#") + hex, color)) << hex;
    return color;
}

// What a peer shows of the first pooled prison.
struct PrisonShown {
    bool shown = false;
    bool sounding = false;
    Engine::Color pack;
    Engine::Color startPack;
    bool breaking = false;
    Vector3 breakAt;
    bool shards = false;
};

TEST_F(PrisonTest, EveryClientShowsThePrisonInItsSidesColoursInTeamMatchesThenBreaksIt) {
    struct Case {
        bool team;
        Engine::Color ownSide;
        Engine::Color otherSide;
    };
    for (const Case& match :
         {Case{true, Html("4FC3F7"), Html("EF5350")}, Case{false, Engine::Color::white, Engine::Color::white}}) {
        SCOPED_TRACE(match.team ? "team match" : "free for all");
        // The mode has to be set before Begin, which starts the match with it.
        teamBattle = match.team;
        modeType = match.team ? 1 : 0;
        modes.TwoTeams = match.team;
        Begin();
        auto shown = [&](Peer& peer) {
            auto* spell = SpellOf<PrisonAbility>(peer, Owner, PrisonCard);
            return peer.Run([&] {
                PrisonView* view = spell->Pool()[0].Get();
                PrisonShown seen;
                seen.shown = view->gameObject().activeSelf();
                seen.sounding = view->GetComponent<Engine::AudioEmitter>()->IsPlaying();
                seen.pack = view->_prison_pack_1[0]->main().startColor.color();
                seen.startPack = view->_prison_start_pack_4[0]->main().startColor.color();
                seen.breaking = view->_effectOnDisable->isPlaying();
                seen.breakAt = view->_effectOnDisable->transform().position();
                seen.shards = view->_endAnimator->GetCurrentAnimatorStateInfo(0).IsName(PrisonView::ShardsDisappear);
                return seen;
            });
        };
        for (Peer* peer : {c1, c2, c3}) {
            HearSounds(*peer, {PrisonSound});
            EXPECT_FALSE(shown(*peer).breaking) << peer->Name() << ": a prison never shown never breaks";
        }
        Drop({0, 0, 4});
        // 1.5 s after the cast, just past the activation.
        Wait(1);
        for (Peer* peer : {c1, c2, c3}) {
            const PrisonShown seen = shown(*peer);
            // Only c2 is on the other side from the caster; c1 and c3 see the caster's side's
            // colour. Without teams both colours are white.
            const Engine::Color expected = peer == c2 ? match.otherSide : match.ownSide;
            EXPECT_TRUE(seen.shown && seen.sounding) << peer->Name();
            EXPECT_EQ(seen.pack, expected) << peer->Name();
            EXPECT_FALSE(seen.breaking) << peer->Name();
        }
        EXPECT_EQ(shown(*c1).startPack, match.team ? Html("E1F5FE") : Engine::Color::white);
        EXPECT_EQ(shown(*c2).startPack, match.team ? Html("FFEBEE") : Engine::Color::white);
        // 5.5 s after the cast, past the end at 4.4 s.
        Wait(4);
        for (Peer* peer : {c1, c2, c3}) {
            const PrisonShown seen = shown(*peer);
            EXPECT_FALSE(seen.shown) << peer->Name() << ": gone after its activation and duration";
            EXPECT_FALSE(seen.sounding) << peer->Name() << ": its sound let go";

            EXPECT_TRUE(seen.breaking) << peer->Name();
            EXPECT_TRUE(seen.shards) << peer->Name();
            // The breaking effect must stay where the prison stood even though the prison itself
            // is now hidden.
            EXPECT_EQ(seen.breakAt, (Vector3{0, 0, 4})) << peer->Name();
        }
        // Ends this match, so that Begin starts the next case with its own mode and an unused
        // pool.
        harness.reset();
    }
}

TEST_F(PrisonTest, AColourThatIsNoHtmlColourLeavesItsPackAsItIs) {
    Begin();
    auto* spell = SpellOf<PrisonAbility>(*c2, Owner, PrisonCard);
    c2->Run([&] {
        const PrisonView::Pack& pack = spell->Pool()[0]->_prison_pack_2;
        // G is not a hex digit, so parsing fails and the pack stays white. The valid colour after
        // it shows that the same pack does take a change.
        PrisonView::SetPackColor("GG0000", pack);
        EXPECT_EQ(pack[0]->main().startColor.color(), Engine::Color::white);
        PrisonView::SetPackColor("00FF00", pack);
        EXPECT_EQ(pack[0]->main().startColor.color(), Engine::Color::green);
    });
}

} // namespace
} // namespace VT::SpellMatch
