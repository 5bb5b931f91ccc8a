/*
 * Adapts the session's avatar creation to the scripted battles. SetupBot stores the script's
 * values in the live controller and partly in GameModeTutorial, and OnBotSetup later applies them
 * to the bot's avatar, so SetupBot has to come first for them to count. Decks and card levels
 * depend on the profile's big state; where no tutorial deck applies, the calls go on to
 * AvatarsController. The bot's skin follows half a second after its setup, in a separate task.
 */
#include "tutorial/battle/TutorialAvatarsController.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/ManaBehaviour.h"
#include "match/session/GameModeTutorial.h"
#include "match/session/Player.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/RegenerationBehaviour.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "tutorial/battle/TutorialBot.h"

#include <utility>

namespace VT::Tutorial {

Engine::PerWorld<Engine::Ref<TutorialAvatarsController>> TutorialAvatarsController::_tutorialInstance =
    ResetUtility::Register<TutorialAvatarsController, Engine::Ref<TutorialAvatarsController>>("Instance");

VT_DESCRIBE(TutorialAvatarsController) {
    t.Field<&TutorialAvatarsController::_tutorialInstance>("Instance").Private();
}

VT_NETWORK_DESCRIBE(TutorialAvatarsController, AvatarsController) {}

namespace {

// A missing profile counts as state 0, so the first battle's decks apply then, whereas
// Runner::BigState returns no value in that case.
std::int32_t BigState() {
    Profile* profile = Profile::Instance();
    return profile && profile->CurrentProfile() ? profile->CurrentProfile()->TutorialBigState().Value() : 0;
}

} // namespace

// The base runs first because the cast reads AvatarsController::Instance(). If that instance is of
// another type, the tutorial instance becomes null.
void TutorialAvatarsController::Awake() {
    AvatarsController::Awake();
    *_tutorialInstance = dynamic_cast<TutorialAvatarsController*>(AvatarsController::Instance());
}

void TutorialAvatarsController::OnDestroy() {
    AvatarsController::OnDestroy();
    // Only the registered controller clears the entry, so destroying another one leaves the live
    // instance in place.
    if (Instance() == this) {
        *_tutorialInstance = nullptr;
    }
}

void TutorialAvatarsController::SetupBot(std::int32_t hp, std::string nickname, bool regen, bool removeRenderers,
                                         bool active, std::int32_t mana, float manaRegen) {
    // These four values are stored before the controller is looked up, so they stay set even when
    // the call ends with the error below. Mana, its regeneration rate and the renderer switch
    // exist only on the controller and are lost in that case.
    GameModeTutorial::HP() = hp;
    GameModeTutorial::Nickname() = nickname;
    GameModeTutorial::RegenActive() = regen;
    GameModeTutorial::Active() = active;
    TutorialAvatarsController* live = Instance();
    if (!live) {
        KLogger::LogError("[Tutorial] SetupBot without the tutorial's avatar controller");
        return;
    }
    live->HP = hp;
    live->Nickname = std::move(nickname);
    live->RegenActive = regen;
    live->RemoveRenderers = removeRenderers;
    live->Active = active;
    live->StartMana = mana;
    live->ManaRegen = manaRegen;
}

// The table pairs the heroes both ways: 06 with 02, 01 with 05 and 03 with 04. The whole id must
// match, so another skin of a listed hero, or an empty id, gets the final fallback.
std::string TutorialAvatarsController::BotSkinFor(const std::string& playerSkin) {
    static const std::pair<const char*, const char*> answers[] = {
        {"skin_06_01_01", "skin_02_01_01"}, {"skin_02_01_01", "skin_06_01_01"}, {"skin_01_01_01", "skin_05_01_01"},
        {"skin_03_01_01", "skin_04_01_01"}, {"skin_04_01_01", "skin_03_01_01"}, {"skin_05_01_01", "skin_01_01_01"}};
    for (const auto& [player, bot] : answers) {
        if (playerSkin == player) {
            return bot;
        }
    }
    return "skin_02_01_01";
}

// An empty result means "no tutorial deck" to GetCardIds and GetCardsLevels. In state 1 both sides
// get it, and in state 2 only the bot has a fixed deck.
std::vector<std::string> TutorialAvatarsController::TutorialDeck(bool bot, std::int32_t bigState) {
    if (bot && bigState == 0) {
        return {"200002", "200002", "200002"};
    }
    if (bot && bigState == 2) {
        return {"200002", "200013", "200002"};
    }
    if (!bot && bigState == 0) {
        return {"200002", "200013", "200003", "200017"};
    }
    return {};
}

void TutorialAvatarsController::OnBotSetup(Player& avatar) {
    LastBot = &avatar;
    // Full and remaining health are set together, so with HP at 700 the bot starts with 700 of
    // 700.
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(avatar.DamageAgent.Get())) {
        agent->FullHealth = HP;
        agent->RemainHealth = HP;
    }
    // The name, the unfreezing and the end of invulnerability are applied only when the bot is not
    // placed through the spawns; health, mana, regeneration and skin are set either way.
    const bool inSpawns = GameModeTutorial::SpawnInSpawns();
    if (!inSpawns) {
        avatar.Nickname(Nickname);
    }
    if (auto* regeneration = avatar.GetComponent<Gameplay::Model::RegenerationBehaviour>()) {
        regeneration->IsRegenerationActive = RegenActive;
    }
    auto* mana = dynamic_cast<ManaBehaviour*>(avatar.ManaBehaviour.Get());
    if (mana) {
        mana->CurrentMana(StartMana);
    }
    if (!inSpawns) {
        if (PlayerPhysicsBehaviour* physics = avatar.PlayerPhysicsBehaviour.Get()) {
            physics->UnfreezeOnServer();
            physics->RemainFreezeDuration = 0.0F;
            physics->FullFreezeDuration = 0.5F;
        }
        if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(avatar.DamageAgent.Get())) {
            agent->IsGodlike = false;
        }
    }
    if (mana) {
        mana->ManaRegenRate = ManaRegen;
    }
    const Player* my = Player::My();
    // Without a local player the lookup gets an empty skin id and returns its fallback.
    StartCoroutine(DressBot(&avatar, BotSkinFor(my ? my->SkinId.Get() : std::string())));
    if (RemoveRenderers) {
        KLogger::LogError("REMOVE RENDERERS");
        if (avatar.RendererManager) {
            DisableRenderers(avatar.RendererManager->gameObject());
        }
    }
    avatar.AvatarId = 0;
    // Standing where it was set up until something sets it walking.
    AddTutorialBot(avatar);
}

