/*
 * Checks the shop from the moment currency runs short to the tiles of the store window.
 * ShopFlowsTest wires a real buy system, currency generator and low-currency presenter to doubles;
 * BuyWindowTest puts whole buy windows over a real buy system and a recorded low-currency
 * presenter; StoreTest builds tiles from the store's own templates. In the purchase tests a press
 * or Buy reaches PlayerDouble, which holds the callback until the test answers, so the state in
 * between can be checked. The fixtures share one static bundle catalogue, and each destroys its
 * engine objects in its destructor body, while the doubles those objects refer to are still alive.
 */
#include "menu/shop/StoreUnit.h"
#include "menu/shop/purchase/BuyItemViews.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/purchase/IAPSystem.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/ShopDoubles.h"

#include "app/DialogWindowSystem.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/home/CoinPanel.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/operations/Formulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;
using Bundles = std::vector<std::shared_ptr<DataContainers::IStoreBundleData>>;

// The store data: its gold packs, gem packs and bonus records.
struct StoreDataDouble final : DataContainers::Meta::Store::IStoreServerData {
    // Open to the tests, which replace whole lists; the getters hand out references, so a later
    // call sees the new content.
    Bundles chests, gems, gold;
    DataContainers::Meta::Store::BundleAnalyticsViews analytics;
    DataContainers::Meta::Store::BundleBonusViews bonuses;
    const Bundles& GetChestsList() override { return chests; }
    const Bundles& GetGemsList() override { return gems; }
    const Bundles& GetGoldList() override { return gold; }
    const DataContainers::Meta::Store::BundleAnalyticsViews& GetAnalyticsDataList() override { return analytics; }
    const DataContainers::Meta::Store::BundleBonusViews& GetBonusDataList() override { return bonuses; }
    std::shared_ptr<DataContainers::IStoreBundleData> GetItem(std::string_view) override { return nullptr; }
    std::shared_ptr<DataContainers::IStoreBundleAnalyticsData> GetItemAnalytics(std::string_view) override {
        return nullptr;
    }
};

struct RegistryDouble final : RegistryDataAdapter {
    std::shared_ptr<StoreDataDouble> store = std::make_shared<StoreDataDouble>();
    // The transparent comparator lets find take the string_view of GetDataById without building a
    // string first.
    std::map<std::string, std::shared_ptr<Identified>, std::less<>> records;
    std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetStoreServerData() override { return store; }
    // The record kind is ignored: an id has one record here, and an unknown id gives null.
    std::shared_ptr<Identified> GetDataById(std::string_view id, RecordKind) override {
        auto found = records.find(id);
        return found == records.end() ? nullptr : found->second;
    }
};

struct QuickBuyDouble final : Shell::IQuickBuyHintPresenter {
    int gems = 0;
    // While set, the store opens later: its follow-up waits in `opened` until the test runs it.
    bool slow = false;
    std::function<void()> opened;
    void BuyGems(std::function<void()> onComplete) override {
        // Counted when the store is asked for, before any follow-up runs, so the count rises even
        // while slow holds the follow-up back.
        ++gems;
        if (slow) {
            opened = std::move(onComplete);
        } else if (onComplete) {
            onComplete();
        }
    }
    void BuyGold() override {}
    void BuyGems() override { ++gems; }
};

// Only the gem amounts asked for are recorded; the other calls do nothing, and the window counts
// as closed throughout.
struct StoreWindowDouble final : IStoreWindowPresenter {
    std::vector<int> gemsBundles;
    Engine::Event<void()> opened;
    Engine::Event<void()>& OnFullyOpened() override { return opened; }
    void Open() override {}
    void ShowSection(int, std::function<void()>) override {}
    void SetData(DataContainers::Meta::Store::IStoreServerData&) override {}
    void ShowGemsBundle(int gemsCount) override { gemsBundles.push_back(gemsCount); }
    void PrepareHighlightDailyOffer() override {}
    void HighlightDailyOffer() override {}
    void BlockAllPurchases(std::function<void()>) override {}
    void UnblockAllPurchases() override {}
    bool IsOpen() const override { return false; }
};

// The buy system on the profile double, the low-currency dialogs on the menu's dialog layer, a store data of
// gold packs of 100, 500 and 1000.
struct ShopFlowsTest : Testing::WorldFixture {
    Testing::PlayerDouble player;
    Testing::IAPDouble iap;
    RegistryDouble registry;
    QuickBuyDouble quickBuy;
    StoreWindowDouble store;
    // Declared before the component pointers below, whose initialisers already add to unit.
    Engine::GameObject& layer = Engine::GameObject::Create("DialogWindows");
    Engine::GameObject& unit = Engine::GameObject::Create("Shop");
    BuySystem* buy = unit.AddComponent<BuySystem>();
    CurrencyGenerator* generator = unit.AddComponent<CurrencyGenerator>();
    LowCurrencyPresenter* lowCurrency = unit.AddComponent<LowCurrencyPresenter>();
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();

    ShopFlowsTest() {
        Shell::RegisterDialogTemplates();
        Shell::AddDialogLayer(layer);
        // Bundle ids and item ids differ on purpose: a generated bundle carries the item id, so
        // gold_b tells that the 500 pack was chosen.
        registry.store->gold = {Bundle("gold_1", PriceType::Gem, 10, {{"gold_a", 100}}),
                                Bundle("gold_2", PriceType::Gem, 45, {{"gold_b", 500}}),
                                Bundle("gold_3", PriceType::Gem, 80, {{"gold_c", 1000}})};
        buy->Construct(iap, player, catalogue);
        generator->Construct(registry, catalogue);
        // Comes last of the three, as it takes the generator and the buy system that were
        // constructed just above.
        lowCurrency->Construct(player, registry, *generator, *buy, store, quickBuy);
        Frames(1);
    }
    ~ShopFlowsTest() override {
        // The body runs before the members are destroyed, so the components go while player, iap,
        // registry and the other doubles they were given still exist.
        Engine::Object::DestroyImmediate(&unit);
        Engine::Object::DestroyImmediate(&layer);
    }

    static std::vector<DialogWindow*> Dialogs(const std::string& type) {
        std::vector<DialogWindow*> found;
        for (DialogWindow* dialog : Engine::Object::FindObjectsOfType<DialogWindow>(true)) {
            if (dialog->Type == type) {
                found.push_back(dialog);
            }
        }
        return found;
    }
    // Lists the ids of the one-off bundles now in the catalogue. The match is case-sensitive: the
    // generated ids start with Gold_, while the fixture's own packs are named gold_1 to gold_3.
    static std::vector<std::string> GoldBundles() {
        std::vector<std::string> ids;
        for (const auto& bundle : DataContainers::StoreBundleDataContainer::Instance().GetAllItemData()) {
            if (bundle->GetId().starts_with("Gold_")) {
                ids.push_back(bundle->GetId());
            }
        }
        return ids;
    }
};

