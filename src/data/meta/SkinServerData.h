#pragma once

// Skins: body skins, weapons and emotes, their presentation, and the collections that hold them.

#include "data/profile/RecordView.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT {

enum class CustomizationTarget : std::uint8_t { Hat = 0, Body = 1, Weapon = 2 };
VT_ENUM(CustomizationTarget, Hat, Body, Weapon);

} // namespace VT

namespace VT::DataContainers::Meta::Customization {

// What a skin adds (a set of bits).
enum class SkinFeature : std::int32_t { None = 0, Recolor = 1, Vfx = 2, Animation = 4, Sound = 8, Effect = 16 };
VT_ENUM(SkinFeature, None, Recolor, Vfx, Animation, Sound, Effect);

} // namespace VT::DataContainers::Meta::Customization

namespace VT::DataContainers::Customization {

enum class SlotType : std::int32_t { Body = 0, Weapon = 1, Emote = 2 };
VT_ENUM(SlotType, Body, Weapon, Emote);

enum class SkinRarity : std::int32_t { Basic = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4, Mythic = 5 };
VT_ENUM(SkinRarity, Basic, Common, Rare, Epic, Legendary, Mythic);

class ISkinServerData {
public:
    virtual ~ISkinServerData() = default;
    virtual const std::string& GetId() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual const std::string& GetBaseSkinId() const = 0;
    virtual void SetBaseSkinId(std::string id) = 0;
    virtual SlotType GetSlot() const = 0;
    virtual void SetSlot(SlotType slot) = 0;
    virtual SkinRarity GetRarity() const = 0;
    virtual void SetRarity(SkinRarity rarity) = 0;
    virtual bool GetHide() const = 0;
    virtual void SetHide(bool hide) = 0;
    virtual bool GetLimited() const = 0;
    virtual void SetLimited(bool limited) = 0;
    virtual bool IsBaseSkin() const = 0;
};

// One skin.
class SkinServerData : public Identified, public ISkinServerData {
    VT_REFLECTABLE(SkinServerData);

public:
    // For a recolour, the skin it recolours; empty for a base skin.
    std::string BaseSkinId;
    SlotType Slot = SlotType::Body;
    SkinRarity Rarity = SkinRarity::Basic;
    // The hero the skin belongs to.
    std::string CharacterId;
    // Not shown in lists.
    bool Hide = false;
    bool Limited = false;

    const std::string& GetId() const override { return Id; }
    void SetId(std::string id) override { Id = std::move(id); }
    const std::string& GetBaseSkinId() const override { return BaseSkinId; }
    void SetBaseSkinId(std::string id) override { BaseSkinId = std::move(id); }
    SlotType GetSlot() const override { return Slot; }
    void SetSlot(SlotType slot) override { Slot = slot; }
    SkinRarity GetRarity() const override { return Rarity; }
    void SetRarity(SkinRarity rarity) override { Rarity = rarity; }
    bool GetHide() const override { return Hide; }
    void SetHide(bool hide) override { Hide = hide; }
    bool GetLimited() const override { return Limited; }
    void SetLimited(bool limited) override { Limited = limited; }
    bool IsBaseSkin() const override { return BaseSkinId.empty(); }
};

class ISkinMetaData {
public:
    virtual ~ISkinMetaData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, NameId);
    VT_VIEW(const std::string&, DescriptionId);
    VT_VIEW(const std::string&, ChatTextId);
    VT_VIEW(const std::shared_ptr<Engine::Sprite>&, Icon);
    VT_VIEW(Meta::Customization::SkinFeature, Feature);
};

// A skin's presentation.
class SkinMeta : public Engine::DataAsset, public ISkinMetaData {
    VT_REFLECTABLE(SkinMeta);

public:
    std::string Id;
    // Localization keys of the name, the description and an emote's chat text.
    std::string NameId;
    std::string DescriptionId;
    std::string ChatTextId;
    std::shared_ptr<Engine::Sprite> Icon;
    Meta::Customization::SkinFeature Feature = Meta::Customization::SkinFeature::None;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(NameId)
    VT_VIEW_OF(DescriptionId)
    VT_VIEW_OF(ChatTextId)
    VT_VIEW_OF(Icon)
    VT_VIEW_OF(Feature)
};

// A list of skins (body skins, or weapons and emotes).
class SkinAsset : public Engine::DataAsset {
    VT_REFLECTABLE(SkinAsset);

public:
    // The first skin with the identifier; null when none.
    std::shared_ptr<SkinServerData> Get(std::string_view id) const;
    // The first skin; null for an empty list.
    std::shared_ptr<SkinServerData> GetDefault() const;
    std::vector<std::string> GetIds() const;
    const std::vector<std::shared_ptr<SkinServerData>>& GetList() const { return _skins; }
    // In memory only.
    void Add(std::shared_ptr<SkinServerData> skin);
    // The first skin with the identifier, when there is one.
    void Remove(std::string_view id);
    void Remove(const std::shared_ptr<SkinServerData>& skin);

private:
    std::vector<std::shared_ptr<SkinServerData>> _skins;
};

} // namespace VT::DataContainers::Customization
