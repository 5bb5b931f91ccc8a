/*
 * Runs the collection screen: it fills a grid with card placeholders, moves them between the grid
 * and the deck slots, and keeps both in step with the loaded profile. Start waits for the profile,
 * then Init builds the placeholders and only afterwards subscribes to the owned cards, because
 * CardAdded and CardRemoved move placeholders that must already exist. Swap changes the slots at
 * once and sends the change as a request; a refusal or a regained connection leads to ResyncSlots,
 * which puts the saved deck back. UsedCard is the state shared by the swap steps, and
 * _currentSortMode feeds the re-sorting after most changes. Handlers registered on outside objects
 * hold a raw pointer to the window, so OnDestroy has to remove them.
 */
#include "menu/cards/collection/CollectionsWindow.h"

#include "app/Telemetry.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"

#include <algorithm>

namespace VT::MainMenu {

using MainMenuClasses::View::BaseItemClasses::CardMode;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

namespace {

// Null for a value outside the five named modes. The mode can come from a number stored in the
// profile, so UpdateSortModeText has to cope with null.
const char* SortKey(SortMode mode) {
    switch (mode) {
    case SortMode::Rarity:
        return "UI_CARDS_COLLECTION_BTN_SORTRARITY";
    case SortMode::League:
        return "UI_CARDS_COLLECTION_BTN_SORTLEAGUE";
    case SortMode::Mana:
        return "UI_CARDS_COLLECTION_BTN_SORTMANA";
    case SortMode::Category:
        return "UI_CARDS_COLLECTION_BTN_SORTCATEGORY";
    case SortMode::Aiming:
        return "UI_CARDS_COLLECTION_BTN_SORTAIMING";
    default:
        return nullptr;
    }
}

// Hidden and coming-soon cards count neither as owned nor towards the total, so the two figures of
// the found-cards text describe the same set.
bool Counted(const DataContainers::CardServerData& card) {
    return !card.Hide() && !card.IsComingSoon();
}

} // namespace

void CollectionsWindow::Awake() {
    // The first window to wake keeps the shared instance. A later one logs the clash, leaves the
    // instance alone and still wires up its own controls.
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("CollectionsWindow singleton duplication in " + gameObject().name());
    } else {
        *_instance = this;
    }
    _cardCreator = GetComponent<CardCreator>();
    _titlePanelsController = GetComponent<TitlePanelsController>();
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->BeginDrag += {this, &CollectionsWindow::ScrollBeginDrag};
        scroll->BeginDragAnyDirection += {this, &CollectionsWindow::ScrollBeginDragAny};
    }
    if (SlotsHolder* slots = _slotsHolder.Get()) {
        slots->OnSlotSelect += {this, &CollectionsWindow::SlotSelected};
        slots->OnSwapCancelled += {this, &CollectionsWindow::PlayCardPutSound};
    }
}

void CollectionsWindow::Start() {
    Localization::OnLanguageChange() += {this, &CollectionsWindow::LanguageChanged};
    ICardInfoWindow::WindowOpened() += {this, &CollectionsWindow::CardInfoWindowOpened};
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &CollectionsWindow::EnvironmentChanged});
    // Applied by hand after subscribing, so that an environment which exists already gets its
    // telemetry handler too. A repeated call with the same value leaves one handler, since
    // EnvironmentChanged removes the former one first.
    EnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
    // Runs as a coroutine because the profile may take any number of frames to appear; until then
    // _profile is null, and the methods that use it check for that.
    StartCoroutine(Begin());
}

Engine::Task<> CollectionsWindow::Begin() {
    // The menu may wake before the profile is loaded.
    while (!Profile::Current()) {
        co_await Engine::NextFrame();
    }
    co_await Init(Profile::Current());
}

