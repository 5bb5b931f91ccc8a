/*
 * Runs the real client start-up against a scripted offer service and follows an offer from being
 * served, through purchase and expiry, to being locked during a match search. SetUp puts the
 * offers in a static list and writes the matching game data and profile. LaunchOnTheManualClock
 * then installs the start-up, swaps in the scripted service and the manual clock, and creates the
 * first scene, in that order. The tests tap the real menu and read results from two places: the
 * scene's objects for what the player sees, and the stored profile document for what was charged
 * and credited. The second fixture builds on the first, replacing its offer and adding a
 * platform-store pack.
 */
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTimeInformer.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/localization/Localization.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/SpecialOfferBalanceData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/services/APData.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/MenuHints.h"
#include "menu/shop/special_offers/SpecialOfferPresenters.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/operations/ServerClock.h"
#include "profile/services/SpecialOfferServices.h"
#include "sdk/store/AppStore.h"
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
    // Static because the service factory builds the object without arguments, so a test has no
    // instance to hand its offers to. The list outlives a single test; both fixtures assign it
    // whole in SetUp, which is what keeps one test's offers out of the next.
    static inline std::vector<DataContainers::SpecialOfferBalanceData> Offers;

    // A null `ids` asks for the whole list, otherwise the offers are filtered by id. The result
    // keeps the order of Offers, not that of `ids`: an unknown id is skipped silently, and an id
    // given twice still yields one model.
    static Services::SpecialOfferList Listed(const std::vector<std::string>* ids) {
        Services::SpecialOfferList list;
        for (const auto& data : Offers) {
            if (!ids || std::find(ids->begin(), ids->end(), data.Id) != ids->end()) {
                // A new model is made on every call, so two answers do not share one and a change
                // made to a listed offer cannot show up in a later answer.
                auto model = std::make_shared<Models::SpecialOfferBalanceModel>();
                model->UpdateFrom(data);
                list.push_back(std::move(model));
            }
        }
        return list;
    }
    // Answers at once: the callback has run and the operation is complete before the caller
    // receives it, so waiting code must cope with an operation that is already done.
    static std::shared_ptr<AsyncOperation<Services::SpecialOfferResult>>
    Answer(Services::SpecialOffersCallback& callback, Services::SpecialOfferList list) {
        auto op = std::make_shared<AsyncOperation<Services::SpecialOfferResult>>();
        if (callback) {
            // The callback has to come before the move below; after it `list` would be left
            // moved-from and the callback would be handed nothing useful.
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
        // The offers are matched by id alone; the user id is ignored, as in GetOffersList. An
        // empty `offerIds` gives an empty list, which is still reported as a success.
        return Answer(callback, Listed(&offerIds));
    }
};

