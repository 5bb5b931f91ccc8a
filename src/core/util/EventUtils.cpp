/*
 * Lists the handlers attached to an object's members and logs one entry per matching member. The
 * printing methods filter the type's members by kind, visibility or type name, and HandlersOf
 * reaches the live value behind a member and asks its type for the handlers. SubscriberLines
 * formats them, except in PrintObservableSubscribers, which has its own layout. An absent result
 * means there was no value to ask, an empty list means a value without handlers, and each caller
 * decides how to word the two.
 */
#include "core/util/EventUtils.h"

#include "core/util/KLogger.h"
#include "engine/reflect/HandlerSlots.h"

#include <optional>
#include <string>
#include <vector>

namespace VT {

namespace {

// Looks at the type and its direct base only; a match further up the hierarchy is not found. The
// test is for a substring, so "ReadOnlyObservable" also matches a type named
// "ReadOnlyObservableCollection".
bool NameContains(const Engine::TypeInfo& type, std::string_view text) {
    if (type.FullName().find(text) != std::string::npos) {
        return true;
    }
    const Engine::TypeInfo* base = type.BaseType();
    return base && base->FullName().find(text) != std::string::npos;
}

// The member's type or, for a pointer, the type it points to, tested by name.
bool MemberTypeMatches(const Engine::MemberInfo& member, std::string_view text) {
    const Engine::TypeInfo& type = member.Type();
    if (NameContains(type, text)) {
        return true;
    }
    const Engine::PointerAccess* pointer = type.Pointer();
    return pointer && NameContains(pointer->PointeeType(), text);
}

// The handlers of the member's value, following a pointer to its target; nothing for an absent value.
std::optional<std::vector<Engine::HandlerInfo>> HandlersOf(const Engine::MemberInfo& member, Engine::ObjectRef object) {
    // Keeps the result of Get alive until the function returns, because value may point into it. A
    // field with an address is read in place and leaves this empty.
    Engine::Any copy;
    const void* value = member.IsField() ? member.Address(object) : nullptr;
    if (!value) {
        copy = member.Get(object);
        value = copy.HasValue() ? copy.Data() : nullptr;
    }
    if (!value) {
        return std::nullopt;
    }
    const Engine::TypeInfo& type = member.Type();
    // For a pointer the handlers belong to the target, so they are asked for through the type that
    // the target reference carries, not through the pointer's type. A null target counts as
    // absent.
    if (const Engine::PointerAccess* pointer = type.Pointer()) {
        Engine::ObjectRef target = pointer->Target(value);
        if (!target) {
            return std::nullopt;
        }
        return target.Type->Handlers(target.Object);
    }
    return type.Handlers(value);
}

// Target is an untyped address that only MethodClass gives a type to, so both are needed. When the
// registry does not know the class, its name stands in for the object's text.
std::string TargetText(const Engine::HandlerInfo& handler) {
    if (!handler.Target || !handler.MethodClass) {
        return {};
    }
    if (const Engine::TypeInfo* type = Engine::TypeRegistry::Find(*handler.MethodClass)) {
        return type->ToText(handler.Target);
    }
    return Engine::TypeRegistry::NameOf(*handler.MethodClass);
}

bool IsEvent(const Engine::MemberInfo& member) {
    const Engine::TypeCategory category = member.Type().Category();
    return category == Engine::TypeCategory::Delegate || category == Engine::TypeCategory::HandlerList;
}

} // namespace

std::string EventUtils::SubscriberLines(std::span<const Engine::HandlerInfo> handlers) {
    std::string text;
    for (const Engine::HandlerInfo& handler : handlers) {
        text += "Subscriber: ";
        if (handler.MethodClass) {
            text += Engine::TypeRegistry::NameOf(*handler.MethodClass);
        }
        text += " From: ";
        text += TargetText(handler);
        text += '\n';
    }
    return text;
}

// PrintFields runs once for each type name, so a field whose type matches both texts is logged
// twice. The static pass gets only the type, as it reads nothing from the instance.
void EventUtils::PrintSubscribersOfObject(Engine::ObjectRef object) {
    if (!object) {
        return;
    }
    PrintEvents(*object.Type, object);
    PrintFields(*object.Type, object, "ObservableField");
    PrintFields(*object.Type, object, "ObservableValue");
    PrintStaticProperties(*object.Type, "ObservableField");
}

void EventUtils::PrintEvents(const Engine::TypeInfo& type, Engine::ObjectRef object) {
    for (const Engine::MemberInfo* member : type.AllMembers()) {
        if (!IsEvent(*member)) {
            continue;
        }
        if (!member->IsField()) {
            KLogger::LogError("Failed to get field " + member->Name());
            continue;
        }
        auto handlers = HandlersOf(*member, object);
        // Absent and empty both give "-" here, whereas PrintFields writes "-" only for an absent
        // value and leaves an empty list blank.
        const std::string lines = handlers && !handlers->empty() ? SubscriberLines(*handlers) : "-";
        KLogger::LogError("Event: " + member->Name() + "\n" + lines);
    }
}

void EventUtils::PrintFields(const Engine::TypeInfo& type, Engine::ObjectRef object, std::string_view typeName) {
    for (const Engine::MemberInfo* member : type.AllMembers()) {
        if (!member->IsField() || member->IsPublic() || member->IsStatic() || !MemberTypeMatches(*member, typeName)) {
            continue;
        }
        auto handlers = HandlersOf(*member, object);
        const std::string lines = handlers ? SubscriberLines(*handlers) : "-";
        KLogger::LogError(std::string(typeName) + ": " + member->Name() + "\n" + lines);
    }
    // The fields the observable declarations make, which are no described members.
    for (const Engine::BoundHandlerSlot& bound : Engine::HandlerSlotsOf(type, object.Object)) {
        // A slot is chosen by its Kind with the same substring test, and read through the Owner it
        // was bound with, not through the object passed in.
        if (bound.Slot->Kind.find(typeName) == std::string::npos) {
            continue;
        }
        auto handlers = bound.Slot->Handlers(bound.Owner);
        const std::string lines = handlers ? SubscriberLines(*handlers) : "-";
        KLogger::LogError(std::string(typeName) + ": " + bound.Slot->Name + "\n" + lines);
    }
}

void EventUtils::PrintStaticProperties(const Engine::TypeInfo& type, std::string_view typeName) {
    for (const Engine::MemberInfo* member : type.AllMembers()) {
        if (!member->IsProperty() || !member->IsPublic() || !member->IsStatic() ||
            !MemberTypeMatches(*member, typeName)) {
            continue;
        }
        // A static property belongs to no instance, so an empty object reference is enough.
        auto handlers = HandlersOf(*member, {});
        const std::string lines = handlers ? SubscriberLines(*handlers) : "-";
        KLogger::LogError("Static " + std::string(typeName) + ": " + member->Name() + "\n" + lines);
    }
}

void EventUtils::PrintObservableSubscribers(Engine::ObjectRef object, std::string_view typeName) {
    if (!object) {
        return;
    }
    for (const Engine::MemberInfo* member : object.Type->AllMembers()) {
        // Static properties are not filtered out, so a public static one is listed along with the
        // instance ones.
        if (!member->IsProperty() || !member->IsPublic() || !MemberTypeMatches(*member, typeName)) {
            continue;
        }
        auto handlers = HandlersOf(*member, object);
        std::string listing;
        if (!handlers) {
            listing = "-";
        } else if (handlers->empty()) {
            listing = "not have subscribers";
        } else {
            for (const Engine::HandlerInfo& handler : *handlers) {
                listing += "Method: ";
                if (handler.MethodClass) {
                    listing += Engine::TypeRegistry::NameOf(*handler.MethodClass);
                }
                listing += "; Target: " + TargetText(handler) + "\n";
            }
            listing += "Count: " + std::to_string(handlers->size());
        }
        KLogger::LogError("Property: " + member->Name() + "\n" + listing);
    }
}

} // namespace VT