void CollectionsWindow::OnDestroy() {
    // A duplicate window that is destroyed must not clear the instance held by the first one.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    Localization::OnLanguageChange() -= {this, &CollectionsWindow::LanguageChanged};
    ICardInfoWindow::WindowOpened() -= {this, &CollectionsWindow::CardInfoWindowOpened};
    // Both conditions matter: the window can be destroyed after Init has stored the profile but
    // before it has subscribed, or while Begin is still waiting for a profile.
    if (_profile && _subscribedCards) {
        _profile->CardsIds().OnElementAdded() -= {this, &CollectionsWindow::CardAdded};
        _profile->CardsIds().OnElementRemoved() -= {this, &CollectionsWindow::CardRemoved};
        _profile->CardsIds().OnCollectionCleared() -= {this, &CollectionsWindow::CardListCleared};
    }
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->BeginDrag -= {this, &CollectionsWindow::ScrollBeginDrag};
        scroll->BeginDragAnyDirection -= {this, &CollectionsWindow::ScrollBeginDragAny};
    }
    // Unsubscribing comes before the call with nulls. That call then only detaches the telemetry
    // handler, and no later environment change can attach it again.
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &CollectionsWindow::EnvironmentChanged});
    EnvironmentChanged(nullptr, nullptr, nullptr);
    // The card models are shared with the profile and can outlive the window. Their handlers
    // capture this as a raw pointer, so each is removed before the map that remembers them is
    // emptied.
    for (const auto& [card, handlers] : _cardHandlers) {
        card->Count().OnChanged() -= handlers.Count;
        card->Level().OnChanged() -= handlers.Level;
    }
    _cardHandlers.clear();
}

const std::vector<CardSlot*>& CollectionsWindow::SelectedCardSlots() const {
    // A static empty list lets the method return a reference even without a slots holder; callers
    // can loop over the result without a check.
    static const std::vector<CardSlot*> none;
    return _slotsHolder ? _slotsHolder->SelectedCardSlots() : none;
}

void CollectionsWindow::BlocksRaycasts(bool value) {
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->setBlocker(value);
    }
    if (Engine::CanvasGroup* blocker = _blocker.Get()) {
        blocker->setBlocksRaycasts(value);
    }
}

// Repeating the current state does nothing, so the closing steps run once per change. _opened is
// updated before Close raises its events, so a listener that calls Opened(false) again returns at
// once.
void CollectionsWindow::Opened(bool value) {
    if (value == _opened) {
        return;
    }
    _opened = value;
    if (Engine::CanvasGroup* group = _windowGroup.Get()) {
        group->setBlocksRaycasts(value);
    }
    if (Engine::GameObject* registration = _registration.Get()) {
        registration->SetActive(value);
    }
    if (!value) {
        Close();
        return;
    }
    // While the hard tutorial is active the scroll position is left as it is on opening; otherwise
    // the grid starts from the top.
    if (!(_profile && _profile->HardTutorialIsActive())) {
        SetViewRectToDefault();
    }
}

