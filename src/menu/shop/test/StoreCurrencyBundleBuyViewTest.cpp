/*
 * Drives one store tile from the buy click to the gems landing in the counter, with a doubled buy
 * system in place of the real one. The fixture installs the store's templates with a controller
 * factory that wires the double in, then creates the tile from a bundle. A test plays the outside
 * world by hand: it raises the balance in the profile and then invokes the double's completion
 * event. That order matters, as the counter's expected figures come from the balance at
 * completion. Time moves only as frames are run on the manual clock.
 */
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/ShopDoubles.h"
#include "testing/MetaFixture.h"

#include "app/audio/AudioEvent.h"
#include "app/audio/UISound.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

constexpr const char* SoundPath = "event:/SOUND/base/shop_purchase_complete";

using Testing::BuySystemDouble;

// A gem pack of 80 gems sold in the platform store, on a tile of the store's templates, with the menu's
// currency flights and a player holding 50 gems.
struct StoreCurrencyBundleBuyViewTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // The clock is declared above the runtime because members are initialised in order and the
    // runtime is handed it here.
    Engine::Runtime runtime{clock};
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // Kept between updates so that Gems() can change one field and push the whole record again.
    DataContainers::ProfileData record;
    BuySystemDouble buy;
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    std::shared_ptr<DataContainers::CurrencyServerData> gems = std::make_shared<DataContainers::CurrencyServerData>();

    // Answers with the same records whatever items are asked for, and with no bonus, so the tile's
    // 80 gems are not split.
    struct Data final : IStoreDataHandlerModel {
        std::vector<std::shared_ptr<Identified>> records;
        std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
        std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
        std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList&) override {
            return records;
        }
    } data;
    StoreBundlePresenter* tile = nullptr;

    StoreCurrencyBundleBuyViewTest() {
        // Audio state is static and outlives a test, so it is cleared before this test registers
        // its event, and again in the destructor.
        Engine::AudioSystem::Reset();
        Engine::AudioSystem::RegisterEvent({.path = SoundPath, .length = 0.5F});
        Engine::GameObject::Create("Sounds").AddComponent<UISound>()->_audioEvents.push_back(
            {StoreCurrencyBundleBuyView::PurchaseCompleteSound, AudioEvent(SoundPath)});
        // The balance is in the profile before the tile exists, so 50 is what a purchase starts
        // from.
        record.Gems = 50;
        profile->UpdateFrom(record);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        MainMenu::AddCurrencyFlights(Engine::CreateUIObject("MenuCanvas"));
        // The same id is given to the bundle's item below, which ties the item to this record.
        gems->Id = "gems_pack";
        gems->PriceType = DataContainers::PriceType::Gem;
        gems->ShardCount = 10;
        data.records = {gems};

        auto* bundles = unit.AddComponent<BundleFactoryContainer>();
        auto* items = unit.AddComponent<ItemFactoryContainer>();
        StoreTemplates::Services services;
        services.DataHandler = &data;
        services.Catalogue = &DataContainers::StoreBundleDataContainer::Instance();
        // Runs when a template makes a tile, so it must be in the services before Install and
        // CreateBundle. The controller gets its systems before Construct ties it to the presenter.
        services.BuyController = [this](Engine::GameObject& object, StoreBundlePresenter& presenter,
                                        const BundleRecord&) -> IStoreBuyController* {
            auto* controller = object.AddComponent<StoreCurrencyBundleBuyController>();
            controller->SetSystems(buy, nullptr, PlayerClientDataAdapter::Instance());
            controller->Construct(DataContainers::StoreBundleDataContainer::Instance(), presenter);
            return controller;
        };
        unit.AddComponent<StoreTemplates>()->Install(services, *bundles, *items);
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = "pack";
        bundle->IsIap = true;
        bundle->SetType(DataContainers::StoreBundleType::Gem);
        auto item = std::make_shared<DataContainers::ItemData>();
        item->ItemId = "gems_pack";
        item->Count = 80;
        bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{
            std::vector<std::shared_ptr<DataContainers::ItemData>>{item}});
        tile = bundles->CreateBundle(bundle);
        tile->Model()->Initialize();
        Frames(1);
    }
    ~StoreCurrencyBundleBuyViewTest() override {
        Engine::Object::DestroyImmediate(&unit);
        Engine::AudioSystem::Reset();
    }
    // A frame is 0.05 s, so the 80 frames the tests wait make 4 s, enough for the flight to end.
    void Frames(int count) { runtime.RunFrames(count, 0.05); }
    static MainMenu::FakeGemsPanelView& Counter() { return *MainMenu::FakeGemsPanelView::Instance(); }
    static int Sounds() { return Engine::AudioSystem::Recorder().Played(SoundPath); }
    void Gems(int balance) {
        record.Gems = balance;
        profile->UpdateFrom(record);
    }
};

TEST_F(StoreCurrencyBundleBuyViewTest, ABoughtPackFliesItsGemsIntoTheCounterWithTheSoundAndAFailedOneDropsIt) {
    auto* view = tile->GetComponent<StoreCurrencyBundleBuyView>();
    ASSERT_NE(view, nullptr);
    // The double just notes the id. The purchase stays open until the test invokes the completion,
    // which leaves room to look at the prepared state.
    tile->GetComponent<StoreCurrencyBundleBuyController>()->Buy();
    EXPECT_EQ(buy.bought, std::vector<std::string>{"pack"});
    EXPECT_TRUE(view->Prepared());
    EXPECT_TRUE(Counter().IsShowing());
    EXPECT_EQ(Counter().Text()->text(), "50") << "the counter starts from the balance before the purchase";

    // The credit comes before the completion, 50 + 80 = 130, so the counter has a new balance to
    // count up to.
    Gems(130);
    buy.complete.Invoke("pack", BuyState::Success);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_FALSE(view->Prepared());
    Frames(80);
    EXPECT_EQ(Counter().Text()->text(), "130") << "the gems flew in";

    // This second purchase fails with the balance unchanged, and the sound count staying at 1
    // shows that the earlier success is the one that played.
    tile->GetComponent<StoreCurrencyBundleBuyController>()->Buy();
    buy.complete.Invoke("pack", BuyState::Failed);
    EXPECT_FALSE(view->Prepared());
    EXPECT_FALSE(Counter().IsShowing()) << "a failed purchase hides the counter at once";
    EXPECT_EQ(Sounds(), 1);

    buy.complete.Invoke("other", BuyState::Success);
    EXPECT_EQ(Sounds(), 1) << "another bundle's purchase is not this tile's";
}

// Completes without a Buy() first, so no starting balance was prepared and it has to be worked
// out: 130 - 80 = 50.
TEST_F(StoreCurrencyBundleBuyViewTest, ARestoredPurchaseFliesTheCreditedGemsFromTheTile) {
    Gems(130);
    buy.complete.Invoke("pack", BuyState::Success);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_TRUE(Counter().IsShowing());
    EXPECT_EQ(Counter().Text()->text(), "50") << "the balance less the credited 80";
    Frames(80);
    EXPECT_EQ(Counter().Text()->text(), "130");
}

} // namespace
} // namespace VT::Shop
