// The overlays as the battle scene builds them, each driven on the manual clock at a fixed frame rate and read
// by what it shows: alphas, fills, anchors, vertices.
#include "match/hud/overlays/OverlaysHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/LevelConfigurator.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/overlays/ConnectionIcons.h"
#include "match/hud/overlays/DragJoysticks.h"
#include "match/hud/overlays/Indicators.h"
#include "match/hud/overlays/ScreenVignettes.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/hud/overlays/WallBlindSpots.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

// Checks the battle overlays without a match: the fixture builds the controls and overlays on a
// manual clock, and a test finds a widget by its path, feeds it input and steps frames of this
// length, in seconds. Time passes just through those steps, so an expected alpha or timer can be
// worked out from a frame count. Pure calculations, such as the damage tables, arrow placement and
// screen size, are tested through static functions with no scene. The wall shadow test sets up its
// own runtime, since it also needs a physics world.
constexpr double Frame = 0.05;

// The members depend on their order, as C++ initialises them as declared: the runtime takes the
// clock, the objects are created once the runtime exists, and the overlays are built from the
// controls.
struct OverlayWidgetsTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::GameObject* controls = &BuildControlsHud();
    Engine::GameObject* overlays = &BuildOverlaysHud(controls);

    void Step(int frames = 1) { runtime.RunFrames(frames, Frame); }
    // Adds a half before the cast cuts off the fraction, so a quotient just under a whole number
    // does not lose a frame: 1 s gives 20 frames. It is meant for times that are not negative.
    void Seconds(double seconds) { Step(static_cast<int>(seconds / Frame + 0.5)); }
    // Gives null both when the path leads nowhere and when the object there lacks the component,
    // so the tests assert the result before they use it.
    template <class T> T* Find(const std::string& path) const {
        Engine::Transform* found = overlays->transform().Find(path);
        return found ? found->gameObject().GetComponent<T>() : nullptr;
    }
};

TEST(DamageVignetteTableTest, TheHitsShareOfTheHealthLeftPicksTheAlpha) {
    struct Case {
        float Share;
        float Alpha;
    };
    // A band includes its upper edge: 0.01 still gives 0.15 and 0.15 still gives 0.85, while 0.015
    // and 0.16 already fall in the next band. A hit of three times the health left stays at full
    // alpha.
    for (const Case& c : std::vector<Case>{{0.005F, 0.15F},
                                           {0.01F, 0.15F},
                                           {0.015F, 0.28F},
                                           {0.02F, 0.28F},
                                           {0.03F, 0.35F},
                                           {0.04F, 0.42F},
                                           {0.06F, 0.58F},
                                           {0.10F, 0.70F},
                                           {0.12F, 0.85F},
                                           {0.15F, 0.85F},
                                           {0.16F, 1.0F},
                                           {3.0F, 1.0F}}) {
        EXPECT_FLOAT_EQ(DamageVignette::OpacityForShare(c.Share), c.Alpha) << c.Share;
    }
}

// Strictly between 0.01 and 0.99, the part of the old hit not yet shown is added to the new one
// and the sum is cut to a whole number. At 0.4 that is 10 + 60 = 70; at 0.011 it is 10 + 98.9, so
// 108. At the two limits and outside them the new hit counts alone.
TEST(DamageVignetteTableTest, OnlyARiseUnderWayAddsWhatItHadNotShownOfThePreviousHit) {
    struct Case {
        float Elapsed;
        int Grown;
    };
    // The previous hit was 100, the new one 10.
    for (const Case& c :
         std::vector<Case>{{0.0F, 10}, {0.01F, 10}, {0.011F, 108}, {0.4F, 70}, {0.989F, 11}, {0.99F, 10}, {1.0F, 10}}) {
        EXPECT_EQ(DamageVignette::GrownDamage(c.Elapsed, 100, 10), c.Grown) << c.Elapsed;
    }
}

