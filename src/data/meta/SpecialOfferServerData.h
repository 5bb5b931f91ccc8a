#pragma once

// The built-in special offers and their cells.

#include "data/profile/DailyOfferData.h"
#include "data/profile/RecordView.h"
#include "data/profile/StoreBundleData.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers {

class SpecialOfferCellServerData : public Identified {
    VT_REFLECTABLE(SpecialOfferCellServerData);

public:
    std::string GUID;
    // The platform store product.
    std::string AppStoreId = "com.orvanta.voidtidevtg.offer.1";
    std::string LocalizationId;
    NullableList<std::string> LocalizationArgs;
    float PriceCount = 0;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    std::int32_t ValueMultiplier = 0;
    bool ShowValueMultiplier = false;
    NullableList<ItemData> ItemIds;
    std::shared_ptr<Engine::Sprite> CommonBackground;
    std::shared_ptr<Engine::Sprite> PaidedBackground;
    // The object template of the cell's view.
    std::string ViewTemplate;

    // A new cell of the profile with a new identity and one purchase left.
    SpecialOfferCellData CreateData() const;
};

class SpecialOfferServerData : public Engine::DataAsset {
    VT_REFLECTABLE(SpecialOfferServerData);

public:
    std::string GUID;
    std::string Id;
    bool Enabled = true;
    // Localization keys of the title and the text.
    std::string LocalizationTitleId;
    std::string LocalizationId;
    std::string Description;
    // Time texts.
    std::string StartDate;
    std::string EndDate;
    std::int32_t Duration = 0;
    bool DestroyAfterPurchasing = false;
    // The object templates of the offer's model and view.
    std::string ModelTemplate;
    std::string ViewTemplate;
    // The identifiers of its cells.
    NullableList<std::string> Cells;
    std::string Type;

    // A new offer of the profile with a new identity and a new cell for each of Cells that has a cell
    // record (the others are logged and left out).
    SpecialOfferData CreateData() const;
};

} // namespace VT::DataContainers
