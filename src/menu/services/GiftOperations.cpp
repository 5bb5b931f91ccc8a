/*
 * Edits a player's profile for sending gifts to friends, accepting rewards and rolling the per-day
 * gift history, each edit being a request with an UpdateProfile step. Accepting looks an item id
 * up in the registry tables and runs the matching add or unlock request on the same profile
 * through ExecuteOther, while sending posts through the inbox service found among the running
 * services. An edit reports success by calling onComplete as its last act; a path that returns
 * early leaves it uncalled. The profile's GaveGiftsPerDay list is shared by the sending, reset and
 * weekly edits, with the newest day at index 0.
 */
#include "menu/services/GiftOperations.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "menu/services/InboxService.h"
#include "profile/operations/CardOperations.h"
#include "profile/operations/CardRequestUtils.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestRequestUtils.h"
#include "profile/operations/ChestSlotOperations.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/LeagueRequestUtils.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/StoreOperations.h"

#include <algorithm>
#include <utility>

namespace VT::Requests {

using DataContainers::PriceType;
using DataContainers::ProfileData;

GiftSteps::SkinUnlock GiftSteps::_skinUnlock;

// Returns null when no unlock function has been installed, after logging the skin id, so the
// caller has to test the result before running it.
std::shared_ptr<AUpdateProfileOperation> GiftSteps::UnlockSkin(const std::string& itemId) {
    if (!_skinUnlock) {
        KLogger::LogErrorFormat("[PlayerAcceptGift] no inventory unlock is installed: the skin \"{0}\" is not granted",
                                itemId);
        return nullptr;
    }
    return _skinUnlock(itemId);
}

// A date at midnight UTC: the server's once its clock is initialized, the device's until then.
// Expirations built on it therefore fall on whole days.
DateTime GiftDateToday() {
    if (ServerClock::IsInitialized()) {
        return ServerClock::UtcNow().Date();
    }
    return DateTime::UtcNow().Date();
}

namespace {

constexpr const char* GiftPriceType = "gift";
constexpr const char* GiftPrice = "0";

// Cards and currencies alike are logged as additions priced "0" with the price type "gift"; the
// value tells the log where the gift came from.
void LogGift(const ProfileData& rod, const std::string& item, std::int32_t amount, std::int32_t total,
             const std::string& value) {
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, item, CurrencyAction::add, amount, total, value, GiftPrice,
                                                GiftPriceType);
}

// Finds the first service of the inbox type. The pointer is borrowed from the service list, and it
// is null both without a service manager and when no such service is registered.
Transport::InboxService* Inbox() {
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    for (const auto& service : ServiceManager::Instance()->Services()) {
        if (auto* inbox = dynamic_cast<Transport::InboxService*>(service.get())) {
            return inbox;
        }
    }
    return nullptr;
}

// Avatars are records of their own or entries of the avatar list.
bool IsAvatar(const std::string& id) {
    if (RegistryData::GetDataById<DataContainers::AvatarServerData>(id)) {
        return true;
    }
    const auto avatars = RecordsRegistryData::AvatarList();
    return avatars && std::any_of(avatars->Avatars.begin(), avatars->Avatars.end(),
                                  [&id](const auto& avatar) { return avatar && avatar->Id == id; });
}

// Creates the list on first use, so callers get a real vector, but possibly an empty one: index 0
// must not be touched before a size check.
std::vector<std::int32_t>& History(ProfileData& rod) {
    return rod.GaveGiftsPerDay ? *rod.GaveGiftsPerDay : rod.GaveGiftsPerDay.emplace();
}

} // namespace

std::optional<std::vector<std::string>> PlayerSendFriendGiftRequest::Fields() const {
    return {{"SentGiftToFriends", "TotalGaveGiftsToFriends", "GaveGiftsToFriendsThisWeek", "GaveGiftsPerDay"}};
}

std::optional<Engine::Task<>> PlayerSendFriendGiftRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, {Receiver}, std::move(onComplete));
}

std::optional<Engine::Task<>> PlayerSendFriendGiftsRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, Receivers, std::move(onComplete));
}

