#pragma once

#include "core/util/DateTime.h"
#include "data/meta/BattleRewardData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/detail/RateWindow.h"

#include <cstdint>
#include <optional>

namespace VT {

class Player;
class ProfileModel;

// Works out on the client, when the local player's game-over sequence begins, the gold of the match for the
// rewards window: the base gold for the place and league, a doubler's bonus, the doublers left today and
// whether the daily limit cut the reward. The profile is not paid here (the match report does that); the one
// profile change is the victory count of the rate-the-game prompt.
class BattleRewardSystem : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BattleRewardSystem);

public:
    // The place the rewards window shows; only free-for-all and duels set it.
    std::int32_t MyPlace = 5;
    std::int32_t MyCoinsDelta = 0;
    std::int32_t MyBonusCoinsDelta = 0;
    std::int32_t DoublersLeft = 0;

    static BattleRewardSystem* Instance() { return _instance->Get(); }

    // What the battle reward record pays the avatar, by the profile's counts of today's wins; none without the
    // record. The scores ask it on the server as well.
    static std::optional<DataContainers::BattleRewardData::RewardGoldsData>
    GoldFor(const ProfileModel& profile, const Player& player, bool teamBattle, const DateTime& utcNow);

    // Remembers the local avatar and starts working out its reward.
    void TakeReward(Player* player);
    bool RewardTaken() const { return _rewardTaken; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static BattleRewardSystem* GetForReset() { return _instance->Get(); }
    static void SetForReset(BattleRewardSystem* value) { *_instance = value; }

    Engine::Task<> RewardTask();
    void CountVictory(std::int32_t modeType);

    static Engine::PerWorld<Engine::Ref<BattleRewardSystem>> _instance;

    Engine::Ref<Player> _player;
    bool _rewardTaken = false;
};

} // namespace VT
