#pragma once

// The clan pop-up in which the player picks one of their own Common or Rare cards and asks the clan for copies
// of it: the capacity line for the player's league stage, one slot and one floating card view per card, the
// buttons panel over the selected card, and the request that starts the cooldown until the next one.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"
#include "menu/cards/collection/Focus.h"
#include "menu/shell/RegisteringPanelController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

class Button3DTouch;

namespace VT {
class ProfileModel;
class ScrollRectEx;
namespace DataContainers {
class CardServerData;
}
namespace Models {
class CardModel;
}
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT::MainMenu::Clans {

// One card's slot in the scrolled list; the card's view floats above it.
class CardButton : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
public:
    Engine::Ref<::Button3DTouch> _button;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Event<void()> OnButtonClickEvent;
    Engine::Event<void()> OnPointerDownEvent;

    void BlocksRaycasts(bool value);
    void OnPointerDown(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() { OnButtonClickEvent.Invoke(); }
};

// Common before Rare, then the card ids in the culture's text order.
class CardRarityCompare {
public:
    virtual ~CardRarityCompare() = default;
    virtual int Compare(const DataContainers::CardServerData& x, const DataContainers::CardServerData& y) const;
};

// The buttons over the selected card; it follows its target while one is set.
class ClanHelpRequestMenuButtonsController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _targetTransform;
    Engine::Ref<Engine::GameObject> _infoButton;
    Engine::Ref<Engine::GameObject> _upgradeButton;
    Engine::Ref<Engine::GameObject> _useButton;
    std::string _upgradeBtnTextFormat;
    Engine::Ref<Engine::Text> _upgradeBtnText;

    void SetActive(bool value);
    void SetTarget(Engine::Transform* target);
    void CannotUsing();
    bool CanUse() const;
    void SetState(bool canUpgrade, std::int32_t coinsCount);

protected:
    void Update() override;
    void OnDisable() override;
};

class ClanHelpRequestMenuWindow : public AFocusable, public Shell::IRegisteringWindow, public Engine::IPointerDownHandler {
public:
    static constexpr const char* CapacityKey = "UI_SOCIAL_REQUEST_TXT_CAPACITY";

    static ClanHelpRequestMenuWindow* Instance();

    Engine::Ref<Engine::Animator> _animator;
    // Make one slot under the slots' holder and one card view under the views' holder.
    std::function<CardButton*(Engine::RectTransform& holder)> _cardButtonTemplate;
    std::function<MainMenuClasses::View::BaseItemClasses::ItemDataView*(Engine::RectTransform& holder)>
        _cardViewTemplate;
    Engine::Ref<Engine::RectTransform> _cardsHolder;
    Engine::Ref<Engine::Button> _requestButton;
    Engine::Ref<ClanHelpRequestMenuButtonsController> _buttons;
    Engine::Ref<Engine::Text> _youCanTakeText;
    Engine::Ref<Engine::RectTransform> _viewHolder;
    Engine::Event<void()> _onSendHelpRequest;
    Engine::Event<void()> _onCardClickedEvent;
    Engine::Ref<ScrollRectEx> _scrollRectEx;
    // The scene's steps behind the animator's show and hide.
    std::function<void()> _onShown;
    std::function<void()> _onHidden;

    void Open();
    void InitCards(std::shared_ptr<ProfileModel> playerClientData);
    void CreateAbilityButton(const std::shared_ptr<Models::CardModel>& cardClientData,
                             const std::shared_ptr<DataContainers::CardServerData>& cardServerData);
    void Select(MainMenuClasses::View::BaseItemClasses::ItemDataView& cardView);
    void Unselect();
    // Sends the help request for the selected card and closes the window; nothing without a selection.
    void OnRequest();
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void SendHelpRequest(const std::string& abilityId);
    void OnHelpRequestComplete(bool success, const std::string& type, std::int32_t grant, const std::string& helpId);
    void ShowInfoWindow() {}

    MainMenuClasses::View::BaseItemClasses::ItemDataView* Selected() const;
    const std::vector<Engine::Ref<CardButton>>& CardButtons() const { return _cardButtons; }
    const std::vector<Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView>>& CardViews() const {
        return _cardViews;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BeginDrag(Engine::PointerEventData&) { FocusBeginDrag(); }

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _selected;
    std::vector<Engine::Ref<CardButton>> _cardButtons;
    std::vector<Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView>> _cardViews;
    std::shared_ptr<ProfileModel> _profile;
    Engine::Ref<ScrollRectEx> _dragSource;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    static inline Engine::PerWorld<Engine::Ref<ClanHelpRequestMenuWindow>> _instance;
};

// The window on the menu's canvas, hidden until the clan chat's ask-for-help button opens it.
ClanHelpRequestMenuWindow& AddClanHelpRequestMenuWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
