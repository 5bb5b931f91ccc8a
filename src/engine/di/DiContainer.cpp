/*
 * Resolves requested types to objects through bindings, injects them into the components of object
 * trees, and disposes of what it owns. A component asks its InjectContext, which calls back into
 * the container; the lookup starts there and climbs through the parent containers. Failures travel
 * as text: the context keeps its first one, tree injection gathers them into a list, and the
 * outermost call logs them or hands them back. Disposal comes before destruction, and a disposed
 * container refuses new bindings and requests.
 */
#include "engine/di/DiContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Engine {

namespace DiDetail {

std::string TypeName(const std::type_info& type) {
    return TypeRegistry::NameOf(type);
}

// Quotes and joins the names, so two types give 'A', 'B'; an empty list gives an empty string.
std::string TypeNames(std::initializer_list<const std::type_info*> types) {
    std::string text;
    for (const std::type_info* type : types) {
        text += (text.empty() ? "'" : ", '") + TypeName(*type) + "'";
    }
    return text;
}

} // namespace DiDetail

namespace {

std::string Requested(const std::type_info& contract, std::string_view id) {
    std::string text = "'" + DiDetail::TypeName(contract) + "'";
    if (!id.empty()) {
        text += " with id \"" + std::string(id) + "\"";
    }
    return text;
}

} // namespace

// ---- InjectContext ----

std::string InjectContext::DescribeAsker() const {
    if (!_askerType) {
        return "a direct request";
    }
    std::string text = "'" + DiDetail::TypeName(*_askerType) + "'";
    if (_askerObject) {
        text += " on '" + _askerObject->name() + "'";
    }
    return text;
}

// Returns null on failure and stores the reason in the context instead of logging it, so the
// caller can report it with the rest.
void* InjectContext::Resolve(const std::type_info& contract, std::string_view id) {
    void* found = nullptr;
    std::string reason;
    if (_container->ResolveOne(*this, contract, id, found, reason)) {
        return found;
    }
    Fail("Cannot resolve " + Requested(contract, id) + " for " + DescribeAsker() + ": " + reason);
    return nullptr;
}

// Having no binding is not a failure here: it returns true and adds nothing. On failure, out may
// already hold objects from earlier bindings.
bool InjectContext::ResolveAll(const std::type_info& contract, std::string_view id, std::vector<void*>& out) {
    std::string reason;
    if (_container->ResolveList(*this, contract, id, out, reason)) {
        return true;
    }
    Fail("Cannot resolve the list of " + Requested(contract, id) + " for " + DescribeAsker() + ": " + reason);
    return false;
}

// Hands out each argument once and only for its exact type, so a derived type does not serve a
// request for its base. With two arguments of one type, the first request gets the first and the
// second request the next.
void* InjectContext::TakeExtra(const std::type_info& type) {
    for (Extra& extra : _extras) {
        if (!extra.Used && *extra.Type == type) {
            extra.Used = true;
            return extra.Value;
        }
    }
    return nullptr;
}

const InjectContext::Extra* InjectContext::UnusedExtra() const {
    for (const Extra& extra : _extras) {
        if (!extra.Used) {
            return &extra;
        }
    }
    return nullptr;
}

// The first message wins, because later failures often only follow from it.
void InjectContext::Fail(std::string message) {
    if (_error.empty()) {
        _error = std::move(message);
    }
}

// ---- DiContainer ----

DiContainer::DiContainer() = default;

// The parent must not be null. Both sides hold plain pointers, and whichever is destroyed first
// clears the other's in its destructor.
DiContainer::DiContainer(DiContainer* parent) : _parent(parent) {
    _parent->_children.push_back(this);
}

// Dispose has to come first, while the owned objects still exist, because it calls through plain
// pointers to them. Sub-containers are not deleted here; they only lose their link to the parent.
DiContainer::~DiContainer() {
    Dispose();
    for (DiContainer* child : _children) {
        child->_parent = nullptr;
    }
    if (_parent) {
        std::erase(_parent->_children, this);
    }
    // Last made first: a later object may use an earlier one as it goes.
    while (!_owned.empty()) {
        // Popping one at a time fixes the order; clearing the vector would not promise one.
        _owned.pop_back();
    }
    _bindings.clear();
}

