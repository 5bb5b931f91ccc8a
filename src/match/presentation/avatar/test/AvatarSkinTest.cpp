// The avatar's skin and model in one world at 60 frames a second: parts built by slot on a rig, the rig
// kept or replaced, bones bound by name, the visibility looks, the disappear effect and its undoing; the view
// root's visibility states, modifier looks, ragdoll and spirit form, and the staff on its bone; the creatures'
// pace; and the model mover's smoothing, snaps and turns.
#include "match/presentation/avatar/AvatarModelTemplates.h"
#include "match/presentation/avatar/CharacterSkinBuilder.h"
#include "match/presentation/avatar/CreatureAnimators.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/avatar/Rig.h"
#include "match/presentation/avatar/StaffEffects.h"

#include "data/balance/ComponentMetaHolder.h"
#include "data/meta/CustomizationServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/testing/WorldHarness.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "data/records/ModifierServerData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/PresentationStandIns.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/PlayerPhysicsBehaviour.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

namespace DC = DataContainers::Customization;
using Engine::Quaternion;
using Engine::Vector3;

// Builds a meta whose own Id carries a "_cm" suffix, while RigId names the rig a body needs. The
// two materials put "InGame " or "Death " in front of the skin id, so a test can tell from a
// material's name both which look is on and which skin it came from. With materials false the
// Materials member is left untouched, which makes a part fall back on the material it was built
// with.
std::shared_ptr<DC::ComponentMeta> MetaOf(const std::string& id, const std::string& rig, bool materials = true) {
    auto meta = std::make_shared<DC::ComponentMeta>();
    meta->Id = id + "_cm";
    meta->InGameLOD = "Test/InGame/" + id;
    meta->RigId = rig;
    if (materials) {
        DC::IdentifiableMaterial inGame;
        inGame.Id = "InGame";
        inGame.Value = std::make_shared<Engine::Material>("Avatar", "InGame " + id);
        DC::IdentifiableMaterial death;
        death.Id = "Death";
        death.Value = std::make_shared<Engine::Material>("Avatar", "Death " + id);
        meta->Materials = std::vector<DC::IdentifiableMaterial>{inGame, death};
    }
    return meta;
}

struct AvatarSkinTest : ::testing::Test {
    // Owns the world. The world and manager pointers below point into it, so they are dead once
    // TearDown resets it.
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* world = nullptr;
    RendererManager* manager = nullptr;

    void SetUp() override {
        // The resources root is static state that outlives a test, so it is set before any world
        // exists and cleared again in TearDown.
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        harness = std::make_unique<Engine::Testing::WorldHarness>();
        world = &harness->StartServer();
        // Run executes the call inside the server's world and hands back its result, so the
        // manager made there reaches the fixture. Engine objects are touched through Run
        // throughout these tests.
        manager = world->Run([] {
            auto* holder = Engine::GameObject::Create("Metas").AddComponent<DataContainers::ComponentMetaHolder>();
            // Two bodies share the rig "universal" and one needs "Female", which gives both a kept
            // and a replaced rig. weapon_002 is registered without materials for the dissolve
            // test. An id missing from this list, such as weapon_017, has no meta at all.
            holder->SetMetas({MetaOf("skin_01_01_01", "universal"), MetaOf("skin_01_01_02", "universal"),
                              MetaOf("skin_02_01_01", "Female"), MetaOf("weapon_000", "universal"),
                              MetaOf("weapon_002", "universal", false)});
            // The holder is filled, then initialized, then handed to the templates, so the
            // templates are registered from a holder that already has its metas.
            holder->Initialize();
            Customization::AvatarModelTemplates::Register(*holder);
            return Engine::GameObject::Create("Skin").AddComponent<RendererManager>();
        });
    }
    void TearDown() override {
        // The world goes first, so that none of its objects outlive the resources they were built
        // from.
        harness.reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }
    template <class F> decltype(auto) Run(F&& call) { return world->Run(std::forward<F>(call)); }
    // Gives null for a slot without a part. The callers dereference the result at once, so they
    // must have filled that slot before.
    std::shared_ptr<Engine::Material> MaterialOf(std::string_view slot) {
        return Run([&] { return manager->Part(slot) ? manager->Part(slot)->Material() : nullptr; });
    }
    // Counts the rigs below the manager, so a replaced rig that stayed behind shows up as a second
    // one.
    int Rigs() {
        return Run([&] { return static_cast<int>(manager->GetComponentsInChildren<Customization::Rig>().size()); });
    }
};

TEST_F(AvatarSkinTest, ABodyOfTheSameRigKeepsTheRigAndAnotherRigCarriesTheWeaponOver) {
    // One entry for each setup event, in order, with "none" for a null rig. The whole list is
    // compared, so a superfluous event fails as surely as a missing one.
    std::vector<std::string> rigs;
    Run([&] {
        manager->OnSetupRig.Subscribe(
            [&rigs](Engine::Transform* rig) { rigs.push_back(rig ? rig->gameObject().name() : "none"); });
    });
    // Its first frame tells of the rig it has then: none yet.
    harness->Step(1);
    // Three slots are set in one call with no frame between them. The first body brings the rig
    // and its event; the second body has the same RigId, so the list gains no second "universal".
    Run([&] {
        manager->SetSlot("Body", "skin_01_01_01");
        manager->SetSlot("Stuff", "weapon_000");
        manager->SetSlot("Body", "skin_01_01_02");
    });
    EXPECT_EQ(rigs, (std::vector<std::string>{"none", "universal"}));
    EXPECT_EQ(Rigs(), 1);
    // The weapon's slot is not set again here: the part that hung on the old rig has to be moved
    // to the new one by the body change itself. The frame after it lets the replaced rig go before
    // the rigs are counted.
    Run([&] { manager->SetSlot("Body", "skin_02_01_01"); });
    harness->Step(1);
    EXPECT_EQ(rigs, (std::vector<std::string>{"none", "universal", "Female"}));
    EXPECT_EQ(Rigs(), 1);
    Run([&] {
        const RendererObject* weapon = manager->Part("Stuff");
        // Inside a lambda a failed ASSERT leaves just the lambda, not the test. It still guards
        // the lines below it from a null part.
        ASSERT_NE(weapon, nullptr);
        Engine::Transform& placed = weapon->Link()->transform();
        EXPECT_EQ(placed.parent(), manager->StuffRoot());
        EXPECT_EQ(manager->CurrentRig()->gameObject().name(), "Female");
        // A zero position and unit scale show that the weapon is placed afresh on the new rig's
        // staff root. Keeping its world placement from the old rig would leave an offset here.
        EXPECT_EQ(placed.localPosition(), Vector3::zero);
        EXPECT_EQ(placed.localScale(), Vector3::one);
    });
}

