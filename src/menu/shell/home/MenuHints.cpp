/*
 * Shows and hides the menu's hint bubbles. A presenter subscribes to the events of its menu unit
 * when it wakes; such an event sets the bubble's text, where the hint has several to choose from
 * or a value to fill in, and then shows it, which the view does by fading its canvas group. Hiding
 * comes from a press reported by the view or, for quests and the store, from their window opening.
 * Subscriptions made in Awake are undone in OnDestroy with the same object and method, so the
 * sources must still be alive at that point.
 */
#include "menu/shell/home/MenuHints.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/di/DiContainer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/OfferModels.h"

#include <algorithm>

namespace VT::Shell {

// ---- Views ----

void HintViewBase::SetHintText(const std::string& textId, const std::vector<std::string>& values) {
    Engine::Text* text = _text.Get();
    if (!text) {
        return;
    }
    // For example, the format "Need {0}" with the values {"3"} gives "Need 3".
    const std::string format = Localization::GetText(textId);
    // A text whose braces do not fit the values is shown as it stands.
    text->setText(TryFormat(format, values).value_or(format));
}

void HintViewBase::Fade(float alpha) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens::FadeTo(*group, alpha, FadeDuration);
    }
}

// Showing a bubble that is already up raises _onShow again and fades towards full alpha again.
void BlueHintView::Show() {
    if (_onShow.GetListenerCount() > 0) {
        _onShow.Invoke();
    }
    Fade(1.0F);
    // The flag turns at once, while the fade is still running, so a touch can close a bubble that
    // is only partly visible.
    _isShowed = true;
}

void BlueHintView::Hide() {
    Fade(0.0F);
    _isShowed = false;
}

// Only reports the touch; the hiding is done by the subscribed presenter, whose Hide clears
// _isShowed. That is what ends the reports: with nobody hiding the bubble, the event would be
// raised on every update while a finger is down.
void BlueHintView::Update() {
    if (_isShowed && Engine::Input::touchCount() > 0) {
        _onPressAnyPoint.Invoke();
    }
}

// ---- Presenters ----

void HintPresenter::Awake() {
    // The view is set by Construct in the derived classes, so Construct has to run before Awake
    // for the press to be followed.
    if (_hintView) {
        _hintView->OnPressAnyPoint().Subscribe({this, &HintPresenter::Hide});
    }
}

void HintPresenter::OnDestroy() {
    if (_hintView) {
        _hintView->OnPressAnyPoint().Unsubscribe({this, &HintPresenter::Hide});
    }
}

void HintPresenter::Show() {
    if (_hintView) {
        _hintView->Show();
    }
}

void HintPresenter::Hide() {
    if (_hintView) {
        _hintView->Hide();
    }
}

void AmuletLootboxHintPresenter::Awake() {
    // The override replaces the base method, so it must be called by hand; without it a press
    // would no longer hide this hint.
    HintPresenter::Awake();
    if (_amuletLootboxPanelPresenter) {
        _amuletLootboxPanelPresenter->OnAmuletIsNotReady().Subscribe(
            {this, &AmuletLootboxHintPresenter::AmuletIsNotReady});
        _amuletLootboxPanelPresenter->OnNeedMoreAmulet().Subscribe({this, &AmuletLootboxHintPresenter::NeedMoreAmulet});
    }
}

void AmuletLootboxHintPresenter::OnDestroy() {
    HintPresenter::OnDestroy();
    if (_amuletLootboxPanelPresenter) {
        _amuletLootboxPanelPresenter->OnAmuletIsNotReady().Unsubscribe(
            {this, &AmuletLootboxHintPresenter::AmuletIsNotReady});
        _amuletLootboxPanelPresenter->OnNeedMoreAmulet().Unsubscribe(
            {this, &AmuletLootboxHintPresenter::NeedMoreAmulet});
    }
}

