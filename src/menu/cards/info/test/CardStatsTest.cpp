/*
 * Checks how a card's record becomes the text and rows of its stats. Card parses one of three JSON
 * records and attaches the modifier by hand, and CardStatText then gives the text of one stat at
 * one level. GetStatsData builds rows on the same data, adding the gain between a level and the
 * next. The tests go from single texts to custom stats, then to whole row lists with their
 * filters.
 */
#include "menu/cards/info/CardStats.h"

#include "core/util/TextFormat.h"

#include "data/records/ModifierServerData.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

using DataContainers::CardMetaData;
using DataContainers::CardStats;
using DataContainers::StatView;
using DataContainers::WeaponCardServerData;
using DataContainers::Testing::Read;

// Damage, healing, modifier, projectile, move speed, physics and shield modules, two levels of lists each.
constexpr const char* FullCard = R"({"Id": "c", "_optionalModules": 131279,
    "_rangeList": [5, 6.5], "_durationList": [9, 10], "Radius": 1.5, "PreparationDuration": 0.25, "MaxDistance": 12,
    "_damageModule": {"_damageAmountList": [10, 12]}, "_healingModule": {"_healingAmountList": [30, 40]},
    "_projectileModule": {"_projectileLifeTimeList": [2, 2.5]}, "_moveSpeedModule": {"_moveSpeed": 7},
    "_physicsModule": {"_acceleration": 3, "_explosionForce": 4}, "_shieldModule": {"_healthAmountList": [50, 60]},
    "_modifierModule": {}})";
// A modifier only, whose first buff carries the shield points.
constexpr const char* ShieldBuffCard = R"({"Id": "s", "_optionalModules": 4, "_durationList": [9],
    "_modifierModule": {}})";
// Modules present in the data but none in force.
constexpr const char* BareCard = R"({"Id": "b", "_optionalModules": 0, "_durationList": [9, 11],
    "_damageModule": {"_damageAmountList": [10]}, "_modifierModule": {}})";

// The modifier is a record of its own, which the card's data only refers to.
void GiveModifier(WeaponCardServerData& card, std::shared_ptr<DataContainers::ModifierServerData> modifier) {
    // The cast opens the module for writing; the card itself was built non-const in Card, so the
    // write is well defined.
    auto* module =
        const_cast<DataContainers::ModifierDataModule*>(card.GetDataModule<DataContainers::ModifierDataModule>());
    // A fatal assertion compiles only in a function returning void, so it could not stand in Card.
    // On failure it leaves this helper alone and Card goes on.
    ASSERT_NE(module, nullptr);
    DataContainers::Testing::SetMember(*module, "_modifier", std::move(modifier));
}

std::shared_ptr<WeaponCardServerData> Card(const char* json) {
    auto card = std::make_shared<WeaponCardServerData>(Read<WeaponCardServerData>(json));
    auto modifier = std::make_shared<DataContainers::ModifierServerData>();
    // Compares the pointers and not the text, so a card must be asked for by these very constants.
    // BareCard matches neither branch and stays without a modifier record.
    if (json == FullCard) {
        modifier->DurationList = std::vector<float>{1, 1.5F};
        modifier->MoveSpeedList = std::vector<float>{0.5F, 0.75F};
        GiveModifier(*card, modifier);
    } else if (json == ShieldBuffCard) {
        auto absorber = std::make_shared<DataContainers::DamageAbsorberBuffData>();
        absorber->AbsorbDamageList = std::vector<std::int32_t>{70, 80};
        modifier->Buffs.push_back(absorber);
        GiveModifier(*card, modifier);
    }
    return card;
}

using Text = std::optional<std::string>;
// No text at all, which the cases keep apart from an empty one: the bare card's DamageAmount gives
// this, its MoveSpeed gives "".
const Text None = std::nullopt;

struct StatCase {
    const char* card;
    CardStats stat;
    int level;
    Text expected;
};

