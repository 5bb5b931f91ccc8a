/*
 * Lays records read from a document over the built-in ones, in place. Steps are queued as pairs of
 * target and source, and Apply runs them in order, first on deep copies and then on the real
 * records. The merge copies members whether or not the document mentioned them, so each merge is
 * preceded by a pass that writes the built-in value of every left-out member into the source.
 * Sources are therefore changed along the way. Commits run after all the steps.
 */
#include "data/balance/BalanceOverlay.h"

#include "core/merge/MergeUtility.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace VT {

namespace {

// Deeper nesting than any record has: a reference cycle.
constexpr int MaxDepth = 64;

// Depth counts nested calls, not records: a record held directly in a field adds two. A chain of
// such fields reaches depth 64 at the 32nd nested record, which passes, and the 33rd throws.
// Throwing ends a cycle before the stack runs out.
void CheckDepth(int depth) {
    if (depth > MaxDepth) {
        throw std::invalid_argument("[BalanceOverlay] records nested deeper than " + std::to_string(MaxDepth) +
                                    " levels (a reference cycle?)");
    }
}

// The members the merge leaves alone (MergeUtility's own rule).
bool MergeSkips(const Engine::MemberInfo& member) {
    if (member.IsMergeIgnored()) {
        return true;
    }
    if (member.IsProperty()) {
        // A property takes part only if it can be both read and written.
        return !member.CanRead() || member.IsReadOnly();
    }
    return member.IsConst() || member.IsStatic() || member.IsReadOnly();
}

// Whether the JSON reader can fill the member at all (engine/json's member rules).
bool HasJsonForm(const Engine::MemberInfo& member) {
    // A member that is not public needs an explicit JSON property to be filled.
    if (member.IsStatic() || member.IsJsonIgnored() || (!member.IsPublic() && !member.HasJsonProperty())) {
        return false;
    }
    switch (member.Type().Category()) {
    case Engine::TypeCategory::Delegate:
    case Engine::TypeCategory::HandlerList:
        return false;
    case Engine::TypeCategory::Pointer:
        // A pointer that does not own its target has no JSON form, so the built-in pointer is
        // kept.
        return member.Type().Pointer()->IsOwning();
    default:
        return true;
    }
}

bool HasGuid(const Engine::TypeInfo& type) {
    const Engine::MemberInfo* guid = type.FindMember("GUID");
    return guid && guid->IsField() && guid->IsPublic();
}

// Looks through a pointer to the object it aims at, so lists of records and lists of pointers to
// records can be handled alike. Other values are referred to in place, under their declared type.
Engine::ObjectRef ObjectAt(const Engine::TypeInfo& type, void* value) {
    if (!value) {
        return {};
    }
    if (const Engine::PointerAccess* pointer = type.Pointer()) {
        return pointer->Target(value);
    }
    return {value, &type};
}

bool IsRecord(const Engine::TypeInfo& type) {
    const Engine::TypeCategory category = type.Category();
    return category == Engine::TypeCategory::Class || category == Engine::TypeCategory::Struct;
}

// What the document says of a value: `Known` false when its JSON is not at hand (then every member with a JSON
// form counts as carried), else `Node` is the JSON of the value.
struct Carried {
    // False when the step was added without JSON. Node is then null and must not be read.
    bool Known = false;
    const Engine::JsonNode* Node = nullptr;
};

// Declared ahead because records, lists and the values inside them call one another.
void KeepUncarried(Engine::ObjectRef target, Engine::ObjectRef source, Carried carried, int depth);

// Pairs the elements of both lists by GUID, not by position. If the built-in list is sword, bow
// and the document's is bow, sword, the document's element 0 is matched with built-in element 1.
void KeepUncarriedInList(const Engine::TypeInfo& listType, void* target, void* source, Carried carried, int depth) {
    const Engine::ListAccess& list = *listType.List();
    const Engine::TypeInfo& element = list.ElementType();
    const bool records = IsRecord(element) || (element.Pointer() && IsRecord(element.Pointer()->PointeeType()));
    // Lists of plain values have no members that could be left out, and JSON of another shape
    // cannot be matched to elements.
    if (!records || (carried.Known && !carried.Node->is_array())) {
        return;
    }
    const std::size_t count = list.Size(source);
    for (std::size_t j = 0; j < count; ++j) {
        Engine::ObjectRef theirs = ObjectAt(element, list.Address(source, j));
        // Without a GUID an element cannot be paired, so it stays as the document gave it.
        if (!theirs || !HasGuid(*theirs.Type)) {
            continue;
        }
        Carried child{carried.Known, nullptr};
        if (carried.Known) {
            // Position j in the source list is also position j in the JSON array. An element past
            // the array's end has no JSON to consult and is skipped.
            if (j >= carried.Node->size()) {
                continue;
            }
            child.Node = &(*carried.Node)[j];
        }
        for (std::size_t i = 0; i < list.Size(target); ++i) {
            Engine::ObjectRef own = ObjectAt(element, list.Address(target, i));
            if (own && MergeUtility::SameGUIDs(own, theirs)) {
                KeepUncarried(own, theirs, child, depth + 1);
                // The first built-in element with the GUID is used, even if a later one repeats
                // it.
                break;
            }
        }
    }
}

// A carried value: members of the records inside it that the document leaves out are kept.
void KeepUncarriedIn(const Engine::TypeInfo& type, void* target, void* source, Carried carried, int depth) {
    // An explicit null in the document is a value in itself, so nothing is kept inside it. The
    // same object on both sides needs no work.
    if (!target || !source || target == source || (carried.Known && carried.Node->is_null())) {
        return;
    }
    switch (type.Category()) {
    case Engine::TypeCategory::Class:
    case Engine::TypeCategory::Struct:
        if (!carried.Known || carried.Node->is_object()) {
            KeepUncarried({target, &type}, {source, &type}, carried, depth + 1);
        }
        return;
    case Engine::TypeCategory::Pointer: {
        const Engine::PointerAccess& pointer = *type.Pointer();
        const Engine::TypeInfo& pointee = pointer.PointeeType();
        if (pointee.Category() == Engine::TypeCategory::List) {
            KeepUncarriedInList(pointee, pointer.Target(target).Object, pointer.Target(source).Object, carried,
                                depth + 1);
            return;
        }
        Engine::ObjectRef own = pointer.Target(target);
        Engine::ObjectRef theirs = pointer.Target(source);
        // Both pointers must be set and aim at different objects of exactly the same type;
        // otherwise the document's object is left as it is.
        if (own && theirs && own.Object != theirs.Object && own.Type == theirs.Type &&
            (!carried.Known || carried.Node->is_object())) {
            KeepUncarried(own, theirs, carried, depth + 1);
        }
        return;
    }
    case Engine::TypeCategory::Optional: {
        const Engine::OptionalAccess& optional = *type.Optional();
        KeepUncarriedIn(optional.ValueType(), optional.Value(target), optional.Value(source), carried, depth + 1);
        return;
    }
    case Engine::TypeCategory::List:
        KeepUncarriedInList(type, target, source, carried, depth + 1);
        return;
    default:
        return;
    }
}

// Makes the source complete enough for a merge that copies everything. With Damage 10 and Range 3
// built in and a document saying only Damage 12, Range 3 is written into the source, so the merge
// yields 12 and 3 and not a default Range.
void KeepUncarried(Engine::ObjectRef target, Engine::ObjectRef source, Carried carried, int depth) {
    CheckDepth(depth);
    if (!target || !source || target.Object == source.Object) {
        return;
    }
    for (const Engine::MemberInfo* member : MergeUtility::GetMemberInfoForObject(target)) {
        // The source may be of another type than the target; members it does not have are passed
        // over.
        if (MergeSkips(*member) || !source.As(member->DeclaringType())) {
            continue;
        }
        Carried value{carried.Known, nullptr};
        // A member the JSON reader cannot fill is never carried, so its built-in value is kept
        // even when the JSON is not at hand.
        bool isCarried = HasJsonForm(*member);
        if (isCarried && carried.Known) {
            // A key present with the value null still gives a node, so it counts as carried and
            // can overwrite the built-in value.
            value.Node = BalanceOverlay::CarriedValue(*carried.Node, *member);
            isCarried = value.Node != nullptr;
        }
        if (!isCarried) {
            // The built-in value stays: give it to the document's record, which the merge then copies back.
            if (member->IsField()) {
                Engine::Any copy = Engine::Any::CopyOf(member->Type(), member->Address(target));
                // An empty copy means the value could not be copied, and the source member is then
                // left alone.
                if (copy) {
                    member->Set(source, std::move(copy));
                }
            } else if (Engine::Any copy = member->Get(target)) {
                member->Set(source, std::move(copy));
            }
            continue;
        }
        // Only fields are searched for inner records, because a property has no address to work
        // on.
        if (member->IsField()) {
            KeepUncarriedIn(member->Type(), member->Address(target), member->Address(source), value, depth + 1);
        }
    }
}

// ---- deep copies of built-in records, on which the steps are tried first ----

struct Copy {
    // Owns the copied object; Object below points into it and is valid only while this is held.
    std::shared_ptr<void> Holder;
    Engine::ObjectRef Object;
};

Copy DeepCopy(Engine::ObjectRef object, int depth);

// Takes a value that has already been copied one level deep and replaces what its owning pointers
// aim at with copies, working downwards. Merging into the result then does not write through those
// pointers into the built-in records.
void DeepenValue(const Engine::TypeInfo& type, void* value, int depth) {
    CheckDepth(depth);
    if (!value) {
        return;
    }
    switch (type.Category()) {
    case Engine::TypeCategory::Pointer: {
        const Engine::PointerAccess& pointer = *type.Pointer();
        Engine::ObjectRef target = pointer.Target(value);
        // Pointers that do not own their target keep aiming at the original object.
        if (!pointer.IsOwning() || !target) {
            return;
        }
        if (target.Type->Category() == Engine::TypeCategory::List) {
            auto list = std::make_shared<Engine::Any>(Engine::Any::CopyOf(*target.Type, target.Object));
            if (list->HasValue()) {
                // The elements are deepened before the new list is assigned, so the value never
                // points at a half-finished copy.
                DeepenValue(*target.Type, list->Data(), depth + 1);
                // This shared pointer aims at the list itself but shares ownership of the Any
                // around it, which keeps the list alive.
                pointer.Assign(value, std::shared_ptr<void>(list, list->Data()), *target.Type);
            }
        } else if (IsRecord(*target.Type) && target.Type->IsCopyable()) {
            Copy copy = DeepCopy(target, depth + 1);
            pointer.Assign(value, copy.Holder, *copy.Object.Type);
        }
        return;
    }
    case Engine::TypeCategory::Class:
    case Engine::TypeCategory::Struct:
        for (const Engine::MemberInfo* member : type.AllMembers()) {
            // Fields the merge ignores are not written by it, so they need no copies of their own.
            if (member->IsField() && !member->IsStatic() && !member->IsMergeIgnored()) {
                DeepenValue(member->Type(), member->Address(Engine::ObjectRef{value, &type}), depth + 1);
            }
        }
        return;
    case Engine::TypeCategory::List: {
        const Engine::ListAccess& list = *type.List();
        for (std::size_t i = 0; i < list.Size(value); ++i) {
            DeepenValue(list.ElementType(), list.Address(value, i), depth + 1);
        }
        return;
    }
    case Engine::TypeCategory::Optional: {
        const Engine::OptionalAccess& optional = *type.Optional();
        DeepenValue(optional.ValueType(), optional.Value(value), depth + 1);
        return;
    }
    default:
        return;
    }
}

// Copies the object first, then deepens the copy in place. The Any lives on the heap under a
// shared pointer, so the address of its data stays the same when the Copy is moved about.
Copy DeepCopy(Engine::ObjectRef object, int depth) {
    auto holder = std::make_shared<Engine::Any>(Engine::Any::CopyOf(*object.Type, object.Object));
    if (!holder->HasValue()) {
        // Without a copy there can be no trial, so this error makes Apply fail before any built-in
        // record changes.
        throw std::invalid_argument("[BalanceOverlay] a " + object.Type->FullName() + " cannot be copied");
    }
    DeepenValue(*object.Type, holder->Data(), depth);
    return {std::shared_ptr<void>(holder, holder->Data()), {holder->Data(), object.Type}};
}

} // namespace

