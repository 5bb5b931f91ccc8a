/*
 * Installs the client's start-up templates together with the platform's layers and checks that the
 * objects and scenes built from them carry working, connected parts. The tests first make the
 * persistent objects, then build a battle scene or load the main menu where they need one, and run
 * a few frames before they look parts up by type or as singletons. Time moves only when a test
 * runs frames, so waits are counted in steps of 0.02. Settings, paths, resources and singletons
 * are shared by the whole process, so the fixture resets them before and after each test, in an
 * order that matters.
 */
#include "engine/ui/RectTransform.h"
#include "platform/client/ClientPlatform.h"

#include "analytics/telemetry/GameplayStats.h"
#include "app/ApplicationStageTransitionBase.h"
#include "app/ClientAudio.h"
#include "app/ClientStartup.h"
#include "app/StartupGates.h"
#include "app/audio/UISound.h"
#include "app/settings/GlobalSettings.h"
#include "app/settings/SettingsManager.h"
#include "core/lifetime/ResetUtility.h"
#include "data/records/MapRecords.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/log/Log.h"
#include "engine/render/Light.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "data/profile/ProfileData.h"
#include "match/arena/LevelConfigurator.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/flow/duel/DuelLobby.h"
#include "match/presentation/audio/GameplayMusic.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/scene/MatchScene.h"
#include "match/session/MatchSceneSettings.h"
#include "match/session/PlayerController.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/friends/FriendsList.h"
#include "menu/friends/FriendSearch.h"
#include "menu/friends/FriendsWindow.h"
#include "menu/friends/SquadInvite.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/match/SpectateWindow.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/friends/ProfileItems.h"
#include "menu/shell/home/ItemPresenter.h"
#include "platform/device/Logging.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "platform/device/ScreenScaleController.h"
#include "platform/music/AdaptiveMusicSystem.h"
#include "platform/music/BattleMusicParams.h"
#include "platform/native/KLib.h"
#include "platform/notifications/LocalNotifications.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace VT {
namespace {

// The client's start-up templates with the platform's parts, as the client's executable installs them.
struct ClientPlatformTest : ::testing::Test {
    Engine::Testing::TempDir data;
    // Declared before the runtime, which takes it in its initializer; members are built in the
    // order of their declaration.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    // A member, so it is already there when the constructor's body installs the start-up, and
    // messages of that step are captured too.
    Engine::LogCapture log;

    // The old state is cleared and the paths are set before the start-up is installed. The layers
    // are assembled last, after the reset, because what they register belongs to the world that
    // the reset begins.
    ClientPlatformTest() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        ResetUtility::Reset();
        InstallClientStartup(nullptr, {}, Platform::AssembleClientLayers());
    }
    ~ClientPlatformTest() override {
        // Quitting is announced before anything is torn down and holds until the last line, so no
        // singleton is handed out while the objects go away.
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        Engine::Paths::SetPersistentDataPath({});
        // Not quitting any more: a later case's run, which resets nothing first, would hand out no singleton.
        Engine::Application::Reset();
    }
    // The start-up's persistent objects that the platform adds to, as its object steps make them.
    void LoadPersistentObjects() {
        for (std::string_view path :
             {"Prefabs/Model/SDKs", "Prefabs/Model/MusicSystem", "Prefabs/Model/GlobalSettings"}) {
            // A failed assertion here leaves only this helper, not the test that called it. The
            // tests therefore still check each singleton before they use it.
            ASSERT_NE(Engine::Object::Instantiate(path), nullptr) << path;
        }
        // The new objects get two frames to start up before a test reads their state.
        runtime.RunFrames(2, 0.02);
    }
};

