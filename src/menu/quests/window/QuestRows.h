#pragma once

// The rows of the daily quests window as the window drives them: a quest row, the timer and placeholder rows
// of the standard section, and the re-roll dialog. The window reaches each through the base below, so that
// the full rows and dialog take the place of the plain ones here without the window changing.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class GameObject;
class Button;
class Text;
class Transform;
} // namespace Engine

namespace VT::Models {
class DailyQuestModel;
class DailyQuestRewardModel;
} // namespace VT::Models

namespace VT::MainMenu {

// One quest row; it changes nothing itself and tells its window what was pressed.
class QuestItemBase : public Engine::MonoBehaviour {
public:
    Engine::Event<void(QuestItemBase& row)> OnTakeReward;
    Engine::Event<void(QuestItemBase& row)> OnRetake;

    const std::shared_ptr<Models::DailyQuestModel>& Quest() const { return _quest; }
    virtual void SetData(std::shared_ptr<Models::DailyQuestModel> quest);
    virtual void Clear() { _quest.reset(); }
    virtual void Interactable(bool value) = 0;
    // Shows the re-roll's wait; the row's buttons are off meanwhile.
    virtual void Loading(bool value) = 0;
    virtual void SetCanClaim(bool canClaim) = 0;
    virtual void PrepareToSpawnAnimation() = 0;
    virtual void PlaySpawnAnimation(float delay, std::function<void()> onComplete) = 0;
    virtual void PlayDestroyAnimation(std::function<void()> onComplete) = 0;
    virtual void PlayRetakeAnimationDown(std::function<void()> onComplete) = 0;
    virtual void PlayRetakeAnimationUp(std::function<void()> onComplete) = 0;
    // Where the reward's icon stands, in world space.
    virtual Engine::Vector3 GetRewardPosition(const Models::DailyQuestRewardModel& reward) const = 0;

protected:
    std::shared_ptr<Models::DailyQuestModel> _quest;
};

// Fades in and out; the buttons answer while it is interactable.
class PlainQuestItem : public QuestItemBase {
public:
    static constexpr float FadeDuration = 0.25F;

    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _progressText;
    Engine::Ref<Engine::Button> _takeRewardBtn;
    Engine::Ref<Engine::Button> _retakeQuestBtn;

    void SetData(std::shared_ptr<Models::DailyQuestModel> quest) override;
    void Clear() override;
    void Interactable(bool value) override;
    void Loading(bool value) override;
    void SetCanClaim(bool canClaim) override;
    void PrepareToSpawnAnimation() override;
    void PlaySpawnAnimation(float delay, std::function<void()> onComplete) override;
    void PlayDestroyAnimation(std::function<void()> onComplete) override;
    void PlayRetakeAnimationDown(std::function<void()> onComplete) override;
    void PlayRetakeAnimationUp(std::function<void()> onComplete) override;
    Engine::Vector3 GetRewardPosition(const Models::DailyQuestRewardModel& reward) const override;

    bool IsInteractable() const { return _interactable; }
    bool IsLoading() const { return _loading; }
    bool CanClaim() const { return _canClaim; }
    float Alpha() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    void OnProgress(std::int32_t oldValue, std::int32_t newValue);
    void Fade(float alpha, float delay, std::function<void()> onComplete);

    bool _interactable = true;
    bool _loading = false;
    bool _canClaim = true;
};

// The timer row or a placeholder of the standard section: it shows up and goes away, and the timer row
// counts while started.
class QuestSectionRow : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _group;

    bool Shown() const { return _shown; }
    bool Started() const { return _started; }
    void Init() { _started = true; }
    void Stop() { _started = false; }
    void Appear(float delay);
    // Runs onHidden at the end; nothing at all when not shown.
    void Disappear(std::function<void()> onHidden);

private:
    Engine::Task<> AppearAfter(float delay);

    bool _shown = false;
    bool _started = false;
    Engine::TaskHandle _appearing;
};

// The dialog that asks whether to re-roll a quest.
class QuestRerollDialogBase : public Engine::MonoBehaviour {
public:
    virtual void SetData(std::shared_ptr<Models::DailyQuestModel> quest, bool free, std::function<void()> yes,
                         std::function<void()> no, std::function<void()> close) = 0;
    virtual void TryShow() = 0;
};

// Yes and no buttons: a choice closes the dialog first (its close action), then runs the chosen action.
class PlainQuestRerollDialog : public QuestRerollDialogBase {
public:
    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Ref<Engine::Text> _priceText;

    void SetData(std::shared_ptr<Models::DailyQuestModel> quest, bool free, std::function<void()> yes,
                 std::function<void()> no, std::function<void()> close) override;
    void TryShow() override;
    void Choose(bool yes);
    bool IsShown() const { return _shown; }
    bool Free() const { return _free; }

private:
    bool _shown = false;
    bool _free = false;
    std::function<void()> _yes, _no, _close;
};

} // namespace VT::MainMenu
