#pragma once

// What the soft reset does to statics, for tests until the soft-reset registry exists: every registered
// member set to a fresh default in registration order, then each registering type's set-up method once. With
// `only`, the members and set-up of that type alone.

#include "data/registry/SoftResetHook.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace VT::Testing {

inline void SimulateSoftReset(const Engine::TypeInfo* only = nullptr) {
    std::vector<const Engine::TypeInfo*> types;
    for (const SoftResetHook::Registration& registration : SoftResetHook::Registrations()) {
        if (only && registration.Type != only) {
            continue;
        }
        if (std::find(types.begin(), types.end(), registration.Type) == types.end()) {
            types.push_back(registration.Type);
        }
        const Engine::MemberInfo* member = registration.Type->FindStaticMember(registration.Member);
        ASSERT_NE(member, nullptr) << registration.Type->FullName() << "." << registration.Member;
        EXPECT_TRUE(member->Set(static_cast<void*>(nullptr), registration.Factory()));
    }
    for (const Engine::TypeInfo* type : types) {
        for (const SoftResetHook::Initializer& initializer : SoftResetHook::Initializers()) {
            if (initializer.Type == type) {
                const Engine::MethodInfo* method = type->FindMethod(initializer.Method);
                ASSERT_NE(method, nullptr) << type->FullName() << "." << initializer.Method;
                method->Invoke(nullptr);
                break;
            }
        }
    }
}

} // namespace VT::Testing