// The order is fixed: deck clean-up, placeholders, first sort, subscription, then the owned cards.
// Moving the subscription ahead of the placeholders would make CardAdded look for locked cards
// that are not in the grid yet, and they would then stay locked on screen.
Engine::Task<> CollectionsWindow::Init(std::shared_ptr<ProfileModel> profile) {
    _profile = std::move(profile);
    if (!_profile) {
        KLogger::LogError("GAME_LOG: CollectionsWindow: no profile to show");
        co_return;
    }
    // The stored number is cast without a range check. An unknown value shows as UNKNOWNSORTMODE,
    // and one at or past END goes back to Rarity the next time the player steps the mode.
    _currentSortMode = static_cast<SortMode>(_profile->CollectionSortModeId);
    const auto records = RegistryData::GetDataList<DataContainers::CardServerData>();
    // A coming-soon card in the active deck is exchanged for a random owned card from outside it,
    // through the same request a manual swap uses. This happens before any slot is filled.
    for (const auto& record : records) {
        if (!record->IsComingSoon() || !_profile->IsActiveCard(record->Id)) {
            continue;
        }
        const auto replacement = _profile->GetRandomNotActiveCard();
        if (!replacement) {
            // Nothing owned outside the deck to put in its place: the card stays.
            KLogger::LogError("GAME_LOG: CollectionsWindow: no card to replace the coming-soon card " + record->Id);
            continue;
        }
        auto change = std::make_shared<Requests::CollectionChangeActiveCardRequest>();
        change->FromId = record->Id;
        change->ToId = replacement->Id;
        change->Execute();
    }
    CardsListContainer* grid = _cardsListTable.Get();
    CardCreator* creator = _cardCreator.Get();
    if (grid && creator) {
        // Each listed card starts as a ComingSoon or Locked placeholder, even when it is owned;
        // CardAdded later turns the owned ones into Unlocked. Hidden cards get no placeholder
        // unless they are coming soon, as that test comes first.
        for (const auto& record : records) {
            CardUIModel* placeholder = nullptr;
            if (record->IsComingSoon()) {
                // One placeholder per id: a second record with the same id is logged and skipped,
                // because later lookups find cards by id alone.
                if (creator->GetCardModelView(record->Id)) {
                    KLogger::LogError("GAME_LOG: CollectionsWindow: the card " + record->Id + " is listed twice");
                    continue;
                }
                placeholder = creator->CreateCardModel(record, *grid, CardMode::ComingSoon);
                creator->CreateCardView(*placeholder);
                placeholder->CurrentCardMode(CardMode::ComingSoon);
            } else if (!record->Hide()) {
                if (creator->GetCardModelView(record->Id)) {
                    KLogger::LogError("GAME_LOG: CollectionsWindow: the card " + record->Id + " is listed twice");
                    continue;
                }
                placeholder = creator->CreateCardModel(record, *grid, CardMode::Locked);
                creator->CreateCardView(*placeholder);
            }
            // Init is called once both the model and its view exist, for either kind of
            // placeholder.
            if (placeholder) {
                placeholder->Init();
            }
        }
        grid->Sort(_currentSortMode, true, true, false);
        RebuildLayout();
    }
    UpdateSortModeText();
    UpdateFoundCardText();
    _profile->CardsIds().OnElementAdded() += {this, &CollectionsWindow::CardAdded};
    _profile->CardsIds().OnElementRemoved() += {this, &CollectionsWindow::CardRemoved};
    _profile->CardsIds().OnCollectionCleared() += {this, &CollectionsWindow::CardListCleared};
    // Tells OnDestroy that there are three card handlers to remove.
    _subscribedCards = true;
    // Passes the same handlers that were just subscribed, so cards already in the profile and
    // cards gained later take one path through CardAdded.
    _profile->CardsIds().Flush({this, &CollectionsWindow::CardListCleared}, {this, &CollectionsWindow::CardAdded});
    // The scroll position is set after the frame ends, once the cards added above have been laid
    // out; the top of a grid that is still changing size would not be a settled position.
    co_await Engine::WaitForEndOfFrame();
    SetViewRectToDefault();
    // Set first: the deck controller lays out the active deck from OnInitialized, and only on a built grid.
    _initialized = true;
    if (OnInitialized) {
        OnInitialized(_profile);
    }
    if (grid) {
        grid->UpdateCardsCount();
    }
}

void CollectionsWindow::CardAdded(std::shared_ptr<Models::CardModel> card) {
    if (!card) {
        return;
    }
    const auto record = RegistryData::GetDataById<DataContainers::CardServerData>(card->Id);
    if (!record) {
        KLogger::LogError("CardServerData is null! CardId: " + card->Id);
        return;
    }
    // A card that is added again keeps its first pair of handlers. A second pair would make each
    // change run CheckCount twice, and OnDestroy could remove only the pair stored in the map.
    if (!_cardHandlers.contains(card)) {
        // The handlers are stored inside the card's own events. Capturing the shared pointer there
        // would make the card keep itself alive, hence the weak one, which is locked on each call.
        std::weak_ptr<Models::CardModel> weak = card;
        Handlers handlers;
        handlers.Count = Handler([this, weak](std::int32_t, std::int32_t count) {
            if (auto model = weak.lock()) {
                CheckCount(model, model->Level().Value(), count, false);
            }
        });
        handlers.Level = Handler([this, weak](std::int32_t oldLevel, std::int32_t level) {
            // Only a rise in level is looked at. The new level is passed on as given, together
            // with the current count.
            if (auto model = weak.lock(); model && level > oldLevel) {
                CheckCount(model, level, model->Count().Value(), false);
            }
        });
        card->Count().OnChanged() += handlers.Count;
        card->Level().OnChanged() += handlers.Level;
        _cardHandlers.emplace(card, std::move(handlers));
    }
    // justAdd is true here: a card that has just arrived can raise a badge but not take one away.
    CheckCount(card, card->Level().Value(), card->Count().Value(), true);
    if (CardsListContainer* grid = _cardsListTable.Get()) {
        // Popping removes the placeholder from the locked cards, so it ends up in exactly one
        // place: a deck slot or the unlocked part of the grid. With no locked placeholder for this
        // id, nothing is moved.
        if (CardUIModel* placeholder = grid->PopLockedCard(card->Id)) {
            placeholder->CurrentCardMode(CardMode::Unlocked);
            placeholder->CardModel(card);
            const auto& deck = _profile->ActiveCardsIds().Value();
            // The position in the active deck is also the slot index. If the deck is A, B, C and
            // the added card is C, it goes to slot 2. When that slot does not exist, the card
            // falls through to the grid.
            if (auto it = std::ranges::find(deck, card->Id); it != deck.end()) {
                const int index = static_cast<int>(it - deck.begin());
                if (CardSlot* slot = _slotsHolder ? _slotsHolder->GetSlotByIndex(index) : nullptr) {
                    slot->SetCard(placeholder);
                    return;
                }
            }
            grid->AddUnlockedCard(placeholder);
            placeholder->transform().setLocalScale({1, 1, 1});
            placeholder->InActiveSlot(false);
        }
    }
    UpdateFoundCardText();
    Sort(_currentSortMode, true, true, false);
}

