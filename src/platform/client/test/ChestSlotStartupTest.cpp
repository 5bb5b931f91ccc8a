/*
 * Plays the started client through its chest slots, level-up window and amulet panel, and checks
 * both what the screens show and what the test backend has stored. Each test puts a profile
 * document into the backend, calls Launch, taps or presses its way through the UI, and polls until
 * a screen or the stored profile has changed. Assets and texts that a test adds are written before
 * Launch. Two clocks are in play: the game's moves with the frames played, the backend's with the
 * wall clock, so a test that waits for a countdown to end plays its frames through the paced
 * helpers.
 */
#include "app/DialogWindowSystem.h"
#include "app/audio/UISound.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/chests/AmuletPanel.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/ChestStateInfo.h"
#include "menu/chests/KeyFlyAnimation.h"
#include "menu/chests/LevelUpWindow.h"
#include "menu/chests/RewardItems.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "platform/client/test/ChestOpeningFixture.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT::ChestSlotTesting {
namespace {

// The profile documents below spell this id out again as their UserId, so a change here has to be
// made in each of them too.
constexpr const char* Player = "player-1";
// Fifty frames make one game second. The pointer drivers get the same step, so a tap runs at the
// frame rate of the rest of the test.
constexpr double FrameTime = 0.02;

// The client as its executable starts it, against the test backend's profile routes, with the home screen's
// chest slots.
struct ChestSlotStartupTest : Testing::ChestOpeningFixture {
    ChestSlotStartupTest() : ChestOpeningFixture(Player, FrameTime) {}

    void SetUp() override {
        // Launch is not called here, so a test can still add its own assets, texts and profile
        // after this set-up and before the client starts.
        ChestOpeningFixture::SetUp();
        WriteAsset("DataContainers/Server/Currencies/gold", "CurrencyServerData", R"("Id": "gold", "PriceType": 1)");
        WriteAsset("DataContainers/Server/Cards/201", "CardServerData", R"("Id": "201", "Rarity": 0)");
        WriteAsset("DataContainers/Server/Cards/202", "CardServerData", R"("Id": "202", "Rarity": 1)");
        // A chest kind that unlocks in three seconds.
        WriteAsset(
            "DataContainers/Server/Chests/400003", "ChestServerData",
            R"("Id": "400003", "GUID": "tome_wooden", "UnlockingDuration": 3, "SoftCurrencyAmountPerLevel": [40])");
        // A chest kind that gives 40 gold and no cards when it is made.
        WriteAsset(
            "DataContainers/Server/Chests/400001", "ChestServerData",
            R"("Id": "400001", "GUID": "tome_adept", "UnlockingDuration": 3600, "SoftCurrencyAmountPerLevel": [40])");
        // Four keys open a slot chest; an early unlock costs 2 gems per ten minutes left.
        WriteAsset("DataContainers/Server/ChestControllerData", "ChestControllerData",
                   R"("CycleNeedKeyCount": 4, "EarlyOpenCurrencyAmountPerTenMinutes": 2, "KillsNeedCount": 3)");
    }

