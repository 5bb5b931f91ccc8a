#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

namespace VT {

// An in-match window that a match leaves open over the menu; it reports its enable and disable to whoever
// counts such windows (window, pop-up flag, duel-only flag).
class RegisteringWindowGameplay : public Engine::MonoBehaviour {
public:
    using WindowEvent = Engine::Event<void(Engine::GameObject* window, bool isPopupWindow, bool duelOnly)>;
    static WindowEvent& OnWindowOpened() { return *_onWindowOpened; }
    static WindowEvent& OnWindowClosed() { return *_onWindowClosed; }

    bool _registerParent = false;
    bool _isPopupWindow = false;
    bool _duelOnly = false;

protected:
    void OnEnable() override { OnWindowOpened().Invoke(Window(), _isPopupWindow, _duelOnly); }
    void OnDisable() override { OnWindowClosed().Invoke(Window(), _isPopupWindow, _duelOnly); }

private:
    Engine::GameObject* Window() {
        Engine::Transform* parent = _registerParent ? gameObject().transform().parent() : nullptr;
        return parent ? &parent->gameObject() : &gameObject();
    }

    static inline Engine::PerWorld<WindowEvent> _onWindowOpened;
    static inline Engine::PerWorld<WindowEvent> _onWindowClosed;
};

} // namespace VT
