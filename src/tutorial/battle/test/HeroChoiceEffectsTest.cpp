#include "tutorial/battle/HeroChoiceEffects.h"

#include "core/lifetime/ResetUtility.h"
#include "data/balance/BalanceRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace VT::Tutorial {
namespace {

struct HeroChoiceEffectsTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    void SetUp() override {
        runtime.Run([] { ResetUtility::Reset(); });
    }
    void Frames(int count) { runtime.RunFrames(count, 0.1); }
    // A vignette woken with both its images set.
    TutorialUIVignetteController* Vignette() {
        return runtime.Run([] {
            Engine::GameObject& object = Engine::GameObject::Create("Vignette");
            object.SetActive(false);
            auto* controller = object.AddComponent<TutorialUIVignetteController>();
            controller->_highQualityImage = Engine::GameObject::Create("High").AddComponent<Engine::Image>();
            controller->_lowQualityImage = Engine::GameObject::Create("Low").AddComponent<Engine::Image>();
            object.SetActive(true);
            return controller;
        });
    }
};

// A fade reaches its value exactly; a new one replaces a running fade and goes on from the value reached, in the
// material's three properties, or in the image's alpha once the device is weak.
TEST_F(HeroChoiceEffectsTest, TheVignetteFadesFromWhereItStands) {
    TutorialUIVignetteController* vignette = Vignette();
    const auto properties = [&] {
        return runtime.Run([&] {
            const auto& material = *vignette->Material();
            return std::array{material.GetFloat("_FlowIntencity"), material.GetFloat("_CutoutTexAlpha"),
                              material.GetFloat("_Cutoutalpha")};
        });
    };
    runtime.Run([&] {
        EXPECT_NE(vignette->Material(), nullptr);
        EXPECT_NE(vignette->_highQualityImage->material(), vignette->_lowQualityImage->material()) << "its own copy";
        EXPECT_EQ(vignette->CurrentValue(), 0);
        vignette->UnFade();
    });
    Frames(10);
    const float reached = runtime.Run([&] { return vignette->CurrentValue(); });
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1) << "2 s to unfade";
    runtime.Run([&] { vignette->Set(0.2F, 1); });
    Frames(1);
    const float next = runtime.Run([&] { return vignette->CurrentValue(); });
    EXPECT_LT(next, reached);
    EXPECT_GT(next, 0.2F + (reached - 0.2F) * 0.7F) << "from the value reached, a step of a 1 s fade";
    Frames(20);
    EXPECT_EQ(properties(), (std::array{0.2F, 0.2F, 0.2F}));

    runtime.Run([&] {
        vignette->SetLowQuality();
        EXPECT_TRUE(vignette->WeakDevice());
        EXPECT_EQ(vignette->ImageInUse(), vignette->_lowQualityImage.Get());
        EXPECT_FALSE(vignette->_highQualityImage->gameObject().activeSelf());
        vignette->Fade();
    });
    Frames(8);
    EXPECT_EQ(runtime.Run([&] { return vignette->_lowQualityImage->color().a; }), 0) << "0.7 s to fade";
}

// Each frame the fade moves from the value it wrote last towards its target by its timer, which grows by the frame
// time over the duration: at 0.1 s frames of a 1 s fade, the share of the rest taken grows by a tenth a frame.
TEST_F(HeroChoiceEffectsTest, TheVignetteMovesFromItsLastValueByItsTimer) {
    TutorialUIVignetteController* vignette = Vignette();
    runtime.Run([&] { vignette->Set(1, 1); });
    std::vector<float> values{0};
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        values.push_back(runtime.Run([&] { return vignette->CurrentValue(); }));
    }
    std::vector<float> shares;
    for (std::size_t i = 1; i < values.size(); ++i) {
        shares.push_back((values[i] - values[i - 1]) / (1 - values[i - 1]));
    }
    for (std::size_t i = 1; i < shares.size(); ++i) {
        EXPECT_NEAR(shares[i] - shares[i - 1], 0.1F, 1e-4F) << "frame " << i << " at " << values[i + 1];
    }
    Frames(10);
    EXPECT_EQ(runtime.Run([&] { return vignette->CurrentValue(); }), 1) << "the target exactly at the end";
}

