#include "tutorial/battle/HeroChoice.h"
#include "tutorial/battle/HeroChoiceStage.h"

#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "core/lifetime/ResetUtility.h"
#include "data/profile/ProfileData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/HeroChoiceDescription.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT::Tutorial {
namespace {

using S = ApplicationStage;

TEST(HeroChoiceStageTest, TheFieldOfViewWidensOnNarrowerScreens) {
    for (const auto& [width, height, degrees] :
         {std::tuple{1920, 1080, 22.0F}, std::tuple{1024, 768, 29.33F}, std::tuple{2400, 1080, 17.6F}}) {
        EXPECT_NEAR(TutorialSelectorCamera::FieldOfView(width, height), degrees, 0.01F) << width << "x" << height;
    }
}

// A step to a neighbour takes 0.7 s; a jump adds a tenth of a second per unit of the index; the overview's
// negative index adds nothing.
TEST(HeroChoiceStageTest, TheCameraTakesLongerForAJumpThanForAStep) {
    for (const auto& [from, to, seconds] :
         {std::tuple{-10.0F, 1.0F, 0.8F}, std::tuple{1.0F, 2.0F, 0.7F}, std::tuple{2.0F, 5.0F, 1.2F},
          std::tuple{5.0F, -10.0F, 0.7F}, std::tuple{5.0F, 4.0F, 0.7F}, std::tuple{3.0F, 3.0F, 1.0F},
          std::tuple{-10.0F, 0.0F, 0.7F}}) {
        EXPECT_NEAR(TutorialSelectorCamera::MoveTime(from, to), seconds, 1e-5F) << from << " to " << to;
    }
}

// The camera turns about the vertical axis only, keeping its tilt and roll, to face the target across the ground.
TEST(HeroChoiceStageTest, LookingTurnsOnlyAboutTheVerticalAxis) {
    const Engine::Vector3 tilted{10, 30, 5};
    for (const auto& [target, yaw] :
         {std::pair{Engine::Vector3(0, 0, 4), 0.0F}, std::pair{Engine::Vector3(3, 9, 3), 45.0F},
          std::pair{Engine::Vector3(2, -5, 0), 90.0F}, std::pair{Engine::Vector3(-2, 0, 0), -90.0F},
          std::pair{Engine::Vector3(0, 1, -1), 180.0F}}) {
        const Engine::Vector3 angles = TutorialSelectorCamera::LookAngles({0, 1, 0}, tilted, target);
        EXPECT_FLOAT_EQ(angles.x, 10) << target.x << ", " << target.z;
        EXPECT_FLOAT_EQ(angles.y, yaw) << target.x << ", " << target.z;
        EXPECT_FLOAT_EQ(angles.z, 5) << target.x << ", " << target.z;
    }
    EXPECT_EQ(TutorialSelectorCamera::LookAngles({1, 1, 1}, tilted, {1, 7, 1}), tilted) << "straight above";
}

TEST(HeroChoiceStageTest, TheCountdownReadsMinutesAndSecondsInItsColour) {
    EXPECT_EQ(TutorialSelectTimer::Clock(89), "01:29");
    EXPECT_EQ(TutorialSelectTimer::Clock(0), "00:00");
    EXPECT_EQ(TutorialSelectTimer::Clock(600), "10:00");
    EXPECT_EQ(TutorialSelectTimer::Markup(9, {1, 0, 0.5F, 1}), "<color=#FF0080>00:09</color>");
    for (const auto& [left, sound] : {std::pair{11, ""}, std::pair{10, "ui_timer_ final_character_confirmation"},
                                      std::pair{9, "ui_timer_ final_character_confirmation"},
                                      std::pair{1, "ui_timer_ final_character_confirmation"},
                                      std::pair{0, "ui_timer_ final_character_confirmation_final_tick"}}) {
        EXPECT_EQ(TutorialSelectTimer::TickSound(left), sound) << left << " s left";
    }
}

// The hero table by index: its ends, and past either end the fallback skin and no name.
TEST(HeroChoiceStageTest, TheHeroTableGivesSkinsAndNamesWithinItsSixEntries) {
    for (const auto& [index, skin, name] :
         {std::tuple{-1, "skin_01_01_01", ""}, std::tuple{0, "skin_03_01_01", "skin_03"},
          std::tuple{1, "skin_06_01_01", "skin_06"}, std::tuple{2, "skin_02_01_01", "skin_02"},
          std::tuple{3, "skin_05_01_01", "skin_05"}, std::tuple{4, "skin_01_01_01", "skin_01"},
          std::tuple{5, "skin_04_01_01", "skin_04"}, std::tuple{6, "skin_01_01_01", ""}}) {
        EXPECT_EQ(TutorialUICharacterSelector::GetSelectedCharacter(index), skin) << index;
        EXPECT_EQ(TutorialUICharacterSelector::AnalyticsName(index), name) << index;
    }
}

// Long and fast enough, a drag is a swipe in its main direction; short or slow, it is nothing.
TEST(HeroChoiceStageTest, OnlyALongFastDragIsASwipe) {
    using D = TutorialUISwipeHandler::Direction;
    const struct {
        float x, y, seconds;
        std::optional<D> direction;
    } cases[] = {
        {-1000, 20, 0.2F, D::LEFT},
        {1000, -20, 0.2F, D::RIGHT},
        {20, 1000, 0.2F, D::UP},
        {20, -1000, 0.2F, D::DOWN},
        // Longer than an eighth of the width, not as long.
        {-255, 0, 0.1F, std::nullopt},
        {-256, 0, 0.1F, std::nullopt},
        {-257, 0, 0.1F, D::LEFT},
        // Faster than half a width a second, not as fast.
        {-1024, 0, 1.01F, std::nullopt},
        {-1024, 0, 1.0F, std::nullopt},
        {-1024, 0, 0.99F, D::LEFT},
        // As far up as across is vertical.
        {600, 600, 0.2F, D::UP},
        {600, -600, 0.2F, D::DOWN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialUISwipeHandler::Classify({c.x, c.y}, c.seconds, 2048, 0.125F, 0.5F), c.direction)
            << c.x << ", " << c.y << " in " << c.seconds << " s";
    }
    EXPECT_EQ(TutorialUISwipeHandler::Classify({-1000, 0}, 0.2F, 0, 0.125F, 0.5F), std::nullopt) << "no screen";
    EXPECT_EQ(TutorialUISwipeHandler::Classify({-1000, 0}, 0, 2048, 0.125F, 0.5F), D::LEFT) << "in one frame";
}

struct HeroChoiceTest : testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    TutorialUICharacterSelector* selector = nullptr;
    TutorialSelectorCamera* camera = nullptr;
    std::vector<std::tuple<std::string, std::string, int>> reports;

