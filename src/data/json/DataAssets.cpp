#include "data/json/DataAssets.h"

#include "core/util/KLogger.h"
#include "data/json/BuffDataConverter.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/json/JsonConverter.h"
#include "engine/json/JsonScan.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace VT {

namespace {

// A registered kind: its resources kind and the way from its objects to their assets.
struct Kind {
    std::type_index Id;
    Engine::DataAsset* (*AsAsset)(void* object);
};

struct Kinds {
    std::mutex Mutex;
    std::map<const Engine::TypeInfo*, Kind> Loaders;
};

Kinds& GetKinds() {
    static auto* kinds = new Kinds();
    return *kinds;
}

const Engine::DottedTypeBinder& Binder() {
    static const auto* binder = new Engine::DottedTypeBinder(std::string(BuffDataConverter::ModuleName));
    return *binder;
}

// The class a "$type" names, remembered once found (a registered class stays registered; a name not found
// is looked up again, as a class may register later). Each record's name is resolved by its base kind's
// loader and again by its own.
const Engine::TypeInfo* ResolveTypeName(std::string_view name) {
    static std::mutex mutex;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static auto* found = new std::unordered_map<std::string, const Engine::TypeInfo*, NameHash, std::equal_to<>>();
    std::lock_guard lock(mutex);
    if (const auto known = found->find(name); known != found->end()) {
        return known->second;
    }
    const Engine::TypeInfo* type = Binder().Resolve(name);
    if (type) {
        found->emplace(std::string(name), type);
    }
    return type;
}

Engine::JsonSettings MakeSettings() {
    Engine::JsonSettings settings = JsonSerializationExtension::ReaderSettings();
    settings.AssetForm = true;
    settings.Binder = std::make_shared<Engine::DottedTypeBinder>(std::string(BuffDataConverter::ModuleName));
    settings.ResolveReference = [](std::string_view path, const Engine::TypeInfo& kind) {
        return DataAssets::Load(path, kind);
    };
    settings.ReferenceOf = [](Engine::ObjectRef object) -> std::string {
        const auto* asset = object.As<Engine::DataAsset>();
        return asset ? asset->AssetPath() : std::string();
    };
    return settings;
}

// Whether "$type" occurs in the text. '$' is rare in data, so looking for it alone skips far more than
// looking for the quote the name starts with.
bool MayNameAType(std::string_view text) {
    constexpr std::string_view Name = "\"$type\"";
    for (std::size_t at = text.find('$', 1); at != std::string_view::npos; at = text.find('$', at + 1)) {
        if (text.substr(at - 1, Name.size()) == Name) {
            return true;
        }
    }
    return false;
}

// The class a data asset's text names in its top-level "$type" (the last one, as the parser keeps it), read
// without parsing the text; nothing when the text is not a plain object of that shape (the parser then
// decides, and reports what is wrong). Whatever else is wrong with the text is for the parser of the
// asset's own kind to find.
std::optional<std::string_view> TopLevelTypeName(std::string_view text) {
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
            ++i;
        }
    };
    // A string without escapes at text[i], its content; nothing for any other string.
    const auto plainString = [&]() -> std::optional<std::string_view> {
        const std::size_t start = ++i;
        while (i < text.size() && text[i] != '"' && text[i] != '\\') {
            ++i;
        }
        if (i >= text.size() || text[i] != '"') {
            return std::nullopt;
        }
        return text.substr(start, i++ - start);
    };
    // Skips the value at text[i]; false when the text ends inside it.
    const auto skipValue = [&] {
        if (i < text.size() && (text[i] == '{' || text[i] == '[')) {
            int depth = 0;
            std::size_t close = std::string_view::npos;
            Engine::ForEachBracket(text.substr(i), [&](char c, std::size_t at) {
                depth += c == '{' || c == '[' ? 1 : -1;
                close = depth == 0 ? at : close;
                return depth != 0;
            });
            i = close == std::string_view::npos ? text.size() : i + close + 1;
            return close != std::string_view::npos;
        }
        if (i < text.size() && text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '\\') {
                    ++i;
                } else if (text[i] == '"') {
                    ++i;
                    return true;
                }
            }
            return false;
        }
        while (i < text.size() && text[i] != ',' && text[i] != '}') {
            ++i; // a number or a literal
        }
        return i < text.size();
    };
    std::optional<std::string_view> name;
    skipSpace();
    if (i >= text.size() || text[i] != '{') {
        return std::nullopt;
    }
    ++i;
    for (bool first = true;; first = false) {
        skipSpace();
        if (i < text.size() && text[i] == '}' && first) {
            break;
        }
        if (i >= text.size() || text[i] != '"') {
            return std::nullopt;
        }
        const std::optional<std::string_view> key = plainString();
        skipSpace();
        if (!key || i >= text.size() || text[i] != ':') {
            return std::nullopt;
        }
        ++i;
        skipSpace();
        if (*key == "$type") {
            if (i >= text.size() || text[i] != '"' || !(name = plainString())) {
                return std::nullopt;
            }
            if (!MayNameAType(text.substr(i))) {
                return name; // most assets name their class once, first: no need to read the rest
            }
        } else if (!skipValue()) {
            return std::nullopt;
        }
        skipSpace();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (i < text.size() && text[i] == '}') {
            break;
        }
        return std::nullopt;
    }
    ++i;
    skipSpace();
    return i == text.size() ? name : std::nullopt;
}