void AmuletLootboxHintPresenter::AmuletIsNotReady() {
    if (_hintView) {
        // The text is set before Show, so the bubble never fades in with the words of the previous
        // hint.
        _hintView->SetHintText("UI_BATTLE_LOOTBOX_TXT_AMULET_NOT_YET", {});
    }
    Show();
}

void AmuletLootboxHintPresenter::NeedMoreAmulet(int count) {
    if (_hintView) {
        // The count is the only value, so it fills "{0}" of the text.
        _hintView->SetHintText("UI_BATTLE_LOOTBOX_TXT_MOREAMULET", {ToDisplayText(count)});
    }
    Show();
}

void LootboxHintPresenter::SetLootboxPresenter(ILootboxPresenter* presenter) {
    // The old slot is left before the new one is taken, so taps on it no longer show this hint.
    // Giving the same slot again still leaves one subscription, and null just stops following.
    if (_lootboxPresenter) {
        _lootboxPresenter->OnNotAssembledClicked().Unsubscribe({this, &LootboxHintPresenter::NotAssembledClicked});
    }
    _lootboxPresenter = presenter;
    if (_lootboxPresenter) {
        _lootboxPresenter->OnNotAssembledClicked().Subscribe({this, &LootboxHintPresenter::NotAssembledClicked});
    }
}

void LootboxHintPresenter::Awake() {
    HintPresenter::Awake();
    // The slot may have come through SetLootboxPresenter, or straight into the public field, in
    // which case nothing has subscribed to it yet.
    if (_lootboxPresenter) {
        // A slot handed in before the hint woke is already followed: once is enough.
        _lootboxPresenter->OnNotAssembledClicked().Unsubscribe({this, &LootboxHintPresenter::NotAssembledClicked});
        _lootboxPresenter->OnNotAssembledClicked().Subscribe({this, &LootboxHintPresenter::NotAssembledClicked});
    }
}

void LootboxHintPresenter::OnDestroy() {
    HintPresenter::OnDestroy();
    if (_lootboxPresenter) {
        _lootboxPresenter->OnNotAssembledClicked().Unsubscribe({this, &LootboxHintPresenter::NotAssembledClicked});
    }
}

void QuestWindowHintPresenter::Awake() {
    HintPresenter::Awake();
    if (_mainMenuQuest) {
        _mainMenuQuest->OnQuestAddedEvent().Subscribe({this, &QuestWindowHintPresenter::QuestAdded});
        _mainMenuQuest->OnQuestComplete().Subscribe({this, &QuestWindowHintPresenter::QuestComplete});
        _mainMenuQuest->OnFreeGiftReady().Subscribe({this, &QuestWindowHintPresenter::FreeGiftReady});
        _mainMenuQuest->OnQuestLootboxReady().Subscribe({this, &QuestWindowHintPresenter::QuestLootboxReady});
    }
    // Opening the quest window hides the hint, whichever of the four quest events raised it.
    if (_dailyQuestWindowView) {
        _dailyQuestWindowView->OnOpened().Subscribe({this, &QuestWindowHintPresenter::WindowOpened});
    }
}

void QuestWindowHintPresenter::OnDestroy() {
    HintPresenter::OnDestroy();
    if (_mainMenuQuest) {
        _mainMenuQuest->OnQuestAddedEvent().Unsubscribe({this, &QuestWindowHintPresenter::QuestAdded});
        _mainMenuQuest->OnQuestComplete().Unsubscribe({this, &QuestWindowHintPresenter::QuestComplete});
        _mainMenuQuest->OnFreeGiftReady().Unsubscribe({this, &QuestWindowHintPresenter::FreeGiftReady});
        _mainMenuQuest->OnQuestLootboxReady().Unsubscribe({this, &QuestWindowHintPresenter::QuestLootboxReady});
    }
    if (_dailyQuestWindowView) {
        _dailyQuestWindowView->OnOpened().Unsubscribe({this, &QuestWindowHintPresenter::WindowOpened});
    }
}

