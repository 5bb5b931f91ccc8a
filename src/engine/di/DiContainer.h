#pragma once

// The dependency-injection container of the menu's feature units: bindings of contracts (interfaces) to
// sources, installers that make them, containers of scenes and units that resolve from their parent, and
// injection through `Construct` methods and declared constructors.
//
// How an object says what it needs. Dependencies are the parameters of its `Construct` method (components
// and plain objects) or of its constructor (plain objects made by the container, declared with
// `using InjectConstructor = InjectArgs<...>;`). Once Construct has run, `OnInjected()` runs if the class
// has one. Both are found at compile time: Construct must not be overloaded, and must be public unless the
// class befriends Engine::DiAccess (VT_INJECTABLE does). A parameter asks for:
//   IFoo& / const IFoo& / Value    the one object bound to the type (a copy for a parameter by value)
//   std::vector<IFoo*>             every object bound to the type, in binding order (possibly none)
//   Named<IFoo, "Id">              the one object bound to the type under that id
//   DiContainer&                   the container serving this injection
// A factory's arguments (Factory::Create) are taken first by parameters of their type.
//
//   class HomeScreenPresenter : public MonoBehaviour, public IInjectable {
//       VT_INJECTABLE(HomeScreenPresenter);
//   public:
//       void Construct(IHomeScreenView& view, IStoreWindowPresenter& store);
//   };
//   void HomeScreenInstaller::InstallBindings() {
//       Container().Bind<IHomeScreenEventPresenter>().To<HomeScreenEventPresenter>().AsSingle();
//       Container().Bind<IHomeScreenView>().To<HomeScreenView>().FromComponentOnAsker();
//       Container().Bind<ILootboxPanelPresenter>().WithId("HomeScreenChestPanel").FromInstance(*_lootboxes);
//   }
//
// Failures are results: a missing or ambiguous binding is logged with the type asked for and the asker
// ("[DI] Cannot resolve 'IFoo' for 'Presenter' on 'HomeScreen': no binding"), and the asker's Construct
// is not called. Main thread only; no state outside the containers.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class Transform;
class UnitContext;

namespace DiDetail {

// A binding's source: yields the objects (as pointers to the binding's concrete type) for one request.
class Provider {
public:
    virtual ~Provider() = default;
    virtual bool Provide(InjectContext& asker, std::vector<void*>& out, std::string& error) = 0;
    // Whether Provide can answer without an asker and without making anything.
    virtual bool HasObject() const { return true; }
};

struct ContractCast {
    std::type_index Contract;
    const std::type_info* ContractType;
    void* (*Cast)(void* concrete);
};

template <class Concrete, class Contract> void* CastTo(void* concrete) {
    return static_cast<Contract*>(static_cast<Concrete*>(concrete));
}

std::string TypeName(const std::type_info& type);
// "'A', 'B'"
std::string TypeNames(std::initializer_list<const std::type_info*> types);

} // namespace DiDetail

template <class TConcrete, class... TContracts> class DiBinder;
template <class... TContracts> class DiContractsBinder;
template <class TFactory, class... TContracts> class DiFactoryBinder;

class DiContainer {
public:
    DiContainer();
    // Disposes (if not done yet), then releases the objects it made, last made first.
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // A container whose requests fall back on this one. It is disposed with this one, before it.
    std::unique_ptr<DiContainer> CreateSubContainer();
    DiContainer* Parent() const { return _parent; }

    // Starts a binding of one or more contracts; finish it with a source (FromInstance, AsSingle, ...).
    // Several contracts share one source: one instance serves them all. With more than one contract, name
    // the concrete type with To<T>().
    template <class... TContracts> auto Bind();
    // Binds a factory type (deriving from Factory<TResult, TArgs...>) as itself, or as the contracts given.
    template <class TFactory, class... TContracts> auto BindFactory();

