#pragma once

// Special offer definitions as the offer service hands them on, and the operations that give the player a
// personal copy of one or several.

#include "core/util/DateTime.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/SpecialOfferBalanceData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Models {
class SpecialOfferModel;
}

namespace VT {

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
    // A personal offer of the definition: new GUIDs, one cell per bundle with one purchase left.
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
    // The dates are texts of Unix milliseconds; a type that names no offer type is Standard.
    void UpdateFrom(const DataContainers::ISpecialOfferBalanceData& data) override;
    DataContainers::SpecialOfferData CreateData(std::int32_t league) const override;
    static DataContainers::SpecialOfferCellData CreateCellData(const DataContainers::IStoreBundleData& bundle,
                                                               std::int32_t league);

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

} // namespace VT

namespace VT::Requests {

// Gives the player the offer of a definition unless it was given before (without ForceAdd) or is held;
// OnSuccessAction gets the model of the offer just added.
class PlayerAddSpecialOffer : public AUpdateProfileOperation {
public:
    std::string SpecialOfferId;
    std::shared_ptr<ISpecialOfferBalanceModel> SpecialOfferBalanceModel;
    // The offer ends Duration minutes from now rather than at the definition's end.
    bool FromNow = false;
    bool ForceAdd = false;
    std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> OnSuccessAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::optional<DataContainers::SpecialOfferData> _added;
};

// Gives the player the offers of several definitions, each ending Duration minutes from now; one given
// before (without ForceAdd) or held fails them all.
class PlayerAddSpecialOfferList : public AUpdateProfileOperation {
public:
    std::vector<std::shared_ptr<ISpecialOfferBalanceModel>> SpecialOfferList;
    bool ForceAdd = false;
    std::function<void()> OnSuccessAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

} // namespace VT::Requests
