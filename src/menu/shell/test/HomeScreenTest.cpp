/*
 * Drives the home screen of a loaded menu through events, button presses and stepped frames, and
 * checks its animations, tips, loop sounds, hub buttons, coin panel, fireworks and store glow.
 * Fixtures load the menu in their constructors, and the show animation then waits until a test
 * calls MenuLoaded. Components are looked up in the scene by type, so a test that loads the menu
 * again gets the new ones from the same helpers. Windows outside the shell are not opened: what
 * the home screen asks of them arrives as strings in one shared request list, which tests clear
 * between steps. Opened and covered states are mostly produced by raising the events directly.
 */
#include "menu/shell/home/HomeScreen.h"
#include "core/scene/ExtendedButton.h"
#include "data/profile/StoreBundleData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/home/CoinPanel.h"
#include "menu/shell/home/Fireworks.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/test/MenuFixture.h"

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "app/audio/UISound.h"
#include "data/localization/Localization.h"
#include "data/profile/ProfileData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/Inject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace VT::Shell {
namespace {

// The menu is loaded in this constructor, so a derived fixture may look up scene objects in its
// own member initializers. The lookups dereference what they find and need a loaded menu.
struct HomeScreenTest : Testing::MenuFixture {
    HomeScreenTest() { LoadMenu(); }

