/*
 * Edits single parts of a player's profile, one small operation at a time. UpdateProfile changes
 * the given record and calls onComplete to report success; returning without that call means
 * failure. Edits that can finish at once return no task, while those that must first wait for the
 * server clock hand over to a Run coroutine and complete from there. OnOperationComplete then gets
 * the result and passes it to the callbacks of the operations that have them. The rating change
 * also runs a second operation on the same record when the league has to change.
 */
#include "profile/operations/SimpleProfileOperations.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChangeNameBalance.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/LeagueRequestUtils.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ProgressionOperations.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <memory>

namespace VT::Requests {

std::optional<Engine::Task<>> PlayerChangeLevelRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    auto player = RecordsRegistryData::PlayerServerData();
    // Static, so that the reference below stays valid when there is no player data or no list.
    static const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& levels = player && player->LevelupExperience ? *player->LevelupExperience : none;
    const auto n = static_cast<std::int32_t>(levels.size());
    if (levels.empty()) {
        KLogger::LogError("[PlayerChangeLevelRequest] there is no level-up experience list: the level stays");
        return std::nullopt;
    }
    if (Max) {
        // Levels are zero-based indices into the list: with 10 entries the last level is 9, and
        // the experience is set to that entry.
        rod.Level = n - 1;
        rod.Experience = levels.back();
    } else {
        // Summed in 64 bits, so an extreme stored level or Delta cannot overflow before the range
        // test.
        const std::int64_t level = static_cast<std::int64_t>(rod.Level) + Delta;
        // Leaving the list at either end starts over instead of stopping at the edge. With 10
        // entries, level 8 and Delta 1 give 9; Delta 2 gives 10, which is outside, so level and
        // experience become 0.
        if (level >= n || level < 0) {
            rod.Level = 0;
            rod.Experience = 0;
        } else {
            rod.Level = static_cast<std::int32_t>(level);
            rod.Experience = levels[static_cast<std::size_t>(level)];
        }
    }
    onComplete();
    return std::nullopt;
}

std::int32_t PlayerChangeNameRequest::ChangeNamePrice() {
    auto balance = MetaRegistryData::ChangeNameBalance();
    // Without the balance data the price is 0, and the gem check in Run then passes for any
    // balance that is not negative.
    return balance ? balance->ChangeNamePrice : 0;
}

std::optional<Engine::Task<>> PlayerChangeNameRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                     UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// rod is held by reference across the waits, so the record must outlive the task. onComplete is
// taken by value and lives in the coroutine's frame.
Engine::Task<> PlayerChangeNameRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    // Three cases: a paid change when the name was changed before, the free first change, which
    // only sets the mark, and a Free change, which skips both branches and leaves gems and mark
    // alone.
    if (rod.NameIsChanged && !Free) {
        const std::int32_t price = ChangeNamePrice();
        // Returns before anything in the record is touched, and without completing. A balance
        // equal to the price is enough.
        if (rod.Gems < price) {
            co_return;
        }
        // The log and the analytics update both come before the deduction, so they are given the
        // balance before the spend. With 500 gems and a price of 100 the log call gets 500, and
        // the record holds 400 afterwards.
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gems, CurrencyAction::spent, price,
                                                    rod.Gems, "profile", std::nullopt, std::nullopt, "profile");
        co_await ExecuteOther(UpdateAnalyticsDataRequest::InGameSpend(rod, price), rod);
        rod.Gems -= price;
    } else if (!rod.NameIsChanged && !Free) {
        rod.NameIsChanged = true;
    }
    // The old nickname has to be saved before the overwrite, because OnOperationComplete hands it
    // to OnSuccess later.
    _previousNickname = rod.Nickname;
    rod.Nickname = Name;
    onComplete();
}

void PlayerChangeNameRequest::OnOperationComplete(bool success) {
    if (success) {
        if (OnSuccess) {
            OnSuccess(_previousNickname);
        }
    } else if (OnFailed) {
        // The gem check is the one place where Run returns without completing, hence the fixed
        // text key.
        OnFailed(NotEnoughGems);
    }
}

std::optional<Engine::Task<>> PlayerChangePreferredMap::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    rod.PreferredMap = NewPreferredMap;
    onComplete();
    return std::nullopt;
}