// The receivers are taken by value so that the coroutine frame owns them; the single-gift caller
// passes a temporary list. The profile is only a reference and has to outlive the task.
Engine::Task<> PlayerSendFriendGiftRequest::Run(ProfileData& rod, std::vector<std::string> receivers,
                                                UpdateComplete onComplete) {
    auto& sent = rod.SentGiftToFriends ? *rod.SentGiftToFriends : rod.SentGiftToFriends.emplace();
    for (const std::string& receiver : receivers) {
        if (std::find(sent.begin(), sent.end(), receiver) == sent.end()) {
            sent.push_back(receiver);
        }
    }
    // Worked out before the receivers are moved into the post below. A Count of 2 for 3 receivers
    // gives 6, added both to the lifetime total and to today's slot. A receiver already in the
    // sent list is not listed again but still counts here.
    const auto given = static_cast<std::int32_t>(Count * static_cast<std::int32_t>(receivers.size()));
    rod.TotalGaveGiftsToFriends += given;
    auto& history = History(rod);
    if (history.empty()) {
        history.push_back(0);
    }
    history[0] += given;

    // Without an override the gift lasts ExpirationDate days from midnight today: with 3, a gift
    // sent at any hour of the 10th expires as the 13th begins.
    const DateTime expiration =
        OverwriteExpirationDate.value_or(GiftDateToday().Add(TimeSpan::FromDays(static_cast<double>(ExpirationDate))));
    Transport::InboxService* inbox = Inbox();
    if (!inbox) {
        KLogger::LogError("[PlayerSendFriendGiftRequest] there is no inbox service: the gift is not sent");
        co_return;
    }
    auto posted = inbox->PostQuickGifts(std::move(receivers), expiration, nullptr);
    co_await *posted;
    // The edit completes only when the post came back with a truthy result; otherwise onComplete
    // stays uncalled.
    if (posted->Data()) {
        onComplete();
    }
}

void PlayerSendFriendGiftRequest::OnOperationComplete(bool success) {
    if (OnResult) {
        OnResult(success);
    }
}

