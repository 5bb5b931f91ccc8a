#pragma once

#include "data/profile/CardData.h"
#include "data/records/CardServerData.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::Models {

// Questions about a set of cards, asked by the daily quest generation to skip quests the player's cards
// cannot fulfil. Each answers true when at least one card qualifies, examining the cards in order.
class CardsChecker {
public:
    // The game-data records of the owned cards; cards without a record are left out.
    explicit CardsChecker(DataContainers::ViewList<DataContainers::ICardData> cards);
    // The records as they are.
    explicit CardsChecker(std::vector<std::shared_ptr<DataContainers::CardServerData>> cards);

    bool HasCard(DataContainers::AimingType aimingType) const;
    bool HasCard(DataContainers::CardCategory category) const;
    bool HasCardFromList(const std::vector<std::string>& cardIds) const;
    // Spell cards only; the bound is included.
    bool HasCardWithManaGreaterThan(std::int32_t value) const;
    bool HasCardWithManaLessThan(std::int32_t value) const;
    // By the daily quest gameplay record's spell lists; false (logged) without that record.
    bool HasRepulsiveCard() const;
    bool HasHealingCard() const;
    bool HasShieldCard() const;
    bool HasDisableCard() const;

private:
    void FindWeapons();
    template <class Test> bool HasSpellOfKind(Test test) const;

    std::vector<std::shared_ptr<DataContainers::CardServerData>> _cards;
    std::vector<std::shared_ptr<DataContainers::WeaponCardServerData>> _weapons;
};

} // namespace VT::Models
