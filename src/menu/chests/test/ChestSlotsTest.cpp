/*
 * Checks the home screen's chest slots, the chest information window, the notification prompt and
 * the amulet panel by running them against a fixture profile. A test fills the record with chests,
 * calls Build to assemble the menu, moves time on with Frames, Seconds or Settle, and then reads
 * the views and the requests that were executed. Chests put in before Build count as already
 * there, while those put in later arrive as new ones and wait for their keys to fly in. Tests that
 * build more than once destroy the canvas between rounds, and the derived fixtures reuse the same
 * Build and add only their own accessors.
 */
#include "menu/chests/ChestSlots.h"
#include "app/Application.h"
#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "app/Matchmaking.h"
#include "app/StartupGates.h"
#include "app/audio/UISound.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "data/localization/TimeHelper.h"
#include "data/meta/ChestServerData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/chests/AmuletPanel.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestSlotAnimations.h"
#include "menu/chests/ChestSlotsUnit.h"
#include "menu/chests/ChestStateInfo.h"
#include "menu/chests/CurrentServerTime.h"
#include "menu/chests/KeyFlyAnimation.h"
#include "menu/chests/LootboxOpeningHelper.h"
#include "menu/chests/test/ChestsTesting.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "profile/operations/ChestSlotOperations.h"
#include "profile/operations/PlayerSendCombinedRequests.h"
#include "profile/operations/ProgressionOperations.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace VT::MainMenu::Lootbox {
namespace {

using DataContainers::ChestState;

// The store's gem offer, as the information window asks for it.
class FakeLowCurrency final : public Engine::MonoBehaviour, public Shop::ILowCurrencyPresenter {
public:
    // One entry per offer, in the order asked, so a comparison with a whole vector checks the
    // amounts and also that the offer came up only once.
    std::vector<int> GemsAsked;
    // Kept and not run, so the test decides when the offer ends. A further offer replaces it.
    std::function<void()> OnComplete;
    // A gold offer leaves no trace in this fake, so a test can't tell from it whether one was
    // asked for.
    void ShowGoldNotification(int, const std::string&, std::function<void()>, std::function<void()>,
                              const std::string&) override {}
    // The source is checked here and not in the tests, so an offer raised under another name fails
    // whichever test brought it up.
    void ShowGemNotification(int needAmount, const std::string& source, std::function<void()> onComplete) override {
        EXPECT_EQ(source, "ChestInfoWindow");
        GemsAsked.push_back(needAmount);
        OnComplete = std::move(onComplete);
    }
};

// The chests unit as the client builds it, with the home screen's chest node
// (four slot objects, each with the home screen's bounce) given to the slots'
// assembly.
struct ChestSlotsTest : Testing::ChestsFixture {
    // These pointers are plain and empty until Build sets them. Node and the slot objects hang
    // below the canvas, so after DestroyImmediate(canvas) they must not be used until the next
    // Build has set them again.
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* unit = nullptr;
    Engine::GameObject* node = nullptr;
    FakeLowCurrency* lowCurrency = nullptr;
    std::array<Engine::GameObject*, 4> slotObjects{};

    // The opening hint keeps its count of opened chests in the preferences, which outlast a single
    // test. A count of 3 left over from an earlier test would keep the hint's arrow away in the
    // next one, so each test starts with none.
    ChestSlotsTest() { Engine::PlayerPrefs::DeleteAll(); }
    // The gate is static, and one test stores a lambda in it that refers to a local variable. Left
    // in place, it would read that variable after its test had ended.
    ~ChestSlotsTest() override { *KeyFlightGate::MatchReportBusy = nullptr; }

    // The order matters. The slots' assembly takes components from the unit and from the
    // information window, so AddChests has to come before AddChestSlots, and the slot objects must
    // exist before the node is handed over. The closing frame lets the new objects run once, so a
    // test sees the menu as it stands after its start.
    void Build() {
        canvas = &Engine::CreateUIObject("MenuCanvas");
        canvas->AddComponent<CanvasController>()->IsMainMenuLoaded(true);
        lowCurrency = canvas->AddComponent<FakeLowCurrency>();
        node = &Engine::CreateUIChild(*canvas, "Chests");
        for (int i = 0; i < 4; ++i) {
            slotObjects[static_cast<std::size_t>(i)] = &Engine::CreateUIChild(*node, "ChestSlot" + std::to_string(i));
            slotObjects[static_cast<std::size_t>(i)]->AddComponent<Shell::StoreItemBouncingAnimation>();
        }
        AddCurrencyFlights(*canvas);
        unit = &AddChests(*canvas);
        // These lookups are dereferenced without a check. The unit must already carry the manager
        // and the clock, the information window must answer through Instance, and the harvest
        // window must hang below the unit under exactly this name.
        AddChestSlots(*node, *unit->GetComponent<LootboxManagerModel>(), *unit->GetComponent<CurrentServerTime>(),
                      *ChestInfoWindow::Instance()->gameObject().GetComponent<LootboxInfoWindowPresenter>(),
                      *unit->transform()
                           .Find("LootboxHarvestWindow")
                           ->gameObject()
                           .GetComponent<LootboxHarvestWindowPresenter>());
        Frames(1);
    }

    // A slot chest of "400001" (an hour, 2 gems per ten minutes); an Acquired one
    // unlocks secondsLeft after noon.
    static DataContainers::ChestData SlotChest(const std::string& guid, int index, ChestState state, int keys = 4,
                                               int secondsLeft = 0) {
        // The index, state and key count are set independently of one another, so a test can ask
        // for combinations such as a waiting chest with 0 keys or an index outside the slots.
        DataContainers::ChestData chest = Chest(guid, 0, 0, {});
        chest.ChestIndex = index;
        chest.State = state;
        chest.KeysCount = keys;
        // Started an hour before it unlocks.
        const auto at = [](int seconds) {
            char text[32];
            // The hours aren't wrapped into the next day, so the seconds must stay from 0 to
            // 86399. With secondsLeft 600 the unlock time is 43800 seconds, written as 12:10:00,
            // and with -60 it is 43140, written as 11:59:00. The text takes 20 characters and its
            // closing zero, well within the buffer.
            std::snprintf(text, sizeof text, "2024-06-01T%02d:%02d:%02dZ", seconds / 3600, seconds / 60 % 60,
                          seconds % 60);
            return std::string(text);
        };
        // Both times are filled in whatever the state is, so a test may change State later and
        // still have an hour between them.
        chest.UnlockedAt = at(12 * 3600 + secondsLeft);
        chest.AcquiredAt = at(11 * 3600 + secondsLeft);
        return chest;
    }

    // Looked up afresh at each call, so it follows a rebuild. It dereferences the slot object
    // directly and therefore needs Build first and an index from 0 to 3.
    LootboxPresenter& Slot(int i) const {
        return *slotObjects[static_cast<std::size_t>(i)]->GetComponent<LootboxPresenter>();
    }
    LootboxView& View(int i) const { return *slotObjects[static_cast<std::size_t>(i)]->GetComponent<LootboxView>(); }
    LootboxAnimationView& Animation(int i) const {
        return *slotObjects[static_cast<std::size_t>(i)]->GetComponent<LootboxAnimationView>();
    }
    LootboxPanelPresenter& Panel() const { return *node->GetComponent<LootboxPanelPresenter>(); }
    LootboxManagerModel& Manager() const { return *unit->GetComponent<LootboxManagerModel>(); }
    // The fill's width is its right anchor, as a share of the bar: 3 of 4 keys read as 0.75 and a
    // full bar as 1.
    float Bar(int i) const {
        return Engine::RectOf(View(i)._keyNeedCountBarFillImage.Get()->gameObject()).anchorMax().x;
    }
    std::string Price(int i) const { return View(i)._priceText.Get()->text(); }
    bool Free(int i) const { return View(i)._freeUnlockText.Get()->gameObject().activeSelf(); }
    // Counts the unlock requests over the whole list of executed ones, not those since the last
    // call. A test that builds several times has to clear the list itself or allow for the earlier
    // rounds.
    std::size_t Unlocks() const { return Executed<Requests::PlayerUnlockChestRequest>().size(); }
    // Calls the view's handler directly and skips the pointer routing, so a window lying over the
    // slot doesn't stop it. Whether real taps are stopped is checked separately, on the window's
    // backdrop.
    void Tap(int i) { View(i).ButtonPressed(); }
    // Makes the ids' sounds heard; Played tells how often each played.
    static void Sounds(std::initializer_list<const char*> ids) {
        // Each id is registered with the audio system and also listed in a UISound component under
        // the same path. Played builds that path again, so the prefix must be the same in both
        // places or the count stays 0.
        auto* sounds = Engine::GameObject::Create("Sounds").AddComponent<UISound>();
        for (const char* id : ids) {
            const std::string path = std::string("event:/SOUND/ui/") + id;
            Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
            sounds->_audioEvents.push_back({id, AudioEvent(path)});
        }
    }
    // The count grows through the test, so later checks expect running totals, not the number of
    // plays since the last check.
    static int Played(const char* id) {
        return Engine::AudioSystem::Recorder().Played(std::string("event:/SOUND/ui/") + id);
    }
    // The list must belong to the record, as the profile is refreshed from the record and not from
    // the list. It is a parameter because slot chests and kill chests are kept in two lists. The
    // frame afterwards lets the views react before the caller looks.
    void RemoveChest(std::vector<DataContainers::ChestData>& list, const std::string& guid) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.GUID == guid; }), list.end());
        profile->UpdateFrom(record);
        Frames(1);
    }
    // The menu's one pointer, which the slots' and the window's targets reach.
    static AnimatedPointer::AnimatedPointerPresenter& MenuPointer() {
        return *AnimatedPointer::AnimatedPointerAdapter::Instance()->_animatedPointerPresenter.Get();
    }
    // The keys in flight: the holder's children beside the spawn point.
    std::size_t Flying() const {
        // The spawn point is a child of the holder too, hence the 1 taken off. It has to stay
        // there: with no children the unsigned result would be a huge number and not 0.
        Engine::Transform* holder = node->transform().Find("KeyFlight");
        return holder->childCount() - 1;
    }
};

// The two chests with a bad index come first in the list, so a loop that gave up at one of them
// would leave the slots of the later chests empty. Chest "two" also comes before "zero", which
// lets the search for a waiting chest show that it goes by slot and not by list order.
TEST_F(ChestSlotsTest, AtStartEachChestFillsTheSlotOfItsIndexAndOneOutsideTheSlotsIsLoggedWithoutStoppingTheRest) {
    AddSlotChest(SlotChest("past", 4, ChestState::NotAcquired));
    AddSlotChest(SlotChest("before", -1, ChestState::NotAcquired));
    AddSlotChest(SlotChest("two", 2, ChestState::NotAcquired, 4));
    AddSlotChest(SlotChest("zero", 0, ChestState::NotAcquired, 3));
    AddSlotChest(SlotChest("last", 3, ChestState::Acquired, 4, 600));
    Build();

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "chest past has index 4"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "chest before has index -1"));
    EXPECT_EQ(Slot(2).GUID(), "two");
    EXPECT_EQ(Slot(0).GUID(), "zero");
    EXPECT_EQ(Slot(3).GUID(), "last");
    EXPECT_TRUE(Slot(1).IsEmpty());
    EXPECT_EQ(View(1).Look(), ViewState::Empty);
    // Shown at start: the keys already there, on the bar at once, and the waiting
    // look only when collected.
    EXPECT_FLOAT_EQ(Bar(2), 1.0F);
    EXPECT_EQ(View(2)._keyNeedCountText.Get()->text(), "4 / 4");
    EXPECT_EQ(View(2).Look(), ViewState::NotAcquired);
    EXPECT_FLOAT_EQ(Bar(0), 0.75F);
    EXPECT_EQ(Animation(0).LastShowPeak(), 0.0F) << "no show animation for a chest already there";
    EXPECT_EQ(Panel().FindNotAcquiringChest(), &Slot(0)) << "the first slot in order, not the first in the list";
    // Slot 1 is the only empty slot here, so the index found for it is its own. With several empty
    // slots the lowest of them would be the answer.
    EXPECT_EQ(Panel().GetTomeIndex(Slot(1)), 1);
    EXPECT_EQ(Panel().GetTome(4), nullptr);
}

// The two odd chests are added before a normal one, so the normal one showing up proves that
// neither of them ended the pass over the list. The chest without a record keeps a valid state,
// which separates what comes from the state (the look) from what comes from the record (the
// picture and the key bar).
TEST_F(ChestSlotsTest, AChestInAStateOutOfRangeIsLoggedAndOneWithoutARecordShowsOnlyItsState) {
    AddSlotChest(SlotChest("odd", 1, static_cast<ChestState>(7)));
    DataContainers::ChestData unknown = SlotChest("unknown", 2, ChestState::Acquired, 4, 600);
    unknown.Id = "499999";
    AddSlotChest(unknown);
    AddSlotChest(SlotChest("zero", 0, ChestState::NotAcquired));
    Build();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "chest odd has the unknown state 7: newState is out of range"));
    EXPECT_EQ(Slot(1).GUID(), "odd");
    Tap(1);
    EXPECT_FALSE(ChestInfoWindow::Instance()->IsOpen()) << "a tap on it does nothing";
    EXPECT_EQ(View(0).Look(), ViewState::NotAcquired) << "the other chests still show";
    EXPECT_EQ(Slot(2).GUID(), "unknown");
    EXPECT_EQ(View(2).Look(), ViewState::Acquired) << "the look follows the state without a record";
    EXPECT_EQ(View(2)._chestImage.Get()->sprite(), nullptr) << "no picture without a record";
    EXPECT_EQ(View(2)._keyNeedCountText.Get()->text(), "") << "nor a key bar";
}

