#pragma once

// The dialog that asks to confirm the re-roll of a standard daily quest, free once a day or for gems. It
// only asks: the caller's actions do the work, and the close action always runs before the chosen one.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingDialogWindowsManager.h"

#include <functional>
#include <memory>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace VT::Models {
class DailyQuestModel;
}

namespace VT::Shell {
class IWindowAnimator;
class TextButton;
} // namespace VT::Shell

namespace VT::MainMenuClasses::View::ChestInfoWindowClasses {

class QuestRerollWindow : public Engine::MonoBehaviour,
                          public Shell::IWaitingDialogWindow,
                          public Shell::IRegisteringWindow {
public:
    using Action = std::function<void()>;

    static QuestRerollWindow* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Text> _descriptionText;
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _targetText;
    Engine::Ref<Shell::TextButton> _yellowButton;
    Engine::Ref<Shell::TextButton> _redButton;
    Engine::Ref<Shell::TextButton> _greenButton;

    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    // Runs the close action, forgets the question and hides; also the back key's way out.
    void HideWindow() override;

    void SetData(const Models::DailyQuestModel& quest, bool free, Action onYes, Action onNo, Action onClose);
    void CloseWindow() { HideWindow(); }
    void Clear();
    void OnYellowClick() { Choose(_onYes); }
    void OnGreenClick() { Choose(_onYes); }
    void OnRedClick() { Choose(_onNo); }
    bool Prepared() const { return static_cast<bool>(_onYes) || static_cast<bool>(_onNo); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Choose(const Action& chosen);
    void RedClicked();

    Shell::IWindowAnimator* _windowAnimator = nullptr;
    Action _onYes;
    Action _onNo;
    Action _onClose;
    bool _opened = false;
    bool _duplicate = false;
    static inline Engine::PerWorld<Engine::Ref<QuestRerollWindow>> _instance;
};

} // namespace VT::MainMenuClasses::View::ChestInfoWindowClasses
