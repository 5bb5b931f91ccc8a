// The avatars' models on a client of the battle scene: a dedicated server with a client and bots, each in its
// own world on the manual clock, over the loopback. Every avatar wears its body and weapon on its rig, and the
// hit flash, the visibility looks, the ragdoll and the dissolve at death act on those parts.
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/avatar/Rig.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// Each test starts from the same match: the fixture brings up a server and a client, adds two
// bots, and waits until the client holds all three avatars. The tests then cause a change, through
// a hit on the server or a call on the client's own copy of an avatar, step the clock, and read
// the client's copy. The helpers above the fixture go from a player to its renderer manager, model
// links and part materials. Net ids name the same avatar in both worlds, while static lookups such
// as Player::My are made inside World->Run. The existing notes put a step at 0.1 s, so step counts
// are chosen against the lengths of fades and animations.
RendererManager* ManagerOf(const Player& player) {
    return dynamic_cast<RendererManager*>(player.RendererManager.Get());
}

// Gives null for a player without a model mover, so callers assert on the result before following
// it.
PlayerModelLinks* LinksOf(const Player& player) {
    return player.PlayerModelMover ? player.PlayerModelMover->GetComponentInChildren<PlayerModelLinks>(true) : nullptr;
}

// The material instances of the avatar's built parts, body first.
std::vector<Engine::Material*> PartMaterials(const Player& player) {
    std::vector<Engine::Material*> materials;
    if (const RendererManager* manager = ManagerOf(player)) {
        for (std::string_view slot : {RendererManager::BodySlot, RendererManager::StuffSlot}) {
            if (const RendererObject* part = manager->Part(slot); part && part->Material()) {
                materials.push_back(part->Material().get());
            }
        }
    }
    return materials;
}

// Googletest builds a new fixture for each test, so every test runs its own match and changes made
// to avatars do not carry over to the next.
struct AvatarModelSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    // Borrowed from the references that Server and Client return in SetUp; the fixture does not
    // delete them.
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    void SetUp() override {
        // The 9482 here and the one given to Client below must stay equal, since it is how the
        // client finds this server.
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9482"});
        client = &Client("u1", 9482);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests may use both
        // peers and the avatars without checking them again.
        ASSERT_TRUE(server->Started && client->Started);
        // The client must have its own avatar before the bots are added and the match is forced to
        // start.
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        // Idle bots: no hit lands but the test's own.
        server->World->Run([] {
            GameSession* session = GameSession::Instance();
            session->SpawnBot(true, {3, 0, 0}, Engine::Quaternion::identity, false);
            session->SpawnBot(true, {-3, 0, 0}, Engine::Quaternion::identity, false);
            session->IsForceStartGame = true;
        });
        ASSERT_TRUE(StepUntil([&] { return StateOn(*server) == GameSessionState::InProgress; }, 600));
        // The bots are spawned in the server's world and reach the client later. Three is the
        // client's own avatar plus the two bots.
        ASSERT_TRUE(StepUntil(
            [&] { return client->World->Run([] { return Engine::Object::FindObjectsOfType<Player>().size() == 3; }); },
            300));
        Step(5);
    }
    std::uint32_t MyId() {
        return client->World->Run([] { return Player::My()->AsNetId(); });
    }
    // Returns whichever bot the client's search lists first, so a test must keep the id instead of
    // asking again and expecting the same bot. With no bot present the result is 0.
    std::uint32_t ABotId() {
        return client->World->Run([] {
            for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (player != Player::My()) {
                    return player->AsNetId();
                }
            }
            return std::uint32_t{0};
        });
    }
    // The server's hit on the avatar, its spawn freeze and protection lifted first.
    void Hit(std::uint32_t id, std::int32_t damage) {
        // The damage is dealt in the server's world only; the client's avatar shows it after some
        // steps, which is why callers step before looking. The id may come from the client, as it
        // names the same avatar here.
        server->World->Run([&] {
            Player* player = Player::GetPlayerByNetID(id);
            ASSERT_NE(player, nullptr);
            player->PlayerPhysicsBehaviour->UnfreezeOnServer();
            auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get());
            // Must be cleared before the damage call, and is cleared on every hit, so a test can
            // strike the same avatar or different ones in any order.
            agent->IgnoreDamage = false;
            agent->ReceiveDamage(0, damage, DamageReason::Weapon, "", "", {}, {0, 0, 2}, {}, false);
        });
    }
    // Runs the look inside the client's world on that world's copy of the avatar and hands back
    // its result, so a test can carry values out, as the death test does with its list of
    // materials. The avatar is looked up anew on each call.
    template <class F> decltype(auto) OnClient(std::uint32_t id, F&& look) {
        return client->World->Run([&] {
            Player* player = Player::GetPlayerByNetID(id);
            EXPECT_NE(player, nullptr);
            return look(*player);
        });
    }
};

