/*
 * Fills and updates the cells of the trophy road. TrophyRoadItemPresenter stores one trophy item
 * in its model, lays out the cell's view and passes the content on to a reward, game mode or
 * league presenter; the league presenter can in turn fill a reward presenter of its own. Rating
 * and friends read the stored item, so they must be set after it. Claims and clicks travel the
 * other way, through events of the inner presenters to callbacks on the cell. Those events are
 * attached in Start and detached in OnDestroy, so Construct has to come before both.
 */
#include "menu/league/trophyroad/TrophyRoadCells.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/league/trophyroad/UILeagueIcon.h"

namespace VT::MainMenu {

namespace {

// This helper and the two below skip a reference that resolves to null, so callers can pass
// references without testing them.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(value);
    }
}

void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(std::move(value));
    }
}

void SetAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha) {
    if (Engine::CanvasGroup* live = group.Get()) {
        live->setAlpha(alpha);
    }
}

} // namespace

Engine::Vector3 TrophyRoadItemView::Position() {
    return transform().position();
}

// The three holders are switched independently, while the position text is hidden for game mode
// and tutorial items.
void TrophyRoadItemView::SetActiveContent(bool isRewardItem, bool isGameModeItem, bool isLeagueItem,
                                          bool isTutorialItem) {
    SetActive(_rewardItemHolder, isRewardItem);
    SetActive(_gameModeItemHolder, isGameModeItem);
    SetActive(_leagueItemHolder, isLeagueItem);
    if (Engine::Text* text = _itemPosText.Get()) {
        text->setEnabled(!isGameModeItem && !isTutorialItem);
    }
}

void TrophyRoadItemView::SetItemSize(float size) {
    // Only the width changes; the height is read back and kept. The cast guards against a plain
    // transform, which has no size. The centred pivot makes the cell extend equally to both sides
    // of its position.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform())) {
        rect->setSizeDelta({size, rect->sizeDelta().y});
        rect->setPivot({0.5F, 0.5F});
    }
}

void TrophyRoadItemView::SetItemPosition(std::int32_t value) {
    SetText(_itemPosText, std::to_string(value));
}

// Used for a full tutorial item, whose bar is complete whatever the rating is, so the argument is
// ignored.
void TrophyRoadItemView::SetCurrentRating(std::int32_t) {
    _fill = 1.0F;
    if (Engine::Image* fill = _currentRatingFillImage.Get()) {
        fill->setFillAmount(1.0F);
    }
}

// Fills the bar by the rating's place between x1 and x2 and puts the player's marker at the same
// spot. With x1 = 100 and x2 = 200, a rating of 150 gives a fill and marker at 0.5, while 100
// gives an empty bar with no marker.
void TrophyRoadItemView::SetCurrentRating(std::int32_t value, std::int32_t x1, std::int32_t x2, bool isLastItem,
                                          bool holdsX2) {
    bool marker = false;
    // Testing x2 first settles x1 == x2 as full or empty, so the division below only runs with x1
    // < value < x2 and can't divide by zero.
    if (value >= x2) {
        _fill = 1.0F;
        // The bar's end is the player's place when the rating sits on X2 of an item that holds it.
        marker = isLastItem || (value == x2 && holdsX2);
    } else if (value <= x1) {
        _fill = 0.0F;
    } else {
        _fill = static_cast<float>(value - x1) / static_cast<float>(x2 - x1);
        marker = true;
    }
    if (Engine::Image* fill = _currentRatingFillImage.Get()) {
        fill->setFillAmount(_fill);
    }
    // -1 records that this cell has no marker; a real place is kept within 0 to 1.
    _markerAt = marker ? Engine::Mathf::Clamp01(_fill) : -1.0F;
    if (Engine::RectTransform* holder = _myRankHolder.Get()) {
        holder->gameObject().SetActive(marker);
        if (marker) {
            // Equal minimum and maximum anchors pin the marker to one point of its parent instead
            // of stretching it.
            holder->setAnchorMin({_markerAt, 0.5F});
            holder->setAnchorMax({_markerAt, 0.5F});
        }
    }
    SetText(_myRankText, std::to_string(value));
}

