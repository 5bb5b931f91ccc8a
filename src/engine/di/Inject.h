#pragma once

// What an injected class needs to declare its dependencies; see DiContainer.h for the container itself.
// Component headers include this one; installers and contexts include DiContainer.h.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class DiContainer;
class GameObject;
class InjectContext;
struct DiAccess;
template <class> class DiSingleProvider;
template <class> class DiNewComponentProvider;
template <class, class...> class Factory;

// Components that the container injects when it walks a scene or a new template instance implement this,
// normally through VT_INJECTABLE. Plain objects made by the container need neither.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    // Resolves and calls this object's Construct (then OnInjected); false (with the reason in the context)
    // when a dependency cannot be resolved.
    virtual bool InjectDependencies(InjectContext& context) = 0;
};

// The declared constructor parameters of a plain object the container makes.
template <class... Params> struct InjectArgs {};

// An id given in a parameter type: Named<IFoo, "HomeScreenChestPanel">.
template <std::size_t N> struct DiIdText {
    char Text[N]{};
    constexpr DiIdText(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            Text[i] = text[i];
        }
    }
    constexpr std::string_view View() const { return {Text, N - 1}; }
};

template <class T, DiIdText Id> class Named {
public:
    static constexpr std::string_view IdText = Id.View();

    explicit Named(T& value) : _value(&value) {}
    T& Get() const { return *_value; }
    T& operator*() const { return *_value; }
    T* operator->() const { return _value; }
    operator T&() const { return *_value; }

private:
    T* _value;
};

namespace DiDetail {

template <class T> struct IsVectorOfPointers : std::false_type {};
template <class U, class A> struct IsVectorOfPointers<std::vector<U*, A>> : std::true_type { using Element = U; };

template <class T> struct IsNamed : std::false_type {};
template <class U, DiIdText Id> struct IsNamed<Named<U, Id>> : std::true_type { using Element = U; };

template <class T> struct MemberSignature;
template <class C, class R, class... Ps> struct MemberSignature<R (C::*)(Ps...)> { using Params = std::tuple<Ps...>; };
template <class C, class R, class... Ps> struct MemberSignature<R (C::*)(Ps...) noexcept> {
    using Params = std::tuple<Ps...>;
};

template <class P> class Param;

} // namespace DiDetail

// What one injection knows: the container serving it, the asker (the object being injected, for the
// messages and for bindings that search the asker's game object) and a factory's arguments.
class InjectContext {
public:
    DiContainer& Container() const { return *_container; }
    // The asker's game object; null for plain objects.
    GameObject* AskerObject() const { return _askerObject; }
    const std::type_info* AskerType() const { return _askerType; }
    // Why the injection failed (empty while it has not).
    const std::string& Error() const { return _error; }

    // "'Presenter' on 'HomeScreen'", "'EventPresenter'", or "a direct request".
    std::string DescribeAsker() const;

private:
    friend class DiContainer;
    friend struct DiAccess;
    template <class> friend class DiDetail::Param;
    template <class> friend class DiSingleProvider;
    template <class> friend class DiNewComponentProvider;
    template <class, class...> friend class Factory;

    struct Extra {
        const std::type_info* Type;
        void* Value;
        bool Used = false;
    };

    InjectContext(DiContainer& container, const std::type_info* askerType, GameObject* askerObject)
        : _container(&container), _askerType(askerType), _askerObject(askerObject) {}

    // The object bound to the contract (a pointer to the contract type); null with the error set.
    void* Resolve(const std::type_info& contract, std::string_view id);
    bool ResolveAll(const std::type_info& contract, std::string_view id, std::vector<void*>& out);
    // An unused factory argument of exactly this type, marked used; null when there is none.
    void* TakeExtra(const std::type_info& type);
    // The first factory argument nothing took, or null.
    const Extra* UnusedExtra() const;
    void Fail(std::string message);

    DiContainer* _container;
    const std::type_info* _askerType;
    GameObject* _askerObject;
    std::span<Extra> _extras;
    std::string _error;
};

