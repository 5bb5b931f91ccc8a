/*
 * Runs the deck side of the collection editor: the slots of the deck on display, the deck tabs and
 * name field, the section titles over the grid and the mana average. A tab press sends a switch
 * request; the slots are refilled when the profile's active index changes. ChangeActiveSet does
 * the refill by moving card objects between the window's unlocked cards and the slots, then raises
 * the event that carries the new ids to mana listeners. Deck contents and locks are read from the
 * profile when needed, while the controllers remember just the indices and the name they last
 * showed.
 */
#include "menu/cards/collection/Decks.h"

#include "core/util/KLogger.h"
#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"

#include <cmath>
#include <cstdio>

namespace VT::MainMenu {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(value);
    }
}

// Without settings the level is 0, which no ordinary player level is below, so PlayerLevelChanged
// then treats the decks as unlocked.
std::int32_t UnlockLevel() {
    const auto settings = RecordsRegistryData::PlayerCardsSettings();
    return settings ? settings->CardSetsUnlockedLevel : 0;
}

} // namespace

void ActiveCardSetSwitch::Send(Engine::MonoBehaviour& owner, std::int32_t index) {
    auto request = std::make_shared<Requests::CollectionChangeActiveCardSetRequest>();
    request->Index = index;
    // Stored before the task starts, because Run ends at once when no request is waiting. A newer
    // request replaces one that has not been sent: while a switch is awaited, presses on tabs 1, 2
    // and 3 leave just 3 to follow.
    _lastRequest = std::move(request);
    // The task, not a flag: a wait ended with its window's object (the task stopped) must not hold back the
    // next switch for good.
    if (!_task.IsRunning()) {
        _task = owner.StartCoroutine(Run());
    }
}

Engine::Task<> ActiveCardSetSwitch::Run() {
    while (_lastRequest) {
        // The field is emptied before the wait, so a request stored meanwhile is picked up by the
        // next pass and the finished one is not sent twice.
        auto request = std::exchange(_lastRequest, nullptr);
        auto result = request->Execute();
        co_await *result;
    }
}

void ShowCardSetLockedToast(const char* source) {
    Detail::ShowToast(
        Detail::FormatArgs(Localization::GetText("UI_PROFILE_DECK_TXT_LOCKED"), {std::to_string(UnlockLevel() + 1)}),
        source);
}

// ---- slots ----

void CardSlot::SetCard(CardUIModel* card) {
    // A card already held is not detached here, so the slot has to be popped or cleared first.
    // Null just drops the reference and leaves the shadow as it is.
    _card = card;
    if (!card) {
        return;
    }
    card->transform().SetParent(_cardHolder ? _cardHolder.Get() : &transform(), false);
    card->transform().setLocalScale({1, 1, 1});
    // Fills the holder.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&card->transform())) {
        // With the anchors at the holder's corners, a zero size delta means exactly the holder's
        // size, even after the holder is resized.
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
        rect->setAnchoredPosition({0, 0});
    }
    card->transform().SetAsLastSibling();
    card->InActiveSlot(true);
    Show(_shadow, true);
}

// Passes the card to the caller still parented under this slot, so the caller has to give it a new
// place, as ChangeActiveSet does by returning it to the unlocked cards.
CardUIModel* CardSlot::PopCard() {
    CardUIModel* card = std::exchange(_card, nullptr);
    Show(_shadow, false);
    return card;
}

// Unlike PopCard this destroys the card's object, so it does not suit a card that should go back
// to the grid.
void CardSlot::Clear() {
    if (_card) {
        Engine::Object::Destroy(&_card->gameObject());
    }
    _card = nullptr;
    Show(_shadow, false);
}

void CardIllumination::StartIllumination() {
    // A loop that is still running is ended first; otherwise two sequences would drive the same
    // scale and alpha.
    StopIllumination();
    Show(_illumination, true);
    Show(_animatedIllumination, true);
    Engine::GameObject* pulse = _animatedIllumination.Get();
    if (!pulse) {
        return;
    }
    // Tweens start from the current values, and a killed loop can leave them halfway, so scale and
    // alpha are put back to 1 before the new pulse is built.
    pulse->transform().setLocalScale({1, 1, 1});
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::CanvasGroup* group = _animatedGroup.Get()) {
        group->setAlpha(1);
        auto fade = Engine::Tweens::FadeTo(*group, 0, PulseSeconds);
        fade->SetEase(Engine::Ease::Linear);
        sequence->Join(fade);
    }
    auto grow = Engine::Tweens::ScaleTo(pulse->transform(), {PulseScale, PulseScale, 1}, PulseSeconds);
    grow->SetEase(Engine::Ease::Linear);
    sequence->Join(grow);
    // Restart makes each pass jump back to full alpha and normal scale before it fades and grows
    // again. The loop count of -1 has no end, so the sequence runs until StopIllumination kills
    // it.
    sequence->SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Restart);
    _loop = sequence;
}

