#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/ShopDoubles.h"

#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;

// A gem tile of the store's templates with its one item.
struct StoreBundleAnimationTest : Testing::WorldFixture {
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();
    struct Data final : IStoreDataHandlerModel {
        std::vector<std::shared_ptr<Identified>> records;
        std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
        std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
        std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList&) override {
            return records;
        }
    } data;

    StoreBundleAnimationTest() {
        auto gems = std::make_shared<DataContainers::CurrencyServerData>();
        gems->Id = "gems";
        gems->PriceType = PriceType::Gem;
        data.records = {gems};
        StoreTemplates::Services services;
        services.DataHandler = &data;
        services.Catalogue = &DataContainers::StoreBundleDataContainer::Instance();
        unit.AddComponent<StoreTemplates>()->Install(services, *bundles, *unit.AddComponent<ItemFactoryContainer>());
    }
    ~StoreBundleAnimationTest() override { Engine::Object::DestroyImmediate(&unit); }

    StoreBundlePresenter& Tile(const std::string& id) {
        auto bundle = Sell(Bundle(id, PriceType::Gem, 50, {{"gems", 100}}));
        bundle->SetType(DataContainers::StoreBundleType::Gem);
        StoreBundlePresenter* tile = bundles->CreateBundle(bundle);
        tile->Initialize();
        Frames(1);
        return *tile;
    }
    static Engine::GameObject& Part(StoreBundlePresenter& tile, const std::string& path) {
        return tile.transform().Find(path)->gameObject();
    }
    static float Scale(StoreBundlePresenter& tile, const std::string& path) {
        return Part(tile, path).transform().localScale().x;
    }
    static Engine::Color Colour(StoreBundlePresenter& tile, const std::string& path) {
        return Part(tile, path).GetComponent<Engine::Image>()->color();
    }
    static bool Clickable(StoreBundlePresenter& tile) {
        return tile.GetComponent<Engine::CanvasGroup>()->interactable();
    }
    // The tile's item's count label.
    static float ItemCountScale(StoreBundlePresenter& tile) {
        const auto& items = tile.GetComponent<StoreBundleView>()->ItemDictionary();
        return items.at("gems").Get()->transform().Find("Count")->localScale().x;
    }
};

TEST_F(StoreBundleAnimationTest, ABoughtTileShrinksItsButtonThenDarkensThenShowsTheCheckMarkAndItsItemVanishes) {
    StoreBundlePresenter& tile = Tile("pack");
    auto* animation = tile.GetComponent<StoreBundleAnimation>();
    int checks = 0;
    animation->_onCheckMarkShowed.AddListener([&] { ++checks; });
    tile.PlayPurchaseAnimation();
    EXPECT_FALSE(Clickable(tile)) << "a bought tile takes no touches";
    EXPECT_TRUE(Part(tile, "Purchased").activeSelf());
    Frames(6);
    EXPECT_TRUE(Part(tile, "Overlay").activeSelf());
    EXPECT_FLOAT_EQ(Scale(tile, "PriceButton"), 0.0F);
    EXPECT_FLOAT_EQ(Scale(tile, "PriceButton/Price"), 0.0F);
    EXPECT_LT(Colour(tile, "Overlay").a, 0.35F) << "the overlay darkens after";
    EXPECT_EQ(checks, 0);
    Frames(6);
    EXPECT_FLOAT_EQ(Colour(tile, "Overlay").a, 0.35F);
    EXPECT_EQ(checks, 1);
    Frames(20);
    EXPECT_FLOAT_EQ(Colour(tile, "Checkmark").a, 1.0F);
    EXPECT_FLOAT_EQ(Scale(tile, "Checkmark"), 1.0F) << "grown to 1.2, then down to 1";
    EXPECT_FLOAT_EQ(Scale(tile, "Purchased"), 1.0F);
    EXPECT_FLOAT_EQ(ItemCountScale(tile), 0.0F);
    EXPECT_EQ(checks, 1);
}