    // Frames at most as fast as the wall clock, so that the game's countdown never runs ahead of the
    // backend's time, which prices an unlock.
    void PlayInStep(double seconds) {
        // Adding a half before the cast rounds to the nearest frame count: 0.1 s gives 5 frames
        // and 0.5 s gives 25, even when the division comes out a hair under the whole number.
        const auto frames = static_cast<int>(seconds / FrameTime + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            // The deadline is taken afresh before each frame. A frame that took longer than 0.02 s
            // ends without a sleep, and the lost time is not made up by later frames, so the game
            // can fall behind the wall clock but not overtake it.
            const auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(FrameTime);
            Play(FrameTime);
            std::this_thread::sleep_until(next);
        }
    }
    // Until done, paced like PlayInStep, so that a countdown running meanwhile keeps to the backend's time.
    bool UntilInStep(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each 0.1 s slice, so a state that lasts for less than a
        // slice can be missed. A limit of 20 s comes to about 200 slices.
        for (double waited = 0; waited < seconds; waited += 0.1) {
            if (done()) {
                return true;
            }
            KeepSocketAlive();
            PlayInStep(0.1);
        }
        // The last slice may have been the one that met the condition, so it is tested once more
        // before giving up.
        return done();
    }
    // The home slot showing the chest.
    static MainMenu::Lootbox::LootboxPresenter* Slot(const std::string& guid) {
        // Looks through the presenters afresh at each call, so the answer follows the slots as
        // chests come and go. Null means that no slot shows the chest; tests poll on that while
        // the home screen fills, and later take it as proof that a slot was emptied.
        for (auto* slot : Engine::Object::FindObjectsOfType<MainMenu::Lootbox::LootboxPresenter>(true)) {
            if (slot->GUID() == guid) {
                return slot;
            }
        }
        return nullptr;
    }
    // The presenter and its view sit on the same game object. The result is dereferenced
    // unchecked, so a slot without a view would crash here instead of failing an assertion.
    static MainMenu::Lootbox::LootboxView& View(MainMenu::Lootbox::LootboxPresenter& slot) {
        return *slot.gameObject().GetComponent<MainMenu::Lootbox::LootboxView>();
    }
    static MainMenu::Lootbox::ChestInfoWindow& Info() { return *MainMenu::Lootbox::ChestInfoWindow::Instance(); }
    // Gives a copy of the stored chest, or JSON null when the list is not an array or holds no
    // such GUID. Calling value() on that null throws a type error and does not fall back to the
    // default, so callers that chain value("State", 0) need the chest to be in the profile still.
    static nlohmann::json StoredChest(const nlohmann::json& list, const std::string& guid) {
        if (list.is_array()) {
            for (const nlohmann::json& chest : list) {
                if (chest.value("GUID", std::string()) == guid) {
                    return chest;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(ChestSlotStartupTest, ASlotChestCountsDownOnItsHomeSlotUnlocksForFreeOpensFromTheSlotAndIsSavedOnce) {
    // The profile's times are built from the system clock, with the start 3596 s back and the end
    // 4 s ahead, which together make the kind's 3600 s. Launch uses up part of those four seconds,
    // and the slot must still be seen counting down after it.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Started almost an hour ago: four seconds are left.
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000, "Gems": 10,)"
        R"( "Chests": [{"GUID": "slot-1", "Id": "400001", "State": 1, "ChestIndex": 2, "KeysCount": 4,)"
        R"( "SoftCurrencyAmount": 100, "Cards": [], "AcquiredAt": ")" +
            TimeUtils::UnixSecondsToInnerTime(now - 3596) + R"(", "UnlockedAt": ")" +
            TimeUtils::UnixSecondsToInnerTime(now + 4) + R"("}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    MainMenu::Lootbox::LootboxPresenter* slot = nullptr;
    // The lambda stores the found presenter in the outer variable, which the rest of the test goes
    // on using. It checks the pointer before the look because early polls can come before the slot
    // has its chest.
    ASSERT_TRUE(Until([&slot] {
        slot = Slot("slot-1");
        return slot && View(*slot).Look() == MainMenu::Lootbox::ViewState::Acquired;
    })) << "the chest shows on its slot, unlocking";
    // The name carries the profile's ChestIndex of 2, which shows that the chest took its own slot
    // and not the first free one.
    EXPECT_EQ(slot->gameObject().name(), "ChestSlot2");

    // Waits at most 40 times half a second, 20 s, for the stored state to turn from 1, unlocking,
    // to 2, unlocked. It reads the backend's copy, so the slot merely looking ready is not enough
    // to end the wait.
    for (int step = 0; step < 40 && StoredChest(Stored("Chests"), "slot-1").value("State", 0) != 2; ++step) {
        KeepSocketAlive();
        PlayInStep(0.5);
    }
    const nlohmann::json unlocked = StoredChest(Stored("Chests"), "slot-1");
    ASSERT_EQ(unlocked.value("State", 0), 2) << profiles->Document();
    EXPECT_EQ(Stored("Gems"), 10) << "unlocked for free at the end of its time";
    // The stored state is already right at this point; these frames give the slot's view time to
    // follow it.
    Play(2.0);
    EXPECT_EQ(View(*slot).Look(), MainMenu::Lootbox::ViewState::Unlocked);

    KeepSocketAlive();
    View(*slot).ButtonPressed();
    ASSERT_TRUE(OpeningShown()) << "a tap on the ready slot opens the chest";
    EXPECT_EQ(Window()->ChestObservation().Value()->GUID, "slot-1");
    // The gold page shows the 100 stored with the chest, not the 40 of its kind's asset. With an
    // empty Cards list the result page comes straight after it.
    EXPECT_EQ(Pages(), (std::vector<std::string>{"100", "result"}));
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    // Both conditions sit in one poll, so it ends only when the chest is gone and its gold has
    // arrived: 1000 + 100 = 1100.
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 0 && Stored("Monet") == 1100; }, 20))
        << profiles->Document();
    // A second save of the same reward would arrive late and make the gold 1200, so three more
    // seconds pass before the amount is read again.
    Play(3.0);
    EXPECT_EQ(Stored("Monet"), 1100) << "saved once";
    EXPECT_EQ(Stored("Gems"), 10);
    EXPECT_TRUE(Slot("slot-1") == nullptr) << "the slot is empty again";
}

