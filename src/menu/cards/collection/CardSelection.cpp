/*
 * Handles one selected card and one card taken out for a deck swap, two states kept apart: a tap
 * selects nothing while the card user holds a card, and the selector drops its selection when
 * OnUsed fires. Both classes change the grid through the collection window and hear from it
 * through events hooked in Awake and unhooked in OnDestroy. A tap runs Selecting and then Select;
 * using the card runs UseCard and, at the end of the frame, Use, until a swap or a cancel clears
 * it. A hard press goes through Selecting3d and fills the stats panel instead.
 */
#include "menu/cards/collection/CardSelection.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/CardModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"

namespace VT::MainMenu {

using MainMenuClasses::View::BaseItemClasses::CardPanelHoldersView;

namespace {

// Both pointers are borrowed: Install just stores the address and nothing here deletes the object.
// They are null until an Install call, so users of Installed have to test for that.
ICardInfoWindow* installedInfoWindow = nullptr;
ICardTileExtension* installedTileExtension = nullptr;

// Null for a null view, for a view without an item and for an item of another kind, so one test in
// the caller covers all three.
std::shared_ptr<DataContainers::CardServerData> RecordOf(ItemDataView* view) {
    return view ? std::dynamic_pointer_cast<DataContainers::CardServerData>(view->ItemData()) : nullptr;
}

// A profile without a league counts as league 0: a card unlocked in league 0 then still passes the
// league test, one unlocked in league 1 does not.
std::int32_t PlayerLeague(const ProfileModel& profile) {
    const auto league = profile.League().Value();
    return league ? league->Number().Value() : 0;
}

} // namespace

ICardInfoWindow* ICardInfoWindow::Installed() {
    return installedInfoWindow;
}

void ICardInfoWindow::Install(ICardInfoWindow* window) {
    installedInfoWindow = window;
}

ICardTileExtension* ICardTileExtension::Installed() {
    return installedTileExtension;
}

void ICardTileExtension::Install(ICardTileExtension* extension) {
    installedTileExtension = extension;
}

Engine::Event<void()>& ICardInfoWindow::WindowOpened() {
    // Built on the first call, so code may subscribe before any window has been installed.
    static Engine::PerWorld<Engine::Event<void()>> opened;
    return *opened;
}

// ---- stats panel ----

void CardInfoPanel::SetData(const std::shared_ptr<DataContainers::WeaponCardServerData>& record) {
    // The panel's item view draws the name, description and kinds through its binders.
    if (ItemDataView* view = _cardView.Get()) {
        view->SetData(record);
    }
}

// Moves the panel under one of the two holders that the anchor card carries. If the component or
// the needed holder is missing, the panel stays where it was.
void CardInfoPanel::Place(Engine::Transform& anchor) {
    auto* holders = anchor.gameObject().GetComponent<CardPanelHoldersView>();
    if (!holders) {
        return;
    }
    const bool left = UsesLeftHolder(ScreenUtility::GetAreaOnScreen(anchor.gameObject(), anchor.position()));
    Engine::Transform* holder = left ? holders->CardInfoLeftTransform.Get() : holders->CardInfoRightTransform.Get();
    if (!holder) {
        return;
    }
    // The position is reset after the re-parenting because it is relative to the parent: zero now
    // means exactly on the new holder.
    transform().SetParent(holder, false);
    transform().setLocalPosition({0, 0, 0});
    if (Engine::Transform* content = _content.Get()) {
        // The content changes ends with the side. It is set on every placement because the same
        // panel moves between left and right holders.
        if (left) {
            content->SetAsFirstSibling();
        } else {
            content->SetAsLastSibling();
        }
    }
}

// Only weapon cards fill the panel; another record leaves its old content and place untouched. The
// view is dereferenced only after the record test, which a null view fails.
void CardInfoPanel::SetCard(ItemDataView* view) {
    auto record = std::dynamic_pointer_cast<DataContainers::WeaponCardServerData>(RecordOf(view));
    if (!record) {
        return;
    }
    SetData(record);
    Place(view->transform());
}

// Finds the record by id, so no tile is needed. With a null rect the data changes but the panel
// keeps its present parent.
void CardInfoPanel::SetCard(const std::string& id, Engine::RectTransform* rect) {
    auto record = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(id);
    if (!record) {
        return;
    }
    SetData(record);
    if (rect) {
        Place(*rect);
    }
}

void CardInfoPanel::SetActive(bool value) {
    gameObject().SetActive(value);
    // The layout is rebuilt only on showing; a panel filled while hidden gets its rebuild with the
    // next SetActive(true).
    if (value) {
        StartCoroutine(RebuildAtEndOfFrame());
    }
}

Engine::Task<> CardInfoPanel::RebuildAtEndOfFrame() {
    // Texts set later in the same frame still count, since the layout is measured only at its end.
    co_await Engine::WaitForEndOfFrame();
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform())) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    if (Engine::RectTransform* row = _infoRow.Get()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    }
}