namespace DiDetail {

// U&, const U&, or U by value.
template <class P> class Param {
public:
    using U = std::remove_cvref_t<P>;
    static_assert(!std::is_pointer_v<U>, "ask for a dependency as a reference (IFoo&), not a pointer");
    static_assert(!std::is_rvalue_reference_v<P>, "a dependency cannot be taken by rvalue reference");

    bool Resolve(InjectContext& context) {
        if (void* extra = context.TakeExtra(typeid(U))) {
            _value = static_cast<U*>(extra);
            return true;
        }
        _value = static_cast<U*>(context.Resolve(typeid(U), {}));
        return _value != nullptr;
    }
    P Get() const { return static_cast<P>(*_value); }

private:
    U* _value = nullptr;
};

template <class P>
requires IsVectorOfPointers<std::remove_cvref_t<P>>::value class Param<P> {
public:
    using V = std::remove_cvref_t<P>;
    using U = typename IsVectorOfPointers<V>::Element;

    bool Resolve(InjectContext& context) {
        std::vector<void*> found;
        if (!context.ResolveAll(typeid(U), {}, found)) {
            return false;
        }
        for (void* object : found) {
            _values.push_back(static_cast<U*>(object));
        }
        return true;
    }
    P Get() { return static_cast<P>(_values); }

private:
    V _values;
};

template <class P>
requires IsNamed<std::remove_cvref_t<P>>::value class Param<P> {
public:
    using N = std::remove_cvref_t<P>;
    using U = typename IsNamed<N>::Element;

    bool Resolve(InjectContext& context) {
        _value = static_cast<U*>(context.Resolve(typeid(U), N::IdText));
        return _value != nullptr;
    }
    N Get() const { return N(*_value); }

private:
    U* _value = nullptr;
};

template <> class Param<DiContainer&> {
public:
    bool Resolve(InjectContext& context) {
        _container = &context.Container();
        return true;
    }
    DiContainer& Get() const { return *_container; }

private:
    DiContainer* _container = nullptr;
};

template <class Tuple> struct ParamsOf;
template <class... Ps> struct ParamsOf<std::tuple<Ps...>> { using Type = std::tuple<Param<Ps>...>; };

// Resolves every parameter in declared order, stopping at the first failure.
template <class... Ps> bool ResolveParams(std::tuple<Param<Ps>...>& params, InjectContext& context) {
    return std::apply([&context](auto&... param) { return (param.Resolve(context) && ...); }, params);
}

} // namespace DiDetail

// The container's access to the objects it builds and injects; befriend it (VT_INJECTABLE does) to keep
// Construct, OnInjected or the declared constructor private.
struct DiAccess {
    template <class T> static constexpr bool HasConstruct() {
        return requires {
            &T::Construct;
        };
    }
    template <class T> static constexpr bool HasOnInjected() {
        return requires(T & object) {
            object.OnInjected();
        };
    }

    // Calls Construct with its resolved parameters, then OnInjected. False (reason in the context) when a
    // parameter cannot be resolved; nothing is called then.
    template <class T> static bool Inject(T& object, InjectContext& context) {
        if constexpr (HasConstruct<T>()) {
            using Params =
                typename DiDetail::ParamsOf<typename DiDetail::MemberSignature<decltype(&T::Construct)>::Params>::Type;
            Params params;
            if (!DiDetail::ResolveParams(params, context)) {
                return false;
            }
            std::apply([&object](auto&... param) { (object.*(&T::Construct))(param.Get()...); }, params);
        }
        if constexpr (HasOnInjected<T>()) {
            object.OnInjected();
        }
        return true;
    }

    // Makes a T with its declared constructor parameters (or its default constructor); null (reason in the
    // context) when a parameter cannot be resolved.
    template <class T> static std::unique_ptr<T> Create(InjectContext& context) {
        if constexpr (requires { typename T::InjectConstructor; }) {
            return CreateWith<T>(context, static_cast<typename T::InjectConstructor*>(nullptr));
        } else {
            static_assert(std::is_default_constructible_v<T>,
                          "declare the constructor's dependencies: using InjectConstructor = InjectArgs<...>;");
            return std::unique_ptr<T>(new T());
        }
    }

private:
    template <class T, class... Ps> static std::unique_ptr<T> CreateWith(InjectContext& context, InjectArgs<Ps...>*) {
        std::tuple<DiDetail::Param<Ps>...> params;
        if (!DiDetail::ResolveParams(params, context)) {
            return nullptr;
        }
        return std::apply([](auto&... param) { return std::unique_ptr<T>(new T(param.Get()...)); }, params);
    }
};

// Inside the class body of a component the container injects (the class also derives from IInjectable): the
// override of InjectDependencies and friendship with DiAccess. Access specifiers are not changed.
#define VT_INJECTABLE(Class)                                                                                           \
    bool InjectDependencies(::Engine::InjectContext& vtContext) override {                                             \
        static_assert(::Engine::DiAccess::HasConstruct<Class>() || ::Engine::DiAccess::HasOnInjected<Class>(),         \
                      #Class " has neither one Construct method nor OnInjected()");                                    \
        return ::Engine::DiAccess::Inject<Class>(*this, vtContext);                                                    \
    }                                                                                                                  \
    friend struct ::Engine::DiAccess

} // namespace Engine
