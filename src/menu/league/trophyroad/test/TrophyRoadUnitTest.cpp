/*
 * Drives the whole trophy road unit in a menu scene: the window, its cells, claims, season
 * countdown, customization helper and season results, with doubles behind them. The fixture's
 * constructor resets global state and registers the scene but builds nothing; a test first sets
 * ratings and records, then calls Load, which creates the unit and runs one frame. From there time
 * moves through Frames and Seconds, so waits are exact counts of frames. A tap is played by
 * calling the view's handler, and results are read from the service double, the profile or the
 * views.
 */
#include "menu/league/trophyroad/TrophyRoadUnit.h"
#include "engine/ui/Image.h"
#include "menu/league/trophyroad/SeasonResult.h"
#include "menu/league/trophyroad/TrophyClaim.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadScroll.h"
#include "menu/league/trophyroad/test/TrophyRoadTesting.h"
#include "menu/shell/widgets/TimeViews.h"

#include "app/CanvasController.h"
#include "app/audio/UISound.h"
#include "core/lifetime/ResetUtility.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/di/DiContext.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/cards/info/CardBuffs.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/services/CustomizationHelper.h"
#include "menu/services/ServerTimeController.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/test/CollectionsWindowDouble.h"
#include "menu/shell/test/GameModePopupDouble.h"
#include "menu/shell/test/MatchmakingSystemBinding.h"
#include "profile/operations/ServerClock.h"
#include "testing/RecordsTestSupport.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Testing {
namespace {

constexpr double FrameTime = 0.02;

// The menu's canvas as the client builds it, with the trophy road unit on it and doubles for the service,
// the profile, the game data and the friends.
struct TrophyRoadUnitTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::shared_ptr<FakeProfile> profile = std::make_shared<FakeProfile>();
    FakeService service{*profile};
    std::shared_ptr<FakeRegistry> registry = std::make_shared<FakeRegistry>();
    FakeFriends friends;
    Shell::Testing::GameModePopupDouble popup;
    TestRoad road;
    FakeClock serverClock;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    // Null until Load has built the scene; Find, Cell and Shown need it.
    Engine::GameObject* unit = nullptr;

    TrophyRoadUnitTest() {
        // Application and ResetUtility act on state of the whole process, and an earlier test may
        // have left some behind, so both are reset before anything is set up.
        Engine::Application::Reset();
        ResetUtility::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        registry->Road = road.Data;
        service.Rewards = road.ServiceRewards;
        PlayerClientDataAdapter::SetInstance(profile);
        RegistryDataAdapter::SetInstance(registry);
        // Only registers how the scene is built. The function runs when Load asks for the scene,
        // so what a test changes in the doubles before Load is there from the first frame.
        Engine::SceneManager::RegisterScene("TrophyMenu", 0, [this](const Engine::Scene&) {
            Engine::GameObject& canvas = Engine::GameObject::Create("MainMenuCanvas");
            canvas.AddComponent<CanvasController>();
            Shell::AddMenuShell(canvas);
            Shell::Testing::CollectionsWindowDouble::Add(canvas);
            // The play area's pop-up, which the home screen's hub opens.
            auto* popupBindings = canvas.AddComponent<Shell::Testing::GameModePopupDoubleInstaller>();
            popupBindings->Popup = &popup;
            canvas.GetComponent<Engine::SceneContext>()->AddInstaller(*popupBindings);
            Shell::Testing::MatchmakingSystemBinding::Add(canvas);
            unit = &AddTrophyRoad(canvas);
            AddCurrencyFlights(canvas);
            // The service and friends reach the unit through fields of its installer, unlike the
            // profile and registry, which are set as global instances.
            auto* installer = unit->GetComponent<TrophyRoadUnitInstaller>();
            installer->_trophyRoadService = &service;
            installer->_friends = &friends;
        });
    }
    ~TrophyRoadUnitTest() override {
        // Quitting is announced while the doubles are still alive, since members are destroyed
        // only after this body. The adapters are then cleared, so that they do not keep the
        // doubles of a finished test.
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        PlayerClientDataAdapter::Dispose();
        RegistryDataAdapter::SetInstance(nullptr);
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        Engine::Paths::SetPersistentDataPath({});
    }

