// Arbitrary text as a built-in record file, read as the game reads its data: through the resources and the
// asset form, whose "$type" picks the record's own class among the game's record classes (cards with their
// modules, modifiers with their buffs, chests, skins, quests, the trophy road, the balance records), and as
// each of the main kinds directly. A record that loads must write in the asset form and load back to the same
// text. Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "data/balance/GameServerData.h"
#include "data/json/DataAssets.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "data/records/EngineNetworkingServerData.h"
#include "data/records/GameModeRecords.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "engine/resources/Resources.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace VT;
namespace DC = VT::DataContainers;

// The kinds the files name; naming them here also links their record classes in.
const std::vector<const Engine::TypeInfo*>& Kinds() {
    static const std::vector<const Engine::TypeInfo*> kinds = {
        &Engine::TypeOf<DC::ModifierServerData>(),
        &Engine::TypeOf<DC::WeaponCardServerData>(),
        &Engine::TypeOf<DC::CardMetaData>(),
        &Engine::TypeOf<DC::CardBattleMetaData>(),
        &Engine::TypeOf<DC::Customization::SkinServerData>(),
        &Engine::TypeOf<DC::DailyQuestServerData>(),
        &Engine::TypeOf<DC::AvatarServerData>(),
        &Engine::TypeOf<DC::TutorialStepServerDataNew>(),
        &Engine::TypeOf<DC::StoreBundleData>(),
        &Engine::TypeOf<DC::ChestServerData>(),
        &Engine::TypeOf<DC::CurrencyServerData>(),
        &Engine::TypeOf<DC::TrophyRoad::TrophyRoadServerData>(),
        &Engine::TypeOf<DC::PlayerServerData>(),
        &Engine::TypeOf<DC::GameModeServerData>(),
        &Engine::TypeOf<DC::EngineNetworkingServerData>(),
    };
    return kinds;
}

constexpr std::string_view Path = "DataContainers/Fuzz";

// Loaded through the resources as an asset of any kind: the file's "$type" decides the class.
void LoadAsAsset(std::string_view text) {
    Fuzz::WriteScratch(std::string(Path) + ".json", text);
    Engine::Resources::UnloadAll();
    Engine::JsonCreated created = DataAssets::Load(Path, Engine::TypeOf<Engine::DataAsset>());
    if (!created.Object) {
        return;
    }
    const auto* asset = static_cast<const Engine::DataAsset*>(
        created.Type->Upcast(created.Object.get(), Engine::TypeOf<Engine::DataAsset>()));
    Fuzz::Check(asset != nullptr);
    if (const auto* modifier = dynamic_cast<const DC::ModifierServerData*>(asset)) {
        DC::ForEachBuff(*modifier, [](const std::shared_ptr<DC::BuffData>& buff) { (void)buff->GetData(); });
    }
    auto written = DataAssets::Write(*asset);
    if (!written) {
        return; // nesting beyond the writer's limit
    }
    Fuzz::WriteScratch(std::string(Path) + ".json", *written);
    Engine::Resources::UnloadAll();
    Engine::JsonCreated again = DataAssets::Load(Path, Engine::TypeOf<Engine::DataAsset>());
    Fuzz::Check(again.Object != nullptr && again.Type == created.Type);
    const auto* back = static_cast<const Engine::DataAsset*>(
        again.Type->Upcast(again.Object.get(), Engine::TypeOf<Engine::DataAsset>()));
    auto rewritten = DataAssets::Write(*back);
    Fuzz::Check(rewritten.Ok() && *rewritten == *written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Fuzz::Quiet();
        Engine::Resources::SetRoot(Fuzz::ScratchRoot().string());
        // Any record, as the data checks load them.
        DataAssets::Register<Engine::DataAsset>();
        return !Kinds().empty();
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LoadAsAsset(text);
    for (const Engine::TypeInfo* kind : Kinds()) {
        (void)JsonSerializationExtension::Deserialize(text, *kind);
    }
    (void)JsonSerializationExtension::Deserialize<DC::GameServerData>(text);
    return 0;
}
