#pragma once

// The decks on the collection screen: the slots of the shown deck, the tabs that switch decks (one switch in
// flight, the latest choice only), the deck's name field and the average-mana gauge.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/EventSystem.h"
#include "menu/cards/collection/Focus.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/profile/namefilter/ChangeNameFilter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class Sequence;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ProfileModel;
}
namespace VT::DataContainers {
class CardViewSettings;
}
namespace VT::Requests {
class CollectionChangeActiveCardSetRequest;
}
namespace VT::MainMenuClasses::View::BaseItemClasses {
class CardUIModel;
class CardsListContainer;
class ItemMovingView;
} // namespace VT::MainMenuClasses::View::BaseItemClasses
namespace VT {
class ScrollRectEx;
}

namespace VT::MainMenu {

class CardUser;
class CollectionsWindow;
using MainMenuClasses::View::BaseItemClasses::CardUIModel;

// A glow and a pulse that fades out while it grows, over and over, while its object is active.
class CardIllumination : public Engine::MonoBehaviour {
public:
    static constexpr float PulseSeconds = 0.5F;
    static constexpr float PulseScale = 1.15F;

    Engine::Ref<Engine::GameObject> _illumination;
    Engine::Ref<Engine::GameObject> _animatedIllumination;
    Engine::Ref<Engine::CanvasGroup> _animatedGroup;

    void StartIllumination();
    void StopIllumination();
    bool IsLooping() const { return _loop != nullptr; }

protected:
    void OnEnable() override { StartIllumination(); }
    void OnDisable() override { StopIllumination(); }
    void OnDestroy() override { StopIllumination(); }

private:
    std::shared_ptr<Engine::Sequence> _loop;
};

class CardSlot : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
public:
    Engine::Ref<Engine::Transform> _cardHolder;
    // Carries the slot's illumination loop: it runs while the object is shown.
    Engine::Ref<Engine::GameObject> _illumination;
    Engine::Ref<Engine::GameObject> _shadow;
    Engine::Ref<Engine::Image> _shadowImage;
    std::function<void(CardSlot*)> OnSelect;
    bool Interactable = true;

    CardUIModel* SelectedCard() const { return _card; }
    void SetCard(CardUIModel* card);
    CardUIModel* PopCard();
    void Clear();
    void StartIllumination();
    void StopIllumination();
    bool Illuminated() const;
    // The card comes in from its rest position plus the offset while it and its shadow fade in; nothing for
    // an empty slot.
    void StartSpawn(const Engine::Vector2& offset, float duration, float delay);
    // Ends a running spawn at its end state.
    void StopSpawn();
    bool IsSpawning() const { return _spawn != nullptr; }
    // A press on the slot.
    void Press();
    void OnPointerDown(Engine::PointerEventData&) override { Press(); }

protected:
    void OnDestroy() override;

private:
    void EndSpawn();

    CardUIModel* _card = nullptr;
    std::shared_ptr<Engine::Sequence> _spawn;
    bool _restKnown = false;
    Engine::Vector3 _holderRest;
};

class SlotsHolder : public Engine::MonoBehaviour {
public:
    enum class BattleDeckState : std::int32_t { Default = 0, ReadyForSwap = 1 };

    std::vector<CardSlot*> _selectedCardSlots;
    std::vector<Engine::Ref<Engine::GameObject>> _battleDeckDefaultObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _battleDeckReadyForUpgradeObjects;
    // The spawn's offset, duration and per-slot delay.
    std::shared_ptr<const DataContainers::CardViewSettings> _cardViewSettings;
    Engine::Event<void(CardSlot*)> OnSlotSelect;
    Engine::Event<void()> OnSwapCancelled;

    const std::vector<CardSlot*>& SelectedCardSlots() const { return _selectedCardSlots; }
    // Wires the slots' presses; called once the slots are set.
    void Bind();
    CardSlot* GetSlotByIndex(int index) const;
    CardSlot* GetFirstEmptySlot() const;
    std::vector<std::string> GetCardIds() const;
    void PrepareForSwap(bool value);
    void SetBattleDeckState(BattleDeckState state);
    BattleDeckState State() const { return _state; }
    void StartSlotsIllumination();
    void StopSlotsIllumination();
    void StartSlotsSpawn();
    void StopSlotsSpawn();
    // The use of a card started or was cancelled (the card-use component's events).
    void CardUsed();
    void UseCancelled();

private:
    BattleDeckState _state = BattleDeckState::Default;
};

// The heading of a grid section: it floats on the view layer over its target in the list, and flies there
// after the grid changed.
class TitlePanelView : public VT::View::BaseItemView {
public:
    void SetTarget(Engine::RectTransform* target);
    void Move(Engine::RectTransform* target, bool immediately) override;
    // Copies the target's position, scale and size while switched on.
    void UpdateView() override;
    Engine::RectTransform* Target() const { return TargetTransform.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Landed() { setEnabled(true); }

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemMovingView> _moving;
};

// The headings of the unlocked, locked and coming-soon sections (entries 0, 1 and 2), each shown while its
// section holds a card.
class TitlePanelsController : public Engine::MonoBehaviour {
public:
    struct Entry {
        Engine::Ref<TitlePanelView> Panel;
        Engine::Ref<Engine::RectTransform> Target;
        std::vector<Engine::Ref<Engine::GameObject>> Additional;
    };