// The comparison is strict: a need of 99 takes the 100 pack, but a need of exactly 100 passes it
// over for the 500 one. From 1000 up no pack holds more, so the last is taken.
TEST_F(ShopFlowsTest, AGoldShortfallIsSoldForGemsAsAOneOffBundleOfTheNearestPack) {
    struct Case {
        int need;
        std::string itemId;
    };
    // The first pack holding more than the need, else the last one.
    const std::vector<Case> cases = {
        {99, "gold_a"},  {100, "gold_b"}, {101, "gold_b"},  {499, "gold_b"},  {500, "gold_c"},
        {501, "gold_c"}, {999, "gold_c"}, {1000, "gold_c"}, {2000, "gold_c"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.need);
        lowCurrency->ShowGoldNotification(each.need, "ItemBuyWindow", nullptr, nullptr, "card_7");
        // No purchase is made in this loop, so the earlier requests stay open and the newest one
        // is at the back.
        const auto& request = lowCurrency->Requests().back();
        const auto& bundle = request.CurrencyStoreBundleData;
        EXPECT_EQ(bundle->GetId().size(), std::string("Gold_").size() + 36);
        EXPECT_EQ(bundle->GetName(), bundle->GetId());
        EXPECT_EQ(bundle->GetPriceType(), PriceType::Gem);
        EXPECT_FALSE(bundle->GetIsIap());
        // The same prices and counts as the gold packs in the fixture's constructor; the two have
        // to change together. The expected price comes from the shared formula, so this checks
        // which tables and need are passed on, not the formula itself.
        const std::int32_t prices[] = {10, 45, 80};
        const std::int32_t counts[] = {100, 500, 1000};
        EXPECT_EQ(bundle->GetPrice(), static_cast<float>(Requests::Formulas::GetGoldPrice(each.need, prices, counts)));
        ASSERT_EQ(bundle->GetItemList().size(), 1U);
        EXPECT_EQ(bundle->GetItemList()[0]->GetItemId(), each.itemId);
        // The bundle sells the exact shortfall and not the pack's size: a need of 101 gives 101 of
        // gold_b, though that pack holds 500.
        EXPECT_EQ(bundle->GetItemList()[0]->GetCount(), each.need);
        // Compares pointers, so the catalogue has to hold the very bundle of the request and not
        // an equal one.
        EXPECT_EQ(catalogue.GetItemData(bundle->GetId()), bundle);
        ASSERT_NE(catalogue.GetBundleAnalyticsData(bundle->GetId()), nullptr);
        EXPECT_EQ(catalogue.GetBundleAnalyticsData(bundle->GetId())->GetReasonItemId(), "card_7");
        EXPECT_EQ(request.Source, "ItemBuyWindow");
    }
    const auto dialogs = Dialogs("NotEnoughCoins");
    ASSERT_FALSE(dialogs.empty());
    ASSERT_EQ(dialogs.back()->Buttons.size(), 1U);
    // The caption shows the price as a whole number, without the decimals a float could bring.
    EXPECT_EQ(dialogs.back()->Buttons[0].Caption,
              std::to_string(static_cast<int>(lowCurrency->Requests().back().CurrencyStoreBundleData->GetPrice())) +
                  " <sprite=0>");
    EXPECT_TRUE(dialogs.back()->HasClose);
}

// Two requests are open at once and end in reverse order, one bought and one refused. Each outcome
// has to find its request by bundle id, run only that request's action and leave the other one in
// place.
TEST_F(ShopFlowsTest, EachGoldPurchaseEndsOnlyItsOwnRequestAndDropsItsBundle) {
    std::vector<std::string> ran;
    lowCurrency->ShowGoldNotification(
        150, "A", [&] { ran.push_back("A success"); }, [&] { ran.push_back("A fail"); }, "x");
    lowCurrency->ShowGoldNotification(
        900, "B", [&] { ran.push_back("B success"); }, [&] { ran.push_back("B fail"); }, "y");
    ASSERT_EQ(GoldBundles().size(), 2U);
    const auto dialogs = Dialogs("NotEnoughCoins");
    ASSERT_EQ(dialogs.size(), 2U);
    const auto& offer = *lowCurrency->Requests()[1].CurrencyStoreBundleData;
    // Id and caption are copied into strings here, because the purchase below drops the request
    // and its catalogue entry, and offer is only a reference to that bundle.
    const std::string second = offer.GetId();
    const std::string caption = std::to_string(static_cast<int>(offer.GetPrice())) + " <sprite=0>";
    // The dialog is found by its price caption and not by its place in the search result. This
    // needs the prices for 150 and 900 to differ.
    const auto dialog = std::find_if(dialogs.begin(), dialogs.end(),
                                     [&](DialogWindow* each) { return each->Buttons.at(0).Caption == caption; });
    ASSERT_NE(dialog, dialogs.end());

    // Taking the second dialog's offer buys its bundle; the gems suffice.
    (*dialog)->Press(0);
    ASSERT_EQ(player.buys.size(), 1U);
    EXPECT_EQ(player.buys[0].first, second);
    player.Answer(true, 0.0F);
    // Only B's success action ran, although the presenter held both requests when the outcome
    // came.
    EXPECT_EQ(ran, std::vector<std::string>{"B success"});
    EXPECT_EQ(GoldBundles().size(), 1U) << "the bought bundle leaves the catalogue";
    EXPECT_EQ(catalogue.GetBundleAnalyticsData(second), nullptr);

    // The first is refused for lack of gems: its fail action, then the gem dialog for what is still missing.
    player.gems.Value(7);
    // A copy, since the refused purchase removes the request and its catalogue entry while the
    // price is still needed for the last check. The bought request has left the list, so index 0
    // is the remaining one.
    const auto first = lowCurrency->Requests()[0].CurrencyStoreBundleData;
    // Bought through the buy system and not through the dialog's button, which shows that the
    // presenter reacts to the bundle id in the outcome, however the purchase was started.
    buy->Buy(first->GetId());
    player.Answer(false, 3.0F);
    EXPECT_EQ(ran, (std::vector<std::string>{"B success", "A fail"}));
    EXPECT_TRUE(GoldBundles().empty());
    EXPECT_TRUE(lowCurrency->Requests().empty());
    const auto gems = Dialogs("NotEnoughGems");
    ASSERT_EQ(gems.size(), 1U);
    // quickBuy is not slow here, so the press counts one request for gems and runs the follow-up
    // at once, which asks the store window for a pack.
    gems[0]->Press(0);
    EXPECT_EQ(quickBuy.gems, 1);
    // The amount is the price less the 7 gems in the profile. The 3 that the answer reported as
    // needed plays no part in it.
    EXPECT_EQ(store.gemsBundles, std::vector<int>{static_cast<int>(first->GetPrice()) - 7});
}

// A refusal that reports nothing needed is an error and not a shortfall. The presenter then logs
// it and drops the request, but runs neither the success nor the fail action.
TEST_F(ShopFlowsTest, AFailedGoldPurchaseIsReportedDropsItsRequestAndStillReachesTheOtherListeners) {
    std::vector<std::string> ran;
    std::vector<std::string> others;
    // A second listener on the same event, to show that the presenter's error path does not keep
    // the outcome from others.
    buy->OnComplete() += [&](const std::string& id, BuyState state) { others.push_back(id + ToText(state)); };
    lowCurrency->ShowGoldNotification(
        150, "A", [&] { ran.push_back("success"); }, [&] { ran.push_back("fail"); }, "x");
    const std::string id = lowCurrency->Requests()[0].CurrencyStoreBundleData->GetId();
    // Opened before the purchase, so that it is in place when the answer logs the error.
    Engine::LogCapture log;
    buy->Buy(id);
    // Needed is 0 here; the test above passes 3 and gets the fail action and a gem dialog instead.
    player.Answer(false, 0.0F);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "LowCurrencyPresenter: something goes wrong!"));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(lowCurrency->Requests().empty());
    EXPECT_TRUE(GoldBundles().empty());
    EXPECT_EQ(others, std::vector<std::string>{id + "Failed"});
    EXPECT_FALSE(buy->IsActive());
}

// A pack without items is treated like no pack: the generator returns null, and the presenter then
// opens neither a request nor a dialog and leaves the catalogue as it was.
TEST_F(ShopFlowsTest, WithoutAGoldPackTheGoldShortfallIsLoggedAndNoDialogOpens) {
    const std::vector<std::pair<const char*, Bundles>> lists = {
        {"no gold pack", {}},
        {"only a pack without items", {Bundle("gold_empty", PriceType::Gem, 10, {})}},
    };
    for (const auto& [name, packs] : lists) {
        SCOPED_TRACE(name);
        // Replaced after the generator was constructed, so the generator has to read the gold list
        // at the time of the call and not keep one from Construct.
        registry.store->gold = packs;
        Engine::LogCapture log;
        EXPECT_EQ(generator->GetGoldStoreBundleData(10, 150, "x"), nullptr);
        lowCurrency->ShowGoldNotification(150, "ItemBuyWindow", nullptr, nullptr, "card_7");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CurrencyGenerator: the store data holds no gold pack"));
        EXPECT_TRUE(Dialogs("NotEnoughCoins").empty());
        EXPECT_TRUE(lowCurrency->Requests().empty());
        EXPECT_TRUE(GoldBundles().empty());
    }
}

