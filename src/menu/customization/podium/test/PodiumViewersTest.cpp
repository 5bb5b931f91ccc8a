// Turning a hero on a stage by swiping: the gesture handler's steps and spin, and the viewers the menu puts on
// its pictures, wired to the stages through the menu scene's container.
#include "menu/customization/podium/PodiumViewers.h"

#include "app/audio/UISound.h"
#include "data/records/ViewRecords.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiChild.h"
#include "menu/customization/podium/Mannekens.h"
#include "menu/customization/podium/Podium.h"
#include "menu/customization/podium/PodiumUnit.h"
#include "menu/customization/podium/test/PodiumTesting.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/shell/home/HomeScreenAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace VT::MainMenu::Podium {
namespace {

using Engine::Vector3;

// Drives a bare gesture handler by calling its pointer and drag methods directly, and gathers each
// rotation step it announces. A drag of positive x builds a positive spin about y, while the steps
// themselves are negative, so the two signs differ throughout these tests.
struct GestureTest : Testing::SkinWorldTest {
    View::RotateGestureHandler* handler = nullptr;
    // Holds steps from drags and from the running spin alike, so a test that wants one kind clears
    // it first.
    std::vector<Vector3> steps;

    void SetUp() override {
        SkinWorldTest::SetUp();
        Run([&] {
            handler = Engine::GameObject::Create("Viewer").AddComponent<View::RotateGestureHandler>();
            handler->GestureData = std::make_shared<DataContainers::PodiumGestureData>();
            handler->OnDeltaChanged += [this](const Vector3& step) { steps.push_back(step); };
        });
    }
    // Only the horizontal movement is filled in, as the expected steps turn about y and have zero
    // x and z.
    static Engine::PointerEventData Moved(float dx) {
        Engine::PointerEventData data;
        data.delta = {dx, 0.0F};
        return data;
    }
    // One drag made of these moves, released with the last; no frame runs in between.
    void Swipe(const std::vector<float>& moves, float release) {
        // The drag begins with a movement of zero, so the listed moves alone build the spin. The
        // release goes to OnEndDrag and OnPointerUp but not to OnDrag, so it makes no step of its
        // own.
        Run([&] {
            auto data = Moved(0.0F);
            handler->OnPointerDown(data);
            handler->OnBeginDrag(data);
            for (float dx : moves) {
                auto move = Moved(dx);
                handler->OnDrag(move);
            }
            auto last = Moved(release);
            handler->OnEndDrag(last);
            handler->OnPointerUp(last);
        });
    }
    float Spin() { return Run([&] { return handler->RotationVelocity().y; }); }
};

// Each move adds twice its length, divided by the present spin × 0.03 + 1. The step is one degree
// whatever the length: 10 and 300 both turn by -1. The limit of 600 lies between the cases, as 300
// × 2 just reaches it and 301 × 2 = 602 is cut back.
TEST_F(GestureTest, DragsTurnAStepAtOnceAndAddSpinThatSlowsWithTheSpinAlreadyThereUpToTheCap) {
    const struct {
        std::vector<float> moves;
        float spin;
        float turned;
    } cases[] = {
        {{10.0F}, 20.0F, -1.0F},
        {{-10.0F}, -20.0F, 1.0F},
        // No movement still turns, by the positive sign's step.
        {{0.0F}, 0.0F, -1.0F},
        // The second move meets a spin of 20: 10 × 2 / (20 × 0.03 + 1).
        {{10.0F, 10.0F}, 32.5F, -2.0F},
        {{299.0F}, 598.0F, -1.0F},
        {{300.0F}, 600.0F, -1.0F},
        {{301.0F}, 600.0F, -1.0F},
        // At the cap a further move adds 10 × 2 / 19 and is cut back.
        {{300.0F, 10.0F}, 600.0F, -2.0F},
    };
    for (const auto& c : cases) {
        steps.clear();
        Run([&] {
            // One handler serves all the cases. Spin left from the case before would enlarge the
            // divisor and make the next move add less.
            handler->ResetRotationVelocity();
            auto data = Moved(0.0F);
            handler->OnBeginDrag(data);
            for (float dx : c.moves) {
                auto move = Moved(dx);
                handler->OnDrag(move);
            }
        });
        // The spin is read with the drag still open. Ending it would add the flick's spin, which
        // the next test covers.
        EXPECT_NEAR(Spin(), c.spin, 1e-3F) << "first move " << c.moves.front();
        float turned = 0.0F;
        for (const Vector3& step : steps) {
            EXPECT_EQ(step.x, 0.0F);
            EXPECT_EQ(step.z, 0.0F);
            // Steps are summed rather than compared singly, so two moves of 10 must come to -2 in
            // all.
            turned += step.y;
        }
        EXPECT_FLOAT_EQ(turned, c.turned) << "first move " << c.moves.front();
    }
}

// The swipe's summed moves must exceed 30 before a flick counts: 30 leaves the spin at 60, while
// 31 gives 62 + 12.4 + 15 = 89.4. A release against the spin stops it instead, provided its
// movement is beyond 0.1.
TEST_F(GestureTest, AReleaseAddsAFlicksSpinAboveTheToleranceAndACounterFlickStopsTheSpin) {
    const struct {
        std::vector<float> moves;
        // The movement reported as the finger lifts. It is not part of the swipe's length: after a
        // move of 100, a release of 5 still gives 200 + 40 + 15, not the 257 that a length of 105
        // would bring.
        float release;
        float spin;
    } cases[] = {
        // The drag alone gives twice its length; a swipe of 100 then adds 100 × 0.4 + 15.
        {{100.0F}, 0.0F, 255.0F},
        {{-100.0F}, 0.0F, -255.0F},
        {{29.0F}, 0.0F, 58.0F},
        {{30.0F}, 0.0F, 60.0F},
        {{31.0F}, 0.0F, 62.0F + 31.0F * 0.4F + 15.0F},
        // Swiped back and forth: the swipe's sum of 20 adds nothing.
        {{100.0F, -80.0F}, 0.0F, 200.0F - 80.0F * 2.0F / (200.0F * 0.03F + 1.0F)},
        {{100.0F}, -0.2F, 0.0F},
        {{100.0F}, -0.1F, 255.0F},
        {{-100.0F}, 0.2F, 0.0F},
        {{-100.0F}, 0.1F, -255.0F},
        // A spin of 0.1 either way is too slow to be stopped; beyond it a counter-flick stops it.
        {{-0.05F}, 0.2F, -0.1F},
        {{-0.06F}, 0.2F, 0.0F},
        {{0.05F}, -0.2F, 0.1F},
        {{0.06F}, -0.2F, 0.0F},
        // A release the way of the spin only adds the flick.
        {{100.0F}, 5.0F, 255.0F},
    };
    for (const auto& c : cases) {
        // The counter-flick compares signs with the present spin, so each case has to start from
        // rest.
        Run([&] { handler->ResetRotationVelocity(); });
        Swipe(c.moves, c.release);
        EXPECT_NEAR(Spin(), c.spin, 1e-3F) << "first move " << c.moves.front() << ", release " << c.release;
    }
}

// Friction takes 360 a second off the spin. A swipe of 10 is below the flick's tolerance, so the
// spin starts at exactly 20.
TEST_F(GestureTest, TheSpinTurnsEveryFrameAndFrictionBringsItToRestWithoutOvershooting) {
    Swipe({10.0F}, 0.0F); // spin 20
    // Drops the drag's own step of -1, leaving room for the frame's step alone.
    steps.clear();
    harness->Step(1);
    const float frame = Run([] { return Engine::Time::deltaTime(); });
    ASSERT_GT(frame, 0.0F);
    ASSERT_EQ(steps.size(), 1U);
    // The frame turns by the spin it began with and applies friction afterwards: at 1/60 s that is
    // -20/60, about -0.333, and the spin then falls to 14.
    EXPECT_NEAR(steps[0].y, -20.0F * frame, 1e-4F);
    EXPECT_NEAR(Spin(), 20.0F - 360.0F * frame, 1e-3F);
    // 14, 8, 2, then 0 rather than -4.
    harness->Step(3);
    // Compared exactly, because friction has to land on zero. A small remainder of either sign
    // would keep the hero turning.
    EXPECT_EQ(Spin(), 0.0F) << "friction of 6 a frame left " << Spin();
    steps.clear();
    harness->Step(3);
    EXPECT_TRUE(steps.empty()) << "a stopped spin still turns";
}

// Friction could not explain the stop: at 6 a frame it would take only 30 off a spin of 600 in
// five frames. A spin of zero after the fifth must therefore come from the finger being held.
TEST_F(GestureTest, AFingerHeldStillDuringADragStopsTheSpinAndTheSwipeCoolsEachFrame) {
    // Frames of 1/60 s: four frames after the last move are within 0.08 s, five are past it.
    const struct {
        int frames;
        bool spinning;
    } cases[] = {{4, true}, {5, false}};
    for (const auto& c : cases) {
        Run([&] {
            handler->ResetRotationVelocity();
            auto data = Moved(0.0F);
            handler->OnPointerDown(data);
            handler->OnBeginDrag(data);
            auto move = Moved(300.0F);
            handler->OnDrag(move);
        });
        harness->Step(c.frames);
        EXPECT_EQ(Spin() != 0.0F, c.spinning) << c.frames << " frames";
        // The swipe loses 2 a frame, giving 292 after four frames and 290 after five, so it goes
        // on cooling in the frame that stops the spin.
        EXPECT_FLOAT_EQ(Run([&] { return handler->SwipeVelocity(); }), 300.0F - 2.0F * static_cast<float>(c.frames));
        Run([&] {
            // Lifts the finger, so that the next case, and the swipe after the loop, start from a
            // finished drag.
            auto up = Moved(0.0F);
            handler->OnEndDrag(up);
            handler->OnPointerUp(up);
        });
    }
    // Once the finger is up the spin runs on.
    Swipe({300.0F}, 0.0F);
    // Six frames make 0.1 s, past the 0.08 s that stops a held finger's spin, and friction takes
    // only 36 in that time.
    harness->Step(6);
    EXPECT_GT(Spin(), 0.0F);
}

// The handler's methods are called just as for one finger, so the difference must come from the
// touch count it finds in the input.
TEST_F(GestureTest, ATwoFingerDragTurnsNothing) {
    Run([] {
        Engine::Input::BeginTouch(0, {100.0F, 100.0F});
        Engine::Input::BeginTouch(1, {300.0F, 100.0F});
    });
    // A frame passes between placing the fingers and swiping, and the count is asserted first,
    // since a swipe made with fewer touches would test something else.
    harness->Step(1);
    ASSERT_EQ(Run([] { return Engine::Input::touchCount(); }), 2);
    Swipe({50.0F}, 0.0F);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(Spin(), 0.0F);
    Run([] { Engine::Input::EndTouch(1); });
    harness->Step(2);
    ASSERT_EQ(Run([] { return Engine::Input::touchCount(); }), 1);
    Swipe({10.0F}, 0.0F);
    EXPECT_EQ(steps.size(), 1U) << "one finger turns again";
    // Touches are held behind static calls rather than in the fixture, so the last finger is
    // lifted before the test ends.
    Run([] { Engine::Input::EndTouch(0); });
}

// The menu's pictures as the home screen and the leaders' window make them, on a canvas with the menu scene's
// container, and the stages added to it.
struct MenuStagesTest : Testing::SkinWorldTest {
    // The same path registers the event, fills the sound's entry and asks the recorder for its
    // count, so the three cannot drift apart.
    static constexpr const char* Click = "event:/SOUND/base/ui_stone_roll";
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* home = nullptr;
    Engine::GameObject* leaders = nullptr;
    Podiums podiums;

