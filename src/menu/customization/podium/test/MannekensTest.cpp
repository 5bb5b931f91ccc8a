// The podium's figures built from the skin data in one world: the rig pool, bodies and weapons on their rigs with
// the per-character placements, bones bound by name, effects, and skins that cannot be built.
#include "menu/customization/podium/Mannekens.h"

#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/presentation/avatar/Rig.h"
#include "menu/customization/podium/test/PodiumTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Podium::View {
namespace {

namespace DC = DataContainers::Customization;
using Engine::Vector3;

// Compares axis by axis, as placements pass through float arithmetic; `what` names the failing
// case in the output.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4F) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4F) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4F) << what;
}

// Builds figures in the fixture's world, where objects are created and touched inside Run. Each
// call to Hero or Weapon makes a new figure, so a test that changes the skin data for its figure
// does so before dressing it.
struct MannekensTest : Testing::SkinWorldTest {
    CharacterManneken& Hero() {
        return *Run([] {
            Engine::GameObject& object = Engine::GameObject::Create("Hero");
            Engine::GameObject& content = Engine::GameObject::Create("Content");
            content.transform().SetParent(&object.transform(), false);
            auto* hero = object.AddComponent<CharacterManneken>();
            hero->_contentRoot = &content.transform();
            return hero;
        });
    }
    WeaponManneken& Weapon() {
        return *Run([] { return Engine::GameObject::Create("Weapon").AddComponent<WeaponManneken>(); });
    }
    // The `true` includes inactive objects; without it the search would miss the pooled rigs that
    // are not being worn.
    static std::vector<Customization::Rig*> Pool(CharacterManneken& hero) {
        return hero.GetComponentsInChildren<Customization::Rig>(true);
    }
    // A pooled rig's object carries the rig's id as its name, compared with case, so "universal"
    // and "Universal" differ. Null means the pool has no such rig.
    static Customization::Rig* PooledRig(CharacterManneken& hero, std::string_view id) {
        for (Customization::Rig* rig : Pool(hero)) {
            if (rig->gameObject().name() == id) {
                return rig;
            }
        }
        return nullptr;
    }
};

TEST_F(MannekensTest, RigsArePooledInactiveWithoutTheUniversalEntryAndOnlyTheBodysRigShows) {
    Engine::LogCapture log;
    Run([] {
        auto rigs = MetaRegistryData::CustomizationServerData()->RigsAsset;
        DC::IdentifiableRig universal;
        universal.Id = "Universal";
        // Borrowing the first entry's value gives the added entry a rig that can be built, so its
        // id alone can be what keeps it out of the pool. The entry goes in before the hero exists.
        universal.Value = rigs->Rigs.front().Value;
        rigs->Rigs.push_back(universal);
    });
    CharacterManneken& hero = Hero();
    Run([&] {
        std::vector<std::string> pooled;
        for (Customization::Rig* rig : Pool(hero)) {
            pooled.push_back(rig->gameObject().name());
            EXPECT_FALSE(rig->gameObject().activeSelf()) << rig->gameObject().name();
            EXPECT_NE(rig->GetComponent<Engine::Animator>(), nullptr);
        }
        // Compares the whole list, so an extra rig, a missing one or a changed order fails.
        EXPECT_EQ(pooled, (std::vector<std::string>{"universal", "Female"}));
        EXPECT_TRUE(hero.CurrentRigId().empty());

        hero.SetContent("skin_04_01_01"); // a "Female" body
        EXPECT_EQ(hero.CurrentRigId(), "Female");
        EXPECT_TRUE(PooledRig(hero, "Female")->gameObject().activeSelf());
        EXPECT_FALSE(PooledRig(hero, "universal")->gameObject().activeSelf());
        EXPECT_EQ(hero.CurrentAnimator(), PooledRig(hero, "Female")->GetComponent<Engine::Animator>());

        // Asking for a rig the pool lacks does more than log: the rig worn until then is hidden
        // too.
        hero.SetRig("Universal");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CharacterManneken. Rig not found: Universal"));
        EXPECT_FALSE(PooledRig(hero, "Female")->gameObject().activeSelf());
    });
}