// Differs from SetActive(false) in raising OnClose, and does so when the panel is already hidden.
void CardInfoPanel::Close() {
    gameObject().SetActive(false);
    OnClose.Invoke();
}

// ---- selection ----

void CardSelectorController::Awake() {
    // A handler is identified by its object and method, so OnDestroy can remove it by naming the
    // same pair. Every hook added here needs its twin there, or the event would keep calling a
    // destroyed controller.
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->OnUnselect += {this, &CardSelectorController::WindowUnselect};
        window->OnCardSwapped += {this, &CardSelectorController::CardSwapped};
    }
    if (CardUser* user = _cardUser.Get()) {
        user->OnUsed += {this, &CardSelectorController::CardUsed};
    }
}

void CardSelectorController::OnDestroy() {
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->OnUnselect -= {this, &CardSelectorController::WindowUnselect};
        window->OnCardSwapped -= {this, &CardSelectorController::CardSwapped};
    }
    if (CardUser* user = _cardUser.Get()) {
        user->OnUsed -= {this, &CardSelectorController::CardUsed};
    }
}

// Joins two localized parts. The second key ends in the league's upper-cased NameId: "abc" would
// give UI_POPUP_LOCKED_TXT_ABC. A missing road, league or meta is passed down as null and leaves
// the key without that ending.
std::string CardSelectorController::LockedWarningText(const DataContainers::CardServerData& card) {
    auto road = MetaRegistryData::TrophyRoadServerData();
    auto league = road ? road->GetLeagueServerData(card.UnlockedInLeague()) : nullptr;
    auto meta = league ? MetaRegistryData::GetLeagueMetaDataById(league->GUID) : nullptr;
    return Localization::GetText("UI_CARDS_COLLECTION_TXT_UNLOCKS") + " " +
           Localization::GetText("UI_POPUP_LOCKED_TXT_" + StringExtensions::ToUpper(meta ? meta->NameId : ""));
}

// Asks the warning window with the same text that ShowWarning passes to it, so both have to keep
// using LockedWarningText. A coming-soon card gives false whatever the window answers.
bool CardSelectorController::CanShowWarning(const DataContainers::CardServerData& card) const {
    Shell::WarningWindow* warning = Shell::WarningWindow::Instance();
    return warning && warning->CanShowWarning(LockedWarningText(card)) && !card.IsComingSoon();
}

// onEnd is handed over to the warning window, so without a window it is not run.
void CardSelectorController::ShowWarning(const DataContainers::CardServerData& card, std::function<void()> onEnd) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, LockedWarningText(card), Shell::WarningWindow::WarningType::MESSAGE,
                             "Collection Window", nullptr, std::move(onEnd), Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

void CardSelectorController::Selecting(ItemDataView* view) {
    const auto record = RecordOf(view);
    auto profile = Profile::Current();
    if (!record || !profile) {
        return;
    }
    const bool owned = profile->GetCard(record->Id) != nullptr;
    // A second tap on the selected card puts it down, but only if it is owned. A selected card
    // that is not owned falls through and is selected afresh.
    if (owned && view == _selectedCardView.Get()) {
        Unselecting(true);
        return;
    }
    // The old selection is dropped before the tests below, so even a tap on a locked card clears
    // it.
    Unselecting(false);
    if (_cardUser && _cardUser->UsedCard()) {
        return;
    }
    if (!owned) {
        CollectionsWindow* window = _collectionsWindow.Get();
        // The sound does not depend on the warning: a tap on a locked card is still heard when the
        // warning may not be shown.
        const auto locked = [&] {
            if (CanShowWarning(*record)) {
                ShowWarning(*record, nullptr);
            }
            if (window) {
                window->PlaySelectLockedCardSound();
            }
        };
        // The league plays no part in the hard tutorial: no unowned card can be selected, and a
        // tutorial card is passed over without sound or warning.
        if (profile->HardTutorialIsActive()) {
            if (!record->IsTutorialCard()) {
                locked();
            }
            return;
        }
        // A player in league 3 is stopped at a card for league 4 but not at one for league 3. Such
        // a card can be selected without being owned, unless it is coming soon or empty.
        if (PlayerLeague(*profile) < record->UnlockedInLeague()) {
            locked();
            return;
        }
        if (record->IsComingSoon() || record->IsEmptyCard()) {
            if (window) {
                window->PlaySelectLockedCardSound();
            }
            return;
        }
    }
    Select(view);
}