TEST_F(OverlayWidgetsTest, AHitRisesInATenthOfASecondDropsToATenthThenFadesOut) {
    auto* vignette = Find<DamageVignette>(DamageVignetteName);
    auto* image = Find<Engine::Image>(DamageVignetteName);
    ASSERT_TRUE(vignette && image);
    Step();
    // A hit of 0 must leave the picture clear, even though the missing avatar would give a real
    // hit full alpha.
    vignette->StartAnimations(0);
    Step(2);
    EXPECT_FLOAT_EQ(image->color().a, 0);
    // Without a local avatar there is no health left: full alpha, within the 0.1 s rise (a frame of start-up).
    vignette->StartAnimations(25);
    int frames = 0;
    // The limit of 10 frames ends the loop if the alpha never gets there. The rise takes two
    // frames of 0.05 s, and the third one allowed below is the start-up.
    while (image->color().a < 1.0F - 1e-4F && frames < 10) {
        Step();
        ++frames;
    }
    EXPECT_LE(frames, 3);
    // Each phase may start a frame after the one before.
    Step(5);
    EXPECT_NEAR(image->color().a, DamageVignette::RestAlpha, 0.011);
    // Ten frames, half a second, take the alpha from its rest value to half of it, so the whole
    // fade lasts about a second. The twelve frames after that cover the remaining half with a
    // little to spare.
    Step(10);
    EXPECT_NEAR(image->color().a, DamageVignette::RestAlpha / 2, 0.011);
    Step(12);
    EXPECT_FLOAT_EQ(image->color().a, 0);
    // A new hit cuts a running phase and rises from where the alpha is.
    vignette->StartAnimations(25);
    // Eleven frames take the second hit past its rise and down to its low alpha, so the third one
    // interrupts a later phase and not the rise.
    Step(3);
    Step(8);
    const float resting = image->color().a;
    ASSERT_LT(resting, 0.2F);
    vignette->StartAnimations(25);
    Step(2);
    EXPECT_GT(image->color().a, resting);
}

TEST_F(OverlayWidgetsTest, TheStoppedClockShowsThePauseOverlayPulsingOnRealTime) {
    std::vector<std::string> sounds;
    // The handler outlives a single call and writes to a local list, so it is taken off again at
    // the end of the test.
    ControlsNotices::SetSoundHandler([&](const std::string& id) { sounds.push_back(id); });
    auto* pause = Find<PauseVignette>("PauseVignette");
    ASSERT_NE(pause, nullptr);
    Step(2);
    EXPECT_FALSE(pause->enabled());
    EXPECT_TRUE(sounds.empty());
    // Frames still run at a time scale of 0 but scaled time stands still, so a pulse that grows
    // from here on must be using unscaled time.
    Engine::Time::setTimeScale(0);
    Step(1);
    ASSERT_TRUE(pause->enabled());
    const float before = pause->_manaVignette->transform().localScale().x;
    Step(5);
    EXPECT_GT(pause->_manaVignette->transform().localScale().x, before);
    EXPECT_TRUE(pause->_manaVignette->enabled());
    // The time scale is shared state; setting it back ends the pause and also leaves normal speed
    // for whatever runs next.
    Engine::Time::setTimeScale(1);
    Step(2);
    EXPECT_FALSE(pause->enabled());
    EXPECT_FALSE(pause->_manaVignette->enabled());
    // Both sounds are expected exactly once and in this order, though the pause lasted several
    // frames: they belong to the change of state, not to the state.
    EXPECT_EQ(sounds, (std::vector<std::string>{PauseVignette::PauseOnSound, PauseVignette::PauseOffSound}));
    ControlsNotices::SetSoundHandler(nullptr);
}

TEST_F(OverlayWidgetsTest, TheLatencyIconShowsOnlyAboveTheThresholdAndOnlyWithAConnection) {
    auto* icon = Find<BadLatencyIconController>(BadLatencyIconName);
    ASSERT_NE(icon, nullptr);
    std::optional<int> rtt = icon->_activationThreshold + 1;
    // The source reads the local variable by reference, so assigning a new value to rtt changes
    // what the next check sees.
    icon->RoundTrip = [&rtt] { return rtt; };
    Step();
    // The first check comes a second after the start.
    EXPECT_FALSE(icon->_icon->activeSelf());
    Seconds(1);
    EXPECT_TRUE(icon->_icon->activeSelf());
    // Exactly the threshold counts as good enough, so the icon goes. The full second before each
    // look is needed because the icon checks its source once a second.
    rtt = icon->_activationThreshold;
    Seconds(1);
    EXPECT_FALSE(icon->_icon->activeSelf());
    rtt = icon->_activationThreshold + 500;
    Seconds(1);
    EXPECT_TRUE(icon->_icon->activeSelf());
    // An empty value stands for no connection. The icon was showing just before, so this proves
    // that it is taken down and not merely left hidden.
    rtt = std::nullopt;
    Seconds(1);
    EXPECT_FALSE(icon->_icon->activeSelf());
}

