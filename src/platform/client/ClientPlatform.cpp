#include "platform/client/ClientPlatform.h"
#include "analytics/hub/Adjust.h"
#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsDisabler.h"
#include "analytics/hub/AnalyticsEventReporter.h"
#include "analytics/hub/FirebaseCrashlytics.h"
#include "analytics/observers/ApplicationRunObserver.h"
#include "analytics/observers/CustomizationAnalyticsObserver.h"
#include "analytics/observers/DailyOffersAnalyticObserver.h"
#include "analytics/observers/FriendsAnalyticObservers.h"
#include "analytics/observers/HTTPAnalyticObserver.h"
#include "analytics/observers/LadderAnalyticObservers.h"
#include "analytics/observers/LevelAnalyticObservers.h"
#include "analytics/observers/LoadingAnalyticObserver.h"
#include "analytics/observers/MainMenuAnalyticObserver.h"
#include "analytics/observers/MatchmakingAnalyticObserver.h"
#include "analytics/observers/NewsAnalyticObserver.h"
#include "analytics/observers/PurchaseObserver.h"
#include "analytics/observers/QuestAnalyticObserver.h"
#include "analytics/observers/TroublesAnalyticsObserver.h"
#include "analytics/observers/UserPreferenceObserver.h"
#include "analytics/observers/UsersFlowAnalyticObserver.h"
#include "analytics/telemetry/GameplayStats.h"

#include "app/audio/UISound.h"
#include "app/settings/GlobalSettings.h"
#include "core/scene/HyperlinksOpener.h"
#include "core/scene/RegisteringWindowGameplay.h"
#include "core/util/KLogger.h"
#include "data/records/MapRecords.h"
#include "devtools/chests/ChestCheats.h"
#include "devtools/league/LeagueCheat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/perworld/PerWorld.h"
#include "match/arena/LevelConfigurator.h"
#include "match/flow/ScreenParts.h"
#include "match/flow/duel/DuelLobby.h"
#include "match/presentation/audio/GameplayMusic.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/rewards/GameOverNewRewardsAudio.h"
#include "match/scene/MatchScene.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/cards/info/CardInfoUnit.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/info/CardVideo.h"
#include "menu/cards/views/ResultCardHook.h"
#include "menu/chests/AmuletPanel.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/ChestsUnit.h"
#include "menu/chests/KeyFlyAnimation.h"
#include "menu/customization/CustomizationUnit.h"
#include "menu/customization/CustomizationWindowModel.h"
#include "menu/customization/podium/PodiumUnit.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/FriendRequests.h"
#include "menu/friends/FriendsUnit.h"
#include "menu/friends/PlayerActivitySender.h"
#include "menu/friends/PlayerAddFriendHandler.h"
#include "menu/league/leagues/BattleWindowRating.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/league/leagues/LeaguePanel.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "menu/league/leagues/LeaguesUnit.h"
#include "menu/league/trophyroad/TrophyClaim.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/league/trophyroad/TrophyRoadUnit.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/match/GameOverWindowBlocker.h"
#include "menu/match/MatchHistoryWindow.h"
#include "menu/match/MatchReportProcessor.h"
#include "menu/match/MatchReportWindow.h"
#include "menu/match/MatchResultsHooks.h"
#include "menu/match/SpectateWindow.h"
#include "menu/profile/ChangeAvatarWindow.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/profile/CommunityWindow.h"
#include "menu/profile/GameReviewsWindow.h"
#include "menu/profile/NewsContentCache.h"
#include "menu/profile/NewsWindow.h"
#include "menu/profile/SettingsWindow.h"
#include "menu/profile/WelcomeScreenPresenter.h"
#include "menu/profile/window/PlayerInitWindow.h"
#include "menu/profile/window/ProfileItemLeagueView.h"
#include "menu/profile/window/ProfileTipPresenter.h"
#include "menu/profile/window/ProfileViews.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/profile/window/ProfileWindowInstaller.h"
#include "menu/profile/window/RemoveProfileWindow.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/GameplayQuests.h"
#include "menu/quests/chest_and_gifts/DailyQuestsButton.h"
#include "menu/quests/progress/QuestProgressWindow.h"
#include "menu/quests/progress/QuestReceivingWindow.h"
#include "menu/quests/triggers/MainMenuQuest.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/quests/window/QuestTipWindowView.h"
#include "menu/services/APData.h"
#include "menu/services/ConsumeChecker.h"
#include "menu/services/MenuServices.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "menu/shell/home/HomeScreenInstaller.h"
#include "menu/shell/play/PlayScreen.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/squads/SquadPanel.h"
#include "menu/squads/SquadUnit.h"
#include "menu/squads/clans/CardHelp.h"
#include "menu/squads/clans/ClanCreationTab.h"
#include "menu/squads/clans/ClanEditWindow.h"
#include "menu/squads/clans/ClanHelpRequestMenu.h"
#include "menu/squads/clans/ClanInformationWindow.h"
#include "menu/squads/clans/ClanMessageWindow.h"
#include "menu/squads/clans/GuildWindow.h"
#include "menu/squads/clans/RegionSelectionWindow.h"
#include "platform/client/MatchDemoRun.h"
#include "platform/client/SetBlurSettings.h"
#include "platform/client/TutorialDemoRun.h"
#include "platform/device/DnsResolver.h"
#include "platform/device/Logging.h"
#include "platform/device/ScreenScaleController.h"
#include "platform/device/WeakDevicesAndroid.h"
#include "platform/music/AdaptiveMusicSystem.h"
#include "platform/music/BattleMusicParams.h"
#include "platform/native/KLib.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/social/AppleSync.h"
#include "platform/social/FacebookSync.h"
#include "platform/social/HelpshiftInit.h"
#include "platform/social/ProfileUnbindSyncIdWindow.h"
#include "platform/social/SignInChooser.h"
#include "profile/model/ProfileModel.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialBattleScene.h"
#include "tutorial/battle/TutorialLeaver.h"
#include "tutorial/menu/TutorialActions.h"
#include "tutorial/menu/TutorialUnit.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::Platform {