// A stage stays inactive until it first shows: what its hero is given before then is put on once it wakes, the
// last body and weapon asked for, with nothing logged.
TEST_F(MannekensTest, AHeroDressedBeforeItsStageFirstShowsWearsTheLastBodyAndWeaponOnceItWakes) {
    Engine::LogCapture log;
    CharacterManneken& hero = *Run([] {
        Engine::GameObject& stage = Engine::GameObject::Create("Stage");
        // The stage is switched off before the hero is put under it, so the component is added to
        // an object that is inactive in the hierarchy and has not woken.
        stage.SetActive(false);
        Engine::GameObject& object = Engine::GameObject::Create("Hero");
        object.transform().SetParent(&stage.transform(), false);
        return object.AddComponent<CharacterManneken>();
    });
    Run([&] {
        hero.SetContent("skin_01_01_01");
        // The weapon is asked for between two bodies, which shows that bodies and weapons are
        // remembered apart: the second body replaces the first and leaves the weapon request
        // standing.
        hero.SetContent("weapon_002");
        hero.SetContent("skin_04_01_01");
        EXPECT_EQ(hero.Body(), nullptr) << "nothing is built on a hidden stage";
        EXPECT_TRUE(Pool(hero).empty());
        // The checks follow in the same Run, so the waiting body and weapon have to be put on
        // during activation itself and not some frames later.
        hero.transform().parent()->gameObject().SetActive(true);
        EXPECT_EQ(hero.CurrentRigId(), "Female");
        EXPECT_NE(hero.Body(), nullptr);
        ASSERT_NE(hero.Stuff(), nullptr);
        // A single child means the weapon was built once and not again for each remembered
        // request.
        EXPECT_EQ(hero.Stuff()->transform().childCount(), 1);
    });
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << testing::PrintToString(log.Messages(Engine::LogLevel::Error));
}

TEST_F(MannekensTest, TheRigStandsAtItsCharactersOffset) {
    // One hero wears these in turn, so an offset must be set afresh for each body, zero included.
    // Where two neighbours share a rig, an offset left by the earlier one would show.
    const struct {
        std::string_view Skin;
        Vector3 Offset;
    } cases[] = {
        {"skin_01_01_01", {-0.08F, 0.0F, -0.1F}}, {"skin_01_02_01", {0.08F, 0.0F, -0.05F}},
        {"skin_02_01_01", {0.08F, 0.0F, -0.05F}}, {"skin_03_01_01", {0.0F, 0.0F, 0.0F}},
        {"skin_04_01_01", {0.05F, 0.0F, 0.25F}},  {"skin_05_01_01", {0.0F, 0.0F, -0.15F}},
        {"skin_06_01_01", {0.0F, 0.0F, 0.0F}},
    };
    CharacterManneken& hero = Hero();
    Run([&] {
        for (const auto& entry : cases) {
            hero.SetContent(entry.Skin);
            Customization::Rig* rig = PooledRig(hero, hero.CurrentRigId());
            // Ends the run here on a missing rig, since the next lines go through the pointer.
            ASSERT_NE(rig, nullptr) << entry.Skin;
            ExpectNear(rig->transform().localPosition(), entry.Offset, std::string(entry.Skin));
            ExpectNear(rig->transform().localScale(), Vector3::one, std::string(entry.Skin));
        }
    });
}

