/*
 * Visits a record's values depth first through the engine's reflection data, so that a rule can
 * inspect nested values without knowing the record classes. Walk starts at the record with an
 * empty path; Value reports a value, then descends by its category, and Members feeds the members
 * of classes and structs back into Value. IdOf and RecordName supply the name under which a
 * problem is listed.
 */
#include "data/validation/Walk.h"

#include "data/registry/Identified.h"
#include "engine/json/Json.h"

#include <string>
#include <vector>

namespace VT::DataValidation {

namespace {

// Depths 0 to 64 are visited and anything deeper is dropped without a report, which bounds the
// recursion even if owned objects form a cycle.
constexpr int MaxDepth = 64;

// Delegates, handler lists and non-owning pointers are refused before serialization is considered,
// so the walk does not enter them even when the asset form would store them.
bool IsWalkedMember(const Engine::MemberInfo& member) {
    if (member.IsStatic() || !member.CanRead()) {
        return false;
    }
    const Engine::TypeInfo& type = member.Type();
    switch (type.Category()) {
    case Engine::TypeCategory::Delegate:
    case Engine::TypeCategory::HandlerList:
        return false;
    case Engine::TypeCategory::Pointer:
        if (!type.Pointer()->IsOwning()) {
            return false;
        }
        break;
    default:
        break;
    }
    return Engine::Json::IsAssetSerialized(member) ||
           (!member.IsJsonIgnored() && (member.IsPublic() || member.HasJsonProperty()));
}

class Walker {
public:
    explicit Walker(const std::function<void(const Visit&)>& visit) : _visit(visit) {}

    void Value(const std::string& path, const void* value, const Engine::TypeInfo& type, int depth) {
        if (!value || depth > MaxDepth) {
            return;
        }
        // Visit holds references to the path and type and a pointer to the value, some of which
        // are temporaries of this walk. A visitor must copy what it wants to keep after the call.
        _visit(Visit{path, value, type});
        switch (type.Category()) {
        case Engine::TypeCategory::Class:
        case Engine::TypeCategory::Struct:
            Members(path, value, type, depth);
            return;
        case Engine::TypeCategory::List:
        case Engine::TypeCategory::Array: {
            const Engine::ListAccess& list = *type.List();
            for (std::size_t i = 0, n = list.Size(value); i < n; ++i) {
                const std::string at = path + "[" + std::to_string(i) + "]";
                if (const void* element = list.Address(const_cast<void*>(value), i)) {
                    Value(at, element, list.ElementType(), depth + 1);
                } else {
                    // Without an address for the element a copy is walked instead. It has to stay
                    // alive until the nested call returns, because the visitor gets a pointer into
                    // it.
                    const Engine::Any copy = list.Get(value, i);
                    Value(at, copy.Data(), list.ElementType(), depth + 1);
                }
            }
            return;
        }
        case Engine::TypeCategory::Map: {
            const Engine::MapAccess& map = *type.Map();
            const std::vector<Engine::Any> keys = map.Keys(value);
            for (const Engine::Any& key : keys) {
                const std::string at = path + "[" + Engine::ToText(key) + "]";
                Value(at, map.Find(value, key), map.ValueType(), depth + 1);
            }
            return;
        }
        case Engine::TypeCategory::Optional: {
            const Engine::OptionalAccess& optional = *type.Optional();
            if (optional.HasValue(value)) {
                // The path stays the same, so a filled optional is visited twice under one path:
                // first as the optional, then as its content. Owned objects below behave alike.
                Value(path, optional.Value(const_cast<void*>(value)), optional.ValueType(), depth + 1);
            }
            return;
        }
        case Engine::TypeCategory::Pointer: {
            const Engine::PointerAccess& pointer = *type.Pointer();
            if (!pointer.IsOwning() || pointer.IsNull(value)) {
                return;
            }
            const Engine::ObjectRef target = pointer.Target(value);
            if (!target) {
                return;
            }
            // A loaded asset is a record of its own, checked on its own.
            if (const auto* asset = target.As<Engine::DataAsset>(); asset && !asset->AssetPath().empty()) {
                return;
            }
            Value(path, target.Object, *target.Type, depth + 1);
            return;
        }
        default:
            return;
        }
    }

private:
    void Members(const std::string& path, const void* object, const Engine::TypeInfo& type, int depth) {
        for (const Engine::MemberInfo* member : type.AllMembers()) {
            if (!IsWalkedMember(*member)) {
                continue;
            }
            // An inherited member is read through the class that declares it, whose part of the
            // object may start at another address.
            const void* declaring = type.Upcast(object, member->DeclaringType());
            // The root path is empty, so the first name gets no leading dot: Buffs, then Buffs[0],
            // then Buffs[0].Duration.
            const std::string at = path.empty() ? member->SerializedName() : path + "." + member->SerializedName();
            if (const void* address = member->Address(declaring)) {
                Value(at, address, member->Type(), depth + 1);
            } else {
                const Engine::Any copy = member->Get(declaring);
                Value(at, copy.Data(), member->Type(), depth + 1);
            }
        }
    }

    const std::function<void(const Visit&)>& _visit;
};

} // namespace

// Identified takes precedence: its Id is returned even when empty, without trying reflection, and
// RecordName then falls back to the class name.
std::string IdOf(const Engine::DataAsset& asset) {
    if (const auto* identified = dynamic_cast<const Identified*>(&asset)) {
        return identified->Id;
    }
    // Records looked up in arrays by an Id of their own.
    const Engine::ObjectRef object = Engine::ObjectRef::Of(const_cast<Engine::DataAsset&>(asset));
    const Engine::MemberInfo* member = object.Type->FindMember("Id");
    if (member && !member->IsStatic() && member->Type().Category() == Engine::TypeCategory::String) {
        const Engine::Any value = member->Get(object);
        if (const auto* text = value.As<std::string>()) {
            return *text;
        }
    }
    return {};
}

std::string RecordName(const Engine::DataAsset& asset) {
    std::string id = IdOf(asset);
    return id.empty() ? Engine::DynamicTypeOf(asset).Name() : id;
}

void Walk(const Engine::DataAsset& asset, const std::function<void(const Visit&)>& visit) {
    const Engine::ObjectRef object = Engine::ObjectRef::Of(const_cast<Engine::DataAsset&>(asset));
    Walker(visit).Value(std::string(), object.Object, *object.Type, 0);
}

} // namespace VT::DataValidation