    static HomeScreenAnimationView& View() { return *Engine::Object::FindObjectOfType<HomeScreenAnimationView>(); }
    static HomeScreenAnimationPresenter& Presenter() {
        return *Engine::Object::FindObjectOfType<HomeScreenAnimationPresenter>();
    }
    static float X(const Engine::Ref<Engine::RectTransform>& rect) { return rect.Get()->anchoredPosition().x; }
};

TEST_F(HomeScreenTest, TheHomeScreenSlidesInOnceTheMenuHasLoadedEachChestLandingLater) {
    HomeScreenAnimationView& view = View();
    // The start pose is in place before a single frame has run, so the player does not see the end
    // positions first.
    EXPECT_EQ(view._mainMenuCanvasGroup.Get()->alpha(), 0.0F);
    EXPECT_EQ(view._chestTransforms[0].Get()->localPosition().x, HomeScreenAnimationView::ChestStartX);
    EXPECT_EQ(view._playUI.Get()->localPosition().x, HomeScreenAnimationView::PlayAreaStartX);
    EXPECT_EQ(view._playerHolder.Get()->localScale().x, 0.8F);
    EXPECT_EQ(view._playerRawImage.Get()->color().a, 0.0F);
    // Each later chest takes 0.04 s longer: index 0 gives 0.03 s, index 1 gives 0.07 s and index 5
    // gives 0.03 + 5 * 0.04 = 0.23 s.
    EXPECT_FLOAT_EQ(HomeScreenAnimationView::ChestDuration(0), 0.03F);
    EXPECT_FLOAT_EQ(HomeScreenAnimationView::ChestDuration(5), 0.23F);
    int completions = 0;
    HomeScreenAccess::Instance()->OnShowAnimationComplete() += [&] { ++completions; };

    // A second is far longer than the slowest chest's 0.23 s, so an animation that started without
    // the menu's signal would be complete by now.
    Seconds(1);
    EXPECT_FALSE(Presenter().IsAnimationComplete()) << "the menu has not loaded";
    MenuLoaded();
    // Three frames of 0.02 s make 0.06 s, which falls between the landing of the first chest and
    // that of the second.
    Frames(3);
    EXPECT_EQ(X(view._chestTransforms[0]), 0.0F) << "0.03 s";
    EXPECT_NE(X(view._chestTransforms[1]), 0.0F) << "0.07 s";
    EXPECT_FALSE(Presenter().IsAnimationComplete());
    Seconds(0.3);
    EXPECT_TRUE(Presenter().IsAnimationComplete());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(X(view._chestTransforms.back()), 0.0F);
    EXPECT_EQ(view._playerRawImage.Get()->color().a, 1.0F);
}

TEST_F(HomeScreenTest, AFullScreenWindowBlanksTheHomeScreenAndItsCloseReplaysTheWholeAnimation) {
    MenuLoaded();
    Seconds(0.5);
    ASSERT_TRUE(Presenter().IsAnimationComplete());
    // The listener is added after the first run has ended, so the count at the end belongs to the
    // replay alone.
    int completions = 0;
    Presenter().OnShowAnimationComplete() += [&] { ++completions; };
    // The event is shared by all full-screen windows, so raising it is enough and no window has to
    // exist.
    FullScreenWindowAnimator::OnFullScreenWindowOpened().Invoke();
    EXPECT_EQ(View()._windowCanvasGroup.Get()->alpha(), 0.0F);
    FullScreenWindowAnimator::OnFullScreenWindowClosed().Invoke();
    EXPECT_EQ(View()._windowCanvasGroup.Get()->alpha(), 1.0F);
    // No frame runs between the close and these checks: the flag is cleared and the chests are
    // back at their start within the event call itself.
    EXPECT_FALSE(Presenter().IsAnimationComplete()) << "during the replay";
    EXPECT_EQ(View()._chestTransforms[0].Get()->localPosition().x, HomeScreenAnimationView::ChestStartX);
    Seconds(0.5);
    EXPECT_TRUE(Presenter().IsAnimationComplete());
    EXPECT_EQ(completions, 1);
}

TEST_F(HomeScreenTest, ASecondAccessPointLogsAndLeavesTheFirstAsTheInstance) {
    HomeScreenAccess* first = HomeScreenAccess::Instance();
    ASSERT_NE(first, nullptr);
    auto* context = Engine::Object::FindObjectOfType<Engine::SceneContext>();
    EXPECT_EQ(context->Container()->Resolve<IHomeScreenAccess>(), first) << "what other units are given";
    auto* second = Engine::GameObject::Create("Access").AddComponent<HomeScreenAccess>();
    EXPECT_EQ(HomeScreenAccess::Instance(), first);
    // The destruction of the rejected component must not clear the instance, which belongs to the
    // first. It is immediate, so the next line already sees its effect.
    Engine::Object::DestroyImmediate(second);
    EXPECT_EQ(HomeScreenAccess::Instance(), first);
}

TEST_F(HomeScreenTest, ANewHighlightStopsTheRunningOneWhereItStandsAndTheFlashEndsAtFullSize) {
    auto& highlight = *Engine::Object::FindObjectOfType<HomeScreenHighlightView>();
    Engine::RectTransform& play = *highlight._playButtonRect.Get();
    Engine::RectTransform& mode = *highlight._modeButtonRect.Get();
    highlight.HighlightPlayButton();
    // Three frames stop the pulse partway, at a scale that is neither 1 nor the end of the flash.
    Frames(3);
    const float stopped = play.localScale().x;
    EXPECT_GT(stopped, 1.0F);
    highlight.HighlightModeButton();
    Seconds(1);
    EXPECT_EQ(play.localScale().x, stopped) << "left where it stood";
    EXPECT_NEAR(mode.localScale().x, 1.0F, 1e-4F) << "an even number of flashes ends at 1";
    // Starting the play highlight again first puts the button back to full size, with no frame in
    // between. Without that the new pulse would begin from the scale left by the interrupted one.
    highlight.HighlightPlayButton();
    EXPECT_EQ(play.localScale().x, 1.0F);
}

// The registry's amount of open windows, as the test sets it.
// A chest view on a slot, as the chests unit places it: it reaches the bounce through the home screen's container.
struct SlotBounceAsker : Engine::MonoBehaviour, Engine::IInjectable {
    VT_INJECTABLE(SlotBounceAsker);

public:
    // Filled by the container during Inject; until then Bounce is null.
    void Construct(ILootboxBounceAnimation& bounce) { Bounce = &bounce; }
    ILootboxBounceAnimation* Bounce = nullptr;
};

TEST_F(HomeScreenTest, AChestViewBouncesItsOwnSlotTwiceThroughTheHomeScreensBinding) {
    MenuLoaded();
    Seconds(0.5);
    ASSERT_TRUE(Presenter().IsAnimationComplete());
    Engine::RectTransform& first = *View()._chestTransforms[0].Get();
    Engine::RectTransform& second = *View()._chestTransforms[1].Get();
    // The asker sits on the slot's own object, and PlayAnimation takes no argument, so the slot to
    // bounce has to follow from who was injected.
    auto* asker = first.gameObject().AddComponent<SlotBounceAsker>();
    ASSERT_TRUE(Engine::Object::FindObjectOfType<Engine::SceneContext>()->Container()->Inject(*asker));
    ASSERT_NE(asker->Bounce, nullptr);

    asker->Bounce->PlayAnimation();
    // The scale over the bounce: down to 0.9, back to full size, a shallower dip to 0.95, back.
    float deepest = 1.0F;
    float secondDip = 1.0F;
    bool recovered = false;
    // The 25 frames cover 0.5 s, enough for both dips and the return to full size that is checked
    // after the loop.
    for (int frame = 0; frame < 25; ++frame) {
        Frames(1);
        const float scale = first.localScale().x;
        // Splits the samples into the two dips. Scales around 0.9 lower the first minimum; the
        // first sample above 0.999 after that ends the phase, and later ones, around 0.95, go to
        // the second minimum. The test on the first minimum keeps the frames before the dip, still
        // near 1, from ending the phase at once.
        if (!recovered) {
            deepest = std::min(deepest, scale);
            recovered = deepest < 0.95F && scale > 0.999F;
        } else {
            secondDip = std::min(secondDip, scale);
        }
        EXPECT_EQ(second.localScale().x, 1.0F) << "only the asker's slot";
    }
    EXPECT_NEAR(deepest, 0.9F, 1e-3F);
    EXPECT_NEAR(secondDip, 0.95F, 1e-3F);
    EXPECT_EQ(first.localScale().x, 1.0F);
}

// Lets a test announce any number of open windows without opening one. The presenter under test
// keeps a reference to it, so it has to be declared before the presenter and outlive it.
struct Amounts final : IRegisteringPanelControllerAccess {
    Engine::Event<void()> tryChange;
    Engine::Event<void(int)> amount;
    Engine::Event<void()>& OnCurrentWindowTryChange() override { return tryChange; }
    Engine::Event<void(int amount)>& OnWindowAmountChange() override { return amount; }
    Engine::GameObject* GetCurrentWindow() const override { return nullptr; }
    void CloseAllWindows() override {}
    void CloseAllWindowWithoutStore() override {}
};

TEST_F(HomeScreenTest, TheHomeScreenIsCoveredOnceAndUncoveredOnceForTheAmounts0210) {
    Amounts amounts;
    HomeScreenEventPresenter presenter(amounts);
    std::vector<std::string> events;
    presenter.OnWindowShown() += [&] { events.emplace_back("shown"); };
    presenter.OnWindowHidden() += [&] { events.emplace_back("hidden"); };
    // The presenter reports changes of the covered state, not of the amount. The first 0 finds the
    // screen already shown, 2 hides it, 1 leaves it hidden, and the last 0 shows it, which gives
    // one event each way.
    for (int amount : {0, 2, 1, 0}) {
        amounts.amount.Invoke(amount);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"hidden", "shown"}));
    // After disposal an amount of 3 no longer reaches the presenter, so it still answers that the
    // home screen is shown.
    presenter.Dispose();
    amounts.amount.Invoke(3);
    EXPECT_TRUE(presenter.WindowShown());
}

