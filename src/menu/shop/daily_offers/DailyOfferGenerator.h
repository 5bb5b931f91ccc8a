#pragma once

// The store's daily offers as bundles: runs the profile's daily offer request, reads the row back and puts one
// bundle per offer into the catalogue, each with the type record that ties it to its offer and its purchased
// record.

#include "core/util/DateTime.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/MonoBehaviour.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Models {
class DailyOfferModel;
}

// Apart from the profile's generator steps of the tutorial layout, which share the interface's name.
namespace VT::Shop::DailyOffers {

using OfferList = std::vector<std::shared_ptr<Models::DailyOfferModel>>;
using BundlePtr = std::shared_ptr<DataContainers::IStoreBundleData>;
// Called with the first slot that changed.
using OffersGenerated = std::function<void(int startBySlot)>;

class IDailyOfferCreator {
public:
    // What GetCount and GetOfferingPrice give an offer that can have no count: a card price of 0, a card
    // without a record, a count that is not a finite whole number.
    static constexpr int NoCount = -1;

    virtual ~IDailyOfferCreator() = default;
    virtual int GetOfferingPrice(int offerIndex, const Models::DailyOfferModel& dailyOffer) = 0;
    virtual int GetCount(int offerIndex, const Models::DailyOfferModel& dailyOffer) = 0;
};

// A card offer's count and gold price: as many cards as the slot's offering buys at the card's price, rounded
// up, for that many times the price.
class DailyOfferCreator : public Engine::MonoBehaviour, public IDailyOfferCreator {
public:
    void Construct(IRegistryDataAdapter& registry, IPlayerClientDataAdapter& player) {
        _registry = &registry;
        _player = &player;
    }

    int GetOfferingPrice(int offerIndex, const Models::DailyOfferModel& dailyOffer) override;
    int GetCount(int offerIndex, const Models::DailyOfferModel& dailyOffer) override;

private:
    // The card's price and the slot's offering at the offer's stage; false (logged) when there is no price.
    bool Read(int offerIndex, const Models::DailyOfferModel& dailyOffer, std::int32_t& offering,
              std::int32_t& cardPrice) const;

    IRegistryDataAdapter* _registry = nullptr;
    IPlayerClientDataAdapter* _player = nullptr;
};

class IDailyOfferGenerator {
public:
    virtual ~IDailyOfferGenerator() = default;
    virtual DateTime GetReceivedDateTime() = 0;
    virtual const OfferList& GetCurrentOffers() = 0;
    virtual bool DayPassed() = 0;
    // Each gives the offer's bundle, put into the catalogue, or none when the offer can have none.
    virtual BundlePtr GetCardStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) = 0;
    virtual BundlePtr GetSpecialOfferStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) = 0;
    virtual BundlePtr GetGiftStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) = 0;
    virtual BundlePtr GetCustomizationBundleData(int i, const Models::DailyOfferModel& dailyOffer) = 0;
    virtual bool IsHaveGeneratedOffers() = 0;
    virtual void GenerateNewOffers(OffersGenerated offersGenerated) = 0;
    virtual void GenerateOldOffers(OffersGenerated offersGenerated) = 0;
    // Only the slots a higher league adds; nothing is called back when the row already has them all.
    virtual void GenerateNewOffersWhenLeagueUpdated(OffersGenerated offersGenerated) = 0;
    virtual void RemoveStoreItemData(const BundlePtr& storeBundleData) = 0;
};

// Holds no state: the offers live in the profile, the bundles in the catalogue.
class DailyOfferGenerator : public Engine::MonoBehaviour, public IDailyOfferGenerator {
public:
    static constexpr const char* CardBundlePrefix = "DailyOffer_";
    static constexpr const char* SpecialBundlePrefix = "DailyOffer_Special_";

    void Construct(IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry,
                   DataContainers::IStoreBundleDataContainer& catalogue, IDailyOfferCreator& creator) {
        _player = &player;
        _registry = &registry;
        _catalogue = &catalogue;
        _creator = &creator;
    }

    DateTime GetReceivedDateTime() override;
    const OfferList& GetCurrentOffers() override;
    bool DayPassed() override;
    BundlePtr GetCardStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) override;
    BundlePtr GetSpecialOfferStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) override;
    BundlePtr GetGiftStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) override;
    BundlePtr GetCustomizationBundleData(int i, const Models::DailyOfferModel& dailyOffer) override;
    bool IsHaveGeneratedOffers() override;
    void GenerateNewOffers(OffersGenerated offersGenerated) override;
    void GenerateOldOffers(OffersGenerated offersGenerated) override;
    void GenerateNewOffersWhenLeagueUpdated(OffersGenerated offersGenerated) override;
    void RemoveStoreItemData(const BundlePtr& storeBundleData) override;

    void SendRequest(bool byLeagueUp, OffersGenerated offersGenerated);
    // The bundle's kind and purchased records, of this generator's offer kind.
    void AddOfferRecords(const std::string& bundleId, const std::string& offerId, bool isPurchased);

protected:
    // What the bundles' type records say they are.
    DataContainers::StoreOfferType _offerType = DataContainers::StoreOfferType::DailyOffer;
    IPlayerClientDataAdapter* _player = nullptr;
    IRegistryDataAdapter* _registry = nullptr;
    DataContainers::IStoreBundleDataContainer* _catalogue = nullptr;

private:
    IDailyOfferCreator* _creator = nullptr;
};

} // namespace VT::Shop::DailyOffers
