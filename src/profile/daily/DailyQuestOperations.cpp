/*
 * Each request here edits the player's profile in place inside UpdateProfile and reports success
 * by calling onComplete; returning, or ending the coroutine, without that call is how it fails.
 * Values that the callbacks need are kept in members until OnOperationComplete runs. Quests in the
 * list are found by GUID, while their Id leads to the registry record that holds the type and the
 * Repeating and Deleted flags. Claiming and the repeating clean-up both take quests out by running
 * DailyQuestRemoveRequest nested and continue only when it reports success.
 */
#include "profile/daily/DailyQuestOperations.h"

#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "profile/daily/DailyGrants.h"
#include "profile/operations/QuestRequestUtils.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/TimedPoolRequestUtils.h"

#include <algorithm>
#include <memory>

namespace VT::Requests {

using DataContainers::DailyQuestData;
using DataContainers::DailyQuestRewardType;
using DataContainers::DailyQuestServerData;
using DataContainers::DailyQuestType;
using DataContainers::ProfileData;

namespace {

// The pointer leads into the list itself, so it is good only until a quest is added or erased.
// Null means that there is no list or no such GUID.
DailyQuestData* FindQuest(ProfileData& rod, const std::string& guid) {
    if (!rod.CurrentDailyQuestList) {
        return nullptr;
    }
    auto& quests = *rod.CurrentDailyQuestList;
    auto found = std::find_if(quests.begin(), quests.end(), [&](const DailyQuestData& q) { return q.GUID == guid; });
    return found == quests.end() ? nullptr : &*found;
}

bool Listed(const std::vector<std::string>& guids, const std::string& guid) {
    return std::find(guids.begin(), guids.end(), guid) != guids.end();
}

// Walks the quests rather than the GUIDs, so a GUID given twice changes its quest once and an
// unknown one is ignored.
template <class F> void ForListed(ProfileData& rod, const std::vector<std::string>& guids, F change) {
    if (rod.CurrentDailyQuestList) {
        for (DailyQuestData& quest : *rod.CurrentDailyQuestList) {
            if (Listed(guids, quest.GUID)) {
                change(quest);
            }
        }
    }
}

// Raises the counter on every call without looking at Completed, so callers filter first: the
// progress request by demanding a change, the deleted-quest pass by skipping completed quests.
void Complete(ProfileData& rod, DailyQuestData& quest) {
    quest.Completed = true;
    quest.LocalCompletedAt = TimeUtils::UtcToInnerTime(ServerClock::LocalNow());
    ++rod.CompletedQuestCount;
}

} // namespace

std::optional<Engine::Task<>> DailyQuestChangeProgressRequest::UpdateProfile(ProfileData& rod,
                                                                             UpdateComplete onComplete) {
    DailyQuestData* quest = FindQuest(rod, QuestGUID);
    if (!quest) {
        return std::nullopt;
    }
    _oldProgress = quest->Progress;
    const std::int32_t objective = QuestRequestUtils::GetObjective(*quest);
    // The sum is made in 64 bits so that a large Delta cannot overflow before the clamp. With
    // progress 3, Delta 4 and objective 5, wanted is 7 and 5 is stored; with Overwrite, wanted is
    // 4 and 4 is stored.
    const std::int64_t wanted = Overwrite ? Delta : static_cast<std::int64_t>(_oldProgress) + Delta;
    // std::clamp needs its lower bound not to exceed the upper one, hence the max for a negative
    // objective.
    quest->Progress = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, std::max(objective, 0)));
    // A full quest that gets more progress ends here, so it is not completed and counted a second
    // time.
    if (quest->Progress == _oldProgress) {
        return std::nullopt;
    }
    _newProgress = quest->Progress;
    // Completion is worked out afresh from the new progress, so lowering the progress reopens the
    // quest.
    quest->Completed = false;
    if (quest->Progress >= objective) {
        Complete(rod, *quest);
    }
    _completed = quest->Completed;
    onComplete();
    return std::nullopt;
}

