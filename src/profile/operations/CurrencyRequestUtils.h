#pragma once

#include "data/profile/ProfileData.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VT::Requests {

enum class CurrencyAction : std::int32_t { spent = 0, add = 1 };
VT_ENUM(CurrencyAction, spent, add);

// The analytics record of a currency or card change made by a profile operation.
class CurrencyRequestUtils {
public:
    static constexpr const char* Gold = "100001";
    static constexpr const char* Gems = "100002";
    static constexpr const char* Kills = "100004";
    static constexpr const char* QuestPoints = "100005";

    // Hands a "stream_currency" record to the analytics collector, members in the order "item_id", "action",
    // "amount", "amount_total" and the given ones of "value", "price", "price_type", "window". Nothing is
    // sent for an amount below 1. The profile is not read.
    static void SendCurrencyChangeLog(const DataContainers::ProfileData& profile, const std::string& itemId,
                                      CurrencyAction action, std::int32_t amount, std::int32_t amountTotal,
                                      const std::optional<std::string>& value = std::nullopt,
                                      const std::optional<std::string>& price = std::nullopt,
                                      const std::optional<std::string>& priceType = std::nullopt,
                                      const std::optional<std::string>& window = std::nullopt);
};

} // namespace VT::Requests