// Ignores a pair with either side empty. The JSON is held as a plain pointer, so the caller must
// keep the document alive until Apply has run; null means the JSON is not at hand.
void BalanceOverlay::AddStep(Engine::ObjectRef target, std::shared_ptr<const void> keepTarget, Engine::ObjectRef source,
                             std::shared_ptr<const void> keepSource, const Engine::JsonNode* carried) {
    if (target && source) {
        _steps.push_back({target, std::move(keepTarget), source, std::move(keepSource), carried});
    }
}

// Looks for the exact current name first, then former names in their listed order, and last the
// current name without regard to case. A document holding both maxhp and MaxHp for a member named
// MaxHp therefore gives the value of MaxHp.
const Engine::JsonNode* BalanceOverlay::CarriedValue(const Engine::JsonNode& object, const Engine::MemberInfo& member) {
    if (!object.is_object() || !HasJsonForm(member)) {
        return nullptr;
    }
    if (auto found = object.find(member.SerializedName()); found != object.end()) {
        return &*found;
    }
    for (const std::string& name : member.FormerNames()) {
        if (auto found = object.find(name); found != object.end()) {
            return &*found;
        }
    }
    for (auto item = object.begin(); item != object.end(); ++item) {
        if (StringExtensions::strcmpic(item.key(), member.SerializedName())) {
            return &item.value();
        }
    }
    return nullptr;
}

