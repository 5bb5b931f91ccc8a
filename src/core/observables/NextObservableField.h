#pragma once

#include "core/observables/MemberReference.h"
#include "core/observables/ObservableIterator.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace DesignPatterns::NextObservables {

namespace Detail {
// "EXCEPTION: " + the failure's message + line break (and the stack trace where there is one).
void LogHandlerFailure(std::exception_ptr failure);
} // namespace Detail

// Makes a field or property of any object observable without the object taking part: the member is named
// by its string name, and the polling iterator reads it about ten times a second while the field has a
// handler. Whenever the value read differs from the last one seen (default equality: NaN equals NaN, 0
// equals -0, text by content, pointers and handles by identity), every handler is called with (owner,
// member name, old value, new value); a handler that throws is logged and the others are still called.
//
// The usual pattern: on start, get the field, subscribe and flush to the handler; on stop, unsubscribe and
// fake a neutral value. Fields are kept in a registry per closed type until a soft reset or the end of
// their target; one member of one object always yields the same field.
template <class TargetType, class MemberType>
class ObservableField : public std::enable_shared_from_this<ObservableField<TargetType, MemberType>> {
    struct Private {};

public:
    using Reference = MemberReference<TargetType, MemberType>;
    using Changed = Engine::Delegate<void(TargetType* sender, const std::string& fieldName, MemberType oldValue,
                                          MemberType newValue)>;

    struct ObservableFieldPair {
        std::shared_ptr<Reference> MemberReference;
        std::shared_ptr<ObservableField> Field;
    };

    using Registry = Detail::ObserverRegistry<ObservableFieldPair, &ObservableFieldPair::MemberReference>;

    // The fields of this closed type in the world, by their reference; none until first used.
    static inline Engine::PerWorld<std::shared_ptr<Registry>> ObservableFields;

    // The field of the named member of the target; null when the member cannot be found (logged). `value`
    // only fixes MemberType at the call.
    static std::shared_ptr<ObservableField>
    Get(TargetType* target, std::string_view observableFieldName,
        const MemberType& value = {}) requires std::is_base_of_v<Engine::Object, TargetType> {
        (void)value;
        return Get(Reference::Get(target, observableFieldName));
    }
    static std::shared_ptr<ObservableField>
    Get(const std::shared_ptr<TargetType>& target, std::string_view observableFieldName,
        const MemberType& value = {}) requires(!std::is_base_of_v<Engine::Object, TargetType>) {
        (void)value;
        return Get(Reference::Get(target, observableFieldName));
    }
    static std::shared_ptr<ObservableField> GetStatic(std::string_view observableFieldName) {
        return Get(Reference::GetStatic(observableFieldName));
    }
    // The registered field of the reference, or a new one whose last value is the member's current value.
    static std::shared_ptr<ObservableField> Get(const std::shared_ptr<Reference>& memberReference) {
        if (!memberReference) {
            return nullptr;
        }
        EnsureRegistered();
        return Detail::FindOrRegister<&ObservableFieldPair::MemberReference, &ObservableFieldPair::Field>(
            ObservableFields.Get(), memberReference,
            [&] { return std::make_shared<ObservableField>(Private{}, memberReference); });
    }

    ObservableField(Private, std::shared_ptr<Reference> memberReference)
        : _lastValue(memberReference->Value()), _memberReference(std::move(memberReference)) {}
    ObservableField(const ObservableField&) = delete;
    ObservableField& operator=(const ObservableField&) = delete;

    // Adds the handler unless it is null or an equal one is listed; the first handler starts the polling.
    ObservableField& Subscribe(const Changed& onChanged) {
        if (!onChanged || Contains(onChanged)) {
            return *this;
        }
        _changedListeners.push_back(onChanged);
        if (_changedListeners.size() == 1) {
            if (ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator()) {
                iterator->AddListener(PollOperation(), this->shared_from_this());
            }
        }
        return *this;
    }
    // Removes the equal handler; the last one to leave stops the polling. The last value is kept.
    ObservableField& Unsubscribe(const Changed& onChanged) {
        auto found = std::find(_changedListeners.begin(), _changedListeners.end(), onChanged);
        if (found == _changedListeners.end()) {
            return *this;
        }
        _changedListeners.erase(found);
        if (_changedListeners.empty()) {
            if (ObservableIterator* iterator = ObservableIterator::GetOrCreateIterator()) {
                iterator->RemoveListener(PollOperation());
            }
        }
        return *this;
    }
    // Calls this handler alone with (owner, name, current, current). Not guarded; the last value is kept.
    ObservableField& Flush(const Changed& onChanged) {
        if (onChanged) {
            auto pin = _memberReference->LockTarget();
            MemberType oldValue = _memberReference->Value();
            MemberType newValue = _memberReference->Value();
            onChanged(Reference::Handle::Raw(pin), _memberReference->MemberName(), std::move(oldValue),
                      std::move(newValue));
        }
        return *this;
    }
    // Calls this handler alone with (owner, name, current, fakeValue). Not guarded; the last value is kept.
    ObservableField& Fake(const Changed& onChanged, MemberType fakeValue) {
        if (onChanged) {
            auto pin = _memberReference->LockTarget();
            onChanged(Reference::Handle::Raw(pin), _memberReference->MemberName(), _memberReference->Value(),
                      std::move(fakeValue));
        }
        return *this;
    }

