#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/localization/Localization.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/SpecialOfferBalanceData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/shell/home/MenuHints.h"
#include "menu/shop/special_offers/SpecialOfferPresenters.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/operations/ServerClock.h"
#include "profile/services/SpecialOfferServices.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::SpecialOffersStartup {
namespace {

using Testing::ManualServerClock;
using Testing::Tap;

// The client's offer service, scripted: it offers what the test gives and knows those offers by id.
struct ScriptedOffers final : Services::LocalSpecialOfferService {
    static inline std::vector<DataContainers::SpecialOfferBalanceData> Offers;

    static Services::SpecialOfferList Listed(const std::vector<std::string>* ids) {
        Services::SpecialOfferList list;
        for (const auto& data : Offers) {
            if (!ids || std::find(ids->begin(), ids->end(), data.Id) != ids->end()) {
                auto model = std::make_shared<Models::SpecialOfferBalanceModel>();
                model->UpdateFrom(data);
                list.push_back(std::move(model));
            }
        }
        return list;
    }
    static std::shared_ptr<AsyncOperation<Services::SpecialOfferResult>>
    Answer(Services::SpecialOffersCallback& callback, Services::SpecialOfferList list) {
        auto op = std::make_shared<AsyncOperation<Services::SpecialOfferResult>>();
        if (callback) {
            callback(true, list);
        }
        op->CompleteWithData(std::move(list));
        return op;
    }
    std::shared_ptr<AsyncOperation<Services::SpecialOfferResult>>
    GetOffersList(const std::string&, Services::SpecialOffersCallback callback) override {
        return Answer(callback, Listed(nullptr));
    }
    std::shared_ptr<AsyncOperation<Services::SpecialOfferResult>>
    GetOffer(const std::string&, const std::vector<std::string>& offerIds,
             Services::SpecialOffersCallback callback) override {
        return Answer(callback, Listed(&offerIds));
    }
};

// A returning player with 100 gems and 20 gold; the offer service offers one standard offer of two gold packs for an
// hour: 500 gold for 50 gems and 900 gold for 80 gems.
struct SpecialOffersStartupTest : Testing::ClientStartupFixture {
    SpecialOffersStartupTest() : ClientStartupFixture("player-1") {}
    ManualServerClock serverClock;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        auto offers = JsonSerializationExtension::Deserialize<std::vector<DataContainers::SpecialOfferBalanceData>>(
            R"([{"Id": "offer_gold", "TitleId": "UI_OFFER_GOLD", "DescriptionId": "UI_OFFER_GOLD_DESC",)"
            R"( "Type": "Standard", "StartDate": "0", "EndDate": "4102444800000", "Duration": 60, "Destroy": true,)"
            R"( "cells": [)"
            R"({"Id": "offer_gold_small", "Name": "UI_OFFER_GOLD_SMALL", "PriceType": 0, "Price": 50, "Type": 6,)"
            R"(  "_itemList": [{"ItemId": "100001", "Count": 500}]},)"
            R"( {"Id": "offer_gold_big", "Name": "UI_OFFER_GOLD_BIG", "PriceType": 0, "Price": 80, "Type": 7,)"
            R"(  "_itemList": [{"ItemId": "100001", "Count": 900}]}]}])");
        ASSERT_TRUE(offers) << offers.Error();
        ScriptedOffers::Offers = std::move(offers).Value();
        WriteAsset("DataContainers/Server/Currencies/100001_Gold", "CurrencyServerData",
                   R"("Id": "100001", "NameId": "UI_SHOP_INAPP_TXT_GOLD", "PriceType": 1)");
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 100,)"
                              R"( "Monet": 20})",
                              3);
    }
    void TearDown() override {
        Requests::ServerClock::SetInformer(nullptr);
        ClientStartupFixture::TearDown();
    }
    void LaunchOnTheManualClock() {
        Install();
        ServiceManager::SetServiceFactory(ServiceSlot::LocalSpecialOffer,
                                          [] { return std::make_unique<ScriptedOffers>(); });
        Consent();
        Requests::ServerClock::SetInformer(&serverClock);
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    }

    static Shop::SpecialOffers::SpecialOfferPresenter* Panel() {
        Engine::GameObject* panel = Engine::GameObject::Find("SpecialOffer_offer_gold");
        return panel ? panel->GetComponent<Shop::SpecialOffers::SpecialOfferPresenter>() : nullptr;
    }
    std::vector<int> StoredPurchasesLeft() const {
        std::vector<int> left;
        const nlohmann::json offers = Stored("SpecialOffers");
        for (const auto& offer : offers.is_array() ? offers : nlohmann::json::array()) {
            for (const auto& cell : offer.value("CellClientDatas", nlohmann::json::array())) {
                left.push_back(cell.value("PurchasesLeft", -1));
            }
        }
        return left;
    }
    static std::string HintText() {
        auto* hint = Engine::Object::FindObjectOfType<Shell::StoreWindowHintPresenter>(true);
        auto* view = hint ? hint->GetComponent<Shell::HintViewBase>() : nullptr;
        return view && view->_text.Get() ? view->_text.Get()->text() : "<none>";
    }
};

