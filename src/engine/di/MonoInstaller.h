#pragma once

#include "engine/core/MonoBehaviour.h"

namespace Engine {

class DiContainer;

// A component that makes bindings. The context it is added to (SceneContext, UnitContext) calls
// InstallBindings once, before it injects anything.
class MonoInstaller : public MonoBehaviour {
public:
    virtual void InstallBindings() = 0;

protected:
    MonoInstaller() = default;

    // The container being installed; asking outside a context's installation is a programming error
    // (std::logic_error).
    DiContainer& Container() const;

private:
    friend class DiContext;

    DiContainer* _container = nullptr;
};

} // namespace Engine
