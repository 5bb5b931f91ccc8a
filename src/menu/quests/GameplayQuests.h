#pragma once

// Turns what the local player does and suffers in a remote match into quest triggers, on the client. Its
// triggers leave through SendGameplayTrigger; the quest observer hands them to the trigger system. Nothing
// of it runs on the match server, whose peer has no avatar of its own.

#include "core/lifetime/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class ManasphereModel;
class Player;
class SessionAvatar;
namespace DataContainers {
class ModifierServerData;
class WeaponCardServerData;
} // namespace DataContainers
namespace Gameplay::Model {
struct AttackData;
struct DeathData;
struct HealData;
struct SpiritData;
namespace Modifiers::Experimental {
struct ModifierActivateArgs;
}
} // namespace Gameplay::Model
} // namespace VT

namespace VT::MainMenu {

class GameplayQuests : public Singleton<GameplayQuests> {
public:
    static constexpr const char* MeleeAbility = "200045";
    static constexpr const char* InvisibleMeleeCard = "200028";
    static constexpr const char* CurseCard = "200025";
    static constexpr const char* CurseModifier = "300006";
    static constexpr const char* BushesModifier = "300037";
    static constexpr const char* UncountedPositiveModifier = "300016";

    // The live tracker without making one.
    static GameplayQuests* Current() { return InstanceObservation().Value(); }

    // key, count, overwrite, team battle, measured value, called when a quest takes it.
    Engine::Event<void(const std::string& key, std::int32_t count, bool overwrite, bool isTeamBattle,
                       std::int32_t progressValue, const std::function<void()>& onRegistered)>
        SendGameplayTrigger;

    // The ten-second window of the card hit count and the least time between two counted pushes of one
    // victim, seconds of server time.
    int _hitEnemyWithCardNTimesTimeSpan = 10;
    float _voidtidePushTimeSpan = 1;

    // Flagged as a team-battle trigger exactly in a Team match.
    void SendTrigger(const std::string& key, std::int32_t count, bool overwrite = false,
                     std::int32_t progressValue = -1, const std::function<void()>& onRegistered = nullptr);

    // The tracker follows the local avatar of a remote Deathmatch, Team or duel match.
    bool Tracking() const { return _subscribed; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void Subscribe();
    void Unsubscribe();
    const DataContainers::WeaponCardServerData* Card(const std::string& id) const;
    const DataContainers::ModifierServerData* ModifierRecord(const std::string& id) const;
    // Device seconds: how long a bush hides me and a buff runs.
    double Now() const;
    // Server seconds: the push interval and the ten-second window.
    double ServerNow() const;
    void CardHit(const DataContainers::WeaponCardServerData& card);

    void OnManaspherePickup(std::uint32_t pickerId, ManasphereModel* sphere);
    void OnAbilityUse(std::uint32_t casterId, std::string cardId, bool autoAimed);
    void OnDamageStatistic(std::uint32_t target, std::uint32_t attacker, std::int32_t fullDamage, std::int32_t dealt,
                           bool zone, std::string cardId);
    void OnFullHPTimeChanged(std::uint32_t target, std::int32_t seconds);
    void OnHealReceived(Gameplay::Model::HealData data);
    void OnSuccessAttackFromInvisibility();
    void OnTauntPlayed();
    void OnRuneCaptured(std::uint32_t player);
    void OnRuneCapturing(std::uint32_t player, float seconds);
    void OnMyDeath(const Gameplay::Model::DeathData& data);
    void OnEnemyDied(const Gameplay::Model::DeathData& data);
    void OnEnemyKnockedDown(const Gameplay::Model::DeathData& data);
    void CountKill(const Gameplay::Model::DeathData& data, std::int32_t kills);
    void OnEnemySpirit(Gameplay::Model::SpiritData data);
    void OnEnemyResurrect(std::vector<std::uint32_t> allies);
    void OnMyModifierActivate(Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args);
    void OnMyModifierDeactivate(std::uint32_t sender, std::uint32_t reciever, std::string id, std::string sourceId,
                                bool isInterrupted, const std::map<std::string, float>& stats);
    void OnEnemyModifierActivate(Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args);
    void OnDamageDealt(const Gameplay::Model::AttackData& data);
    void OnGameFinished();
    void CountPush(std::uint32_t victim);
    std::int32_t SecondsOfPlay() const;

    std::vector<std::shared_ptr<DataContainers::WeaponCardServerData>> _allCards;
    std::vector<std::shared_ptr<DataContainers::ModifierServerData>> _allModifiers;
    std::uint32_t _playerMyUid = 0;
    Engine::Ref<Player> _my;
    std::vector<Engine::Ref<SessionAvatar>> _others;
    bool _subscribed = false;
    std::map<std::string, double> _positiveBuffs;
    bool _bushesModifierActivate = false;
    double _bushesModifierActivateTime = 0;
    int _manaSphereCounter = 0;
    int _hitEnemyWithCardNTimes = 0;
    double _lastSpellHitTime = -1e300;
    int _pushedToVoidtideCounter = 0;
    int _voidtideAttackCount = 0;
    std::map<std::uint32_t, double> _voidtideDamageTime;
};

// Lockable cards count one hit per target until the card is dealt again.
class QuestSpellLocker : public Singleton<QuestSpellLocker> {
public:
    static QuestSpellLocker* Current() { return InstanceObservation().Value(); }

    std::vector<std::string> _lockables{"200006", "200019", "200025", "200040", "200043"};

    bool IsLocked(const std::string& cardName, std::uint32_t targetId);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnNextAbilityChanged(std::uint32_t netId);

    std::map<std::string, std::vector<std::uint32_t>> _locked;
    Engine::Ref<Player> _my;
};

// The in-match quest parts of a client's battle scene: the tracker, the spell locker and the completion
// message; the dedicated server has none of them.
void AddGameplayQuestParts();

} // namespace VT::MainMenu
