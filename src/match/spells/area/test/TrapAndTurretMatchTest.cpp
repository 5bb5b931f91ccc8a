// The trap and the mirror image with the built-in cards and buffs, seen by the owner, its team-mate, the enemy
// and a spectator, in the arena with a wall.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "match/session/damage/DamageCardLookup.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/area/MirrorImageAbilityModel.h"
#include "match/spells/area/MirrorImageArrowController.h"
#include "match/spells/area/MirrorImageTurretModel.h"
#include "match/spells/area/MirrorImageTurretView.h"
#include "match/spells/area/TrapAbility.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/area/TrapModel.h"
#include "match/spells/area/TrapView.h"
#include "match/spells/area/test/TurretAiming.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"
#include "testing/match/SpellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::MirrorImageAbilityModel;
using Gameplay::Abilities::MirrorImageTurretModel;
using Gameplay::Abilities::TrapAbility;
using Gameplay::Abilities::TrapModel;
using Gameplay::Abilities::TrapView;
namespace Paths = Gameplay::Abilities::TrapAndTurretTemplatePaths;

constexpr const char* TrapCard = "200038";
constexpr const char* MirrorCard = "200053";
constexpr const char* RootTrap = "300032";

// Cards, modifiers and networked templates are listed before the start. The test also asks for a
// spectator, a peer without a side of its own in the trap checks.
struct TrapAndTurretMatchTest : SpellFixture {
    TrapAndTurretMatchTest() {
        cardFiles = {"200038_Trap", "200053_MirrorImage"};
        modifierFiles = {"300032_RootTrap"};
        networkTemplates.assign(Paths::Networked.begin(), Paths::Networked.end());
        withSpectator = true;
    }
    // Starts the match on a dedicated server and then sets the card lookup there. Without it a hit
    // by the trap would not put on the root modifier that the first test looks for.
    void Begin() {
        StartSpells({TrapCard, MirrorCard, "200002"});
        ASSERT_FALSE(HasFatalFailure());
        OnServer([] {
            // A hit puts on the card's modifier, as the match's card lookup does.
            Gameplay::Model::DamageServices::Current().FindCard = &Gameplay::Model::DamageCardFromRegistry;
        });
    }
    // Searches all trap objects in the peer's world and returns the first active one, or null if
    // none is out. Being out is decided by the peer's own synced flag, so a trap object that
    // merely exists does not count.
    TrapModel* PlacedTrap(Peer& peer) {
        // The return type is spelled out because the lambda returns both a trap pointer and
        // nullptr, from which no common type could be deduced.
        return peer.Run([]() -> TrapModel* {
            for (TrapModel* trap : Engine::Object::FindObjectsOfType<TrapModel>()) {
                if (trap->IsActive.Get()) {
                    return trap;
                }
            }
            return nullptr;
        });
    }
    // Needs a trap that is out on this peer, as the result of PlacedTrap is used directly. The
    // first ink sprite stands for the others.
    float InkAlpha(Peer& peer) {
        TrapModel* trap = PlacedTrap(peer);
        return peer.Run([&] { return trap->GetComponent<TrapView>()->_inkTapSprites.front()->color().a; });
    }
    // True only if the countdown is active and has the expected length, to within 1e-4. It needs a
    // placed trap as well.
    bool TimerRuns(Peer& peer, float duration) {
        TrapModel* trap = PlacedTrap(peer);
        return peer.Run([&] {
            const auto* timer = trap->GetComponent<TrapView>()->_projectileTimer.Get();
            return timer->IsActive() && std::abs(timer->Duration() - duration) < 1e-4F;
        });
    }
};

TEST_F(TrapAndTurretMatchTest, TheEnemyLosesTheTrapWhileTheOwnersTeamAndSpectatorsFollowItsTimer) {
    Begin();
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(TrapCard, {0, 0, 3}));
    // Long enough for the trap to be set and for its ink to have faded from the enemy's view.
    Wait(2.6F);
    // Checked first, since the readers below use the placed trap without a null check.
    ASSERT_NE(PlacedTrap(*spectator), nullptr);
    EXPECT_FLOAT_EQ(InkAlpha(*c2), 0.0F);
    for (Peer* peer : {c1, c3, spectator}) {
        EXPECT_FLOAT_EQ(InkAlpha(*peer), 1.0F) << peer->Name();
        EXPECT_TRUE(TimerRuns(*peer, 20.0F)) << peer->Name();
    }
    // The enemy must not learn of the trap from its countdown either.
    EXPECT_FALSE(TimerRuns(*c2, 20.0F));
    // The enemy steps on it: the built-in root trap reaches it, and everyone sees the trap again.
    PlaceUser(Enemy, {0, 0, 3});
    Wait(0.8F);
    EXPECT_NE(std::find(Modifiers(Enemy).begin(), Modifiers(Enemy).end(), RootTrap), Modifiers(Enemy).end());
    // The trap holds its victim but takes no health.
    EXPECT_EQ(Health(Enemy), 1000);
    for (Peer* peer : {c1, c2, c3, spectator}) {
        const std::vector<std::string> seen = ModifiersOf(*peer, IdOf(Enemy));
        EXPECT_NE(std::find(seen.begin(), seen.end(), RootTrap), seen.end()) << peer->Name();
    }
}