void CollectionsWindow::CardRemoved(std::shared_ptr<Models::CardModel> card) {
    if (!card) {
        return;
    }
    if (CardsListContainer* grid = _cardsListTable.Get()) {
        CardUIModel* placeholder = grid->PopUnlockedCard(card->Id);
        // An owned card sits either in the grid or in a slot, so the slots are searched only when
        // the grid does not have it. The search stops at the first match, after PopCard has
        // emptied that slot.
        if (!placeholder && _slotsHolder) {
            for (CardSlot* slot : _slotsHolder->SelectedCardSlots()) {
                if (slot->SelectedCard() && slot->SelectedCard()->Id() == card->Id) {
                    placeholder = slot->PopCard();
                    break;
                }
            }
        }
        if (placeholder) {
            // The placeholder is reused, not destroyed: back among the locked cards, CardAdded can
            // find it by id if the card is gained again. Scale and slot flag are reset because it
            // may come from a slot.
            grid->AddLockedCard(placeholder);
            placeholder->CurrentCardMode(CardMode::Locked);
            placeholder->transform().setLocalScale({1, 1, 1});
            placeholder->InActiveSlot(false);
        }
    }
    // Erasing the entry also drops the map's shared pointer to the card, so the handlers are
    // removed first, while the stored copies needed to find them still exist.
    if (auto it = _cardHandlers.find(card); it != _cardHandlers.end()) {
        card->Count().OnChanged() -= it->second.Count;
        card->Level().OnChanged() -= it->second.Level;
        _cardHandlers.erase(it);
    }
}

// Keeps _readyCards and the collection badges in step, with one badge per upgradeable card. Level
// and count are parameters because the change handlers pass the new value of one and read the
// other from the model.
void CollectionsWindow::CheckCount(const std::shared_ptr<Models::CardModel>& card, std::int32_t level,
                                   std::int32_t count, bool justAdd) {
    const auto balance = RecordsRegistryData::CardUpgradeBalance();
    const auto record = RegistryData::GetDataById<DataContainers::CardServerData>(card->Id);
    if (!balance || !record) {
        return;
    }
    const auto rarity = record->Rarity();
    const auto ready = std::ranges::find(_readyCards, card->Id);
    // The price is looked up for the next level. If level 4 costs 20 copies, a level 3 card with
    // 20 is ready and one with 19 is not. The maximum level is tested first, so no price is asked
    // for a level beyond it.
    if (level < balance->GetMaxLevel(rarity) && count >= balance->GetCardCountToUpgrade(rarity, level + 1)) {
        // A card that is already listed adds no second badge, however many more copies come in.
        if (ready == _readyCards.end()) {
            _readyCards.push_back(card->Id);
            if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
                badges->Add(Shell::MenuNotificationKey::COLLECTION, Shell::MenuNotificationType::Regular, {}, true);
            }
        }
        return;
    }
    // Reached when the card cannot be upgraded, for example after copies were spent on a level.
    // The id leaves the list even if there is no notification system, so the card can become ready
    // again later.
    if (!justAdd && ready != _readyCards.end()) {
        if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
            badges->Remove(Shell::MenuNotificationKey::COLLECTION, Shell::MenuNotificationType::Regular, 1);
        }
        _readyCards.erase(ready);
    }
}