TEST_F(ChestSlotsTest, AnUnlockingChestShowsItsPriceThenUnlocksForFreeOnceWhenItsCountdownEnds) {
    AddSlotChest(SlotChest("box", 0, ChestState::Acquired, 4, 30));
    Build();
    EXPECT_EQ(View(0).Look(), ViewState::Acquired);
    EXPECT_EQ(Price(0), "<sprite=0> 1") << "30 s at 2 gems per ten minutes: the ceiling of 0.1";
    EXPECT_FALSE(Free(0));

    // The two waits lie on either side of the 30 second mark: nothing may be sent after 29.5
    // seconds, and the request must be there after 30.5. The five seconds after that would reveal
    // a countdown that goes on sending.
    Seconds(29.5);
    EXPECT_EQ(Unlocks(), 0U);
    EXPECT_EQ(Price(0), "<sprite=0> 1") << "the last second still costs";
    Seconds(1.0);
    ASSERT_EQ(Unlocks(), 1U);
    EXPECT_EQ(Executed<Requests::PlayerUnlockChestRequest>()[0]->ChestGUID, "box");
    Seconds(5.0);
    EXPECT_EQ(Unlocks(), 1U) << "exactly one request";
}

TEST_F(ChestSlotsTest, AtFourGemsPerTenMinutesThePriceIsTheCeilingOfTheGemsForTheSecondsLeft) {
    // Replaces the fixture's rate of 2 gems with 4 and has to be written before Build, so that the
    // menu is assembled with the new rate.
    Asset("DataContainers/Server/ChestControllerData", "ChestControllerData",
          R"("CycleNeedKeyCount": 4, "EarlyOpenCurrencyAmountPerTenMinutes": 4, "KillsNeedCount": 3)");
    // 30 s is 0.2 gems; 150 s is exactly one.
    const std::pair<int, const char*> cases[] = {
        {30, "<sprite=0> 1"}, {149, "<sprite=0> 1"}, {150, "<sprite=0> 1"}, {151, "<sprite=0> 2"}};
    // At 4 gems per 600 seconds, 149 seconds give 0.993 gems and cost 1, 150 give exactly 1 and
    // cost 1, and 151 give 1.007 and cost 2. The case of 150 would fail if a rounding error lifted
    // an exact amount to the next gem.
    for (const auto& [seconds, price] : cases) {
        record.Chests.clear();
        AddSlotChest(SlotChest("box", 0, ChestState::Acquired, 4, seconds));
        Build();
        EXPECT_EQ(Price(0), price) << seconds << " s left";
        EXPECT_FALSE(Free(0));
        // The windows are reached through a single Instance, so the old menu has to go before the
        // next round builds another. The frame lets the removal run its course.
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

TEST_F(ChestSlotsTest, ACountdownStartedAfterItsTimeShowsFreeAtOnceAndUnlocksOneSecondLater) {
    // The unlock time is 11:59:00, a minute before the fixture's noon, so the remaining time is
    // already negative when the countdown starts. The request still waits for one second: none
    // after 0.9 seconds, one after 1.1.
    AddSlotChest(SlotChest("late", 1, ChestState::Acquired, 4, -60));
    Build();
    EXPECT_TRUE(Free(1));
    EXPECT_FALSE(View(1)._priceText.Get()->gameObject().activeSelf());
    Seconds(0.9);
    EXPECT_EQ(Unlocks(), 0U);
    Seconds(0.2);
    EXPECT_EQ(Unlocks(), 1U);
}

TEST_F(ChestSlotsTest, AServerTimeResyncRestartsTheCountdownFromTheFreshRemainingTime) {
    AddSlotChest(SlotChest("box", 0, ChestState::Acquired, 4, 30));
    AddSlotChest(SlotChest("waiting", 1, ChestState::NotAcquired));
    Build();
    Seconds(2.0);
    // Seconds runs the menu's own countdown but leaves the server clock standing. After 2 seconds
    // the local count has 28 left while the clock still says 30. Moving the clock on by 20 leaves
    // 10, so the request must fall between 9.5 and 10.5 seconds after the resync.
    serverClock.now = serverClock.now.AddSeconds(20);
    serverClock.OnServerTimeUpdated().Invoke();
    Seconds(9.5);
    EXPECT_EQ(Unlocks(), 0U);
    Seconds(1.0);
    EXPECT_EQ(Unlocks(), 1U) << "10 s left at the resync, not the 28 the local count had";
    EXPECT_FALSE(slotObjects[1]->GetComponent<TimerPresenter>()->running()) << "a resync starts no waiting chest";
}

TEST_F(ChestSlotsTest, EachSlotShowsExactlyTheStateObjectsOfItsLook) {
    struct Case {
        ChestState state;
        int keys;
        ViewState look;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {ChestState::NotAcquired, 4, ViewState::NotAcquired, {"Keys", "Waiting", "Time"}},
        {ChestState::Acquired, 4, ViewState::Acquired, {"Unlocking", "Time"}},
        {ChestState::Unlocked, 4, ViewState::Unlocked, {"Ready"}},
    };
    for (const Case& c : cases) {
        record.Chests.clear();
        AddSlotChest(SlotChest("box", 0, c.state, c.keys, 600));
        Build();
        ASSERT_EQ(View(0).Look(), c.look);
        ASSERT_EQ(View(1).Look(), ViewState::Empty);
        std::vector<std::string> shown;
        std::vector<std::string> emptyShown;
        // The names are collected in this fixed order and compared as vectors, so the expected
        // lists in the cases must keep the same order. Slot 1 holds no chest and shows in each
        // round that only the slot with the chest changes.
        for (const char* name : {"Empty", "Keys", "Waiting", "Unlocking", "Ready", "Time"}) {
            if (slotObjects[0]->transform().Find(name)->gameObject().activeSelf()) {
                shown.emplace_back(name);
            }
            if (slotObjects[1]->transform().Find(name)->gameObject().activeSelf()) {
                emptyShown.emplace_back(name);
            }
        }
        EXPECT_EQ(shown, c.shown) << static_cast<int>(c.look);
        EXPECT_EQ(emptyShown, (std::vector<std::string>{"Empty"}));
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

// The pictures and captions of a slot's looks and of the amulet panel, by path under their object.
struct Dressing {
    const char* path;
    const char* sprite; // null for a caption
    const char* text;   // the caption's English text
};

// The ASSERT checks leave only this function, so a missing part skips the rest of its list while
// the calling test goes on. The trace adds the path to a failure, which would otherwise point at
// the same line for every part.
void ExpectDressed(Engine::GameObject& owner, std::initializer_list<Dressing> parts) {
    for (const Dressing& part : parts) {
        SCOPED_TRACE(part.path);
        Engine::Transform* found = owner.transform().Find(part.path);
        ASSERT_NE(found, nullptr);
        if (part.sprite) {
            auto* image = found->gameObject().GetComponent<Engine::Image>();
            ASSERT_TRUE(image && image->sprite());
            EXPECT_EQ(image->sprite()->name(), part.sprite);
        } else {
            // Shown as its look shows it: a caption takes its text as it first wakes.
            found->parent()->gameObject().SetActive(true);
            found->gameObject().SetActive(true);
            auto* text = found->gameObject().GetComponent<Engine::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), part.text);
        }
    }
}

TEST_F(ChestSlotsTest, EachLookOfASlotAndOfTheAmuletPanelCarriesItsPicturesAndCaptions) {
    root.Write("Localization/English.json", R"({"Culture": "en-US", "UI_CHEST_SLOT_TXT_EMPTY": "Empty slot",)"
                                            R"( "UI_CHEST_SLOT_TXT_TAP_TO_UNLOCK": "Tap to unlock",)"
                                            R"( "UI_CHEST_SLOT_TXT_OPEN": "Open!",)"
                                            R"( "UI_BATTLE_LOOTBOX_TXT_AMULET_READY": "Ready to open"})");
    // The file just written is only read once the cached resources and the current language are
    // dropped. This must come before Build, because a caption takes its text when it first wakes
    // and wouldn't pick up a later change.
    Engine::Resources::UnloadAll();
    (void)Localization::SetDynamic(nullptr);
    Build();
    // No chest was added, so slot 2 is an empty one. Its parts for the other looks exist all the
    // same, hidden, and can be checked without going through those states.
    ExpectDressed(*slotObjects[2], {{"Empty/EmptyFrame", "chest_slot_empty", nullptr},
                                    {"Empty/Caption", nullptr, "Empty slot"},
                                    {"Keys/KeyBar", "chest_slot_key_bar", nullptr},
                                    {"Keys/KeyIcon", "chest_slot_key_icon", nullptr},
                                    {"Keys/KeyBarFill", "chest_slot_key_bar_fill", nullptr},
                                    {"Waiting/Caption", nullptr, "Tap to unlock"},
                                    {"Unlocking/GemIcon", "chest_slot_gem_icon", nullptr},
                                    {"Ready/ReadyBadge", "chest_slot_ready_badge", nullptr},
                                    {"Ready/Caption", nullptr, "Open!"},
                                    {"Time/ClockIcon", "chest_slot_clock_icon", nullptr}});
    ExpectDressed(node->transform().Find("AmuletPanel")->gameObject(),
                  {{"Background", "amulet_panel_background", nullptr},
                   {"BackgroundAlternate", "amulet_panel_background_alternate", nullptr},
                   {"BackgroundUnlocked", "amulet_panel_background_unlocked", nullptr},
                   {"TimerIcon", "amulet_panel_timer_icon", nullptr},
                   {"Notification", "amulet_panel_notification", nullptr},
                   {"UnlockedText1", nullptr, "Ready to open"},
                   {"UnlockedText2", nullptr, "Ready to open"},
                   {"AmuletIcon1", "amulet_panel_amulet_icon", nullptr},
                   {"AmuletIcon2", "amulet_panel_amulet_icon", nullptr},
                   {"Tome", "amulet_panel_tome", nullptr},
                   {"Chain", "amulet_panel_chain", nullptr},
                   {"Bar1", "amulet_panel_bar", nullptr},
                   {"Bar2", "amulet_panel_bar", nullptr}});
}

TEST_F(ChestSlotsTest, AStateObjectForUnlockingAndReadyShowsInBothLooksAndInNoOther) {
    AddSlotChest(SlotChest("box", 0, ChestState::Acquired, 4, 600));
    Build();
    Engine::GameObject& both = Engine::CreateUIChild(*slotObjects[0], "UnlockingOrReady");
    // The mask joins two looks, and the object shows while the current look is one of them. It is
    // added to the list after Build, so the list must be read again at each change of look.
    View(0)._stateViewList.push_back({&both, ViewState::Acquired | ViewState::Unlocked});
    const std::pair<std::function<void()>, bool> looks[] = {
        {[this] { View(0).Acquired(); }, true},     {[this] { View(0).Unlocked(); }, true},
        {[this] { View(0).Clear(); }, false},       {[this] { View(0).NotAcquired(); }, false},
        {[this] { View(0).NotAssembled(); }, false}, {[this] { View(0).Unlocked(); }, true}};
    // The looks are set on the view alone, without touching the chest. The last step goes back to
    // Unlocked after three looks that hide the object, which shows that hiding isn't final.
    for (const auto& [setLook, shown] : looks) {
        setLook();
        EXPECT_EQ(both.activeSelf(), shown) << static_cast<int>(View(0).Look());
    }
}

TEST_F(ChestSlotsTest, TheFourthSlotEmptyTakesTheSecondsIndexOnceTheSecondClears) {
    AddSlotChest(SlotChest("first", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("second", 1, ChestState::NotAcquired));
    AddSlotChest(SlotChest("third", 2, ChestState::NotAcquired));
    Build();
    // With slots 0 to 2 filled, slot 3 is the first empty slot and reports 3. When "second" goes,
    // slot 1 becomes the first empty one, so slot 3 now reports 1 although it has not changed
    // itself. The index of an empty slot is therefore the place for the next chest, not the slot's
    // position.
    EXPECT_EQ(Panel().GetTomeIndex(Slot(3)), 3);
    EXPECT_EQ(Panel().FindEmptyChestPresenter(), &Slot(3));
    RemoveChest(record.Chests, "second");
    EXPECT_EQ(Panel().GetTomeIndex(Slot(3)), 1) << "an empty slot's index is the first empty slot's";
    EXPECT_EQ(Panel().FindEmptyChestPresenter(), &Slot(1));
}

TEST_F(ChestSlotsTest, ATapDoesWhatFitsTheChestsState) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("unlocking", 1, ChestState::Acquired, 4, 600));
    AddSlotChest(SlotChest("ready", 2, ChestState::Unlocked));
    AddSlotChest(SlotChest("collecting", 3, ChestState::NotAssembled, 1));
    Build();
    ChestInfoWindow& info = *ChestInfoWindow::Instance();
    std::vector<std::string> hooks;
    // The hook looks at the window while it runs and notes "late" if the window is already open.
    // The order of the two can't be seen from the state after the tap, only from inside the hook.
    View(1)._onResearchingLootboxClicked.Subscribe([&] { hooks.push_back(info.IsOpen() ? "late" : "researching"); });
    int notAssembled = 0;
    Slot(3).OnNotAssembledClicked().Subscribe([&] { ++notAssembled; });

    Tap(0);
    EXPECT_EQ(info.Chest(), ProfileChest("waiting"));
    info.HideWindow();
    Tap(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"researching"})) << "the hook comes before the window";
    EXPECT_EQ(info.Chest(), ProfileChest("unlocking"));
    info.HideWindow();
    Tap(3);
    EXPECT_EQ(notAssembled, 1);
    EXPECT_FALSE(info.IsOpen());
    Tap(2);
    ChestHarvestWindow& harvest = *ChestHarvestWindow::Instance();
    EXPECT_EQ(harvest.ChestObservation().Value(), ProfileChest("ready"));
    EXPECT_EQ(harvest.ChestType(), DataContainers::ChestType::Common);

    // The tips open the window only for a waiting or unlocking chest.
    harvest.FullSkip();
    Slot(3).OpenInfoWindowWithTip();
    EXPECT_FALSE(info.IsOpen());
    Slot(1).OpenInfoWindowWithTip();
    EXPECT_EQ(info.Chest(), ProfileChest("unlocking"));
}

TEST_F(ChestSlotsTest, ATapOnAHarvestedChestDoesNothing) {
    AddSlotChest(SlotChest("harvested", 0, ChestState::Harvested));
    Build();
    int hooks = 0;
    // One counter serves all three hooks, so a 0 means that a harvested chest was taken for none
    // of the other states. The frame after the tap gives a delayed reaction the chance to show.
    for (auto* hook : {&View(0)._onUnlockedLootboxClicked, &View(0)._onResearchingLootboxClicked,
                       &View(0)._onNotAssembledLootboxClicked}) {
        hook->Subscribe([&hooks] { ++hooks; });
    }
    Tap(0);
    Frames(1);
    EXPECT_FALSE(ChestInfoWindow::Instance()->IsOpen());
    EXPECT_EQ(ChestHarvestWindow::Instance()->ChestObservation().Value(), nullptr);
    EXPECT_EQ(hooks, 0);
}

