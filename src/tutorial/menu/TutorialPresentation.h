#pragma once

// How the menu tutorial talks to the player: two guide characters with a speech panel each, a pulsing
// arrow, and the objects switched while the hard tutorial runs. None of them decides the tutorial's course;
// the step graph's actions drive them.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Sequence;
class Text;
class Transform;
class Tween;
} // namespace Engine

namespace VT {
class Mover;
class ProfileModel;
} // namespace VT

namespace VT::MainMenu::Tutorial {

struct TutorialPersonAnimationData {
    float HideDuration = 0.2F;
    float ShowDuration = 0.3F;
    Engine::Vector2 ToAnchorMin;
    Engine::Vector2 ToAnchorMax;
    Engine::Vector2 PersonFromAnchorMin;
    Engine::Vector2 PersonFromAnchorMax;
    Engine::Vector2 TextFromAnchorMin;
    Engine::Vector2 TextFromAnchorMax;
};

class ITutorialPersonView {
public:
    virtual ~ITutorialPersonView() = default;
    virtual void ShowAnimation(const std::string& text, bool showed) = 0;
    virtual void KillAnimation() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void ShowPerson() = 0;
    virtual void HidePerson() = 0;
    virtual void ShowText() = 0;
    virtual void HideText() = 0;
};

// One character and its speech panel, each sliding its anchors and fading its group.
class TutorialPersonView : public Engine::MonoBehaviour, public ITutorialPersonView {
public:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::RectTransform> _textPanelRectTr;
    Engine::Ref<Engine::RectTransform> _personPanelRectTr;
    Engine::Ref<Engine::CanvasGroup> _textCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _personCanvasGroup;
    TutorialPersonAnimationData _animationData;

    void ShowAnimation(const std::string& text, bool showed) override;
    void KillAnimation() override;
    void SetText(const std::string& text) override;
    void ShowPerson() override;
    void HidePerson() override;
    void ShowText() override;
    void HideText() override;

    bool ChangingText() const { return _changeTextSequence != nullptr; }

private:
    void StopAll();
    void StopText();

    std::shared_ptr<Engine::Sequence> _changeTextSequence;
};

class ITutorialPersonPresenter {
public:
    virtual ~ITutorialPersonPresenter() = default;
    virtual Engine::Event<void()>& OnShow() = 0;
    virtual Engine::Event<void()>& OnHide() = 0;
    virtual bool PersonShowed() const = 0;
    virtual bool TextShowed() const = 0;
    virtual void ShowAnimation(const std::string& text) = 0;
    virtual void KillAnimation() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void Show() = 0;
    virtual void Hide(bool playSound) = 0;
    virtual void ShowPerson() = 0;
    virtual void HidePerson() = 0;
    virtual void ShowText() = 0;
    virtual void HideText(bool playSound) = 0;
};

// The flags make every show and hide of a character idempotent.
class TutorialPersonPresenter : public Engine::MonoBehaviour, public ITutorialPersonPresenter {
public:
    ITutorialPersonView* _view = nullptr;

    Engine::Event<void()>& OnShow() override { return _onShow; }
    Engine::Event<void()>& OnHide() override { return _onHide; }
    bool PersonShowed() const override { return _personShowed; }
    bool TextShowed() const override { return _textShowed; }
    void ShowAnimation(const std::string& text) override;
    void KillAnimation() override;
    void SetText(const std::string& text) override;
    void Show() override;
    void Hide(bool playSound) override;
    void ShowPerson() override;
    void HidePerson() override;
    void ShowText() override;
    void HideText(bool playSound) override;

private:
    bool _personShowed = false;
    bool _textShowed = false;
    Engine::Event<void()> _onShow;
    Engine::Event<void()> _onHide;
};

class TutorialHelperView : public Engine::MonoBehaviour {
public:
    std::vector<std::function<void()>> _onPersonShowed;
    std::vector<std::function<void()>> _onPersonHided;

    void OnPersonShowed();
    void OnPersonHided();
};

// The pair of characters as the step graph's callbacks use them, with a localisation key as text.
class TutorialHelperPresenter : public Engine::MonoBehaviour {
public:
    TutorialHelperView* _view = nullptr;
    ITutorialPersonPresenter* _rightPerson = nullptr;
    ITutorialPersonPresenter* _leftPerson = nullptr;