std::optional<Engine::Task<>> PlayerAcceptGift::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAcceptGift::Run(ProfileData& rod, UpdateComplete onComplete) {
    std::string analytics;
    // The day number counts from zero, so day 0 is labelled "daily_reward_1". A login reward takes
    // precedence over a season reward for the label; with neither, the item id itself is used.
    if (LoginRewardDayNumber) {
        analytics = "daily_reward_" + std::to_string(*LoginRewardDayNumber + 1);
    } else if (SeasonRewardRating) {
        analytics = "trophy_road";
    }
    bool ok = true;
    // One flag collects the results of all nested requests and never returns to true after a
    // failure. It lives in this coroutine's frame, so the reference stays valid while a nested
    // request is awaited.
    auto nested = [&ok](bool success) { ok = ok && success; };
    // Any grant that fails ends the edit there: the whole acceptance is dropped.
    const auto gifts = GiftBalanceData.Gifts.value_or(std::vector<DataContainers::GiftBalanceData>{});
    // The checks below are independent, not alternatives: an id found in several tables gets a
    // grant from each one, and an id found in none is passed over without failing the acceptance.
    for (const auto& gift : gifts) {
        const std::string& id = gift.ItemId;
        const std::string value = analytics.empty() ? id : analytics;
        if (RegistryData::GetDataById<DataContainers::CardServerData>(id)) {
            // Logged ahead of the add, so the total sent is the number of cards held before this
            // gift.
            LogGift(rod, id, gift.Count, CardRequestUtils::GetCardCount(rod, id), value);
            auto add = std::make_shared<PlayerAddManyCardsRequest>();
            add->CardId = id;
            add->Count = gift.Count;
            co_await ExecuteOther(add, rod, nested);
            if (!ok) {
                co_return;
            }
        }
        if (auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(id)) {
            if (FriendGift) {
                LogGift(rod, CurrencyRequestUtils::Gold, gift.Count, rod.Monet, "gift_" + SenderId);
            } else if (currency->PriceType == PriceType::Gem) {
                LogGift(rod, CurrencyRequestUtils::Gems, gift.Count, rod.Gems, value);
            } else {
                LogGift(rod, CurrencyRequestUtils::Gold, gift.Count, rod.Monet, value);
            }
            auto add = std::make_shared<PlayerAddCurrencyRequest>();
            add->PriceType = currency->PriceType;
            add->Count = gift.Count;
            co_await ExecuteOther(add, rod, nested);
            if (!ok) {
                co_return;
            }
        }
        if (auto chestType = RegistryData::GetDataById<DataContainers::ChestServerData>(id)) {
            const auto source =
                LoginRewardDayNumber ? DataContainers::ChestSource::Gifts : DataContainers::ChestSource::TrophyRoad;
            auto chest = ChestRequestUtils::CreateChestData(rod, *chestType, source,
                                                            LeagueRequestUtils::GetGlobalStageId(rod.GetLeague()));
            // The chest goes in already unlocked, under the Bought type. The request after it
            // names the same type and GUID, so it must run second, once the chest has been added.
            chest.State = DataContainers::ChestState::Unlocked;
            chest.AnalyticsValue = value;
            const std::string guid = chest.GUID;
            co_await ExecuteOther(std::make_shared<PlayerAddChestRequest>(chest, DataContainers::ChestType::Bought),
                                  rod, nested);
            if (!ok) {
                co_return;
            }
            auto opening = std::make_shared<SetOpeningChestId>();
            opening->NewChestType = DataContainers::ChestType::Bought;
            opening->NewChestGUID = guid;
            co_await ExecuteOther(opening, rod, nested);
            if (!ok) {
                co_return;
            }
        }
        if (IsAvatar(id)) {
            auto add = std::make_shared<PlayerAddAvatarRequest>();
            add->AvatarId = id;
            co_await ExecuteOther(add, rod, nested);
            if (!ok) {
                co_return;
            }
        }
        if (RegistryData::GetDataById<DataContainers::Customization::SkinServerData>(id)) {
            auto unlock = GiftSteps::UnlockSkin(id);
            // A missing unlock ends the acceptance just as a failed grant does.
            if (!unlock) {
                co_return;
            }
            co_await ExecuteOther(unlock, rod, nested);
            if (!ok) {
                co_return;
            }
        }
    }
    // The reward is marked as taken only after the whole gift loop has succeeded, so a failed
    // grant does not use up the day or the season step.
    if (LoginRewardDayNumber) {
        rod.AcquiredLoginRewardDay = LoginRewardDayNumber;
    }
    if (SeasonRewardRating) {
        // Only the current season's entry is updated; if the history has no entry with that id, no
        // rating is recorded.
        for (auto& season : rod.SeasonsHistory) {
            if (season.Id == rod.CurrentSeasonId) {
                season.LastAcquiredRewardRating = *SeasonRewardRating;
                break;
            }
        }
    }
    onComplete();
}

void PlayerAcceptGift::OnOperationComplete(bool success) {
    if (OnResult) {
        OnResult(success);
    }
}

std::optional<Engine::Task<>> PlayerAcceptFriendsGifts::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAcceptFriendsGifts::Run(ProfileData& rod, UpdateComplete onComplete) {
    const auto gifts = GiftBalanceData.Gifts.value_or(std::vector<DataContainers::GiftBalanceData>{});
    for (const auto& gift : gifts) {
        auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(gift.ItemId);
        if (!currency) {
            continue;
        }
        // One log entry per sender, but a single add for all of them: 10 coins from 3 senders make
        // three entries of 10 and one request for 30.
        for (const std::string& sender : SenderIds) {
            LogGift(rod, CurrencyRequestUtils::Gold, gift.Count, rod.Monet, "gift_" + sender);
        }
        auto add = std::make_shared<PlayerAddCurrencyRequest>();
        add->PriceType = currency->PriceType;
        add->Count = gift.Count * static_cast<std::int32_t>(SenderIds.size());
        // Starts as false, so the edit goes on only after the nested request has explicitly
        // reported success.
        bool added = false;
        co_await ExecuteOther(add, rod, [&added](bool success) { added = success; });
        if (!added) {
            co_return;
        }
    }
    onComplete();
}