TEST_F(ChestSlotStartupTest, ChestsStartedFromTheirSlotsUnlockForFreeOrForGemsAndTheHomeTipPointsAtTheUnlockingOne) {
    using MainMenu::Lootbox::ViewState;
    // Builds a chest in state 0, with its four keys collected and its unlock not started. It
    // carries no times, since the unlock is started later in the test.
    const auto chest = [](const char* guid, const char* id, int index) {
        return std::string(R"({"GUID": ")") + guid + R"(", "Id": ")" + id + R"(", "State": 0, "ChestIndex": )" +
               std::to_string(index) + R"(, "KeysCount": 4, "SoftCurrencyAmount": 100, "Cards": []})";
    };
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000, "Gems": 50,)"
        R"( "Chests": [)" +
            chest("short", "400003", 0) + ", " + chest("long", "400001", 1) + "]}",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    MainMenu::Lootbox::LootboxPresenter* slot = nullptr;
    ASSERT_TRUE(Until([&slot] {
        slot = Slot("short");
        return slot && View(*slot).Look() == ViewState::NotAcquired;
    })) << "the chest waits on its slot";
    // Each slot's event must have exactly one listener. A second subscription would show the hint
    // twice for one tap, and none would leave the tap unanswered.
    for (auto* each : Engine::Object::FindObjectsOfType<MainMenu::Lootbox::LootboxPresenter>(true)) {
        EXPECT_EQ(each->OnNotAssembledClicked().Count(), 1U) << each->gameObject().name() << ": one hint, once";
    }

    // Started from its slot: the tap opens the information window, its button starts the unlock.
    const auto startUnlocking = [this](MainMenu::Lootbox::LootboxPresenter& from, const std::string& guid) {
        KeepSocketAlive();
        // A finger on the slot, as the player taps it: nothing else on the home screen lies over it.
        Engine::PointerDriver(*runtime, FrameTime).TapOn(from.gameObject());
        ASSERT_TRUE(Until([] { return Info().IsOpen(); }));
        ASSERT_EQ(Info().Chest()->GUID, guid);
        Engine::Button& start = *Info()._buttons.Get()->_acquireButton.Get();
        // The window can be open before its button is active, so the press waits for the button
        // itself.
        ASSERT_TRUE(Until([&start] { return start.gameObject().activeInHierarchy(); }));
        Press(start);
        // The wait looks for state 1 exactly. The short chest stays in it for three seconds, and
        // the paced poll looks every 0.1 s, so the state is not skipped over.
        ASSERT_TRUE(
            UntilInStep([this, &guid] { return StoredChest(Stored("Chests"), guid).value("State", 0) == 1; }, 20))
            << profiles->Document();
        EXPECT_FALSE(Info().IsOpen()) << "the window closes once the chest unlocks";
    };
    startUnlocking(*slot, "short");
    ASSERT_FALSE(HasFatalFailure());

    for (int step = 0; step < 40 && StoredChest(Stored("Chests"), "short").value("State", 0) != 2; ++step) {
        KeepSocketAlive();
        PlayInStep(0.5);
    }
    ASSERT_EQ(StoredChest(Stored("Chests"), "short").value("State", 0), 2) << profiles->Document();
    EXPECT_EQ(Stored("Gems"), 50) << "free at the end of its time";
    Play(1.0);
    KeepSocketAlive();
    View(*slot).ButtonPressed();
    ASSERT_TRUE(OpeningShown());
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    // One chest is left because the long one has not been touched yet.
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 1; }, 20)) << profiles->Document();

    // The other is started, then opened at once for the gems its hour costs.
    MainMenu::Lootbox::LootboxPresenter* other = Slot("long");
    ASSERT_NE(other, nullptr);
    startUnlocking(*other, "long");
    ASSERT_FALSE(HasFatalFailure());
    // The home screen's tip finds the unlocking chest through the home screen's chest panel binding.
    auto* installer = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(installer, nullptr);
    // The presenter is resolved from the scene's own container, so the tip runs with the same
    // bindings as the real home screen.
    auto* tips =
        installer->GetComponent<Engine::SceneContext>()->Container()->Resolve<Shell::IHomeScreenTipPresenter>();
    ASSERT_NE(tips, nullptr);
    // The tip is given no chest. That the window opens on "long" shows that it found the unlocking
    // one by itself.
    tips->ShowTomeTip();
    ASSERT_TRUE(Until([] { return Info().IsOpen(); }));
    EXPECT_EQ(Info().Chest()->GUID, "long");
    auto* pointer = MainMenu::AnimatedPointer::AnimatedPointerAdapter::Instance()->_animatedPointerPresenter.Get();
    Play(0.6);
    EXPECT_TRUE(pointer->IsShown()) << "the tip points at the window's button";
    Press(*Info()._content.Get()->transform().Find("CloseButton")->gameObject().GetComponent<Engine::Button>());
    Play(0.1);
    ASSERT_FALSE(Info().IsOpen());
    EXPECT_FALSE(pointer->IsShown()) << "the tip's pointer goes with the window";

    Play(0.5);
    KeepSocketAlive();
    View(*other).ButtonPressed();
    ASSERT_TRUE(Until([] { return Info().IsOpen(); }));
    Engine::Button& openNow = *Info()._buttons.Get()->_unlockButton.Get();
    ASSERT_TRUE(Until([&openNow] { return openNow.gameObject().activeInHierarchy(); }));
    // The hour is 3600 / 600 = 6 parts of ten minutes, at 2 gems each. The few seconds that have
    // passed since the start do not lower the price.
    EXPECT_EQ(Info()._unlockButtonCostText.Get()->text(), "<sprite=0> 12") << "an hour at 2 gems per ten minutes";
    Press(openNow);
    ASSERT_TRUE(OpeningShown()) << "opened for gems, the chest goes on to the opening window";
    EXPECT_EQ(Window()->ChestObservation().Value()->GUID, "long");
    TakeRewards();
    ASSERT_FALSE(HasFatalFailure());
    // Both chests have paid their 100 gold by now, 1000 + 200 = 1200, and the early unlock took 50
    // - 12 = 38 gems.
    ASSERT_TRUE(Until([this] { return StoredChests("Chests") == 0 && Stored("Monet") == 1200; }, 20))
        << profiles->Document();
    EXPECT_EQ(Stored("Gems"), 38);
    EXPECT_TRUE(Slot("long") == nullptr);
}

