#pragma once

// The menu canvas the customization window is assembled on in its tests: the scene's bindings of the profile
// and game data, the menu's customization helper and badges, and items written both to the fake registry and
// to the game data the operations and cards read.

#include "menu/customization/test/CustomizationTesting.h"

#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/MonoInstaller.h"
#include "engine/ui/RectTransform.h"
#include "menu/services/CustomizationHelper.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "testing/MetaFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenuClasses::Customization::Testing {

// The menu scene's own bindings of the profile and game data.
class ProfileInstaller : public Engine::MonoInstaller {
public:
    IPlayerClientDataAdapter* PlayerData = nullptr;
    IRegistryDataAdapter* RegistryData = nullptr;
    void InstallBindings() override {
        Container().Bind<IPlayerClientDataAdapter>().FromInstance(*PlayerData);
        Container().Bind<IRegistryDataAdapter>().FromInstance(*RegistryData);
    }
};

struct MenuFixture : MetaTest::MetaFixture, ProfileParts {
    std::vector<std::pair<std::string, std::string>> names;
    Shell::MenuNotificationSystem* badges = nullptr;

    void Skin(const std::string& id, DataContainers::Customization::SlotType slot, const std::string& base,
              DataContainers::Customization::SkinRarity rarity, const std::string& name) {
        registry.Add(id, slot, base, rarity);
        Asset("DataContainers/Server/Customization/Skins/" + id, "VT.DataContainers.Customization.SkinServerData",
              "\"Id\": \"" + id + "\", \"BaseSkinId\": \"" + base + "\", \"Slot\": " +
                  std::to_string(static_cast<int>(slot)) + ", \"Rarity\": " + std::to_string(static_cast<int>(rarity)));
        Asset("DataContainers/Server/Customization/Skins/Meta/" + id, "VT.DataContainers.Customization.SkinMeta",
              "\"Id\": \"" + id + "\", \"NameId\": \"NAME_" + id + "\"");
        names.emplace_back(id, name);
    }
    // The items' names, with the further texts ("KEY": "text", ...) given.
    void LocalizeNames(std::string texts) {
        for (const auto& [id, name] : names) {
            texts += (texts.empty() ? "" : ", ") + ("\"NAME_" + id + "\": \"" + name + "\"");
        }
        Localize(texts);
    }
    // The menu canvas, inactive until the caller has added its units to it.
    Engine::GameObject& MenuCanvas() {
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        canvas.SetActive(false);
        auto* context = canvas.AddComponent<Engine::SceneContext>();
        auto* installer = canvas.AddComponent<ProfileInstaller>();
        installer->PlayerData = &player;
        installer->RegistryData = &registry;
        context->AddInstaller(*installer);
        canvas.AddComponent<VT::Customization::CustomizationHelper>();
        badges = canvas.AddComponent<Shell::MenuNotificationSystem>();
        return canvas;
    }
};

} // namespace VT::MainMenuClasses::Customization::Testing
