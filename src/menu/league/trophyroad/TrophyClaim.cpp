/*
 * Carries a trophy-road reward from the press of its button to the acquisition by
 * ITrophyRoadHelper. TrophyClaimPresenter picks the route by reward type: gold, gems and tomes are
 * acquired at once, while cards, skins and avatars first go through a dialog from
 * TrophyClaimRewardDialog. A dialog reports through two events, answered and closed, and the
 * presenter subscribes to both before showing it. The windows are reused between claims, so their
 * data is replaced and their handlers are cleared each time one is handed out.
 */
#include "menu/league/trophyroad/TrophyClaim.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/SkinServerData.h"
#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/info/CardBuffs.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/info/CardStats.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"

#include <algorithm>

namespace VT::MainMenu {

using DataContainers::CardStatData;
using DataContainers::PriceType;
using DataContainers::WeaponCardServerData;
using DataContainers::Customization::ISkinServerData;
using DataContainers::Customization::SlotType;

// Both records are looked up under the same id and kept, so the getters describe one card. Call
// this before GetStats, which reads the stored id and weapon record.
void CardTrophyClaimWindowModel::SetData(const std::string& cardId) {
    _cardId = cardId;
    _statsData = _dataAdapter.GetDataById<WeaponCardServerData>(cardId);
    _cardData = _dataAdapter.GetDataById<DataContainers::CardServerData>(cardId);
}

std::shared_ptr<ProfileModel> CardTrophyClaimWindowModel::GetProfile() {
    return Profile::Current();
}

std::vector<CardStatData> CardTrophyClaimWindowModel::GetStats() {
    // An empty id, as left by a missing reward, skips the lookup and ends in the empty result
    // below.
    std::shared_ptr<DataContainers::CardMetaData> meta =
        _cardId.empty() ? nullptr : _dataAdapter.GetCardMetaDataById(_cardId);
    if (!meta || !_statsData) {
        return {};
    }
    const std::int32_t level = _playerClientDataAdapter.GetCardLevel(_cardId);
    std::shared_ptr<Models::CardModel> card = _playerClientDataAdapter.GetCard(_cardId);
    // Ownership is told by whether the player has a card model. The check before CanUpgrade keeps
    // an unowned card from being dereferenced; it simply counts as not upgradable.
    return GetStatsData(*meta, *_statsData, level, card != nullptr, card && card->CanUpgrade(), false);
}

void CardTrophyClaimWindowView::SetCardData(std::vector<CardStatData> stats,
                                            const std::shared_ptr<WeaponCardServerData>& weapon,
                                            const std::shared_ptr<DataContainers::CardServerData>& card,
                                            const std::shared_ptr<ProfileModel>& profile) {
    // The rows below are built from the member, so the stats are moved in first. A null card gives
    // a non-legendary look.
    _stats = std::move(stats);
    _legendary = card && card->Rarity() == DataContainers::CardRarity::Legendary;
    if (MainMenuClasses::View::BaseItemClasses::ItemDataView* face = _cardView.Get()) {
        face->SetData(card, profile);
    }
    if (CardStatViewController* rows = _statsView.Get()) {
        // The window is reused, so old rows go before new ones are built; otherwise a second card
        // would be listed beneath the first. The buffs follow the same pattern.
        rows->Clear();
        rows->Init(_stats, _legendary);
    }
    if (CardBuffsViewController* buffs = _buffsViewController.Get()) {
        buffs->Clear();
        buffs->Init(weapon);
    }
    if (CardInfoSkinView* skin = _backgroundView.Get()) {
        skin->SetData(card);
    }
    if (CardInfoWindowClasses::CardLevelView* level = _levelView.Get()) {
        level->Init(card, profile.get());
    }
}

// Runs both when the window hides and from OnDisable, so it can run twice for one closing; it
// therefore has to tolerate lists that are already empty.
void CardTrophyClaimWindowView::ClearRows() {
    _stats.clear();
    if (CardStatViewController* rows = _statsView.Get()) {
        rows->Clear();
    }
    if (CardBuffsViewController* buffs = _buffsViewController.Get()) {
        buffs->Clear();
    }
}

void CardTrophyClaimWindowView::HideWindow() {
    // Rows go first because the base HideWindow raises OnClosed before it returns, so the close
    // handlers already find the stats empty.
    ClearRows();
    TrophyClaimWindowView::HideWindow();
}

void TrophyClaimView::ClaimEffect() {
    // Counted even when no fireworks are set, so Effects() tells how many claims asked for the
    // effect, not how many were drawn.
    ++_effects;
    if (_fireworks) {
        _fireworks();
    }
}

void TrophyClaimView::PlayTomeHarvest() {
    if (_tomeHarvest) {
        _tomeHarvest();
    }
}

// Reads the balance as the start of the count, so it must run before the reward is credited;
// ClaimReward calls it ahead of AcquireTrophy for that reason. With the balance already raised,
// the counter would begin too high and add the amount a second time.
void TrophyClaimView::PlayCurrency(ITrophyRoadItemPresenter& item) {
    TrophyItem data = item.GetData();
    if (!data || !data->GetRewardData() || !_playerClientDataAdapter) {
        return;
    }
    const ITrophyRoadRewardData& reward = *data->GetRewardData();
    PriceType currency = PriceType::FREE;
    std::int32_t start = 0;
    if (reward.GetType() == TrophyRoadRewardType::Gem) {
        currency = PriceType::Gem;
        start = _playerClientDataAdapter->Gems().Value();
    } else if (reward.GetType() == TrophyRoadRewardType::Gold) {
        currency = PriceType::Gold;
        start = _playerClientDataAdapter->Gold().Value();
    }
    if (FakeCurrencyPanelView* counter = FakeCurrencyPanelView::For(currency)) {
        counter->ShowFrom(start);
    }
    // Assigning a fresh list drops the counts of the previous claim; each landing in Fly then
    // appends one.
    _shownCounts = {start};
    Fly(item, currency, start, reward.GetAmount());
}

void TrophyClaimView::Fly(ITrophyRoadItemPresenter& item, PriceType currency, std::int32_t start, std::int32_t amount) {
    BuyCurrencyAnimation* animation = BuyCurrencyAnimation::Instance();
    if (!animation) {
        return;
    }
    ITrophyRoadItemView* view = item.View();
    const Engine::Vector3 from = view ? view->Position() : transform().position();
    // The landing callback runs once per element and needs a count that lasts between calls.
    // Sharing it keeps one count even if the callback is copied.
    auto landed = std::make_shared<std::int32_t>(0);
    // The flight can outlast this view, so the callback holds a Ref and asks it again at each
    // landing instead of capturing this.
    Engine::Ref<TrophyClaimView> self = this;
    animation->AnimateCurrencyBuying(
        {from.x, from.y}, currency, FlyingElements, nullptr,
        [self, landed, currency, start, amount] {
            const std::int32_t k = ++*landed;
            // Multiplying before dividing keeps the rounding from piling up, and the last landing
            // hits the exact total. From 100 with an amount of 12 over 5 elements the counts are
            // 102, 104, 107, 109 and 112; dividing first would add 2 each time and stop at 110.
            const std::int32_t count = start + amount * k / FlyingElements;
            if (TrophyClaimView* claim = self.Get()) {
                claim->_shownCounts.push_back(count);
            }
            if (BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance()) {
                if (currency == PriceType::Gold) {
                    flight->OnCoinFlyEnded(count, k);
                } else {
                    flight->OnGemFlyEnded(count, k);
                }
            }
        },
        nullptr);
}

void TrophyClaimPresenter::Construct(ITrophyClaimView& view, ITrophyClaimRewardDialog& trophyDialog,
                                     ITrophyRoadHelper& service) {
    _view = &view;
    _trophyDialog = &trophyDialog;
    _service = &service;
}

// Takes the item as a shared_ptr because the answer and the acquisition can come after this call
// returns; the handlers keep their own copies so the item is still there to unblock. The view and
// the service are captured as raw pointers and must outlive those callbacks.
void TrophyClaimPresenter::ClaimReward(std::shared_ptr<ITrophyRoadItemPresenter> item) {
    if (!item || !_service) {
        return;
    }
    TrophyItem data = item->GetData();
    if (!data || !data->GetRewardData()) {
        _view->UnlockButton(*item);
        return;
    }
    ITrophyClaimView* view = _view;
    switch (data->GetRewardData()->GetType()) {
    case TrophyRoadRewardType::Gold:
    case TrophyRoadRewardType::Gem:
        // The effect and the flight start before the service replies. The item is unblocked on the
        // reply, whether it reports success or failure.
        view->ClaimEffect();
        view->PlayCurrency(*item);
        _service->AcquireTrophy(data, [view, item](bool) { view->UnlockButton(*item); });
        return;
    case TrophyRoadRewardType::Tome:
        // A tome's item is unblocked straight away, without waiting for the service; the harvest
        // effect waits for the reply.
        view->UnlockButton(*item);
        _service->AcquireTrophy(data, [view](bool) { view->PlayTomeHarvest(); });
        return;
    case TrophyRoadRewardType::Card:
    case TrophyRoadRewardType::Skin:
    case TrophyRoadRewardType::Avatar:
        break;
    default:
        view->ClaimEffect();
        view->UnlockButton(*item);
        _service->AcquireTrophy(data, nullptr);
        return;
    }
    IDialogPresenter* dialog = _trophyDialog->CreateDialogFor(data);
    if (!dialog) {
        view->UnlockButton(*item);
        return;
    }
    // One flag per claim, shared by its two handlers.
    auto accepted = std::make_shared<bool>(false);
    ITrophyRoadHelper* service = _service;
    // The flag first holds the player's answer and later the service's result. On acceptance it is
    // true while the acquisition is pending, so closing the window meanwhile leaves the item
    // blocked. A failure then sets it to false and unblocks the item here, while a success leaves
    // it blocked.
    dialog->OnAnswered() += [view, service, item, data, accepted](bool answer) {
        *accepted = answer;
        if (!answer) {
            return;
        }
        view->ClaimEffect();
        service->AcquireTrophy(data, [view, item, accepted](bool success) {
            *accepted = success;
            if (!success) {
                view->UnlockButton(*item);
            }
        });
    };
    // Covers a window closed without acceptance: the flag is still false, so the item can be
    // claimed again. If a failed acquisition came back before the closing, the item is unblocked a
    // second time, which changes nothing.
    dialog->OnClosed() += [view, item, accepted] {
        if (!*accepted) {
            view->UnlockButton(*item);
        }
    };
    // Comes last because a dialog may answer inside Show, as the avatar window does; a handler
    // added afterwards would miss that answer and nothing would be acquired.
    dialog->Show();
}

void TrophyClaimWindowView::ShowWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
}