// Works from the ratings the record holds at the time of the call, so a new rating must be stored
// before this or either check below is asked.
std::optional<DataContainers::TrophyRoad::League>
PlayerChangeRatingRequest::GetNewLeague(const DataContainers::ProfileData& record) {
    return LeagueRequestUtils::GetLeague(record);
}

bool PlayerChangeRatingRequest::CheckPromotion(const DataContainers::ProfileData& record) {
    const auto league = GetNewLeague(record);
    return league && LeagueRequestUtils::IsAbove(*league, record);
}

// A rating that fits a lower league is not enough to demote; it must also be strictly under the
// demotion bound. With a bound of 1000, a rating of 1000 keeps the league and 999 loses it.
// Without a bound there is no demotion.
bool PlayerChangeRatingRequest::CheckDemotion(const DataContainers::ProfileData& record) {
    const auto league = GetNewLeague(record);
    if (!league || !LeagueRequestUtils::IsBelow(*league, record)) {
        return false;
    }
    const std::optional<std::int64_t> bound = LeagueRequestUtils::GetDemotionBound(record);
    return bound && record.RealRating < *bound;
}

std::optional<Engine::Task<>> PlayerChangeRatingRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                       UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerChangeRatingRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    // The stored rating comes from the backend; it may be near either end of its range.
    const std::int64_t rating = CommonExtensions::AddSaturated(rod.RealRating, static_cast<std::int64_t>(Delta));
    // A negative sum clears all three ratings, whatever ForceChangeTrophyRoadRating says: 30 with
    // Delta -50 gives -20, stored as 0. A sum of exactly 0 takes the other branch and keeps a
    // higher trophy-road rating unless forced. The best rating, MaximumTypedRating, is left alone
    // here.
    if (rating < 0) {
        rod.RealRating = 0;
        rod.PreviousSeasonRealRating = 0;
        rod.TrophyRoadRating = 0;
    } else {
        rod.RealRating = rating;
        // This field is narrower than RealRating, so a larger value is capped: 3000000000 is
        // stored as 2147483647.
        rod.PreviousSeasonRealRating = CommonExtensions::SaturateToInt32(rating);
        // The trophy-road rating normally only rises; the force flag lets it follow a drop as
        // well. The comparison uses the full 64-bit rating, before the narrowing.
        if (rating > rod.TrophyRoadRating || ForceChangeTrophyRoadRating) {
            rod.TrophyRoadRating = CommonExtensions::SaturateToInt32(rating);
        }
        rod.MaximumTypedRating = std::max(rod.MaximumTypedRating, rating);
        // Tested only while still locked, so a later drop never locks the chests again. 590 with
        // Delta 20 gives 610 and unlocks them; a fall to 580 afterwards changes nothing.
        if (!rod.RankedChestsUnlocked) {
            rod.RankedChestsUnlocked = rating > 599;
        }
    }
    rod.RealRatingUpdatedTime = TimeUtils::UtcToInnerTime(ServerClock::Now());
    // Must follow the rating update, since both checks read the record. Each is true only when a
    // league was found, and the record is not edited in between, so the dereference below has a
    // value.
    if (CheckPromotion(rod) || CheckDemotion(rod)) {
        auto apply = std::make_shared<PlayerApplyLeagueRequest>();
        apply->NewLeague = *GetNewLeague(rod);
        // Lives in the coroutine's frame, so the reference captured by the callback stays valid
        // during the wait. It stays false unless success is reported, and then the rating change
        // does not complete either.
        bool applied = false;
        co_await ExecuteOther(apply, rod, [&applied](bool success) { applied = success; });
        if (!applied) {
            co_return;
        }
    }
    onComplete();
}

