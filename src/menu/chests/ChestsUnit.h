#pragma once

namespace Engine {
class GameObject;
}

namespace VT::Services {
class ILoginRewardService;
}

namespace VT::MainMenu::Friend {
class GiftsManagerModel;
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
    // A small and a big login reward tile for each reward kind.
    static constexpr const char* SmallCardTile = "Prefabs/UI/LoginReward/SmallCardTile";
    static constexpr const char* SmallChestTile = "Prefabs/UI/LoginReward/SmallChestTile";
    static constexpr const char* SmallCurrencyTile = "Prefabs/UI/LoginReward/SmallCurrencyTile";
    static constexpr const char* SmallSkinTile = "Prefabs/UI/LoginReward/SmallSkinTile";
    static constexpr const char* SmallAvatarTile = "Prefabs/UI/LoginReward/SmallAvatarTile";
    static constexpr const char* BigCardTile = "Prefabs/UI/LoginReward/BigCardTile";
    static constexpr const char* BigChestTile = "Prefabs/UI/LoginReward/BigChestTile";
    static constexpr const char* BigCurrencyTile = "Prefabs/UI/LoginReward/BigCurrencyTile";
    static constexpr const char* BigSkinTile = "Prefabs/UI/LoginReward/BigSkinTile";
    static constexpr const char* BigAvatarTile = "Prefabs/UI/LoginReward/BigAvatarTile";
    // The login window's countdown caption.
    static constexpr const char* LoginRewardRemainKey = "UI_LOGIN_REWARD_TXT_ENDS_IN";
    // The gift window's tiles, by kind.
    static constexpr const char* GiftCardTile = "Prefabs/UI/Gifts/CardTile";
    static constexpr const char* GiftCurrencyTile = "Prefabs/UI/Gifts/CurrencyTile";
    static constexpr const char* GiftChestTile = "Prefabs/UI/Gifts/ChestTile";
    static constexpr const char* GiftSkinTile = "Prefabs/UI/Gifts/SkinTile";
    // The result page's layouts: one per entry count up to this many.
    static constexpr int ResultLayouts = 8;
};

void RegisterChestTemplates();
// The gift window's and its tiles'.
void RegisterGiftTemplates();

// Builds the chests unit under the menu's canvas: the slot chests' model, the chest opening window, the
// recovery of cut-off openings, the new-cards window, the login reward manager and the level-up window.
// Returns its root ("Chests").
// `loginRewards`, when given, stands in place of the backend registry's login reward service.
Engine::GameObject& AddChests(Engine::GameObject& menuCanvas, Services::ILoginRewardService* loginRewards = nullptr);

// Builds the server gifts' windows under the menu's canvas ("Gifts"): the maker of one gift window per gift of
// the model's, the controller the start-up order's gift check runs, and the view that opens a chest bought in
// the platform store.
Engine::GameObject& AddGiftWindows(Engine::GameObject& menuCanvas, Friend::GiftsManagerModel& model);

} // namespace VT::MainMenu::Lootbox
