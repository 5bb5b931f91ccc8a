#include "engine/di/DiContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"
#include "engine/log/Log.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine {

DiContainer& MonoInstaller::Container() const {
    if (!_container) {
        throw std::logic_error("MonoInstaller::Container() is only available once a context installs it");
    }
    return *_container;
}

DiContext::DiContext() = default;
DiContext::~DiContext() = default;

void DiContext::AddInstaller(MonoInstaller& installer) {
    if (IsInstalled()) {
        Log::Error("[DI] The installer '" + DiDetail::TypeName(typeid(installer)) + "' on '" + installer.name() +
                   "' came after '" + name() + "' was installed; it is not run");
        return;
    }
    _installers.emplace_back(installer);
}

DiContainer& DiContext::Install(DiContainer* parent) {
    _container = parent ? parent->CreateSubContainer() : std::make_unique<DiContainer>();
    for (const Ref<MonoInstaller>& handle : _installers) {
        MonoInstaller* installer = handle.Get();
        if (!installer) {
            continue;
        }
        installer->_container = _container.get();
        try {
            installer->InstallBindings();
        } catch (const std::exception& e) {
            Log::Error("[DI] The installer '" + DiDetail::TypeName(typeid(*installer)) + "' on '" + installer->name() +
                       "' failed: " + e.what());
        }
    }
    return *_container;
}

void DiContext::OnDestroy() {
    if (_container) {
        _container->Dispose();
    }
}

void SceneContext::Awake() {
    if (IsInstalled()) {
        return;
    }
    if (transform().parent() || transform().GetSiblingIndex() != 0) {
        Log::Warning("[DI] The SceneContext on '" + name() +
                     "' is not the first root object of its scene: objects before it wake before they are injected");
    }
    DiContainer& container = Install(nullptr);
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : gameObject().scene().GetRootGameObjects()) {
        roots.emplace_back(root);
    }
    for (const Ref<GameObject>& root : roots) {
        if (GameObject* live = root.Get()) {
            container.InjectGameObject(*live);
        }
    }
}

void UnitContext::Awake() {
    if (!IsInstalled()) {
        Log::Error("[DI] The UnitContext on '" + name() +
                   "' was not reached by an enclosing context or container: its objects are not injected");
    }
}

void UnitContext::SetUp(DiContainer& parent, std::vector<std::string>& failures) {
    if (IsInstalled()) {
        failures.push_back("The UnitContext on '" + name() + "' was set up already");
        return;
    }
    DiContainer& container = Install(&parent);
    container.InjectTree(gameObject(), &gameObject(), nullptr, {}, failures);
}

} // namespace Engine