void TrophyRoadItemView::SetPlaceBackground(std::int32_t id) {
    // Without an image or view resources the previous sprite stays.
    if (Engine::Image* image = _placeImage.Get(); image && _trophyRoadViewResources) {
        image->setSprite(_trophyRoadViewResources->GetPlaceById(id));
    }
}

// The arguments are fractions of the parent's width, so 0.5 to 1 covers its right half. All bar
// parts get the same span, which keeps the background and fill layers aligned.
void TrophyRoadItemView::SetBarAnchors(float from, float to) {
    for (const auto& part : _progressBarContent) {
        if (Engine::RectTransform* rect = part.Get()) {
            rect->setAnchorMin({from, 0.5F});
            rect->setAnchorMax({to, 0.5F});
        }
    }
}

// The bar ends at the middle of the last cell and begins at the middle of a tutorial cell; others
// span the full width so neighbours join up. An item that is both is treated as last.
void TrophyRoadItemView::SetProgressBarSize(bool, bool isLastItem, bool isTutorialItem) {
    if (isLastItem) {
        SetBarAnchors(0.0F, 0.5F);
    } else if (isTutorialItem) {
        SetBarAnchors(0.5F, 1.0F);
    } else {
        SetBarAnchors(0.0F, 1.0F);
    }
}

// Has to run after SetProgressBarSize, because it replaces the anchors set there. The first item
// gets a bar from its middle only if the tutorial item is full; otherwise the earlier anchors
// stay.
void TrophyRoadItemView::SetActiveFirstItemContent(bool isFirstItem, bool tutorialItemIsFull) {
    const bool shown = isFirstItem && tutorialItemIsFull;
    if (shown) {
        SetBarAnchors(0.5F, 1.0F);
    }
    for (const auto& object : _firstItemContent) {
        SetActive(object, shown);
    }
}

// Reads the reward stored by SetData, so it gives null until one is set or while there is no
// registry.
std::shared_ptr<Identified> RewardItemModel::GetIdentifiedData() {
    if (!_registryDataAdapter || !_rewardData) {
        return nullptr;
    }
    return _registryDataAdapter->GetDataById<Identified>(_rewardData->GetId());
}

std::shared_ptr<DataContainers::Customization::ISkinServerData> RewardItemModel::GetSkinServerData() {
    if (!_registryDataAdapter || !_rewardData) {
        return nullptr;
    }
    return _registryDataAdapter->GetSkinServerData(_rewardData->GetId());
}

// Each pattern must contain {0}, since SetAmountText replaces it without checking that it was
// found. A pattern lacking it would make std::string::replace throw std::out_of_range.
std::string RewardItemView::AmountFormat(TrophyRoadRewardType type) {
    switch (type) {
    case TrophyRoadRewardType::Gold:
        return "<sprite=1> {0}";
    case TrophyRoadRewardType::Gem:
        return "<sprite=0> {0}";
    case TrophyRoadRewardType::Card:
    case TrophyRoadRewardType::Tome:
    case TrophyRoadRewardType::Avatar:
        return "x{0}";
    default:
        return "{0}";
    }
}

void RewardItemView::SetItemData(const std::shared_ptr<Identified>& record, const ITrophyRoadRewardData&) {
    _shownRecord = record;
    if (auto* view = _itemDataView.Get()) {
        view->ItemData(record);
    }
}

void RewardItemView::SetActiveRewardsContent(TrophyRoadRewardType type) {
    const bool skin = type == TrophyRoadRewardType::Skin;
    // The item and skin holders are swapped by alpha, not by activity, so both objects stay active
    // while one is invisible.
    SetAlpha(_itemDataViewHolder, skin ? 0.0F : 1.0F);
    SetAlpha(_skinItemHolder, skin ? 1.0F : 0.0F);
    // All three contents go off first, so a cell that is given another reward type doesn't keep
    // the old one. Types without a case below, Skin among them, leave all three off.
    for (const auto* content : {&_defaultContent, &_cardContent, &_avatarContent}) {
        if (Engine::GameObject* live = content->Get(); live && live->activeSelf()) {
            live->SetActive(false);
        }
    }
    switch (type) {
    case TrophyRoadRewardType::Gold:
    case TrophyRoadRewardType::Gem:
    case TrophyRoadRewardType::Tome:
        SetActive(_defaultContent, true);
        break;
    case TrophyRoadRewardType::Card:
        SetActive(_cardContent, true);
        break;
    case TrophyRoadRewardType::Avatar:
        SetActive(_avatarContent, true);
        break;
    default:
        break;
    }
}

