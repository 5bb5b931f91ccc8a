/*
 * Edits the player's profile for clan actions, in part from local data alone and in part after
 * talks with the server. The plain edits write their fields, call onComplete and return no task;
 * the longer ones return a coroutine that checks, asks the server and then writes. A run that ends
 * without calling onComplete is a refusal, so that call comes last, once the fields are set. The
 * server's time is awaited through a small record shared with the callback that fills it.
 */
#include "menu/services/ClanOperations.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTime.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanService.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/LeagueRequestUtils.h"
#include "profile/operations/StoreOperations.h"

#include <algorithm>
#include <cctype>

namespace VT::Requests {

using DataContainers::ProfileData;

namespace {

// Walks the registered services and takes the first whose dynamic type fits S. The pointer is
// borrowed from the manager's list and must not be deleted; null means the manager is not up or
// holds no such service.
template <class S> S* Service() {
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    for (const auto& service : ServiceManager::Instance()->Services()) {
        if (auto* found = dynamic_cast<S*>(service.get())) {
            return found;
        }
    }
    return nullptr;
}

// Empty text counts as blank, because all_of holds for an empty range. The unsigned char parameter
// matters: isspace is undefined for negative values, which bytes of UTF-8 text can be in a plain
// char.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The server's time, or none when it cannot be had: a failed request must not count as the Unix epoch.
struct ServerNow {
    bool Done = false;
    std::optional<DateTime> Time;
};

// The record is shared with the callback, so an answer that comes after the waiting coroutine has
// gone still writes to a live object. Done is also set when there is no service or no request, as
// the callers' WaitUntil would otherwise wait forever.
std::shared_ptr<ServerNow> AskServerTime() {
    auto now = std::make_shared<ServerNow>();
    Push::TimeService* timeService = Service<Push::TimeService>();
    if (!timeService) {
        now->Done = true;
        return now;
    }
    auto asked = timeService->GetServerTime([now](bool success, DateTime at) {
        // Time is written before Done, since Done is what lets the waiter go on and read it.
        if (success) {
            now->Time = at;
        }
        now->Done = true;
    });
    if (!asked) {
        now->Done = true;
    }
    return now;
}

} // namespace

std::int32_t StageEntry(const DataContainers::NullableList<std::int32_t>& list, std::int32_t stage) {
    // This check must come before the clamp: an empty list would give the bounds 0 and -1, which
    // std::clamp does not allow. With the entries 5, 8 and 12, stage 7 gives index 2 and so 12,
    // and stage -1 gives 5.
    if (!list || list->empty()) {
        return 0;
    }
    return (*list)[static_cast<std::size_t>(
        std::clamp<std::int32_t>(stage, 0, static_cast<std::int32_t>(list->size()) - 1))];
}

std::optional<Engine::Task<>> PlayerChangeClanRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // Clearing writes empty strings, and an empty clan id is what Clan::IsUserInClan takes for
    // being in no clan.
    rod.ClanId = ClanId.value_or(std::string());
    rod.ClanName = ClanName.value_or(std::string());
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> ChangePrevClanId::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    rod.PrevClanId = ClanId;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> ChangePrevSquadId::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    rod.PrevSquadId = SquadId;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerCreateClan::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

void PlayerCreateClan::Tell(const std::string& key, std::optional<std::int32_t> extra) const {
    if (ResultAction) {
        ResultAction(false, key, extra);
    }
}

// Checks what can be known locally before the server is asked, because nothing here takes back a
// clan once it is founded. The founding, the settings edit and the payment follow, each awaited
// before the next starts.
Engine::Task<> PlayerCreateClan::Run(ProfileData& rod, UpdateComplete onComplete) {
    if (rod.Level < 2) {
        Tell("UI_SOCIAL_NOTIFY_LOW_LEVEL_TO_CREATE_GUILD");
        co_return;
    }
    if (Blank(ClanName) || Blank(ClanDescription)) {
        Tell("UI_SOCIAL_NOTIFY_TXT_FILL_GUILD_NAME_MOTTO");
        co_return;
    }
    if (ClanBannerId.empty()) {
        Tell("UI_SOCIAL_NOTIFY_TXT_SELECT_GUILD_BANNER");
        co_return;
    }
    // The extra number is the gold still missing: a player with 700 is told 1000 - 700 = 300.
    // Exactly 1000 is enough.
    if (rod.Monet < CLAN_CREATE_COST) {
        Tell("UI_SOCIAL_NOTIFY_TXT_NOGOLD", CLAN_CREATE_COST - rod.Monet);
        co_return;
    }
    Transport::ClanService* clans = Service<Transport::ClanService>();
    if (!clans) {
        Tell("UI_SOCIAL_NOTIFY_TXT_GUILD_CREATE_FAILED");
        co_return;
    }
    auto created = clans->CreateClan(ClanName, Country, ClanDescription, nullptr);
    co_await *created;
    // Fetch completes with null data when the request fails or cannot be made, so this one test
    // covers both.
    if (!created->Data()) {
        Tell("UI_SOCIAL_NOTIFY_TXT_GUILD_CREATE_FAILED");
        co_return;
    }
    // The clan exists from here on and is paid for even when its settings do not take.
    DataContainers::Transport::UpdateClanRequestParameters settings;
    settings.IsEditEmblem = true;
    settings.NewEmblem = ClanBannerId;
    settings.IsEditMinLevel = true;
    settings.NewMinLevel = MinimumRating;
    settings.IsEditAccessType = true;
    settings.NewAccessType = AccessType;
    auto applied = std::make_shared<bool>(false);
    auto edited = clans->UpdateClan(created->Data()->Info.GUID, settings, [applied](bool ok) { *applied = ok; });
    co_await *edited;
    if (!*applied) {
        KLogger::LogError("[PlayerCreateClan] the new clan's banner, minimum rating and access type were refused");
    }
    bool paid = false;
    // The payment runs as a nested operation on the same rod. Capturing paid by reference works
    // because this coroutine's frame stays alive while it awaits that operation.
    co_await ExecuteOther(std::make_shared<PlayerSpendMoneyRequest>(CLAN_CREATE_COST), rod,
                          [&paid](bool success) { paid = success; });
    if (paid) {
        onComplete();
    }
}

// Success is told here and not in Run, so the text waits for the outcome of the whole operation.
void PlayerCreateClan::OnOperationComplete(bool success) {
    if (success && ResultAction) {
        ResultAction(true, "UI_SOCIAL_NOTIFY_TXT_GUILD_CREATED", std::nullopt);
    }
}

std::optional<Engine::Task<>> PlayerClanDonateRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerClanDonateRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Starting from an error keeps an operation that is run twice from showing its earlier
    // outcome, and covers the exit just below.
    Result = OpResult::SERVER_ERROR;
    auto balance = BalanceRegistryData::CardDonationData();
    if (!HelpNotification || !balance) {
        KLogger::LogError("[PlayerClanDonateRequest] there is no card request or no donation balance");
        co_return;
    }
    const std::string& cardId = HelpNotification->CardId;
    auto card = RegistryData::GetDataById<DataContainers::CardServerData>(cardId);
    // A card missing from the registry is treated as common, with the common limits and rewards.
    const bool common = !card || card->Rarity() == DataContainers::CardRarity::Common;
    const std::int32_t stage = LeagueRequestUtils::GetGlobalStageId(rod.GetLeague());
    auto owned = rod.CardsIds ? std::find_if(rod.CardsIds->begin(), rod.CardsIds->end(),
                                             [&](const DataContainers::CardData& c) { return c.Id == cardId; })
                              : std::vector<DataContainers::CardData>::iterator{};
    // CardsIds is tested first: when it is null, owned is an empty iterator that must not be
    // compared or read.
    if (!rod.CardsIds || owned == rod.CardsIds->end() || owned->Count < 1) {
        Result = OpResult::NOT_ENOUGH_CARDS;
        co_return;
    }
    auto now = AskServerTime();
    Engine::WaitUntil answered([now] { return now->Done; });
    co_await answered;
    if (!now->Time) {
        KLogger::LogError("[PlayerClanDonateRequest] the server's time is unknown: nothing is donated");
        Result = OpResult::SERVER_ERROR;
        co_return;
    }
    const DateTime serverNow = *now->Time;
    // A reset time that cannot be converted starts a new window just as a past one does. With a
    // reset at 10:00 and a server time of 10:05, the count returns to 0 and the next reset falls
    // at 10:05 the day after.
    const auto reset = TimeUtils::TryInnerTimeToUtc(rod.NextDonateCountResetDateTime);
    if (!reset || *reset < serverNow) {
        rod.NextDonateCountResetDateTime = TimeUtils::UtcToInnerTime(serverNow.Add(TimeSpan::FromHours(24)));
        rod.DonateCount = 0;
    }
    // The count before this gift is compared: with a limit of 5, a count of 4 passes and 5 is
    // refused.
    if (rod.DonateCount >= StageEntry(balance->DayDonateLimit, stage)) {
        Result = OpResult::DAILY_LIMIT;
        co_return;
    }
    const auto given = HelpNotification->Contributions.find(rod.UserId);
    const std::int32_t already = given == HelpNotification->Contributions.end() ? 0 : given->second;
    if (already >= StageEntry(common ? balance->CommonMaxDonate : balance->RareMaxDonate, stage)) {
        Result = OpResult::PER_REQUEST_LIMIT;
        co_return;
    }
    // The rewards are set before the server has agreed, so they mean something to a reader of this
    // object once Result is OK.
    SoftReward = common ? balance->CommonSoftReward : balance->RareSoftReward;
    ExpReward = common ? balance->CommonExpReward : balance->RareExpReward;
    Transport::ClanService* clans = Service<Transport::ClanService>();
    if (!clans) {
        Result = OpResult::SERVER_ERROR;
        co_return;
    }
    auto supported = clans->SupportClanHelpRequest(DonateAmount, HelpNotification->HelpId, nullptr);
    co_await *supported;
    if (!supported->Data()) {
        Result = OpResult::SERVER_ERROR;
        co_return;
    }
    // Logged before the gold is added, so the balance handed over is the one before the reward.
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gold, CurrencyAction::add, SoftReward,
                                                rod.Monet, cardId, "0", "free");
    rod.Monet += SoftReward;
    rod.Experience += ExpReward;
    rod.DonateCount += DonateAmount;
    // The owned card may have moved while the requests ran: find it again.
    for (auto& owned_card : *rod.CardsIds) {
        if (owned_card.Id == cardId) {
            owned_card.Count = std::max(0, owned_card.Count - DonateAmount);
            break;
        }
    }
    // Result is set first, so code that reacts to the completion already reads OK.
    Result = OpResult::OK;
    onComplete();
}

std::optional<Engine::Task<>> PlayerNextClanHelpTimeUpdateRequest::UpdateProfile(ProfileData& rod,
                                                                                 UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerNextClanHelpTimeUpdateRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    auto now = AskServerTime();
    Engine::WaitUntil answered([now] { return now->Done; });
    co_await answered;
    if (!now->Time) {
        KLogger::LogError("[PlayerNextClanHelpTimeUpdateRequest] the server's time is unknown: the time is kept");
        co_return;
    }
    // An override of 0 is a real value and does not fall back to the balance. With a delay of 90
    // minutes and a server time of 12:00, the stored time is 13:30; without a balance the delay is
    // 0.
    std::int32_t minutes = MinutesOverride.value_or(0);
    if (!MinutesOverride) {
        auto balance = BalanceRegistryData::CardDonationData();
        minutes = balance ? balance->RequestDelay : 0;
    }
    rod.NextHelpRequestDateTime = TimeUtils::UtcToInnerTime(now->Time->Add(TimeSpan::FromMinutes(minutes)));
    onComplete();
}

} // namespace VT::Requests
