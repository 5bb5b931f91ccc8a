/*
 * Tests small view components one by one, each on objects built by hand in a world without the
 * menu. Components that take their values on activation are put on an inactive object, wired and
 * then switched on; the others are wired on a live object and their fields changed between frames.
 * The results are read back from the transform, image, text or log. Tests that change the screen
 * resolution save it first and restore it at the end, since it is global.
 */
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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
        // Inactive until the sprites and the image are assigned. The sprites are checked right
        // after activation, with no frame in between, so the row has to find its fields filled at
        // that moment.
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
    // Longer than the 0.5 s delay, so at least one check falls within it. Index 2 is even, so the
    // moved row changes from the second sprite to the first.
    Seconds(0.6);
    EXPECT_EQ(images[1]->sprite(), even) << "switched at the next check";
}

TEST_F(SmallViewBehavioursTest, AnIndexPastTheEndTakesTheLastColourAndAnEmptyListIsLogged) {
    auto* particles = Engine::GameObject::Create("Sparks").AddComponent<Engine::ParticleSystem>();
    auto* setter = Engine::GameObject::Create("Setter").AddComponent<ParticleColorSetter>();
    const Engine::Color third{0.0F, 0.0F, 1.0F, 1.0F};
    // Both entries drive the same particles, but the first has no colours. It comes first to show
    // that an empty entry is logged and passed over without ending the loop; the second then
    // limits index 7 to its last colour, index 2.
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
    // Opened after the successful lookup, so the message found below belongs to the missing name.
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
    // Clockwise is negative z, so one second at 90 degrees gives -90. Adding 360 before the
    // remainder yields 270 whichever way the angle is reported. The tolerance of 2 covers a frame
    // more or less, 90 * 0.02 = 1.8 degrees.
    EXPECT_NEAR(std::fmod(object.transform().localEulerAngles().z + 360.0F, 360.0F), 270.0F, 2.0F);
    // Switching the object off and on sets the rotation back. No frame runs before the check, so
    // the spinner has not turned again.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_NEAR(object.transform().localEulerAngles().z, 0.0F, 1e-3);
}

TEST_F(SmallViewBehavioursTest, TheBackgroundCoversWhatTheCameraSees) {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    Engine::Screen::SetResolution(1920, 1080);
    auto* camera = Engine::GameObject::Create("Camera").AddComponent<Engine::Camera>();
    // The orthographic size is half the visible height, so 5 shows 10 units.
    camera->setOrthographicSize(5.0F);
    Engine::GameObject& object = Engine::GameObject::Create("Background");
    object.SetActive(false);
    auto* background = object.AddComponent<Engine::SpriteRenderer>();
    background->setSprite(Engine::Sprite::Create("Sky", {400.0F, 200.0F}, 100.0F)); // 4 x 2 units
    auto* fit = object.AddComponent<BackgroundSizeController>();
    fit->_background = background;
    fit->_camera = camera;
    object.SetActive(true);
    // The visible width is 10 * 1920 / 1080 = 17.78 units; over the sprite's 4 that gives a scale
    // of 4.44. The height, 10 over 2, gives 5. Each axis is scaled on its own, so the picture may
    // be stretched.
    fit->Resize();
    // 10 units high, 10 x 16/9 wide.
    EXPECT_NEAR(object.transform().localScale().x, 10.0F * 1920.0F / 1080.0F / 4.0F, 1e-4);
    EXPECT_NEAR(object.transform().localScale().y, 5.0F, 1e-4);
    Engine::Screen::SetResolution(width, height);
}