    void Load() {
        Engine::SceneManager::LoadScene("TrophyMenu");
        Frames(1);
    }
    void Frames(int count) { runtime.RunFrames(count, FrameTime); }
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest frame: 6.5 s at 0.02 s
    // gives 325 frames, even if the division comes out slightly below.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / FrameTime + 0.5)); }
    static void MenuLoaded() { CanvasController::Instance()->IsMainMenuLoaded(true); }
    // Passing true takes in inactive objects as well, which is needed because the window starts
    // closed.
    template <class T> T* Find() const { return unit->GetComponentInChildren<T>(true); }
    // Finds the active cell bound to the item at the index. A cell without an item is skipped, and
    // so is one that is switched off while still holding the item; null means that the item is not
    // shown at present.
    TrophyRoadItemPresenter* Cell(std::int32_t index) const {
        for (TrophyRoadItemPresenter* cell : unit->GetComponentsInChildren<TrophyRoadItemPresenter>(true)) {
            TrophyItem item = cell->GetData();
            if (item && item->GetIndex() == index && cell->gameObject().activeSelf()) {
                return cell;
            }
        }
        return nullptr;
    }
    bool Shown() const { return Find<TrophyRoadWindowView>()->IsShown(); }
};

TEST_F(TrophyRoadUnitTest, TheInstallerResolvesTheWholeUnit) {
    Load();
    EXPECT_FALSE(log.Contains("[DI]")) << (log.Entries().empty() ? std::string() : log.Entries().front().Message);
    EXPECT_NE(TrophyRoadAccessor::Instance(), nullptr);
    EXPECT_FALSE(Shown()) << "the window starts closed";
    EXPECT_EQ(service.RescaleChecks, 1) << "the window model checks for rating rescales when it starts";
    // The road's cells are made through the unit's container and bound to the road's items.
    TrophyRoadItemPresenter* first = Cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetData()->GetIsTutorialItem());
}

// The season's countdown runs through the timer, presenter and view its installer binds on the window.
TEST_F(TrophyRoadUnitTest, TheSeasonCountdownShowsTheTimeLeftAndTicksBySeconds) {
    Load();
    Frames(2);
    auto* timer = Find<TimerPresenter>();
    auto* presenter = Find<RemainTimePresenter>();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(presenter, nullptr);
    auto* time = unit->transform().Find("TrophyRoadWindow/Window/SeasonReset/Time");
    ASSERT_NE(time, nullptr);
    auto* text = time->gameObject().GetComponent<Engine::Text>();
    // 3605 s is five seconds over an hour. In the 6.5 s that follow the timer ticks six times,
    // leaving 3599 s, just under the hour; the extra half second keeps the check away from a tick.
    timer->Run(TimeSpan::FromSeconds(3605));
    const std::string first = text->text();
    EXPECT_NE(first.find("00"), std::string::npos) << first;
    EXPECT_EQ(presenter->remainTimeState(), RemainTimeState::GreaterHour);
    Seconds(6.5);
    EXPECT_EQ(presenter->remainTimeState(), RemainTimeState::Less) << "below an hour after six ticks";
    EXPECT_NE(text->text(), first);
}

