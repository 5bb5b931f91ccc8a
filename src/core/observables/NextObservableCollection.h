#pragma once

#include "core/observables/MemberReference.h"
#include "core/observables/ObservableIterator.h"
#include "core/observables/SubscriberListing.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace DesignPatterns::NextObservables {

// Observes a collection-valued member (any list the type registry can reach, MemberType its element type)
// by comparing it at every pass of the polling iterator with a snapshot taken earlier: a clearing, each
// element no longer present and each element newly present are reported, in that order, to the cleared,
// removed and added handlers. Only membership counts (by the element type's default equality); a change of
// order is not reported. The snapshot is renewed only by a pass that reported something.
//
// Handler lists keep duplicates (a handler added twice runs twice), remove the most recently added equal
// handler, and call over the list as it was when the call began. Nothing catches a handler's failure: it
// ends the pass, and the snapshot keeps its old content.
template <class TargetType, class MemberType>
class ObservableCollection : public std::enable_shared_from_this<ObservableCollection<TargetType, MemberType>> {
    struct Private {};

public:
    using Reference = MemberReference<TargetType, MemberType>;
    using Added = Engine::Delegate<void(TargetType* target, const std::string& collectionName, MemberType addedItem)>;
    using Removed =
        Engine::Delegate<void(TargetType* target, const std::string& collectionName, MemberType removedItem)>;
    using Cleared = Engine::Delegate<void(TargetType* target, const std::string& collectionName)>;

    struct ObservableCollectionPair {
        std::shared_ptr<Reference> FieldReference;
        std::shared_ptr<ObservableCollection> Collection;
    };

    // Every observable collection of this closed type made so far, in creation order; none until first used.
    static inline Engine::PerWorld<std::shared_ptr<std::vector<ObservableCollectionPair>>> ObservableCollections;

    static std::shared_ptr<ObservableCollection>
    Get(TargetType* target, std::string_view collectionName) requires std::is_base_of_v<Engine::Object, TargetType> {
        return Get(Reference::Get(target, collectionName));
    }
    static std::shared_ptr<ObservableCollection>
    Get(const std::shared_ptr<TargetType>& target,
        std::string_view collectionName) requires(!std::is_base_of_v<Engine::Object, TargetType>) {
        return Get(Reference::Get(target, collectionName));
    }
    static std::shared_ptr<ObservableCollection> GetStatic(std::string_view collectionName) {
        return Get(Reference::GetStatic(collectionName));
    }
    // The registered observable collection of the reference, or a new one whose snapshot is the content now.
    static std::shared_ptr<ObservableCollection> Get(const std::shared_ptr<Reference>& memberReference) {
        if (!memberReference) {
            return nullptr;
        }
        EnsureRegistered();
        return Detail::FindOrRegister(
            ObservableCollections.Get(), memberReference, &ObservableCollectionPair::FieldReference,
            &ObservableCollectionPair::Collection,
            [&] { return std::make_shared<ObservableCollection>(Private{}, memberReference); });
    }

    ObservableCollection(Private, std::shared_ptr<Reference> memberReference)
        : _memberReference(std::move(memberReference)) {
        _lastCollectionState = Collection().value_or(std::vector<MemberType>{});
    }
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    // The member's elements now; none when the member holds no collection now (a property that cannot be
    // read, a target that is gone). A member that is not a list of MemberType throws InvalidCastException.
    std::optional<std::vector<MemberType>> Collection() const {
        auto pin = _memberReference->LockTarget();
        return Read(pin);
    }

    // Adds each given handler; while any list holds a handler the collection is polled.
    ObservableCollection& Subscribe(const Added& onAdded = nullptr, const Removed& onRemoved = nullptr,
                                    const Cleared& onCleared = nullptr) {
        _onAdded.Subscribe(onAdded);
        _onRemoved.Subscribe(onRemoved);
        _onCleared.Subscribe(onCleared);
        if (HasHandlers()) {
            if (ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator()) {
                iterator->AddListener(PollOperation(), this->shared_from_this());
            }
        }
        return *this;
    }
    // Removes each given handler; when no list holds one any more the polling stops. The snapshot is kept.
    ObservableCollection& Unsubscribe(const Added& onAdded = nullptr, const Removed& onRemoved = nullptr,
                                      const Cleared& onCleared = nullptr) {
        _onAdded.Unsubscribe(onAdded);
        _onRemoved.Unsubscribe(onRemoved);
        _onCleared.Unsubscribe(onCleared);
        if (!HasHandlers()) {
            if (ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator()) {
                iterator->RemoveListener(PollOperation());
            }
        }
        return *this;
    }
    // Tells the given handlers the current content: one cleared call, then one added call per element.
    // Subscribed handlers are not called and the snapshot is kept. Not guarded.
    ObservableCollection& Flush(const Cleared& onCleared = nullptr, const Added& onAdded = nullptr) {
        auto pin = _memberReference->LockTarget();
        TargetType* target = Reference::Handle::Raw(pin);
        const std::string& name = _memberReference->MemberName();
        if (onCleared) {
            onCleared(target, name);
        }
        if (onAdded) {
            for (const MemberType& element : Read(pin).value_or(std::vector<MemberType>{})) {
                onAdded(target, name, element);
            }
        }
        return *this;
    }

