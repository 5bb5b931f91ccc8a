/*
 * Gives the profile operations shared helpers for league stage, tutorial state, nested runs, deck
 * names and payments. Most only read the record; Pay changes a balance, and Nested lets another
 * operation work on the same record. Pay reports a shortfall through its result and leaves the
 * balance alone, so callers must look at Covered before granting anything.
 */
#include "profile/operations/OperationSteps.h"

#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "engine/reflect/TypeInfo.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/LeagueRequestUtils.h"

#include <cmath>

namespace VT::Requests::Steps {

std::int32_t GlobalStage(const DataContainers::ProfileData& rod) {
    return LeagueRequestUtils::GetGlobalStageId(rod.LeagueData ? &*rod.LeagueData : nullptr);
}

bool HardTutorialIsActive(const DataContainers::ProfileData& rod) {
    Profile* holder = Profile::Instance();
    // The held profile model takes precedence over the record passed in, even if the two differ.
    if (holder && holder->CurrentProfile()) {
        return holder->CurrentProfile()->HardTutorialIsActive();
    }
    return rod.Tutorial_Big_State == 0 || rod.Tutorial_Big_State == 1;
}

std::shared_ptr<Models::ChestModel> ModelOf(const DataContainers::ChestData& chest) {
    auto model = std::make_shared<Models::ChestModel>();
    model->UpdateFrom(chest);
    return model;
}

Engine::Task<> Nested(AUpdateProfileOperation& self, std::shared_ptr<AUpdateProfileOperation> other,
                      DataContainers::ProfileData& rod, bool& success) {
    // Cleared first, so an operation that never reports an outcome counts as failed. The caller's
    // flag must outlive the await.
    success = false;
    co_await self.ExecuteOther(std::move(other), rod, [&success](bool outcome) { success = outcome; });
}

std::string DefaultDeckName(std::int32_t number) {
    const std::string format = Localization::GetText("UI_CARDS_COLLECTION_TXT_DEFAULT_NAME");
    // If the localized text cannot be formatted, it is used as it stands, without the number.
    return TryFormatValues(format, number).value_or(format);
}

Payment Pay(DataContainers::ProfileData& rod, DataContainers::PriceType priceType, float price,
            const std::string& value, bool shopLog, const std::optional<std::string>& window) {
    std::int32_t* balance = nullptr;
    const char* itemId = nullptr;
    if (priceType == DataContainers::PriceType::Gem) {
        balance = &rod.Gems;
        itemId = CurrencyRequestUtils::Gems;
    } else if (priceType == DataContainers::PriceType::Gold) {
        balance = &rod.Monet;
        itemId = CurrencyRequestUtils::Gold;
    } else {
        // The default result says covered with nothing missing, so other price types pass without
        // a charge.
        return {};
    }
    const auto available = static_cast<float>(*balance);
    // Written as a negation so that a NaN price also lands here and is refused. A price of 120
    // against a balance of 100 gives Missing 20.
    if (!(price <= available)) {
        return {price - available, false};
    }
    // A price that is not finite or not positive charges nothing.
    const std::int32_t charge = std::isfinite(price) && price >= 1 ? static_cast<std::int32_t>(price) : 0;
    // The log goes out before the subtraction and so gets the old balance: a price of 30.5 with
    // 100 gems logs 30 and 100, then leaves 70.
    if (shopLog) {
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, itemId, CurrencyAction::spent, charge, *balance, value, "0",
                                                    "", window);
    } else {
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, itemId, CurrencyAction::spent, charge, *balance, value);
    }
    *balance -= charge;
    return {};
}

std::string PriceTypeName(DataContainers::PriceType priceType) {
    return Engine::ToText(priceType);
}

} // namespace VT::Requests::Steps