TEST_F(ChestSlotsTest, TheTipOpensTheWindowOnlyForAWaitingOrUnlockingChestAndPointsAtItsButtonHalfASecondLater) {
    struct Case {
        ChestState state;
        bool opens;
    };
    for (const Case& c : {Case{ChestState::NotAcquired, true}, Case{ChestState::Acquired, true},
                          Case{ChestState::Unlocked, false}, Case{ChestState::NotAssembled, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        record.Chests.clear();
        AddSlotChest(SlotChest("box", 0, c.state, 4, 600));
        Build();
        ChestInfoWindow& info = *ChestInfoWindow::Instance();
        // Fetched inside the loop, as each round assembles a new menu and the pointer of the
        // previous one went with its canvas.
        AnimatedPointer::AnimatedPointerPresenter& pointer = MenuPointer();
        Slot(0).OpenInfoWindowWithTip();
        EXPECT_EQ(info.IsOpen(), c.opens);
        // The two waits bracket the half second: 0.4 seconds is too early and 0.6 is past it. For
        // the states that open no window the second check makes sure that the pointer doesn't come
        // on its own.
        Seconds(0.4);
        EXPECT_FALSE(pointer.IsShown()) << "not before half a second";
        Seconds(0.2);
        EXPECT_EQ(pointer.IsShown(), c.opens) << "the tutorial's arrow points into the open window";
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

TEST_F(ChestSlotsTest, ClosingTheWindowTakesItsPointerAwayWhetherShownOrStillDue) {
    AddSlotChest(SlotChest("box", 0, ChestState::NotAcquired));
    Build();
    ChestInfoWindow& info = *ChestInfoWindow::Instance();
    AnimatedPointer::AnimatedPointerPresenter& pointer = MenuPointer();
    Slot(0).OpenInfoWindowWithTip();
    Seconds(0.6);
    ASSERT_TRUE(pointer.IsShown());
    info.HideWindow();
    EXPECT_FALSE(pointer.IsShown()) << "it goes with the window";
    Tap(0);
    Seconds(0.6);
    EXPECT_FALSE(pointer.IsShown()) << "a plain tap opens the window without the tip's pointer";
    info.HideWindow();

    // The pointer is due at 0.5 seconds and the window closes at 0.2. The plain tap then opens it
    // again, and the wait ends 0.8 seconds after the tip. A delay that had survived the closing
    // would have run out by then and put its pointer into the new window.
    Slot(0).OpenInfoWindowWithTip();
    Seconds(0.2);
    info.HideWindow();
    Tap(0);
    Seconds(0.6);
    EXPECT_FALSE(pointer.IsShown()) << "a pointer still due when the window closed never comes";
}

TEST_F(ChestSlotsTest, TheInformationWindowsRewardRowsStackEachUnderItsCaptionAboveTheActionButton) {
    Build();
    Engine::GameObject& content = *ChestInfoWindow::Instance()->_content.Get();
    Engine::Transform* rewards = content.transform().Find("Rewards");
    Engine::Transform* button = content.transform().Find("StartUnlockButton");
    ASSERT_NE(rewards, nullptr);
    ASSERT_NE(button, nullptr);
    // The rows are placed relative to the Rewards object, so its height is added to bring them
    // onto the same scale as the button. The sums take each position as the middle of its
    // rectangle, with y growing upwards.
    const float rewardsY = Engine::RectOf(rewards->gameObject()).anchoredPosition().y;
    const auto& buttonRect = Engine::RectOf(button->gameObject());
    const float buttonTop = buttonRect.anchoredPosition().y + buttonRect.sizeDelta().y / 2.0F;
    const std::pair<const char*, const char*> rows[] = {{"GoldCount", "UI_SHOP_INAPP_TXT_GOLD"},
                                                        {"Common", "UI_CARDS_INFO_TXT_COMMON"},
                                                        {"Rare", "UI_CARDS_INFO_TXT_RARE"},
                                                        {"Epic", "UI_CARDS_INFO_TXT_EPIC"},
                                                        {"Legendary", "UI_CARDS_INFO_TXT_LEGENDARY"}};
    std::optional<float> above;
    for (const auto& [name, key] : rows) {
        Engine::Transform* row = rewards->Find(name);
        ASSERT_NE(row, nullptr) << name;
        const auto& rect = Engine::RectOf(row->gameObject());
        const float y = rewardsY + rect.anchoredPosition().y;
        // Holds the lower edge of the previous row and is empty for the first. A row at y 100 with
        // height 40 reaches from 120 down to 80, so the next row's upper edge may be at most 80.
        // The rows must therefore be listed from top to bottom.
        if (above) {
            EXPECT_LE(y + rect.sizeDelta().y / 2.0F, *above) << name << " overlaps the row above it";
        }
        above = y - rect.sizeDelta().y / 2.0F;
        EXPECT_GE(*above, buttonTop) << name << " runs into the action button";
        Engine::Transform* caption = row->Find("Caption");
        ASSERT_NE(caption, nullptr) << name;
        auto* localized = caption->gameObject().GetComponent<LocalizedText>();
        ASSERT_NE(localized, nullptr) << name;
        EXPECT_EQ(localized->Key, key);
    }
}

TEST_F(ChestSlotsTest, TheInformationWindowLiesOverTheWholeMenuSoNoTapBesideItReachesTheHomeScreen) {
    Build();
    Engine::GameObject& content = *ChestInfoWindow::Instance()->_content.Get();
    Engine::Transform* backdrop = content.transform().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetSiblingIndex(), 0) << "under everything the window shows";
    auto* image = backdrop->gameObject().GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    // An image that takes raycasts swallows the taps that land on it. Without this flag the
    // backdrop would still be drawn, but taps beside the window's parts would go through to
    // whatever lies below.
    EXPECT_TRUE(image->raycastTarget());
    const Engine::RectTransform& rect = Engine::RectOf(backdrop->gameObject());
    // Anchors are shares of the parent, so a backdrop stretched from corner to corner covers no
    // more than the content object does. That's why the content's own upper anchor is checked as
    // well.
    EXPECT_EQ(rect.anchorMin(), Engine::Vector2(0.0F, 0.0F));
    EXPECT_EQ(rect.anchorMax(), Engine::Vector2(1.0F, 1.0F));
    EXPECT_EQ(Engine::RectOf(content).anchorMax(), Engine::Vector2(1.0F, 1.0F)) << "and the window over the menu";
}

TEST(ChestStateInfoKeyTest, EachChestStateHasItsOwnTextAndAStateWithNothingToSayHasNone) {
    const std::pair<ChestState, const char*> cases[] = {
        {ChestState::NotAssembled, "UI_CHEST_STATE_TXT_COLLECT_KEYS"},
        {ChestState::NotAcquired, "UI_CHEST_STATE_TXT_START_UNLOCK"},
        {ChestState::Acquired, "UI_CHEST_STATE_TXT_UNLOCKING"},
        {ChestState::Unlocked, "UI_CHEST_STATE_TXT_READY"},
        {ChestState::Harvested, nullptr},
        {static_cast<ChestState>(5), nullptr},
    };
    for (const auto& [state, key] : cases) {
        const char* text = ChestStateInfoKey(state);
        // A state without a text gives a null pointer, which must not be turned into a string.
        // Both sides use "none" in its place, so a difference shows up as readable text in the
        // failure.
        EXPECT_EQ(text ? std::string(text) : "none", key ? std::string(key) : "none") << static_cast<int>(state);
    }
}

TEST_F(ChestSlotsTest, ATapOnAChestCollectingKeysAndAChestTurningReadyShowTheStateBubbleOverTheirSlot) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("unlocking", 1, ChestState::Acquired, 4, 600));
    AddSlotChest(SlotChest("collecting", 3, ChestState::NotAssembled, 1));
    Build();
    ChestStateInfo& bubble = *node->transform().Find("ChestStateInfo")->gameObject().GetComponent<ChestStateInfo>();
    const auto text = [&bubble] { return bubble._descriptionText.Get()->text(); };
    for (int i = 0; i < 4; ++i) {
        // Puts the slots at x 0, 100, 200 and 300, so the bubble's x alone tells which slot it
        // stands over: 300 for the collecting chest and 100 for the one that turns ready.
        slotObjects[static_cast<std::size_t>(i)]->transform().setPosition(Engine::Vector3{100.0F * i, 0.0F, 0.0F});
    }
    EXPECT_FALSE(bubble.gameObject().activeSelf()) << "nothing is ready at the start";

    Tap(3);
    ASSERT_TRUE(bubble.gameObject().activeSelf());
    EXPECT_EQ(text(), Localization::GetText("UI_CHEST_STATE_TXT_COLLECT_KEYS"));
    EXPECT_FLOAT_EQ(bubble.transform().position().x, 300.0F);
    Tap(0);
    EXPECT_FALSE(bubble.gameObject().activeSelf()) << "any other tap takes it away";
    ChestInfoWindow::Instance()->HideWindow();

    // The unlocking chest's time runs out.
    record.Chests[1].State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    Frames(1);
    ASSERT_TRUE(bubble.gameObject().activeSelf());
    EXPECT_EQ(text(), Localization::GetText("UI_CHEST_STATE_TXT_READY"));
    EXPECT_FLOAT_EQ(bubble.transform().position().x, 100.0F);
    // The bubble moves at once but its arrow only follows in a frame, so another frame passes
    // before the arrow's position is read.
    Frames(1);
    EXPECT_GT(bubble._arrowTransform.Get()->position().y, 0.0F) << "the arrow points down at the slot from above";

    // A tap that opens a window bounces its slot.
    std::array<int, 4> bounces{};
    // The listeners take the slot's number by value and the counters by reference, so each one
    // counts for its own slot. They are added only now, which leaves the earlier taps out of the
    // count.
    for (std::size_t i = 0; i < bounces.size(); ++i) {
        slotObjects[i]->GetComponent<Shell::StoreItemBouncingAnimation>()->_onStartAnimation.AddListener(
            [&bounces, i] { ++bounces[i]; });
    }
    Tap(1);
    EXPECT_FALSE(bubble.gameObject().activeSelf());
    Frames(2);
    EXPECT_EQ(bounces, (std::array<int, 4>{0, 1, 0, 0})) << "the ready slot bounces as it opens";
    ChestHarvestWindow::Instance()->FullSkip();
    // The collecting chest answers with its bubble and opens no window, so the totals must stay as
    // they were after the ready chest was tapped.
    Tap(3);
    Frames(2);
    EXPECT_EQ(bounces, (std::array<int, 4>{0, 1, 0, 0})) << "a tap that opens nothing does not";
}

TEST_F(ChestSlotsTest, AnUnlockingChestsCostIsTheHighPlaceholderUntilTheProfileHolderExists) {
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 600));
    Build();
    ChestInfoWindow& info = *ChestInfoWindow::Instance();
    Tap(0);
    Seconds(0.1);
    ASSERT_TRUE(info.IsOpen());
    EXPECT_EQ(info._unlockButtonCostText.Get()->text(), "<sprite=0> 2") << "ten minutes at 2 gems per ten minutes";
    // Removes the object that holds the current profile while the window is open. The next tick of
    // the countdown then finds no profile to work out a cost from, and the text changes from 2 to
    // 99 and not to nothing or 0, which would read as free.
    Engine::Object::DestroyImmediate(&Profile::Instance()->gameObject());
    Seconds(1.0);
    EXPECT_EQ(info._unlockButtonCostText.Get()->text(), "<sprite=0> 99");
}

TEST_F(ChestSlotsTest, ASlotsPointerShowsTheTutorialsArrowAtThatSlot) {
    AddSlotChest(SlotChest("box", 2, ChestState::NotAcquired));
    Build();
    AnimatedPointer::AnimatedPointerPresenter& pointer = MenuPointer();
    EXPECT_FALSE(pointer.IsShown());
    Slot(2).ShowPointer();
    Frames(1);
    ASSERT_TRUE(pointer.IsShown());
    EXPECT_EQ(pointer._view.Get()->_pointerHolder.Get()->position().x,
              slotObjects[2]->transform().Find("TutorialArrow")->position().x);
}

