#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "testing/MetaFixture.h"

#include "data/localization/Localization.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"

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
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();

    StoreBundleViewTest() {
        // A second language, known to the build from its file.
        root.Write("Localization/Russian.json",
                   R"({"Culture": "ru-RU", "UI_SHOP_OFFER_TXT_FREE": "Gratis", "PACK": "Paquete"})");
        Localize(R"("UI_SHOP_OFFER_TXT_FREE": "Free", "PACK": "Gem pack")");
        StoreTemplates::Services services;
        services.Catalogue = &DataContainers::StoreBundleDataContainer::Instance();
        unit.AddComponent<StoreTemplates>()->Install(services, *bundles, *unit.AddComponent<ItemFactoryContainer>());
    }
    ~StoreBundleViewTest() override { Engine::Object::DestroyImmediate(&unit); }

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
    std::vector<Shown> shown(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.shown);
        Shown& s = shown[i];
        s.tile = &Tile(c.type, c.price);
        auto* view = s.tile->GetComponent<StoreBundleView>();
        view->_gemPriceActions = [&s] { ++s.gem; };
        view->_goldPriceActions = [&s] { ++s.gold; };
        view->SetPrice(c.type, c.price, "");
        EXPECT_EQ(Price(*s.tile), c.shown);
        EXPECT_EQ(s.tile->GetComponent<StoreBundleTitleView>()->_titleText.Get()->text(), "Gem pack");
    }
    Localization::SetLanguage("Russian");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Price(*shown[i].tile), c.relocalized);
        EXPECT_EQ(shown[i].tile->GetComponent<StoreBundleTitleView>()->_titleText.Get()->text(), "Paquete");
        EXPECT_EQ(shown[i].gem, c.gemActions);
        EXPECT_EQ(shown[i].gold, c.goldActions);
    }
    Localization::SetLanguage("English");
}

TEST_F(StoreBundleViewTest, AQuestPointPriceLeavesTheLabelAsItWas) {
    StoreBundlePresenter& tile = Tile(PriceType::Gem, 50);
    tile.GetComponent<StoreBundleView>()->SetPrice(PriceType::QuestPoint, 3, "");
    EXPECT_EQ(Price(tile), "<sprite=0> 50");
}

} // namespace
} // namespace VT::Shop