// The four quest events share one bubble, so a later event replaces the text of an earlier one
// that is still showing.
void QuestWindowHintPresenter::ShowText(const char* textId) {
    if (_hintView) {
        _hintView->SetHintText(textId, {});
    }
    Show();
}

// Two sources raise this hint, new daily offers and new special offers; the store window opening
// hides it.
void StoreWindowHintPresenter::Awake() {
    HintPresenter::Awake();
    if (_dailyOfferControllerPresenter) {
        _dailyOfferControllerPresenter->OnNewOffersGenerated().Subscribe(
            {this, &StoreWindowHintPresenter::NewOffersGeneratedHandler});
    }
    if (_storeWindowView) {
        _storeWindowView->OnOpened().Subscribe({this, &StoreWindowHintPresenter::StoreOpened});
    }
    if (_specialOfferManagerView) {
        _specialOfferManagerView->OnNotifyForNewOffers().Subscribe(
            {this, &StoreWindowHintPresenter::NotifyForNewOffers});
    }
}

void StoreWindowHintPresenter::OnDestroy() {
    HintPresenter::OnDestroy();
    if (_dailyOfferControllerPresenter) {
        _dailyOfferControllerPresenter->OnNewOffersGenerated().Unsubscribe(
            {this, &StoreWindowHintPresenter::NewOffersGeneratedHandler});
    }
    if (_specialOfferManagerView) {
        _specialOfferManagerView->OnNotifyForNewOffers().Unsubscribe(
            {this, &StoreWindowHintPresenter::NotifyForNewOffers});
    }
    if (_storeWindowView) {
        _storeWindowView->OnOpened().Unsubscribe({this, &StoreWindowHintPresenter::StoreOpened});
    }
}

void StoreWindowHintPresenter::NewOffersGeneratedHandler(const StoreBundles& bundles, int /*startSlot*/) {
    // Only the first bundle counts: a free one in second place gives no hint.
    if (bundles.empty() || !bundles.front()) {
        return;
    }
    const DataContainers::IStoreBundleData& bundle = *bundles.front();
    if (bundle.GetPriceType() != DataContainers::PriceType::FREE || !_playerClientDataAdapter) {
        return;
    }
    const auto& offers = _playerClientDataAdapter->DailyOfferCurrentList();
    // The bundle itself does not say whether it was taken, so the player's daily offer with the
    // same id is looked up for its Purchased flag. Empty entries in the list are skipped.
    const auto offer = std::find_if(offers.begin(), offers.end(), [&bundle](const auto& candidate) {
        return candidate && candidate->ItemId == bundle.GetId();
    });
    if (offer == offers.end()) {
        KLogger::LogErrorFormat("GAME_LOG: no current daily offer for the free bundle {0}: no gift hint",
                                bundle.GetId());
        return;
    }
    // For example, a free first bundle "gift" shows the hint while the offer "gift" is
    // unpurchased, and leaves the bubble untouched once it is purchased.
    if ((*offer)->Purchased) {
        return;
    }
    if (_hintView) {
        _hintView->SetHintText("UI_BATTLE_SHOP_INFO_GIFT", {});
    }
    Show();
}

// Unlike the gift hint this has no conditions: each notice shows the offer text, replacing a gift
// text in the same bubble.
void StoreWindowHintPresenter::NotifyForNewOffers() {
    if (_hintView) {
        _hintView->SetHintText("UI_BATTLE_SHOP_INFO_OFFER", {});
    }
    Show();
}

// ---- Installer ----

void HintSystemInstaller::InstallBindings() {
    // Resolved for each asker from its own object; one shared instance would make all hints write
    // into the same bubble.
    Container().Bind<IHintView>().FromComponentOnAsker();
    Container().Bind<IHintPresenter>().FromComponentOnAsker();
}

} // namespace VT::Shell