TEST_F(ChestSlotsTest, TheTutorialsArrowGoesOnATouchAfterItsGraceTimeOrWhenTheMenusCurrentWindowChanges) {
    // The registry knows which menu window is current. It is needed for the last part of the test,
    // where opening a window has to be noticed as a change.
    Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    AddSlotChest(SlotChest("box", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("other", 2, ChestState::NotAcquired));
    Build();
    AnimatedPointer::AnimatedPointerPresenter& pointer = MenuPointer();
    ASSERT_FLOAT_EQ(pointer._blockWaitTime, 2.0F);
    // Press and release each get a frame of their own, as the input is looked at once per frame
    // and a touch begun and ended between two frames might not be seen.
    const auto touch = [this] {
        Engine::Input::BeginTouch(7, {5.0F, 5.0F});
        Frames(1);
        Engine::Input::EndTouch(7);
        Frames(1);
    };
    struct Case {
        double touchAfter;
        bool stays;
    };
    // A touch shows for two frames, down then up: ending a frame before the grace time's end, or starting a
    // frame after it (the end itself is no frame the clock reliably hits).
    for (const Case& c : {Case{1.96, true}, Case{2.02, false}}) {
        SCOPED_TRACE(c.touchAfter);
        Slot(2).ShowPointer();
        // The wait stops 0.02 seconds short of the case's time, leaving room for the touch itself.
        // The pointer must still be shown at this moment, so if it is gone afterwards the touch
        // was the cause and not the time.
        Seconds(c.touchAfter - 0.02);
        ASSERT_TRUE(pointer.IsShown());
        touch();
        EXPECT_EQ(pointer.IsShown(), c.stays);
        EXPECT_EQ(pointer.Target() != nullptr, c.stays);
        // In the first case the arrow is still up at this point. Taking it away by hand lets the
        // next case start from the same state.
        pointer.StopPointing();
    }

    Slot(2).ShowPointer();
    Seconds(1.5);
    // The touch comes 2.5 seconds after the first call but only 1 second after this one. It would
    // end the pointing if the 2 seconds of grace were still counted from the first call.
    Slot(2).ShowPointer();
    Seconds(1.0);
    touch();
    EXPECT_TRUE(pointer.IsShown()) << "pointing again starts the grace time again";

    Tap(0);
    Frames(1);
    ASSERT_TRUE(ChestInfoWindow::Instance()->IsOpen());
    EXPECT_FALSE(pointer.IsShown()) << "a window change breaks it off";
    ChestInfoWindow::Instance()->HideWindow();
    Frames(1);
    EXPECT_FALSE(pointer.IsShown()) << "and it stays gone once the window closes";
    EXPECT_EQ(pointer.Target(), nullptr);
}

TEST_F(ChestSlotsTest, RemovingAChestClearsOnlyItsSlotAndAnEmptySlotsIndexIsThatOfTheFirstEmptySlot) {
    for (int i = 0; i < 3; ++i) {
        AddSlotChest(SlotChest("c" + std::to_string(i), i, ChestState::NotAcquired));
    }
    Build();
    EXPECT_EQ(Panel().GetTomeIndex(Slot(3)), 3);
    RemoveChest(record.Chests, "c1");
    EXPECT_TRUE(Slot(1).IsEmpty());
    EXPECT_EQ(View(1).Look(), ViewState::Empty);
    EXPECT_EQ(Slot(0).GUID(), "c0");
    EXPECT_EQ(Slot(2).GUID(), "c2");
    EXPECT_EQ(Panel().GetTomeIndex(Slot(3)), 1) << "slot 3 shares the empty GUID of slot 1, the first empty one";
    // A filled slot has a GUID of its own and is found at its own place. Only the empty slots
    // share one, which is why their index moves to the first of them.
    EXPECT_EQ(Panel().GetTomeIndex(Slot(2)), 2);
}

TEST_F(ChestSlotsTest, ANewChestCollectsItsKeysOneImpactAtATimeBeforeItShowsAsWaiting) {
    Build();
    // Added after Build, so these chests are new to the slots. The record already says 4 keys for
    // the first, but the slot starts its bar at 0 and counts up only as the keys land.
    AddSlotChest(SlotChest("new", 0, ChestState::NotAcquired, 4));
    AddSlotChest(SlotChest("other", 2, ChestState::NotAcquired, 1));
    Frames(1);
    EXPECT_EQ(View(0).Look(), ViewState::NotAssembling) << "its keys are still to fly in";
    EXPECT_FLOAT_EQ(Bar(0), 0.0F);
    EXPECT_FLOAT_EQ(Animation(0).LastShowPeak(), LootboxAnimationView::AdeptPeak);

    // The list has one count per slot, in slot order. This one sends 2 keys to slot 0 and 1 to
    // slot 2, which makes 3 items in the air. The chest in slot 0 needs 4, so it must stay in its
    // collecting look when they have landed.
    Manager().OnSpendKeys().Invoke({2, 0, 1, 0});
    Frames(1);
    EXPECT_EQ(Flying(), 3U);
    Seconds(2.0);
    EXPECT_EQ(Flying(), 0U);
    EXPECT_EQ(Slot(0).CurrentKeys(), 2);
    EXPECT_EQ(Slot(2).CurrentKeys(), 1);
    EXPECT_EQ(View(0).Look(), ViewState::NotAssembling);

    Manager().OnSpendKeys().Invoke({2, 0, 0, 0});
    // Splits the end of the flight from the end of the bar. After 1.5 seconds both keys are
    // counted, making 4, but the bar is still on its way, and only the further second fills it and
    // brings the waiting look. Switching at the count would cut the filling short.
    Seconds(1.5);
    EXPECT_EQ(Slot(0).CurrentKeys(), 4);
    EXPECT_EQ(View(0).Look(), ViewState::NotAssembling) << "the bar is still filling";
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Bar(0), 1.0F);
    EXPECT_EQ(View(0).Look(), ViewState::NotAcquired);
}

TEST_F(ChestSlotsTest, ASingleKeyStartsAtOnceAndEachArrivalPlaysTheImpactSound) {
    Sounds({"KeyFlyImpact"});
    Build();
    AddSlotChest(SlotChest("new", 0, ChestState::NotAcquired, 4));
    AddSlotChest(SlotChest("other", 2, ChestState::NotAcquired, 1));
    Frames(1);
    Engine::Transform& holder = *node->transform().Find("KeyFlight");
    Manager().OnSpendKeys().Invoke({1, 0, 0, 0});
    Frames(1);
    ASSERT_EQ(Flying(), 1U);
    // Child 0 is the spawn point, so the flying items start at child 1.
    EXPECT_TRUE(holder.GetChild(1)->gameObject().activeSelf()) << "the only item waits for nothing";
    Seconds(0.96);
    EXPECT_EQ(Played("KeyFlyImpact"), 0) << "still flying: the moves last a second";
    Seconds(0.1);
    EXPECT_EQ(Played("KeyFlyImpact"), 1);

    // Three items a tenth of a second apart: one impact sound as each lands.
    Manager().OnSpendKeys().Invoke({2, 0, 1, 0});
    Frames(1);
    EXPECT_TRUE(holder.GetChild(1)->gameObject().activeSelf());
    EXPECT_FALSE(holder.GetChild(2)->gameObject().activeSelf()) << "the second starts a tenth later";
    Seconds(1.02);
    EXPECT_EQ(Played("KeyFlyImpact"), 2);
    Seconds(0.1);
    EXPECT_EQ(Played("KeyFlyImpact"), 3);
    Seconds(0.1);
    EXPECT_EQ(Played("KeyFlyImpact"), 4);
    Seconds(1.0);
    EXPECT_EQ(Played("KeyFlyImpact"), 4) << "one per arrival";
}

TEST_F(ChestSlotsTest, KeysWaitWhileTheMenuIsCoveredAndFlyInTheFirstFreeFrame) {
    Build();
    AddSlotChest(SlotChest("new", 0, ChestState::NotAcquired, 1));
    Frames(1);
    // The gate calls the lambda again whenever it is asked, and the lambda reads this variable
    // through a reference. Setting it to false is therefore enough to free the keys in the next
    // frame.
    bool busy = true;
    *KeyFlightGate::MatchReportBusy = [&busy] { return busy; };
    Manager().OnSpendKeys().Invoke({1, 0, 0, 0});
    Frames(5);
    EXPECT_EQ(Flying(), 0U);
    busy = false;
    Frames(1);
    EXPECT_EQ(Flying(), 1U);

    Manager().OnSpendKeys().Invoke({0, 0, 0, 0});
    Frames(1);
    // The 1 is the key sent before, which is still flying. A flight for the empty list would have
    // raised the count.
    EXPECT_EQ(Flying(), 1U) << "no keys, no flight";
}

TEST_F(ChestSlotsTest, KeysWaitWhileAMenuWindowIsOpenAndNoKeysFlyNothingAndPlayNoSound) {
    Sounds({"KeyFlyStart"});
    Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    AddSlotChest(SlotChest("waiting", 1, ChestState::NotAcquired));
    Build();
    AddSlotChest(SlotChest("new", 0, ChestState::NotAcquired, 1));
    Frames(1);
    Tap(1);
    Frames(1);
    ASSERT_TRUE(ChestInfoWindow::Instance()->IsOpen());
    // The request for the flight comes while the information window is open and must be remembered
    // until it closes. The start sound waits with it: a sound at the time of the request would be
    // heard long before any key is seen.
    Manager().OnSpendKeys().Invoke({1, 0, 0, 0});
    Frames(5);
    EXPECT_EQ(Flying(), 0U) << "waits under the open window";
    EXPECT_EQ(Played("KeyFlyStart"), 0);
    ChestInfoWindow::Instance()->HideWindow();
    Frames(1);
    EXPECT_EQ(Flying(), 1U) << "in the first frame with no window open";
    EXPECT_EQ(Played("KeyFlyStart"), 1);

    Frames(1);
    // Four zeros are a valid list with nothing to fly. The running total staying at 1 shows that
    // the start sound isn't played for it either.
    Manager().OnSpendKeys().Invoke({0, 0, 0, 0});
    Frames(2);
    EXPECT_EQ(Played("KeyFlyStart"), 1) << "no keys, no sound";
}

TEST_F(ChestSlotsTest, DuringTheHardTutorialKeysFlyAtOnceUnderAnOpenWindow) {
    // This value stands for the hard tutorial and has to be in the record before Build. Apart from
    // it the steps are those of the test with the open window, where the keys wait.
    record.Tutorial_Big_State = 1;
    Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    AddSlotChest(SlotChest("waiting", 1, ChestState::NotAcquired));
    Build();
    AddSlotChest(SlotChest("new", 0, ChestState::NotAcquired, 1));
    Frames(1);
    Tap(1);
    Frames(1);
    ASSERT_TRUE(ChestInfoWindow::Instance()->IsOpen());
    Manager().OnSpendKeys().Invoke({1, 0, 0, 0});
    // No frame passes between the request and this check, so a flight that was queued for the next
    // frame would fail it.
    EXPECT_EQ(Flying(), 1U) << "in the same frame";
}

TEST_F(ChestSlotsTest, AnItemFlyingToASlotNotRightOfTheSpawnPointIsMirrored) {
    AddSlotChest(SlotChest("left", 0, ChestState::NotAcquired, 0));
    AddSlotChest(SlotChest("above", 1, ChestState::NotAcquired, 0));
    AddSlotChest(SlotChest("right", 3, ChestState::NotAcquired, 0));
    Build();
    Engine::Transform& holder = *node->transform().Find("KeyFlight");
    const Engine::Vector3 spawn = holder.Find("Spawn")->position();
    const std::pair<std::size_t, float> places[] = {{0, -100.0F}, {1, 0.0F}, {3, 100.0F}};
    for (const auto& [slot, dx] : places) {
        // Places slot 0 at 100 to the left of the spawn point, slot 1 straight above it and slot 3
        // at 100 to the right. Slot 2 has no chest and gets no key, so children 1 to 3 of the
        // holder belong to slots 0, 1 and 3 in that order.
        slotObjects[slot]->transform().setPosition(Engine::Vector3{spawn.x + dx, spawn.y + 200.0F, 0.0F});
    }
    Manager().OnSpendKeys().Invoke({1, 1, 0, 1});
    Frames(1);
    ASSERT_EQ(Flying(), 3U);
    // Past each item's first move: at its first scale, times its direction.
    Seconds(0.45);
    std::vector<float> scales;
    for (int item = 1; item <= 3; ++item) {
        // The direction is carried by the sign of the x scale: negative mirrors the picture. The
        // difference in x has to be greater than 0 to leave it unmirrored, so the slot straight
        // above, with a difference of 0, falls on the mirrored side.
        scales.push_back(holder.GetChild(item)->localScale().x);
    }
    EXPECT_LT(scales[0], 0.0F) << "to the left";
    EXPECT_LT(scales[1], 0.0F) << "straight up counts as not to the right";
    EXPECT_GT(scales[2], 0.0F) << "to the right";
}

TEST_F(ChestSlotsTest, TheFanSpreadsTheFlightsItemsEvenlyRoundTheSpawnPoint) {
    struct Case {
        int counter;
        int total;
        float degrees;
    };
    // Integer division of the circle: seven items are 51 degrees apart,
    // not 51.43.
    for (const Case& c : {Case{0, 3, 0.0F}, Case{1, 3, 120.0F}, Case{2, 3, 240.0F}, Case{6, 7, 306.0F},
                          Case{1, 2, 180.0F}, Case{0, 1, -1.0F}}) {
        // The step between items is 360 divided by the total in whole numbers. For 7 items it is
        // 51 degrees, so item 6 stands at 306. An exact division would give 308.57, which at a
        // distance of 10 moves x by about 0.36, far outside the tolerance.
        const KeyFlyAnimationData data(nullptr, nullptr, c.counter, c.total, 1);
        const Engine::Vector3 fan = data.GetFirstMovePosition(10.0F);
        // A negative angle marks the case of a single item, which has no fan at all. Its expected
        // position is zero and not a point at 0 degrees, which would be 10 to the right.
        if (c.degrees < 0.0F) {
            EXPECT_EQ(fan, Engine::Vector3::zero) << "a single item stays where it spawned";
            continue;
        }
        const float radians = c.degrees * 3.14159265F / 180.0F;
        EXPECT_NEAR(fan.x, 10.0F * std::cos(radians), 1e-3F) << c.counter << " of " << c.total;
        EXPECT_NEAR(fan.y, 10.0F * std::sin(radians), 1e-3F) << c.counter << " of " << c.total;
    }
}

TEST_F(ChestSlotsTest, EachChestKindFlashesItsOwnPeakAndAnyOtherKindFlashesAsIron) {
    Build();
    const std::pair<const char*, float> kinds[] = {
        {"tome_adept", 1.25F}, {"tome_royal", 1.17F}, {"tome_mystical", 1.25F}, {"tome_wooden", 1.1F}, {"", 1.1F}};
    for (const auto& [kind, peak] : kinds) {
        LootboxAnimationView& view = Animation(0);
        view.PlayShowAnimation(kind);
        float highest = 0.0F;
        // The glow rises and falls within the show animation, so its top is found by sampling each
        // frame. A frame may fall just beside the real top, hence the wider tolerance of 0.01. The
        // value after the last frame must have settled at 1 again.
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            highest = std::max(highest, view._tomeMaterial->GetFloat("_MainTexEmi"));
        }
        EXPECT_NEAR(highest, peak, 0.01F) << kind;
        EXPECT_NEAR(view._tomeMaterial->GetFloat("_MainTexEmi"), 1.0F, 1e-4F) << kind << ": back to 1";
    }
    auto& manager = *node->GetComponent<LootboxAnimationManagerPresenter>();
    // Leaves a known peak of 1.17 behind before the manager is asked for slots that don't exist.
    // Had either index ended up at slot 0, another peak would most likely be recorded there.
    Animation(0).PlayShowAnimation("tome_royal");
    for (int index : {-1, 4}) {
        manager.PlayShowAnimation(index);
    }
    EXPECT_FLOAT_EQ(Animation(0).LastShowPeak(), 1.17F) << "no slot outside 0..3";
}

