#pragma once

#include "core/util/BindingFlags.h"
#include "engine/reflect/TypeInfo.h"

#include <vector>

namespace VT {

class ReflectionUtils {
public:
    // Whether the member's static flag and visibility are among those the filter selects.
    static bool Matches(const Engine::MemberInfo& member, BindingFlags filter);

    // The fields of `type` matching the filter, gathered level by level: with `top`, the fields declared by
    // each class from the one just below `top` down to `type` (base-most first, along the primary bases);
    // without it, only the fields `type` declares itself. `type` must derive from `top` (and not be it),
    // else std::invalid_argument "{0} must be a subclass of {1}" with the two full type names.
    static std::vector<const Engine::MemberInfo*>
    GetAllFieldsRecursively(const Engine::TypeInfo& type, const Engine::TypeInfo* top, BindingFlags filter);
    // The same for properties.
    static std::vector<const Engine::MemberInfo*>
    GetAllPropertiesRecursively(const Engine::TypeInfo& type, const Engine::TypeInfo* top, BindingFlags filter);
};

} // namespace VT
