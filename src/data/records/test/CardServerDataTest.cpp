/*
 * Checks how a weapon card and its optional data modules are read, written and queried. A card can
 * hold data for many modules, but the bits in _optionalModules decide which of them it writes and
 * hands out, so most tests load the data first and then change the bits through SetMember.
 * SetMember and the test factory go by C++ member names such as _manaCost, while Read and Written
 * use JSON names such as ManaCost. The remaining tests cover members that plain JSON can't carry,
 * the projectile template lookup, and identifiers for card statistics.
 */
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/WeaponCardTestFactory.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/log/Log.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace VT::DataContainers {
namespace {

using Testing::Keys;
using Testing::Read;
using Testing::SetMember;
using Testing::Written;

// Every module present, as built-in cards carry them.
constexpr const char* AllModules = R"({
    "Id": "200002",
    "_damageModule": {"_damageAmountList": [10, 20]}, "_healingModule": {}, "_modifierModule": {},
    "_projectileModule": {"_projectileName": "ball"}, "_ragDollModule": {}, "_conicModule": {},
    "_moveSpeedModule": {}, "_physicsModule": {}, "_chainLightningModule": {}, "_laserShotModule": {},
    "_arcaneMissilesModule": {}, "_mirrorImageModule": {}, "_sacrificialMarkModule": {}, "_powerStompModule": {},
    "_grappleModule": {}, "_needlesModule": {}, "_shieldModule": {}, "_shrapnelDataModule": {"_shrapnelCount": 7},
    "_movementTauntModule": {}, "_aggressiveLeapModule": {}
})";

// The card is built without Read, so these values come from the class alone. The ones that are not
// zero or off, such as arrow width 1, league 1 and WaitPlayerTurnToTarget, would be lost if the
// members were merely zero-initialised.
TEST(CardServerData, ANewCardHasItsDocumentedDefaults) {
    WeaponCardServerData card;
    EXPECT_EQ(card.ManaCost(), 0);
    EXPECT_FLOAT_EQ(card.ArrowWidth(), 1.0F);
    EXPECT_TRUE(card.WaitPlayerTurnToTarget());
    EXPECT_EQ(card.UnlockedInLeague(), 1);
    EXPECT_EQ(card.MottoId(), "HERE COMES MOTTO");
    EXPECT_EQ(card.CardTypeForDeck(), CardTypeForDeck::None);
    EXPECT_EQ(card.Type(), CardType::Projectile);
    EXPECT_EQ(card.Usage(), CardUsageFlags::UseInChest);
    EXPECT_FALSE(card.Mechanics());
    EXPECT_FALSE(card.IgnoreAstralShift());
}

TEST(CardServerData, IsWrittenUnderItsJsonNamesWithOnlyTheModulesInForce) {
    auto card = Read<WeaponCardServerData>(AllModules);
    // The JSON above has no _optionalModules, so the bits are set by hand. Damage data is loaded
    // as well, yet only the projectile module may appear in the output, because its bit is the
    // only one on.
    SetMember(card, "_optionalModules", OptionalCardDataType::Projectile);
    const std::vector<std::string> expected = {"Id",
                                               "GUID",
                                               "NameId",
                                               "MottoId",
                                               "VideoUrl",
                                               "Rarity",
                                               "Category",
                                               "AimingType",
                                               "CardTypeForDeck",
                                               "Type",
                                               "Mechanics",
                                               "UnlockedInLeague",
                                               "IsTutorialCard",
                                               "Description",
                                               "Usage",
                                               "IsComingSoon",
                                               "UnlockedTime",
                                               "Hide",
                                               "IsEmptyCard",
                                               "LevelingType",
                                               "UseLeagueLevelsForDamage",
                                               "ManaCost",
                                               "_rangeList",
                                               "_durationList",
                                               "Radius",
                                               "PreparationDuration",
                                               "ActivationDelay",
                                               "ArrowWidth",
                                               "CastAnimationClip",
                                               "ParticleOffset",
                                               "AutoAimTarget",
                                               "Behavior",
                                               "UseTeamBehavior",
                                               "TeamBehavior",
                                               "TheButtonBehaviour",
                                               "IsMovingAllowed",
                                               "DoNotTurnWhileCasting",
                                               "WaitPlayerTurnToTarget",
                                               "DoNotTurnWhileCastingTime",
                                               "AbilityBehaviourPrefabPath",
                                               "ImpactEffect",
                                               "DefaultTargetPositionOffset",
                                               "BotSpellScorer",
                                               "RiseCameraOnCast",
                                               "MaxDistance",
                                               "_optionalModules",
                                               "_projectileModule"};
    // Vectors compare element by element, so this fixes the order of the names as well as their
    // presence. A new JSON member on the card must be added to the list at the position where it
    // is written.
    EXPECT_EQ(Keys(Written(card)), expected);

    // The never-written modules stay out even when their bits are set.
    SetMember(card, "_optionalModules",
              OptionalCardDataType::Modifier | OptionalCardDataType::MovementTaunt | OptionalCardDataType::Damage);
    // Damage is switched on along with the two unwritten modules, so its key proves that the new
    // bits took effect and that the other two are left out for their own reason. A set is enough
    // here, since order was checked above.
    const auto keys = Keys(Written(card));
    const std::set<std::string> set(keys.begin(), keys.end());
    EXPECT_TRUE(set.count("_damageModule"));
    EXPECT_FALSE(set.count("_modifierModule"));
    EXPECT_FALSE(set.count("_movementTauntModule"));
}