TEST_F(ChestSlotStartupTest, TheFlightsSoundsAreTheClientsAndTheOpenWindowsAndBubblesTakeTheTapsTheyCover) {
    // State 4 with one key of the four needed is a chest still collecting; state 0 with four keys
    // is one that can be started. The two startable chests lie in slots 0 and 3, so that the
    // second is not covered by the window itself.
    const auto chest = [](const char* guid, int state, int index, int keys) {
        return std::string(R"({"GUID": ")") + guid + R"(", "Id": "400001", "State": )" + std::to_string(state) +
               R"(, "ChestIndex": )" + std::to_string(index) + R"(, "KeysCount": )" + std::to_string(keys) +
               R"(, "SoftCurrencyAmount": 100, "Cards": []})";
    };
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Chests": [)" +
                              chest("first", 0, 0, 4) + ", " + chest("second", 0, 3, 4) + ", " +
                              chest("collecting", 4, 1, 1) + "]}",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(UISound::Instance(), nullptr);
    const auto flights = Engine::Object::FindObjectsOfType<MainMenu::Lootbox::LootboxKeyAnimationView>(true);
    EXPECT_EQ(flights.size(), 2U) << "the keys' flight and the amulets'";
    for (auto* flight : flights) {
        // Both sound ids of a flight must resolve to an event, so a wrong id fails here by name
        // and does not just stay silent in play.
        for (const std::string& id : {flight->_startItemSound, flight->_itemCompleteSound}) {
            EXPECT_NE(UISound::Instance()->GetEvent(id), nullptr) << flight->gameObject().name() << ": " << id;
        }
    }

    MainMenu::Lootbox::LootboxPresenter* first = nullptr;
    MainMenu::Lootbox::LootboxPresenter* second = nullptr;
    MainMenu::Lootbox::LootboxPresenter* collecting = nullptr;
    // All three are looked up again in each poll until they are there together, so the taps below
    // can use them without further checks.
    ASSERT_TRUE(Until([&] {
        first = Slot("first");
        second = Slot("second");
        collecting = Slot("collecting");
        return first && second && collecting;
    }));
    // A finger on a slot still collecting its keys: the state bubble says so over it.
    Engine::PointerDriver(*runtime, FrameTime).TapOn(collecting->gameObject());
    auto* bubble = Engine::Object::FindObjectOfType<MainMenu::Lootbox::ChestStateInfo>(true);
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(Until([bubble] { return bubble->gameObject().activeInHierarchy(); }));
    EXPECT_EQ(bubble->_descriptionText.Get()->text(), Localization::GetText("UI_CHEST_STATE_TXT_COLLECT_KEYS"));
    const std::string hint =
        collecting->transform().Find("Hint/Text")->gameObject().GetComponent<Engine::Text>()->text();
    // The comparison below would also hold for two empty strings, so an empty hint is ruled out
    // first.
    EXPECT_FALSE(hint.empty()) << "the slot's yellow hint says what the chest still needs";
    EXPECT_EQ(hint, Localization::GetText("UI_BATTLE_LOOTBOX_TXT_COLLECT_KEYS"));

    KeepSocketAlive();
    Engine::PointerDriver(*runtime, FrameTime).TapOn(first->gameObject());
    ASSERT_TRUE(Until([] { return Info().IsOpen(); }));
    EXPECT_FALSE(bubble->gameObject().activeInHierarchy()) << "a tap on another slot takes the bubble away";
    ASSERT_EQ(Info().Chest()->GUID, "first");
    // The other slot lies beside the window, under its backdrop.
    Engine::PointerDriver(*runtime, FrameTime).TapOn(second->gameObject());
    // Without these frames the check would come before a tap that slipped through could have
    // changed the window's chest.
    Play(0.2);
    ASSERT_TRUE(Info().IsOpen());
    EXPECT_EQ(Info().Chest()->GUID, "first") << "a tap beside the window reaches nothing behind it";
}

// Raises the player's level and sets the experience, as a reward that levels the player does.
class RaiseLevel final : public Requests::AUpdateProfileOperation {
public:
    RaiseLevel(std::int32_t level, std::int32_t experience) : _level(level), _experience(experience) {}
    // Writes absolute values, not increments, and calls onComplete before it returns. There is
    // nothing left to wait for, so it hands back no task.
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override {
        rod.Level = _level;
        rod.Experience = _experience;
        onComplete();
        return std::nullopt;
    }

private:
    std::int32_t _level;
    std::int32_t _experience;
};

TEST_F(ChestSlotStartupTest, TwoRisesBeforeTheLevelUpWindowsTurnShowItOnceFromTheFirstOldLevelWithItsCaptions) {
    WriteAsset("DataContainers/Server/PlayerServerBalance", "PlayerServerData",
               R"("Health": [100, 110, 120, 130], "MeleeDamageAmount": [10, 11, 12, 13],)"
               R"( "LevelupExperience": [0, 50, 60, 70, 80])");
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Level": 2,)"
                          R"( "Experience": 80})",
                          3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    // Looked up with the inactive objects included, because the window must not be showing yet.
    auto* view = Engine::Object::FindObjectOfType<MainMenu::LevelUp::LevelUpWindowView>(true);
    ASSERT_NE(view, nullptr);
    auto* presenter = view->gameObject().GetComponent<MainMenu::LevelUp::LevelUpWindowPresenter>();
    Play(1.0);
    ASSERT_FALSE(view->_window.Get()->activeSelf()) << "no rise, no window";

    // Both rises in before the window's turn: the menu's pop-up queue holds it while the window is not shown.
    std::make_shared<RaiseLevel>(3, 15)->Execute();
    std::make_shared<RaiseLevel>(4, 5)->Execute();
    ASSERT_TRUE(Until([view] { return view->_window.Get()->activeSelf(); }, 20)) << "the window shows";
    // The window shows levels one above the stored ones: stored 2 to 4 reads as 3 to 5. If the
    // second rise had replaced the first, the old level would read 4.
    EXPECT_EQ(std::make_pair(view->Content().OldLVL, view->Content().NewLVL), std::make_pair(3, 5));
    // Stored levels 2, 3 and 4 take the table's entries 3, 4 and 5. The table ends at entry 4, so
    // the last value, 80, is expected again for the level beyond it.
    EXPECT_EQ(view->Content().LevelSteps, (std::vector<std::int32_t>{70, 80, 80}));
    presenter->SkipPressed();
    const auto text = [view](const char* path) {
        return view->transform().Find(path)->gameObject().GetComponent<Engine::Text>()->text();
    };
    EXPECT_EQ(text("Window/Content/Level/Title/Text"), Localization::GetText("UI_LEVELUP_TXT_TITLE"));
    EXPECT_FALSE(text("Window/Content/Level/Title/Text").empty());
    EXPECT_EQ(text("Window/Content/Result/HitPointsLabel"), Localization::GetText("UI_LEVELUP_TXT_HEALTH"));
    EXPECT_EQ(text("Window/Content/Result/BaseDamageLabel"), Localization::GetText("UI_LEVELUP_TXT_DAMAGE"));
    // Health at stored level 2 is 120. Level 4 lies past the four values of the table, so the last
    // one, 130, is expected.
    EXPECT_EQ(text("Window/Content/Result/HitPoints"), "120 > 130");
    Press(*view->transform().Find("Window/Content/CloseButton")->gameObject().GetComponent<Engine::Button>());
    ASSERT_TRUE(Until([view] { return !view->_window.Get()->activeSelf(); }));
    Play(2.0);
    EXPECT_FALSE(view->_window.Get()->activeSelf()) << "shown once: the queue does not bring it back";
}

TEST_F(ChestSlotStartupTest, TheAmuletPanelShowsItsReadyKillChestAndAPressWithTooFewAmuletsSaysHowManyAreMissing) {
    // The panel's chests come from the profile's separate ChestsForKills list and need a kind of
    // their own, which the common set-up does not write.
    WriteAsset("DataContainers/Server/Chests/400002", "ChestServerData",
               R"("Id": "400002", "GUID": "tome_amulet", "UnlockingDuration": 3600)");
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "UI_BATTLE_LOOTBOX_TXT_MOREAMULET": "{0} more amulets needed"})");
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "KillsForChest": 1,)"
        R"( "ChestsForKills": [{"GUID": "kill-1", "Id": "400002", "State": 2, "ChestIndex": 0, "Cards": []}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = Engine::Object::FindObjectOfType<MainMenu::Lootbox::AmuletLootboxPanelView>(true);
    ASSERT_NE(panel, nullptr);
    // The look is a history, so only its last entry counts, and it may still be empty in the first
    // polls.
    ASSERT_TRUE(Until([panel] { return !panel->Looks().empty() && panel->Looks().back() == "OneAssembling"; }))
        << "one chest ready, its amulets still coming";
    EXPECT_TRUE(panel->_amuletIcon1.Get()->gameObject().activeSelf());
    EXPECT_EQ(panel->_amuletIcon1.Get()->sprite()->name(), "amulet_panel_amulet_icon");
    // One kill is in the profile, out of the KillsNeedCount of 3 from the common set-up. The hint
    // after the press names the rest, 3 - 1 = 2.
    EXPECT_EQ(panel->_progressText1.Get()->text(), "1 / 3");

    Press(*panel->gameObject().GetComponent<Engine::Button>());
    // The hint is a sibling of the panel, so it is searched for from the parent.
    Engine::Transform* hintText = panel->transform().parent()->Find("AmuletHint/Text");
    ASSERT_NE(hintText, nullptr);
    ASSERT_TRUE(Until([hintText] { return !hintText->gameObject().GetComponent<Engine::Text>()->text().empty(); }));
    EXPECT_EQ(hintText->gameObject().GetComponent<Engine::Text>()->text(), "2 more amulets needed");
    EXPECT_EQ(Window()->ChestObservation().Value(), nullptr) << "nothing opens";
}