void CardIllumination::StopIllumination() {
    if (auto loop = std::exchange(_loop, nullptr)) {
        loop->Kill();
        Show(_illumination, false);
        Show(_animatedIllumination, false);
    }
}

// Slides the holder from an offset back to its rest position while card and shadow fade in. With a
// delay of 0.1 and a duration of 0.3 the card stays invisible for 0.1 seconds and is fully in
// place at 0.4.
void CardSlot::StartSpawn(const Engine::Vector2& offset, float duration, float delay) {
    Engine::Transform* holder = _cardHolder.Get();
    if (!_card || !holder) {
        return;
    }
    StopSpawn();
    // The rest position is read once, before the first offset is applied. Later spawns reuse it,
    // so interrupted animations cannot shift the holder bit by bit.
    if (!_restKnown) {
        _restKnown = true;
        _holderRest = holder->localPosition();
    }
    // The tween runs on after this call, and the card may be destroyed meanwhile; the setter tests
    // this Ref and then skips the card.
    Engine::Ref<CardUIModel> card = _card;
    Engine::Image* shadow = _shadowImage.Get();
    card->SetAlpha(0);
    if (shadow) {
        shadow->setColor({shadow->color().r, shadow->color().g, shadow->color().b, 0});
    }
    holder->setLocalPosition(_holderRest + Engine::Vector3{offset.x, offset.y, 0});
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendInterval(delay);
    sequence->Append(Engine::Tweens::LocalMoveTo(*holder, _holderRest, duration));
    // The getter and the setter have to see the same number after this method has returned, so it
    // lives in shared storage owned by both lambdas.
    auto alpha = std::make_shared<float>(0.0F);
    sequence->Join(Engine::Tweens::To([alpha] { return *alpha; },
                                      [alpha, card](float value) {
                                          *alpha = value;
                                          if (card) {
                                              card->SetAlpha(value);
                                          }
                                      },
                                      1.0F, duration));
    if (shadow) {
        sequence->Join(Engine::Tweens::FadeTo(*shadow, 1, duration));
    }
    // _spawn is cleared before EndSpawn, so a later StopSpawn does not kill a finished sequence.
    // The callback uses this, which is why OnDestroy has to kill a sequence that is still running.
    sequence->AppendCallback([this] {
        _spawn = nullptr;
        EndSpawn();
    });
    _spawn = sequence;
}

void CardSlot::OnDestroy() {
    if (auto spawn = std::exchange(_spawn, nullptr)) {
        spawn->Kill();
    }
}

// Killing a sequence leaves its targets at their current values, so EndSpawn then sets full alpha
// and the rest position by hand. Without a running spawn nothing is touched.
void CardSlot::StopSpawn() {
    if (auto spawn = std::exchange(_spawn, nullptr)) {
        spawn->Kill();
        EndSpawn();
    }
}

void CardSlot::EndSpawn() {
    if (_card) {
        _card->SetAlpha(1);
    }
    if (Engine::Image* shadow = _shadowImage.Get()) {
        shadow->setColor({shadow->color().r, shadow->color().g, shadow->color().b, 1});
    }
    if (Engine::Transform* holder = _cardHolder.Get(); holder && _restKnown) {
        holder->setLocalPosition(_holderRest);
    }
}

void CardSlot::StartIllumination() {
    Show(_illumination, true);
}

void CardSlot::StopIllumination() {
    Show(_illumination, false);
}

bool CardSlot::Illuminated() const {
    return _illumination && _illumination->activeSelf();
}

void CardSlot::Press() {
    if (Interactable && OnSelect) {
        OnSelect(this);
    }
}

void SlotsHolder::Bind() {
    // The handler is assigned, not added, so binding again does not make one press count twice. It
    // captures the holder, which must therefore outlive presses on its slots.
    for (CardSlot* slot : _selectedCardSlots) {
        slot->OnSelect = [this](CardSlot* pressed) { OnSlotSelect.Invoke(pressed); };
    }
}

CardSlot* SlotsHolder::GetSlotByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(_selectedCardSlots.size()) ? _selectedCardSlots[index] : nullptr;
}

