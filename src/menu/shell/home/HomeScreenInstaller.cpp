#include "menu/shell/home/HomeScreenInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenAnimation.h"

#include <string>

namespace VT::Shell {

namespace {

constexpr int ChestSlots = 4;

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

} // namespace

void AddHomeScreen(Engine::GameObject& menuCanvas, Engine::SceneContext& context) {
    Engine::GameObject& home = Engine::CreateUIChild(menuCanvas, "HomeScreen");
    auto* view = home.AddComponent<HomeScreenAnimationView>();
    view->_windowCanvasGroup = home.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& content = Engine::CreateUIChild(home, "Content");
    view->_mainMenuCanvasGroup = content.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& chests = Engine::CreateUIChild(content, "Chests");
    for (int i = 0; i < ChestSlots; ++i) {
        view->_chestTransforms.emplace_back(&Engine::RectOf(Engine::CreateUIChild(chests, "ChestSlot" + std::to_string(i))));
    }
    Engine::GameObject& play = Engine::CreateUIChild(content, "Play");
    view->_playUI = &Engine::RectOf(play);
    view->_leagueUI = &Engine::RectOf(Engine::CreateUIChild(content, "League"));
    Engine::GameObject& mode = Engine::CreateUIChild(content, "GameModeButton");
    view->_gameModeButton = &Engine::RectOf(mode);
    Engine::GameObject& holder = Engine::CreateUIChild(content, "PlayerHolder");
    view->_playerHolder = &holder.transform();
    view->_playerRawImage = Engine::CreateUIChild(holder, "Player").AddComponent<Engine::RawImage>();

    AddBadge(Engine::CreateUIChild(content, "StoreButton"), MenuNotificationKey::SHOP);
    AddBadge(Engine::CreateUIChild(content, "DailyQuestsButton"), MenuNotificationKey::QUESTS);

    auto* presenter = home.AddComponent<HomeScreenAnimationPresenter>();
    auto* access = home.AddComponent<HomeScreenAccess>();
    auto* animationBindings = home.AddComponent<HomeScreenAnimationInstaller>();
    animationBindings->_presenter = presenter;

    home.AddComponent<HomeScreenSoundView>();
    home.AddComponent<HomeScreenSoundPresenter>();
    auto* highlight = home.AddComponent<HomeScreenHighlightView>();
    highlight->_playButtonRect = &Engine::RectOf(play);
    highlight->_modeButtonRect = &Engine::RectOf(mode);
    auto* homeBindings = home.AddComponent<HomeScreenInstaller>();
    homeBindings->_highlightView = highlight;
    homeBindings->_homeScreenAccess = access;

    context.AddInstaller(*animationBindings);
    context.AddInstaller(*homeBindings);
}

} // namespace VT::Shell
