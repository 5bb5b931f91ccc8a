#pragma once

// Factories that the container binds: each makes new instances of one object template, injects them
// before they wake, and hands its Create arguments to the Construct of the template's root component.
//
//   class TrophyRoadFriendFactory : public Factory<TrophyRoadFriendPresenter, TrophyRoadFriendData> {};
//   Container().BindFactory<TrophyRoadFriendFactory>().FromTemplate("Templates/TrophyRoadFriend");
//   // TrophyRoadFriendPresenter::Construct(const TrophyRoadFriendData& data, ITrophyRoadFriendView& view)

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Engine {

// What the container sets on every factory it binds.
class FactoryBase {
public:
    virtual ~FactoryBase() = default;
    const std::string& TemplatePath() const { return _templatePath; }

protected:
    FactoryBase() = default;

private:
    template <class, class...> friend class Factory;
    template <class> friend class DiFactoryProvider;

    DiContainer* _container = nullptr;
    std::string _templatePath;
};

template <class TResult, class... TArgs> class Factory : public FactoryBase {
public:
    using Result = TResult;

    // A new instance of the template (a root of the active scene), its components injected before they
    // wake, the TResult component on its root receiving the arguments through its Construct. Null (logged)
    // when the template is unknown, its root has no TResult, an injection fails or an argument is not
    // taken; nothing is left behind then.
    TResult* Create(TArgs... args) {
        static_assert(std::is_base_of_v<Component, TResult>, "a factory makes the component at a template's root");
        const std::string what = "[DI] The factory of '" + DiDetail::TypeName(typeid(TResult)) + "'";
        if (!_container) {
            DiContainer::LogError(what + " is not bound to a container");
            return nullptr;
        }
        std::array<InjectContext::Extra, sizeof...(TArgs)> extras{InjectContext::Extra{
            &typeid(std::remove_cvref_t<TArgs>), const_cast<void*>(static_cast<const void*>(std::addressof(args)))}...};
        Component* target = nullptr;
        std::string error;
        GameObject* made = _container->InstantiateInjected(
            _templatePath, nullptr, [](GameObject& root) -> Component* { return root.GetComponent<TResult>(); },
            &typeid(TResult), extras, target, error);
        if (!made) {
            DiContainer::LogError(what + " from '" + _templatePath + "' failed: " + error);
            return nullptr;
        }
        return dynamic_cast<TResult*>(target);
    }
};

template <class TFactory> class DiFactoryProvider final : public DiDetail::Provider {
public:
    DiFactoryProvider(DiContainer& owner, std::string templatePath) : _factory(std::make_unique<TFactory>()) {
        _factory->_container = &owner;
        _factory->_templatePath = std::move(templatePath);
    }
    bool Provide(InjectContext&, std::vector<void*>& out, std::string&) override {
        out.push_back(_factory.get());
        return true;
    }

private:
    std::unique_ptr<TFactory> _factory;
};

template <class TFactory, class... TContracts> class DiFactoryBinder {
public:
    explicit DiFactoryBinder(DiContainer& container) : _container(&container) {}
    DiFactoryBinder(DiFactoryBinder&& other) noexcept
        : _container(std::exchange(other._container, nullptr)), _id(std::move(other._id)) {}
    DiFactoryBinder(const DiFactoryBinder&) = delete;
    DiFactoryBinder& operator=(const DiFactoryBinder&) = delete;
    DiFactoryBinder& operator=(DiFactoryBinder&&) = delete;
    ~DiFactoryBinder() {
        if (_container) {
            DiContainer::LogError("[DI] The factory binding of " + DiDetail::TypeNames({&typeid(TContracts)...}) +
                                  " was left without a template");
        }
    }

    DiFactoryBinder& WithId(std::string id) {
        _id = std::move(id);
        return *this;
    }
    // The template (registered with ObjectTemplates) each Create instantiates.
    void FromTemplate(std::string templatePath) {
        DiContainer* container = std::exchange(_container, nullptr);
        if (!container) {
            return; // this binder served its binding already
        }
        const DiDetail::ContractCast casts[] = {DiDetail::ContractCast{
            std::type_index(typeid(TContracts)), &typeid(TContracts), &DiDetail::CastTo<TFactory, TContracts>}...};
        container->AddBinding(casts, std::move(_id),
                              std::make_shared<DiFactoryProvider<TFactory>>(*container, std::move(templatePath)));
    }

private:
    DiContainer* _container;
    std::string _id;
};

template <class TFactory, class... TContracts> auto DiContainer::BindFactory() {
    static_assert(std::is_base_of_v<FactoryBase, TFactory>, "a factory derives from Factory<TResult, TArgs...>");
    static_assert(std::is_default_constructible_v<TFactory>, "the container makes the factory itself");
    if constexpr (sizeof...(TContracts) == 0) {
        return DiFactoryBinder<TFactory, TFactory>(*this);
    } else {
        static_assert((std::is_base_of_v<TContracts, TFactory> && ...), "the factory must derive from every contract");
        return DiFactoryBinder<TFactory, TContracts...>(*this);
    }
}

} // namespace Engine