TEST_F(ChestSlotsTest, TheShippedChestKindsBetweenThemPlayEveryShowVariant) {
    Build();
    // The root points at the project's own resources only while the chest records are loaded and
    // then goes back to the fixture's folder. The menu is built before the switch, so it still
    // uses the fixture's data.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    const auto records = Engine::Resources::LoadAll<DataContainers::ChestServerData>("DataContainers/Server/Chests");
    Engine::Resources::SetRoot(root.Path().string());
    ASSERT_FALSE(records.empty());
    LootboxAnimationView& view = Animation(0);
    const std::pair<const char*, Engine::GameObject*> variants[] = {{"iron", view._iron.Get()},
                                                                   {"adept", view._adept.Get()},
                                                                   {"mystic", view._mystic.Get()},
                                                                   {"royal", view._royal.Get()}};
    std::set<std::string> played;
    for (const auto& record : records) {
        for (const auto& [name, particles] : variants) {
            ASSERT_NE(particles, nullptr) << name;
            // Turns off what the previous record switched on, so an active variant after the call
            // can only come from this record. Without it the set would fill up with leftovers.
            particles->SetActive(false);
        }
        view.PlayShowAnimation(record->GUID);
        for (const auto& [name, particles] : variants) {
            if (particles->activeSelf()) {
                played.insert(name);
            }
        }
        if (record->Id == "tome_wooden") {
            EXPECT_TRUE(view._iron.Get()->activeSelf());
        }
    }
    EXPECT_EQ(played, (std::set<std::string>{"adept", "iron", "mystic", "royal"}))
        << "a variant no chest kind names never shows in the running client";
}

TEST_F(ChestSlotsTest, ReadyChestsGlowInStepAndClearingASlotStopsOnlyTheGlowsOfSlotsNotReady) {
    AddSlotChest(SlotChest("first", 0, ChestState::Unlocked));
    AddSlotChest(SlotChest("second", 1, ChestState::Acquired, 4, 600));
    AddSlotChest(SlotChest("third", 2, ChestState::Unlocked));
    Build();
    // Gives the chests in slots 0 and 2 a head start of 0.3 seconds. When the third one then turns
    // ready, equal glow values mean that the first two began again together with it, as otherwise
    // they would be 0.3 seconds ahead.
    Seconds(0.3);
    record.Chests[1].State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    Seconds(0.1);
    for (int slot : {0, 2}) {
        EXPECT_FLOAT_EQ(Animation(slot)._unlockedTomeGlow1.Get()->color().a,
                        Animation(1)._unlockedTomeGlow1.Get()->color().a)
            << "slot " << slot << " restarted with the latest ready chest";
    }

    record.Chests[1].State = ChestState::Harvested;
    profile->UpdateFrom(record);
    // The chest leaves the ready state first and the slot is cleared after that. Slots 0 and 2
    // still hold ready chests, so their glow must go on, and only slot 1 goes dark.
    Slot(1).Clear();
    EXPECT_TRUE(Animation(0).IsUnlockAnimationPlaying());
    EXPECT_TRUE(Animation(2).IsUnlockAnimationPlaying());
    EXPECT_FALSE(Animation(1).IsUnlockAnimationPlaying());
}

TEST_F(ChestSlotsTest, TheOpeningHintPointsAtAReadySlotOrAWaitingOneWhileNothingUnlocks) {
    struct Case {
        std::vector<std::pair<int, ChestState>> slots;
        int arrow;
    };
    // A ready chest comes first, even if another one is unlocking or a waiting one sits in a lower
    // slot. Without a ready chest the hint goes to a waiting one, but only while nothing unlocks.
    // In the first case slot 0 is unlocking, so the waiting chest in slot 1 gets no arrow, written
    // as -1.
    const Case cases[] = {
        {{{0, ChestState::Acquired}, {1, ChestState::NotAcquired}}, -1},
        {{{0, ChestState::NotAcquired}, {1, ChestState::NotAssembled}}, 0},
        {{{0, ChestState::NotAcquired}, {3, ChestState::Unlocked}}, 3},
        {{{1, ChestState::Acquired}, {2, ChestState::Unlocked}}, 2},
    };
    for (const Case& c : cases) {
        record.Chests.clear();
        for (const auto& [index, state] : c.slots) {
            AddSlotChest(SlotChest("c" + std::to_string(index), index, state, 4, 600));
        }
        Build();
        node->GetComponent<LootboxOpeningHelperPresenter>()->Init();
        EXPECT_EQ(node->GetComponent<LootboxOpeningHelperView>()->Shown(), c.arrow) << "case arrow " << c.arrow;
        Engine::Object::DestroyImmediate(canvas);
    }
}

TEST_F(ChestSlotsTest, OnlyChestsOpenedFromThePointedSlotCountAndTheThirdEndsTheHint) {
    AddSlotChest(SlotChest("a", 0, ChestState::Unlocked));
    AddSlotChest(SlotChest("b", 1, ChestState::NotAcquired));
    Build();
    auto& helper = *node->GetComponent<LootboxOpeningHelperPresenter>();
    auto& arrow = *node->GetComponent<LootboxOpeningHelperView>();
    helper.Init();
    ASSERT_EQ(arrow.Shown(), 0);

    // A chest leaving the profile is what the helper takes for an opened one. Whether it counts
    // depends on the slot the arrow points at in that moment, so "b" in slot 1 adds nothing while
    // the arrow is at slot 0.
    auto remove = [this](const std::string& guid) {
        auto& chests = record.Chests;
        chests.erase(std::remove_if(chests.begin(), chests.end(), [&](const auto& c) { return c.GUID == guid; }),
                     chests.end());
        profile->UpdateFrom(record);
        Frames(1);
    };
    remove("b");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(LootboxOpeningHelperDataHandler::CountKey, 0), 0) << "not pointed at";
    remove("a");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(LootboxOpeningHelperDataHandler::CountKey, 0), 1);

    // Chest "a" has made the count 1. Round 2 begins with 1 and round 3 with 2, so the arrow still
    // shows in both, and their removals bring the count to 3. The chest after them is just as
    // ready but gets no arrow.
    for (int round = 2; round <= 3; ++round) {
        AddSlotChest(SlotChest("r" + std::to_string(round), 0, ChestState::Unlocked));
        Frames(1);
        helper.Init();
        EXPECT_EQ(arrow.Shown(), 0) << "round " << round << ": still below 3";
        remove("r" + std::to_string(round));
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(LootboxOpeningHelperDataHandler::CountKey, 0), 3);
    AddSlotChest(SlotChest("last", 0, ChestState::Unlocked));
    Frames(1);
    helper.Init();
    EXPECT_EQ(arrow.Shown(), -1) << "gone at 3";
}

TEST_F(ChestSlotsTest, TheHintFollowsTheChestsByItselfAsTheyAreAddedStartedUnlockedAndRemoved) {
    // At 2 gems per ten minutes a full hour costs 12, so 100 gems are ample for the unlock further
    // down.
    record.Gems = 100;
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    const auto& arrow = *node->GetComponent<LootboxOpeningHelperView>();
    AddSlotChest(SlotChest("ready", 2, ChestState::Unlocked));
    Frames(1);
    EXPECT_EQ(arrow.Shown(), 2) << "an added chest";
    RemoveChest(record.Chests, "ready");
    EXPECT_EQ(arrow.Shown(), 0) << "a removed one: back to the waiting chest";
    // Nothing calls Init in this test, so the arrow must move through the events of the manager
    // and the profile alone. The single chest goes through its states, and the arrow leaves it
    // while it unlocks and returns when it is ready.
    Manager().LootboxAcquire(ProfileChest("waiting"));
    Settle();
    EXPECT_EQ(arrow.Shown(), -1) << "a started one: nothing waits to be started while it unlocks";
    Manager().LootboxUnlock(ProfileChest("waiting"), nullptr, false);
    Settle();
    ASSERT_EQ(Unlocks(), 1U);
    EXPECT_EQ(arrow.Shown(), 0) << "an unlocked one";
}

TEST_F(ChestSlotsTest, TheHintNeverShowsDuringTheHardTutorial) {
    record.Tutorial_Big_State = 1;
    // A ready chest is the strongest reason for the hint, so if the arrow stays away here the
    // tutorial is the cause and not a lack of chests.
    AddSlotChest(SlotChest("a", 0, ChestState::Unlocked));
    Build();
    node->GetComponent<LootboxOpeningHelperPresenter>()->Init();
    EXPECT_EQ(node->GetComponent<LootboxOpeningHelperView>()->Shown(), -1);
}

TEST_F(ChestSlotsTest, TheHintsArrowBobsAboveItsSlotAndKeepsOutOfTheWayWhileAWindowIsOpen) {
    Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("ready", 1, ChestState::Unlocked));
    Build();
    node->GetComponent<LootboxOpeningHelperPresenter>()->Init();
    Frames(1);
    Engine::Transform* holder = node->transform().Find("OpeningHintPointer");
    ASSERT_NE(holder, nullptr);
    auto& pointer = *holder->gameObject().GetComponent<AnimatedPointer::LootboxHelperAnimatedPointerPresenter>();
    Engine::Image& arrow = *pointer._view.Get()->_pointer.Get()->gameObject().GetComponent<Engine::Image>();
    ASSERT_TRUE(pointer.IsShown());
    EXPECT_NE(arrow.sprite(), nullptr) << "the arrow has a picture";
    const Engine::Vector3 place = slotObjects[1]->transform().Find("OpeningArrow")->position();
    EXPECT_EQ(arrow.transform().position().x, place.x);
    EXPECT_GT(place.y, slotObjects[1]->transform().position().y) << "above the ready slot";
    // Read half-way through a bob, when the arrow is above its resting place. The x stays that of
    // the slot throughout.
    Seconds(AnimatedPointer::AnimatedPointerView::BobDuration / 2);
    EXPECT_GT(arrow.transform().position().y, place.y) << "it bobs";

    Tap(0);
    Frames(1);
    ASSERT_TRUE(ChestInfoWindow::Instance()->IsOpen());
    EXPECT_FALSE(pointer.IsShown()) << "hidden under the open window";
    // The slot that the hint has chosen and the visibility of its arrow are separate. The open
    // window only hides the arrow and leaves the choice alone, so nothing has to be worked out
    // again when the window closes.
    EXPECT_EQ(node->GetComponent<LootboxOpeningHelperView>()->Shown(), 1) << "still pointing at the slot";
    ChestInfoWindow::Instance()->HideWindow();
    Frames(1);
    EXPECT_TRUE(pointer.IsShown()) << "back once no window is open";
    EXPECT_EQ(arrow.transform().position().x, place.x);
}

TEST_F(ChestSlotsTest, TheStateBubbleGrowsWithItsTextNeverBelowItsFirstHeightAndPointsAtItsHolderAfterTheFrame) {
    Build();
    ChestStateInfo& info = *node->transform().Find("ChestStateInfo")->gameObject().GetComponent<ChestStateInfo>();
    Engine::Text& label = *info._descriptionText.Get();
    Engine::RectTransform& body = *info._contentTransform.Get();
    // Gives the body its height before the first text is shown. This is the height that a short
    // text must keep and that the body returns to after a long one.
    body.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 100.0F);
    for (Engine::Transform* part : {static_cast<Engine::Transform*>(&body), info._arrowTransform.Get()}) {
        EXPECT_NE(part->gameObject().GetComponent<Engine::Image>()->sprite(), nullptr) << "drawn with a picture";
    }

    info.UpdateText("Ready");
    // The bubble hasn't been shown yet, so the update must leave the label empty. Show is the way
    // to open it with a text, and UpdateText only changes one that is open.
    EXPECT_EQ(label.text(), "") << "a hidden bubble changes nothing";
    info.Show("Ready");
    EXPECT_EQ(label.text(), "Ready");
    ASSERT_LT(label.preferredHeight(), 100.0F);
    EXPECT_FLOAT_EQ(body.rect().height, 100.0F) << "a short text keeps the first height";
    info.UpdateText("Unlocks in an hour once started; only one chest unlocks at "
                    "a time, so wait or open it now");
    ASSERT_GT(label.preferredHeight(), 100.0F);
    EXPECT_FLOAT_EQ(body.rect().height, label.preferredHeight()) << "a long text grows the body";
    info.UpdateText("Ready");
    EXPECT_FLOAT_EQ(body.rect().height, 100.0F) << "and a short one brings it back";

    Engine::Transform& holder = slotObjects[2]->transform();
    holder.setPosition(Engine::Vector3{300.0F, 40.0F, 0.0F});
    info._arrowOffset = Engine::Vector3{0.0F, 25.0F, 0.0F};
    // The arrow's local position is compared because the arrow moves along with the bubble: its
    // place in the world changes at once, while its place within the bubble waits for the frame.
    const Engine::Vector3 arrowBefore = info._arrowTransform.Get()->localPosition();
    info.SetHolder(holder);
    EXPECT_FLOAT_EQ(info.transform().position().x, 300.0F) << "the bubble moves at once";
    EXPECT_FLOAT_EQ(info._arrowTransform.Get()->localPosition().y, arrowBefore.y) << "the arrow waits for the frame";
    Frames(1);
    EXPECT_FLOAT_EQ(info._arrowTransform.Get()->position().x, 300.0F);
    // The holder is at (300, 40) and the offset is (0, 25), so the arrow ends at (300, 65)
    // wherever the bubble itself stands.
    EXPECT_FLOAT_EQ(info._arrowTransform.Get()->position().y, 65.0F);

    int presses = 0;
    PointerEventsHandler& press = *body.gameObject().GetComponent<PointerEventsHandler>();
    // The listener joins the one that closes the bubble. The event has "Up" in its name but is
    // raised by the pointer going down, so both must have run without a release.
    press.OnPointerUpEvent.AddListener([&] { ++presses; });
    Engine::PointerEventData down;
    press.OnPointerDown(down);
    EXPECT_EQ(presses, 1) << "raised on press";
    EXPECT_FALSE(info.gameObject().activeSelf()) << "a press on the bubble closes it";
}