TEST_F(AvatarModelSceneTest, EveryAvatarOnAClientWearsItsBodyAndWeaponOnItsOwnRig) {
    client->World->Run([] {
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            SCOPED_TRACE(player->Nickname());
            RendererManager* manager = ManagerOf(*player);
            // A fatal assertion inside the lambda returns from the lambda only, so the first one
            // to fail also leaves the remaining avatars unchecked.
            ASSERT_NE(manager, nullptr);
            ASSERT_NE(manager->CurrentRig(), nullptr);
            EXPECT_EQ(manager->CurrentBody(), player->SkinId.Get());
            EXPECT_EQ(manager->CurrentStuff(), player->WeaponId.Get());
            const RendererObject* body = manager->Part(RendererManager::BodySlot);
            ASSERT_TRUE(body && body->Link());
            auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(body->Link()->Renderer());
            ASSERT_NE(skinned, nullptr);
            // The body follows the rig through its root bone and bone list, whereas the weapon
            // below is attached by being a child of the rig's stuff root.
            EXPECT_EQ(skinned->rootBone(), manager->RootM());
            for (Engine::Transform* bone : skinned->bones()) {
                EXPECT_NE(bone, nullptr) << "every bone bound to the rig";
            }
            const RendererObject* weapon = manager->Part(RendererManager::StuffSlot);
            ASSERT_TRUE(weapon && weapon->Link() && weapon->Link()->Renderer());
            EXPECT_EQ(weapon->Link()->transform().parent(), manager->StuffRoot());
            EXPECT_EQ(PartMaterials(*player).size(), 2U) << "each part owns its material";
            const PlayerModelLinks* links = LinksOf(*player);
            ASSERT_NE(links, nullptr);
            ASSERT_NE(links->Animator(), nullptr);
            // The rig is reached in two more ways, from the animator's object and from the model
            // links. Both must give the manager's current rig, or animation and ragdoll would act
            // on a different skeleton from the one the parts are bound to.
            EXPECT_EQ(links->Animator()->gameObject().GetComponent<Customization::Rig>(), manager->CurrentRig());
            EXPECT_EQ(links->Rig(), manager->CurrentRig());
        }
    });
}

TEST_F(AvatarModelSceneTest, AHitFlashesTheModelRedOnTheOwnAvatarAndWhiteOnOthersThenFades) {
    struct Case {
        const char* name;
        std::uint32_t id;
        // Alpha is left at 0 because only red, green and blue are compared with it; the strength
        // of the flash, held in alpha, is checked on its own.
        Engine::Color flash;
    };
    for (const Case& c : {Case{"own", MyId(), {1, 0, 0, 0}}, Case{"other", ABotId(), {1, 1, 1, 0}}}) {
        SCOPED_TRACE(c.name);
        Hit(c.id, 10);
        Step(2);
        OnClient(c.id, [&](Player& player) {
            const std::vector<Engine::Material*> parts = PartMaterials(player);
            // Without this check an avatar with no parts would pass, as the loop below would have
            // nothing to test.
            ASSERT_EQ(parts.size(), 2U);
            for (Engine::Material* material : parts) {
                const Engine::Color tint = material->GetColor(RendererManager::ColorAmount);
                EXPECT_EQ((Engine::Color{tint.r, tint.g, tint.b, 0}), c.flash);
                EXPECT_GT(tint.a, 0.0F) << "flashing";
            }
        });
        // Together with the 2 steps above this makes 12 steps, or 1.2 s after the hit, past the 1
        // s the flash may last.
        Step(10);
        OnClient(c.id, [&](Player& player) {
            for (Engine::Material* material : PartMaterials(player)) {
                EXPECT_EQ(material->GetColor(RendererManager::ColorAmount).a, 0.0F) << "the flash is over within 1 s";
            }
        });
    }
}

