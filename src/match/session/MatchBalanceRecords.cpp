// The balance records the session's rewards and skins read, in one file so that the balance registry's
// heavy headers reach no other file of the session.
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/BotSkinData.h"
#include "data/registry/RegistryData.h"
#include "match/session/SkinResolvers.h"
#include "match/session/detail/RateWindow.h"

namespace VT::Detail {

std::optional<std::int32_t> RateWindowMatchesCount() {
    const auto window = BalanceRegistryData::GameReviewsWindowData();
    return window ? std::optional<std::int32_t>(window->MatchesCount) : std::nullopt;
}

std::vector<float> BotSkinChances(std::int32_t rating, DataContainers::Customization::SlotType slot) {
    const auto data = RegistryData::GetOrLoad<DataContainers::AI::BotSkinData>("DataContainers/Server/AI/BotSkinData");
    return data ? data->GetChanceArrayByRating(rating, slot) : std::vector<float>{};
}

} // namespace VT::Detail
