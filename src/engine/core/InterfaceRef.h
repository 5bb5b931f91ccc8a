#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

// A pointer to an interface whose implementation may be an engine object (a component, destroyed with its
// scene) or a plain object that outlives its users. It reads null once an engine object behind it is
// destroyed, so a user can leave what it subscribed to without touching freed memory; a plain object is
// trusted to outlive it.
template <class T> class InterfaceRef {
public:
    InterfaceRef() noexcept = default;
    InterfaceRef(std::nullptr_t) noexcept {}
    InterfaceRef(T* target) : _target(target), _owner(dynamic_cast<Object*>(target)), _isObject(_owner.Get()) {}
    InterfaceRef(T& target) : InterfaceRef(&target) {}

    T* Get() const noexcept { return _target && (!_isObject || _owner.Get()) ? _target : nullptr; }
    // As with Ref, reaching through a dead or empty pointer is a programming error and throws.
    T* operator->() const {
        T* target = Get();
        if (!target) {
            Detail::DereferencedDeadObject();
        }
        return target;
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }

private:
    T* _target = nullptr;
    Ref<Object> _owner;
    bool _isObject = false;
};

} // namespace Engine
