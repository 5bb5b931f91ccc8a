/*
 * Draws a card's upgrade progress from two sources: the server record gives the rarity and so the
 * copies needed, the client model gives the count and level. SetServerData has to come before
 * SetClientData, because the model's handlers draw nothing without the record. Model and language
 * changes lead to RefreshCount, which writes text and bar at once and passes the readiness on to
 * CheckUpdateImage. UpdateAnimImage is the second route to the bar and moves it over several
 * frames through FillTo. Both routes share _readyForUpgrade, so OnReadyForUpgrade fires only when
 * the readiness flips.
 */
#include "menu/cards/info/UpgradeProcessPanel.h"

#include "data/localization/Localization.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/CompactCardViews.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VT::MainMenu {

void UpgradeProcessPanel::Start() {
    Localization::OnLanguageChange() += Engine::Delegate<void()>(this, &UpgradeProcessPanel::Refresh);
}

void UpgradeProcessPanel::OnDestroy() {
    // The model is held by shared_ptr and can outlive the panel, so its events must let go of this
    // object as well as the static language event.
    StopFollowing();
    Localization::OnLanguageChange() -= Engine::Delegate<void()>(this, &UpgradeProcessPanel::Refresh);
}

void UpgradeProcessPanel::StopFollowing() {
    if (_cardModel) {
        _cardModel->Count().OnChanged() -= {this, &UpgradeProcessPanel::CountChanged};
        _cardModel->Level().OnChanged() -= {this, &UpgradeProcessPanel::LevelChanged};
    }
}

// Takes the same level + 1 as SetDublicateCount and SetFilling, so the ready check agrees with the
// number shown after the slash. Gives 0 while either record is absent.
std::int32_t UpgradeProcessPanel::Needed(std::int32_t level) const {
    return _cardUpgradeData && _cardServerData
               ? _cardUpgradeData->GetCardCountToUpgrade(_cardServerData->Rarity(), level + 1)
               : 0;
}

void UpgradeProcessPanel::SetServerData(std::shared_ptr<DataContainers::CardServerData> card) {
    // Both records are stored before the drawing below, since SetBorder reads _cardServerData and
    // SetDublicateCount reads _cardUpgradeData. A null card leaves the last drawing on screen.
    _cardServerData = std::move(card);
    _cardUpgradeData = RecordsRegistryData::CardUpgradeBalance();
    if (!_cardServerData) {
        return;
    }
    SetBorder(false);
    // Count 0 and level 0 stand in until a model arrives, so an unowned card shows "0/" and the
    // copies for its first step.
    SetDublicateCount(*_cardServerData, 0, 0);
    if (Engine::Image* fill = _fillingImage.Get()) {
        fill->setFillAmount(0);
    }
    SetLevelText(*_cardServerData, 0);
}

void UpgradeProcessPanel::SetClientData(std::shared_ptr<Models::CardModel> model) {
    // Has to run before the move below: it unsubscribes from the model still held in _cardModel,
    // which would otherwise keep calling this panel.
    StopFollowing();
    _cardModel = std::move(model);
    if (!_cardModel) {
        return;
    }
    const Engine::Delegate<void(std::int32_t, std::int32_t)> count{this, &UpgradeProcessPanel::CountChanged};
    const Engine::Delegate<void(std::int32_t, std::int32_t)> level{this, &UpgradeProcessPanel::LevelChanged};
    _cardModel->Count().OnChanged() += count;
    _cardModel->Level().OnChanged() += level;
    // The flushes come after _cardModel is set, because LevelChanged reads the count from it and
    // RefreshCount reads the level.
    _cardModel->Level().Flush(level);
    _cardModel->Count().Flush(count);
}

void UpgradeProcessPanel::CountChanged(std::int32_t /*oldCount*/, std::int32_t newCount) {
    // Without the animation the bar waits for UpdateAnimImage.
    if (CanPlayAnimation) {
        RefreshCount(newCount);
    }
}