TEST_F(OverlayWidgetsTest, DisconnectedIconsBlinkWithOneSharedAlphaThatASecondIconJoins) {
    const auto make = [](const std::string& name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        // The object is inactive while it is put together, so the icon already has its image when
        // it is first switched on and counted.
        object.SetActive(false);
        auto* icon = object.AddComponent<DisconnectedIcon>();
        icon->_image = object.AddComponent<Engine::Image>();
        return icon;
    };
    DisconnectedIcon* first = make("First");
    DisconnectedIcon* second = make("Second");
    first->gameObject().SetActive(true);
    EXPECT_EQ(DisconnectedIcon::ActiveCount(), 1);
    Seconds(0.5);
    const float halfway = DisconnectedIcon::SharedAlpha();
    EXPECT_GT(halfway, 0.1F);
    EXPECT_LT(halfway, 0.9F);
    // The first icon's alpha is still rising at this point. If the second restarted the shared
    // blink, the next frame would be near 0 and below the halfway value.
    second->gameObject().SetActive(true);
    Step();
    EXPECT_GT(DisconnectedIcon::SharedAlpha(), halfway) << "the blink goes on, not from 0";
    // Thirty frames are 1.5 s of blinking, and the two images must match after every one of them,
    // since they draw one alpha and do not run their own.
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_FLOAT_EQ(first->_image->color().a, second->_image->color().a);
    }
    first->gameObject().SetActive(false);
    const float running = DisconnectedIcon::SharedAlpha();
    Step(3);
    EXPECT_NE(DisconnectedIcon::SharedAlpha(), running) << "one icon left keeps the blink";
    second->gameObject().SetActive(false);
    EXPECT_EQ(DisconnectedIcon::ActiveCount(), 0);
    // The shared alpha keeps its last value once no icon is active; it is neither reset nor moved
    // on.
    const float stopped = DisconnectedIcon::SharedAlpha();
    Step(5);
    EXPECT_FLOAT_EQ(DisconnectedIcon::SharedAlpha(), stopped);
}