void TutorialAvatarsController::DisableRenderers(Engine::GameObject& model) {
    // This is a single pass over the renderers present now; any added to the model later stay on.
    for (Engine::Renderer* renderer : model.GetComponentsInChildren<Engine::Renderer>(true)) {
        renderer->setEnabled(false);
    }
}

// The skin is taken by value and the bot as a Ref because the task outlives OnBotSetup: the
// caller's temporary string is gone by the time the wait ends, and the bot may be too.
Engine::Task<> TutorialAvatarsController::DressBot(Engine::Ref<Player> bot, std::string skin) {
    co_await Engine::WaitForSeconds(0.5);
    if (Player* live = bot.Get()) {
        live->SkinId = skin;
        if (live->RendererManager) {
            live->RendererManager->SetSlot("Body", skin);
        }
    }
}

void TutorialAvatarsController::SetPlayerLevel(Player& avatar, const KnownPlayer& sender, const ProfileModel& profile) {
    if (avatar.IsBot()) {
        avatar.Level(0);
        return;
    }
    AvatarsController::SetPlayerLevel(avatar, sender, profile);
}

// A tutorial deck replaces the one passed in, whatever it holds. For example, in state 2 a bot
// gets 200002, 200013, 200002, while the player's own deck goes on to the base.
std::vector<std::string> TutorialAvatarsController::GetCardIds(const KnownPlayer& sender, std::vector<std::string> deck,
                                                               Player& avatar) {
    std::vector<std::string> tutorial = TutorialDeck(avatar.IsBot(), BigState());
    if (!tutorial.empty()) {
        return tutorial;
    }
    return AvatarsController::GetCardIds(sender, std::move(deck), avatar);
}

std::vector<std::int32_t> TutorialAvatarsController::GetCardsLevels(const std::vector<std::string>& cardsIds,
                                                                    const ProfileModel& newValue) {
    // The test asks for the player's deck, so only state 0 takes the path below; the method is not
    // told whose cards it is given.
    if (TutorialDeck(false, BigState()).empty()) {
        return AvatarsController::GetCardsLevels(cardsIds, newValue);
    }
    std::vector<std::int32_t> levels;
    // The result has one level per id in the same order, repeated ids included. With 200002 owned
    // at level 3 and 200013 not owned, those two ids give 3 and 1.
    for (const std::string& id : cardsIds) {
        std::int32_t level = 1;
        for (const auto& card : newValue.CardsIds().Value()) {
            if (card && card->Id == id) {
                level = card->Level().Value();
            }
        }
        levels.push_back(level);
    }
    return levels;
}

// The name is always emptied here; the script's Nickname reaches the bot in OnBotSetup instead.
bool TutorialAvatarsController::SetupBotNickName(std::string& nickname) {
    nickname.clear();
    return false;
}

AvatarsController* AddTutorialAvatarsController(Engine::GameObject& root) {
    return root.AddComponent<TutorialAvatarsController>();
}

} // namespace VT::Tutorial