TEST_F(ClientPlatformTest, TheStartUpsObjectsCarryTheSettingsSoundsAndPlatformParts) {
    // Set before the objects are made, so the memory they can read while starting is the same on
    // each machine that runs the test.
    Engine::SystemInfo::setSystemMemorySize(1024);
    LoadPersistentObjects();
    GlobalSettings* settings = GlobalSettings::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(SettingsManager::Instance(), nullptr);
    // This level and the preset checked further down are separate scales: here one is High while
    // the other is Low.
    EXPECT_EQ(SettingsManager::Instance()->GraphicParameters()->QualityLevel, OverallQualityLevel::High);
    ASSERT_NE(UISound::Instance(), nullptr);
    EXPECT_NE(UISound::Instance()->GetEvent("ui_menu_app"), nullptr);
    // Each id is looked up by name, so an event missing from the sound table shows up here and not
    // as a silent flight of currency.
    for (const char* id : {"get_gems", "get_gold", "get_token", "count_gems", "count_gold", "count_token"}) {
        EXPECT_NE(UISound::Instance()->GetEvent(id), nullptr) << "the flying currency's " << id;
    }
    EXPECT_NE(ScreenScaleController::Instance(), nullptr);
    EXPECT_NE(AdaptiveMusicSystem::Instance(), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<LoadingMusic>(), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<KLibCallbacks>(), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<LocalNotifications>(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << "every mixing group the audio settings drive exists";
    EXPECT_TRUE(PermissionAsker::HasAccessToFileSystem());

    // The match's own readers of the store agree with the graphics group.
    GlobalGraphicsSettings& graphics = settings->GraphicsSettings();
    // The static reader and the settings object must give the same number; if they drifted apart,
    // a match would draw with another preset than the one the settings hold.
    EXPECT_EQ(QualityPresetSettings::PresetQualityValue(), graphics.PresetQualityValue());
    EXPECT_EQ(graphics.PresetQualityValue(), static_cast<int>(PresetQualityType::Low));
    Engine::GameObject& sun = Engine::GameObject::Create("Sun");
    Engine::Light* light = sun.AddComponent<Engine::Light>();
    light->setType(Engine::LightType::Directional);
    // Shadows go on first and off second, so the second pass has to undo the soft shadows the
    // first one left on the same light. Each pass makes a new GameplayShadows and gives it one
    // frame to apply the setting.
    for (bool shadows : {true, false}) {
        graphics.ShadowQualityValue(shadows);
        Engine::GameObject::Create("Shadows").AddComponent<GameplayShadows>();
        runtime.RunFrames(1, 0.02);
        EXPECT_EQ(light->shadows() == Engine::LightShadows::Soft, shadows);
    }

    // The short id must lead to the full event path, and one call must be recorded exactly once.
    UISound::Instance()->PlayOneShot("ui_menu_app");
    EXPECT_EQ(
        Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::OneShot, "event:/SOUND/base/ui_menu_app"), 1);
    graphics.ShadowQualityValue(false);
}

TEST_F(ClientPlatformTest, ABattleSceneOfTheClientsWorldCarriesTheBattleMusicAndPlaysTheMapsEvent) {
    LoadPersistentObjects();
    MatchScene::BuildBattleScene("BattleScene");
    // The scene's parts get three frames to start, since the music below must already be playing
    // when it is counted.
    runtime.RunFrames(3, 0.02);
    EXPECT_NE(Engine::Object::FindObjectOfType<BattleMusicParams>(), nullptr);
    EXPECT_NE(MainMenu::BuyCurrencyAnimation::BattleInstance(), nullptr) << "the battle's own flying currency";
    EXPECT_NE(MainMenu::FakeEndBattleCoinsPanelView::Instance(), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<BattleMusicChanger>(), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<ZoneDecreasingAudioHandler>(), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<HealthObserver>(), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<FireSound>(), nullptr);
    LevelConfigurator* level = LevelConfigurator::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->SoundData, nullptr) << "the arena names its sound data";
    EXPECT_EQ(level->SoundData->BattleMusic, "event:/MUSIC/battle_castle");
    // Exactly 1, so a battle event started twice fails as surely as one that never starts.
    EXPECT_EQ(Engine::AudioSystem::PlayingCount("event:/MUSIC/battle_castle"), 1) << "the map's battle music starts";
    // A ring's fall warns through the scene's match sounds.
    ASSERT_NE(GameplaySounds::Instance(), nullptr);
    // The handler is called directly, which stands for a ring's fall without a running match. The
    // warning is counted after one more frame.
    Engine::Object::FindObjectOfType<ZoneDecreasingAudioHandler>()->OnGroundFallOnClient(1, 1);
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/PLAYER/gameplay/ZoneWarning"), 1);
    // The music's call for the map's ambience plays it through the scene's gameplay music.
    ASSERT_NE(GameplayMusic::Instance(), nullptr);
    Engine::Object::FindObjectOfType<BattleMusicParams>()->Sounds.PlayAmbient();
    runtime.RunFrames(1, 0.02);
    // The expected event is read from the arena's own sound data, so the check holds whichever
    // ambience the map names.
    EXPECT_EQ(Engine::AudioSystem::PlayingCount(level->SoundData->AmbientSound), 1);
    EXPECT_NE(Engine::Object::FindObjectOfType<LogSettings>(), nullptr);
    // The level is read from the audio system itself, so it shows the value in force and not
    // merely that a LogSettings object exists.
    EXPECT_EQ(Engine::AudioSystem::LoggingLevel(), Engine::AudioLoggingLevel::Error);
    EXPECT_NE(Gameplay::Model::GameplayStatsObserver::Instance(), nullptr) << "the super spells are kept here too";
}

