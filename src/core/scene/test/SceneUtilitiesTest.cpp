#include "core/scene/DestroyAfter.h"
#include "core/scene/DrawCloudsExample.h"
#include "core/scene/ExtendedButton.h"
#include "core/scene/FPSMeter.h"
#include "core/scene/Mover.h"
#include "core/scene/TemplatePath.h"
#include "core/scene/TransformExtensions.h"
#include "core/scene/TweenExtensions.h"
#include "core/scene/UIUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

struct SceneUtilitiesTest : ::testing::Test {
    std::vector<std::string> trace;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    void Frames(int count, double dt = 0.02) { runtime.RunFrames(count, dt); }

    static void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4F);
        EXPECT_NEAR(actual.y, expected.y, 1e-4F);
        EXPECT_NEAR(actual.z, expected.z, 1e-4F);
    }
};

// ---- extended button ----

struct ButtonTest : SceneUtilitiesTest {
    ExtendedButton* button = nullptr;
    ButtonTest() {
        Engine::GameObject& object = Engine::GameObject::Create("Button");
        object.AddComponent<Engine::RectTransform>();
        button = object.AddComponent<ExtendedButton>();
        button->OnAnimationTriggerChanged.AddListener([this](std::string name) { trace.push_back("trigger " + name); });
        button->OnButtonStateChanged.AddListener([this](ExtendedButtonSelectionState state) {
            trace.push_back("state " + std::to_string(static_cast<int>(state)));
        });
        button->OnPointerDownEvent += [this] { trace.push_back("down"); };
        button->OnPointerEnterEvent += [this] { trace.push_back("enter"); };
    }
};

TEST_F(ButtonTest, BlockingKeepsTheAskedInteractableForWhenItIsLifted) {
    button->SetBlockedStatus(true);
    button->setInteractable(true);
    EXPECT_FALSE(button->interactable());
    button->SetBlockedStatus(false);
    EXPECT_TRUE(button->interactable());

    button->SetBlockedStatus(true);
    button->setInteractable(false);
    button->SetBlockedStatus(false);
    EXPECT_FALSE(button->interactable());
}

TEST_F(ButtonTest, PointerEventsReachCodeOnlyWhileInteractable) {
    Engine::PointerEventData data;
    button->OnPointerDown(data);
    button->setInteractable(false);
    trace.clear();
    button->OnPointerDown(data);
    button->OnPointerEnter(data);
    EXPECT_TRUE(trace.empty());
    button->OnPointerDownHandler(); // forwarded input is raised directly
    EXPECT_EQ(trace, std::vector<std::string>{"down"});
}

TEST_F(ButtonTest, StateChangesAreReportedAsStatesAndTriggerNames) {
    trace.clear();
    button->ExecuteButton(ExtendedButtonSelectionState::Pressed);
    button->ExecuteButton(ExtendedButtonSelectionState::Disabled);
    EXPECT_EQ(trace, (std::vector<std::string>{"trigger Pressed", "state 2", "trigger Disabled", "state 3"}));

    trace.clear();
    Engine::BaseEventData selected;
    button->OnSelect(selected); // the selectable's Selected state: Normal, without a trigger
    EXPECT_EQ(trace, std::vector<std::string>{"state 0"});
}

// ---- scene object and interface utilities ----

TEST_F(SceneUtilitiesTest, LocalPositionSettersTakeTheOtherComponentsFromTheWorldPosition) {
    Engine::GameObject& parent = Engine::GameObject::Create("Parent");
    Engine::GameObject& child = Engine::GameObject::Create("Child");
    child.transform().SetParent(&parent.transform());
    child.transform().setLocalPosition({1.0F, 2.0F, 3.0F});
    TransformExtensions::SetLocalPosX(child.transform(), 5.0F);
    ExpectNear(child.transform().localPosition(), {5.0F, 2.0F, 3.0F}); // parent at the origin: the local x

    parent.transform().setPosition({10.0F, 20.0F, 30.0F});
    TransformExtensions::SetLocalPosX(child.transform(), 1.0F);
    ExpectNear(child.transform().localPosition(), {1.0F, 22.0F, 33.0F});
    TransformExtensions::SetLocalPosY(child.transform(), 0.0F); // world (11, 42, 63) before
    ExpectNear(child.transform().localPosition(), {11.0F, 0.0F, 63.0F});
    TransformExtensions::SetPosX(child.transform(), 0.0F);
    ExpectNear(child.transform().position(), {0.0F, 20.0F, 93.0F});
    TransformExtensions::ChangeLocalScale(child.transform(), 1.0F, 2.0F, 3.0F);
    ExpectNear(child.transform().localScale(), {1.0F, 2.0F, 3.0F});
}

