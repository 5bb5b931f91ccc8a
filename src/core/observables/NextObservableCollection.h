#pragma once

#include "core/observables/MemberReference.h"
#include "core/observables/ObservableIterator.h"
#include "core/observables/SubscriberListing.h"
#include "engine/net/SyncList.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace DesignPatterns::NextObservables {

namespace Detail {

// Where two lists differ: past their longest common beginning and end, elements [Begin, OldEnd) of the old
// list and [Begin, NewEnd) of the new one. Empty when the lists are equal element by element.
struct ChangedRange {
    std::size_t Begin = 0;
    std::size_t OldEnd = 0;
    std::size_t NewEnd = 0;
    bool Empty() const { return Begin == OldEnd && Begin == NewEnd; }
};

template <class T> ChangedRange ChangedRangeOf(const std::vector<T>& before, const std::vector<T>& now) {
    const std::size_t shorter = std::min(before.size(), now.size());
    std::size_t begin = 0;
    while (begin < shorter && Engine::DefaultEquals(before[begin], now[begin])) {
        ++begin;
    }
    std::size_t oldEnd = before.size();
    std::size_t newEnd = now.size();
    while (oldEnd > begin && newEnd > begin && Engine::DefaultEquals(before[oldEnd - 1], now[newEnd - 1])) {
        --oldEnd;
        --newEnd;
    }
    return {begin, oldEnd, newEnd};
}

// Element types whose default equality is their own ==, with a standard hash.
template <class T>
concept HashedElement = std::is_integral_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// Answers whether elements are in a list (by default equality): by scanning it for a few questions, through a
// hash set built once for many. The list must outlive it unchanged.
template <class T> class Membership {
public:
    Membership(const std::vector<T>& list, std::size_t questions) : _list(list) {
        if constexpr (HashedElement<T>) {
            if (questions > ScanQuestions && list.size() > ScanQuestions) {
                _set.emplace(list.begin(), list.end());
            }
        }
        (void)questions;
    }
    bool Contains(const T& element) const {
        if constexpr (HashedElement<T>) {
            if (_set) {
                return _set->contains(Key(element));
            }
        }
        return std::any_of(_list.begin(), _list.end(),
                           [&](const T& candidate) { return Engine::DefaultEquals(candidate, element); });
    }

private:
    static constexpr std::size_t ScanQuestions = 8;
    using KeyType = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;
    static KeyType Key(const T& element) { return KeyType(element); }

    const std::vector<T>& _list;
    std::conditional_t<HashedElement<T>, std::optional<std::unordered_set<KeyType>>, std::nullopt_t> _set =
        std::nullopt;
};

} // namespace Detail

