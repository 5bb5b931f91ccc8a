/*
 * Draws a chain of gifts, walks each gift through NotAcquired, Acquiring, Acquired and Claimed,
 * and pays it out. The requests share the profile's gift list and its claim time, from which the
 * wait of the next gift is counted. A claim grants the reward, then runs the process request twice
 * as a nested operation: once to close the claimed gift, once to start the next. The profile is
 * changed only after the server clock is ready, and a run that ends without calling onComplete has
 * not succeeded.
 */
#include "profile/daily/DailyGiftOperations.h"

#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Random.h"
#include "engine/math/Uuid.h"
#include "profile/daily/DailyGrants.h"
#include "profile/operations/Formulas.h"
#include "profile/operations/QuestRequestUtils.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/TimedPoolRequestUtils.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace VT::Requests {

using DataContainers::DailyQuestGiftData;
using DataContainers::DailyQuestGiftServerData;
using DataContainers::DailyQuestGiftType;
using DataContainers::GiftState;
using DataContainers::ProfileData;

namespace {

// The index of the gift in the chain; none when the chain lacks it.
std::optional<std::size_t> FindGift(const ProfileData& rod, const std::string& guid) {
    // A profile that has never had a chain holds no list at all, which gives the same answer as an
    // unknown GUID.
    if (!rod.CurrentDailyGiftList) {
        return std::nullopt;
    }
    const auto& gifts = *rod.CurrentDailyGiftList;
    auto found =
        std::find_if(gifts.begin(), gifts.end(), [&](const DailyQuestGiftData& gift) { return gift.GUID == guid; });
    return found == gifts.end() ? std::nullopt : std::optional<std::size_t>(found - gifts.begin());
}

// Looks up the game data behind a gift. The operation name only serves the log line; on null the
// callers end without onComplete, so the operation does not succeed.
std::shared_ptr<DailyQuestGiftServerData> GiftRecord(const DailyQuestGiftData& gift, const char* operation) {
    auto record = RegistryData::GetDataById<DailyQuestGiftServerData>(gift.Id);
    if (!record) {
        KLogger::LogErrorFormat("[{0}] the gift record \"{1}\" of gift {2} is missing", operation, gift.Id, gift.GUID);
    }
    return record;
}

// Runs the process request for one gift as part of the parent operation. The flag is cleared
// first, so it stays false unless the callback reports success. The callback writes through a
// reference, so the flag must outlive the await; the claim request keeps it as a local of its
// suspended coroutine.
Engine::Task<> Process(AUpdateProfileOperation& parent, ProfileData& rod, const std::string& guid, bool& processed) {
    auto process = std::make_shared<DailyQuestProcessGiftRequest>();
    process->GiftGUID = guid;
    processed = false;
    co_await parent.ExecuteOther(process, rod, [&processed](bool success) { processed = success; });
}

} // namespace

// Hands back a coroutine instead of working at once. It holds the profile by reference, so the
// profile must outlive the task.
std::optional<Engine::Task<>> DailyQuestGiftGetRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> DailyQuestGiftGetRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    // The pool is brought up to date before the chain because the draw in UpdateGifts reads it.
    TimedPoolRequestUtils::UpdatePool(rod.CurrentGiftPool, RegistryData::GetDataList<DailyQuestGiftServerData>(), now);
    UpdateGifts(rod, now);
    // Stamped only after UpdateGifts, which refuses to draw when this stamp is of today; set
    // earlier, it would block each checked draw.
    rod.DailyGiftGetDateTime = TimeUtils::UtcToInnerTime(now);
    onComplete();
}