TEST_F(SceneUtilitiesTest, ColoursVectorsAndParticleStartColours) {
    const Engine::Color changed = ColorExtensions::ChangeV({1.0F, 0.0F, 0.0F, 0.5F}, 0.5F);
    EXPECT_NEAR(changed.r, 0.5F, 1e-5F);
    EXPECT_EQ(changed.a, 1.0F);
    EXPECT_EQ(ColorExtensions::SetAlpha(Engine::Color::white, 0.25F).a, 0.25F);
    ExpectNear(VectorExtensions::Flat({1.0F, 2.0F, 3.0F}), {1.0F, 0.0F, 3.0F});

    auto* particles = Engine::GameObject::Create("Sparks").AddComponent<Engine::ParticleSystem>();
    particles->main().startColor = Engine::MinMaxGradient(Engine::Color::white, Engine::Color::white);
    ParticleSystemExtensions::SetStartColor(*particles, Engine::Color(0.0F, 1.0F, 0.0F, 1.0F));
    EXPECT_EQ(particles->main().startColor.mode, Engine::ParticleSystemGradientMode::TwoColors);
    EXPECT_EQ(particles->main().startColor.color(), Engine::Color(0.0F, 1.0F, 0.0F, 1.0F));
}

TEST_F(SceneUtilitiesTest, ChildSearchIsDepthFirstAndIdentityIsTheObjectsOwn) {
    Engine::GameObject& root = Engine::GameObject::Create("Root");
    auto add = [](Engine::GameObject& parent, const char* name) -> Engine::GameObject& {
        Engine::GameObject& child = Engine::GameObject::Create(name);
        child.transform().SetParent(&parent.transform());
        return child;
    };
    Engine::GameObject& a = add(root, "A");
    Engine::GameObject& deep = add(a, "Target");
    add(root, "Target");
    EXPECT_EQ(FindChildRecursevly(root.transform(), "Target"), &deep.transform());
    EXPECT_EQ(FindChildRecursevly(root.transform(), "Root"), nullptr);
    EXPECT_EQ(FindChildRecursevly(root.transform(), "Missing"), nullptr);

    EXPECT_EQ(SceneObjectExtensions::Identity(root), nullptr);
    auto* identity = a.AddComponent<Engine::NetworkIdentity>();
    EXPECT_EQ(SceneObjectExtensions::Identity(a.transform()), identity);
}

TEST_F(SceneUtilitiesTest, TweensAreKilledOrPausedOnlyWhileActive) {
    float value = 0.0F;
    Engine::TweenPtr tween = Engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0F, 1.0F);
    Common::Scripts::Utils::TweenExtensions::PauseIfValid(tween);
    EXPECT_FALSE(tween->IsPlaying());
    Common::Scripts::Utils::TweenExtensions::KillIfValid(tween, true);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(value, 10.0F);
    Common::Scripts::Utils::TweenExtensions::KillIfValid(tween); // killed: nothing
    Common::Scripts::Utils::TweenExtensions::KillIfValid(nullptr);
}

TEST_F(SceneUtilitiesTest, FitSpriteGivesTheTextureAspectCoveringTheRect) {
    Engine::GameObject& object = Engine::GameObject::Create("Picture");
    auto* rect = object.AddComponent<Engine::RectTransform>();
    auto* image = object.AddComponent<Engine::Image>();
    Utils::UI::UIUtils::FitSprite(*image); // no sprite: nothing
    auto texture = std::make_shared<Engine::Texture2D>(100, 100);
    image->setSprite(Engine::Sprite::Create(texture, {0.0F, 0.0F, 100.0F, 100.0F}));
    for (auto [w, h] : {std::pair{200.0F, 100.0F}, std::pair{100.0F, 200.0F}}) {
        rect->setSizeDelta({w, h});
        Utils::UI::UIUtils::FitSprite(*image);
        EXPECT_EQ(rect->rect().width, 200.0F) << w << "x" << h;
        EXPECT_EQ(rect->rect().height, 200.0F) << w << "x" << h;
    }
}

TEST_F(SceneUtilitiesTest, ToggleAlphaShowsAndHides) {
    Engine::GameObject& object = Engine::GameObject::Create("Panel");
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    auto* toggle = object.AddComponent<Utils::UI::ToggleAlpha>();
    toggle->SetCanvasGroup(group);
    toggle->Showed.AddListener([this] { trace.push_back("showed"); });
    toggle->Hidden.AddListener([this] { trace.push_back("hidden"); });
    toggle->Toggle(false);
    EXPECT_EQ(group->alpha(), 0.0F);
    toggle->Toggle(true);
    EXPECT_EQ(group->alpha(), 1.0F);
    EXPECT_EQ(trace, (std::vector<std::string>{"hidden", "showed"}));
}

// ---- small scene behaviours ----