TEST(ChestInfoGoldTest, TheGoldRangeDeviatesRoundTheLevelsAmountOrShowsTheAmountAloneAtFullDeviation) {
    struct Case {
        float percentage;
        int count;
        int level;
        const char* text;
    };
    // With an amount of 100, a share of 0.2 gives 20 and the count adds 5, so the range is 75 to
    // 125. A share of 0 leaves only the 5, and a count of -3 adds nothing. Level 9 is past the end
    // of the two amounts and takes the last one, 200, which gives 160 to 240. A share of 1 shows
    // the amount with no range.
    for (const Case& c : {Case{0.2F, 5, 0, "75 - 125"}, Case{1.0F, 5, 0, "100"}, Case{0.0F, 5, 0, "95 - 105"},
                          Case{0.2F, -3, 0, "80 - 120"}, Case{0.2F, 0, 9, "160 - 240"}}) {
        DataContainers::ChestServerData record;
        record.SoftCurrencyAmountPerLevel.emplace(std::vector<std::int32_t>{100, 200});
        record.SoftCurrencyAmountDeviationPercentage = c.percentage;
        record.SoftCurrencyAmountDeviationCount = c.count;
        EXPECT_EQ(SoftCurrencyRangeText(record, c.level, "{0} - {1}", "{0}"), c.text)
            << c.percentage << " " << c.count << " level " << c.level;
    }
}

// Adds short ways to the information window's parts. They go through Instance at each call, so
// they stay valid when a test builds the menu again, but they need Build to have run.
struct ChestInfoWindowTest : ChestSlotsTest {
    ChestInfoWindow& Info() const { return *ChestInfoWindow::Instance(); }
    ChestHarvestButtons& Buttons() const { return *Info()._buttons.Get(); }
    bool AcquireShown() const { return Buttons()._acquireButton.Get()->gameObject().activeSelf(); }
    bool UnlockShown() const { return Buttons()._unlockButton.Get()->gameObject().activeSelf(); }
    std::string InfoText() const { return Info()._textInfo.Get()->text(); }
    std::string Cost() const { return Info()._unlockButtonCostText.Get()->text(); }
};

TEST_F(ChestInfoWindowTest, TheButtonFollowsTheChestsStateAndWhetherAnotherChestUnlocks) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    Tap(0);
    Frames(1);
    EXPECT_TRUE(AcquireShown());
    EXPECT_FALSE(UnlockShown());
    Info().HideWindow();

    AddSlotChest(SlotChest("unlocking", 1, ChestState::Acquired, 4, 59));
    Frames(1);
    // The same waiting chest as before, tapped again. The only change is that another chest is
    // unlocking, so what the window offers depends on the other slots as well. The cost is for the
    // whole hour, 3600 / 600 * 2 = 12, as this chest's own countdown hasn't begun.
    Tap(0);
    Frames(1);
    EXPECT_FALSE(AcquireShown());
    EXPECT_TRUE(UnlockShown()) << "another chest unlocks: open now, for the full duration";
    EXPECT_EQ(Cost(), "<sprite=0> 12") << "an hour at 2 gems per ten minutes";
    Info().HideWindow();

    Tap(1);
    Frames(1);
    EXPECT_TRUE(UnlockShown());
    // This chest has 59 seconds left, and 59 / 600 * 2 is about 0.2 gems, which rounds up to 1.
    EXPECT_EQ(Cost(), "<sprite=0> 1");
    EXPECT_EQ(Info().gameObject().name(), "ChestconfirmtoboostWindow");
}

TEST_F(ChestInfoWindowTest, StartingAnUnlockWhileAnotherChestUnlocksSendsNothing) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("unlocking", 1, ChestState::Acquired, 4, 600));
    Build();
    Info().OpenWindow(ProfileChest("waiting"));
    // The window shows the other button in this state, yet the handler is called directly. It has
    // to refuse by itself and can't rely on its button being hidden.
    Buttons().AcquireClicked();
    Frames(2);
    EXPECT_TRUE(Executed<Requests::PlayerAcquireChestRequest>().empty());
}

TEST_F(ChestInfoWindowTest, StartingAnUnlockWaitsForTheConnectionThenAcquiresAndCloses) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    Tap(0);
    // The connection is lost before the button is pressed, so the request has to wait. The button
    // is disabled meanwhile, which keeps a second press from queuing another, and once the
    // connection is back exactly one request goes out.
    internet.StatusValue.Value(ConnectionStatus::No);
    Buttons().AcquireClicked();
    Frames(3);
    EXPECT_TRUE(Executed<Requests::PlayerAcquireChestRequest>().empty());
    EXPECT_FALSE(Buttons()._acquireButton.Get()->interactable());
    internet.StatusValue.Value(ConnectionStatus::Yes);
    Settle();
    ASSERT_EQ(Executed<Requests::PlayerAcquireChestRequest>().size(), 1U);
    EXPECT_FALSE(Info().IsOpen());
    EXPECT_EQ(View(0).Look(), ViewState::Acquired);
}

TEST_F(ChestInfoWindowTest, OpeningForGemsWithTooFewAsksTheGemOfferForTheMissingCount) {
    record.Gems = 12;
    // 150 minutes are 15 times ten minutes and cost 30 gems. The player has 12, so the offer must
    // ask for 18, the missing part and not the full price.
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 150 * 60));
    Build();
    Tap(0);
    Frames(1);
    ASSERT_EQ(Cost(), "<sprite=0> 30");
    Buttons().UnlockClicked();
    Settle();
    EXPECT_EQ(lowCurrency->GemsAsked, (std::vector<int>{18}));
    EXPECT_TRUE(Buttons()._unlockButton.Get()->interactable());
    EXPECT_EQ(record.Gems, 12);
    ASSERT_TRUE(lowCurrency->OnComplete);
    // Stands in for the end of the offer. The gems haven't changed, but the window closes, so the
    // player has to open it again to go on.
    lowCurrency->OnComplete();
    EXPECT_FALSE(Info().IsOpen());
}

TEST_F(ChestInfoWindowTest, OpeningForGemsUnlocksWithTheOpeningRecordAndHandsTheChestToTheOpeningWindow) {
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 600));
    Build();
    int boosted = 0;
    bool openingBeforeBoost = false;
    // The handler notes whether the opening window already has a chest at the time of the event.
    // Afterwards both have happened and the order could no longer be told.
    Info()._onTomeResearchBoostStartEvent.Subscribe([&] {
        ++boosted;
        openingBeforeBoost = ChestHarvestWindow::Instance()->ChestObservation().Value() != nullptr;
    });
    Tap(0);
    Frames(1);
    Buttons().UnlockClicked();
    Settle();
    ASSERT_EQ(Unlocks(), 1U);
    EXPECT_EQ(boosted, 1);
    EXPECT_FALSE(openingBeforeBoost) << "the boost is raised before the chest is handed to the opening window";
    EXPECT_FALSE(Info().IsOpen());
    EXPECT_EQ(ChestHarvestWindow::Instance()->ChestObservation().Value()->GUID, "unlocking");
    EXPECT_EQ(record.OpeningChest.GUID, "unlocking") << "the opening chest is recorded with the unlock";
}

TEST_F(ChestInfoWindowTest, AnUnlockingChestShownAndOneOpenedBeforeItsTimeEachPlayTheirSound) {
    Sounds({ChestInfoSounds::Researching, ChestInfoSounds::ResearchBoost});
    // The waiting chest is opened first as a check that opening the window alone makes no sound.
    // The sound belongs to showing an unlocking chest, and pressing the button later must not play
    // it a second time.
    AddSlotChest(SlotChest("waiting", 1, ChestState::NotAcquired));
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 600));
    Build();
    Tap(1);
    Frames(1);
    EXPECT_EQ(Played(ChestInfoSounds::Researching), 0) << "a waiting chest is not unlocking";
    Info().HideWindow();
    Tap(0);
    Frames(1);
    EXPECT_EQ(Played(ChestInfoSounds::Researching), 1);
    EXPECT_EQ(Played(ChestInfoSounds::ResearchBoost), 0);
    Buttons().UnlockClicked();
    Settle();
    EXPECT_EQ(Played(ChestInfoSounds::ResearchBoost), 1);
    EXPECT_EQ(Played(ChestInfoSounds::Researching), 1);
}

TEST_F(ChestInfoWindowTest, TooFewGemsShowTheMissingCountInAToast) {
    root.Write("Localization/English.json",
               R"({"Culture": "en-US", "UI_SHOP_NOTIFY_TXT_NOGEMS_COUNT": "{0} gems missing"})");
    // Drops the cached texts so that the file just written is used. Its pattern has a place for
    // the count, and with a cost of 30 and 12 gems held the toast must fill in 18.
    Engine::Resources::UnloadAll();
    (void)Localization::SetDynamic(nullptr);
    Shell::RegisterWarningTemplates();
    auto* warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
    record.Gems = 12;
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 150 * 60));
    Build();
    Tap(0);
    Frames(1);
    ASSERT_EQ(Cost(), "<sprite=0> 30");
    Buttons().UnlockClicked();
    Settle();
    Shell::WarningNotification* toast = warnings->Notification();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->NotificationText(), "18 gems missing");
}

TEST_F(ChestInfoWindowTest, WhileTheWindowMayNotHideOnlyAForcedHideClosesIt) {
    AddSlotChest(SlotChest("shown", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("other", 1, ChestState::NotAcquired));
    Build();
    Tap(0);
    Frames(1);
    // The flag holds back HideWindow only. A chest that starts to unlock closes the window by
    // another way that doesn't ask for it.
    Info().CanHideWindow = false;
    Info().HideWindow();
    EXPECT_TRUE(Info().IsOpen()) << "the close button is refused";
    EXPECT_EQ(Info().Chest(), ProfileChest("shown"));
    Manager().LootboxAcquire(ProfileChest("other"));
    Settle();
    EXPECT_FALSE(Info().IsOpen()) << "a chest starting to unlock still closes it";
}

TEST_F(ChestInfoWindowTest, AnyChestStartingToUnlockClosesTheWindow) {
    AddSlotChest(SlotChest("shown", 0, ChestState::NotAcquired));
    AddSlotChest(SlotChest("other", 1, ChestState::NotAcquired));
    Build();
    Tap(0);
    Frames(1);
    ASSERT_TRUE(Info().IsOpen());
    // The chest that starts is not the one shown. What the window offered for its own chest no
    // longer fits, since another chest is now unlocking. The window also lets go of its chest and
    // enables its button again, ready for the next opening.
    Manager().LootboxAcquire(ProfileChest("other"));
    Settle();
    ASSERT_EQ(Executed<Requests::PlayerAcquireChestRequest>().size(), 1U);
    EXPECT_FALSE(Info().IsOpen());
    EXPECT_EQ(Info().Chest(), nullptr);
    EXPECT_TRUE(Buttons()._acquireButton.Get()->interactable());
}

TEST_F(ChestInfoWindowTest, OpeningForGemsDropsTheTutorialsHeldRequestsOnlyInTheHardTutorial) {
    for (const bool hard : {true, false}) {
        SCOPED_TRACE(hard ? "hard tutorial" : "after the tutorial");
        record.Tutorial_Big_State = hard ? 1 : 3;
        record.Chests.clear();
        // The queue outlasts the canvas, so the first round's requests would otherwise be found
        // again in the second and spoil the count of 1.
        queue.Executed.clear();
        AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 600));
        Build();
        Tap(0);
        Frames(1);
        auto held = std::make_shared<Requests::PlayerChangeTomeNotification>();
        canvas->GetComponent<TutorialSystemAccess>()->AddRequest(held);
        Buttons().UnlockClicked();
        Frames(1);
        std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> sent = queue.Executed;
        // A request can go out by itself or packed together with others. The packed ones are added
        // to the single ones here, so the checks below hold for both ways of sending.
        for (const auto& combined : Executed<Requests::PlayerSendCombinedRequests>()) {
            for (const auto& request : combined->Requests) {
                sent.push_back(request.QueuedRequest);
            }
        }
        // Compares the pointers and therefore looks for this very request, not for one of the same
        // type. After the tutorial it must have been sent along, while in the hard tutorial it
        // must be nowhere.
        EXPECT_EQ(std::find(sent.begin(), sent.end(), held) != sent.end(), !hard) << "dropped only in the tutorial";
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const auto& r) {
                                    return std::dynamic_pointer_cast<Requests::PlayerUnlockChestRequest>(r) != nullptr;
                                }),
                  1);
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

TEST_F(ChestInfoWindowTest, OpenNowWhileNoChestUnlocksIsIgnored) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    Tap(0);
    Frames(1);
    // The window offers to start this chest, not to open it for gems, so this press can't come
    // from a visible button. The handler has to ignore it and must leave its button enabled.
    Buttons().UnlockClicked();
    Settle();
    EXPECT_EQ(Unlocks(), 0U);
    EXPECT_TRUE(Info().IsOpen());
    EXPECT_TRUE(Buttons()._unlockButton.Get()->interactable());
}

TEST_F(ChestInfoWindowTest, AServerTimeResyncRestartsTheShownUnlockingChestsCountdownOnly) {
    root.Write(
        "Localization/English.json",
        R"({"Culture": "en-US", "UI_CHEST_INFO_UNLOCKING": "{0} left", "UI_CHEST_INFO_NOT_ACQUIRED": "{0} to go"})");
    Engine::Resources::UnloadAll();
    (void)Localization::SetDynamic(nullptr);
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 30));
    AddSlotChest(SlotChest("waiting", 1, ChestState::NotAcquired));
    Build();
    const auto text = [](int seconds, const char* tail) {
        // Uses the program's own formatter, so the test checks the number of seconds and doesn't
        // depend on how a duration is written.
        return TimeHelper::FormatDuration(TimeSpan::FromSeconds(seconds), false, false) + tail;
    };
    Tap(0);
    Frames(1);
    ASSERT_EQ(InfoText(), text(30, " left"));
    // The clock moves by 20 seconds while almost no menu time passes. The 30 can therefore become
    // 10 only by reading the server's time again.
    serverClock.now = serverClock.now.AddSeconds(20);
    serverClock.OnServerTimeUpdated().Invoke();
    Frames(1);
    EXPECT_EQ(InfoText(), text(10, " left")) << "read again from the server's time";
    Info().HideWindow();

    Tap(1);
    Frames(1);
    const std::string waiting = InfoText();
    // The chest in slot 0 is still unlocking, but the window shows the waiting one. A resync that
    // started a countdown without looking at the shown chest's state would change this text.
    serverClock.OnServerTimeUpdated().Invoke();
    Frames(1);
    EXPECT_EQ(InfoText(), waiting) << "a waiting chest starts no countdown";
}