// Leaves the chain untouched unless a new one is allowed, then replaces it whole. The first gift
// starts as Acquiring with no wait, the others as NotAcquired until a claim reaches them.
void DailyQuestGiftGetRequest::UpdateGifts(ProfileData& rod, const DateTime& now) const {
    auto& gifts = rod.CurrentDailyGiftList ? *rod.CurrentDailyGiftList : rod.CurrentDailyGiftList.emplace();
    // An empty list passes all_of, so a new profile counts as idle and gets its first chain. One
    // gift in Acquiring or Acquired is enough to keep the old chain.
    const bool idle = std::all_of(gifts.begin(), gifts.end(), [](const DailyQuestGiftData& gift) {
        return gift.State == GiftState::Claimed || gift.State == GiftState::NotAcquired;
    });
    // An empty stamp means the event has not happened yet. Calendar dates are compared, not 24
    // hours: after 23:59 a check at 00:01 already counts as a new day.
    const auto today = [&now](const std::string& stamp) {
        return !stamp.empty() && TimeUtils::InnerTimeToUtc(stamp).Date() == now.Date();
    };
    if (!IgnoreChecks && (!idle || today(rod.DailyGiftGetDateTime) || today(rod.DailyGiftClaimDateTime))) {
        return;
    }
    // Checked before the old chain is cleared, so missing data leaves the profile's gifts as they
    // were.
    auto common = RegistryData::GetDataList<DataContainers::DailyQuestCommonServerData>();
    if (common.empty()) {
        KLogger::LogError("[DailyQuestGiftGetRequest] there is no common quest data: no gift chain is drawn");
        return;
    }
    gifts.clear();
    // Only the low 32 bits of the tick count make up the seed; the step through the unsigned type
    // drops the rest before the value becomes an int.
    Engine::Random::InitState(static_cast<int>(static_cast<std::uint32_t>(now.Ticks())));
    const auto records = RegistryData::GetDataList<DailyQuestGiftServerData>();
    std::vector<std::string> drawn;
    for (std::int32_t i = 0; i < common.front()->GiftCount; ++i) {
        auto gift = Formulas::GetRandomDailyGift(records, drawn, rod.CurrentGiftPool,
                                                 static_cast<float>(common.front()->GiftSigma), now);
        // The draw weighs drawn gifts 0, yet with every gift drawn it still answers one of them.
        if (!gift || std::find(drawn.begin(), drawn.end(), gift->Id) != drawn.end()) {
            KLogger::LogErrorFormat("[DailyQuestGiftGetRequest] only {0} distinct gifts of {1} can be drawn", i,
                                    common.front()->GiftCount);
            // The gifts drawn so far stay, so the chain can be shorter than GiftCount.
            break;
        }
        std::string itemId;
        if (gift->Type == DailyQuestGiftType::Chest) {
            itemId = gift->ItemId;
        } else if (gift->Type == DailyQuestGiftType::Card) {
            auto card = DailyGrants::ObtainableCard(rod, gift->CardRarity);
            if (!card) {
                KLogger::LogErrorFormat("[DailyQuestGiftGetRequest] no card can be drawn for the gift \"{0}\"",
                                        gift->Id);
            }
            // Without a card the gift still takes its place, with an empty ItemId. Currency gifts
            // have an empty ItemId too, as their record alone tells what is paid.
            itemId = card ? card->Id : std::string();
        }
        DailyQuestGiftData& created = gifts.emplace_back();
        created.GUID = Engine::Uuid::NewV4().ToString();
        created.Id = gift->Id;
        created.ItemId = itemId;
        created.ReceivedAt = TimeUtils::UtcToInnerTime(now);
        created.LeagueGlobalStageId = DailyGrants::GlobalStage(rod);
        created.State = GiftState::NotAcquired;
        // AcquiredAt equals the time of the draw, so the first gift is due at once and the next
        // process request makes it Acquired.
        if (i == 0) {
            created.State = GiftState::Acquiring;
            created.AcquiredAt = created.ReceivedAt;
        }
        drawn.push_back(gift->Id);
        // The drawn gift's time in the queue starts again from now, which later draws see through
        // the pool.
        TimedPoolRequestUtils::ResetTimeInQueue(rod.CurrentGiftPool, gift->Id, now);
    }
    // Blocks another checked draw today and gives a chest in the first gift its received and
    // acquired times.
    rod.DailyGiftClaimDateTime = TimeUtils::UtcToInnerTime(now);
}

// Run completes whether or not a chain was drawn, so OnSuccess does not tell that the gifts are
// new.
void DailyQuestGiftGetRequest::OnOperationComplete(bool success) {
    if (success && OnSuccess) {
        OnSuccess();
    }
}

