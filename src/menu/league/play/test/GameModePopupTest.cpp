/*
 * Runs the real pop-up model, presenter and window mover against a fake profile and a fake view.
 * The view logs the calls it gets as short strings and exposes its events, so a test plays the
 * user by raising Clicked and then Closed, and reads the outcome from the log, the model's mode
 * and the announced modes. Build wires both components and runs one frame, in which the starting
 * mode is announced, so profile values that decide the start must be set before it. Mode 1 is the
 * team battle, 7 the duel and 3 the training.
 */
#include "menu/league/play/GameModePopup.h"

#include "core/observables/ReadOnlyObservable.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// The profile facts the pop-up reads: the user id and the team-battle flags.
class FakeAdapter final : public PlayerClientDataAdapter {
public:
    // The starting mode depends on this id: with the team battle unlocked, "player-1" still starts
    // in 7 while "a" starts in 1.
    std::string Id = "player-1";
    ObservedProperty<bool> Unlocked{false};
    bool Animated = false;
    const std::string& UserId() override { return Id; }
    ReadOnlyObservable<bool>& TeamBattleUnlocked() override { return Unlocked; }
    bool TeamBattleButtonAnimated() override { return Animated; }
};

class FakeView final : public IGameModePopupView {
public:
    std::vector<std::string> Calls;
    Engine::Event<void(const std::string&)> Clicked;
    // Raised by the tests by hand; the fake's ShowWindow and HideWindow only log, so a hidden
    // window counts as closed only once Closed is invoked.
    Engine::Event<void()> Animated, Close, Closed;

    Engine::Event<void(const std::string&)>& OnModeButtonClicked() override { return Clicked; }
    Engine::Event<void()>& OnModeButtonAnimated() override { return Animated; }
    Engine::Event<void()>& OnCloseButtonClicked() override { return Close; }
    Engine::Event<void()>& OnClosed() override { return Closed; }
    void ShowWindow() override { Calls.push_back("show"); }
    void HideWindow() override { Calls.push_back("hide"); }
    void PlayModeChange(std::int32_t next, std::int32_t previous) override {
        // The new mode comes first, so "mode 1 from 7" is a switch from the duel to the team
        // battle.
        Calls.push_back("mode " + std::to_string(next) + " from " + std::to_string(previous));
    }
    void ShowNotUnlockedMessage(std::int32_t rating) override { Calls.push_back("locked " + std::to_string(rating)); }
    void SetActiveTeamBattleContent(bool unlocked) override { Calls.push_back(unlocked ? "team on" : "team off"); }
    void PlayTeamBattleUnlockedAnimation() override { Calls.push_back("unlock animation"); }
    void AddNotification() override { Calls.push_back("badge"); }
    void RemoveNotification() override { Calls.push_back("no badge"); }
};

struct GameModePopupTest : ::testing::Test {
    // The fakes outlive the runtime, whose objects unsubscribe from them as they go.
    FakeAdapter adapter;
    FakeView view;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::LogCapture log;
    // Members are initialised in declaration order, so the object is created while the runtime
    // already exists.
    Engine::GameObject& screen = Engine::GameObject::Create("PlayArea");
    GameModePopupModel* model = nullptr;
    GameModePopupPresenter* presenter = nullptr;
    std::vector<std::int32_t> announced;
    int forcedExits = 0;

    // The two components in the order given: the presenter's start must not depend on it.
    void Build(bool presenterFirst) {
        if (presenterFirst) {
            presenter = screen.AddComponent<GameModePopupPresenter>();
            model = screen.AddComponent<GameModePopupModel>();
        } else {
            model = screen.AddComponent<GameModePopupModel>();
            presenter = screen.AddComponent<GameModePopupPresenter>();
        }
        model->Construct(adapter);
        presenter->Construct(*model, view, *RegistryDataAdapter::Instance());
        // Subscribed before the first frame, or the announcement made at the start would be
        // missed.
        presenter->OnGameModeChanged() += [this](std::int32_t mode) { announced.push_back(mode); };
        presenter->OnForceExitFromSquad() += [this] {
            ++forcedExits;
            // Checked inside the handler because the order can't be seen afterwards: while the
            // squad exit is raised, the model must still report the team battle.
            EXPECT_EQ(model->GetCurrentGameMode(), 1) << "raised before the mode changes";
        };
        runtime.RunFrames(1, 0.02);
    }
};

TEST_F(GameModePopupTest, TheStartAnnouncesTheStartingModeWhicheverComponentStartsFirst) {
    for (bool presenterFirst : {true, false}) {
        // Id, unlocked flag and expected mode: being unlocked is not enough for "player-1", and
        // "a" falls back to 7 while the team battle is locked.
        for (auto [id, unlocked, mode] :
             {std::tuple{"player-1", true, 7}, std::tuple{"a", true, 1}, std::tuple{"a", false, 7}}) {
            announced.clear();
            view.Calls.clear();
            adapter.Id = id;
            adapter.Unlocked.Value(unlocked);
            Build(presenterFirst);
            EXPECT_EQ(announced, std::vector<std::int32_t>{mode}) << id << " presenter first " << presenterFirst;
            EXPECT_EQ(model->GetCurrentGameMode(), mode);
            // The next pass adds a new pair to the same object and view, so the old pair has to be
            // gone first or it would react as well.
            Engine::Object::Destroy(presenter);
            Engine::Object::Destroy(model);
            runtime.RunFrames(1, 0.02);
        }
    }
    // The locked team start shows the message and stays in the duel.
    EXPECT_NE(std::find(view.Calls.begin(), view.Calls.end(), "locked 0"), view.Calls.end());
}

