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
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CardModels.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace VT::MainMenu {

using DataContainers::CardStatData;
using DataContainers::CardStats;
using DataContainers::NullableList;
using DataContainers::PriceType;
using DataContainers::WeaponCardServerData;
using DataContainers::Customization::ISkinServerData;
using DataContainers::Customization::SlotType;

namespace {

using StatText = std::optional<std::string>;

template <class T> std::string Text(T value) {
    return ToDisplayText(value);
}

template <class T> T At(const std::vector<T>& list, std::int32_t level) {
    return ListExtensions::TryGetElementById(list, level);
}
template <class T> T At(const NullableList<T>& list, std::int32_t level) {
    return list ? At(*list, level) : T{};
}
// The entry at the level clamped to the list; none for an empty list.
template <class T> std::optional<T> Clamped(const std::vector<T>& list, std::int32_t level) {
    if (list.empty()) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(
        std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

const DataContainers::ModifierServerData* ModifierOf(const WeaponCardServerData& weapon) {
    const auto* module = weapon.GetDataModule<DataContainers::ModifierDataModule>();
    return module ? module->Modifier().get() : nullptr;
}

StatText ShieldPoints(const WeaponCardServerData& weapon, std::int32_t level) {
    if (const auto* shield = weapon.GetDataModule<DataContainers::ShieldDataModule>()) {
        return Text(At(shield->HealthAmountList(), level));
    }
    const DataContainers::ModifierServerData* modifier = ModifierOf(weapon);
    if (!weapon.GetDataModule<DataContainers::ModifierDataModule>() || !modifier || modifier->Buffs.empty() ||
        !modifier->Buffs.front()) {
        return std::nullopt;
    }
    const NullableList<std::int32_t>* data = modifier->Buffs.front()->GetData();
    if (!data || !*data) {
        return std::nullopt;
    }
    std::optional<std::int32_t> points = Clamped(**data, level);
    return points ? StatText(Text(*points)) : std::nullopt;
}

StatText Custom(const DataContainers::StatView* statView, std::int32_t level) {
    if (!statView) {
        return std::nullopt;
    }
    if (!statView->Upgrading) {
        return statView->CustomValue;
    }
    if (!statView->CustomList) {
        return std::nullopt;
    }
    return Clamped(*statView->CustomList, level);
}

std::optional<double> Number(const StatText& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text->data() + text->size();
    auto [last, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool HasCardStatText(CardStats stat) {
    const auto value = static_cast<std::int32_t>(stat);
    return value >= static_cast<std::int32_t>(CardStats::DamageAmount) &&
           value <= static_cast<std::int32_t>(CardStats::Custom);
}

StatText CardStatText(CardStats stat, std::int32_t level, const WeaponCardServerData& weapon,
                      const DataContainers::StatView* statView) {
    // Levels below the first read its entry.
    level = std::max(level, 0);
    const auto* damage = weapon.GetDataModule<DataContainers::DamageDataModule>();
    const auto* projectile = weapon.GetDataModule<DataContainers::ProjectileDataModule>();
    const auto* physics = weapon.GetDataModule<DataContainers::PhysicsDataModule>();
    const auto* moveSpeed = weapon.GetDataModule<DataContainers::MoveSpeedDataModule>();
    const auto* healing = weapon.GetDataModule<DataContainers::HealingDataModule>();
    const DataContainers::ModifierServerData* modifier = ModifierOf(weapon);
    const std::string empty;
    switch (stat) {
    case CardStats::DamageAmount:
        return damage ? StatText(Text(At(damage->DamageAmountList(), level))) : std::nullopt;
    case CardStats::Range:
        return Text(At(weapon.RangeList(), level));
    case CardStats::Radius:
        return Text(weapon.Radius());
    case CardStats::MoveSpeed:
        return moveSpeed ? Text(moveSpeed->MoveSpeed()) : empty;
    case CardStats::PreparationDuration:
        return Text(weapon.PreparationDuration());
    case CardStats::ProjectileMaxDistance:
        return Text(weapon.MaxDistance());
    case CardStats::ProjectileLifetime:
    case CardStats::CastedObjectDuration:
        return projectile ? StatText(Text(At(projectile->ProjectileLifeTimeList(), level))) : std::nullopt;
    case CardStats::ProjectileAcceleration:
        return physics ? StatText(Text(physics->Acceleration())) : std::nullopt;
    case CardStats::ProjectileExplosionForce:
        return physics ? StatText(Text(physics->ExplosionForce())) : std::nullopt;
    case CardStats::ModifierDuration:
        return Text(At(modifier ? modifier->DurationList : weapon.DurationList(), level));
    case CardStats::ModifierAcceleration:
        return modifier ? StatText(Text(At(modifier->MoveSpeedList, level))) : std::nullopt;
    case CardStats::ModifierSlowing:
        return modifier ? Text(-At(modifier->MoveSpeedList, level)) : empty;
    case CardStats::Healing:
        return healing ? StatText(Text(At(healing->HealingAmountList(), level))) : std::nullopt;
    case CardStats::ShieldPoints:
        return ShieldPoints(weapon, level);
    case CardStats::Custom:
        return Custom(statView, level);
    case CardStats::AttackSpeed:
    case CardStats::Duration:
    case CardStats::ProjectileCastDistance:
    case CardStats::ProjectileCastHeight:
    case CardStats::ProjectileMass:
    case CardStats::Silence:
    case CardStats::BlockMoving:
    case CardStats::ForcedMoving:
        return empty;
    }
    return std::nullopt;
}

std::vector<CardStatData> CardStatRows(const DataContainers::CardMetaData& meta, const WeaponCardServerData& weapon,
                                       std::int32_t level, bool canUpgrade) {
    std::vector<CardStatData> rows;
    for (const DataContainers::StatView& view : meta.ShowStats) {
        if (!HasCardStatText(view.Stat)) {
            continue;
        }
        CardStatData row;
        row.Stat = view.Stat;
        row.Name = view.NameId;
        StatText value = CardStatText(view.Stat, level, weapon, &view);
        row.Value = value.value_or(std::string());
        row.CustomSprite = view.CustomSprite;
        row.CanUpgrade = view.Upgrading;
        if (canUpgrade && view.Upgrading) {
            std::optional<double> current = Number(value);
            std::optional<double> next = Number(CardStatText(view.Stat, level + 1, weapon, &view));
            if (current && next) {
                row.AddedValue = static_cast<float>(*next - *current);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void CardTrophyClaimWindowModel::SetData(const std::string& cardId) {
    _cardId = cardId;
    _statsData = _dataAdapter.GetDataById<WeaponCardServerData>(cardId);
    _cardData = _dataAdapter.GetDataById<DataContainers::CardServerData>(cardId);
}

std::vector<CardStatData> CardTrophyClaimWindowModel::GetStats() {
    std::shared_ptr<DataContainers::CardMetaData> meta =
        _cardId.empty() ? nullptr : _dataAdapter.GetCardMetaDataById(_cardId);
    if (!meta || !_statsData) {
        return {};
    }
    const std::int32_t level = _playerClientDataAdapter.GetCardLevel(_cardId);
    std::shared_ptr<Models::CardModel> card = _playerClientDataAdapter.GetCard(_cardId);
    return CardStatRows(*meta, *_statsData, level, card && card->CanUpgrade());
}

void CardTrophyClaimWindowView::SetCardData(std::vector<CardStatData> stats, bool legendary) {
    _stats = std::move(stats);
    _legendary = legendary;
}

void CardTrophyClaimWindowView::HideWindow() {
    _stats.clear();
    TrophyClaimWindowView::HideWindow();
}

void TrophyClaimView::ClaimEffect() {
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
        if (FakeGemsPanelView* counter = FakeGemsPanelView::Instance()) {
            counter->Show(start);
        }
    } else if (reward.GetType() == TrophyRoadRewardType::Gold) {
        currency = PriceType::Gold;
        start = _playerClientDataAdapter->Gold().Value();
        if (FakeCoinsPanelView* counter = FakeCoinsPanelView::Instance()) {
            counter->Show(start);
        }
    }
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
    auto landed = std::make_shared<std::int32_t>(0);
    Engine::Ref<TrophyClaimView> self = this;
    animation->AnimateCurrencyBuying(
        {from.x, from.y}, currency, FlyingElements, nullptr,
        [self, landed, currency, start, amount] {
            const std::int32_t k = ++*landed;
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
        view->ClaimEffect();
        view->PlayCurrency(*item);
        _service->AcquireTrophy(data, [view, item](bool) { view->UnlockButton(*item); });
        return;
    case TrophyRoadRewardType::Tome:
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
    dialog->OnClosed() += [view, item, accepted] {
        if (!*accepted) {
            view->UnlockButton(*item);
        }
    };
    dialog->Show();
}

void TrophyClaimWindowView::ShowWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
}

void TrophyClaimWindowView::HideWindow() {
    Engine::GameObject* window = _window.Get();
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

void TrophyClaimWindowView::SetViewClaimed(bool claimed) {
    if (Engine::GameObject* okay = _okayButton.Get()) {
        okay->SetActive(claimed);
    }
    if (Engine::GameObject* claim = _claimButton.Get()) {
        claim->SetActive(!claimed);
    }
}

void TrophyClaimWindowBase::Bind(TrophyClaimWindowView& view) {
    _view = &view;
    view.OnAccepted += {this, &TrophyClaimWindowBase::OnViewAccepted};
    view.OnClosed += {this, &TrophyClaimWindowBase::OnViewClosed};
}

void TrophyClaimWindowBase::Unbind() {
    if (_view) {
        _view->OnAccepted -= {this, &TrophyClaimWindowBase::OnViewAccepted};
        _view->OnClosed -= {this, &TrophyClaimWindowBase::OnViewClosed};
        _view = nullptr;
    }
}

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
    _model->SetData(_cardId);
    if (_cardView) {
        std::shared_ptr<DataContainers::CardServerData> card = _model->GetMetaData();
        _cardView->SetCardData(_model->GetStats(), card && card->Rarity() == DataContainers::CardRarity::Legendary);
    }
}

void CardTrophyClaimWindowPresenter::ClearEvents() {
    _onAnswered.Clear();
    _onClosed.Clear();
}

void CardTrophyClaimWindowPresenter::Show() {
    _accepted = false;
    if (_view) {
        _view->ShowWindow();
    }
}

void CardTrophyClaimWindowPresenter::Accepted() {
    // Answered before the window closes, so its closing finds the claim accepted.
    _accepted = true;
    _onAnswered.Invoke(true);
    if (_view) {
        _view->HideWindow();
    }
}

ClaimSkinCell* CellInfoFactoryContainer::Create(const std::shared_ptr<ISkinServerData>& skin) {
    const char* name = nullptr;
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
    DestroyCell();
}

void AvatarTrophyClaimWindowPresenter::SetTrophyData(const std::shared_ptr<ITrophyRoadRewardData>& reward) {
    _highlightAvatar = reward ? reward->GetId() : std::string();
}

void AvatarTrophyClaimWindowPresenter::ClearEvents() {
    _onAnswered.Clear();
    _onClosed.Clear();
}

void AvatarTrophyClaimWindowPresenter::Show() {
    if (_openChangeAvatarWindow) {
        _openChangeAvatarWindow(_highlightAvatar);
    }
    _onAnswered.Invoke(true);
}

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
    window->ClearEvents();
    return window;
}

} // namespace VT::MainMenu
