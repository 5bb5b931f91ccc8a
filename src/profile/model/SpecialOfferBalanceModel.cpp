/*
 * Turns a special offer definition into a model and makes personal offers from it. UpdateFrom
 * parses the dates, copies the bundles and matches the type text to an enum value; CreateData then
 * builds an offer from what was stored, so it needs a successful update first to have anything to
 * offer. The cell model at the end is filled separately and takes no part in CreateData.
 */
#include "profile/model/SpecialOfferBalanceModel.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "engine/math/Uuid.h"
#include "engine/reflect/TypeInfo.h"

#include <charconv>
#include <optional>

namespace VT::Models {

namespace {

// Decimal Unix milliseconds; an absent text is the epoch; none when the text is no whole number.
std::optional<DateTime> FromUnixMilliseconds(const std::string& text) {
    // Stays 0 for an empty text, which gives the epoch.
    std::int64_t milliseconds = 0;
    if (!text.empty()) {
        // The whole text must be consumed: "1500" gives 1.5 seconds after the epoch, while "15x"
        // stops at the x and gives none. Leading spaces, a plus sign and values beyond 64 bits are
        // refused too; a leading minus is accepted.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
        if (error != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
    }
    return DateTime::UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
}

} // namespace

void SpecialOfferBalanceModel::UpdateFrom(const DataContainers::ISpecialOfferBalanceData& data) {
    _id = data.GetId();
    _titleId = data.GetTitleId();
    _descriptionId = data.GetDescriptionId();
    const auto start = FromUnixMilliseconds(data.GetStartDate());
    const auto end = FromUnixMilliseconds(data.GetEndDate());
    // Both dates are parsed before either is stored, so one bad date leaves the old dates,
    // duration, bundles and type in place.
    if (!start || !end) {
        KLogger::LogErrorFormat("[SpecialOfferBalanceModel] offer \"{0}\" has a date that is no whole number of "
                                "milliseconds: \"{1}\" \"{2}\"",
                                _id, data.GetStartDate(), data.GetEndDate());
        return;
    }
    _startDate = *start;
    _endDate = *end;
    _duration = data.GetDuration();
    _destroy = data.GetDestroy();
    // Without this a repeated update would append the bundles again. A caller still holding a
    // shared pointer to an old bundle keeps that bundle alive.
    _bundles.clear();
    for (const DataContainers::IStoreBundleData& bundle : data.GetBundles()) {
        auto copy = std::make_shared<DataContainers::StoreBundleData>();
        copy->Id = bundle.GetId();
        copy->Name = bundle.GetName();
        copy->Price = bundle.GetPrice();
        copy->Type = bundle.GetType();
        copy->IapId = bundle.GetIapId();
        copy->IapPrice = bundle.GetIapPrice();
        copy->IsIap = bundle.GetIsIap();
        copy->SetPriceType(bundle.GetPriceType());
        copy->GUID = bundle.GetGUID();
        // The item views are built on demand; the items themselves are shared, not copied.
        copy->SetItemList(const_cast<DataContainers::IStoreBundleData&>(bundle).GetItemList());
        _bundles.push_back(std::move(copy));
    }
    // Standard remains when the text matches no name; "booster" in any letter case gives Booster.
    // A new enum value also has to be added to this list, or its text falls back to Standard.
    _type = SpecialOfferType::Standard;
    for (auto type : {SpecialOfferType::Standard, SpecialOfferType::Booster, SpecialOfferType::SpecialTome,
                      SpecialOfferType::Sale, SpecialOfferType::Beginner, SpecialOfferType::Triumphal}) {
        if (StringExtensions::strcmpic(Engine::ToText(type), data.GetType())) {
            _type = type;
        }
    }
}

// Two calls give offers with the same Id but different GUIDs, so the GUID tells personal offers
// apart.
DataContainers::SpecialOfferData SpecialOfferBalanceModel::CreateData(std::int32_t league) const {
    DataContainers::SpecialOfferData offer;
    offer.GUID = Engine::Uuid::NewV4().ToString();
    offer.Id = _id;
    offer.IsNew = true;
    offer.EndDate = TimeUtils::UtcToInnerTime(_endDate);
    // Creates the list before the loop, so a definition without bundles yields an empty list
    // rather than an absent one.
    auto& cells = offer.CellData.emplace();
    for (const auto& bundle : _bundles) {
        cells.push_back(CreateCellData(*bundle, league));
    }
    return offer;
}

DataContainers::SpecialOfferCellData
SpecialOfferBalanceModel::CreateCellData(const DataContainers::IStoreBundleData& bundle, std::int32_t league) const {
    DataContainers::SpecialOfferCellData cell;
    cell.GUID = Engine::Uuid::NewV4().ToString();
    cell.Id = bundle.GetId();
    cell.AppStoreId = bundle.GetIapId();
    cell.League = league;
    cell.PurchasesLeft = 1;
    return cell;
}

void SpecialOfferCellBalanceModel::UpdateFrom(const DataContainers::ISpecialOfferCellBalanceData& data) {
    Id = data.GetId();
    AppStoreId = data.GetAppStoreId();
    LocalizationId = data.GetLocalizationId();
    // An absent list becomes an empty one, so readers of the model need no check for absence; the
    // same goes for ItemIds.
    LocalizationArgs = data.GetLocalizationArgs().value_or(std::vector<std::string>());
    PriceCount = data.GetPriceCount();
    ValueMultiplier = data.GetValueMultiplier();
    ShowValueMultiplier = data.GetShowValueMultiplier();
    ItemIds = data.GetItemIds().value_or(std::vector<DataContainers::ItemData>());
    // Set anew on each update, so an unknown text gives Gem and not the price type of the previous
    // record.
    PriceType = DataContainers::PriceType::Gem;
    for (auto type : {DataContainers::PriceType::Gem, DataContainers::PriceType::Gold, DataContainers::PriceType::USD,
                      DataContainers::PriceType::FREE, DataContainers::PriceType::QuestPoint}) {
        if (StringExtensions::strcmpic(Engine::ToText(type), data.GetPriceType())) {
            PriceType = type;
        }
    }
}

} // namespace VT::Models