    void SetUp() override {
        runtime.Run([this] {
            ResetUtility::Reset();
            Engine::GameObject& stage = Engine::GameObject::Create("Stage");
            camera = stage.AddComponent<TutorialSelectorCamera>();
            camera->Camera = Engine::GameObject::Create("Lens").AddComponent<Engine::Camera>();
            Engine::GameObject& screen = Engine::GameObject::Create("Screen");
            selector = screen.AddComponent<TutorialUICharacterSelector>();
            selector->_active = true;
            selector->SelectorCamera = camera;
            for (int i = 0; i < 6; ++i) {
                selector->CharacterMannekens.emplace_back(
                    Engine::GameObject::Create("Hero").AddComponent<TutorialManneken>());
                Engine::GameObject& pivot = Engine::GameObject::Create("Pivot");
                pivot.transform().setPosition({static_cast<float>(i), 0, 0});
                camera->Pivots.emplace_back(&pivot.transform());
            }
            auto* analytics = screen.AddComponent<GameplayTutorialAnalytics>();
            analytics->OnAnalyticsSended.Subscribe(
                [this](const std::string& type, const std::string& key, const std::string& branch, int tries) {
                    EXPECT_EQ(type, "character_selection");
                    reports.emplace_back(key, branch, tries);
                });
            auto* mediator = screen.AddComponent<TutorialCharacterSelectionAnalyticsMediator>();
            mediator->_tutorialUICharacterSelector = selector;
            mediator->_gameplayTutorialAnalytics = analytics;
        });
        runtime.RunFrames(1, 0.1);
    }
};

// Stepping past either end wraps around the six heroes unless the steps are bound to the ends; each step taken
// reports the hero it lands on, the wrapped one too.
TEST_F(HeroChoiceTest, SteppingPastTheEndsWrapsUnlessBound) {
    for (const auto& [bound, from, offset, to] :
         {std::tuple{false, 0, -1, 5}, std::tuple{false, 5, 1, 0}, std::tuple{false, 4, 1, 5},
          std::tuple{false, 1, -1, 0}, std::tuple{true, 0, -1, 0}, std::tuple{true, 5, 1, 5}, std::tuple{true, 2, 1, 3},
          std::tuple{true, 1, -1, 0}, std::tuple{true, 4, 1, 5}, std::tuple{true, -1, 1, 0},
          std::tuple{true, -1, -1, -1}}) {
        runtime.Run([&, bound = bound, from = from, offset = offset, to = to] {
            selector->BoundIndex = bound;
            selector->Index = from;
            reports.clear();
            selector->SetCharacterFocusOffset(offset);
            EXPECT_EQ(selector->Index, to) << "bound " << bound << ", " << from << " by " << offset;
            using R = std::tuple<std::string, std::string, int>;
            const std::vector<R> expected =
                from == to ? std::vector<R>{}
                           : std::vector<R>{R{"1", TutorialUICharacterSelector::AnalyticsName(to), 1}};
            EXPECT_EQ(reports, expected) << "bound " << bound << ", " << from << " by " << offset;
            if (from != to) {
                EXPECT_EQ(camera->FocusTransform(), camera->Pivots[static_cast<std::size_t>(to)].Get());
                for (std::size_t i = 0; i < selector->CharacterMannekens.size(); ++i) {
                    EXPECT_EQ(selector->CharacterMannekens[i]->IsSelected(), static_cast<int>(i) == to) << "hero " << i;
                }
            }
        });
    }
}

