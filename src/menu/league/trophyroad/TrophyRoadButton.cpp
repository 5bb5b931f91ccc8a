/*
 * Chooses the next trophy road reward and shows it on the menu button. Start looks for an item
 * that is ready to claim, then for the first locked one, and sends the result through the same
 * handler that serves the helper's reward change event. The handler combines a sprite from the
 * icon manager with a fraction of the player's rating and hands both to the view, which switches
 * between claimable, in-progress and empty looks. Construct has to run first, because it supplies
 * the pointers and makes the subscriptions.
 */
#include "menu/league/trophyroad/TrophyRoadButton.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "profile/facade/PlayerClientDataAdapter.h"

namespace VT::MainMenu {

// The stub answers for a missing trophy or reward, and in the default case for a missing reward
// icon. The types with their own case return null when their lookup fails, so callers must accept
// a null sprite; the stub itself is null without view resources.
std::shared_ptr<Engine::Sprite> TrophyRoadIconManager::Get(const TrophyItem& trophy) {
    std::shared_ptr<Engine::Sprite> stub = _viewResources ? _viewResources->StubIcon : nullptr;
    if (!trophy || !trophy->GetRewardData()) {
        return stub;
    }
    const ITrophyRoadRewardData& reward = *trophy->GetRewardData();
    switch (reward.GetType()) {
    case TrophyRoadRewardType::Gold:
        return _viewResources ? _viewResources->GoldIcon : nullptr;
    case TrophyRoadRewardType::Gem:
        return _viewResources ? _viewResources->GemIcon : nullptr;
    case TrophyRoadRewardType::Card:
        if (auto meta = _adapter ? _adapter->GetCardMetaDataById(reward.GetId()) : nullptr) {
            return meta->Sprite;
        }
        return nullptr;
    case TrophyRoadRewardType::Tome:
        if (auto chest = _adapter ? _adapter->GetDataById<DataContainers::ChestServerData>(reward.GetId()) : nullptr) {
            return chest->Sprite;
        }
        return nullptr;
    case TrophyRoadRewardType::Avatar:
        if (auto avatar =
                _adapter ? _adapter->GetDataById<DataContainers::AvatarServerData>(reward.GetId()) : nullptr) {
            return avatar->Meta.Icon;
        }
        return nullptr;
    default:
        return trophy->GetRewardIcon() ? trophy->GetRewardIcon() : stub;
    }
}

// The default container stays on so the button keeps its normal body, while the icon container
// goes off until the next SetTrophy turns it on again.
void TrophyRoadButtonView::SetNoTrophy() {
    if (Engine::GameObject* content = _defaultContainer.Get()) {
        content->SetActive(true);
    }
    if (Engine::GameObject* content = _claimContainer.Get()) {
        content->SetActive(false);
    }
    if (Engine::GameObject* icon = _iconContainer.Get()) {
        icon->SetActive(false);
    }
}

void TrophyRoadButtonView::SetTrophy(const std::shared_ptr<Engine::Sprite>& icon, bool claimable, float progress) {
    if (Engine::GameObject* container = _iconContainer.Get()) {
        container->SetActive(true);
    }
    if (Engine::Image* image = _icon.Get()) {
        image->setSprite(icon);
    }
    if (Engine::Image* background = _iconBg.Get()) {
        background->setColor(claimable ? _bgColorClaimable : _bgColorDefault);
    }
    // The claim and default containers take opposite values of one flag, so exactly one of them is
    // meant to be visible.
    if (Engine::GameObject* content = _claimContainer.Get()) {
        content->SetActive(claimable);
    }
    if (Engine::GameObject* content = _defaultContainer.Get()) {
        content->SetActive(!claimable);
    }
    if (Engine::Image* bar = _progressBar.Get()) {
        bar->setEnabled(!claimable);
        bar->setFillAmount(progress);
    }
    _onClaimableChanged.Invoke(claimable);
}

void TrophyRoadButtonPresenter::Construct(ITrophyRoadButtonView& view, ITrophyRoadHelper& trophyRoadHelper,
                                          ITrophyRoadWindowPresenter& trophyRoadWindow,
                                          ITrophyRoadIconManager& iconManager, IPlayerClientDataAdapter& profileData) {
    _view = &view;
    _trophyRoadHelper = &trophyRoadHelper;
    _trophyRoadWindow = &trophyRoadWindow;
    _iconManager = &iconManager;
    _profileData = &profileData;
    // Subscribing comes last, once all five pointers are set, because both handlers use them
    // without a null check.
    _trophyRoadHelper->OnCurrentRewardChange() += {this, &TrophyRoadButtonPresenter::RewardChangeHandler};
    _view->OnClick() += {this, &TrophyRoadButtonPresenter::OnClick};
}

void TrophyRoadButtonPresenter::OnDestroy() {
    // A non-null helper means Construct ran, so _view is set as well and both handlers were
    // attached.
    if (_trophyRoadHelper) {
        _trophyRoadHelper->OnCurrentRewardChange() -= {this, &TrophyRoadButtonPresenter::RewardChangeHandler};
        _view->OnClick() -= {this, &TrophyRoadButtonPresenter::OnClick};
    }
}

void TrophyRoadButtonPresenter::Start() {
    if (!_trophyRoadHelper) {
        return;
    }
    TrophyItem next = _trophyRoadHelper->GetReadyToAcquireItemData();
    if (!next) {
        next = _trophyRoadHelper->GetFirstLockedItemData();
    }
    if (next) {
        // The item before the next reward marks the start of the bar. If the helper has none at
        // that index, the handler falls back to the empty look.
        RewardChangeHandler(_trophyRoadHelper->GetItemDataByIndex(next->GetIndex() - 1), next);
    } else {
        RewardChangeHandler(nullptr, nullptr);
    }
}

float TrophyRoadButtonPresenter::Progress(std::int64_t rating, std::int32_t from, std::int32_t to) {
    // Equal bounds would divide by zero, so the result is then 1 or 0. Otherwise 150 between 100
    // and 200 gives 50/100 = 0.5, and a rating outside the span gives a value below 0 or above 1.
    if (from == to) {
        return rating >= to ? 1.0F : 0.0F;
    }
    return static_cast<float>(rating - from) / static_cast<float>(to - from);
}

void TrophyRoadButtonPresenter::RewardChangeHandler(TrophyItem oldTrophy, TrophyItem newReward) {
    if (!oldTrophy || !newReward) {
        _view->SetNoTrophy();
        return;
    }
    // Any state but Locked counts as claimable here.
    _view->SetTrophy(
        _iconManager->Get(newReward), newReward->GetRewardState() != TrophyRoadRewardState::Locked,
        Progress(_profileData->RealRating().Value(), oldTrophy->GetItemPosition(), newReward->GetItemPosition()));
}

} // namespace VT::MainMenu