    // The one object bound to T (for a direct request: bindings that search the asker's object fail).
    // Null, logged, when there is none, more than one, or its source fails.
    template <class T> T* Resolve(std::string_view id = {}) {
        InjectContext context(*this, nullptr, nullptr);
        void* found = context.Resolve(typeid(T), id);
        if (!found) {
            LogFailure(context);
        }
        return static_cast<T*>(found);
    }
    // Every object bound to T, from this container then its parents; empty (logged) when a source fails.
    template <class T> std::vector<T*> ResolveAll(std::string_view id = {}) {
        InjectContext context(*this, nullptr, nullptr);
        std::vector<void*> found;
        std::vector<T*> result;
        if (!context.ResolveAll(typeid(T), id, found)) {
            LogFailure(context);
            return result;
        }
        for (void* object : found) {
            result.push_back(static_cast<T*>(object));
        }
        return result;
    }

    // Injects an object made elsewhere (its Construct, then OnInjected); false (logged) on failure.
    template <class T> bool Inject(T& object) {
        GameObject* owner = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            owner = &object.gameObject();
        }
        InjectContext context(*this, &typeid(object), owner);
        if (!DiAccess::Inject<T>(object, context)) {
            LogFailure(context);
            return false;
        }
        return true;
    }
    // Injects every IInjectable component of the object and its descendants, inactive ones included, in
    // hierarchy order; a descendant carrying a UnitContext gets its own sub-container of this one. False
    // when any injection failed (each failure is logged).
    bool InjectGameObject(GameObject& root);
    // A new instance of the object template, injected before it wakes, then placed under the parent
    // (keeping its local placement; the scene's roots without one). Null (logged) on failure.
    GameObject* InstantiateTemplate(std::string_view path, Transform* parent = nullptr);

    // Ends the service of what this container holds: sub-containers first, then Dispose on every
    // IDisposable it made (last made first), then on the other objects bound here under the IDisposable
    // contract (last bound first; each object once; nothing is made for it). The objects themselves live
    // until the container is destroyed, so code that still holds them at teardown does not crash. Later
    // requests fail.
    void Dispose();
    bool IsDisposed() const { return _disposed; }

private:
    friend class InjectContext;
    friend class UnitContext;
    template <class, class...> friend class DiBinder;
    template <class...> friend class DiContractsBinder;
    template <class, class...> friend class DiFactoryBinder;
    template <class, class...> friend class Factory;
    template <class> friend class DiSingleProvider;

    struct Binding {
        std::string Id;
        const std::type_info* ContractType;
        void* (*Cast)(void* concrete);
        std::shared_ptr<DiDetail::Provider> Provider;
    };
    explicit DiContainer(DiContainer* parent);

    void AddBinding(std::span<const DiDetail::ContractCast> contracts, std::string id,
                    std::shared_ptr<DiDetail::Provider> provider);
    bool ResolveOne(InjectContext& asker, const std::type_info& contract, std::string_view id, void*& out,
                    std::string& error);
    bool ResolveList(InjectContext& asker, const std::type_info& contract, std::string_view id, std::vector<void*>& out,
                     std::string& error);
    // Takes ownership of an object this container made; `disposable` is its IDisposable part, if any.
    void Adopt(std::shared_ptr<void> object, IDisposable* disposable);

    // The walk behind InjectGameObject; `unitRoot` is the object of the UnitContext being set up (its own
    // context is not set up again), `target` the component that receives `extras`.
    void InjectTree(GameObject& object, const GameObject* unitRoot, Component* target,
                    std::span<InjectContext::Extra> extras, std::vector<std::string>& failures);
    // Instantiates under an inactive holder, injects, then places it; behind InstantiateTemplate and
    // factories. `findTarget` picks the component that receives the factory's arguments.
    GameObject* InstantiateInjected(std::string_view path, Transform* parent,
                                    const std::function<Component*(GameObject&)>& findTarget,
                                    const std::type_info* targetType, std::span<InjectContext::Extra> extras,
                                    Component*& target, std::string& error);

    static void LogFailure(const InjectContext& context);
    static void LogError(const std::string& message);

    DiContainer* _parent = nullptr;
    std::vector<DiContainer*> _children;
    std::unordered_map<std::type_index, std::vector<Binding>> _bindings;
    std::vector<std::shared_ptr<void>> _owned; // in the order made
    std::vector<IDisposable*> _disposables;    // in the order made
    bool _disposed = false;
};

