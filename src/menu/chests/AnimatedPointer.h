#pragma once

// The menu's animated pointer: a bobbing arrow over a pointer target. The chest hint's pointer keeps out of
// sight while a menu or gameplay window covers the home screen and shows again when the last one closes; the
// others go away for good on a touch once their grace time is over, or when the menu's current window changes.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "menu/shell/TutorialSystemAccess.h"

#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Tweener;
} // namespace Engine

namespace VT::Shell {
class RegisteringPanelController;
} // namespace VT::Shell

namespace VT::MainMenu::Lootbox {

class MenuPointerTarget;

class LootboxHelperAnimatedPointerPresenter : public Engine::MonoBehaviour {
public:
    // How far the arrow bobs above its target, and how long one way takes.
    static constexpr float BobHeight = 20.0F;
    static constexpr float BobDuration = 0.4F;

    // The arrow's picture; its object is what shows and hides.
    Engine::Ref<Engine::Image> _arrow;
    // The chest hint's pointer keeps out of the way of the windows; the tutorial's points into them.
    bool _hideUnderWindows = true;
    // Touches this long after pointing leave a pointer that points into windows in place; later ones take it away.
    float _blockWaitTime = 2.0F;

    void Prepare(MenuPointerTarget&) {}
    void PointAt(MenuPointerTarget& target);
    void StopPointing();

    MenuPointerTarget* Target() const { return _target.Get(); }
    bool IsShown() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static bool Covered();
    void Refresh();
    void SetShown(bool shown);
    void WindowTryChanged();
    void ListenToWindows();

    Engine::Ref<MenuPointerTarget> _target;
    std::shared_ptr<Engine::Tweener> _bob;
    // Set while pointing where touches and window changes may break it off.
    bool _breakable = false;
    double _graceEnd = 0.0;
    Engine::Ref<Shell::RegisteringPanelController> _windows;
};

// A place the animated pointer points at: the object it sits on.
class MenuPointerTarget : public Engine::MonoBehaviour, public IPointerTarget {
public:
    Engine::Ref<LootboxHelperAnimatedPointerPresenter> _pointer;

    Engine::Vector3 Position() const;
    void Prepare() override;
    void Activate() override;
    // Takes the pointer away, when it points here.
    void Deactivate() override;
};

// An arrow picture under parent, drawn over what parent held before, hidden until it points somewhere.
LootboxHelperAnimatedPointerPresenter& AddAnimatedPointer(Engine::GameObject& parent, const std::string& name,
                                                          bool hideUnderWindows);
// A pointer target on object, reached by pointer.
MenuPointerTarget& AddPointerTarget(Engine::GameObject& object, LootboxHelperAnimatedPointerPresenter& pointer);

} // namespace VT::MainMenu::Lootbox
