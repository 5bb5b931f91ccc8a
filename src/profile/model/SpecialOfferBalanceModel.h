#pragma once

// The backend's special offer definitions, from which the client makes the player's personal offers.

#include "core/util/DateTime.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/SpecialOfferBalanceData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::Models {

enum class SpecialOfferType : std::int32_t {
    Standard = 0,
    Booster = 1,
    SpecialTome = 2,
    Sale = 3,
    Beginner = 4,
    Triumphal = 5
};
VT_ENUM(SpecialOfferType, Standard, Booster, SpecialTome, Sale, Beginner, Triumphal);

class ISpecialOfferBalanceModel {
public:
    virtual ~ISpecialOfferBalanceModel() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::string& TitleId() const = 0;
    virtual const std::string& DescriptionId() const = 0;
    virtual DateTime StartDate() const = 0;
    virtual DateTime EndDate() const = 0;
    // Minutes.
    virtual std::int32_t Duration() const = 0;
    virtual bool Destroy() const = 0;
    virtual const std::vector<std::shared_ptr<DataContainers::IStoreBundleData>>& Bundles() const = 0;
    virtual SpecialOfferType Type() const = 0;
    virtual void Type(SpecialOfferType type) = 0;
    virtual void UpdateFrom(const DataContainers::ISpecialOfferBalanceData& data) = 0;
    // A new personal offer: a new GUID, one cell per bundle with the league and one purchase left.
    virtual DataContainers::SpecialOfferData CreateData(std::int32_t league) const = 0;
};

class SpecialOfferBalanceModel : public ISpecialOfferBalanceModel {
public:
    const std::string& Id() const override { return _id; }
    const std::string& TitleId() const override { return _titleId; }
    const std::string& DescriptionId() const override { return _descriptionId; }
    DateTime StartDate() const override { return _startDate; }
    DateTime EndDate() const override { return _endDate; }
    std::int32_t Duration() const override { return _duration; }
    bool Destroy() const override { return _destroy; }
    const std::vector<std::shared_ptr<DataContainers::IStoreBundleData>>& Bundles() const override { return _bundles; }
    SpecialOfferType Type() const override { return _type; }
    void Type(SpecialOfferType type) override { _type = type; }

    // The dates come as decimal Unix milliseconds (absent: the epoch); a date that is no whole number stops
    // the update there, logged.
    void UpdateFrom(const DataContainers::ISpecialOfferBalanceData& data) override;
    DataContainers::SpecialOfferData CreateData(std::int32_t league) const override;
    DataContainers::SpecialOfferCellData CreateCellData(const DataContainers::IStoreBundleData& bundle,
                                                        std::int32_t league) const;

private:
    std::string _id;
    std::string _titleId;
    std::string _descriptionId;
    DateTime _startDate;
    DateTime _endDate;
    std::int32_t _duration = 0;
    bool _destroy = false;
    std::vector<std::shared_ptr<DataContainers::IStoreBundleData>> _bundles;
    SpecialOfferType _type = SpecialOfferType::Standard;
};

// One cell of a definition as the balance describes it.
class SpecialOfferCellBalanceModel {
public:
    virtual ~SpecialOfferCellBalanceModel() = default;

    std::string Id;
    std::string AppStoreId;
    std::string LocalizationId;
    std::vector<std::string> LocalizationArgs;
    float PriceCount = 0;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    std::int32_t ValueMultiplier = 0;
    bool ShowValueMultiplier = false;
    std::vector<DataContainers::ItemData> ItemIds;

    // The price type text names a price type ignoring case; Gem when it names none.
    virtual void UpdateFrom(const DataContainers::ISpecialOfferCellBalanceData& data);
};

} // namespace VT::Models
