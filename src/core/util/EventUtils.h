#pragma once

#include "engine/reflect/TypeInfo.h"

#include <span>
#include <string>
#include <string_view>

namespace VT {

// Diagnostics for leaked subscriptions: logs, for a long-lived service or model, who is subscribed to each
// of its events and observables, naming each subscriber's declaring class and target object. Members are
// found through the type registry and subscribers through its handler listings (delegates, handler lists
// and every type with VtHandlers()); a member pointing at such an object is followed. Everything is
// logged as an error so that it shows whatever the log level.
class EventUtils {
public:
    // The events, the non-public observable fields and observable values, and the public static
    // observable-field properties of the object's type.
    static void PrintSubscribersOfObject(Engine::ObjectRef object);
    template <class T> static void PrintSubscribersOfObject(T& object) {
        PrintSubscribersOfObject(Engine::ObjectRef::Of(object));
    }

    // One line per event (delegate or handler-list member) of the type: "Event: " + name + line break +
    // the subscriber lines, or "-" when it has none. An event without storage of its own (a property) is
    // logged as "Failed to get field " + name.
    static void PrintEvents(const Engine::TypeInfo& type, Engine::ObjectRef object);
    // One line per non-public instance field whose type name (or its pointee's or base's) contains the
    // text: text + ": " + field name + line break + the subscriber lines ("-" for an absent object).
    static void PrintFields(const Engine::TypeInfo& type, Engine::ObjectRef object, std::string_view typeName);
    // The same for public static properties, the line starting with "Static " + text.
    static void PrintStaticProperties(const Engine::TypeInfo& type, std::string_view typeName);

    static void CheckObservableSubscriptions(Engine::ObjectRef object) {
        PrintObservableSubscribers(object, "ReadOnlyObservable");
    }
    static void CheckCollectionSubscribers(Engine::ObjectRef object) {
        PrintObservableSubscribers(object, "ReadOnlyObservableCollection");
    }
    // For each public property whose type name contains the text: "Property: " + name + line break + the
    // value's listing ("Method: ...; Target: ..." lines and "Count: N", "not have subscribers" when it has
    // none, "-" when the value is absent).
    static void PrintObservableSubscribers(Engine::ObjectRef object, std::string_view typeName);

    // "Subscriber: {0} From: {1}\n" per handler: the class that declares the handler's function and the
    // text of the object it is bound to (empty for none).
    static std::string SubscriberLines(std::span<const Engine::HandlerInfo> handlers);
};

} // namespace VT