void TrophyClaimWindowView::HideWindow() {
    Engine::GameObject* window = _window.Get();
    // Read before the window is switched off, so OnClosed is raised on the change from shown to
    // hidden. Hiding an already hidden window raises nothing, which keeps one showing from being
    // reported closed twice.
    const bool wasShown = window && window->activeSelf();
    if (window) {
        window->SetActive(false);
    }
    if (wasShown) {
        OnClosed.Invoke();
    }
}

bool TrophyClaimWindowView::IsShown() const {
    Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

// The two buttons are kept opposite: claim before acceptance, okay after it. Hiding the claim
// button also stops a second acceptance from the same showing.
void TrophyClaimWindowView::SetViewClaimed(bool claimed) {
    if (Engine::GameObject* okay = _okayButton.Get()) {
        okay->SetActive(claimed);
    }
    if (Engine::GameObject* claim = _claimButton.Get()) {
        claim->SetActive(!claimed);
    }
}

// Subscribes to the view's events through private forwarders, which call the virtual Accepted and
// ViewClosed, so each window supplies its own reaction. Every Bind needs an Unbind before this
// object goes, or the view would call into a destroyed presenter.
void TrophyClaimWindowBase::Bind(TrophyClaimWindowView& view) {
    _view = &view;
    view.OnAccepted += {this, &TrophyClaimWindowBase::OnViewAccepted};
    view.OnClosed += {this, &TrophyClaimWindowBase::OnViewClosed};
}

void TrophyClaimWindowBase::Unbind() {
    if (_view) {
        _view->OnAccepted -= {this, &TrophyClaimWindowBase::OnViewAccepted};
        _view->OnClosed -= {this, &TrophyClaimWindowBase::OnViewClosed};
        // Clearing the pointer makes a repeated Unbind do nothing, and a presenter that was never
        // bound passes through as well.
        _view = nullptr;
    }
}

// A closing without acceptance counts as a refusal. The answer goes out before the closed event,
// so listeners know the outcome by the time they hear of the closing.
void TrophyClaimWindowBase::ViewClosed() {
    if (!_accepted) {
        _onAnswered.Invoke(false);
    }
    _onClosed.Invoke();
}

void CardTrophyClaimWindowPresenter::Awake() {
    if (_cardView) {
        Bind(*_cardView);
    }
}

void CardTrophyClaimWindowPresenter::SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) {
    _cardId = reward ? reward->GetId() : std::string();
    if (!_model) {
        return;
    }
    // The model must have the new id before the getters below are called, or the view would be
    // filled with the previous card.
    _model->SetData(_cardId);
    if (_cardView) {
        _cardView->SetCardData(_model->GetStats(), _model->GetWeaponData(), _model->GetMetaData(),
                               _model->GetProfile());
    }
}