TEST_F(AvatarSkinTest, TheBodyIsBoundToTheRigsBonesByNameAndOwnsItsMaterial) {
    Run([&] {
        manager->SetSlot("Body", "skin_01_01_01");
        // The cast gives null for a plain renderer, so the assertion below also proves that the
        // body is a skinned mesh.
        auto* renderer = dynamic_cast<Engine::SkinnedMeshRenderer*>(manager->Renderer());
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->rootBone(), manager->RootM());
        const std::vector<Engine::Transform*> bones = renderer->bones();
        ASSERT_EQ(bones.size(), Customization::AvatarModelTemplates::BoneNames().size());
        // The order matters as much as the set: a skinned mesh refers to its bones by index, so
        // bone i must be the rig's bone with the i-th template name. Two swapped bones would pass
        // a mere count but bend the wrong parts.
        for (std::size_t i = 0; i < bones.size(); ++i) {
            ASSERT_NE(bones[i], nullptr) << i;
            EXPECT_EQ(bones[i], manager->CurrentRig()->FindRoot(Customization::AvatarModelTemplates::BoneNames()[i]));
        }
        // Just the start of the name is compared, which leaves room for a suffix on the part's own
        // copy.
        EXPECT_TRUE(manager->Part("Body")->Material()->name().starts_with("InGame skin_01_01_01"))
            << manager->Part("Body")->Material()->name();
        // The part's material must be a different object from the one its component holds.
        // Otherwise a fade or frost on this avatar would be written into the shared material.
        EXPECT_NE(manager->Part("Body")->Material(), manager->Part("Body")->Component()->GetMaterial("InGame"));
    });
    // Only the mesh is left of the part: its own skeleton goes once the mesh is bound.
    harness->Step(1);
    EXPECT_EQ(Run([&] { return manager->Part("Body")->Link()->transform().childCount(); }), 1);
    // A bone the rig lacks leaves that slot empty.
    Run([&] {
        // "Tail" is an object outside the rig whose name no rig bone has, while "Head" is one of
        // the rig's own. The result keeps the length and order of the request: {Tail, Head}
        // becomes {null, Head}, so the bone after the gap keeps its index.
        Engine::GameObject& stray = Engine::GameObject::Create("Tail");
        const auto bound = Customization::CharacterSkinBuilder::RecalculateBones(
            {&stray.transform(), manager->CurrentRig()->FindRoot("Head")}, [&] {
                std::vector<Engine::Transform*> bones;
                for (const auto& bone : manager->CurrentRig()->Bones) {
                    bones.push_back(bone.Get());
                }
                return bones;
            }());
        EXPECT_EQ(bound, (std::vector<Engine::Transform*>{nullptr, manager->CurrentRig()->FindRoot("Head")}));
    });
}

TEST_F(AvatarSkinTest, TheRigsRootsAndBonesShareOneCache) {
    Run([&] {
        manager->SetSlot("Body", "skin_01_01_01");
        Customization::Rig* rig = manager->CurrentRig();
        ASSERT_NE(rig, nullptr);
        Engine::Transform* hips = rig->BoneMap().at("Hips").Get();
        // A root id need not be a bone's name: the id "Body" leads to the bone "Hips". The next
        // line asks FindRoot for the same id and must get the same transform.
        EXPECT_EQ(rig->GetRoot("Body"), hips) << "the root of that id";
        EXPECT_EQ(rig->FindRoot("Body"), hips) << "found through the roots' cache";
        EXPECT_EQ(rig->FindRoot("Spine"), rig->BoneMap().at("Spine").Get()) << "a bone by its name";
        // A bone name asked as a root first and not found there stays none for both.
        EXPECT_EQ(rig->GetRoot("Hips"), nullptr);
        // The order of these calls is part of the test. "Spine" was never asked for as a root, so
        // FindRoot found it by bone name. "Hips" has just been asked for through GetRoot, and that
        // miss is remembered, so FindRoot gives null although BoneMap holds the bone.
        EXPECT_EQ(rig->FindRoot("Hips"), nullptr);
        EXPECT_EQ(rig->FindRoot("NoSuchBone"), nullptr);
    });
}

TEST_F(AvatarSkinTest, UnknownSkinsFallBackWhileTheAskedIdsStayCurrentAndOtherSlotsChangeNothing) {
    Run([&] {
        manager->SetSlot("Body", "no_such_body");
        manager->SetSlot("Stuff", "no_such_weapon");
        // The id is a valid body, so the empty slot checked below is due to the slot's name and
        // not to an unknown skin.
        manager->SetSlot("Hat", "skin_01_01_02");
        EXPECT_EQ(manager->CurrentBody(), "no_such_body");
        EXPECT_EQ(manager->CurrentStuff(), "no_such_weapon");
        ASSERT_NE(manager->Part("Body"), nullptr);
        // What is built and what is asked for differ on purpose: the part's data names the
        // fallback skin, while CurrentBody still returns "no_such_body". Code that needs the skin
        // really shown must read the part, not the current id.
        EXPECT_EQ(manager->Part("Body")->Data->Id, "skin_01_01_01");
        ASSERT_NE(manager->Part("Stuff"), nullptr);
        EXPECT_EQ(manager->Part("Stuff")->Data->Id, "weapon_000");
        EXPECT_EQ(manager->Part("Hat"), nullptr);
    });
}

TEST_F(AvatarSkinTest, ASkinWithoutAMetaLeavesItsSlotEmptyAndTheRestBuilds) {
    Run([&] {
        manager->SetSlot("Body", "skin_01_01_01");
        // This id is treated differently from "no_such_weapon": it is not swapped for weapon_000.
        // The slot becomes empty, CurrentStuff still tells the asked id, and a later id that has a
        // meta fills the slot as usual.
        manager->SetSlot("Stuff", "weapon_017");
        EXPECT_EQ(manager->Part("Stuff"), nullptr);
        EXPECT_EQ(manager->CurrentStuff(), "weapon_017");
        manager->SetSlot("Stuff", "weapon_000");
        EXPECT_NE(manager->Part("Stuff"), nullptr);
    });
}