// ---- sources ----

template <class T> class DiInstanceProvider final : public DiDetail::Provider {
public:
    explicit DiInstanceProvider(T& instance) : _instance(&instance) {
        if constexpr (std::is_base_of_v<Object, T>) {
            _handle = Ref<T>(instance);
        }
    }
    bool Provide(InjectContext&, std::vector<void*>& out, std::string& error) override {
        if constexpr (std::is_base_of_v<Object, T>) {
            if (!_handle) {
                error = "the bound instance was destroyed";
                return false;
            }
        }
        out.push_back(_instance);
        return true;
    }

private:
    T* _instance;
    Ref<std::conditional_t<std::is_base_of_v<Object, T>, T, Object>> _handle;
};

template <class T> class DiMethodProvider final : public DiDetail::Provider {
public:
    explicit DiMethodProvider(std::function<T*()> getter) : _getter(std::move(getter)) {}
    bool Provide(InjectContext&, std::vector<void*>& out, std::string& error) override {
        T* found = nullptr;
        try {
            found = _getter ? _getter() : nullptr;
        } catch (const std::exception& e) {
            error = std::string("the getter threw: ") + e.what();
            return false;
        }
        if (!found) {
            error = "the getter found nothing";
            return false;
        }
        out.push_back(found);
        return true;
    }

private:
    std::function<T*()> _getter;
};

template <class T> class DiSingleProvider final : public DiDetail::Provider {
public:
    explicit DiSingleProvider(DiContainer& owner) : _owner(owner) {}
    bool HasObject() const override { return _instance != nullptr; }
    bool Provide(InjectContext&, std::vector<void*>& out, std::string& error) override {
        if (!_instance) {
            if (_creating) {
                error = "circular dependency: '" + DiDetail::TypeName(typeid(T)) + "' is being made already";
                return false;
            }
            _creating = true;
            std::unique_ptr<T> made;
            InjectContext context(_owner, &typeid(T), nullptr);
            try {
                made = DiAccess::Create<T>(context);
                if (made && !DiAccess::Inject<T>(*made, context)) {
                    made.reset();
                }
            } catch (const std::exception& e) {
                made.reset();
                context.Fail(std::string("its making threw: ") + e.what());
            }
            _creating = false;
            if (!made) {
                error = "making '" + DiDetail::TypeName(typeid(T)) + "' failed: " + context.Error();
                return false;
            }
            _instance = made.get();
            IDisposable* disposable = nullptr;
            if constexpr (std::is_base_of_v<IDisposable, T>) {
                disposable = made.get();
            }
            _owner.Adopt(std::shared_ptr<void>(std::move(made)), disposable);
        }
        out.push_back(_instance);
        return true;
    }

private:
    DiContainer& _owner;
    T* _instance = nullptr;
    bool _creating = false;
};

enum class DiComponentSearch { OnAsker, AllOnAsker, InAskerChildren };

template <class T> class DiComponentProvider final : public DiDetail::Provider {
public:
    explicit DiComponentProvider(DiComponentSearch search) : _search(search) {}
    bool HasObject() const override { return false; }
    bool Provide(InjectContext& asker, std::vector<void*>& out, std::string& error) override {
        GameObject* object = asker.AskerObject();
        if (!object) {
            error = "the binding searches the asker's object and there is none";
            return false;
        }
        switch (_search) {
        case DiComponentSearch::OnAsker:
            if (T* found = object->GetComponent<T>()) {
                out.push_back(found);
                return true;
            }
            error = "no '" + DiDetail::TypeName(typeid(T)) + "' on '" + object->name() + "'";
            return false;
        case DiComponentSearch::AllOnAsker:
            for (T* found : object->GetComponents<T>()) {
                out.push_back(found);
            }
            return true;
        case DiComponentSearch::InAskerChildren:
            if (T* found = object->GetComponentInChildren<T>(true)) {
                out.push_back(found);
                return true;
            }
            error = "no '" + DiDetail::TypeName(typeid(T)) + "' in '" + object->name() + "' or its children";
            return false;
        }
        return false;
    }

private:
    DiComponentSearch _search;
};

