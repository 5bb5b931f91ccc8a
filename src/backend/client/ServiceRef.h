#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace VT {

namespace Detail {
[[noreturn]] void ThrowMissingService(const char* typeName);
}

// The registry's answer to a service look-up: tests false when no registered service is of the type.
// Using a missing service through -> or * is a programming error that throws std::logic_error naming the
// type (the engine logs it at the task or callback boundary) instead of touching a null pointer.
template <class T> class ServiceRef {
public:
    ServiceRef() = default;
    explicit ServiceRef(T* service) : _service(service) {}

    T* Get() const noexcept { return _service; }
    explicit operator bool() const noexcept { return _service != nullptr; }
    T* operator->() const {
        if (!_service) {
            Detail::ThrowMissingService(typeid(T).name());
        }
        return _service;
    }
    T& operator*() const { return *operator->(); }

private:
    T* _service = nullptr;
};

} // namespace VT
