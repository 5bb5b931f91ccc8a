#include "data/registry/RegistryData.h"

#include "data/registry/SoftResetHook.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"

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

void RegistryData::LoadDataContainers() {
    Holder().Objects = Engine::Resources::LoadAll<Identified>(DataContainers);
}

void RegistryData::LoadOnlyBattleObjects() {
    LoadDataContainers();
}

void RegistryData::LoadOnlyMenuObjects() {
    LoadDataContainers();
}

int RegistryData::GetAcceptedPptosVersion() {
    return Engine::PlayerPrefs::GetInt(AcceptedPptosKey, 0);
}

} // namespace VT