void DailyQuestChangeProgressRequest::OnOperationComplete(bool success) {
    if (!success) {
        return;
    }
    if (OnProgressChanged) {
        OnProgressChanged(QuestGUID, _oldProgress, _newProgress);
    }
    if (_completed && OnQuestComplete) {
        OnQuestComplete(QuestGUID);
    }
}

std::optional<Engine::Task<>> DailyQuestChangeHasChangesRequest::UpdateProfile(ProfileData& rod,
                                                                               UpdateComplete onComplete) {
    ForListed(rod, QuestIds, [](DailyQuestData& quest) { quest.OldProgress = quest.Progress; });
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> DailyQuestChangeReceivedRequest::UpdateProfile(ProfileData& rod,
                                                                             UpdateComplete onComplete) {
    ForListed(rod, QuestIds, [this](DailyQuestData& quest) { quest.Received = Received; });
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> DailyQuestChangeStatusRequest::UpdateProfile(ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    ForListed(rod, QuestIds, [this](DailyQuestData& quest) { quest.IsNew = IsNew; });
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> DailyQuestChangeRetakenRequest::UpdateProfile(ProfileData& rod,
                                                                            UpdateComplete onComplete) {
    if (DailyQuestData* quest = FindQuest(rod, QuestGUID)) {
        quest->Retaken = Retaken;
        quest->RetakenForFree = RetakenForFree;
        quest->PlayerLevel = RETAKEN_PLAYER_LEVEL;
    }
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> DailyQuestRemoveRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    if (rod.CurrentDailyQuestList) {
        auto& quests = *rod.CurrentDailyQuestList;
        auto found =
            std::find_if(quests.begin(), quests.end(), [&](const DailyQuestData& q) { return q.GUID == QuestGUID; });
        if (found != quests.end()) {
            // Copied because erase destroys the quest that found points to, and the Id is still
            // needed for the pool and the record.
            const std::string id = found->Id;
            quests.erase(found);
            TimedPoolRequestUtils::MoveToQueue(rod.CurrentDailyQuestPool, id);
            auto record = RegistryData::GetDataById<DailyQuestServerData>(id);
            if (!record) {
                // The quest has already left the list by now, so a missing record is only logged
                // and the removal stands.
                KLogger::LogErrorFormat("[DailyQuestRemoveRequest] the quest record \"{0}\" is missing", id);
            } else if (!record->Repeating && record->Type == DailyQuestType::Beginner) {
                if (!rod.CompletedBasicQuestList) {
                    rod.CompletedBasicQuestList.emplace();
                }
                rod.CompletedBasicQuestList->push_back(id);
            }
        }
    }
    // Reached for an unknown GUID too: success means that the quest is not in the list, whether or
    // not it was there before.
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> DailyQuestClaimRewardsRequest::UpdateProfile(ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    DailyQuestData* quest = FindQuest(rod, QuestGUID);
    if (!quest || quest->Claimed) {
        return std::nullopt;
    }
    return Run(rod, std::move(onComplete));
}

// Relies on UpdateProfile having found the quest, and so uses the pointer without a test. The
// profile is held by reference and must outlive the task.
Engine::Task<> DailyQuestClaimRewardsRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    DailyQuestData* quest = FindQuest(rod, QuestGUID);
    quest->Claimed = true;
    // The Id and the rewards are copied while the quest still exists, since the nested removal
    // erases it. A quest without RewardData gives an empty list and is simply removed.
    const std::string value = quest->Id;
    const auto rewards = quest->RewardData.value_or(std::vector<DataContainers::DailyQuestRewardData>{});
    for (const auto& reward : rewards) {
        auto record = RegistryData::GetDataById<DataContainers::DailyQuestRewardServerData>(reward.Id);
        if (!record) {
            KLogger::LogErrorFormat("[DailyQuestClaimRewardsRequest] the reward record \"{0}\" of quest \"{1}\" is "
                                    "missing: it grants nothing",
                                    reward.Id, value);
            // The remaining rewards are still granted and the claim can still succeed.
            continue;
        }
        // The currency comes from the reward's record, but the card comes from the ItemId stored
        // with the quest.
        switch (record->Type) {
        case DailyQuestRewardType::QuestPoint:
            DailyGrants::GrantQuestPoints(rod, reward.Amount, value);
            break;
        case DailyQuestRewardType::Currency:
            DailyGrants::GrantCurrency(rod, record->PriceType, reward.Amount, value);
            break;
        case DailyQuestRewardType::Card:
            DailyGrants::GrantCard(rod, reward.ItemId, reward.Amount, value);
            break;
        }
    }
    auto remove = std::make_shared<DailyQuestRemoveRequest>();
    remove->QuestGUID = QuestGUID;
    bool removed = false;
    co_await ExecuteOther(remove, rod, [&removed](bool success) { removed = success; });
    if (removed) {
        onComplete();
    }
}

void DailyQuestClaimRewardsRequest::OnOperationComplete(bool success) {
    const auto& callback = success ? OnSuccess : OnFail;
    if (callback) {
        callback();
    }
}

std::optional<Engine::Task<>> DailyQuestRemoveRepeatingRequest::UpdateProfile(ProfileData& rod,
                                                                              UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> DailyQuestRemoveRepeatingRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // The date test below needs the server time, so the clock must be ready first.
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    // Calendar dates are compared, not elapsed hours: after an add at 23:50, a run at 23:55 stops
    // here, while one at 00:10 goes on.
    if (rod.RepeatingDailyQuestsGetDateTime.empty() ||
        now.Date() <= TimeUtils::InnerTimeToUtc(rod.RepeatingDailyQuestsGetDateTime).Date()) {
        co_return;
    }
    std::size_t index = 0;
    // The index moves only past quests that stay, because a removal shifts the next quest into the
    // same place. With a kept quest A and repeating R1 and R2, index 1 removes R1, then R2, and
    // the loop ends at size 1.
    while (rod.CurrentDailyQuestList && index < rod.CurrentDailyQuestList->size()) {
        // A copy, as OnQuestOutdated receives the quest after it has been erased.
        const DailyQuestData quest = (*rod.CurrentDailyQuestList)[index];
        auto record = RegistryData::GetDataById<DailyQuestServerData>(quest.Id);
        if (!record || !record->Repeating) {
            ++index;
            continue;
        }
        auto remove = std::make_shared<DailyQuestRemoveRequest>();
        remove->QuestGUID = quest.GUID;
        bool removed = false;
        co_await ExecuteOther(remove, rod, [&removed](bool success) { removed = success; });
        // Without this exit the loop would meet the same quest at the same index again.
        if (!removed) {
            co_return;
        }
        if (OnQuestOutdated) {
            OnQuestOutdated(quest);
        }
    }
    // Also reached when no repeating quest was found, so a run on a later day succeeds with
    // nothing removed.
    onComplete();
}

std::optional<Engine::Task<>> DailyQuestCompleteDeleted::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    if (rod.CurrentDailyQuestList) {
        for (DailyQuestData& quest : *rod.CurrentDailyQuestList) {
            auto record = RegistryData::GetDataById<DailyQuestServerData>(quest.Id);
            if (!record) {
                KLogger::LogErrorFormat("[DailyQuestCompleteDeleted] the quest record \"{0}\" is missing", quest.Id);
                // Without the record its Deleted flag cannot be read, so the quest stays as it is.
                continue;
            }
            // Skipping completed quests keeps their completion time and avoids counting them
            // again.
            if (!record->Deleted || quest.Completed) {
                continue;
            }
            KLogger::LogError("[DailyQuestCompleteDeleted] Autocompleting deleted quest " + quest.Id + " " +
                              quest.GUID);
            // Progress is left untouched, so such a quest can be complete below its objective.
            Complete(rod, quest);
        }
    }
    onComplete();
    return std::nullopt;
}

} // namespace VT::Requests
