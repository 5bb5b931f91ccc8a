#pragma once

#include "app/ObservableInstance.h"
#include "core/lifetime/Singleton.h"
#include "core/observables/ObservableMembers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace VT {

class NetworkManager;

// The persistent application object of the process: one per process (a second one destroys itself), kept
// across scene loads until a soft reset. It owns the match-networking role of the process.
class Application : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Application);
    VT_OBSERVABLE_OWNER(Application);
    // Set once the main menu has finished loading.
    VT_OBSERVABLE(bool, IsLoaded, false);

public:
    using InstanceSlot = ObservableInstance<Application>;

    static Application* Instance() { return InstanceSlot::Get(); }
    static InstanceSlot::Field& InstanceObservation() { return InstanceSlot::Observation(); }

    // The match connection manager on the same object.
    Engine::Ref<VT::NetworkManager> NetworkManager;

    // Re-announces Instance and IsLoaded to their subscribers.
    virtual void OnValidate();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The holder of the application object's components, found on its own object.
class ApplicationSingleton : public Singleton<ApplicationSingleton> {
public:
    VT::Application* Application() const { return _application.Get(); }
    VT::NetworkManager* NetworkManager() const { return _networkManager.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<VT::Application> _application;
    Engine::Ref<VT::NetworkManager> _networkManager;
};

} // namespace VT