// Loop sounds as the interface sound table plays them.
struct HomeScreenSoundTest : HomeScreenTest {
    static constexpr const char* Path = "event:/SOUND/base/ui_home_loop";
    HomeScreenSoundTest() {
        // The audio system is global, so it is reset here and again in the destructor; the counts
        // of one test would otherwise run into the next.
        Engine::AudioSystem::Reset();
        // The event has a sustain point, so a playing loop ends through a triggered cue. The tests
        // therefore count Started records for beginnings and CueTriggered records for endings.
        Engine::AudioSystem::RegisterEvent({.path = Path, .length = 5.0F, .sustainPoint = 1.0F});
        Engine::GameObject& object = Engine::GameObject::Create("Sounds");
        auto* sounds = object.AddComponent<UISound>();
        // Ties the name the gate is given to the event path whose records are counted.
        sounds->_audioEvents.push_back({"home_loop", AudioEvent(Path)});
        // Keeps the sound table alive when a test loads the menu a second time.
        Engine::Object::DontDestroyOnLoad(&object);
        Frames(1);
    }
    ~HomeScreenSoundTest() override { Engine::AudioSystem::Reset(); }
    static int Count(Engine::AudioRecord::Kind kind) { return Engine::AudioSystem::Recorder().Count(kind, Path); }
    static HomeScreenSoundView& Sounds() { return *Engine::Object::FindObjectOfType<HomeScreenSoundView>(); }
    static HomeScreenSoundPresenter& Gate() { return *Engine::Object::FindObjectOfType<HomeScreenSoundPresenter>(); }
    // Announces an amount through the real registry's event, with no windows behind it. Anything
    // above 0 covers the home screen.
    static void Windows(int amount) {
        Engine::Object::FindObjectOfType<RegisteringPanelControllerAccess>()->OnWindowAmountChange().Invoke(amount);
    }
};

TEST_F(HomeScreenSoundTest, ALoopAddedWhileCoveredStartsWhenTheLastWindowCloses) {
    Windows(1);
    // The loop is remembered although nothing may sound yet; it begins when the amount falls to 0.
    Gate().AddLoopSound("home_loop");
    Frames(1);
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::Started), 0);
    Windows(0);
    Frames(1);
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::Started), 1);
    Windows(2);
    Frames(1);
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::CueTriggered), 1);
    // Removal also has to work on a loop that is silent because the screen is covered. If the name
    // stayed in the list, the next uncovering would start it again and the count would be 2.
    Gate().RemoveLoopSound("home_loop");
    Windows(0);
    Frames(1);
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::Started), 1) << "removed while covered";
}

