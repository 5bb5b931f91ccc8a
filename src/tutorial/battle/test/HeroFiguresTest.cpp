#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/HeroChoice.h"
#include "tutorial/battle/HeroChoiceStage.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include "app/ApplicationStageController.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT::Tutorial {
namespace {

constexpr double FigureFrame = 0.1;

// The hero choice's stage as the first battle's scene builds it.
struct HeroFiguresTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    std::vector<TutorialManneken*> figures;
    std::vector<int> actions;
    TutorialSelectorCamera* camera = nullptr;

    void SetUp() override {
        // The scene's texts are looked up while it is built.
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        runtime.Run([this] {
            ResetUtility::Reset();
            BuildTutorialBattle("{}");
            figures = Engine::Object::FindObjectsOfType<TutorialManneken>(true);
            actions.assign(figures.size(), 0);
            for (std::size_t i = 0; i < figures.size(); ++i) {
                figures[i]->OnIdleAction.AddListener([this, i] { ++actions[i]; });
            }
            camera = Engine::Object::FindObjectOfType<TutorialSelectorCamera>(true);
            // The choice's countdown would confirm a hero and take the others off the stage.
            Engine::Object::FindObjectOfType<TutorialSelectTimer>(true)->Pause(true);
        });
        ASSERT_EQ(figures.size(), 6U);
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override { Engine::Resources::SetRoot({}); }
    void Seconds(double seconds) {
        runtime.RunFrames(static_cast<int>(std::lround(seconds / FigureFrame)), FigureFrame);
    }
    std::string State(std::size_t figure) {
        return runtime.Run([this, figure] {
            const Engine::AnimatorStateInfo info = figures[figure]->_animator->GetCurrentAnimatorStateInfo(0);
            for (const char* name : {"Idle", "Action", "Selected", "Confirm"}) {
                if (info.IsName(name)) {
                    return std::string(name);
                }
            }
            return std::string("?");
        });
    }
    static int Total(const std::vector<int>& counts) { return std::accumulate(counts.begin(), counts.end(), 0); }
};

// The first idle action waits 5 to 29 whole seconds, each later one 10 to 29: every value of the ranges comes up,
// none past them.
TEST_F(HeroFiguresTest, IdleActionsWaitWholeSecondsOfTheirRanges) {
    for (const bool first : {true, false}) {
        const std::vector<int> seen = runtime.Run([first] {
            Engine::Random::InitState(138);
            std::vector<int> counts(40, 0);
            for (int draw = 0; draw < 3000; ++draw) {
                ++counts[static_cast<std::size_t>(TutorialManneken::IdleDelay(first))];
            }
            return counts;
        });
        const int from = first ? 5 : 10;
        for (int seconds = 0; seconds < 40; ++seconds) {
            EXPECT_EQ(seen[static_cast<std::size_t>(seconds)] > 0, seconds >= from && seconds <= 29)
                << seconds << " s, first " << first;
        }
    }
}

// No figure acts within its first 5 s and each has acted by 29 s; a figure that is not visible acts neither on its
// schedule nor when told to, and once visible again acts within the longest wait.
TEST_F(HeroFiguresTest, OnlyVisibleFiguresActAndTheScheduleGoesOnMeanwhile) {
    Seconds(4.9);
    EXPECT_EQ(Total(actions), 0);
    Seconds(24.5);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_GE(actions[i], 1) << "figure " << i;
    }
    runtime.Run([this] {
        for (TutorialManneken* figure : figures) {
            figure->IsVisible = false;
        }
        figures[0]->TriggerAction();
        EXPECT_FALSE(figures[0]->_animator->IsTriggerSet(TutorialManneken::ActionTrigger));
    });
    const std::vector<int> before = actions;
    Seconds(40);
    EXPECT_EQ(actions, before);
    runtime.Run([this] {
        for (TutorialManneken* figure : figures) {
            figure->IsVisible = true;
        }
    });
    Seconds(29.1);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_GT(actions[i], before[i]) << "figure " << i;
    }
}

// The figure's moves follow its calls: an idle action plays and returns to idle, selection holds the selected
// pose until deselection, the confirmation is held, and a named clip plays at once.
TEST_F(HeroFiguresTest, TheAnimatorFollowsActionSelectionConfirmationAndClips) {
    // Out of sight, the figures' own idle actions stay out of the way.
    runtime.Run([this] {
        for (TutorialManneken* figure : figures) {
            figure->IsVisible = false;
        }
    });
    runtime.RunFrames(1, FigureFrame);
    EXPECT_EQ(State(1), "Idle");
    runtime.Run([this] {
        figures[1]->IsVisible = true;
        figures[1]->TriggerAction();
        figures[1]->IsVisible = false;
    });
    runtime.RunFrames(1, FigureFrame);
    EXPECT_EQ(State(1), "Action");
    Seconds(2);
    EXPECT_EQ(State(1), "Idle");

    runtime.Run([this] { figures[1]->Select(true); });
    runtime.RunFrames(1, FigureFrame);
    EXPECT_TRUE(runtime.Run([this] { return figures[1]->_animator->GetBool(TutorialManneken::SelectedBool); }));
    EXPECT_EQ(State(1), "Selected");
    Seconds(5);
    EXPECT_EQ(State(1), "Selected");
    runtime.Run([this] { figures[1]->Select(false); });
    runtime.RunFrames(1, FigureFrame);
    EXPECT_EQ(State(1), "Idle");

    bool confirmedFirst = false;
    runtime.Run([this, &confirmedFirst] {
        figures[2]->OnConfirm.AddListener([this, &confirmedFirst] {
            confirmedFirst = !figures[2]->_animator->IsTriggerSet(TutorialManneken::ConfirmTrigger);
        });
        figures[2]->Confirm();
    });
    EXPECT_TRUE(confirmedFirst) << "the event comes before the animator's trigger";
    runtime.RunFrames(1, FigureFrame);
    EXPECT_EQ(State(2), "Confirm");
    Seconds(5);
    EXPECT_EQ(State(2), "Confirm");

    runtime.Run([this] { figures[3]->PlayClip("Action"); });
    runtime.RunFrames(1, FigureFrame);
    EXPECT_EQ(State(3), "Action");
}