std::unique_ptr<DiContainer> DiContainer::CreateSubContainer() {
    return std::unique_ptr<DiContainer>(new DiContainer(this));
}

// All contracts of one call share one provider, each with its own cast. Duplicates are accepted
// here and show up as ambiguous only when ResolveOne meets them, while ResolveList returns them
// all.
void DiContainer::AddBinding(std::span<const DiDetail::ContractCast> contracts, std::string id,
                             std::shared_ptr<DiDetail::Provider> provider) {
    if (_disposed) {
        LogError("[DI] The binding of " + Requested(*contracts.front().ContractType, id) +
                 " is refused: the container is disposed");
        return;
    }
    for (const DiDetail::ContractCast& contract : contracts) {
        _bindings[contract.Contract].push_back(Binding{id, contract.ContractType, contract.Cast, provider});
    }
}

// The nearest container with a matching binding decides, and its failure is final. With one match
// here and another in the parent, this one's is used and there is no ambiguity; two matches here
// fail even if the parent has just one.
bool DiContainer::ResolveOne(InjectContext& asker, const std::type_info& contract, std::string_view id, void*& out,
                             std::string& error) {
    for (DiContainer* container = this; container; container = container->_parent) {
        // This is checked at each level, so a disposed ancestor ends the search too.
        if (container->_disposed) {
            error = "the container is disposed";
            return false;
        }
        auto entry = container->_bindings.find(std::type_index(contract));
        if (entry == container->_bindings.end()) {
            continue;
        }
        const Binding* match = nullptr;
        int matches = 0;
        for (const Binding& binding : entry->second) {
            // Ids must be equal, so a request without an id finds only bindings without one. If no
            // id fits here, the search moves on to the parent.
            if (binding.Id == id) {
                match = &binding;
                ++matches;
            }
        }
        if (matches == 0) {
            continue;
        }
        if (matches > 1) {
            error = std::to_string(matches) + " bindings match (ambiguous)";
            return false;
        }
        // Copied: providing may add bindings (an installer's object waking), which can move the vector.
        const Binding binding = *match;
        std::vector<void*> objects;
        if (!binding.Provider->Provide(asker, objects, error)) {
            return false;
        }
        // One binding may yield none or several objects, but a single request needs exactly one;
        // the parents are not tried instead.
        if (objects.size() != 1) {
            error = objects.empty() ? "its source found nothing"
                                    : std::to_string(objects.size()) + " objects match (ambiguous)";
            return false;
        }
        // The provider's untyped pointer refers to its own type. The cast makes it one for the
        // contract, whose address can differ under multiple inheritance.
        out = binding.Cast(objects.front());
        return true;
    }
    error = "no binding";
    return false;
}

// Unlike ResolveOne, this gathers from all levels, nearest first: one object here and two in the
// parent give three, with this container's in front.
bool DiContainer::ResolveList(InjectContext& asker, const std::type_info& contract, std::string_view id,
                              std::vector<void*>& out, std::string& error) {
    for (DiContainer* container = this; container; container = container->_parent) {
        if (container->_disposed) {
            error = "the container is disposed";
            return false;
        }
        auto entry = container->_bindings.find(std::type_index(contract));
        if (entry == container->_bindings.end()) {
            continue;
        }
        // The list is fixed before the first Provide, so bindings added while providing are not
        // part of this answer.
        const std::vector<Binding> bindings = entry->second;
        for (const Binding& binding : bindings) {
            if (binding.Id != id) {
                continue;
            }
            std::vector<void*> objects;
            if (!binding.Provider->Provide(asker, objects, error)) {
                return false;
            }
            for (void* object : objects) {
                out.push_back(binding.Cast(object));
            }
        }
    }
    return true;
}

// The order of these calls matters: objects are disposed of and later destroyed in reverse. The
// disposable may be null; otherwise it must stay valid until Dispose, which holding the object
// here ensures if both are the same object.
void DiContainer::Adopt(std::shared_ptr<void> object, IDisposable* disposable) {
    _owned.push_back(std::move(object));
    if (disposable) {
        _disposables.push_back(disposable);
    }
}

