/*
 * Brings a stored profile up to the current serialization version, one step after another. Run
 * goes through a chain of version checks in ascending order; each block edits the record and then
 * raises the version, which lets the next block match in the same pass. Some steps are nested
 * operations, two of them supplied through factories installed in ProfileUpgradeSteps, and the
 * failure of any of them ends the run without onComplete. Card conversion is shared by two blocks
 * and picks its rules by the version still stored in the record.
 */
#include "profile/operations/ProfileUpgrade.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/operations/CardOperations.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VT::Requests {

using DataContainers::ChestSource;
using DataContainers::ProfileData;

// While no factory is installed, as after a soft reset, RemoveQuest hands out a step that fails.
ProfileUpgradeSteps::QuestRemoval ProfileUpgradeSteps::_questRemoval =
    ResetUtility::Register<ProfileUpgradeSteps, ProfileUpgradeSteps::QuestRemoval>("_questRemoval");
ProfileUpgradeSteps::WeeklyGiftsStats ProfileUpgradeSteps::_weeklyGiftsStats =
    ResetUtility::Register<ProfileUpgradeSteps, ProfileUpgradeSteps::WeeklyGiftsStats>("_weeklyGiftsStats");

VT_DESCRIBE(ProfileUpgradeSteps) {
    VT_FIELD(_questRemoval).Private();
    VT_FIELD(_weeklyGiftsStats).Private();
}

// Compared with std::find, so an id must match exactly, including its case.
const std::vector<std::string> PlayerUpProfileRequest::OLD_QUESTS = {"beginners_copy_deck", "beginners_different_decks",
                                                                     "beginners_use_taunt"};

namespace {

// Stands in for a nested step whose factory is not installed. It logs and returns without
// completing, so the upgrade fails and the profile keeps its old version for a later attempt.
class MissingUpgradeStep : public AUpdateProfileOperation {
public:
    explicit MissingUpgradeStep(std::string step) : _step(std::move(step)) {}
    std::optional<Engine::Task<>> UpdateProfile(ProfileData&, UpdateComplete) override {
        KLogger::LogErrorFormat("[PlayerUpProfileRequest] nothing can {0} yet: the upgrade waits", _step);
        return std::nullopt;
    }

private:
    std::string _step;
};

constexpr std::int32_t UpgradeTutorialStep = 2;

// The table entry at the index; past the end the last one, an empty table 0.
float Entry(const DataContainers::NullableList<std::int32_t>& table, std::int32_t index) {
    if (!table || table->empty()) {
        return 0;
    }
    // The clamp runs in 64 bits so that the table size and a negative index compare correctly. In
    // a table of three entries, index 7 gives the third and index -1 the first.
    const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, std::int64_t(table->size()) - 1));
    return static_cast<float>((*table)[at]);
}

// A converted copy count as an int; a zero divisor or a value no int holds keeps the old count, logged.
std::int32_t ConvertedCount(const DataContainers::CardData& card, float divisor, float factor) {
    // Rounds up, so a positive result never drops to zero copies: 25 copies with divisor 100 and
    // factor 10 give 2.5, hence 3.
    const float value = std::ceil(static_cast<float>(card.Count) / divisor * factor);
    // The checks come before the cast because converting a float outside the int range is
    // undefined. The upper test uses >= since the largest int rounds up to 2147483648 as a float,
    // which no longer fits; the lower limit is exact, so < is enough.
    if (divisor == 0 || !std::isfinite(value) || value < static_cast<float>(std::numeric_limits<std::int32_t>::min()) ||
        value >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        KLogger::LogErrorFormat("[PlayerUpProfileRequest] card \"{0}\" ({1} copies at level {2}) cannot be converted "
                                "by the upgrade balance: its copies are kept",
                                card.Id, card.Count, card.Level);
        return card.Count;
    }
    return static_cast<std::int32_t>(value);
}

bool IsOneOf(const std::string& id, std::initializer_list<const char*> ids) {
    return std::any_of(ids.begin(), ids.end(), [&id](const char* candidate) { return id == candidate; });
}