TEST_F(OverlayWidgetsTest, TheChatStickKeepsItsKnobWithinRangeAndRestsOnRelease) {
    auto* stick = Find<Joystick>("QuickChatStick");
    ASSERT_NE(stick, nullptr);
    std::vector<Engine::Vector2> published;
    int begins = 0;
    stick->OnPositionChange.Subscribe([&](Engine::Vector2 at) { published.push_back(at); });
    stick->BeginDrag.Subscribe([&] { ++begins; });
    Step();
    // Far to the right of the stick, at its height.
    const Engine::Vector3 centre = stick->transform().position();
    Engine::PointerEventData pointer;
    // The pointer is far beyond the stick's reach, so the knob must stop at the limit: 0.5 for the
    // middle plus the range factor to the right, with the height unchanged.
    pointer.position = {centre.x + 1000, centre.y};
    stick->OnPointerDown(pointer);
    stick->OnBeginDrag(pointer);
    stick->OnBeginDrag(pointer);
    EXPECT_EQ(begins, 1) << "a second begin during a drag is ignored";
    ASSERT_FALSE(published.empty());
    EXPECT_NEAR(published.back().x, 0.5F + stick->_rangeFactor, 1e-3);
    EXPECT_NEAR(published.back().y, 0.5F, 1e-3);
    EXPECT_FLOAT_EQ(stick->_canvasGroup->alpha(), 1);
    // The release publishes the middle once more, so a listener ends on a neutral position, and
    // the stick goes back to its resting transparency.
    stick->OnPointerUp(pointer);
    stick->OnEndDrag(pointer);
    EXPECT_EQ(published.back(), (Engine::Vector2{0.5F, 0.5F}));
    EXPECT_FLOAT_EQ(stick->_canvasGroup->alpha(), stick->_defaultTransparency);
    const std::size_t count = published.size();
    stick->OnEndDrag(pointer);
    EXPECT_EQ(published.size(), count) << "an end without a drag does nothing";
    // Disabling sets the position to (0, 0), which is not the resting middle, and tells no
    // listener; the count of published positions stays the same.
    stick->setEnabled(false);
    EXPECT_EQ(stick->position(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(published.size(), count);
}

TEST_F(OverlayWidgetsTest, HalfAScreenOfCameraDragIsAFullOffsetAndLiftingResetsIt) {
    auto* camera = Find<FreeCameraJoystick>("FreeCamera");
    ASSERT_NE(camera, nullptr);
    Engine::PointerEventData pointer;
    pointer.position = {100, 100};
    camera->OnBeginDrag(pointer);
    // Moves by half the screen's width from where the drag began, which is one full unit sideways
    // whatever the screen's size.
    pointer.position = {100 + static_cast<float>(Engine::Screen::width() / 2), 100};
    camera->OnDrag(pointer);
    EXPECT_EQ(camera->LastOffset(), (Engine::Vector2{1, 0}));
    camera->OnEndDrag(pointer);
    EXPECT_EQ(camera->LastOffset(), (Engine::Vector2{0, 0}));
}

TEST_F(OverlayWidgetsTest, TheDrawnMovementKnobIsPulledAFifthOfTheWayToTheMiddle) {
    Engine::Transform* stick = controls->transform().Find(MovementStickName);
    ASSERT_NE(stick, nullptr);
    auto* model = stick->gameObject().GetComponent<JoystickModel>();
    auto* view = stick->Find("MovementStickView")->gameObject().GetComponent<MovementJoystickView>();
    ASSERT_TRUE(model && view);
    Step();
    // Each axis moves a fifth of its distance to 0.5: 1 becomes 1 - 0.1 = 0.9 and 0 becomes 0 +
    // 0.1 = 0.1. No frame runs before the check, so the view follows the model at once.
    model->JoystickAnchor({1, 0});
    EXPECT_NEAR(view->_movementJoystickTransform->anchorMin().x, 0.9F, 1e-5);
    EXPECT_NEAR(view->_movementJoystickTransform->anchorMin().y, 0.1F, 1e-5);
    // The inner handle is not pulled towards the middle; its anchor is taken as given.
    model->HandleAnchor({0.3F, 0.4F});
    EXPECT_EQ(view->_movementHandle->anchorMax(), (Engine::Vector2{0.3F, 0.4F}));
}

TEST_F(OverlayWidgetsTest, AnArrowsFillsChangeOnlyBeyondAHundredthAndAPictureLastsThreeSeconds) {
    auto* arrow = Find<Indicator>("Indicators/Pool/Arrow0");
    ASSERT_NE(arrow, nullptr);
    // The fill starts at 1, so 0.995 is too small a change to be applied. The same goes for 0.992,
    // but 0.985 is 0.015 away from the 1 still shown, though just 0.007 from the value asked for
    // before it.
    arrow->ProgressBarFillAmount(0.995F);
    EXPECT_FLOAT_EQ(arrow->ProgressBarFillAmount(), 1);
    arrow->ProgressBarFillAmount(0.992F);
    arrow->ProgressBarFillAmount(0.985F);
    EXPECT_FLOAT_EQ(arrow->ProgressBarFillAmount(), 0.985F) << "small steps count against the last applied fill";
    arrow->BlackProgressBarFillAmount(0.5F);
    EXPECT_FLOAT_EQ(arrow->BlackProgressBarFillAmount(), 0.5F);

    QuoteProperties quote;
    quote.Sprite = Engine::Sprite::Create("Smile", {32, 32});
    arrow->ShowEmoji(quote);
    EXPECT_FLOAT_EQ(arrow->Emoji->color().a, 1);
    // Time is passed in by hand, and 40 updates of 0.05 s use up 2 of the 3 seconds. Showing a
    // picture again must then give the full time back.
    for (int i = 0; i < 40; ++i) {
        arrow->EmojiUpdate(0.05F);
    }
    arrow->ShowEmoji(quote);
    EXPECT_FLOAT_EQ(arrow->EmojiTimer(), 3) << "a second picture restarts its time";
    // After 59 updates 2.95 s are gone and the picture still shows. Two more are made and not one,
    // so that rounding in the summed steps cannot leave a sliver of time.
    for (int i = 0; i < 59; ++i) {
        arrow->EmojiUpdate(0.05F);
    }
    EXPECT_FLOAT_EQ(arrow->Emoji->color().a, 1);
    arrow->EmojiUpdate(0.05F);
    arrow->EmojiUpdate(0.05F);
    EXPECT_FLOAT_EQ(arrow->Emoji->color().a, 0);
    // The picture goes with its arrow, so a team-mate's quote shows while the arrow does.
    arrow->SetActive(true);
    EXPECT_TRUE(arrow->Shown());
    EXPECT_TRUE(arrow->Emoji->gameObject().activeSelf());
    arrow->SetActive(false);
    EXPECT_FALSE(arrow->Shown());
    EXPECT_FALSE(arrow->Emoji->gameObject().activeSelf());
}

TEST(IndicatorPlacementTest, AnArrowStandsThreeHundredUnitsOutAndPointsAlongItsDirection) {
    struct Case {
        Engine::Vector3 Direction;
        Engine::Vector2 At;
        float Angle;
    };
    // The middle of a 1920 by 1080 canvas. The world's x goes to the canvas's x and the world's z
    // to its y, so forward is 300 up: 540 + 300 = 840. Angles grow to the left, and straight back
    // gives -180, not 180.
    const Engine::Vector2 c{960, 540};
    for (const Case& k : std::vector<Case>{{{0, 0, 1}, {960, 840}, 0},
                                           {{1, 0, 0}, {1260, 540}, -90},
                                           {{-1, 0, 0}, {660, 540}, 90},
                                           {{0, 0, -1}, {960, 240}, -180}}) {
        const Engine::Vector2 at = IndicatorSystem::ArrowPosition(c, k.Direction, 300);
        EXPECT_NEAR(at.x, k.At.x, 1e-3);
        EXPECT_NEAR(at.y, k.At.y, 1e-3);
        EXPECT_NEAR(IndicatorSystem::ArrowAngle(k.Direction), k.Angle, 1e-3);
    }
}

TEST(SmallHUDDetectorTest, SmallScreensAreAtMostTheThresholdOnEitherSide) {
    const Engine::Vector2 minimum{1334, 750};
    EXPECT_TRUE(SmallHUDDetector::IsSmall(1280, 720, minimum));
    // One side at or below its limit is enough: 1600 by 720 is small by its height and 1334 by
    // 1080 by its width, where equal still counts. With 1335 by 751 both sides are one over, so it
    // is not small.
    EXPECT_TRUE(SmallHUDDetector::IsSmall(1600, 720, minimum));
    EXPECT_TRUE(SmallHUDDetector::IsSmall(1334, 1080, minimum));
    EXPECT_FALSE(SmallHUDDetector::IsSmall(1920, 1080, minimum));
    EXPECT_FALSE(SmallHUDDetector::IsSmall(1335, 751, minimum));
}

TEST_F(OverlayWidgetsTest, APillarShadowSpansItsDiameterAndACornerWallUsesItsBoundingCorners) {
    Engine::GameObject& pillar = Engine::GameObject::Create("Pillar");
    // The pillar stays inactive until the collider and the shadow are connected, because waking it
    // is what copies the capsule's radius to the shadow.
    pillar.SetActive(false);
    pillar.AddComponent<Engine::CapsuleCollider>()->setRadius(1.5F);
    Engine::GameObject& shadow = Engine::GameObject::Create("Shadow");
    shadow.transform().SetParent(&pillar.transform(), false);
    shadow.SetActive(false);
    auto* round = shadow.AddComponent<WallBlindSpotCreator>();
    // Corners set on a capsule wall do not count when there are fewer than three.
    round->_corners.emplace_back(&pillar.transform());
    pillar.AddComponent<WallBlindSpotActivator>()->_wallBlindSpotCreator = &shadow;
    pillar.SetActive(true);
    EXPECT_FLOAT_EQ(round->Radius, 1.5F) << "the capsule is read when the wall wakes";
    EXPECT_FALSE(shadow.activeSelf());
    pillar.GetComponent<WallBlindSpotActivator>()->Activate();
    Step();
    ASSERT_TRUE(round->IsCircleWall());
    // The first point is the viewer and the second the wall's middle. Seen along z, the corners
    // lie one radius to either side on x, at -1.5 and 1.5, so they are 3 apart.
    const auto spread = round->Corners({0, 0, -10}, {0, 0, 0});
    EXPECT_NEAR(Engine::Vector3::Distance(spread.LeftCorner, spread.RightCorner), 3.0F, 1e-4);
    EXPECT_NEAR(spread.LeftCorner.x, -1.5F, 1e-4);

    Engine::GameObject& wall = Engine::GameObject::Create("Wall");
    wall.SetActive(false);
    auto* square = wall.AddComponent<WallBlindSpotCreator>();
    for (const Engine::Vector3& at : std::vector<Engine::Vector3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}) {
        Engine::GameObject& corner = Engine::GameObject::Create("Corner");
        corner.transform().setPosition(at);
        square->_corners.emplace_back(&corner.transform());
    }
    wall.SetActive(true);
    Step();
    ASSERT_FALSE(square->IsCircleWall());
    // Seen from straight in front, the near corners bound the wall on the left and right.
    const auto bounding = square->Corners({0, 0, -10}, {0, 0, 0});
    EXPECT_EQ(bounding.LeftCorner, (Engine::Vector3{-1, 0, -1}));
    EXPECT_EQ(bounding.RightCorner, (Engine::Vector3{1, 0, -1}));
}

TEST(WallBlindSpotsTest, TheAimVolumeShowsTheShadowsOfTheWallsItTouchesAndHidingItHidesThemAll) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::PhysicsWorld physics{runtime.Loop()};
    const auto Step = [&runtime](int frames) { runtime.RunFrames(frames, Frame); };
    Engine::GameObject& near = Engine::GameObject::Create("NearWall");
    // The layer is set before AddWallBlindSpots runs, as that is how it picks the walls; the floor
    // keeps its default layer and gets no activator.
    near.setLayer(LevelConfigurator::WALL_LAYER);
    near.transform().setPosition({0, 1, 4});
    near.AddComponent<Engine::BoxCollider>()->setSize({4, 2, 1});
    Engine::GameObject& far = Engine::GameObject::Create("FarWall");
    far.setLayer(LevelConfigurator::WALL_LAYER);
    far.transform().setPosition({0, 1, 40});
    far.AddComponent<Engine::BoxCollider>()->setSize({4, 2, 1});
    Engine::GameObject& floor = Engine::GameObject::Create("Floor");
    floor.AddComponent<Engine::BoxCollider>()->setSize({100, 1, 100});
    AddWallBlindSpots();
    ASSERT_NE(near.GetComponent<WallBlindSpotActivator>(), nullptr);
    EXPECT_EQ(floor.GetComponent<WallBlindSpotActivator>(), nullptr) << "only walls";
    // Goes through the activator's reference and not the wall's children, because the shadow does
    // not stay under its wall once it has been shown.
    const auto shadowOf = [](Engine::GameObject& wall) -> Engine::GameObject& {
        return *wall.GetComponent<WallBlindSpotActivator>()->_wallBlindSpotCreator;
    };
    EXPECT_FALSE(shadowOf(near).activeSelf());

    Engine::GameObject& avatar = Engine::GameObject::Create("Avatar");
    Engine::GameObject& preview = Engine::GameObject::Create("AimPreview");
    preview.transform().SetParent(&avatar.transform(), false);
    auto* arrows = preview.AddComponent<PlayerArrowContoller>();
    AddAvatarOverlays(avatar, preview);
    Engine::SphereCollider* volume = arrows->_aimCollider.Get();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_FALSE(volume->gameObject().activeSelf()) << "shown only while aiming";
    // Around the avatar at the origin, a radius of 6 reaches the near wall, whose face is at z =
    // 3.5, but not the far one, which begins at 39.5. The steps after it let the physics world
    // report the contact.
    volume->setRadius(6);
    volume->gameObject().SetActive(true);
    Step(3);
    EXPECT_TRUE(shadowOf(near).activeSelf());
    EXPECT_FALSE(shadowOf(far).activeSelf());
    // The shadow left its wall when first shown, with the box's footprint corners.
    auto* creator = shadowOf(near).GetComponent<WallBlindSpotCreator>();
    EXPECT_FALSE(creator->IsCircleWall());
    // The box is 4 wide and 1 deep around (0, 1, 4), so its footprint runs from -2 to 2 on x and
    // from 3.5 to 4.5 on z. The near edge bounds it, at the height of the wall's middle.
    const auto bounding = creator->Corners({0, 0, 0}, {0, 0, 4});
    EXPECT_EQ(bounding.LeftCorner, (Engine::Vector3{-2, 1, 3.5F}));
    EXPECT_EQ(bounding.RightCorner, (Engine::Vector3{2, 1, 3.5F}));
    // Ending the aim hides every shadow, also of the walls the volume still touches.
    arrows->TurnOffImages();
    EXPECT_FALSE(volume->gameObject().activeSelf());
    EXPECT_FALSE(shadowOf(near).activeSelf());
}

TEST(DistanceTextTest, TheGeneralFormatHasNoTrailingDecimals) {
    EXPECT_EQ(GeneralNumber(0), "0");
    EXPECT_EQ(GeneralNumber(3), "3");
    EXPECT_EQ(GeneralNumber(3.5F), "3.5");
}

} // namespace
} // namespace VT::Hud
