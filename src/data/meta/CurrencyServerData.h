#pragma once

// Currencies, and the store's presentation of skins by rarity.

#include "data/meta/SkinServerData.h"
#include "data/profile/DailyOfferData.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers {

class CurrencyServerData : public Identified {
    VT_REFLECTABLE(CurrencyServerData);

public:
    static constexpr std::string_view HARD_CURRENCY_ID = "Gem";
    static constexpr std::string_view SOFT_CURRENCY_ID = "Gold";

    std::string GUID;
    std::shared_ptr<Engine::Sprite> Sprite;
    std::shared_ptr<Engine::Sprite> ShadowSprite;
    std::shared_ptr<Engine::Sprite> BacklightSprite;
    // The glow effect's object template.
    std::string GlowParticle;
    std::string SpritePath;
    // Localization key of the name; not in JSON, not merged.
    std::string NameId;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    // Most coin pieces flown by the purchase animation.
    std::int32_t ShardCount = 0;
    std::string ProductId;
};

// Frames, strips and gems of store customization items by skin rarity.
class StoreCustomizationItemViewSettings : public Engine::DataAsset {
    VT_REFLECTABLE(StoreCustomizationItemViewSettings);

public:
    std::shared_ptr<Engine::Sprite> BaseFrame, CommonFrame, RareFrame, EpicFrame, LegendaryFrame;
    std::shared_ptr<Engine::Sprite> BaseStrip, CommonStrip, RareStrip, EpicStrip, LegendaryStrip;
    std::shared_ptr<Engine::Sprite> BaseGem, CommonGem, RareGem, EpicGem, LegendaryGem;

    // The Base, Common, Rare, Epic or Legendary picture for Basic to Legendary; any other rarity (Mythic
    // included) throws std::invalid_argument naming "rarity".
    const std::shared_ptr<Engine::Sprite>& GetFrame(Customization::SkinRarity rarity) const;
    const std::shared_ptr<Engine::Sprite>& GetStrip(Customization::SkinRarity rarity) const;
    const std::shared_ptr<Engine::Sprite>& GetGem(Customization::SkinRarity rarity) const;
    // Names the pictures the data leaves out after their kind and rarity ("Store/Frames/Rare"): pictures are not
    // part of the data. Base items wear no gem.
    void NameMissingSprites();
};

// Colours, gems, borders and headers of skin cards by skin rarity.
class SkinCardViewResources : public Engine::DataAsset {
    VT_REFLECTABLE(SkinCardViewResources);

public:
    Engine::Color BasicSkinColor = Engine::Color::white;
    Engine::Color CommonSkinColor = Engine::Color::white;
    Engine::Color RareSkinColor = Engine::Color::white;
    Engine::Color EpicSkinColor = Engine::Color::white;
    Engine::Color LegendarySkinColor = Engine::Color::white;
    Engine::Color BasicTextColor = Engine::Color::white;
    Engine::Color CommonTextColor = Engine::Color::white;
    Engine::Color RareTextColor = Engine::Color::white;
    Engine::Color EpicTextColor = Engine::Color::white;
    Engine::Color LegendaryTextColor = Engine::Color::white;
    std::shared_ptr<Engine::Sprite> CommonGemSprite, RareGemSprite, EpicGemSprite, LegendaryGemSprite;
    std::vector<std::shared_ptr<Engine::Sprite>> BasicBorderSprites, CommonBorderSprites, RareBorderSprites,
        EpicBorderSprites, LegendaryBorderSprites;
    std::shared_ptr<Engine::Sprite> CommonHeaderSprite, RareHeaderSprite, EpicHeaderSprite, LegendaryHeaderSprite;

    // Common to Legendary their own; Basic, Mythic and any other the Basic colour.
    const Engine::Color& GetSkinBackgroundColorForRarity(Customization::SkinRarity rarity) const;
    const Engine::Color& GetTextBackgroundColorForRarity(Customization::SkinRarity rarity) const;
    // Names the gems the data leaves out after the rarity ("Skins/Gems/Rare"): pictures are not part of the data.
    void NameMissingGems();
    // Basic and Common the Common gem; Rare to Legendary their own; none for Mythic and any other.
    std::shared_ptr<Engine::Sprite> GetGemSpriteForRarity(Customization::SkinRarity rarity) const;
    // Common to Legendary their own; the Basic borders otherwise (so spelled).
    const std::vector<std::shared_ptr<Engine::Sprite>>& GetBorderSpirtes(Customization::SkinRarity rarity) const;
    // Rare to Legendary their own; the Common header otherwise.
    const std::shared_ptr<Engine::Sprite>& GetHeaderSpriteForRarity(Customization::SkinRarity rarity) const;
};

} // namespace VT::DataContainers
