/*
 * Keeps polled observers attached along a tree of objects whose links can change while it runs.
 * Enabling attaches a handler to deepObject and flushes it; that handler attaches the ones for the
 * root's fields and list, and these attach the ones for onlyField, so observation spreads
 * downwards through the flushes. Letting go of a field runs its handler with a neutral new value,
 * which makes that handler detach the level below. Handlers that receive pointers therefore have
 * to accept an empty old or new one.
 */
#include "core/observables/ExampleBehavior.h"

#include "core/observables/NextObservableCollection.h"
#include "core/observables/NextObservableField.h"
#include "engine/reflect/TypeBuilder.h"

#include <limits>

namespace DesignPatterns::NextObservables {

// The observers find members by these registered names, passed as strings further down, so
// renaming a field means changing both places; the compiler does not notice a mismatch.
VT_DESCRIBE(SecondLevel) {
    VT_FIELD(onlyField);
}

VT_DESCRIBE(FirstLevel) {
    VT_FIELD(firstField);
    VT_FIELD(secondField);
    VT_FIELD(collection);
}

VT_DESCRIBE(ExampleBehavior) {
    VT_FIELD(deepObject);
}

namespace {

using RootField = ObservableField<ExampleBehavior, ExampleBehavior::Root>;
using NestedField = ObservableField<FirstLevel, ExampleBehavior::Nested>;
using OnlyField = ObservableField<SecondLevel, float>;
using NestedList = ObservableCollection<FirstLevel, ExampleBehavior::Nested>;

// NaN compares unequal to every float, itself included, so a handler can tell it from a real value
// only with std::isnan, not with ==.
constexpr float Neutral = std::numeric_limits<float>::quiet_NaN();

// Subscribes and flushes, so the handler sees the current value once and then every change.
template <class Field, class Target>
void Attach(const Target& target, const char* member, const typename Field::Changed& handler) {
    if (auto field = Field::Get(target, member)) {
        field->Subscribe(handler).Flush(handler);
    }
}

// Unsubscribes and fakes a neutral value, so the handler can reset what it follows.
template <class Field, class Target, class Value>
void Detach(const Target& target, const char* member, const typename Field::Changed& handler, Value neutral) {
    if (auto field = Field::Get(target, member)) {
        field->Unsubscribe(handler).Fake(handler, neutral);
    }
}

} // namespace

void ExampleBehavior::OnEnable() {
    Attach<RootField>(this, "deepObject", {this, &ExampleBehavior::DeepObject_ChangedHandler});
}

// The empty Root arrives as the new value, so DeepObject_ChangedHandler skips its attaching half.
void ExampleBehavior::OnDisable() {
    Detach<RootField>(this, "deepObject", {this, &ExampleBehavior::DeepObject_ChangedHandler}, Root());
}

// Moves the observers from one root to the other, the old one first. When deepObject goes from A
// to B, detaching A's firstField fakes an empty Nested into its handler, which lets go of that
// object's onlyField; then B's members are attached and flushed the same way. From null to B only
// the second half runs.
void ExampleBehavior::DeepObject_ChangedHandler(ExampleBehavior*, const std::string&, Root oldValue, Root newValue) {
    // These delegates are built anew at each call, so unsubscribing depends on them matching the
    // subscribed ones by object and method, not on being the same instances.
    const NestedList::Added added(this, &ExampleBehavior::DeepObject_Collection_ItemAddedHandler);
    const NestedList::Removed removed(this, &ExampleBehavior::DeepObject_Collection_ItemRemovedHandler);
    const NestedList::Cleared cleared(this, &ExampleBehavior::DeepObject_Collection_ItemsClearedHandler);
    if (oldValue) {
        Detach<NestedField>(oldValue, "firstField", {this, &ExampleBehavior::DeepObject_FirstField_ChangedHandler},
                            Nested());
        Detach<NestedField>(oldValue, "secondField", {this, &ExampleBehavior::DeepObject_SecondField_ChangedHandler},
                            Nested());
        if (auto list = NestedList::Get(oldValue, "collection")) {
            list->Unsubscribe(added, removed, cleared);
        }
    }
    if (newValue) {
        Attach<NestedField>(newValue, "firstField", {this, &ExampleBehavior::DeepObject_FirstField_ChangedHandler});
        Attach<NestedField>(newValue, "secondField", {this, &ExampleBehavior::DeepObject_SecondField_ChangedHandler});
        if (auto list = NestedList::Get(newValue, "collection")) {
            // The flush hands the elements already in the new list to the added handler, so their
            // onlyField is observed without waiting for the list to change.
            list->Subscribe(added, removed, cleared).Flush(cleared, added);
        }
    }
}

void ExampleBehavior::DeepObject_FirstField_ChangedHandler(FirstLevel*, const std::string&, Nested oldValue,
                                                           Nested newValue) {
    const OnlyField::Changed handler(this, &ExampleBehavior::DeepObject_FirstField_OnlyField_ChangedHandler);
    if (oldValue) {
        Detach<OnlyField>(oldValue, "onlyField", handler, Neutral);
    }
    if (newValue) {
        Attach<OnlyField>(newValue, "onlyField", handler);
    }
}

// Works like the firstField handler but passes on a different onlyField handler, so one
// SecondLevel held by both fields has a separate subscription for each, and letting go of one
// leaves the other.
void ExampleBehavior::DeepObject_SecondField_ChangedHandler(FirstLevel*, const std::string&, Nested oldValue,
                                                            Nested newValue) {
    const OnlyField::Changed handler(this, &ExampleBehavior::DeepObject_SecondField_OnlyField_ChangedHandler);
    if (oldValue) {
        Detach<OnlyField>(oldValue, "onlyField", handler, Neutral);
    }
    if (newValue) {
        Attach<OnlyField>(newValue, "onlyField", handler);
    }
}

// The list may hold empty pointers; they are skipped here and on removal, as there is nothing to
// observe.
void ExampleBehavior::DeepObject_Collection_ItemAddedHandler(FirstLevel*, const std::string&, Nested item) {
    if (item) {
        Attach<OnlyField>(item, "onlyField", {this, &ExampleBehavior::DeepObject_Collection_OnlyField_ChangedHandler});
    }
}

void ExampleBehavior::DeepObject_Collection_ItemRemovedHandler(FirstLevel*, const std::string&, Nested item) {
    if (item) {
        Detach<OnlyField>(item, "onlyField", {this, &ExampleBehavior::DeepObject_Collection_OnlyField_ChangedHandler},
                          Neutral);
    }
}

// The removals that follow a clearing detach the elements one by one.
void ExampleBehavior::DeepObject_Collection_ItemsClearedHandler(FirstLevel*, const std::string&) {}

// Detach passes NaN to these handlers as a value, so a body that computes with its arguments has
// to check for it first.
void ExampleBehavior::DeepObject_FirstField_OnlyField_ChangedHandler(SecondLevel*, const std::string&, float, float) {}
void ExampleBehavior::DeepObject_SecondField_OnlyField_ChangedHandler(SecondLevel*, const std::string&, float, float) {}
void ExampleBehavior::DeepObject_Collection_OnlyField_ChangedHandler(SecondLevel*, const std::string&, float, float) {}

} // namespace DesignPatterns::NextObservables
