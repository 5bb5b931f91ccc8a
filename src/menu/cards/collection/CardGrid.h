#pragma once

// The collection's card grid: one placeholder per card in a section of the grid, its card view on a layer
// above that follows it, the factory that makes and wires both, and the five sort orders.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
} // namespace Engine

class Button3DTouch;

namespace VT {
class ScrollRectEx;
}
namespace VT::DataContainers {
class CardServerData;
class CardViewSettings;
} // namespace VT::DataContainers
namespace VT::Models {
class CardModel;
}

namespace VT::MainMenuClasses::View::BaseItemClasses {

class ItemDataView;

enum class CardMode : std::int32_t { Locked = 0, Unlocked = 1, ComingSoon = 2 };

// Culture-aware text order of the application's culture (en-US); code points when the platform has none.
int CultureCompare(std::string_view a, std::string_view b);

class CardUIModel : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
public:
    using Record = std::shared_ptr<DataContainers::CardServerData>;

    // The card's touch button; the one on the placeholder's object when not set.
    Engine::Ref<Button3DTouch> cardBodyButton;
    // Meant to name the placeholder's card view for the grid's show animation; nothing sets it yet.
    Engine::Ref<Engine::RectTransform> ViewObject;

    std::function<void(CardUIModel*)> OnClick;
    std::function<void(CardUIModel*)> On3dClick;
    std::function<void()> OnPointerUpEvent;
    std::function<void()> OnPointerDownEvent;
    std::function<void(const Record&)> OnCardServerDataChanged;
    std::function<void(const std::shared_ptr<Models::CardModel>&)> OnCardClientDataChanged;
    std::function<void(CardMode)> OnCardModeChanged;
    std::function<void(Engine::Transform*, bool)> OnMove;
    std::function<void(bool)> OnCardSlotChanged;
    std::function<void(bool)> OnViewUpdate;
    Engine::Event<void()> OnFade;
    Engine::Event<void()> OnAppear;
    Engine::Event<void(float)> OnChangeAlpha;

    CardMode CurrentCardMode() const { return _mode; }
    void CurrentCardMode(CardMode mode);
    const Record& CardServerData() const { return _record; }
    void CardServerData(Record record);
    bool InActiveSlot() const { return _inActiveSlot; }
    void InActiveSlot(bool value);
    const std::shared_ptr<Models::CardModel>& CardModel() const { return _cardModel; }
    void CardModel(std::shared_ptr<Models::CardModel> card);
    // The record's id; empty without a record.
    const std::string& Id() const;
    // Whether the body takes taps.
    bool Interactable() const { return _interactable; }
    void Interactable(bool value);
    void SetButtonInteractable(bool value);

    void Init();
    void Move(Engine::Transform* target, bool immediately);
    void EnableViewUpdate(bool value);
    void Fade() { OnFade.Invoke(); }
    void Appear() { OnAppear.Invoke(); }
    void SetAlpha(float alpha) { OnChangeAlpha.Invoke(alpha); }

