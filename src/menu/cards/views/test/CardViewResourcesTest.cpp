/*
 * Tests the lookups that turn a rarity, league, stat, category or aiming kind into a sprite or
 * colour, above all what they return for values outside the known range. The fixture fills part of
 * the resource fields with distinct names and colours, so a result reveals which field it came
 * from. Fields it leaves alone show their defaults.
 */
#include "menu/cards/views/CardViewResources.h"

#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::DataContainers {
namespace {

// The image content does not matter here; the name is what identifies a sprite in the comparisons.
std::shared_ptr<Engine::Sprite> Named(const std::string& name) {
    return Engine::Sprite::Create(name, {1, 1});
}

// A null sprite becomes "none", so a lookup without a result can sit in the same case tables as
// named sprites and prints readably on failure.
std::string NameOf(const std::shared_ptr<Engine::Sprite>& sprite) {
    return sprite ? sprite->name() : "none";
}

struct CardViewResourcesTest : ::testing::Test {
    CardViewResources resources;
    CardViewResourcesTest() {
        resources.SmallCommonBorder = Named("small common");
        resources.SmallLegendaryBorder = Named("small legendary");
        resources.LegendaryBorder = Named("legendary");
        resources.EpicGem = Named("epic gem");
        resources.RareBorderGlow = Named("rare glow");
        resources.LegendaryCardSprite = Named("legendary card");
        resources.MobilitySprite = Named("mobility");
        resources.GroundSprite = Named("ground");
        resources.StatSpeedSprite = Named("speed");
        resources.StatDamageSprite = Named("damage");
        resources.StatDelaySprite = Named("delay");
        resources.StatShieldSprite = Named("shield");
        resources.RareTextColor = {1, 0, 0, 1};
        // These two fields have nearly the same name, so they get different colours, green and
        // blue; a lookup reading the wrong one would return the other's colour.
        resources.LegendaryGradientTextColor = Engine::VertexGradient(Engine::Color{0, 1, 0, 1});
        resources.LegendaryTextGradientColor = Engine::VertexGradient(Engine::Color{0, 0, 1, 1});
        resources.EpicCardBackGlow_EpicLeg = {0.5F, 0.5F, 0.5F, 1};
        resources.CommonCardFrameColor = {0.2F, 0.2F, 0.2F, 1};
        resources.PlatinumTextGradientColor = Engine::VertexGradient(Engine::Color{0.3F, 0, 0, 1});
        resources.DiamondTextGradientColor = Engine::VertexGradient(Engine::Color{0, 0.3F, 0, 1});
    }
};

TEST_F(CardViewResourcesTest, ARarityOutsideTheFourFallsBackPerKindOfLookup) {
    // One past the last of the four rarities, forced in by a cast so that each lookup has to take
    // its fallback path.
    const auto other = static_cast<CardRarity>(4);
    const Engine::Color white{1, 1, 1, 1};
    EXPECT_EQ(NameOf(resources.GetSmallBorderForRarity(CardRarity::Legendary)), "small legendary");
    EXPECT_EQ(NameOf(resources.GetBorderForRarity(CardRarity::Legendary)), "legendary");
    // The sprite lookups share one signature, so a list of member pointers runs the same check on
    // each of them: no sprite at all.
    for (auto lookup : {&CardViewResources::GetSmallBorderForRarity, &CardViewResources::GetBorderForRarity,
                        &CardViewResources::GetGlowBorderForRarity, &CardViewResources::GetGemForRarity,
                        &CardViewResources::GetRarityCardSpriteForRarity}) {
        EXPECT_EQ((resources.*lookup)(other), nullptr);
    }
    // The colour lookups fall back to opaque white, which leaves a tinted image unchanged.
    for (auto lookup :
         {&CardViewResources::GetColorForRarity, &CardViewResources::CardBackGlow,
          &CardViewResources::CardBackGlow_EpicLeg, &CardViewResources::CardReveal, &CardViewResources::CardSparks}) {
        EXPECT_EQ((resources.*lookup)(other), white);
    }
    // The other kinds differ: both gradients fall back to their legendary entry, and the frame
    // colour to fully transparent black.
    EXPECT_EQ(resources.GetGradientColorForRarity(other).topLeft, (Engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(resources.GetLevelGradientColorForRarity(other).topLeft, (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(resources.GetFrameColorForRarity(other), (Engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(resources.GetFrameColorForRarity(CardRarity::Common), (Engine::Color{0.2F, 0.2F, 0.2F, 1}));
    EXPECT_EQ(resources.GetColorForRarity(CardRarity::Rare), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(resources.GetColorForRarity(CardRarity::Common), white) << "text colours start white";
}

// Only the epic colour was set in the fixture, to a half grey, so the white for common and rare is
// not that entry leaking through.
TEST_F(CardViewResourcesTest, TheSecondBackGlowIsWhiteBelowEpic) {
    EXPECT_EQ(resources.CardBackGlow_EpicLeg(CardRarity::Common), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(resources.CardBackGlow_EpicLeg(CardRarity::Rare), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(resources.CardBackGlow_EpicLeg(CardRarity::Epic), (Engine::Color{0.5F, 0.5F, 0.5F, 1}));
}

// The red channel separates the two gradients: 0.3 for platinum at index 3 and 0 for diamond.
// Indices 4, 7 and -1 all give diamond, so neither a negative nor a large index fails.
TEST_F(CardViewResourcesTest, LeaguesAbovePlatinumAndBelowBronzeTakeTheDiamondGradient) {
    for (auto [index, red] : {std::pair{3, 0.3F}, std::pair{4, 0.0F}, std::pair{7, 0.0F}, std::pair{-1, 0.0F}}) {
        EXPECT_EQ(resources.GetLeagueTextGradientColorForLeagueId(index).topLeft.r, red) << index;
    }
    // Red 0 alone would also fit a black gradient; the green of 0.3 confirms that it is the
    // diamond one.
    EXPECT_EQ(resources.GetLeagueTextGradientColorForLeagueId(4).topLeft.g, 0.3F);
}

// Several stats share an icon, as MoveSpeed and ForcedMoving do. Custom and the cast values 24, 4
// and 6 have no icon, and their lookups must return null rather than some neighbouring sprite.
TEST_F(CardViewResourcesTest, StatsCategoriesAndAimingKindsPickTheirIcons) {
    struct Case {
        CardStats stat;
        std::string sprite;
    };
    for (const Case& c : {Case{CardStats::MoveSpeed, "speed"}, Case{CardStats::ForcedMoving, "speed"},
                          Case{CardStats::ModifierAcceleration, "damage"}, Case{CardStats::ProjectileLifetime, "delay"},
                          Case{CardStats::ShieldPoints, "shield"}, Case{CardStats::Custom, "none"},
                          Case{static_cast<CardStats>(24), "none"}}) {
        EXPECT_EQ(NameOf(resources.GetStatSprite(c.stat)), c.sprite) << static_cast<int>(c.stat);
    }
    EXPECT_EQ(NameOf(resources.GetCategorySprite(CardCategory::Mobility)), "mobility");
    EXPECT_EQ(NameOf(resources.GetCategorySprite(static_cast<CardCategory>(4))), "none");
    EXPECT_EQ(NameOf(resources.GetAimingSprite(AimingType::Ground)), "ground");
    EXPECT_EQ(NameOf(resources.GetAimingSprite(static_cast<AimingType>(6))), "none");
}

} // namespace
} // namespace VT::DataContainers
