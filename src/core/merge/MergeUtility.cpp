/*
 * Walks the registered members of a target object and overlays the source's values on them. Merge
 * asks GetMemberInfoForObject for the members and hands each to MergeMember, which lets MergeValue
 * choose a rule by type category. The rule either changes the target in place or reports through
 * Outcome what the member's holder still has to do, such as taking a copy or calling a setter.
 * Nested records and list elements with matching GUIDs go back into Merge, so the walk recurses
 * through the object graph. No state is kept between calls.
 */
#include "core/merge/MergeUtility.h"

#include "core/merge/IMergeable.h"
#include "core/util/KLogger.h"
#include "core/util/ReflectionUtils.h"
#include "core/util/StringExtensions.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace VT {

// Registered without members: enough for As and DerivesFrom to find the interface, while adding
// nothing to what a merge visits.
VT_DESCRIBE(IMergeable) {}

namespace {

// The list member that takes the source's list whole.
constexpr std::string_view CardsMember = "Cards";

// What merging one value asks of the member that holds it.
enum class Outcome {
    // Nothing to write back: both sides are the same list, or the member points to an interface.
    Unchanged,
    Replace,         // the target takes the source's value
    ValueModified,   // the target's value itself was changed in place (a property writes it back)
    PointeeModified, // only objects the value points to changed
};

// Callers test only for Guid, so Value and Other both end in replaced contents.
enum class ElementKind { Value, Guid, Other };

// Null unless GUID is a public field; a property or a private field of that name gives the type no
// identity.
const Engine::MemberInfo* GuidMember(const Engine::TypeInfo& type) {
    const Engine::MemberInfo* member = type.FindMember("GUID");
    return member && member->IsField() && member->IsPublic() ? member : nullptr;
}

// Reads text or optional text; a member of another type yields no GUID. Empty text still counts as
// present, so two records with empty GUIDs match each other.
std::optional<std::string> GuidOf(const Engine::MemberInfo& member, Engine::ObjectRef object) {
    const void* value = member.Address(object);
    if (!value) {
        return std::nullopt;
    }
    if (&member.Type() == &Engine::TypeOf<std::string>()) {
        return *static_cast<const std::string*>(value);
    }
    if (&member.Type() == &Engine::TypeOf<std::optional<std::string>>()) {
        return *static_cast<const std::optional<std::string>*>(value);
    }
    return std::nullopt;
}

// An object held by pointer or by value, as the registry sees it; empty for an absent pointer.
Engine::ObjectRef ObjectAt(const Engine::TypeInfo& type, const void* value) {
    if (!value) {
        return {};
    }
    if (const Engine::PointerAccess* pointer = type.Pointer()) {
        return pointer->Target(value);
    }
    // ObjectRef holds a mutable pointer, hence the cast; a value is its own object and goes by its
    // declared type.
    return {const_cast<void*>(value), &type};
}

// Both conditions are needed: an abstract type with registered members can still be merged member
// by member.
bool IsInterface(const Engine::TypeInfo& type) {
    return type.IsAbstract() && type.AllMembers().empty();
}

// MergeValue passes the declared type, so an IMergeable object held through a base that is not
// IMergeable needs a matching GUID to be merged in place.
bool IsMergeable(const Engine::TypeInfo& type) {
    return type.DerivesFrom(Engine::TypeOf<IMergeable>());
}

// Reads element 0, so the list must not be empty; both callers check the size first. The first
// element speaks for the whole list.
ElementKind KindOfFirst(const Engine::ListAccess& list, const void* elements) {
    const Engine::TypeInfo& element = list.ElementType();
    const Engine::TypeCategory category = element.Category();
    if (category != Engine::TypeCategory::Pointer && category != Engine::TypeCategory::Class) {
        return ElementKind::Value;
    }
    Engine::ObjectRef first = ObjectAt(element, list.Address(const_cast<void*>(elements), 0));
    if (!first) {
        // No element kind: the contents are replaced, so nothing of the source is lost.
        return ElementKind::Other;
    }
    return GuidMember(*first.Type) ? ElementKind::Guid : ElementKind::Other;
}

// Only appends: the target must be a new or cleared list, and never the source itself, which a
// caller's clearing would have emptied.
void AppendAll(const Engine::ListAccess& list, void* target, const void* source) {
    const std::size_t count = list.Size(source);
    for (std::size_t i = 0; i < count; ++i) {
        if (!list.Add(target, list.Get(source, i))) {
            throw std::invalid_argument("[MergeUtility] a list of " + list.ElementType().FullName() +
                                        " refused an element");
        }
    }
}

// Matched elements merged in place, unmatched target elements dropped, new source elements appended.
void ReconcileByGuid(const Engine::ListAccess& list, void* target, const void* source) {
    const Engine::TypeInfo& element = list.ElementType();
    auto at = [&](const void* elements, std::size_t index) {
        return ObjectAt(element, list.Address(const_cast<void*>(elements), index));
    };
    const std::size_t sourceCount = list.Size(source);
    // The index moves only past a kept element, because RemoveAt shifts the next one into slot i.
    // With target a, b, c and source C, d, both a and b are removed at index 0, then c matches and
    // the index becomes 1.
    for (std::size_t i = 0; i < list.Size(target);) {
        Engine::ObjectRef own = at(target, i);
        bool matched = false;
        // The first match wins; a later source element with the same GUID is not merged. Two
        // absent pointers also match, and Merge then does nothing.
        for (std::size_t j = 0; j < sourceCount; ++j) {
            Engine::ObjectRef candidate = at(source, j);
            if (MergeUtility::SameGUIDs(own, candidate)) {
                MergeUtility::Merge(own, candidate);
                matched = true;
                break;
            }
        }
        if (matched) {
            ++i;
        } else {
            list.RemoveAt(target, i);
        }
    }
    // Runs on the pruned and merged target, so kept elements stay in the target's order and new
    // ones follow. In the example above, c is held and d is appended, giving c, d.
    for (std::size_t j = 0; j < sourceCount; ++j) {
        Engine::ObjectRef candidate = at(source, j);
        bool held = false;
        // The size is read again each time because Add grows the list; an element appended a
        // moment ago counts as held, so a GUID repeated in the source is added once.
        for (std::size_t i = 0; i < list.Size(target) && !held; ++i) {
            held = MergeUtility::SameGUIDs(at(target, i), candidate);
        }
        if (!held && !list.Add(target, list.Get(source, j))) {
            throw std::invalid_argument("[MergeUtility] a list of " + element.FullName() + " refused an element");
        }
    }
}

// A list held by value: it always exists, so every rule but the GUID one replaces the contents.
Outcome MergeList(const Engine::ListAccess& list, void* target, const void* source, std::string_view name) {
    if (target == source) {
        return Outcome::Unchanged;
    }
    // The size test must come before KindOfFirst, which reads element 0. The name test comes first
    // of all, so Cards is replaced even when its elements have GUIDs.
    if (name == CardsMember || list.Size(target) == 0 || KindOfFirst(list, target) != ElementKind::Guid) {
        return Outcome::Replace;
    }
    ReconcileByGuid(list, target, source);
    return Outcome::ValueModified;
}

// A list held by an owning (or raw) pointer, which may be absent.
Outcome MergeListPointer(const Engine::PointerAccess& pointer, void* targetHandle, const void* sourceHandle,
                         std::string_view name) {
    const Engine::TypeInfo& listType = pointer.PointeeType();
    const Engine::ListAccess& list = *listType.List();
    void* target = pointer.Target(targetHandle).Object;
    const void* source = pointer.Target(sourceHandle).Object;
    // True for one shared list and also when both are absent. Going on with a shared list would
    // clear the source along with the target.
    if (target == source) {
        return Outcome::Unchanged;
    }
    if (name == CardsMember && target && source) {
        // A copy, never the source's list object: the document and the record must not share one list.
        std::shared_ptr<void> copy = listType.Create();
        if (copy) {
            AppendAll(list, copy.get(), source);
            // The handle itself now points elsewhere, so a property has to write it back:
            // ValueModified, not PointeeModified.
            if (pointer.Assign(targetHandle, copy, listType)) {
                return Outcome::ValueModified;
            }
        }
        // Reached when no list could be created or the handle refused it: the target keeps its
        // list object and only the contents change.
        list.Clear(target);
        AppendAll(list, target, source);
        return Outcome::PointeeModified;
    }
    // Replace copies the handle: an absent target then holds the source's list object, and an
    // absent source leaves the target null.
    if (!target || !source) {
        return Outcome::Replace;
    }
    // Either way the target's list object survives, so other holders of it see the new contents.
    if (list.Size(target) != 0 && KindOfFirst(list, target) == ElementKind::Guid) {
        ReconcileByGuid(list, target, source);
    } else {
        list.Clear(target);
        AppendAll(list, target, source);
    }
    return Outcome::PointeeModified;
}

// A list held in place that may be absent: when both are there, the by-value rules apply; otherwise (and
// whenever those rules replace the contents) the target takes the source's value, absent included.
Outcome MergeOptionalList(const Engine::OptionalAccess& optional, void* target, const void* source,
                          std::string_view name) {
    void* own = optional.Value(target);
    const void* theirs = optional.Value(const_cast<void*>(source));
    // Two absent lists also come here; copying an absent value over an absent one changes nothing.
    if (!own || !theirs) {
        return Outcome::Replace;
    }
    return MergeList(*optional.ValueType().List(), own, theirs, name);
}

// Never assigns a replacement for the member itself when it answers Replace; the caller does that,
// since fields and properties are written differently. The name matters only to the list rules,
// which look for Cards.
Outcome MergeValue(const Engine::TypeInfo& type, void* target, const void* source, std::string_view name) {
    switch (type.Category()) {
    case Engine::TypeCategory::List:
        return MergeList(*type.List(), target, source, name);
    case Engine::TypeCategory::Optional:
        if (type.Optional()->ValueType().Category() == Engine::TypeCategory::List) {
            return MergeOptionalList(*type.Optional(), target, source, name);
        }
        return Outcome::Replace;
    case Engine::TypeCategory::Pointer: {
        const Engine::PointerAccess& pointer = *type.Pointer();
        const Engine::TypeInfo& pointee = pointer.PointeeType();
        if (pointee.Category() == Engine::TypeCategory::List) {
            return MergeListPointer(pointer, target, source, name);
        }
        // Decided from the declared type before either object is looked at, so even an absent
        // target stays absent.
        if (IsInterface(pointee)) {
            return Outcome::Unchanged;
        }
        Engine::ObjectRef own = pointer.Target(target);
        Engine::ObjectRef theirs = pointer.Target(source);
        if (!own) {
            return Outcome::Replace;
        }
        // With an IMergeable type and an absent source, Merge returns at once and the target's
        // object stays. For other types an absent source fails the GUID test and falls through to
        // Replace, which makes the target null.
        if (IsMergeable(pointee) || MergeUtility::SameGUIDs(own, theirs)) {
            MergeUtility::Merge(own, theirs);
            return Outcome::PointeeModified;
        }
        return Outcome::Replace;
    }
    case Engine::TypeCategory::Class: {
        Engine::ObjectRef own{target, &type};
        Engine::ObjectRef theirs{const_cast<void*>(source), &type};
        if (IsMergeable(type) || MergeUtility::SameGUIDs(own, theirs)) {
            MergeUtility::Merge(own, theirs);
            // The object was changed where it lies; for a property that is a copy, which must go
            // back through the setter.
            return Outcome::ValueModified;
        }
        return Outcome::Replace;
    }
    default:
        return Outcome::Replace;
    }
}

bool Skipped(const Engine::MemberInfo& member) {
    if (member.IsMergeIgnored()) {
        return true;
    }
    if (member.IsProperty()) {
        return !member.CanRead() || member.IsReadOnly();
    }
    // A type's own static fields pass the default flags in GetMemberInfoForObject and are dropped
    // here.
    return member.IsConst() || member.IsStatic() || member.IsReadOnly();
}

void MergeMember(const Engine::MemberInfo& member, Engine::ObjectRef target, Engine::ObjectRef source) {
    // Comes before the source check, so a skipped member that the source lacks is no error.
    if (Skipped(member)) {
        return;
    }
    // Tests the declaring type, not the name: an unrelated source with a field of the same name is
    // refused too. Without this, Address would be asked for a member the source does not have.
    if (!member.IsStatic() && !source.As(member.DeclaringType())) {
        throw std::invalid_argument("[MergeUtility] the source, a " + source.Type->FullName() + ", has no member " +
                                    member.DeclaringType().FullName() + "." + member.Name());
    }
    const Engine::TypeInfo& type = member.Type();
    auto cannotCopy = [&] {
        KLogger::LogWarning("[MergeUtility] " + member.DeclaringType().FullName() + "." + member.Name() +
                            " cannot be copied and keeps its value");
    };

    if (member.IsField()) {
        void* own = member.Address(target);
        const void* theirs = member.Address(source);
        // Only Replace needs more work, since the other outcomes were written straight through the
        // field's address.
        if (MergeValue(type, own, theirs, member.Name()) == Outcome::Replace) {
            // Copied first so that the source keeps its value; an empty result means the type
            // cannot be copied.
            Engine::Any copy = Engine::Any::CopyOf(type, theirs);
            if (!copy.HasValue()) {
                cannotCopy();
                return;
            }
            member.Set(target, std::move(copy));
        }
        return;
    }

    // A property works on copies: a changed value is written back through its setter.
    Engine::Any own = member.Get(target);
    Engine::Any theirs = member.Get(source);
    if (!own.HasValue() || !theirs.HasValue()) {
        cannotCopy();
        return;
    }
    switch (MergeValue(type, own.Data(), theirs.Data(), member.Name())) {
    case Outcome::Replace:
        // Already a copy of the source's value, so it can be moved.
        member.Set(target, std::move(theirs));
        break;
    case Outcome::ValueModified:
        member.Set(target, std::move(own));
        break;
    // The copied pointer still refers to the target's own object, so a change to the pointee is
    // visible without the setter.
    case Outcome::Unchanged:
    case Outcome::PointeeModified:
        break;
    }
}

// Inherited statics are not the type's own; the merge skips static fields in any case.
bool OwnOrInstance(const Engine::MemberInfo& member, const Engine::TypeInfo& type) {
    return !member.IsStatic() || &member.DeclaringType() == &type;
}

} // namespace