std::optional<Engine::Task<>> PlayerChangeSpecialOfferStatusRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                                   UpdateComplete onComplete) {
    if (rod.SpecialOffers) {
        for (auto& offer : *rod.SpecialOffers) {
            if (std::find(NewOffers.begin(), NewOffers.end(), offer.Id) == NewOffers.end()) {
                continue;
            }
            // Set before the definition is looked up, so a listed offer without a definition or
            // cells still gets its flag and merely sends no records.
            offer.IsNew = IsNew;
            std::shared_ptr<DataContainers::SpecialOfferServerData> definition;
            // The first definition with the offer's id wins; empty entries are skipped.
            for (const auto& candidate : MetaRegistryData::SpecialOfferServerData()) {
                if (candidate && candidate->Id == offer.Id) {
                    definition = candidate;
                    break;
                }
            }
            if (!definition || !definition->Cells) {
                continue;
            }
            for (const std::string& bundleId : *definition->Cells) {
                auto bundle = DataContainers::StoreBundleDataContainer::Instance().GetItemData(bundleId);
                // An unknown bundle id skips that cell only; the remaining bundles are still
                // reported.
                if (!bundle) {
                    continue;
                }
                TransactionStatusSender::OfServerOfferBundle(*bundle).TransactionStep("1");
            }
        }
    }
    // Completes even when the profile has no offers or none of them is listed.
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>>
PlayerChangeTeamBattleButtonAnimatedRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                           UpdateComplete onComplete) {
    rod.TeamBattleButtonAnimated = Animated;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeTeamBattleUnlockedRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                                   UpdateComplete onComplete) {
    auto application = RecordsRegistryData::PlayerApplicationData();
    if (!application) {
        KLogger::LogError("[PlayerChangeTeamBattleUnlockedRequest] there is no player application data");
    }
    const std::int32_t required = application ? application->TeamBattleRequiredLeagueNumber : 0;
    // Assigned afresh on each run, so the flag can also return to false if the required number
    // rises. Reaching the number is enough: 5 against a required 5 unlocks.
    rod.TeamBattleUnlocked = rod.MaxAchievedLeagueId >= required;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeTeamRatingRequest::UpdateProfile(DataContainers::ProfileData& /*rod*/,
                                                                           UpdateComplete onComplete) {
    // Completes at once, so the operation counts as a success although Delta is not read.
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeHighterPlaceInGlobalTop::UpdateProfile(DataContainers::ProfileData& rod,
                                                                                 UpdateComplete onComplete) {
    // Stored as given, with no comparison against the place already held.
    rod.HighterPlaceInGlobalTop = NewPlace;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeLeagueTopRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                          UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerChangeLeagueTopRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    // Date drops the time of day, so snapshots taken at different hours of one UTC day carry the
    // same date.
    const DateTime today = ServerClock::UtcNow().Date();
    rod.LeagueTopSavedDateTime = TimeUtils::UtcToInnerTime(today);
    // 0 stands for a profile without league data.
    rod.LeagueTopNumber = rod.LeagueData ? rod.LeagueData->Number : 0;
    std::string ids;
    for (std::size_t i = 0; i < LeadersIds.size(); ++i) {
        // The separator goes before each id except the first, so a, b and c become "a,b,c" with no
        // trailing comma. An empty list gives an empty text.
        ids += (i == 0 ? "" : ",") + LeadersIds[i];
    }
    rod.LeagueTopIds = std::move(ids);
    onComplete();
}

std::optional<Engine::Task<>> PlayerChangeTomeNotification::UpdateProfile(DataContainers::ProfileData& rod,
                                                                          UpdateComplete onComplete) {
    rod.TomeNotificated = NewValue;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeUpdateVersion::UpdateProfile(DataContainers::ProfileData& rod,
                                                                       UpdateComplete onComplete) {
    rod.UpdateVersion = Version;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerFillCardSetRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    if (Index < 0 || Index >= DeckCount) {
        return std::nullopt;
    }
    if (Index == rod.ActiveSetIndex) {
        rod.ActiveCardsIds = Cards;
    }
    // A profile may hold fewer decks than DeckCount: with three stored, Index 3 passes the range
    // check above but has no element to write to.
    if (!rod.ActiveCardsSet || rod.ActiveCardsSet->size() <= static_cast<std::size_t>(Index)) {
        KLogger::LogErrorFormat("[PlayerFillCardSetRequest] the profile has no deck {0}: nothing changes", Index);
        return std::nullopt;
    }
    DataContainers::CardSetData& set = (*rod.ActiveCardsSet)[static_cast<std::size_t>(Index)];
    set.Cards = Cards;
    // Without a nickname the deck keeps the name it has.
    if (!OwnerNickname.empty()) {
        set.Name = OwnerNickname + "'s deck";
    }
    onComplete();
    return std::nullopt;
}

void PlayerFillCardSetRequest::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete();
    }
}

std::optional<Engine::Task<>> PlayerLogPptosAcceptance::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerLogPptosAcceptance::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    DataContainers::PptosAcceptanceDateData entry;
    entry.Key = Version;
    entry.Value = ServerClock::Now();
    // Entries are appended without looking for the same version, so accepting it twice leaves two
    // entries.
    rod.PptosAcceptanceDate.push_back(entry);
    onComplete();
    // The task ends a frame after the completion was reported, so whoever awaits it resumes later
    // than onComplete.
    co_await Engine::NextFrame();
}