TEST_F(GameModePopupTest, AChoiceTakesEffectWhenTheWindowHasClosedAndLeavingTeamForcesTheSquadExitFirst) {
    adapter.Unlocked.Value(true);
    Build(false);
    // Drops the 7 announced at the start, leaving just what the choices below cause.
    announced.clear();
    view.Clicked.Invoke("Team");
    EXPECT_TRUE(announced.empty()) << "nothing before the window closed";
    view.Animated.Invoke();
    view.Closed.Invoke();
    EXPECT_EQ(announced, std::vector<std::int32_t>{1});
    EXPECT_EQ(view.Calls.back(), "mode 1 from 7");

    // Choosing the current mode again neither raises the squad exit nor announces anything, even
    // after the window closes.
    view.Clicked.Invoke("Team");
    view.Closed.Invoke();
    EXPECT_EQ(forcedExits, 0);
    EXPECT_EQ(announced.size(), 1U) << "already selected";

    view.Clicked.Invoke("Training");
    // The exit is raised by the click itself, before Closed, whereas the mode becomes 3 only on
    // Closed.
    EXPECT_EQ(forcedExits, 1);
    view.Closed.Invoke();
    EXPECT_EQ(announced.back(), 3);

    // An unknown name is logged rather than thrown, and the mode stays at 3.
    EXPECT_NO_THROW(view.Clicked.Invoke("Arena"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Selected game mode is not exist!"));
    EXPECT_EQ(model->GetCurrentGameMode(), 3);
}

TEST_F(GameModePopupTest, TheLockedTeamShowsTheRequiredRatingAndTheFirstOpeningAfterTheUnlockCelebratesIt) {
    Build(false);
    view.Calls.clear();
    view.Clicked.Invoke("Team");
    // Comparing the whole log also proves that the window was not hidden and no mode change was
    // played.
    EXPECT_EQ(view.Calls, std::vector<std::string>{"locked 0"});
    EXPECT_EQ(model->GetCurrentGameMode(), 7);

    adapter.Unlocked.Value(true);
    // Cleared after the unlock, so calls made in reaction to the flag don't count towards the
    // opening.
    view.Calls.clear();
    presenter->OpenWindow();
    // The order matters: the team content is switched off before the animation plays, and the
    // badge goes last.
    EXPECT_EQ(view.Calls, (std::vector<std::string>{"show", "team off", "unlock animation", "no badge"}));
    // Once the profile says the animation was seen, opening the window does nothing but show it.
    adapter.Animated = true;
    view.Calls.clear();
    presenter->OpenWindow();
    EXPECT_EQ(view.Calls, std::vector<std::string>{"show"});

    // Joining a squad outside the team battle switches at once.
    announced.clear();
    // Unlike a click, this needs no Closed event; the second call finds the mode already at 1 and
    // announces nothing.
    presenter->ChangeGameModeToTeam();
    EXPECT_EQ(announced, std::vector<std::int32_t>{1});
    presenter->ChangeGameModeToTeam();
    EXPECT_EQ(announced.size(), 1U);
}

TEST_F(GameModePopupTest, TheMoverTakesTheTargetsPlaceOnlyForAPlayerStartingInTheTeamBattle) {
    // The team battle stays locked in both passes, so the id alone decides whether the window
    // moves.
    for (auto [id, moved] : {std::pair{"player-1", false}, std::pair{"a", true}}) {
        adapter.Id = id;
        Engine::GameObject& place = Engine::CreateUIObject("Place");
        auto& target = static_cast<Engine::RectTransform&>(place.transform());
        // The minimum anchors differ from the 0.5 an unmoved window reads, so a move shows in
        // them.
        target.setAnchorMin({0.2F, 0.3F});
        target.setAnchorMax({0.4F, 0.5F});
        // As the pop-up: set up while hidden, then shown.
        Engine::GameObject& window = Engine::CreateUIObject("Window");
        window.SetActive(false);
        auto* mover = window.AddComponent<GameModePopupWindowModeMover>();
        // The target and the adapter must be in place before the window is activated, since the
        // mover does its work from then on.
        mover->target = &target;
        mover->Construct(adapter);
        window.SetActive(true);
        runtime.RunFrames(1, 0.02);
        const auto& own = static_cast<Engine::RectTransform&>(window.transform());
        EXPECT_EQ(own.anchorMin().x, moved ? 0.2F : 0.5F) << id;
        EXPECT_EQ(own.anchorMax().y, moved ? 0.5F : 0.5F) << id;
        EXPECT_EQ(own.anchorMin().y, moved ? 0.3F : 0.5F) << id;
    }
}

} // namespace
} // namespace VT::MainMenu