TEST_F(AvatarSkinTest, VisibilityLooksApproachTheirTargetsAtTwoPerSecond) {
    Run([&] {
        manager->SetSlot("Body", "skin_01_01_01");
        manager->OnReturnToNormal();
    });
    // Lets the look settle at full alpha, so that the first case starts from 1 and not from
    // whatever the material began with.
    harness->Step(60);
    const auto look = [&] { return MaterialOf("Body")->GetColor("_InvisibilityAmount"); };
    EXPECT_NEAR(look().a, 1.0F, 1e-5);
    struct Case {
        std::function<void(RendererManager&)> state;
        float alpha;
        Engine::Color color;
    };
    const Engine::Color astral{158.0F / 255.0F, 1.0F, 150.0F / 255.0F, 1.0F};
    // The cases run in sequence, each starting where the one before it ended: 1 to 0.5, 0.5 to
    // 0.25, 0.25 to 0.5, 0.5 to 1. Reordering them changes the distances. As they stand each
    // distance exceeds 0.2, so the first six frames move the alpha by the full 0.2 every time.
    const std::vector<Case> cases{{[](RendererManager& m) { m.OnInvisibility(); }, 0.5F, {1, 1, 1, 1}},
                                  {[](RendererManager& m) { m.OnFullInvisibility(); }, 0.25F, {1, 1, 1, 1}},
                                  {[](RendererManager& m) { m.OnAstral(); }, 0.5F, astral},
                                  {[](RendererManager& m) { m.OnReturnToNormal(); }, 1.0F, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        const float from = look().a;
        Run([&] { c.state(*manager); });
        harness->Step(6);
        // A tenth of a second moves the alpha by at most 0.2.
        EXPECT_NEAR(std::abs(look().a - from), std::min(0.2F, std::abs(c.alpha - from)), 1e-4) << c.alpha;
        // At most 0.3 of alpha is left here, which takes 9 frames at 1/30 a frame. A whole second
        // is ample, and the tight tolerance then shows that the look stops on its target instead
        // of swinging around it.
        harness->Step(60);
        EXPECT_NEAR(look().a, c.alpha, 1e-5);
        EXPECT_NEAR(look().r, c.color.r, 1e-5);
        EXPECT_NEAR(look().g, c.color.g, 1e-5);
        EXPECT_NEAR(look().b, c.color.b, 1e-5);
    }
}

// The view root frosts the model inside a blizzard arena's zone and thaws it outside, at two per second; another
// arena's zone, or a blizzard arena before its zone exists, leaves it unfrosted.
TEST_F(AvatarSkinTest, ABlizzardArenasZoneFrostsTheModelAtTwoPerSecondAndOnlyThere) {
    // The last member is the frost expected at rest outside the safe circle. It also scales the
    // expected midway value and its tolerance below.
    struct Case {
        const char* name;
        BlueZoneType zone;
        bool checker;
        float frosted;
    };
    for (const Case& c : {Case{"blizzard", BlueZoneType::BLIZZARD, true, 1.0F},
                          Case{"lava", BlueZoneType::LAVA, true, 0.0F},
                          Case{"blizzard before its zone", BlueZoneType::BLIZZARD, false, 0.0F}}) {
        SCOPED_TRACE(c.name);
        PlayerModelLinks* links = Run([&] {
            // The cases share one world, so the level and zone of the case before must go first.
            // They are destroyed immediately, since the replacements are created in this same call
            // and a leftover could be found in their place. The argument includes inactive
            // objects.
            for (auto* old : Engine::Object::FindObjectsOfType<LevelConfigurator>(true)) {
                Engine::Object::DestroyImmediate(&old->gameObject());
            }
            for (auto* old : Engine::Object::FindObjectsOfType<LavaChecker>(true)) {
                Engine::Object::DestroyImmediate(&old->gameObject());
            }
            Engine::GameObject::Create("Level").AddComponent<LevelConfigurator>()->BlueZone = c.zone;
            if (c.checker) {
                // The safe circle: 10 m around the origin.
                Engine::GameObject::Create("Zone").AddComponent<LavaChecker>()->Radius(10.0F);
            }
            Engine::GameObject& avatar = Engine::GameObject::Create("Avatar");
            Engine::GameObject& view = Engine::GameObject::Create("View");
            // Twice the 10 m radius away from the origin, so well outside the safe circle. The
            // later move to 2 m brings the view inside it.
            view.transform().setPosition({20, 0, 0});
            auto* root = view.AddComponent<PlayerModelLinks>();
            root->_player = avatar.AddComponent<Player>();
            root->RendererManager = Engine::GameObject::Create("Skin").AddComponent<RendererManager>();
            // The fixture's manager now points at this case's skin, so the mask read below belongs
            // to the view root just made and not to an earlier one.
            manager = root->RendererManager.Get();
            return root;
        });
        const auto mask = [&] {
            // No test code sets a body here; the view root has to bring one about. Without a body
            // the result is -1, a value no case expects, so a missing skin fails rather than
            // passing for an unfrosted one.
            return Run([&] { return manager->Part("Body") ? manager->Part("Body")->Material()->GetFloat("_DamageMaskIntensity") : -1.0F; });
        };
        harness->Step(15);
        // 15 frames at two per second give 0.5. The tolerance of 0.07 allows about two frames of
        // 1/30 each for the start. For the cases without frost both the expected value and the
        // tolerance are 0, so even a trace of frost fails.
        EXPECT_NEAR(Run([&] { return links->DamageMaskIntensity(); }), c.frosted * 0.5F, c.frosted * 0.07F)
            << "a quarter of a second in the storm";
        // One second in all would add up to 2, so the exact 1 expected below also proves that the
        // intensity is capped.
        harness->Step(45);
        EXPECT_FLOAT_EQ(Run([&] { return links->DamageMaskIntensity(); }), c.frosted);
        EXPECT_FLOAT_EQ(mask(), c.frosted) << "on the skin's material";
        Run([&] { links->transform().setPosition({2, 0, 0}); });
        harness->Step(60);
        EXPECT_FLOAT_EQ(Run([&] { return links->DamageMaskIntensity(); }), 0.0F) << "thawed in the safe circle";
        EXPECT_FLOAT_EQ(mask(), 0.0F);
    }
}

TEST_F(AvatarSkinTest, TheDisappearEffectDissolvesAndDefaultMaterialsUndoItForAFreshStart) {
    Run([&] {
        manager->SetSlot("Body", "skin_01_01_01");
        manager->SetSlot("Stuff", "weapon_002");
        // The frost is put on first, so that the 0 checked later shows the effect clearing it and
        // not a mask that was never set.
        manager->SetDamageMaskIntensity(1.0F);
        manager->PlayDisapearEffect();
    });
    // By 45 frames the effect has exchanged the body's material for its "Death" one. 60 frames
    // later the dissolve must be under way but not finished.
    harness->Step(45);
    EXPECT_TRUE(MaterialOf("Body")->name().starts_with("Death skin_01_01_01")) << MaterialOf("Body")->name();
    // The weapon's meta names no materials: it dissolves the one it was built with.
    EXPECT_TRUE(MaterialOf("Stuff")->name().starts_with("weapon_002")) << MaterialOf("Stuff")->name();
    EXPECT_NEAR(MaterialOf("Body")->GetFloat("_DamageMaskIntensity"), 0.0F, 1e-5);
    harness->Step(60);
    const float halfway = MaterialOf("Body")->GetFloat("_DisPower");
    EXPECT_GT(halfway, 0.0F);
    EXPECT_LT(halfway, 1.0F);
    Run([&] { manager->SetDefaultMaterials(); });
    // 105 frames of the first effect have run, and a full one is over within 205, as the end of
    // this test shows. 200 more frames would therefore carry a dissolve that was not stopped to
    // its end and hide the model.
    harness->Step(200);
    EXPECT_TRUE(MaterialOf("Body")->name().starts_with("InGame skin_01_01_01")) << MaterialOf("Body")->name();
    // An undissolved body has _DisPower 1, and it must still be exactly 1 after the wait, so
    // nothing goes on lowering it.
    EXPECT_FLOAT_EQ(MaterialOf("Body")->GetFloat("_DisPower"), 1.0F);
    EXPECT_TRUE(Run([&] { return manager->gameObject().activeSelf(); }));
    // A second run must go through from the beginning: the undone first one may not leave a state
    // behind that blocks it or cuts it short.
    Run([&] { manager->PlayDisapearEffect(); });
    harness->Step(45 + 160);
    EXPECT_TRUE(MaterialOf("Body")->name().starts_with("Death skin_01_01_01")) << MaterialOf("Body")->name();
    EXPECT_FALSE(Run([&] { return manager->gameObject().activeSelf(); })) << "a finished dissolve hides the model";
}

// The view root of an avatar with its real damage agent and modifiers, the skin under it and the spirit form
// beside it, as the battle scene's avatar template places them.
struct ModelLinksTest : AvatarSkinTest {
    using Modifier = Gameplay::Model::Modifiers::Experimental::Modifier;
    // Build replaces these pointers and may be called several times in one test, with earlier
    // avatars left in the same world. They always mean the avatar built last, so copies taken
    // before a new Build must not be used after it.
    Player* player = nullptr;
    Gameplay::Model::DamageAgent* agent = nullptr;
    Gameplay::Model::ModifiersBehaviour* modifiers = nullptr;
    PlayerModelLinks* links = nullptr;
    Engine::GameObject* spirit = nullptr;
    Engine::Renderer* ignored = nullptr;
    // One entry for each death told by the view root, true if the avatar was a spirit. Build does
    // not clear it, so a test that builds twice would see the deaths of both avatars.
    std::vector<bool> deaths;
    // The modifiers the test raises, by id; each has a look of that power unless told otherwise.
    std::map<std::string, Modifier*> own;

    // Sets up the avatar in two stages. The session, if wanted, comes first and is already in its
    // final state when the avatar and its view appear. The avatar's components then get one frame
    // before the view root is created and linked to them. With neither argument given there is no
    // session in the world at all.
    void Build(bool team = false, const std::function<void(GameSession&)>& withSession = {}) {
        Run([&] {
            for (auto* old : Engine::Object::FindObjectsOfType<GameSession>(true)) {
                Engine::Object::DestroyImmediate(&old->gameObject());
            }
            if (team || withSession) {
                auto* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
                if (team) {
                    session->LocalGameModeType = GameModeType::Team;
                }
                if (withSession) {
                    withSession(*session);
                }
            }
            Engine::GameObject& avatar = Engine::GameObject::Create("Avatar");
            player = avatar.AddComponent<Player>();
            agent = avatar.AddComponent<Gameplay::Model::DamageAgent>();
            modifiers = avatar.AddComponent<Gameplay::Model::ModifiersBehaviour>();
            player->DamageAgent = agent;
            player->ModifiersBehaviour = modifiers;
        });
        harness->Step(1);
        Run([&] {
            auto looks = std::make_shared<DataContainers::ModifierViewPropertiesCollection>();
            float power = 1.0F;
            for (const char* id : {"A", "B", "300037", "300050", "Plain"}) {
                auto record = std::make_shared<DataContainers::ModifierServerData>();
                record->Id = id;
                modifiers->Modifiers.push_back(std::make_unique<Modifier>(*modifiers, record));
                // The raw pointer stays good while the vector grows, because the vector moves its
                // unique_ptr elements and not the modifiers themselves. A new Build overwrites
                // each entry with the new avatar's modifier.
                own[id] = modifiers->Modifiers.back().get();
                if (std::string_view(id) != "Plain") {
                    auto look = std::make_shared<DataContainers::ModifierViewProperties>();
                    look->Id = id;
                    look->MaterialProperties.Power = power;
                    looks->ModifierViewProperties.push_back(look);
                }
                power += 1.0F;
            }
            Engine::GameObject& view = Engine::GameObject::Create("View");
            Engine::GameObject& skin = Engine::GameObject::Create("Skin");
            skin.transform().SetParent(&view.transform(), false);
            manager = skin.AddComponent<RendererManager>();
            Engine::GameObject& ring = Engine::GameObject::Create("Ring");
            ring.transform().SetParent(&view.transform(), false);
            // This tag exempts the ring from the invisibility look but not from the hiding before
            // a first appearance. The tests use that difference: the ring is drawn while the body
            // is hidden in the one case and off in the other.
            ring.setTag("IgnoreInvisibility");
            ignored = ring.AddComponent<Engine::MeshRenderer>();
            spirit = &Engine::GameObject::Create("Spirit");
            spirit->transform().SetParent(&view.transform(), false);
            spirit->SetActive(false);
            // The links, the looks and the subscription are all made within this one call, so they
            // are complete before the two frames below let the view root run.
            links = view.AddComponent<PlayerModelLinks>();
            links->_player = player;
            links->RendererManager = manager;
            links->_spiritGO = spirit;
            links->_modifierViewPropertiesCollection = looks;
            links->OnPlayerDeath.Subscribe([this](bool isSpirit) { deaths.push_back(isSpirit); });
        });
        harness->Step(2);
    }
    // Entering one state does not take the avatar out of another by itself in these helpers. A
    // test that needs Visible to give way exits it first.
    void Enter(int state) {
        Run([&] { (*modifiers->VisibilityController)[state].Enter(); });
    }
    void Exit(int state) {
        Run([&] { (*modifiers->VisibilityController)[state].Exit(); });
    }
    // Reads whether the renderer is on, not how opaque it is. A body faded to 0.25 alpha still
    // counts as shown.
    bool BodyShown() {
        return Run([&] { return manager->Renderer()->enabled(); });
    }
    float StatusPower() {
        return Run([&] { return manager->Part("Body")->Material()->GetFloat("_StatusPower"); });
    }
    // Raises the death directly, without dealing damage. Alive and the health are changed before
    // the event, so that its listeners already see a dead avatar. Without a force the push is
    // zero.
    void Die(Vector3 force = {}) {
        Run([&] {
            agent->Alive = false;
            agent->RemainHealth = 0;
            Gameplay::Model::DeathData data;
            data.RagDollForce = force;
            agent->OnDied.Invoke(data);
        });
    }
    // The reference holds as long as the body keeps this rig. A body with another rig id or a new
    // Build ends its use.
    Customization::Rig& RigOf() {
        return *Run([&] { return manager->CurrentRig(); });
    }
};

TEST_F(ModelLinksTest, TheVisibilityStatesSetTheModelsLook) {
    using Visibility = Gameplay::Model::VisibilityController;
    Build();
    // The alpha read here is the target, which changes with the state itself, so no frames need to
    // pass between entering a state and checking it.
    for (auto [state, alpha] : {std::pair{Visibility::HalfVisible, 0.5F}, std::pair{Visibility::Astral, 0.5F},
                                std::pair{Visibility::Invisible, 0.25F}, std::pair{Visibility::Visible, 1.0F}}) {
        SCOPED_TRACE(state);
        Enter(state);
        EXPECT_FLOAT_EQ(Run([&] { return manager->TargetVisibilityAlpha(); }), alpha);
        Exit(state);
    }
}

TEST_F(ModelLinksTest, FullInvisibilityHidesTheModelAfterItsFadeUnlessItEndsFirst) {
    using Visibility = Gameplay::Model::VisibilityController;
    Build();
    Exit(Visibility::Visible);
    Enter(Visibility::Invisible);
    // 12 frames are 0.2 s, short of the 0.3 s fade. The 30 frames after the return then run past
    // the moment the hiding was due, so a hide that was merely postponed would be caught.
    harness->Step(12);
    EXPECT_TRUE(BodyShown()) << "within the fade";
    Exit(Visibility::Invisible);
    harness->Step(30);
    EXPECT_TRUE(BodyShown()) << "a return within 0.3 s never hides the model";
    Exit(Visibility::Visible);
    Enter(Visibility::Invisible);
    // 20 frames are 0.33 s, just past the fade.
    harness->Step(20);
    EXPECT_FALSE(BodyShown()) << "hidden 0.3 s after the avatar vanished";
    EXPECT_TRUE(Run([&] { return ignored->enabled(); })) << "what ignores invisibility stays drawn";
    Exit(Visibility::Invisible);
    EXPECT_TRUE(BodyShown());
    Exit(Visibility::Visible);
    Enter(Visibility::Invisible);
    harness->Step(20);
    // The body must be back as soon as the event has been handled: no frame passes before the
    // check.
    Die();
    EXPECT_TRUE(BodyShown()) << "a death while invisible is seen";
}

TEST_F(ModelLinksTest, AnEndingModifierHandsTheLookToTheNewestOneNotIgnored) {
    struct Case {
        // The active list runs from oldest to newest. For {A, 300037} the newest is passed over
        // and A gives power 1. For {A, 300050} the newest gives 4 outside a team match but is
        // passed over inside one, leaving 1. With 300037 alone nothing remains and the power
        // returns to 0. A newest modifier without a look is not passed over: it leaves the
        // material as it is.
        const char* name;
        bool team;
        std::vector<const char*> active;
        float power;
    };
    // Powers: A 1, B 2, 300037 3, 300050 4; "Plain" has no look.
    for (const Case& c : {Case{"ignored always", false, {"A", "300037"}, 1.0F},
                          Case{"team only: kept outside", false, {"A", "300050"}, 4.0F},
                          Case{"team only: skipped in a team match", true, {"A", "300050"}, 1.0F},
                          Case{"the newest wins", false, {"A", "B"}, 2.0F},
                          Case{"none left: neutral", false, {"300037"}, 0.0F},
                          Case{"the newest has no look: unchanged", false, {"A", "Plain"}, 7.0F}}) {
        SCOPED_TRACE(c.name);
        Build(c.team);
        Run([&] {
            // No look has power 7, so it serves as a mark for "nothing was written". Here it makes
            // sure that the 2 checked next really comes from the activation of B.
            manager->OnModifierActivate(0.0F, Engine::Color::white, 7.0F);
            Modifier* ending = own["B"];
            ending->OnModifierActivate.Invoke(ending, false);
        });
        EXPECT_FLOAT_EQ(StatusPower(), 2.0F) << "an activation applies its look";
        Run([&] {
            // B's activation has overwritten the mark, so the case that expects no change needs it
            // put back before the modifier ends.
            if (c.power == 7.0F) {
                manager->OnModifierActivate(0.0F, Engine::Color::white, 7.0F);
            }
            // The list is filled by hand, without activation events, so the power can change
            // through the deactivation below alone. The event comes from "Plain", which has no
            // look of its own to interfere.
            modifiers->ActiveModifiers.clear();
            for (const char* id : c.active) {
                modifiers->ActiveModifiers.push_back(own[id]);
            }
            Modifier* ending = own["Plain"];
            ending->OnModifierDeactivate.Invoke(ending);
        });
        EXPECT_FLOAT_EQ(StatusPower(), c.power);
    }
}

TEST_F(ModelLinksTest, ADeathThrowsTheRagdollOnceAndARevertPutsItBack) {
    Build();
    Customization::Rig& rig = RigOf();
    ASSERT_FALSE(Run([&] { return rig.RagdollRigidbodies.empty(); }));
    // One word for each ragdoll body: "still" when kinematic, "thrown" when physics moves it, with
    // "+collider" when its collider is on. Body i is paired with collider i, so both lists must be
    // equally long and in the same order.
    const auto states = [&] {
        return Run([&] {
            std::vector<std::string> out;
            for (std::size_t i = 0; i < rig.RagdollRigidbodies.size(); ++i) {
                out.push_back(std::string(rig.RagdollRigidbodies[i]->isKinematic() ? "still" : "thrown") +
                              (rig.RagdollColliders[i]->enabled() ? "+collider" : ""));
            }
            return out;
        });
    };
    // Taken before the throw, because the revert must bring back exactly this local position and
    // not merely one close to it.
    const Vector3 before = Run([&] { return rig.RagdollRigidbodies[0]->transform().localPosition(); });
    Die({0, 0, 3});
    EXPECT_TRUE(Run([&] { return links->RagdollEnabled(); }));
    EXPECT_EQ(states().front(), "thrown");
    // 4 frames are 0.067 s. 3 frames would be 0.05 s, right on the edge of the delay. Straight
    // after the death the state was a bare "thrown", which shows that the colliders wait.
    harness->Step(4);
    EXPECT_EQ(states().front(), "thrown+collider") << "colliders join 0.05 s after the push";
    EXPECT_EQ(deaths, std::vector<bool>{false});
    harness->Step(60);
    EXPECT_NE(Run([&] { return rig.RagdollRigidbodies[0]->transform().localPosition(); }), before)
        << "the body fell";
    // A strong upward push on a ragdoll already thrown. With the 300 frames that follow, 364
    // frames or about 6.1 s have passed since the death, so the ragdoll must be at rest despite
    // the push.
    Run([&] { links->Push({0, 50, 0}, {}); });
    harness->Step(5 * 60);
    EXPECT_EQ(states().front(), "still") << "5 s after the death the ragdoll rests, its colliders off";
    EXPECT_FALSE(Run([&] { return links->RagdollEnabled(); }));
    Run([&] { links->RevertRagdoll(); });
    EXPECT_EQ(Run([&] { return rig.RagdollRigidbodies[0]->transform().localPosition(); }), before);
    Run([&] { links->TestPush(); });
    EXPECT_EQ(states().front(), "thrown") << "after a revert a new push works";
    // 964 frames, about 16 s, since the death. Neither the revert nor the new push in between may
    // cancel the hiding that the death set off.
    harness->Step(10 * 60);
    EXPECT_FALSE(BodyShown()) << "the dead avatar's renderers go off 15 s after its death";
}

TEST_F(ModelLinksTest, AnAvatarStartingAtLeastThreeSecondsBeforeTheFightIsHiddenUntilItAppears) {
    // The pairs pin the edges of the rule: 3.0 s left still hides the avatar and 2.99 s does not,
    // both in PreStart's successor InProgress, while PreFinished does not hide it whatever the
    // time left.
    struct Case {
        GameSessionState state;
        float remain;
        bool hidden;
    };
    for (const Case& c :
         {Case{GameSessionState::PreStart, 3.0F, true}, Case{GameSessionState::InProgress, 3.0F, true},
          Case{GameSessionState::PreFinished, 3.0F, false}, Case{GameSessionState::InProgress, 2.99F, false},
          Case{GameSessionState::InProgress, 3.01F, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + " " + std::to_string(c.remain));
        Build(false, [&c](GameSession& session) {
            session.State = c.state;
            session.RemainPreStartDuration = c.remain;
        });
        // Reads the ring that invisibility leaves alone, so a hidden result here means that all of
        // the view is off and not just its skin faded.
        EXPECT_EQ(Run([&] { return ignored->enabled(); }), !c.hidden);
    }
}

// Hidden at its start, the avatar shows 1 s later only once its set-up tells a reconnection; one still waiting for
// its set-up (its freeze on the way) stays hidden for its appearance.
TEST_F(ModelLinksTest, AHiddenAvatarShowsOneSecondAfterItsSetUpTellsAReconnectionAndNotBefore) {
    // Exactly at the limit of 3 s, so the avatar starts hidden in both halves of the test.
    const auto hiddenAtStart = [](GameSession& session) {
        session.State = GameSessionState::InProgress;
        session.RemainPreStartDuration = 3.0F;
    };
    Build(false, hiddenAtStart);
    // Two seconds, double the delay, so a timer that ran from the start instead of from the set-up
    // would have shown the avatar by now.
    harness->Step(120);
    EXPECT_FALSE(Run([&] { return ignored->enabled(); })) << "no set-up yet: hidden for its appearance";
    Run([&] { player->IsInitialized(true); });
    // 57 frames are 0.95 s and the 6 after them make 1.05 s, so the two checks close in on the
    // delay of 1 s from both sides.
    harness->Step(57);
    EXPECT_FALSE(Run([&] { return ignored->enabled(); }));
    harness->Step(6);
    EXPECT_TRUE(Run([&] { return ignored->enabled(); })) << "1 s after the set-up arrived";

    Build(false, hiddenAtStart);
    Run([&] {
        auto* physics = player->gameObject().AddComponent<PlayerPhysicsBehaviour>();
        player->PlayerPhysicsBehaviour = physics;
        // The freeze is in place before the set-up is told, which is what marks this as a first
        // appearance instead of a reconnection. It outlasts the 2 s waited below, twice the delay
        // after which a reconnected avatar shows.
        physics->RemainFreezeDuration = 3.0F;
        player->IsInitialized(true);
    });
    harness->Step(120);
    EXPECT_FALSE(Run([&] { return ignored->enabled(); })) << "a first appearance stays hidden for its appearance";
}

TEST_F(ModelLinksTest, TheCorpseFadesToNothingAfterItsPauseAndTheDeathParticlePlaysOnlyBelowOneHealth) {
    Build();
    const float pass = 2.0F * Run([] { return Engine::Time::deltaTime(); });
    // pass is the time of two frames, and the fade is made exactly four passes long: 8 frames,
    // about 0.13 s. A fade advancing in such passes then ends right on its limit, where it could
    // most easily stop short of zero or overshoot it.
    Run([&] { links->FadeOutTime = pass + pass + pass + pass; });
    Die();
    // Four frames past the pause is the middle of the eight-frame fade, so the alpha is about 0.5.
    // One pass changes it by 0.25, and the tolerance of 0.26 allows the reading to be a pass early
    // or late.
    harness->Step(static_cast<int>(links->_fadeOutPause * 60.0F) + 4);
    EXPECT_NEAR(Run([&] { return manager->GetColor().a; }), 0.5F, 0.26F) << "fading";
    harness->Step(20);
    EXPECT_EQ(Run([&] { return manager->GetColor().a; }), 0.0F) << "the fade ends at nothing, not beyond";
    for (auto [health, plays] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false}}) {
        SCOPED_TRACE(health);
        Build();
        Engine::ParticleSystem* particle = Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("DeathParticle");
            // The object is switched off while the system is added, so that playOnAwake can be
            // cleared before it wakes. Otherwise the particle could start by itself and seem to
            // play at every health.
            object.SetActive(false);
            object.transform().SetParent(&links->transform(), false);
            auto* system = object.AddComponent<Engine::ParticleSystem>();
            system->main().playOnAwake = false;
            object.SetActive(true);
            links->_deathParticle = system;
            // The health is set without a death event and the animation is called directly, so the
            // result depends on the health alone: 0 plays the particle, 1 and 2 do not.
            agent->RemainHealth = health;
            links->PlayDisappearAnimation();
            return system;
        });
        harness->Step(45);
        EXPECT_EQ(Run([&] { return particle->isPlaying(); }), plays);
    }
}

