/*
 * Adds rewards to the profile and picks the card for a card gift. Each grant writes its currency
 * change log before it touches the profile, so the log gets the balance from before the grant;
 * that order has to be kept. The value argument is the id of the reward's source and is used for
 * logging only.
 */
#include "profile/daily/DailyGrants.h"

#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "profile/operations/CardRequestUtils.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/Formulas.h"
#include "profile/operations/LeagueRequestUtils.h"

#include <algorithm>

namespace VT::Requests {

using DataContainers::PriceType;
using DataContainers::ProfileData;

void DailyGrants::GrantCurrency(ProfileData& rod, PriceType type, std::int32_t amount, const std::string& value) {
    // Picks the balance to change, Monet for gold and Gems for gems. Null stands for other price
    // types and ends the grant before anything is logged.
    std::int32_t* balance = type == PriceType::Gold ? &rod.Monet : type == PriceType::Gem ? &rod.Gems : nullptr;
    if (!balance) {
        return;
    }
    // With 100 gold and a grant of 50, the log gets amount 50 and balance 100, and only then does
    // Monet become 150.
    CurrencyRequestUtils::SendCurrencyChangeLog(
        rod, type == PriceType::Gold ? CurrencyRequestUtils::Gold : CurrencyRequestUtils::Gems, CurrencyAction::add,
        amount, *balance, value, std::nullopt, std::nullopt, WINDOW);
    *balance += amount;
}

void DailyGrants::GrantCard(ProfileData& rod, const std::string& cardId, std::int32_t amount,
                            const std::string& value) {
    if (!RegistryData::GetDataById<DataContainers::CardServerData>(cardId)) {
        KLogger::LogErrorFormat("[DailyGrants] the card \"{0}\" of reward \"{1}\" is missing: nothing is granted",
                                cardId, value);
        return;
    }
    // Has to be found out before AddCard: afterwards the card is in the list either way and a new
    // one could not be told from an old one.
    const bool owned =
        rod.CardsIds && std::any_of(rod.CardsIds->begin(), rod.CardsIds->end(),
                                    [&](const DataContainers::CardData& card) { return card.Id == cardId; });
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, cardId, CurrencyAction::add, amount,
                                                CardRequestUtils::GetCardCount(rod, cardId), value, std::nullopt,
                                                std::nullopt, WINDOW);
    DataContainers::CardData& card = CardRequestUtils::AddCard(rod, cardId, amount);
    // Only a card new to the profile gets its id as its name; an owned card keeps the name it has.
    if (!owned) {
        card.Name = cardId;
    }
}

void DailyGrants::GrantQuestPoints(ProfileData& rod, std::int32_t amount, const std::string& value) {
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::QuestPoints, CurrencyAction::add, amount,
                                                rod.QuestPoints, value, std::nullopt, std::nullopt, WINDOW);
    rod.QuestPoints += amount;
}

std::shared_ptr<DataContainers::CardServerData> DailyGrants::ObtainableCard(const ProfileData& rod,
                                                                            DataContainers::CardRarity rarity) {
    std::vector<std::shared_ptr<DataContainers::CardServerData>> candidates;
    for (auto& card : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        // The limit is the best league ever reached, not the current one, so a drop in league does
        // not narrow the choice.
        if (card->Rarity() == rarity && !card->Hide() && !card->IsComingSoon() &&
            card->UnlockedInLeague() <= rod.MaxAchievedLeagueId) {
            candidates.push_back(std::move(card));
        }
    }
    return Formulas::GetRandomCardReward(candidates, rod, rarity);
}

std::int32_t DailyGrants::GlobalStage(const ProfileData& rod) {
    // A profile without league data passes null, which leaves the stage for that case to the
    // league utilities.
    return LeagueRequestUtils::GetGlobalStageId(rod.LeagueData ? &*rod.LeagueData : nullptr);
}

} // namespace VT::Requests