TEST_F(HomeScreenSoundTest, OnceAMatchIsBeingPlacedEveryLoopEndsAndNoneIsAddedAgain) {
    Engine::GameObject& application = Engine::GameObject::Create("Application");
    auto* matchmaking = application.AddComponent<Matchmaking>();
    application.AddComponent<ApplicationSingleton>();
    Engine::Object::DontDestroyOnLoad(&application);
    // A fresh menu, so that its sound gate finds the application's search.
    LoadMenu();
    Gate().AddLoopSound("home_loop");
    Frames(1);
    ASSERT_EQ(Count(Engine::AudioRecord::Kind::Started), 1);
    // Searching alone leaves the loops running; the block comes with Placing.
    matchmaking->State(MatchmakingState::Searching);
    EXPECT_FALSE(Gate().Blocked());
    matchmaking->State(MatchmakingState::Placing);
    Frames(1);
    EXPECT_TRUE(Gate().Blocked());
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::CueTriggered), 1);
    EXPECT_TRUE(Sounds()._loopSounds.empty());
    // The block outlasts the state that caused it. One loop is added while the match is being
    // placed and one after the search has gone back to None, and both are refused. The record
    // count is cumulative, so 1 is the start from before the block.
    Gate().AddLoopSound("home_loop");
    matchmaking->State(MatchmakingState::None);
    Gate().AddLoopSound("home_loop");
    Frames(1);
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::Started), 1);
    EXPECT_TRUE(Sounds()._loopSounds.empty());
}

// The gate hears the search through the play area's matchmaking system, whatever search is behind it.
TEST_F(HomeScreenSoundTest, TheGateFollowsThePlayAreasMatchmakingSystem) {
    auto* system = Engine::Object::FindObjectOfType<MainMenu::MatchmakingSystem>();
    ASSERT_NE(system, nullptr);
    // The arguments are the old state and the new one. This test creates no application object, so
    // the block can come only from the play area's system.
    system->OnStateChanged().Invoke(MatchmakingState::Searching, MatchmakingState::Placing);
    EXPECT_TRUE(Gate().Blocked());
}

// The hub of the home screen, its buttons tapped as the player does, for a player whose profile the test gives.
struct HomeScreenHubTest : HomeScreenTest {
    // Signs in a player at the given tutorial stage. The stage decides how the collection opens:
    // the tests use 3 for the ordinary way and 1 for the hard tutorial.
    static void SignIn(std::int32_t tutorialStage) {
        Profile* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        DataContainers::ProfileData record;
        record.UserId = "player-7";
        record.Tutorial_Big_State = tutorialStage;
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        profile->CurrentProfile(model);
    }
    // A failed ASSERT here leaves only this helper, so the test goes on after a missing button and
    // its own comparison of the requests fails as well.
    static void Tap(const std::string& name) {
        Engine::GameObject* button = Engine::GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<Engine::Button>()->Press();
    }
    static std::vector<std::string>& Requests() { return UnbuiltMenuWindows::Instance()->Requests; }
};

// A hub button's icon shrinks and dims from the shared press feel while pressed and comes back once released.
TEST_F(HomeScreenHubTest, AHubButtonsIconShrinksAndDimsWhilePressed) {
    Engine::GameObject* object = Engine::GameObject::Find("StoreButton");
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<ExtendedButton>();
    ASSERT_NE(button, nullptr);
    Engine::Image* icon = object->GetComponent<Engine::Image>();
    // The press feel listens to the button's events, so raising them tests it apart from the icon
    // change that OnPointerDown brings.
    button->OnPointerDownEvent.Invoke();
    Seconds(0.2);
    EXPECT_NEAR(icon->transform().localScale().x, 0.94F, 1e-3F);
    // The colour is compared in bytes, which keeps tiny rounding differences of the tween from
    // failing the test.
    EXPECT_EQ(Engine::Color32(icon->color()), (Engine::Color32{200, 200, 200, 255}));
    button->OnPointerUpEvent.Invoke();
    Seconds(0.2);
    EXPECT_NEAR(icon->transform().localScale().x, 1.0F, 1e-3F);
    EXPECT_EQ(Engine::Color32(icon->color()), (Engine::Color32{255, 255, 255, 255}));
}

// A hub button shows its icon, the pressed one under the finger and the greyed one while it cannot be pressed (as
// the push socket's buttons are while their gate holds them shut).
TEST_F(HomeScreenHubTest, AHubButtonsIconFollowsItsState) {
    for (const std::string name : {"StoreButton", "GuildsButton"}) {
        SCOPED_TRACE(name);
        Engine::GameObject* object = Engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr);
        auto* button = object->GetComponent<ExtendedButton>();
        // Reads the sprite anew at each call, and gives "none" for an image without one so that a
        // missing icon fails the comparison instead of crashing.
        const auto shown = [object] {
            const auto& sprite = object->GetComponent<Engine::Image>()->sprite();
            return sprite ? sprite->name() : std::string("none");
        };
        EXPECT_EQ(shown(), "home_" + name);
        // The icon has to change within the call, as no frame is run between a state change and
        // its check.
        Engine::PointerEventData press;
        button->OnPointerDown(press);
        EXPECT_EQ(shown(), "home_" + name + "_pressed");
        button->OnPointerUp(press);
        EXPECT_EQ(shown(), "home_" + name);
        button->setInteractable(false);
        EXPECT_EQ(shown(), "home_" + name + "_disabled");
        button->setInteractable(true);
        EXPECT_EQ(shown(), "home_" + name);
    }
}

