#include "sdk/store/AppStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Sdk {
namespace {

TEST(ScriptedAppStore, FindsProductsIgnoringCase) {
    ScriptedAppStore store;
    store.Products.push_back({"com.game.gems_100", "EUR", 0.99});
    ASSERT_TRUE(store.FindProduct("COM.GAME.GEMS_100"));
    EXPECT_EQ(store.FindProduct("com.game.gems_100")->IsoCurrencyCode, "EUR");
    EXPECT_FALSE(store.FindProduct("com.game.gems_1000"));
}

TEST(ScriptedReceiptService, AnswersInCallOrderAndHoldsCallsUntilAnswered) {
    ScriptedReceiptService service;
    std::vector<std::string> seen;
    service.VerifyReceipt("r1", [&](bool ok, std::optional<std::string> status) {
        seen.push_back(std::to_string(ok) + ":" + status.value_or("none"));
    });
    EXPECT_EQ(service.PendingCalls(), 1U);
    service.AddVerifyAnswer({true, "\"Valid\""}); // the service lower-cases the status
    service.AddVerifyAnswer({false, "paid"});     // a failed request carries no status
    service.VerifyReceipt("r2", [&](bool ok, std::optional<std::string> status) {
        seen.push_back(std::to_string(ok) + ":" + status.value_or("none"));
    });
    const auto consume = [&](bool ok, std::string answer) { seen.push_back(std::to_string(ok) + ":" + answer); };
    service.AddConsumeAnswer({true, "\"fulfilled\""});
    service.AddConsumeAnswer({true, "valid"});
    service.ConsumePurchase("r1", consume);
    service.ConsumePurchase("r1", consume);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:\"valid\"", "0:none", "1:\"fulfilled\"", "0:valid"}));
    EXPECT_EQ(service.VerifiedReceipts, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(service.PendingCalls(), 0U);
}

} // namespace
} // namespace Sdk