template <class T> class DiNewComponentProvider final : public DiDetail::Provider {
public:
    DiNewComponentProvider(DiContainer& owner, GameObject& target) : _owner(owner), _target(target) {}
    bool HasObject() const override { return _added && _made; }
    bool Provide(InjectContext&, std::vector<void*>& out, std::string& error) override {
        if (!_added) {
            if (_adding) {
                error = "circular dependency: '" + DiDetail::TypeName(typeid(T)) + "' is being added already";
                return false;
            }
            if (!_target) {
                error = "the object to add '" + DiDetail::TypeName(typeid(T)) + "' to was destroyed";
                return false;
            }
            _adding = true;
            T* added = _target->template AddComponent<T>();
            bool injected = false;
            std::string reason = "it could not be added";
            if (added) {
                InjectContext context(_owner, &typeid(T), &added->gameObject());
                injected = DiAccess::Inject<T>(*added, context);
                reason = context.Error();
            }
            _adding = false;
            if (!injected) {
                error = "adding '" + DiDetail::TypeName(typeid(T)) + "' failed: " + reason;
                return false;
            }
            _made = Ref<T>(added);
            _added = true;
        }
        if (!_made) {
            error = "the added '" + DiDetail::TypeName(typeid(T)) + "' was destroyed";
            return false;
        }
        out.push_back(_made.Get());
        return true;
    }

private:
    DiContainer& _owner;
    Ref<GameObject> _target;
    Ref<T> _made;
    bool _added = false;
    bool _adding = false;
};

// ---- binders ----