// The view must not be null and the previous selection must already be cleared; Selecting sees to
// both.
void CardSelectorController::Select(ItemDataView* view) {
    _selectedCardView = view;
    StartFocus(dynamic_cast<Engine::RectTransform*>(&view->transform()));
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->FadingAllCards();
    }
    // The chosen card stays bright above the dimmed others, with its highlight.
    if (auto* fading = view->GetComponent<MainMenuClasses::View::BaseItemClasses::CardFadingView>()) {
        fading->AppearHandler();
    }
    if (auto* mark = view->GetComponent<MainMenuClasses::View::BaseItemClasses::CardSelectedView>()) {
        mark->Select();
        mark->PlaySelectSound();
    }
    SetStatus();
    view->transform().SetAsLastSibling();
    // Listeners come last, when SelectedCardView already returns the new view and the effects have
    // started.
    _onSelected.Invoke();
    OnCardSelected.Invoke(view);
}

// With nothing selected it returns before any sound, fade or event, so the window and use handlers
// can call it without asking first.
void CardSelectorController::Unselecting(bool withSound) {
    if (!_selectedCardView) {
        return;
    }
    StopFocus();
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->AppearAllCards();
    }
    if (auto* mark = _selectedCardView->GetComponent<MainMenuClasses::View::BaseItemClasses::CardSelectedView>()) {
        if (withSound) {
            mark->PlayPutSound();
        }
        mark->Unselected();
    }
    // Cleared before the event, so a listener asking for SelectedCardView gets null. The event
    // carries null too, not the card that was put down.
    _selectedCardView = nullptr;
    OnCardUnselected.Invoke(nullptr);
}

// Takes the card from _selectedCardView, which therefore has to be set first. The request goes out
// only for an owned card still marked as new, so looking at a seen card sends nothing.
void CardSelectorController::SetStatus() {
    const auto record = RecordOf(_selectedCardView.Get());
    auto profile = Profile::Current();
    if (!record || !profile) {
        return;
    }
    if (auto card = profile->GetCard(record->Id); card && card->IsNew().Value()) {
        auto seen = std::make_shared<Requests::CollectionChangeCardStatusRequest>();
        seen->CardId = record->Id;
        seen->IsNew = false;
        seen->Execute();
    }
}

// The hard press does not go through Select: it starts no scroll, fade or highlight and raises no
// selection event. It is switched off during the hard tutorial.
void CardSelectorController::Selecting3d(ItemDataView* view) {
    auto profile = Profile::Current();
    const auto record = RecordOf(view);
    if (!profile || !record || profile->HardTutorialIsActive()) {
        return;
    }
    Unselecting(false);
    if (!profile->GetCard(record->Id) && record->UnlockedInLeague() > PlayerLeague(*profile)) {
        ShowWarning(*record, nullptr);
        return;
    }
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        // Turned on only once the press is accepted, and turned off by Unselecting3d; the two
        // calls belong together.
        window->BlocksRaycasts(true);
    }
    _selectedCardView = view;
    view->transform().SetAsLastSibling();
    SetStatus();
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        // Filled and placed before it is shown, so the rebuild started by SetActive measures the
        // new card.
        panel->SetCard(view);
        panel->SetActive(true);
    }
}

void CardSelectorController::Unselecting3d() {
    auto profile = Profile::Current();
    if (profile && profile->HardTutorialIsActive()) {
        return;
    }
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->BlocksRaycasts(false);
    }
    // The press started no fade or highlight, so there is nothing for Unselecting to undo: the
    // reference is cleared directly and OnCardUnselected is not raised.
    _selectedCardView = nullptr;
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->SetActive(false);
    }
}

// ---- card use ----

void CardUser::Awake() {
    // A swap only makes the user forget its card, while the default state and closing cancel the
    // use and return the card to the unlocked ones.
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->OnCardSwapped += {this, &CardUser::ClearUsedCard};
        window->OnSettedDefaultState += {this, &CardUser::DefaultState};
        window->OnClosed += {this, &CardUser::OnWindowClosed};
    }
}

void CardUser::OnDestroy() {
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->OnCardSwapped -= {this, &CardUser::ClearUsedCard};
        window->OnSettedDefaultState -= {this, &CardUser::DefaultState};
        window->OnClosed -= {this, &CardUser::OnWindowClosed};
    }
}