TEST_F(ChestInfoWindowTest, TheWindowPopsUpFromALittleSmaller) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    Engine::Transform& content = Info()._content.Get()->transform();
    Tap(0);
    // Read before any frame has run, so the small scale must be set by the opening itself.
    // Otherwise the window could appear at full size for a moment and then shrink.
    EXPECT_FLOAT_EQ(content.localScale().x, 0.8F);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(content.localScale().x, 1.0F);
    Info().HideWindow();
    EXPECT_FALSE(Info()._content.Get()->activeSelf());
}

TEST_F(ChestInfoWindowTest, TheUnlockingTimeCountsDownEachSecondAndItsEndHandsTheChestToTheOpeningWindow) {
    root.Write("Localization/English.json", R"({"Culture": "en-US", "UI_CHEST_INFO_UNLOCKING": "{0} left"})");
    Engine::Resources::UnloadAll();
    (void)Localization::SetDynamic(nullptr);
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 2));
    Build();
    int boosted = 0;
    Info()._onTomeResearchBoostStartEvent.Subscribe([&] { ++boosted; });
    const auto left = [](int seconds) {
        return TimeHelper::FormatDuration(TimeSpan::FromSeconds(seconds), false, false) + " left";
    };
    Tap(0);
    Frames(1);
    EXPECT_EQ(InfoText(), left(2));
    EXPECT_EQ(Cost(), "<sprite=0> 1");
    Seconds(1.0);
    EXPECT_EQ(InfoText(), left(1));
    EXPECT_EQ(Cost(), "<sprite=0> 1") << "the last second still costs";
    Seconds(1.0);
    // The window's count has reached its end, but the window sends no unlock itself. It shows its
    // loading sign and stays open until the profile says that the slot's request has gone through,
    // and then passes the chest on.
    EXPECT_TRUE(Info()._loading.Get()->activeSelf()) << "waiting for the slot to unlock the chest";
    EXPECT_TRUE(Info().IsOpen());
    // The server's clock has reached the unlock time too, so the chest is
    // unlocked right on it.
    serverClock.now = serverClock.now.AddSeconds(2);
    Settle();
    ASSERT_EQ(Unlocks(), 1U);
    EXPECT_FALSE(Info().IsOpen());
    EXPECT_EQ(ChestHarvestWindow::Instance()->ChestObservation().Value(), ProfileChest("unlocking"));
    EXPECT_EQ(boosted, 0) << "unlocked on time, not early";
}

TEST_F(ChestInfoWindowTest, InTheHardTutorialTheCountdownsEndOpensTheChestAtOnceAndAnUnlockOpensNothingMore) {
    record.Tutorial_Big_State = 1;
    AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, 2));
    AddSlotChest(SlotChest("other", 1, ChestState::Acquired, 4, 600));
    Build();
    ChestHarvestWindow& harvest = *ChestHarvestWindow::Instance();
    Tap(0);
    // Past the 2 seconds of the countdown. The server clock hasn't been moved, unlike in the test
    // without the tutorial, so the window mustn't wait for the chest to be unlocked before handing
    // it on.
    Seconds(2.5);
    EXPECT_EQ(harvest.ChestObservation().Value(), ProfileChest("unlocking")) << "handed on without waiting";
    EXPECT_FALSE(Info().IsOpen());
    EXPECT_EQ(Info().Chest(), nullptr);

    harvest.FullSkip();
    Tap(1);
    Frames(1);
    int boosted = 0;
    Info()._onTomeResearchBoostStartEvent.Subscribe([&] { ++boosted; });
    record.Chests[1].State = ChestState::Unlocked;
    // Moves the unlock from 12:10:00 to 11:10:00, an hour before it was due. That makes the chest
    // count as opened early, so the boost event must come even though the window leaves the
    // opening to the tutorial.
    record.Chests[1].UnlockedAt = record.Chests[1].AcquiredAt;
    profile->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(boosted, 1) << "opened early";
    EXPECT_TRUE(Info().IsOpen()) << "the tutorial opens it, not the window";
    EXPECT_NE(harvest.ChestObservation().Value(), ProfileChest("other"));
}

TEST_F(ChestInfoWindowTest, ACostShowsOnTheButtonAndItsEdgeMovesWithTheSecondsLeft) {
    // 2 gems per ten minutes: 300 s cost exactly 1, 301 s round up to 2.
    struct Case {
        int secondsLeft;
        const char* now;
        const char* aSecondLater;
    };
    // With 302 seconds left the cost is 1.007 gems and after one second 1.003, both rounded up to
    // 2. With 301 it goes from 2 to exactly 1 when 300 are left. With 59 it stays at 1, as it
    // doesn't reach 0 while time remains.
    for (const Case& c : {Case{302, "2", "2"}, Case{301, "2", "1"}, Case{59, "1", "1"}}) {
        SCOPED_TRACE(c.secondsLeft);
        record.Chests.clear();
        AddSlotChest(SlotChest("unlocking", 0, ChestState::Acquired, 4, c.secondsLeft));
        Build();
        Tap(0);
        Frames(1);
        EXPECT_EQ(Cost(), std::string("<sprite=0> ") + c.now);
        Seconds(1.0);
        EXPECT_EQ(Cost(), std::string("<sprite=0> ") + c.aSecondLater);
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

TEST_F(ChestInfoWindowTest, TheInformationWindowIsInTheMenusWindowStackWhileItShows) {
    auto* registry = Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    EXPECT_FALSE(registry->IsHaveOpenedWindow());
    Tap(0);
    Frames(1);
    // The cast turns the window into the registry's interface type before the comparison. An
    // object with several bases can have a different address for each, so both sides must be of
    // the same type.
    ASSERT_EQ(registry->CurrentWindow(), static_cast<Shell::IRegisteringWindow*>(&Info()));
    registry->CloseAllWindows();
    EXPECT_FALSE(Info().IsOpen());
    EXPECT_FALSE(registry->IsHaveOpenedWindow());
}

// The permission prompt, over the menu's dialog layer.
struct NotificationPromptTest : ChestInfoWindowTest {
    // The dialog layer is made in the constructor and so stands before any Build. It is an object
    // of its own and not a child of the canvas, so it and its dialogs outlast the canvas when a
    // test destroys it.
    NotificationPromptTest() {
        Shell::RegisterDialogTemplates();
        Shell::AddDialogLayer(Engine::CreateUIObject("DialogWindows"));
    }
    // Returns a fresh list of the prompts that are open now. A dialog that has been closed may
    // still be among the system's dialogs, so the type alone isn't enough.
    static std::vector<DialogWindow*> Prompts() {
        std::vector<DialogWindow*> prompts;
        for (DialogWindow* dialog : DialogWindowSystem::Instance()->Dialogs()) {
            if (dialog->Type == "PermissiontonotifyWindow" && dialog->Opened()) {
                prompts.push_back(dialog);
            }
        }
        return prompts;
    }
    // Lists the answers in the order sent, from the start of the queue. The expected vectors
    // therefore contain the earlier answers too.
    std::vector<bool> Answers() const {
        std::vector<bool> answers;
        for (const auto& change : Executed<Requests::PlayerChangeTomeNotification>()) {
            answers.push_back(change->NewValue);
        }
        return answers;
    }
    // Goes the player's way through the window and needs a waiting chest in slot 0 with no other
    // chest unlocking, as otherwise the press on the start button is ignored.
    void StartUnlocking() {
        Tap(0);
        Frames(1);
        Buttons().AcquireClicked();
        Settle();
    }
};

TEST_F(NotificationPromptTest, StartingAnUnlockAsksExceptForTheTutorialChestsOrOnceThePlayerAgreed) {
    struct Case {
        const char* id;
        bool notified;
        bool asked;
    };
    for (const Case& c : {Case{"400001", false, true}, Case{"400014", false, false}, Case{"400015", false, false},
                          Case{"400001", true, false}}) {
        record.Chests.clear();
        record.TomeNotificated = c.notified;
        DataContainers::ChestData chest = SlotChest("waiting", 0, ChestState::NotAcquired);
        chest.Id = c.id;
        AddSlotChest(chest);
        Build();
        StartUnlocking();
        // Makes sure that the unlock did start. Without this a round that expects no prompt would
        // also pass if nothing had happened at all.
        ASSERT_EQ(Executed<Requests::PlayerAcquireChestRequest>().size(), 1U) << c.id;
        EXPECT_EQ(Prompts().size(), c.asked ? 1U : 0U) << c.id << (c.notified ? " notified" : "");
        // An open prompt would be counted again in the next round, since destroying the canvas
        // doesn't remove it. The loop runs over a copy, so closing a dialog can't disturb it.
        for (DialogWindow* prompt : Prompts()) {
            prompt->ForceHideWindow();
        }
        Engine::Object::DestroyImmediate(canvas);
        queue.Executed.clear();
        Frames(1);
    }
}

TEST_F(NotificationPromptTest, NoKeepsThePromptDueAndYesStoresTheConsentAndAsksTheSystem) {
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    Info().CheckNotification();
    ASSERT_EQ(Prompts().size(), 1U);
    // Button 0 is the refusal and button 1 the consent. The refusal is stored as false, and as
    // false is also the state of a player who was not yet asked, the prompt comes again.
    Prompts().front()->Press(0);
    Settle();
    EXPECT_EQ(Answers(), (std::vector<bool>{false}));
    EXPECT_TRUE(Prompts().empty());

    Info().CheckNotification();
    ASSERT_EQ(Prompts().size(), 1U) << "no leaves it due";
    Prompts().front()->Press(1);
    Settle();
    EXPECT_EQ(Answers(), (std::vector<bool>{false})) << "yes without the system's request changes nothing";

    // Only with this component can the system be asked for its permission. The earlier consent
    // without it closed the prompt but stored nothing, so the prompt was still due, and now the
    // answer true is sent and ends the asking.
    Engine::GameObject::Create("Push").AddComponent<PushNotificationRequest>();
    Info().CheckNotification();
    ASSERT_EQ(Prompts().size(), 1U);
    Prompts().front()->Press(1);
    Settle();
    EXPECT_EQ(Answers(), (std::vector<bool>{false, true}));
    Info().CheckNotification();
    EXPECT_TRUE(Prompts().empty()) << "asked no more once the player agreed";
}

TEST_F(NotificationPromptTest, BeingPutIntoAMatchClosesThePrompt) {
    Engine::GameObject& application = Engine::GameObject::Create("Application");
    auto* matchmaking = application.AddComponent<VT::Matchmaking>();
    application.AddComponent<ApplicationSingleton>();
    AddSlotChest(SlotChest("waiting", 0, ChestState::NotAcquired));
    Build();
    Info().CheckNotification();
    ASSERT_EQ(Prompts().size(), 1U);
    // Searching for a match isn't enough to close the prompt, as the player is still in the menu.
    // Only Placing does so, and the window must then forget the prompt as well.
    matchmaking->State(MatchmakingState::Searching);
    EXPECT_EQ(Prompts().size(), 1U);
    matchmaking->State(MatchmakingState::Placing);
    Frames(1);
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(Info().NotificationPrompt(), nullptr);
}

} // namespace
} // namespace VT::MainMenu::Lootbox