// A returning player with 100 gems and 20 gold; the offer service offers one standard offer of two gold packs for an
// hour: 500 gold for 50 gems and 900 gold for 80 gems.
struct SpecialOffersStartupTest : Testing::ClientStartupFixture {
    SpecialOffersStartupTest() : ClientStartupFixture("player-1") {}
    // The server clock is given this member's address, so the member must outlive its use there;
    // TearDown withdraws it before the fixture goes.
    ManualServerClock serverClock;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        // Each cell's price and count return in the assertions below: 50 gems for 500 gold, 80
        // gems for 900 gold. PriceType 0 is the gems side here, as the purchase test shows when
        // the small pack takes the stored gems from 100 to 50.
        auto offers = JsonSerializationExtension::Deserialize<std::vector<DataContainers::SpecialOfferBalanceData>>(
            R"([{"Id": "offer_gold", "TitleId": "UI_OFFER_GOLD", "DescriptionId": "UI_OFFER_GOLD_DESC",)"
            R"( "Type": "Standard", "StartDate": "0", "EndDate": "4102444800000", "Duration": 60, "Destroy": true,)"
            R"( "cells": [)"
            R"({"Id": "offer_gold_small", "Name": "UI_OFFER_GOLD_SMALL", "PriceType": 0, "Price": 50, "Type": 6,)"
            R"(  "_itemList": [{"ItemId": "100001", "Count": 500}]},)"
            R"( {"Id": "offer_gold_big", "Name": "UI_OFFER_GOLD_BIG", "PriceType": 0, "Price": 80, "Type": 7,)"
            R"(  "_itemList": [{"ItemId": "100001", "Count": 900}]}]}])");
        // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body, so a
        // test does not run with a half-read offer list.
        ASSERT_TRUE(offers) << offers.Error();
        ScriptedOffers::Offers = std::move(offers).Value();
        // The cells name their item by id alone. This record ties 100001 to PriceType 1, and the
        // tests then find the item's count added to the stored "Monet".
        WriteAsset("DataContainers/Server/Currencies/100001_Gold", "CurrencyServerData",
                   R"("Id": "100001", "NameId": "UI_SHOP_INAPP_TXT_GOLD", "PriceType": 1)");
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": 100,)"
                              R"( "Monet": 20})",
                              3);
    }
    void TearDown() override {
        // Withdrawn before the base teardown: the clock still points at a member of this fixture,
        // which is about to be destroyed.
        Requests::ServerClock::SetInformer(nullptr);
        ClientStartupFixture::TearDown();
    }
    // The scripted service and the clock are set after Install and before the first scene, so the
    // start-up already runs with both in place. An ASSERT in here returns from this helper alone,
    // which is why callers check HasFatalFailure straight afterwards.
    void LaunchOnTheManualClock() {
        Install();
        ServiceManager::SetServiceFactory(ServiceSlot::LocalSpecialOffer,
                                          [] { return std::make_unique<ScriptedOffers>(); });
        Consent();
        Requests::ServerClock::SetInformer(&serverClock);
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    }

    // The panel is named "SpecialOffer_" plus the offer's id. It is looked up anew on each call,
    // because the object disappears when the offer ends and a kept pointer would dangle. Null
    // means that either the object or its presenter is absent.
    static Shop::SpecialOffers::SpecialOfferPresenter* Panel() {
        Engine::GameObject* panel = Engine::GameObject::Find("SpecialOffer_offer_gold");
        return panel ? panel->GetComponent<Shop::SpecialOffers::SpecialOfferPresenter>() : nullptr;
    }
    // Flattens the cells of the stored offers into one list, in stored order: one offer with two
    // unbought cells gives {1, 1}. A document without an offer array gives an empty list, and a
    // cell without the field gives -1, so missing data cannot pass for a spent cell, which reads
    // 0.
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
    // Waits on the stored document, not on the client's memory, so the offer must have been saved.
    // The two ones mean that each cell can be bought once.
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
    // The panel is asked for on every poll because it may appear some frames after the store
    // opens; the order of the conditions keeps a null panel from being followed.
    ASSERT_TRUE(Until([&] { return store->IsOpened() && Panel() && Panel()->ItemPresenters().size() == 2; }))
        << "the offer's panel holds its two tiles";
    ASSERT_TRUE(Until([] { return Panel()->Activated(); })) << "a new offer animates in when the store opens";
    // The default of true makes a missing "IsNew" count as not yet seen, so the wait passes only
    // on a stored false.
    ASSERT_TRUE(Until([&] { return Stored("SpecialOffers")[0].value("IsNew", true) == false; }))
        << "opening the store marks the offer seen";

    ASSERT_TRUE(Tap("offer_gold_small"));
    // The small pack takes 100 gems to 50 and 20 gold to 520. Only the gems are waited for: gold
    // and the spent cell are read at once from the same document, so charge, credit and count have
    // to be saved together.
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 50; })) << profiles->Document();
    EXPECT_EQ(Stored("Monet"), 520);
    EXPECT_EQ(StoredPurchasesLeft(), (std::vector<int>{0, 1})) << "exactly the bought cell is spent";
    Play(1);
    // The result of this tap is ignored on purpose: whether the spent tile still takes a tap does
    // not matter, only that neither balance moves. The second of play on either side gives a
    // repeated purchase time to show up in the document.
    Tap("offer_gold_small");
    Play(1);
    EXPECT_EQ(Stored("Gems"), 50) << "charged once";
    EXPECT_EQ(Stored("Monet"), 520) << "credited once";
    EXPECT_NE(Panel(), nullptr) << "an offer with a cell left stays";

    // An hour after it was given: a second before its end it stays, at its end it is dropped.
    serverClock.now = DateTime(2026, 3, 10, 12, 59, 59, 0, DateTimeKind::Utc);
    // Frames must run after the clock is set, or an offer dropped too early would go unnoticed. At
    // 12:59:59 the spent cell and the open one are both still stored.
    Play(2);
    EXPECT_EQ(StoredPurchasesLeft(), (std::vector<int>{0, 1}));
    EXPECT_NE(Panel(), nullptr);
    serverClock.now = DateTime(2026, 3, 10, 13, 0, 0, 0, DateTimeKind::Utc);
    ASSERT_TRUE(Until([&] { return Stored("SpecialOffers").empty() && Panel() == nullptr; }))
        << "the offer ends on the server clock: " << profiles->Document();
    EXPECT_EQ(catalogue.GetItemData("offer_gold_small"), nullptr) << "its bundles left the catalogue";
    EXPECT_EQ(Stored("Gems"), 50);
}