// Slots fill in list order, and null means that the deck is full.
CardSlot* SlotsHolder::GetFirstEmptySlot() const {
    for (CardSlot* slot : _selectedCardSlots) {
        if (!slot->SelectedCard()) {
            return slot;
        }
    }
    return nullptr;
}

// Empty slots are left out, so a position in the result need not be the slot's index: slots
// holding A, nothing and C give A and C.
std::vector<std::string> SlotsHolder::GetCardIds() const {
    std::vector<std::string> ids;
    for (CardSlot* slot : _selectedCardSlots) {
        if (CardUIModel* card = slot->SelectedCard()) {
            ids.push_back(card->Id());
        }
    }
    return ids;
}

void SlotsHolder::PrepareForSwap(bool value) {
    for (CardSlot* slot : _selectedCardSlots) {
        if (CardUIModel* card = slot->SelectedCard()) {
            // The flag is inverted: true means that a swap is under way and the cards' own buttons
            // go off.
            card->SetButtonInteractable(!value);
        }
    }
}

void SlotsHolder::SetBattleDeckState(BattleDeckState state) {
    _state = state;
    for (const auto& object : _battleDeckDefaultObjects) {
        Show(object, state == BattleDeckState::Default);
    }
    for (const auto& object : _battleDeckReadyForUpgradeObjects) {
        Show(object, state == BattleDeckState::ReadyForSwap);
    }
}

void SlotsHolder::StartSlotsIllumination() {
    for (CardSlot* slot : _selectedCardSlots) {
        slot->StartIllumination();
    }
}

void SlotsHolder::StopSlotsIllumination() {
    for (CardSlot* slot : _selectedCardSlots) {
        slot->StopIllumination();
    }
}

void SlotsHolder::StartSlotsSpawn() {
    const auto& settings = _cardViewSettings;
    for (std::size_t i = 0; i < _selectedCardSlots.size(); ++i) {
        if (settings) {
            // The start is staggered by slot index: with a delay of 0.05 the first slot starts at
            // once and the fourth after 0.15 seconds. An empty slot plays nothing but keeps its
            // place in the count.
            _selectedCardSlots[i]->StartSpawn(settings->CardSpawnValue, settings->CardSpawnDuration,
                                              settings->CardSpawnDelay * static_cast<float>(i));
        }
    }
}

void SlotsHolder::StopSlotsSpawn() {
    for (CardSlot* slot : _selectedCardSlots) {
        slot->StopSpawn();
    }
}

// Enters swap mode: the slots light up while the buttons of the cards in them are off.
// UseCancelled takes back both the light and the button lock.
void SlotsHolder::CardUsed() {
    SetBattleDeckState(BattleDeckState::ReadyForSwap);
    StartSlotsIllumination();
    PrepareForSwap(true);
}

void SlotsHolder::UseCancelled() {
    StopSlotsIllumination();
    PrepareForSwap(false);
    OnSwapCancelled.Invoke();
}

// ---- section titles ----

void TitlePanelView::Awake() {
    BaseItemView::Awake();
    _moving = GetComponent<MainMenuClasses::View::BaseItemClasses::ItemMovingView>();
    if (auto* moving = _moving.Get()) {
        moving->OnAnimationEnded += {this, &TitlePanelView::Landed};
    }
}

void TitlePanelView::OnDestroy() {
    if (auto* moving = _moving.Get()) {
        moving->OnAnimationEnded -= {this, &TitlePanelView::Landed};
    }
}

void TitlePanelView::SetTarget(Engine::RectTransform* target) {
    TargetTransform = target;
    AlignmentPosition();
}

void TitlePanelView::Move(Engine::RectTransform* target, bool immediately) {
    if (!target) {
        return;
    }
    auto* moving = _moving.Get();
    if (immediately || !moving) {
        transform().setPosition(target->position());
        return;
    }
    // Switched on again when it lands.
    setEnabled(false);
    moving->Move(target, false);
}

void TitlePanelView::UpdateView() {
    // A panel is switched off while it flies to its target. Skipping it here keeps a scroll update
    // from snapping it into place and spoiling the animation.
    if (!isActiveAndEnabled()) {
        return;
    }
    AlignmentPosition();
    AlignmentScale();
    AlignmentSize();
}