// The season's end is counted down from the server's UTC time, read through the window's server clock.
TEST_F(TrophyRoadUnitTest, TheSeasonCountdownRunsFromTheServersUtcTimeToTheSeasonsEnd) {
    // The fixture's reset forgot the server clock: this test serves it.
    Requests::ServerClock::SetInformer(&serverClock);
    Load();
    auto* holder = unit->transform().Find("TrophyRoadWindow");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->gameObject().GetComponent<ServerTimeController>(), nullptr);
    auto* timer = Find<TimerPresenter>();
    ASSERT_NE(timer, nullptr);
    std::vector<TimeSpan> reported;
    timer->OnTimeChanged += [&](TimeSpan left) { reported.push_back(left); };
    // The season ends 26 hours from the clock's first time, then the clock moves on one hour. 25
    // hours left shows that the span is taken from the server time at the event, not from the time
    // at load.
    const DateTime end = serverClock.now + TimeSpan::FromHours(26);
    serverClock.now = serverClock.now + TimeSpan::FromHours(1);
    Find<TrophyRoadHelper>()->OnSeasonEndedTimeChangedEvent().Invoke(end);
    ASSERT_TRUE(timer->running());
    EXPECT_TRUE(Find<TrophyRoadWindowView>()->_seasonResetTextHolder->activeSelf());
    Seconds(1.01);
    const std::vector<TimeSpan> expected = {TimeSpan::FromHours(25), TimeSpan::FromHours(25) - TimeSpan::FromSeconds(1)};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(Find<RemainTimePresenter>()->remainTimeState(), RemainTimeState::GreaterDay);
}

// The unit's container builds the customization helper over the profile's inventory and the game data's skins.
TEST_F(TrophyRoadUnitTest, TheCustomizationHelperKnowsTheItemsTheirTintsAndWhatIsNew) {
    using DataContainers::Customization::SkinRarity;
    using DataContainers::Customization::SkinServerData;
    using DataContainers::Customization::SlotType;
    // Puts one skin into the game data. The order of the calls matters, because the lists checked
    // below are expected in this order.
    auto skin = [&](const std::string& id, SlotType slot, const std::string& base = "", bool hidden = false,
                    bool limited = false) {
        auto made = std::make_shared<SkinServerData>();
        made->Id = id;
        made->Slot = slot;
        made->BaseSkinId = base;
        made->Hide = hidden;
        made->Limited = limited;
        made->Rarity = SkinRarity::Common;
        registry->Skins.push_back(made);
    };
    skin("knight", SlotType::Body);
    skin("knight_red", SlotType::Body, "knight");
    // This base id is written in another case, yet the skin must still be listed as a tint of
    // knight.
    skin("knight_blue", SlotType::Body, "KNIGHT");
    skin("skin_01_03_01", SlotType::Body);
    skin("sword", SlotType::Weapon);
    skin("event_cape", SlotType::Body, "", true, true);
    skin("event_hat", SlotType::Body, "", true, true);
    skin("secret", SlotType::Body, "", true, false);
    // Six of the eight skins count at first: knight, its two tints, skin_01_03_01, sword and
    // event_cape, which is owned. event_hat is hidden, limited and not owned, and secret is hidden
    // without being limited, so neither counts.
    profile->Own({{"knight", false}, {"knight_red", true}, {"sword", false}, {"event_cape", false}});
    Load();
    auto* helper = Find<Customization::CustomizationHelper>();
    ASSERT_NE(helper, nullptr);

    auto ids = [](const std::vector<Customization::ICustomizationHelper::Item>& items) {
        std::vector<std::string> list;
        for (const auto& item : items) {
            list.push_back(item->GetId());
        }
        return list;
    };
    // An owned hidden limited item counts; one not owned joins only once asked for; a hidden one never.
    EXPECT_EQ(helper->CountItems(false, nullptr), 6U);
    EXPECT_EQ(ids(helper->ListPlayerBaseSkins()), (std::vector<std::string>{"knight", "event_cape"}));
    EXPECT_EQ(ids(helper->ListPlayerItemsOfType(SlotType::Weapon)), (std::vector<std::string>{"sword"}));
    // Asking by id makes event_hat join the table, which is why the count after it is 7; moving
    // this line changes that number.
    EXPECT_NE(helper->GetItem("event_hat"), nullptr);
    EXPECT_EQ(helper->GetItem("secret"), nullptr);
    EXPECT_EQ(helper->CountItems(false, nullptr), 7U);

    EXPECT_EQ(ids(helper->ListBaseItemTints("knight")), (std::vector<std::string>{"knight_red", "knight_blue"}));
    EXPECT_TRUE(helper->ListBaseItemTints("knight_red").empty()) << "a tint has no tints";
    EXPECT_TRUE(helper->PlayerHasTintsOf("knight"));
    EXPECT_FALSE(helper->PlayerHasTintsOf("KNIGHT")) << "exact ids";
    EXPECT_TRUE(helper->IsItemUnlocked("SWORD"));

    struct Case {
        std::string id;
        bool includingTints;
        bool isNew;
    };
    // knight is not new itself, but its owned tint knight_red is, so the answer turns on whether
    // tints are included. knight_blue is neither owned nor new.
    for (const Case& c : {Case{"knight", true, true}, Case{"knight", false, false}, Case{"knight_red", false, true},
                          Case{"knight_blue", true, false}, Case{"sword", true, false}}) {
        EXPECT_EQ(helper->IsNewItem(c.id, c.includingTints), c.isNew) << c.id << " " << c.includingTints;
    }

    profile->Worn.Value()->SkinId = "knight_red";
    profile->Worn.Value()->WeaponId = "sword";
    EXPECT_EQ(helper->GetPlayerSkin()->GetId(), "knight_red");
    // With RandomSkin set the worn SkinId no longer counts and skin_01_03_01 is expected, while
    // the weapon is unaffected.
    profile->Worn.Value()->RandomSkin = true;
    EXPECT_EQ(helper->GetPlayerSkin()->GetId(), "skin_01_03_01");
    EXPECT_EQ(helper->GetPlayerWeapon()->GetId(), "sword");

    // The filter takes the player's items from the table only; the count finds a late hidden one too.
    profile->Own({{"knight", false}, {"event_hat", false}, {"event_mask", false}});
    // event_mask enters the game data after the helper's table was built. FilterItems therefore
    // misses it at first; CountItems looks it up and adds it, and only then does FilterItems list
    // it, so the order of the three checks below matters. event_hat is found at once since GetItem
    // brought it in earlier.
    skin("event_mask", SlotType::Body, "", true, true);
    auto bodies = [](const DataContainers::Customization::ISkinServerData& item) {
        return item.GetSlot() == SlotType::Body;
    };
    EXPECT_EQ(ids(helper->FilterItems(true, bodies)), (std::vector<std::string>{"knight", "event_hat"}));
    EXPECT_EQ(helper->CountItems(true, bodies), 3U);
    EXPECT_EQ(ids(helper->FilterItems(true, bodies)), (std::vector<std::string>{"knight", "event_hat", "event_mask"}));
}