namespace {

// The interface sounds the code asks for by id, with their events in the sound project.
constexpr std::array<std::pair<std::string_view, std::string_view>, 58> InterfaceSounds = {{
    {"ui_click_button", "event:/SOUND/base/ui_click_button"},
    // The hero stages: a new hero or weapon put on, and a click every 45 degrees a swipe turns the hero.
    {"ui_item_change", "event:/SOUND/base/ui_item_change"},
    {"ui_stone_roll", "event:/SOUND/base/ui_stone_roll"},
    // An unread inbox message pushed while the menu lives.
    {"ui_message_recieve", "event:/SOUND/base/ui_message_recieve"},
    {"ui_screentransition_new_screen", "event:/SOUND/base/ui_screentransition_new_screen"},
    {"count_gold", "event:/SOUND/base/count_gold"},
    {"count_gems", "event:/SOUND/base/count_gems"},
    {"count_token", "event:/SOUND/base/count_token"},
    {"get_gold", "event:/SOUND/base/get_gold"},
    {"get_gems", "event:/SOUND/base/get_gems"},
    {"get_token", "event:/SOUND/base/get_token"},
    {"ui_tap_button", "event:/SOUND/base/ui_tap_button"},
    {"ui_menu_app", "event:/SOUND/base/ui_menu_app"},
    {"ui_unlock_team_battle", "event:/SOUND/base/ui_unlock_team_battle"},
    {"count_cards", "event:/SOUND/base/count_cards"},
    {"shop_purchase_complete", "event:/SOUND/base/shop_purchase_complete"},
    // A card bought in its window, by the card's rarity: the purchase, and the OK button that ends its ceremony.
    {"shop_buy_common", "event:/SOUND/base/shop_buy_common"},
    {"shop_buy_rare", "event:/SOUND/base/shop_buy_rare"},
    {"shop_buy_epic", "event:/SOUND/base/shop_buy_epic"},
    {"shop_buy_legendary", "event:/SOUND/base/shop_buy_legendary"},
    {"shop_buy_common_ok", "event:/SOUND/base/shop_buy_common_ok"},
    {"shop_buy_rare_ok", "event:/SOUND/base/shop_buy_rare_ok"},
    {"shop_buy_epic_ok", "event:/SOUND/base/shop_buy_epic_ok"},
    {"shop_buy_legendary_ok", "event:/SOUND/base/shop_buy_legendary_ok"},
    // A chest bought in its window, when the chest names this sound.
    {"chest_gold_buy", "event:/SOUND/base/chest_gold_buy"},
    // The collection: a sort, a card swapped into the deck or put back, a tile chosen (a locked one too) and a
    // deck tab pressed.
    {"collection_sort", "event:/SOUND/base/collection_sort"},
    {"collection_card_swap", "event:/SOUND/base/collection_card_swap"},
    {"collection_card_put_back", "event:/SOUND/base/collection_card_put_back"},
    {"collection_card_select", "event:/SOUND/base/collection_card_select"},
    {"collection_card_locked", "event:/SOUND/base/collection_card_locked"},
    {"collection_deck_tab", "event:/SOUND/base/collection_deck_tab"},
    // The card information window: a swipe, the upgrade pressed and started, and the ceremony's experience.
    {"card_info_swipe", "event:/SOUND/base/card_info_swipe"},
    {"card_upgrade_press", "event:/SOUND/base/card_upgrade_press"},
    {"card_upgrade_start", "event:/SOUND/base/card_upgrade_start"},
    {"count_experience", "event:/SOUND/base/count_experience"},
    // The store's daily and customization offer rows as they come in.
    {"shop_daily_appear", "event:/SOUND/base/shop_daily_appear"},
    {"shop_custom_offer_app", "event:/SOUND/base/shop_custom_offer_app"},
    // The chest opening's reward pages, by what the page shows.
    {"tome_turnover_gems", "event:/SOUND/base/tome_turnover_gems"},
    {"tome_turnover_gold", "event:/SOUND/base/tome_turnover_gold"},
    {"tome_turnover_common", "event:/SOUND/base/tome_turnover_common"},
    {"tome_turnover_rare", "event:/SOUND/base/tome_turnover_rare"},
    {"tome_turnover_epic", "event:/SOUND/base/tome_turnover_epic"},
    {"tome_turnover_legendary", "event:/SOUND/base/tome_turnover_legendary"},
    // The chest opening window's own moments.
    {"tome_spawn", "event:/SOUND/base/tome_spawn"},
    {"tome_page_turn", "event:/SOUND/base/tome_page_turn"},
    {"tome_review", "event:/SOUND/base/tome_review"},
    {"tome_harvested", "event:/SOUND/base/tome_harvested"},
    {"tome_boosted", "event:/SOUND/base/tome_boosted"},
    {"tome_amulet_harvested", "event:/SOUND/base/tome_amulet_harvested"},
    {"tome_closed", "event:/SOUND/base/tome_closed"},
    // The chest information window: a chest shown while it unlocks, and one opened before its time.
    {"tome_researching", "event:/SOUND/base/tome_researching"},
    {"tome_research_boost", "event:/SOUND/base/tome_research_boost"},
    // The daily quests' chest panel: the next chest coming in, and the chains breaking.
    {"tome_appear", "event:/SOUND/base/tome_appear"},
    {"tome_unlock", "event:/SOUND/base/tome_unlock"},
    // The chest slots' key and amulet flights.
    {"KeyFlyStart", "event:/SOUND/base/ui_key_fly_start"},
    {"KeyFlyImpact", "event:/SOUND/base/ui_key_fly_impact"},
    {"AmuletFlyStart", "event:/SOUND/base/ui_amulet_fly_start"},
    {"AmuletFlyImpact", "event:/SOUND/base/ui_amulet_fly_impact"},
}};

// The open tome's hum while it waits for taps: a loop, stopped when the window closes.
constexpr std::string_view TomeIdleLoopPath = "event:/SOUND/base/tome_idle_loop";

// The home screen's ambience: a loop, ended by its cue.
constexpr std::string_view MenuAmbiencePath = "event:/SOUND/base/ui_menu_ambience_loop";

// The maps' own battle music, as their sound data names it.
constexpr std::array<std::string_view, 8> MapBattleMusic = {
    "event:/MUSIC/battle_castle",         "event:/MUSIC/battle_dragon_peak",    "event:/MUSIC/battle_sunken_ruins",
    "event:/MUSIC/battle_frost_hollow",   "event:/MUSIC/battle_ember_basin",    "event:/MUSIC/battle_mystic_forest",
    "event:/MUSIC/battle_nagamo_village", "event:/MUSIC/battle_temple_of_fire",
};

// The music events with the parameters the music system steers, and the loading screen's sounds.
void RegisterMusicEvents() {
    using Engine::AudioEventDescription;
    Engine::AudioSystem::RegisterEvent(
        AudioEventDescription{.path = std::string(MainMusic::Path),
                              .parameters = {{"MusicState", 0}, {"volume", 0}, {"Play Stinger", 0}, {"Health", 0}}});
    Engine::AudioSystem::RegisterEvent(
        AudioEventDescription{.path = std::string(BattleMusic::Path),
                              .fadeOut = 1,
                              .parameters = {{"MusicState", 0}, {"Health", 0}, {"Intensity", 0}, {"PlayersOnMap", 0}}});
    for (std::string_view path : MapBattleMusic) {
        Engine::AudioSystem::RegisterEvent(AudioEventDescription{
            .path = std::string(path),
            .fadeOut = 1,
            .parameters = {{"MusicState", 0}, {"Health", 0}, {"Intensity", 0}, {"PlayersOnMap", 0}}});
    }
    Engine::AudioSystem::RegisterEvent(AudioEventDescription{
        .path = std::string(BattleEndJingle::Path), .length = 3, .parameters = {{"BattleEndJingle", 0}}});
    for (std::string_view path : {"event:/SOUND/base/ui_play_button_app", "event:/SOUND/base/ui_play_button_click"}) {
        Engine::AudioSystem::RegisterEvent({.path = std::string(path), .length = 0.5F});
    }
    Engine::AudioSystem::RegisterEvent({.path = "event:/SOUND/base/ui_load_screen_loop", .fadeOut = 0.5F});
    Engine::AudioSystem::RegisterEvent({.path = std::string(MenuAmbiencePath), .fadeOut = 0.5F});
    Engine::AudioSystem::RegisterEvent({.path = std::string(TomeIdleLoopPath), .fadeOut = 0.3F});
    Engine::AudioSystem::RegisterEvent(
        {.path = MainMenu::CardUpgradeSoundPath, .sustainPoint = 1, .fadeOut = 0.5F, .parameters = {{"Skip", 0}}});
    // The end screens' rewards: the rating, league and medal changes.
    for (const char* path : GameOverNewRewardsAudio::EventPaths) {
        Engine::AudioSystem::RegisterEvent({.path = path, .length = 0.5F});
    }
    Engine::AudioSystem::RegisterEvent({.path = MainMenu::Tutorial::TutorialTrophyRoadAction::ProgressSoundPath,
                                        .sustainPoint = 0.5F,
                                        .fadeOut = 0.3F});
}

// The tutorial battle's script and its music: the intro held through the first battle's opening, the map's
// battle music once the script says the fight begins.
void AddTutorialBattle() {
    Tutorial::AddTutorialBattleParts();
    auto* helper = Tutorial::GameplayTutorialHelperNew::Instance();
    if (!helper) {
        return;
    }
    if (auto* leaver = helper->gameObject().GetComponent<Tutorial::TutorialLeaver>()) {
        auto* jingle = leaver->gameObject().AddComponent<TutorialLeaveMusicChanger>();
        leaver->OnLeaved.Subscribe([jingle = Engine::Ref<TutorialLeaveMusicChanger>(jingle)] {
            if (jingle) {
                jingle->OnTutorialLeft();
            }
        });
    }
    auto* music = helper->gameObject().AddComponent<TutorialMusicChanger>();
    music->OnTutorialStarted(Tutorial::Runner::BigState().value_or(0));
    helper->OnBattleEntered.Subscribe([changer = Engine::Ref<TutorialMusicChanger>(music)] {
        const LevelConfigurator* level = LevelConfigurator::Instance();
        if (changer && level && level->SoundData) {
            changer->OnBattleEntered(level->SoundData->BattleMusic);
        }
    });
}

} // namespace

