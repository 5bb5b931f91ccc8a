/*
 * Runs the upgrade pop-up from the waiting queue to its fade-out, and splits an experience gain
 * into steps, one per level. SetData fills the views; TryShow does not, so the data has to be set
 * separately. ShowWindow makes the window visible, and HideWindow starts a fade whose completion
 * calls Closed, which clears both state flags at its end.
 */
#include "menu/cards/info/CardUpgradeWindow.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CompactCardViews.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <string>
#include <utility>

namespace VT::MainMenu {

namespace {

Engine::PerWorld<Engine::Ref<CardUpgradeWindow>> _instance;

} // namespace

// Walks up from level + 1, paying each level's entry from the total until the rest no longer
// covers one. With the table {0, 0, 100, 120, 300}, level 1, experience 50 and 200 added, the 250
// pays 100 and 120 and leaves 30, short of 300. The steps are level 2 from 50 to 100, level 3 from
// 0 to 120 and level 4 from 0 to 30.
std::vector<ExperienceStep> CreateExperienceSteps(const std::vector<std::int32_t>& levelupExperience,
                                                  std::int32_t level, std::int32_t experience, std::int32_t added) {
    const auto length = static_cast<std::int32_t>(levelupExperience.size());
    auto need = [&levelupExperience](std::int32_t k) {
        return static_cast<float>(ListExtensions::TryGetElementById(levelupExperience, k));
    };
    // The level the gain ends in; one that runs past the table ends in its last level.
    std::int32_t reached = std::max(length - 1, 0);
    // Summed in 64 bits, since two large 32-bit values could overflow.
    std::int64_t rest = static_cast<std::int64_t>(experience) + added;
    for (std::int32_t k = level + 1; k < length; ++k) {
        rest -= ListExtensions::TryGetElementById(levelupExperience, k);
        // A rest of exactly zero moves on: in the same table, 50 plus 50 fills level 2 and ends in
        // level 3 at 0.
        if (rest < 0) {
            reached = k;
            break;
        }
    }
    std::vector<ExperienceStep> steps;
    const std::int32_t first = level + 1;
    // A gain that ends in the very next level, or a level already at the table's end, gives a
    // single step. The list is therefore not empty when front() and back() are used.
    if (first < reached) {
        for (std::int32_t k = first; k <= reached; ++k) {
            steps.push_back({0, need(k), need(k), k});
        }
    } else {
        steps.push_back({0, need(reached), need(reached), reached});
    }
    steps.front().FromExpValue = static_cast<float>(experience);
    float last = static_cast<float>(experience) + static_cast<float>(added);
    // Takes off the levels that were filled, which leaves the point where the last step stops.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        last -= need(steps[i].LevelValue);
    }
    steps.back().ToExpValue = last;
    return steps;
}

CardUpgradeWindow* CardUpgradeWindow::Instance() {
    return _instance->Get();
}

void CardUpgradeWindow::Awake() {
    // The first window keeps the slot; a later one only logs.
    if (Instance()) {
        KLogger::LogError("Duplicate instance of CardUpgradeWindow singleton!");
        return;
    }
    *_instance = this;
}

void CardUpgradeWindow::OnDestroy() {
    // A duplicate that did not take the slot must not clear it for the registered window.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

void CardUpgradeWindow::SetData(std::shared_ptr<DataContainers::CardServerData> cardServerData, std::int32_t level,
                                std::int32_t experience, std::vector<DataContainers::CardStatData> stats) {
    _card = std::move(cardServerData);
    _level = level;
    _experience = experience;
    _stats = std::move(stats);
    if (::ProfileCardView* card = _cardView.Get()) {
        card->SetData(_card);
    }
    if (CardUpgradeLevelView* levelView = _levelView.Get()) {
        levelView->SetData(_card, level);
    }
    if (CardUpgradeProfileView* profileView = _profileView.Get()) {
        profileView->SetData(VT::Profile::Current(), experience);
    }
    // The record is dereferenced here, so a null card has to skip this view.
    if (CardUpgradeCategoryView* category = _categoryView.Get(); category && _card) {
        category->SetData(*_card);
    }
    if (CardUpgradeStatsView* statsView = _statsView.Get()) {
        statsView->Create(_stats);
    }
}

void CardUpgradeWindow::TryShow() {
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    }
}

void CardUpgradeWindow::ShowWindow() {
    _opened = true;
    _closing = false;
    if (Engine::CanvasGroup* background = _backgroundCanvasGroup.Get()) {
        // A close fade still running would go on lowering the alpha that is set to 1 next.
        Engine::Tweens::Kill(background);
        background->setAlpha(1);
        background->setBlocksRaycasts(true);
    }
    OnWindowShowed.Invoke();
    _onWindowOpened.Invoke();
    if (Engine::GameObject* close = _closeButton.Get()) {
        close->SetActive(true);
    }
}

void CardUpgradeWindow::HideWindow() {
    // A second call during the fade must not raise the events again or start another fade.
    if (!_opened || _closing) {
        return;
    }
    // Set before the events, so a handler that calls HideWindow returns at once.
    _closing = true;
    if (Engine::GameObject* close = _closeButton.Get()) {
        close->SetActive(false);
    }
    OnWindowHided.Invoke();
    if (CardUpgradeLevelView* levelView = _levelView.Get()) {
        levelView->Stop();
    }
    _onWindowStartClosed.Invoke();
    Engine::CanvasGroup* background = _backgroundCanvasGroup.Get();
    // With no background to fade, the close finishes within this call.
    if (!background) {
        Closed();
        return;
    }
    // The window can be destroyed before the fade ends, so the callback holds a Ref and checks it.
    Engine::Ref<CardUpgradeWindow> self(this);
    _closeFade = Engine::Tweens::FadeTo(*background, 0, CloseFadeSeconds);
    _closeFade->OnComplete([self] {
        if (CardUpgradeWindow* live = self.Get()) {
            live->Closed();
        }
    });
}

void CardUpgradeWindow::Closed() {
    if (_closeFade) {
        _closeFade->Kill();
        _closeFade.reset();
    }
    if (Engine::CanvasGroup* background = _backgroundCanvasGroup.Get()) {
        background->setBlocksRaycasts(false);
    }
    if (Engine::GameObject* content = _windowObject.Get()) {
        content->SetActive(false);
    }
    if (CardUpgradeStatsView* statsView = _statsView.Get()) {
        statsView->Clear();
    }
    // Both flags are still set while the handlers run: Opened() reads true and HideWindow returns
    // at once.
    _onWindowClosed.Invoke();
    _closing = false;
    _opened = false;
}

} // namespace VT::MainMenu