TEST_F(ModelLinksTest, ASpiritShowsItsFormAndItsDeathEndsTheSequence) {
    Build();
    // The spirit form takes the model's place while the event is handled, with no frame needed.
    // The skin object is switched off as a whole, so visibility has to be judged from the spirit.
    Run([&] { agent->OnBecameSpirit.Invoke({}); });
    EXPECT_TRUE(Run([&] { return spirit->activeSelf(); }));
    EXPECT_FALSE(Run([&] { return manager->gameObject().activeSelf(); }));
    EXPECT_TRUE(Run([&] { return links->IsVisible(); })) << "the spirit form counts as seen";
    // The same force that throws a living avatar's ragdoll in the other test. Here it must have no
    // effect, and the death is told with true for a spirit.
    Die({0, 0, 3});
    EXPECT_EQ(deaths, std::vector<bool>{true});
    EXPECT_FALSE(Run([&] { return spirit->activeSelf(); }));
    EXPECT_FALSE(Run([&] { return links->RagdollEnabled(); })) << "a spirit leaves no ragdoll";
    // The avatar is alive and a spirit again before OnInitialized is raised, so the event has a
    // spirit form to undo. Without the second OnBecameSpirit the spirit would be off already and
    // the first check below would prove nothing.
    Run([&] {
        agent->Alive = true;
        agent->RemainHealth = 100;
        agent->OnBecameSpirit.Invoke({});
        agent->OnInitialized.Invoke(0);
    });
    EXPECT_FALSE(Run([&] { return spirit->activeSelf(); }));
    EXPECT_TRUE(Run([&] { return manager->gameObject().activeSelf(); })) << "a fresh start shows the model";
}

