/*
 * Builds one line of text per handler, using the type registry to name the handler's class and to
 * turn its target into text.
 */
#include "core/observables/SubscriberListing.h"

#include "engine/reflect/TypeInfo.h"

namespace VT::Detail {

namespace {

std::string TargetText(const Engine::HandlerInfo& handler) {
    if (!handler.Target || !handler.MethodClass) {
        return {};
    }
    // A class the registry finds turns its own object into text; for others the class name stands
    // in.
    if (const Engine::TypeInfo* type = Engine::TypeRegistry::Find(*handler.MethodClass)) {
        return type->ToText(handler.Target);
    }
    return Engine::TypeRegistry::NameOf(*handler.MethodClass);
}

} // namespace

std::string SubscriberLines(std::span<const Engine::HandlerInfo> handlers) {
    std::string text;
    for (const Engine::HandlerInfo& handler : handlers) {
        text += "Method: ";
        // Without a class the method part stays empty: "Method: ; Target: ".
        if (handler.MethodClass) {
            text += Engine::TypeRegistry::NameOf(*handler.MethodClass);
        }
        text += "; Target: ";
        text += TargetText(handler);
        text += '\n';
    }
    return text;
}

} // namespace VT::Detail