void CollectionsWindow::UpdateFoundCardText() {
    if (!_profile) {
        return;
    }
    // Counts over the full record list instead of the grid, so it does not depend on where the
    // placeholders are. With 60 counted records and 45 of them owned, the format receives 45 and
    // 60, in that order.
    int owned = 0;
    int total = 0;
    for (const auto& record : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        if (!Counted(*record)) {
            continue;
        }
        ++total;
        if (_profile->GetCard(record->Id)) {
            ++owned;
        }
    }
    if (Engine::Text* text = _foundCardText.Get()) {
        text->setText(Detail::FormatArgs(_foundCardTextFormat, {std::to_string(owned), std::to_string(total)}));
    }
}

void CollectionsWindow::UpdateSortModeText() {
    if (Engine::Text* text = _sortModeText.Get()) {
        const char* key = SortKey(_currentSortMode);
        text->setText(key ? Localization::GetText(key) : std::string("UNKNOWNSORTMODE"));
    }
}

void CollectionsWindow::LanguageChanged() {
    UpdateSortModeText();
    // Only these two modes are sorted again when the language changes, and only after Init has
    // finished; before that the grid may still be filling.
    if (_initialized && (_currentSortMode == SortMode::Category || _currentSortMode == SortMode::Aiming)) {
        if (CardsListContainer* grid = _cardsListTable.Get()) {
            grid->Sort(_currentSortMode, true, true, false);
        }
        RebuildLayout();
    }
}

void CollectionsWindow::Sort() {
    // Steps to the next mode by number. From the last mode before END the sum equals END and wraps
    // to Rarity; a value at or below START does the same.
    auto next = static_cast<SortMode>(static_cast<std::int32_t>(_currentSortMode) + 1);
    if (next >= SortMode::END || next <= SortMode::START) {
        next = SortMode::Rarity;
    }
    // The choice is sent to the profile before the grid is sorted, and Init reads it back from
    // there the next time the window is built.
    auto save = std::make_shared<Requests::CollectionChangeSortModeRequest>();
    save->SortModeId = static_cast<std::int32_t>(next);
    save->Execute();
    Sort(next, true, false, false);
    _onSortCardsEvent.Invoke();
}

void CollectionsWindow::Sort(bool withUpdateViewPos, bool immediately, bool inNextFrame) {
    Sort(_currentSortMode, withUpdateViewPos, immediately, inNextFrame);
}

// The other two overloads end here. The mode and its label are updated even without a grid, and
// OnUnselect is raised after each sort.
void CollectionsWindow::Sort(SortMode mode, bool withUpdateViewPos, bool immediately, bool inNextFrame) {
    _currentSortMode = mode;
    if (CardsListContainer* grid = _cardsListTable.Get()) {
        grid->Sort(mode, withUpdateViewPos, immediately, inNextFrame);
    }
    UpdateSortModeText();
    OnUnselect.Invoke(false);
}