// Sets the source of the kill, quest and daily gift chests, then generates new contents for the
// ordinary ones. Call it after the card conversion, so that GenerateCards sees the converted
// cards.
void RefreshChests(ProfileData& rod) {
    for (auto& chest : rod.ChestsForKills) {
        chest.Source = ChestSource::AmuletChests;
    }
    if (rod.QuestChest) {
        rod.QuestChest->Source = ChestSource::Quests;
    }
    if (rod.DailyGiftChest) {
        rod.DailyGiftChest->Source = ChestSource::DailyGifts;
    }
    // GenerateCards needs a card list, so a profile without one gets an empty list here.
    auto& cards = rod.CardsIds ? *rod.CardsIds : rod.CardsIds.emplace();
    for (auto& chest : rod.Chests) {
        auto type = RegistryData::GetDataById<DataContainers::ChestServerData>(chest.Id);
        if (!type) {
            KLogger::LogErrorFormat("[PlayerUpProfileRequest] chest type \"{0}\" is not in the game data", chest.Id);
            // A chest of unknown type keeps its old contents, and the remaining chests are still
            // processed.
            continue;
        }
        chest.Cards = type->GenerateCards(cards, chest.Level);
        chest.SoftCurrencyAmount = type->CanContainSoftCurrency ? type->GetSoftCurrency(chest.Level) : 0;
        // Drawn anew for each chest, so running this again on the same profile can give different
        // amounts.
        chest.HardCurrencyAmount =
            type->HardCurrencyContainProbability > Engine::Random::value() ? type->GetHardCurrency(chest.Level) : 0;
    }
}

// Freezes a price for special offers that have none; a price already fixed is kept. Without a
// current offer list the other two lists are left alone as well.
void PriceSpecialOffers(ProfileData& rod) {
    if (!rod.DailyOfferCurrentList) {
        return;
    }
    for (auto* list : {&rod.DailyOfferCurrentList, &rod.DailyOfferSpecialGiftList, &rod.DailyOfferSpecialCardList}) {
        if (!*list) {
            continue;
        }
        for (auto& offer : **list) {
            if (offer.OfferType == DataContainers::DailyOfferType::Special && !offer.FixedPrice) {
                offer.FixedPrice = DataContainers::DailyOfferServerData::GetPrice(offer.ItemId, rod.Monet, rod.Gems);
            }
        }
    }
}

} // namespace

std::shared_ptr<AUpdateProfileOperation> ProfileUpgradeSteps::RemoveQuest(const std::string& questGuid) {
    if (_questRemoval) {
        return _questRemoval(questGuid);
    }
    return std::make_shared<MissingUpgradeStep>("remove a daily quest");
}

std::shared_ptr<AUpdateProfileOperation> ProfileUpgradeSteps::UpdateWeeklyGiftsStats() {
    if (_weeklyGiftsStats) {
        return _weeklyGiftsStats();
    }
    return std::make_shared<MissingUpgradeStep>("update the weekly gift statistics");
}

// Limits the save to the named fields; an operation that gives no list saves the whole profile.
std::optional<std::vector<std::string>> PlayerUpProfileRequest::Fields() const {
    return {{"SerializationVersion",
             "Customization",
             "Tutorial_Big_State",
             "GettedTomesCount",
             "Inventory",
             "CardsIds",
             "Chests",
             "CompletedBasicQuestList",
             "CurrentDailyGiftList",
             "BotRating",
             "Chests",
             "QuestChest",
             "DailyGiftChest",
             "CompletedBasicQuestList",
             "DailyOfferCurrentList",
             "DailyOfferSpecialGiftList",
             "DailyOfferSpecialCardList",
             "OwnedAvatarsId",
             "AcquiredLoginRewardDay",
             "TutorialFinishingDate",
             "LastLrWindowShowDate",
             "TrophyRoadRating",
             "PreviousSeasonRealRating",
             "UnlockedLoginRewardDay"}};
}

// Maps a rating to a bot level from 1 to 10: up to 420 gives 1, from 4200 on gives 10, and between
// them the level is a tenth of 4200 per step, rounded. In the default rounding mode halves go to
// the even number, so 1050 (2.5) gives 2 and 1470 (3.5) gives 4.
std::int32_t PlayerUpProfileRequest::BotRatingOf(std::int64_t realRating) {
    if (realRating < 421) {
        return 1;
    }
    if (realRating > 4199) {
        return 10;
    }
    const double rating = std::nearbyint(static_cast<double>(realRating) * 10 / 4200);
    return std::clamp(static_cast<std::int32_t>(rating), 1, 10);
}

