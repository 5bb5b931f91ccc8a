/*
 * Describes three data assets to the reflection system, so that their plain fields take part in
 * JSON and merging while pictures stay out of both, and picks store and skin-card art by rarity.
 * The getters pass their own members to one of two selectors: one refuses an unknown rarity, the
 * other falls back to a default. Most return references into the asset, valid only as long as the
 * asset lives and the member is not reassigned. The NameMissing methods create sprites for empty
 * slots, so a getter called before them can hand out a null pointer.
 */
#include "data/meta/CurrencyServerData.h"

#include "data/json/DataAssets.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace VT::DataContainers {

VT_DESCRIBE(CurrencyServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(Sprite).JsonIgnore().MergeIgnore();
    VT_FIELD(ShadowSprite).JsonIgnore().MergeIgnore();
    VT_FIELD(BacklightSprite).JsonIgnore().MergeIgnore();
    VT_FIELD(GlowParticle).JsonIgnore().MergeIgnore();
    // Unlike the sprite pointers above, the path is an ordinary field and stays in JSON and
    // merging.
    VT_FIELD(SpritePath);
    VT_FIELD(NameId).JsonIgnore().MergeIgnore();
    VT_FIELD(PriceType);
    VT_FIELD(ShardCount);
    VT_FIELD(ProductId);
}
VT_ASSET_SERIALIZED(CurrencyServerData, GlowParticle, NameId);
VT_DATA_ASSET(CurrencyServerData);

// Shorthand for picture members, which are runtime objects and not JSON values. It serves single
// sprites and the border sprite lists alike, and is undefined after the last description that
// needs it.
#define VT_SPRITE(Name) VT_FIELD(Name).JsonIgnore().MergeIgnore()

VT_DESCRIBE(StoreCustomizationItemViewSettings) {
    VT_BASE(Engine::DataAsset);
    VT_SPRITE(BaseFrame);
    VT_SPRITE(CommonFrame);
    VT_SPRITE(RareFrame);
    VT_SPRITE(EpicFrame);
    VT_SPRITE(LegendaryFrame);
    VT_SPRITE(BaseStrip);
    VT_SPRITE(CommonStrip);
    VT_SPRITE(RareStrip);
    VT_SPRITE(EpicStrip);
    VT_SPRITE(LegendaryStrip);
    VT_SPRITE(BaseGem);
    VT_SPRITE(CommonGem);
    VT_SPRITE(RareGem);
    VT_SPRITE(EpicGem);
    VT_SPRITE(LegendaryGem);
}
VT_DATA_ASSET(StoreCustomizationItemViewSettings);

VT_DESCRIBE(SkinCardViewResources) {
    VT_BASE(Engine::DataAsset);
    // The colors are plain fields, so JSON and merging can change them, unlike the sprites below.
    VT_FIELD(BasicSkinColor);
    VT_FIELD(CommonSkinColor);
    VT_FIELD(RareSkinColor);
    VT_FIELD(EpicSkinColor);
    VT_FIELD(LegendarySkinColor);
    VT_FIELD(BasicTextColor);
    VT_FIELD(CommonTextColor);
    VT_FIELD(RareTextColor);
    VT_FIELD(EpicTextColor);
    VT_FIELD(LegendaryTextColor);
    VT_SPRITE(CommonGemSprite);
    VT_SPRITE(RareGemSprite);
    VT_SPRITE(EpicGemSprite);
    VT_SPRITE(LegendaryGemSprite);
    VT_SPRITE(BasicBorderSprites);
    VT_SPRITE(CommonBorderSprites);
    VT_SPRITE(RareBorderSprites);
    VT_SPRITE(EpicBorderSprites);
    VT_SPRITE(LegendaryBorderSprites);
    VT_SPRITE(CommonHeaderSprite);
    VT_SPRITE(RareHeaderSprite);
    VT_SPRITE(EpicHeaderSprite);
    VT_SPRITE(LegendaryHeaderSprite);
}
VT_DATA_ASSET(SkinCardViewResources);

#undef VT_SPRITE

namespace {

using Customization::SkinRarity;
using SpritePtr = std::shared_ptr<Engine::Sprite>;

// Returns one of its arguments by reference, so callers must pass members or other lasting
// objects, never temporaries. Basic has a picture of its own here.
const SpritePtr& ByRarity(SkinRarity rarity, const SpritePtr& basic, const SpritePtr& common, const SpritePtr& rare,
                          const SpritePtr& epic, const SpritePtr& legendary) {
    switch (rarity) {
    case SkinRarity::Basic:
        return basic;
    case SkinRarity::Common:
        return common;
    case SkinRarity::Rare:
        return rare;
    case SkinRarity::Epic:
        return epic;
    case SkinRarity::Legendary:
        return legendary;
    // A value outside the five rarities throws instead of yielding some default picture.
    default:
        throw std::invalid_argument("rarity");
    }
}

// Never throws: Basic and any unknown value both give `fallback`. The result refers to one of the
// arguments, so the same lifetime rule holds as for ByRarity.
template <class T>
const T& CommonToLegendary(SkinRarity rarity, const T& fallback, const T& common, const T& rare, const T& epic,
                           const T& legendary) {
    switch (rarity) {
    case SkinRarity::Common:
        return common;
    case SkinRarity::Rare:
        return rare;
    case SkinRarity::Epic:
        return epic;
    case SkinRarity::Legendary:
        return legendary;
    default:
        return fallback;
    }
}

} // namespace

