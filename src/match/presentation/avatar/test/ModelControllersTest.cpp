// The single-mesh model controllers at 10 frames a second: the visibility look approaches its target at two
// per second and writes nothing once there, a dead model switches itself off at its corpse alpha, and each
// kind writes the parts it owns.
#include "engine/core/Transform.h"
#include "match/presentation/avatar/PlayerModelControllers.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace VT::Gameplay::View {
namespace {

constexpr const char* Visibility = PlayerModelControllerBase::InvisibilityProperty;

// One server world holds the models. A frame lasts 0.125 s, so a rate of two per second moves a
// value by 2 * 0.125 = 0.25 a frame. Quarters are exact in binary, so the tests can name the value
// expected after each step.
struct ModelControllersTest : ::testing::Test {
    Engine::Testing::WorldHarness harness{{.FrameTime = 0.125}};
    Engine::Testing::Peer* world = &harness.StartServer();
    // Both pointers belong to the model that Make built last. A test with two models must save the
    // first one's staff before calling Make again; the dagger stays null until a knight is made.
    Engine::SkinnedMeshRenderer* staff = nullptr;
    Engine::SkinnedMeshRenderer* dagger = nullptr;

    // Tests touch models only inside this call or Make, so the work happens in the server's world;
    // decltype(auto) hands the result back with its exact type.
    template <class F> decltype(auto) Run(F&& call) { return world->Run(std::forward<F>(call)); }