std::optional<Engine::Task<>> PlayerLoginCountSinceTutorial::UpdateProfile(DataContainers::ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    rod.LastLrWindowShowDate = TimeUtils::UtcToInnerTime(ServerClock::UtcNow());
    // Days count from 0. With nothing claimed, next is 0 and nothing more is unlocked; with day 2
    // claimed, next is 3.
    const std::int32_t next = rod.AcquiredLoginRewardDay ? *rod.AcquiredLoginRewardDay + 1 : 0;
    if (rod.UnlockedLoginRewardDay < next) {
        // Moves one day per run, even if the gap to next is larger.
        ++rod.UnlockedLoginRewardDay;
    }
    // After day 6 is claimed, next is 7 and the step above reaches 7; this brings it back to 6.
    rod.UnlockedLoginRewardDay = std::min(rod.UnlockedLoginRewardDay, LastDay);
    if (onComplete) {
        onComplete();
    }
    if (OnComplete) {
        OnComplete();
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerRateGameRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                   UpdateComplete onComplete) {
    rod.GameRated = GameRated;
    // Replaces the stored count rather than adding to it.
    rod.WinCount = WinCount;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerPurchaseSpecialOfferBundle::UpdateProfile(DataContainers::ProfileData& rod,
                                                                              UpdateComplete onComplete) {
    if (rod.SpecialOffers) {
        for (auto& offer : *rod.SpecialOffers) {
            if (!offer.CellData) {
                continue;
            }
            for (auto& cell : *offer.CellData) {
                if (cell.Id == BundleId) {
                    // Returns right after the first match, so a bundle id that occurs in several
                    // cells or offers is counted down once.
                    --cell.PurchasesLeft;
                    onComplete();
                    return std::nullopt;
                }
            }
        }
    }
    return std::nullopt;
}

void PlayerPurchaseSpecialOfferBundle::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete();
    }
}

std::optional<Engine::Task<>> PlayerRemoveSpecialOffer::UpdateProfile(DataContainers::ProfileData& rod,
                                                                      UpdateComplete onComplete) {
    if (rod.SpecialOffers) {
        auto& offers = *rod.SpecialOffers;
        auto found = std::find_if(offers.begin(), offers.end(), [&](const auto& offer) { return offer.Id == OfferId; });
        // A missing offer is no failure: the operation still completes, and the profile ends up
        // without it either way.
        if (found != offers.end()) {
            offers.erase(found);
        }
    }
    onComplete();
    return std::nullopt;
}

void PlayerRemoveSpecialOffer::OnOperationComplete(bool /*success*/) {
    // The result is ignored, so the caller's follow-up also runs after a failure.
    if (OnResultAction) {
        OnResultAction();
    }
}

std::optional<Engine::Task<>> PlayerRemoveSpecialOfferList::UpdateProfile(DataContainers::ProfileData& rod,
                                                                          UpdateComplete onComplete) {
    if (rod.SpecialOffers) {
        // Ids that match no offer are ignored, and an offer is removed even if its id occurs
        // several times in the profile.
        std::erase_if(*rod.SpecialOffers, [&](const auto& offer) {
            return std::find(OfferIds.begin(), OfferIds.end(), offer.Id) != OfferIds.end();
        });
    }
    onComplete();
    return std::nullopt;
}

void PlayerRemoveSpecialOfferList::OnOperationComplete(bool /*success*/) {
    if (OnResultAction) {
        OnResultAction();
    }
}

std::optional<Engine::Task<>> SetLastNewsPublicationDateRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                               UpdateComplete onComplete) {
    // Overwrites without comparing, so an older date would replace a newer one.
    rod.LastNewsPublicationDateTime = LastNewsPublicationDateTime;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> SetLastCriticalNewsPublicationDateRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                                       UpdateComplete onComplete) {
    // Kept in a field of its own, so marking critical news as seen does not move the date of the
    // ordinary news.
    rod.LastCriticalNewsPublicationDateTime = LastCriticalNewsPublicationDateTime;
    onComplete();
    return std::nullopt;
}

} // namespace VT::Requests