    // The poll operation.
    void ProcessChanges() {
        auto keepAlive = this->shared_from_this();
        auto pin = _memberReference->LockTarget();
        if (!_memberReference->IsStatic() && !pin) {
            return;
        }
        std::optional<std::vector<MemberType>> current = Read(pin);
        if (!current) {
            return;
        }
        TargetType* target = Reference::Handle::Raw(pin);
        const std::string& name = _memberReference->MemberName();
        const std::vector<MemberType> snapshot = _lastCollectionState;
        bool reported = false;
        if (current->empty() && !snapshot.empty()) {
            _onCleared.Invoke(target, name);
            reported = true;
        }
        if (!_onRemoved.Empty()) {
            for (const MemberType& element : snapshot) {
                if (!Contains(*current, element)) {
                    _onRemoved.Invoke(target, name, element);
                    reported = true;
                }
            }
        }
        if (!_onAdded.Empty()) {
            for (const MemberType& element : *current) {
                if (!Contains(snapshot, element)) {
                    _onAdded.Invoke(target, name, element);
                    reported = true;
                }
            }
        }
        if (reported) {
            _lastCollectionState = std::move(*current);
        }
    }

    // "Method: {0}; Target: {1}" per added handler and "Count: {0}"; "not have subscribers" when none.
    std::string PrintSubscribes() const {
        auto handlers = _onAdded.VtHandlers();
        if (handlers.empty()) {
            return "not have subscribers";
        }
        return VT::Detail::SubscriberLines(handlers) + "Count: " + std::to_string(handlers.size());
    }

    const std::vector<MemberType>& LastCollectionState() const { return _lastCollectionState; }
    const std::shared_ptr<Reference>& GetMemberReference() const { return _memberReference; }
    bool HasHandlers() const { return !_onAdded.Empty() || !_onRemoved.Empty() || !_onCleared.Empty(); }

private:
    friend void VtDescribeType(Engine::TypeInfo& info, Engine::TypeTag<ObservableCollection>) {
        Engine::TypeBuilder<ObservableCollection> t(info);
        t.template Field<&ObservableCollection::ObservableCollections>("ObservableCollections");
    }
    static void EnsureRegistered() {
        static const bool registered = [] {
            ObservableCollections =
                Detail::RegisterForReset<ObservableCollection, typename decltype(ObservableCollections)::PerWorldValue>(
                    "ObservableCollections");
            return true;
        }();
        (void)registered;
    }

    static bool Contains(const std::vector<MemberType>& elements, const MemberType& element) {
        for (const MemberType& candidate : elements) {
            if (Engine::DefaultEquals(candidate, element)) {
                return true;
            }
        }
        return false;
    }

    std::optional<std::vector<MemberType>> Read(const typename Reference::Pin& pin) const {
        if (!_memberReference->IsStatic() && !pin) {
            return std::nullopt;
        }
        const Engine::MemberInfo& member = _memberReference->MemberInfo();
        const Engine::TypeInfo& type = member.Type();
        const Engine::ListAccess* list = type.List();
        if (!list || &list->ElementType() != &Engine::TypeOf<MemberType>()) {
            Detail::ThrowInvalidCast(member, Engine::TypeOf<std::vector<MemberType>>());
        }
        TargetType* target = Reference::Handle::Raw(pin);
        const Engine::ObjectRef object = target ? Engine::ObjectRef::Of(*target) : Engine::ObjectRef{};
        Engine::Any copy;
        const void* value = nullptr;
        if (member.IsField()) {
            value = member.Address(object);
        } else if (member.CanRead()) {
            copy = member.Get(object);
            value = copy.HasValue() ? copy.Data() : nullptr;
        }
        if (!value) {
            return std::nullopt;
        }
        if (&type == &Engine::TypeOf<std::vector<MemberType>>()) {
            return *static_cast<const std::vector<MemberType>*>(value);
        }
        std::vector<MemberType> elements;
        const std::size_t count = list->Size(value);
        elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Engine::Any element = list->Get(value, i);
            elements.push_back(*element.template As<MemberType>());
        }
        return elements;
    }

    Engine::Delegate<void()> PollOperation() { return {this, &ObservableCollection::ProcessChanges}; }

    std::vector<MemberType> _lastCollectionState;
    Engine::Event<void(TargetType*, const std::string&, MemberType)> _onAdded;
    Engine::Event<void(TargetType*, const std::string&, MemberType)> _onRemoved;
    Engine::Event<void(TargetType*, const std::string&)> _onCleared;
    std::shared_ptr<Reference> _memberReference;
};

class ObservableCollectionExtensions {
public:
    template <class MemberType, class TargetType>
    static std::shared_ptr<ObservableCollection<TargetType, MemberType>>
    GetObservableCollection(TargetType* target, std::string_view collectionName) {
        return ObservableCollection<TargetType, MemberType>::Get(target, collectionName);
    }
    template <class MemberType, class TargetType>
    static std::shared_ptr<ObservableCollection<TargetType, MemberType>>
    GetObservableCollection(const std::shared_ptr<TargetType>& target, std::string_view collectionName) {
        return ObservableCollection<TargetType, MemberType>::Get(target, collectionName);
    }
};

} // namespace DesignPatterns::NextObservables