// Looking turns the stage camera about the vertical axis over the time given, without locking it, and takes the
// place of a pivot move's turn while the move's travel goes on.
TEST_F(HeroFiguresTest, TheCameraLooksWithoutLockingAndKeepsAPivotMovesTravel) {
    Seconds(1);
    const auto angles = [this] { return runtime.Run([this] { return camera->Camera->transform().eulerAngles(); }); };
    const Engine::Vector3 start = angles();
    const Engine::Vector3 from = runtime.Run([this] { return camera->Camera->transform().position(); });
    runtime.Run([this, from] {
        camera->Look(from + Engine::Vector3(5, -1, 5), 1);
        EXPECT_FALSE(camera->Locked());
    });
    Seconds(0.5);
    EXPECT_GT(angles().y, 5);
    EXPECT_LT(angles().y, 40);
    EXPECT_FALSE(runtime.Run([this] { return camera->Locked(); }));
    Seconds(0.6);
    EXPECT_NEAR(angles().y, 45, 0.01F);
    EXPECT_NEAR(angles().x, start.x, 0.01F);
    EXPECT_NEAR(angles().z, start.z, 0.01F);

    Engine::Transform* pivot = runtime.Run([this] { return camera->Pivots[4].Get(); });
    runtime.Run([this, pivot] {
        camera->SetCameraTransform(*pivot, 4);
        // Straight to the camera's left from where it stands now.
        camera->Look(camera->Camera->transform().position() + Engine::Vector3(-3, 0, 0), 0.5F);
    });
    Seconds(2);
    runtime.Run([this, pivot] {
        const Engine::Transform& lens = camera->Camera->transform();
        EXPECT_LT((lens.position() - pivot->position()).magnitude(), 0.01F) << "the move's travel ended on the pivot";
        EXPECT_NEAR(lens.eulerAngles().y, 270, 0.01F) << "the look's turn, not the pivot's";
    });
}

// The stage camera of the built scene takes the screen's field of view, and the countdown starts with an empty
// label whose group fades in over 2 s.
TEST(HeroStageBuiltTest, TheCameraFitsTheScreenTheCountdownFadesInAndTheOpeningIsReported) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    for (const auto& [width, height, degrees] : {std::tuple{1024, 768, 29.33F}, std::tuple{1920, 1080, 22.0F}}) {
        Engine::Screen::SetResolution(width, height);
        auto clock = std::make_shared<Engine::ManualClock>();
        Engine::Runtime runtime{clock};
        const auto fading = [&runtime] {
            return runtime.Run(
                [] { return Engine::Object::FindObjectOfType<TutorialSelectTimer>(true)->_canvasGroup->alpha(); });
        };
        std::vector<std::string> keys;
        runtime.Run([&, degrees = degrees] {
            ResetUtility::Reset();
            // The stage machine with no transition running: the choice opens as its screen starts.
            Engine::GameObject& stages = Engine::GameObject::Create("Stages");
            stages.AddComponent<ApplicationStageController>();
            stages.AddComponent<ApplicationStageControllerSingleton>();
            BuildTutorialBattle("{}");
            Engine::GameObject::Find("HeroChoice")
                ->GetComponent<GameplayTutorialAnalytics>()
                ->OnAnalyticsSended.Subscribe([&keys](const std::string&, const std::string& key, const std::string&,
                                                      int) { keys.push_back(key); });
            const auto* camera = Engine::Object::FindObjectOfType<TutorialSelectorCamera>(true);
            ASSERT_NE(camera, nullptr);
            EXPECT_NEAR(camera->Camera->fieldOfView(), degrees, 0.01F) << width << "x" << height;
            const auto* timer = Engine::Object::FindObjectOfType<TutorialSelectTimer>(true);
            EXPECT_EQ(timer->_countdownTM->text(), "") << "until the countdown's first second";
        });
        runtime.RunFrames(10, 0.1);
        const float halfway = fading();
        EXPECT_GT(halfway, 0.1F);
        EXPECT_LT(halfway, 0.9F) << "2 s to fade in";
        runtime.RunFrames(11, 0.1);
        EXPECT_EQ(fading(), 1);
        EXPECT_EQ(keys, std::vector<std::string>{"0"}) << "the choice opened at once, and was reported";
    }
    Engine::Screen::SetResolution(1920, 1080);
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT::Tutorial