// The store window as a menu component, which may go while the store opens; what it was asked to show outlives it.
struct StoreWindowComponent final : Engine::MonoBehaviour, IStoreWindowPresenter {
    // Points at a vector owned by the test. It has to be set before ShowGemsBundle is called,
    // which dereferences it unchecked.
    std::vector<int>* gemsBundles = nullptr;
    Engine::Event<void()> opened;
    Engine::Event<void()>& OnFullyOpened() override { return opened; }
    void Open() override {}
    void ShowSection(int, std::function<void()>) override {}
    void SetData(DataContainers::Meta::Store::IStoreServerData&) override {}
    void ShowGemsBundle(int gemsCount) override { gemsBundles->push_back(gemsCount); }
    void PrepareHighlightDailyOffer() override {}
    void HighlightDailyOffer() override {}
    void BlockAllPurchases(std::function<void()>) override {}
    void UnblockAllPurchases() override {}
    bool IsOpen() const override { return false; }
};

// The follow-up of the gem dialog runs some time after the press, when either side may be gone. It
// has to check both the presenter and the window, and do nothing if one of them has been
// destroyed.
TEST_F(ShopFlowsTest, TheGemDialogsStoreFollowUpShowsThePacksOnlyWhileThePresenterAndTheStoreWindowLive) {
    struct Case {
        const char* name;
        bool presenterGoes;
        bool windowGoes;
        std::vector<int> shown;
    };
    const Case cases[] = {{"both live", false, false, {30}},
                          {"the presenter went", true, false, {}},
                          {"the store window went", false, true, {}}};
    // Holds the follow-up back, which opens a gap between the press and the call in which objects
    // can be destroyed.
    quickBuy.slow = true;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Held as Ref, whose Get gives null once the object is destroyed; the clean-up at the end
        // of the loop relies on that to skip what has already gone.
        const Engine::Ref<Engine::GameObject> shop = &Engine::GameObject::Create("GemShop");
        // Hides the fixture's member of the same name, so within the loop store is the object of
        // the window component.
        const Engine::Ref<Engine::GameObject> store = &Engine::GameObject::Create("StoreWindow");
        auto* presenter = shop->AddComponent<LowCurrencyPresenter>();
        auto* window = store->AddComponent<StoreWindowComponent>();
        std::vector<int> shown;
        window->gemsBundles = &shown;
        // This presenter is separate from the fixture's lowCurrency, which stays alive through all
        // three cases.
        presenter->Construct(player, registry, *generator, *buy, *window, quickBuy);
        // Dialogs of earlier cases may still exist, so those present now are noted and taken out
        // of the later search. What remains is the one dialog of this case.
        const auto before = Dialogs("NotEnoughGems");
        presenter->ShowGemNotification(30, "ChestInfoWindow", nullptr);
        auto dialogs = Dialogs("NotEnoughGems");
        std::erase_if(dialogs, [&](DialogWindow* dialog) {
            return std::find(before.begin(), before.end(), dialog) != before.end();
        });
        ASSERT_EQ(dialogs.size(), 1U);
        dialogs[0]->Press(0);
        ASSERT_TRUE(quickBuy.opened) << "the dialog opens the store on its gem packs";
        // Pairs each object with its flag. DestroyImmediate takes effect at once, so the object is
        // gone before the follow-up runs a few lines below.
        for (const auto& [goes, object] : {std::pair{each.presenterGoes, shop}, std::pair{each.windowGoes, store}}) {
            if (goes) {
                Engine::Object::DestroyImmediate(object.Get());
            }
        }
        // The exchange empties opened before the call. Without it, the check that the dialog set a
        // follow-up could pass in the next case on the callback of this one.
        std::exchange(quickBuy.opened, nullptr)();
        EXPECT_EQ(shown, each.shown);
        for (const auto& object : {shop, store}) {
            if (object.Get()) {
                Engine::Object::DestroyImmediate(object.Get());
            }
        }
        Frames(1);
    }
}

TEST_F(ShopFlowsTest, TheGoldDialogsButtonBuysNothingOnceItsPresenterWent) {
    lowCurrency->ShowGoldNotification(150, "ItemBuyWindow", nullptr, nullptr, "card_7");
    const auto dialogs = Dialogs("NotEnoughCoins");
    ASSERT_EQ(dialogs.size(), 1U);
    // Only the presenter component goes. Its object, the buy system and the open dialog stay, so
    // the button can still be pressed and a purchase would still be possible.
    Engine::Object::DestroyImmediate(lowCurrency);
    // The pointer would dangle otherwise; the fixture's destructor destroys unit and does not use
    // it.
    lowCurrency = nullptr;
    dialogs[0]->Press(0);
    Frames(1);
    // Press reached no store buy, and the buy system was not left waiting for an answer either.
    EXPECT_TRUE(player.buys.empty());
    EXPECT_FALSE(buy->IsActive());
}

// The record's type decides for cards and chests, and its price type decides between gold and
// ruby. Anything but exactly one item is reported as server, as is an item without a record.
TEST_F(ShopFlowsTest, TheAnalyticsOfferTypeFollowsTheSingleItemsRecord) {
    auto gold = std::make_shared<DataContainers::CurrencyServerData>();
    gold->PriceType = PriceType::Gold;
    auto gem = std::make_shared<DataContainers::CurrencyServerData>();
    gem->PriceType = PriceType::Gem;
    // The keys are item ids. There is none for skin, so its lookup gives null and the case falls
    // back to server.
    registry.records = {{"card", std::make_shared<DataContainers::CardServerData>()},
                        {"chest", std::make_shared<DataContainers::ChestServerData>()},
                        {"gold", gold},
                        {"gem", gem}};
    auto* analytics = unit.AddComponent<BuySystemAnalytics>();
    analytics->SetRegistryDataAdapter(registry);
    struct Case {
        std::vector<std::pair<std::string, int>> items;
        std::string type;
    };
    const std::vector<Case> cases = {
        {{{"card", 1}}, "card"},
        {{{"chest", 1}}, "lootbox"},
        {{{"gold", 500}}, "gold"},
        {{{"gem", 80}}, "ruby"},
        {{{"skin", 1}}, "server"},
        {{{"gem", 80}, {"gold", 5}}, "server"},
        {{{"gem", 80}, {"gem", 5}}, "server"},
        {{}, "server"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.type + " of " + std::to_string(each.items.size()));
        // The bundle is not put into the catalogue: the offer type comes from the bundle passed in
        // and the registry's records.
        auto bundle = Bundle("b", PriceType::Gem, 1, each.items);
        EXPECT_EQ(analytics->OfferType(*bundle), each.type);
    }
}

// A buy window of the given item presenter on its own object, over a tile's bundle model.
template <class TItem> struct Window {
    // The pointers own nothing; the window's object is a child of the fixture's unit and goes with
    // it.
    Engine::GameObject* object = nullptr;
    BuyWindowPresenter* presenter = nullptr;
    BuyWindowView* view = nullptr;
    TItem* item = nullptr;
};

struct LowCurrencyDouble final : ILowCurrencyPresenter {
    std::vector<std::string> asked;
    // Kept for the test to call, which stands for the player's choice in the dialog.
    std::function<void()> onSuccess, onFail;
    void ShowGoldNotification(int needAmount, const std::string& source, std::function<void()> success,
                              std::function<void()> fail, const std::string& reason) override {
        // One line per request, such as "gold 100 ItemBuyWindow card0", so that a single
        // comparison checks amount, source and reason.
        asked.push_back("gold " + std::to_string(needAmount) + " " + source + " " + reason);
        onSuccess = std::move(success);
        onFail = std::move(fail);
    }
    void ShowGemNotification(int needAmount, const std::string& source, std::function<void()> complete) override {
        asked.push_back("gems " + std::to_string(needAmount) + " " + source);
        // The gem dialog has a single callback, and it is stored in onFail too. A gem test
        // therefore calls onFail to take the offer.
        onFail = std::move(complete);
    }
};

struct BuyWindowTest : Testing::WorldFixture {
    Testing::PlayerDouble player;
    Testing::IAPDouble iap;
    LowCurrencyDouble lowCurrency;
    Testing::HarvestDouble harvest;
    Engine::GameObject& unit = Engine::GameObject::Create("Shop");
    BuySystem* buy = unit.AddComponent<BuySystem>();
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();

    BuyWindowTest() {
        buy->Construct(iap, player, catalogue);
        // The instance is static and points at a member of this fixture, so the destructor has to
        // take it back before harvest is destroyed.
        Shell::IChestHarvestWindow::Instance(&harvest);
    }
    ~BuyWindowTest() override {
        // Withdrawn before the windows are destroyed, so nothing that happens during their
        // destruction is counted as a chest opening.
        Shell::IChestHarvestWindow::Instance(nullptr);
        Engine::Object::DestroyImmediate(&unit);
    }

