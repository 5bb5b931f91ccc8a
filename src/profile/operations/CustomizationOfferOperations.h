#pragma once

// The store's three customization offers, drawn from rarity pools kept in the profile so that every eligible
// item is offered in turn; the promotion of newly released items after an update; and the login check that
// keeps what the player owns and wears within the known items.

#include "core/util/DateTime.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/DailyOfferData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Refreshes the pools and draws the offer of one slot (0, 1 or 2), stamping the slot's date. Never refused:
// empty pools give the "NO_ITEMS" offer.
class CustomizationOfferGetRequest : public AUpdateProfileOperation {
public:
    static constexpr const char* NoItems = "NO_ITEMS";
    static constexpr double Sigma = 15;

    // Throws std::out_of_range for a slot outside 0..2.
    CustomizationOfferGetRequest(
        std::int32_t index,
        std::function<void(const DataContainers::DailyOfferData& offer, std::int32_t index)> onGenerate);

    // The gem price of an item of the rarity: Basic 0, Common 140, Rare 350, Epic 800, Legendary 1800; throws
    // std::out_of_range for a higher rarity.
    static std::int32_t PriceOf(DataContainers::Customization::SkinRarity rarity);
    // Brings the three pools in line with what may be offered now: owned and offered items leave them, new
    // eligible ones join as the oldest entries.
    static void UpdatePools(DataContainers::ProfileData& rod, const DateTime& now);

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"CustomizationOffers", "CustomizationOfferPools", "CustomizationOfferReceivedDateTime"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::int32_t _index;
    std::function<void(const DataContainers::DailyOfferData&, std::int32_t)> _onGenerate;
    std::array<std::size_t, 3> _poolQueue{};
    DataContainers::DailyOfferData _drawn;
    static constexpr double _initialPoolAge = -100000;
};

// Puts the promoted items at the front of their pools, dated 100 days back; refused unless the stored update
// version and the application version are numbers and the stored one is lower.
class PlayerPromoteNewCustomizationItemsRequest : public AUpdateProfileOperation {
public:
    explicit PlayerPromoteNewCustomizationItemsRequest(std::string applicationVersion)
        : _applicationVersion(std::move(applicationVersion)) {}

    std::optional<std::vector<std::string>> Fields() const override { return {{"CustomizationOfferPools"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    std::string _applicationVersion;
};

// Mends worn items, emotes, offers and inventory entries the game data no longer knows; refused (nothing
// saved) when nothing needed mending.
class PlayerValidateCustomizationRequest : public AUpdateProfileOperation {
public:
    // Takes the known ids and the default emotes at creation.
    PlayerValidateCustomizationRequest();

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"Customization", "CustomizationOffers", "Inventory"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    bool IsKnown(const std::string& id) const;

    std::vector<std::string> _knownIds;
    std::vector<std::string> _defaultFFA;
    std::vector<std::string> _defaultTeam;
    std::vector<std::string> _defaultDuel;
};

} // namespace VT::Requests
