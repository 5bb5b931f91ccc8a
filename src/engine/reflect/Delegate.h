#pragma once

#include "engine/memory/RecycledBlocks.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Engine {

// What a diagnostic listing shows of a handler: the class that declares its function (null for a free
// function) and the object it is bound to (null when it is bound to none).
struct HandlerInfo {
    const std::type_info* MethodClass = nullptr;
    const void* Target = nullptr;
};

template <class Signature> class Delegate;

// A callable that knows what it calls, so that handler lists can find a handler again: two delegates are
// equal when they call the same member function on the same object, or the same free function. A delegate
// made anew for the same method and object therefore equals an earlier one, which std::function cannot
// offer. Other callables (lambdas, function objects) are held by shared ownership and are equal only to
// copies of the same delegate. A delegate does not keep its target alive.
template <class R, class... Args> class Delegate<R(Args...)> {
public:
    enum class Kind : unsigned char { Null, Function, Method, Callable };

    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}

    Delegate(R (*function)(Args...)) noexcept {
        if (function) {
            _kind = Kind::Function;
            _thunk = &CallFunction;
            StoreBytes(function);
        }
    }

    // A member function bound to an object; a null object gives a null delegate.
    template <class C, class Object>
    requires std::is_base_of_v<C, Object> Delegate(Object* target, R (C::*method)(Args...))
    noexcept { Bind<C>(static_cast<C*>(target), method); }
    template <class C, class Object>
    requires std::is_base_of_v<C, Object> Delegate(const Object* target, R (C::*method)(Args...) const)
    noexcept { Bind<C>(const_cast<C*>(static_cast<const C*>(target)), method); }

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
        Delegate(F&& callable) {
        using Stored = std::decay_t<F>;
        // From the kept blocks: delegates over lambdas are made in the fight (a rune's end-of-capture callback).
        auto owner = std::allocate_shared<Stored>(RecycledAllocator<Stored>(), std::forward<F>(callable));
        _target = owner.get();
        _callable = std::move(owner);
        _kind = Kind::Callable;
        _class = &typeid(Stored);
        _thunk = &CallCallable<Stored>;
    }

    // Calling a null delegate is a programming error (std::bad_function_call); handler lists never hold one.
    R operator()(Args... args) const {
        if (!_thunk) {
            throw std::bad_function_call();
        }
        return _thunk(*this, std::forward<Args>(args)...);
    }
    R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

    bool IsNull() const noexcept { return _kind == Kind::Null; }
    explicit operator bool() const noexcept { return !IsNull(); }
    Kind GetKind() const noexcept { return _kind; }
    // The bound object of a member-function delegate, else null.
    const void* Target() const noexcept { return _kind == Kind::Method ? _target : nullptr; }
    // The class declaring the function: the member function's class, the callable's type, or null.
    const std::type_info* MethodClass() const noexcept { return _class; }
    HandlerInfo Info() const noexcept { return {_class, Target()}; }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a._kind != b._kind) {
            return false;
        }
        switch (a._kind) {
        case Kind::Null:
            return true;
        case Kind::Function:
            return std::memcmp(a._function, b._function, sizeof(a._function)) == 0;
        case Kind::Method:
            return a._target == b._target && *a._class == *b._class &&
                   std::memcmp(a._function, b._function, sizeof(a._function)) == 0;
        case Kind::Callable:
            return a._callable == b._callable;
        }
        return false;
    }

private:
    using Thunk = R (*)(const Delegate&, Args&&...);

    template <class P> void StoreBytes(P pointer) noexcept {
        static_assert(sizeof(P) <= sizeof(_function), "member function pointer too large");
        std::memcpy(_function, &pointer, sizeof(P));
    }
    template <class P> P LoadBytes() const noexcept {
        P pointer;
        std::memcpy(&pointer, _function, sizeof(P));
        return pointer;
    }

    template <class C, class M> void Bind(C* target, M method) noexcept {
        if (!target || !method) {
            return;
        }
        _kind = Kind::Method;
        _target = target;
        _class = &typeid(C);
        _thunk = &CallMethod<C, M>;
        StoreBytes(method);
    }

    static R CallFunction(const Delegate& self, Args&&... args) {
        return self.LoadBytes<R (*)(Args...)>()(std::forward<Args>(args)...);
    }
    template <class C, class M> static R CallMethod(const Delegate& self, Args&&... args) {
        return (static_cast<C*>(self._target)->*self.LoadBytes<M>())(std::forward<Args>(args)...);
    }
    template <class F> static R CallCallable(const Delegate& self, Args&&... args) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(*static_cast<F*>(self._target), std::forward<Args>(args)...);
        } else {
            return std::invoke(*static_cast<F*>(self._target), std::forward<Args>(args)...);
        }
    }

    Thunk _thunk = nullptr;
    void* _target = nullptr;
    const std::type_info* _class = nullptr;
    std::shared_ptr<void> _callable;
    // A free function pointer or a member function pointer, byte for byte (zero padded, so memcmp compares).
    alignas(void*) unsigned char _function[2 * sizeof(void*)] = {};
    Kind _kind = Kind::Null;
};

template <class R, class... Args> Delegate(R (*)(Args...)) -> Delegate<R(Args...)>;
template <class Object, class C, class R, class... Args> Delegate(Object*, R (C::*)(Args...)) -> Delegate<R(Args...)>;
template <class Object, class C, class R, class... Args>
Delegate(const Object*, R (C::*)(Args...) const) -> Delegate<R(Args...)>;

} // namespace Engine