void TitlePanelsController::Awake() {
    if (CardUser* user = _cardUser.Get()) {
        user->OnUsed += {this, &TitlePanelsController::UseCardChangedHandler};
        user->OnCanceled += {this, &TitlePanelsController::UseCardChangedHandler};
    }
    for (Entry& entry : _entries) {
        if (TitlePanelView* panel = entry.Panel.Get()) {
            panel->SetTarget(entry.Target.Get());
        }
    }
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->UpdateCalls += {this, &TitlePanelsController::UpdatePanels};
    }
    // The titles start hidden, and a section appears when its page reports a count above zero.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        ShowEntry(i, 0);
    }
    if (auto* grid = _grid.Get()) {
        if (auto* page = grid->UnlockedCardsPage()) {
            page->OnCardsCountChanged += {this, &TitlePanelsController::UnlockedCount};
        }
        if (auto* page = grid->LockedCardsPage()) {
            page->OnCardsCountChanged += {this, &TitlePanelsController::LockedCount};
        }
        if (auto* page = grid->ComingSoonCardsPage()) {
            page->OnCardsCountChanged += {this, &TitlePanelsController::ComingSoonCount};
        }
    }
}

void TitlePanelsController::OnDestroy() {
    if (CardUser* user = _cardUser.Get()) {
        user->OnUsed -= {this, &TitlePanelsController::UseCardChangedHandler};
        user->OnCanceled -= {this, &TitlePanelsController::UseCardChangedHandler};
    }
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->UpdateCalls -= {this, &TitlePanelsController::UpdatePanels};
    }
    if (auto* grid = _grid.Get()) {
        if (auto* page = grid->UnlockedCardsPage()) {
            page->OnCardsCountChanged -= {this, &TitlePanelsController::UnlockedCount};
        }
        if (auto* page = grid->LockedCardsPage()) {
            page->OnCardsCountChanged -= {this, &TitlePanelsController::LockedCount};
        }
        if (auto* page = grid->ComingSoonCardsPage()) {
            page->OnCardsCountChanged -= {this, &TitlePanelsController::ComingSoonCount};
        }
    }
}

void TitlePanelsController::UpdatePanels() {
    for (const Entry& entry : _entries) {
        if (TitlePanelView* panel = entry.Panel.Get()) {
            panel->UpdateView();
        }
    }
}

// The panel and the target it follows are switched together with the section's extra objects. An
// index beyond the list is ignored, so fewer entries than grid pages are allowed.
void TitlePanelsController::ShowEntry(std::size_t index, int count) {
    if (index >= _entries.size()) {
        return;
    }
    const Entry& entry = _entries[index];
    const bool shown = count > 0;
    if (TitlePanelView* panel = entry.Panel.Get()) {
        panel->gameObject().SetActive(shown);
    }
    if (Engine::RectTransform* target = entry.Target.Get()) {
        target->gameObject().SetActive(shown);
    }
    for (const auto& object : entry.Additional) {
        Show(object, shown);
    }
}

void TitlePanelsController::SetAllTitlesEnabled(bool value) {
    for (const Entry& entry : _entries) {
        if (TitlePanelView* panel = entry.Panel.Get()) {
            panel->setEnabled(value);
        }
    }
}

Engine::Task<> TitlePanelsController::MoveAllTitlesInNextFrame() {
    // The targets sit in the grid's layout, which settles during the frame. Moving the panels
    // sooner could aim them at the old places.
    co_await Engine::WaitForEndOfFrame();
    for (const Entry& entry : _entries) {
        if (TitlePanelView* panel = entry.Panel.Get()) {
            panel->Move(entry.Target.Get(), false);
        }
    }
}

void TitlePanelsController::MoveInNextFrame() {
    // A pending move is replaced, so several changes within one frame lead to a single animation.
    if (_moving.IsRunning()) {
        StopCoroutine(_moving);
    }
    _moving = StartCoroutine(MoveAllTitlesInNextFrame());
}

void TitlePanelsController::UseCardChangedHandler() {
    // With the panels off they stay at their old places until the frame ends, and Move can then
    // animate them from there to the new ones.
    SetAllTitlesEnabled(false);
    MoveInNextFrame();
}

// ---- mana ----

double ManaAverage(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return 0;
    }
    double sum = 0;
    for (const std::string& id : ids) {
        if (id.empty()) {
            // An empty or unknown id adds no mana but still counts in the divisor: costs of 3 and
            // 4 with one empty id give 7 / 3, shown as 2.3.
            continue;
        }
        if (auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(id)) {
            sum += card->ManaCost();
        }
    }
    // One decimal, the midpoint to even.
    const double tenths = sum * 10 / static_cast<double>(ids.size());
    return std::nearbyint(tenths) / 10;
}

