#pragma once

// The built-in record of one avatar picture, and the rarity scale it uses.

#include "data/profile/RecordView.h"
#include "data/registry/Identified.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace VT::DataContainers {

enum class Rarity : std::int32_t { Basic = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4, Mythic = 5 };
VT_ENUM(Rarity, Basic, Common, Rare, Epic, Legendary, Mythic);

// An avatar's presentation: its picture and the localization keys of its name and description.
class AvatarMeta {
    VT_REFLECTABLE(AvatarMeta);

public:
    // Not JSON: pictures are not part of the data files.
    std::shared_ptr<Engine::Sprite> Icon;
    std::string NameId;
    std::string DescriptionId;
};

class IAvatarServerData {
public:
    virtual ~IAvatarServerData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    VT_VIEW(DataContainers::Rarity, Rarity);
    virtual void SetRarity(DataContainers::Rarity rarity) = 0;
    VT_VIEW(const AvatarMeta&, Meta);
    virtual void SetMeta(AvatarMeta meta) = 0;
};

// A built-in data record describing one avatar picture.
class AvatarServerData : public Identified, public IAvatarServerData {
    VT_REFLECTABLE(AvatarServerData);

public:
    DataContainers::Rarity Rarity = DataContainers::Rarity::Basic;
    // Presentation only: left out of JSON and of the balance overlay (the asset form carries it).
    AvatarMeta Meta;
    bool IsDefault = true;

    const std::string& GetId() const override { return Id; }
    void SetId(std::string id) override { Id = std::move(id); }
    DataContainers::Rarity GetRarity() const override { return Rarity; }
    void SetRarity(DataContainers::Rarity rarity) override { Rarity = rarity; }
    const AvatarMeta& GetMeta() const override { return Meta; }
    void SetMeta(AvatarMeta meta) override { Meta = std::move(meta); }
};

} // namespace VT::DataContainers
