#pragma once

#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace VT {

// The one registry through which the game reads its built-in data records (data assets under the
// resource folder "DataContainers"): each kind is loaded on first use and cached, the first look-up by
// identifier or type loads every keyed record at once, and a record is the very object the resources hold,
// whichever accessor reaches it, so changes made in place are seen through all of them.
//
// Its caches live in one holder, registered with the soft reset: after a reset the holder is new and
// empty, the resources' cached objects are dropped, and the next access reads fresh built-in values (the
// balance overlay has to be applied again). Main thread only.
class RegistryData {
    VT_REFLECTABLE(RegistryData);

public:
    static constexpr std::string_view DataContainers = "DataContainers";
    static constexpr std::string_view AcceptedPptosKey = "PPToSAccepted";

    class DataHolder {
    public:
        // Every Identified record under "DataContainers", in load order; absent until the first bulk load.
        std::optional<std::vector<std::shared_ptr<Identified>>> Objects;
        // The typed accessors' caches, one per record kind and resource path.
        std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> Slots;
    };

    // The first record of type T (or derived) that is alive and has the identifier; null when none.
    template <class T> static std::shared_ptr<T> GetDataById(std::string_view id) {
        static_assert(std::is_base_of_v<Identified, T>, "look-ups by identifier are for Identified records");
        for (const auto& object : Objects()) {
            if (Engine::IsAlive(object) && object->Id == id) {
                if (auto typed = std::dynamic_pointer_cast<T>(object)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    // A new list of every alive record of type T (or derived), in load order.
    template <class T> static std::vector<std::shared_ptr<T>> GetDataList() {
        static_assert(std::is_base_of_v<Identified, T>, "look-ups by type are for Identified records");
        std::vector<std::shared_ptr<T>> list;
        for (const auto& object : Objects()) {
            if (auto typed = std::dynamic_pointer_cast<T>(object); typed && Engine::IsAlive(typed)) {
                list.push_back(std::move(typed));
            }
        }
        return list;
    }

    // Each (re)fills the loaded records, and nothing else of the bulk load.
    static void LoadOnlyBattleObjects();
    static void LoadOnlyMenuObjects();

    // The accepted version of the privacy policy and terms: the preference "PPToSAccepted", 0 when absent.
    static int GetAcceptedPptosVersion();

    // The building blocks of the typed accessors.
    //
    // One record: loaded when the slot is empty or holds a destroyed record; a missing asset gives null
    // and is looked for again on the next call.
    template <class T> static std::shared_ptr<T> GetOrLoad(std::string_view path) {
        std::shared_ptr<void>& slot = Slot(typeid(T), path);
        auto record = std::static_pointer_cast<T>(slot);
        if (!Engine::IsAlive(record)) {
            record = Engine::Resources::Load<T>(path);
            slot = record;
        }
        return record;
    }
    // Every T under the folder and its subfolders, as a list: loaded again while it is empty; otherwise
    // the cached list itself, so that changes to it (the overlay adds records) stay in the registry.
    template <class T> static std::vector<std::shared_ptr<T>>& GetOrLoadList(std::string_view folder) {
        using List = std::vector<std::shared_ptr<T>>;
        std::shared_ptr<void>& slot = Slot(typeid(List), folder);
        auto list = std::static_pointer_cast<List>(slot);
        if (!list || list->empty()) {
            list = std::make_shared<List>(Engine::Resources::LoadAll<T>(folder));
            slot = list;
        }
        return *list;
    }
    // Every T under the folder and its subfolders, as an array: loaded once, even when empty.
    template <class T> static const std::vector<std::shared_ptr<T>>& GetOrLoadArray(std::string_view folder) {
        using Array = std::vector<std::shared_ptr<T>>;
        std::shared_ptr<void>& slot = Slot(typeid(ArrayOf<T>), folder);
        if (!slot) {
            slot = std::make_shared<Array>(Engine::Resources::LoadAll<T>(folder));
        }
        return *std::static_pointer_cast<Array>(slot);
    }
    // Every T under the folder, loaded again even when the array is cached.
    template <class T> static const std::vector<std::shared_ptr<T>>& ReloadArray(std::string_view folder) {
        Slot(typeid(ArrayOf<T>), folder).reset();
        return GetOrLoadArray<T>(folder);
    }

    // A step that a library above the registry adds to the bulk load, run after the keyed records were
    // listed: it refills caches of record kinds the registry cannot name. Each step is kept once.
    using BulkLoadStep = void (*)();
    static void AddBulkLoadStep(BulkLoadStep step);

    // The first entry of an array accessor that is alive and has the identifier (records with an `Id`
    // field of their own, not only Identified ones); null when none.
    template <class T>
    static std::shared_ptr<T> FindById(const std::vector<std::shared_ptr<T>>& records, std::string_view id) {
        for (const auto& record : records) {
            if (Engine::IsAlive(record) && record->Id == id) {
                return record;
            }
        }
        return nullptr;
    }

    // The current holder; the first call registers it with the soft reset.
    static DataHolder& Holder();

private:
    template <class T> struct ArrayOf {};

    static std::shared_ptr<void>& Slot(std::type_index kind, std::string_view path);
    static const std::vector<std::shared_ptr<Identified>>& Objects();
    static void LoadDataContainers();
    static void LoadIdentifiedObjects();
    static std::vector<BulkLoadStep>& BulkLoadSteps();
    // Run by the soft reset after the holder was replaced.
    static void DropLoadedAssets();

    static inline std::shared_ptr<DataHolder> _dataHolder;
};

} // namespace VT
