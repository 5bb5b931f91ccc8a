/*
 * Turns one balance or card change into an ordered list of name and value pairs and passes it to
 * the analytics collector in the same call, leaving the profile untouched.
 */
#include "profile/operations/CurrencyRequestUtils.h"

#include "engine/reflect/TypeBuilder.h"
#include "profile/operations/RequestAnalyticCollector.h"

namespace VT::Requests {

void CurrencyRequestUtils::SendCurrencyChangeLog(const DataContainers::ProfileData& /*profile*/,
                                                 const std::string& itemId, CurrencyAction action, std::int32_t amount,
                                                 std::int32_t amountTotal, const std::optional<std::string>& value,
                                                 const std::optional<std::string>& price,
                                                 const std::optional<std::string>& priceType,
                                                 const std::optional<std::string>& window) {
    if (amount < 1) {
        return;
    }
    AnalyticProperties record{
        {"item_id", Engine::Any(itemId)},
        {"action", Engine::Any(std::string(action == CurrencyAction::add ? "add" : "spent"))},
        {"amount", Engine::Any(std::to_string(amount))},
        {"amount_total", Engine::Any(amountTotal)},
    };
    const std::pair<const char*, const std::optional<std::string>*> optional[] = {
        {"value", &value}, {"price", &price}, {"price_type", &priceType}, {"window", &window}};
    for (const auto& [name, text] : optional) {
        // Tests whether a value was given, not whether it has text: an empty string that was
        // passed in is still added, and only an absent one is left out.
        if (*text) {
            record.emplace_back(name, Engine::Any(**text));
        }
    }
    RequestAnalyticCollector::Instance().SendCurrencyChangeLog(record);
}

} // namespace VT::Requests
