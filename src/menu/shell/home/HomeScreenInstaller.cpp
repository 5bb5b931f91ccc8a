#include "menu/shell/home/HomeScreenInstaller.h"

#include "app/MatchConnectionDialogs.h"
#include "core/scene/ExtendedButton.h"
#include "data/localization/LocalizedText.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/PlayerBadges.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/CoinPanel.h"
#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/home/Fireworks.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "menu/shell/home/MenuHints.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/home/QuestTipWindow.h"
#include "menu/shell/widgets/ButtonBehaviours.h"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace VT::Shell {

namespace {

constexpr int ChestSlots = 4;
// The chest row along the bottom, two slots each side of the play area, in the 1920×1080 layout.
constexpr Engine::Vector2 ChestSlotPositions[ChestSlots] = {{-860, -400}, {-650, -400}, {650, -400}, {860, -400}};
constexpr Engine::Vector2 ChestSlotSize = {190, 220};
// What a slot's yellow hint says when a chest still collecting its keys is tapped.
constexpr const char* ChestSlotHintKey = "UI_BATTLE_LOOTBOX_TXT_COLLECT_KEYS";
constexpr Engine::Vector2 LayoutSize = {1920, 1080};

// A counter badge with its glow on a hub button, counting the key's elements.
void AddBadge(Engine::GameObject& button, MenuNotificationKey key) {
    Engine::GameObject& badge = Engine::CreateUIChild(button, "Notification");
    auto* image = badge.AddComponent<Engine::Image>();
    auto* listener = badge.AddComponent<MenuNotificationListener>();
    listener->_listenKeys = {key};
    listener->_notifyImage = image;
    listener->_countText = Engine::CreateUIChild(badge, "Count").AddComponent<Engine::Text>();
    auto* glow = badge.AddComponent<SyncGlowingAnimation>();
    glow->_targets = {Engine::Ref<Engine::Image>(image)};
    glow->_startAlpha = 0.4F;
    glow->_targetAlpha = 1.0F;
    glow->_duration = 0.6F;
    badge.AddComponent<MenuNotificationGlow>();
}

// The player's own avatar on the profile button and the nickname under it; neither takes the button's taps.
void AddPlayerBadges(Engine::GameObject& button) {
    Engine::GameObject& avatar = Engine::CreateUIChild(button, "Avatar");
    Engine::RectOf(avatar).setSizeDelta({110.0F, 110.0F});
    auto* picture = avatar.AddComponent<Engine::Image>();
    picture->setRaycastTarget(false);
    avatar.AddComponent<View::AvatarIcon>()->_avatarImage = picture;
    Engine::GameObject& nickname = Engine::CreateUIChild(button, "Nickname");
    Engine::RectOf(nickname).setAnchoredPosition({0.0F, -85.0F});
    Engine::RectOf(nickname).setSizeDelta({240.0F, 40.0F});
    auto* text = nickname.AddComponent<Engine::Text>();
    text->setRaycastTarget(false);
    nickname.AddComponent<View::NicknameIcon>()->_nicknameText = text;
}

// A hub button at a place of its own, pressing the view's method when tapped.
Engine::GameObject& HubButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                              HomeScreenView& view, void (HomeScreenView::*press)()) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::RectTransform& rect = Engine::RectOf(object);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta({130.0F, 130.0F});
    auto* image = object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<VT::ExtendedButton>();
    button->onClick().AddListener([view = Engine::Ref<HomeScreenView>(&view), press] {
        if (HomeScreenView* live = view.Get()) {
            (live->*press)();
        }
    });
    // Its icon shrinks and dims while pressed.
    auto* feel = object.AddComponent<ButtonClickBehavior>();
    feel->_settings = Engine::Resources::Load<DataContainers::ExtendedButtonSettings>(ExtendedButtonSettingsPath);
    feel->_targetList.push_back({image});
    // Its icon per state: pressed, and greyed while it cannot be pressed (the windows of the push socket while
    // the backend is out of reach).
    const Engine::Vector2 iconSize{130.0F, 130.0F};
    const auto icon = Engine::Sprite::Create("home_" + name, iconSize);
    auto* icons = object.AddComponent<ButtonSpriteSwapBehavior>();
    icons->_settingsLists.push_back({image, icon, icon, Engine::Sprite::Create("home_" + name + "_pressed", iconSize),
                                     Engine::Sprite::Create("home_" + name + "_disabled", iconSize)});
    return object;
}