const SpritePtr& StoreCustomizationItemViewSettings::GetFrame(SkinRarity rarity) const {
    return ByRarity(rarity, BaseFrame, CommonFrame, RareFrame, EpicFrame, LegendaryFrame);
}

const SpritePtr& StoreCustomizationItemViewSettings::GetStrip(SkinRarity rarity) const {
    return ByRarity(rarity, BaseStrip, CommonStrip, RareStrip, EpicStrip, LegendaryStrip);
}

const SpritePtr& StoreCustomizationItemViewSettings::GetGem(SkinRarity rarity) const {
    return ByRarity(rarity, BaseGem, CommonGem, RareGem, EpicGem, LegendaryGem);
}

// Fills only null slots, so sprites already set survive and a second call changes nothing more.
// The path is built from kind and rarity: an empty RareStrip becomes "Store/Strips/Rare".
void StoreCustomizationItemViewSettings::NameMissingSprites() {
    constexpr Engine::Vector2 PictureSize{64, 64};
    // Takes the pointer by reference so that the new sprite lands in the member itself.
    const auto name = [&](SpritePtr& sprite, const char* kind, const char* rarity) {
        if (!sprite) {
            sprite = Engine::Sprite::Create(std::string("Store/") + kind + "/" + rarity, PictureSize);
        }
    };
    // The tuples hold addresses of the members; holding the shared pointers themselves would fill
    // copies and leave the asset unchanged.
    for (auto [frame, strip, rarity] :
         {std::tuple{&BaseFrame, &BaseStrip, "Base"}, std::tuple{&CommonFrame, &CommonStrip, "Common"},
          std::tuple{&RareFrame, &RareStrip, "Rare"}, std::tuple{&EpicFrame, &EpicStrip, "Epic"},
          std::tuple{&LegendaryFrame, &LegendaryStrip, "Legendary"}}) {
        name(*frame, "Frames", rarity);
        name(*strip, "Strips", rarity);
    }
    // BaseGem is not in this list, so GetGem for Basic can still return null afterwards.
    for (auto [gem, rarity] : {std::pair{&CommonGem, "Common"}, std::pair{&RareGem, "Rare"},
                               std::pair{&EpicGem, "Epic"}, std::pair{&LegendaryGem, "Legendary"}}) {
        name(*gem, "Gems", rarity);
    }
}

const Engine::Color& SkinCardViewResources::GetSkinBackgroundColorForRarity(SkinRarity rarity) const {
    return CommonToLegendary(rarity, BasicSkinColor, CommonSkinColor, RareSkinColor, EpicSkinColor, LegendarySkinColor);
}

const Engine::Color& SkinCardViewResources::GetTextBackgroundColorForRarity(SkinRarity rarity) const {
    return CommonToLegendary(rarity, BasicTextColor, CommonTextColor, RareTextColor, EpicTextColor, LegendaryTextColor);
}

// Creates a sprite for each empty gem slot, such as "Skins/Gems/Epic", and keeps those already
// set. There is no Basic entry because Basic shares the Common gem.
void SkinCardViewResources::NameMissingGems() {
    constexpr Engine::Vector2 GemSize{64, 64};
    for (auto [gem, name] : {std::pair{&CommonGemSprite, "Common"}, std::pair{&RareGemSprite, "Rare"},
                             std::pair{&EpicGemSprite, "Epic"}, std::pair{&LegendaryGemSprite, "Legendary"}}) {
        if (!*gem) {
            *gem = Engine::Sprite::Create(std::string("Skins/Gems/") + name, GemSize);
        }
    }
}

// Returns by value, unlike the other getters, because an unknown rarity yields a null pointer that
// no member holds.
SpritePtr SkinCardViewResources::GetGemSpriteForRarity(SkinRarity rarity) const {
    switch (rarity) {
    case SkinRarity::Basic:
    case SkinRarity::Common:
        return CommonGemSprite;
    case SkinRarity::Rare:
        return RareGemSprite;
    case SkinRarity::Epic:
        return EpicGemSprite;
    case SkinRarity::Legendary:
        return LegendaryGemSprite;
    default:
        return nullptr;
    }
}

// Basic and unknown rarities get the Basic list. The list may be empty, so check its size before
// indexing.
const std::vector<SpritePtr>& SkinCardViewResources::GetBorderSpirtes(SkinRarity rarity) const {
    return CommonToLegendary(rarity, BasicBorderSprites, CommonBorderSprites, RareBorderSprites, EpicBorderSprites,
                             LegendaryBorderSprites);
}

// Basic has no header of its own: the Common header is passed twice, first as the fallback, so
// Basic and unknown rarities show it too.
const SpritePtr& SkinCardViewResources::GetHeaderSpriteForRarity(SkinRarity rarity) const {
    return CommonToLegendary(rarity, CommonHeaderSprite, CommonHeaderSprite, RareHeaderSprite, EpicHeaderSprite,
                             LegendaryHeaderSprite);
}

} // namespace VT::DataContainers