namespace {

void AddProfileWindows(Engine::GameObject& menuCanvas) {
    using MainMenuClasses::View::ProfileWindowClasses::ProfileTipPresenter;
    using MainMenuClasses::View::ProfileWindowClasses::ProfileWindowInstaller;
    using MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager;
    ProfileWindowManager& manager = MainMenuClasses::View::ProfileWindowClasses::AddProfileWindows(menuCanvas);
    // The manager and the avatar tip for the whole menu: the hub's buttons and the quests window's tip look them
    // up in the menu's container.
    auto* installer = manager.gameObject().AddComponent<ProfileWindowInstaller>();
    installer->_profileWindowManager = &manager;
    installer->_profileTipPresenter = manager.gameObject().GetComponent<ProfileTipPresenter>();
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        home->SetProfileWindowInstaller(*installer);
    }
    if (auto* menu = menuCanvas.GetComponent<Shell::MainMenuInstaller>()) {
        menu->Publish(*installer, [live = Engine::Ref<ProfileWindowInstaller>(installer)](Engine::DiContainer& c) {
            if (const ProfileWindowInstaller* bindings = live.Get()) {
                bindings->InstallInto(c);
            }
        });
    }
    auto open = [](const std::string& userId) {
        if (ProfileWindowManager* live = ProfileWindowManager::Instance()) {
            live->Open(userId);
        }
    };
    ResultsMenuHooks& results = ResultsMenuHooks::Current();
    results.HasProfileWindow = [] { return ProfileWindowManager::Instance() != nullptr; };
    results.OpenProfile = open;
    for (auto* board : menuCanvas.GetComponentsInChildren<MainMenu::LeadersPanelPresenter>(true)) {
        board->OpenProfile = open;
        board->OpenFakeProfile = [](const std::shared_ptr<ProfileModel>& profile) {
            if (ProfileWindowManager* live = ProfileWindowManager::Instance()) {
                live->Open(profile);
            }
        };
    }
    if (auto* road = menuCanvas.GetComponentInChildren<MainMenu::TrophyRoadWindowPresenter>(true)) {
        road->_openers.ProfileWindow = open;
    }
    if (auto* panel = menuCanvas.GetComponentInChildren<MainMenu::Squad::View::SquadPanelView>(true)) {
        panel->OpenProfile = open;
    }
}