// A tap from the overview, a step, the way back and a confirmation, each reported with its given tries.
TEST_F(HeroChoiceTest, EachFocusAndTheConfirmationAreReported) {
    runtime.Run([this] {
        reports.clear();
        selector->SetCharacterFocus(3);
        selector->SetCharacterFocusOffset(1);
        selector->SetDefault();
        EXPECT_EQ(selector->Index, TutorialUICharacterSelector::Overview);
        selector->SetCharacterFocus(0);
        selector->Confirm();
    });
    using R = std::tuple<std::string, std::string, int>;
    EXPECT_EQ(reports, (std::vector<R>{R{"1", "skin_05", 0}, R{"1", "skin_01", 1}, R{"1", "skin_01", 2},
                                       R{"1", "skin_03", 0}, R{"2", "skin_03", 3}}));
    runtime.Run([this] { EXPECT_TRUE(selector->CharacterMannekens[0]->gameObject().activeSelf()); });
    runtime.Run([this] { EXPECT_FALSE(selector->CharacterMannekens[1]->gameObject().activeSelf()); });
}

// While the camera is locked the requests are reported and ignored; once free, the same request goes through.
TEST_F(HeroChoiceTest, RequestsWhileTheCameraIsLockedAreReportedAndIgnored) {
    runtime.Run([this] {
        selector->SetCharacterFocus(1);
        camera->Lock = true;
        reports.clear();
        selector->SetCharacterFocus(4);
        EXPECT_EQ(selector->Index, 1);
        selector->Confirm();
        EXPECT_FALSE(selector->IsConfirmed());
        camera->Lock = false;
        selector->Confirm();
        EXPECT_TRUE(selector->IsConfirmed());
    });
    using R = std::tuple<std::string, std::string, int>;
    EXPECT_EQ(reports, (std::vector<R>{R{"1", "skin_01", 0}, R{"2", "skin_06", 2}, R{"2", "skin_06", 2}}));
}

// A position or rotation task locks the camera until its time is up, then sets its target exactly; a second call
// during a task only stops it, where it stands; a turn of no time is made at once.
TEST_F(HeroChoiceTest, TheCamerasTasksLockItUntilTheirTargetIsReached) {
    const Engine::Vector3 target{4, 2, -8};
    const auto state = [this] {
        return runtime.Run([this] { return std::pair{camera->Locked(), camera->Camera->transform().position()}; });
    };
    runtime.Run([&] {
        camera->Camera->transform().setPosition({0, 0, 0});
        camera->SetCameraPosition(target, 1);
        EXPECT_TRUE(camera->Locked());
    });
    std::vector<bool> locked;
    for (int frame = 0; frame < 6; ++frame) {
        runtime.RunFrames(1, 0.25);
        const auto [lock, at] = state();
        locked.push_back(lock);
        if (lock) {
            EXPECT_NE(at, target) << "frame " << frame;
        } else {
            EXPECT_EQ(at, target) << "frame " << frame;
        }
    }
    EXPECT_EQ(locked, (std::vector<bool>{true, true, true, false, false, false})) << "a second's moves at 0.25 s";

    runtime.Run([&] { camera->SetCameraPosition({0, 0, 0}, 1); });
    runtime.RunFrames(1, 0.25);
    const Engine::Vector3 halfway = state().second;
    runtime.Run([&] {
        camera->SetCameraPosition(target, 1);
        EXPECT_FALSE(camera->Locked()) << "stopped, not started again";
    });
    runtime.RunFrames(8, 0.25);
    EXPECT_EQ(state().second, halfway);

    const Engine::Quaternion turned = Engine::Quaternion::Euler({0, 90, 0});
    runtime.Run([&] {
        camera->SetCameraRotation({0, 90, 0}, 0);
        EXPECT_FALSE(camera->Locked());
        EXPECT_EQ(camera->Camera->transform().rotation(), turned) << "at once";
        camera->SetCameraRotation({0, 0, 0}, 1);
        EXPECT_TRUE(camera->Locked());
    });
    runtime.RunFrames(3, 0.25);
    EXPECT_TRUE(runtime.Run([this] { return camera->Locked(); }));
    runtime.RunFrames(1, 0.25);
    runtime.Run([&] {
        EXPECT_FALSE(camera->Locked());
        EXPECT_EQ(camera->Camera->transform().rotation(), Engine::Quaternion::Euler({0, 0, 0}));
        camera->SetCameraTransform(target, {0, 90, 0}, 0.5F);
        EXPECT_TRUE(camera->Locked()) << "both tasks";
    });
    runtime.RunFrames(2, 0.25);
    runtime.Run([&] {
        EXPECT_FALSE(camera->Locked());
        EXPECT_EQ(camera->Camera->transform().position(), target);
        EXPECT_EQ(camera->Camera->transform().rotation(), turned);
    });
}