TEST_F(ChestSlotStartupTest, OpeningForGemsWithTooFewShowsTheMissingCountThenTheGemOfferAndSpendsNothing) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "UI_SHOP_NOTIFY_TXT_NOGEMS_COUNT": "{0} gems missing"})");
    // Started a minute ago: 59 minutes left, 12 gems; the player has 5.
    profiles->SetDocument(
        R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Monet": 1000, "Gems": 5,)"
        R"( "Chests": [{"GUID": "slot-1", "Id": "400001", "State": 1, "ChestIndex": 0, "KeysCount": 4,)"
        R"( "SoftCurrencyAmount": 100, "Cards": [], "AcquiredAt": ")" +
            TimeUtils::UnixSecondsToInnerTime(now - 60) + R"(", "UnlockedAt": ")" +
            TimeUtils::UnixSecondsToInnerTime(now + 3540) + R"("}]})",
        3);
    Launch();
    ASSERT_FALSE(HasFatalFailure());
    MainMenu::Lootbox::LootboxPresenter* slot = nullptr;
    ASSERT_TRUE(Until([&slot] {
        slot = Slot("slot-1");
        return slot && View(*slot).Look() == MainMenu::Lootbox::ViewState::Acquired;
    }));
    KeepSocketAlive();
    Engine::PointerDriver(*runtime, FrameTime).TapOn(slot->gameObject());
    ASSERT_TRUE(Until([] { return Info().IsOpen(); }));
    Engine::Button& openNow = *Info()._buttons.Get()->_unlockButton.Get();
    ASSERT_TRUE(Until([&openNow] { return openNow.gameObject().activeInHierarchy(); }));
    // The 3540 s left are 5.9 parts of ten minutes, 11.8 gems at 2 each, which the button shows as
    // a whole 12.
    ASSERT_EQ(Info()._unlockButtonCostText.Get()->text(), "<sprite=0> 12");
    Press(openNow);

    Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
    ASSERT_NE(warnings, nullptr);
    ASSERT_TRUE(Until([warnings] { return warnings->Notification() != nullptr; })) << "a toast";
    // The toast names the gap between price and purse: 12 - 5 = 7.
    EXPECT_EQ(warnings->Notification()->NotificationText(), "7 gems missing");
    // The search returns hidden dialogs as well, so only those active in the hierarchy count as an
    // offer on the screen.
    const auto offers = [] {
        std::vector<DialogWindow*> found;
        for (DialogWindow* dialog : Engine::Object::FindObjectsOfType<DialogWindow>(true)) {
            if (dialog->Type == "NotEnoughGems" && dialog->gameObject().activeInHierarchy()) {
                found.push_back(dialog);
            }
        }
        return found;
    };
    ASSERT_TRUE(Until([&offers] { return !offers().empty(); })) << "then the gem offer";
    EXPECT_TRUE(openNow.interactable()) << "the button is usable again";
    // Leaves time for a wrongly sent purchase to reach the stored profile before the gems and the
    // chest's state are read.
    Play(2.0);
    EXPECT_EQ(Stored("Gems"), 5) << "nothing spent";
    EXPECT_EQ(StoredChest(Stored("Chests"), "slot-1").value("State", 0), 1) << "the chest still unlocks";
}

} // namespace
} // namespace VT::ChestSlotTesting