void RewardItemView::SetAmountText(TrophyRoadRewardType type, std::int32_t amount) {
    std::string text = AmountFormat(type);
    // An amount of 50 of type Gold turns "<sprite=1> {0}" into "<sprite=1> 50".
    text.replace(text.find("{0}"), 3, std::to_string(amount));
    SetText(_rewardAmountText, std::move(text));
}

void RewardItemView::SetRewardState(TrophyRoadRewardState state) {
    _state = state;
    // ReadyToAcquire raises both the unlocked and the ready content, as a claimable reward is
    // unlocked too. Acquired raises only its own, and Locked none.
    _activateUnlockedContent.Invoke(state == TrophyRoadRewardState::Unlocked ||
                                    state == TrophyRoadRewardState::ReadyToAcquire);
    _activateReadyToAcquireContent.Invoke(state == TrophyRoadRewardState::ReadyToAcquire);
    _activateAcquiredContent.Invoke(state == TrophyRoadRewardState::Acquired);
    Refresh();
}

// The block is stored apart from the state, so the two setters can be called in either order and
// the button still ends up right.
void RewardItemView::SetBlocked(bool blocked) {
    _blocked = blocked;
    Refresh();
}

void RewardItemView::Refresh() {
    // Usable only while the reward waits to be claimed and no claim of it runs.
    if (Engine::Button* button = _claimButton.Get()) {
        button->setInteractable(_state == TrophyRoadRewardState::ReadyToAcquire && !_blocked);
    }
}

void RewardItemPresenter::Construct(IRewardItemView& view, IRewardItemModel& model) {
    _view = &view;
    _model = &model;
}

void RewardItemPresenter::Start() {
    // The flag prevents a second subscription, which would handle one press twice, and tells
    // OnDestroy whether there is a handler to remove and a view to remove it from.
    if (_view && !_subscribed) {
        _view->OnClaimRewardPressedEvent() += {this, &RewardItemPresenter::OnClaimPressed};
        _subscribed = true;
    }
}

void RewardItemPresenter::OnDestroy() {
    if (_subscribed) {
        _view->OnClaimRewardPressedEvent() -= {this, &RewardItemPresenter::OnClaimPressed};
    }
}

void RewardItemPresenter::SetData(const std::shared_ptr<ITrophyRoadRewardData>& reward, TrophyRoadRewardState state) {
    if (!_model || !_view || !reward) {
        return;
    }
    // The model must take the reward first, because the skin and record lookups below use the id
    // stored in it.
    _model->SetData(reward, state);
    _view->SetActiveRewardsContent(reward->GetType());
    _view->SetAmountText(reward->GetType(), reward->GetAmount());
    _view->SetRewardState(state);
    // Skins have their own lookup and view call; the other types go through the general record.
    // Either lookup can return null, which is passed on to the view.
    if (reward->GetType() == TrophyRoadRewardType::Skin) {
        _view->SetSkinData(_model->GetSkinServerData());
    } else {
        _view->SetItemData(_model->GetIdentifiedData(), *reward);
    }
}

// Without a model the answer is a null reward with state Locked, so callers have to test the first
// value before using it.
std::pair<std::shared_ptr<ITrophyRoadRewardData>, TrophyRoadRewardState> RewardItemPresenter::GetData() {
    if (!_model) {
        return {nullptr, TrophyRoadRewardState::Locked};
    }
    return {_model->GetRewardData(), _model->GetRewardState()};
}

void RewardItemPresenter::SetBlocked(bool blocked) {
    if (_view) {
        _view->SetBlocked(blocked);
    }
}

void GameModeItemPresenter::SetData(const std::shared_ptr<DataContainers::IGameModeInfoData>& data) {
    // The data is kept even if there is no view to show it. The view is looked up on the same game
    // object, and null data leaves the texts and images as they were.
    _data = data;
    auto* view = GetComponent<GameModeItemView>();
    if (!view || !data) {
        return;
    }
    SetText(view->_nameText, Localization::GetText(data->GetNameId()));
    SetText(view->_descText, Localization::GetText(data->GetDescritionId()));
    if (Engine::Image* image = view->_backgroundImage.Get()) {
        image->setSprite(data->GetBackground());
    }
    if (Engine::Image* image = view->_iconImage.Get()) {
        image->setSprite(data->GetIcon());
    }
}