TEST_F(TrophyRoadUnitTest, AClaimableRewardOpensTheWindowOnceTheMenuIsReadyAndATapClaimsIt) {
    profile->Rate(160);
    profile->GoldValue.Value(1000);
    Load();
    // Longer than the delay checked below, so the window staying closed must come from the menu
    // not being loaded.
    Seconds(2);
    EXPECT_FALSE(Shown()) << "not before the menu has loaded";
    MenuLoaded();
    Seconds(0.5);
    EXPECT_FALSE(Shown()) << "a second after the menu loaded";
    Seconds(1);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Find<TrophyRoadWindowPresenter>()->AutoOpenWaiting());

    TrophyRoadItemPresenter* cell = Cell(2);
    ASSERT_NE(cell, nullptr) << "the claimable reward is in view";
    auto* reward = cell->gameObject().GetComponentInChildren<RewardItemView>(true);
    ASSERT_NE(reward, nullptr);
    // ClaimRewardPressed is called directly and does not go through the button, so the button's
    // state is checked on its own.
    ASSERT_TRUE(reward->_claimButton.Get()->interactable());
    reward->ClaimRewardPressed();
    EXPECT_EQ(service.ClaimedRatings, std::vector<std::int32_t>{150});
    EXPECT_EQ(profile->Season.Value()->LastAcquiredRewardRating, 150);
    // Five coins fly into the temporary gold counter, which shows the old balance first.
    ASSERT_NE(FakeCoinsPanelView::Instance(), nullptr);
    EXPECT_TRUE(FakeCoinsPanelView::Instance()->IsShowing());
    // The service double does not change the gold in the profile. The counter therefore has to
    // start at the old 1000 and add the reward of 100 by itself, in five coins of 20 each: 1020,
    // 1040, up to 1100.
    EXPECT_EQ(FakeCoinsPanelView::Instance()->Text()->text(), "1000");
    Seconds(2);
    auto* claim = Find<TrophyClaimView>();
    EXPECT_EQ(claim->ShownCounts(), (std::vector<std::int32_t>{1000, 1020, 1040, 1060, 1080, 1100}));
    EXPECT_EQ(FakeCoinsPanelView::Instance()->Text()->text(), "1100");
    EXPECT_EQ(claim->Effects(), 1);
    EXPECT_EQ(Cell(2)->GetData()->GetRewardState(), TrophyRoadRewardState::Acquired);
    EXPECT_FALSE(
        Cell(2)->gameObject().GetComponentInChildren<RewardItemView>(true)->_claimButton.Get()->interactable());
}