// The level is an index held within the list: 5 on (10, 12) reads entry 1 and gives 12.
// ModifierAcceleration and ModifierSlowing read the same modifier list, giving 0.75 at level 9 and
// -0.5 from the first entry, 0.5. ShieldPoints comes from the shield module on the full card and
// from the absorber buff on the other, where level 7 gives 80.
TEST(CardStatsTest, EachStatReadsItsDataAtTheClampedLevel) {
    const std::vector<StatCase> cases = {
        {FullCard, CardStats::DamageAmount, 0, "10"},
        {FullCard, CardStats::DamageAmount, 5, "12"},
        {BareCard, CardStats::DamageAmount, 0, None},
        {FullCard, CardStats::Range, 1, "6.5"},
        {BareCard, CardStats::Range, 3, "0"},
        {FullCard, CardStats::Radius, 0, "1.5"},
        {FullCard, CardStats::MoveSpeed, 0, "7"},
        {BareCard, CardStats::MoveSpeed, 0, ""},
        {FullCard, CardStats::AttackSpeed, 0, ""},
        {FullCard, CardStats::PreparationDuration, 0, "0.25"},
        {FullCard, CardStats::Duration, 0, ""},
        {FullCard, CardStats::ProjectileMaxDistance, 0, "12"},
        {FullCard, CardStats::ProjectileLifetime, 1, "2.5"},
        {BareCard, CardStats::ProjectileLifetime, 0, None},
        {FullCard, CardStats::ProjectileCastDistance, 0, ""},
        {FullCard, CardStats::ProjectileCastHeight, 0, ""},
        {FullCard, CardStats::ProjectileAcceleration, 0, "3"},
        {BareCard, CardStats::ProjectileAcceleration, 0, None},
        {FullCard, CardStats::ProjectileMass, 0, ""},
        {FullCard, CardStats::ProjectileExplosionForce, 0, "4"},
        {BareCard, CardStats::ProjectileExplosionForce, 0, None},
        {FullCard, CardStats::ModifierDuration, 1, "1.5"},
        // A modifier left out of force gives way to the card's own durations.
        {BareCard, CardStats::ModifierDuration, 1, "11"},
        {FullCard, CardStats::ModifierAcceleration, 9, "0.75"},
        {BareCard, CardStats::ModifierAcceleration, 0, None},
        {FullCard, CardStats::ModifierSlowing, 0, "-0.5"},
        {BareCard, CardStats::ModifierSlowing, 0, ""},
        {FullCard, CardStats::Silence, 0, ""},
        {FullCard, CardStats::CastedObjectDuration, 0, "2"},
        {BareCard, CardStats::CastedObjectDuration, 0, None},
        {FullCard, CardStats::BlockMoving, 0, ""},
        {FullCard, CardStats::Healing, 3, "40"},
        {BareCard, CardStats::Healing, 0, None},
        {FullCard, CardStats::ForcedMoving, 0, ""},
        {FullCard, CardStats::ShieldPoints, 1, "60"},
        {ShieldBuffCard, CardStats::ShieldPoints, 7, "80"},
        {BareCard, CardStats::ShieldPoints, 0, None},
        {FullCard, CardStats::Custom, 0, None},
        // A level below the first reads the first entry rather than failing.
        {FullCard, CardStats::DamageAmount, -1, "10"},
    };
    for (const StatCase& test : cases) {
        const auto card = Card(test.card);
        // The null view stands for a stat with no configuration, which leaves Custom without a
        // text.
        EXPECT_EQ(CardStatText(test.stat, test.level, *card, nullptr), test.expected)
            << ToDisplayText(test.stat) << " at " << test.level << " of " << card->Id;
    }
}

// Upgrading picks the list over the fixed value. A missing list then gives nothing instead of
// falling back to the fixed value, and level 4 on (a, b) is held to b.
TEST(CardStatsTest, ACustomStatReadsItsListClampedWhenUpgradingElseItsValue) {
    // Copies the record, because the shared pointer returned by Card dies at the end of this
    // statement and would take the record with it.
    const auto card = *Card(BareCard);
    StatView view;
    view.Stat = CardStats::Custom;
    view.CustomValue = "fixed";
    EXPECT_EQ(CardStatText(CardStats::Custom, 3, card, &view), Text("fixed"));
    view.Upgrading = true;
    EXPECT_EQ(CardStatText(CardStats::Custom, 3, card, &view), None) << "no list";
    view.CustomList = std::vector<std::string>{"a", "b"};
    EXPECT_EQ(CardStatText(CardStats::Custom, 0, card, &view), Text("a"));
    EXPECT_EQ(CardStatText(CardStats::Custom, 4, card, &view), Text("b"));
}