// Returns 0 if the road, the item or the league can't be found. The tutorial league is held apart
// from the others, so its GUID is compared before the general lookup.
std::int32_t LeagueItemModel::GetNumber() {
    auto road = _registryDataAdapter ? _registryDataAdapter->TrophyRoadServerData() : nullptr;
    if (!road || !_data) {
        return 0;
    }
    if (road->TutorialLeague && road->TutorialLeague->GUID == _data->GetLeagueGUID()) {
        return road->TutorialLeague->Number;
    }
    auto league = road->GetLeagueServerData(std::string_view(_data->GetLeagueGUID()));
    return league ? league->Number : 0;
}

bool LeagueItemModel::IsStandartLeague() {
    auto road = _registryDataAdapter ? _registryDataAdapter->TrophyRoadServerData() : nullptr;
    // Missing road data or a missing item counts as standard, since only a confirmed master league
    // gives false.
    return !(road && _data && road->IsMasterLeague(_data->GetLeagueGUID()));
}

std::vector<LeagueInfoSpellData> LeagueItemModel::GetUnlockedSpells() {
    std::vector<LeagueInfoSpellData> spells;
    if (!_registryDataAdapter || !_data) {
        return spells;
    }
    // A tutorial item lists the visible tutorial cards whatever league they belong to. Another
    // item lists visible non-tutorial cards of its own league: for number 3, those whose
    // UnlockedInLeague is 3.
    const bool tutorial = _data->GetIsTutorialItem();
    const std::int32_t number = GetNumber();
    for (const auto& card : _registryDataAdapter->GetDataList<DataContainers::CardServerData>()) {
        const bool shown = tutorial ? !card->Hide() && card->IsTutorialCard()
                                    : card->UnlockedInLeague() == number && !card->Hide() && !card->IsTutorialCard();
        if (shown) {
            auto meta = _registryDataAdapter->GetCardMetaDataById(card->Id);
            // A card without meta data is still listed, with a null sprite.
            spells.push_back({card->Id, card->Rarity(), meta ? meta->Sprite : nullptr});
        }
    }
    return spells;
}

// Both events fire on each call with opposite values, so switching league type also hides the
// content of the other type.
void LeagueItemView::SetActiveContent(bool isStandartLeague) {
    _standartLeagueContent.Invoke(isStandartLeague);
    _masterLeagueContent.Invoke(!isStandartLeague);
}

void LeagueItemView::SetData(const std::string& leagueGUID, std::int32_t leagueNumber, std::int32_t,
                             bool isTutorialLeague) {
    _leagueNumber = leagueNumber;
    SetActive(_tutorialLeagueIcon, isTutorialLeague);
    if (UILeagueIcon* icon = _leagueIcon.Get()) {
        // The tutorial league has its own icon, so the numbered one is hidden and not initialised
        // for it.
        icon->gameObject().SetActive(!isTutorialLeague);
        if (!isTutorialLeague) {
            icon->Init(leagueNumber, 0);
        }
    }
    auto registry = RegistryDataAdapter::Instance();
    auto meta = registry ? registry->GetLeagueMetaDataById(leagueGUID) : nullptr;
    // If no meta data is found for the GUID, the name text keeps its previous value.
    if (meta) {
        SetText(_leagueName, meta->GetLocalizedName());
    }
}

void LeagueItemPresenter::Construct(LeagueItemModel& model, LeagueItemView& view,
                                    IRewardItemPresenter& rewardItemPresenter,
                                    ILeagueInfoSpellsPresenter& spellsPresenter) {
    _spellsPresenter = &spellsPresenter;
    _model = &model;
    _view = &view;
    _rewardItemPresenter = &rewardItemPresenter;
}

void LeagueItemPresenter::Start() {
    // Listens to the reward presenter inside the league cell. The flag keeps the subscription
    // single and guards the removal in OnDestroy.
    if (_rewardItemPresenter && !_subscribed) {
        _rewardItemPresenter->OnClaimRewardPressedEvent() += {this, &LeagueItemPresenter::OnRewardClaim};
        _subscribed = true;
    }
}