    template <class Kind> Kind* Make() {
        return Run([this] {
            Engine::GameObject& object = Engine::GameObject::Create("Model");
            // Kept inactive until the fields below are filled, so the controller first becomes
            // active with its mesh, staff, material and corpse alpha in place.
            object.SetActive(false);
            auto* mesh = object.AddComponent<Engine::SkinnedMeshRenderer>();
            mesh->setSharedMaterials({std::make_shared<Engine::Material>(), std::make_shared<Engine::Material>()});
            const auto part = [&object](const char* name) {
                Engine::GameObject& child = Engine::GameObject::Create(name);
                child.transform().SetParent(&object.transform(), false);
                auto* renderer = child.AddComponent<Engine::SkinnedMeshRenderer>();
                renderer->setSharedMaterial(std::make_shared<Engine::Material>());
                return renderer;
            };
            staff = part("Staff");
            auto* kind = object.AddComponent<Kind>();
            // The knight keeps its material in a struct member and owns a dagger, while the other
            // kinds hold a single material pointer. The choice has to be made at compile time,
            // because the knight's assignments do not compile for a plain pointer, nor the other
            // way round.
            if constexpr (std::is_same_v<Kind, DarkKnightModelController>) {
                kind->_modelMaterial.Normal = std::make_shared<Engine::Material>();
                dagger = part("Dagger");
                kind->_dagger = dagger;
            } else {
                kind->_modelMaterial = std::make_shared<Engine::Material>();
            }
            kind->_model = mesh;
            kind->_staff = staff;
            // A fade down from 1 meets this after exactly three frames: 0.75, 0.5, 0.25.
            kind->_corpseAlpha = 0.25F;
            object.SetActive(true);
            return kind;
        });
    }
};

TEST_F(ModelControllersTest, TheLookApproachesItsTargetAtTwoPerSecondAndThenWritesNothing) {
    auto* model = Make<CapeModelController>();
    Run([&] {
        EXPECT_NE(model->Material(), model->_modelMaterial) << "its own copy";
        model->OnReturnToNormal();
    });
    // The look starts at 0 and goes 0.25, 0.5 in these two frames.
    harness.Step(2);
    Run([&] {
        EXPECT_FLOAT_EQ(model->VisibilityAlpha(), 0.5F);
        EXPECT_EQ(model->Material()->GetColor(Visibility), Engine::Color(0.5F, 0.5F, 0.5F, 0.5F));
        EXPECT_EQ(staff->material()->GetColor(Visibility), Engine::Color(0.5F, 0.5F, 0.5F, 0.5F));
    });
    harness.Step(2);
    Run([&] {
        EXPECT_FLOAT_EQ(model->VisibilityAlpha(), 1.0F);
        // Settled: a value written from elsewhere stays.
        model->Material()->SetColor(Visibility, Engine::Color::clear);
        // The approach continues from the value the controller holds, not from the material: alpha
        // next reads 0.75, one step down from 1, although the material was just cleared to 0.
        model->OnAstral();
    });
    harness.Step(1);
    Run([&] {
        const Engine::Color astral = model->Material()->GetColor(Visibility);
        EXPECT_FLOAT_EQ(astral.a, 0.75F);
        EXPECT_FLOAT_EQ(astral.g, 1.0F);
        EXPECT_FLOAT_EQ(astral.r, 0.75F) << "towards 158 / 255 at most a quarter a frame";
    });
    // Four more frames allow up to 1.0 of change per channel, enough for each to arrive; red needs
    // only one, from 0.75 to about 0.62. Clearing the material any earlier would be overwritten by
    // the approach.
    harness.Step(4);
    Run([&] { model->Material()->SetColor(Visibility, Engine::Color::clear); });
    harness.Step(3);
    Run([&] { EXPECT_EQ(model->Material()->GetColor(Visibility), Engine::Color::clear) << "nothing written"; });
}

TEST_F(ModelControllersTest, ADeadModelFadesToItsCorpseAlphaAndSwitchesOffAndASpawnBringsItBack) {
    auto* model = Make<DarkKnightModelController>();
    // The model has to be fully visible first, or the fade after death would have nothing to fall
    // from.
    Run([&] { model->OnReturnToNormal(); });
    harness.Step(4);
    Run([&] { model->OnDie(); });
    harness.Step(2);
    Run([&] {
        EXPECT_FLOAT_EQ(model->VisibilityAlpha(), 0.5F);
        EXPECT_TRUE(model->gameObject().activeSelf()) << "above the corpse alpha";
        EXPECT_FLOAT_EQ(dagger->material()->GetColor(Visibility).a, 0.5F) << "the knight's dagger fades with it";
    });
    // Reaching the corpse alpha is enough: at 0.25, equal to the limit, the object goes inactive
    // in that same frame.
    harness.Step(1);
    Run([&] {
        EXPECT_FLOAT_EQ(model->VisibilityAlpha(), 0.25F);
        EXPECT_FALSE(model->gameObject().activeSelf());
        // The spawn is called on an inactive object and takes effect at once, with no frame in
        // between.
        model->OnSpawn();
        EXPECT_TRUE(model->gameObject().activeSelf());
        EXPECT_FALSE(model->IsDead());
    });
}

TEST_F(ModelControllersTest, EachKindMasksAndHidesTheRenderersItOwns) {
    auto* cape = Make<CapeModelController>();
    Engine::SkinnedMeshRenderer* capeStaff = staff;
    auto* knight = Make<DarkKnightModelController>();
    Run([&] {
        // Different intensities on the two models show that neither writes into the other's
        // materials.
        cape->SetDamageMaskIntensity(0.7F);
        knight->SetDamageMaskIntensity(0.4F);
        EXPECT_FLOAT_EQ(cape->Material()->GetFloat(PlayerModelControllerBase::DamageMaskProperty), 0.7F);
        EXPECT_FLOAT_EQ(capeStaff->material()->GetFloat(PlayerModelControllerBase::DamageMaskProperty), 0.7F);
        EXPECT_FLOAT_EQ(dagger->material()->GetFloat(PlayerModelControllerBase::DamageMaskProperty), 0.4F);
        knight->OnModifierActivate(2, Engine::Color::red, 3);
        EXPECT_FLOAT_EQ(knight->Material()->GetFloat(PlayerModelControllerBase::FresnelProperty), 2);
        knight->OnModifierDeactivate();
        EXPECT_EQ(knight->Material()->GetColor(PlayerModelControllerBase::StatusColorProperty), Engine::Color::white);
        EXPECT_FLOAT_EQ(knight->Material()->GetFloat(PlayerModelControllerBase::StatusPowerProperty), 0);
        knight->SetTintColor(Engine::Color::blue);
        EXPECT_EQ(knight->GetColor(), Engine::Color::blue);
        knight->DisableRenderers();
        EXPECT_FALSE(knight->Model()->enabled());
        EXPECT_FALSE(dagger->enabled());
        cape->DisableRenderers();
        EXPECT_FALSE(cape->Model()->enabled());
        EXPECT_TRUE(capeStaff->enabled()) << "a cape's staff is not its to hide";
    });
}

} // namespace
} // namespace VT::Gameplay::View