TEST_F(TrapAndTurretMatchTest, TheTurretStandsClearOfTheWallBesideItsSpot) {
    Begin();
    SetMana(u1, 10);
    // The wall runs along z at x = -5 (0.2 m thick, 1.5 m high): a sphere falling from a spot above it, 0.2 m
    // beside it, lands on it, and the spot moves to 0.6 m off its face at the same height.
    ASSERT_TRUE(Cast(MirrorCard, {-4.7F, 2.5F, 1}));
    // Steps until the server reports the turret out instead of waiting a fixed time; the limit of
    // 30 keeps a failed cast from stepping for ever. The lookup may still give null, hence the
    // test of spell first.
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            auto* spell = SpellOf<MirrorImageAbilityModel>(*server, Owner, MirrorCard);
            return spell && OnServer([&] { return spell->IsTurretOut(); });
        },
        30));
    auto* spell = SpellOf<MirrorImageAbilityModel>(*spectator, Owner, MirrorCard);
    // Gives the spectator time to receive the turret that the server has just put out.
    harness->Step(2);
    const Vector3 at = spectator->Run([&] { return spell->Turret()->transform().position(); });
    // The wall's centre is at x -5 and half its thickness is 0.1, so its near face is at -4.9. The
    // cast spot at -4.7 is 0.2 off that face, and 0.6 off it gives -4.9 + 0.6 = -4.3.
    EXPECT_NEAR(at.x, -4.3F, 1e-3F);
    EXPECT_NEAR(at.y, 2.5F, 1e-3F);
    EXPECT_NEAR(at.z, 1.0F, 1e-3F);
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(TrapAndTurretMatchTest, EveryClientShowsTheTurretAndItsTimerWhileItIsOut) {
    Begin();
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(MirrorCard, {2, 0, 3}));
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            auto* spell = SpellOf<MirrorImageAbilityModel>(*server, Owner, MirrorCard);
            return spell && OnServer([&] { return spell->IsTurretOut(); });
        },
        30));
    harness->Step(2);
    // Looks the view up afresh on the given peer. It is used again after the turret has ended, so
    // the turret object has to outlive its time in the arena.
    auto viewOn = [&](Peer& peer) {
        auto* spell = SpellOf<MirrorImageAbilityModel>(peer, Owner, MirrorCard);
        return peer.Run([&] { return spell->Turret()->GetComponent<Gameplay::Abilities::MirrorImageTurretView>(); });
    };
    for (Peer* peer : {c1, c2, c3, spectator}) {
        auto* view = viewOn(*peer);
        EXPECT_TRUE(peer->Run([&] { return view->IsShown() && view->_cloneModel->activeSelf(); })) << peer->Name();
        EXPECT_TRUE(peer->Run([&] { return view->_projectileTimer->IsActive(); })) << peer->Name();
        EXPECT_FLOAT_EQ(peer->Run([&] { return view->_projectileTimer->Duration(); }), 6.0F) << peer->Name();
    }
    // Past the 6 s countdown, with half a second for the end to reach the clients.
    Wait(6.5F);
    for (Peer* peer : {c1, c2, c3, spectator}) {
        auto* view = viewOn(*peer);
        // The two conditions are joined with or, so the check passes only when the view is hidden
        // and its timer has stopped as well.
        EXPECT_FALSE(peer->Run([&] { return view->IsShown() || view->_projectileTimer->IsActive(); })) << peer->Name();
        EXPECT_TRUE(peer->Run([&] { return view->_turretExitParticles->activeSelf(); })) << peer->Name();
    }
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(TrapAndTurretMatchTest, OnAHostTheOwnersArrowTurnsTheTurretWithoutAMessage) {
    // Begin is not used here because it starts a dedicated server; the second argument asks for a
    // host. The card lookup is not set either, as only the turning is checked.
    StartSpells({TrapCard, MirrorCard, "200002"}, true);
    ASSERT_FALSE(HasFatalFailure());
    c1->Run([] { Joysticks(); });
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(MirrorCard, {0, 0, -4}));
    auto* spell = SpellOf<MirrorImageAbilityModel>(*server, Owner, MirrorCard);
    ASSERT_TRUE(harness->StepUntil([&] { return OnServer([&] { return spell->IsTurretOut(); }); }, 30));
    Gameplay::Abilities::AbilityModel* fireball = SpellOf(*c1, Owner, "200002");
    // The owner aims the fireball, not the turret's card, and the turret is expected to follow
    // that aim.
    c1->Run([&] { AimAt(*AvatarIn(*c1, Owner), *fireball, {10, 0, -4}); });
    Wait(0.5F);
    // The turret stands at (0, 0, -4) and the aim is at (10, 0, -4), so the difference is (10, 0,
    // 0). The synced value keeps that length and is not scaled to one.
    EXPECT_TRUE(OnServer([&] { return spell->Turret()->_syncedTurretDirection.Get() == Vector3{10, 0, 0}; }));
    auto* onEnemy = SpellOf<MirrorImageAbilityModel>(*c2, Owner, MirrorCard);
    const Vector3 forward = c2->Run([&] { return onEnemy->Turret()->transform().forward(); });
    // Read on the enemy's client, where the turret must have turned to face along x. A forward
    // vector has length one, so x near 1 fixes the whole direction.
    EXPECT_NEAR(forward.x, 1.0F, 1e-3F);
}

} // namespace
} // namespace VT::SpellMatch
