#include "menu/cards/info/CardUpgradeWindow.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <string>
#include <utility>

namespace VT::MainMenu {

namespace {

Engine::PerWorld<Engine::Ref<CardUpgradeWindow>> _instance;

constexpr float CloseFadeSeconds = 0.5F;

void SetLabel(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(value);
    }
}

} // namespace

std::vector<ExperienceStep> CreateExperienceSteps(const std::vector<std::int32_t>& levelupExperience,
                                                  std::int32_t level, std::int32_t experience, std::int32_t added) {
    const auto length = static_cast<std::int32_t>(levelupExperience.size());
    auto need = [&levelupExperience](std::int32_t k) {
        return static_cast<float>(ListExtensions::TryGetElementById(levelupExperience, k));
    };
    // The level the gain ends in; one that runs past the table ends in its last level.
    std::int32_t reached = std::max(length - 1, 0);
    std::int64_t rest = static_cast<std::int64_t>(experience) + added;
    for (std::int32_t k = level + 1; k < length; ++k) {
        rest -= ListExtensions::TryGetElementById(levelupExperience, k);
        if (rest < 0) {
            reached = k;
            break;
        }
    }
    std::vector<ExperienceStep> steps;
    const std::int32_t first = level + 1;
    if (first < reached) {
        for (std::int32_t k = first; k <= reached; ++k) {
            steps.push_back({0, need(k), need(k), k});
        }
    } else {
        steps.push_back({0, need(reached), need(reached), reached});
    }
    steps.front().FromExpValue = static_cast<float>(experience);
    float last = static_cast<float>(experience) + static_cast<float>(added);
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
    if (Instance()) {
        KLogger::LogError("Duplicate instance of CardUpgradeWindow singleton!");
        return;
    }
    *_instance = this;
}

void CardUpgradeWindow::OnDestroy() {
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
    if (_card) {
        SetLabel(_cardNameText, Localization::GetText(_card->NameId()));
    }
    SetLabel(_cardLevelText, std::to_string(level + 1));
    SetLabel(_cardUpLevel, std::to_string(level + 2));
    _steps.clear();
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    std::shared_ptr<DataContainers::PlayerServerData> player = RecordsRegistryData::PlayerServerData();
    if (profile) {
        const std::vector<std::int32_t> table =
            player && player->LevelupExperience ? *player->LevelupExperience : std::vector<std::int32_t>{};
        _steps = CreateExperienceSteps(table, profile->Level().Value(), profile->Experience().Value(), experience);
        const ExperienceStep& shown = _steps.front();
        SetLabel(_levelText, std::to_string(shown.LevelValue));
        SetLabel(_experienceText, std::to_string(static_cast<std::int64_t>(shown.FromExpValue)) + "/" +
                                      std::to_string(static_cast<std::int64_t>(shown.FullExpValue)));
        if (Engine::Image* fill = _experienceFillImage.Get()) {
            fill->setFillAmount(shown.FullExpValue > 0 ? shown.FromExpValue / shown.FullExpValue : 0.0F);
        }
    }
    if (CardStatViewController* statsView = _statsView.Get()) {
        statsView->Clear();
        statsView->Init(_stats, _card && _card->Rarity() == DataContainers::CardRarity::Legendary);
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
    if (Engine::GameObject* content = _windowObject.Get()) {
        content->SetActive(true);
    }
    if (Engine::CanvasGroup* background = _backgroundCanvasGroup.Get()) {
        background->setAlpha(1);
        background->setBlocksRaycasts(true);
    }
    OnWindowShowed.Invoke();
    if (Engine::GameObject* close = _closeButton.Get()) {
        close->SetActive(true);
    }
}

void CardUpgradeWindow::HideWindow() {
    if (!_opened || _closing) {
        return;
    }
    _closing = true;
    if (Engine::GameObject* close = _closeButton.Get()) {
        close->SetActive(false);
    }
    OnWindowHided.Invoke();
    StartCoroutine(Close());
}

Engine::Task<> CardUpgradeWindow::Close() {
    co_await Engine::WaitForSeconds(CloseFadeSeconds);
    if (Engine::CanvasGroup* background = _backgroundCanvasGroup.Get()) {
        background->setAlpha(0);
        background->setBlocksRaycasts(false);
    }
    if (Engine::GameObject* content = _windowObject.Get()) {
        content->SetActive(false);
    }
    if (CardStatViewController* statsView = _statsView.Get()) {
        statsView->Clear();
    }
    _closing = false;
    _opened = false;
}

} // namespace VT::MainMenu
