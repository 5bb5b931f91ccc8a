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
#include <typeindex>
#include <typeinfo>

namespace VT {

class DataAssets {
public:
    // Registers the resources loader of T and T as a kind "$ref" can name. VT_DATA_ASSET does it at
    // start-up from the record's .cpp. All that is made per class is three one-line functions: a file
    // registers dozens of classes, and the loaders themselves are compiled once.
    template <class T> static bool Register() {
        static_assert(std::is_base_of_v<Engine::DataAsset, T>, "data assets derive from Engine::DataAsset");
        return RegisterKind(typeid(T), Engine::TypeOf<T>(), {&Make<T>, &AsKind<T>, &AsAsset<T>});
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
    // What a kind's loader needs of its class.
    struct KindOps {
        // A new object of the class; null when it cannot be made (abstract, no default constructor).
        Engine::DataAsset* (*Make)();
        // The asset as the class (null when it is not one), and back.
        void* (*AsKind)(Engine::DataAsset* asset);
        Engine::DataAsset* (*AsAsset)(void* object);
    };

    template <class T> static Engine::DataAsset* Make() {
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            return nullptr;
        } else {
            return new T();
        }
    }
    template <class T> static void* AsKind(Engine::DataAsset* asset) { return dynamic_cast<T*>(asset); }
    template <class T> static Engine::DataAsset* AsAsset(void* object) { return static_cast<T*>(object); }

    static bool RegisterKind(std::type_index id, const Engine::TypeInfo& kind, KindOps ops);
    static std::shared_ptr<Engine::DataAsset> LoadAsset(const Engine::TextAsset& text, const Engine::TypeInfo& kind,
                                                        const KindOps& ops);
    static std::shared_ptr<Engine::DataAsset> LoadAsOwnKind(const Engine::TextAsset& text,
                                                            const Engine::TypeInfo& type);
};

} // namespace VT

// In a record's .cpp, after its VT_DESCRIBE: VT_DATA_ASSET(SunRayData);
#define VT_DATA_ASSET(Class)                                                                                           \
    [[maybe_unused]] static const bool VT_JSON_CONCAT(vtDataAsset, __COUNTER__) = ::VT::DataAssets::Register<Class>()