TEST_F(HomeScreenHubTest, EachButtonOpensItsUnitsWindowAndTheProfileButtonThePlayersOwnProfile) {
    // The leagues unit's window, which takes the slot while it lives.
    struct LeaderBoards final : ILeaderBoardsWindow {
        void Open() override { Requests().push_back("Leaders.Open"); }
    } leaderBoards;
    // The slot holds a pointer to a local object, so it must be emptied before this test returns;
    // the last step does that and uses the empty slot for its own check.
    ILeaderBoardsWindow::Current(&leaderBoards);
    SignIn(3);
    const std::pair<const char*, const char*> table[] = {
        {"StoreButton", "Store.Open"},
        {"CollectionButton", "Collections.ShowWindow"},
        {"CustomizationButton", "Customization.Open"},
        {"RankButton", "Leaders.Open"},
        {"DailyQuestsButton", "DailyQuests.Open"},
        {"GuildsButton", "Guild.ShowWindow"},
        {"SquadButton", "Squads.Open sound"},
        {"FriendsButton", "Friends.Show"},
        {"NewsButton", "Community.Open"},
        {"SettingsButton", "Settings.Open"},
        {"ProfileButton", "Profile.Open player-7"},
    };
    // Clearing before each tap means the list must hold exactly one request, so a button that
    // opens two windows fails too.
    for (const auto& [button, request] : table) {
        Requests().clear();
        Tap(button);
        EXPECT_EQ(Requests(), std::vector<std::string>{request}) << button;
    }
    // The game-mode button goes to the pop-up double, which counts its openings and writes no
    // request.
    Requests().clear();
    Tap("GameModeButton");
    EXPECT_EQ(popup.Openings, 1) << "the game-mode pop-up opens";
    EXPECT_TRUE(Requests().empty());
    ILeaderBoardsWindow::Current(nullptr);
    Tap("RankButton");
    EXPECT_TRUE(Requests().empty()) << "without a leaderboards window the button does nothing";
}

TEST_F(HomeScreenHubTest, DuringTheHardTutorialTheCollectionOpensImmediately) {
    // The same button as in the table above, but at stage 1 the request asks for the window
    // without its opening animation being waited for.
    SignIn(1);
    Tap("CollectionButton");
    EXPECT_EQ(Requests(), std::vector<std::string>{"Collections.ShowWindowImmediately"});
}

TEST_F(HomeScreenHubTest, TheQuestButtonsPlaceIsWhatOtherUnitsAreGiven) {
    Engine::GameObject* quests = Engine::GameObject::Find("DailyQuestsButton");
    ASSERT_NE(quests, nullptr);
    const Engine::Vector3 place = HomeScreenAccess::Instance()->GetQuestButtonPosition();
    EXPECT_EQ(place.x, quests->transform().position().x);
    EXPECT_EQ(place.y, quests->transform().position().y);
}

// A window that hides itself, and the window it was told to take along.
struct HubWindow : Engine::MonoBehaviour, IRegisteringWindow {
    // Must be set before the window can be hidden, because HideWindow writes through it without a
    // check. The list belongs to the test.
    std::vector<std::string>* Hidden = nullptr;
    Engine::GameObject* AlsoCloses = nullptr;
    bool CanBeHided() const override { return true; }
    // Only a direct call writes a name into the list. The window taken along is merely
    // deactivated, so its name would show up only if someone hid it as well.
    void HideWindow() override {
        Hidden->push_back(gameObject().name());
        if (AlsoCloses) {
            AlsoCloses->SetActive(false);
        }
        gameObject().SetActive(false);
    }
};