void CollectionsWindow::Swap(CardSlot* slot) {
    // Needs a card chosen beforehand in UsedCard. One that already sits in a deck slot is refused,
    // since moving it would leave the deck with the same card twice.
    if (!slot || !UsedCard || UsedCard->InActiveSlot()) {
        return;
    }
    SlotsHolder* slots = _slotsHolder.Get();
    if (slots) {
        slots->SetBattleDeckState(SlotsHolder::BattleDeckState::Default);
        slots->StopSlotsIllumination();
        slots->PrepareForSwap(false);
    }
    TitlePanelsController* titles = _titlePanelsController.Get();
    if (titles) {
        titles->SetAllTitlesEnabled(false);
    }
    auto change = std::make_shared<Requests::CollectionChangeActiveCardRequest>();
    std::shared_ptr<AsyncOperation<bool>> result;
    // Remembered before the slot is emptied: its id is the FromId of the request, and the card
    // itself goes back to the grid further down. For an empty slot, FromId is left unset.
    CardUIModel* old = slot->SelectedCard();
    if (old) {
        change->FromId = old->Id();
    }
    change->ToId = UsedCard->Id();
    // During the hard tutorial the request is handed to the tutorial system instead of being run
    // here. There is then no result to wait for, and the refusal check at the end is skipped.
    if (_profile && _profile->HardTutorialIsActive() && _tutorialSystem) {
        _tutorialSystem->AddRequest(change);
    } else {
        result = change->Execute();
    }
    // The slot is emptied and the chosen card is taken out of the grid's swap place before
    // SetCard, so neither card is held in two places. The old card joins the grid only after the
    // slot has its new one.
    slot->PopCard();
    if (CardsListContainer* grid = _cardsListTable.Get()) {
        grid->PopSelectedCardForSwap();
    }
    UsedCard->EnableViewUpdate(false);
    slot->SetCard(UsedCard);
    if (old) {
        AddCardToUnlockedCards(old);
    }
    if (titles) {
        titles->MoveInNextFrame();
    }
    RebuildLayout();
    // Sorted in the next frame, unlike most other sorts in this class, so the reordering does not
    // fall into the same frame as the card's move into the slot.
    Sort(_currentSortMode, true, false, true);
    UsedCard->Move(slot->_cardHolder ? slot->_cardHolder.Get() : &slot->transform(), false);
    // Cleared before the events go out, so a listener that calls Swap again finds no chosen card
    // and returns.
    UsedCard = nullptr;
    OnCardSwapped.Invoke();
    _onActiveCardsChanged.Invoke(slots ? slots->GetCardIds() : std::vector<std::string>{});
    _onCardSwappedEvent.Invoke();
    if (result) {
        // Watched once the slots show the swap, so that a refusal puts them back however soon it comes.
        StartCoroutine(
            [](Engine::Ref<CollectionsWindow> window, std::shared_ptr<AsyncOperation<bool>> outcome) -> Engine::Task<> {
                // The window and the result are parameters, not captures: a coroutine copies its
                // parameters into its own frame, while captures would be gone with the temporary
                // lambda. The Ref is tested after the wait because the window may have been
                // destroyed meanwhile.
                co_await *outcome;
                if (!outcome->Data() && window) {
                    window->SwapRefused();
                }
            }(this, result));
    }
}

void CollectionsWindow::SwapRefused() {
    // The slots show only what the profile holds.
    KLogger::LogError("GAME_LOG: CollectionsWindow: the deck change was refused; the slots follow the saved deck");
    ResyncSlots();
}

// Makes the slots match the profile's deck without sending requests. With a saved deck A, B, C and
// slots showing A, X, C, only slot 1 changes: B comes out of the grid, X goes into it.
void CollectionsWindow::ResyncSlots() {
    SlotsHolder* slots = _slotsHolder.Get();
    CardsListContainer* grid = _cardsListTable.Get();
    if (!slots || !grid || !_profile) {
        return;
    }
    const std::vector<std::string> shown = slots->GetCardIds();
    const auto& deck = _profile->ActiveCardsIds().Value();
    for (std::size_t i = 0; i < deck.size(); ++i) {
        // The index is checked first, so a slot list shorter than the deck counts as a mismatch
        // and is not read past its end.
        if (i < shown.size() && shown[i] == deck[i]) {
            continue;
        }
        CardUIModel* card = grid->GetUnlockedCard(deck[i]);
        CardSlot* slot = slots->GetSlotByIndex(static_cast<int>(i));
        // A deck card that is not among the grid's unlocked cards, or a missing slot, is passed
        // over; the slot keeps what it shows.
        if (!card || !slot) {
            continue;
        }
        UsedCard = card;
        // The profile holds this deck already: put the card in without a request.
        CardUIModel* old = slot->PopCard();
        // Taken out of the grid before SetCard, so the placeholder does not belong to the grid and
        // the slot together.
        grid->PopUnlockedCard(card->Id());
        slot->SetCard(card);
        if (old) {
            grid->AddUnlockedCard(old);
            old->InActiveSlot(false);
        }
        UsedCard = nullptr;
    }
    // Slots past the profile's deck hold what it never saved.
    for (std::size_t i = deck.size(); i < slots->SelectedCardSlots().size(); ++i) {
        if (CardUIModel* extra = slots->SelectedCardSlots()[i]->PopCard()) {
            AddCardToUnlockedCards(extra);
        }
    }
    Sort(_currentSortMode, true, true, false);
    _onActiveCardsChanged.Invoke(slots->GetCardIds());
}