// The avatar sounds the staff asks for.
class SoundsHeard final : public APlayerAudio {
public:
    // Every sound asked for through PlaySound, in order. The two other calls are swallowed, so
    // ability and speech sounds cannot upset the comparison.
    std::vector<std::string> Sounds;
    void PlaySound(const std::string& soundId) override { Sounds.push_back(soundId); }
    void InvokeAbilitySoundEvent(const std::string&) override {}
    void PlaySaySound(const std::string&, bool) override {}
};

TEST_F(ModelLinksTest, TheStaffSitsOnTheStaffBoneAndDropsWithTheSoundOfWhereItLands) {
    struct Case {
        const char* name;
        Vector3 at;
        // The complete list expected. An empty one means that a staff which never lands makes no
        // sound at all, not even a default one.
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{"on the floor", {0, 0, 0}, {"StuffDrop"}},
                          Case{"beyond the arena's edge", {30, 0, 0}, {"StuffWaterDrop"}},
                          Case{"still falling after 3 s", {0, 100, 0}, {}}}) {
        SCOPED_TRACE(c.name);
        Build();
        SoundsHeard* heard = nullptr;
        Engine::GameObject* held = nullptr;
        StaffEffects* staff = Run([&] {
            heard = player->gameObject().AddComponent<SoundsHeard>();
            Engine::GameObject& object = Engine::GameObject::Create("StaffEffects");
            object.transform().SetParent(&links->transform(), false);
            auto* effects = object.AddComponent<StaffEffects>();
            // The links are filled in before the first frame, in which the staff leaves the view
            // root and moves to the staff bone.
            effects->_playerModelLink = links;
            effects->_player = player;
            held = &Engine::GameObject::Create("Held");
            effects->DeactivateOnDie.emplace_back(held);
            return effects;
        });
        harness->Step(1);
        EXPECT_EQ(Run([&] { return staff->transform().parent(); }), Run([&] { return manager->StuffRoot(); }));
        EXPECT_EQ(Run([&] { return staff->transform().localPosition(); }), Vector3::zero);
        // The view is moved after the staff has been seated. The bone lies below the view, so the
        // staff comes along and starts its fall from the case's position.
        Run([&] { links->transform().setPosition(c.at); });
        Die();
        // What the player held goes off during the death event itself; the drop and its sound need
        // the frames that follow.
        EXPECT_FALSE(Run([&] { return held->activeSelf(); }));
        // Four seconds run past the 3 s limit of the last case, so a sound that came late would
        // still be heard.
        harness->Step(4 * 60);
        EXPECT_EQ(Run([&] { return heard->Sounds; }), c.heard);
    }
}

