/*
 * Reports a chest's life to analytics as "stream_lootbox" events with the actions receive, start,
 * speed_up and end. Arrivals and state changes come from the profile's chest collections, while
 * start, speed_up and end come from the lootbox manager adapter. The two sources are bound
 * separately: the adapter whenever its instance changes, the profile once Ready first succeeds.
 * Handlers pass through Ready before they reach Send, which uses the hub and the profile without
 * checking them. The idle time in start events counts from a moment kept in the profile and
 * renewed by ResetIdleChestTime.
 */
#include "menu/chests/ChestAnalyticObserver.h"

#include "app/AnalyticsHub.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/util/DateTime.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ChestData.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/chests/LootboxManagerModel.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

using DataContainers::ChestSource;
using DataContainers::ChestState;

} // namespace

// Subscribed here, ahead of the wait in BindEvents, so an adapter that appears before the profile
// is ready is still picked up.
void ChestAnalyticObserver::Awake() {
    LootboxManagerModelAdapter::OnInstanceChanged() +=
        {this, &ChestAnalyticObserver::LootboxManagerModelInstanceChangedHandler};
}

void ChestAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

// The change subscription goes before the adapter is released, so no new adapter can be bound
// during the teardown.
void ChestAnalyticObserver::OnDestroy() {
    UnbindEvents();
    LootboxManagerModelAdapter::OnInstanceChanged() -=
        {this, &ChestAnalyticObserver::LootboxManagerModelInstanceChangedHandler};
    Bind(_adapter, false);
    _adapter = nullptr;
}

Engine::Task<> ChestAnalyticObserver::BindEvents() {
    Engine::WaitUntil ready([] { return Ready() != nullptr; });
    co_await ready;
    // Kept as a member, because UnbindEvents has to unsubscribe from this same profile even if the
    // current one has changed by then.
    _profile = Profile::Current();
    _profile->QuestChest().OnChanged() += {this, &ChestAnalyticObserver::OnQuestChestChanged};
    // Flush hands the present chest to the handler as both old and new value, which starts the
    // watch on a quest chest that was there before binding.
    _profile->QuestChest().Flush({this, &ChestAnalyticObserver::OnQuestChestChanged});
    _profile->DailyGiftChest().OnChanged() += {this, &ChestAnalyticObserver::OnDailyGiftChestChanged};
    // For the daily gift the same call reports nothing, since equal old and new chests are no
    // arrival.
    _profile->DailyGiftChest().Flush({this, &ChestAnalyticObserver::OnDailyGiftChestChanged});
    _profile->Chests().OnElementAdded() += {this, &ChestAnalyticObserver::ChestAddedAnalyticHandler};
    _profile->Chests().OnElementRemoved() += {this, &ChestAnalyticObserver::ChestRemovedHandler};
    _profile->ChestsForKills().OnElementAdded() += {this, &ChestAnalyticObserver::AmuletChestAddedHandler};
    _profile->ChestsForKills().OnElementRemoved() += {this, &ChestAnalyticObserver::ChestRemovedHandler};
}

void ChestAnalyticObserver::UnbindEvents() {
    // An empty profile means BindEvents never got past its wait, so there are neither
    // subscriptions nor watched chests to undo.
    if (!_profile) {
        return;
    }
    _profile->QuestChest().OnChanged() -= {this, &ChestAnalyticObserver::OnQuestChestChanged};
    _profile->DailyGiftChest().OnChanged() -= {this, &ChestAnalyticObserver::OnDailyGiftChestChanged};
    _profile->Chests().OnElementAdded() -= {this, &ChestAnalyticObserver::ChestAddedAnalyticHandler};
    _profile->Chests().OnElementRemoved() -= {this, &ChestAnalyticObserver::ChestRemovedHandler};
    _profile->ChestsForKills().OnElementAdded() -= {this, &ChestAnalyticObserver::AmuletChestAddedHandler};
    _profile->ChestsForKills().OnElementRemoved() -= {this, &ChestAnalyticObserver::ChestRemovedHandler};
    // Ends because each Unwatch erases the entry it is given, and Watch never stores a null key,
    // which Unwatch would refuse.
    while (!_stateCallbacks.empty()) {
        Unwatch(_stateCallbacks.begin()->first);
    }
    _profile.reset();
}

