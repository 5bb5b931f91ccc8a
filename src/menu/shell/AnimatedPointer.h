#pragma once

// The menu's animated pointer: a pulsing, wobbling hand over a pointer target. The menu has one, reached by
// every target through the single adapter; it shows only for the target prepared last, and goes on a touch
// once its grace time is over, when the menu's current window changes, or when that target lets it go. The
// chest hint has a pointer of its own, driven directly, which keeps out of sight while a menu or gameplay
// window covers the home screen and shows again when the last one closes.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/TutorialSystemAccess.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class Transform;
class Tweener;
} // namespace Engine

namespace VT {
class Mover;
} // namespace VT

namespace VT::Shell {
class GameplayWindowsManager;
class RegisteringPanelController;
} // namespace VT::Shell

namespace VT::MainMenu::AnimatedPointer {

class PointerTarget;

// Over the menu's windows, which draw at 0 in the order they opened, and under the chest opening's windows.
inline constexpr int MenuPointerSortingOrder = 1;

class AnimatedPointerView : public Engine::MonoBehaviour {
public:
    // How far the hand wobbles above its place, and how long one way takes.
    static constexpr float BobHeight = 20.0F;
    static constexpr float BobDuration = 0.4F;

    // Moved onto the target; its group fades the pointer in and out.
    Engine::Ref<Engine::Transform> _pointerHolder;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _fadeDuration = 0.2F;
    // The hand, which pulses.
    Engine::Ref<Engine::Transform> _pointer;
    float _scaleTo = 1.1F;
    float _scaleDuration = 0.675F;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _effects;
    Engine::Ref<Mover> _mover;

    void SetPosition(const Engine::Vector3& position);
    void Show();
    void Hide();
    void PlayAnimation();
    void StopAnimation();
    void PlayEffects();
    void StopEffects();

    bool IsShown() const;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Tweener> _showTweener;
    std::shared_ptr<Engine::Tweener> _scaleTweener;
};

class IAnimatedPointerPresenter {
public:
    virtual ~IAnimatedPointerPresenter() = default;
    virtual void Prepare(PointerTarget& target) = 0;
    virtual void PointAt(PointerTarget& target) = 0;
    virtual void StopPointingAt(PointerTarget& target) = 0;
    virtual void StopPointing() = 0;
};

// What takes the menu's pointer away: the menu's current window changing while it is active.
class PointerBreaker : public Engine::MonoBehaviour {
public:
    Engine::Event<void(bool)> OnBreakRequested;

    void Activate() { _isActive = true; }
    void Deactivate() { _isActive = false; }
    bool CanPoint() const { return true; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CurrentWindowChangedHandler();

    bool _isActive = false;
    Engine::Ref<Shell::RegisteringPanelController> _windows;
};

// What hides the chest hint's pointer: any menu or gameplay window open.
class LootboxHelperPointerBreaker : public Engine::MonoBehaviour {
public:
    Engine::Event<void(bool)> OnBreakRequested;

    void Activate() {}
    void Deactivate() {}
    static bool CanPoint();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CurrentWindowChangedHandler();

    Engine::Ref<Shell::RegisteringPanelController> _windows;
    Engine::Ref<Shell::GameplayWindowsManager> _gameplayWindows;
};

class AnimatedPointerPresenter : public Engine::MonoBehaviour, public IAnimatedPointerPresenter {
public:
    Engine::Ref<AnimatedPointerView> _view;
    Engine::Ref<PointerBreaker> _pointerBreaker;
    // Touches this long after pointing leave the pointer in place; later ones take it away.
    float _blockWaitTime = 2.0F;

    void Prepare(PointerTarget& target) override;
    void PointAt(PointerTarget& target) override;
    void StopPointingAt(PointerTarget& target) override;
    void StopPointing() override;

    // The prepared target.
    PointerTarget* Target() const { return _target.Get(); }
    bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BreakRequestedHandler(bool);

    Engine::Ref<PointerTarget> _target;
    // The grace wait runs until its end; none while no pointing waits for it.
    bool _graceRunning = false;
    double _graceEnd = 0.0;
    bool _checkTouch = false;
};

class LootboxHelperAnimatedPointerPresenter : public Engine::MonoBehaviour, public IAnimatedPointerPresenter {
public:
    Engine::Ref<AnimatedPointerView> _view;
    Engine::Ref<LootboxHelperPointerBreaker> _pointerBreaker;

    void Prepare(PointerTarget&) override {}
    void PointAt(PointerTarget& target) override;
    // Hides the pointer while target stays remembered.
    void StopPointingAt(PointerTarget& target) override;
    void StopPointing() override;

    PointerTarget* Target() const { return _target.Get(); }
    bool IsShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BreakRequestedHandler(bool breakNeeded);
    void Show();
    void Hide();

    Engine::Ref<PointerTarget> _target;
    bool _shown = false;
};

// The menu's single way to its pointer.
class AnimatedPointerAdapter : public Engine::MonoBehaviour {
public:
    Engine::Ref<AnimatedPointerPresenter> _animatedPointerPresenter;

    static AnimatedPointerAdapter* Instance() { return _instance->Get(); }

    void Prepare(PointerTarget& target);
    void PointAt(PointerTarget& target);
    void StopPointingAt(PointerTarget& target);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<AnimatedPointerAdapter>> _instance;
};

// A place a pointer points at: the object it sits on. Its own calls go to the menu's pointer.
class PointerTarget : public Engine::MonoBehaviour, public IPointerTarget {
public:
    Engine::Vector3 Position() const;
    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
};

// The menu's pointer over menuCanvas, with its adapter; the one already there when this menu has it.
AnimatedPointerPresenter& AddMenuPointer(Engine::GameObject& menuCanvas);
// The chest hint's pointer under parent, hidden until it points somewhere.
LootboxHelperAnimatedPointerPresenter& AddLootboxHelperPointer(Engine::GameObject& parent, const std::string& name);
// A pointer target on object.
PointerTarget& AddPointerTarget(Engine::GameObject& object);

} // namespace VT::MainMenu::AnimatedPointer
