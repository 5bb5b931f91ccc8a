/*
 * Describes the special offer records to the reflection system and turns them into the profile's
 * own offers and cells. An offer record holds its cells as identifiers, so CreateData looks each
 * one up among the registry's cell records and lets the record found build its own profile cell.
 * The profile copy keeps the record's Id as the link back and takes a fresh GUID as its own
 * identity.
 */
#include "data/meta/SpecialOfferServerData.h"

#include "core/util/KLogger.h"
#include "data/json/DataAssets.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/json/Json.h"
#include "engine/math/Uuid.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(SpecialOfferCellServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(AppStoreId);
    VT_FIELD(LocalizationId);
    VT_FIELD(LocalizationArgs);
    VT_FIELD(PriceCount);
    VT_FIELD(PriceType);
    VT_FIELD(ValueMultiplier);
    VT_FIELD(ShowValueMultiplier);
    VT_FIELD(ItemIds);
    VT_FIELD(CommonBackground).JsonIgnore().MergeIgnore();
    VT_FIELD(PaidedBackground).JsonIgnore().MergeIgnore();
    VT_FIELD(ViewTemplate).JsonIgnore().MergeIgnore();
}
VT_ASSET_SERIALIZED(SpecialOfferCellServerData, ViewTemplate);
VT_DATA_ASSET(SpecialOfferCellServerData);

VT_DESCRIBE(SpecialOfferServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(Enabled);
    VT_FIELD(LocalizationTitleId);
    VT_FIELD(LocalizationId);
    VT_FIELD(Description);
    VT_FIELD(StartDate);
    VT_FIELD(EndDate);
    VT_FIELD(Duration);
    VT_FIELD(DestroyAfterPurchasing);
    VT_FIELD(ModelTemplate).JsonIgnore().MergeIgnore();
    VT_FIELD(ViewTemplate).JsonIgnore().MergeIgnore();
    VT_FIELD(Cells);
    VT_FIELD(Type);
}
VT_ASSET_SERIALIZED(SpecialOfferServerData, ModelTemplate, ViewTemplate);
VT_DATA_ASSET(SpecialOfferServerData);

// Two calls on one record give cells with the same Id but different GUIDs, so the GUID tells
// copies apart.
SpecialOfferCellData SpecialOfferCellServerData::CreateData() const {
    SpecialOfferCellData cell;
    cell.GUID = Engine::Uuid::NewV4().ToString();
    cell.Id = Id;
    cell.PurchasesLeft = 1;
    cell.AppStoreId = AppStoreId;
    return cell;
}

SpecialOfferData SpecialOfferServerData::CreateData() const {
    SpecialOfferData offer;
    offer.GUID = Engine::Uuid::NewV4().ToString();
    offer.Id = Id;
    offer.EndDate = EndDate;
    // The list is created before Cells is tested, so an offer without cells carries an empty list
    // rather than an absent one.
    auto& cells = offer.CellData.emplace();
    if (Cells) {
        const auto& records = MetaRegistryData::SpecialOfferItemServerData();
        for (const std::string& id : *Cells) {
            // Null registry entries are skipped before their Id is read. The match is exact, and
            // the first record with the identifier wins.
            const auto record =
                std::find_if(records.begin(), records.end(), [&](const auto& cell) { return cell && cell->Id == id; });
            if (record == records.end()) {
                KLogger::LogError("[SpecialOfferServerData] The offer \"" + Id + "\" names the cell \"" + id +
                                  "\", which is missing from the data.");
                // One missing cell does not spoil the offer: with Cells of a, b, c and no record
                // for b, the result holds a and c in that order.
                continue;
            }
            cells.push_back((*record)->CreateData());
        }
    }
    return offer;
}

} // namespace VT::DataContainers