void AddAvatarWindow(Engine::GameObject& menuCanvas) {
    using MainMenuClasses::Controller::ChangeAvatarWindowClasses::ChangeAvatarWindow;
    ChangeAvatarWindow& window =
        MainMenuClasses::Controller::ChangeAvatarWindowClasses::AddChangeAvatarWindow(menuCanvas);
    auto* claim = menuCanvas.GetComponentInChildren<MainMenu::AvatarTrophyClaimWindowPresenter>(true);
    if (!claim) {
        return;
    }
    claim->_openChangeAvatarWindow = [opened = Engine::Ref<ChangeAvatarWindow>(&window)](const std::string& avatarId) {
        if (ChangeAvatarWindow* live = opened.Get()) {
            live->OpenWindow(avatarId);
        }
    };
    window.OnFullyClosed += {claim, &MainMenu::AvatarTrophyClaimWindowPresenter::CloseHandler};
}

} // namespace

void AddClientParts(std::string_view templatePath, Engine::GameObject& root) {
    if (templatePath == "Prefabs/Model/MusicSystem") {
        // The sound project comes with the music system; the table is filled before the player starts.
        for (auto [id, path] : InterfaceSounds) {
            Engine::AudioSystem::RegisterEvent({.path = std::string(path), .length = 0.5F});
        }
        auto* sounds = root.AddComponent<UISound>();
        for (auto [id, path] : InterfaceSounds) {
            sounds->_audioEvents.push_back({std::string(id), AudioEvent(std::string(path))});
        }
        sounds->_audioEvents.push_back(
            {std::string(Shell::MenuAmbienceLoop), AudioEvent(std::string(MenuAmbiencePath))});
        sounds->_audioEvents.push_back(
            {std::string(MainMenu::Lootbox::TomeSounds::IdleLoop), AudioEvent(std::string(TomeIdleLoopPath))});
        root.AddComponent<SoundManager>();
        RegisterMusicEvents();
        root.AddComponent<AdaptiveMusicSystem>();
        root.AddComponent<LoadingMusic>();
        // The battle side of the music in every battle scene of this world; its match sounds play through the
        // scene's sound table, the map's ambience through the scene's gameplay music. The audio and tween
        // libraries log errors only while a battle lasts.
        MatchScene::SetClientSceneParts([] {
            Engine::GameObject::Create("LogSettings").AddComponent<LogSettings>();
            // The super spells each player gains, wherever a match runs.
            Engine::GameObject::Create("GameplayStatsObserver").AddComponent<Gameplay::Model::GameplayStatsObserver>();
            MainMenu::AddBattleCurrencyFlight();
            // The player's own match events advance the daily quests on this client.
            MainMenu::AddGameplayQuestParts();
            AddBattleMusicParts({.PlayAmbient =
                                     [] {
                                         if (GameplayMusic* ambience = GameplayMusic::Instance()) {
                                             ambience->PlayAmbient();
                                         }
                                     },
                                 .PlaySound =
                                     [](const std::string& soundId) {
                                         if (GameplaySounds* match = GameplaySounds::Instance()) {
                                             match->PlaySound(soundId);
                                         }
                                     }});
            if (Tutorial::IsTutorialBattle()) {
                AddTutorialBattle();
            }
            // The lobby is an in-match window of the users flow: its closing is the match start. Its controls
            // and animations report the lobby's analytics actions.
            if (Engine::GameObject* lobby = Engine::GameObject::Find("Lobby")) {
                Shell::AddWindowAnalytics(*lobby);
                lobby->AddComponent<AnalyticsClasses::AnalyticsEventReporter>();
                lobby->AddComponent<RegisteringWindowGameplay>();
            }
            // The lobby screen tells the arrival in the lobby and the match start.
            if (Engine::GameObject* screen = Engine::GameObject::Find("LobbyScreen")) {
                screen->AddComponent<AnalyticsClasses::AnalyticsEventReporter>();
            }
        });
    } else if (templatePath == AnalyticsClasses::Analytics::TemplatePath) {
        // The hub creates its sinks when the start-up's analytics step names them; the others hear the
        // profile, the windows and the store.
        root.AddComponent<AnalyticsClasses::Analytics>();
        root.AddComponent<AnalyticsClasses::AdjustAnalytics>();
        root.AddComponent<AnalyticsClasses::FirebaseCrashlytics>();
        root.AddComponent<AnalyticsClasses::AnalyticsDisabler>();
    } else if (templatePath == "Prefabs/Model/AnalyticObservers") {
        // The feature observers: each waits for the hub and then for what it hears.
        root.AddComponent<AnalyticsClasses::UserPreferenceObserver>();
        root.AddComponent<AnalyticsClasses::UsersFlowAnalyticObserver>();
        // Beside the users flow observer, whose window it names for a return to the app.
        root.AddComponent<AnalyticsClasses::LoadingAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::HTTPAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::TroublesAnalyticsObserver>();
        root.AddComponent<AnalyticsClasses::PurchaseObserver>();
        root.AddComponent<AnalyticsClasses::DailyOffersAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::QuestAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::PlayerCardsAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::CardUpgradeAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::PlayerLevelAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::TrophyRoadAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::LeagueAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::FriendsAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::FriendsActivitiesAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::NewsAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::MatchmakingAnalyticObserver>();
        root.AddComponent<AnalyticsClasses::MainMenuAnalyticObserver>();
    } else if (templatePath == "Prefabs/Model/NewsContentCacheSystem") {
        MainMenu::AddNewsContentCache(root);
    } else if (templatePath == "Prefabs/Model/SDKs") {
        root.AddComponent<KLibCallbacks>();
        // The gold reminder follows the friends' activity tab's earliest listed gift.
        root.AddComponent<LocalNotifications>()->OlderGoldDate =
            &MainMenu::Friend::FriendsActivityHandler::OlderGoldDate;
        root.AddComponent<HelpshiftInit>();
        // Binds a Facebook identity the player signs in with to a profile, with its dialogs.
        root.AddComponent<Social::FacebookSyncModel>();
        root.AddComponent<Social::FacebookSyncView>();
        // The same for an Apple identity, and the provider's quick switch.
        root.AddComponent<Social::AppleSyncModel>();
        root.AddComponent<Social::AppleSyncView>();
        // The stand-in device store sells what the shop's data sells on the platform.
        Model::ListStoreDataProducts(Sdk::ScriptedAppStore::Device());
        root.AddComponent<Model::APData>();
        root.AddComponent<Model::ConsumeChecker>();
        auto* weak = root.AddComponent<WeakDevicesAndroid>();
        weak->title = "WEAK_DEVICE_TITLE";
        weak->message = "WEAK_DEVICE_MESSAGE";
        weak->ok = "WEAK_DEVICE_OK";
    } else if (templatePath == GlobalSettings::TemplatePath) {
        root.AddComponent<ScreenScaleController>();
        // Keeps the screen awake while a matchmaking search runs, across the application instances.
        root.AddComponent<ScreenDimmingController>();
    }
}