TEST_F(SceneUtilitiesTest, AMoverWobblesItsRectAndPutsItBackWhenDisabled) {
    Engine::GameObject& object = Engine::GameObject::Create("Badge");
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->setAnchoredPosition({10.0F, 20.0F});
    auto* mover = object.AddComponent<Mover>();
    Frames(1); // without settings it leaves the rect alone
    EXPECT_EQ(rect->anchoredPosition(), Engine::Vector2(10.0F, 20.0F));

    const Engine::AnimationCurve line{{0.0F, 0.0F}, {1.0F, 10.0F}};
    const Engine::AnimationCurve quarterTurn{{0.0F, 0.0F}, {1.0F, 0.25F}};
    mover->SetData(std::make_shared<MoverSettings>(2.0F, line, line, Engine::AnimationCurve{}, quarterTurn));
    Frames(5);
    EXPECT_NE(rect->anchoredPosition(), Engine::Vector2(10.0F, 20.0F));
    mover->setEnabled(false);
    EXPECT_EQ(rect->anchoredPosition(), Engine::Vector2(10.0F, 20.0F));
    ExpectNear(rect->rotation() * Engine::Vector3::right, Engine::Vector3::right);
}

TEST_F(SceneUtilitiesTest, TheFpsMeterShowsOncePerSecondAndItsExtremes) {
    Engine::GameObject& object = Engine::GameObject::Create("Fps");
    auto* text = object.AddComponent<Engine::Text>();
    auto* meter = object.AddComponent<FPSMeter>();
    Frames(63, 1.0 / 64.0);
    EXPECT_EQ(text->text(), "");
    Frames(1, 1.0 / 64.0); // one second of 64 frames
    EXPECT_EQ(text->text(), "64 FPS -- Max: 64 - Min: 64");
    Frames(32, 1.0 / 32.0);
    EXPECT_EQ(text->text(), "32 FPS -- Max: 64 - Min: 32");
    meter->Reset();
    Frames(32, 1.0 / 32.0);
    EXPECT_EQ(text->text(), "32 FPS -- Max: 32 - Min: 32");
}

TEST_F(SceneUtilitiesTest, TemplatePathsLoadRegisteredTemplatesOnly) {
    Engine::ObjectTemplates::Register("Templates/Loading", [](Engine::GameObject&) {});
    TemplatePath known{"Templates/Loading", {}};
    EXPECT_EQ(known.LoadTemplateImmediate(), "Templates/Loading");
    TemplatePath unknown{"Templates/None", "stale"};
    EXPECT_EQ(unknown.LoadTemplateImmediate(), "");

    TemplatePath later{"Templates/Loading", {}};
    runtime.Tasks().Start(later.LoadTemplateRoutine());
    EXPECT_EQ(later.Template, "");
    Frames(1);
    EXPECT_EQ(later.Template, "Templates/Loading");
}

TEST_F(SceneUtilitiesTest, DestroyAfterAnnouncesTheEndOnceAndDestroysNothing) {
    Engine::GameObject& object = Engine::GameObject::Create("Shot");
    auto* timer = object.AddComponent<DestroyAfter>();
    timer->SetLifetime(0.05F);
    timer->OnBeforeDestroy.AddListener([this] { trace.push_back("before destroy"); });
    Frames(10);
    EXPECT_EQ(trace, std::vector<std::string>{"before destroy"});
    EXPECT_TRUE(Engine::Ref<Engine::GameObject>(object));
}

TEST_F(SceneUtilitiesTest, TheCloudStackIsPlacedFromTheTopDown) {
    auto material = std::make_shared<Engine::Material>();
    Engine::GameObject& object = Engine::GameObject::Create("Clouds");
    object.transform().setPosition({0.0F, 3.0F, 0.0F});
    auto* clouds = object.AddComponent<DrawCloudsExample>();
    clouds->horizontalStackSize = 4;
    clouds->cloudHeight = 2.0F;
    clouds->cloudMaterial = material;
    Frames(1);
    ASSERT_EQ(clouds->Matrices().size(), 4u);
    EXPECT_EQ(material->GetFloat("_midYValue"), 3.0F);
    EXPECT_EQ(material->GetFloat("_cloudHeight"), 2.0F);
    // Offset 2 / 4 / 2 = 0.25; the top quad at 3 + 0.25 * 4 / 2 = 3.5, each next one 0.25 lower.
    ExpectNear(clouds->Matrices()[0].MultiplyPoint({0.0F, 0.0F, 0.0F}), {0.0F, 3.5F, 0.0F});
    ExpectNear(clouds->Matrices()[3].MultiplyPoint({0.0F, 0.0F, 0.0F}), {0.0F, 2.75F, 0.0F});

    auto* empty = Engine::GameObject::Create("None").AddComponent<DrawCloudsExample>();
    empty->horizontalStackSize = 0;
    Frames(1);
    EXPECT_TRUE(empty->Matrices().empty());
}

} // namespace
} // namespace VT