TEST_F(TrophyRoadUnitTest, OpeningByHandCancelsTheAutoOpenAndTheHardTutorialNeverAutoOpens) {
    profile->Rate(160);
    Load();
    // Opened before the menu has loaded, while the automatic opening is still waiting, so that
    // there is something to cancel.
    TrophyRoadAccessor::Instance()->Open();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(Find<TrophyRoadWindowPresenter>()->AutoOpenWaiting());
    Find<TrophyRoadWindowPresenter>()->Close();
    MenuLoaded();
    Seconds(3);
    EXPECT_FALSE(Shown()) << "the cancelled task does not open it again";
}

TEST_F(TrophyRoadUnitTest, NothingOpensByItselfDuringTheHardTutorial) {
    // The same claimable reward that opens the window by itself elsewhere; here the tutorial flag
    // has to hold it back.
    profile->Rate(160);
    profile->HardTutorial = true;
    Load();
    MenuLoaded();
    Seconds(3);
    EXPECT_FALSE(Shown());
}

TEST_F(TrophyRoadUnitTest, ACardClaimWaitsForItsWindowAndClosingWithoutAcceptingUnblocksTheCell) {
    auto card1 = std::make_shared<
        DataContainers::WeaponCardServerData>(DataContainers::Testing::Read<DataContainers::WeaponCardServerData>(
        R"({"Id": "card-1", "Rarity": 3, "_optionalModules": 1, "_damageModule": {"_damageAmountList": [10, 12]}})"));
    registry->Records["card-1"] = card1;
    auto meta = std::make_shared<DataContainers::CardMetaData>();
    DataContainers::StatView damage;
    damage.NameId = "stat.damage";
    damage.Upgrading = true;
    meta->ShowStats = {damage};
    registry->CardMeta["card-1"] = meta;
    // Level 4 lies past the two entries of the damage list, so the last one, 12, is expected in
    // the window.
    profile->CardLevel = 4;
    // At 360 the rewards at 150, 300 and 350 are unlocked, and a last claimed rating of 300 covers
    // the first two. That leaves the card at 350, item 5, as the one to claim.
    profile->Rate(360);
    profile->Season.Value()->LastAcquiredRewardRating = 300;
    Load();
    TrophyRoadAccessor::Instance()->Open();
    Seconds(2);
    TrophyRoadItemPresenter* cell = Cell(5);
    ASSERT_NE(cell, nullptr);
    auto* reward = cell->gameObject().GetComponentInChildren<RewardItemView>(true);
    ASSERT_NE(reward->_itemDataView.Get(), nullptr);
    EXPECT_EQ(reward->_itemDataView->ItemData(), card1) << "the card is shown through the cell's item view";
    // For a card the press opens a window and sends no claim yet; the claim leaves only with
    // Accept.
    reward->ClaimRewardPressed();
    auto* card = Find<CardTrophyClaimWindowPresenter>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CardId(), "card-1");
    auto& window = card->gameObject().GetComponent<TrophyClaimWindowView>()->gameObject();
    auto* view = window.GetComponent<CardTrophyClaimWindowView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    // The player's level of the card reads past the end of its list.
    ASSERT_EQ(view->Stats().size(), 1U);
    EXPECT_EQ(view->Stats()[0].Name, "stat.damage");
    EXPECT_EQ(view->Stats()[0].Value, "12");
    EXPECT_TRUE(view->Legendary());
    // Beside the rows: the card's face, the legendary frame, and no level line for a card the player lacks.
    ASSERT_NE(view->_cardView.Get(), nullptr);
    EXPECT_EQ(view->_cardView->ItemData(), card1);
    ASSERT_NE(view->_backgroundView.Get(), nullptr);
    EXPECT_TRUE(view->_backgroundView->Legendary());
    EXPECT_EQ(view->_backgroundView->_background->color(), view->_backgroundView->_backgroundLegendaryColor);
    ASSERT_NE(view->_levelView.Get(), nullptr);
    EXPECT_FALSE(view->_levelView->_levelObject->activeSelf());
    ASSERT_NE(view->_buffsViewController.Get(), nullptr);
    EXPECT_FALSE(reward->_claimButton.Get()->interactable()) << "blocked while the window is open";
    // Closing without accepting has to undo the block on the cell, or the player could not press
    // its button a second time.
    view->HideWindow();
    EXPECT_TRUE(view->Stats().empty()) << "hiding clears the stats";
    EXPECT_TRUE(service.ClaimedRatings.empty()) << "closing sends nothing";
    EXPECT_TRUE(reward->_claimButton.Get()->interactable());

    reward->ClaimRewardPressed();
    view->Accept();
    EXPECT_EQ(service.ClaimedRatings, std::vector<std::int32_t>{350});
    EXPECT_FALSE(view->IsShown());
}