// Gives a chest one state callback at most. False means the chest is null or already watched,
// which lets a caller tell a first arrival from a repeat. The callback holds this as a plain
// pointer, so the entries must be gone before the observer is; UnbindEvents sees to that.
bool ChestAnalyticObserver::Watch(const ChestPtr& chest, ChestStateHandler handler) {
    if (!chest || _stateCallbacks.count(chest) != 0) {
        return false;
    }
    // Bound to its chest, so the chest reaches the handler with its states; weakly, as the map holds it.
    const std::weak_ptr<Models::ChestModel> bound = chest;
    StateHandler callback(
        [this, bound, handler](DataContainers::ChestState oldState, DataContainers::ChestState newState) {
            if (const ChestPtr live = bound.lock()) {
                (this->*handler)(live, oldState, newState);
            }
        });
    // Stored because the removal needs this same callback; a new lambda built from the same parts
    // would be a different one.
    _stateCallbacks.emplace(chest, callback);
    chest->State().OnChanged() += callback;
    return true;
}

void ChestAnalyticObserver::Unwatch(const ChestPtr& chest) {
    const auto found = chest ? _stateCallbacks.find(chest) : _stateCallbacks.end();
    if (found == _stateCallbacks.end()) {
        return;
    }
    chest->State().OnChanged() -= found->second;
    // Must stay last: UnbindEvents passes the map's own key by reference, and erasing destroys it,
    // so chest can't be used after this.
    _stateCallbacks.erase(found);
}

void ChestAnalyticObserver::OnQuestChestChanged(ChestPtr oldChest, ChestPtr newChest) {
    if (oldChest == newChest) {
        // The call at binding only starts the watch.
        Watch(newChest, &ChestAnalyticObserver::OnQuestChestStateChanged);
        return;
    }
    // The replaced chest is released first, so its later state changes no longer count as the
    // quest chest's.
    Unwatch(oldChest);
    Watch(newChest, &ChestAnalyticObserver::OnQuestChestStateChanged);
}

void ChestAnalyticObserver::OnQuestChestStateChanged(const ChestPtr& chest, ChestState oldState, ChestState newState) {
    // Only the step into Unlocked is reported. The time is the span from acquiring to unlocking:
    // acquired at 10:00:00 and unlocked at 10:00:45 gives "45".
    if (newState == ChestState::Unlocked && oldState != ChestState::Unlocked && Ready()) {
        Send("receive", *chest,
             std::to_string(CorrectTimeLeft((chest->UnlockedAt - chest->AcquiredAt).TotalSeconds())));
    }
}

void ChestAnalyticObserver::OnDailyGiftChestChanged(ChestPtr oldChest, ChestPtr newChest) {
    // A chest the same as the one before (by its GUID) is no new arrival.
    const bool same = oldChest == newChest || (oldChest && newChest && oldChest->GUID == newChest->GUID);
    if (newChest && !same && Ready()) {
        Send("receive", *newChest, "0");
    }
}

void ChestAnalyticObserver::ChestAddedAnalyticHandler(ChestPtr chest) {
    // Farming chests are left out here because LootboxUnlocked reports them as received. Watch
    // runs last in the condition, so a farming chest is never watched, and its false result stops
    // a chest that was already counted.
    if (!chest || IsFarmingChest(chest->Id) || !Watch(chest, &ChestAnalyticObserver::OnBattleChestStateChanged)) {
        return;
    }
    const ChestState current = chest->GetState();
    // Passing the same state twice marks an arrival rather than a change, which makes the handler
    // compare the chest's two times before it counts it.
    OnBattleChestStateChanged(chest, current, current);
}