// A swipe is judged from the press to the release: a fast long one to either side steps, an upward one does not,
// and a finger that rested on the way is no swipe at all.
TEST_F(HeroChoiceTest, OnlyAFastSidewaysDragWithoutARestSwipes) {
    struct Case {
        std::vector<Engine::Vector2> path;
        int left, right;
    };
    const Case cases[] = {
        {{{1500, 500}, {1000, 500}, {500, 500}}, 1, 0},
        {{{500, 500}, {1000, 500}, {1500, 500}}, 0, 1},
        {{{500, 100}, {500, 500}, {500, 900}}, 0, 0},
        {{{1500, 500}, {1000, 500}, {1000, 500}, {500, 500}}, 0, 0},
    };
    for (const Case& c : cases) {
        int left = 0;
        int right = 0;
        TutorialUISwipeHandler* swipes = runtime.Run([&] {
            auto* handler = Engine::GameObject::Create("Swipes").AddComponent<TutorialUISwipeHandler>();
            handler->OnLeftSwipe.AddListener([&left] { ++left; });
            handler->OnRightSwipe.AddListener([&right] { ++right; });
            return handler;
        });
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            runtime.Run([&] {
                Engine::PointerEventData data;
                data.position = c.path[i];
                if (i == 0) {
                    swipes->OnBeginDrag(data);
                }
                swipes->OnDrag(data);
                if (i + 1 == c.path.size()) {
                    swipes->OnEndDrag(data);
                }
            });
            runtime.RunFrames(1, 0.05);
        }
        EXPECT_EQ(std::pair(left, right), std::pair(c.left, c.right))
            << c.path.size() << " points to " << c.path.back().x;
        runtime.Run([&] { Engine::Object::Destroy(&swipes->gameObject()); });
        runtime.RunFrames(1, 0.05);
    }
}

// The label turns to the ending colour once the seconds left are down to the warning time.
TEST_F(HeroChoiceTest, TheCountdownWarnsInItsEndingColour) {
    TutorialSelectTimer* timer = nullptr;
    runtime.Run([&] {
        Engine::GameObject& label = Engine::GameObject::Create("Countdown");
        timer = label.AddComponent<TutorialSelectTimer>();
        timer->_countdownTM = label.AddComponent<Engine::Text>();
        timer->_time = 12;
        timer->_warningTime = 10;
        timer->_defaultColor = {1, 1, 1, 1};
        timer->_endingColor = {1, 0, 0, 1};
        timer->Initializie();
    });
    for (const char* label :
         {"<color=#FFFFFF>00:11</color>", "<color=#FF0000>00:10</color>", "<color=#FF0000>00:09</color>"}) {
        EXPECT_EQ(runtime.Run([&] { return timer->_countdownTM->text(); }), label);
        runtime.RunFrames(4, 0.25);
    }
}

// The countdown's 90 s run out into the automatic choice of the default hero, and the screen closes 4 s later.
TEST_F(HeroChoiceTest, TheCountdownConfirmsTheDefaultHeroWhenItRunsOut) {
    TutorialSelectTimer* timer = nullptr;
    int closed = 0;
    runtime.Run([&] {
        Engine::GameObject& label = Engine::GameObject::Create("Countdown");
        timer = label.AddComponent<TutorialSelectTimer>();
        timer->_countdownTM = label.AddComponent<Engine::Text>();
        timer->_onTimeOver.AddListener([this] { selector->ConfirmDefault(); });
        selector->OnClose.AddListener([&closed] { ++closed; });
        reports.clear();
        timer->Initializie();
        EXPECT_NE(timer->_countdownTM->text().find("01:29"), std::string::npos) << "the first pass at once";
    });
    // A second of the countdown in frames the frame loop does not cut short.
    const auto seconds = [this](int count) { runtime.RunFrames(count * 4, 0.25); };
    seconds(89);
    runtime.Run([&] {
        EXPECT_NE(timer->_countdownTM->text().find("00:00"), std::string::npos) << timer->_countdownTM->text();
        EXPECT_FALSE(selector->IsConfirmed());
    });
    seconds(1);
    runtime.Run([&] { EXPECT_TRUE(selector->IsConfirmed()); });
    using R = std::tuple<std::string, std::string, int>;
    EXPECT_EQ(reports, (std::vector<R>{R{"2", "skin_02_auto", 0}}));
    EXPECT_EQ(TutorialUICharacterSelector::GetSelectedCharacter(2), "skin_02_01_01");
    seconds(3);
    EXPECT_EQ(closed, 0);
    seconds(2);
    EXPECT_EQ(closed, 1);
}