void CollectionsWindow::EnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                           EnvironmentSingleton* newValue) {
    const ValueChangedDelegate<ConnectionStatus> handler{this, &CollectionsWindow::InternetStatusChanged};
    // Works from the remembered telemetry instead of the old-value argument. The handler is thus
    // removed from the very object it was added to, also when Start and OnDestroy call this by
    // hand with nulls.
    if (Telemetry* old = _telemetry.Get()) {
        old->InternetConnectionStatus().UnsubscribeOnChanged(handler);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (Telemetry* telemetry = _telemetry.Get()) {
        telemetry->InternetConnectionStatus().SubscribeOnChanged(handler);
    }
}

void CollectionsWindow::InternetStatusChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    // Only a change into Yes counts, so a repeated Yes starts nothing. Changes made around a lost
    // connection may not match the saved deck, which is why the slots are compared again.
    if (newValue == ConnectionStatus::Yes && oldValue != ConnectionStatus::Yes && _slotsHolder && _profile) {
        StartCoroutine(ResyncLater());
    }
}

Engine::Task<> CollectionsWindow::ResyncLater() {
    // The comparison waits a moment after the connection returns, and reads the profile's deck
    // only then, not at the time of the status change.
    co_await Engine::WaitForSeconds(ResyncDelaySeconds);
    ResyncSlots();
}

namespace {

// The place on a card view the tutorial's pointer points at, when the view has one.
IPointerTarget* PointerTargetOf(ItemDataView& view) {
    return view.gameObject().GetComponentInChildren<IPointerTarget>(true);
}

} // namespace

// Finds the card's view by id, ignoring case, then takes one of two paths: a deck card is
// highlighted at once, a grid card is scrolled to first and highlighted when the scrolling reports
// success. An unknown id does nothing.
void CollectionsWindow::HighlightUpgradeableCard(const std::string& cardId) {
    Engine::Transform* layer = _cardListView.Get();
    if (!layer) {
        return;
    }
    ItemDataView* found = nullptr;
    for (int i = 0; i < layer->childCount() && !found; ++i) {
        auto* view = layer->GetChild(i)->gameObject().GetComponent<ItemDataView>();
        if (view) {
            auto item = view->ItemData();
            if (item && StringExtensions::ToUpper(item->Id) == StringExtensions::ToUpper(cardId)) {
                found = view;
            }
        }
    }
    if (!found) {
        return;
    }
    // A deck card's view sits above the scrolled grid, always in view: it bounces at once, the grid stays.
    if (SlotsHolder* slots = _slotsHolder.Get()) {
        const std::string wanted = StringExtensions::ToUpper(cardId);
        for (const std::string& id : slots->GetCardIds()) {
            if (StringExtensions::ToUpper(id) == wanted) {
                // The latest request only: a grid card still being scrolled to is no longer sought.
                if (FocusingToCardController* focus = _focusingToCardController.Get()) {
                    // Removed before StopFocusing, so that a completion reported by the stop
                    // cannot highlight the earlier card.
                    if (_highlightHandler) {
                        focus->OnFocusCompleted -= _highlightHandler;
                        _highlightHandler = nullptr;
                    }
                    focus->StopFocusing();
                }
                found->Highlight();
                if (IPointerTarget* pointer = PointerTargetOf(*found)) {
                    pointer->Prepare();
                    pointer->Activate();
                }
                return;
            }
        }
    }
    FocusingToCardController* focus = _focusingToCardController.Get();
    if (!focus) {
        return;
    }
    // At most one highlight handler is attached at a time. Without this, two quick requests would
    // both react to the next completed scroll.
    if (_highlightHandler) {
        focus->OnFocusCompleted -= _highlightHandler;
    }
    // Scrolling takes time and the view may be destroyed before it ends, so the handler keeps a
    // Ref and tests it before use.
    Engine::Ref<ItemDataView> target = found;
    _highlightHandler = Engine::Delegate<void(bool)>([this, focus, target](bool success) {
        focus->OnFocusCompleted -= _highlightHandler;
        _highlightHandler = nullptr;
        if (success && target) {
            target->Highlight();
            if (IPointerTarget* pointer = PointerTargetOf(*target.Get())) {
                pointer->Activate();
            }
        }
    });
    // Attached before the scroll begins, so that a scroll which completes immediately is not
    // missed.
    focus->OnFocusCompleted += _highlightHandler;
    if (CardSelectorController* selector = _cardSelectorController.Get()) {
        selector->ScrollTo(dynamic_cast<Engine::RectTransform*>(&found->transform()));
    } else {
        focus->Focusing(dynamic_cast<Engine::RectTransform*>(&found->transform()));
    }
    // The pointer is prepared now but activated only by the completion handler, once the card has
    // been reached.
    if (IPointerTarget* pointer = PointerTargetOf(*found)) {
        pointer->Prepare();
    }
}