namespace {

// The resolver the lookups go to, its worker started, and the handlers waiting for each name.
struct HostLookups {
    Engine::Ref<DnsResolver> Resolver;
    std::multimap<std::string, std::function<void(const std::string&)>> Waiting;
};
Engine::PerWorld<HostLookups> s_lookups;

void OnHostResolved(std::string hostName, std::string address) {
    auto [from, to] = s_lookups->Waiting.equal_range(hostName);
    std::vector<std::function<void(const std::string&)>> handlers;
    for (auto it = from; it != to; ++it) {
        handlers.push_back(std::move(it->second));
    }
    s_lookups->Waiting.erase(from, to);
    for (const auto& handler : handlers) {
        handler(address);
    }
}

} // namespace

void LookUpMatchHost(const std::string& host, std::function<void(const std::string&)> resolved) {
    DnsResolver* resolver = DnsResolver::Instance();
    if (!resolver) {
        resolved("the application is quitting");
        return;
    }
    HostLookups& lookups = *s_lookups;
    if (lookups.Resolver.Get() != resolver) {
        // A new resolver (the first, or one after a soft reset): what waited on the old one is gone with it.
        lookups.Waiting.clear();
        lookups.Resolver = resolver;
        resolver->OnDnsResolved().Subscribe(&OnHostResolved);
        resolver->StartThread();
    }
    lookups.Waiting.emplace(host, std::move(resolved));
    resolver->AddTask(host);
}