TEST_F(ClientPlatformTest, TheBattlesGoldFliesOverTheGameOverWindowsIntoItsCounterFromTheBalanceBefore) {
    LoadPersistentObjects();
    MatchScene::BuildBattleScene("BattleScene");
    runtime.RunFrames(3, 0.02);
    MainMenu::FakeEndBattleCoinsPanelView* counter = MainMenu::FakeEndBattleCoinsPanelView::Instance();
    ASSERT_NE(counter, nullptr);
    Engine::Canvas* surface = counter->gameObject().GetComponentInParent<Engine::Canvas>();
    ASSERT_NE(surface, nullptr) << "the counter and its flight draw on a canvas";
    const Engine::GameObject* gameOver = Engine::GameObject::Find("GameOver");
    ASSERT_NE(gameOver, nullptr);
    // The order must be strictly higher: with equal orders nothing here would settle that the
    // flight is drawn over the game-over windows.
    EXPECT_GT(surface->sortingOrder(), gameOver->GetComponent<Engine::Canvas>()->sortingOrder());
    EXPECT_FALSE(counter->IsShowing());

    // The player's balance already holds the battle's gold.
    DataContainers::ProfileData data;
    // The balance is the one after the battle. With 130 stored and 30 won, the counter has to
    // begin at 130 - 30 = 100 and climb back to 130.
    data.Monet = 130;
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    // The profile must be in place before the gold is handed over, because the counter works out
    // its first number from the balance.
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    // Checked before the first call, since calling an empty hook would end the test with an
    // exception instead of a plain failure.
    ASSERT_TRUE(ResultsMenuHooks::Current().GoldWon) << "the client hands the rewards window's gold to the flight";
    Engine::GameObject& banner = Engine::CreateUIObject("GoldBanner");
    // Amounts of zero or less must be ignored before the counter is shown; otherwise -1 would
    // start it at 131, above the balance.
    for (std::int32_t none : {-1, 0}) {
        ResultsMenuHooks::Current().GoldWon(banner, none);
        EXPECT_FALSE(counter->IsShowing()) << none << " gold flies nothing";
    }
    ResultsMenuHooks::Current().GoldWon(banner, 30);
    EXPECT_TRUE(counter->IsShowing());
    EXPECT_EQ(counter->Text()->text(), "100") << "from the balance before the gold";
    // 150 frames of 0.02 make 3 seconds, enough for every landing. The 100 frames after that add 2
    // seconds, in which the counter hides itself.
    runtime.RunFrames(150, 0.02);
    EXPECT_EQ(counter->Text()->text(), "130") << "each landing ticks it up to the balance";
    runtime.RunFrames(100, 0.02);
    EXPECT_FALSE(counter->IsShowing()) << "gone a while after the last landing";
    ResultsMenuHooks::Current().GoldWon(banner, 1);
    EXPECT_TRUE(counter->IsShowing());
    // The start is worked out anew for each win: 130 - 1 = 129. The counter's last text was 130,
    // so carrying that over would fail here.
    EXPECT_EQ(counter->Text()->text(), "129");
}