TEST_F(SpecialOffersStartupTest, ThePurchaseBlockerCoversTheWholeMenu) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    // Looks the blocker up below its parent's transform, so that the object can be reached and
    // switched on by hand: no purchase runs in this test.
    Engine::Transform* blocker = Engine::GameObject::Find("UIBlocker")->transform().Find("Blocker");
    ASSERT_NE(blocker, nullptr);
    blocker->gameObject().SetActive(true);
    Play(0.1);
    const Engine::Canvas* canvas = Engine::Canvas::Of(blocker->gameObject());
    ASSERT_NE(canvas, nullptr);
    // Measures against the root canvas, not the one nearest to the blocker: the blocker could fill
    // a nested canvas exactly and still leave part of the menu open to taps.
    const auto menu = Engine::RectOf(canvas->rootCanvas().gameObject()).GetWorldCorners();
    const auto cover = Engine::RectOf(blocker->gameObject()).GetWorldCorners();
    // Compares corner by corner, so a cover of the right size in the wrong place fails too. The
    // tolerance of 0.01 absorbs float rounding in the layout.
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_NEAR(cover[i].x, menu[i].x, 0.01F) << i;
        EXPECT_NEAR(cover[i].y, menu[i].y, 0.01F) << i;
    }
    blocker->gameObject().SetActive(false);
}

// The store sells a gem pack through the platform store, and the offer service a beginner offer: 500 gold and 20
// gems for 30 gems.
struct BeginnerOfferStartupTest : SpecialOffersStartupTest {
    // The same product id has to stand in the bundle's IapId and in the store's product list, both
    // written in SetUp; a mismatch would leave the gem tile without a product to sell.
    static constexpr const char* GemPack = "com.orvanta.voidtidevtg.purchases.gems5";
    static constexpr const char* BlockText = "Purchases wait until the search ends";
    // The device's store is shared and outlives a test, so it is reset both before it is filled
    // and after the client has gone.
    Sdk::ScriptedAppStore& appStore = Sdk::ScriptedAppStore::Device();