// Five stats are configured and four rows come back, so positions after the unknown one shift:
// Radius is configured fourth and is rows[2]. The gain is the next level's number less this
// level's.
TEST(CardStatsTest, RowsFollowTheConfiguredOrderWithTheGainAtTheNextLevel) {
    const auto card = *Card(FullCard);
    CardMetaData meta;
    auto stat = [](CardStats which, const char* name, bool upgrading) {
        StatView view;
        view.Stat = which;
        view.NameId = name;
        view.Upgrading = upgrading;
        return view;
    };
    meta.ShowStats = {stat(CardStats::Healing, "heal", true), stat(CardStats::DamageAmount, "dmg", true),
                      stat(static_cast<CardStats>(99), "unknown", true), stat(CardStats::Radius, "radius", false),
                      stat(CardStats::AttackSpeed, "speed", true)};

    const auto rows = GetStatsData(meta, card, 0, true, true, false);
    ASSERT_EQ(rows.size(), 4U) << "a stat without a getter is left out";
    EXPECT_EQ(rows[0].Name, "heal");
    EXPECT_EQ(rows[0].Value, "30");
    // Healing is 30 at level 0 and 40 at level 1, so the gain is 10.
    EXPECT_FLOAT_EQ(rows[0].AddedValue, 10);
    EXPECT_TRUE(rows[0].CanUpgrade);
    EXPECT_EQ(rows[1].Value, "10");
    EXPECT_FLOAT_EQ(rows[1].AddedValue, 2);
    EXPECT_EQ(rows[2].Name, "radius");
    EXPECT_FLOAT_EQ(rows[2].AddedValue, 0) << "not an upgrading stat";
    EXPECT_FALSE(rows[2].CanUpgrade);
    // AttackSpeed has an empty text on this card, yet its row is kept.
    EXPECT_EQ(rows[3].Value, "");
    EXPECT_FLOAT_EQ(rows[3].AddedValue, 0) << "an empty text is no number";

    // Level 2 of (10, 12) shows the last entry, and level 3 gives the same: no gain.
    const auto last = GetStatsData(meta, card, 2, true, true, false);
    EXPECT_EQ(last[1].Value, "12");
    EXPECT_FLOAT_EQ(last[1].AddedValue, 0);
    // The same Healing row gained 10 above; only the fifth argument differs.
    EXPECT_FLOAT_EQ(GetStatsData(meta, card, 0, true, false, false)[0].AddedValue, 0)
        << "no gain shown unless upgradable";
}

// With the last argument true, an owned card keeps only the rows that have a gain, so missing
// copies empty the list. A card not owned skips that filter and lists every configured stat, with
// a gain of 0 even where the stat can be upgraded.
TEST(CardStatsTest, TheCeremonyListsOnlyTheGainsOfAnOwnedCardThatCanBeUpgraded) {
    const auto card = *Card(FullCard);
    CardMetaData meta;
    // Custom is the last kind with a getter.
    for (auto [which, upgrading] : {std::pair{CardStats::Healing, true}, std::pair{CardStats::Radius, false},
                                    std::pair{CardStats::Custom, false}}) {
        StatView view;
        view.Stat = which;
        view.Upgrading = upgrading;
        meta.ShowStats.push_back(view);
    }
    struct Case {
        const char* what;
        bool owned, canUpgrade;
        std::vector<CardStats> expected;
    };
    for (const Case& test :
         {Case{"owned and ready", true, true, {CardStats::Healing}}, Case{"owned, copies missing", true, false, {}},
          Case{"not owned lists every row", false, true, {CardStats::Healing, CardStats::Radius, CardStats::Custom}}}) {
        std::vector<CardStats> listed;
        for (const auto& row : GetStatsData(meta, card, 0, test.owned, test.canUpgrade, true)) {
            listed.push_back(row.Stat);
            // Only the owned card's Healing row expects 10, from 30 to 40; the same row of the
            // card not owned expects 0.
            EXPECT_FLOAT_EQ(row.AddedValue, test.owned && row.Stat == CardStats::Healing ? 10 : 0) << test.what;
        }
        EXPECT_EQ(listed, test.expected) << test.what;
    }
}

} // namespace
} // namespace VT::MainMenu