bool MergeUtility::SameGUIDs(Engine::ObjectRef one, Engine::ObjectRef two) {
    // Compares addresses only, so two absent objects match here, before the next test would reject
    // them.
    if (one.Object == two.Object) {
        return true;
    }
    if (!one || !two) {
        return false;
    }
    const Engine::MemberInfo* guid = GuidMember(*one.Type);
    // The field belongs to the first object's type, so the second must contain that type before
    // the field is read from it; a static field needs no object.
    if (!guid || (!guid->IsStatic() && !two.As(guid->DeclaringType()))) {
        return false;
    }
    std::optional<std::string> a = GuidOf(*guid, one);
    std::optional<std::string> b = GuidOf(*guid, two);
    if (!a || !b) {
        return !a && !b;
    }
    // Returns true on a match, unlike the C comparison functions its name recalls.
    return StringExtensions::strcmpic(*a, *b);
}

std::vector<const Engine::MemberInfo*> MergeUtility::GetMemberInfoForObject(Engine::ObjectRef target) {
    std::vector<const Engine::MemberInfo*> members;
    if (!target) {
        return members;
    }
    const Engine::TypeInfo& type = *target.Type;
    // As yields an untyped address of the IMergeable part, which need not be the start of the
    // object when it is a second base, so the object's own address could not be cast instead.
    const auto* mergeable = static_cast<const IMergeable*>(target.As(Engine::TypeOf<IMergeable>()));
    // An IMergeable that does not recurse goes on below with its own flags; there StopRecursionAt
    // is not consulted and inherited members count.
    if (mergeable && mergeable->RecurseParents()) {
        members = ReflectionUtils::GetAllFieldsRecursively(type, mergeable->StopRecursionAt(), mergeable->FieldFlags());
        auto properties = ReflectionUtils::GetAllPropertiesRecursively(type, mergeable->StopRecursionAt(),
                                                                       mergeable->PropertyFlags());
        members.insert(members.end(), properties.begin(), properties.end());
        return members;
    }
    const BindingFlags fields =
        mergeable ? mergeable->FieldFlags() : BindingFlags::Public | BindingFlags::Instance | BindingFlags::Static;
    const BindingFlags properties =
        mergeable ? mergeable->PropertyFlags() : BindingFlags::Public | BindingFlags::Instance | BindingFlags::Static;
    const std::vector<const Engine::MemberInfo*> all = type.AllMembers();
    for (const Engine::MemberInfo* member : all) {
        if (member->IsField() && OwnOrInstance(*member, type) && ReflectionUtils::Matches(*member, fields)) {
            members.push_back(member);
        }
    }
    // A second pass over the same members keeps fields ahead of properties.
    for (const Engine::MemberInfo* member : all) {
        if (member->IsProperty() && OwnOrInstance(*member, type) && ReflectionUtils::Matches(*member, properties)) {
            members.push_back(member);
        }
    }
    return members;
}

void MergeUtility::Merge(Engine::ObjectRef target, Engine::ObjectRef source) {
    if (!target || !source || target.Object == source.Object) {
        return;
    }
    // The target's type alone decides the list, so extra members of the source are ignored. The
    // list is gathered once before the first write, so flags changed by the merge have no effect
    // on it.
    for (const Engine::MemberInfo* member : GetMemberInfoForObject(target)) {
        MergeMember(*member, target, source);
    }
}

} // namespace VT