TEST_F(ClientPlatformTest, ABattleScenesMusicStateChangerSetsTheFightAndKeepsOvertime) {
    LoadPersistentObjects();
    MatchScene::BuildBattleScene("BattleScene");
    runtime.RunFrames(3, 0.02);
    AdaptiveMusicSystem* music = AdaptiveMusicSystem::Instance();
    ASSERT_NE(music, nullptr);
    auto* changer = Engine::Object::FindObjectOfType<StateChanger>();
    ASSERT_NE(changer, nullptr);
    // Starts from Menu, so that reaching Battle is a real change and not a state left over from
    // the scene's start.
    AdaptiveMusicSystem::SetState(MusicPlayerState::Menu);
    changer->ChangeState();
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Battle);
    changer->ChangeStateToMenu();
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Menu);
    changer->ChangeStateToBattle();
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Battle);
    // The same call that turned Menu into Battle above must change nothing now. Without that
    // exception, a late call for the fight's music would cut off the overtime music.
    AdaptiveMusicSystem::SetState(MusicPlayerState::Overtime);
    changer->ChangeStateToBattle();
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Overtime) << "the fight's start keeps a running overtime";
}

TEST_F(ClientPlatformTest, TheMenuBlursAtHalfTheRenderSizeTheScalerApplies) {
    LoadPersistentObjects();
    ScreenScaleController* scaler = ScreenScaleController::Instance();
    ASSERT_NE(scaler, nullptr);
    Engine::SceneManager::LoadScene(std::string(ApplicationStageTransitionBase::MainMenuScene));
    runtime.RunFrames(2, 0.02);
    Shell::BlurImageGenerator* blur = Shell::BlurImageGenerator::Instance();
    ASSERT_NE(blur, nullptr);
    // The scale changes after the menu is up, so a blur that read the size only once at its start
    // would fail. The expected numbers come from the scaler's size after the call, which keeps the
    // test free of a fixed screen size.
    scaler->Scaling(50.0F);
    EXPECT_EQ(blur->_resWidth, scaler->CurrentSize().x / 2);
    EXPECT_EQ(blur->_resHeight, scaler->CurrentSize().y / 2);
}

// The duel lobby's presentation waits on the start-up's own black overlay: covered until it fades below 0.05.
TEST_F(ClientPlatformTest, TheDuelLobbyWaitsOnTheStartUpsBlackOverlay) {
    // The start-up's dialog layer, which carries the overlay.
    ASSERT_NE(Engine::Object::Instantiate("Prefabs/Model/DialogWindows"), nullptr);
    runtime.RunFrames(2, 0.02);
    Shell::BlackOverlay* overlay = Shell::BlackOverlay::Instance();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->_overlay.Get(), nullptr);
    // The values sit on both sides of the limit and on it. An alpha of 0.051 covers, the limit
    // itself still covers, and 0.049 is the first that does not, so the comparison must count
    // equality as covered.
    for (const auto& [alpha, covered] : {std::pair{1.0F, true}, std::pair{0.051F, true},
                                         std::pair{DuelLobby::ClearOverlayAlpha, true}, std::pair{0.049F, false}}) {
        SCOPED_TRACE(alpha);
        // The colour is set directly and read back with no frame in between, so no fade of the
        // overlay's own can move the alpha before the check.
        overlay->_overlay->setColor({0.0F, 0.0F, 0.0F, alpha});
        EXPECT_EQ(DuelLobby::Covered(), covered);
    }
}