void ChestAnalyticObserver::AmuletChestAddedHandler(ChestPtr chest) {
    // Nothing is sent on arrival; an amulet chest counts as received when it unlocks.
    Watch(chest, &ChestAnalyticObserver::AmuletChestStateChangedHandler);
}

void ChestAnalyticObserver::ChestRemovedHandler(ChestPtr chest) {
    Unwatch(chest);
}

void ChestAnalyticObserver::OnBattleChestStateChanged(const ChestPtr& chest, ChestState oldState, ChestState newState) {
    if (newState != ChestState::NotAcquired) {
        return;
    }
    // A chest that arrives waiting counts only when it was made waiting, not when it became so earlier;
    // a missing time is not the same time.
    if (oldState == ChestState::NotAcquired &&
        (chest->ReceivedAt.empty() || chest->ReceivedAt != chest->NotAcquiredAt)) {
        return;
    }
    std::shared_ptr<ProfileModel> profile = Ready();
    if (!profile) {
        return;
    }
    const auto& chests = profile->Chests().Value();
    // Together with AnyAcquired this finds the moment a player has one waiting chest and none in
    // progress. With one waiting and none acquired the idle time starts anew; with two waiting,
    // the stored start stays as it is.
    const auto waiting = std::count_if(chests.begin(), chests.end(), [](const ChestPtr& slot) {
        return slot && slot->GetState() == ChestState::NotAcquired;
    });
    if (!AnyAcquired(*profile) && waiting == 1) {
        ResetIdleChestTime();
    }
    const std::optional<DateTime> received = TimeUtils::TryInnerTimeToUtc(chest->ReceivedAt);
    // A time that can't be read counts as no wait, so the event still goes out, with "0".
    const double waited = received ? (DateTime::UtcNow() - *received).TotalSeconds() : 0.0;
    Send("receive", *chest, std::to_string(CorrectTimeLeft(waited)));
}

void ChestAnalyticObserver::AmuletChestStateChangedHandler(const ChestPtr& chest, ChestState oldState,
                                                           ChestState newState) {
    if (newState == ChestState::Unlocked && oldState != ChestState::Unlocked && Ready()) {
        Send("receive", *chest, "0");
    }
}

void ChestAnalyticObserver::LootboxManagerModelInstanceChangedHandler(LootboxManagerModelAdapter* oldAdapter,
                                                                      LootboxManagerModelAdapter* newAdapter) {
    // The old adapter is released even if it isn't the one remembered, and the remembered one is
    // forgotten only when it is the adapter that left.
    Bind(oldAdapter, false);
    if (oldAdapter == _adapter) {
        _adapter = nullptr;
    }
    if (newAdapter) {
        // Covers a remembered adapter other than the old one just released. Otherwise two adapters
        // would feed the same handlers and events could be sent twice.
        Bind(_adapter, false);
        _adapter = newAdapter;
        Bind(_adapter, true);
    }
}

void ChestAnalyticObserver::Bind(LootboxManagerModelAdapter* adapter, bool on) {
    if (!adapter) {
        return;
    }
    if (on) {
        adapter->OnLootboxAcquired += {this, &ChestAnalyticObserver::ChestAcquired};
        adapter->OnLootboxUnlocked += {this, &ChestAnalyticObserver::LootboxUnlocked};
        adapter->OnLootboxHarvested += {this, &ChestAnalyticObserver::LootboxHarvested};
    } else {
        adapter->OnLootboxAcquired -= {this, &ChestAnalyticObserver::ChestAcquired};
        adapter->OnLootboxUnlocked -= {this, &ChestAnalyticObserver::LootboxUnlocked};
        adapter->OnLootboxHarvested -= {this, &ChestAnalyticObserver::LootboxHarvested};
    }
}