TEST_F(AvatarModelSceneTest, TheVisibilityStatesFadeEveryPartOfTheModel) {
    using Visibility = Gameplay::Model::VisibilityController;
    const std::uint32_t bot = ABotId();
    struct Case {
        int state;
        Engine::Color look;
    };
    // The states are entered one after another on the same bot, so each look must replace the one
    // before it. Visible comes last and proves that the tint and the half alpha of Astral are
    // undone.
    for (const Case& c : {Case{Visibility::HalfVisible, {1, 1, 1, 0.5F}},
                          Case{Visibility::Astral, {158.0F / 255.0F, 1, 150.0F / 255.0F, 0.5F}},
                          Case{Visibility::Visible, {1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.state);
        OnClient(bot, [&](Player& player) {
            auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player.ModifiersBehaviour.Get());
            (*modifiers->VisibilityController)[c.state].Enter();
        });
        // One second, so that the fade has reached its end value before the colour is read.
        Step(10);
        OnClient(bot, [&](Player& player) {
            const std::vector<Engine::Material*> parts = PartMaterials(player);
            ASSERT_EQ(parts.size(), 2U);
            for (Engine::Material* material : parts) {
                const Engine::Color look = material->GetColor(RendererManager::Invisibility);
                // The tolerance absorbs float rounding yet is finer than one 8-bit colour step:
                // 1/255 is about 0.0039, so a red of 157 instead of 158 would still fail.
                EXPECT_NEAR(look.r, c.look.r, 1e-3);
                EXPECT_NEAR(look.g, c.look.g, 1e-3);
                EXPECT_NEAR(look.b, c.look.b, 1e-3);
                EXPECT_NEAR(look.a, c.look.a, 1e-3);
            }
        });
    }
}

TEST_F(AvatarModelSceneTest, ADeathThrowsTheRagdollThenDissolvesThePartsAndPutsTheModelAway) {
    const std::uint32_t bot = ABotId();
    // Taken before the hit, because the death swaps the materials. These pointers are only
    // compared by address later and must not be followed, since the old instances may be gone by
    // then.
    const std::vector<const Engine::Material*> before = OnClient(bot, [](Player& player) {
        const std::vector<Engine::Material*> parts = PartMaterials(player);
        return std::vector<const Engine::Material*>(parts.begin(), parts.end());
    });
    // Far more than the 10 of the flash test, so that a single hit kills.
    Hit(bot, 100000);
    Step(2);
    OnClient(bot, [](Player& player) {
        PlayerModelLinks* links = LinksOf(player);
        ASSERT_TRUE(links && links->Rig());
        EXPECT_TRUE(links->RagdollEnabled());
        ASSERT_FALSE(links->Rig()->RagdollRigidbodies.empty());
        for (const auto& body : links->Rig()->RagdollRigidbodies) {
            EXPECT_FALSE(body->isKinematic()) << "thrown";
        }
        EXPECT_FALSE(links->Animator()->enabled()) << "the ragdoll, not the animation, moves the rig";
    });
    // The death animation ends 5 s after the death; the mask fades over 0.7 s, then each part dissolves.
    Step(57);
    OnClient(bot, [&](Player& player) {
        const std::vector<Engine::Material*> parts = PartMaterials(player);
        ASSERT_EQ(parts.size(), 2U);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Comparing by index works because PartMaterials lists body and weapon in the same
            // order both times.
            EXPECT_NE(parts[i], before[i]) << "a new instance of the death material";
            EXPECT_LT(parts[i]->GetFloat(RendererManager::DisPower), 1.0F) << "dissolving";
            EXPECT_GT(parts[i]->GetFloat(RendererManager::DisPower), 0.0F);
        }
        EXPECT_TRUE(ManagerOf(player)->gameObject().activeSelf());
        EXPECT_TRUE(LinksOf(player)->_deathParticle->isPlaying()) << "the view's disappear sequence played";
        EXPECT_EQ(LinksOf(player)->_deathSparksEffect->shape().skinnedMeshRenderer.Get(), ManagerOf(player)->Renderer())
            << "the sparks rise from the body";
    });
    // Another 2.5 s, about 8.4 s after the hit, by when the dissolve must have finished and the
    // manager's object been switched off.
    Step(25);
    OnClient(bot, [](Player& player) { EXPECT_FALSE(ManagerOf(player)->gameObject().activeSelf()) << "dissolved"; });
}