TEST_F(MannekensTest, TheWeaponFollowsTheBodysRigWithItsCharactersOffsetAndTheRigsScale) {
    CharacterManneken& hero = Hero();
    Run([&] {
        hero.SetContent("skin_01_01_01");
        hero.SetContent("weapon_002");
        Engine::GameObject* stuff = hero.Stuff();
        ASSERT_NE(stuff, nullptr);
        // The skin_01_01_01 body gives the weapon no offset, which is the baseline for the shifts
        // below.
        ExpectNear(stuff->transform().localPosition(), Vector3::zero, "a first weapon");
        ASSERT_EQ(stuff->transform().childCount(), 1);

        // Only the body changes here, so the weapon already in hand has to be moved along with it.
        hero.SetContent("skin_06_01_01");
        ExpectNear(stuff->transform().localPosition(), {-0.1F, 0.0F, 0.0F}, "under a skin_06_01 body");
        hero.SetContent("weapon_004");
        // The container pointer stays the same while the weapon inside it is swapped; the child
        // count of 1 shows that the old weapon was taken out.
        EXPECT_EQ(hero.Stuff(), stuff) << "the container is kept";
        EXPECT_EQ(stuff->transform().childCount(), 1);
        ExpectNear(stuff->transform().localPosition(), {-0.1F, 0.0F, 0.0F}, "a weapon change keeps the offset");

        hero.SetContent("skin_04_01_01");
        ExpectNear(stuff->transform().localScale(), {0.9F, 0.9F, 0.9F}, "on the Female rig");
        Customization::Rig* female = PooledRig(hero, "Female");
        // The container sits two levels below the rig's "Stuff" root, hence the double parent.
        EXPECT_EQ(stuff->transform().parent()->parent(), female->GetRoot("Stuff"));
        // Going back checks that scale and parent are set on every rig change: a 0.9 left from the
        // Female rig would fail here.
        hero.SetContent("skin_01_01_01");
        ExpectNear(stuff->transform().localScale(), Vector3::one, "back on the universal rig");
        EXPECT_EQ(stuff->transform().parent()->parent(), PooledRig(hero, "universal")->GetRoot("Stuff"));
    });
}

TEST_F(MannekensTest, TheBodysBonesAreTheRigsOfTheSameNameAndAMissingOneStaysEmpty) {
    Run([&] {
        // A body with its own three bones, of which "Tail" has no namesake on the rig. It stands
        // between the other two, so a dropped entry would shift "Hips".
        Engine::ObjectTemplates::Register("Test/TailedBody", [](Engine::GameObject& root) {
            Engine::GameObject& mesh = Engine::GameObject::Create("Mesh");
            mesh.transform().SetParent(&root.transform(), false);
            std::vector<Engine::Transform*> bones;
            for (const char* name : {"Head", "Tail", "Hips"}) {
                Engine::GameObject& bone = Engine::GameObject::Create(name);
                bone.transform().SetParent(&root.transform(), false);
                bones.push_back(&bone.transform());
            }
            auto* renderer = mesh.AddComponent<Engine::SkinnedMeshRenderer>();
            renderer->setBones(bones);
            root.AddComponent<Customization::ComponentLink>()->Set(renderer, true);
        });
        // Points an existing skin at the new model, so the rest of its data stays valid.
        metas->Get("skin_01_01_01")->CustomizationLOD = "Test/TailedBody";
    });
    CharacterManneken& hero = Hero();
    Run([&] {
        hero.SetContent("skin_01_01_01");
        ASSERT_NE(hero.Body(), nullptr);
        // The renderer was added to the "Mesh" child, so finding it directly on Body() shows that
        // the body is that object and not the template's root.
        auto* mesh = hero.Body()->GetComponent<Engine::SkinnedMeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        Customization::Rig* rig = PooledRig(hero, "universal");
        const auto& bones = rig->BoneMap();
        // A skinned mesh refers to its bones by index, so the missing one has to keep its place as
        // null: "Hips" stays at index 2.
        EXPECT_EQ(mesh->bones(),
                  (std::vector<Engine::Transform*>{bones.at("Head").Get(), nullptr, bones.at("Hips").Get()}));
        EXPECT_EQ(mesh->rootBone(), rig->GetRoot("Body"));
        // The body hangs from the hero's own object, not from the rig whose bones move it.
        EXPECT_EQ(&hero.Body()->transform().parent()->gameObject(), &hero.gameObject());
    });
}