TEST(CreatureAnimatorTest, TheCreaturesSpeedIsItsPaceAndStillMeansZero) {
    Engine::Testing::WorldHarness harness;
    Engine::Testing::Peer& world = harness.StartServer();
    auto* creature = world.Run([] {
        Engine::GameObject& root = Engine::GameObject::Create("Beast");
        auto controller = std::make_shared<Engine::AnimatorController>("Creature");
        // The controller is made by hand with the one parameter that is read back, a float named
        // "Speed". The name and type have to agree with what the creature's animator writes.
        controller->AddParameter("Speed", Engine::AnimatorControllerParameterType::Float);
        controller->AddLayer("Base").AddState("Walk", 1.0F, true);
        auto* animator = root.AddComponent<Engine::Animator>();
        animator->setRuntimeAnimatorController(controller);
        auto* look = root.AddComponent<WandererAnimator>();
        look->_animator = animator;
        return look;
    });
    const auto speed = [&] { return world.Run([&] { return creature->_animator->GetFloat("Speed"); }); };
    // The creature has not moved since it was made, so its pace must be zero from the start,
    // without a jump from its first placement.
    harness.Step(2);
    EXPECT_FLOAT_EQ(speed(), 0.0F);
    for (int frame = 1; frame <= 10; ++frame) {
        // The move comes before the step, so each frame sees 0.05 m of travel: 0.05 times 60 gives
        // the 3 m/s expected below.
        world.Run([&] { creature->transform().setPosition({0.05F * static_cast<float>(frame), 0, 0}); });
        harness.Step(1);
    }
    EXPECT_NEAR(speed(), 3.0F, 0.01F) << "5 cm a frame at 60 frames a second";
    // A single frame without movement brings the speed to exactly 0. A smoothed speed would still
    // be falling here.
    harness.Step(1);
    EXPECT_FLOAT_EQ(speed(), 0.0F);
    world.Run([&] { creature->OnBurrowEnd(); });
    EXPECT_FALSE(world.Run([&] { return creature->gameObject().activeSelf(); }));
}