    // Builds one closed window under unit. The components are added first and constructed
    // afterwards, as they take references to each other: the model goes before the result handler
    // that uses it, and the window presenter comes last with all its parts.
    template <class TItem> Window<TItem> MakeWindow(const std::string& name) {
        Window<TItem> window;
        window.object = &Engine::CreateUIChild(unit, name);
        window.view = window.object->template AddComponent<BuyWindowView>();
        AddBuyWindowButtons(*window.object, *window.view);
        auto* model = window.object->template AddComponent<BuyWindowModel>();
        auto* result = window.object->template AddComponent<ResultHandlerPresenter>();
        window.presenter = window.object->template AddComponent<BuyWindowPresenter>();
        window.item = window.object->template AddComponent<TItem>();
        model->Construct(player);
        result->Construct(*model, lowCurrency);
        // The two item presenters take different arguments in Construct, so the branch for the
        // other type must not be compiled at all; a plain if would not build.
        if constexpr (std::is_same_v<TItem, BuyChestPresenter>) {
            AddChestBuyParts(*window.object);
            window.item->Construct(*window.object->template GetComponent<BuyChestView>(), *window.view);
        } else {
            AddCurrencyBuyParts(*window.object);
            auto* face = window.object->template GetComponent<BuyCurrencyView>();
            face->Construct(player);
            // The currency presenter gets a reference to the window presenter, whose own Construct
            // runs only further down, since the two refer to each other.
            window.item->Construct(*face, *model, Engine::Named<IBuyWindowPresenter, "CurrencyBuy">(*window.presenter));
        }
        window.presenter->Construct(*window.item, *buy, *result, *model, *window.view);
        // Leaves the window closed, so a test has to call OpenWindow before it presses anything.
        window.object->SetActive(false);
        return window;
    }
    // Gives a model on a tile of its own. Sell puts the bundle into the catalogue on the way, as a
    // purchase starts from a bundle id and has to find the bundle there.
    StoreBundleModel& Model(const std::shared_ptr<DataContainers::StoreBundleData>& bundle) {
        auto* model = Engine::CreateUIChild(unit, "Tile" + bundle->Id).AddComponent<StoreBundleModel>();
        model->Construct(nullptr, &catalogue, nullptr);
        model->SetData(Sell(bundle));
        return *model;
    }
};

TEST_F(BuyWindowTest, AShortfallIsOfferedRoundedHalfToEvenAndAGoldTopUpBuysAgainWithoutAPress) {
    struct Case {
        float price;
        int offered;
    };
    const std::vector<Case> cases = {{199.5F, 100}, {198.5F, 98}, {199.4F, 99}, {199.6F, 100}, {200.5F, 100}};
    player.gold.Value(100);
    int n = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.price);
        auto window = MakeWindow<BuyCurrencyPresenter>("Window" + std::to_string(n));
        // n rises here, after the window's name has used it, so both share a number and each round
        // has a bundle id of its own in the catalogue.
        auto bundle = Bundle("card" + std::to_string(n++), PriceType::Gold, each.price, {{"card_1", 1}});
        window.presenter->SetData(&Model(bundle));
        window.presenter->OpenWindow();
        // The double gathers requests over all rounds, and the size check below expects just the
        // one of this round.
        lowCurrency.asked.clear();
        window.view->BuyButtonPressed();
        ASSERT_EQ(player.buys.size(), 1U);
        // The 10 reported here differs from each expected offer, which shows that the amount is
        // worked out from price and balance.
        player.Answer(false, 10.0F);
        ASSERT_EQ(lowCurrency.asked.size(), 1U);
        EXPECT_EQ(lowCurrency.asked[0], "gold " + std::to_string(each.offered) + " ItemBuyWindow " + bundle->Id);
        // The gold came: the window buys again by itself.
        lowCurrency.onSuccess();
        // The answered purchase has left the list, so the one entry is the new purchase that the
        // top-up started.
        ASSERT_EQ(player.buys.size(), 1U);
        EXPECT_EQ(player.buys[0].first, bundle->Id);
        player.Answer(true, 0.0F);
        EXPECT_FALSE(window.presenter->IsOpened()) << "bought gold closes its window";
    }
}

// The price of 50 less the balance of 20 gives 30 to offer. The window stays open under the dialog
// and closes only when the offer is taken, with no new purchase of its own.
TEST_F(BuyWindowTest, AGemShortfallClosesTheWindowWhenTheDialogsOfferIsTaken) {
    player.gems.Value(20);
    auto window = MakeWindow<BuyChestPresenter>("ChestWindow");
    window.presenter->SetData(&Model(Bundle("chest", PriceType::Gem, 50, {{"chest_ice", 1}})));
    window.presenter->OpenWindow();
    window.view->BuyButtonPressed();
    player.Answer(false, 30.0F);
    EXPECT_EQ(lowCurrency.asked, std::vector<std::string>{"gems 30 ItemBuyWindow"});
    EXPECT_TRUE(window.presenter->IsOpened());
    lowCurrency.onFail();
    EXPECT_FALSE(window.presenter->IsOpened());
    // The window has closed, which opens a chest after a purchase, so the count shows that closing
    // alone is not enough.
    EXPECT_EQ(harvest.openings, 0) << "nothing was bought";
}

// Both windows listen to the same buy system, so each outcome reaches both. A window may react
// only to the bundle it is buying itself.
TEST_F(BuyWindowTest, TheWindowTakesNoSecondPressUntilItsPurchaseEndsAndOthersIgnoreIt) {
    auto first = MakeWindow<BuyChestPresenter>("First");
    auto second = MakeWindow<BuyChestPresenter>("Second");
    first.presenter->SetData(&Model(Bundle("chest_a", PriceType::Gem, 50, {{"chest_ice", 1}})));
    second.presenter->SetData(&Model(Bundle("chest_b", PriceType::Gem, 50, {{"chest_ice", 1}})));
    first.presenter->OpenWindow();
    second.presenter->OpenWindow();
    first.view->BuyButtonPressed();
    first.view->BuyButtonPressed();
    EXPECT_EQ(player.buys.size(), 1U) << "one purchase per press while it runs";
    // Refused with nothing needed, which is a plain failure: the purchase ends, and the window can
    // be pressed again.
    player.Answer(false, 0.0F);
    EXPECT_FALSE(first.presenter->IsBuying());
    EXPECT_TRUE(first.presenter->IsOpened()) << "a failure leaves the window open";
    EXPECT_FALSE(first.item->IsPurchased());
    first.view->BuyButtonPressed();
    // The failed purchase was taken out by its answer, so this one entry is the new press and not
    // the old one.
    EXPECT_EQ(player.buys.size(), 1U) << "pressed again once the purchase ended";
    player.Answer(true, 0.0F);
    EXPECT_TRUE(first.item->IsPurchased());
    EXPECT_FALSE(second.item->IsPurchased()) << "the other window's bundle was not bought";

    // The chest opens in the harvest window once its window has closed, and only then.
    EXPECT_EQ(harvest.openings, 0);
    // Closing the window that bought nothing must not open the chest of the other.
    second.presenter->CloseWindow();
    EXPECT_EQ(harvest.openings, 0);
    first.presenter->CloseWindow();
    EXPECT_EQ(harvest.openings, 1);
    // The purchase has been used up by the first closing; opening and closing the same window
    // again must not open its chest a second time.
    first.presenter->OpenWindow();
    first.presenter->CloseWindow();
    EXPECT_EQ(harvest.openings, 1);
}

// The hold is lifted by the press itself. The purchase is never answered in this test, and the
// close button works nonetheless.
TEST_F(BuyWindowTest, AWindowHeldOpenClosesOnlyOnceItsBuyButtonIsPressed) {
    auto window = MakeWindow<BuyChestPresenter>("Window");
    window.presenter->SetData(&Model(Bundle("chest", PriceType::Gem, 50, {{"chest_ice", 1}})));
    window.presenter->OpenWindow();
    window.presenter->CanBeClosed = false;
    window.view->CloseButtonPressed();
    EXPECT_TRUE(window.presenter->IsOpened());
    window.view->BuyButtonPressed();
    window.view->CloseButtonPressed();
    EXPECT_FALSE(window.presenter->IsOpened());
}