TEST_F(SmallViewBehavioursTest, TheHandleStaysAtTheFilledEndAndItsFollowersLineUpWithIt) {
    Engine::GameObject& bar = Engine::CreateUIObject("Bar");
    auto& rect = static_cast<Engine::RectTransform&>(bar.transform());
    rect.setSizeDelta({200.0F, 20.0F});
    rect.setLocalPosition({10.0F, 0.0F, 0.0F});
    auto* image = bar.AddComponent<Engine::Image>();
    image->setFillAmount(0.25F);
    Engine::GameObject& handle = Engine::GameObject::Create("Handle");
    handle.transform().setLocalPosition({0.0F, 7.0F, 0.0F});
    Engine::GameObject& follower = Engine::GameObject::Create("Follower");
    follower.transform().setPosition({-3.0F, 4.0F, 0.0F});
    Engine::GameObject& object = Engine::GameObject::Create("Anchor");
    auto* anchor = object.AddComponent<FillingImageAnchorController>();
    anchor->_fillingImage = image;
    anchor->_xOffset = 5.0F;
    anchor->_rectTransformArray.emplace_back(&follower.transform());
    // The follower is already in the list, yet it stays put as well: without a handle there is no
    // position to line up with.
    Frames(1);
    EXPECT_FLOAT_EQ(handle.transform().localPosition().x, 0.0F) << "without a handle nothing moves";
    EXPECT_FLOAT_EQ(follower.transform().position().x, -3.0F);

    // The handle's x becomes 10 + 0.25 * 200 + 5 = 65. Only x is written, so the handle keeps its
    // y of 7 and the follower its 4.
    anchor->_handleTransform = &handle.transform();
    Frames(1);
    // A quarter of 200, from the bar's own x, plus the offset.
    EXPECT_FLOAT_EQ(handle.transform().localPosition().x, 65.0F);
    EXPECT_FLOAT_EQ(handle.transform().localPosition().y, 7.0F);
    // Followers are matched in world space, while the handle is placed by its local position. The
    // two agree here because the handle has no parent.
    EXPECT_FLOAT_EQ(follower.transform().position().x, handle.transform().position().x);
    EXPECT_FLOAT_EQ(follower.transform().position().y, 4.0F);

    // The image is detached before its fill changes. If it were still followed, a full bar would
    // move the handle to 10 + 200 + 5 = 215.
    anchor->_fillingImage = nullptr;
    image->setFillAmount(1.0F);
    Frames(1);
    EXPECT_FLOAT_EQ(handle.transform().localPosition().x, 65.0F) << "without the image nothing moves";
}

// A sprite without size gives no scale: the background keeps its own instead of an endless one. (The screen
// never has a zero height: the engine refuses one.)
TEST_F(SmallViewBehavioursTest, ABackgroundWithoutSizeKeepsItsScale) {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    const struct {
        Engine::Vector2 sprite;
        int screenHeight;
    } cases[] = {{{0.0F, 200.0F}, 1080}, {{400.0F, 0.0F}, 1080}};
    // One case has no width, the other no height. A single zero is enough to give both axes a
    // scale of 1.
    for (const auto& c : cases) {
        Engine::Screen::SetResolution(1920, c.screenHeight);
        auto* camera = Engine::GameObject::Create("Camera").AddComponent<Engine::Camera>();
        camera->setOrthographicSize(5.0F);
        Engine::GameObject& object = Engine::GameObject::Create("Background");
        // Starts at 3, away from the 1 expected below, so the checks can tell a scale that was
        // written from one left untouched.
        object.transform().setLocalScale({3.0F, 3.0F, 3.0F});
        auto* background = object.AddComponent<Engine::SpriteRenderer>();
        background->setSprite(Engine::Sprite::Create("Sky", c.sprite, 100.0F));
        auto* fit = object.AddComponent<BackgroundSizeController>();
        fit->_background = background;
        fit->_camera = camera;
        fit->Resize();
        EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.0F)
            << c.sprite.x << "x" << c.sprite.y << " on " << c.screenHeight;
        EXPECT_FLOAT_EQ(object.transform().localScale().y, 1.0F)
            << c.sprite.x << "x" << c.sprite.y << " on " << c.screenHeight;
    }
    Engine::Screen::SetResolution(width, height);
}