TEST_F(ClientPlatformTest, EveryMenuLoadCarriesTheSpectateWindowAndStartsWithoutAWatchersJoin) {
    LoadPersistentObjects();
    // The second pass shows that the window and the cleared flag come with each load and not just
    // with the first menu of a run.
    for (int load = 0; load < 2; ++load) {
        // Set again before each load: the flag is static and the load before has cleared it, so
        // without this line the second pass would prove nothing.
        PlayerController::Spectator(true);
        Engine::SceneManager::LoadScene(std::string(ApplicationStageTransitionBase::MainMenuScene));
        runtime.RunFrames(2, 0.02);
        ASSERT_NE(SpectateWindow::Instance(), nullptr) << load;
        EXPECT_FALSE(PlayerController::Spectator()) << load;
    }
}

// The running menu's installer hands every unit the seven access points, the ranks from the leagues unit.
TEST_F(ClientPlatformTest, TheRunningMenusInstallerResolvesAllSevenAccessPoints) {
    LoadPersistentObjects();
    Engine::SceneManager::LoadScene(std::string(ApplicationStageTransitionBase::MainMenuScene));
    runtime.RunFrames(2, 0.02);
    auto* installer = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(installer, nullptr);
    auto* context = installer->GetComponent<Engine::SceneContext>();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->Container(), nullptr);
    Engine::DiContainer& c = *context->Container();
    // The scene's own object is looked up first, so the table can compare the container's answer
    // with it. A non-null answer alone could also come from another implementation of the
    // interface.
    auto* ranks = Engine::Object::FindObjectOfType<MainMenu::TopSystemAccess>();
    ASSERT_NE(ranks, nullptr);
    // All seven are resolved while the table is built, and the loop then reports each by name, so
    // one missing binding does not hide the others.
    const std::pair<const char*, bool> bound[] = {
        {"IRegisteringPanelControllerAccess", c.Resolve<Shell::IRegisteringPanelControllerAccess>() != nullptr},
        {"ITutorialSystemAccess", c.Resolve<MainMenu::ITutorialSystemAccess>() != nullptr},
        {"IHomeScreenAccess", c.Resolve<Shell::IHomeScreenAccess>() != nullptr},
        {"IFriendsAccess", c.Resolve<Shell::IFriendsAccess>() != nullptr},
        {"IStoreAccess", c.Resolve<Shell::IStoreAccess>() != nullptr},
        {"ITopSystemAccess", c.Resolve<MainMenu::ITopSystemAccess>() == ranks},
        {"IGameplayWindowControllerAccess", c.Resolve<Shell::IGameplayWindowControllerAccess>() != nullptr},
    };
    for (const auto& [name, resolved] : bound) {
        EXPECT_TRUE(resolved) << name;
    }
}