// The cases run on the same window, so each one also checks that the icon of the case before is
// switched off: the gold price hides the gem icon, and the free offer hides both.
TEST_F(BuyWindowTest, ThePriceShowsItsCurrencyIconOnlyForGoldAndGems) {
    struct Case {
        PriceType type;
        float price;
        std::string text;
        bool gold;
        bool gem;
    };
    const std::vector<Case> cases = {
        {PriceType::Gem, 150, "<sprite=0> 150", false, true},
        {PriceType::Gold, 2.5F, "<sprite=1> 2.5", true, false},
        {PriceType::FREE, 0, "UI_SHOP_OFFER_TXT_FREE", false, false},
    };
    auto window = MakeWindow<BuyChestPresenter>("Window");
    // Gives false both for a hidden object and for a path that is not there; the icons' true cases
    // show that the paths exist.
    const auto shown = [&](const char* path) {
        Engine::Transform* found = window.object->transform().Find(path);
        return found && found->gameObject().activeSelf();
    };
    for (const Case& each : cases) {
        window.view->SetPrice(each.price, each.type);
        // Prices are written without padding: 150 stays 150 and 2.5 keeps its one decimal.
        EXPECT_EQ(window.object->transform().Find("BuyButton/Price")->gameObject().GetComponent<Engine::Text>()->text(),
                  each.text);
        EXPECT_EQ(shown("BuyButton/GoldIcon"), each.gold);
        EXPECT_EQ(shown("BuyButton/GemIcon"), each.gem);
    }
    // A price type the window has no entry for is refused with an exception and not shown as a
    // bare number.
    EXPECT_THROW(window.view->SetPrice(1, PriceType::QuestPoint), std::out_of_range);
}

// ---- the store window ----

// Answers a chest record for an item whose id starts with "chest", a gem record for any other, so each item
// of a tile gets an item view; each record has a picture named after its id, a chest a backlight too.
struct GemRecords final : IStoreDataHandlerModel {
    std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
    std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
    // Returns one record per item in the same order, so a caller can match them by position. The
    // items are dereferenced, so none of them may be null.
    std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList& items) override {
        std::vector<std::shared_ptr<Identified>> records;
        for (const auto& item : items) {
            const std::string& id = item->GetItemId();
            if (id.starts_with("chest")) {
                auto chest = std::make_shared<DataContainers::ChestServerData>();
                chest->Id = id;
                chest->Sprite = Engine::Sprite::Create("icon_" + id, {64.0F, 64.0F});
                chest->BacklightSprite = Engine::Sprite::Create("glow_" + id, {64.0F, 64.0F});
                records.push_back(chest);
                // A chest has its record by now; going on would add a second one and shift the
                // positions of the items after it.
                continue;
            }
            auto record = std::make_shared<DataContainers::CurrencyServerData>();
            record->Id = id;
            record->PriceType = PriceType::Gem;
            record->Sprite = Engine::Sprite::Create("icon_" + id, {64.0F, 64.0F});
            records.push_back(record);
        }
        return records;
    }
};

struct InformerDouble final : IProductInformer {
    Engine::Event<void(bool)> connected;
    // Independent of the event above: setting it raises nothing, so a test can let the data be
    // ready before the tiles are told.
    bool isConnected = false;
    bool listed = true;
    Engine::Event<void(bool)>& OnConnected() override { return connected; }
    bool APDataIsConnected() const override { return isConnected; }
    bool APDataIsNull() const override { return false; }
    float GetPrice(const std::string& productId) const override {
        // An unlisted product throws from both getters, and the message carries the product id
        // that ends up in the log.
        if (!listed) {
            throw std::invalid_argument("Product with id = " + productId + " is not found");
        }
        return 5.49F;
    }
    std::string GetIsoCode(const std::string& productId) const override {
        if (!listed) {
            throw std::invalid_argument("Product with id = " + productId + " is not found");
        }
        return "EUR";
    }
};

// Tiles of the store's own templates, each with a buy controller that records what it buys.
struct StoreTest : Testing::WorldFixture {
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    std::vector<std::string> bought;
    GemRecords records;
    InformerDouble informer;

    struct Buyer final : IStoreBuyController {
        StoreTest* test = nullptr;
        std::string id;
        void Buy() override { test->bought.push_back(id); }
    };
    // The callers receive plain pointers, so each buyer is allocated on its own: its address stays
    // the same when the vector grows. The destructor destroys unit, and the tiles with it, before
    // this member goes.
    std::vector<std::unique_ptr<Buyer>> buyers;
    BundleFactoryContainer* tiles = unit.AddComponent<BundleFactoryContainer>();

    StoreTest() {
        StoreTemplates::Services services;
        services.DataHandler = &records;
        services.Catalogue = &catalogue;
        services.ProductInformer = &informer;
        // Called for the controller of a tile. The bundle's id is read at that moment and stored,
        // so the buyer does not depend on the bundle afterwards.
        services.BuyController = [this](Engine::GameObject&, StoreBundlePresenter&, const BundleRecord& bundle) {
            buyers.push_back(std::make_unique<Buyer>());
            buyers.back()->test = this;
            buyers.back()->id = bundle->GetId();
            return static_cast<IStoreBuyController*>(buyers.back().get());
        };
        unit.AddComponent<StoreTemplates>()->Install(std::move(services), *tiles,
                                                     *unit.AddComponent<ItemFactoryContainer>());
    }
    // Adds another section on each call, even for a name used before, and leaves it empty until
    // SetBundleList. Sections go together with unit.
    StoreSectionPresenter& Section(const std::string& name) {
        auto* section = Engine::CreateUIChild(unit, name).AddComponent<StoreSectionPresenter>();
        section->Construct(*tiles);
        return *section;
    }
    // Builds one bundle per amount with the ids gems0, gems1 and so on. The numbering starts over
    // with each call, so two lists share ids; {100, 500} gives gems0 with 100 and gems1 with 500.
    static std::shared_ptr<BundleList> Gems(const std::vector<int>& amounts) {
        auto list = std::make_shared<BundleList>();
        int n = 0;
        for (int amount : amounts) {
            list->push_back(Bundle("gems" + std::to_string(n++), PriceType::Gem, 1, {{"gems_pack", amount}}));
        }
        return list;
    }
    // What a tile shows.
    static std::string Price(const StoreBundlePresenter* tile) {
        return tile->GetComponent<StoreBundleView>()->_priceText.Get()->text();
    }
    static std::string Title(const StoreBundlePresenter* tile) {
        return tile->transform().Find("Title")->gameObject().GetComponent<Engine::Text>()->text();
    }
    static Engine::GameObject* Item(const StoreBundlePresenter* tile, const std::string& id) {
        const auto& items = tile->GetComponent<StoreBundleView>()->ItemDictionary();
        const auto found = items.find(id);
        // Null means that no view is filed under the id, as on a tile that has not shown its
        // bundle yet.
        return found == items.end() ? nullptr : found->second.Get();
    }
    static std::string Count(const StoreBundlePresenter* tile, const std::string& id) {
        Engine::GameObject* item = Item(tile, id);
        // The text none sets an absent item apart from one whose label is empty.
        return item ? item->transform().Find("Count")->gameObject().GetComponent<Engine::Text>()->text() : "none";
    }
    // The bonus badge's number; none while the badge is hidden.
    static std::optional<std::string> Bonus(const StoreBundlePresenter* tile, const std::string& id) {
        Engine::GameObject* item = Item(tile, id);
        Engine::Transform* badge = item ? item->transform().Find("Bonus") : nullptr;
        if (!badge || !badge->gameObject().activeSelf()) {
            return std::nullopt;
        }
        return badge->Find("BonusCount")->gameObject().GetComponent<Engine::Text>()->text();
    }
    // The darkening overlay of a locked tile.
    static bool Locked(const StoreBundlePresenter* tile) {
        // Used without a null check, so it suits only tiles that have an Overlay child. The
        // overlay has to be both visible and at the exact locked alpha to count.
        Engine::Transform* overlay = tile->transform().Find("Overlay");
        return overlay->gameObject().activeSelf() && overlay->gameObject().GetComponent<Engine::Image>()->color().a ==
                                                         StoreBundleAnimation::LockedOverlayAlpha;
    }
    // A bouncing tile dips below its size.
    static bool Bouncing(const StoreBundlePresenter* tile) { return tile->transform().localScale().x < 1.0F; }
    ~StoreTest() override { Engine::Object::DestroyImmediate(&unit); }
};

