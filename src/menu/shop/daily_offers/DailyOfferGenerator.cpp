/*
 * Turns the player's daily offers into store bundles with a price, a name and an id, and puts them
 * into the catalogue. A request runs first; once it succeeds, the callback brings the first
 * changed slot, and the caller then reads the offers and asks for a bundle for each. Card offers
 * get their count and price from the creator, special offers carry a fixed price, and gifts reuse
 * a bundle from the balance data. A bundle enters the catalogue before its offer records are
 * written, and an offer that cannot be built gives a null bundle.
 */
#include "menu/shop/daily_offers/DailyOfferGenerator.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/Ref.h"
#include "engine/math/Uuid.h"
#include "profile/daily/DailyOfferOperations.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/OfferModels.h"
#include "profile/operations/ServerClock.h"

#include <cmath>
#include <limits>
#include <utility>

namespace VT::Shop::DailyOffers {

namespace {

// Fills in the item list alone. The caller still has to set id, name, type and price before the
// bundle goes into the catalogue.
std::shared_ptr<DataContainers::StoreBundleData> OneItemBundle(const std::string& itemId, std::int32_t count) {
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    auto item = std::make_shared<DataContainers::ItemData>();
    item->ItemId = itemId;
    item->Count = count;
    bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{{item}});
    return bundle;
}

// GetCurrentOffers returns a reference, so the case without a player needs an empty list that
// outlives the call; the static provides it.
const OfferList& NoOffers() {
    static const OfferList none;
    return none;
}

} // namespace

// ---- DailyOfferCreator ----

bool DailyOfferCreator::Read(int offerIndex, const Models::DailyOfferModel& dailyOffer, std::int32_t& offering,
                             std::int32_t& cardPrice) const {
    // A missing registry leaves both pointers null, so the one check below covers it together with
    // a missing record.
    const auto balance = _registry ? _registry->DailyOfferServerData() : nullptr;
    const auto card = _registry ? _registry->GetDataById<DataContainers::CardServerData>(dailyOffer.ItemId) : nullptr;
    if (!balance || !card) {
        KLogger::LogErrorFormat("[DailyOfferCreator] no daily offer balance or card record for \"{0}\"",
                                dailyOffer.ItemId);
        return false;
    }
    // A stage stored in the offer takes precedence over the player's present one, which keeps the
    // offering the same while the player moves through stages. The undefined marker falls back to
    // the player's current global stage, or to 0 without a league.
    std::int32_t stage = dailyOffer.LeagueGlobalStageId;
    if (stage == Models::DailyOfferModel::UndefinedLeagueGlobalStageId) {
        const auto league = _player ? _player->League() : nullptr;
        stage = league ? league->GetGlobalStageId() : 0;
    }
    // The out parameters are written on the success path alone; after a false result they keep
    // what the caller put in.
    offering = balance->GetOfferingPrice(offerIndex, stage);
    cardPrice = balance->GetCardPrice(card->Rarity());
    return true;
}

// With an offering of 100 and a card price of 30, 100 / 30 is 3.33 and the count becomes 4. An
// offering of 90 divides evenly and gives 3.
int DailyOfferCreator::GetCount(int offerIndex, const Models::DailyOfferModel& dailyOffer) {
    std::int32_t offering = 0;
    std::int32_t cardPrice = 0;
    if (!Read(offerIndex, dailyOffer, offering, cardPrice)) {
        return NoCount;
    }
    // Both operands become float before the division; integer division would drop the remainder
    // first and leave ceil nothing to round up.
    const float count = std::ceil(static_cast<float>(offering) / static_cast<float>(cardPrice));
    // A card price of 0 divides into infinity or NaN; a count past int's range has no product either.
    if (!std::isfinite(count) || count < 0.0F || count >= static_cast<float>(std::numeric_limits<int>::max())) {
        KLogger::LogErrorFormat("[DailyOfferCreator] the card \"{0}\" at slot {1} has no count: offering {2}, "
                                "card price {3}",
                                dailyOffer.ItemId, offerIndex, offering, cardPrice);
        return NoCount;
    }
    // The cast stays within int's range: the largest int becomes 2147483648 as a float, and the
    // check above refuses that value and anything beyond it.
    return static_cast<int>(count);
}