TEST_F(AvatarModelSceneTest, EachRigLinksItsBonesControllerAndAvatarAnimatorAndHoldsItsRagdollStillUntilADeath) {
    client->World->Run([] {
        for (const Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            SCOPED_TRACE(player->Nickname());
            RendererManager* manager = ManagerOf(*player);
            ASSERT_TRUE(manager && manager->CurrentRig());
            const auto* link = manager->CurrentRig()->GetComponent<Gameplay::View::Rig>();
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->StaffTransform.Get(), manager->StuffRoot());
            EXPECT_EQ(link->AnkleL.Get(), manager->AnkleL());
            EXPECT_EQ(link->AnkleR.Get(), manager->AnkleR());
            EXPECT_EQ(link->RootM.Get(), manager->RootM());
            EXPECT_EQ(link->Head.Get(), manager->Head());
            ASSERT_NE(manager->Animator(), nullptr);
            EXPECT_EQ(link->Animator.Get(), manager->Animator());
            ASSERT_NE(player->GetComponent<PlayerAnimator>(), nullptr);
            EXPECT_EQ(link->PlayerAnimator.Get(), player->GetComponent<PlayerAnimator>());
            ASSERT_FALSE(link->RagdollColliders.empty());
            // Colliders and bodies are parallel lists: entry i of each belongs to the same bone
            // object. The equal sizes let the loop index both with one counter.
            ASSERT_EQ(link->RagdollRigidbodies.size(), link->RagdollColliders.size());
            for (std::size_t i = 0; i < link->RagdollColliders.size(); ++i) {
                const Engine::Collider* collider = link->RagdollColliders[i].Get();
                const Engine::Rigidbody* body = link->RagdollRigidbodies[i].Get();
                ASSERT_TRUE(collider && body) << i;
                EXPECT_EQ(&body->gameObject(), &collider->gameObject()) << i;
                // The resting state of the ragdoll: colliders off, no gravity and no speed, so the
                // bones are left to the animation while the avatar lives.
                EXPECT_FALSE(collider->enabled()) << i;
                EXPECT_FALSE(body->useGravity()) << i;
                EXPECT_EQ(body->velocity(), Engine::Vector3::zero) << i;
            }
            // The model's character selection chooses nothing in a match.
            auto* selection = manager->GetComponent<CharacterSelectionInGame>();
            ASSERT_NE(selection, nullptr);
            // The body and weapon checked above must survive this call and still match the ids the
            // player carries.
            selection->SelectCharacter(1);
            EXPECT_EQ(manager->CurrentBody(), player->SkinId.Get());
            EXPECT_EQ(manager->CurrentStuff(), player->WeaponId.Get());
        }
    });
}

TEST_F(AvatarModelSceneTest, ACastStateOfTheAvatarsControllerReachesItsAnimatorThroughTheRigsLink) {
    const std::uint32_t me = MyId();
    std::vector<std::string> heard;
    OnClient(me, [&](Player& player) {
        auto* animator = player.GetComponent<PlayerAnimator>();
        // Both listeners are attached before the trigger is set, so no event can pass unheard.
        // They sit on the player's PlayerAnimator while the trigger goes to the rig's animator, so
        // an event is heard only if the rig's link joins the two.
        animator->OnCast.Subscribe([&heard] { heard.emplace_back("cast"); });
        animator->OnCastEnd.Subscribe([&heard] { heard.emplace_back("cast end"); });
        ManagerOf(player)->Animator()->SetTrigger("Cast_Projectile");
    });
    // Long enough, at 1.2 s, for the cast state to be both entered and left.
    Step(12);
    // Entering the state ends the cast pose's wait, leaving it starts the cast: the pairing is the controller's.
    EXPECT_EQ(heard, (std::vector<std::string>{"cast end", "cast"}));
}