// An exact amount covers the need, so 500 picks the 500 tile, unlike the gold packs, where the
// pack has to hold more. With {500, 500, 100} and 300 both 500 tiles fit equally and index 1 wins;
// with {1200, 1200, 100} and 5000 none covers and the later of the largest is taken.
TEST_F(StoreTest, TheBestGemTileIsTheSmallestThatCoversTheNeedElseTheLargestAndTiesGoToTheLater) {
    struct Case {
        std::vector<int> amounts;
        int need;
        int chosen;
    };
    const std::vector<Case> cases = {
        {{100, 500, 1200}, 300, 1},  {{100, 500, 1200}, 499, 1},   {{100, 500, 1200}, 500, 1},
        {{100, 500, 1200}, 501, 2},  {{100, 500, 1200}, 1199, 2},  {{100, 500, 1200}, 1200, 2},
        {{100, 500, 1200}, 1201, 2}, {{100, 500, 1200}, 5000, 2},  {{100, 500, 1200}, 1, 0},
        {{500, 500, 100}, 300, 1},   {{1200, 1200, 100}, 5000, 1}, {{1200, 500, 100}, 100, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.amounts) + " need " + std::to_string(each.need));
        // A new section for each case, so the indices start at 0 and no tile of an earlier case is
        // among the candidates.
        StoreSectionPresenter& gems = Section("GemSection");
        gems.SetBundleList(Gems(each.amounts));
        StoreBundlePresenter* best = BestGemTile(gems.GetItemPresenters(), each.need);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best, gems.GetItemPresenters()[static_cast<std::size_t>(each.chosen)]);
    }
    EXPECT_EQ(BestGemTile({}, 10), nullptr) << "an empty gem section bounces nothing";
}

// The bundle's count includes the bonus, and the tile shows the rest: 1100 with a bonus of 100
// reads x1000 and a badge of 100, and 60 with 2 reads x58. A bonus of 0 leaves the count whole and
// the badge hidden.
TEST_F(StoreTest, AGemTilesBonusIsShownApartFromItsBaseCount) {
    StoreSectionPresenter& gems = Section("GemSection");
    gems.SetBundleList(Gems({1100, 600, 50, 60}));
    auto bonus = [](const std::string& id, int count) {
        auto record = std::make_shared<DataContainers::StoreBundleBonusData>();
        // Two ids are involved: the record is matched to a tile by its bundle id, and the entry
        // inside to an item by the item id.
        record->Id = id;
        auto entry = std::make_shared<DataContainers::BonusData>();
        entry->Id = "gems_pack";
        entry->Count = count;
        record->SetBonusList(DataContainers::NullableList<std::shared_ptr<DataContainers::BonusData>>{{entry}});
        return std::shared_ptr<DataContainers::IStoreBundleBonusData>(record);
    };
    // Matching goes by id and not by position: the record for nowhere fits no tile and is passed
    // over, and gems2 still gets its bonus from the fourth place.
    gems.SetItemBonuses(
        BonusList{bonus("gems0", 100), bonus("gems1", 0), bonus("nowhere", 5), bonus("gems2", 1), bonus("gems3", 2)});
    const auto& tiles = gems.GetItemPresenters();
    EXPECT_EQ(Count(tiles[0], "gems_pack"), "x1000");
    EXPECT_EQ(Bonus(tiles[0], "gems_pack"), "100");
    EXPECT_EQ(Count(tiles[1], "gems_pack"), "x600") << "a bonus of 0";
    EXPECT_EQ(Bonus(tiles[1], "gems_pack"), std::nullopt);
    // A bonus of at least one unit shows.
    EXPECT_EQ(Count(tiles[2], "gems_pack"), "x49");
    EXPECT_EQ(Bonus(tiles[2], "gems_pack"), "1");
    EXPECT_EQ(Count(tiles[3], "gems_pack"), "x58");
    EXPECT_EQ(Bonus(tiles[3], "gems_pack"), "2");
}

// One tile with two kinds of item, so a mix-up of records between its item views would show as the
// wrong picture name. The names come from GemRecords, which builds them from the item id.
TEST_F(StoreTest, EachItemOfATileShowsThePictureOfItsRecord) {
    StoreSectionPresenter& section = Section("ChestSection");
    auto list = std::make_shared<BundleList>();
    list->push_back(Bundle("mixed", PriceType::Gem, 5, {{"gems_pack", 10}, {"chest_ice", 1}}));
    section.SetBundleList(list);
    Frames(1);
    const StoreBundlePresenter* tile = section.GetItemPresenters()[0];
    const auto picture = [&](const std::string& id, const char* part) -> std::string {
        Engine::GameObject* item = Item(tile, id);
        Engine::Transform* found = item ? item->transform().Find(part) : nullptr;
        const auto* image = found ? found->gameObject().GetComponent<Engine::Image>() : nullptr;
        // A break anywhere in the chain, from the item view to the sprite, gives none, so a
        // failure shows as text and not as a null access.
        return image && image->sprite() ? image->sprite()->name() : "none";
    };
    EXPECT_EQ(picture("gems_pack", "Icon"), "icon_gems_pack");
    EXPECT_EQ(picture("chest_ice", "Icon"), "icon_chest_ice");
    EXPECT_EQ(picture("chest_ice", "Backlight"), "glow_chest_ice");
}

TEST_F(StoreTest, OnlyAChestItemIsHandedToTheMakerOfWhatAChestHolds) {
    std::vector<std::string> made;
    // Set before the list is handed over, because the tiles and their items are built from that
    // list.
    unit.GetComponent<StoreTemplates>()->_chestItemRewardsMaker = [&](Engine::GameObject& item,
                                                                      const ItemRecord& record) {
        made.push_back(item.name() + " " + (record ? record->Id : "none"));
    };
    StoreSectionPresenter& section = Section("ChestSection");
    auto list = std::make_shared<BundleList>();
    list->push_back(Bundle("mixed", PriceType::Gem, 5, {{"gems_pack", 10}, {"chest_ice", 1}}));
    section.SetBundleList(list);
    Frames(1);
    // A single entry: the gem item on the same tile was not passed to the maker.
    EXPECT_EQ(made, std::vector<std::string>{"ChestItem chest_ice"});
}

// A repeated item is not added up: x is listed with 3 and 9, and the answer is 3. An absent item
// gives an amount of 0 and null data.
TEST_F(StoreTest, ABundleModelAnswersForTheFirstOfEachItemAndNoneForAnAbsentOne) {
    auto* model = Engine::CreateUIChild(unit, "Tile").AddComponent<StoreBundleModel>();
    model->Construct(nullptr, &catalogue, nullptr);
    model->SetData(Bundle("b", PriceType::Gem, 5, {{"x", 3}, {"y", 4}, {"x", 9}}));
    EXPECT_EQ(model->GetAmount("x"), 3);
    EXPECT_EQ(model->GetAmount("y"), 4);
    EXPECT_EQ(model->GetAmount("z"), 0);
    ASSERT_NE(model->GetItemData("y"), nullptr);
    EXPECT_EQ(model->GetItemData("y")->GetCount(), 4);
    EXPECT_EQ(model->GetItemData("z"), nullptr);
    EXPECT_FALSE(model->IsPurchased());
    // IsPurchased has to read the flag inside the record; the mere presence of a record does not
    // make the bundle bought.
    MarkBought("b", false);
    EXPECT_FALSE(model->IsPurchased()) << "a record that says not bought";
    catalogue.RemoveBundle("b");
    // The model was given its data long before this record, so the state is looked up in the
    // catalogue at each call.
    MarkBought("b", true);
    EXPECT_TRUE(model->IsPurchased());
}