void LogAssetError(const Engine::TextAsset& text, const std::string& message) {
    KLogger::LogError("[DataAssets] Asset \"" + text.path() + "\": " + message);
}

std::optional<Kind> FindKind(const Engine::TypeInfo& type) {
    Kinds& kinds = GetKinds();
    std::lock_guard lock(kinds.Mutex);
    auto found = kinds.Loaders.find(&type);
    return found == kinds.Loaders.end() ? std::nullopt : std::optional<Kind>(found->second);
}

// The asset at the path as the kind, the very object the resources hold; null when there is none.
std::shared_ptr<Engine::DataAsset> LoadKind(const Kind& kind, std::string_view path) {
    std::shared_ptr<void> object = Engine::Resources::LoadErased(kind.Id, path);
    return object ? std::shared_ptr<Engine::DataAsset>(object, kind.AsAsset(object.get())) : nullptr;
}

} // namespace

bool DataAssets::RegisterKind(std::type_index id, const Engine::TypeInfo& kind, KindOps ops) {
    {
        Kinds& kinds = GetKinds();
        std::lock_guard lock(kinds.Mutex);
        kinds.Loaders.insert_or_assign(&kind, Kind{id, ops.AsAsset});
    }
    Engine::Resources::RegisterErased(id, [&kind, ops](const Engine::TextAsset& text) -> std::shared_ptr<void> {
        std::shared_ptr<Engine::DataAsset> asset = LoadAsset(text, kind, ops);
        void* object = asset ? ops.AsKind(asset.get()) : nullptr;
        return object ? std::shared_ptr<void>(std::move(asset), object) : nullptr;
    });
    return true;
}

Engine::JsonCreated DataAssets::Load(std::string_view path, const Engine::TypeInfo& kind) {
    const std::optional<Kind> found = FindKind(kind);
    if (!found) {
        KLogger::LogError("[DataAssets] " + kind.FullName() + " is not a data asset kind (\"" + std::string(path) +
                          "\")");
        return {};
    }
    std::shared_ptr<Engine::DataAsset> asset = LoadKind(*found, path);
    if (!asset) {
        return {};
    }
    Engine::ObjectRef object = Engine::ObjectRef::Of(*asset);
    return {std::shared_ptr<void>(asset, object.Object), object.Type};
}

const Engine::JsonSettings& DataAssets::Settings() {
    static const auto* settings = new Engine::JsonSettings(MakeSettings());
    return *settings;
}

Engine::JsonResult<std::string> DataAssets::Write(const Engine::DataAsset& asset) {
    return Engine::Json::Serialize(Engine::ObjectRef::Of(const_cast<Engine::DataAsset&>(asset)), Settings());
}

std::string DataAssets::TypeName(const Engine::TypeInfo& type) {
    return Binder().NameOf(type);
}

std::shared_ptr<Engine::DataAsset> DataAssets::LoadAsset(const Engine::TextAsset& text, const Engine::TypeInfo& kind,
                                                         const KindOps& ops) {
    // The class the file names decides first: a file of another kind is not parsed here, and one of a
    // derived kind only by that kind's loader, so that each file is parsed once.
    const Engine::TypeInfo* named = nullptr;
    if (const std::optional<std::string_view> name = TopLevelTypeName(text.text())) {
        if (const Engine::TypeInfo* type = ResolveTypeName(*name); type && type != &kind) {
            return type->DerivesFrom(kind) ? LoadAsOwnKind(text, *type) : nullptr;
        } else {
            named = type;
        }
    }
    auto parsed = Engine::JsonValue::Parse(text.text(), Settings().MaxDepth);
    if (!parsed) {
        LogAssetError(text, parsed.Error());
        return nullptr;
    }
    // The parsed "$type" is the one the text scan found, when it found one.
    const Engine::TypeInfo* type = named;
    if (!type) {
        const Engine::JsonNode& node = parsed->Node();
        const auto found = node.is_object() ? node.find("$type") : node.end();
        if (found == node.end() || !found->is_string()) {
            LogAssetError(text, "no \"$type\" names its class");
            return nullptr;
        }
        const auto& name = found->get_ref<const std::string&>();
        type = ResolveTypeName(name);
        if (!type) {
            LogAssetError(text, "\"$type\" names no known class: \"" + name + "\"");
            return nullptr;
        }
    }
    if (!type->DerivesFrom(kind)) {
        return nullptr; // an asset of another kind
    }
    if (type != &kind) {
        return LoadAsOwnKind(text, *type);
    }
    std::shared_ptr<Engine::DataAsset> asset(ops.Make());
    if (!asset) {
        LogAssetError(text, "cannot make an object of " + kind.FullName());
        return nullptr;
    }
    asset->SetAssetPath(text.path());
    Engine::JsonStatus status = Engine::Json::ReadInto(*parsed, dynamic_cast<void*>(asset.get()), kind, Settings());
    if (!status) {
        LogAssetError(text, status.Error());
        return nullptr;
    }
    return asset;
}

// The record's own kind makes (and caches) it; every base kind hands out that object.
std::shared_ptr<Engine::DataAsset> DataAssets::LoadAsOwnKind(const Engine::TextAsset& text,
                                                             const Engine::TypeInfo& type) {
    const std::optional<Kind> found = FindKind(type);
    if (!found) {
        LogAssetError(text, type.FullName() + " is not a data asset kind");
        return nullptr;
    }
    return LoadKind(*found, text.path());
}

} // namespace VT