// The arrows show where a step leads somewhere: no left arrow on the first hero, no right arrow on the last.
TEST_F(HeroChoiceTest, TheArrowsHideAtTheEnds) {
    runtime.Run([this] {
        selector->_leftArrowButton = &Engine::GameObject::Create("Left");
        selector->_rightArrowButton = &Engine::GameObject::Create("Right");
        for (const auto& [index, left, right] : {std::tuple{0, false, true}, std::tuple{1, true, true},
                                                 std::tuple{4, true, true}, std::tuple{5, true, false}}) {
            selector->SetCharacterFocus(index);
            EXPECT_EQ(selector->_leftArrowButton->activeSelf(), left) << index;
            EXPECT_EQ(selector->_rightArrowButton->activeSelf(), right) << index;
        }
    });
}

// The description opens when a hero is focused from the overview, switches its text on a step, and closes on the
// way back; only coming from the overview counts as a new focus.
TEST_F(HeroChoiceTest, TheDescriptionFollowsTheFocus) {
    TutorialUICharacterDescription* description = nullptr;
    int focused = 0;
    runtime.Run([&] {
        Engine::GameObject& panel = Engine::GameObject::Create("Description");
        description = panel.AddComponent<TutorialUICharacterDescription>();
        description->_canvasGroup = panel.AddComponent<Engine::CanvasGroup>();
        description->_canvasGroup->setAlpha(0);
        description->_nameBg = Engine::GameObject::Create("Name").AddComponent<Engine::Image>();
        for (int i = 0; i < 6; ++i) {
            description->_textPack.emplace_back(&Engine::GameObject::Create("Text"));
            description->_optionVariants.emplace_back();
        }
        selector->_description = description;
        selector->OnFocus.AddListener([&focused] { ++focused; });
        selector->Initialize();
        selector->SetCharacterFocus(3);
    });
    const auto shown = [&] {
        return runtime.Run([&] {
            std::vector<bool> on;
            for (const auto& text : description->_textPack) {
                on.push_back(text->activeSelf());
            }
            return on;
        });
    };
    runtime.RunFrames(20, 0.05);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, false, false}));
    EXPECT_EQ(runtime.Run([&] { return description->_canvasGroup->alpha(); }), 1) << "open";
    EXPECT_TRUE(runtime.Run([&] { return description->_canvasGroup->blocksRaycasts(); }));
    runtime.Run([&] { selector->SetCharacterFocusOffset(1); });
    runtime.RunFrames(20, 0.05);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(focused, 1) << "a step is no new focus";
    runtime.Run([&] { selector->SetDefault(); });
    runtime.RunFrames(20, 0.05);
    EXPECT_EQ(runtime.Run([&] { return description->_canvasGroup->alpha(); }), 0) << "closed";
    EXPECT_FALSE(runtime.Run([&] { return description->_canvasGroup->blocksRaycasts(); }));
    runtime.Run([&] { selector->SetCharacterFocus(0); });
    EXPECT_EQ(focused, 2);
}

// The content takes the focused hero's look: its text block alone, its name plate and glow backdrop sprites in
// white and its glow colour, at both ends of the table; a hero past the looks gets its text but keeps the last look.
TEST_F(HeroChoiceTest, TheDescriptionTakesTheFocusedHerosLook) {
    TutorialUICharacterDescription* description = nullptr;
    runtime.Run([&] {
        Engine::GameObject& panel = Engine::GameObject::Create("Description");
        description = panel.AddComponent<TutorialUICharacterDescription>();
        description->_nameBg = Engine::GameObject::Create("Name").AddComponent<Engine::Image>();
        description->_glowBg = Engine::GameObject::Create("GlowBg").AddComponent<Engine::Image>();
        description->_glow = Engine::GameObject::Create("Glow").AddComponent<Engine::Image>();
        for (int i = 0; i < 6; ++i) {
            description->_textPack.emplace_back(&Engine::GameObject::Create("Text"));
        }
        // One look short of the heroes, each list exactly its size, so that a look past the end is caught.
        for (int i = 0; i < 5; ++i) {
            const auto shade = static_cast<float>(i + 1) / 10;
            description->_optionVariants.push_back(
                {.NameBg = Engine::Sprite::Create("Look", {1, 1}), .GlowBg = Engine::Sprite::Create("Look", {1, 1})});
            description->_optionVariants.back()._glowColor = {shade, shade, shade, 1};
        }
        description->_textPack.shrink_to_fit();
        description->_optionVariants.shrink_to_fit();
        selector->_description = description;
        selector->Initialize();
    });
    for (const std::int32_t hero : {0, 4, 5}) {
        runtime.Run([&] { selector->SetDefault(); });
        runtime.RunFrames(20, 0.05);
        runtime.Run([&] {
            description->_nameBg->setColor({0, 0, 0, 0});
            selector->SetCharacterFocus(hero);
        });
        runtime.RunFrames(20, 0.05);
        runtime.Run([&] {
            for (std::int32_t i = 0; i < 6; ++i) {
                EXPECT_EQ(description->_textPack[static_cast<std::size_t>(i)]->activeSelf(), i == hero)
                    << "hero " << hero << ", text " << i;
            }
            const std::size_t look = hero < 5 ? static_cast<std::size_t>(hero) : 4;
            const auto& variant = description->_optionVariants[look];
            EXPECT_EQ(description->_nameBg->sprite(), variant.NameBg) << "hero " << hero;
            EXPECT_EQ(description->_glowBg->sprite(), variant.GlowBg) << "hero " << hero;
            EXPECT_EQ(description->_glow->color().r, variant._glowColor.r) << "hero " << hero;
            EXPECT_EQ(description->_nameBg->color().r, hero < 5 ? 1 : 0) << "hero " << hero << ": white";
        });
    }
}