std::optional<Engine::Task<>> DailyQuestProcessGiftRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> DailyQuestProcessGiftRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    const auto index = FindGift(rod, GiftGUID);
    if (!index) {
        co_return;
    }
    DailyQuestGiftData& gift = (*rod.CurrentDailyGiftList)[*index];
    auto record = GiftRecord(gift, "DailyQuestProcessGiftRequest");
    if (!record) {
        co_return;
    }
    switch (gift.State) {
    case GiftState::NotAcquired:
        // The wait runs from the last claim, not from now. With a claim at 10:05 and an
        // AcquiringDuration of 3600, the gift is due at 11:05.
        gift.AcquiredAt = TimeUtils::UtcToInnerTime(
            TimeUtils::InnerTimeToUtc(rod.DailyGiftClaimDateTime).AddSeconds(record->AcquiringDuration));
        gift.State = GiftState::Acquiring;
        break;
    case GiftState::Acquiring: {
        const DateTime due = TimeUtils::InnerTimeToUtc(gift.AcquiredAt);
        // Less than a second of remaining wait is forgiven: with the gift due at 12:00:00,
        // 11:59:59.5 passes while 11:59:59 is refused.
        if (now <= due && due - now >= TimeSpan::FromSeconds(1)) {
            co_return;
        }
        // A chest is made here, when its gift becomes Acquired; currency and cards are paid by the
        // claim request instead.
        if (record->Type == DailyQuestGiftType::Chest) {
            auto& cards = rod.CardsIds ? *rod.CardsIds : rod.CardsIds.emplace();
            auto chest =
                DataContainers::ChestServerData::GenerateGiftChest(cards, gift.ItemId, DailyGrants::GlobalStage(rod));
            if (chest) {
                chest->ReceivedAt = rod.DailyGiftClaimDateTime;
                chest->AcquiredAt = rod.DailyGiftClaimDateTime;
                chest->UnlockedAt = TimeUtils::UtcToInnerTime(now);
                chest->State = DataContainers::ChestState::Unlocked;
                rod.DailyGiftChest = std::move(chest);
            } else {
                // The state still moves on after this, so a chest that cannot be made does not
                // stop the chain.
                KLogger::LogErrorFormat("[DailyQuestProcessGiftRequest] the chest \"{0}\" of gift \"{1}\" cannot be "
                                        "made",
                                        gift.ItemId, gift.Id);
            }
        }
        gift.State = GiftState::Acquired;
        break;
    }
    case GiftState::Acquired:
        gift.ClaimedAt = TimeUtils::UtcToInnerTime(now);
        gift.State = GiftState::Claimed;
        break;
    // Nothing changes, yet the request completes. The claim of the last gift relies on this when
    // it wraps round to the first.
    case GiftState::Claimed:
        break;
    }
    onComplete();
}

std::optional<Engine::Task<>> DailyQuestGiftClaimRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> DailyQuestGiftClaimRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    const auto index = FindGift(rod, GiftGUID);
    if (!index) {
        co_return;
    }
    // A copy, since the nested process request changes the entry in the list while the values here
    // are still needed.
    const DailyQuestGiftData gift = (*rod.CurrentDailyGiftList)[*index];
    auto record = GiftRecord(gift, "DailyQuestGiftClaimRequest");
    if (!record) {
        co_return;
    }
    const std::int32_t amount = QuestGiftRequestUtils::GetAmount(gift);
    // Chests get nothing here because they were stored in the profile when the gift was acquired.
    // Quest points are granted for each type.
    if (record->Type == DailyQuestGiftType::Currency) {
        DailyGrants::GrantCurrency(rod, record->PriceType, amount, record->Id);
    } else if (record->Type == DailyQuestGiftType::Card) {
        DailyGrants::GrantCard(rod, gift.ItemId, amount, record->Id);
    }
    DailyGrants::GrantQuestPoints(rod, record->QuestPoints, record->Id);
    // Must come before the second process call, which counts the next gift's wait from this time.
    rod.DailyGiftClaimDateTime = TimeUtils::UtcToInnerTime(now);

    bool processed = false;
    co_await Process(*this, rod, gift.GUID, processed);
    if (!processed) {
        co_return;
    }
    const std::size_t count = rod.CurrentDailyGiftList->size();
    // In a chain of three, index 0 leads to 1 and index 2 back to 0. A chain of one leads to
    // itself, by then Claimed, and still completes.
    const std::size_t next = *index + 1 < count ? *index + 1 : 0;
    co_await Process(*this, rod, (*rod.CurrentDailyGiftList)[next].GUID, processed);
    if (processed) {
        onComplete();
    }
}

} // namespace VT::Requests