// A bubble beside a menu element, faded out until its presenter shows it.
template <class View, class Presenter> Presenter& AddHint(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::RectOf(object).setAnchoredPosition({0.0F, 120.0F});
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    auto* view = object.AddComponent<View>();
    view->_canvasGroup = group;
    view->_text = Engine::CreateUIChild(object, "Text").AddComponent<Engine::Text>();
    return *object.AddComponent<Presenter>();
}

// The menu's ambience loop: on the home screen's loop sounds while the home screen is there, so it plays while
// nothing covers it and is silenced for good once a match is being placed.
void AddAmbienceLoop(Engine::GameObject& home, HomeScreenSoundPresenter& sounds) {
    Engine::GameObject& ambience = Engine::CreateUIChild(home, "Ambience");
    auto* soundSwitch = ambience.AddComponent<HomeScreenSoundSwitch>();
    soundSwitch->_soundId = std::string(MenuAmbienceLoop);
    const Engine::Ref<HomeScreenSoundPresenter> presenter(&sounds);
    soundSwitch->_onSoundPlay.AddListener([presenter](const std::string& id) {
        if (HomeScreenSoundPresenter* live = presenter.Get()) {
            live->AddLoopSound(id);
        }
    });
    soundSwitch->_onSoundStop.AddListener([presenter](const std::string& id) {
        if (HomeScreenSoundPresenter* live = presenter.Get()) {
            live->RemoveLoopSound(id);
        }
    });
    auto* events = ambience.AddComponent<EnableDisableEvents>();
    const Engine::Ref<HomeScreenSoundSwitch> target(soundSwitch);
    events->OnEnableAction.AddListener([target] {
        if (HomeScreenSoundSwitch* live = target.Get()) {
            live->SwitchSound(true);
        }
    });
    events->OnDisableAction.AddListener([target] {
        if (HomeScreenSoundSwitch* live = target.Get()) {
            live->SwitchSound(false);
        }
    });
}

} // namespace

