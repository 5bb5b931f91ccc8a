#pragma once

namespace Engine {
class GameObject;
}

namespace VT::Services {
class ILoginRewardService;
}

namespace VT::MainMenu::Lootbox {

// Template paths of the opening window's pages and result entries.
struct ChestTemplates {
    static constexpr const char* GemPage = "Prefabs/UI/Chests/GemPage";
    static constexpr const char* GoldPage = "Prefabs/UI/Chests/GoldPage";
    static constexpr const char* CardPage = "Prefabs/UI/Chests/CardPage";
    static constexpr const char* ResultPage = "Prefabs/UI/Chests/ResultPage";
    static constexpr const char* ResultGem = "Prefabs/UI/Chests/ResultGem";
    static constexpr const char* ResultGold = "Prefabs/UI/Chests/ResultGold";
    static constexpr const char* ResultCard = "Prefabs/UI/Chests/ResultCard";
    static constexpr const char* LoginRewardWindow = "Prefabs/UI/LoginReward/Window";
    // The result page's layouts: one per entry count up to this many.
    static constexpr int ResultLayouts = 8;
};

void RegisterChestTemplates();

// Builds the chests unit under the menu's canvas: the slot chests' model, the chest opening window, the
// recovery of cut-off openings, the new-cards window, the login reward manager and the level-up window.
// Returns its root ("Chests").
// `loginRewards`, when given, stands in place of the backend registry's login reward service.
Engine::GameObject& AddChests(Engine::GameObject& menuCanvas, Services::ILoginRewardService* loginRewards = nullptr);

} // namespace VT::MainMenu::Lootbox
