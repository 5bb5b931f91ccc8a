/*
 * Works out a match's gold in a coroutine started by TakeReward and leaves the numbers in public
 * fields, with RewardTaken() turning true once they can be read. The task first waits for the
 * server clock, because GoldFor is given the current UTC time along with the profile's win counts.
 * CountVictory runs last and reads MyPlace, so the place has to be stored before it.
 */
#include "match/session/BattleRewardSystem.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ServerClock.h"

#include <memory>

namespace VT {

Engine::PerWorld<Engine::Ref<BattleRewardSystem>> BattleRewardSystem::_instance{
    Engine::Ref<BattleRewardSystem>(ResetUtility::Register<BattleRewardSystem, BattleRewardSystem*>(
        "Instance", [] { return static_cast<BattleRewardSystem*>(nullptr); }))};

VT_DESCRIBE(BattleRewardSystem) {
    t.Property<&BattleRewardSystem::GetForReset, &BattleRewardSystem::SetForReset>("Instance").Private();
}

void BattleRewardSystem::Awake() {
    // A second component destroys its whole game object, not just itself, and the first holder
    // keeps the slot.
    if (BattleRewardSystem* held = _instance->Get(); held && held != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
}

void BattleRewardSystem::OnDestroy() {
    // A duplicate rejected in Awake is destroyed too, so without this test it would clear the slot
    // of the live instance.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

std::optional<DataContainers::BattleRewardData::RewardGoldsData>
BattleRewardSystem::GoldFor(const ProfileModel& profile, const Player& player, bool teamBattle,
                            const DateTime& utcNow) {
    const auto rewards = MetaRegistryData::BattleRewardData();
    if (!rewards) {
        return std::nullopt;
    }
    // A win date that can't be converted becomes MinValue, so the call still gets a date, one long
    // before utcNow.
    return rewards->GetRewardGoldsData(
        utcNow, TimeUtils::TryInnerTimeToUtc(profile.WinCountDateTime).value_or(DateTime::MinValue()),
        profile.TodayWinCount, profile.TodayWinCoinCount, player.Place, teamBattle, player.LeagueNumber,
        player.LeagueStageId);
}

void BattleRewardSystem::TakeReward(Player* player) {
    // Kept as a Ref because the task may be suspended for a while; if the avatar is gone by then,
    // Get() gives null and the task logs it.
    _player = player;
    StartCoroutine(RewardTask());
}

Engine::Task<> BattleRewardSystem::RewardTask() {
    co_await Requests::ServerClock::WaitInitialized();
    GameSession* session = GameSession::Instance();
    const std::int32_t modeType = session ? session->LocalGameModeType.Get() : -1;
    Player* player = _player.Get();
    Profile* holder = Profile::Instance();
    const std::shared_ptr<ProfileModel> profile = holder ? holder->CurrentProfile() : nullptr;
    const auto gold = player && profile
                          ? GoldFor(*profile, *player, modeType == GameModeType::Team, Requests::ServerClock::UtcNow())
                          : std::nullopt;
    if (gold) {
        MyCoinsDelta = gold->Gold;
        MyBonusCoinsDelta = gold->Bonus;
        DoublersLeft = gold->DoublersLeft;
        player->DailyGoldLimitExceeded = gold->DailyGoldLimitExceeded;
    } else {
        // The window still opens, with no gold, rather than waiting for ever.
        KLogger::LogError(std::string("[BattleRewardSystem] no reward: ") + (!player    ? "the avatar is gone"
                                                                             : !profile ? "no current profile"
                                                                                        : "no BattleRewardData"));
    }
    if (player && (modeType == GameModeType::Deathmatch || GameModeType::IsDuel(modeType))) {
        MyPlace = player->Place;
    }
    // Set after the fields above and on the failure path as well, where the gold fields keep the
    // values they had.
    _rewardTaken = true;
    // CountVictory dereferences the profile holder and its current profile without testing them,
    // so this check is its precondition.
    if (profile) {
        CountVictory(modeType);
    }
}

void BattleRewardSystem::CountVictory(std::int32_t modeType) {
    if (modeType == GameModeType::LocalTutorial) {
        return;
    }
    // Places count from 0: a duel is won only at 0, other modes at 0, 1 or 2. The initial MyPlace
    // of 5 fails both tests, so a place that was not stored counts as no victory.
    const bool victory = GameModeType::IsDuel(modeType) ? MyPlace == 0 : MyPlace < 3;
    const std::optional<std::int32_t> matchesCount = Detail::RateWindowMatchesCount();
    const std::shared_ptr<ProfileModel> profile = Profile::Instance()->CurrentProfile();
    // With a matches count of 3, a WinCount of 2 still sends the operation and a WinCount of 3 no
    // longer does.
    if (!victory || !matchesCount || profile->WinCount >= *matchesCount) {
        return;
    }
    auto operation = std::make_shared<Requests::PlayerSetWinCountForRateWindow>();
    operation->IsVictory = true;
    operation->Execute();
}

} // namespace VT
