/*
 * Checks the texts that store tiles and items show: prices by type, titles, and item names with
 * counts, and how they follow a change of language. The fixture provides the same keys in two
 * languages and installs the store's templates; Tile builds a bundle by hand, has the factory make
 * its tile and runs one frame. Tests then set values on the views and read the labels back. The
 * language is shared state, so a test that switches it ends by setting English again.
 */
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "testing/MetaFixture.h"

#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemDataView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;

// Tiles of the store's templates, their texts in English.
struct StoreBundleViewTest : MetaTest::MetaFixture {
    // Declaration order matters for these members: the runtime is built from the clock, and
    // bundles from unit.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();

    StoreBundleViewTest() {
        // A second language, known to the build from its file.
        root.Write("Localization/Russian.json",
                   R"({"Culture": "ru-RU", "UI_SHOP_OFFER_TXT_FREE": "Gratis", "PACK": "Paquete"})");
        // Both keys have a different text in each language, so a label that was not drawn again
        // shows up as the old word.
        Localize(R"("UI_SHOP_OFFER_TXT_FREE": "Free", "PACK": "Gem pack")");
        StoreTemplates::Services services;
        services.Catalogue = &DataContainers::StoreBundleDataContainer::Instance();
        unit.AddComponent<StoreTemplates>()->Install(services, *bundles, *unit.AddComponent<ItemFactoryContainer>());
    }
    ~StoreBundleViewTest() override { Engine::Object::DestroyImmediate(&unit); }

    // The bundle's type is Gem whatever the price type, so the cases differ in their price and not
    // in the kind of tile. Name holds a localization key: "PACK" appears as "Gem pack".
    StoreBundlePresenter& Tile(PriceType type, float price) {
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = "pack";
        bundle->Name = "PACK";
        bundle->Price = price;
        bundle->SetPriceType(type);
        bundle->SetType(DataContainers::StoreBundleType::Gem);
        StoreBundlePresenter* tile = bundles->CreateBundle(bundle);
        tile->Initialize();
        runtime.RunFrames(1, 0.02);
        return *tile;
    }
    static std::string Price(StoreBundlePresenter& tile) {
        return tile.GetComponent<StoreBundleView>()->_priceText.Get()->text();
    }
};

TEST_F(StoreBundleViewTest, ATilesLabelsShowItsPriceByTypeAndItsNameAndAreDrawnAgainInANewLanguage) {
    // The texts expected before and after the change of language, and how often each price action
    // should have run by the end. Only the free price has words to translate.
    struct Case {
        PriceType type;
        float price;
        std::string shown, relocalized;
        int gemActions, goldActions;
    };
    const std::vector<Case> cases = {
        {PriceType::Gem, 50, "<sprite=0> 50", "<sprite=0> 50", 2, 0},
        {PriceType::Gold, 100, "<sprite=1> 100", "<sprite=1> 100", 0, 2},
        {PriceType::USD, 4.99F, "4.99 ", "4.99 ", 0, 0},
        {PriceType::FREE, 0, "Free", "Gratis", 0, 0},
    };
    struct Shown {
        StoreBundlePresenter* tile;
        int gem = 0;
        int gold = 0;
    };
    // Given its full size up front and never grown, because the actions below keep references to
    // its elements and a reallocation would leave them dangling.
    std::vector<Shown> shown(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.shown);
        Shown& s = shown[i];
        s.tile = &Tile(c.type, c.price);
        auto* view = s.tile->GetComponent<StoreBundleView>();
        // Set after Tile returns, so drawing done while the tile was built is not counted. For the
        // gem case SetPrice then makes 1 and the redraw in Russian makes 2, the count expected at
        // the end; the gold counter stays at 0.
        view->_gemPriceActions = [&s] { ++s.gem; };
        view->_goldPriceActions = [&s] { ++s.gold; };
        view->SetPrice(c.type, c.price, "");
        EXPECT_EQ(Price(*s.tile), c.shown);
        EXPECT_EQ(s.tile->GetComponent<StoreBundleTitleView>()->_titleText.Get()->text(), "Gem pack");
    }
    // Switched once, with the four tiles alive, so each must redraw by itself without a new
    // SetPrice or SetTitle.
    Localization::SetLanguage("Russian");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Price(*shown[i].tile), c.relocalized);
        EXPECT_EQ(shown[i].tile->GetComponent<StoreBundleTitleView>()->_titleText.Get()->text(), "Paquete");
        EXPECT_EQ(shown[i].gem, c.gemActions);
        EXPECT_EQ(shown[i].gold, c.goldActions);
    }
    // Puts the language back for the tests that run after this one.
    Localization::SetLanguage("English");
}