void LeagueItemPresenter::OnDestroy() {
    if (_subscribed) {
        _rewardItemPresenter->OnClaimRewardPressedEvent() -= {this, &LeagueItemPresenter::OnRewardClaim};
    }
}

void LeagueItemPresenter::SetData(const TrophyItem& item) {
    if (!_model || !item) {
        return;
    }
    // Storing the item comes first, as the league type, the number and the spell list below are
    // all worked out from it.
    _model->SetData(item);
    const bool standard = _model->IsStandartLeague();
    _view->SetActiveContent(standard);
    _view->SetData(item->GetLeagueGUID(), _model->GetNumber(), 0, item->GetIsTutorialItem());
    // Only standard leagues get a list of unlocked spells; for a master league the spells
    // presenter isn't called.
    if (standard) {
        _spellsPresenter->SetClearOnDisable(false);
        _spellsPresenter->SetCardData(_model->GetUnlockedSpells());
    }
    // A standard league's reward is offered too, so a reward at its position can be claimed.
    if (item->GetIsLeagueItemWithReward() && item->GetRewardData()) {
        _rewardItemPresenter->SetData(item->GetRewardData(), item->GetRewardState());
    }
}

void LeagueItemPresenter::Click() {
    // Sends 0 if there is no model, the same number the model gives for a league it can't find.
    _onLeagueClicked.Invoke(_model ? _model->GetNumber() : 0);
}

void TrophyRoadItemPresenter::Construct(ITrophyRoadItemModel& model, ITrophyRoadItemView& view,
                                        IRewardItemPresenter& rewardItemPresenter,
                                        IGameModeItemPresenter& gameModeItemPresenter,
                                        ILeagueItemPresenter& leagueItemPresenter,
                                        ITrophyRoadItemFriendsPresenter& friendsPresenter) {
    _model = &model;
    _view = &view;
    _rewardItemPresenter = &rewardItemPresenter;
    _gameModeItemPresenter = &gameModeItemPresenter;
    _leagueItemPresenter = &leagueItemPresenter;
    _friendsPresenter = &friendsPresenter;
}

void TrophyRoadItemPresenter::SetData(const TrophyItem& item, std::int32_t spacing) {
    // The pointers are all set together in Construct, so testing _model is enough to know that the
    // view and the inner presenters are there.
    if (!item || !_model) {
        return;
    }
    _model->SetData(item);
    // The spacing is added to the cell's own width, so a spacing of 20 gives 20 + ITEM_SIZE.
    _view->SetItemSize(static_cast<float>(spacing) + ITEM_SIZE);
    _view->SetActiveContent(item->GetIsRewardItem(), item->GetIsGameModeItem(), item->GetIsLeagueItem(),
                            item->GetIsTutorialItem());
    _view->SetItemPosition(item->GetItemPosition());
    _view->SetPlaceBackground(item->GetIsBigPlace() ? 0 : 1);
    _view->SetProgressBarSize(item->GetIsFirstItem(), item->GetIsLastItem(), item->GetIsTutorialItem());
    // Must stay after SetProgressBarSize, whose full-width bar it narrows for a first item that
    // follows a full tutorial.
    _view->SetActiveFirstItemContent(item->GetIsFirstItem(), item->GetTutorialItemIsFull());
    // At most one inner presenter receives the item, with reward taking precedence over game mode
    // and game mode over league.
    if (item->GetIsRewardItem()) {
        _rewardItemPresenter->SetData(item->GetRewardData(), item->GetRewardState());
    } else if (item->GetIsGameModeItem()) {
        _gameModeItemPresenter->SetData(item->GetGameModeData());
    } else if (item->GetIsLeagueItem()) {
        _leagueItemPresenter->SetData(item);
    }
}

void TrophyRoadItemPresenter::SetCurrentRating(std::int32_t rating) {
    // The item comes from the model, so a rating sent before SetData has no effect and must be
    // sent again afterwards.
    const TrophyItem item = GetData();
    if (!item) {
        return;
    }
    // A tutorial item that is full shows a complete bar without comparing the rating with its
    // bounds.
    if (item->GetIsTutorialItem() && item->GetTutorialItemIsFull()) {
        _view->SetCurrentRating(rating);
        return;
    }
    _view->SetCurrentRating(rating, item->GetX1(), item->GetX2(), item->GetIsLastItem(), _holdsUpperBound);
}