// A binding being made. It is added to the container when a source is chosen; one left without a source
// is logged when the binder goes.
template <class TConcrete, class... TContracts> class DiBinder {
public:
    // A binder without a container (one made from a binder that was used already) does nothing.
    DiBinder(DiContainer* container, std::string id) : _container(container), _id(std::move(id)) {}
    DiBinder(DiBinder&& other) noexcept
        : _container(std::exchange(other._container, nullptr)), _id(std::move(other._id)) {}
    DiBinder(const DiBinder&) = delete;
    DiBinder& operator=(const DiBinder&) = delete;
    DiBinder& operator=(DiBinder&&) = delete;
    ~DiBinder() {
        if (_container) {
            DiContainer::LogError("[DI] The binding of " + Contracts() + " was left without a source");
        }
    }

    // Only requests with this id receive the binding (and requests without one never do).
    DiBinder& WithId(std::string id) {
        _id = std::move(id);
        return *this;
    }

    // The concrete type the sources make or search for.
    template <class T> DiBinder<T, TContracts...> To() {
        static_assert((std::is_base_of_v<TContracts, T> && ...), "the concrete type must derive from every contract");
        return DiBinder<T, TContracts...>(Take(), std::move(_id));
    }

    // An object made elsewhere; not owned. A destroyed engine object fails its requests.
    void FromInstance(TConcrete& instance) {
        if (_container) {
            Finish(std::make_shared<DiInstanceProvider<TConcrete>>(instance));
        }
    }
    // An object looked up elsewhere (a service of a registry) by the getter, at every request; a null
    // answer fails the request.
    void FromMethod(std::function<TConcrete*()> getter) {
        if (_container) {
            Finish(std::make_shared<DiMethodProvider<TConcrete>>(std::move(getter)));
        }
    }
    // One new plain object, made (constructor-injected, then Construct) on the first request, shared by
    // every contract and request, owned by this container and disposed with it.
    void AsSingle() {
        static_assert(!std::is_base_of_v<Component, TConcrete>, "components cannot be made with new: bind a source");
        static_assert(!std::is_abstract_v<TConcrete>, "name the concrete type with To<T>()");
        if (_container) {
            Finish(std::make_shared<DiSingleProvider<TConcrete>>(*_container));
        }
    }
    // The TConcrete component on the asker's own object, for each asker.
    void FromComponentOnAsker() { FinishSearch(DiComponentSearch::OnAsker); }
    // Every TConcrete component on the asker's object, in component order (a list request gets them all).
    void FromComponentsOnAsker() { FinishSearch(DiComponentSearch::AllOnAsker); }
    // The first TConcrete on the asker's object or below it, inactive objects included.
    void FromComponentInChildren() { FinishSearch(DiComponentSearch::InAskerChildren); }
    // One new TConcrete component added to the target (normally the installer's object) on the first
    // request, then injected; it wakes as it is added, like any component added at run time.
    void FromNewComponentOn(GameObject& target) {
        static_assert(std::is_base_of_v<Component, TConcrete>, "FromNewComponentOn adds a component");
        if (_container) {
            Finish(std::make_shared<DiNewComponentProvider<TConcrete>>(*_container, target));
        }
    }

private:
    template <class, class...> friend class DiBinder;
    template <class...> friend class DiContractsBinder;

    static std::string Contracts() { return DiDetail::TypeNames({&typeid(TContracts)...}); }

    void FinishSearch(DiComponentSearch search) {
        static_assert(std::is_polymorphic_v<TConcrete>, "components are searched by polymorphic type");
        if (_container) {
            Finish(std::make_shared<DiComponentProvider<TConcrete>>(search));
        }
    }

    void Finish(std::shared_ptr<DiDetail::Provider> provider) {
        const DiDetail::ContractCast casts[] = {DiDetail::ContractCast{
            std::type_index(typeid(TContracts)), &typeid(TContracts), &DiDetail::CastTo<TConcrete, TContracts>}...};
        Take()->AddBinding(casts, std::move(_id), std::move(provider));
    }

    // A binder serves one binding: once it has a source (or handed over to To<T>()), it does nothing more.
    DiContainer* Take() { return std::exchange(_container, nullptr); }

    DiContainer* _container;
    std::string _id;
};

// Several contracts before their concrete type is named.
template <class... TContracts> class DiContractsBinder {
public:
    explicit DiContractsBinder(DiContainer& container) : _container(&container) {}
    DiContractsBinder(DiContractsBinder&& other) noexcept
        : _container(std::exchange(other._container, nullptr)), _id(std::move(other._id)) {}
    DiContractsBinder(const DiContractsBinder&) = delete;
    DiContractsBinder& operator=(const DiContractsBinder&) = delete;
    DiContractsBinder& operator=(DiContractsBinder&&) = delete;
    ~DiContractsBinder() {
        if (_container) {
            DiContainer::LogError("[DI] The binding of " + DiDetail::TypeNames({&typeid(TContracts)...}) +
                                  " was left without a concrete type");
        }
    }

    DiContractsBinder& WithId(std::string id) {
        _id = std::move(id);
        return *this;
    }
    template <class T> DiBinder<T, TContracts...> To() {
        static_assert((std::is_base_of_v<TContracts, T> && ...), "the concrete type must derive from every contract");
        return DiBinder<T, TContracts...>(std::exchange(_container, nullptr), std::move(_id));
    }

private:
    DiContainer* _container;
    std::string _id;
};

template <class... TContracts> auto DiContainer::Bind() {
    static_assert(sizeof...(TContracts) > 0, "bind at least one contract");
    if constexpr (sizeof...(TContracts) == 1) {
        return DiBinder<TContracts..., TContracts...>(this, {});
    } else {
        return DiContractsBinder<TContracts...>(*this);
    }
}

} // namespace Engine
