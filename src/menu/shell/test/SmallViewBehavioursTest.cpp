#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <memory>

namespace VT::Shell {
namespace {

using SmallViewBehavioursTest = Testing::ShellFixture;

TEST_F(SmallViewBehavioursTest, RowsAlternateTheirSpriteByIndexAndSwitchWhenMoved) {
    auto even = Engine::Sprite::Create("Even", {10.0F, 10.0F});
    auto odd = Engine::Sprite::Create("Odd", {10.0F, 10.0F});
    Engine::GameObject& list = Engine::GameObject::Create("List");
    std::vector<Engine::Image*> images;
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& row = Engine::GameObject::Create("Row");
        row.SetActive(false);
        row.transform().SetParent(&list.transform(), false);
        auto* view = row.AddComponent<AlternationView>();
        view->_sprite1 = even;
        view->_sprite2 = odd;
        view->_delay = 0.5F;
        images.push_back(row.AddComponent<Engine::Image>());
        view->_targetImage = images.back();
        row.SetActive(true);
    }
    EXPECT_EQ(images[0]->sprite(), even);
    EXPECT_EQ(images[1]->sprite(), odd);
    EXPECT_EQ(images[2]->sprite(), even);
    images[1]->transform().SetAsLastSibling(); // row 1 moves to index 2
    Seconds(0.6);
    EXPECT_EQ(images[1]->sprite(), even) << "switched at the next check";
}

TEST_F(SmallViewBehavioursTest, AnIndexPastTheEndTakesTheLastColourAndAnEmptyListIsLogged) {
    auto* particles = Engine::GameObject::Create("Sparks").AddComponent<Engine::ParticleSystem>();
    auto* setter = Engine::GameObject::Create("Setter").AddComponent<ParticleColorSetter>();
    const Engine::Color third{0.0F, 0.0F, 1.0F, 1.0F};
    setter->_colorSetter = {{{}, {particles}},
                            {{Engine::Color{1, 0, 0, 1}, Engine::Color{0, 1, 0, 1}, third}, {particles}}};
    Engine::LogCapture log;
    setter->SetColorByIndex(7);
    EXPECT_TRUE(log.Contains("Color container is empty"));
    EXPECT_TRUE(particles->main().startColor.colorMax.Equals(third));
}

TEST_F(SmallViewBehavioursTest, AnUnknownAnimationParamLogsAndGivesZeros) {
    auto* holder = Engine::GameObject::Create("Holder").AddComponent<AnimationHolder>();
    holder->_animationParams = {{"Fade", {0.0F, 1.0F, 0.5F}}};
    holder->PrepareParams();
    EXPECT_FLOAT_EQ(holder->GetParam("Fade").Duration, 0.5F);
    Engine::LogCapture log;
    const AnimationHolder::Parameter missing = holder->GetParam("Scale");
    EXPECT_FLOAT_EQ(missing.InitValue + missing.TargetValue + missing.Duration, 0.0F);
    EXPECT_TRUE(log.Contains("GAME_LOG: AnimationHolder: Cannot find animation param: Scale"));
}

TEST_F(SmallViewBehavioursTest, TheSpinnerTurnsAQuarterClockwiseASecondAndStartsUpright) {
    Engine::GameObject& object = Engine::GameObject::Create("Spinner");
    object.SetActive(false);
    object.AddComponent<LoadingSpinner>()->_speed = 90.0F;
    object.SetActive(true);
    Seconds(1);
    EXPECT_NEAR(std::fmod(object.transform().localEulerAngles().z + 360.0F, 360.0F), 270.0F, 2.0F);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_NEAR(object.transform().localEulerAngles().z, 0.0F, 1e-3);
}

} // namespace
} // namespace VT::Shell