TEST(CardServerData, AnswersForModulesOnlyWhileTheirKindIsInForce) {
    auto card = Read<WeaponCardServerData>(AllModules);
    EXPECT_EQ(card.GetDataModule<DamageDataModule>(), nullptr) << "data present, bit off";

    // Only the bits change; the module data is still what Read loaded, so the list [10, 20]
    // becomes reachable without another read.
    SetMember(card, "_optionalModules", OptionalCardDataType::Damage | OptionalCardDataType::Shrapnel);
    const DamageDataModule* damage = card.GetDataModule<DamageDataModule>();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->DamageAmountList(), (std::vector<std::int32_t>{10, 20}));

    // By exact class: the shrapnel module is not the projectile module.
    const ShrapnelDataModule* shrapnel = card.GetDataModule<ShrapnelDataModule>();
    ASSERT_NE(shrapnel, nullptr);
    EXPECT_EQ(shrapnel->ShrapnelCount(), 7);
    EXPECT_EQ(shrapnel->DataType(), OptionalCardDataType::Shrapnel);
    // Cards store their module bits in JSON as one number, so the numeric value of a kind is part
    // of the data format. Shrapnel is bit 18: 2 to the power 18 is 262144. Renumbering the enum
    // would make stored cards switch on other modules.
    EXPECT_EQ(static_cast<int>(shrapnel->DataType()), 262144);
    // The AllModules text does hold projectile data, but the projectile bit is off, and asking for
    // that class must not fall back to the shrapnel module.
    EXPECT_EQ(card.GetDataModule<ProjectileDataModule>(), nullptr);

    // A card read without module names has none.
    auto bare = Read<WeaponCardServerData>(R"({"_optionalModules": 2097151})");
    // 2097151 is 2 to the power 21 minus 1, so the lowest 21 bits are all on. The null answers
    // therefore come from the absent module data: a set bit alone creates no module, and callers
    // must check for null even when the bit is on.
    EXPECT_EQ(bare.GetDataModule<DamageDataModule>(), nullptr);
    EXPECT_EQ(bare.GetDataModule<AggressiveLeapDataModule>(), nullptr);
}

TEST(CardServerData, ContainsDataForTestsEveryBit) {
    WeaponCardServerData card;
    SetMember(card, "_optionalModules", OptionalCardDataType::Damage | OptionalCardDataType::Conic);
    // An empty mask asks for nothing, so it is contained in every card.
    EXPECT_TRUE(card.ContainsDataFor(OptionalCardDataType{}));
    EXPECT_TRUE(card.ContainsDataFor(OptionalCardDataType::Damage | OptionalCardDataType::Conic));
    // Damage is present but Healing is not. A test for any shared bit would wrongly answer true
    // here.
    EXPECT_FALSE(card.ContainsDataFor(OptionalCardDataType::Damage | OptionalCardDataType::Healing));
    // Bit 16, fixed for the same reason as the shrapnel value: the number is what stored cards
    // contain.
    EXPECT_EQ(static_cast<int>(OptionalCardDataType::Needles), 65536);
}