// The friend unit's window, access point and tips replace the shell's stand-ins in the running menu: the hub's
// friends button opens the real window, and the quests' tip window finds the friend tips in the menu's container.
TEST_F(ClientPlatformTest, TheRunningMenuReachesTheFriendUnitsWindowAccessPointAndTips) {
    LoadPersistentObjects();
    Engine::SceneManager::LoadScene(std::string(ApplicationStageTransitionBase::MainMenuScene));
    runtime.RunFrames(2, 0.02);
    auto* installer = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(installer, nullptr);
    Engine::DiContainer& c = *installer->GetComponent<Engine::SceneContext>()->Container();
    auto* window = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendsWindowPresenter>(true);
    auto* access = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendsAccess>(true);
    ASSERT_TRUE(window && access);
    EXPECT_EQ(c.Resolve<Shell::IFriendsWindowPresenter>(), window);
    EXPECT_EQ(c.Resolve<Shell::IFriendsAccess>(), access);
    EXPECT_NE(c.Resolve<Shell::IFriendTipPresenter>(), nullptr);

    auto* group = window->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Blocking raycasts serves as the sign of an open window. It must be off before the press, or
    // the check after it would pass without the button doing anything.
    EXPECT_FALSE(group->blocksRaycasts());
    auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
    ASSERT_NE(hub, nullptr);
    hub->FriendsButtonPress();
    EXPECT_TRUE(group->blocksRaycasts()) << "the hub's friends button shows the friends window";
    EXPECT_NE(Engine::Object::FindObjectOfType<MainMenu::Friend::FriendOnlineScrollView>(true), nullptr);

    // The search and squad invite windows, their rows and the invite button beside the play button are built,
    // each part given what it asks for.
    EXPECT_NE(Engine::Object::FindObjectOfType<MainMenu::Friend::FriendSearchItemPresenter>(true), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<MainMenu::Friend::FriendInviteItemPresenter>(true), nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<MainMenu::Friend::FriendInviteButtonPresenter>(true), nullptr);
    // Looks through everything logged since the fixture was made, at whatever level, so a
    // dependency message from the start-up or the menu's load fails the test as well.
    for (const Engine::LogEntry& entry : log.Entries()) {
        EXPECT_EQ(entry.Message.find("[DI]"), std::string::npos) << entry.Message;
    }

    // A search row's card shows its player's name, level from 1 and rating as its item presenter hands them on.
    auto* level = Engine::Object::FindObjectOfType<MainMenu::Friend::ProfileItemLevelView>(true);
    ASSERT_NE(level, nullptr);
    // The row is reached through its level view, and the other views are taken from the same
    // object, so all the texts compared below belong to one card.
    Engine::GameObject& row = level->gameObject();
    auto* card = row.GetComponent<Shell::ItemPresenter<ShortProfileModel>>();
    auto* nickname = row.GetComponent<MainMenu::Friend::ProfileItemNicknameView>();
    auto* rating = row.GetComponent<MainMenu::Friend::ProfileItemRatingView>();
    ASSERT_TRUE(card && nickname && rating && row.GetComponent<MainMenu::Friend::ProfileItemAvatarView>());
    row.SetActive(true);
    // The level is stored from 0 and shown from 1, so 0 reads 1 and 41 reads 42; 9 becoming 10
    // also gains a digit. The ratings cover zero, a negative number and 3000000000, which does not
    // fit in 32 signed bits and would come out wrong if a view narrowed it.
    for (const auto& [stored, shown, points] : {std::tuple{0, "1", std::int64_t{0}},
                                                std::tuple{41, "42", std::int64_t{-3}},
                                                std::tuple{9, "10", std::int64_t{3000000000}}}) {
        ShortProfileModel player;
        player.Nickname = "nick" + std::to_string(stored);
        player.Level = stored;
        player.RealRating = points;
        // One call on the presenter has to reach the level, nickname and rating views at once,
        // since the texts are read right after it without running a frame.
        card->SetData(player);
        EXPECT_EQ(level->_levelText->text(), shown);
        EXPECT_EQ(nickname->_nicknameText->text(), player.Nickname);
        EXPECT_EQ(rating->_ratingText->text(), std::to_string(points));
    }
    ShortProfileModel marked;
    marked.Nickname = "<b>bold</b>";
    card->SetData(marked);
    EXPECT_EQ(nickname->_nicknameText->text(), Engine::TextMarkup::Escape(marked.Nickname))
        << "a typed name is never read as markup";
    // The check above would also pass if Escape returned its input unchanged. This one makes sure
    // the shown text really differs from the raw name.
    EXPECT_NE(nickname->_nicknameText->text(), marked.Nickname);
}

} // namespace
} // namespace VT