std::string ManaAverageText(double average) {
    // Going back to whole tenths lets integer arithmetic pick the digits, free of floating-point
    // residue. An average of 3 gives "3", 3.4 gives "3.4", 0.5 gives ".5" and 0 gives an empty
    // text.
    const long tenths = std::lround(average * 10);
    if (tenths == 0) {
        return {};
    }
    const long whole = tenths / 10;
    const long part = std::labs(tenths % 10);
    // Integer division loses the sign when the whole part is 0, so the minus is added by hand:
    // -0.5 becomes "-.5".
    std::string text = whole != 0 ? std::to_string(whole) : (tenths < 0 ? "-" : "");
    if (part != 0) {
        text += "." + std::to_string(part);
    }
    return text;
}

void ManaAverageView::Listen(ICardsMana& source) {
    // A plain pointer is kept so that OnDestroy can detach, which means that a source has to live
    // at least as long as this view.
    _sources.push_back(&source);
    source.OnActiveCardsChanged() += {this, &ManaAverageView::RecalculateMana};
}

void ManaAverageView::Start() {
    // The event reports changes only, so the first value is taken from the profile.
    if (auto profile = VT::Profile::Current()) {
        RecalculateMana(profile->ActiveCardsIds().Value());
    }
}

void ManaAverageView::OnDestroy() {
    for (ICardsMana* source : _sources) {
        source->OnActiveCardsChanged() -= {this, &ManaAverageView::RecalculateMana};
    }
    _sources.clear();
}

void ManaAverageView::RecalculateMana(const std::vector<std::string>& ids) {
    const double average = ManaAverage(ids);
    if (Engine::Text* text = _averageText.Get()) {
        text->setText(ManaAverageText(average));
    }
    if (Engine::Image* fill = _fill.Get()) {
        // An average of 10 fills the bar, and 3.4 fills 0.34 of it.
        fill->setFillAmount(static_cast<float>(average / 10));
    }
}

// ---- deck name ----

void CardSetNameController::SetCardSet(int index) {
    // Runs before the index is checked, so unconfirmed typing is dropped and the confirm button
    // hidden even when no set is found.
    DeactivateBtn();
    auto profile = VT::Profile::Current();
    if (!profile || index < 0 || index >= static_cast<int>(profile->ActiveCardsSet().size())) {
        return;
    }
    const auto& set = profile->ActiveCardsSet()[index];
    _currentCardSetName = set ? set->Name : std::string();
    ShowName(_currentCardSetName);
}

void CardSetNameController::ShowName(const std::string& name) {
    if (Engine::InputField* field = _field.Get()) {
        // Setting the text without notification keeps TextChanged from reacting to a name that the
        // player did not type.
        field->SetTextWithoutNotify(name);
    }
}

Engine::Task<> CardSetNameController::Begin() {
    while (!VT::Profile::Current() || !CopyDeckWindow::Instance()) {
        co_await Engine::NextFrame();
    }
    CopyDeckWindow* copy = CopyDeckWindow::Instance();
    // Kept so that OnDestroy detaches from this very window; by then Instance() may return null or
    // another one.
    _copyWindow = copy;
    copy->OnCardsCopied += {this, &CardSetNameController::OnCardsCopied};
    Show(_confirmButton, false);
    if (Engine::InputField* field = _field.Get()) {
        field->setOnValidateInput({this, &CardSetNameController::ValidateTyped});
        field->onValueChanged().AddListener({this, &CardSetNameController::TextChanged});
    }
    if (auto* button = _confirmButton ? _confirmButton->GetComponent<Engine::Button>() : nullptr) {
        button->onClick().AddListener({this, &CardSetNameController::ConfirmClicked});
    }
    // Set last, with no wait between the loop above and this line, so OnDestroy finds either all
    // the hooks in place or none.
    _hooked = true;
}

void CardSetNameController::OnDestroy() {
    if (!_hooked) {
        return;
    }
    if (auto* copy = dynamic_cast<CopyDeckWindow*>(_copyWindow.Get())) {
        copy->OnCardsCopied -= {this, &CardSetNameController::OnCardsCopied};
    }
    if (Engine::InputField* field = _field.Get()) {
        field->setOnValidateInput({});
        field->onValueChanged().RemoveListener({this, &CardSetNameController::TextChanged});
    }
    if (auto* button = _confirmButton ? _confirmButton->GetComponent<Engine::Button>() : nullptr) {
        button->onClick().RemoveListener({this, &CardSetNameController::ConfirmClicked});
    }
}