TEST_F(TrophyRoadUnitTest, ASeasonEndInTheMasterLeaguesQueuesTheSeasonResults) {
    Load();
    auto* view = Find<SeasonResultWindowView>();
    RescaleMessageModel message;
    // 2000 is below the first master league at 3000, so this message must be dropped without
    // queueing a window.
    message.RealRating = 2000;
    message.RescaledRating = 1500;
    service.Ended.Invoke(message);
    EXPECT_EQ(view->CurrencyCount(), 0) << "below the master leagues nothing shows";
    EXPECT_FALSE(Shell::WaitingWindowsManager::Instance()->IsHaveWindows());

    message.RealRating = 3500;
    message.RescaledRating = 3000;
    message.Rank = 4;
    service.Ended.Invoke(message);
    EXPECT_EQ(view->CurrencyCount(), 5);
    EXPECT_TRUE(Shell::WaitingWindowsManager::Instance()->IsHaveWindows()) << "through the pop-up queue";
    // The start and legend ratings come from the front and back of a list of one, so both are the
    // same and the range between them is zero. The fills must come out as 0 and not as the result
    // of a division by zero.
    EXPECT_EQ(view->PreviousFill(), 0.0F) << "one master league: no span, the bars stay empty";
    EXPECT_EQ(view->TargetRatingNormalized(), 0.0F);
}

