/*
 * Copies a profile model into its data record by walking runtime type descriptions and matching
 * public members by name. ConvertProfile hands both objects to ConvertObject, which pairs each
 * readable source member with a writable target member and passes the value to ConvertInto. That
 * function unwraps optionals and handles, picks a conversion by the target's category, and
 * recurses for list elements, map entries and nested objects. Failure travels up as false to the
 * nearest ConvertObject, which logs the member and carries on with the next. The one piece of
 * shared state is the mutex-guarded cache of writable members per target type.
 */
#include "profile/persistence/ProfileConverter.h"

#include "core/util/DateTime.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "engine/json/Json.h"
#include "profile/model/ProfileModel.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace VT {
namespace {

using Engine::MemberInfo;
using Engine::ObjectRef;
using Engine::PrimitiveKind;
using Engine::TypeCategory;
using Engine::TypeInfo;

// The writable members of a target type, keyed by the name a source member must have, in declaration order.
struct WritableMembers {
    // A position in this list also serves as the index into ConvertObject's populated flags. The
    // member descriptions are borrowed from the type, not owned.
    std::vector<std::pair<std::string, const MemberInfo*>> Members;
    // Maps a key to its position in Members, so both have to be filled together.
    std::unordered_map<std::string, std::size_t> Index;
};

// A public field that is neither static nor read-only passes; a property needs a public setter on
// top of that.
bool IsWritable(const MemberInfo& member) {
    if (!member.IsPublic() || member.IsStatic() || member.IsReadOnly()) {
        return false;
    }
    return member.IsField() || member.SetterVisibility() == Engine::Visibility::Public;
}

// Built once per target type: type descriptions never change while the process runs.
const WritableMembers& WritableMembersOf(const TypeInfo& type) {
    static std::mutex mutex;
    static std::unordered_map<const TypeInfo*, WritableMembers> cache;
    // Held while an entry is built as well, so no other thread can see a half-filled one. The
    // returned reference outlives the lock because unordered_map does not move its elements when
    // it grows, and entries are not erased here.
    std::lock_guard lock(mutex);
    auto [it, inserted] = cache.try_emplace(&type);
    if (inserted) {
        for (const MemberInfo* member : type.AllMembers()) {
            // Ignored members are left out altogether, so they are neither filled nor reported as
            // unpopulated.
            if (!IsWritable(*member) || member->IsConvertibleIgnored()) {
                continue;
            }
            // An explicit name replaces the member's own: a target member A with the convertible
            // name B is filled from source member B, and a source member A no longer reaches it.
            std::string key = member->ConvertibleName().empty() ? member->Name() : member->ConvertibleName();
            // The first member with a given key wins; a later one gets no entry. The size is read
            // before the append, so the first member is stored under 0, the second under 1.
            if (it->second.Index.try_emplace(key, it->second.Members.size()).second) {
                it->second.Members.emplace_back(std::move(key), member);
            }
        }
    }
    return it->second;
}

// A number of any primitive kind, whole numbers kept exact.
struct Number {
    // Tells which of the two values below counts: Integer when true, Real when false.
    bool Whole = true;
    std::int64_t Integer = 0;
    double Real = 0;
};

// The value must point to an object of exactly the primitive kind the type names, since each case
// reads it through a cast.
Number ReadNumber(const TypeInfo& type, const void* value) {
    switch (type.Primitive()) {
    case PrimitiveKind::Bool:
        return {true, *static_cast<const bool*>(value) ? 1 : 0, 0};
    case PrimitiveKind::Char:
        return {true, *static_cast<const char*>(value), 0};
    case PrimitiveKind::Int8:
        return {true, *static_cast<const std::int8_t*>(value), 0};
    case PrimitiveKind::UInt8:
        return {true, *static_cast<const std::uint8_t*>(value), 0};
    case PrimitiveKind::Int16:
        return {true, *static_cast<const std::int16_t*>(value), 0};
    case PrimitiveKind::UInt16:
        return {true, *static_cast<const std::uint16_t*>(value), 0};
    case PrimitiveKind::Int32:
        return {true, *static_cast<const std::int32_t*>(value), 0};
    case PrimitiveKind::UInt32:
        return {true, *static_cast<const std::uint32_t*>(value), 0};
    case PrimitiveKind::Int64:
        return {true, *static_cast<const std::int64_t*>(value), 0};
    case PrimitiveKind::UInt64:
        // Values above the signed range turn negative here, and storing into a UInt64 restores
        // them: 18446744073709551615 is held as -1 and comes back as 18446744073709551615.
        return {true, static_cast<std::int64_t>(*static_cast<const std::uint64_t*>(value)), 0};
    case PrimitiveKind::Float:
        return {false, 0, *static_cast<const float*>(value)};
    case PrimitiveKind::Double:
        return {false, 0, *static_cast<const double*>(value)};
    case PrimitiveKind::None:
        break;
    }
    // A type without a primitive kind reads as the whole number 0.
    return {};
}

// A plain cast to the target kind: a Real of 2.9 stored as Int32 becomes 2, and a whole 300 stored
// as UInt8 becomes 44.
template <class T> void Store(void* at, const Number& number) {
    *static_cast<T*>(at) = number.Whole ? static_cast<T>(number.Integer) : static_cast<T>(number.Real);
}

// Returns false, with nothing written, only when the target has no primitive kind.
bool WriteNumber(const TypeInfo& type, void* at, const Number& number) {
    switch (type.Primitive()) {
    case PrimitiveKind::Bool:
        *static_cast<bool*>(at) = number.Whole ? number.Integer != 0 : number.Real != 0;
        return true;
    case PrimitiveKind::Char:
        Store<char>(at, number);
        return true;
    case PrimitiveKind::Int8:
        Store<std::int8_t>(at, number);
        return true;
    case PrimitiveKind::UInt8:
        Store<std::uint8_t>(at, number);
        return true;
    case PrimitiveKind::Int16:
        Store<std::int16_t>(at, number);
        return true;
    case PrimitiveKind::UInt16:
        Store<std::uint16_t>(at, number);
        return true;
    case PrimitiveKind::Int32:
        Store<std::int32_t>(at, number);
        return true;
    case PrimitiveKind::UInt32:
        Store<std::uint32_t>(at, number);
        return true;
    case PrimitiveKind::Int64:
        Store<std::int64_t>(at, number);
        return true;
    case PrimitiveKind::UInt64:
        Store<std::uint64_t>(at, number);
        return true;
    case PrimitiveKind::Float:
        Store<float>(at, number);
        return true;
    case PrimitiveKind::Double:
        Store<double>(at, number);
        return true;
    case PrimitiveKind::None:
        break;
    }
    return false;
}

// Compares addresses, which relies on each type having a single description.
template <class T> bool Is(const TypeInfo& type) {
    return &type == &Engine::TypeOf<T>();
}

// An absent source value: optionals and handles become absent, anything else keeps its value.
void SetNone(const TypeInfo& type, void* at) {
    if (const auto* optional = type.Optional()) {
        optional->Reset(at);
    } else if (const auto* pointer = type.Pointer()) {
        pointer->Reset(at);
    }
}

// Declared ahead because lists and maps convert their elements through it while it calls them in
// turn. A false result does not mean an untouched target: a list, for example, keeps the elements
// converted before and after the failing one.
bool ConvertInto(const TypeInfo& sourceType, const void* source, const TypeInfo& targetType, void* target);

// The caller has already established that the target is a list; only the source is checked here.
bool ConvertList(const TypeInfo& sourceType, const void* source, const TypeInfo& targetType, void* target) {
    const Engine::ListAccess* from = sourceType.List();
    const Engine::ListAccess* to = targetType.List();
    if (!from) {
        return false;
    }
    // The old contents are replaced, not appended to.
    to->Clear(target);
    const TypeInfo& elementType = to->ElementType();
    bool converted = true;
    for (std::size_t i = 0, size = from->Size(source); i < size; ++i) {
        // Declared inside the loop but outside the branch, so that a copied element stays alive
        // until its conversion below is done.
        Engine::Any copy;
        const void* element = from->Address(const_cast<void*>(source), i);
        // A list that cannot give an element's address hands out a copy instead.
        if (!element) {
            copy = from->Get(source, i);
            element = copy.Data();
        }
        if (void* slot = to->Emplace(target)) {
            // The conversion stands before the flag, so elements after a failed one are still
            // converted. A failed element keeps its slot here: three elements with a bad second
            // one still give a list of three.
            converted = ConvertInto(from->ElementType(), element, elementType, slot) && converted;
        } else {
            // For lists that cannot create an element in place, the value is built outside and
            // then added. Here a failed element is left out, so three with a bad second one give
            // two.
            Engine::Any value = Engine::Any::DefaultOf(elementType);
            converted = value && ConvertInto(from->ElementType(), element, elementType, value.Data()) &&
                        to->Add(target, std::move(value)) && converted;
        }
    }
    return converted;
}

// As with lists, the target's category is settled by the caller and its old entries are dropped.
bool ConvertMap(const TypeInfo& sourceType, const void* source, const TypeInfo& targetType, void* target) {
    const Engine::MapAccess* from = sourceType.Map();
    const Engine::MapAccess* to = targetType.Map();
    if (!from) {
        return false;
    }
    to->Clear(target);
    bool converted = true;
    from->ForEach(source, [&](const void* key, const void* value) {
        Engine::Any newKey = Engine::Any::DefaultOf(to->KeyType());
        Engine::Any newValue = Engine::Any::DefaultOf(to->ValueType());
        // Key and value must both convert before anything is inserted, so a bad pair is skipped as
        // a whole. The return ends only this pair; ForEach goes on to the next.
        if (!newKey || !newValue || !ConvertInto(from->KeyType(), key, to->KeyType(), newKey.Data()) ||
            !ConvertInto(from->ValueType(), value, to->ValueType(), newValue.Data())) {
            converted = false;
            return;
        }
        converted = to->Insert(target, std::move(newKey), std::move(newValue)) && converted;
    });
    return converted;
}

bool ConvertInto(const TypeInfo& sourceType, const void* source, const TypeInfo& targetType, void* target) {
    // Unwrap the source: an absent optional or handle is none, which stays none.
    const TypeInfo* from = &sourceType;
    // Loops because wrappers can be nested: an optional that holds a handle takes two passes.
    // Afterwards neither kind is left on the source side, and the code below sees only the plain
    // value.
    while (from->Category() == TypeCategory::Optional || from->Category() == TypeCategory::Pointer) {
        if (const auto* optional = from->Optional()) {
            if (!optional->HasValue(source)) {
                SetNone(targetType, target);
                return true;
            }
            source = optional->Value(const_cast<void*>(source));
            from = &optional->ValueType();
        } else {
            const auto* pointer = from->Pointer();
            if (pointer->IsNull(source)) {
                SetNone(targetType, target);
                return true;
            }
            // The type is taken from the handle's target along with the object, so the conversion
            // follows the type the handle reports for it.
            ObjectRef pointee = pointer->Target(source);
            source = pointee.Object;
            from = pointee.Type;
        }
    }

    switch (targetType.Category()) {
    case TypeCategory::Optional: {
        const auto* optional = targetType.Optional();
        // The wrapper is filled first and its inner value converted in place: an Int32 of 7 for an
        // optional Int64 emplaces the Int64, and the recursive call writes 7 into it.
        void* value = optional->Emplace(target);
        return value && ConvertInto(*from, source, optional->ValueType(), value);
    }
    case TypeCategory::Pointer: {
        const auto* pointer = targetType.Pointer();
        // A new object is created, so the target does not share its pointee with the source. A
        // non-owning handle could not keep one alive, so it yields null and the conversion fails.
        std::shared_ptr<void> object = pointer->IsOwning() ? pointer->PointeeType().Create() : nullptr;
        // Assigned last: if the object cannot be converted, the target handle keeps what it held.
        return object && ConvertInto(*from, source, pointer->PointeeType(), object.get()) &&
               pointer->Assign(target, object, pointer->PointeeType());
    }
    case TypeCategory::List:
        return ConvertList(*from, source, targetType, target);
    case TypeCategory::Map:
        return ConvertMap(*from, source, targetType, target);
    case TypeCategory::String:
        if (from->Category() == TypeCategory::String) {
            *static_cast<std::string*>(target) = *static_cast<const std::string*>(source);
            return true;
        }
        // Dates are the one non-string source that a string accepts; a number, for example, is
        // refused.
        if (Is<DateTime>(*from)) {
            *static_cast<std::string*>(target) = TimeUtils::UtcToInnerTime(*static_cast<const DateTime*>(source));
            return true;
        }
        return false;
    case TypeCategory::Primitive:
        if (from->Category() == TypeCategory::Primitive) {
            return WriteNumber(targetType, target, ReadNumber(*from, source));
        }
        // Enums and numbers convert both ways through the integer value.
        if (from->Category() == TypeCategory::Enum) {
            return WriteNumber(targetType, target, {true, from->Enum()->ToInteger(source), 0});
        }
        return false;
    case TypeCategory::Enum:
        if (from->Category() == TypeCategory::Enum) {
            // Matched by integer value and not by name, so both enums have to number their entries
            // alike.
            targetType.Enum()->FromInteger(target, from->Enum()->ToInteger(source));
            return true;
        }
        if (from->Category() == TypeCategory::Primitive) {
            const Number number = ReadNumber(*from, source);
            targetType.Enum()->FromInteger(target,
                                           number.Whole ? number.Integer : static_cast<std::int64_t>(number.Real));
            return true;
        }
        return false;
    default:
        break;
    }
    // Plain values the registry does not describe member by member.
    if (Is<DateTime>(targetType)) {
        if (Is<DateTime>(*from)) {
            *static_cast<DateTime*>(target) = *static_cast<const DateTime*>(source);
            return true;
        }
        return false;
    }
    if (Is<Engine::JsonValue>(targetType)) {
        if (Is<Engine::JsonValue>(*from)) {
            *static_cast<Engine::JsonValue*>(target) = *static_cast<const Engine::JsonValue*>(source);
            return true;
        }
        return false;
    }
    if (targetType.Category() == TypeCategory::Class || targetType.Category() == TypeCategory::Struct) {
        // Converts in place and logs the nested object's own failures, so success is reported here
        // and the outer member is not logged a second time. The cast only satisfies ObjectRef; the
        // source is read, not written.
        ProfileConverter::ConvertObject(ObjectRef{const_cast<void*>(source), from}, ObjectRef{target, &targetType});
        return true;
    }
    return false;
}

// A source member's value: fields in place, properties through a copy kept alive by `holder`.
const void* ValueOf(const MemberInfo& member, ObjectRef object, Engine::Any& holder, const TypeInfo*& type) {
    // The declared type is set first, so the caller can name it in its log even when the value
    // turns out unreadable.
    type = &member.Type();
    if (member.IsField()) {
        if (const void* at = member.Address(object)) {
            return at;
        }
    }
    // Properties, and fields without an address, are read into the caller's holder, which must
    // live as long as the returned pointer is used. The type is then that of the held value.
    holder = member.Get(object);
    if (!holder) {
        return nullptr;
    }
    type = holder.Type();
    return holder.Data();
}

} // namespace