    void SetUp() override {
        SpecialOffersStartupTest::SetUp();
        auto offers = JsonSerializationExtension::Deserialize<std::vector<DataContainers::SpecialOfferBalanceData>>(
            R"([{"Id": "offer_beginner", "TitleId": "UI_OFFER_BEGINNER", "DescriptionId": "UI_OFFER_BEGINNER_DESC",)"
            R"( "Type": "Beginner", "StartDate": "0", "EndDate": "4102444800000", "Duration": 60, "Destroy": true,)"
            R"( "cells": [{"Id": "offer_beginner_pack", "Name": "UI_OFFER_BEGINNER_PACK", "PriceType": 0, "Price": 30,)"
            R"(  "Type": 5, "_itemList": [{"ItemId": "100001", "Count": 500}, {"ItemId": "100002", "Count": 20}]}]}])");
        ASSERT_TRUE(offers) << offers.Error();
        // Replaces the gold offer that the base SetUp has just put there, so the beginner offer is
        // the only one served. The base profile of 100 gems and 20 gold stays, and the expected
        // balances build on it.
        ScriptedOffers::Offers = std::move(offers).Value();
        WriteAsset("DataContainers/Server/Currencies/100002_Gems", "CurrencyServerData",
                   R"("Id": "100002", "NameId": "UI_SHOP_INAPP_TXT_GEMS", "PriceType": 0)");
        resources.Write("DataContainers/Server/Store/StoreServerData.json",
                        R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList": [],)"
                        R"( "_gemList": ["bundle_gems5"], "_goldList": []})");
        resources.Write("DataContainers/Server/Store/Bundles/bundle_gems5.json",
                        R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gems5",)"
                        R"( "Name": "GEMS_5", "PriceType": 2, "Price": 4.99, "IsIap": true, "IapPrice": 4.99,)"
                        R"( "IapId": ")" +
                            std::string(GemPack) +
                            R"(", "Type": 1, "_itemList": [{"ItemId": "100002", "Count": 500}]})");
        // Gives the language table the one text that the tap test compares, so the toast is
        // checked against a known sentence.
        resources.Write("Localization/English.json",
                        std::string(R"({"Culture": "en-US", "ID_TECHWIN_TXT_BLOCK_PURCHASE": ")") + BlockText +
                            R"("})");
        appStore.Reset();
        appStore.Products.push_back({GemPack, "EUR", 4.99, 5.49});
    }
    void TearDown() override {
        SpecialOffersStartupTest::TearDown();
        appStore.Reset();
    }
    static Shop::StoreBundlePresenter* TileNamed(const char* name) {
        Engine::GameObject* tile = Engine::GameObject::Find(name);
        return tile ? tile->GetComponent<Shop::StoreBundlePresenter>() : nullptr;
    }
    static Shop::StoreBundlePresenter* BeginnerTile() { return TileNamed("offer_beginner_pack"); }
    static Shop::StoreBundlePresenter* GemTile() { return TileNamed("bundle_gems5"); }
    // Returns -1 for a part that does not exist, which keeps a misspelt path apart from a part
    // scaled away (0) and one shown in full (1). The tile itself must already be there, as it is
    // used without a check.
    static float ScaleOf(const std::string& path) {
        Engine::Transform* part = BeginnerTile()->transform().Find(path);
        return part ? part->localScale().x : -1.0F;
    }
    // One scale per item of the tile, -1 where the item or its "Count" part is missing. The
    // beginner pack holds two items, so the list reads {1, 1} while on sale and {0, 0} once
    // bought.
    static std::vector<float> ItemCountScales() {
        std::vector<float> scales;
        for (const auto& [id, item] : BeginnerTile()->GetComponent<Shop::StoreBundleView>()->ItemDictionary()) {
            Engine::Transform* count = item.Get() ? item.Get()->transform().Find("Count") : nullptr;
            scales.push_back(count ? count->localScale().x : -1.0F);
        }
        return scales;
    }
    static std::string Toast() {
        Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
        Shell::WarningNotification* toast = warnings ? warnings->Notification() : nullptr;
        return toast ? toast->NotificationText() : "<none>";
    }
};