    void ShowHelper(const std::string& text) { ShowRightHelper(text); }
    void ShowRightHelper(const std::string& text);
    void ShowTextRightHelper(const std::string& text);
    void ShowLeftHelper(const std::string& text);
    void ShowTextLeftHelper(const std::string& text);
    void HideHelper();
    void HideHelperWithoutSound();
    void Hide() { HideHelper(); }
    // Hides both after the time; earlier schedules stay.
    void SetHideDelay(float time);
    // For trying the characters out in the scene: the fixed key TestKey.
    static constexpr std::string_view TestKey = "Test";
    void ShowRight() { ShowRightHelper(std::string(TestKey)); }
    void ShowRightText() { ShowTextRightHelper(std::string(TestKey)); }
    void ShowLeft() { ShowLeftHelper(std::string(TestKey)); }
    void ShowLeftText() { ShowTextLeftHelper(std::string(TestKey)); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowOne(ITutorialPersonPresenter& shown, ITutorialPersonPresenter& other, const std::string& text);
    void ShowOneText(ITutorialPersonPresenter& shown, ITutorialPersonPresenter& other, const std::string& text);
    Engine::Task<> HideAfter(float time);
    void Subscribe(bool on);

    bool _subscribed = false;
};

class ITutorialArrowView {
public:
    virtual ~ITutorialArrowView() = default;
    virtual void CreateAnimation() = 0;
    virtual void Show() = 0;
    virtual void ShowWithDelay() = 0;
    virtual void Hide() = 0;
    virtual void Clear() = 0;
};

// The arrow: a show fades it in and pulses its scale for ever, a hide puts it away at once.
class TutorialArrowView : public Engine::MonoBehaviour, public ITutorialArrowView {
public:
    static constexpr float FadeInDuration = 0.2F;
    static constexpr float PulseScale = 1.1F;
    static constexpr float PulseDuration = 0.675F;

    Engine::Ref<Engine::Image> _arrowIcon;
    Engine::Ref<Mover> _mover;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _effects;
    float _delay = 0.5F;

    void CreateAnimation() override;
    void Show() override;
    void ShowWithDelay() override;
    void Hide() override;
    void Clear() override;

    bool DelayedShowPending() const { return _delayed.has_value(); }

private:
    Engine::Task<> ShowAfterDelay();
    void StopDelayed();
    void StopTweens();

    bool _created = false;
    std::optional<Engine::TaskHandle> _delayed;
    std::shared_ptr<Engine::Tween> _fade;
    std::shared_ptr<Engine::Tween> _pulse;
};

class TutorialArrowPresenter : public Engine::MonoBehaviour {
public:
    ITutorialArrowView* _view = nullptr;

    void Show();
    void ShowWithDelay();
    void Hide();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _created = false;
};

// Switches its objects with the hard tutorial: the first list on while it runs, the second list off.
// Sets the present objects of the first list active when value is true, those of the second the opposite.
void SwitchObjects(const std::vector<Engine::Ref<Engine::GameObject>>& active,
                   const std::vector<Engine::Ref<Engine::GameObject>>& inactive, bool value);

class TutorialObjectsEnablerView : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _activateObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _deactivateObjects;

    void SetActiveTutorialObjects(bool value);
};

class TutorialObjectsEnablerPresenter : public Engine::MonoBehaviour {
public:
    TutorialObjectsEnablerView* _view = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BigStateChanged(std::int32_t oldValue, std::int32_t newValue);

    std::shared_ptr<ProfileModel> _profile;
};

// Lift the collection's card buttons, or one card, above the tutorial's shade and put them back; both work
// on the live collection window.
class TutorialChangeCardButtonsParent : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _parentTransform;

    void ChangeParent();
    void ResetParent();
    bool Lifted() const;

private:
    Engine::Ref<Engine::Transform> _holderParent;
};

class TutorialChangeCardViewParent : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> _newParent;
    std::string _cardId;

    void ChangeParent();
    void ResetParent();
    bool Lifted() const;
};

} // namespace VT::MainMenu::Tutorial
