#pragma once

#include "core/util/BindingFlags.h"
#include "engine/reflect/Reflect.h"

namespace VT {

// A type that chooses which of its members the merge visits. The merge finds it through the type registry,
// so a record implementing it lists it among its registered bases:
//
//   class CardServerData : public Identified, public VT::IMergeable { ... };
//   VT_DESCRIBE(CardServerData) { VT_BASE(Identified); VT_BASE(VT::IMergeable); ... }
class IMergeable {
    VT_REFLECTABLE(IMergeable);

public:
    virtual ~IMergeable() = default;

    // Gather members level by level up the primary bases.
    virtual bool RecurseParents() const = 0;
    // The base at which gathering stops; its own members are not visited. Null: only the type's own.
    virtual const Engine::TypeInfo* StopRecursionAt() const = 0;
    virtual BindingFlags FieldFlags() const = 0;
    virtual BindingFlags PropertyFlags() const = 0;
};

} // namespace VT
