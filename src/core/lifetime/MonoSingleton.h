#pragma once

#include "core/lifetime/SingletonNames.h"
#include "core/observables/EventAccess.h"
#include "core/util/KLogger.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

#include <type_traits>

namespace VT {

// Makes a scene component the one reachable instance of its type T (which derives from MonoSingleton<T>) in
// its world (each world has its own): the first component of T to wake becomes the instance; any later one, while that
// instance lives, is reported and removed (the component only, not its scene object). The instance stops being one when
// it is destroyed. A subclass that overrides Awake or OnDestroy calls the base's.
template <class T> class MonoSingleton : public Engine::MonoBehaviour {
public:
    using InstanceChangedEvent = Engine::Event<void(T* oldValue, T* newValue)>;

    // The registered component; null when there is none or it has been destroyed.
    static T* Instance() { return _instance->Get(); }

    // Raised on the component that becomes (null, it) or stops being (it, null) the instance.
    EventAccess<InstanceChangedEvent> OnInstanceChanged() {
        return EventAccess<InstanceChangedEvent>(_onInstanceChanged);
    }

protected:
    MonoSingleton() = default;

    void Awake() override {
        static_assert(std::is_base_of_v<MonoSingleton, T>, "T derives from MonoSingleton<T>");
        if (_instance->Get()) {
            KLogger::LogErrorFormat("{0} singleton duplication in {1}", Detail::SimpleTypeName(typeid(T)),
                                    Engine::Component::name());
            Engine::Object::Destroy(this);
            return;
        }
        T* self = static_cast<T*>(this);
        _instance = self;
        _onInstanceChanged.Invoke(nullptr, self);
    }

    void OnDestroy() override {
        T* self = static_cast<T*>(this);
        if (_instance->Get() != self) {
            return;
        }
        _onInstanceChanged.Invoke(self, nullptr);
        _instance = nullptr;
    }

private:
    InstanceChangedEvent _onInstanceChanged;
    static inline Engine::PerWorld<Engine::Ref<T>> _instance;
};

} // namespace VT
