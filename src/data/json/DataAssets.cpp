#include "data/json/DataAssets.h"

#include "core/util/KLogger.h"
#include "data/json/BuffDataConverter.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/json/JsonConverter.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace VT {

namespace {

struct Kinds {
    std::mutex Mutex;
    std::map<const Engine::TypeInfo*, std::shared_ptr<Engine::DataAsset> (*)(std::string_view)> Loaders;
};

Kinds& GetKinds() {
    static auto* kinds = new Kinds();
    return *kinds;
}

const Engine::DottedTypeBinder& Binder() {
    static const auto* binder = new Engine::DottedTypeBinder(std::string(BuffDataConverter::ModuleName));
    return *binder;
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

// The document a base kind's loader parsed to find the record's class, handed to the record's own kind,
// which loads the same file (the same TextAsset) next: each file is parsed once.
struct ParsedAsset {
    const Engine::TextAsset* Text = nullptr;
    const Engine::JsonValue* Value = nullptr;
};
thread_local ParsedAsset handedOver;

void LogAssetError(const Engine::TextAsset& text, const std::string& message) {
    KLogger::LogError("[DataAssets] Asset \"" + text.path() + "\": " + message);
}

} // namespace

void DataAssets::AddKind(const Engine::TypeInfo& kind, KindLoader loader) {
    Kinds& kinds = GetKinds();
    std::lock_guard lock(kinds.Mutex);
    kinds.Loaders[&kind] = loader;
}

DataAssets::KindLoader DataAssets::FindLoader(const Engine::TypeInfo& kind) {
    Kinds& kinds = GetKinds();
    std::lock_guard lock(kinds.Mutex);
    auto found = kinds.Loaders.find(&kind);
    return found == kinds.Loaders.end() ? nullptr : found->second;
}

Engine::JsonCreated DataAssets::Load(std::string_view path, const Engine::TypeInfo& kind) {
    KindLoader loader = FindLoader(kind);
    if (!loader) {
        KLogger::LogError("[DataAssets] " + kind.FullName() + " is not a data asset kind (\"" + std::string(path) +
                          "\")");
        return {};
    }
    std::shared_ptr<Engine::DataAsset> asset = loader(path);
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
                                                         Maker make) {
    std::optional<Engine::JsonValue> own;
    const Engine::JsonValue* parsed = nullptr;
    if (handedOver.Text == &text) {
        parsed = handedOver.Value;
        handedOver = {};
    } else {
        auto result = Engine::JsonValue::Parse(text.text(), Settings().MaxDepth);
        if (!result) {
            LogAssetError(text, result.Error());
            return nullptr;
        }
        parsed = &own.emplace(std::move(result).Value());
    }
    const Engine::JsonNode& node = parsed->Node();
    const auto found = node.is_object() ? node.find("$type") : node.end();
    if (found == node.end() || !found->is_string()) {
        LogAssetError(text, "no \"$type\" names its class");
        return nullptr;
    }
    const auto& name = found->get_ref<const std::string&>();
    const Engine::TypeInfo* type = Binder().Resolve(name);
    if (!type) {
        LogAssetError(text, "\"$type\" names no known class: \"" + name + "\"");
        return nullptr;
    }
    if (!type->DerivesFrom(kind)) {
        return nullptr; // an asset of another kind
    }
    if (type != &kind) {
        // The record's own kind makes (and caches) it; every base kind hands out that object.
        KindLoader loader = FindLoader(*type);
        if (!loader) {
            LogAssetError(text, type->FullName() + " is not a data asset kind");
            return nullptr;
        }
        const ParsedAsset outer = handedOver;
        handedOver = {&text, parsed};
        std::shared_ptr<Engine::DataAsset> asset = loader(text.path());
        handedOver = outer;
        return asset;
    }
    std::shared_ptr<Engine::DataAsset> asset = make();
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

} // namespace VT