// Without a selected view that has an item nothing happens, not even OnStartUse.
void CardUser::UseCard() {
    CardSelectorController* selector = _cardSelectorController.Get();
    ItemDataView* view = selector ? selector->SelectedCardView() : nullptr;
    if (view && view->ItemData()) {
        UseCard(view->ItemData()->Id);
    }
}

void CardUser::UseCard(const std::string& cardId) {
    OnStartUse.Invoke();
    StopFocus();
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->SetViewRectToDefault();
    }
    // Use waits only once, before it touches the window. A task still running has therefore moved
    // no card and can be stopped with nothing to undo; of two uses in one frame only the last
    // counts.
    if (_useTask.IsRunning()) {
        StopCoroutine(_useTask);
    }
    _useTask = StartCoroutine(Use(cardId));
    _onUseCardViewing.Invoke();
}

// The id is taken by value because the coroutine goes on after the caller has returned; a
// reference could dangle after the wait.
Engine::Task<> CardUser::Use(std::string cardId) {
    co_await Engine::WaitForEndOfFrame();
    CollectionsWindow* window = _collectionsWindow.Get();
    if (!window) {
        co_return;
    }
    CardUIModel* card = window->PopFromUnlockedCards(cardId);
    // A failed pop comes before any other change, so the lists and _usedCard stay as they were and
    // OnUsed is not raised.
    if (!card) {
        KLogger::LogError("GAME_LOG: CardUser: the card " + cardId + " is not in the unlocked cards");
        co_return;
    }
    window->AddCardToForSwap(card);
    window->Sort(true, false, true);
    // The user and the window each keep the card. Both are set before OnUsed, so that its
    // listeners find them in agreement.
    _usedCard = card;
    window->UsedCard = card;
    OnUsed.Invoke();
}

// Does nothing when no card is held, so it may be called on every close or reset. The flags go
// unchanged to Sort: closing passes true, true, false and the plain cancel true, false, true.
void CardUser::CancelUseCard(bool withUpdateViewPos, bool immediately, bool inNextFrame) {
    if (!_usedCard) {
        return;
    }
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        // The card is popped from the window's swap list rather than taken from _usedCard, so with
        // that list already empty nothing is added to the grid.
        if (CardUIModel* card = window->PopFromSelectedCardForSwap()) {
            window->AddCardToUnlockedCards(card);
        }
        window->RebuildLayout();
        window->Sort(withUpdateViewPos, immediately, inNextFrame);
        window->UsedCard = nullptr;
    }
    _usedCard = nullptr;
    OnCanceled.Invoke();
    _onUseCardViewingStop.Invoke();
}

// Used after a swap: the card is not put back and OnCanceled is not raised, which lets listeners
// tell a swap from a cancel.
void CardUser::ClearUsedCard() {
    _usedCard = nullptr;
    _onUseCardViewingStop.Invoke();
}

// ---- single-choice group ----

void CardSelector::Select() {
    // No selected flag is stored, so calling this twice raises both events twice.
    OnSelected.Invoke(this);
    _onCardSelected.Invoke(this);
}

void CardSelector::Unselect() {
    OnUnselected.Invoke(this);
    _onCardUnselected.Invoke(this);
}

void CardSelector::ShowInfoButton() {
    if (Engine::GameObject* button = _infoButton.Get()) {
        button->SetActive(true);
    }
}

void CardSelectionGroup::Start() {
    // Hooks the selectors listed when Start runs; AddCard hooks the one it appends. Entries are
    // used without a null test, so the list may hold only live selectors.
    for (CardSelector* selector : _cardSelectorList) {
        selector->OnClick += {this, &CardSelectionGroup::SelectHandler};
    }
}

void CardSelectionGroup::OnDestroy() {
    for (CardSelector* selector : _cardSelectorList) {
        selector->OnClick -= {this, &CardSelectionGroup::SelectHandler};
    }
}

void CardSelectionGroup::AddCard(CardSelector* selector) {
    _cardSelectorList.push_back(selector);
    selector->OnClick += {this, &CardSelectionGroup::SelectHandler};
}

// The others are unselected first, so listeners do not meet two chosen cards at once. Clicking the
// chosen card again raises its select events anew and does not switch it off.
void CardSelectionGroup::SelectHandler(CardSelector* selector) {
    for (CardSelector* other : _cardSelectorList) {
        if (other != selector) {
            other->Unselect();
        }
    }
    selector->Select();
}

void CardSelectionGroup::UnselectAllCards() {
    // The group does not record which card is chosen, so each one is told to unselect, chosen or
    // not.
    for (CardSelector* selector : _cardSelectorList) {
        selector->Unselect();
    }
}

} // namespace VT::MainMenu