TEST_F(HomeScreenHubTest, ClosingTheOpenedWindowsHidesAllButTheStoreLastOpenedFirst) {
    std::vector<std::string> hidden;
    // Windows are built inactive so that creating them does not count as opening them. Their
    // opening order is set later, by the order in which they are activated.
    const auto window = [&](const std::string& name) -> HubWindow& {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.SetActive(false);
        auto* each = object.AddComponent<HubWindow>();
        each->Hidden = &hidden;
        object.AddComponent<RegisteringWindow>();
        return *each;
    };
    HubWindow& store = window("Store");
    HubWindow& first = window("First");
    HubWindow& second = window("Second");
    HubWindow& third = window("Third");
    // Hiding the third takes the second along: it is not hidden a second time.
    third.AlsoCloses = &second.gameObject();
    *RegisteringPanelControllerAccess::IsStoreWindow = [&store](IRegisteringWindow* each) { return each == &store; };
    for (HubWindow* each : {&first, &store, &second, &third}) {
        each->gameObject().SetActive(true);
    }
    // The windows were opened as First, Store, Second, Third and are closed from the back: Third
    // goes and takes Second along, the store is passed over, and First follows. The store test
    // refers to a local window, so it is removed right after this call.
    Engine::Object::FindObjectOfType<HomeScreenView>()->CloseOpenedWindows();
    *RegisteringPanelControllerAccess::IsStoreWindow = nullptr;
    EXPECT_EQ(hidden, (std::vector<std::string>{"Third", "First"}));
    EXPECT_TRUE(store.gameObject().activeSelf());
}

// The tips as the quest and friend tips ask for them, through the scene's container.
struct HomeScreenTipTest : HomeScreenTest {
    // Resolved once, when the fixture is built; it is valid only for the menu loaded by the base
    // constructor.
    IHomeScreenTipPresenter& tips =
        *Engine::Object::FindObjectOfType<Engine::SceneContext>()->Container()->Resolve<IHomeScreenTipPresenter>();
    HomeScreenHighlightView& highlight = *Engine::Object::FindObjectOfType<HomeScreenHighlightView>();
    // Which button pulses, a few frames into its pulse.
    std::string Pulsing() {
        // Asking moves time on by three frames, so this is not a pure read. A button counts as
        // pulsing while its scale is above 1, which is also true of one whose pulse was cut short.
        Frames(3);
        const bool play = highlight._playButtonRect.Get()->localScale().x > 1.0F;
        const bool mode = highlight._modeButtonRect.Get()->localScale().x > 1.0F;
        return play && mode ? "both" : play ? "play" : mode ? "mode" : "none";
    }
    // Brings the show animation to its end, so that tips asked for afterwards run at once instead
    // of waiting.
    void Complete() {
        MenuLoaded();
        Seconds(0.5);
        ASSERT_TRUE(Presenter().IsAnimationComplete());
    }
};

TEST_F(HomeScreenTipTest, ATipAskedBeforeTheMenuLoadsWaitsForTheShowAnimationAndRunsOnceForTwoAsks) {
    // Both asks come before the animation has run, so they must be held back and merged into a
    // single pulse.
    tips.ShowPlayTip();
    tips.ShowPlayTip();
    EXPECT_EQ(Pulsing(), "none");
    int completions = 0;
    Presenter().OnShowAnimationComplete() += [&] { ++completions; };
    MenuLoaded();
    // 0.3 s is past the last chest's 0.23 s but early enough to catch the pulse that starts on
    // completion.
    Seconds(0.3);
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(Pulsing(), "play") << "the duel is selected: the play button";
    Seconds(1);
    // The replay completes the show animation a second time. A tip that still listened for
    // completion would pulse again then.
    FullScreenWindowAnimator::OnFullScreenWindowOpened().Invoke();
    FullScreenWindowAnimator::OnFullScreenWindowClosed().Invoke();
    Seconds(0.5);
    EXPECT_EQ(Pulsing(), "none") << "the tip ran once; the replay does not run it again";
}

TEST_F(HomeScreenTipTest, ThePlayTipsPointAtTheModeButtonUnlessTheirModeIsSelected) {
    Complete();
    struct Case {
        std::int32_t mode;
        bool team;
        const char* pulsing;
    };
    for (const Case& each :
         {Case{MainMenu::GameModes::TeamBattle, false, "mode"}, Case{MainMenu::GameModes::Duel, false, "play"},
          Case{MainMenu::GameModes::TeamBattle, true, "play"}, Case{MainMenu::GameModes::Duel, true, "mode"}}) {
        // Sets the mode without raising the change event, so the tip has to ask for the current
        // mode when it is shown. With the team battle selected, the play tip points at the mode
        // button and the team tip at the play button.
        popup.Mode = each.mode;
        each.team ? tips.ShowTeamPlayTip() : tips.ShowPlayTip();
        EXPECT_EQ(Pulsing(), each.pulsing) << each.mode << (each.team ? " team tip" : " play tip");
        // Lets the pulse run out. The next highlight would otherwise freeze this button above 1,
        // and Pulsing would answer "both".
        Seconds(1);
    }
}

TEST_F(HomeScreenTipTest, TheTomeTipWithoutAChestToPointAtShowsItsToast) {
    // The toast is made from these templates, so they are registered before the tip is asked for.
    RegisterWarningTemplates();
    Complete();
    tips.ShowTomeTip();
    const std::string text = Localization::GetText("ID_DAILY_QUEST_POPUP_PLAY_3X3");
    // A text cannot be shown again while it is on screen, so a refusal for this very text shows
    // that the toast is up.
    EXPECT_FALSE(WarningWindow::Instance()->CanShowWarning(text)) << "the toast is showing";
}