// Converts the copies and levels of a few cards whose ids are fixed here. SerializationVersion
// selects the rules, so call it before raising the version; at versions other than 0 and 5 it does
// nothing. Card 200013 has rules in both: a profile starting at version 0 moves it from level 3 to
// 5, and the later conversion takes it back to 3.
void PlayerUpProfileRequest::ConvertCardLevels(ProfileData& rod) {
    if (!rod.CardsIds || rod.CardsIds->empty()) {
        return;
    }
    if (rod.SerializationVersion == 0) {
        // Lifts these cards to at least level 2 first, so that the subtraction below starts from 2
        // and ends at 0.
        for (auto& card : *rod.CardsIds) {
            if (IsOneOf(card.Id, {"200026", "200017"}) && card.Level <= 1) {
                card.Level = 2;
            }
        }
        for (auto& card : *rod.CardsIds) {
            if (IsOneOf(card.Id, {"200026", "200017"})) {
                // For example, 100 copies at level 5 become 22 copies (21.2 rounded up) at level
                // 3.
                card.Count = std::max(0, ConvertedCount(card, 1, 0.212F));
                card.Level = std::max(0, card.Level - 2);
            } else if (IsOneOf(card.Id, {"200012", "200013"})) {
                card.Count = std::max(0, ConvertedCount(card, 1, 4.715F));
                // In the other direction, 10 copies become 48 (47.15 rounded up) and the level
                // rises by two.
                card.Level += 2;
            }
        }
    } else if (rod.SerializationVersion == 5) {
        auto balance = RecordsRegistryData::CardUpgradeBalance();
        // Without balance data both tables are empty and each divisor is 0, so ConvertedCount
        // keeps the copies while the levels still change.
        const DataContainers::NullableList<std::int32_t> none;
        const auto& common = balance ? balance->CommonCount : none;
        const auto& rare = balance ? balance->RareCount : none;
        for (auto& card : *rod.CardsIds) {
            if (IsOneOf(card.Id, {"200014", "200013"})) {
                // Below level 2 there are no two levels to take away, so the card restarts at
                // level 0 with one copy.
                if (card.Level < 2) {
                    card.Count = 1;
                    card.Level = 0;
                } else {
                    // Copies keep their share of an upgrade's cost: divided by the old table's
                    // entry and multiplied by the new one's. A level 5 card uses common[6] and
                    // rare[4] and ends at level 3. The count must be computed before the level
                    // changes, since both indexes come from the old level.
                    card.Count = ConvertedCount(card, Entry(common, card.Level + 1), Entry(rare, card.Level - 1));
                    card.Level -= 2;
                }
            } else if (IsOneOf(card.Id, {"200009", "200031"})) {
                // The reverse conversion: a level 1 card uses rare[2] and common[4] and ends at
                // level 3.
                card.Count = ConvertedCount(card, Entry(rare, card.Level + 1), Entry(common, card.Level + 3));
                card.Level += 2;
            }
        }
    }
}

std::optional<Engine::Task<>> PlayerUpProfileRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerUpProfileRequest::RemoveOldQuests(ProfileData& rod, bool& removed) {
    removed = false;
    if (!rod.CurrentDailyQuestList) {
        co_return;
    }
    // The ids to remove are collected first because a nested removal may change the list being
    // walked.
    std::vector<std::string> guids;
    for (const auto& quest : *rod.CurrentDailyQuestList) {
        if (std::find(OLD_QUESTS.begin(), OLD_QUESTS.end(), quest.Id) != OLD_QUESTS.end()) {
            guids.push_back(quest.GUID);
        }
    }
    for (const std::string& guid : guids) {
        bool done = false;
        co_await Steps::Nested(*this, ProfileUpgradeSteps::RemoveQuest(guid), rod, done);
        // The first failed removal stops the rest and leaves removed false, which makes Run give
        // up.
        if (!done) {
            co_return;
        }
    }
    removed = true;
}