// Playing a looping animation again restarts it from the value it reached; Stop puts the start value back at once;
// an unknown name, or a disabled animator, plays nothing.
TEST_F(HeroChoiceEffectsTest, MaterialAnimationsRestartFromTheirValueAndStopAtTheStart) {
    auto material = std::make_shared<Engine::Material>();
    const auto build = [&](bool enabled) {
        return runtime.Run([&] {
            Engine::GameObject& figure = Engine::GameObject::Create("Figure");
            auto* renderer = figure.AddComponent<Engine::MeshRenderer>();
            renderer->setSharedMaterial(material);
            auto* animator = figure.AddComponent<TutorialMaterialAnimator>();
            animator->Enabled = enabled;
            animator->_renderer = renderer;
            animator->_materialProperties.push_back({"glow", {"_Glow", 0, 0.2F, 1, 1, true}});
            return animator;
        });
    };
    TutorialMaterialAnimator* animator = build(true);
    Frames(1);
    runtime.Run([&] {
        material->SetFloat("_Glow", 0.2F);
        animator->Play("glow");
    });
    Frames(6);
    const float reached = material->GetFloat("_Glow");
    EXPECT_GT(reached, 0.2F);
    runtime.Run([&] { animator->Play("glow"); });
    Frames(1);
    EXPECT_GE(material->GetFloat("_Glow"), reached) << "no jump back to the start";
    runtime.Run([&] {
        animator->Stop();
        EXPECT_EQ(material->GetFloat("_Glow"), 0.2F);
        EXPECT_FALSE(animator->CurrentAnimation());
        animator->Play("other");
        EXPECT_FALSE(animator->CurrentAnimation());
    });
    TutorialMaterialAnimator* off = build(false);
    Frames(1);
    runtime.Run([&] {
        off->Play("glow");
        EXPECT_FALSE(off->CurrentAnimation());
    });
}

// Only a listed device switches; its materials change only when there is one for every renderer, and the switch is
// announced either way.
TEST_F(HeroChoiceEffectsTest, TheQualitySwitchActsOnListedDevicesOnly) {
    DataContainers::WeakDevicesServerData devices;
    devices.AndroidHighEndDevices = {"Listed"};
    const struct {
        const char* Model;
        int Materials;
        bool Switched;
        bool Announced;
    } cases[] = {{"Listed", 1, true, true}, {"Listed", 2, false, true}, {"Other", 1, false, false}};
    for (const auto& c : cases) {
        runtime.Run([&] {
            auto original = std::make_shared<Engine::Material>();
            auto* renderer = Engine::GameObject::Create("Figure").AddComponent<Engine::MeshRenderer>();
            renderer->setSharedMaterial(original);
            auto* text = Engine::GameObject::Create("Label").AddComponent<Engine::Text>();
            text->setEnableAutoSizing(true);
            auto* setter = Engine::GameObject::Create("Quality").AddComponent<TutorialQualitySetter>();
            setter->_renderers = {renderer};
            for (int i = 0; i < c.Materials; ++i) {
                setter->_diffuseMaterials.push_back(std::make_shared<Engine::Material>("Diffuse"));
            }
            setter->_texts = {text};
            bool announced = false;
            setter->_setLow.AddListener([&announced] { announced = true; });
            setter->SetQuality(c.Model, &devices);
            EXPECT_EQ(renderer->sharedMaterial() != original, c.Switched) << c.Model << " " << c.Materials;
            EXPECT_EQ(announced, c.Announced) << c.Model << " " << c.Materials;
            EXPECT_EQ(text->enableAutoSizing(), !c.Announced) << c.Model;
        });
    }
}

// A figure moves to its offset and back to the origin; a follower stays on its target.
TEST_F(HeroChoiceEffectsTest, TheOffsetMovesAndTheFollowerFollows) {
    Engine::Transform* figure = nullptr;
    runtime.Run([&] {
        Engine::GameObject& object = Engine::GameObject::Create("Figure");
        figure = &object.transform();
        auto* offset = object.AddComponent<TutorialCharacterOffsetAnimation>();
        offset->_transform = figure;
        offset->_offset = {0, 0, 2};
        offset->SetOffset();
        Engine::GameObject::Create("Follower").AddComponent<TutorialTransformFollower>()->followingTransform = figure;
    });
    Frames(11);
    runtime.Run([&] {
        EXPECT_EQ(figure->localPosition(), (Engine::Vector3{0, 0, 2}));
        EXPECT_EQ(Engine::GameObject::Find("Follower")->transform().position(), (Engine::Vector3{0, 0, 2}));
        figure->GetComponent<TutorialCharacterOffsetAnimation>()->SetDefault();
    });
    Frames(11);
    runtime.Run([&] { EXPECT_EQ(figure->localPosition(), Engine::Vector3::zero); });
}

} // namespace
} // namespace VT::Tutorial