// The screen's sounds go by their identifier: a known one plays and stops with a fade-out, an unknown one does
// nothing; going, the player stops and releases each of its events.
TEST(HeroChoiceSoundsTest, SoundsPlayAndStopByTheirIdentifierOnly) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    const std::string focus = "event:/test/hero_focus";
    const std::string confirm = "event:/test/hero_confirm";
    TutorialCharacterSoundPlayer* player = runtime.Run([&] {
        ResetUtility::Reset();
        for (const std::string& path : {focus, confirm}) {
            Engine::AudioSystem::RegisterEvent({.path = path, .length = 5});
        }
        auto* sounds = Engine::GameObject::Create("Sounds").AddComponent<TutorialCharacterSoundPlayer>();
        sounds->_identifableSounds = {{"focus", AudioEvent(focus)}, {"confirm", AudioEvent(confirm)}};
        return sounds;
    });
    runtime.RunFrames(1, 0.1);
    using Kind = Engine::AudioRecord::Kind;
    const auto count = [](Kind kind, const std::string& path) {
        return Engine::AudioSystem::Recorder().Count(kind, path);
    };
    Engine::AudioSystem::Recorder().Clear();
    runtime.Run([&] {
        player->Play("focus");
        player->Play("Focus");
        player->Stop("confirm ");
    });
    runtime.RunFrames(1, 0.1);
    EXPECT_EQ(count(Kind::Started, focus), 1);
    EXPECT_EQ(count(Kind::Started, confirm), 0);
    EXPECT_EQ(Engine::AudioSystem::Recorder().records().size(), 1U) << "unknown identifiers do nothing";
    runtime.Run([&] { player->Stop("focus"); });
    runtime.RunFrames(1, 0.1);
    const auto& records = Engine::AudioSystem::Recorder().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, Kind::Stopped);
    EXPECT_EQ(records.back().stopMode, Engine::StopMode::AllowFadeout);
    runtime.Run([&] {
        player->Play("confirm");
        Engine::Object::Destroy(&player->gameObject());
    });
    runtime.RunFrames(1, 0.1);
    EXPECT_EQ(count(Kind::Released, focus), 1);
    EXPECT_EQ(count(Kind::Released, confirm), 1);
}

// A stage shorter than the hero table: a default hero past its figures still confirms without a figure to play
// it, and a hero past its pivots keeps the camera where it was. The lists are cut to their size so that a look
// past their end is caught.
TEST_F(HeroChoiceTest, AHeroPastTheStagesListsIsSkippedByTheStage) {
    runtime.Run([this] {
        camera->Pivots.resize(5);
        camera->Pivots.shrink_to_fit();
        selector->SetCharacterFocus(4);
        ASSERT_EQ(camera->FocusTransform(), camera->Pivots[4].Get());
        selector->SetCharacterFocus(5);
        EXPECT_EQ(selector->Index, 5);
        EXPECT_EQ(camera->FocusTransform(), camera->Pivots[4].Get()) << "no pivot for hero 5";
        selector->CharacterMannekens.resize(2);
        selector->CharacterMannekens.shrink_to_fit();
        selector->ConfirmDefault();
        EXPECT_TRUE(selector->IsConfirmed());
        EXPECT_EQ(selector->Index, 2);
        EXPECT_FALSE(selector->CharacterMannekens[0]->gameObject().activeSelf());
        EXPECT_FALSE(selector->CharacterMannekens[1]->gameObject().activeSelf());
    });
}

