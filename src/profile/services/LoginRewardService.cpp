/*
 * Works out where a player stands in the login reward campaign from the tutorial state, the
 * tutorial finishing date and the reward day counters, read through the client data adapter and
 * compared with the server clock. The campaign checks build on one another: the started check
 * guards the remaining time, the remaining time decides whether the campaign has ended, and a
 * running campaign is one that has started and not ended. Registering a day executes a profile
 * operation, and acquiring a reward hands a claim to the gift acceptance; both answer through an
 * optional callback and a returned handle.
 */
#include "profile/services/LoginRewardService.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/registry/RegistryData.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/services/GiftAcceptance.h"

namespace VT::Services {

namespace {

// Looked up again at each use, so an adapter set through Inject takes effect from the next read.
IPlayerClientDataAdapter& Adapter() {
    return PlayerClientDataAdapter::Instance();
}

// The holder can exist before a profile is loaded, so both are tested before anything is read
// through the adapter.
bool ProfileIsHeld() {
    Profile* holder = Profile::Instance();
    return holder && holder->CurrentProfile();
}

// With no data the length is 0, which puts the campaign's end at the finishing date itself.
std::int32_t CampaignDays() {
    auto data = MetaRegistryData::LoginRewardServerData();
    if (!data) {
        KLogger::LogError("[LoginRewardService] there is no login reward data: the campaign has no days");
        return 0;
    }
    return data->ActionLengthDays;
}

} // namespace

// The methods below that read the clock do not repeat this check, so a caller waits for readiness
// before relying on them.
bool LoginRewardService::IsReady() const {
    return Requests::ServerClock::IsInitialized() && ProfileIsHeld();
}

bool LoginRewardService::IsCampaignStarted() const {
    if (!ProfileIsHeld()) {
        return false;
    }
    return Adapter().TutorialBigState().Value() >= RequiredTutorialStep && Adapter().TutorialFinishingDate();
}

std::optional<TimeSpan> LoginRewardService::GetCampaignRemainingTime() const {
    if (!IsCampaignStarted()) {
        return std::nullopt;
    }
    // The started check has proved the finishing date present, so it can be dereferenced. With 7
    // days and a tutorial finished on day 1 at 10:00, the end is day 8 at 10:00, and on day 7 at
    // 22:00 there are 12 hours left.
    const DateTime end = Adapter().TutorialFinishingDate()->AddDays(CampaignDays());
    return end - Requests::ServerClock::UtcNow();
}

// A campaign that has not started has no remaining time and so is not ended either. Exactly zero
// also counts as not ended.
bool LoginRewardService::IsCampaignEnded() const {
    const auto remaining = GetCampaignRemainingTime();
    return remaining && *remaining < TimeSpan::Zero();
}

// Both checks are needed: IsCampaignEnded is also false before the start.
bool LoginRewardService::IsCampaignOn() const {
    return IsCampaignStarted() && !IsCampaignEnded();
}

bool LoginRewardService::IsNewLoginRewardDay() const {
    if (!IsCampaignStarted()) {
        return false;
    }
    const std::optional<DateTime> last = Adapter().LastLrWindowShowDate();
    // Calendar dates are compared, not 24-hour spans: if the last date is day 3 at 23:50, a new
    // day begins at 00:00 on day 4, ten minutes later. Without a last date there is no new day.
    return last && Requests::ServerClock::UtcNow().Date() >= last->AddDays(1).Date();
}

std::shared_ptr<AsyncOperation<bool>>
LoginRewardService::RegisterNewLoginRewardDay(std::function<void(bool)> callback) {
    Log("Register new day started");
    auto op = std::make_shared<AsyncOperation<bool>>();
    const auto remaining = GetCampaignRemainingTime();
    // A remaining time of exactly zero is refused here, although IsCampaignOn still holds at that
    // instant. On refusal the callback runs and the handle completes before the call returns.
    if (!IsCampaignStarted() || !IsNewLoginRewardDay() || !remaining || *remaining <= TimeSpan::Zero()) {
        if (callback) {
            callback(false);
        }
        op->CompleteWithData(false);
        return op;
    }
    Log("Register new day " + TimeUtils::UtcToInnerTime(Requests::ServerClock::UtcNow()));
    auto count = std::make_shared<Requests::PlayerLoginCountSinceTutorial>();
    // Set before Execute, so a completion raised during that call is not missed. The lambda shares
    // ownership of the handle, which keeps it alive until the operation completes.
    count->OnComplete = [op, callback = std::move(callback)] {
        if (callback) {
            callback(true);
        }
        op->CompleteWithData(true);
    };
    count->Execute();
    return op;
}

std::vector<ILoginRewardService::RewardStatus> LoginRewardService::GetRewardsStatus() const {
    std::vector<RewardStatus> states;
    auto data = MetaRegistryData::LoginRewardServerData();
    if (!data || !data->Rewards || !ProfileIsHeld()) {
        return states;
    }
    const std::optional<std::int32_t> acquired = Adapter().AcquiredLoginRewardDay();
    const std::int32_t unlocked = Adapter().UnlockedLoginRewardDay();
    std::int32_t day = 0;
    for (const auto& reward : *data->Rewards) {
        // Days count from 0 in list order. With acquired 1, unlocked 3 and five rewards, days 0
        // and 1 are Acquired, 2 and 3 Unlocked, and 4 Locked. Acquired is tested first because a
        // claimed day normally lies within the unlocked range too; without an acquired day, not
        // even day 0 counts as claimed.
        const LoginRewardState state = acquired && day <= *acquired ? LoginRewardState::Acquired
                                       : day <= unlocked            ? LoginRewardState::Unlocked
                                                                    : LoginRewardState::Locked;
        states.emplace_back(std::make_shared<DataContainers::LoginReward::LoginRewardData>(reward), state);
        ++day;
    }
    return states;
}

// The reward is dereferenced at once and must not be null. The day number goes into the claim
// unchecked against GetRewardsStatus.
std::shared_ptr<AsyncOperation<bool>> LoginRewardService::AcquireReward(std::shared_ptr<const ILoginRewardData> reward,
                                                                        std::int32_t dayNumber,
                                                                        std::function<void(bool)> callback) {
    GiftClaim claim;
    DataContainers::GiftData gift;
    gift._id = reward->GetId();
    gift._count = reward->GetAmount();
    claim.Gifts.push_back(std::move(gift));
    claim.LoginRewardDayNumber = dayNumber;
    return GiftAcceptance::Current().Accept(std::move(claim), [this, reward, dayNumber,
                                                               callback = std::move(callback)](bool success) {
        Log("Acquired reward {\"Id\":\"" + reward->GetId() + "\",\"Amount\":" + std::to_string(reward->GetAmount()) +
            "} success " + (success ? "True" : "False") + " dayNumber" + std::to_string(dayNumber));
        if (callback) {
            callback(success);
        }
        const std::string& id = reward->GetId();
        // Raised after the callback, and just for ids found among the avatars or skins; for other
        // rewards the callback and the handle are the sole answer.
        if (success && (RegistryData::GetDataById<DataContainers::AvatarServerData>(id) ||
                        RegistryData::GetDataById<DataContainers::Customization::SkinServerData>(id))) {
            _onRewardAcquired.Invoke(id, dayNumber);
        }
    });
}

// Replaces the shared adapter instance rather than a member, so other users of that instance see
// the new one too.
void LoginRewardService::Inject(std::shared_ptr<IPlayerClientDataAdapter> adapter) {
    PlayerClientDataAdapter::SetInstance(std::move(adapter));
}

void LoginRewardService::Log(const std::string& text) const {
    if (_writeLogs) {
        KLogger::LogError("[LoginRewardService] " + text);
    }
}

void InstallLoginRewardServiceFactory() {
    ServiceManager::SetServiceFactory(ServiceSlot::LoginReward, [] { return std::make_unique<LoginRewardService>(); });
}

} // namespace VT::Services
