/*
 * Checks when a card model announces changes and offers an upgrade, and how CardsChecker answers
 * questions about a set of cards. The tests first write the card records they need as assets, then
 * build owned cards that carry little more than an id. The checker joins the two by id, so an
 * owned card without a game record contributes nothing. Mana questions need a spell record, while
 * aiming and category questions accept a plain card record too.
 */
#include "profile/model/CardModels.h"
#include "profile/model/CardsChecker.h"
#include "profile/model/test/ProfileFixture.h"

#include "data/profile/CardData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using DataContainers::AimingType;
using DataContainers::CardCategory;
using DataContainers::CardData;
using Models::CardModel;
using Models::CardsChecker;

struct CardModelsTest : ProfileFixture {
    // A spell card with its mana cost, aiming type and category.
    void Spell(const std::string& id, int mana, int aiming = 0, int category = 0) const {
        // The weapon card type is what makes the record count as a spell; a record written with
        // Card has no say in the mana questions.
        Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.WeaponCardServerData",
              "\"Id\": \"" + id + "\", \"ManaCost\": " + std::to_string(mana) +
                  ", \"AimingType\": " + std::to_string(aiming) + ", \"Category\": " + std::to_string(category));
    }
    static std::vector<CardData> Owned(std::vector<std::string> ids) {
        // Fields other than the id keep their defaults, as the checker looks up the card's
        // properties in the registry.
        std::vector<CardData> cards(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            cards[i].Id = ids[i];
        }
        return cards;
    }
};

TEST_F(CardModelsTest, OnlyRealChangesOfACardAreAnnounced) {
    CardModel card;
    std::vector<std::string> events;
    card.Count().OnChanged() += [&](int, int) { events.push_back("Count"); };
    card.Level().OnChanged() += [&](int, int) { events.push_back("Level"); };
    card.IsNew().OnChanged() += [&](bool, bool) { events.push_back("IsNew"); };
    // The three values differ from those of a new model, so the first update raises one event per
    // property, in the order Count, Level, IsNew.
    CardData data;
    data.Count = 3;
    data.Level = 1;
    data.IsNew = true;
    card.UpdateFrom(data);
    EXPECT_EQ(events, (std::vector<std::string>{"Count", "Level", "IsNew"}));

    events.clear();
    card.UpdateFrom(data);
    EXPECT_TRUE(events.empty());
    data.Level = 2;
    card.UpdateFrom(data);
    EXPECT_EQ(events, std::vector<std::string>{"Level"});
}

TEST_F(CardModelsTest, CanUpgradeAsksForTheNextLevelsCopiesWithoutTheMaximumLevel) {
    Card("c", 1);
    // The card has rarity 1, so the second list applies, indexed by the asked level. At level 0
    // the next level is 1 and costs 2 copies: 2 are enough, 1 is not. At level 1 the next entry
    // asks for 4.
    UpgradeCounts("[0]", "[0, 2, 4, 0]", "[0]", "[0]");
    struct Case {
        int count;
        int level;
        bool canUpgrade;
    };
    // Level 2 is the rare maximum: the balance clamps the asked level to it, so its own copies answer.
    for (const Case& c : {Case{2, 0, true}, Case{1, 0, false}, Case{4, 1, true}, Case{3, 1, false}, Case{4, 2, true},
                          Case{3, 2, false}}) {
        CardModel card;
        CardData data;
        data.Id = "c";
        data.Count = c.count;
        data.Level = c.level;
        card.UpdateFrom(data);
        EXPECT_EQ(card.CanUpgrade(), c.canUpgrade) << c.count << " at " << c.level;
    }
}

TEST_F(CardModelsTest, TheCheckerAnswersForCardsWithGameDataOnly) {
    const std::vector<CardData> unknown = Owned({"x", "y"});
    const CardsChecker checker{DataContainers::ViewList<DataContainers::ICardData>(unknown)};
    EXPECT_FALSE(checker.HasCard(AimingType::Direction));
    EXPECT_FALSE(checker.HasCard(CardCategory::Damage));
    // The id is in the asked list and is owned, yet the answer is no, because the registry has no
    // record for it.
    EXPECT_FALSE(checker.HasCardFromList({"x"}));
    EXPECT_FALSE(checker.HasCardWithManaGreaterThan(0));
    EXPECT_FALSE(checker.HasCardWithManaLessThan(100));
    EXPECT_FALSE(checker.HasHealingCard());
}

TEST_F(CardModelsTest, ManaBoundsAreIncludedAndCountSpellCardsOnly) {
    // Mana 3, aiming type 2 and category 1; the checks below expect the last two as Around and
    // Control.
    Spell("spell", 3, 2, 1);
    Card("plain", 0);
    const std::vector<CardData> owned = Owned({"spell", "plain"});
    const CardsChecker checker{DataContainers::ViewList<DataContainers::ICardData>(owned)};
    EXPECT_TRUE(checker.HasCardWithManaGreaterThan(3));
    EXPECT_TRUE(checker.HasCardWithManaLessThan(3));
    // The one spell costs 3, so 3 satisfies both bounds, while "greater than 4" and "less than 2"
    // each miss it by one.
    EXPECT_FALSE(checker.HasCardWithManaGreaterThan(4));
    EXPECT_FALSE(checker.HasCardWithManaLessThan(2));
    EXPECT_TRUE(checker.HasCard(AimingType::Around));
    EXPECT_TRUE(checker.HasCard(CardCategory::Control));
    EXPECT_FALSE(checker.HasCard(AimingType::Conic));

    // This checker is built from registry records directly, not from owned cards, and holds the
    // plain card alone.
    const CardsChecker plainOnly{{RegistryData::GetDataById<DataContainers::CardServerData>("plain")}};
    EXPECT_TRUE(plainOnly.HasCardFromList({"other", "plain"}));
    EXPECT_TRUE(plainOnly.HasCard(AimingType::Direction)) << "a card record that is not a spell still counts";
    EXPECT_FALSE(plainOnly.HasCardWithManaLessThan(100)) << "but never for mana";
}

TEST_F(CardModelsTest, SpellKindsComeFromTheQuestGameplayLists) {
    Spell("heal", 2);
    Spell("push", 2);
    // The disabling list is not empty but names a card that is not owned, so it must give the same
    // answer as the empty shielding list.
    Asset(
        "DataContainers/Server/DailyQuests/DailyQuestGameplayServerData",
        "VT.DataContainers.DailyQuestGameplayServerData",
        R"("HealingSpells": ["heal"], "RepulsiveSpells": ["push"], "ShieldingSpells": [], "DisablingSpells": ["none"])");
    const std::vector<CardData> owned = Owned({"heal", "push"});
    const CardsChecker checker{DataContainers::ViewList<DataContainers::ICardData>(owned)};
    EXPECT_TRUE(checker.HasHealingCard());
    EXPECT_TRUE(checker.HasRepulsiveCard());
    EXPECT_FALSE(checker.HasShieldCard());
    EXPECT_FALSE(checker.HasDisableCard());
}

} // namespace
} // namespace VT::ProfileTest