TEST_F(MannekensTest, ASkinThatCannotBeBuiltLeavesTheHeroAsItWas) {
    Engine::LogCapture log;
    CharacterManneken& hero = Hero();
    Run([&] {
        hero.SetContent("skin_04_01_01");
        hero.SetContent("weapon_002");
        Engine::GameObject* body = hero.Body();
        metas->Get("skin_01_01_01")->CustomizationLOD = "Test/NoSuchModel";
        // Three different failures: a model that doesn't exist, an unknown id, and an id that is
        // neither body nor weapon. Body, rig and weapon must survive each one.
        for (std::string_view skin : {"skin_01_01_01", "no_such_skin", "emote_001"}) {
            hero.SetContent(skin);
            EXPECT_EQ(hero.Body(), body) << skin;
            EXPECT_EQ(hero.CurrentRigId(), "Female") << skin;
            EXPECT_EQ(hero.Stuff()->transform().childCount(), 1) << skin;
        }
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "skin_01_01_01"));

        // A body whose rig the pool lacks is given up once the rig is missed, and that is told once.
        log.Clear();
        auto& meta = *metas->Get("skin_04_01_01");
        // Swaps in the unpooled id and keeps the real one, which is put back right after the call
        // because the skin data is shared.
        const std::string rig = std::exchange(meta.RigId, "Universal");
        hero.SetContent("skin_04_01_01");
        meta.RigId = rig;
        // Unlike the failures above, this one costs the hero his body: the rig is missed after the
        // change has begun.
        EXPECT_EQ(hero.Body(), nullptr);
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
                  (std::vector<std::string>{"CharacterManneken. Rig not found: Universal"}));
    });
}

TEST_F(MannekensTest, TheCharactersAnimatorsControllerDrivesTheRigAndTakesTriggers) {
    auto controller = std::make_shared<Engine::AnimatorController>("Podium skin_01_01");
    // The trigger has to be declared on the controller for the "Buy" check below to have something
    // to set.
    controller->AddParameter("Buy", Engine::AnimatorControllerParameterType::Trigger);
    controller->AddLayer("Base").AddState("Idle", 1.0F, true);
    Run([&] {
        DC::IdentifableAnimatorController entry;
        // The entry is keyed by character, not by skin: "skin_01_01" serves skin_01_01_01.
        entry.Id = "skin_01_01";
        entry.Value = controller;
        MetaRegistryData::CustomizationServerData()->Animators = std::vector{entry};
    });
    CharacterManneken& hero = Hero();
    Run([&] {
        hero.SetContent("skin_04_01_01");
        EXPECT_NE(hero.CurrentAnimator()->runtimeAnimatorController(), controller);
        hero.SetContent("skin_01_01_01");
        // Must hold before the trigger is tried, as another controller need not know "Buy".
        ASSERT_EQ(hero.CurrentAnimator()->runtimeAnimatorController(), controller);
        hero.PlayAnimation("Buy");
        // Read in the same Run as the call, before a transition could use the trigger up.
        EXPECT_TRUE(hero.CurrentAnimator()->IsTriggerSet("Buy"));

        // Without any character's controller the rig keeps the one it was pooled with.
        MetaRegistryData::CustomizationServerData()->Animators.reset();
        // Dressing away and back makes the hero look for a controller again, now with the list
        // gone. The one set earlier must still be on the rig rather than being cleared.
        hero.SetContent("skin_04_01_01");
        hero.SetContent("skin_01_01_01");
        EXPECT_EQ(hero.CurrentAnimator()->runtimeAnimatorController(), controller);
    });
}