// Redraws the count too, since a new level changes the number of copies needed. This path ignores
// CanPlayAnimation, unlike CountChanged.
void UpgradeProcessPanel::LevelChanged(std::int32_t /*oldLevel*/, std::int32_t newLevel) {
    if (_cardServerData) {
        SetLevelText(*_cardServerData, newLevel);
    }
    RefreshCount(_cardModel ? _cardModel->Count().Value() : 0);
}

void UpgradeProcessPanel::SetBorder(bool selected) {
    Engine::Image* border = _borderImage.Get();
    if (!border || !_cardServerData || !_cardViewResources) {
        return;
    }
    const auto rarity = _cardServerData->Rarity();
    border->setSprite(selected ? _cardViewResources->GetGlowBorderForRarity(rarity)
                               : _cardViewResources->GetGemForRarity(rarity));
}

// One sprite serves all rarities here, so this works before SetServerData, unlike SetBorder.
void UpgradeProcessPanel::SetLockedBorder() {
    if (Engine::Image* border = _borderImage.Get(); border && _cardViewResources) {
        border->setSprite(_cardViewResources->LockedBorder);
    }
}

void UpgradeProcessPanel::TrySetLegendaryBorderBorder() {
    if (_cardServerData && _cardServerData->Rarity() == DataContainers::CardRarity::Legendary) {
        if (auto* helper = _animationHelper.Get()) {
            helper->PlayLegendaryCardShineAnimation();
        }
    }
}

void UpgradeProcessPanel::SetDublicateCount(const DataContainers::CardServerData& card, std::int32_t currentCount,
                                            std::int32_t level) {
    Engine::Text* text = _countText.Get();
    if (!text || !_cardUpgradeData) {
        return;
    }
    text->setText(std::to_string(currentCount) + "/" +
                  std::to_string(_cardUpgradeData->GetCardCountToUpgrade(card.Rarity(), level + 1)));
}

void UpgradeProcessPanel::SetFilling(const DataContainers::CardServerData& card, std::int32_t currentCount,
                                     std::int32_t level) {
    Engine::Image* fill = _fillingImage.Get();
    if (!fill || !_cardUpgradeData) {
        return;
    }
    const std::int32_t needed = _cardUpgradeData->GetCardCountToUpgrade(card.Rarity(), level + 1);
    const double share =
        needed > 0 ? std::clamp(static_cast<double>(currentCount) / static_cast<double>(needed), 0.0, 1.0) : 1.0;
    // Two decimal places, ties to even.
    fill->setFillAmount(static_cast<float>(std::nearbyint(share * 100.0) / 100.0));
}

void UpgradeProcessPanel::SetLevelText(const DataContainers::CardServerData& card, std::int32_t currentLevel) {
    Engine::Text* text = _levelText.Get();
    if (!text) {
        return;
    }
    if (_cardViewResources) {
        text->setEnableVertexGradient(true);
        text->setColorGradient(_cardViewResources->GetLevelGradientColorForRarity(card.Rarity()));
    }
    // Levels count from 0 in the model and from 1 on screen, so level 0 reads as 1. The format is
    // looked up on each call, which is why Refresh can follow a language change.
    text->setText(Detail::FormatArgs(Localization::GetText(_levelFormat), {std::to_string(currentLevel + 1)}));
}

void UpgradeProcessPanel::Refresh() {
    const std::int32_t level = _cardModel ? _cardModel->Level().Value() : 0;
    if (_cardServerData) {
        SetLevelText(*_cardServerData, level);
    }
    RefreshCount(_cardModel ? _cardModel->Count().Value() : 0);
}

void UpgradeProcessPanel::RefreshCount(std::int32_t value) {
    if (!_cardServerData || !_cardUpgradeData) {
        return;
    }
    const std::int32_t level = _cardModel ? _cardModel->Level().Value() : 0;
    // Below the top level the count, bar and readiness are all drawn for the next step. From the
    // top level on there is no next step, so the text becomes a fixed message and the bar is full.
    if (level < _cardUpgradeData->GetMaxLevel(_cardServerData->Rarity())) {
        SetDublicateCount(*_cardServerData, value, level);
        SetFilling(*_cardServerData, value, level);
        CheckUpdateImage(value >= Needed(level));
        return;
    }
    if (Engine::Text* text = _countText.Get()) {
        text->setText(Localization::GetText("UI_CARDS_COLLECTION_TXT_MAXLEVEL"));
    }
    if (Engine::Image* fill = _fillingImage.Get()) {
        fill->setFillAmount(1);
        // Sprite and animation are reset here directly, because CheckUpdateImage returns early
        // when the panel was not ready before.
        if (_cardViewResources) {
            fill->setSprite(_cardViewResources->CommonBarFill);
        }
    }
    if (auto* helper = _animationHelper.Get()) {
        helper->UpgradeCardAnimationStop();
    }
    CheckUpdateImage(false);
}