// Runs once. The flag is set before anything else, so a nested call returns at once and objects
// being disposed of can no longer resolve or bind here. Sub-containers go first, since their
// objects may use ones from this container; then come the adopted disposables, and last the
// objects bound as IDisposable.
void DiContainer::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    const std::vector<DiContainer*> children = _children;
    for (DiContainer* child : children) {
        child->Dispose();
    }
    // A standard exception is logged under the object's dynamic type, and the remaining objects
    // still get their turn.
    auto dispose = [](IDisposable& disposable) {
        try {
            disposable.Dispose();
        } catch (const std::exception& e) {
            LogError("[DI] Dispose of '" + DiDetail::TypeName(typeid(disposable)) + "' threw: " + e.what());
        }
    };
    // Newest first. The list also serves as the record of what has been disposed of, for the check
    // against bound objects below.
    std::vector<IDisposable*> done(_disposables.rbegin(), _disposables.rend());
    for (IDisposable* disposable : done) {
        dispose(*disposable);
    }
    auto bound = _bindings.find(std::type_index(typeid(IDisposable)));
    if (bound == _bindings.end()) {
        return;
    }
    const std::vector<Binding> bindings = bound->second;
    for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
        // Without this, a provider that has made nothing yet could be asked to make an object just
        // to dispose of it.
        if (!it->Provider->HasObject()) {
            continue;
        }
        InjectContext context(*this, nullptr, nullptr);
        std::vector<void*> objects;
        std::string error;
        // The container already counts as disposed, so a provider that needs to resolve something
        // here fails; it is skipped without a log entry.
        if (!it->Provider->Provide(context, objects, error)) {
            continue;
        }
        for (void* object : objects) {
            auto* disposable = static_cast<IDisposable*>(it->Cast(object));
            // An object that was adopted and is also bound as IDisposable, or is bound twice, is
            // disposed of only once.
            if (std::find(done.begin(), done.end(), disposable) == done.end()) {
                done.push_back(disposable);
                dispose(*disposable);
            }
        }
    }
}

// Injects an object's own components before its children, depth first, and keeps going after a
// failure so that the list holds them all. A nested object with a UnitContext is handed to that
// context together with its subtree.
void DiContainer::InjectTree(GameObject& object, const GameObject* unitRoot, Component* target,
                             std::span<InjectContext::Extra> extras, std::vector<std::string>& failures) {
    // The unit's own root is exempt, so that its components are injected here instead of being
    // handed to its context again. With a null unitRoot, even the top object is handed over if it
    // has one.
    if (&object != unitRoot) {
        if (UnitContext* unit = object.GetComponent<UnitContext>()) {
            unit->SetUp(*this, failures);
            return;
        }
    }
    // Injection runs component code, which may destroy this very object; the check after each
    // component stops before the object is touched again.
    const Ref<GameObject> alive(object);
    for (IInjectable* injectable : object.GetComponents<IInjectable>()) {
        auto* component = dynamic_cast<Component*>(injectable);
        InjectContext context(*this, &typeid(*injectable), &object);
        // Only the target sees the extra arguments; other components asking for the same type go
        // through the bindings.
        if (component && component == target) {
            context._extras = extras;
        }
        bool injected = false;
        try {
            injected = injectable->InjectDependencies(context);
        } catch (const std::exception& e) {
            context.Fail("Construct of " + context.DescribeAsker() + " threw: " + e.what());
        }
        if (injected && component && component == target) {
            // An argument nobody took counts as a failure even if the injection itself succeeded,
            // which exposes a wrong argument type. Only the first unused one is named.
            if (const InjectContext::Extra* unused = context.UnusedExtra()) {
                injected = false;
                context.Fail("the argument '" + DiDetail::TypeName(*unused->Type) + "' was taken by no parameter of " +
                             context.DescribeAsker());
            }
        }
        if (!injected) {
            failures.push_back(context.Error());
        }
        if (!alive) {
            return;
        }
    }
    // The children are noted before recursing, because injecting one may remove or reorder its
    // siblings. Those destroyed in the meantime read as null and are skipped.
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < object.transform().childCount(); ++i) {
        children.emplace_back(object.transform().GetChild(i)->gameObject());
    }
    for (const Ref<GameObject>& child : children) {
        if (GameObject* live = child.Get()) {
            InjectTree(*live, unitRoot, target, extras, failures);
        }
    }
}