TEST_F(SpecialOffersStartupTest, AServedOfferIsHintedShownBoughtOnceAndExpiresOnTheServerClock) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] {
        return StoredPurchasesLeft() == std::vector<int>{1, 1};
    })) << "the served offer is given to the player: "
        << profiles->Document();
    EXPECT_EQ(Stored("UsedSpecialOffers"), nlohmann::json::array({"offer_gold"}));
    ASSERT_TRUE(Until([] { return HintText() == Localization::GetText("UI_BATTLE_SHOP_INFO_OFFER"); }))
        << "the home screen's store hint tells of the new offer";
    auto& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    ASSERT_NE(catalogue.GetTypeDataBundle("offer_gold_small"), nullptr);
    EXPECT_EQ(catalogue.GetTypeDataBundle("offer_gold_small")->GetType(), DataContainers::StoreOfferType::SpecialOffer);

    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return store->IsOpened() && Panel() && Panel()->ItemPresenters().size() == 2; }))
        << "the offer's panel holds its two tiles";
    ASSERT_TRUE(Until([] { return Panel()->Activated(); })) << "a new offer animates in when the store opens";
    ASSERT_TRUE(Until([&] { return Stored("SpecialOffers")[0].value("IsNew", true) == false; }))
        << "opening the store marks the offer seen";

    ASSERT_TRUE(Tap("offer_gold_small"));
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 50; })) << profiles->Document();
    EXPECT_EQ(Stored("Monet"), 520);
    EXPECT_EQ(StoredPurchasesLeft(), (std::vector<int>{0, 1})) << "exactly the bought cell is spent";
    Play(1);
    Tap("offer_gold_small");
    Play(1);
    EXPECT_EQ(Stored("Gems"), 50) << "charged once";
    EXPECT_EQ(Stored("Monet"), 520) << "credited once";
    EXPECT_NE(Panel(), nullptr) << "an offer with a cell left stays";

    // An hour after it was given: a second before its end it stays, at its end it is dropped.
    serverClock.now = DateTime(2026, 3, 10, 12, 59, 59, 0, DateTimeKind::Utc);
    Play(2);
    EXPECT_EQ(StoredPurchasesLeft(), (std::vector<int>{0, 1}));
    EXPECT_NE(Panel(), nullptr);
    serverClock.now = DateTime(2026, 3, 10, 13, 0, 0, 0, DateTimeKind::Utc);
    ASSERT_TRUE(Until([&] { return Stored("SpecialOffers").empty() && Panel() == nullptr; }))
        << "the offer ends on the server clock: " << profiles->Document();
    EXPECT_EQ(catalogue.GetItemData("offer_gold_small"), nullptr) << "its bundles left the catalogue";
    EXPECT_EQ(Stored("Gems"), 50);
}

} // namespace
} // namespace VT::SpecialOffersStartup