// The movement side the model follows, with a settable grounded height.
class FollowDouble final : public Engine::MonoBehaviour, public IAvatarModelFollow {
public:
    // Empty until a test sets it, which stands for an avatar with no grounded height to offer.
    std::optional<float> Height;
    // Public so that a test can raise it. ModelTeleported hands out this same object by reference,
    // so what the mover subscribes to is what the test invokes.
    Engine::Event<void(Vector3)> Teleported;
    std::optional<float> ModelHeight() const override { return Height; }
    Engine::Event<void(Vector3)>& ModelTeleported() override { return Teleported; }
    float ModelTurnSpeed() const override { return 1.0F; }
};

struct ModelMoverTest : ::testing::Test {
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* world = nullptr;
    Player* avatar = nullptr;
    PlayerModelMover* mover = nullptr;
    FollowDouble* follow = nullptr;

    void SetUp() override {
        harness = std::make_unique<Engine::Testing::WorldHarness>();
        world = &harness->StartServer();
        world->Run([&] {
            Engine::GameObject& root = Engine::GameObject::Create("Avatar");
            avatar = root.AddComponent<Player>();
            follow = root.AddComponent<FollowDouble>();
            Engine::GameObject& model = Engine::GameObject::Create("Model");
            // The model starts as a child of the avatar, and the two components are linked both
            // ways, before the first frame runs.
            model.transform().SetParent(&root.transform(), false);
            mover = model.AddComponent<PlayerModelMover>();
            mover->player = avatar;
            avatar->PlayerModelMover = mover;
        });
        harness->Step(1);
        // Takes the model out of the avatar's hierarchy after its first frame. As a child it would
        // be carried along at once with every move of the avatar, and the smoothing measured below
        // could not be seen.
        world->Run([&] { mover->DropTransformParent(); });
    }
    template <class F> decltype(auto) Run(F&& call) { return world->Run(std::forward<F>(call)); }
    Vector3 ModelAt() {
        return Run([&] { return mover->transform().position(); });
    }
};

