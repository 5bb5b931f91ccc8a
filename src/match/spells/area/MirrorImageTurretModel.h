#pragma once

// The mirror image's turret: a networked ability source that holds copies of its owner's spells, made once
// when it starts, re-casts the copy of each card its owner casts while it is out, forwards the owner's aiming
// to the copies and keeps its facing in step on every peer. The owner's client sends the facing of its arrow
// in message 1003; the server has one handler for that type and gives each direction to the sender's own
// turret only.

#include "data/records/CardServerData.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/AbilitySourceBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class NetworkServer;
struct NetworkMessage;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::DataContainers {
class MirrorImageDataModule;
}

namespace VT::Gameplay::Abilities {

class AbilityModel;
class MirrorImageAbilityModel;
class MirrorImageArrowController;

// Message 1003: the direction the sender's turret should face.
struct TurretDirectionMessage {
    Engine::Vector3 TurretDirection;

    void Serialize(Engine::NetworkWriter& writer) const {
        writer.WriteFloat(TurretDirection.x);
        writer.WriteFloat(TurretDirection.y);
        writer.WriteFloat(TurretDirection.z);
    }
    void Deserialize(Engine::NetworkReader& reader) {
        TurretDirection.x = reader.ReadFloat();
        TurretDirection.y = reader.ReadFloat();
        TurretDirection.z = reader.ReadFloat();
    }
};

class MirrorImageTurretModel : public Engine::NetworkBehaviour, public Model::AbilitySourceBase {
    VT_NETWORK_CLASS(MirrorImageTurretModel);

public:
    static constexpr std::uint16_t SEND_INPUT_CHANNEL = 1003;
    static constexpr std::uint8_t SendChannel = 0;
    // Cards never copied: the mirror image itself, the dash and the arcane missiles.
    static constexpr const char* MirrorImageCardId = "200053";
    static constexpr const char* DashCardId = "200010";
    static constexpr const char* ArcaneMissilesCardId = "200013";

    AimingAbility OnAbilityAimingEvent;
    AimCancelAbility OnAbilityAimCancelEvent;
    Engine::Event<void()> OnTurretActivate;
    Engine::Event<void()> OnTurretDeactivate;
    Engine::Event<void(std::uint32_t abilityId)> OnTurretAbilityCast;

    Engine::SyncListUInt _abilityIds;
    Engine::SyncVar<bool> _hasInitialized;
    Engine::SyncVar<Engine::Vector3> _syncedTurretDirection;

    // Set by the template.
    Engine::Ref<MirrorImageArrowController> _arrowController;
    float _turretAngleSmoothDelta = 500.0F;

    MirrorImageTurretModel();
    ~MirrorImageTurretModel() override;

    AimingAbility& OnAbilityAiming() override { return OnAbilityAimingEvent; }
    AimCancelAbility& OnAbilityAimCancel() override { return OnAbilityAimCancelEvent; }

    bool IsActive() const { return _isActive; }
    VT::Player* Owner() const { return _owner.Get(); }
    MirrorImageAbilityModel* Ability() const { return _mirrorImage.Get(); }
    const DataContainers::MirrorImageDataModule* MirrorImageData() const { return _mirrorImageData; }
    // The copies on this peer, in the order they were made.
    std::vector<AbilityModel*> Abilities() const;
    AbilityModel* CurrentAimedAbility() const { return _currentAimedAbility.Get(); }

    Engine::Task<> Initialize(VT::Player& owner, MirrorImageAbilityModel& model);
    void Activate();
    void Deactivate();
    // Server.
    void SpawnAbility(const std::string& cardId);
    std::int32_t GetAdditionalLevelsForRarity(const DataContainers::CardServerData& card) const;
    bool CanCastAbility(const std::string& cardId, AbilityModel*& copy) const;
    Engine::Vector3 GetTurretFaceDirection() const;

    void OnAimingAbility(std::string cardId, bool isStartAim);
    void OnAimingCancel(std::string cardId);
    void OnArrowEnabledChanged(bool isActive, AbilityModel* ability, bool isCanceled);
    void OnPlayerAbilityCast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed,
                             std::uint32_t abilityNetId);
    // Server: a direction from the owner's client (the handler of message 1003 routes it here).
    void OnServerReceivedData(const TurretDirectionMessage& message);

    void RpcOnAbilityCast(std::uint32_t abilityId);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> CastAbility(Engine::Ref<AbilityModel> copy, Engine::Vector3 targetPosition, bool isAutoAimed);
    void TurnToward(const Engine::Vector3& facing);
    void SubscribeToOwner();
    void UnsubscribeFromOwner();
    // The server's one handler of message 1003.
    static void RegisterDirectionHandler(Engine::NetworkServer& server);
    static void OnDirectionMessage(Engine::NetworkMessage& message, const TurretDirectionMessage& body);

    Engine::Ref<VT::Player> _owner;
    Engine::Ref<MirrorImageAbilityModel> _mirrorImage;
    const DataContainers::MirrorImageDataModule* _mirrorImageData = nullptr;
    std::optional<TurretDirectionMessage> _turretDirectionMessage;
    std::vector<Engine::Ref<AbilityModel>> _abilities;
    Engine::Ref<AbilityModel> _currentAimedAbility;
    bool _isActive = false;
    bool _subscribedToOwner = false;
    bool _subscribedToCasts = false;
    bool _subscribedToArrows = false;
    // The frame of the last direction applied from a message: at most one per frame.
    std::int64_t _lastDirectionFrame = -1;
};

} // namespace VT::Gameplay::Abilities