TEST_F(StoreBundleViewTest, ATitleNotYetSetKeepsItsLabelThroughANewLanguage) {
    // Built by hand instead of through the factory, so that SetTitle is never called on it.
    Engine::GameObject& object = Engine::CreateUIChild(unit, "Title");
    auto* title = object.AddComponent<StoreBundleTitleView>();
    title->_titleText = Engine::CreateUIChild(object, "Label").AddComponent<Engine::Text>();
    title->_titleText.Get()->setText("template");
    runtime.RunFrames(1, 0.02);
    Localization::SetLanguage("Russian");
    // With no title set there is nothing to translate, and the redraw must not overwrite the text
    // already in the label.
    EXPECT_EQ(title->_titleText.Get()->text(), "template");
    Localization::SetLanguage("English");
}

TEST_F(StoreBundleViewTest, AQuestPointPriceLeavesTheLabelAsItWas) {
    StoreBundlePresenter& tile = Tile(PriceType::Gem, 50);
    // The label already shows the gem price of 50 from Tile. A quest point price of 3 has to pass
    // without writing or clearing it.
    tile.GetComponent<StoreBundleView>()->SetPrice(PriceType::QuestPoint, 3, "");
    EXPECT_EQ(Price(tile), "<sprite=0> 50");
}

TEST_F(StoreBundleViewTest, ATomeTileTakesThePaidTomesTitleStyleAndItsItemShowsTheTomesNameAndCount) {
    Localize(R"("TOME_PAID": "Paid tome", "TOME_FREE": "Free tome", "TOME_BUNDLE": "Tome offer")");
    Asset("DataContainers/Server/Chests/paid", "VT.DataContainers.ChestServerData",
          R"("Id": "paid", "FriendlyName": "TOME_PAID", "IsPaidTome": true)");
    Asset("DataContainers/Server/Chests/free", "VT.DataContainers.ChestServerData",
          R"("Id": "free", "FriendlyName": "TOME_FREE", "IsPaidTome": false)");
    // The two chests are looked up by id below, so the reload has to follow the writing of their
    // assets.
    Reload();
    // Both chests get this same style. The free one's title must still not use it, which shows
    // that being a paid tome decides, not having a style.
    const auto style = std::make_shared<Engine::Material>("Default", "PaidTitle");
    for (const char* id : {"paid", "free"}) {
        // The style is set on the record the registry returns, and the title has to find it there
        // later.
        auto chest = RegistryData::GetDataById<DataContainers::ChestServerData>(id);
        ASSERT_NE(chest, nullptr) << id;
        chest->TitleStyle = style;
    }
    auto* items = unit.GetComponent<ItemFactoryContainer>();
    struct Case {
        const char* chest;
        bool styled;
        const char* item;
    };
    for (const Case& each : {Case{"paid", true, "Paid tome x2"}, Case{"free", false, "Free tome x2"}}) {
        SCOPED_TRACE(each.chest);
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = std::string("tome_") + each.chest;
        bundle->Name = "TOME_BUNDLE";
        bundle->SetPriceType(PriceType::Gem);
        bundle->SetType(DataContainers::StoreBundleType::Chest);
        auto item = std::make_shared<DataContainers::ItemData>();
        // The item's id ties the bundle to its chest record; the bundle itself says nothing about
        // being paid.
        item->ItemId = each.chest;
        item->Count = 2;
        bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{
            std::vector<std::shared_ptr<DataContainers::ItemData>>{item}});
        StoreBundlePresenter* tile = bundles->CreateBundle(bundle);
        ASSERT_NE(tile, nullptr);
        auto* title = tile->GetComponent<StoreTomeBundleTitleView>();
        ASSERT_NE(title, nullptr) << "a tome tile has the tome title";
        title->SetTitle(*bundle);
        EXPECT_EQ(title->_titleText.Get()->text(), "Tome offer");
        // Compares the pointers, so the title must use this very material and not one like it.
        // Comparing the result with the flag covers the styled and the plain case in one line.
        EXPECT_EQ(title->_titleText.Get()->fontSharedMaterial() == style, each.styled);

        // The tome item, as the tile's item creator makes it.
        ItemPresenter* tome = items->CreateItem(RegistryData::GetDataById<DataContainers::ChestServerData>(each.chest));
        ASSERT_NE(tome, nullptr);
        runtime.RunFrames(1, 0.02);
        auto* count = tome->GetComponent<ItemNameAndCountView>();
        ASSERT_NE(count, nullptr);
        // The "x2" comes from this call: the item was made from the chest record alone, which
        // knows nothing of the bundle's count.
        count->SetCountView(2);
        EXPECT_EQ(tome->gameObject().transform().Find("Count")->gameObject().GetComponent<Engine::Text>()->text(),
                  each.item);
    }
}

