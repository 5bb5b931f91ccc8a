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
    return Holder().Slots[{kind, std::string(path)}];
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