    // The poll operation: reports a change since the last value to every handler. The handler count is read
    // anew before each call, so one that unsubscribes itself makes the pass skip the handler behind it.
    void ProcessChanges() {
        auto keepAlive = this->shared_from_this();
        auto pin = _memberReference->LockTarget();
        if (!_memberReference->IsStatic() && !pin) {
            return;
        }
        MemberType current = _memberReference->Value();
        if (Engine::DefaultEquals(current, _lastValue)) {
            return;
        }
        TargetType* sender = Reference::Handle::Raw(pin);
        for (std::size_t index = 0; index < _changedListeners.size(); ++index) {
            const Changed handler = _changedListeners[index];
            try {
                handler(sender, _memberReference->MemberName(), _lastValue, current);
            } catch (...) {
                Detail::LogHandlerFailure(std::current_exception());
            }
        }
        _lastValue = std::move(current);
    }

    const std::vector<Changed>& ChangedListeners() const { return _changedListeners; }
    const std::shared_ptr<Reference>& GetMemberReference() const { return _memberReference; }
    const MemberType& LastValue() const { return _lastValue; }

private:
    friend void VtDescribeType(Engine::TypeInfo& info, Engine::TypeTag<ObservableField>) {
        Engine::TypeBuilder<ObservableField> t(info);
        t.template Field<&ObservableField::ObservableFields>("ObservableFields");
    }
    static void EnsureRegistered() {
        static const bool registered = [] {
            ObservableFields =
                Detail::RegisterForReset<ObservableField, typename decltype(ObservableFields)::PerWorldValue>(
                    "ObservableFields");
            return true;
        }();
        (void)registered;
    }

    ObservableIterator::IterationListenerDelegate PollOperation() { return {this, &ObservableField::ProcessChanges}; }
    bool Contains(const Changed& handler) const {
        return std::find(_changedListeners.begin(), _changedListeners.end(), handler) != _changedListeners.end();
    }

    MemberType _lastValue;
    std::vector<Changed> _changedListeners;
    std::shared_ptr<Reference> _memberReference;
};

// The polled observable fields as operations on the target.
class ObservableFieldExtensions {
    template <class Target> struct TargetOfImpl;
    template <class T> struct TargetOfImpl<T*> { using Type = T; };
    template <class T> struct TargetOfImpl<std::shared_ptr<T>> { using Type = T; };
    template <class Target> using TargetOf = typename TargetOfImpl<std::remove_cv_t<Target>>::Type;
    template <class FieldType> using Pointee = std::remove_cvref_t<decltype(*std::declval<FieldType>())>;

public:
    template <class TargetType, class FieldType> using Field = ObservableField<std::remove_cv_t<TargetType>, FieldType>;
    template <class TargetType, class FieldType> using Changed = typename Field<TargetType, FieldType>::Changed;

    template <class TargetType, class FieldType>
    static std::shared_ptr<Field<TargetType, FieldType>>
    GetObservableField(TargetType* target, std::string_view observableFieldName, const FieldType& value) {
        return Field<TargetType, FieldType>::Get(target, observableFieldName, value);
    }
    template <class TargetType, class FieldType>
    static std::shared_ptr<Field<TargetType, FieldType>> GetObservableField(const std::shared_ptr<TargetType>& target,
                                                                            std::string_view observableFieldName,
                                                                            const FieldType& value) {
        return Field<TargetType, FieldType>::Get(target, observableFieldName, value);
    }

    // Gets the field, subscribes the handler and, with doFlush, flushes to it. Null when the member is not
    // found (logged).
    template <class Target, class FieldType>
    static auto Subscribe(const Target& target, std::string_view field, const FieldType& value,
                          const std::type_identity_t<Changed<TargetOf<Target>, FieldType>>& onChanged, bool doFlush) {
        auto observable = GetObservableField(target, field, value);
        if (observable) {
            observable->Subscribe(onChanged);
            if (doFlush) {
                observable->Flush(onChanged);
            }
        }
        return observable;
    }
    // Gets the field, unsubscribes the handler and, with doDefault, fakes the type's default to it.
    template <class Target, class FieldType>
    static auto Unsubscribe(const Target& target, std::string_view field, const FieldType& value,
                            const std::type_identity_t<Changed<TargetOf<Target>, FieldType>>& onChanged,
                            bool doDefault) {
        auto observable = GetObservableField(target, field, value);
        if (observable) {
            observable->Unsubscribe(onChanged);
            if (doDefault) {
                observable->Fake(onChanged, FieldType{});
            }
        }
        return observable;
    }

    // The same on the static member `field` of the class a FieldType (a pointer or handle to that class)
    // points to, whose value is itself a FieldType: a type's static single instance. The component only
    // names the call site; no target is given.
    template <class FieldType>
    static auto Subscribe(const Engine::Object& self, std::string_view field, const FieldType& value,
                          const std::type_identity_t<Changed<Pointee<FieldType>, FieldType>>& onChanged, bool doFlush) {
        (void)self;
        (void)value;
        auto observable = Field<Pointee<FieldType>, FieldType>::GetStatic(field);
        if (observable) {
            observable->Subscribe(onChanged);
            if (doFlush) {
                observable->Flush(onChanged);
            }
        }
        return observable;
    }
    template <class FieldType>
    static auto Unsubscribe(const Engine::Object& self, std::string_view field, const FieldType& value,
                            const std::type_identity_t<Changed<Pointee<FieldType>, FieldType>>& onChanged,
                            bool doDefault) {
        (void)self;
        (void)value;
        auto observable = Field<Pointee<FieldType>, FieldType>::GetStatic(field);
        if (observable) {
            observable->Unsubscribe(onChanged);
            if (doDefault) {
                observable->Fake(onChanged, FieldType{});
            }
        }
        return observable;
    }
};

} // namespace DesignPatterns::NextObservables
