/*
 * Answers yes-or-no questions about a set of cards from two lists filled once by the constructor:
 * the cards' records, and the weapon records found under the same ids. Both constructors end with
 * FindWeapons, because the mana questions read the second list alone. The spell-kind questions
 * pass card ids to the daily quest gameplay record, which makes the decision. With no cards every
 * answer is false.
 */
#include "profile/model/CardsChecker.h"

#include "core/util/KLogger.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/registry/RegistryData.h"

#include <algorithm>

namespace VT::Models {

using DataContainers::CardServerData;
using DataContainers::WeaponCardServerData;

CardsChecker::CardsChecker(DataContainers::ViewList<DataContainers::ICardData> cards) {
    for (const DataContainers::ICardData& card : cards) {
        if (auto record = RegistryData::GetDataById<CardServerData>(card.GetId())) {
            _cards.push_back(std::move(record));
        }
    }
    FindWeapons();
}

CardsChecker::CardsChecker(std::vector<std::shared_ptr<CardServerData>> cards) : _cards(std::move(cards)) {
    // FindWeapons and the questions dereference the entries without a check, so nulls have to go
    // first.
    std::erase(_cards, nullptr);
    FindWeapons();
}

void CardsChecker::FindWeapons() {
    for (const auto& card : _cards) {
        // A card without a weapon record stays in _cards and counts for the other questions, but
        // not for the mana ones.
        if (auto weapon = RegistryData::GetDataById<WeaponCardServerData>(card->Id)) {
            _weapons.push_back(std::move(weapon));
        }
    }
}

bool CardsChecker::HasCard(DataContainers::AimingType aimingType) const {
    return std::any_of(_cards.begin(), _cards.end(),
                       [&](const auto& card) { return card->AimingType() == aimingType; });
}

bool CardsChecker::HasCard(DataContainers::CardCategory category) const {
    return std::any_of(_cards.begin(), _cards.end(), [&](const auto& card) { return card->Category() == category; });
}

bool CardsChecker::HasCardFromList(const std::vector<std::string>& cardIds) const {
    return std::any_of(_cards.begin(), _cards.end(), [&](const auto& card) {
        return std::find(cardIds.begin(), cardIds.end(), card->Id) != cardIds.end();
    });
}

bool CardsChecker::HasCardWithManaGreaterThan(std::int32_t value) const {
    // With a value of 5, a card costing exactly 5 qualifies both here and in
    // HasCardWithManaLessThan.
    return std::any_of(_weapons.begin(), _weapons.end(), [&](const auto& card) { return card->ManaCost() >= value; });
}

bool CardsChecker::HasCardWithManaLessThan(std::int32_t value) const {
    return std::any_of(_weapons.begin(), _weapons.end(), [&](const auto& card) { return card->ManaCost() <= value; });
}

// The test is a pointer to a member function of the gameplay record, called with one card id after
// another until it returns true.
template <class Test> bool CardsChecker::HasSpellOfKind(Test test) const {
    auto gameplay = MetaRegistryData::DailyQuestGameplayServerData();
    if (!gameplay) {
        KLogger::LogError("[CardsChecker] there is no daily quest gameplay data");
        return false;
    }
    return std::any_of(_cards.begin(), _cards.end(), [&](const auto& card) { return ((*gameplay).*test)(card->Id); });
}

bool CardsChecker::HasRepulsiveCard() const {
    return HasSpellOfKind(&DataContainers::DailyQuestGameplayServerData::IsRepulsiveSpell);
}

bool CardsChecker::HasHealingCard() const {
    return HasSpellOfKind(&DataContainers::DailyQuestGameplayServerData::IsHealingSpell);
}

bool CardsChecker::HasShieldCard() const {
    return HasSpellOfKind(&DataContainers::DailyQuestGameplayServerData::IsShieldingSpell);
}

bool CardsChecker::HasDisableCard() const {
    return HasSpellOfKind(&DataContainers::DailyQuestGameplayServerData::IsDisablingSpell);
}

} // namespace VT::Models