// The price follows the rounded count, not the offering: an offering of 100 at 30 a card gives 4
// cards for 120. GetCount comes first because it has already refused prices that cannot divide;
// the second Read fetches the card price for the product.
int DailyOfferCreator::GetOfferingPrice(int offerIndex, const Models::DailyOfferModel& dailyOffer) {
    std::int32_t offering = 0;
    std::int32_t cardPrice = 0;
    const int count = GetCount(offerIndex, dailyOffer);
    if (count == NoCount || !Read(offerIndex, dailyOffer, offering, cardPrice)) {
        return NoCount;
    }
    // Widened to 64 bits before multiplying, since two 32-bit factors can overflow an int and the
    // range check below would come too late.
    const auto price = static_cast<std::int64_t>(cardPrice) * count;
    if (price > std::numeric_limits<int>::max()) {
        KLogger::LogErrorFormat("[DailyOfferCreator] the card \"{0}\" at slot {1} costs past the price range",
                                dailyOffer.ItemId, offerIndex);
        return NoCount;
    }
    return static_cast<int>(price);
}

// ---- DailyOfferGenerator ----

DateTime DailyOfferGenerator::GetReceivedDateTime() {
    return _player ? TimeUtils::InnerTimeToUtc(_player->DailyOfferReceivedDateTime()) : DateTime();
}

const OfferList& DailyOfferGenerator::GetCurrentOffers() {
    return _player ? _player->DailyOfferCurrentList() : NoOffers();
}

// Compares the server clock's time, not the device's, with the moment the row was received, by the
// request's own rule.
bool DailyOfferGenerator::DayPassed() {
    return Requests::DailyOfferGetRequest::DayPassed(Requests::ServerClock::Now(), GetReceivedDateTime());
}

// Looks at the previous list, not at the current one that GetCurrentOffers returns.
bool DailyOfferGenerator::IsHaveGeneratedOffers() {
    return _player && !_player->DailyOfferPrevList().empty();
}

BundlePtr DailyOfferGenerator::GetCardStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) {
    if (!_creator || !_catalogue || !_registry) {
        return nullptr;
    }
    const auto card = _registry->GetDataById<DataContainers::CardServerData>(dailyOffer.ItemId);
    // A missing card record is turned into NoCount too, so the check below handles all three
    // failures in one place.
    const int count = card ? _creator->GetCount(offerIndex, dailyOffer) : IDailyOfferCreator::NoCount;
    // Without a count the price is not asked for, which spares a second round of the creator's
    // error messages for the same offer.
    const int price = count == IDailyOfferCreator::NoCount ? count : _creator->GetOfferingPrice(offerIndex, dailyOffer);
    if (count == IDailyOfferCreator::NoCount || price == IDailyOfferCreator::NoCount) {
        KLogger::LogErrorFormat("[DailyOfferGenerator] the card offer \"{0}\" at slot {1} gets no bundle",
                                dailyOffer.ItemId, offerIndex);
        return nullptr;
    }
    auto bundle = OneItemBundle(dailyOffer.ItemId, count);
    bundle->SetPriceType(DataContainers::PriceType::Gold);
    bundle->Name = card->NameId();
    // "DailyOffer_{item}_{guid}": each build of an offer gets a bundle id of its own.
    bundle->Id = CardBundlePrefix + dailyOffer.ItemId + "_" + Engine::Uuid::NewV4().ToString();
    bundle->Price = static_cast<float>(price);
    bundle->Type = DataContainers::StoreBundleType::Card;
    if (!_catalogue->AddBundleData(bundle)) {
        return nullptr;
    }
    // Written after the catalogue has accepted the bundle, so a refused bundle leaves no records
    // behind. The key is the bundle's freshly made id, not the item's.
    AddOfferRecords(bundle->Id, dailyOffer.ItemId, dailyOffer.Purchased);
    return bundle;
}

BundlePtr DailyOfferGenerator::GetSpecialOfferStoreBundleData(int /*offerIndex*/,
                                                              const Models::DailyOfferModel& dailyOffer) {
    if (!_catalogue || !_registry) {
        return nullptr;
    }
    // A special offer is one piece of its item. Without a fixed price, the price and its type stay
    // as the new bundle had them.
    auto bundle = OneItemBundle(dailyOffer.ItemId, 1);
    if (dailyOffer.FixedPrice) {
        bundle->SetPriceType(dailyOffer.FixedPrice->Type);
        bundle->Price = static_cast<float>(dailyOffer.FixedPrice->Count);
    }
    // Unlike a card bundle's id, this one has no random part: the same item gives the same id at
    // every build.
    bundle->Id = SpecialBundlePrefix + dailyOffer.ItemId;
    // Chests are looked up first, so an id with both a chest and a card record would be sold as a
    // chest. An id with neither is dropped before it reaches the catalogue.
    if (const auto chest = _registry->GetDataById<DataContainers::ChestServerData>(dailyOffer.ItemId)) {
        bundle->Type = DataContainers::StoreBundleType::Chest;
        bundle->Name = chest->FriendlyName;
    } else if (const auto card = _registry->GetDataById<DataContainers::CardServerData>(dailyOffer.ItemId)) {
        bundle->Type = DataContainers::StoreBundleType::Card;
        bundle->Name = card->NameId();
    } else {
        KLogger::LogErrorFormat("[DailyOfferGenerator] the special offer \"{0}\" is neither a chest nor a card",
                                dailyOffer.ItemId);
        return nullptr;
    }
    if (!_catalogue->AddBundleData(bundle)) {
        return nullptr;
    }
    AddOfferRecords(bundle->Id, dailyOffer.ItemId, dailyOffer.Purchased);
    return bundle;
}

