/*
 * Looks up a member of a registered type by name for the observers, and builds the exception for a
 * value used as the wrong type. A failed lookup is logged and gives null, whereas a type mismatch
 * throws.
 */
#include "core/observables/MemberReference.h"

#include "core/util/KLogger.h"

namespace DesignPatterns::NextObservables {

namespace Detail {

namespace {

// Searches depth first: with bases A and B, where A derives from R, the order is A, R, B, so a
// match in R hides one in B. Static members of bases are passed over.
const Engine::MemberInfo* FindInherited(const Engine::TypeInfo& type, std::string_view name, Engine::MemberKind kind) {
    for (const Engine::BaseInfo& base : type.Bases()) {
        for (const Engine::MemberInfo& member : base.Type->Members()) {
            if (member.Kind() == kind && !member.IsStatic() && member.Name() == name) {
                return &member;
            }
        }
        if (const Engine::MemberInfo* found = FindInherited(*base.Type, name, kind)) {
            return found;
        }
    }
    return nullptr;
}

const Engine::MemberInfo* FindNamed(const Engine::TypeInfo& type, std::string_view name, Engine::MemberKind kind) {
    for (const Engine::MemberInfo& member : type.Members()) {
        if (member.Kind() == kind && member.Name() == name) {
            return &member;
        }
    }
    return FindInherited(type, name, kind);
}

} // namespace

const Engine::MemberInfo* FindObservedMember(const Engine::TypeInfo& type, std::string_view name, bool hasTarget) {
    if (name.empty()) {
        VT::KLogger::LogError("FieldPseudonym cannot be empty");
        return nullptr;
    }
    // The field search covers the whole hierarchy before properties are tried, so an inherited
    // field wins over a property of the same name declared by the type itself.
    const Engine::MemberInfo* member = FindNamed(type, name, Engine::MemberKind::Field);
    if (!member) {
        member = FindNamed(type, name, Engine::MemberKind::Property);
    }
    if (!member) {
        VT::KLogger::LogErrorFormat("Field with pseudonym \"{0}\" in type \"{1}\" is not found", name, type.FullName());
        return nullptr;
    }
    // A static member passes with or without a target.
    if (!member->IsStatic() && !hasTarget) {
        VT::KLogger::LogErrorFormat("Field with pseudonym \"{0}\" in type \"{1}\" found, but it's not static field and "
                                    "given target is null. For non-static field must exist valid (not null) target",
                                    name, type.FullName());
        return nullptr;
    }
    return member;
}

void ThrowInvalidCast(const Engine::MemberInfo& member, const Engine::TypeInfo& wanted) {
    throw InvalidCastException("Specified cast is not valid: " + member.DeclaringType().FullName() + "." +
                               member.Name() + " is " + member.Type().FullName() + ", not " + wanted.FullName());
}

} // namespace Detail

} // namespace DesignPatterns::NextObservables