void OpenUrl(const std::string& url) {
    if (!HyperlinksOpener::IsOpenableLink(url)) {
        KLogger::LogWarning("[Platform] Not an openable address: " + url);
    } else if (PlatformUrlOpener) {
        PlatformUrlOpener(url);
    } else {
        KLogger::LogWarning("[Platform] There is no URL opener: " + url + " stays closed");
    }
}

void OpenLogFile(const std::string& path) {
    Logging::GetOrCreate()->Putin(path);
}

ClientLayers AssembleClientLayers() {
    InstallMenuServices();
    MainMenu::InstallMatchResultsHooks();
    MainMenuClasses::View::CardViewClasses::InstallResultCardHook();
    MainMenu::Friend::InstallResultAddFriendHook();
    ResultsMenuHooks& results = ResultsMenuHooks::Current();
    results.MenuMusic = [] { AdaptiveMusicSystem::SetState(MusicPlayerState::Menu); };
    results.GoldWon = [](Engine::GameObject& from, std::int32_t gold) {
        MainMenu::FlyBattleGold(from.transform(), gold);
    };
    results.BattleEndJingle = [](ResultsMenuHooks::BattleEndJingleState state) {
        AdaptiveMusicSystem::SetBattleEndJingle(static_cast<BattleState>(state));
    };
    // The duel lobby's presentation waits for the menu's black overlay to fade.
    DuelLobby::BlackOverlayAlpha([] {
        const Shell::BlackOverlay* overlay = Shell::BlackOverlay::Instance();
        return overlay ? overlay->Alpha() : 0.0F;
    });
    ClientLayers layers = Shell::MenuShellComponents();
    // The blur's settings and the play area on the menu's canvas, its search loop played by the music system;
    // the trophy road and leagues units beside them.
    layers.AddMenuShell = [addShell = layers.AddMenuShell](Engine::GameObject& menuCanvas) {
        addShell(menuCanvas);
        menuCanvas.AddComponent<SetBlurSettings>();
        MainMenu::AddMatchHistoryWindow(menuCanvas);
        MainMenu::AddSpectateWindow(menuCanvas);
        Engine::GameObject& battleWindow =
            MainMenu::AddPlayScreen(menuCanvas, {.SearchMatchLoopVolume = [](float volume) {
                                        if (AdaptiveMusicSystem* music = AdaptiveMusicSystem::Instance()) {
                                            music->SetSearchMatchLoopVolume(volume);
                                        }
                                    }});
        MainMenu::AddBattleWindowRating(battleWindow);
        // The leagues unit's buttons first, so that the trophy road's window, which opens by itself, covers them.
        MainMenu::AddLeagues(menuCanvas);
        MainMenu::AddTrophyRoad(menuCanvas);
        // The squad manager and the squad window behind the hub's squad button, over the play area's mode
        // chooser and the leagues' ranks.
        MainMenu::AddSquadUnit(menuCanvas);
        // The cards clan members give: granted as they arrive, shown as toasts and in a queued pop-up.
        MainMenu::Clans::AddCardHelp(menuCanvas);
        // The one region picker the clan windows hand their region to.
        MainMenu::Clans::AddRegionSelectionWindow(menuCanvas);
        // The guild window behind the hub's guild button, with the clan tabs' models on its pages.
        MainMenu::Clans::AddGuildWindow(menuCanvas);
        // The card picker of a card request, from the clan chat's ask-for-help button.
        MainMenu::Clans::AddClanHelpRequestMenuWindow(menuCanvas);
        // The letter an officer writes to the clan's other members.
        MainMenu::Clans::AddClanMessageWindow(menuCanvas);
        // The officers' form for the clan's banner, name, motto, minimum rating and access type, and the banner
        // picker it shares with the creation form.
        MainMenu::Clans::AddClanEditWindow(menuCanvas);
        MainMenu::Clans::AddClanBannerSelectionWindow(menuCanvas);
        // One clan's members and what the player may do there, from the clan tab's info button.
        MainMenu::Clans::AddClanInformationWindow(menuCanvas);
        // The store, its purchases and buy windows, which the home screen's store button and coin panel reach.
        Shop::AddStore(menuCanvas);
        // The clan creation form offers the store's gold when the founding price is short.
        MainMenu::Clans::OfferGoldToClanCreation(menuCanvas);
        // The hero stages the menu's windows show, then the customization window, asking the trophy road's
        // customization helper.
        MainMenu::Podium::AddPodiums(menuCanvas);
        Engine::GameObject& customization = MainMenuClasses::Customization::AddCustomizationWindow(menuCanvas);
        customization.AddComponent<AnalyticsClasses::CustomizationAnalyticsObserver>()->window =
            customization.GetComponent<MainMenuClasses::Customization::Model::CustomizationWindowModel>();
        // The home screen's hero: the player alone or the squad's members, which open that window or a profile.
        MainMenu::AddSquadPanel(menuCanvas);
        // The daily offers add the slots of a league the player reaches for the first time.
        *Shop::DailyOffers::OfferUpdateController::PromotionSource = [] {
            MainMenu::LeaguePromotionModel* promotion = MainMenu::LeaguePromotionModel::Instance();
            return promotion ? &promotion->OnLeaguePromotion : nullptr;
        };
        // The collection and deck editor behind the hub's collection button, and the copy-deck window.
        MainMenu::AddCollectionUnit(menuCanvas);
        // The card information window the collection's card buttons open, with the upgrade and its ceremony.
        MainMenu::CardInfoWindow& cardInfo = MainMenu::AddCardInfoUnit(menuCanvas);
        // The card video's service, and its player in the card information window.
        MainMenu::AddCardVideo(menuCanvas, cardInfo);
        // The flying currency and its counters over the windows that pay out, with the excess-copies check.
        MainMenu::AddCurrencyFlights(menuCanvas);
        // The chests: the home screen's slots, the information and opening windows with the recovery, the
        // new-cards window and the login rewards. Earned keys fly in only once the match's report is handled.
        MainMenu::Lootbox::AddChests(menuCanvas);
        // The friend unit's parts that need no window: the friends with their statuses, the friend gifts, and
        // the activity feed with its friend requests and quick gifts.
        Engine::GameObject& friends = MainMenu::Friend::AddFriends(
            menuCanvas,
            [](Engine::GameObject& object) -> Engine::MonoBehaviour& {
                return MainMenuClasses::View::ProfileWindowClasses::AddRating(object);
            },
            [](Engine::GameObject& row) -> MainMenu::Friend::IProfileItemLeagueView& {
                return MainMenuClasses::View::ProfileWindowClasses::AddProfileItemLeagueView(row);
            });
        *MainMenu::Friend::ShareHelper::ShareText = [](const std::string& text) { ShareSystem::ShareText(text); };
        // The achievements' sender follows the leaderboard window's posted scores.
        *MainMenu::Friend::PlayerActivitySender::ScoresPostedSource = []() -> Engine::Event<void()>* {
            MainMenu::LeadersWindowPresenter* leaders = MainMenu::LeadersWindowPresenter::Instance();
            return leaders ? &leaders->OnNewScoresPosted : nullptr;
        };
        // The server gifts' windows, which the start-up order's gift check fills, and the bought chests' opening.
        if (auto* gifts = friends.GetComponent<MainMenu::Friend::GiftsManagerModel>()) {
            MainMenu::Lootbox::AddGiftWindows(menuCanvas, *gifts);
        }
        // The markers a developer's debug controls find the chest panel and the amulet panel by.
        if (auto* panel = menuCanvas.GetComponentInChildren<MainMenu::Lootbox::LootboxPanelPresenter>(true)) {
            panel->gameObject().AddComponent<MainMenu::Lootbox::Cheat::LootboxCheat>();
        }
        if (auto* amulets = menuCanvas.GetComponentInChildren<MainMenu::Lootbox::AmuletLootboxPanelView>(true)) {
            amulets->gameObject().AddComponent<MainMenu::Lootbox::Cheat::AmuletLootboxPanelCheat>();
        }
        // Beside the league panel, the hook a developer's debug control moves the rating with.
        if (auto* league = menuCanvas.GetComponentInChildren<MainMenu::LeaguePanelView>(true)) {
            league->gameObject().AddComponent<DevTools::LeagueCheat>();
        }
        *MainMenu::Lootbox::KeyFlightGate::MatchReportBusy = [] {
            const MainMenu::MatchReportProcessor* processor = MainMenu::MatchReportProcessor::Instance();
            const MainMenu::MatchReportWindow* window = MainMenu::MatchReportWindow::Instance();
            return (processor && !processor->HasChecked()) || (window && (window->Opening || window->Opened()));
        };
        // The critical news, the first of the start-up order's checks, which the later pop-ups wait on.
        MainMenu::AddWelcomeScreen(menuCanvas);
        // The news behind the hub's news button, and the poll that keeps that button's badge.
        MainMenu::AddCommunityWindow(menuCanvas, OpenUrl);
        // The reader of the internal posts the news cards open, here and on the welcome screen.
        MainMenu::AddNewsWindow(menuCanvas, OpenUrl);
        // The new player's nickname and avatar window, which only the scene would open.
        MainMenuClasses::View::TutorialClasses::AddPlayerInitWindow(menuCanvas);
        // The rate-the-game prompt, the start-up order's check after the welcome screen's.
        MainMenuClasses::View::GameReviewsWindowClasses::AddGameReviewsWindow(menuCanvas, OpenUrl);
        // The confirmation of a profile deletion the player asked for elsewhere, queued by the pending command.
        MainMenuClasses::View::RemoveProfileWindowClasses::AddRemoveProfileWindow(menuCanvas);
        // The reports of finished matches, and the holder the match's windows come to, above the menu's own.
        MainMenu::AddMatchReportProcessor(menuCanvas);
        // The daily quest day: the checks at start and at midnight, the gift countdown, the progress shown.
        MainMenu::AddDailyQuestManager(menuCanvas);
        // The quests window behind the hub's quests button, with the badges and triggers the menu raises.
        MainMenu::AddDailyQuestsWindow(menuCanvas);
        MainMenu::AddMenuQuestTriggers(menuCanvas);
        MainMenu::AddQuestProgressWindow(menuCanvas);
        MainMenu::AddQuestReceivingWindow(menuCanvas);
        MainMenu::AddQuestTipWindow(menuCanvas);
        if (auto* hub = menuCanvas.GetComponentInChildren<Shell::HomeScreenView>(true); hub && hub->GetQuestButton()) {
            MainMenu::AddDailyQuestsButtonGroups(hub->GetQuestButton()->gameObject());
        }
        // The settings window behind the hub's settings button, with the social sign-in row.
        const MainMenuClasses::View::SettingsWindowClasses::SettingsPlatform settingsPlatform{
            .ChangeScale =
                [](float coefficient) {
                    if (ScreenScaleController* scale = ScreenScaleController::Instance()) {
                        scale->ChangeScale(coefficient);
                    }
                },
            .NotificationsPermission = [] { return NotificationSystem::IsNotificationsEnabled(); },
            .OpenUrl = OpenUrl};
        Social::AddSignInChooser(
            MainMenuClasses::View::SettingsWindowClasses::AddSettingsWindow(menuCanvas, settingsPlatform));
        // The nickname change window, which opens by force when the stored nickname breaks the rules.
        MainMenuClasses::View::ChangeNameWindowClasses::AddChangeNameWindow(menuCanvas);
        // The avatar change window, opened by the trophy road's avatar reward with the won avatar first.
        AddAvatarWindow(menuCanvas);
        // The profile windows, which the hub, the match results, the boards and the trophy road's friends open.
        AddProfileWindows(menuCanvas);
        // The unlinking of the Facebook identity that the backend may order for the profile.
        AddProfileUnbindSyncId(menuCanvas);
        // The menu loads under the match's game-over windows: it takes no input until they are gone.
        MainMenu::AddGameOverWindowBlocker(menuCanvas);
        // The menu tutorial, which takes the shell's held-back operations while it lives.
        MainMenu::Tutorial::AddMenuTutorial(menuCanvas);
    };
    layers.AddMatchmaking = [](Engine::GameObject& application) {
        AddApplicationControllers(application);
        MainMenu::AddQuestTriggerSystem(application);
    };
    layers.LookUpHost = LookUpMatchHost;
    layers.OpenLogFile = OpenLogFile;
    layers.IsSyncConflictInProgress = [] { return Social::FacebookSyncModel::ConflictInProgress; };
    layers.AddToTemplate = AddClientParts;
    layers.AddToFirstScene = AnalyticsClasses::ApplicationRunObserver::AddToFirstScene;
    layers.StartMatchRun = MatchDemoRun::Start;
    layers.StartTutorialRun = TutorialDemoRun::Launch;
    return layers;
}

} // namespace VT::Platform