// A reporter without a screen starts and ends quietly; one that outlives its screen has nothing to leave at its end.
TEST_F(HeroChoiceTest, AReporterWithoutItsScreenStartsAndEndsQuietly) {
    runtime.Run([] {
        Engine::GameObject::Create("Alone").AddComponent<TutorialCharacterSelectionAnalyticsMediator>();
        Engine::GameObject& screen = Engine::GameObject::Create("OtherScreen");
        auto* other = screen.AddComponent<TutorialUICharacterSelector>();
        other->_active = true;
        Engine::GameObject& reporter = Engine::GameObject::Create("Reporter");
        auto* mediator = reporter.AddComponent<TutorialCharacterSelectionAnalyticsMediator>();
        mediator->_tutorialUICharacterSelector = other;
        reporter.AddComponent<GameplayTutorialAnalytics>();
        mediator->_gameplayTutorialAnalytics = reporter.GetComponent<GameplayTutorialAnalytics>();
    });
    runtime.RunFrames(1, 0.1);
    runtime.Run([] { Engine::Object::Destroy(Engine::GameObject::Find("OtherScreen")); });
    runtime.RunFrames(1, 0.1);
    runtime.Run([] {
        Engine::Object::Destroy(Engine::GameObject::Find("Reporter"));
        Engine::Object::Destroy(Engine::GameObject::Find("Alone"));
    });
    runtime.RunFrames(1, 0.1);
}

// A reporter gone before its screen hears none of the screen's events, the opening included.
TEST_F(HeroChoiceTest, AScreenThatOutlivesItsReporterOpensWithoutIt) {
    runtime.Run([this] {
        Engine::Object::Destroy(Engine::Object::FindObjectOfType<TutorialCharacterSelectionAnalyticsMediator>());
    });
    runtime.RunFrames(1, 0.1);
    runtime.Run([this] {
        reports.clear();
        selector->Initialize();
        selector->SetCharacterFocus(1);
        selector->Confirm();
        EXPECT_TRUE(selector->IsConfirmed());
    });
    EXPECT_TRUE(reports.empty());
}

// A fresh world whose current profile is at the given tutorial big state.
void StartWithBigState(int bigState) {
    ResetUtility::Reset();
    DataContainers::ProfileData data;
    data.Tutorial_Big_State = bigState;
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
}

// A selector made on a profile of the given big state, beside the stage machine's holder.
struct OpeningFixture {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    ApplicationStageController* stages = nullptr;
    TutorialUICharacterSelector* selector = nullptr;
    int opened = 0;

    explicit OpeningFixture(int bigState, std::shared_ptr<const ApplicationStageTransitionState> running = nullptr) {
        runtime.Run([&] {
            StartWithBigState(bigState);
            Engine::GameObject& holder = Engine::GameObject::Create("Stages");
            stages = holder.AddComponent<ApplicationStageController>();
            holder.AddComponent<ApplicationStageControllerSingleton>();
            stages->TransitionState(std::move(running));
            selector = Engine::GameObject::Create("Screen").AddComponent<TutorialUICharacterSelector>();
            selector->OnInitialize.AddListener([this] { ++opened; });
        });
    }

    void Report(S from, S to, float progress, int total) {
        runtime.Run([&] {
            auto state = std::make_shared<ApplicationStageTransitionState>();
            state->From = from;
            state->To = to;
            state->Progress = progress;
            state->Total = total;
            stages->TransitionState(std::move(state));
        });
    }
};

// The choice is the first start's: it opens at once for big state 0 with no stage transition running, and stays
// hidden from big state 1 on.
TEST(HeroChoiceStartTest, TheChoiceOpensOnlyBeforeTheFirstBattleIsWon) {
    for (const auto& [state, opens] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false}}) {
        OpeningFixture f(state);
        f.runtime.RunFrames(2, 0.1);
        EXPECT_EQ(f.opened, opens ? 1 : 0) << "big state " << state;
        EXPECT_EQ(f.runtime.Run([&] { return f.selector->gameObject().activeSelf(); }), opens) << "big state " << state;
    }
}

// During a transition the choice opens 1.5 s after a transition to the local battle reports its full progress,
// whether or not the transition has ended by then; other reports, and a report without steps, leave it closed.
TEST(HeroChoiceStartTest, TheChoiceOpensAfterTheTransitionToTheBattleCompletes) {
    struct Case {
        S to;
        float progress;
        int total;
        bool opens;
    };
    for (const auto& [to, progress, total, opens] :
         {Case{S::LocalBattle, 4.0F, 4, true}, Case{S::LocalBattle, 3.997F, 4, true},
          Case{S::LocalBattle, 3.99F, 4, false}, Case{S::LocalBattle, 4.01F, 4, false},
          Case{S::LocalBattle, 3.0F, 4, false}, Case{S::MainMenu, 4.0F, 4, false},
          Case{S::RemoteBattle, 4.0F, 4, false}, Case{S::LocalBattle, 1.0F, 1, true},
          Case{S::LocalBattle, 0.0F, 0, false}}) {
        const std::string label = std::to_string(static_cast<int>(to)) + " " + std::to_string(progress);
        OpeningFixture f(0, std::make_shared<ApplicationStageTransitionState>(
                                ApplicationStageTransitionState{S::Ready, S::LocalBattle, 0.5F, 4}));
        f.runtime.RunFrames(2, 0.1);
        EXPECT_EQ(f.opened, 0) << label;
        f.Report(S::Ready, to, progress, total);
        f.runtime.RunFrames(14, 0.1);
        EXPECT_EQ(f.opened, 0) << label;
        f.runtime.RunFrames(2, 0.1);
        EXPECT_EQ(f.opened, opens ? 1 : 0) << label;
        // The end of the transition opens a choice not yet scheduled, and a scheduled one not again.
        f.runtime.Run([&] { f.stages->TransitionState(nullptr); });
        f.runtime.RunFrames(20, 0.1);
        EXPECT_EQ(f.opened, 1) << label;
    }
}

