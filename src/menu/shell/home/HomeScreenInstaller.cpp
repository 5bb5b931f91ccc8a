#include "menu/shell/home/HomeScreenInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenAnimation.h"

#include <string>

namespace VT::Shell {

namespace {

Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& child = Engine::GameObject::Create(name);
    child.AddComponent<Engine::RectTransform>();
    child.transform().SetParent(&parent.transform(), false);
    return child;
}

Engine::RectTransform* Rect(Engine::GameObject& object) {
    return dynamic_cast<Engine::RectTransform*>(&object.transform());
}

constexpr int ChestSlots = 4;

// A counter badge with its glow on a hub button, counting the key's elements.
void AddBadge(Engine::GameObject& button, MenuNotificationKey key) {
    Engine::GameObject& badge = Child(button, "Notification");
    auto* image = badge.AddComponent<Engine::Image>();
    auto* listener = badge.AddComponent<MenuNotificationListener>();
    listener->_listenKeys = {key};
    listener->_notifyImage = image;
    listener->_countText = Child(badge, "Count").AddComponent<Engine::Text>();
    auto* glow = badge.AddComponent<SyncGlowingAnimation>();
    glow->_targets = {Engine::Ref<Engine::Image>(image)};
    glow->_startAlpha = 0.4F;
    glow->_targetAlpha = 1.0F;
    glow->_duration = 0.6F;
    badge.AddComponent<MenuNotificationGlow>();
}

} // namespace

void AddHomeScreen(Engine::GameObject& menuCanvas, Engine::SceneContext& context) {
    Engine::GameObject& home = Child(menuCanvas, "HomeScreen");
    auto* view = home.AddComponent<HomeScreenAnimationView>();
    view->_windowCanvasGroup = home.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& content = Child(home, "Content");
    view->_mainMenuCanvasGroup = content.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& chests = Child(content, "Chests");
    for (int i = 0; i < ChestSlots; ++i) {
        view->_chestTransforms.emplace_back(Rect(Child(chests, "ChestSlot" + std::to_string(i))));
    }
    Engine::GameObject& play = Child(content, "Play");
    view->_playUI = Rect(play);
    view->_leagueUI = Rect(Child(content, "League"));
    Engine::GameObject& mode = Child(content, "GameModeButton");
    view->_gameModeButton = Rect(mode);
    Engine::GameObject& holder = Child(content, "PlayerHolder");
    view->_playerHolder = &holder.transform();
    view->_playerRawImage = Child(holder, "Player").AddComponent<Engine::RawImage>();

    AddBadge(Child(content, "StoreButton"), MenuNotificationKey::SHOP);
    AddBadge(Child(content, "DailyQuestsButton"), MenuNotificationKey::QUESTS);

    auto* presenter = home.AddComponent<HomeScreenAnimationPresenter>();
    auto* access = home.AddComponent<HomeScreenAccess>();
    auto* animationBindings = home.AddComponent<HomeScreenAnimationInstaller>();
    animationBindings->_presenter = presenter;

    home.AddComponent<HomeScreenSoundView>();
    home.AddComponent<HomeScreenSoundPresenter>();
    auto* highlight = home.AddComponent<HomeScreenHighlightView>();
    highlight->_playButtonRect = Rect(play);
    highlight->_modeButtonRect = Rect(mode);
    auto* homeBindings = home.AddComponent<HomeScreenInstaller>();
    homeBindings->_highlightView = highlight;
    homeBindings->_homeScreenAccess = access;

    context.AddInstaller(*animationBindings);
    context.AddInstaller(*homeBindings);
}

} // namespace VT::Shell