// Logs each failure separately and returns true only if there were none. Components injected
// before or after a failing one stay injected.
bool DiContainer::InjectGameObject(GameObject& root) {
    std::vector<std::string> failures;
    InjectTree(root, nullptr, nullptr, {}, failures);
    for (const std::string& failure : failures) {
        LogError("[DI] " + failure);
    }
    return failures.empty();
}

// Goes by the returned pointer: on failure it is null and error is set, though target may already
// have been assigned. An empty findTarget means no target; otherwise targetType must not be null,
// since the messages read it.
GameObject* DiContainer::InstantiateInjected(std::string_view path, Transform* parent,
                                             const std::function<Component*(GameObject&)>& findTarget,
                                             const std::type_info* targetType, std::span<InjectContext::Extra> extras,
                                             Component*& target, std::string& error) {
    if (_disposed) {
        error = "the container is disposed";
        return nullptr;
    }
    if (!ObjectTemplates::Contains(path)) {
        error = "no object template is registered under that path";
        return nullptr;
    }
    // The instance is built under an inactive holder, so that nothing of it wakes before it is injected.
    GameObject& holderObject = GameObject::Create("DiContainer instantiation");
    holderObject.SetActive(false);
    const Ref<GameObject> holder(holderObject);
    // Destroying the holder takes along an instance still under it. The holder is held by Ref
    // because injected code may have destroyed it already.
    auto fail = [&](std::string reason) -> GameObject* {
        error = std::move(reason);
        if (GameObject* live = holder.Get()) {
            Object::DestroyImmediate(live);
        }
        return nullptr;
    };

    GameObject* instance = Object::Instantiate(path, &holderObject.transform());
    if (!instance) {
        return fail("the template could not be instantiated");
    }
    const Ref<GameObject> made(instance);
    target = nullptr;
    if (findTarget) {
        target = findTarget(*instance);
        if (!target) {
            return fail("the template's root has no '" + DiDetail::TypeName(*targetType) + "'");
        }
        // Arguments reach a component only through IInjectable, so a target without it could never
        // take them.
        if (!extras.empty() && !dynamic_cast<IInjectable*>(target)) {
            return fail("'" + DiDetail::TypeName(*targetType) + "' is not injectable, so it cannot take the arguments");
        }
    }
    std::vector<std::string> failures;
    InjectTree(*instance, nullptr, target, extras, failures);
    if (!failures.empty()) {
        // Only the first failure is spelled out; three failures read as the first followed by
        // "(and 2 more)".
        std::string reason = failures.front();
        if (failures.size() > 1) {
            reason += " (and " + std::to_string(failures.size() - 1) + " more)";
        }
        return fail(std::move(reason));
    }
    if (!made) {
        return fail("the instance was destroyed while it was injected");
    }
    // Leaving the inactive holder is what lets the instance wake, so this must follow the
    // injection. A null parent makes it a root.
    instance->transform().SetParent(parent, false);
    // The parent is read back to learn whether the move took effect; a parent in another world,
    // for one, is refused.
    if (instance->transform().parent() != parent) {
        return fail("the instance could not be placed under its parent");
    }
    if (GameObject* live = holder.Get()) {
        Object::DestroyImmediate(live);
    }
    // Checked a second time because waking runs component code, which may destroy the instance
    // after a successful injection.
    if (!made) {
        error = "the instance destroyed itself as it woke";
        return nullptr;
    }
    return instance;
}

// Passes no finder, so the null targetType is never read and there are no arguments to hand out.
// The error text is logged here, and the caller sees only null.
GameObject* DiContainer::InstantiateTemplate(std::string_view path, Transform* parent) {
    Component* target = nullptr;
    std::string error;
    GameObject* made = InstantiateInjected(path, parent, {}, nullptr, {}, target, error);
    if (!made) {
        LogError("[DI] Instantiating '" + std::string(path) + "' failed: " + error);
    }
    return made;
}

void DiContainer::LogFailure(const InjectContext& context) {
    LogError("[DI] " + context.Error());
}

void DiContainer::LogError(const std::string& message) {
    Log::Error(message);
}

} // namespace Engine
