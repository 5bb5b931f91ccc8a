#pragma once

// How cards look in the menu: per-rarity borders, gems, bar fills, colours and gradients, the opening
// effects' colours, the unlock-league gradients and the category, aiming and stat sprites. Every lookup is
// pure; the asset is authored once and never written at run time.

#include "data/records/CardServerData.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Material;
class Sprite;
} // namespace Engine

namespace VT::DataContainers {

class CardViewResources {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    using Gradient = Engine::VertexGradient;

    std::shared_ptr<Engine::Material> GrayscaleMaterial;
    Engine::Color CommonTextColor = Engine::Color::white;
    Engine::Color RareTextColor = Engine::Color::white;
    Engine::Color EpicTextColor = Engine::Color::white;
    Engine::Color LegendaryTextColor = Engine::Color::white;
    Gradient CommonGradientTextColor, RareGradientTextColor, EpicGradientTextColor, LegendaryGradientTextColor;
    SpritePtr CommonBarFill;
    SpritePtr ReadyForUpgradeBarFill;
    Gradient CommonTextGradientColor, RareTextGradientColor, EpicTextGradientColor, LegendaryTextGradientColor;
    SpritePtr SmallCommonBorder, SmallRareBorder, SmallEpicBorder, SmallLegendaryBorder;
    SpritePtr CommonBorder, RareBorder, EpicBorder, LegendaryBorder;
    SpritePtr CommonBorderGlow, RareBorderGlow, EpicBorderGlow, LegendaryBorderGlow;
    SpritePtr LockedBorder;
    SpritePtr CommonGem, RareGem, EpicGem, LegendaryGem;
    Gradient BronzeTextGradientColor, SilverTextGradientColor, GoldTextGradientColor, PlatinumTextGradientColor,
        DiamondTextGradientColor;
    Engine::Color LockedColor;
    Engine::Color ComingSoonColor;
    SpritePtr CommonCardSprite, RareCardSprite, EpicCardSprite, LegendaryCardSprite;
    SpritePtr DamageSprite, ControlSprite, SustainSprite, MobilitySprite;
    SpritePtr DirectionSprite, UnitSprite, AroundSprite, SelfSprite, ConicSprite, GroundSprite;
    SpritePtr StatDelaySprite, StatDamageSprite, StatDurationSprite, StatRadiusSprite, StatRangeSprite,
        StatShieldSprite, StatSizeSprite, StatSpeedSprite;
    Engine::Color CommonCardBackGlow, RareCardBackGlow, EpicCardBackGlow, LegendaryCardBackGlow;
    Engine::Color EpicCardBackGlow_EpicLeg, LegendaryCardBackGlow_EpicLeg;
    Engine::Color CommonCardReveal, RareCardReveal, EpicCardReveal, LegendaryCardReveal;
    Engine::Color CommonCardSparks, RareCardSparks, EpicCardSparks, LegendaryCardSparks;
    Engine::Color CommonCardFrameColor, RareCardFrameColor, EpicCardFrameColor, LegendaryCardFrameColor;

    // Sprites: none for a rarity outside Common to Legendary.
    SpritePtr GetSmallBorderForRarity(CardRarity rarity) const;
    SpritePtr GetBorderForRarity(CardRarity rarity) const;
    SpritePtr GetGlowBorderForRarity(CardRarity rarity) const;
    SpritePtr GetGemForRarity(CardRarity rarity) const;
    SpritePtr GetRarityCardSpriteForRarity(CardRarity rarity) const;
    // Colours: white for another rarity; the frame colour transparent black.
    Engine::Color GetColorForRarity(CardRarity rarity) const;
    Engine::Color CardBackGlow(CardRarity rarity) const;
    Engine::Color CardBackGlow_EpicLeg(CardRarity rarity) const;
    Engine::Color CardReveal(CardRarity rarity) const;
    Engine::Color CardSparks(CardRarity rarity) const;
    Engine::Color GetFrameColorForRarity(CardRarity rarity) const;
    // Gradients: the legendary one for another rarity.
    Gradient GetGradientColorForRarity(CardRarity rarity) const;
    Gradient GetLevelGradientColorForRarity(CardRarity rarity) const;
    SpritePtr GetCategorySprite(CardCategory category) const;
    SpritePtr GetAimingSprite(AimingType aiming) const;
    // 0 bronze to 3 platinum; every other index (negative ones too) diamond.
    Gradient GetLeagueTextGradientColorForLeagueId(std::int32_t leagueIndex) const;
    SpritePtr GetStatSprite(CardStats stat) const;
};

} // namespace VT::DataContainers