// Target members without a matching source member keep the value they had on entry and are listed
// in one log entry at the end.
void ProfileConverter::ConvertObject(ObjectRef source, ObjectRef target) {
    if (!source || !target) {
        return;
    }
    const WritableMembers& writable = WritableMembersOf(*target.Type);
    std::vector<bool> populated(writable.Members.size(), false);

    std::vector<const MemberInfo*> sourceMembers;
    // Fields are collected before properties, so when a field and a property share a name the
    // field supplies the value.
    for (const bool fields : {true, false}) {
        for (const MemberInfo* member : source.Type->AllMembers()) {
            if (member->IsPublic() && !member->IsStatic() && member->CanRead() && member->IsField() == fields) {
                sourceMembers.push_back(member);
            }
        }
    }
    for (const MemberInfo* member : sourceMembers) {
        // The source side is looked up by its plain name; only the target's convertible names
        // change the pairing.
        auto found = writable.Index.find(member->Name());
        if (found == writable.Index.end() || populated[found->second]) {
            continue;
        }
        const MemberInfo& into = *writable.Members[found->second].second;
        Engine::Any holder;
        const TypeInfo* valueType = nullptr;
        const void* value = ValueOf(*member, source, holder, valueType);
        bool converted = false;
        if (value) {
            // A field with an address is converted in place, so a failure can leave it partly
            // written. Other members are built in a separate value and set only after the whole
            // conversion succeeded.
            if (void* at = into.IsField() ? into.Address(target) : nullptr) {
                converted = ConvertInto(*valueType, value, into.Type(), at);
            } else {
                Engine::Any result = Engine::Any::DefaultOf(into.Type());
                converted = result && ConvertInto(*valueType, value, into.Type(), result.Data()) &&
                            into.Set(target, std::move(result));
            }
        }
        if (!converted) {
            KLogger::LogErrorFormat("[PersistenceManager] Converted Object <{0}> cannot take {1} ({2}) as {3}",
                                    source.Type->Name(), member->Name(), valueType ? valueType->Name() : "unreadable",
                                    into.Type().Name());
        }
        // Marked after a failure too: the member was already logged above, so it is not listed
        // again as left over, and a later source member of the same name does not retry it.
        populated[found->second] = true;
    }

    std::string leftOver;
    std::size_t count = 0;
    for (std::size_t i = 0; i < populated.size(); ++i) {
        if (!populated[i]) {
            // The separator is skipped for the first name, so unpopulated A and B read "A, B" with
            // a count of 2.
            leftOver += (count++ == 0 ? "" : ", ") + writable.Members[i].first;
        }
    }
    if (count > 0) {
        KLogger::LogErrorFormat(
            "[PersistenceManager] Converted Object <{0}> has {1} left over editable elements which were not "
            "populated. Use [Convertible] attribute if you need to make an explicit mapping or you want to ignore "
            "the attribute altogether.\nUnpopulated members: {2}",
            source.Type->Name(), count, leftOver);
    }
}

// Starts from a default-built record, so members the model does not supply keep their defaults.
// Owning handles get objects of their own, which lets PersistenceManager hand the result to an
// operation as a working copy.
DataContainers::ProfileData ProfileConverter::ConvertProfile(const ProfileModel& model) {
    DataContainers::ProfileData data;
    ConvertObject(ObjectRef::Of(const_cast<ProfileModel&>(model)), ObjectRef::Of(data));
    return data;
}

} // namespace VT
