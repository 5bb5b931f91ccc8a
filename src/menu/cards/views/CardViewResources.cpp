/*
 * Picks how a card looks: a rarity, category, aiming type, stat or league index goes in, and the
 * matching sprite, colour or gradient field comes out. Rarity lookups share ByRarity, which takes
 * four variants and a fallback; the other lookups have their own switch. The methods are const,
 * keep no state between calls and need no order. A sprite result can be an empty pointer, either
 * from the fallback or because the field was not filled in, so callers have to handle that.
 */
#include "menu/cards/views/CardViewResources.h"

namespace VT::DataContainers {
namespace {

// The variants are matched by position and share one type, so two swapped arguments would compile
// and show the wrong rarity. The result is returned by value, so changing a returned colour or
// gradient does not touch the asset.
template <class T>
T ByRarity(CardRarity rarity, const T& common, const T& rare, const T& epic, const T& legendary, const T& other) {
    switch (rarity) {
    case CardRarity::Common:
        return common;
    case CardRarity::Rare:
        return rare;
    case CardRarity::Epic:
        return epic;
    case CardRarity::Legendary:
        return legendary;
    }
    // Reached when the value matches none of the four cases, for instance a number cast to the
    // enum; each caller chooses its own fallback.
    return other;
}

constexpr Engine::Color White{1, 1, 1, 1};

} // namespace

CardViewResources::SpritePtr CardViewResources::GetSmallBorderForRarity(CardRarity rarity) const {
    // The trailing {} becomes an empty pointer, the fallback for the sprite lookups.
    return ByRarity<SpritePtr>(rarity, SmallCommonBorder, SmallRareBorder, SmallEpicBorder, SmallLegendaryBorder, {});
}

CardViewResources::SpritePtr CardViewResources::GetBorderForRarity(CardRarity rarity) const {
    return ByRarity<SpritePtr>(rarity, CommonBorder, RareBorder, EpicBorder, LegendaryBorder, {});
}

CardViewResources::SpritePtr CardViewResources::GetGlowBorderForRarity(CardRarity rarity) const {
    return ByRarity<SpritePtr>(rarity, CommonBorderGlow, RareBorderGlow, EpicBorderGlow, LegendaryBorderGlow, {});
}

CardViewResources::SpritePtr CardViewResources::GetGemForRarity(CardRarity rarity) const {
    return ByRarity<SpritePtr>(rarity, CommonGem, RareGem, EpicGem, LegendaryGem, {});
}

CardViewResources::SpritePtr CardViewResources::GetRarityCardSpriteForRarity(CardRarity rarity) const {
    return ByRarity<SpritePtr>(rarity, CommonCardSprite, RareCardSprite, EpicCardSprite, LegendaryCardSprite, {});
}

Engine::Color CardViewResources::GetColorForRarity(CardRarity rarity) const {
    return ByRarity(rarity, CommonTextColor, RareTextColor, EpicTextColor, LegendaryTextColor, White);
}

Engine::Color CardViewResources::CardBackGlow(CardRarity rarity) const {
    return ByRarity(rarity, CommonCardBackGlow, RareCardBackGlow, EpicCardBackGlow, LegendaryCardBackGlow, White);
}

Engine::Color CardViewResources::CardBackGlow_EpicLeg(CardRarity rarity) const {
    // Only epic and legendary have a colour of their own here. Common and rare deliver white just
    // like an unknown rarity, so a caller cannot tell these apart by the result.
    return ByRarity(rarity, White, White, EpicCardBackGlow_EpicLeg, LegendaryCardBackGlow_EpicLeg, White);
}

Engine::Color CardViewResources::CardReveal(CardRarity rarity) const {
    return ByRarity(rarity, CommonCardReveal, RareCardReveal, EpicCardReveal, LegendaryCardReveal, White);
}

Engine::Color CardViewResources::CardSparks(CardRarity rarity) const {
    return ByRarity(rarity, CommonCardSparks, RareCardSparks, EpicCardSparks, LegendaryCardSparks, White);
}

Engine::Color CardViewResources::GetFrameColorForRarity(CardRarity rarity) const {
    // The fallback has zero alpha, unlike the white of the other colours, so a frame tinted with
    // it is invisible.
    return ByRarity(rarity, CommonCardFrameColor, RareCardFrameColor, EpicCardFrameColor, LegendaryCardFrameColor,
                    Engine::Color{0, 0, 0, 0});
}

CardViewResources::Gradient CardViewResources::GetGradientColorForRarity(CardRarity rarity) const {
    // Legendary is passed twice: once as its own case and once as the fallback, since a gradient
    // has no empty value to signal "none".
    return ByRarity(rarity, CommonGradientTextColor, RareGradientTextColor, EpicGradientTextColor,
                    LegendaryGradientTextColor, LegendaryGradientTextColor);
}

// Reads the TextGradientColor fields, while GetGradientColorForRarity reads the GradientTextColor
// ones. The names differ only in word order, so check which set is meant when editing either
// method.
CardViewResources::Gradient CardViewResources::GetLevelGradientColorForRarity(CardRarity rarity) const {
    return ByRarity(rarity, CommonTextGradientColor, RareTextGradientColor, EpicTextGradientColor,
                    LegendaryTextGradientColor, LegendaryTextGradientColor);
}

CardViewResources::SpritePtr CardViewResources::GetCategorySprite(CardCategory category) const {
    switch (category) {
    case CardCategory::Damage:
        return DamageSprite;
    case CardCategory::Control:
        return ControlSprite;
    case CardCategory::Sustain:
        return SustainSprite;
    case CardCategory::Mobility:
        return MobilitySprite;
    }
    // A category without a case gives an empty pointer, so a newly added one shows no sprite until
    // it is listed above.
    return {};
}

CardViewResources::SpritePtr CardViewResources::GetAimingSprite(AimingType aiming) const {
    switch (aiming) {
    case AimingType::Direction:
        return DirectionSprite;
    case AimingType::Unit:
        return UnitSprite;
    case AimingType::Around:
        return AroundSprite;
    case AimingType::Self:
        return SelfSprite;
    case AimingType::Conic:
        return ConicSprite;
    case AimingType::Ground:
        return GroundSprite;
    }
    return {};
}

// Takes a position in the league order, not a string id. Index 1 gives silver; 4, 7 and -1 all end
// in the default. A new league placed before the last needs its own case, or it takes the diamond
// gradient.
CardViewResources::Gradient CardViewResources::GetLeagueTextGradientColorForLeagueId(std::int32_t leagueIndex) const {
    switch (leagueIndex) {
    case 0:
        return BronzeTextGradientColor;
    case 1:
        return SilverTextGradientColor;
    case 2:
        return GoldTextGradientColor;
    case 3:
        return PlatinumTextGradientColor;
    default:
        return DiamondTextGradientColor;
    }
}

// Many stats share few icons, so the sprite alone does not identify the stat. Stacked case labels
// fall through to the return that ends their group; a stat moved to another group changes its icon
// only.
CardViewResources::SpritePtr CardViewResources::GetStatSprite(CardStats stat) const {
    switch (stat) {
    case CardStats::DamageAmount:
    case CardStats::ProjectileCastHeight:
    case CardStats::ProjectileAcceleration:
    case CardStats::ProjectileExplosionForce:
    case CardStats::ModifierAcceleration:
        // Besides the damage amount, this icon also covers cast height, explosion force and both
        // accelerations.
        return StatDamageSprite;
    case CardStats::Range:
    case CardStats::ProjectileMaxDistance:
    case CardStats::ProjectileCastDistance:
        return StatRangeSprite;
    case CardStats::Radius:
    case CardStats::ProjectileMass:
        // Projectile mass is shown with the radius icon.
        return StatRadiusSprite;
    case CardStats::PreparationDuration:
    case CardStats::Duration:
    case CardStats::ModifierDuration:
    case CardStats::CastedObjectDuration:
        return StatDurationSprite;
    // Lifetime has the delay icon to itself and is kept apart from the duration group above.
    case CardStats::ProjectileLifetime:
        return StatDelaySprite;
    case CardStats::Healing:
    case CardStats::ShieldPoints:
        return StatShieldSprite;
    case CardStats::MoveSpeed:
    case CardStats::AttackSpeed:
    case CardStats::ModifierSlowing:
    case CardStats::Silence:
    case CardStats::BlockMoving:
    case CardStats::ForcedMoving:
        // Covers speeds as well as the effects that hinder or force movement, and silence.
        return StatSpeedSprite;
    // Custom has no icon: the break leads to the same empty pointer as a value without a case.
    case CardStats::Custom:
        break;
    }
    return {};
}

} // namespace VT::DataContainers