// Finds the gift by id; empty entries in the list are skipped and the first match wins.
BundlePtr DailyOfferGenerator::GetGiftStoreBundleData(int /*offerIndex*/, const Models::DailyOfferModel& dailyOffer) {
    const auto balance = _registry ? _registry->DailyOfferServerData() : nullptr;
    if (!balance || !_catalogue) {
        return nullptr;
    }
    for (const auto& gift : balance->GiftsStoreItemDataList) {
        if (gift && gift->Id == dailyOffer.ItemId) {
            // The balance's bundle itself: the catalogue and the gift list share it.
            if (!_catalogue->AddBundleData(gift)) {
                return nullptr;
            }
            // The item's id serves as both bundle id and offer id, since the match above was made
            // on the bundle's own id.
            AddOfferRecords(dailyOffer.ItemId, dailyOffer.ItemId, dailyOffer.Purchased);
            return gift;
        }
    }
    KLogger::LogErrorFormat("[DailyOfferGenerator] the gift list has no bundle \"{0}\"", dailyOffer.ItemId);
    return nullptr;
}

// This generator builds no customization bundles and answers null for every offer.
BundlePtr DailyOfferGenerator::GetCustomizationBundleData(int /*i*/, const Models::DailyOfferModel& /*dailyOffer*/) {
    return nullptr;
}

// Sends the same request as GenerateOldOffers; from here, the league-up flag is the one thing that
// sets requests apart.
void DailyOfferGenerator::GenerateNewOffers(OffersGenerated offersGenerated) {
    SendRequest(false, std::move(offersGenerated));
}

void DailyOfferGenerator::GenerateOldOffers(OffersGenerated offersGenerated) {
    SendRequest(false, std::move(offersGenerated));
}

void DailyOfferGenerator::GenerateNewOffersWhenLeagueUpdated(OffersGenerated offersGenerated) {
    SendRequest(true, std::move(offersGenerated));
}

void DailyOfferGenerator::SendRequest(bool byLeagueUp, OffersGenerated offersGenerated) {
    auto request = std::make_shared<Requests::DailyOfferGetRequest>();
    request->ByLeagueUp = byLeagueUp;
    // The handler is in place before Execute, however soon the request succeeds. No failure
    // handler is set here, so the caller's callback runs on success alone and must not be counted
    // on to run.
    request->OnSuccess = [self = Engine::Ref<DailyOfferGenerator>(this), offersGenerated = std::move(offersGenerated)](
                             const OfferList& /*offers*/, std::int32_t startBySlot) {
        // The caller reads the row again; a generator gone with its scene calls nobody.
        if (self.Get() && offersGenerated) {
            offersGenerated(startBySlot);
        }
    };
    request->Execute();
}

void DailyOfferGenerator::RemoveStoreItemData(const BundlePtr& storeBundleData) {
    // A catalogue that a soft reset replaced is gone and held none of this row.
    if (storeBundleData && _catalogue && _catalogue == &DataContainers::StoreBundleDataContainer::Instance()) {
        // Reached after the address comparison, which never looks inside the stored catalogue, so
        // a replaced one is not touched.
        _catalogue->RemoveBundle(storeBundleData->GetId());
    }
}

// Expects a catalogue to be set: the bundle builders above check it before they get here. The type
// comes from _offerType, which a derived generator can set to its own kind.
void DailyOfferGenerator::AddOfferRecords(const std::string& bundleId, const std::string& offerId, bool isPurchased) {
    DataContainers::AddOfferRecords(*_catalogue, bundleId, offerId, _offerType, isPurchased);
}

} // namespace VT::Shop::DailyOffers
