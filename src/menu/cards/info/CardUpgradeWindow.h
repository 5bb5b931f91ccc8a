#pragma once

// The upgrade ceremony: a queued pop-up with the upgraded card, its level block, the stat gains and the player's
// experience filling level by level.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT::MainMenu {

class CardStatViewController;

// One stretch of the experience bar: a level's bar from one amount to another.
struct ExperienceStep {
    float FromExpValue = 0;
    float ToExpValue = 0;
    float FullExpValue = 0;
    std::int32_t LevelValue = 0;
    bool operator==(const ExperienceStep&) const = default;
};

// The steps the bar plays for a player at `level` with `experience` who gains `added`, over the experience table
// (entry k: what level k asks). Crossing levels plays the rest of the current one, each whole level crossed and
// the leftover; ending exactly at a level's end goes on to the next level with a step from 0 to 0. A gain that
// runs past the table's last level stops there.
std::vector<ExperienceStep> CreateExperienceSteps(const std::vector<std::int32_t>& levelupExperience,
                                                  std::int32_t level, std::int32_t experience, std::int32_t added);

class CardUpgradeWindow : public Engine::MonoBehaviour, public Shell::IWaitingWindow {
public:
    static CardUpgradeWindow* Instance();

    Engine::Ref<Engine::CanvasGroup> _backgroundCanvasGroup;
    Engine::Ref<Engine::GameObject> _windowObject;
    Engine::Ref<Engine::GameObject> _closeButton;
    Engine::Ref<Engine::Text> _cardNameText, _cardLevelText, _cardUpLevel, _experienceText, _levelText;
    Engine::Ref<Engine::Image> _experienceFillImage;
    Engine::Ref<CardStatViewController> _statsView;
    Engine::Event<void()> OnWindowShowed, OnWindowHided;

    void SetData(std::shared_ptr<DataContainers::CardServerData> cardServerData, std::int32_t level,
                 std::int32_t experience, std::vector<DataContainers::CardStatData> stats);

    Shell::Priority Priority() const override { return Shell::Priority::CardUpgradeWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const { return true; }
    void HideWindow();

    const std::shared_ptr<DataContainers::CardServerData>& Card() const { return _card; }
    std::int32_t Level() const { return _level; }
    std::int32_t Experience() const { return _experience; }
    const std::vector<DataContainers::CardStatData>& Stats() const { return _stats; }
    const std::vector<ExperienceStep>& Steps() const { return _steps; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Close();

    bool _opened = false;
    bool _closing = false;
    std::shared_ptr<DataContainers::CardServerData> _card;
    std::int32_t _level = 0;
    std::int32_t _experience = 0;
    std::vector<DataContainers::CardStatData> _stats;
    std::vector<ExperienceStep> _steps;
};

} // namespace VT::MainMenu
