#pragma once

// The second tutorial battle's own script operations, called by the steps of runner 2: a duel against one bot
// on a shrinking arena with a health pack, a rune, a lava trap and the duel's sudden death. Its win ends the
// tutorial.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class HealthPack;
class Player;
class SessionAvatar;
} // namespace VT

namespace VT::Hud {
class PlayerBarController;
}

namespace VT::DataContainers {
class RuneSystemData;
}

namespace VT::DataContainers::AI {
class BotTargetSelectionData;
}

namespace VT::Tutorial {

class GameplayTutorialAnalytics;
class HelperBox;

class SecondBigStep : public Engine::MonoBehaviour {
    VT_REFLECTABLE(SecondBigStep);

public:
    static SecondBigStep* Instance() { return _instance->Get(); }

    static constexpr std::int32_t BotHealth = 700;
    static inline const Engine::Vector3 BotPosition{-76, 1.73F, -0.09F};
    static constexpr float MatchShortening = 20;
    static constexpr float RuneTime = 31;
    static constexpr float RushAggression = 0.8F;
    static constexpr float TrapDelay = 8;
    static constexpr float TrapCheckPeriod = 0.5F;
    static constexpr float TrapDistance = 3;
    static constexpr float RootDelay = 0.5F;
    static constexpr float WarningAhead = 60;
    // The score the tutorial's movement scorers read for a switch that is on.
    static constexpr std::int32_t SwitchOn = 20000;
    static inline const std::string RuneModifier = "300028";
    static inline const std::string TrapModifier = "300032";

    std::vector<std::string> _botDeck{"200002", "200026", "200003", "200017", "200011", "200009"};
    Engine::UIEvent<> OnWin;
    Engine::UIEvent<> OnShowSuddenDeathTimer;
    // The trap visual's activation, raised as the trap springs under the player.
    Engine::UIEvent<> OnTrapActivate;
    // The bots' target selection values once the duel's avatars appear, their minds switched on with them; when
    // unset the bots keep their own.
    std::shared_ptr<DataContainers::AI::BotTargetSelectionData> _selectionData;
    // The tutorial rune's values, given to it as it comes up; when unset it keeps the level's.
    std::shared_ptr<DataContainers::RuneSystemData> _runeSystemData;
    // The player's spawn point, which the trap measures from; the avatar's start when unset.
    std::optional<Engine::Vector3> _playerSpawn;
    // The trap's visual, moved to the player and switched on as it springs; may be unset.
    Engine::Ref<Engine::GameObject> _trapVisual;
    // The battle's message box; the scene's live box when unset.
    Engine::Ref<HelperBox> _helperBox;
    // The match's overhead bars: the player's status banner lasts as long as the rune's power.
    Engine::Ref<Hud::PlayerBarController> _playerBarController;
    // The health pack's marker and the arrows at the packs, shown while the health pack lesson is on.
    Engine::Ref<Engine::GameObject> _healthPackIndicator;
    std::vector<Engine::Ref<Engine::GameObject>> _healPacksArrows;
    Engine::Ref<GameplayTutorialAnalytics> _healPackAnalytic;
    Engine::Ref<GameplayTutorialAnalytics> _runeAnalytic;
    Engine::Ref<GameplayTutorialAnalytics> _suddenDeathInfoAnalytic;
    Engine::Ref<GameplayTutorialAnalytics> _suddenDeathAnalytic;
    Engine::Ref<GameplayTutorialAnalytics> _winAnalytic;

    Engine::Ref<Player> _bot;
    bool _hadShield = false;
    bool _isGameOver = false;
    bool _isBotWasDefeated = false;
    bool _isRuneCaptured = false;
    bool _isruneCreated = false;
    bool _isHealthPackPicked = false;
    bool _isHealthPackInfoShowed = false;
    bool _isFirstZoneFall = true;
    float _duelResurrectSuddenDeathTime = 0;
    std::string _trigger;

    bool SuddenDeathWaiting() const { return _suddenDeathWaiting; }
    void SuddenDeathWaiting(bool value) { _suddenDeathWaiting = value; }
    // For the steps, whose bound calls take one argument at most.
    void WatchSuddenDeath() { _suddenDeathWaiting = true; }

    static bool BotToCenter();
    static void BotToCenter(bool value);
    static bool BotLeavesRune();
    static void BotLeavesRune(bool value);

    void Initialize();
    void SetDuelGameMode();
    void SpawnPlayers();
    void SpawnHealPack();
    void ShowHealthPackInfo();
    void HideHealthPackInfo();
    // The hero's trap line; nothing for a hero the tutorial does not know.
    void ShowTrapDialog();
    static std::optional<std::string> TrapMessageKey(const std::string& skinId);
    void CreateRune();
    void RemoveBotFromRune();
    void ActivateEvents();
    void SetTrigger(std::string value) { _trigger = std::move(value); }
    void StartTriggerTimer(float delay);
    void TriggerShields() { _hadShield = true; }
    // The win test after every death: the end runs once exactly one avatar is alive.
    void CheckWin();
    // The warning's test, on every physics step while the warning is watched, with the duel's elapsed time.
    void CheckSuddenDeathWarning(float elapsedDuel);
    // The rings' fall: the first only opens the arena's shrinking; each later one sends the bot at the player.
    void OnPlayZoneFall();
    // One half-second check of the trap: the delay runs out first, then the player must be far enough from
    // its spawn. True when the trap springs.
    static bool TrapTick(float& timer, float distanceFromSpawn);
    // The bot's hand arranged as the deck lists it: entry k is the position of the deck's k-th card among the
    // hand's cards.
    static std::vector<int> HandOrder(const std::vector<std::string>& deck, const std::vector<std::string>& cards);

    // The report branches, by what happened.
    static std::string WinBranch(std::int32_t kills, bool hadShield);
    static std::string SuddenDeathBranch(bool botUsedLastChance) { return botUsedLastChance ? "kill1" : "kill0"; }
    static std::string SuddenDeathInfoBranch(bool botWasDefeated) { return botWasDefeated ? "script1" : "script2"; }

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static void DressInOwnSkin(Player* avatar);
    void OnPlayerCreated(SessionAvatar* avatar);
    void OnPlayerDied(Player* target, Player* attacker, DamageReason reason);
    void OnPickHealthPack(HealthPack* pack, std::uint32_t playerNetId);
    void OnRuneCaptureByPlayer(std::uint32_t capturer);
    void OnFirstKill(const Gameplay::Model::DeathData& data);
    void OnSuddenDeath();
    void OnLavaStateChange(std::uint32_t playerId, bool inLava);
    HelperBox* Box() const;
    void SetArrows(bool active);
    void RaiseBotAggression();
    void StopBotSampling();
    Engine::Task<> BotWait();
    Engine::Task<> WaitForSession();
    Engine::Task<> ArmArena();
    Engine::Task<> Trap();
    Engine::Task<> StartRuneSpawn();
    Engine::Task<> TriggerTimer(float delay);
    static void Report(GameplayTutorialAnalytics* analytics, const std::string& branch);

    bool _suddenDeathWaiting = false;
    bool _listening = false;
    bool _botHooked = false;
    bool _suddenDeathHooked = false;
    bool _lavaHooked = false;
    static Engine::PerWorld<Engine::Ref<SecondBigStep>> _instance;
};

} // namespace VT::Tutorial