// The cap applies only above the breakpoint: a label exactly as wide keeps its row's sizing.
TEST_F(SmallViewBehavioursTest, ATextFitterActsOnlyOnALabelWiderThanItsBreakpoint) {
    // One unit either side of the breakpoint and the breakpoint itself: 299 and 300 leave the row
    // alone, 301 is capped. This pins the comparison as strictly greater.
    for (const float width : {299.0F, 300.0F, 301.0F}) {
        Engine::GameObject& row = Engine::CreateUIObject("Row");
        auto* container = row.AddComponent<Engine::HorizontalLayoutGroup>();
        Engine::GameObject& label = Engine::CreateUIObject("Label", &row.transform());
        auto& rect = static_cast<Engine::RectTransform&>(label.transform());
        rect.setSizeDelta({200.0F, 50.0F});
        auto* text = label.AddComponent<Engine::Text>();
        auto* fitter = label.AddComponent<TextFitter>();
        fitter->_container = container;
        fitter->_rectTransform = &rect;
        fitter->_text = text;
        fitter->_breakpointWidth = 300.0F;
        // The first frame runs at 200 wide, below the breakpoint, so the components have started
        // before the width under test is set.
        Frames(1);
        rect.setSizeDelta({width, 50.0F});
        rect.setHasChanged(true);
        Frames(1);
        // The two flags always swap together: the row gives up control of the width exactly when
        // the text begins to size itself.
        EXPECT_EQ(container->childControlWidth(), width <= 300.0F) << width;
        EXPECT_EQ(text->enableAutoSizing(), width > 300.0F) << width;
    }
}

TEST_F(SmallViewBehavioursTest, ATextFitterCapsAChangedLabelAtItsBreakpointAndShrinksItsText) {
    Engine::GameObject& row = Engine::CreateUIObject("Row");
    auto* container = row.AddComponent<Engine::HorizontalLayoutGroup>();
    Engine::GameObject& label = Engine::CreateUIObject("Label", &row.transform());
    auto& rect = static_cast<Engine::RectTransform&>(label.transform());
    rect.setSizeDelta({200.0F, 50.0F});
    auto* text = label.AddComponent<Engine::Text>();
    // A large font and a long caption, so that the text cannot fit into 300 at its set size and
    // has to be drawn smaller.
    text->setFontSize(60.0F);
    text->setText("A rather long caption");
    auto* fitter = label.AddComponent<TextFitter>();
    fitter->_container = container;
    fitter->_rectTransform = &rect;
    fitter->_text = text;
    fitter->_breakpointWidth = 300.0F;

    Frames(1);
    EXPECT_TRUE(container->childControlWidth()) << "narrower than the breakpoint";
    rect.setSizeDelta({400.0F, 50.0F});
    // Clears the flag after the resize, so the label is too wide but does not count as changed.
    // The fitter leaves it at 400.
    rect.setHasChanged(false);
    Frames(1);
    EXPECT_FLOAT_EQ(rect.rect().width, 400.0F) << "acts only on a changed rect";
    // With the same width and the flag set, the fitter now acts: 400 is cut to 300, the row stops
    // controlling the width and the text sizes itself.
    rect.setHasChanged(true);
    Frames(1);
    EXPECT_FLOAT_EQ(rect.rect().width, 300.0F);
    EXPECT_FALSE(container->childControlWidth());
    EXPECT_TRUE(text->enableAutoSizing());
    EXPECT_LT(text->drawnFontSize(), text->fontSize()) << "shrunk to fit 300 wide";
    // The fitter does not clear the flag, so other code that watches the same rect still sees the
    // change.
    EXPECT_TRUE(rect.hasChanged()) << "left set";
}

TEST_F(SmallViewBehavioursTest, TheBrightnessHelperSetsTheValueFromItsStartPlusTheOffset) {
    Engine::GameObject& object = Engine::GameObject::Create("Glow");
    // Inactive until the image has its colour, because the helper takes its starting brightness
    // from it.
    object.SetActive(false);
    auto* image = object.AddComponent<Engine::Image>();
    image->setColor({0.5F, 0.25F, 0.25F, 0.3F});
    auto* helper = object.AddComponent<ImageUIBrightnessAnimationHelper>();
    object.SetActive(true);
    Frames(1);
    // The brightness is the largest colour channel, here the red 0.5.
    EXPECT_FLOAT_EQ(helper->_brightnessValue, 0.5F);
    // 0.5 from the start plus 0.5 gives 1.0, twice the old brightness. Red goes from 0.5 to 1 and
    // green from 0.25 to 0.5, so the hue is kept, while the alpha of 0.3 is replaced by 1.
    helper->_brightnessOffset = 0.5F;
    Frames(1);
    EXPECT_NEAR(image->color().r, 1.0F, 1e-4);
    EXPECT_NEAR(image->color().g, 0.5F, 1e-4);
    EXPECT_FLOAT_EQ(image->color().a, 1.0F) << "opaque";
}

} // namespace
} // namespace VT::Shell