void CollectionsWindow::SetDefaultState() {
    // IsCanDefaultState lets other code hold the window in its present state; while it is false,
    // neither the slots nor the listeners are touched.
    if (!IsCanDefaultState) {
        return;
    }
    if (SlotsHolder* slots = _slotsHolder.Get()) {
        slots->SetBattleDeckState(SlotsHolder::BattleDeckState::Default);
    }
    OnUnselect.Invoke(true);
    OnSettedDefaultState.Invoke();
}

// OnUnselect is raised with false here and then, if SetDefaultState is allowed to run, with true.
// Listeners must therefore accept two calls for one closing.
void CollectionsWindow::Close() {
    OnClosed.Invoke();
    if (SlotsHolder* slots = _slotsHolder.Get()) {
        slots->PrepareForSwap(false);
    }
    OnUnselect.Invoke(false);
    SetViewRectToDefault();
    SetDefaultState();
}

// Popping hands the card over: the grid no longer lists it, and the caller has to place it
// somewhere. Null means no grid or no such unlocked card.
CardUIModel* CollectionsWindow::PopFromUnlockedCards(const std::string& id) {
    return _cardsListTable ? _cardsListTable->PopUnlockedCard(id) : nullptr;
}

CardUIModel* CollectionsWindow::PopFromSelectedCardForSwap() {
    return _cardsListTable ? _cardsListTable->PopSelectedCardForSwap() : nullptr;
}

void CollectionsWindow::AddCardToForSwap(CardUIModel* card) {
    if (_cardsListTable) {
        _cardsListTable->AddSelectedCardForSwap(card);
    }
}

void CollectionsWindow::AddCardToUnlockedCards(CardUIModel* card) {
    if (_cardsListTable && card) {
        _cardsListTable->AddUnlockedCard(card);
        // A card coming from a slot carries the slot's flag and perhaps its scale. Swap refuses
        // cards whose flag is set, so leaving it would make the card impossible to choose again.
        card->InActiveSlot(false);
        card->transform().setLocalScale({1, 1, 1});
    }
}

void CollectionsWindow::AddCardToLockedCards(CardUIModel* card) {
    if (_cardsListTable) {
        _cardsListTable->AddLockedCard(card);
    }
}

// Forces the layout at once instead of waiting for the next layout pass, so that code running
// right after it sees the final card positions.
void CollectionsWindow::RebuildLayout() {
    if (CardsListContainer* grid = _cardsListTable.Get()) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&grid->transform())) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

void CollectionsWindow::SetViewRectToDefault() {
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        // In a vertical scroll rect the normalized position runs from 0 at the bottom to 1 at the
        // top.
        scroll->setVerticalNormalizedPosition(1);
    }
}

void CollectionsWindow::FadingAllCards() {
    if (CardsListContainer* grid = _cardsListTable.Get(); grid && grid->UnlockedCardsPage()) {
        for (CardUIModel* card : grid->UnlockedCardsPage()->CardList()) {
            card->Fade();
        }
    }
    // Deck cards are popped from the grid when they enter a slot, so the loop over the grid misses
    // them and the slots need their own. Locked cards are not faded.
    for (CardSlot* slot : SelectedCardSlots()) {
        if (CardUIModel* card = slot->SelectedCard()) {
            card->Fade();
        }
    }
}

// Visits the same cards as FadingAllCards, the grid's unlocked page and the filled slots; a change
// to one set has to be made in both, or some cards would stay faded.
void CollectionsWindow::AppearAllCards() {
    if (CardsListContainer* grid = _cardsListTable.Get(); grid && grid->UnlockedCardsPage()) {
        for (CardUIModel* card : grid->UnlockedCardsPage()->CardList()) {
            card->Appear();
        }
    }
    for (CardSlot* slot : SelectedCardSlots()) {
        if (CardUIModel* card = slot->SelectedCard()) {
            card->Appear();
        }
    }
}

} // namespace VT::MainMenu