void UpgradeProcessPanel::CheckUpdateImage(bool readyForUpgrade) {
    // Callers come here on every redraw; without this test each one would restart the animation
    // and notify listeners again. The flag starts as false, so a first call with false does
    // nothing.
    if (readyForUpgrade == _readyForUpgrade) {
        return;
    }
    // Stored before the event is raised, so a listener that asks ReadyForUpgrade() gets the new
    // value.
    _readyForUpgrade = readyForUpgrade;
    if (auto* helper = _animationHelper.Get()) {
        if (readyForUpgrade) {
            helper->UpgradeCardAnimationStart();
        } else {
            helper->UpgradeCardAnimationStop();
        }
    }
    if (Engine::Image* fill = _fillingImage.Get(); fill && _cardViewResources) {
        fill->setSprite(readyForUpgrade ? _cardViewResources->ReadyForUpgradeBarFill
                                        : _cardViewResources->CommonBarFill);
    }
    OnReadyForUpgrade.Invoke(readyForUpgrade);
}

// Takes the level from the current profile's card with the same Id, not from _cardModel, and uses
// 0 when there is no profile or the card isn't owned.
void UpgradeProcessPanel::UpdateAnimImage(std::int32_t currentCardCount) {
    std::int32_t level = 0;
    if (const auto profile = VT::Profile::Current(); profile && _cardServerData) {
        if (const auto owned = profile->GetCard(_cardServerData->Id)) {
            level = owned->Level().Value();
        }
    }
    const std::int32_t needed = Needed(level);
    // FillTo loops without an end of its own, so the earlier run must be stopped or two loops
    // would write to the same bar.
    if (_filling.IsRunning()) {
        StopCoroutine(_filling);
    }
    const float target =
        needed > 0 ? std::clamp(static_cast<float>(currentCardCount) / static_cast<float>(needed), 0.0F, 1.0F) : 1.0F;
    _filling = StartCoroutine(FillTo(target));
    CheckUpdateImage(currentCardCount >= needed);
}

Engine::Task<> UpgradeProcessPanel::FillTo(float target) {
    Engine::Image* fill = _fillingImage.Get();
    if (!fill) {
        co_return;
    }
    float shown = fill->fillAmount();
    // A bar only grows smoothly. When the target is lower, as after an upgrade uses up copies, it
    // drops there in one step and the task ends.
    if (target < shown) {
        fill->setFillAmount(target);
        co_return;
    }
    while (true) {
        // Each frame covers a share of the distance left, so the bar slows down near its goal.
        // With speed 2 and frames of 0.1 s the share is 0.2: from 0 towards 0.5 it shows 0.1, then
        // 0.18.
        shown = Engine::Mathf::Lerp(shown, target, _fillingBarSpeed * Engine::Time::deltaTime());
        // The image is fetched again after each wait, since it may have gone in the meantime.
        if (Engine::Image* live = _fillingImage.Get()) {
            live->setFillAmount(std::clamp(shown, 0.0F, target));
        }
        co_await Engine::WaitForEndOfFrame();
    }
}

// Switches the bar's three images and the count text only; the rarity border and the level text
// keep their state.
void UpgradeProcessPanel::SetVisible(bool value) {
    for (const auto* image : {&_fillingBorderImage, &_fillingBackgroundImage, &_fillingImage}) {
        if (Engine::Image* live = image->Get()) {
            live->setEnabled(value);
        }
    }
    if (Engine::Text* text = _countText.Get()) {
        text->setEnabled(value);
    }
}

} // namespace VT::MainMenu