char32_t CardSetNameController::ValidateTyped(const std::string& text, int index, char32_t added) {
    // Returning 0 makes the input field drop the typed character.
    return Validate(text, index, added) ? added : 0;
}

void CardSetNameController::DeactivateBtn() {
    ShowName(_currentCardSetName);
    Show(_confirmButton, false);
}

void CardSetNameController::OnSelect() {
    Show(_confirmButton, true);
}

bool CardSetNameController::Validate(const std::string& text, int index, char32_t added) {
    return !_nameFilter || _nameFilter->Validate(text, index, added) != 0;
}

namespace {

using FilterResult = MainMenuClasses::Model::ChangeNameWindowClasses::ChangeNameFilter::FilterResult;

bool Accepted(FilterResult result) {
    // A deck may carry the same name as the profile, so that result is accepted along with Valid.
    return result == FilterResult::Valid || result == FilterResult::EqualToProfileName;
}

} // namespace

void CardSetNameController::OnTextChanged(const std::string& text) {
    const bool accepted = !_nameFilter || Accepted(_nameFilter->Test(text));
    if (Engine::Image* image = _confirmImage.Get()) {
        Engine::Color color = image->color();
        // Just the look changes: the dimmed button can still be pressed, which is why
        // OnConfirmButtonClick tests the text again.
        color.a = accepted ? 1.0F : 0.6F;
        image->setColor(color);
    }
}

void CardSetNameController::OnConfirmButtonClick() {
    Engine::InputField* field = _field.Get();
    const std::string text = field ? field->text() : std::string();
    const FilterResult result = _nameFilter ? _nameFilter->Test(text) : FilterResult::Valid;
    if (!Accepted(result)) {
        ShowName(_currentCardSetName);
        // The filter exists on this path, because without one the result is Valid and the branch
        // is not entered.
        Detail::ShowToast(Localization::GetText(_nameFilter->FilterResultToLocKey(result)), "ChangeCardSetName");
        return;
    }
    // Stored before DeactivateBtn, which writes _currentCardSetName back into the field; in the
    // other order the old name would reappear.
    _currentCardSetName = text;
    ChangeCardSetNameRequest(text);
    DeactivateBtn();
}

void CardSetNameController::ChangeCardSetNameRequest(const std::string& name) {
    auto profile = VT::Profile::Current();
    if (!profile) {
        return;
    }
    auto rename = std::make_shared<Requests::CollectionChangeCardSetNameRequest>();
    rename->Index = profile->ActiveSetIndex().Value();
    rename->CardSetName = name;
    rename->Execute();
}

void CardSetNameController::OnCardsCopied() {
    auto profile = VT::Profile::Current();
    if (!profile) {
        return;
    }
    const int index = profile->ActiveSetIndex().Value();
    if (index >= 0 && index < static_cast<int>(profile->ActiveCardsSet().size()) && profile->ActiveCardsSet()[index]) {
        _currentCardSetName = profile->ActiveCardsSet()[index]->Name;
    }
    ShowName(_currentCardSetName);
}

void CardSetNameController::ChangeCardSetNameForTutorial() {
    // Changes the displayed text alone. _currentCardSetName stays as it was, so the next
    // DeactivateBtn puts the stored name back.
    ShowName(Detail::FormatArgs(Localization::GetText("UI_CARDS_COLLECTION_TXT_DEFAULT_NAME"), {"1"}));
}

// ---- deck tabs ----

std::shared_ptr<ProfileModel> CardsSetsController::Profile() const {
    return VT::Profile::Current();
}

void CardsSetsController::Awake() {
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        // OnInitialized holds a single handler, and this one captures the controller, so OnDestroy
        // has to reset it.
        window->OnInitialized = [this](const std::shared_ptr<ProfileModel>& profile) { Init(profile); };
        window->OnSettedCopiedDeck += {this, &CardsSetsController::UpdateActiveCardsSet};
    }
}

void CardsSetsController::Start() {
    StartCoroutine(WaitForProfile());
}

Engine::Task<> CardsSetsController::WaitForProfile() {
    while (!Profile()) {
        co_await Engine::NextFrame();
    }
    // The subscribed profile is kept so that OnDestroy detaches from the same object, even if the
    // current profile has changed since.
    _subscribed = Profile();
    _subscribed->ActiveSetIndex().OnChanged() += {this, &CardsSetsController::ActiveSetIndexChanged};
    _subscribed->Level().OnChanged() += {this, &CardsSetsController::PlayerLevelChanged};
    const std::int32_t level = _subscribed->Level().Value();
    // OnChanged does not report the level already reached, so the handler is called once by hand;
    // it ignores the old value, and the same number serves for both.
    PlayerLevelChanged(level, level);
}