// Runs the queued steps in order and reports a failed trial through its result instead of
// throwing. The steps stay queued afterwards.
OverlayResult BalanceOverlay::Apply() {
    // Tried on copies first: a step that fails leaves the built-in records untouched.
    std::vector<std::pair<const void*, Copy>> copies;
    try {
        for (const Step& step : _steps) {
            // Steps with the same target share one copy, so a later step is tried on the outcome
            // of the earlier ones, just as in the real pass.
            auto found = std::find_if(copies.begin(), copies.end(),
                                      [&](const auto& entry) { return entry.first == step.Target.Object; });
            if (found == copies.end()) {
                copies.emplace_back(step.Target.Object, DeepCopy(step.Target, 0));
                // Adding an entry can move the vector's storage, so the iterator is taken anew.
                found = copies.end() - 1;
            }
            KeepUncarried(found->second.Object, step.Source, {step.Carried != nullptr, step.Carried}, 0);
            MergeUtility::Merge(found->second.Object, step.Source);
        }
    } catch (const std::exception& error) {
        // Leaves before the real pass and the commits, so one failing step holds back all of them.
        return {false, error.what()};
    }
    copies.clear();

    for (const Step& step : _steps) {
        try {
            // Repeated on the real target: when several steps share a target, the members a later
            // step leaves out take the values the earlier steps have just merged.
            KeepUncarried(step.Target, step.Source, {step.Carried != nullptr, step.Carried}, 0);
            MergeUtility::Merge(step.Target, step.Source);
        } catch (const std::exception& error) {
            // The same merge succeeded on the copy; a failure here is a fault of the merge itself.
            KLogger::LogError(std::string("[BalanceOverlay] a merge failed after its trial succeeded: ") +
                              error.what());
        }
    }
    // Reached once all steps have had their real pass, so a commit sees the merged records. A step
    // that was logged as failed above does not stop the commits.
    for (const auto& commit : _commits) {
        commit();
    }
    return {};
}

} // namespace VT
