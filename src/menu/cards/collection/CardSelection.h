#pragma once

// Choosing cards on the collection screen: a tap selects (focus scroll, the others dimmed), a hard press shows
// the stats panel while held, "use" takes the card out of the grid for the next deck-slot press; and the
// small card widgets shared with other screens (stats panel, single-choice group).

#include "core/lifetime/ScreenUtility.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/cards/collection/Focus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT::DataContainers {
class CardServerData;
class WeaponCardServerData;
class CardViewResources;
} // namespace VT::DataContainers
namespace VT::MainMenuClasses::View::BaseItemClasses {
class CardUIModel;
class ItemDataView;
} // namespace VT::MainMenuClasses::View::BaseItemClasses

namespace VT::MainMenu {

class CollectionsWindow;
class CardUser;
using MainMenuClasses::View::BaseItemClasses::CardUIModel;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

// The card information window as the collection opens it (its own unit's; unbound until it is built).
class ICardInfoWindow {
public:
    virtual ~ICardInfoWindow() = default;
    virtual void OpenWindow(const std::shared_ptr<DataContainers::CardServerData>& card, bool withButtons,
                            bool withSwipe) = 0;
    // The installed window, or null.
    static ICardInfoWindow* Installed();
    static void Install(ICardInfoWindow* window);
    // Raised by the card information window each time it opens.
    static Engine::Event<void()>& WindowOpened();
};

// What another unit adds to every card tile the collection makes (the information unit's upgrade button); none
// until installed.
class ICardTileExtension {
public:
    virtual ~ICardTileExtension() = default;
    // The tile already holds its item view and card binder.
    virtual void Extend(Engine::GameObject& tile) = 0;
    static ICardTileExtension* Installed();
    static void Install(ICardTileExtension* extension);
};

// The stats panel beside a card: name, description, rarity, category and aiming kind.
class CardInfoPanel : public Engine::MonoBehaviour {
public:
    // The shown card, whose binders write the name, description, rarity, category and aiming texts and icons.
    Engine::Ref<ItemDataView> _cardView;
    // The rarity, category and aiming row, laid out again with the panel.
    Engine::Ref<Engine::RectTransform> _infoRow;
    Engine::Ref<Engine::Transform> _content;
    Engine::Event<void()> OnClose;

    void SetCard(ItemDataView* view);
    void SetCard(const std::string& id, Engine::RectTransform* rect);
    void SetData(const std::shared_ptr<DataContainers::WeaponCardServerData>& record);
    void SetActive(bool value);
    void Close();
    // The holder the panel went into for a card in that screen area: the left one for a card on the right.
    static bool UsesLeftHolder(::ScreenArea area) {
        return area == ::ScreenArea::TopRight || area == ::ScreenArea::BottomRight;
    }

private:
    void Place(Engine::Transform& anchor);
    Engine::Task<> RebuildAtEndOfFrame();
};

class CardSelectorController : public AFocusable {
public:
    Engine::Ref<CollectionsWindow> _collectionsWindow;
    Engine::Ref<CardUser> _cardUser;
    Engine::Ref<CardInfoPanel> _cardInfoPanel;
    Engine::Event<void()> _onSelected;
    Engine::Event<void(ItemDataView*)> OnCardSelected;
    Engine::Event<void(ItemDataView*)> OnCardUnselected;

    ItemDataView* SelectedCardView() const { return _selectedCardView.Get(); }
    void Selecting(ItemDataView* view);
    void Unselecting(bool withSound);
    void UnselectingWithSound() { Unselecting(true); }
    void UnselectingWithoutSound() { Unselecting(false); }
    void Selecting3d(ItemDataView* view);
    void Unselecting3d();
    void ScrollTo(Engine::RectTransform* rect) { StartFocus(rect); }
    void SetStatus();
    bool CanShowWarning(const DataContainers::CardServerData& card) const;
    void ShowWarning(const DataContainers::CardServerData& card, std::function<void()> onEnd);
    static std::string LockedWarningText(const DataContainers::CardServerData& card);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Select(ItemDataView* view);
    void WindowUnselect(bool withSound) { Unselecting(withSound); }
    void CardUsed() { Unselecting(false); }
    void CardSwapped() { Unselecting(true); }

    Engine::Ref<ItemDataView> _selectedCardView;
};

class CardUser : public AFocusable {
public:
    Engine::Ref<CollectionsWindow> _collectionsWindow;
    Engine::Ref<CardSelectorController> _cardSelectorController;
    Engine::Event<void()> _onUseCardViewing;
    Engine::Event<void()> _onUseCardViewingStop;
    Engine::Event<void()> OnStartUse;
    Engine::Event<void()> OnUsed;
    Engine::Event<void()> OnCanceled;

    CardUIModel* UsedCard() const { return _usedCard; }
    void UseCard();
    void UseCard(const std::string& cardId);
    void CancelUseCard() { CancelUseCard(true, false, true); }
    void CancelUseCard(bool withUpdateViewPos, bool immediately, bool inNextFrame);
    void OnWindowClosed() { CancelUseCard(true, true, false); }
    void ClearUsedCard();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Use(std::string cardId);
    void DefaultState() { CancelUseCard(); }

    CardUIModel* _usedCard = nullptr;
    Engine::TaskHandle _useTask;
};

class CardSelector : public Engine::MonoBehaviour {
public:
    Engine::Event<void(CardSelector*)> _onCardSelected;
    Engine::Event<void(CardSelector*)> _onCardUnselected;
    Engine::Ref<Engine::GameObject> _infoButton;
    Engine::Event<void(CardSelector*)> OnClick;
    Engine::Event<void(CardSelector*)> OnSelected;
    Engine::Event<void(CardSelector*)> OnUnselected;

    void ClickHandler() { OnClick.Invoke(this); }
    void Select();
    void Unselect();
    void ShowInfoButton();
};

class CardSelectionGroup : public Engine::MonoBehaviour {
public:
    std::vector<CardSelector*> _cardSelectorList;

    void AddCard(CardSelector* selector);
    void SelectHandler(CardSelector* selector);
    void UnselectAllCards();

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace VT::MainMenu