void CardsSetsController::OnDestroy() {
    if (CollectionsWindow* window = _collectionsWindow.Get()) {
        window->OnInitialized = nullptr;
        window->OnSettedCopiedDeck -= {this, &CardsSetsController::UpdateActiveCardsSet};
    }
    if (_subscribed) {
        _subscribed->ActiveSetIndex().OnChanged() -= {this, &CardsSetsController::ActiveSetIndexChanged};
        _subscribed->Level().OnChanged() -= {this, &CardsSetsController::PlayerLevelChanged};
    }
}

void CardsSetsController::Init(const std::shared_ptr<ProfileModel>& profile) {
    if (profile) {
        UpdateSet(profile->ActiveSetIndex().Value());
    }
}

void CardsSetsController::ActiveSetIndexChanged(std::int32_t, std::int32_t newValue) {
    // A deck that is already on display, for instance after NextSet, is not laid out a second
    // time.
    if (newValue != _currentUISet) {
        UpdateSet(newValue);
    }
}

void CardsSetsController::SetCardSet(int setId) {
    _onPlaySound.Invoke();
    // _lastSetIndex is the tab last asked for, not the active deck, so pressing the same tab again
    // while its request is under way sends nothing more. The sound above plays in any case.
    if (setId == _lastSetIndex) {
        return;
    }
    auto profile = Profile();
    if (!profile) {
        return;
    }
    const auto& sets = profile->ActiveCardsSet();
    if (setId >= 0 && setId < static_cast<int>(sets.size()) && sets[setId] && sets[setId]->Locked) {
        ShowCardSetLockedToast("CardsSetsController");
        return;
    }
    _lastSetIndex = setId;
    if (CardSetNameController* names = _cardSetNameController.Get()) {
        names->SetCardSet(setId);
    }
    _switch.Send(*this, setId);
}

void CardsSetsController::UpdateSet(int setId) {
    auto profile = Profile();
    if (!profile) {
        return;
    }
    const auto& sets = profile->ActiveCardsSet();
    for (std::size_t i = 0; i < _cardSetObjectsArray.size(); ++i) {
        const SetObjects& tab = _cardSetObjectsArray[i];
        // Locked wins over current: a locked tab shows its lock image and neither the on nor the
        // off pair. A tab without a set counts as unlocked.
        const bool locked = i < sets.size() && sets[i] && sets[i]->Locked;
        const bool current = static_cast<int>(i) == setId;
        Show(tab.OffImage, !locked && !current);
        Show(tab.OffText, !locked && !current);
        Show(tab.OnImage, !locked && current);
        Show(tab.OnText, !locked && current);
        Show(tab.LockedImage, locked);
    }
    if (CardSetNameController* names = _cardSetNameController.Get()) {
        names->SetCardSet(setId);
    }
    SelectSet(setId);
}

void CardsSetsController::SelectSet(int index) {
    if (index == _currentUISet) {
        return;
    }
    auto profile = Profile();
    // A negative index means that no deck has been laid out yet, so there is nothing to compare
    // and no sort is asked for.
    if (_currentUISet < 0 || !profile) {
        ChangeActiveSet(index, false);
        return;
    }
    // The grid is sorted only when the two decks differ. With the same cards in both, those that
    // leave the slots go straight back into them and the grid's content stays the same.
    ChangeActiveSet(index, !CompareSets(_currentUISet, profile->ActiveSetIndex().Value()));
}

// Order does not matter: A, B equals B, A. Equal sizes plus a one-way search are enough as long as
// a deck holds no id twice. An invalid index counts as different, which makes the callers sort.
bool CardsSetsController::CompareSets(int index0, int index1) const {
    auto profile = Profile();
    if (!profile) {
        return false;
    }
    const auto& sets = profile->ActiveCardsSet();
    const auto valid = [&sets](int i) { return i >= 0 && i < static_cast<int>(sets.size()) && sets[i]; };
    if (!valid(index0) || !valid(index1)) {
        return false;
    }
    const std::vector<std::string> a = sets[index0]->Cards.value_or(std::vector<std::string>{});
    const std::vector<std::string> b = sets[index1]->Cards.value_or(std::vector<std::string>{});
    if (a.size() != b.size()) {
        return false;
    }
    for (const std::string& id : a) {
        if (std::ranges::find(b, id) == b.end()) {
            return false;
        }
    }
    return true;
}

