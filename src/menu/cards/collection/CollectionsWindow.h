#pragma once

// The collection and deck editor: builds the card grid from the game's cards and the player's profile, keeps
// grid and deck slots in step with the owned cards, swaps a chosen card into a slot and saves it, cycles and
// saves the sort order, counts the found cards, keeps the collection badge and highlights a card on request.

#include "app/TelemetryInterfaces.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/Focus.h"
#include "menu/shell/home/CollectionsAndGuild.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class EnvironmentSingleton;
class ProfileModel;
class Telemetry;
template <class T> class Singleton;
namespace Models {
class CardModel;
}
namespace MainMenu {
class ITutorialSystemAccess;
}
class ScrollRectEx;
} // namespace VT

namespace VT::MainMenu {

class CardSelectorController;
class CardSlot;
class SlotsHolder;
class TitlePanelsController;
using MainMenuClasses::View::BaseItemClasses::CardCreator;
using MainMenuClasses::View::BaseItemClasses::CardsListContainer;
using MainMenuClasses::View::BaseItemClasses::CardUIModel;
using MainMenuClasses::View::BaseItemClasses::SortMode;

class CollectionsWindow : public AFocusable,
                          public Engine::IPointerDownHandler,
                          public ICardsMana,
                          public Shell::ICollectionsWindowContent {
public:
    static CollectionsWindow* Instance() { return _instance->Get(); }
    static constexpr double ResyncDelaySeconds = 5;

    // Where a swap's request goes while the hard tutorial runs.
    ITutorialSystemAccess* _tutorialSystem = nullptr;
    Engine::Ref<Engine::CanvasGroup> _blocker;
    // The window's own group: it takes pointer input only while the window is open.
    Engine::Ref<Engine::CanvasGroup> _windowGroup;
    // Switched on while the window is open: it puts the window on the menu's window stack, from which the back
    // key and the closing of every window take it.
    Engine::Ref<Engine::GameObject> _registration;
    Engine::Ref<ScrollRectEx> _scrollRect;
    Engine::Ref<CardsListContainer> _cardsListTable;
    Engine::Ref<SlotsHolder> _slotsHolder;
    Engine::Ref<FocusingToCardController> _focusingToCardController;
    Engine::Ref<CardSelectorController> _cardSelectorController;
    Engine::Ref<Engine::Transform> _cardListView;
    Engine::Ref<Engine::Text> _sortModeText;
    Engine::Ref<Engine::Text> _foundCardText;
    std::string _foundCardTextFormat = "{0}/{1}";
    Engine::Event<void()> _onSortCardsEvent;
    Engine::Event<void()> _onCardSwappedEvent;
    Engine::Event<void()> _onCardPutBack;
    Engine::Event<void()> _onSelectLockedCard;

    Engine::Event<void()> OnCardSwapped;
    Engine::Event<void()> OnClosed;
    Engine::Event<void(bool)> OnUnselect;
    Engine::Event<void()> OnSettedCopiedDeck;
    Engine::Event<void()> OnSettedDefaultState;
    std::function<void(const std::shared_ptr<ProfileModel>&)> OnInitialized;
    CardUIModel* UsedCard = nullptr;
    bool IsCanDefaultState = true;

    Engine::Event<void(const std::vector<std::string>&)>& OnActiveCardsChanged() override {
        return _onActiveCardsChanged;
    }

    bool Initialized() const { return _initialized; }
    bool Opened() const { return _opened; }
    void Opened(bool value) override;
    SortMode CurrentSortMode() const { return _currentSortMode; }
    ScrollRectEx* ScrollRect() const { return _scrollRect.Get(); }
    CardsListContainer* CardsListTable() const { return _cardsListTable.Get(); }
    CardCreator* Creator() const { return _cardCreator.Get(); }
    SlotsHolder* Slots() const { return _slotsHolder.Get(); }
    const std::vector<CardSlot*>& SelectedCardSlots() const;
    const std::vector<std::string>& ReadyCards() const { return _readyCards; }
    void BlocksRaycasts(bool value);

    Engine::Task<> Init(std::shared_ptr<ProfileModel> profile);
    void Sort();
    void Sort(bool withUpdateViewPos, bool immediately, bool inNextFrame);
    void Sort(SortMode mode, bool withUpdateViewPos, bool immediately, bool inNextFrame);
    void Swap(CardSlot* slot);
    void HighlightUpgradeableCard(const std::string& cardId) override;
    void SetDefaultState();
    CardUIModel* PopFromUnlockedCards(const std::string& id);
    CardUIModel* PopFromSelectedCardForSwap();
    void AddCardToForSwap(CardUIModel* card);
    void AddCardToUnlockedCards(CardUIModel* card);
    void AddCardToLockedCards(CardUIModel* card);
    void RebuildLayout();
    void SetViewRectToDefault();
    void FadingAllCards();
    void AppearAllCards();
    void SettedCopiedDeck() { OnSettedCopiedDeck.Invoke(); }
    void PlayCardPutSound() { _onCardPutBack.Invoke(); }
    void PlaySelectLockedCardSound() { _onSelectLockedCard.Invoke(); }
    // A press on the window's own area.
    void OnPointerDown(Engine::PointerEventData&) override { SetDefaultState(); }
    // The deck slots follow the profile's active deck again (after a lost connection or a refused swap).
    void ResyncSlots();
    void CardInfoWindowOpened() { OnUnselect.Invoke(false); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Close();
    void CardAdded(std::shared_ptr<Models::CardModel> card);
    void CardRemoved(std::shared_ptr<Models::CardModel> card);
    void CardListCleared() {}
    void CheckCount(const std::shared_ptr<Models::CardModel>& card, std::int32_t level, std::int32_t count,
                    bool justAdd);
    void UpdateFoundCardText();
    void UpdateSortModeText();
    void LanguageChanged();
    void EnvironmentChanged(Singleton<EnvironmentSingleton>* slot, EnvironmentSingleton* oldValue,
                            EnvironmentSingleton* newValue);
    void InternetStatusChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    Engine::Task<> ResyncLater();
    Engine::Task<> Begin();
    void ScrollBeginDrag(Engine::PointerEventData&) { FocusBeginDrag(); }
    void ScrollBeginDragAny(Engine::PointerEventData&) { SetDefaultState(); }
    void SlotSelected(CardSlot* slot) { Swap(slot); }
    void SwapRefused();

    static inline Engine::PerWorld<Engine::Ref<CollectionsWindow>> _instance;
    Engine::Ref<CardCreator> _cardCreator;
    Engine::Ref<TitlePanelsController> _titlePanelsController;
    std::shared_ptr<ProfileModel> _profile;
    SortMode _currentSortMode = SortMode::START;
    std::vector<std::string> _readyCards;
    using Handler = Engine::Delegate<void(std::int32_t, std::int32_t)>;
    struct Handlers {
        Handler Count;
        Handler Level;
    };
    std::map<std::shared_ptr<Models::CardModel>, Handlers> _cardHandlers;
    Engine::Delegate<void(bool)> _highlightHandler;
    bool _initialized = false;
    bool _opened = false;
    bool _subscribedCards = false;
    Engine::Ref<Telemetry> _telemetry;
    Engine::Event<void(const std::vector<std::string>&)> _onActiveCardsChanged;
};

} // namespace VT::MainMenu
