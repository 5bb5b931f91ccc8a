#include "core/util/ReflectionUtils.h"

#include <stdexcept>
#include <string>

namespace VT {

namespace {

void Gather(const Engine::TypeInfo& type, const Engine::TypeInfo* top, BindingFlags filter, Engine::MemberKind kind,
            std::vector<const Engine::MemberInfo*>& out) {
    if (top && (&type == top || !type.DerivesFrom(*top))) {
        throw std::invalid_argument(type.FullName() + " must be a subclass of " + top->FullName());
    }
    const Engine::TypeInfo* base = type.BaseType();
    if (top && base != top && base) {
        Gather(*base, top, filter, kind, out);
    }
    for (const Engine::MemberInfo& member : type.Members()) {
        if (member.Kind() == kind && ReflectionUtils::Matches(member, filter)) {
            out.push_back(&member);
        }
    }
}

} // namespace

bool ReflectionUtils::Matches(const Engine::MemberInfo& member, BindingFlags filter) {
    const bool kindMatches = HasAny(filter, member.IsStatic() ? BindingFlags::Static : BindingFlags::Instance);
    const bool visibilityMatches = HasAny(filter, member.IsPublic() ? BindingFlags::Public : BindingFlags::NonPublic);
    return kindMatches && visibilityMatches;
}

std::vector<const Engine::MemberInfo*> ReflectionUtils::GetAllFieldsRecursively(const Engine::TypeInfo& type,
                                                                                const Engine::TypeInfo* top,
                                                                                BindingFlags filter) {
    std::vector<const Engine::MemberInfo*> fields;
    Gather(type, top, filter, Engine::MemberKind::Field, fields);
    return fields;
}

std::vector<const Engine::MemberInfo*> ReflectionUtils::GetAllPropertiesRecursively(const Engine::TypeInfo& type,
                                                                                    const Engine::TypeInfo* top,
                                                                                    BindingFlags filter) {
    std::vector<const Engine::MemberInfo*> properties;
    Gather(type, top, filter, Engine::MemberKind::Property, properties);
    return properties;
}

} // namespace VT