    void SetUp() override {
        SkinWorldTest::SetUp();
        Run([&] {
            Engine::AudioSystem::Reset();
            Engine::AudioSystem::RegisterEvent({.path = Click, .length = 0.1F});
            canvas = &Engine::GameObject::Create("MenuCanvas");
            // The canvas stays inactive until the pictures, the sound entry and the stages are on
            // it and the image fields are set. Activating it earlier would show the menu half
            // built.
            canvas->SetActive(false);
            canvas->AddComponent<Engine::SceneContext>();
            canvas->AddComponent<UISound>()->_audioEvents.push_back({"ui_stone_roll", AudioEvent(Click)});
            home = &Engine::CreateUIChild(*canvas, "Player");
            // An assignment evaluates its right side first, so the RawImage is on the object
            // before the view whose field points at it.
            home->AddComponent<Shell::HomeScreenAnimationView>()->_playerRawImage =
                home->AddComponent<Engine::RawImage>();
            leaders = &Engine::CreateUIChild(*canvas, "Podium");
            leaders->AddComponent<LeadersCharacterPresenter>()->_podiumImage = leaders->AddComponent<Engine::RawImage>();
            podiums = AddPodiums(*canvas);
            canvas->SetActive(true);
        });
        harness->Step(1);
    }
    void TearDown() override {
        // The audio system is static and would carry its registered event and recorded plays into
        // the next test.
        Run([] { Engine::AudioSystem::Reset(); });
        SkinWorldTest::TearDown();
    }
    // The fixture adds no handler to a picture itself. What this finds was put there by the menu's
    // own wiring, which is what these tests are about.
    View::RotateGestureHandler* Handler(Engine::GameObject& picture) {
        return Run([&] { return picture.GetComponent<View::RotateGestureHandler>(); });
    }
    // Stops short of OnEndDrag, so no flick is added and the hero turns by one step per call. The
    // picture must already carry a handler.
    void Drag(Engine::GameObject& picture, float dx) {
        Run([&] {
            auto* handler = picture.GetComponent<View::RotateGestureHandler>();
            Engine::PointerEventData data;
            handler->OnBeginDrag(data);
            data.delta = {dx, 0.0F};
            handler->OnDrag(data);
        });
    }
};

TEST_F(MenuStagesTest, EachPictureShowsItsStagesTextureAndTheStageRendersWhileThePictureShows) {
    const struct {
        // Pointers to members let one loop run over both pairs of picture and stage, and name the
        // opposite pair for the checks that one does not affect the other.
        Engine::GameObject* MenuStagesTest::*picture;
        Presenter::PodiumPresenter* Podiums::*stage;
        Presenter::PodiumPresenter* Podiums::*other;
        // Whether the picture takes raycasts: the home picture must receive the finger, the
        // leaders' must not.
        bool swipes;
    } cases[] = {{&MenuStagesTest::home, &Podiums::Squad, &Podiums::Preview, true},
                 {&MenuStagesTest::leaders, &Podiums::Preview, &Podiums::Squad, false}};
    for (const auto& c : cases) {
        Engine::GameObject& picture = *(this->*c.picture);
        Presenter::PodiumPresenter& stage = *(podiums.*c.stage);
        Presenter::PodiumPresenter& other = *(podiums.*c.other);
        Run([&] {
            const auto* image = picture.GetComponent<Engine::RawImage>();
            // Inside a lambda ASSERT_TRUE returns from the lambda alone, so a missing texture
            // skips the rest of this case but the loop goes on.
            ASSERT_TRUE(stage.GetRenderTexture());
            EXPECT_EQ(image->texture(), stage.GetRenderTexture()) << picture.name();
            EXPECT_EQ(image->raycastTarget(), c.swipes) << picture.name();
            EXPECT_FALSE(stage.DontRender()) << picture.name();
            (this->*(c.picture == &MenuStagesTest::home ? &MenuStagesTest::leaders : &MenuStagesTest::home))
                ->SetActive(false);
            EXPECT_TRUE(other.DontRender()) << "hiding the other picture left its stage rendering";
            EXPECT_FALSE(stage.DontRender()) << picture.name();
            picture.SetActive(false);
            EXPECT_TRUE(stage.DontRender()) << picture.name();
            // Both pictures are shown again, because the next case begins by expecting its own
            // stage to render.
            home->SetActive(true);
            leaders->SetActive(true);
        });
    }
}

TEST_F(MenuStagesTest, ASwipeOnTheHomePictureTurnsTheHeroAndClicksAndSettingTheAngleStopsTheSpin) {
    // Reads the angle from the figure's content root, so a swipe has to travel from the picture
    // through the stage to the hero before it shows here.
    auto figureAngle = [&] {
        return Run([&] {
            auto* view = podiums.Squad->gameObject().GetComponent<View::PodiumView>();
            return view->_charactersViewList[0].Get()->_contentRoot.Get()->localEulerAngles().y;
        });
    };
    const float before = figureAngle();
    Drag(*home, 10.0F);
    // Angles may wrap at zero. The remainder brings the difference into -180 to 180, so a turn
    // from 0 to 359 counts as -1 instead of 359.
    EXPECT_NEAR(std::remainder(figureAngle() - before, 360.0F), -1.0F, 1e-3F);
    EXPECT_GT(Handler(*home)->RotationVelocity().y, 0.0F);

    Run([&] { podiums.Squad->SetAngle({}); });
    EXPECT_EQ(Handler(*home)->RotationVelocity().y, 0.0F) << "an angle set by code left the spin";

    // 45 one-degree steps do not click; the 46th does.
    // The spin is stopped before each frame, so that the drags' steps alone turn the hero.
    for (int i = 0; i < 45; ++i) {
        Drag(*home, 10.0F);
    }
    Run([&] { Handler(*home)->ResetRotationVelocity(); });
    harness->Step(1);
    EXPECT_EQ(Run([] { return Engine::AudioSystem::Recorder().Played(Click); }), 0);
    Drag(*home, 10.0F);
    Run([&] { Handler(*home)->ResetRotationVelocity(); });
    harness->Step(1);
    // The recorder counts plays since the reset in SetUp, so 1 means a single click over the whole
    // test.
    EXPECT_EQ(Run([] { return Engine::AudioSystem::Recorder().Played(Click); }), 1);
}

// The zoom is held within 0 to 1. From 0, adding 0.6 twice gives 0.6 and then 1.0 rather than 1.2.
// Taking off 0.3 gives 0.7, and taking off 2 ends at 0.
TEST_F(MenuStagesTest, TheZoomStaysWithinItsRangeAndASquadSlotViewerHasNoTexture) {
    Run([&] {
        auto* viewer = home->GetComponent<View::PodiumViewer>();
        std::vector<float> zooms;
        // The listener refers to a local vector, so every zoom change has to happen inside this
        // block.
        viewer->OnZoomValueChanged() += [&](float zoom) { zooms.push_back(zoom); };
        for (float delta : {0.6F, 0.6F, -0.3F, -2.0F}) {
            viewer->ZoomDelta(delta);
        }
        EXPECT_EQ(zooms, (std::vector<float>{0.6F, 1.0F, 0.7F, 0.0F}));

        auto* slot = Engine::GameObject::Create("Slot").AddComponent<View::SquadPodiumViewer>();
        EXPECT_THROW(slot->SetTexture(podiums.Squad->GetRenderTexture()), std::logic_error);
    });
}

} // namespace
} // namespace VT::MainMenu::Podium
