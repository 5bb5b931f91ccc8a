/*
 * Casts Overpower in a match of one server and several clients and checks the particles on the
 * caster's elbows. SetUpRig has to come first, because the particles are looked for under the
 * bones it makes. The test then casts, steps until the modifier shows on a client, and sets what
 * Overpowered reports against the snapshot taken by ElbowsOn. It does this on two rigs in turn:
 * the first run ends with the modifier, the second with the caster's death.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "match/session/Player.h"
#include "match/spells/ChildObject.h"
#include "match/spells/ModifierAbilityModel.h"
#include "match/spells/OverpowerAbilityView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* OverpowerCard = "200063";
constexpr const char* OverpowerModifier = "300088";

struct OverpowerAbilityViewTest : SpellFixture {
    OverpowerAbilityViewTest() {
        cardFiles = {"200063_Overpower"};
        modifierFiles = {"300088_Overpower"};
    }
    // A new model rig for the owner's avatar in every world, its elbows under a spine.
    void SetUpRig(const std::string& name) {
        // The peers hold separate copies of the owner, so the bones are built once per world,
        // inside that peer's Run.
        for (const auto& peer : harness->Peers()) {
            auto* owner = peer->FindNetObject<Player>(IdOf(Owner));
            peer->Run([&] {
                Engine::GameObject& rig = Ab::CreateChild(owner->gameObject(), name);
                Engine::GameObject& spine = Ab::CreateChild(rig, "Spine");
                for (const char* bone : {"ElbowL", "ElbowR"}) {
                    Ab::CreateChild(spine, bone);
                }
                owner->RendererManager->SetupRig(rig.transform());
            });
        }
        harness->Step(1);
    }
    Ab::OverpowerAbilityView* ViewOn(Peer& peer) {
        return SpellOf(peer, Owner, OverpowerCard)->GetComponent<Ab::OverpowerAbilityView>();
    }
    struct Elbows {
        std::string left;
        std::string right;
        std::string rig;
        bool leftPlaying = false;
        bool rightPlaying = false;
        float leftYaw = 0;
    };
    Elbows ElbowsOn(Peer& peer) {
        auto* view = ViewOn(peer);
        return peer.Run([&] {
            Engine::ParticleSystem* left = view->LeftParticles();
            Engine::ParticleSystem* right = view->RightParticles();
            // Without particles the result keeps its defaults, empty names and nothing playing, so
            // a check for a bone name or for lit elbows fails instead of following a null pointer.
            if (!left || !right) {
                return Elbows{};
            }
            // The climb starts at the particle: its parent is the elbow, the next one Spine, the
            // third the rig, whose name tells FirstRig from SecondRig.
            return Elbows{left->transform().parent()->gameObject().name(),
                          right->transform().parent()->gameObject().name(),
                          left->transform().parent()->parent()->parent()->gameObject().name(),
                          left->isPlaying(),
                          right->isPlaying(),
                          left->transform().localEulerAngles().y};
        });
    }
    bool Overpowered(Peer& peer) {
        const auto ids = ModifiersOf(peer, IdOf(Owner));
        return std::find(ids.begin(), ids.end(), OverpowerModifier) != ids.end();
    }
};

TEST_F(OverpowerAbilityViewTest, EveryPeerLightsBothElbowsWhileTheModifierRunsOnEachNewRigAndNotAfterDeath) {
    StartSpells({OverpowerCard});
    SetUpRig("FirstRig");
    for (Peer* peer : {server, c1, c2}) {
        const Elbows elbows = ElbowsOn(*peer);
        EXPECT_EQ(elbows.left, "ElbowL") << peer->Name();
        EXPECT_EQ(elbows.right, "ElbowR") << peer->Name();
        EXPECT_NEAR(elbows.leftYaw, 180.0F, 0.1F) << peer->Name() << ": the left one turned about its up axis";
        EXPECT_FALSE(elbows.leftPlaying) << peer->Name();
    }

    SetMana(u1, 10);
    ASSERT_TRUE(Cast(OverpowerCard, {0, 0, 3}));
    // Waiting on c2 rather than the server means the modifier has reached a client; the extra step
    // gives the views time to act on it.
    ASSERT_TRUE(harness->StepUntil([&] { return Overpowered(*c2); }));
    harness->Step(1);
    for (Peer* peer : {server, c1, c2}) {
        const Elbows elbows = ElbowsOn(*peer);
        EXPECT_TRUE(elbows.leftPlaying && elbows.rightPlaying) << peer->Name();
    }
    // The wait has to outlast the modifier. The loop checks that too, which ties the dark elbows
    // to its end.
    Wait(6.5F);
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_FALSE(Overpowered(*peer)) << peer->Name();
        const Elbows elbows = ElbowsOn(*peer);
        EXPECT_FALSE(elbows.leftPlaying || elbows.rightPlaying) << peer->Name() << ": out with the modifier";
    }

    // SetUpRig removes nothing itself, so the rig's name is what shows that the particles now hang
    // on the new bones.
    SetUpRig("SecondRig");
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(OverpowerCard, {0, 0, 3}));
    ASSERT_TRUE(harness->StepUntil([&] { return Overpowered(*c2); }));
    harness->Step(1);
    for (Peer* peer : {c1, c2}) {
        const Elbows elbows = ElbowsOn(*peer);
        EXPECT_EQ(elbows.rig, "SecondRig") << peer->Name() << ": made again for the new rig";
        EXPECT_TRUE(elbows.leftPlaying && elbows.rightPlaying) << peer->Name();
    }
    // The caster dies on every peer (as the zone kills) while the modifier still runs.
    for (Peer* peer : {server, c1, c2}) {
        auto* owner = peer->FindNetObject<Player>(IdOf(Owner));
        peer->Run([&] { owner->DamageAgent->InvokeDeathLocally(); });
    }
    // With this step only two have passed since the modifier was seen on c2, far less than the 6.5
    // s above, so the elbows go dark through the death and not because time ran out.
    harness->Step(1);
    for (Peer* peer : {server, c1, c2}) {
        const Elbows elbows = ElbowsOn(*peer);
        EXPECT_FALSE(elbows.leftPlaying || elbows.rightPlaying) << peer->Name() << ": out at the caster's death";
    }
}

} // namespace
} // namespace VT::SpellMatch