void CardTrophyClaimWindowPresenter::ClearEvents() {
    _onAnswered.Clear();
    _onClosed.Clear();
}

void CardTrophyClaimWindowPresenter::Show() {
    // The same presenter serves later claims, so the last acceptance is reset; left true, it would
    // make a dismissed window skip its refusal.
    _accepted = false;
    if (_view) {
        _view->ShowWindow();
    }
}

void CardTrophyClaimWindowPresenter::Accepted() {
    // Answered before the window closes, so its closing finds the claim accepted.
    _accepted = true;
    _onAnswered.Invoke(true);
    // Hiding runs ViewClosed before it returns. With _accepted already true, listeners get the
    // closed event but no second answer of false.
    if (_view) {
        _view->HideWindow();
    }
}

ClaimSkinCell* CellInfoFactoryContainer::Create(const std::shared_ptr<ISkinServerData>& skin) {
    const char* name = nullptr;
    // A null skin is turned into a value outside the named slots, so it takes the same logged
    // default branch as an unknown slot.
    switch (skin ? skin->GetSlot() : static_cast<SlotType>(-1)) {
    case SlotType::Body:
        name = "BodyCell";
        break;
    case SlotType::Weapon:
        name = "WeaponCell";
        break;
    case SlotType::Emote:
        name = "EmoteCell";
        break;
    default:
        KLogger::LogError(Error);
        return nullptr;
    }
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.AddComponent<Engine::RectTransform>();
    auto* cell = object.AddComponent<ClaimSkinCell>();
    cell->_skin = skin;
    return cell;
}