    std::vector<Entry> _entries;
    Engine::Ref<CardUser> _cardUser;
    Engine::Ref<ScrollRectEx> _scrollRect;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardsListContainer> _grid;

    void SetAllTitlesEnabled(bool value);
    Engine::Task<> MoveAllTitlesInNextFrame();
    void UseCardChangedHandler();
    // Starts the next-frame repositioning, replacing a running one.
    void MoveInNextFrame();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowEntry(std::size_t index, int count);
    void UnlockedCount(int count) { ShowEntry(0, count); }
    void LockedCount(int count) { ShowEntry(1, count); }
    void ComingSoonCount(int count) { ShowEntry(2, count); }
    void UpdatePanels();

    Engine::TaskHandle _moving;
};

// The sum of the spell cards' mana over the ids, divided by the number of all ids (empty ones too), to one
// decimal with the midpoint to even; 0 without ids.
double ManaAverage(const std::vector<std::string>& ids);
// "#.#": 3 shows "3", 0.5 ".5", 0 nothing.
std::string ManaAverageText(double average);

class ManaAverageView : public Engine::MonoBehaviour {
public:
    std::vector<ICardsMana*> _sources;
    Engine::Ref<Engine::Text> _averageText;
    Engine::Ref<Engine::Image> _fill;

    void Listen(ICardsMana& source);
    void RecalculateMana(const std::vector<std::string>& ids);

protected:
    void Start() override;
    void OnDestroy() override;
};

// On the deck name's input field: its selection shows the confirm button.
class CardSetNameController : public Engine::MonoBehaviour, public Engine::ISelectHandler {
public:
    // The naming rules; none takes every name.
    MainMenuClasses::Model::ChangeNameWindowClasses::ChangeNameFilter* _nameFilter = nullptr;
    Engine::Ref<Engine::InputField> _field;
    Engine::Ref<Engine::GameObject> _confirmButton;
    Engine::Ref<Engine::Image> _confirmImage;

    void OnSelect(Engine::BaseEventData&) override { OnSelect(); }

    const std::string& CurrentName() const { return _currentCardSetName; }
    void SetCardSet(int index);
    void OnCardsCopied();
    void OnSelect();
    void OnTextChanged(const std::string& text);
    // The filter's per-character check; every character without a filter.
    bool Validate(const std::string& text, int index, char32_t added);
    void OnConfirmButtonClick();
    void ChangeCardSetNameRequest(const std::string& name);
    void DeactivateBtn();
    void ChangeCardSetNameForTutorial();

protected:
    void Start() override { StartCoroutine(Begin()); }
    void OnDestroy() override;

private:
    Engine::Task<> Begin();
    char32_t ValidateTyped(const std::string& text, int index, char32_t added);
    void TextChanged(const std::string& text) { OnTextChanged(text); }
    void ConfirmClicked() { OnConfirmButtonClick(); }
    void ShowName(const std::string& name);

    std::string _currentCardSetName;
    Engine::Ref<Engine::MonoBehaviour> _copyWindow;
    bool _hooked = false;
};

// Switches the player's active card set: quick taps collapse into the last one, sent after the one on its way.
class ActiveCardSetSwitch {
public:
    void Send(Engine::MonoBehaviour& owner, std::int32_t index);

private:
    Engine::Task<> Run();

    std::shared_ptr<Requests::CollectionChangeActiveCardSetRequest> _lastRequest;
    Engine::TaskHandle _task;
};

// The toast for a tap on a locked set: the level that unlocks the sets.
void ShowCardSetLockedToast(const char* source);

class CardsSetsController : public Engine::MonoBehaviour, public ICardsMana {
public:
    struct SetObjects {
        Engine::Ref<Engine::GameObject> OffImage, OnImage, OffText, OnText, LockedImage;
    };

    std::vector<SetObjects> _cardSetObjectsArray;
    Engine::Event<void()> _onPlaySound;
    Engine::Ref<SlotsHolder> _slotsHolder;
    Engine::Ref<CollectionsWindow> _collectionsWindow;
    Engine::Ref<CardSetNameController> _cardSetNameController;
    Engine::Event<void(int)> OnSetsChanged;

    Engine::Event<void(const std::vector<std::string>&)>& OnActiveCardsChanged() override {
        return _onActiveCardsChanged;
    }
    int CurrentUISet() const { return _currentUISet; }

    void Init(const std::shared_ptr<ProfileModel>& profile);
    void SetCardSet(int setId);
    void UpdateSet(int setId);
    void SelectSet(int index);
    void ChangeActiveSet(int setIndex, bool sort);
    void UpdateActiveCardsSet();
    void NextSet();
    bool CompareSets(int index0, int index1) const;
    void PlayerLevelChanged(std::int32_t oldLevel, std::int32_t newLevel);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForProfile();
    void ActiveSetIndexChanged(std::int32_t oldValue, std::int32_t newValue);
    void Initialized(const std::shared_ptr<ProfileModel>& profile) { Init(profile); }
    std::shared_ptr<ProfileModel> Profile() const;

    int _currentUISet = -1;
    int _lastSetIndex = -1;
    ActiveCardSetSwitch _switch;
    std::shared_ptr<ProfileModel> _subscribed;
    Engine::Event<void(const std::vector<std::string>&)> _onActiveCardsChanged;
};

} // namespace VT::MainMenu
