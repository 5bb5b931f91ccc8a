#pragma once

// The asset form: how built-in records (data assets under the build's resources) are written and
// loaded. See resources/README.md. One asset file is one object whichever kind loads it: a base kind's
// loader finds the record's own class in "$type" and hands out that kind's cached object.

#include "engine/json/DataAsset.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace VT {

class DataAssets {
public:
    // Registers the resources loader of T and T as a kind "$ref" can name. VT_DATA_ASSET does it at
    // start-up from the record's .cpp.
    template <class T> static bool Register() {
        static_assert(std::is_base_of_v<Engine::DataAsset, T>, "data assets derive from Engine::DataAsset");
        AddKind(Engine::TypeOf<T>(), [](std::string_view path) -> std::shared_ptr<Engine::DataAsset> {
            return Engine::Resources::Load<T>(path);
        });
        Engine::Resources::RegisterLoader<T>([](const Engine::TextAsset& text) -> std::shared_ptr<T> {
            return std::dynamic_pointer_cast<T>(LoadAsset(text, Engine::TypeOf<T>(), &Make<T>));
        });
        return true;
    }

    // The asset at the resource path as `kind` (or a kind derived from it), the very object the resources
    // hold; empty when there is none.
    static Engine::JsonCreated Load(std::string_view path, const Engine::TypeInfo& kind);

    // Reading settings of the asset form: the reader converters of JsonSerializationExtension, the
    // asset-serialised members, "$type" and {"$ref": "<resource path>"}.
    static const Engine::JsonSettings& Settings();

    // The asset form of a record (tools and tests): "$type" first, loaded assets it points to as "$ref".
    static Engine::JsonResult<std::string> Write(const Engine::DataAsset& asset);

    // The "$type" name of a registered class: "VT.DataContainers.CardServerData, VT.DataContainer".
    static std::string TypeName(const Engine::TypeInfo& type);

private:
    using KindLoader = std::shared_ptr<Engine::DataAsset> (*)(std::string_view path);
    using Maker = std::shared_ptr<Engine::DataAsset> (*)();

    template <class T> static std::shared_ptr<Engine::DataAsset> Make() {
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            return nullptr;
        } else {
            return std::make_shared<T>();
        }
    }

    static void AddKind(const Engine::TypeInfo& kind, KindLoader loader);
    static KindLoader FindLoader(const Engine::TypeInfo& kind);
    static std::shared_ptr<Engine::DataAsset> LoadAsset(const Engine::TextAsset& text, const Engine::TypeInfo& kind,
                                                        Maker make);
    static std::shared_ptr<Engine::DataAsset> LoadAsOwnKind(const Engine::TextAsset& text,
                                                            const Engine::TypeInfo& type);
};

} // namespace VT

// In a record's .cpp, after its VT_DESCRIBE: VT_DATA_ASSET(SunRayData);
#define VT_DATA_ASSET(Class)                                                                                           \
    [[maybe_unused]] static const bool VT_JSON_CONCAT(vtDataAsset, __LINE__) = ::VT::DataAssets::Register<Class>()
