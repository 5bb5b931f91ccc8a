/*
 * Casts the growing ring in a simulated match and checks whom it hits, where its events are
 * raised, and what the clients' views show and play. Begin starts the match and records activation
 * events in seen; Burst casts and waits until the ring is over. Begin has to come first in a test,
 * as the spell instances are looked up in the running match. The longer-lasting ring variant gives
 * the view test time to look at the effects while the ring is still growing.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/AroundAbilityModel.h"
#include "match/spells/area/AroundAbilityView.h"
#include "testing/match/SpellSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::AroundAbilityModel;
using Gameplay::Model::DamageAgent;
using Strings = std::vector<std::string>;

constexpr const char* Card = "200004";

// The built-in whirlwind: 120 damage, a ring growing at 18 m/s to 4.5 m after 0.2 s of preparation and 0.2 s
// of delay, a push of 10.
struct AroundAbilityTest : SpellFixture {
    // With a radius of 0 the first variant's ring has nowhere to grow. The second keeps the 4.5 m
    // radius but grows at 2 m/s instead of 18, which takes 4.5 / 2 = 2.25 s instead of 0.25 s.
    AroundAbilityTest() {
        AddCardVariant("200004_Whirlwind", R"({"Id": "900112", "Radius": 0.0})");
        // A ring that grows for 2.25 s.
        AddCardVariant("200004_Whirlwind",
                       R"({"Id": "900113", "_physicsModule": {"_acceleration": 2.0, "_explosionForce": 10.0}})");
    }
    void Begin(const std::string& card = Card) {
        StartSpells({card});
        // A fatal assertion in a helper leaves only that helper, so Begin has to check for one
        // itself before going on.
        ASSERT_FALSE(HasFatalFailure());
        // Listens on the server and on one client, with the peer's name in the entry, so the list
        // shows where the events were raised.
        for (Peer* peer : {server, c2}) {
            auto* spell = SpellOf<AroundAbilityModel>(*peer, Owner, card);
            ASSERT_NE(spell, nullptr);
            // The name is captured by value, as the handlers run after this loop's variables are
            // gone.
            peer->Run([&, name = peer->Name()] {
                spell->OnActivate.Subscribe([this, name] { seen.push_back(name + " on"); });
                spell->OnDeactivate.Subscribe([this, name] { seen.push_back(name + " off"); });
            });
        }
    }
    void Burst(const std::string& card = Card) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(card, {0, 0, 3}));
        // Outlasts 0.2 s of preparation, 0.2 s of delay and 0.25 s of growth, 0.65 s in all.
        Wait(1.5F);
    }
    std::vector<std::string> seen;
};

TEST_F(AroundAbilityTest, TheGrowingRingDamagesEachEnemyInItsRadiusOnceAndPushesItOutward) {
    Begin();
    // Enemy, mate and dummy all stand within 4.5 m, so the mate isn't spared by distance. The
    // airdrop's centre is 5.2 m away, so its body would have to reach 0.7 m toward the caster to
    // be hit.
    PlaceUser(Enemy, {0, 0, 3});
    PlaceUser(Mate, {2, 0, 0});
    PlaceUnit(dummyId, {-3, 0, 0});
    PlaceUnit(airdropId, {0, 0, -5.2F});
    Burst();
    EXPECT_EQ(Health(Enemy), 880);
    EXPECT_EQ(HealthOn(*c2, IdOf(Enemy)), 880);
    EXPECT_EQ(HealthOn(*server, dummyId), 880);
    EXPECT_EQ(HealthOn(*server, airdropId), 1000) << "its nearest side beyond the radius";
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_EQ(Health(Owner), 1000);
    EXPECT_GT(PositionOn(*server, IdOf(Enemy)).z, 3.01F) << "pushed away from the caster";
    // Only the client's entries appear, although handlers listen on the server too.
    EXPECT_EQ(seen, (Strings{"u2 on", "u2 off"})) << "told to every client";
    // A ring that kept hitting would take another 120 in this second.
    Wait(1);
    EXPECT_EQ(Health(Enemy), 880) << "once per cast";
}

TEST_F(AroundAbilityTest, ARingOfNoRadiusSwitchesOnAndOffAndHitsNothing) {
    Begin("900112");
    // Half a metre away, well inside the normal ring, so it is the radius of 0 that spares this
    // enemy.
    PlaceUser(Enemy, {0, 0, 0.5F});
    Burst("900112");
    EXPECT_EQ(Health(Enemy), 1000);
    EXPECT_EQ(seen, (Strings{"u2 on", "u2 off"}));
}

constexpr const char* CastSound = "event:/PLAYER/ability/whirlwind/cast";
constexpr const char* ActivateSound = "event:/PLAYER/ability/whirlwind/activate";

// What a client shows of the owner's ring.
struct RingShown {
    bool active = false;
    bool casting = false;
    bool activated = false;
    Vector3 castAt;
    Vector3 activateAt;
    // Where the spell's cast source is on the same client; both effects' positions are compared
    // with it.
    Vector3 castPoint;
};

TEST_F(AroundAbilityTest, EveryClientShowsTheCastAndTheRingOnTheCasterUntilTheRingStops) {
    Begin("900113");
    const std::vector<Peer*> clients{c1, c2, c3};
    // Reads all the values in a single Run on the peer, so they describe the same moment on that
    // client.
    auto shown = [&](Peer& peer) {
        auto* spell = SpellOf<AroundAbilityModel>(peer, Owner, "900113");
        return peer.Run([&] {
            auto* view = spell->GetComponent<Gameplay::Abilities::AroundAbilityView>();
            return RingShown{view->IsActive(),
                             view->castParticle->isPlaying(),
                             view->activateParticle->isPlaying(),
                             view->castParticle->transform().position(),
                             view->activateParticle->transform().position(),
                             spell->CastSource()->position()};
        });
    };
    for (Peer* peer : clients) {
        HearSounds(*peer, {CastSound, ActivateSound});
        EXPECT_FALSE(shown(*peer).casting) << peer->Name();
    }
    SetMana(u1, 10);
    ASSERT_TRUE(Cast("900113", {0, 0, 3}));
    // Still inside the 0.2 s of preparation: the cast effect plays, the ring's does not yet.
    harness->Step(3);
    for (Peer* peer : clients) {
        // This local hides the fixture's seen inside the loop; the check on the event list further
        // down reads the fixture's.
        const RingShown seen = shown(*peer);
        EXPECT_TRUE(seen.casting && !seen.activated && !seen.active) << peer->Name();
        EXPECT_EQ(seen.castAt, seen.castPoint) << peer->Name();
        EXPECT_EQ(OneShotsOf(*peer, CastSound), std::vector<Vector3>{seen.castPoint}) << peer->Name();
    }
    // Past the 0.4 s of preparation and delay, but well before the ring ends at about 0.4 + 2.25 =
    // 2.65 s.
    Wait(0.6F);
    for (Peer* peer : clients) {
        const RingShown seen = shown(*peer);
        EXPECT_TRUE(seen.activated && seen.active) << peer->Name();
        EXPECT_EQ(OneShotsOf(*peer, ActivateSound), std::vector<Vector3>{seen.castPoint}) << peer->Name();
    }
    // Moves the caster while the ring grows, so effects merely placed at the cast would now be
    // left behind.
    PlaceUser(Owner, {3, 0, 0});
    Wait(0.2F);
    for (Peer* peer : clients) {
        const RingShown seen = shown(*peer);
        EXPECT_EQ(seen.castAt, seen.castPoint) << peer->Name() << ": the effects follow the caster while active";
        EXPECT_EQ(seen.activateAt, seen.castPoint) << peer->Name();
        EXPECT_GT(seen.castPoint.x, 2.0F) << peer->Name();
    }
    // With the earlier waits this makes more than 3.3 s since the cast, so the slow ring has
    // ended.
    Wait(2.5F);
    EXPECT_EQ(seen, (Strings{"u2 on", "u2 off"}));
    // One client's resting point is the reference for all of them. Moving the caster to the other
    // side afterwards exposes an effect that still follows.
    const Vector3 left = shown(*c2).castAt;
    PlaceUser(Owner, {-3, 0, 0});
    Wait(0.2F);
    for (Peer* peer : clients) {
        const RingShown seen = shown(*peer);
        EXPECT_FALSE(seen.active) << peer->Name();
        EXPECT_EQ(seen.activateAt, left) << peer->Name() << ": left where the ring stopped";
    }
}

// The ring raises no impact itself: another part of the spell may.
TEST_F(AroundAbilityTest, AnImpactPlaysItsSoundAtTheHitOnceOrForTheTemplatesDuration) {
    constexpr const char* ImpactSound = "event:/PLAYER/ability/whirlwind/impact";
    Begin();
    HearSounds(*c2, {ImpactSound});
    auto* spell = SpellOf<AroundAbilityModel>(*c2, Owner, Card);
    auto count = [&](Engine::AudioRecord::Kind kind) {
        return c2->Run([&] { return Engine::AudioSystem::Recorder().Count(kind, ImpactSound); });
    };
    // Raised by hand with the template's own _impactDuration, which gives a one-shot. The 0.3 s
    // set below makes the next impact start an instance that has to be stopped later.
    c2->Run([&] { spell->OnImpact.Invoke(Ab::HitData{{1, 0, 1}, false}); });
    EXPECT_EQ(OneShotsOf(*c2, ImpactSound), (std::vector<Vector3>{{1, 0, 1}}));
    c2->Run([&] {
        spell->GetComponent<Gameplay::Abilities::AroundAbilityView>()->_impactDuration = 0.3F;
        spell->OnImpact.Invoke(Ab::HitData{{2, 0, 2}, false});
    });
    // The first impact's one-shot doesn't count as Started, so the 1 is the second impact alone.
    EXPECT_EQ(count(Engine::AudioRecord::Kind::Started), 1);
    // 0.2 s falls short of the 0.3 s duration and 0.4 s is past it, so the two checks bracket the
    // moment of the stop.
    Wait(0.2F);
    EXPECT_EQ(count(Engine::AudioRecord::Kind::Stopped), 0);
    Wait(0.2F);
    EXPECT_EQ(count(Engine::AudioRecord::Kind::Stopped), 1) << "let go after the duration";
    const auto records = c2->Run([] { return Engine::AudioSystem::Recorder().records(); });
    const auto started = std::find_if(records.begin(), records.end(), [](const Engine::AudioRecord& record) {
        return record.kind == Engine::AudioRecord::Kind::Started;
    });
    ASSERT_NE(started, records.end());
    EXPECT_EQ(started->position, (Vector3{2, 0, 2}));
}

} // namespace
} // namespace VT::SpellMatch