// Observes a collection-valued member (any list the type registry can reach, or a field that is an
// Engine::SyncList; MemberType its element type) by comparing it at every pass of the polling iterator with
// a snapshot taken earlier: a clearing, each element no longer present and each element newly present are
// reported, in that order, to the cleared, removed and added handlers. Only membership counts (by the
// element type's default equality); a change of order is not reported. The snapshot is renewed only by a
// pass that reported something.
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

    using Registry = Detail::ObserverRegistry<ObservableCollectionPair, &ObservableCollectionPair::FieldReference>;

    // The observable collections of this closed type in the world, by their reference; none until first used.
    static inline Engine::PerWorld<std::shared_ptr<Registry>> ObservableCollections;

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
        return Detail::FindOrRegister<&ObservableCollectionPair::FieldReference, &ObservableCollectionPair::Collection>(
            ObservableCollections.Get(), memberReference,
            [&] { return std::make_shared<ObservableCollection>(Private{}, memberReference); });
    }

    ObservableCollection(Private, std::shared_ptr<Reference> memberReference)
        : _memberReference(std::move(memberReference)) {
        _lastCollectionState =
            std::make_shared<const std::vector<MemberType>>(Collection().value_or(std::vector<MemberType>{}));
    }
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    // The member's elements now; none when the member holds no collection now (a property that cannot be
    // read, a target that is gone). A member that is not a list of MemberType throws InvalidCastException.
    std::optional<std::vector<MemberType>> Collection() const {
        auto pin = _memberReference->LockTarget();
        std::optional<Elements> elements = Read(pin);
        if (!elements) {
            return std::nullopt;
        }
        return elements->InPlace ? *elements->InPlace : std::move(elements->Copy);
    }

    // Adds each given handler; while any list holds a handler the collection is polled.
    ObservableCollection& Subscribe(const Added& onAdded = nullptr, const Removed& onRemoved = nullptr,
                                    const Cleared& onCleared = nullptr) {
        _onAdded.Subscribe(onAdded);
        _onRemoved.Subscribe(onRemoved);
        _onCleared.Subscribe(onCleared);
        _passedVersion.reset(); // a new handler may hear what the others did not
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
            for (const MemberType& element : Collection().value_or(std::vector<MemberType>{})) {
                onAdded(target, name, element);
            }
        }
        return *this;
    }

    // The poll operation. A collection equal to the snapshot, element by element, costs one pass over it
    // and no copy; a synchronised list that has not changed since the last whole pass costs nothing more.
    void ProcessChanges() {
        auto keepAlive = this->shared_from_this();
        auto pin = _memberReference->LockTarget();
        if (!_memberReference->IsStatic() && !pin) {
            return;
        }
        std::optional<Elements> read = Read(pin);
        if (!read || (read->Version && read->Version == _passedVersion)) {
            return;
        }
        const std::vector<MemberType>& items = read->InPlace ? *read->InPlace : read->Copy;
        const Detail::ChangedRange changed = Detail::ChangedRangeOf(*_lastCollectionState, items);
        if (!changed.Empty()) {
            // Handlers may change the member: report from a copy, which becomes the snapshot.
            Report(pin, read->InPlace ? std::vector<MemberType>(items) : std::move(read->Copy), changed);
        }
        // Not reached when a handler fails: the next pass reports again.
        _passedVersion = read->Version;
    }

    // "Method: {0}; Target: {1}" per added handler and "Count: {0}"; "not have subscribers" when none.
    std::string PrintSubscribes() const {
        auto handlers = _onAdded.VtHandlers();
        if (handlers.empty()) {
            return "not have subscribers";
        }
        return VT::Detail::SubscriberLines(handlers) + "Count: " + std::to_string(handlers.size());
    }

    const std::vector<MemberType>& LastCollectionState() const { return *_lastCollectionState; }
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

    // The member's elements: in place when the member is a field holding them in a vector (a list or a
    // synchronised list), else a copy.
    // With the change count of a source that keeps one.
    struct Elements {
        const std::vector<MemberType>* InPlace = nullptr;
        std::vector<MemberType> Copy;
        std::optional<std::uint64_t> Version;
    };

    // Only an element of the changed range can have come or gone; whether it did is asked of the whole
    // other list (an element may have moved out of the range).
    void Report(const typename Reference::Pin& pin, std::vector<MemberType> current,
                const Detail::ChangedRange& changed) {
        TargetType* target = Reference::Handle::Raw(pin);
        const std::string& name = _memberReference->MemberName();
        // Kept while the handlers run, whatever they do.
        const std::shared_ptr<const std::vector<MemberType>> snapshot = _lastCollectionState;
        bool reported = false;
        if (current.empty() && !snapshot->empty()) {
            _onCleared.Invoke(target, name);
            reported = true;
        }
        if (!_onRemoved.Empty()) {
            Detail::Membership<MemberType> inCurrent(current, changed.OldEnd - changed.Begin);
            for (std::size_t i = changed.Begin; i < changed.OldEnd; ++i) {
                if (!inCurrent.Contains((*snapshot)[i])) {
                    _onRemoved.Invoke(target, name, (*snapshot)[i]);
                    reported = true;
                }
            }
        }
        if (!_onAdded.Empty()) {
            Detail::Membership<MemberType> inSnapshot(*snapshot, changed.NewEnd - changed.Begin);
            for (std::size_t i = changed.Begin; i < changed.NewEnd; ++i) {
                if (!inSnapshot.Contains(current[i])) {
                    _onAdded.Invoke(target, name, current[i]);
                    reported = true;
                }
            }
        }
        if (reported) {
            _lastCollectionState = std::make_shared<const std::vector<MemberType>>(std::move(current));
        }
    }

    std::optional<Elements> Read(const typename Reference::Pin& pin) const {
        if (!_memberReference->IsStatic() && !pin) {
            return std::nullopt;
        }
        const Engine::MemberInfo& member = _memberReference->MemberInfo();
        const Engine::TypeInfo& type = member.Type();
        const Engine::ListAccess* list = type.List();
        // A synchronised list is no list to the type registry (its changes go through the network layer),
        // but a field of one is read as its items.
        const bool synchronised = type.StdType() == typeid(Engine::SyncList<MemberType>);
        if (!synchronised && (!list || &list->ElementType() != &Engine::TypeOf<MemberType>())) {
            Detail::ThrowInvalidCast(member, Engine::TypeOf<std::vector<MemberType>>());
        }
        TargetType* target = Reference::Handle::Raw(pin);
        const Engine::ObjectRef object = target ? Engine::ObjectRef::Of(*target) : Engine::ObjectRef{};
        Elements elements;
        if (member.IsField()) {
            const void* value = member.Address(object);
            if (!value) {
                return std::nullopt;
            }
            if (synchronised) {
                const auto& synchronisedList = *static_cast<const Engine::SyncList<MemberType>*>(value);
                elements.InPlace = &synchronisedList.Items();
                elements.Version = synchronisedList.Version();
                return elements;
            }
            if (&type == &Engine::TypeOf<std::vector<MemberType>>()) {
                elements.InPlace = static_cast<const std::vector<MemberType>*>(value);
                return elements;
            }
            elements.Copy = CopyOf(*list, value);
            return elements;
        }
        if (synchronised || !member.CanRead()) {
            return std::nullopt;
        }
        Engine::Any copy = member.Get(object);
        if (!copy.HasValue()) {
            return std::nullopt;
        }
        if (auto* vector = copy.template As<std::vector<MemberType>>()) {
            elements.Copy = std::move(*vector);
        } else {
            elements.Copy = CopyOf(*list, copy.Data());
        }
        return elements;
    }

    static std::vector<MemberType> CopyOf(const Engine::ListAccess& list, const void* value) {
        std::vector<MemberType> elements;
        const std::size_t count = list.Size(value);
        elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Engine::Any element = list.Get(value, i);
            elements.push_back(*element.template As<MemberType>());
        }
        return elements;
    }

    Engine::Delegate<void()> PollOperation() { return {this, &ObservableCollection::ProcessChanges}; }

    std::shared_ptr<const std::vector<MemberType>> _lastCollectionState;
    // The change count of the source at the end of the last whole pass with the handlers now subscribed:
    // the same count again has nothing new to report.
    std::optional<std::uint64_t> _passedVersion;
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