void PlayerAcceptFriendsGifts::OnOperationComplete(bool success) {
    if (OnResult) {
        OnResult(success);
    }
}

std::optional<std::vector<std::string>> PlayerResetFriendGiftCooldownRequest::Fields() const {
    return {{"SentGiftToFriends", "FriendsGiftsResetTime", "GaveGiftsPerDay"}};
}

std::optional<Engine::Task<>> PlayerResetFriendGiftCooldownRequest::UpdateProfile(ProfileData& rod,
                                                                                  UpdateComplete onComplete) {
    // Tomorrow by the server's date once it is known, else by the device's.
    const DateTime next =
        ServerClock::IsInitialized() ? ServerClock::Tomorrow() : DateTime::UtcNow().Date().Add(TimeSpan::FromDays(1));
    if (rod.SentGiftToFriends) {
        rod.SentGiftToFriends->clear();
    }
    rod.FriendsGiftsResetTime = TimeUtils::UtcToInnerTime(next);
    auto& history = History(rod);
    const auto count = static_cast<std::int32_t>(history.size());
    // A gap as long as the history or longer leaves nothing worth keeping, so every slot becomes
    // zero. This also covers an empty history, which stays empty.
    if (DaysPast >= count) {
        std::fill(history.begin(), history.end(), 0);
    } else if (DaysPast > 0) {
        // Shifts the days towards the end, dropping the oldest, and clears the new ones: with
        // DaysPast 2, [5, 3, 1] becomes [0, 0, 5]. The move runs backward because source and
        // target ranges can overlap. A DaysPast of zero leaves the list as it is.
        std::move_backward(history.begin(), history.end() - DaysPast, history.end());
        std::fill(history.begin(), history.begin() + DaysPast, 0);
    }
    if (history.size() > 7) {
        history.resize(7);
    }
    onComplete();
    // The work is already finished here, so there is no task to await.
    return std::nullopt;
}

void PlayerResetFriendGiftCooldownRequest::OnOperationComplete(bool success) {
    if (success && OnSuccess) {
        OnSuccess();
    }
}

std::optional<Engine::Task<>> PlayerUpdateWeeklyGiftsStats::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // Replaces the history with seven days and puts the whole weekly count into the first: 12
    // becomes [12, 0, 0, 0, 0, 0, 0]. The counter is zeroed afterwards, so the copy has to come
    // first, and a second run with the counter still at zero would overwrite the history with
    // zeros.
    rod.GaveGiftsPerDay = std::vector<std::int32_t>(7, 0);
    (*rod.GaveGiftsPerDay)[0] = rod.GaveGiftsToFriendsThisWeek;
    rod.GaveGiftsToFriendsThisWeek = 0;
    onComplete();
    return std::nullopt;
}

// Turns a claim into an acceptance request and starts it. The gift list is created even for a
// claim without gifts; such a request grants nothing but still records the login day or season
// rating. The callback is set before Execute so that it is in place when the result arrives.
std::shared_ptr<AsyncOperation<bool>> GiftAcceptanceOperation::Accept(Services::GiftClaim claim,
                                                                      std::function<void(bool)> onResult) {
    auto accept = std::make_shared<PlayerAcceptGift>();
    auto& gifts = accept->GiftBalanceData.Gifts.emplace();
    for (const auto& gift : claim.Gifts) {
        DataContainers::GiftBalanceData& item = gifts.emplace_back();
        item.ItemId = gift.GetId();
        item.Count = gift.GetCount();
    }
    accept->LoginRewardDayNumber = claim.LoginRewardDayNumber;
    accept->SeasonRewardRating = claim.SeasonRewardRating;
    accept->OnResult = std::move(onResult);
    return accept->Execute();
}

} // namespace VT::Requests