TEST_F(StoreBundleAnimationTest, ATileOfABoughtOfferStartsInItsFinishedLook) {
    MarkBought("offer", true);
    StoreBundlePresenter& tile = Tile("offer");
    EXPECT_FALSE(Clickable(tile));
    EXPECT_FLOAT_EQ(Scale(tile, "PriceButton"), 0.0F);
    EXPECT_TRUE(Part(tile, "Overlay").activeSelf());
    EXPECT_FLOAT_EQ(Colour(tile, "Overlay").a, 0.35F);
    EXPECT_FLOAT_EQ(Colour(tile, "Checkmark").a, 1.0F);
    EXPECT_FLOAT_EQ(Scale(tile, "Purchased"), 1.0F);
    EXPECT_FLOAT_EQ(ItemCountScale(tile), 0.0F);
}

TEST_F(StoreBundleAnimationTest, LockingDarkensTheTileAndUnlockingLeavesTheOverlayHiddenAndClear) {
    StoreBundlePresenter& tile = Tile("pack");
    tile.BlockPurchase(nullptr);
    EXPECT_TRUE(Part(tile, "Overlay").activeSelf());
    EXPECT_FLOAT_EQ(Colour(tile, "Overlay").a, 0.5F);
    tile.UnblockPurchase();
    EXPECT_FALSE(Part(tile, "Overlay").activeSelf());
    EXPECT_FLOAT_EQ(Colour(tile, "Overlay").a, 0.0F);
    EXPECT_TRUE(Clickable(tile));
}

TEST_F(StoreBundleAnimationTest, ABounceDipsReturnsDipsLessAndReturnsWhileTheHighlightFlashes) {
    StoreBundlePresenter& tile = Tile("pack");
    auto* animation = tile.GetComponent<StoreBundleAnimation>();
    int started = 0;
    animation->_onBouncingAnimationStarted.AddListener([&] { ++started; });
    tile.PlayBouncingAnimation();
    // The turning points of the scale, and the brightest highlight.
    std::vector<float> scales{tile.transform().localScale().x};
    float brightest = 0.0F;
    bool lit = false;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        scales.push_back(tile.transform().localScale().x);
        brightest = std::max(brightest, Colour(tile, "Highlight").a);
        lit |= Part(tile, "Highlight").activeSelf();
    }
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), animation->_downscalingValue, 1e-4F);
    // After the first dip: back to the start, then the second, shallower dip.
    const auto deepest = std::min_element(scales.begin(), scales.end());
    const auto back = std::max_element(deepest, scales.end());
    EXPECT_NEAR(*back, animation->_startScaleValue, 1e-4F);
    EXPECT_NEAR(*std::min_element(back, scales.end()), animation->_downscaling2Value, 1e-4F);
    EXPECT_NEAR(scales.back(), animation->_startScaleValue, 1e-4F);
    EXPECT_TRUE(lit);
    EXPECT_GT(brightest, 0.5F);
    EXPECT_FALSE(Part(tile, "Highlight").activeSelf()) << "hidden once the bounce ends";
    EXPECT_FLOAT_EQ(Colour(tile, "Highlight").a, 0.0F);
}

TEST_F(StoreBundleAnimationTest, TheHighlightPeaksAtSevenTenthsAsItsFadeEndsAndTheReturnBeginsAfterIt) {
    StoreBundlePresenter& tile = Tile("pack");
    tile.PlayBouncingAnimation();
    // The highlight's fade takes 0.3 s, fifteen frames; the tile waits at the bottom of its dip for it.
    Frames(14);
    EXPECT_LT(Colour(tile, "Highlight").a, 0.7F);
    Frames(1);
    EXPECT_FLOAT_EQ(Colour(tile, "Highlight").a, 0.7F);
    EXPECT_FLOAT_EQ(tile.transform().localScale().x, 0.9F);
    Frames(1);
    EXPECT_LT(Colour(tile, "Highlight").a, 0.7F) << "the return fades it";
    EXPECT_GT(tile.transform().localScale().x, 0.9F);
}

} // namespace
} // namespace VT::Shop