TEST_F(StoreBundleViewTest, TheNameAndCountLabelNamesCardsChestsAndCurrenciesAndKeepsTheNameForOtherItems) {
    // Each kind keeps its name key in its own place: the card through SetNameId, the chest in
    // FriendlyName, the currency in NameId.
    Localize(R"("CARD": "Fireball", "CHEST": "Gold tome", "COINS": "Coins")");
    auto card = std::make_shared<DataContainers::CardServerData>();
    card->SetNameId("CARD");
    auto chest = std::make_shared<DataContainers::ChestServerData>();
    chest->FriendlyName = "CHEST";
    auto coins = std::make_shared<DataContainers::CurrencyServerData>();
    coins->NameId = "COINS";
    Engine::GameObject& object = Engine::GameObject::Create("Item");
    auto* data = object.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    // The chest and the count are set before the first frame, so the first check shows what the
    // view draws when it starts.
    data->SetData(chest);
    auto* view = object.AddComponent<ItemNameAndCountView>();
    view->_itemNameAndCountText = object.AddComponent<Engine::Text>();
    // {0} takes the name and {1} the count, so the chest with a count of 3 reads "Gold tome: 3".
    view->_format = "{0}: {1}";
    view->SetCountView(3);
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(view->_itemNameAndCountText.Get()->text(), "Gold tome: 3") << "the item shown at the start";
    struct Case {
        std::shared_ptr<Identified> item;
        const char* shown;
    };
    // The order matters: the plain item and the null one come after the coins and must keep the
    // name "Coins". Placed after the card they would keep "Fireball".
    for (const Case& each : {Case{card, "Fireball: 3"}, Case{coins, "Coins: 3"},
                             Case{std::make_shared<Identified>(), "Coins: 3"}, Case{nullptr, "Coins: 3"}}) {
        SCOPED_TRACE(each.shown);
        // The count is not set again in the loop, so changing the item has to redraw the label by
        // itself.
        data->SetData(each.item);
        EXPECT_EQ(view->_itemNameAndCountText.Get()->text(), each.shown);
    }
    // The item is null by now, yet a new count is still drawn, with the last known name.
    view->SetCountView(12);
    EXPECT_EQ(view->_itemNameAndCountText.Get()->text(), "Coins: 12");
    // This object was created apart from the fixture's unit, so the test has to destroy it itself.
    Engine::Object::DestroyImmediate(&object);
}

} // namespace
} // namespace VT::Shop
