#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
} // namespace Engine

namespace VT {
class Airdrop;
class BotContext;
class Player;
} // namespace VT

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::DataContainers::AI {
class BotTargetSelectionData;
}

namespace VT {

// Whom the bot attacks: four times a second it scores every enemy avatar and every airdrop, keeps the last
// score of each by net id, and publishes the best as Target with an AttackPosition a metre beyond it. Also
// offers the threat of a damage agent for the bot. Server only; the first update of the n-th bot started
// (since the last soft reset) comes n * _repeatOffsetTime after its start.
class BotTargetSelection : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotTargetSelection);

public:
    // The score of a candidate that cannot be attacked now: it loses to every ordinary score.
    static constexpr float UnavailableScore = -5000.0F;
    static constexpr float UpdatePeriod = 0.25F;

    BotTargetSelection();
    ~BotTargetSelection() override;

    std::shared_ptr<DataContainers::AI::BotTargetSelectionData> _ffaData;
    std::shared_ptr<DataContainers::AI::BotTargetSelectionData> _3v3Data;
    Engine::Ref<Engine::GameObject> Target;
    Engine::Vector3 AttackPosition;
    Engine::Ref<Engine::GameObject> TargetGizmo;
    float _repeatOffsetTime = 0.1F;

    void UpdateTarget();
    Engine::GameObject* FindTarget();
    Engine::Vector3 GetPositionToAttack() const;
    float GetScoreForPlayer(Player& target) const;
    float GetScoreForAirdrop(const Airdrop& airdrop) const;
    void SetScoreForId(std::uint32_t netId, float score);
    // 0 when no entry is left.
    std::uint32_t GetIdentityWithHighestScore() const;
    bool IsVisible(Player& target) const;
    float CalculateThreatLevelForDamageAgent(Gameplay::Model::DamageAgent& agent) const;
    void SetData(std::shared_ptr<DataContainers::AI::BotTargetSelectionData> data);

    // The scores kept, in insertion order.
    const std::vector<std::pair<std::uint32_t, float>>& Points() const { return _points; }
    const DataContainers::AI::BotTargetSelectionData& Data() const;

    static std::int32_t RepeatOffsetIndex() { return *_repeatOffsetIndex; }

protected:
    void Start() override;

private:
    // Drops the entries whose object is gone or has left the match.
    void DropGoneEntries();
    Player* SelfPlayer() const;

    static Engine::PerWorld<std::int32_t> _repeatOffsetIndex;

    // Insertion order decides ties.
    std::vector<std::pair<std::uint32_t, float>> _points;
    // The player of the first avatar with the id as DropGoneEntries last read them; null where that avatar is not a
    // player or none has the id.
    Player* KnownPlayer(std::uint32_t id) const;
    // DropGoneEntries' room: each avatar's id and the player it is, if it is one.
    std::vector<std::pair<std::uint32_t, Player*>> _avatarIds;
    std::shared_ptr<DataContainers::AI::BotTargetSelectionData> _data;
    Engine::Ref<BotContext> _botContext;
    Engine::Ref<Engine::Collider> _collider;
};

} // namespace VT
