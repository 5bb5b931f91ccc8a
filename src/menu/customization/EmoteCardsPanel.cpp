/*
 * Runs the emote panel, where a row of slots for each of two game modes is filled from the
 * player's emote cards. A toggle click passes through the panel view to the panel presenter, which
 * shows the matching row. A slot press then swaps the slots for the cards, and using a card puts
 * the emote in that slot and swaps back. The panel presenter drives both the rows on screen and
 * the model that takes the choice, so the two must be updated together. The remembered mode and
 * slot link these steps.
 */
#include "menu/customization/EmoteCardsPanel.h"

#include "app/audio/UISound.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <string>

namespace VT::MainMenuClasses::Customization::View {

namespace {

// A hidden face stays active but is fully transparent, lets clicks through and takes no input;
// alpha alone would leave an invisible panel catching clicks meant for what is behind it.
void Face(const Engine::Ref<Engine::CanvasGroup>& face, bool shown) {
    if (Engine::CanvasGroup* group = face.Get()) {
        group->setAlpha(shown ? 1.0F : 0.0F);
        group->setBlocksRaycasts(shown);
        group->setInteractable(shown);
    }
}

} // namespace

void EmoteSlotView::IsEmpty(bool empty) {
    if (Engine::Image* icon = _iconImage.Get()) {
        icon->gameObject().SetActive(!empty);
    }
    if (Engine::GameObject* decoration = _emptyContent.Get()) {
        decoration->SetActive(empty);
    }
}

void EmoteSlotView::SetIcon(const std::shared_ptr<Engine::Sprite>& icon) {
    if (Engine::Image* image = _iconImage.Get()) {
        image->setSprite(icon);
    }
}

void EmoteSlotView::PlayShowAnimation() {
    if (UISoundPlayer* sound = _uiSoundPlayer.Get()) {
        sound->Play("interface_chatwheel_selection");
    }
    Engine::Image* icon = _iconImage.Get();
    if (!icon) {
        return;
    }
    // A running tween is stopped before the scale is reset; otherwise two tweens would drive the
    // same icon.
    if (_showTween) {
        _showTween->Kill();
    }
    icon->transform().setLocalScale({0.0F, 0.0F, 0.0F});
    _showTween = Engine::Tweens::ScaleTo(icon->transform(), 1.0F, ShowSeconds);
    _showTween->SetEase(Engine::Ease::OutBounce);
}

void EmoteSlotView::OnDestroy() {
    // Stops a tween that could otherwise go on scaling the icon after this view is gone.
    if (_showTween) {
        _showTween->Kill();
    }
}

void EmoteSlotsContainerView::Show() {
    Face(_header, true);
    Face(_content, true);
}

void EmoteSlotsContainerView::Hide() {
    Face(_header, false);
    Face(_content, false);
}

void EmoteSlotsContainerView::SetSlotCountText(int count, int maximum) {
    if (Engine::Text* text = _slotCountText.Get()) {
        text->setText(std::to_string(count) + "/" + std::to_string(maximum));
    }
}

void EmoteToggleView::Start() {
    if (Engine::Button* button = _ffaToggle.Button.Get()) {
        button->onClick().AddListener({this, &EmoteToggleView::OnFFAToggleClicked});
        // Remembered so that OnDestroy removes the handler from the very button it was added to.
        _ffaListened = button;
    }
    if (Engine::Button* button = _teamBattleToggle.Button.Get()) {
        button->onClick().AddListener({this, &EmoteToggleView::OnTeamBattleToggleClicked});
        _teamBattleListened = button;
    }
    // Picks free-for-all as the starting mode by acting as a click, so listeners get the event
    // unless that toggle is already marked selected.
    OnFFAToggleClicked();
}

void EmoteToggleView::OnDestroy() {
    if (Engine::Button* button = _ffaListened.Get()) {
        button->onClick().RemoveListener({this, &EmoteToggleView::OnFFAToggleClicked});
    }
    if (Engine::Button* button = _teamBattleListened.Get()) {
        button->onClick().RemoveListener({this, &EmoteToggleView::OnTeamBattleToggleClicked});
    }
}

void EmoteToggleView::OnFFAToggleClicked() {
    if (_ffaToggle.Selected()) {
        return;
    }
    // Listeners run before the marks change, so a handler still finds the old toggle selected. The
    // early return above keeps a second click on the selected mode from raising the event again.
    OnFFAToggleSelectedEvent.Invoke();
    _ffaToggle.Selected(true);
    _teamBattleToggle.Selected(false);
}

void EmoteToggleView::OnTeamBattleToggleClicked() {
    if (_teamBattleToggle.Selected()) {
        return;
    }
    OnTeamBattleToggleSelectedEvent.Invoke();
    _ffaToggle.Selected(false);
    _teamBattleToggle.Selected(true);
}

// Listened to before the toggles' first frame, whose first free-for-all click then reaches the presenter.
void EmoteCardsPanelView::Awake() {
    if (EmoteToggleView* toggles = _toggles.Get()) {
        toggles->OnFFAToggleSelectedEvent.Subscribe({this, &EmoteCardsPanelView::FFASelected});
        toggles->OnTeamBattleToggleSelectedEvent.Subscribe({this, &EmoteCardsPanelView::TeamBattleSelected});
        _listened = toggles;
    }
}

void EmoteCardsPanelView::OnDestroy() {
    if (EmoteToggleView* toggles = _listened.Get()) {
        toggles->OnFFAToggleSelectedEvent.Unsubscribe({this, &EmoteCardsPanelView::FFASelected});
        toggles->OnTeamBattleToggleSelectedEvent.Unsubscribe({this, &EmoteCardsPanelView::TeamBattleSelected});
    }
}

void EmoteCardsPanelView::ShowEmotes() {
    Face(_emoteCardsContainerContent, true);
}

void EmoteCardsPanelView::HideEmotes() {
    Face(_emoteCardsContainerContent, false);
}

void EmoteCardsPanelView::ShowSlots() {
    Face(_emoteSlotsContent, true);
}

void EmoteCardsPanelView::HideSlots() {
    Face(_emoteSlotsContent, false);
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Model {

// A registry already set on the model takes precedence over the shared instance. An empty slot, a
// missing registry or missing metadata gives a null sprite.
std::shared_ptr<Engine::Sprite> EmoteSlotModel::GetEmoteIcon() {
    if (!_emoteData) {
        return nullptr;
    }
    IRegistryDataAdapter* registry = _registryDataAdapter;
    // Declared outside the branch so the fallback registry stays alive until the metadata has been
    // read through the plain pointer.
    std::shared_ptr<IRegistryDataAdapter> shared;
    if (!registry) {
        shared = RegistryDataAdapter::Instance();
        registry = shared.get();
    }
    const auto meta = registry ? registry->GetSkinMetaData(_emoteData->GetId()) : nullptr;
    return meta ? meta->GetIcon() : nullptr;
}

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::Presenter {

Model::IEmoteSlotModel* EmoteSlotPresenter::Model() {
    // Looked up on first use and then kept; a failed lookup leaves null, so the next call tries
    // again.
    if (!_model) {
        _model = GetComponent<Model::IEmoteSlotModel>();
    }
    return _model;
}

View::IEmoteSlotView* EmoteSlotPresenter::View() {
    if (!_view) {
        _view = GetComponent<View::IEmoteSlotView>();
    }
    return _view;
}

void EmoteSlotPresenter::OnEnable() {
    // The second test keeps a repeated enable from subscribing twice; OnDisable clears the pointer
    // so the next enable can subscribe again.
    if (View::IEmoteSlotView* view = View(); view && !_listened) {
        view->OnClickedEvent().Subscribe({this, &EmoteSlotPresenter::Clicked});
        _listened = view;
    }
}

void EmoteSlotPresenter::OnDisable() {
    if (_listened) {
        _listened->OnClickedEvent().Unsubscribe({this, &EmoteSlotPresenter::Clicked});
        _listened = nullptr;
    }
}

void EmoteSlotPresenter::SetSlotIndex(int index) {
    if (Model::IEmoteSlotModel* model = Model()) {
        model->SetSlotIndex(index);
    }
}

int EmoteSlotPresenter::GetSlotIndex() {
    Model::IEmoteSlotModel* model = Model();
    return model ? model->GetSlotIndex() : 0;
}

SkinItem EmoteSlotPresenter::GetEmoteData() {
    Model::IEmoteSlotModel* model = Model();
    return model ? model->GetEmoteData() : nullptr;
}

void EmoteSlotPresenter::SetEmoteData(const SkinItem& item, bool withAnimation) {
    Model::IEmoteSlotModel* model = Model();
    if (!model) {
        return;
    }
    // The model is set first because GetEmoteIcon below reads the emote from it.
    model->SetEmoteData(item);
    View::IEmoteSlotView* view = View();
    if (!view) {
        return;
    }
    // This also activates the icon object before the sprite and animation are applied. For a null
    // item the old sprite stays on the hidden image.
    view->IsEmpty(!item);
    if (item) {
        view->SetIcon(model->GetEmoteIcon());
        if (withAnimation) {
            view->PlayShowAnimation();
        }
    }
}

void EmoteSlotsContainerPresenter::Initialize() {
    int index = 0;
    for (const Engine::Ref<EmoteSlotPresenter>& each : _slots) {
        if (EmoteSlotPresenter* slot = each.Get()) {
            slot->OnClickedEvent().Subscribe({this, &EmoteSlotsContainerPresenter::SlotClicked});
            _subscribed.push_back(each);
            slot->SetSlotIndex(index);
        }
        // Advances even past an unresolved slot, so a slot's index equals its position in _slots,
        // which SetSlotData relies on. With the second of three unresolved, the others get 0 and
        // 2.
        ++index;
    }
}

void EmoteSlotsContainerPresenter::OnDestroy() {
    for (const Engine::Ref<EmoteSlotPresenter>& each : _subscribed) {
        if (EmoteSlotPresenter* slot = each.Get()) {
            slot->OnClickedEvent().Unsubscribe({this, &EmoteSlotsContainerPresenter::SlotClicked});
        }
    }
    _subscribed.clear();
}

void EmoteSlotsContainerPresenter::SetData(const std::vector<SkinItem>& items) {
    // Stops at the shorter list: six items for four slots fill four, while two items leave the
    // last two slots as they were. Bulk filling passes false, so no sound or bounce plays.
    for (std::size_t i = 0; i < items.size() && i < _slots.size(); ++i) {
        if (EmoteSlotPresenter* slot = _slots.at(i).Get()) {
            slot->SetEmoteData(items[i], false);
        }
    }
    UpdateCounter();
}

void EmoteSlotsContainerPresenter::SetSlotData(const SkinItem& item, int index) {
    // An index outside the row changes no slot, but the counter is still refreshed.
    if (index >= 0 && static_cast<std::size_t>(index) < _slots.size()) {
        if (EmoteSlotPresenter* slot = _slots.at(static_cast<std::size_t>(index)).Get()) {
            slot->SetEmoteData(item, true);
        }
    }
    UpdateCounter();
}

void EmoteSlotsContainerPresenter::UpdateCounter() {
    int empty = 0;
    for (const Engine::Ref<EmoteSlotPresenter>& each : _slots) {
        // An unresolved slot counts as empty yet stays in the maximum: four slots with one
        // unresolved and one empty show "2/4".
        if (EmoteSlotPresenter* slot = each.Get(); !slot || slot->IsEmpty()) {
            ++empty;
        }
    }
    if (_view) {
        const int slots = static_cast<int>(_slots.size());
        _view->SetSlotCountText(slots - empty, slots);
    }
}

void EmoteSlotsContainerPresenter::Show() {
    if (_view) {
        _view->Show();
    }
}

void EmoteSlotsContainerPresenter::Hide() {
    if (_view) {
        _view->Hide();
    }
}

void EmoteCardsPanelPresenter::Initialize() {
    // Guards against double subscription and holds off until the model, view and card container
    // are all there; Release relies on the flag set below.
    if (_initialized || !_model || !_view || !_emoteCardsContainer) {
        return;
    }
    _initialized = true;
    _model->SubscribeOnEmoteAdded({this, &EmoteCardsPanelPresenter::AddEmoteCard});
    _view->OnGameModeChangedEvent().Subscribe({this, &EmoteCardsPanelPresenter::OnGameModeChanged});
    _emoteCardsContainer->OnUsePressedEvent().Subscribe({this, &EmoteCardsPanelPresenter::OnUseEmotePressed});
    _emoteCardsContainer->OnInfoPressedEvent().Subscribe({this, &EmoteCardsPanelPresenter::OnInfoEmotePressed});
    _emoteCardsContainer->OnSkinCardPressedEvent().Subscribe({this, &EmoteCardsPanelPresenter::OnSkinCardPressed});
    for (IEmoteSlotsContainerPresenter* row : {_ffaSlotsContainer, _teamBattleSlotsContainer}) {
        row->OnSlotPressedEvent().Subscribe({this, &EmoteCardsPanelPresenter::OnEmoteSlotPressed});
        row->Initialize();
    }
    // Handlers and rows are set up before the model starts, so an emote it reports during start-up
    // is not missed.
    _model->Initialize();
    for (const Item& emote : _model->GetAllEmotesIds()) {
        AddEmoteCard(emote);
    }
    // AddEmoteCard already refreshes the count per emote; this call covers a list with none.
    SetCounter();
    _ffaSlotsContainer->SetData(_model->GetFFAEmotesIds());
    _teamBattleSlotsContainer->SetData(_model->GetTeamBattleEmotesIds());
}

void EmoteCardsPanelPresenter::Release() {
    if (!_initialized) {
        return;
    }
    // Clearing the flag makes a second Release do nothing.
    _initialized = false;
    _model->UnsubscribeOnEmoteAdded({this, &EmoteCardsPanelPresenter::AddEmoteCard});
    _view->OnGameModeChangedEvent().Unsubscribe({this, &EmoteCardsPanelPresenter::OnGameModeChanged});
    _emoteCardsContainer->OnUsePressedEvent().Unsubscribe({this, &EmoteCardsPanelPresenter::OnUseEmotePressed});
    _emoteCardsContainer->OnInfoPressedEvent().Unsubscribe({this, &EmoteCardsPanelPresenter::OnInfoEmotePressed});
    _emoteCardsContainer->OnSkinCardPressedEvent().Unsubscribe({this, &EmoteCardsPanelPresenter::OnSkinCardPressed});
    for (IEmoteSlotsContainerPresenter* row : {_ffaSlotsContainer, _teamBattleSlotsContainer}) {
        row->OnSlotPressedEvent().Unsubscribe({this, &EmoteCardsPanelPresenter::OnEmoteSlotPressed});
    }
    _model->Release();
}

void EmoteCardsPanelPresenter::AddEmoteCard(Item item) {
    // The template may yield no card; the count is refreshed regardless, since it comes from the
    // model and not from the cards shown.
    if (ISkinCard* card = NewSkinCard(_emoteCardTemplate, item)) {
        _emoteCardsContainer->AddCard(card);
    }
    SetCounter();
}

void EmoteCardsPanelPresenter::SetCounter() {
    _emoteCardsContainer->SetCardsCount(static_cast<int>(_model->GetPlayerEmotesCount()),
                                        static_cast<int>(_model->GetAllEmotesCount()));
}

void EmoteCardsPanelPresenter::OnGameModeChanged(View::GameMode mode) {
    _selectedMode = mode;
    ShowSlots();
    const bool ffa = mode == View::GameMode::FFA;
    if (ffa) {
        _ffaSlotsContainer->Show();
        _teamBattleSlotsContainer->Hide();
    } else {
        _ffaSlotsContainer->Hide();
        _teamBattleSlotsContainer->Show();
    }
}

void EmoteCardsPanelPresenter::ShowSlots() {
    _emoteCardsContainer->OnOpened();
    _emoteCardsContainer->HideButtons();
    _view->ShowSlots();
    _view->HideEmotes();
}

void EmoteCardsPanelPresenter::ShowEmotes() {
    _view->ShowEmotes();
    _view->HideSlots();
}

void EmoteCardsPanelPresenter::OnEmoteSlotPressed(IEmoteSlotPresenter* slot) {
    _selectedSlot = slot;
    const SkinItem emote = slot ? slot->GetEmoteData() : nullptr;
    // The emote already in the slot is marked as the used card; an empty slot passes an empty id
    // instead.
    _emoteCardsContainer->SetUsedCard(emote ? std::string_view(emote->GetId()) : std::string_view());
    ShowEmotes();
}

void EmoteCardsPanelPresenter::OnUseEmotePressed(const SkinItem& item) {
    // The cards are offered only after a slot press: without one there is no slot to fill.
    if (item && _selectedSlot && _initialized) {
        const bool ffa = _selectedMode == View::GameMode::FFA;
        IEmoteSlotsContainerPresenter& row = ffa ? *_ffaSlotsContainer : *_teamBattleSlotsContainer;
        const auto write = [this, ffa](const std::string& id, int index) {
            if (ffa) {
                _model->SetFFAEmote(id, index);
            } else {
                _model->SetTeamBattleEmote(id, index);
            }
        };
        // A copy taken before any write, so clearing a slot does not disturb the search.
        const std::vector<Item> slots = ffa ? _model->GetFFAEmotesIds() : _model->GetTeamBattleEmotesIds();
        // Keeps an emote from appearing twice in a row. Placing one held in slot 1 into slot 3
        // first empties slot 1 and writes "-1" there, then fills slot 3 and writes the id. The
        // other mode's row is not touched.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] && slots[i]->GetId() == item->GetId()) {
                row.SetSlotData(nullptr, static_cast<int>(i));
                write("-1", static_cast<int>(i));
            }
        }
        const int index = _selectedSlot->GetSlotIndex();
        // Filling must follow the clearing: if the emote already sits in the chosen slot, the loop
        // empties it and these lines put it back.
        row.SetSlotData(item, index);
        write(item->GetId(), index);
    }
    // Runs even when nothing was placed, so pressing use leads back to the slots either way.
    ShowSlots();
}

void EmoteCardsPanelPresenter::SetSelectedEmoteCard(const SkinItem& item) {
    if (_emoteCardsContainer && item) {
        _emoteCardsContainer->SetSelectedCard(item);
    }
}

} // namespace VT::MainMenuClasses::Customization::Presenter