// The handler puts chests, gems and gold into the catalogue when constructed and takes them out
// when destroyed. It is destroyed inside the test, while the registry, a local here, still exists.
TEST_F(StoreTest, TheStoreDataIsInTheCatalogueWhileItsHandlerLivesWithTheBonusesOfItsGemPacks) {
    RegistryDouble registry;
    registry.store->chests = {Bundle("chest", PriceType::Gem, 250, {{"chest_ice", 1}})};
    registry.store->gems = {Bundle("gems_a", PriceType::USD, 1, {{"gems_pack", 100}}, true),
                            Bundle("gems_b", PriceType::USD, 2, {{"gems_pack", 550}}, true)};
    registry.store->gold = {Bundle("gold", PriceType::Gem, 60, {{"gold_pack", 1000}})};
    auto bonus = std::make_shared<DataContainers::StoreBundleBonusData>();
    bonus->Id = "gems_b";
    auto stray = std::make_shared<DataContainers::StoreBundleBonusData>();
    stray->Id = "gems_gone";
    // The second record names a pack that is in none of the lists, so it must not turn up among
    // the bonuses of the gem packs.
    registry.store->bonuses = {bonus, stray};
    auto* handler = Engine::CreateUIChild(unit, "Data").AddComponent<StoreDataHandlerModel>();
    handler->Construct(registry, catalogue);
    for (const char* id : {"chest", "gems_a", "gems_b", "gold"}) {
        EXPECT_NE(catalogue.GetItemData(id), nullptr) << id;
    }
    EXPECT_EQ(catalogue.GetBundleBonusData("gems_b"), bonus);
    const BundleList gems = registry.store->gems;
    const auto bonuses = handler->GetBonus(&gems);
    ASSERT_TRUE(bonuses);
    ASSERT_EQ(bonuses->size(), 1U) << "a pack without a bonus record is left out";
    EXPECT_EQ(bonuses->front(), bonus);
    // No list at all gives an empty optional, which is not the same as a list of bonuses with
    // nothing in it.
    EXPECT_FALSE(handler->GetBonus(nullptr));
    // The items' records in order; a missing item leaves its entry empty.
    auto record = std::make_shared<Identified>();
    registry.records["gold_pack"] = record;
    auto gold = std::make_shared<DataContainers::ItemData>();
    gold->ItemId = "gold_pack";
    // The null item comes first, so the record of gold_pack is in the right place only if the
    // empty entry is kept.
    const DataContainers::ItemViewList items = {nullptr, gold};
    EXPECT_EQ(handler->GetItemBalanceData(items), (std::vector<std::shared_ptr<Identified>>{nullptr, record}));
    Engine::Object::DestroyImmediate(&handler->gameObject());
    EXPECT_TRUE(catalogue.GetAllItemData().empty());
    EXPECT_EQ(catalogue.GetBundleBonusData("gems_b"), nullptr);
    EXPECT_EQ(catalogue.GetBundleBonusData("gems_gone"), nullptr);
}

// Replacing a list empties the old one, which would wipe out the new content if both are the same
// object. The section has to notice that and only rebuild its tiles.
TEST_F(StoreTest, ASectionHandedItsOwnListRebuildsFromItAndAnotherListEmptiesThePrevious) {
    StoreSectionPresenter& section = Section("ChestSection");
    auto list = Gems({1, 2, 3});
    section.SetBundleList(list);
    ASSERT_EQ(section.GetItemPresenters().size(), 3U);
    section.SetBundleList(list);
    EXPECT_EQ(list->size(), 3U) << "the very list it holds is not emptied";
    EXPECT_EQ(section.GetItemPresenters().size(), 3U);
    auto next = Gems({4});
    section.SetBundleList(next);
    EXPECT_TRUE(list->empty()) << "the section keeps the caller's list, and replacing it empties it";
    ASSERT_EQ(section.GetItemPresenters().size(), 1U);
    // The id gems0 was in the old list too, so comparing with the entry of next shows that the
    // lookup uses the current list.
    EXPECT_EQ(section.GetItem("gems0"), next->front());
    EXPECT_EQ(section.GetItem("gems1"), nullptr) << "only the section's own bundles";
    section.SetBundleList(nullptr);
    EXPECT_EQ(section.GetBundleList(), next) << "a missing list changes nothing";
}

// Locking diverts a press to the block action and buys nothing, and unlocking restores the
// purchase. A bought tile keeps its look and is not locked.
TEST_F(StoreTest, ALockedTileRunsItsBlockActionAndABoughtOneIgnoresLocking) {
    StoreSectionPresenter& gems = Section("GemSection");
    gems.SetBundleList(Gems({100, 500}));
    // Marked after the tiles were built, so the tile has to ask for the bought state when it is
    // locked and not when it is made.
    Testing::WorldFixture::MarkBought("gems1", true);
    int warned = 0;
    for (StoreBundlePresenter* tile : gems.GetItemPresenters()) {
        tile->BlockPurchase([&] { ++warned; });
    }
    StoreBundlePresenter* open = gems.GetItemPresenters()[0];
    StoreBundlePresenter* sold = gems.GetItemPresenters()[1];
    EXPECT_TRUE(Locked(open));
    EXPECT_FALSE(Locked(sold));
    open->BuyButtonPressed();
    EXPECT_EQ(warned, 1);
    EXPECT_TRUE(bought.empty());
    open->UnblockPurchase();
    EXPECT_FALSE(Locked(open));
    open->BuyButtonPressed();
    EXPECT_EQ(bought, std::vector<std::string>{"gems0"});
}

// The model and the tile react at different times. The model's price follows the connected flag as
// soon as it is set, while the tile stays blank until the event reports a connection.
TEST_F(StoreTest, APlatformStoreTileShowsItsBundleOnlyOnceTheStoreIsConnectedAndAnUnlistedOneItsStoredPrice) {
    StoreSectionPresenter* section = &Section("GemSection");
    auto list = std::make_shared<BundleList>();
    list->push_back(Bundle("pack", PriceType::USD, 3, {{"gems_pack", 80}}, true));
    section->SetBundleList(list);
    const StoreBundlePresenter* tile = section->GetItemPresenters()[0];
    const auto unshown = [&] {
        EXPECT_EQ(Title(tile), "");
        EXPECT_EQ(Price(tile), "");
        // Besides the texts, the item view itself must not exist yet, so nothing of the bundle is
        // filled in early.
        EXPECT_EQ(Item(tile, "gems_pack"), nullptr);
    };
    unshown();
    StoreBundleModel& model = *section->GetItemPresenters()[0]->Model();
    EXPECT_FLOAT_EQ(model.GetPrice(), 3.0F) << "the stored price until the store connects";
    EXPECT_EQ(model.GetIsoCurrencyCode(), "");
    // Only the flag changes and no event is raised, so the next two checks concern the model
    // alone.
    informer.isConnected = true;
    EXPECT_FLOAT_EQ(model.GetPrice(), 5.49F);
    EXPECT_EQ(model.GetIsoCurrencyCode(), "EUR");
    informer.connected.Invoke(false);
    {
        SCOPED_TRACE("a report of no connection is waited past");
        unshown();
    }
    informer.connected.Invoke(true);
    EXPECT_EQ(Title(tile), "pack");
    EXPECT_EQ(Price(tile), "5.49 EUR");
    // The item views are built together with the texts, once the connection has been reported.
    EXPECT_EQ(Count(tile, "gems_pack"), "x80");

    informer.listed = false;
    Engine::LogCapture log;
    // Handing over the same list rebuilds the tiles, so the tile is fetched anew below. The
    // informer is connected by now, and the new tile shows its price without waiting for an event.
    section->SetBundleList(list);
    // The informer throws for the price and for the currency code. The price falls back to the
    // stored 3 and the code to an empty text, which leaves the space between them at the end.
    EXPECT_EQ(Price(section->GetItemPresenters()[0]), "3 ") << "the stored price, no currency code";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Product with id = product.pack is not found"));
}

// Both item views are created, but the dictionary has room for one per id. The first keeps its
// place, so the count found under the id reads x10 and not x20 or the sum.
TEST_F(StoreTest, ABundleListingAnItemTwiceKeepsTheFirstItemViewUnderItsIdAndLogsTheSecond) {
    StoreSectionPresenter& section = Section("ChestSection");
    auto list = std::make_shared<BundleList>();
    list->push_back(Bundle("twice", PriceType::Gem, 5, {{"gems_pack", 10}, {"gems_pack", 20}}));
    Engine::LogCapture log;
    section.SetBundleList(list);
    Frames(1);
    const StoreBundlePresenter* tile = section.GetItemPresenters()[0];
    // Searched among the components and not in the dictionary, since the second view is not to be
    // found there.
    const auto items = tile->GetComponentsInChildren<ItemPresenter>(true);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(Item(tile, "gems_pack"), &items[0]->gameObject()) << "the first item view stays under the id";
    EXPECT_EQ(tile->GetComponent<StoreBundleView>()->ItemDictionary().size(), 1U);
    EXPECT_EQ(Count(tile, "gems_pack"), "x10");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "an item view under the id gems_pack is there already"));
}