TEST_F(ModelMoverTest, TheModelFollowsAtTenPerSecondWithYawOnly) {
    Run([&] {
        avatar->transform().setPosition({6, 0, 0});
        avatar->transform().setRotation(Quaternion::Euler(30, 90, 20));
    });
    harness->Step(1);
    // One frame at ten per second covers a sixth of the distance: 6 times 10/60 is 1 m. Each later
    // frame covers a sixth of what is left, so two more seconds bring it within a millimetre.
    EXPECT_NEAR(ModelAt().x, 6.0F * 10.0F / 60.0F, 1e-4);
    harness->Step(120);
    EXPECT_NEAR(ModelAt().x, 6.0F, 1e-3);
    const auto euler = [&] { return Run([&] { return mover->transform().rotation().eulerAngles(); }); };
    EXPECT_NEAR(euler().x, 0.0F, 1e-3) << "the pitch is dropped";
    EXPECT_NEAR(euler().z, 0.0F, 1e-3) << "the roll is dropped";
    // The same yaw without pitch and roll, so that the heading the model has to reach is plainly
    // 90 degrees.
    Run([&] { avatar->transform().setRotation(Quaternion::Euler(0, 90, 0)); });
    harness->Step(60);
    EXPECT_NEAR(euler().y, 90.0F, 0.1F);
}

// Each frame the model takes the plain yaw of the blend toward the avatar, bit for bit, through rests (the same
// blend frame after frame) and the turns that end them.
TEST_F(ModelMoverTest, EachFrameTheModelTakesTheYawOfTheBlendThroughRestsAndTurns) {
    // Compares the raw bits of the four components, which is stricter than ==: it also tells 0
    // from -0, which compare equal as floats.
    const auto bits = [](const Quaternion& q) { return std::bit_cast<std::array<std::uint32_t, 4>>(q); };
    const Quaternion start = Run([&] { return mover->transform().rotation(); });
    // Carried forward from its own last value and never read back from the model. A tiny deviation
    // in one frame therefore stays visible instead of being adopted as the new starting point.
    Quaternion expected = start;
    // The phases cover a turn toward a tilted heading, the change to the same yaw without the
    // tilt, and a turn from 90 to -135, for which the shorter way is 135 degrees. The next turn is
    // broken off after 3 frames, and the last one leads back to the start. The long phases include
    // rests in which the blend hardly changes.
    for (const auto& [heading, frames] : std::vector<std::pair<Quaternion, int>>{{Quaternion::Euler(10, 90, 5), 90},
                                                                                 {Quaternion::Euler(0, 90, 0), 30},
                                                                                 {Quaternion::Euler(0, -135, 0), 90},
                                                                                 {Quaternion::Euler(0, 90, 0), 3},
                                                                                 {start, 60}}) {
        Run([&] { avatar->transform().setRotation(heading); });
        for (int frame = 0; frame < frames; ++frame) {
            harness->Step(1);
            // The multiplier is applied as it is on each frame. The blend is taken against the
            // full heading, tilt included, and its yaw is extracted afterwards; extracting the yaw
            // of the heading first would give different bits.
            const Quaternion blend = Quaternion::Slerp(expected, heading, mover->rotationLerpMultiplier);
            expected = Quaternion::Euler(0.0F, blend.eulerYaw(), 0.0F);
            ASSERT_EQ(bits(Run([&] { return mover->transform().rotation(); })), bits(expected))
                << "heading " << heading.eulerAngles().y << ", frame " << frame;
        }
    }
    EXPECT_NEAR(Quaternion::Angle(expected, start), 0.0F, 0.1F) << "back at the start";
}

TEST_F(ModelMoverTest, ATeleportSnapsWithTheAvatarsHeadingAndTheGroundedHeight) {
    Run([&] {
        follow->Height = 1.75F;
        avatar->transform().setRotation(Quaternion::Euler(0, 45, 0));
        // No frame passes before the checks, so the snap has to happen in the event itself. The x
        // and z come from the event, the height from the follow side: 1.75 replaces the 9. The
        // heading is the avatar's 45 degrees at once, without smoothing.
        follow->Teleported.Invoke({4, 9, -2});
    });
    EXPECT_EQ(ModelAt(), (Vector3{4, 1.75F, -2}));
    EXPECT_NEAR(Run([&] { return mover->transform().rotation().eulerAngles().y; }), 45.0F, 1e-3);
    // A disabled mover ignores teleports.
    Run([&] {
        mover->setEnabled(false);
        follow->Teleported.Invoke({-8, 0, 0});
    });
    EXPECT_EQ(ModelAt(), (Vector3{4, 1.75F, -2}));
}

TEST_F(ModelMoverTest, TheModelRestsWhileTheAvatarIsFrozenForItsFirstAppearance) {
    // The freeze outlasts the half second waited below. At a sixth of the distance a frame, a
    // model that followed would have covered more than 99 percent of the way in those 30 frames.
    Run([&] {
        auto* physics = avatar->gameObject().AddComponent<PlayerPhysicsBehaviour>();
        avatar->PlayerPhysicsBehaviour = physics;
        physics->RemainFreezeDuration = 5.0F;
        avatar->transform().setPosition({3, 0, 3});
    });
    harness->Step(30);
    EXPECT_EQ(ModelAt(), Vector3::zero);
}

TEST_F(ModelMoverTest, AWinTurnsTheModelToTheCameraWhileItKeepsFollowing) {
    Run([&] { avatar->OnPlayerWin.Invoke(); });
    harness->Step(120);
    // Moved after the turn is complete. The avatar still faces along 0 degrees, so the model must
    // take its position from the avatar but no longer its heading.
    Run([&] { avatar->transform().setPosition({0, 0, 5}); });
    harness->Step(120);
    // The angle between the rotations is compared, not the yaw itself, which near 180 degrees
    // could come out on either side of the wrap.
    EXPECT_LE(Run([&] { return Quaternion::Angle(mover->transform().rotation(), Quaternion::Euler(0, 180, 0)); }),
              1.0F);
    EXPECT_NEAR(ModelAt().z, 5.0F, 1e-3);
}

} // namespace
} // namespace VT