    // The body's input: a tap, a hard press or long tap, the release after one, a press on the placeholder.
    void Tap();
    void HardPress();
    void PointerUp();
    void PointerDown();
    void OnPointerDown(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HookButton(bool hook);

    CardMode _mode = CardMode::Locked;
    Record _record;
    bool _inActiveSlot = false;
    bool _interactable = true;
    std::shared_ptr<Models::CardModel> _cardModel;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

// One section of the grid.
class CardsContainer : public Engine::MonoBehaviour {
public:
    enum class SortMode : std::int32_t {
        START = -1,
        Rarity = 0,
        League = 1,
        Mana = 2,
        Category = 3,
        Aiming = 4,
        END = 5
    };

    // Shown only while the section holds a card, when set.
    Engine::Ref<Engine::GameObject> _specificContainer;
    Engine::Event<void(int)> OnCardsCountChanged;

    const std::vector<CardUIModel*>& CardList() const { return _cardList; }
    void Add(CardUIModel* card);
    CardUIModel* Pop();
    CardUIModel* Pop(std::string_view id);
    CardUIModel* Get(std::string_view cardId) const;
    void UpdateCardCount();
    void Sort(SortMode mode, bool withUpdateViewPos, bool immediately);
    void SortComingSoon(bool immediately);
    void EnableUpdatePosition(bool value);
    void Clear();

protected:
    void OnDestroy() override;

private:
    void Resolve();
    void CountChanged(int count);
    void Place(bool immediately);

    std::vector<CardUIModel*> _cardList;
    Engine::Ref<Engine::Transform> _container;
    bool _resolved = false;
};

using SortMode = CardsContainer::SortMode;

// The comparers of the orders: negative puts a first.
int CardRarityCompare(const CardUIModel& a, const CardUIModel& b);
int CardArenaCompare(const CardUIModel& a, const CardUIModel& b);
int CardManaCompare(const CardUIModel& a, const CardUIModel& b);
int CardCategoryCompare(const CardUIModel& a, const CardUIModel& b);
int CardAimingCompare(const CardUIModel& a, const CardUIModel& b);
int ComingSoonCardCompare(const CardUIModel& a, const CardUIModel& b);

// The whole grid: the card chosen for a swap, owned cards outside the deck, announced cards, cards not owned.
class CardsListContainer : public Engine::MonoBehaviour {
public:
    Engine::Ref<CardsContainer> _selectedCardForSwap;
    Engine::Ref<CardsContainer> _unlockedCardsPage;
    Engine::Ref<CardsContainer> _comingSoonCardsPage;
    Engine::Ref<CardsContainer> _lockedCardsPage;

    CardsContainer* UnlockedCardsPage() const { return _unlockedCardsPage.Get(); }
    CardsContainer* LockedCardsPage() const { return _lockedCardsPage.Get(); }
    CardsContainer* ComingSoonCardsPage() const { return _comingSoonCardsPage.Get(); }
    CardsContainer* SelectedCardForSwapPage() const { return _selectedCardForSwap.Get(); }

    void AddUnlockedCard(CardUIModel* card);
    void AddComingSoonCard(CardUIModel* card);
    void AddLockedCard(CardUIModel* card);
    void AddSelectedCardForSwap(CardUIModel* card);
    CardUIModel* PopUnlockedCard(std::string_view id);
    CardUIModel* PopLockedCard(std::string_view id);
    CardUIModel* PopSelectedCardForSwap();
    CardUIModel* GetUnlockedCard(std::string_view id) const;
    CardUIModel* GetLockedCard(std::string_view id) const;
    void UpdateCardsCount();
    void Sort(SortMode mode, bool withUpdateViewPos, bool immediately, bool inNextFrame);
    void SetCardsEnabled(bool value);
    void Clear();

private:
    Engine::Task<> SortAtEndOfFrame(SortMode mode, bool withUpdateViewPos, bool immediately);
};

// Makes the placeholder and the card view of each card and wires them together.
class CardCreator : public Engine::MonoBehaviour {
public:
    struct Pair {
        CardUIModel* Model = nullptr;
        ItemDataView* View = nullptr;
    };
    // Where selections of the views go (the card selector controller's handlers).
    struct Selection {
        std::function<void(ItemDataView*)> Selecting;
        std::function<void(ItemDataView*)> Selecting3d;
        std::function<void()> Unselecting3d;
    };

    Engine::Ref<Engine::Transform> _cardListViewTransform;
    Engine::Ref<ScrollRectEx> _scrollRectEx;
    // The tiles' fade values; without them a tile keeps its alpha.
    std::shared_ptr<const DataContainers::CardViewSettings> _cardViewSettings;
    Selection _cardSelectorController;

    CardUIModel* CreateCardModel(const std::shared_ptr<DataContainers::CardServerData>& data, CardsListContainer& grid,
                                 CardMode mode);
    // Null when the placeholder's card already has a view (logged).
    ItemDataView* CreateCardView(CardUIModel& placeholder);
    // None for an id without a pair.
    std::optional<Pair> GetCardModelView(std::string_view id) const;
    Engine::Transform* CardListViewTransform() const { return _cardListViewTransform.Get(); }

private:
    std::map<std::string, Pair, std::less<>> _cardModelViewRegistry;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