Engine::Task<> PlayerUpProfileRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    const std::int32_t current = BalanceRegistryData::CurrentSerializationVersion();
    // An up-to-date profile ends here without onComplete, so the operation counts as failed and
    // nothing is saved.
    if (rod.SerializationVersion >= current) {
        co_return;
    }
    if (rod.SerializationVersion == 0) {
        if (rod.Tutorial_Big_State > 9) {
            rod.GettedTomesCount = 3;
        }
        // Has to run while the version is still 0, which selects its first set of rules.
        ConvertCardLevels(rod);
        rod.BotRating = BotRatingOf(rod.RealRating);
        RefreshChests(rod);
        rod.SerializationVersion = 1;
    }
    if (rod.SerializationVersion == 1) {
        if (!Steps::HardTutorialIsActive(rod)) {
            bool repaired = false;
            co_await Steps::Nested(*this, std::make_shared<PlayerUpdateActiveCardsSet>(), rod, repaired);
            // Leaving without onComplete fails the whole upgrade, including the edits made by
            // earlier blocks.
            if (!repaired) {
                co_return;
            }
        }
        if (rod.CurrentDailyQuestList) {
            for (auto& quest : *rod.CurrentDailyQuestList) {
                if (StringExtensions::strcmpic(quest.Id, "beginners_collect_cards")) {
                    quest.Progress = 0;
                    quest.OldProgress = 0;
                    break;
                }
            }
        }
        PriceSpecialOffers(rod);
        bool removed = false;
        co_await RemoveOldQuests(rod, removed);
        if (!removed) {
            co_return;
        }
        rod.SerializationVersion = 2;
    }
    if (rod.SerializationVersion == 2) {
        bool updated = false;
        co_await Steps::Nested(*this, ProfileUpgradeSteps::UpdateWeeklyGiftsStats(), rod, updated);
        if (!updated) {
            co_return;
        }
        for (auto& chest : rod.Chests) {
            if (StringExtensions::strcmpic(chest.Id, "tome_free_tutorial")) {
                chest.Id = "400014";
            } else if (StringExtensions::strcmpic(chest.Id, "tome_free_tutorial_2")) {
                chest.Id = "400015";
            }
        }
        rod.SerializationVersion = 3;
    }
    if (rod.SerializationVersion == 3) {
        // Takes at least 11 completed quests; with 10 or fewer, or without a list, nothing is
        // added.
        if (rod.CompletedBasicQuestList && rod.CompletedBasicQuestList->size() > 10) {
            rod.CompletedBasicQuestList->push_back("beginners_bookseller");
        }
        // Replaces any existing list with an empty one, and the two gift dates are cleared along
        // with it.
        rod.CurrentDailyGiftList.emplace();
        rod.DailyGiftGetDateTime.clear();
        rod.DailyGiftClaimDateTime.clear();
        rod.Customization.RandomGhost = rod.Customization.RandomSkin = rod.Customization.RandomWeapon = true;
        if (auto defaults = ProfileRegistryData::DefaultPlayerProfile()) {
            const ProfileData& profile = defaults->GetProfileData();
            rod.Customization.EmotesFFA = profile.Customization.EmotesFFA;
            rod.Customization.EmotesTeam = profile.Customization.EmotesTeam;
            // The default items are appended; those the player already has stay in place. Without
            // a default profile the step is logged and the version still rises.
            rod.Inventory.insert(rod.Inventory.end(), profile.Inventory.begin(), profile.Inventory.end());
        } else {
            KLogger::LogError("[PlayerUpProfileRequest] there is no default player profile");
        }
        rod.SerializationVersion = 4;
    }
    if (rod.SerializationVersion == 4) {
        // The decision reads TutorialBigState, while the result goes to rod.Tutorial_Big_State: 7
        // stores 3, 2 stores 1, and 0 leaves the stored value alone.
        if (TutorialBigState > 3) {
            rod.Tutorial_Big_State = 3;
        } else if (TutorialBigState >= 1) {
            rod.Tutorial_Big_State = 1;
        }
        rod.SerializationVersion = 5;
    }
    if (rod.SerializationVersion == 5) {
        rod.PreviousSeasonRealRating = rod.TrophyRoadRating = static_cast<std::int32_t>(rod.RealRating);
        rod.AcquiredLoginRewardDay.reset();
        // Sees the value the previous block may just have stored: 1 gives an empty date, 3 gives
        // the server's time now.
        rod.TutorialFinishingDate = rod.Tutorial_Big_State < UpgradeTutorialStep
                                        ? std::string()
                                        : TimeUtils::UtcToInnerTime(ServerClock::UtcNow());
        // Default avatars are given only to a profile that owns none; null entries in the list are
        // skipped.
        if (rod.OwnedAvatarsId.empty()) {
            if (auto avatars = RecordsRegistryData::AvatarList()) {
                for (const auto& avatar : avatars->Avatars) {
                    if (avatar && avatar->IsDefault) {
                        rod.OwnedAvatarsId.push_back(avatar->Id);
                    }
                }
            }
        }
        rod.LastLrWindowShowDate = TimeUtils::UtcToInnerTime(DateTime::MinValue());
        rod.UnlockedLoginRewardDay = -1;
        // Needs the version to be still 5, so it must stay above the line that sets 6.
        ConvertCardLevels(rod);
        rod.SerializationVersion = 6;
        // The only call of onComplete in the chain, so each successful upgrade passes through this
        // block, whatever version it started from.
        onComplete();
    }
}

} // namespace VT::Requests