TEST(SpellDataModules, MembersWithoutJsonFormKeepTheirValuesWhenRead) {
    // Both the member name and the accessor name are tried with 9, and neither reaches the member:
    // height stays at 3 and duration at 0.4. The empty key list shows that writing skips them too,
    // so these values don't survive a round trip through this format.
    auto leap = Read<AggressiveLeapDataModule>(R"({"_leapHeight": 9, "LeapHeight": 9, "_leapDuration": 9})");
    EXPECT_FLOAT_EQ(leap.LeapHeight(), 3.0F);
    EXPECT_FLOAT_EQ(leap.LeapDuration(), 0.4F);
    EXPECT_EQ(Keys(Written(leap)), std::vector<std::string>{});

    // Neither spelling fills the modifier from plain JSON. In the asset form the same _modifier
    // member does load, through a $ref, as BuiltInRecordsTest shows.
    auto modifier = Read<ModifierDataModule>(R"({"Modifier": {"Id": "x"}, "_modifier": {"Id": "x"}})");
    EXPECT_EQ(modifier.Modifier(), nullptr);
    auto taunt = Read<MovementTauntDataModule>(R"({"_modifier": {"Id": "x"}})");
    EXPECT_EQ(taunt.Modifier(), nullptr);
}

TEST(SpellDataModules, ProjectilePrefabNeedsARegisteredTemplate) {
    // A module made from a name alone has no prefab path, so there is nothing to look up.
    EXPECT_FALSE(WeaponCardTestFactory::CreateProjectileModule("ball")->ProjectilePrefab());
    auto module = Read<ProjectileDataModule>(R"({"_projectilePrefabPath": "Test/Projectiles/Ball"})");
    // The path was read, but a path without a registered template counts as no prefab.
    EXPECT_FALSE(module.ProjectilePrefab());
    Engine::ObjectTemplates::Register("Test/Projectiles/Ball", [](Engine::GameObject&) {});
    // The module was not read again, so the template lookup happens on each call and registration
    // may come after loading.
    EXPECT_EQ(module.ProjectilePrefab(), "Test/Projectiles/Ball");
    // Registration is global to the process; leaving it in place would let this path resolve in
    // later tests.
    Engine::ObjectTemplates::Unregister("Test/Projectiles/Ball");
}

TEST(WeaponCardTestFactory, PopulatesByMemberNameAndReportsTheRest) {
    Engine::LogCapture log;
    // Keys are member names, not JSON names: _manaCost here is written as ManaCost in JSON.
    // Unknown names don't stop the known ones from being set; they are gathered into one error, in
    // the order given.
    auto card = WeaponCardTestFactory::CreateTestCardData(
        {{"_manaCost", std::int32_t{4}}, {"_ignoreAstralShift", true}, {"_noSuchMember", 1}, {"_alsoMissing", 2}});
    EXPECT_EQ(card->ManaCost(), 4);
    EXPECT_TRUE(card->IgnoreAstralShift());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Could not find matching object members in object "
                                                      "WeaponCardServerData: _noSuchMember, _alsoMissing"));

    // The first list holds the damage amounts and the second the critical multipliers.
    auto damage = WeaponCardTestFactory::CreateDamageModule({1, 2}, {1.5F});
    EXPECT_EQ(damage->DamageAmountList(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(damage->CriticalMultiplierList(), std::vector<float>{1.5F});
    EXPECT_EQ(WeaponCardTestFactory::CreateProjectileModule("ball")->ProjectileName(), "ball");
}

TEST(CardMetaData, GenerateShowStatsGuidFillsOnlyMissingIdentifiers) {
    CardMetaData meta;
    meta.ShowStats.resize(3);
    meta.ShowStats[0].GUID = "kept";
    // Entry 0 already has an identifier and must keep it, since replacing it would break whatever
    // refers to it. The other two start empty and get the usual 36-character GUID text, 32 hex
    // digits and 4 hyphens. They must also differ, which rules out making one identifier and using
    // it for both.
    meta.GenerateShowStatsGuid();
    EXPECT_EQ(meta.ShowStats[0].GUID, "kept");
    EXPECT_EQ(meta.ShowStats[1].GUID.size(), 36U);
    EXPECT_EQ(meta.ShowStats[2].GUID.size(), 36U);
    EXPECT_NE(meta.ShowStats[1].GUID, meta.ShowStats[2].GUID);
}

} // namespace
} // namespace VT::DataContainers