// In the built first battle the choice opens as its screen starts, mid-transition, its title and overview hidden
// until then, while the battle's script sleeps; the script then wakes drawing the confirmed hero, or from all six
// when the choice is left without one.
TEST(HeroChoiceSceneTest, TheFirstBattlesScriptWakesWithTheHeroTheChoiceLeavesWith) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    for (const bool confirm : {true, false}) {
        Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
        ApplicationStageController* stages = nullptr;
        TutorialUICharacterSelector* selector = nullptr;
        std::vector<std::string> keys;
        runtime.Run([&] {
            ResetUtility::Reset();
            Engine::GameObject& holder = Engine::GameObject::Create("Stages");
            stages = holder.AddComponent<ApplicationStageController>();
            holder.AddComponent<ApplicationStageControllerSingleton>();
            stages->TransitionState(std::make_shared<ApplicationStageTransitionState>(
                ApplicationStageTransitionState{S::Ready, S::LocalBattle, 4, 5}));
            BuildTutorialBattle("{}");
            selector = Engine::Object::FindObjectOfType<TutorialUICharacterSelector>();
            selector->GetComponent<GameplayTutorialAnalytics>()->OnAnalyticsSended.Subscribe(
                [&keys](const std::string&, const std::string& key, const std::string&, int) { keys.push_back(key); });
            EXPECT_FALSE(selector->Title->alpha() == 1 || selector->CharactersMenu->activeSelf())
                << "nothing shows before the choice opens";
        });
        const auto shown = [&] {
            return runtime.Run([&] {
                return std::pair{selector->Title->alpha() == 1, selector->CharactersMenu->activeSelf()};
            });
        };
        const auto script = [&runtime] {
            return runtime.Run([] { return Engine::Object::FindObjectOfType<FirstBigStep>(); });
        };
        runtime.RunFrames(1, 0.1);
        EXPECT_EQ(shown(), std::pair(true, true)) << "opened without waiting for the transition";
        EXPECT_EQ(keys, std::vector<std::string>{"0"});
        EXPECT_EQ(script(), nullptr) << "the battle's script sleeps through the choice";
        if (confirm) {
            runtime.Run([&] { selector->SetCharacterFocus(3); });
            runtime.RunFrames(30, 0.1);
            runtime.Run([&] { selector->Confirm(); });
            EXPECT_TRUE(runtime.Run([&] { return selector->IsConfirmed(); }));
            runtime.RunFrames(45, 0.1);
        } else {
            runtime.Run([&] { selector->Skip(); });
            runtime.RunFrames(1, 0.1);
        }
        FirstBigStep* first = script();
        ASSERT_NE(first, nullptr) << "awake once the choice is left";
        if (confirm) {
            EXPECT_EQ(first->_skinOptions, std::vector<std::string>{"skin_05_01_01"});
            EXPECT_EQ(first->_skinId, "skin_05_01_01");
        } else {
            EXPECT_EQ(first->_skinOptions.size(), 6U) << "no hero chosen: the script's own draw";
        }
    }
    Engine::Resources::SetRoot({});
}

// The scene's choice opens whatever the avatar wears, so only the first start may build it: from big state 1 on
// the first battle's script is awake at once and no choice shows, in the first battle's replay as in the second.
TEST(HeroChoiceSceneTest, OnlyTheFirstStartsBattleCarriesTheChoice) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    struct Case {
        int bigState;
        bool choice;
        bool scriptAwake;
    };
    for (const auto& [bigState, choice, scriptAwake] :
         {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
        int opened = 0;
        runtime.Run([&, bigState = bigState] {
            StartWithBigState(bigState);
            BuildTutorialBattle("{}");
            if (auto* selector = Engine::Object::FindObjectOfType<TutorialUICharacterSelector>(true)) {
                selector->OnInitialize.AddListener([&opened] { ++opened; });
                opened += selector->Title->alpha() == 1 ? 1 : 0;
            }
        });
        runtime.RunFrames(2, 0.1);
        runtime.Run([&, bigState = bigState, choice = choice, scriptAwake = scriptAwake] {
            EXPECT_EQ(Engine::Object::FindObjectOfType<TutorialUICharacterSelector>(true) != nullptr, choice)
                << "big state " << bigState;
            EXPECT_EQ(opened, choice ? 1 : 0) << "big state " << bigState;
            EXPECT_EQ(Engine::Object::FindObjectOfType<FirstBigStep>() != nullptr, scriptAwake)
                << "big state " << bigState;
        });
    }
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT::Tutorial
