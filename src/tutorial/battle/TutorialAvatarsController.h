#pragma once

#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "match/session/AvatarsController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::Tutorial {

// The tutorial battles' avatar creation: the scripted bot takes the health, name, mana and deck the script
// set for it and a skin that answers the player's hero; the player of the first battle gets its fixed deck.
class TutorialAvatarsController : public AvatarsController {
    VT_NETWORK_CLASS(TutorialAvatarsController);
    VT_REFLECTABLE(TutorialAvatarsController);

public:
    static TutorialAvatarsController* Instance() { return _tutorialInstance->Get(); }
    // The values for the next bot, also handed to the tutorial mode that places it.
    static void SetupBot(std::int32_t hp, std::string nickname, bool regen, bool removeRenderers, bool active,
                         std::int32_t mana, float manaRegen);
    // The bot's skin for the player's hero.
    static std::string BotSkinFor(const std::string& playerSkin);
    // The deck before the shuffle, by the tutorial's big state; empty where the avatar keeps its own.
    static std::vector<std::string> TutorialDeck(bool bot, std::int32_t bigState);
    // Switches off each renderer under a character model, inactive parts included, leaving its objects as they are.
    static void DisableRenderers(Engine::GameObject& model);

    std::int32_t HP = 1000;
    std::string Nickname = "Pellow";
    bool RegenActive = true;
    bool RemoveRenderers = false;
    bool Active = true;
    float ManaRegen = 1;
    std::int32_t StartMana = 0;
    Engine::Ref<Player> LastBot;

    void OnBotSetup(Player& avatar) override;
    void SetPlayerLevel(Player& avatar, const KnownPlayer& sender, const ProfileModel& profile) override;
    std::vector<std::string> GetCardIds(const KnownPlayer& sender, std::vector<std::string> deck,
                                        Player& avatar) override;
    bool SetupBotNickName(std::string& nickname) override;
    // The first battle's deck is the tutorial's, not the player's: a card the new player does not own yet plays
    // at level 1 without counting as a broken deck.
    std::vector<std::int32_t> GetCardsLevels(const std::vector<std::string>& cardsIds,
                                             const ProfileModel& newValue) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> DressBot(Engine::Ref<Player> bot, std::string skin);

    static Engine::PerWorld<Engine::Ref<TutorialAvatarsController>> _tutorialInstance;
};

// Makes the tutorial controller the session's avatar creation (the session's variant hook).
AvatarsController* AddTutorialAvatarsController(Engine::GameObject& root);

} // namespace VT::Tutorial