TEST_F(MannekensTest, EffectsHangFromTheirRootsUntilHiddenAndANullRootNeedsAMainBone) {
    Run([&] {
        Engine::ObjectTemplates::Register(
            "Test/Spark", [](Engine::GameObject& root) { root.AddComponent<Engine::ParticleSystem>(); });
        DC::ComponentMeta::VFXContainer level0;
        level0.Id = 0;
        // One effect on a bone the rig has, one on the "null" root, which depends on a "Main"
        // bone, and one on "Tail", which neither hero has. That gives 1 effect without "Main" and
        // 2 with it.
        level0.Value = std::vector<DC::VFXData>{{"Head", "Test/Spark"}, {"null", "Test/Spark"}, {"Tail", "Test/Spark"}};
        metas->Get("skin_01_01_01")->LODVFX = std::vector{level0};
    });
    CharacterManneken& withoutMain = Hero();
    // Both heroes wear the same skin, and each has its own pooled rigs, so the bone added to one
    // does not reach the other.
    CharacterManneken& withMain = Hero();
    Run([&] {
        // A "Main" bone on the second hero's rig only.
        Customization::Rig* rig = PooledRig(withMain, "universal");
        Engine::GameObject& main = Engine::GameObject::Create("Main");
        main.transform().SetParent(rig->Root.Get(), false);
        // Raised by 2 so that an effect left at the origin would be told apart from one placed at
        // the bone.
        main.transform().setLocalPosition({0.0F, 2.0F, 0.0F});
        // Listed among the rig's bones before the hero is dressed, so it is there when the effects
        // look for their roots.
        rig->Bones.emplace_back(&main.transform());

        withoutMain.SetContent("skin_01_01_01");
        EXPECT_EQ(withoutMain.EffectCount(), 1U) << "on the head only";
        withMain.SetContent("skin_01_01_01");
        ASSERT_EQ(withMain.EffectCount(), 2U);
        // Searches the whole world, so the first hero's effect is among these as well. Just one
        // may lack a parent: the second hero's "null" effect, placed at the bone but not hung from
        // it.
        const auto sparks = Engine::Object::FindObjectsOfType<Engine::ParticleSystem>();
        int detached = 0;
        for (Engine::ParticleSystem* spark : sparks) {
            if (!spark->transform().parent()) {
                ++detached;
                ExpectNear(spark->transform().position(), main.transform().position(), "keeps its placement");
            }
        }
        EXPECT_EQ(detached, 1);

        withMain.HideContent();
        // Showing the content again does not bring the effects back; hiding dropped them for good.
        withMain.ShowContent();
        EXPECT_EQ(withMain.EffectCount(), 0U);
    });
}

TEST_F(MannekensTest, TheWeaponFigureTakesOnlyWeaponsAtTheirPreviewPlacement) {
    // Positions are local to the figure and turns are Euler angles in degrees. The last weapon
    // expects zero for both, so a placement left over from the one before it, 0.153 along x, would
    // fail.
    const struct {
        std::string_view Weapon;
        Vector3 Position;
        Vector3 Turn;
    } cases[] = {
        {"weapon_008", {0.29F, 0.0F, 0.0F}, {0.0F, 0.0F, -90.0F}},
        {"weapon_004", {-0.05F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}},
        {"weapon_031", {0.153F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}},
        {"weapon_000", {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}},
    };
    WeaponManneken& figure = Weapon();
    Run([&] {
        for (const auto& entry : cases) {
            figure.SetContent(entry.Weapon);
            ASSERT_NE(figure.Weapon(), nullptr) << entry.Weapon;
            ExpectNear(figure.Weapon()->transform().localPosition(), entry.Position, std::string(entry.Weapon));
            const Engine::Quaternion expected = Engine::Quaternion::Euler(entry.Turn);
            // A quaternion and its negative are the same rotation, so the absolute value of the
            // dot product is compared with 1.
            EXPECT_NEAR(std::abs(Engine::Quaternion::Dot(figure.Weapon()->transform().localRotation(), expected)), 1.0F,
                        1e-4F)
                << entry.Weapon;
        }
        // The weapon left from the last case must remain the very same object, so a refused id may
        // not even rebuild it.
        Engine::GameObject* shown = figure.Weapon();
        for (std::string_view other : {"skin_01_01_01", "emote_001", "no_such_skin"}) {
            figure.SetContent(other);
            EXPECT_EQ(figure.Weapon(), shown) << other;
        }
    });
}

} // namespace
} // namespace VT::MainMenu::Podium::View
