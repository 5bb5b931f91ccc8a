#pragma once

// The client's hub of the event feed: turns the match's events into messages for the left container (news
// in the local player's favour, and neutral news) or the right one (news against it), and re-raises every
// death and knock-down for the announcer.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT {

class Airdrop;
class HealthPackManager;
class ManasphereModel;
class MessagesContainer;
class ModifiersBehaviour;
class Player;
class RingHexSystemModel;
class SessionAvatar;
namespace Gameplay::Model {
class DamageAgentHitCounter;
class ModifiersBehaviour;
} // namespace Gameplay::Model

class MessagesController : public Engine::MonoBehaviour {
public:
    static MessagesController* Instance() { return _instance->Get(); }
    static constexpr const char* CurseModifier = "300006";

    Engine::Ref<MessagesContainer> _leftMessagesContainer;
    Engine::Ref<MessagesContainer> _rightMessagesContainer;
    Engine::Event<void(std::uint32_t attackerId, std::int32_t killCount, DamageReason reason)> OnKillStreak;
    // Flipped by the quick chat's mute toggle; nothing in the feed reads it.
    bool Muted = false;

    // Whether the avatar is on the local player's side: the local player itself, or a team-mate.
    static bool OnMySide(const SessionAvatar* avatar);
    void OnQuestCompleted(const std::string& questName, std::shared_ptr<Engine::Sprite> icon);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnPlayerCreated(SessionAvatar* avatar);
    void OnGotKill(const Gameplay::Model::DeathData& data);
    void OnGotKnockdown(const Gameplay::Model::DeathData& data);
    void OnAddingModifier(std::string modifierId);
    void OnUpdateHitCounter(std::int32_t hits, std::int32_t damage);
    void OnGroundFall(std::int32_t index, std::int32_t count);
    void OnRuneAppear(std::string guid, Engine::Vector3 position);
    void OnRuneTaken(std::uint32_t capturer, std::string modifierId, std::string guid, Engine::Vector3 position);
    void OnStartSpawnAirdrop(Airdrop* box);
    void OnEndSpawnAirdrop(Airdrop* box);
    void OnPickupManasphere(std::uint32_t pickerId, ManasphereModel* sphere);
    void OnPickHealthPack(std::uint32_t playerNetId);
    void OnAppearinHealthPack();
    void OnAppearedHealthPack();
    void Slain(Player* player);
    MessagesContainer* SideOf(const SessionAvatar* taker) const;

    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _myModifiers;
    Engine::Ref<Gameplay::Model::DamageAgentHitCounter> _myHitCounter;
    Engine::Ref<HealthPackManager> _healthPacks;
    bool _staticsAttached = false;
    static inline Engine::PerWorld<Engine::Ref<MessagesController>> _instance;
};

} // namespace VT