namespace VT::MainMenu::Lootbox {
namespace {

// The amulet panel beside the slots; three amulets open a ready kill chest.
struct AmuletPanelTest : ChestSlotsTest {
    Engine::GameObject& PanelObject() const { return node->transform().Find("AmuletPanel")->gameObject(); }
    AmuletLootboxPanelView& PanelView() const { return *PanelObject().GetComponent<AmuletLootboxPanelView>(); }
    AmuletLootboxPanelPresenter& Amulets() const { return *PanelObject().GetComponent<AmuletLootboxPanelPresenter>(); }
    std::size_t KillRequests() const { return Executed<Requests::PlayerAddKillChestRequest>().size(); }
    // The spawn point is one of the children here too and is taken off.
    std::size_t AmuletsFlying() const { return PanelObject().transform().Find("AmuletFlight")->childCount() - 1; }
    // Adds the ready chests first and the unlocking ones after them, so KillChests(1, 1) gives a
    // ready "kill0" and an unlocking "kill1". The numbering starts at 0 in each call, so the list
    // must be cleared before a second one or the GUIDs repeat. The profile isn't refreshed here.
    void KillChests(int ready, int unlocking = 0) {
        for (int i = 0; i < ready + unlocking; ++i) {
            DataContainers::ChestData chest = SlotChest(
                "kill" + std::to_string(i), 0, i < ready ? ChestState::Unlocked : ChestState::Acquired, 0, 600);
            chest.Id = "400002";
            record.ChestsForKills.push_back(chest);
        }
    }
};

TEST_F(AmuletPanelTest, ThePanelKeepsTwoKillChestsRequested) {
    for (int held : {0, 1, 2, 3}) {
        record.ChestsForKills.clear();
        queue.Executed.clear();
        KillChests(0, held);
        profile->UpdateFrom(record);
        Build();
        Frames(1);
        // Holding 0 chests brings 2 requests, 1 brings 1, and 2 or 3 bring none. The max keeps the
        // case of 3 from becoming -1, which the cast would turn into a huge count.
        EXPECT_EQ(KillRequests(), static_cast<std::size_t>(std::max(0, 2 - held))) << held << " held";
        Engine::Object::DestroyImmediate(canvas);
    }
}

TEST_F(AmuletPanelTest, TheLookFollowsTheReadyKillChestsAndTheAmulets) {
    struct Case {
        int ready;
        int amulets;
        std::vector<std::string> last;
    };
    const Case cases[] = {
        {0, 9, {"AllCooldown"}},
        {1, 2, {"OneAssembling"}},
        {1, 3, {"OneReady"}},
        {2, 2, {"OneAssembling"}},
        {2, 3, {"OneReadySecondAssembling"}},
        {2, 5, {"OneReadySecondAssembling"}},
        {2, 6, {"OneReadySecondAssembling", "AllReady"}},
    };
    for (const Case& c : cases) {
        record.ChestsForKills.clear();
        // Fills up with unlocking chests to two in total, so the panel has nothing to request and
        // the look depends only on the ready ones.
        KillChests(c.ready, 2 - std::min(c.ready, 2));
        record.KillsForChest = c.amulets;
        profile->UpdateFrom(record);
        Build();
        Settle(2);
        const auto& looks = PanelView().Looks();
        ASSERT_GE(looks.size(), c.last.size());
        // The panel keeps a list of the looks it went through, and only its end is compared, as
        // the earlier ones depend on how the start unfolds. With 2 ready chests and 6 amulets
        // there is enough for both at 3 each, and the panel passes through the look for one before
        // the look for all. The check above keeps the subtraction within the list.
        const std::vector<std::string> tail(looks.end() - static_cast<std::ptrdiff_t>(c.last.size()), looks.end());
        EXPECT_EQ(tail, c.last) << c.ready << " ready, " << c.amulets << " amulets";
        Engine::Object::DestroyImmediate(canvas);
    }
}

TEST_F(AmuletPanelTest, KeysFlyAsKeysAndAmuletsAsAmulets) {
    KillChests(1);
    record.KillsForChest = 0;
    profile->UpdateFrom(record);
    Build();
    AddSlotChest(SlotChest("new", 0, ChestState::NotAcquired, 1));
    Frames(1);
    Manager().OnSpendKeys().Invoke({1, 0, 0, 0});
    record.KillsForChest = 1;
    // Keys and amulets are sent within the same frame, so both flights run together and a picture
    // shared by mistake between the two would show.
    profile->UpdateFrom(record);
    Frames(1);
    const auto picture = [](Engine::Transform& holder) -> std::string {
        // One child means that only the spawn point is there. Otherwise the last child is a flying
        // item, since the items are added after the spawn point.
        if (holder.childCount() < 2) {
            return "nothing flies";
        }
        const auto* image = holder.GetChild(holder.childCount() - 1)->gameObject().GetComponent<Engine::Image>();
        return image && image->sprite() ? image->sprite()->name() : "no picture";
    };
    EXPECT_EQ(picture(*node->transform().Find("KeyFlight")), "chest_flying_key");
    EXPECT_EQ(picture(*PanelObject().transform().Find("AmuletFlight")), "chest_flying_amulet");
}

TEST_F(AmuletPanelTest, ALightSweepsOverThePanelOnlyWhileAKillChestIsReadyToOpen) {
    struct Case {
        int ready;
        int amulets;
        bool sweeps;
    };
    for (const Case& c : {Case{0, 3, false}, Case{1, 2, false}, Case{1, 3, true}}) {
        record.ChestsForKills.clear();
        KillChests(c.ready, 2 - c.ready);
        record.KillsForChest = c.amulets;
        profile->UpdateFrom(record);
        Build();
        Settle(2);
        Engine::Transform* light = PanelObject().transform().Find("Shine/Shining");
        ASSERT_NE(light, nullptr);
        // The sweep is recognised by movement, not by the object being active: the light's x is
        // read twice, 0.3 seconds apart. Three amulets without a ready chest, or a ready chest
        // with only two, must leave it still.
        const float before = light->localPosition().x;
        Seconds(0.3);
        EXPECT_EQ(light->localPosition().x != before, c.sweeps) << c.ready << " ready, " << c.amulets << " amulets";
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

TEST_F(AmuletPanelTest, TheBarsShowTheAmuletsPastTheNeedOnTheSecondBar) {
    // With no kill chest ready the look drives the second bar.
    struct Case {
        int amulets;
        const char* text;
        float fill;
    };
    // A chest needs 3 amulets. With 2 the bar shows them as they are, with 3 it shows 0 and with 4
    // it shows 1, as a full set is taken off first. The fill is the same number divided by 3.
    for (const Case& c : {Case{2, "2 / 3", 2.0F / 3.0F}, Case{3, "0 / 3", 0.0F}, Case{4, "1 / 3", 1.0F / 3.0F}}) {
        SCOPED_TRACE(c.amulets);
        record.ChestsForKills.clear();
        KillChests(0, 2);
        record.KillsForChest = c.amulets;
        profile->UpdateFrom(record);
        Build();
        EXPECT_EQ(PanelView()._progressText1.Get()->text(), c.text);
        EXPECT_EQ(PanelView()._progressText2.Get()->text(), c.text);
        EXPECT_NEAR(Engine::RectOf(PanelView()._processImage2.Get()->gameObject()).anchorMax().x, c.fill, 1e-5F);
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

TEST_F(AmuletPanelTest, TheButtonOpensAReadyChestWithEnoughAmuletsOrSaysWhatIsMissing) {
    struct Case {
        int ready;
        int amulets;
        int needMore;
        int notReady;
        bool opened;
    };
    // With a ready chest, 1 amulet leaves 2 missing, 2 leave 1, and 3 open it. Without a ready
    // chest 5 amulets don't help: the panel reports that the chest isn't ready and says nothing
    // about amulets, so only one of the two events comes.
    for (const Case& c :
         {Case{1, 1, 2, 0, false}, Case{1, 2, 1, 0, false}, Case{1, 3, 0, 0, true}, Case{0, 5, 0, 1, false}}) {
        record.ChestsForKills.clear();
        KillChests(c.ready, c.ready == 0 ? 1 : 0);
        record.KillsForChest = c.amulets;
        profile->UpdateFrom(record);
        Build();
        std::vector<int> needMore;
        int notReady = 0;
        Amulets().OnNeedMoreAmulet().Subscribe([&](int missing) { needMore.push_back(missing); });
        Amulets().OnAmuletIsNotReady().Subscribe([&] { ++notReady; });
        PanelView().PressHarvestButton();
        // The comparison with a vector also checks that the event came once at most.
        EXPECT_EQ(needMore, c.needMore ? std::vector<int>{c.needMore} : std::vector<int>{}) << c.amulets;
        EXPECT_EQ(notReady, c.notReady);
        ChestHarvestWindow& harvest = *ChestHarvestWindow::Instance();
        EXPECT_EQ(harvest.ChestObservation().Value() != nullptr, c.opened) << c.amulets;
        if (c.opened) {
            EXPECT_EQ(harvest.ChestType(), DataContainers::ChestType::Kill);
            harvest.FullSkip();
        }
        Engine::Object::DestroyImmediate(canvas);
        Frames(1);
    }
}

TEST_F(AmuletPanelTest, AmuletsWonFlyInOneByOneAndAmuletsSpentFlyNone) {
    KillChests(1);
    record.KillsForChest = 0;
    profile->UpdateFrom(record);
    Build();
    record.KillsForChest = 2;
    profile->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(AmuletsFlying(), 2U);
    Seconds(3.0);
    EXPECT_EQ(Amulets().AmuletCount(), 2);
    // The change from 2 to -1 is -3. It must neither start a flight nor lower the bar, which stays
    // at 2. Lowering the bar belongs to the opening of a chest.
    record.KillsForChest = -1;
    profile->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(AmuletsFlying(), 0U);
    EXPECT_EQ(Amulets().AmuletCount(), 2) << "a spent change moves nothing on the bar";
}

TEST_F(AmuletPanelTest, OpeningAKillChestLowersTheAmuletsAtOnceAndTheSpentAmuletsOnlyPlayTheStartSound) {
    Sounds({"AmuletFlyStart"});
    KillChests(1, 1);
    record.KillsForChest = 4;
    profile->UpdateFrom(record);
    Build();
    ASSERT_EQ(Amulets().AmuletCount(), 4);
    // Building the panel may already have sent requests, so the later check looks at the
    // difference and not at the total.
    const std::size_t requested = KillRequests();
    // Removing the ready chest is what tells the panel that it was opened. The count goes from 4
    // to 1 before the profile's own amulets have changed, and as only "kill1" is left, one new
    // chest is requested to make two again.
    RemoveChest(record.ChestsForKills, "kill0");
    EXPECT_EQ(Amulets().AmuletCount(), 1) << "lowered by the 3 the chest needs, at once";
    EXPECT_EQ(KillRequests(), requested + 1) << "a new kill chest is asked for";
    const auto spent = Executed<Requests::PlayerChangeAllKills>();
    ASSERT_EQ(spent.size(), 1U);
    EXPECT_EQ(spent[0]->AllKills, -3) << "the opened chest's amulets are spent";
    EXPECT_EQ(Played("AmuletFlyStart"), 0);

    // The profile now catches up with the spending, going from 4 to 1. The bar was lowered before,
    // so this change of -3 must not be taken off again, or it would show -2.
    record.KillsForChest = 1;
    profile->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(Played("AmuletFlyStart"), 1) << "minus 3 still plays the start sound";
    EXPECT_EQ(AmuletsFlying(), 0U);
    Seconds(2.0);
    EXPECT_EQ(Amulets().AmuletCount(), 1);
}

TEST_F(AmuletPanelTest, TheCountdownFollowsTheUnlockingKillChestAndNotAReadyOneBeforeIt) {
    DataContainers::ChestData ready = SlotChest("ready", 0, ChestState::Unlocked, 0, -60);
    ready.Id = "400002";
    DataContainers::ChestData next = SlotChest("next", 0, ChestState::Acquired, 0, 600);
    next.Id = "400002";
    // The ready chest comes first in the list and its unlock time has already passed. A countdown
    // that simply took the first chest would have nothing to count and wouldn't run.
    record.ChestsForKills = {ready, next};
    profile->UpdateFrom(record);
    Build();
    Frames(1);
    EXPECT_TRUE(PanelObject().GetComponent<TimerPresenter>()->running()) << "ten minutes left on the second chest";
}

TEST_F(AmuletPanelTest, EachLookShowsItsOwnPartsOfThePanel) {
    KillChests(0, 2);
    profile->UpdateFrom(record);
    Build();
    AmuletLootboxPanelView& view = PanelView();
    // Turns a component into its object and passes a null on, so a part that is missing fails with
    // its name in the loop below and doesn't crash here.
    const auto object = [](auto* component) { return component ? &component->gameObject() : nullptr; };
    // The shown parts are collected in this order and compared as vectors, so the lists in the
    // cases have to follow it.
    const std::vector<std::pair<std::string, Engine::GameObject*>> parts = {
        {"TimerIcon", view._timerIcon.Get()},
        {"Timer", object(view._timerText.Get())},
        {"Background", view._background.Get()},
        {"BackgroundUnlocked", view._backgroundUnlocked.Get()},
        {"Chain", object(view._chainImage.Get())},
        {"Unlocked1", view._unlockedText1.Get()},
        {"Notification", view._notification.Get()},
        {"Amulet1", object(view._amuletIcon1.Get())},
        {"Bar1", object(view._processImage1.Get())},
        {"Progress1", object(view._progressText1.Get())},
        {"Unlocked2", view._unlockedText2.Get()},
        {"Amulet2", object(view._amuletIcon2.Get())},
        {"Bar2", object(view._processImage2.Get())},
        {"Progress2", object(view._progressText2.Get())},
        {"BackgroundAlternate", view._backgroundAlternate.Get()},
    };
    bool shining = false;
    view._shining.Subscribe([&](bool on) { shining = on; });
    struct Case {
        void (AmuletLootboxPanelView::*look)();
        std::vector<std::string> shown;
        bool shining;
    };
    const Case cases[] = {
        {&AmuletLootboxPanelView::AllCooldown, {"TimerIcon", "Timer", "Background", "Chain"}, false},
        {&AmuletLootboxPanelView::OneAssembling, {"Background", "Chain", "Amulet1", "Bar1", "Progress1"}, false},
        {&AmuletLootboxPanelView::OneReady, {"BackgroundUnlocked", "Unlocked1"}, true},
        {&AmuletLootboxPanelView::OneReadySecondAssembling,
         {"BackgroundUnlocked", "Unlocked2", "Amulet2", "Bar2", "Progress2", "BackgroundAlternate"},
         true},
        {&AmuletLootboxPanelView::AllReady, {"BackgroundUnlocked", "Unlocked1", "Notification"}, true},
    };
    // The looks are applied one after another to the same panel. Each comparison therefore also
    // shows that the parts of the look before it were switched off again.
    for (const Case& c : cases) {
        (view.*c.look)();
        std::vector<std::string> shown;
        for (const auto& [name, part] : parts) {
            ASSERT_NE(part, nullptr) << name;
            if (part->activeSelf()) {
                shown.push_back(name);
            }
        }
        EXPECT_EQ(shown, c.shown) << view.Looks().back();
        EXPECT_EQ(shining, c.shining) << view.Looks().back();
        const bool cooldown = c.look == &AmuletLootboxPanelView::AllCooldown;
        // Only the cooldown look tints the picture, and the next look has to put white back, as
        // the same image is used for both.
        EXPECT_EQ(view._tomeImage.Get()->color(), cooldown ? view._cooldownColor : Engine::Color(1, 1, 1, 1))
            << view.Looks().back();
    }
}

TEST_F(AmuletPanelTest, AReplacedProfileIsFollowedAndTheOldOneNoLongerMovesThePanel) {
    KillChests(1);
    record.KillsForChest = 0;
    profile->UpdateFrom(record);
    Build();
    // Holds on to the old profile after it has been replaced. The test needs it alive to change it
    // later and see that the panel no longer listens.
    const std::shared_ptr<ProfileModel> old = profile;

    // A copy, so later changes to the fixture's record and to this one reach only the profile that
    // each of them is given to.
    DataContainers::ProfileData other = record;
    other.KillsForChest = 4;
    auto replacement = std::make_shared<ProfileModel>();
    replacement->UpdateFrom(other);
    Profile::Instance()->CurrentProfile(replacement);
    Frames(1);
    EXPECT_EQ(PanelView()._progressText1.Get()->text(), "1 / 3") << "the new profile's amulets, past the need";
    EXPECT_EQ(PanelView().Looks().back(), "OneReady");
    EXPECT_EQ(AmuletsFlying(), 0U) << "a new profile's amulets are shown, not flown";

    // Raises the old profile's amulets from 0 to 2, which would send two into the air if the panel
    // still followed it. After that the new profile goes from 4 to 6, and exactly those 2 must
    // fly, counted from the new profile's own number.
    record.KillsForChest = 2;
    old->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(AmuletsFlying(), 0U) << "the replaced profile moves nothing";
    other.KillsForChest = 6;
    replacement->UpdateFrom(other);
    Frames(1);
    EXPECT_EQ(AmuletsFlying(), 2U);
}

} // namespace
} // namespace VT::MainMenu::Lootbox