// A price type without a label text leaves the label as it is and logs a warning, and the tile
// beside it still gets its own price. The buy window throws for the same type.
TEST_F(StoreTest, APriceInQuestPointsKeepsTheTilesLabel) {
    StoreSectionPresenter& section = Section("ChestSection");
    auto list = std::make_shared<BundleList>();
    list->push_back(Bundle("quest", PriceType::QuestPoint, 3, {{"chest", 1}}));
    list->push_back(Bundle("gold", PriceType::Gold, 2.5F, {{"chest", 1}}));
    Engine::LogCapture log;
    section.SetBundleList(list);
    EXPECT_EQ(Price(section.GetItemPresenters()[0]), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "quest point"));
    EXPECT_EQ(Price(section.GetItemPresenters()[1]), "<sprite=1> 2.5");
}

// The view registers a predicate for the menu while it lives. The predicate is true for that view
// only, has to accept null, and is withdrawn when the view is destroyed.
TEST_F(StoreTest, TheStoreWindowTellsTheMenuWhichWindowIsTheStore) {
    auto* view = Engine::CreateUIChild(unit, "StoreWindow").AddComponent<StoreWindowView>();
    auto* other = Engine::CreateUIChild(unit, "Other").AddComponent<BuyWindowView>();
    const auto& isStore = *Shell::RegisteringPanelControllerAccess::IsStoreWindow;
    ASSERT_TRUE(isStore);
    EXPECT_TRUE(isStore(view));
    EXPECT_FALSE(isStore(other));
    EXPECT_FALSE(isStore(nullptr));
    Engine::Object::DestroyImmediate(&view->gameObject());
    EXPECT_FALSE(*Shell::RegisteringPanelControllerAccess::IsStoreWindow) << "no store window, none is the store";
}

// One window goes through showing a pack, a purchase in flight, opening through the access
// component and blocking. The steps build on each other: the tiles, the open state and the
// fullyOpen and warned counts carry over.
TEST_F(StoreTest, TheWindowBouncesTheBestGemPackTakesNoInputWhileBuyingAndItsAccessOpensItOnce) {
    Testing::PlayerDouble player;
    Testing::IAPDouble iap;
    auto* buy = unit.AddComponent<BuySystem>();
    buy->Construct(iap, player, catalogue);
    RegistryDouble registry;
    registry.store->gems = *Gems({100, 500, 1200});
    auto* data = unit.AddComponent<StoreDataHandlerModel>();
    data->Construct(registry, catalogue);
    Engine::GameObject& window = Engine::CreateUIChild(unit, "StoreWindow");
    auto* view = window.AddComponent<StoreWindowView>();
    StoreSectionPresenter& daily = Section("DailyOfferSection");
    StoreSectionPresenter& chests = Section("ChestSection");
    StoreSectionPresenter& gold = Section("GoldSection");
    StoreSectionPresenter& gems = Section("GemSection");
    // Not handed to the presenter below, and so untouched when a purchase blocks the other
    // sections.
    StoreSectionPresenter& customization = Section("CustomizationSection");
    auto* presenter = unit.AddComponent<StoreWindowPresenter>();
    presenter->Construct(*data, *view, *buy, catalogue, daily, chests, gold, gems);
    auto* access = unit.AddComponent<StoreAccess>();
    access->_presenter = presenter;
    // The components go before the doubles they listen to.
    struct Ender {
        std::function<void()> end;
        // Runs also when an ASSERT leaves the test early. The ender is declared after player, iap
        // and registry, so it is destroyed before them; a call at the end of the test would not
        // cover the early exit.
        ~Ender() { end(); }
    } ender{[&] {
        // The presenter goes first, as it was given both the data handler and the buy system.
        Engine::Object::DestroyImmediate(presenter);
        Engine::Object::DestroyImmediate(data);
        Engine::Object::DestroyImmediate(buy);
    }};
    // The presenter sits on unit and not on the window, so it gets its frame although the window
    // is hidden.
    window.SetActive(false);
    Frames(1);
    ASSERT_EQ(gems.GetItemPresenters().size(), 3U) << "the window fills its gem section from the store data";

    view->ShowWindow();
    presenter->ShowGemsBundle(300);
    const auto bouncing = [&] {
        std::vector<bool> each;
        for (const StoreBundlePresenter* tile : gems.GetItemPresenters()) {
            each.push_back(Bouncing(tile));
        }
        return each;
    };
    // After one frame the scroll to the section has not finished, and no tile may have moved yet.
    Frames(1);
    EXPECT_EQ(bouncing(), (std::vector<bool>{false, false, false})) << "the bounce waits for the scroll";
    Frames(3);
    view->HideWindow();
    EXPECT_EQ(view->ShownSection(), static_cast<int>(StoreSections::Gems));
    // Three further frames let the scroll end and the bounce begin. The smallest pack that covers
    // 300 is index 1.
    EXPECT_EQ(bouncing(), (std::vector<bool>{false, true, false})) << "the 500 pack covers 300";

    // A purchase in flight holds every section but the customization one.
    buy->Buy("gems0");
    for (StoreSectionPresenter* section : {&daily, &chests, &gold, &gems}) {
        EXPECT_TRUE(section->IsBlocked());
    }
    EXPECT_FALSE(customization.IsBlocked());
    EXPECT_TRUE(view->Purchasing());
    player.Answer(true, 0.0F);
    EXPECT_FALSE(gems.IsBlocked());
    EXPECT_FALSE(view->Purchasing());

    int fullyOpen = 0;
    // The window is hidden at this point, so the call has to open it as well as run the handler.
    access->StoreWindowFullyOpen([&] { ++fullyOpen; });
    EXPECT_TRUE(view->IsOpened());
    EXPECT_EQ(fullyOpen, 1);
    view->HideWindow();
    // Opened through the presenter this time; a handler still attached to the event would count
    // again.
    presenter->Open();
    EXPECT_EQ(fullyOpen, 1) << "the handler ran once and went";
    access->StoreWindowFullyOpen([&] { ++fullyOpen; });
    EXPECT_EQ(fullyOpen, 2) << "an open store runs it at once";
    access->ShowGold();
    EXPECT_EQ(view->ShownSection(), static_cast<int>(StoreSections::Golds));

    // Blocking locks the gem packs not bought, and no other section's tiles.
    daily.SetBundleList(std::make_shared<BundleList>(BundleList{Bundle("offer", PriceType::Gem, 1, {})}));
    // Marked before blocking, since the presenter leaves out packs that are already bought.
    MarkBought("gems2", true);
    int warned = 0;
    presenter->BlockAllPurchases([&] { ++warned; });
    const auto& packs = gems.GetItemPresenters();
    EXPECT_TRUE(packs[0]->Model()->IsBlocked());
    EXPECT_TRUE(packs[1]->Model()->IsBlocked());
    EXPECT_FALSE(packs[2]->Model()->IsBlocked()) << "a bought pack is not locked";
    EXPECT_FALSE(daily.GetItemPresenters()[0]->Model()->IsBlocked());
    // Gives the check below a clean start. The earlier purchase of gems0 went straight to the buy
    // system and not through a tile's controller, so it is not in this list.
    bought.clear();
    packs[1]->BuyButtonPressed();
    EXPECT_EQ(warned, 1);
    EXPECT_TRUE(bought.empty());
    presenter->UnblockAllPurchases();
    for (StoreBundlePresenter* pack : packs) {
        EXPECT_FALSE(pack->Model()->IsBlocked());
    }
    packs[1]->BuyButtonPressed();
    EXPECT_EQ(bought, std::vector<std::string>{"gems1"});
    // The count is still 1 after the second press, so unblocking has also detached the block
    // action from the tile.
    EXPECT_EQ(warned, 1);
}

} // namespace
} // namespace VT::Shop
