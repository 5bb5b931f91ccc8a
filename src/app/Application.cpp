#include "app/Application.h"

#include "app/NetworkManager.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(Application) {
    Application::InstanceSlot::Describe(t);
}

void Application::OnValidate() {
    InstanceObservation().Flush();
    IsLoadedObservation().Flush();
}

void Application::Awake() {
    // The log keeps warnings and errors: information entries go.
    Logger::SetShowLogs(false);
    if (Instance()) {
        Engine::Object::DestroyImmediate(&gameObject());
        return;
    }
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    NetworkManager = gameObject().GetComponent<VT::NetworkManager>();
    InstanceSlot::Set(this);
}

void Application::OnDestroy() {
    if (Instance() == this) {
        InstanceSlot::Set(nullptr);
    }
}

void ApplicationSingleton::Awake() {
    _application = gameObject().GetComponent<VT::Application>();
    _networkManager = gameObject().GetComponent<VT::NetworkManager>();
    Singleton::Awake();
}

} // namespace VT