// Gives the current profile only when the analytics hub exists and the server clock is
// initialized; otherwise null. Any new caller of Send, ResetIdleChestTime or
// SendAnalyticWithIdleTimeOffset needs this check first, as they use those objects unchecked.
std::shared_ptr<ProfileModel> ChestAnalyticObserver::Ready() {
    if (!AnalyticsHub::Instance() || !Requests::ServerClock::IsInitialized()) {
        return nullptr;
    }
    return Profile::Current();
}

void ChestAnalyticObserver::ChestAcquired(ChestPtr chest) {
    if (chest && Ready()) {
        SendAnalyticWithIdleTimeOffset(*chest);
    }
}

void ChestAnalyticObserver::LootboxUnlocked(ChestPtr chest) {
    std::shared_ptr<ProfileModel> profile = Ready();
    if (!chest || !profile) {
        return;
    }
    // A farming chest is received at the moment it unlocks. The early return also keeps it from
    // sending a speed-up or touching the idle time.
    if (IsFarmingChest(chest->Id)) {
        Send("receive", *chest, "0");
        return;
    }
    if (chest->IsBoosted()) {
        Send("speed_up", *chest, std::to_string(CorrectTimeLeft(chest->GetBoostedTime().TotalSeconds())));
    }
    // With no chest left in the Acquired state, idle time begins here, and the next start event
    // measures from this moment.
    if (!AnyAcquired(*profile)) {
        ResetIdleChestTime();
    }
}

void ChestAnalyticObserver::LootboxHarvested(ChestPtr chest) {
    if (!chest || !Ready()) {
        return;
    }
    // By default the time is how long the unlocked chest waited to be harvested. The sources
    // listed below have no such wait to report and send "-1" instead.
    double seconds = (chest->HarvestedAt - chest->UnlockedAt).TotalSeconds();
    switch (chest->Source) {
    case ChestSource::DailyOffers:
    case ChestSource::Offers:
    case ChestSource::Instant:
    case ChestSource::Gifts:
    case ChestSource::TrophyRoad:
        seconds = -1.0;
        break;
    default:
        break;
    }
    Send("end", *chest, std::to_string(CorrectTimeLeft(seconds)));
}

void ChestAnalyticObserver::SendAnalyticWithIdleTimeOffset(const Models::ChestModel& chest) {
    std::shared_ptr<ProfileModel> profile = Profile::Current();
    // Server time on both sides of the span: ResetIdleChestTime stores its start from the same
    // clock. A stored 1000 and a present 1600 give "600". The value is already a whole number, so
    // it skips CorrectTimeLeft.
    const std::int64_t idle = TimeUtils::UtcToUnixSeconds(Requests::ServerClock::Informer()->UtcNow()) -
                              profile->Analytics().IdleChestTimeUnix;
    Send("start", chest, std::to_string(idle));
}

void ChestAnalyticObserver::Send(const char* action, const Models::ChestModel& chest, const std::string& timeLeft) {
    std::shared_ptr<ProfileModel> profile = Profile::Current();
    AnalyticsProperties properties{
        {"action", action}, {"item_id", chest.Id}, {"slot_placed", GetSlotPlaced(*profile, chest)}};
    const std::vector<std::string> slots = GetSlotsIds(*profile);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        // Slots count from 0 in the code but from 1 in the event, so the keys run from slot_1 to
        // slot_4.
        properties.Set("slot_" + std::to_string(slot + 1), slots[slot]);
    }
    properties.Set("time_left", timeLeft);
    AnalyticsHub::Instance()->LogEvent(IAnalyticsHub::KSTATS, "stream_lootbox", properties);
}

void ChestAnalyticObserver::ResetIdleChestTime() {
    auto request = std::make_shared<Requests::UpdateAnalyticsDataRequest>();
    request->IdleChestTimeUnix = TimeUtils::UtcToUnixSeconds(Requests::ServerClock::Informer()->UtcNow());
    request->Execute();
}

bool ChestAnalyticObserver::AnyAcquired(const ProfileModel& profile) {
    const auto& chests = profile.Chests().Value();
    return std::any_of(chests.begin(), chests.end(),
                       [](const ChestPtr& chest) { return chest && chest->GetState() == ChestState::Acquired; });
}