void SkinTrophyClaimWindowPresenter::Construct(IRegistryDataAdapter& registryData,
                                               ICellInfoFactoryContainer& cellFactoryContainer) {
    _registryData = &registryData;
    _cellFactoryContainer = &cellFactoryContainer;
}

void SkinTrophyClaimWindowPresenter::Awake() {
    if (_skinView) {
        Bind(*_skinView);
    }
}

void SkinTrophyClaimWindowPresenter::SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) {
    // A missing reward or registry leaves null here, which surfaces in Show: the factory returns
    // no cell and the window is not opened.
    _data = reward && _registryData ? _registryData->GetSkinServerData(reward->GetId()) : nullptr;
}

void SkinTrophyClaimWindowPresenter::ClearEvents() {
    _onAnswered.Clear();
    _onClosed.Clear();
}

void SkinTrophyClaimWindowPresenter::DestroyCell() {
    if (ClaimSkinCell* cell = _infoCellPresenter.Get()) {
        Engine::Object::Destroy(&cell->gameObject());
    }
    _infoCellPresenter = nullptr;
}

void SkinTrophyClaimWindowPresenter::Show() {
    // Removes the cell of an earlier showing, so two skins never share the content object. The
    // claimed state is reset along with it, and the claim button is offered again.
    DestroyCell();
    _accepted = false;
    if (!_view || !_cellFactoryContainer) {
        return;
    }
    _view->SetViewClaimed(false);
    ClaimSkinCell* cell = _cellFactoryContainer->Create(_data);
    if (!cell) {
        // The claim stops here; its cell stays blocked.
        return;
    }
    _infoCellPresenter = cell;
    if (Engine::GameObject* content = _content.Get()) {
        cell->transform().SetParent(&content->transform(), false);
    }
    _view->ShowWindow();
}

