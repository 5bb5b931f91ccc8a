#pragma once

#include "core/lifetime/MonoSingleton.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>

namespace VT {

// A MonoSingleton that also enters its type's static Instance in the soft-reset registry each time a
// component of it wakes (one registration per type: a repeated one replaces the earlier). Instance is
// MonoSingleton's, not T's own, so the registration sets nothing; the instance goes when the reset destroys
// the object that carries it.
template <class T> class ResettableMonoSingleton : public MonoSingleton<T> {
protected:
    ResettableMonoSingleton() = default;

    void Awake() override {
        ResetUtility::Register<T*>(Engine::TypeOf<T>(), "Instance", DefaultFactory());
        MonoSingleton<T>::Awake();
    }

private:
    static const std::function<T*()>& DefaultFactory() {
        static const std::function<T*()> factory = [] { return static_cast<T*>(nullptr); };
        return factory;
    }
};

} // namespace VT