// Lists the chest ids by slot, with "0" for an empty one. A chest whose index lies outside 0 to 3
// takes the first slot still empty, or is left out when none is. For example, chest a at index 2
// followed by chest b at index -1 gives b, 0, a, 0.
std::vector<std::string> ChestAnalyticObserver::GetSlotsIds(const ProfileModel& profile) {
    std::vector<std::string> slots(4, "0");
    for (const ChestPtr& chest : profile.Chests().Value()) {
        if (!chest) {
            continue;
        }
        std::int32_t position = chest->ChestIndex;
        if (position < 0 || position > 3) {
            const auto free = std::find(slots.begin(), slots.end(), "0");
            if (free == slots.end()) {
                continue;
            }
            position = static_cast<std::int32_t>(free - slots.begin());
        }
        slots[static_cast<std::size_t>(position)] = chest->Id;
    }
    return slots;
}

// Returns the chest's own index if it is a real slot, otherwise the lowest slot no other chest
// holds.
std::int32_t ChestAnalyticObserver::GetSlotsIndex(const ProfileModel& profile, const Models::ChestModel& chest) {
    if (chest.ChestIndex >= 0 && chest.ChestIndex <= 3) {
        return chest.ChestIndex;
    }
    std::vector<std::int32_t> taken;
    for (const ChestPtr& slot : profile.Chests().Value()) {
        if (slot && slot->ChestIndex >= 0 && slot->ChestIndex <= 3) {
            taken.push_back(slot->ChestIndex);
        }
    }
    // Sorting lets the loop find the first gap by counting along: with 0, 1 and 3 taken, count
    // reaches 2, meets 3 and stops, so the answer is 2. No taken slots give 0, and all four give
    // 4.
    std::sort(taken.begin(), taken.end());
    std::int32_t count = 0;
    for (const std::int32_t index : taken) {
        if (index != count) {
            break;
        }
        ++count;
    }
    return count;
}

// Names the place a chest came from. Only battle chests carry a slot number, counted from 1, so
// index 2 becomes "battle_key_3"; a source without a name of its own falls back to the bare index.
std::string ChestAnalyticObserver::GetSlotPlaced(const ProfileModel& profile, const Models::ChestModel& chest) {
    switch (chest.Source) {
    case ChestSource::BattleChests:
        return "battle_key_" + std::to_string(GetSlotsIndex(profile, chest) + 1);
    case ChestSource::AmuletChests:
        return "battle_amulet";
    case ChestSource::DailyOffers:
        return "shop_daily";
    case ChestSource::Offers:
        return "shop_offer_Offers";
    case ChestSource::Instant:
        return "shop_instant";
    case ChestSource::Gifts:
        return "support_gift";
    case ChestSource::DailyGifts:
        return "quest_daily";
    case ChestSource::Quests:
        return "quest_token";
    case ChestSource::TrophyRoad:
        return "trophy_road";
    default:
        return std::to_string(chest.ChestIndex);
    }
}

// Turns a span in seconds into the whole number the event carries, with -1 for one that doesn't
// fit. Halves go to the even side: 2.5 becomes 2 and 3.5 becomes 4. Negative spans within range
// stay negative.
std::int32_t ChestAnalyticObserver::CorrectTimeLeft(double seconds) {
    if (std::fabs(static_cast<float>(seconds)) > 2147483648.0F) {
        return -1;
    }
    // The default rounding mode takes halves to the even neighbour.
    const double rounded = std::nearbyint(seconds);
    // The float test lets through spans just past the int range; they do not fit the field either.
    if (rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        // Reached by a span such as 2147483700, which as a float becomes exactly 2147483648 and so
        // isn't greater than the first limit.
        return -1;
    }
    return static_cast<std::int32_t>(rounded);
}

} // namespace VT::MainMenu::Lootbox