// The coin panel of a player signed in before the menu loads.
struct CoinPanelTest : Testing::MenuFixture {
    std::shared_ptr<ProfileModel> model = std::make_shared<ProfileModel>();

    CoinPanelTest() {
        Engine::GameObject& holder = Engine::GameObject::Create("Profile");
        // The menu is loaded after this, and the profile has to survive that load and the further
        // ones some tests make.
        Engine::Object::DontDestroyOnLoad(&holder);
        // The counts are in the model before the panel exists, so the panel has to read them at
        // its start and cannot rely on a change event.
        Set(1500, 30);
        holder.AddComponent<Profile>()->CurrentProfile(model);
        LoadMenu();
    }
    void Set(std::int32_t gold, std::int32_t gems) {
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = 3;
        record.Monet = gold;
        record.Gems = gems;
        // Updates the one model in place, which lets a panel already listening to it hear the
        // change.
        model->UpdateFrom(record);
    }
    static CoinPanelView& View() { return *Engine::Object::FindObjectOfType<CoinPanelView>(); }
    static std::string Gold() { return View()._goldText.Get()->text(); }
    static std::string Gems() { return View()._gemText.Get()->text(); }
    static void Plus(const std::string& count) {
        for (Engine::Button* button : View().gameObject().GetComponentsInChildren<Engine::Button>()) {
            // Both plus buttons have the same name, so the parent's name, Gold or Gems, tells them
            // apart. A name that matches nothing presses nothing.
            if (button->gameObject().name() == "Plus" && button->transform().parent()->gameObject().name() == count) {
                button->Press();
            }
        }
    }
};

TEST_F(CoinPanelTest, TheCountsShowFromTheFirstFrameAndFollowEveryChange) {
    Frames(1);
    EXPECT_EQ(Gold(), "1500");
    EXPECT_EQ(Gems(), "30");
    Set(1499, 1234567);
    EXPECT_EQ(Gold(), "1499");
    EXPECT_EQ(Gems(), "1234567") << "no grouping, no abbreviation";
    // Holds on to the text itself, so that it can still be read once the view has lost its
    // reference.
    Engine::Ref<Engine::Text> gems = View()._gemText;
    View()._gemText = nullptr;
    Set(1499, 5);
    EXPECT_EQ(gems.Get()->text(), "1234567") << "a missing text leaves the change without effect";
}

TEST_F(CoinPanelTest, EachMenuLoadLeavesTheProfilesCountsWithTheHandlersOfOnePanel) {
    Frames(1);
    // The model outlives each menu, so a panel that stayed subscribed after its scene was gone
    // would add a handler per load, three more by the end. The counts after the first load are the
    // measure.
    const std::size_t gold = model->Monet().OnChanged().Count();
    const std::size_t gems = model->Gems().OnChanged().Count();
    for (int load = 0; load < 3; ++load) {
        LoadMenu();
    }
    EXPECT_EQ(model->Monet().OnChanged().Count(), gold);
    EXPECT_EQ(model->Gems().OnChanged().Count(), gems);
    // Equal counts alone would also fit a panel that stopped listening, so a change is sent to
    // show that the newest panel follows it.
    Set(7, 8);
    EXPECT_EQ(Gold(), "7");
    EXPECT_EQ(Gems(), "8");
}

TEST_F(CoinPanelTest, APlusButtonClosesTheOtherWindowsAndTakesThePlayerToItsStoreSection) {
    Frames(1);
    std::vector<std::string> hidden;
    std::vector<Engine::GameObject*> windows;
    for (const char* name : {"First", "Second"}) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.SetActive(false);
        object.AddComponent<HubWindow>()->Hidden = &hidden;
        object.AddComponent<RegisteringWindow>();
        windows.push_back(&object);
    }
    // Opened in the order First, Second, which is why the closing below is expected in reverse.
    for (Engine::GameObject* window : windows) {
        window->SetActive(true);
    }
    std::vector<std::string>& requests = UnbuiltMenuWindows::Instance()->Requests;
    Plus("Gems");
    EXPECT_EQ(hidden, (std::vector<std::string>{"Second", "First"}));
    // The order of the two requests matters: the store is opened first, and then told which
    // section to show.
    EXPECT_EQ(requests, (std::vector<std::string>{"Store.FullyOpen", "Store.ShowGems"}));
    requests.clear();
    Plus("Gold");
    EXPECT_EQ(requests, (std::vector<std::string>{"Store.FullyOpen", "Store.ShowGold"}));
}