TEST_F(TrophyRoadUnitTest, TheSeasonResultsAnimateOnceOpenAndASkipLandsOnTheEnd) {
    Load();
    MenuLoaded();
    auto* view = Find<SeasonResultWindowView>();
    RescaleMessageModel message;
    message.RealRating = 3500;
    message.RescaledRating = 3000;
    service.Ended.Invoke(message);
    // The queue decides when the window opens, so the frames run until it does. The limit of 500
    // frames, 10 s, turns a window that never opens into a failed check and not an endless loop.
    for (int frame = 0; frame < 500 && !view->IsShown(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(view->IsShown()) << "the pop-up queue opens it";
    // Inside the half second wait: the icons exist and the skip blocker is on, but the rating has
    // not moved.
    Seconds(0.2);
    EXPECT_TRUE(view->Animating());
    EXPECT_EQ(view->_prevRatingText.Get()->text(), "3500") << "the animation waits half a second";
    EXPECT_EQ(view->FlyingIcons(), 5U) << "created, waiting for their turn";
    EXPECT_TRUE(view->_animationSkipBlocker.Get()->activeSelf());
    // Times add up from the opening: 1.7 s here and 7.2 s after the next wait, by which point the
    // whole sequence is over.
    Seconds(1.5);
    EXPECT_EQ(view->FlyingIcons(), 0U) << "each icon is gone once it lands";
    EXPECT_EQ(view->_prevRatingText.Get()->text(), "3000") << "counted down to the first master rating";
    Seconds(5.5);
    EXPECT_FALSE(view->Animating());
    EXPECT_FALSE(view->_animationSkipBlocker.Get()->activeSelf());
    EXPECT_FLOAT_EQ(view->_newLeagueIcon.Get()->localScale().x, 1.0F) << "its two flashes end where they began";

    // Shown again, and skipped at once: the icons go and the end state is there.
    Find<SeasonResultWindowPresenter>()->Show(view->Data());
    Seconds(0.2);
    ASSERT_TRUE(view->Animating());
    view->Skip();
    EXPECT_FALSE(view->Animating());
    EXPECT_EQ(view->FlyingIcons(), 0U);
    EXPECT_FALSE(view->_animationSkipBlocker.Get()->activeSelf());
    EXPECT_EQ(view->_currentRatingText.Get()->text(), "3000");
    EXPECT_FLOAT_EQ(view->_newLeagueIcon.Get()->localScale().x, 1.0F);
}

// The season results' sounds as the interface sound table plays them.
struct SeasonResultSoundTest : TrophyRoadUnitTest {
    static constexpr const char* Sounds[] = {"rank_rating_down", "rank_rating_up", "rank_league_up"};
    // The base constructor has already run and reset the general state; the audio system is reset
    // separately, here and in the destructor, so recorded sounds do not carry over between tests.
    SeasonResultSoundTest() {
        Engine::AudioSystem::Reset();
        Engine::GameObject& object = Engine::GameObject::Create("Sounds");
        auto* sounds = object.AddComponent<UISound>();
        for (const char* id : Sounds) {
            const std::string path = std::string("event:/SOUND/base/") + id;
            Engine::AudioSystem::RegisterEvent({.path = path, .length = 0.1F});
            sounds->_audioEvents.push_back({id, AudioEvent(path)});
        }
        // Made before Load, so without this the object would go away when the scene is loaded.
        Engine::Object::DontDestroyOnLoad(&object);
    }
    ~SeasonResultSoundTest() override { Engine::AudioSystem::Reset(); }
    static int Played(const std::string& id) {
        return Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::OneShot, "event:/SOUND/base/" + id);
    }
    // Follows the path from league number to road record, GUID and league names. A missing league
    // gives a text with its number, which shows up in the failed comparison instead of a null
    // access.
    static std::string NameOf(std::int32_t league) {
        auto registry = RegistryDataAdapter::Instance();
        auto record = registry->TrophyRoadServerData()->GetLeagueServerData(league);
        auto meta = record ? registry->GetLeagueMetaDataById(record->GUID) : nullptr;
        return meta ? meta->GetLocalizedName() : "no league " + std::to_string(league);
    }
};

TEST_F(SeasonResultSoundTest, TheSeasonResultsSoundSwingTheArrowsFadeAndBurstUntilSkipped) {
    Load();
    MenuLoaded();
    auto* view = Find<SeasonResultWindowView>();
    RescaleMessageModel message;
    message.RealRating = 3500;
    message.RescaledRating = 3000;
    service.Ended.Invoke(message);
    for (int frame = 0; frame < 500 && !view->IsShown(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(view->IsShown());
    EXPECT_EQ(view->_prevLeagueName.Get()->text(), NameOf(view->Data().PreviousRank.first));
    EXPECT_EQ(view->_currentLeagueName.Get()->text(), NameOf(view->Data().CurrentRank.first));
    EXPECT_EQ(view->_currentLeagueName.Get()->color().a, 0.0F) << "the new league's name comes last";
    EXPECT_EQ(view->_leftGroup.Get()->alpha(), 1.0F);
    EXPECT_FALSE(view->AnimatingArrows()) << "before the sequence starts";

    // The waits add up from here: 0.7 s is past the half second before the animation, then about
    // 1.7, 4.7, 6.2 and 7.8 s at the checks that follow.
    Seconds(0.7);
    EXPECT_TRUE(view->AnimatingArrows());
    Frames(1);
    // The arrows swing along x as 16 * cos(time). Engine time stands still between frames, so the
    // position set in the last frame can be compared with the cosine of the same time; 1e-3 allows
    // for float rounding.
    EXPECT_NEAR(view->_arrowsTransform.Get()->anchoredPosition().x,
                16.0F * std::cos(static_cast<float>(Engine::Time::timeAsDouble())), 1e-3);
    Seconds(1.0);
    EXPECT_EQ(Played("rank_rating_down"), 5) << "one per icon as it appears";
    EXPECT_EQ(Played("rank_rating_up"), 5) << "one per icon as it lands";
    EXPECT_TRUE(view->_promotionEmitter.Get()->isPlaying());
    EXPECT_EQ(Played("rank_league_up"), 0) << "the new league waits";
    Seconds(3.0);
    EXPECT_EQ(Played("rank_league_up"), 1);
    Seconds(1.5);
    EXPECT_EQ(view->_leftGroup.Get()->alpha(), 0.0F) << "the previous season fades as the content slides";
    EXPECT_EQ(view->_arrowsGroup.Get()->alpha(), 0.0F);
    EXPECT_FALSE(view->AnimatingArrows());
    EXPECT_TRUE(view->_blastEmitter.Get()->isPlaying());
    Seconds(1.6);
    EXPECT_FLOAT_EQ(view->_currentLeagueName.Get()->color().a, 1.0F);
    EXPECT_FALSE(view->Animating());

    // A skip stops the bursts and shows the end at once.
    Find<SeasonResultWindowPresenter>()->Show(view->Data());
    EXPECT_EQ(view->_leftGroup.Get()->alpha(), 1.0F) << "set up again";
    // Two seconds in, the promotion burst is still running, so the skip has something to stop.
    Seconds(2.0);
    ASSERT_TRUE(view->_promotionEmitter.Get()->isPlaying());
    // The skip has to leave the same end state as the sequence that ran to its end above: the
    // previous season and the arrows at 0, the new league's name at 1.
    view->Skip();
    EXPECT_FALSE(view->_promotionEmitter.Get()->isPlaying());
    EXPECT_FALSE(view->_blastEmitter.Get()->isPlaying());
    EXPECT_EQ(view->_leftGroup.Get()->alpha(), 0.0F);
    EXPECT_EQ(view->_arrowsGroup.Get()->alpha(), 0.0F);
    EXPECT_EQ(view->_newLeagueGroup.Get()->alpha(), 1.0F);
    EXPECT_EQ(view->_currentLeagueName.Get()->color().a, 1.0F);
    EXPECT_FALSE(view->AnimatingArrows());
}

TEST(SeasonResultWindowViewTest, FourToThirteenRatingIconsFly) {
    // 4 is the lower bound and 13 the upper one: 299 still gives 4, 600 gives 6, and 9000 gives no
    // more than 2700 does. A negative delta is expected to take the upper bound, not the lower.
    for (auto [delta, icons] : {std::pair{0, 4}, std::pair{299, 4}, std::pair{600, 6}, std::pair{2700, 13},
                                std::pair{9000, 13}, std::pair{-1, 13}}) {
        EXPECT_EQ(SeasonResultWindowView::IconCount(delta), icons) << delta;
    }
}

} // namespace
} // namespace VT::MainMenu::Testing
