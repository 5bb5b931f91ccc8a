#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class DiContainer;
class MonoInstaller;

// A component owning a container and the installers that fill it.
class DiContext : public MonoBehaviour {
public:
    ~DiContext() override;

    // The installers run in the order added. Refused (logged) once the context is installed.
    void AddInstaller(MonoInstaller& installer);
    bool IsInstalled() const { return _container != nullptr; }
    // Null until the context is installed.
    DiContainer* Container() const { return _container.get(); }

protected:
    DiContext();

    // Makes the container (a sub-container of the parent, when given), then runs the installers.
    DiContainer& Install(DiContainer* parent);
    // Disposes the container; its objects stay in memory until this component is released.
    void OnDestroy() override;

private:
    std::unique_ptr<DiContainer> _container;
    std::vector<Ref<MonoInstaller>> _installers;
};

// The container of a scene. Put it on the first root object of the scene, so that it wakes before every
// other object: when it wakes it runs its installers, then injects every IInjectable component of the
// scene, inactive ones included, in hierarchy order. An object carrying a UnitContext is left to that
// context, which gets a sub-container. Objects added to the scene later are injected only when made
// through the container (DiContainer::InstantiateTemplate, factories). Disposed when it is destroyed.
class SceneContext : public DiContext {
protected:
    void Awake() override;
};

// The container of a feature unit: a sub-container of the context that injects the unit's object (the
// scene's, or an enclosing unit's, or the container that instantiates the unit's template). When reached,
// it runs its installers and injects its own object and descendants; requests its bindings cannot answer
// go to the parent. Disposed when it is destroyed.
class UnitContext : public DiContext {
protected:
    void Awake() override;

private:
    friend class DiContainer;

    // Called by the injecting container: installs, then injects the unit's objects; each failure is added
    // to the list.
    void SetUp(DiContainer& parent, std::vector<std::string>& failures);
};

} // namespace Engine
