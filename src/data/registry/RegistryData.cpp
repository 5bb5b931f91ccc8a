#include "data/registry/RegistryData.h"

#include "data/registry/SoftResetHook.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"

#include <algorithm>

namespace VT {

VT_DESCRIBE(RegistryData) {
    VT_FIELD(_dataHolder).Private();
    VT_METHOD(DropLoadedAssets);
}

RegistryData::DataHolder& RegistryData::Holder() {
    if (!_dataHolder) {
        const Engine::TypeInfo& type = Engine::TypeOf<RegistryData>();
        _dataHolder = SoftResetHook::Register<std::shared_ptr<DataHolder>>(
            type, "_dataHolder", [] { return std::make_shared<DataHolder>(); });
        SoftResetHook::SetInitializer(type, "DropLoadedAssets");
    }
    return *_dataHolder;
}

void RegistryData::DropLoadedAssets() {
    // The records of the old holder may carry the balance overlay: the next access reads the files again.
    Engine::Resources::UnloadAll();
}

std::shared_ptr<void>& RegistryData::Slot(std::type_index kind, std::string_view path) {
    // Typed accessors are read every frame: the key is built in a string whose room serves the next look-up,
    // so a slot already there costs no allocation.
    static thread_local std::pair<std::type_index, std::string> key{typeid(void), std::string()};
    key.first = kind;
    key.second.assign(path);
    auto& slots = Holder().Slots;
    if (auto found = slots.find(key); found != slots.end()) {
        return found->second;
    }
    return slots[key];
}

const std::vector<std::shared_ptr<Identified>>& RegistryData::Objects() {
    DataHolder& holder = Holder();
    if (!holder.Objects) {
        LoadDataContainers();
    }
    return *holder.Objects;
}

std::vector<RegistryData::BulkLoadStep>& RegistryData::BulkLoadSteps() {
    // Filled while static objects are built: a function-local static is ready whatever the order.
    static std::vector<BulkLoadStep> steps;
    return steps;
}

void RegistryData::AddBulkLoadStep(BulkLoadStep step) {
    std::vector<BulkLoadStep>& steps = BulkLoadSteps();
    if (step && std::find(steps.begin(), steps.end(), step) == steps.end()) {
        steps.push_back(step);
    }
}

void RegistryData::LoadIdentifiedObjects() {
    Holder().Objects = Engine::Resources::LoadAll<Identified>(DataContainers);
}

void RegistryData::LoadDataContainers() {
    LoadIdentifiedObjects();
    for (BulkLoadStep step : BulkLoadSteps()) {
        step();
    }
}

void RegistryData::LoadOnlyBattleObjects() {
    LoadIdentifiedObjects();
}

void RegistryData::LoadOnlyMenuObjects() {
    LoadIdentifiedObjects();
}

int RegistryData::GetAcceptedPptosVersion() {
    return Engine::PlayerPrefs::GetInt(AcceptedPptosKey, 0);
}

} // namespace VT