void AddHomeScreen(Engine::GameObject& menuCanvas, Engine::SceneContext& context) {
    Engine::GameObject& home = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "HomeScreen"));
    auto* view = home.AddComponent<HomeScreenAnimationView>();
    view->_windowCanvasGroup = home.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& content = Engine::CreateUIChild(home, "Content");
    view->_mainMenuCanvasGroup = content.AddComponent<Engine::CanvasGroup>();
    auto* unbuilt = home.AddComponent<UnbuiltMenuWindows>();
    // The home screen's time and touches between two windows, for the users-flow steps.
    home.AddComponent<HomeScreenAnalyticTimerPresenter>();
    home.AddComponent<HomeScreenTouchCounterPresenter>();
    Engine::GameObject& chests = Engine::CreateUIChild(content, "Chests");
    Engine::RectOf(chests).setSizeDelta(LayoutSize);
    for (int i = 0; i < ChestSlots; ++i) {
        Engine::GameObject& slot = Engine::CreateUIChild(chests, "ChestSlot" + std::to_string(i));
        // Each slot rests at its own anchor: the home animation slides a slot's x back to 0 from there.
        Engine::RectTransform& rect = Engine::RectOf(slot);
        const Engine::Vector2 spot = ChestSlotPositions[i];
        const Engine::Vector2 anchor{0.5F + spot.x / LayoutSize.x, 0.5F + spot.y / LayoutSize.y};
        rect.setAnchorMin(anchor);
        rect.setAnchorMax(anchor);
        rect.setSizeDelta(ChestSlotSize);
        view->_chestTransforms.emplace_back(&Engine::RectOf(slot));
        // The slot's chest draws the eye with a double dip of the whole slot.
        auto* bounce = slot.AddComponent<StoreItemBouncingAnimation>();
        bounce->_initialScale = 1.0F;
        bounce->_downscalingValue = 0.9F;
        bounce->_downscalingDuration = 0.1F;
        bounce->_startScaleValue = 1.0F;
        bounce->_startScaleDuration = 0.1F;
        bounce->_downscaling2Value = 0.95F;
        bounce->_downscaling2Duration = 0.08F;
        auto& hint = AddHint<YellowHintView, LootboxHintPresenter>(slot, "Hint");
        hint._lootboxPresenter = &unbuilt->ChestSlots[static_cast<std::size_t>(i)];
        // The yellow hint says what its slot's chest still needs; its text is its own, never set by a presenter.
        hint.GetComponent<YellowHintView>()->_text.Get()->gameObject().AddComponent<LocalizedText>(ChestSlotHintKey);
    }
    AddHint<BlueHintView, AmuletLootboxHintPresenter>(chests, "AmuletHint");
    Engine::GameObject& play = Engine::CreateUIChild(content, "Play");
    view->_playUI = &Engine::RectOf(play);
    view->_leagueUI = &Engine::RectOf(Engine::CreateUIChild(content, "League"));
    auto* hub = home.AddComponent<HomeScreenView>();
    using V = HomeScreenView;
    Engine::GameObject& mode = HubButton(content, "GameModeButton", {0.0F, -470.0F}, *hub, &V::GameModeButtonPress);
    view->_gameModeButton = &Engine::RectOf(mode);
    Engine::GameObject& holder = Engine::CreateUIChild(content, "PlayerHolder");
    view->_playerHolder = &holder.transform();
    view->_playerRawImage = Engine::CreateUIChild(holder, "Player").AddComponent<Engine::RawImage>();

    // The hub: a row of buttons along the top and the quest button below it.
    const std::pair<const char*, void (V::*)()> row[] = {{"StoreButton", &V::StoreButtonPress},
                                                         {"CollectionButton", &V::CollectionButtonPress},
                                                         {"CustomizationButton", &V::CustomizationButtonPress},
                                                         {"RankButton", &V::RankButtonPress},
                                                         {"GuildsButton", &V::GuildButtonPress},
                                                         {"SquadButton", &V::SquadButtonPress},
                                                         {"FriendsButton", &V::FriendsButtonPress},
                                                         {"NewsButton", &V::NewsButtonPress},
                                                         {"SettingsButton", &V::SettingsButtonPress},
                                                         {"ProfileButton", &V::ProfileButtonPress}};
    float x = -880.0F;
    for (const auto& [name, press] : row) {
        Engine::GameObject& button = HubButton(content, name, {x, 470.0F}, *hub, press);
        x += 160.0F;
        // The windows that live on the push socket stay shut while the backend is out of reach.
        if (const std::string_view id = name; id == "GuildsButton" || id == "SquadButton" || id == "FriendsButton") {
            button.AddComponent<ButtonDisabler>()->_button = button.GetComponent<Engine::Button>();
        }
        if (std::string(name) == "CollectionButton") {
            // The cards that can be upgraded and those not looked at yet.
            AddBadge(button, MenuNotificationKey::COLLECTION);
        }
        if (std::string(name) == "ProfileButton") {
            AddPlayerBadges(button);
            // The unread inbox messages.
            AddBadge(button, MenuNotificationKey::PROFILE_INBOX);
        }
        if (std::string(name) == "StoreButton") {
            AddBadge(button, MenuNotificationKey::SHOP);
            auto* glow = Engine::CreateUIChild(button, "Glow").AddComponent<Engine::Image>();
            glow->setRaycastTarget(false);
            button.AddComponent<StoreIconGlow>()->_glowImage = glow;
            AddHint<BlueHintView, StoreWindowHintPresenter>(button, "Hint");
        }
    }
    Engine::GameObject& quests =
        HubButton(content, "DailyQuestsButton", {-880.0F, 300.0F}, *hub, &V::DailyQuestsButtonPress);
    AddBadge(quests, MenuNotificationKey::QUESTS);
    hub->_questButton = &quests.transform();
    AddHint<BlueHintView, QuestWindowHintPresenter>(quests, "Hint");
    auto* hubPresenter = home.AddComponent<HomeScreenPresenter>();

    // The coin panel in the top right corner: each count with its plus button.
    Engine::GameObject& coins = Engine::CreateUIChild(content, "CoinPanel");
    Engine::RectOf(coins).setAnchoredPosition({760.0F, 330.0F});
    auto* coinView = coins.AddComponent<CoinPanelView>();
    coins.AddComponent<CoinPanelModel>();
    auto* coinPresenter = coins.AddComponent<CoinPanelPresenter>();
    float y = 0.0F;
    for (auto [name, text, press] : {std::tuple{"Gold", &coinView->_goldText, &CoinPanelView::GoldPlusClick},
                                     std::tuple{"Gems", &coinView->_gemText, &CoinPanelView::GemPlusClick}}) {
        Engine::GameObject& count = Engine::CreateUIChild(coins, name);
        Engine::RectOf(count).setAnchoredPosition({0.0F, y});
        y -= 110.0F;
        *text = Engine::CreateUIChild(count, "Count").AddComponent<Engine::Text>();
        Engine::GameObject& plus = Engine::CreateUIChild(count, "Plus");
        Engine::RectOf(plus).setAnchoredPosition({140.0F, 0.0F});
        Engine::RectOf(plus).setSizeDelta({90.0F, 90.0F});
        plus.AddComponent<Engine::Image>();
        plus.AddComponent<Engine::Button>()->onClick().AddListener(
            [view = Engine::Ref<CoinPanelView>(coinView), press = press] {
                if (CoinPanelView* live = view.Get()) {
                    (live->*press)();
                }
            });
    }
    // The full-screen windows' submenu: to the friends window or back home. It waits, hidden, for those
    // windows, none of which is built yet.
    Engine::GameObject& submenu = Engine::CreateUIChild(menuCanvas, "FullscreenSubmenu");
    auto* submenuView = submenu.AddComponent<FullScreenSubmenuView>();
    submenu.AddComponent<FullscreenSubmenuPresenter>();
    auto* submenuBindings = submenu.AddComponent<FullscreenSubmenuInstaller>();
    using S = FullScreenSubmenuView;
    float submenuX = -100.0F;
    for (auto [name, press] : {std::pair{"Friends", &S::FriendsButtonPress}, std::pair{"Home", &S::HomeButtonPress}}) {
        Engine::GameObject& button = Engine::CreateUIChild(submenu, name);
        Engine::RectOf(button).setAnchoredPosition({submenuX, -470.0F});
        Engine::RectOf(button).setSizeDelta({130.0F, 130.0F});
        submenuX += 200.0F;
        button.AddComponent<Engine::Image>();
        button.AddComponent<Engine::Button>()->onClick().AddListener(
            [view = Engine::Ref<S>(submenuView), press = press] {
                if (S* live = view.Get()) {
                    (live->*press)();
                }
            });
    }
    submenu.SetActive(false);

    // The purchase fireworks over everything of the home screen.
    Engine::GameObject& fireworks = Engine::CreateUIChild(home, "Fireworks");
    auto* fireworksView = fireworks.AddComponent<FireworksView>();
    fireworksView->_fireworkSystem = fireworks.AddComponent<Engine::ParticleSystem>();
    auto* fireworksBindings = fireworks.AddComponent<FireworksInstaller>();
    fireworksBindings->_fireworksPresenter = fireworks.AddComponent<FireworksPresenter>();
    auto* coinBindings = coins.AddComponent<CoinPanelInstaller>();
    coinBindings->_coinPanelPresenter = coinPresenter;

    auto* presenter = home.AddComponent<HomeScreenAnimationPresenter>();
    auto* access = home.AddComponent<HomeScreenAccess>();
    auto* animationBindings = home.AddComponent<HomeScreenAnimationInstaller>();
    animationBindings->_presenter = presenter;

    home.AddComponent<HomeScreenSwipePage>();
    home.AddComponent<SwipePageTimer>();
    home.AddComponent<SwipePageTouchCounter>();
    home.AddComponent<HomeScreenSoundView>();
    auto* soundPresenter = home.AddComponent<HomeScreenSoundPresenter>();
    AddAmbienceLoop(home, *soundPresenter);
    auto* highlight = home.AddComponent<HomeScreenHighlightView>();
    highlight->_playButtonRect = &Engine::RectOf(play);
    highlight->_modeButtonRect = &Engine::RectOf(mode);
    auto* homeBindings = home.AddComponent<HomeScreenInstaller>();
    homeBindings->_highlightView = highlight;
    homeBindings->_homeScreenPresenter = hubPresenter;
    homeBindings->_unbuiltWindows = unbuilt;
    // The menu's installer hands the home screen's access point and the stand-ins of the friends and store
    // units to the other units.
    if (auto* menuBindings = menuCanvas.GetComponent<MainMenuInstaller>()) {
        menuBindings->_homeScreenAccess = access;
        menuBindings->_unbuiltWindows = unbuilt;
    }
    // The quest tip window's model and presenter; its face is the quests unit's.
    Engine::GameObject& questTip = Engine::CreateUIChild(home, "QuestTipWindow");
    questTip.AddComponent<QuestTipWindowModel>();
    homeBindings->_questTipWindowPresenter = questTip.AddComponent<QuestTipWindowPresenter>();
    // The collection and guild windows' presenters; the windows themselves are their units'.
    Engine::GameObject& collections = Engine::CreateUIChild(home, "CollectionsUnit");
    auto* collectionsBindings = collections.AddComponent<CollectionsUnitInstaller>();
    collectionsBindings->_collectionsWindowPresenter = collections.AddComponent<CollectionsWindowPresenter>();
    homeBindings->_guildWindowPresenter = Engine::CreateUIChild(home, "GuildUnit").AddComponent<GuildWindowPresenter>();

    context.AddInstaller(*animationBindings);
    context.AddInstaller(*homeBindings);
    context.AddInstaller(*collectionsBindings);
    context.AddInstaller(*coinBindings);
    context.AddInstaller(*fireworksBindings);
    context.AddInstaller(*submenuBindings);
    context.AddInstaller(*home.AddComponent<HintSystemInstaller>());
}

} // namespace VT::Shell