void TrophyRoadItemPresenter::SetFriendsData(const OptionalFriends& friends) {
    const TrophyItem item = GetData();
    // Friends are placed between the item's X1 and X2, so without an item there is no range and
    // the presenter gets an empty list instead.
    if (friends && item) {
        _friendsPresenter->SetData(friends, item->GetX1(), item->GetX2());
    } else {
        _friendsPresenter->SetData(std::nullopt, 0, 0);
    }
}

void TrophyRoadItemPresenter::SetBlocked(bool blocked) {
    // Both presenters are told because a reward can sit in the cell directly or inside its league
    // part.
    _rewardItemPresenter->SetBlocked(blocked);
    _leagueItemPresenter->SetBlocked(blocked);
}

void TrophyRoadItemPresenter::Start() {
    _friendsPresenter->SetClearOnDisable(false);
    Subscribe(true);
}

void TrophyRoadItemPresenter::OnDestroy() {
    Subscribe(false);
}

void TrophyRoadItemPresenter::Subscribe(bool on) {
    // Repeated calls with the same value do nothing, so handlers are never doubled and OnDestroy
    // is harmless if Start hasn't run.
    if (!_model || on == _subscribed) {
        return;
    }
    _subscribed = on;
    if (on) {
        _friendsPresenter->OnFriendButtonClicked() += {this, &TrophyRoadItemPresenter::OnFriendClicked};
        _friendsPresenter->OnFriendInfoButtonClicked() += {this, &TrophyRoadItemPresenter::OnFriendInfoClicked};
        _rewardItemPresenter->OnClaimRewardPressedEvent() += {this, &TrophyRoadItemPresenter::OnClaimPressed};
        _leagueItemPresenter->OnClaimRewardPressedEvent() += {this, &TrophyRoadItemPresenter::OnClaimPressed};
        _leagueItemPresenter->OnLeagueClicked() += {this, &TrophyRoadItemPresenter::OnLeagueClicked};
    } else {
        // This list must mirror the one above. A handler left attached could be called after this
        // presenter is destroyed.
        _friendsPresenter->OnFriendButtonClicked() -= {this, &TrophyRoadItemPresenter::OnFriendClicked};
        _friendsPresenter->OnFriendInfoButtonClicked() -= {this, &TrophyRoadItemPresenter::OnFriendInfoClicked};
        _rewardItemPresenter->OnClaimRewardPressedEvent() -= {this, &TrophyRoadItemPresenter::OnClaimPressed};
        _leagueItemPresenter->OnClaimRewardPressedEvent() -= {this, &TrophyRoadItemPresenter::OnClaimPressed};
        _leagueItemPresenter->OnLeagueClicked() -= {this, &TrophyRoadItemPresenter::OnLeagueClicked};
    }
}

// Reached from the reward's claim event and the league's alike. The cell passes itself so that the
// receiver can tell which one was pressed.
void TrophyRoadItemPresenter::OnClaimPressed() {
    if (_onClaimRewardPressed) {
        _onClaimRewardPressed(*this);
    }
}

void TrophyRoadItemPresenter::OnFriendClicked(ITrophyRoadFriendPresenter& presenter) {
    // A friend entry without data has no user id to report, so its click is dropped, as it is when
    // no callback is set.
    if (_onFriendButtonPressed && presenter.Data()) {
        _onFriendButtonPressed(presenter.Data()->UserId);
    }
}

void TrophyRoadItemPresenter::OnFriendInfoClicked(ITrophyRoadFriendPresenter& presenter) {
    if (_onFriendInfoButtonPressed && presenter.Data()) {
        _onFriendInfoButtonPressed(presenter.Data()->UserId);
    }
}

void TrophyRoadItemPresenter::OnLeagueClicked(std::int32_t number) {
    const TrophyItem item = GetData();
    if (_onLeagueButtonPressed) {
        // The number comes from the league presenter and the tutorial flag from the stored item;
        // without an item the flag is false.
        _onLeagueButtonPressed(number, item && item->GetIsTutorialItem());
    }
}

} // namespace VT::MainMenu