TEST_F(HomeScreenTest, FireworksCelebrateOnlyBoughtGemsCustomizationItemsAndSpecialOffers) {
    FireworksPresenter* fireworks = FireworksPresenter::Instance();
    ASSERT_NE(fireworks, nullptr);
    Engine::ParticleSystem& effect = *Engine::Object::FindObjectOfType<FireworksView>()->_fireworkSystem.Get();
    Frames(1);
    struct Case {
        DataContainers::StoreBundleType type;
        bool success;
        bool plays;
    };
    // Both the kind of bundle and the success of the purchase count: a gem bundle plays the effect
    // when bought and not when the purchase fails.
    for (const Case& each : {Case{DataContainers::StoreBundleType::SpecialOffer, true, true},
                             Case{DataContainers::StoreBundleType::Customization, true, true},
                             Case{DataContainers::StoreBundleType::Gem, true, true},
                             Case{DataContainers::StoreBundleType::Gem, false, false},
                             Case{DataContainers::StoreBundleType::Gold, true, false},
                             Case{DataContainers::StoreBundleType::Chest, true, false},
                             Case{DataContainers::StoreBundleType::StandardOffer1, true, false}}) {
        // Stops the effect left over from the case before. Without this the failed gem purchase
        // would find it still playing from the successful one.
        effect.Stop();
        DataContainers::StoreBundleData bundle;
        bundle.SetType(each.type);
        UnbuiltMenuWindows::Instance()->PurchaseReporter.Completed.Invoke(each.success, bundle);
        EXPECT_EQ(effect.isPlaying(), each.plays) << static_cast<int>(each.type) << " " << each.success;
    }

    auto* second = Engine::GameObject::Create("Second").AddComponent<FireworksPresenter>();
    EXPECT_EQ(FireworksPresenter::Instance(), fireworks) << "the first to wake";
    Engine::Object::DestroyImmediate(second);
    EXPECT_EQ(FireworksPresenter::Instance(), fireworks);
}

TEST_F(HomeScreenTest, TheStoreGlowWaitsForItsFirstPlayAndAStopReturnsItToItsStart) {
    auto& glow = *Engine::Object::FindObjectOfType<StoreIconGlow>();
    Engine::Graphic& image = *glow._glowImage.Get();
    const float start = image.color().a;
    // Gives the icon a known scale, against which the growth and the return to the start are
    // measured below.
    image.transform().setLocalScale({1.0F, 1.0F, 1.0F});
    Seconds(0.5);
    EXPECT_EQ(image.color().a, start) << "paused until played";
    // Made transparent before the first play; the stop has to bring back this alpha of 0 together
    // with the scale of 1.
    image.setColor({1.0F, 1.0F, 1.0F, 0.0F});
    glow.SetPlay(true);
    // The ease runs over the whole loop: 0.4 s in is 0.32 s of its steps, in the scale step.
    Seconds(0.4);
    EXPECT_GT(image.transform().localScale().x, 1.0F) << "the scale step";
    glow.SetPlay(false);
    // Two seconds is longer than two loops, so a glow that was still running would have moved on
    // by now.
    Seconds(2);
    EXPECT_EQ(image.color().a, 0.0F);
    EXPECT_EQ(image.transform().localScale().x, 1.0F);
    // Playing after a stop begins a new loop. One resumed from 0.4 s would stand at 1.5 s at the
    // next check, in the middle of a loop.
    glow.SetPlay(true);
    Seconds(1.1);
    EXPECT_EQ(image.transform().localScale().x, 1.0F) << "a whole loop of 1.0 s ends where it began";
}

TEST_F(HomeScreenHubTest, TheSubmenuGoesToTheFriendsWindowOrClosesEveryWindowTheStoresToo) {
    // The argument widens the search to inactive objects, as the submenu need not be showing.
    auto* submenu = Engine::Object::FindObjectOfType<FullScreenSubmenuView>(true);
    ASSERT_NE(submenu, nullptr);
    submenu->FriendsButtonPress();
    EXPECT_EQ(Requests(), std::vector<std::string>{"Friends.OpenFriendsWindow"});
    std::vector<std::string> hidden;
    for (const char* name : {"Store", "Other"}) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.SetActive(false);
        object.AddComponent<HubWindow>()->Hidden = &hidden;
        object.AddComponent<RegisteringWindow>();
        // Activated last, once both components are in place, so Store counts as opened before
        // Other.
        object.SetActive(true);
    }
    *RegisteringPanelControllerAccess::IsStoreWindow = [](IRegisteringWindow*) { return true; };
    // The predicate calls both windows the store, and both are still hidden, last opened first.
    // The home button thus makes no exception for the store, unlike CloseOpenedWindows on the home
    // screen.
    submenu->HomeButtonPress();
    *RegisteringPanelControllerAccess::IsStoreWindow = nullptr;
    EXPECT_EQ(hidden, (std::vector<std::string>{"Other", "Store"}));
}

} // namespace
} // namespace VT::Shell