TEST_F(BeginnerOfferStartupTest, ABeginnerTileNeverBouncesAndLosesItsItemLinesWithItsItemsWhenBought) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([] { return BeginnerTile() && BeginnerTile()->View().Initialized; }))
        << "the beginner offer shows its tile";
    Play(1);
    // The starting scales are pinned first: without them, a tile that had never drawn its lines
    // would pass the later check that they vanish.
    ASSERT_EQ(ItemCountScales(), (std::vector<float>{1.0F, 1.0F}));
    EXPECT_EQ(ScaleOf("ItemTitle0"), 1.0F);

    // Looks at the tile after every one of 15 frames of 0.02 s, 0.3 s in all, since a bounce that
    // rises and settles again would be missed by a single look at the end.
    BeginnerTile()->PlayBouncingAnimation();
    for (int frame = 0; frame < 15; ++frame) {
        runtime->RunFrames(1, 0.02);
        ASSERT_EQ(BeginnerTile()->transform().localScale().x, 1.0F) << "frame " << frame;
        ASSERT_FALSE(BeginnerTile()->transform().Find("Highlight")->gameObject().activeSelf()) << "frame " << frame;
    }

    ASSERT_TRUE(Tap("offer_beginner_pack"));
    // The pack costs 30 gems and holds 20, so 100 becomes 90, and its 500 gold take 20 to 520.
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 90; })) << profiles->Document();
    EXPECT_EQ(Stored("Monet"), 520);
    ASSERT_TRUE(Until([] { return ScaleOf("ItemTitle0") == 0.0F && ScaleOf("ItemTitle1") == 0.0F; }))
        << "the item lines vanish";
    EXPECT_EQ(ItemCountScales(), (std::vector<float>{0.0F, 0.0F})) << "and so do the items' counts";
    EXPECT_EQ(ScaleOf("PriceButton"), 0.0F) << "the tile shows its bought look";
    // The comparison is exact, so the overlay has to come to rest on the constant itself and not
    // merely close to it.
    ASSERT_TRUE(Until([] {
        return BeginnerTile()->transform().Find("Overlay")->gameObject().GetComponent<Engine::Image>()->color().a ==
               Shop::StoreBundleAnimation::BoughtOverlayAlpha;
    }));
}

TEST_F(BeginnerOfferStartupTest, ASearchFromThePlayButtonLocksTheGemPackAndTheOfferWarnsOnATapAndEndsWithTheSearch) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([] { return Model::APData::Instance() && Model::APData::Instance()->IsInitialized(); }));
    // Pins the order under test: the offer's panel exists before the search starts and before the
    // store opens, so the lock has to reach a tile made earlier.
    ASSERT_TRUE(Until([] {
        auto* offers = Engine::Object::FindObjectOfType<Shop::SpecialOffers::SpecialOfferManagerPresenter>(true);
        return offers && offers->GetPresenter("offer_beginner");
    })) << "the offer's panel is made before the store opens";

    ASSERT_TRUE(Tap("PlayButton/Play")) << "the play button offers a search";
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([] {
        return GemTile() && BeginnerTile() && GemTile()->View().Locked && BeginnerTile()->View().Locked;
    })) << "the search locks the gem pack and the special offer";
    EXPECT_NE(Engine::GameObject::Find("PlayButton/Cancel"), nullptr) << "the search runs";

    for (const char* tile : {"bundle_gems5", "offer_beginner_pack"}) {
        SCOPED_TRACE(tile);
        // Clears the previous toast first, otherwise the first tile's warning would still be
        // showing and would pass for the second tile's.
        Shell::WarningWindow::Instance()->DestroyNotification();
        ASSERT_TRUE(Tap(tile));
        runtime->RunFrames(1, 0.02);
        EXPECT_EQ(Toast(), BlockText) << "the player is told why nothing is bought";
        Engine::Transform* blocker = Engine::GameObject::Find("UIBlocker")->transform().Find("Blocker");
        EXPECT_FALSE(blocker->gameObject().activeSelf()) << "no platform purchase began";
    }
    // Gives a purchase begun by either tap time to reach the stored gems before they are compared
    // with the starting 100.
    Play(1);
    EXPECT_EQ(Stored("Gems"), 100) << "nothing was bought";

    ASSERT_TRUE(Tap("PlayButton/Cancel"));
    ASSERT_TRUE(Until([] { return !GemTile()->View().Locked && !BeginnerTile()->View().Locked; }))
        << "the search's end unlocks both";
    // Buying after the cancel shows that the lock was really lifted, not just its look: 100 - 30 +
    // 20 leaves 90 gems.
    ASSERT_TRUE(Tap("offer_beginner_pack"));
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 90; })) << "the offer sells again";
}

} // namespace
} // namespace VT::SpecialOffersStartup