// Unlike the card window, this one stays open after acceptance and switches to its okay button.
// The closing comes later as a separate step, when ViewClosed finds _accepted true and sends no
// refusal.
void SkinTrophyClaimWindowPresenter::Accepted() {
    _onAnswered.Invoke(true);
    if (ClaimSkinCell* cell = _infoCellPresenter.Get()) {
        cell->_claimed = true;
    }
    if (_view) {
        _view->SetViewClaimed(true);
    }
    _accepted = true;
}

void SkinTrophyClaimWindowPresenter::ViewClosed() {
    if (!_accepted) {
        _onAnswered.Invoke(false);
    }
    _onClosed.Invoke();
    // The cell goes after the closed event, so listeners can still reach it through Cell() while
    // they run.
    DestroyCell();
}

void AvatarTrophyClaimWindowPresenter::SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) {
    _highlightAvatar = reward ? reward->GetId() : std::string();
}

void AvatarTrophyClaimWindowPresenter::ClearEvents() {
    _onAnswered.Clear();
    _onClosed.Clear();
}

// Opening the avatar window counts as acceptance, so true is sent on every call, even when no
// window function is set. The closed event comes separately, through CloseHandler.
void AvatarTrophyClaimWindowPresenter::Show() {
    if (_openChangeAvatarWindow) {
        _openChangeAvatarWindow(_highlightAvatar);
    }
    _onAnswered.Invoke(true);
}

// Returns a window this object refers to but does not own, so the caller must not delete it. Null
// means the reward has no data or its type has no window, and ClaimReward then unblocks the item.
IDialogPresenter* TrophyClaimRewardDialog::CreateDialogFor(const TrophyItem& reward) {
    if (!reward || !reward->GetRewardData()) {
        return nullptr;
    }
    ITrophyClaimWindowPresenter* window = nullptr;
    switch (reward->GetRewardData()->GetType()) {
    case TrophyRoadRewardType::Card:
        window = &_claimWindow;
        break;
    case TrophyRoadRewardType::Skin:
        window = &_skinWindow;
        break;
    case TrophyRoadRewardType::Avatar:
        window = &_avatarWindow;
        break;
    default:
        return nullptr;
    }
    window->SetTrophyData(reward->GetRewardData());
    // The same window serves each claim of its type. Without this, handlers of an earlier claim
    // would still be attached, and one acceptance would acquire the earlier reward again along
    // with the new one.
    window->ClearEvents();
    return window;
}

} // namespace VT::MainMenu