TEST_F(AvatarModelSceneTest, FullInvisibilityHidesTheModelAndItsShadowsAfterTheFadeAndTheReturnRestoresEachShadow) {
    using Visibility = Gameplay::Model::VisibilityController;
    using Engine::ShadowCastingMode;
    const std::uint32_t bot = ABotId();
    const auto parts = [](Player& player) {
        std::vector<Engine::Renderer*> renderers;
        for (std::string_view slot : {RendererManager::BodySlot, RendererManager::StuffSlot}) {
            renderers.push_back(ManagerOf(player)->Part(slot)->Link()->Renderer());
        }
        return renderers;
    };
    // The controller's change from one state to the other.
    const auto change = [&](int from, int to) {
        OnClient(bot, [&](Player& player) {
            auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player.ModifiersBehaviour.Get());
            (*modifiers->VisibilityController)[from].Exit();
            (*modifiers->VisibilityController)[to].Enter();
        });
    };
    // The expected shadow modes are given in the order of the parts, body first and weapon second.
    const auto expect = [&](const char* when, bool drawn, std::vector<ShadowCastingMode> shadows) {
        OnClient(bot, [&](Player& player) {
            const std::vector<Engine::Renderer*> renderers = parts(player);
            for (std::size_t i = 0; i < renderers.size(); ++i) {
                EXPECT_EQ(renderers[i]->enabled(), drawn) << when << ", part " << i;
                EXPECT_EQ(renderers[i]->shadowCastingMode(), shadows[i]) << when << ", part " << i;
            }
        });
    };
    // The weapon casts from both faces: each renderer gets its own mode back. Beside the parts, a mark that stays
    // seen anyway and a renderer already off, which the return must not switch on.
    Engine::Renderer* seenAnyway = nullptr;
    Engine::Renderer* off = nullptr;
    OnClient(bot, [&](Player& player) {
        // Gives the two parts different modes. If both were On, a return that simply set every
        // renderer to On would pass unnoticed.
        parts(player)[1]->setShadowCastingMode(ShadowCastingMode::TwoSided);
        const auto extra = [&](const char* name) {
            Engine::GameObject& object = Engine::GameObject::Create(name);
            // Placed under the manager, so that both extra renderers belong to the model when it
            // is hidden and shown again.
            object.transform().SetParent(&ManagerOf(player)->transform(), false);
            return object.AddComponent<Engine::MeshRenderer>();
        };
        seenAnyway = extra("Mark");
        // The tag is what sets this renderer apart from the one below; it must be in place before
        // the state changes.
        seenAnyway->gameObject().setTag("IgnoreInvisibility");
        off = extra("Off");
        off->setEnabled(false);
    });
    const auto expectOthers = [&](const char* when) {
        client->World->Run([&] {
            EXPECT_TRUE(seenAnyway->enabled()) << when;
            EXPECT_EQ(seenAnyway->shadowCastingMode(), ShadowCastingMode::On) << when;
            EXPECT_FALSE(off->enabled()) << when;
        });
    };
    // The body keeps the On it started with and the weapon the TwoSided set above; the same pair
    // is expected before the hiding and after the return.
    const std::vector<ShadowCastingMode> own{ShadowCastingMode::On, ShadowCastingMode::TwoSided};
    change(Visibility::Visible, Visibility::Invisible);
    // 0.2 s: the fade to nothing still plays on the drawn model.
    Step(2);
    expect("fading", true, own);
    // Now 0.4 s after the change: the fade is over, and the renderers as well as their shadows
    // must be off.
    Step(2);
    expect("hidden", false, {ShadowCastingMode::Off, ShadowCastingMode::Off});
    expectOthers("hidden");
    change(Visibility::Invisible, Visibility::Visible);
    // One step is enough for the return, as the renderers are switched on at once and not at the
    // end of a fade.
    Step(1);
    expect("back", true, own);
    expectOthers("back");
}

} // namespace
} // namespace VT
