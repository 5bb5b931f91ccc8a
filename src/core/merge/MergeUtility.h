#pragma once

#include "engine/reflect/TypeInfo.h"

#include <memory>
#include <vector>

namespace VT {

// Overlays one object onto another of the same type member by member through the type registry: how the
// backend's balance document is laid over the built-in records. The target keeps its identity: nested
// records and lists are updated in place where the rules allow, so every holder of a record sees the new
// values.
//
// For each member of GetMemberInfoForObject(target), in order:
// - skipped when marked MergeIgnore (own or inherited mark), for a property that cannot be read or written
//   (or is marked read-only), and for a field that is const, static or marked read-only;
// - values (numbers, text, enumerations, registered structs, optionals of values, maps, fixed-size arrays
//   and other value types): the target takes the source's value, defaults and empty text included;
// - lists (by value, as an optional, or held by an owning pointer): the member named "Cards" takes a copy of
//   the source's list; an absent target list takes the source's (which may be absent); an absent source list
//   makes the target's absent; when the target's first element has a public field "GUID", matched elements are
//   merged in place, unmatched target elements removed and new source elements appended; otherwise the
//   target's contents are replaced by the source's;
// - nested records (by owning pointer, raw pointer or value): an absent target takes the source's object;
//   a target whose declared type implements IMergeable, or with the same GUID as the source's, is merged
//   in place; otherwise it is replaced by the source's object. A pointer to a type with no registered
//   members and nothing to construct (an interface) is left alone.
//
// Nothing is caught: an error (a gathering error, a source lacking a member of the target's type) leaves
// the target partly merged and reaches the caller as std::invalid_argument.
class MergeUtility {
public:
    // Nothing happens when either is absent or both are the same object.
    static void Merge(Engine::ObjectRef target, Engine::ObjectRef source);
    template <class T> static void Merge(T* target, const T* source) {
        if (target && source) {
            Merge(Engine::ObjectRef::Of(*target), Engine::ObjectRef::Of(const_cast<T&>(*source)));
        }
    }
    template <class T> static void Merge(const std::shared_ptr<T>& target, const std::shared_ptr<T>& source) {
        Merge(target.get(), static_cast<const T*>(source.get()));
    }

    // True for the same object (two absent ones included); false when either is absent; otherwise compares
    // the public field "GUID" of the first object's type on both, ignoring case. A value that is not text
    // counts as absent and two absent values are equal; false when the first type has no such field or the
    // second object lacks it.
    static bool SameGUIDs(Engine::ObjectRef one, Engine::ObjectRef two);

    // The members the merge visits, fields first, then properties, by the object's run-time type: for a
    // type that is not IMergeable its public fields and properties (inherited ones included, statics only
    // its own); for an IMergeable the members its flags select, gathered up the bases to StopRecursionAt
    // when RecurseParents (std::invalid_argument when the type does not derive from it).
    static std::vector<const Engine::MemberInfo*> GetMemberInfoForObject(Engine::ObjectRef target);
};

} // namespace VT