void CardsSetsController::ChangeActiveSet(int setIndex, bool sort) {
    CollectionsWindow* window = _collectionsWindow.Get();
    // A profile that arrives before the window is built changes nothing here: the build lays the deck out itself.
    if (window && !window->Initialized()) {
        return;
    }
    // Recorded after the check above, so a call that came too early does not mark the deck as
    // displayed and a later SelectSet still lays it out.
    _currentUISet = setIndex;
    SlotsHolder* slots = _slotsHolder.Get();
    auto profile = Profile();
    if (!window || !slots || !profile) {
        return;
    }
    // Must come before the cards are popped: EndSpawn restores the alpha of the card still in the
    // slot, and one taken out mid-fade would reach the grid half transparent.
    slots->StopSlotsSpawn();
    // All the old cards go back before any new one is taken, because the decks may share some.
    // Going from A, B to B, C returns A and B first, and then B can be found again for slot 0 and
    // C for slot 1.
    for (CardSlot* slot : slots->SelectedCardSlots()) {
        if (CardUIModel* card = slot->PopCard()) {
            window->AddCardToUnlockedCards(card);
        }
    }
    const auto& sets = profile->ActiveCardsSet();
    if (setIndex >= 0 && setIndex < static_cast<int>(sets.size()) && sets[setIndex]) {
        for (const std::string& id : sets[setIndex]->Cards.value_or(std::vector<std::string>{})) {
            CardUIModel* card = window->PopFromUnlockedCards(id);
            CardSlot* slot = card ? slots->GetFirstEmptySlot() : nullptr;
            // Fails when the id is not among the unlocked cards or when the deck has more ids than
            // there are slots. In the second case the popped card is handed back so that it is not
            // lost. The next id still takes the first empty slot, so a missing card leaves no gap.
            if (!card || !slot) {
                KLogger::LogError("GAME_LOG: Cannot set card to slot: " + id);
                if (card) {
                    window->AddCardToUnlockedCards(card);
                }
                continue;
            }
            slot->SetCard(card);
            card->Move(slot->_cardHolder ? slot->_cardHolder.Get() : &slot->transform(), true);
        }
    }
    slots->StartSlotsSpawn();
    if (sort) {
        window->Sort(true, true, false);
    }
    OnSetsChanged.Invoke(setIndex);
    // The ids come from the slots, not from the profile, so listeners get the cards that were
    // really placed.
    _onActiveCardsChanged.Invoke(slots->GetCardIds());
    window->SetDefaultState();
}

void CardsSetsController::UpdateActiveCardsSet() {
    if (auto profile = Profile()) {
        // Calls ChangeActiveSet directly because SelectSet returns early for the deck already on
        // display, whose contents may be what the copy has just replaced.
        ChangeActiveSet(profile->ActiveSetIndex().Value(), true);
    }
}

void CardsSetsController::NextSet() {
    auto profile = Profile();
    if (!profile) {
        return;
    }
    const int count = static_cast<int>(profile->ActiveCardsSet().size());
    // Guards the modulo below against zero. With five decks and number 4 active, the next one is
    // (4 + 1) % 5, so the first.
    if (count == 0) {
        return;
    }
    const int active = profile->ActiveSetIndex().Value();
    const int next = (active + 1) % count;
    ChangeActiveSet(next, !CompareSets(next, active));
}

void CardsSetsController::PlayerLevelChanged(std::int32_t, std::int32_t newLevel) {
    auto profile = Profile();
    if (!profile) {
        return;
    }
    const bool locked = newLevel < UnlockLevel();
    const auto& sets = profile->ActiveCardsSet();
    for (int index : {3, 4}) {
        // Just the fourth and fifth decks depend on the level, and a request goes out only when
        // the stored lock differs. With an unlock level of 5, level 4 locks them and level 5 opens
        // them, while the repeated call at start-up changes nothing.
        if (index >= static_cast<int>(sets.size()) || !sets[index] || sets[index]->Locked == locked) {
            continue;
        }
        auto lock = std::make_shared<Requests::CollectionChangeCardSetLockedRequest>();
        lock->Index = index;
        lock->Locked = locked;
        // The request may complete after the controller is gone, so the Ref is tested. UpdateSet
        // then redraws the lock images; the cards stay in place if the active deck is the one on
        // display.
        lock->OnComplete = [self = Engine::Ref<CardsSetsController>(this)] {
            auto current = VT::Profile::Current();
            if (self && current) {
                self->UpdateSet(current->ActiveSetIndex().Value());
            }
        };
        lock->Execute();
    }
}

} // namespace VT::MainMenu
