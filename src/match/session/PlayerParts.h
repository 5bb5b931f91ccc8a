#pragma once

// The parts of the avatar object that the avatar itself reads. The subsystems that own them (the damage
// pipeline, the bot controller, the match HUD) derive their components from these.

#include "core/commands/BaseBehaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/PlayerAIController.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class Material;
class Transform;
} // namespace Engine

namespace VT {

class IAvatarModelFollow;
class Player;

// Health, lives and death of a unit.
class ADamageAgent : public Engine::NetworkBehaviour {
public:
    Engine::Event<void(const Gameplay::Model::DeathData& data)> OnDied;
    Engine::Event<void(Gameplay::Model::SpiritData data)> OnBecameSpirit;
    // With the net ids of the allies that helped.
    Engine::Event<void(std::vector<std::uint32_t> helpers)> OnResurrect;
    // A duel player starts resurrecting (its net id); on the server and on every client.
    Engine::Event<void(std::uint32_t netId)> OnDuelResurrect;

    virtual bool IsAlive() const = 0;
    virtual std::int32_t LifesLeft() const = 0;
    // A duel knock-down that waits to stand up again.
    virtual bool IsDuelResurrecting() const = 0;
    // The health views' start (raises the agent's initialised event).
    virtual void Initialize() = 0;
    // Raises the death here only, as if the zone had killed the unit: a late joiner's view of one already out.
    virtual void InvokeDeathLocally() = 0;

protected:
    ADamageAgent() = default;
};

// The avatar's damage and heal statistics of the match.
class ADamageAgentStatistics : public Engine::NetworkBehaviour {
public:
    // The avatar's share of the damage dealt in the match.
    virtual std::int32_t DamageDealedPart() const = 0;

protected:
    ADamageAgentStatistics() = default;
};

// The avatar's status modifiers, as its spirit form changes them (server).
class AModifiersBehaviour : public Engine::NetworkBehaviour {
public:
    virtual std::vector<std::string> ActiveModifierIds() const = 0;
    // Whether any of the active modifiers' ids is among these.
    virtual bool AnyModifierActive(std::span<const std::string_view> ids) const {
        const std::vector<std::string> active = ActiveModifierIds();
        return std::any_of(active.begin(), active.end(),
                           [ids](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    }
    virtual void RemoveModifierOnServer(const std::string& modifierId) = 0;
    virtual void AddModifierOnServer(const std::string& modifierId, std::int32_t level, std::uint32_t ownerId,
                                     const std::string& sourceId) = 0;
    // Breaks a cast in progress.
    virtual void CastControlLostOnce() = 0;

protected:
    AModifiersBehaviour() = default;
};

// The avatar's hand of cards, as far as the avatar allows or forbids casting.
class AAbilitiesBehaviour : public Engine::NetworkBehaviour {
public:
    // A card or the melee attack was used (caster id, card id, auto-aimed).
    Engine::Event<void(std::uint32_t casterId, std::string cardId, bool autoAimed)> OnAbilityUse;
    virtual void SetCanAttack(bool value) = 0;
    // The owner's aim-assist setting.
    virtual bool UsesAutoAim() const { return true; }

protected:
    AAbilitiesBehaviour() = default;
};

class AManaBehaviour : public Engine::NetworkBehaviour {
public:
    virtual void SetCurrentMana(std::int32_t value) = 0;
    // Server: the spawn freeze holds the mana at its initial value (Freeze, then CallRpcFreeze for the
    // clients) until Unfreeze.
    virtual void Freeze() {}
    virtual void CallRpcFreeze() {}
    virtual void Unfreeze() {}
    // Added to the cost of every card (the sum of the avatar's cost modifications).
    virtual std::int32_t CurrentManaCostModifier() const { return 0; }

protected:
    AManaBehaviour() = default;
};

// The avatar's synchronised position; a client that takes over its avatar asks for it again.
class ASyncTransform : public Engine::NetworkBehaviour {
public:
    // Client: asks the server to resend the position (its flush command).
    virtual void RequestFlush() = 0;

protected:
    ASyncTransform() = default;
};

// Dresses the avatar's model: a skin per slot ("Body", "Stuff").
class ARendererManager : public BaseBehaviour {
public:
    // Raised with the root of the rig each time the model sets up a new one, and on the model's first frame with
    // the rig it has then (none before a body is built).
    Engine::Event<void(Engine::Transform* rig)> OnSetupRig;

    virtual void SetSlot(const std::string& slot, const std::string& skinId) = 0;
    // The rig of the model's current look (the root of its bones); none before one is set up.
    Engine::Transform* Rig() const;
    void SetupRig(Engine::Transform& rig);
    // The animation controller on the rig; none without a model.
    virtual Engine::Animator* Animator() const { return nullptr; }
    // The skins last set in the two slots; empty for a model that wears none.
    virtual const std::string& CurrentBody() const;
    virtual const std::string& CurrentStuff() const;
    // Puts a copy of the material on every part of the model.
    virtual void SetMaterial(const std::shared_ptr<Engine::Material>& /*material*/) {}

private:
    Engine::Ref<Engine::Transform> _rig;
};

// The avatar's own collider, switched off at death.
class AvatarCollider : public Engine::MonoBehaviour {
public:
    bool Enabled = true;
};

// Moves the avatar's visible model, detached from the networked avatar, after the avatar's pose: smoothed
// position, yaw-only heading, snaps on teleports, still while the avatar is dead or frozen for its first
// appearance, and a turn towards the camera after a win.
class PlayerModelMover : public Engine::MonoBehaviour {
public:
    Engine::Ref<VT::Player> player;
    float rotationLerpMultiplier = 0.3F;
    float LerpSpeed = 10.0F;

    VT::Player* Player() const { return player.Get(); }
    // Detaches the model from the avatar (the avatar's physics does it on its first frame).
    void DropTransformParent();
    // Snaps the model onto the avatar.
    void FlushPosition();
    void Teleport(Engine::Vector3 position);
    void Teleport(const Engine::Vector3& position, const Engine::Quaternion& rotation);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnTeleported(Engine::Vector3 position) { Teleport(position); }
    float GroundedHeight(float y) const;
    void Place();
    void OnWin();
    Engine::Task<> TurnToCamera();
    // The rotation turned about the vertical axis only, as Euler(0, yaw, 0) gives it.
    Engine::Quaternion Upright(const Engine::Quaternion& rotation);
    // The part that the model follows, as that interface: valid while _follow is.
    IAvatarModelFollow* Follow() const { return _follow ? _followModel : nullptr; }

    Engine::Vector3 _currentPosition;
    Engine::Quaternion _currentRotation;
    // Upright's last question and answer, once it has had one.
    Engine::Quaternion _uprightOf;
    Engine::Quaternion _upright;
    bool _uprightKept = false;
    bool _won = false;
    bool _subscribed = false;
    Engine::Ref<Engine::MonoBehaviour> _follow;
    IAvatarModelFollow* _followModel = nullptr;
};

// The match HUD of the session, present on every peer (a stand-in on the headless server): the avatars'
// start-up waits for it before they count as created.
class GameSessionUI : public Engine::MonoBehaviour {
public:
    static GameSessionUI* Instance() { return _instance->Get(); }

    // Heard from the avatar this peer has authority over, each time it is placed again; the match HUD
    // overrides it.
    virtual void Respawn(std::uint32_t /*netId*/) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<GameSessionUI>> _instance;
};

} // namespace VT
