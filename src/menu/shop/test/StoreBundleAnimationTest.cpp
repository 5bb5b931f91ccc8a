/*
 * Steps store tiles through their purchase, lock, unlock and bounce animations and checks scale,
 * colour and visibility at chosen frames. The fixture installs the store's templates on one
 * object; Tile then sells a bundle, has the factory build its tile, initializes it and runs one
 * frame. A test starts an animation through the presenter, or on the animation component itself,
 * advances it with Frames and reads the tile's parts by path. The expected frame counts follow
 * from the animations' durations, so a change of timing there has to be matched here.
 */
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
    // Has to stay declared before bundles, whose initializer adds a component to it: members are
    // built in the order of declaration.
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();
    // Answers with the same records whatever item list is asked for, and with no server data and
    // no bonus. The constructor hands out the address of this member, so it must outlive the use
    // the tiles make of it.
    struct Data final : IStoreDataHandlerModel {
        std::vector<std::shared_ptr<Identified>> records;
        std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
        std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
        std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList&) override {
            return records;
        }
    } data;

    // The record's id "gems" is also the item id that Tile puts in its bundle and the key that
    // ItemCountScale looks up, so the three must change together. The records are in place before
    // Install receives the handler.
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
    // A destructor's body runs before the members are destroyed, so the store object goes while
    // data still exists.
    ~StoreBundleAnimationTest() override { Engine::Object::DestroyImmediate(&unit); }

    // Sells 100 gems for a price of 50. The type is set before CreateBundle, so the factory
    // already sees it when it makes the tile. One frame has passed when the caller gets the tile,
    // so a test counts its own frames from after that one.
    StoreBundlePresenter& Tile(const std::string& id,
                               DataContainers::StoreBundleType type = DataContainers::StoreBundleType::Gem) {
        auto bundle = Sell(Bundle(id, PriceType::Gem, 50, {{"gems", 100}}));
        bundle->SetType(type);
        StoreBundlePresenter* tile = bundles->CreateBundle(bundle);
        tile->Initialize();
        Frames(1);
        return *tile;
    }
    // The path is relative to the tile and must lead to an existing part, as the result of Find is
    // used at once. "PriceButton/Price" means the child Price of PriceButton.
    static Engine::GameObject& Part(StoreBundlePresenter& tile, const std::string& path) {
        return tile.transform().Find(path)->gameObject();
    }
    // Reads the part's own scale along x, without that of its parents. A child of a part shrunk to
    // 0 can still read 1 here, which is why the button and its price are checked one by one.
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
    // Added before the animation starts, so the count tells an event that comes too early, and one
    // that comes twice, from the single one expected.
    animation->_onCheckMarkShowed.AddListener([&] { ++checks; });
    tile.PlayPurchaseAnimation();
    // No frame has run since the call: touches must stop with the purchase itself, not at the end
    // of the animation.
    EXPECT_FALSE(Clickable(tile)) << "a bought tile takes no touches";
    EXPECT_TRUE(Part(tile, "Purchased").activeSelf());
    // Six frames are enough for the button and its price to reach 0, while the overlay is already
    // active but still short of its final 0.35. That gap is what proves the order of the two
    // steps.
    Frames(6);
    EXPECT_TRUE(Part(tile, "Overlay").activeSelf());
    EXPECT_FLOAT_EQ(Scale(tile, "PriceButton"), 0.0F);
    EXPECT_FLOAT_EQ(Scale(tile, "PriceButton/Price"), 0.0F);
    EXPECT_LT(Colour(tile, "Overlay").a, 0.35F) << "the overlay darkens after";
    EXPECT_EQ(checks, 0);
    // Twelve frames in all: the overlay is at its full 0.35 and the check mark's event has fired
    // once.
    Frames(6);
    EXPECT_FLOAT_EQ(Colour(tile, "Overlay").a, 0.35F);
    EXPECT_EQ(checks, 1);
    // Thirty-two frames in all, past the end of the check mark's growth. The counter is read once
    // more below to show that the event did not repeat.
    Frames(20);
    EXPECT_FLOAT_EQ(Colour(tile, "Checkmark").a, 1.0F);
    EXPECT_FLOAT_EQ(Scale(tile, "Checkmark"), 1.0F) << "grown to 1.2, then down to 1";
    EXPECT_FLOAT_EQ(Scale(tile, "Purchased"), 1.0F);
    EXPECT_FLOAT_EQ(ItemCountScale(tile), 0.0F);
    EXPECT_EQ(checks, 1);
}

TEST_F(StoreBundleAnimationTest, ATileOfABoughtOfferStartsInItsFinishedLook) {
    // Must come before Tile, since the tile takes its finished look while it is being set up. Only
    // Tile's one frame runs in this test, so the end values cannot come from a purchase animation
    // played through.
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
    // The checks follow without a frame between, so locking has to apply its end state at once. A
    // locked tile's overlay is at 0.5, a bought one's at 0.35.
    tile.BlockPurchase(nullptr);
    EXPECT_TRUE(Part(tile, "Overlay").activeSelf());
    EXPECT_FLOAT_EQ(Colour(tile, "Overlay").a, 0.5F);
    tile.UnblockPurchase();
    EXPECT_FALSE(Part(tile, "Overlay").activeSelf());
    // Checked apart from the active flag, because an overlay hidden at 0.5 would be dark from the
    // moment something activated it again.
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
    // Forty frames of 0.02 s make 0.8 s, which outlasts the bounce, so the last sample is the tile
    // at rest.
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        scales.push_back(tile.transform().localScale().x);
        brightest = std::max(brightest, Colour(tile, "Highlight").a);
        // Gathered over the frames, as the highlight is hidden again by the end and a single look
        // there would miss it.
        lit |= Part(tile, "Highlight").activeSelf();
    }
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), animation->_downscalingValue, 1e-4F);
    // After the first dip: back to the start, then the second, shallower dip.
    const auto deepest = std::min_element(scales.begin(), scales.end());
    // Searches only from the deepest sample on. With samples such as 1, 0.9, 1, 0.95, 1 the
    // deepest is the second and this finds the third: of equal values max_element gives the first,
    // so the second dip still lies ahead.
    const auto back = std::max_element(deepest, scales.end());
    EXPECT_NEAR(*back, animation->_startScaleValue, 1e-4F);
    // Starting at the return leaves the first dip out; over the whole list the minimum would be
    // that deeper dip again.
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
    // Fourteen frames are 0.28 s, just short of the fade's 0.3 s; the next frame completes it.
    EXPECT_LT(Colour(tile, "Highlight").a, 0.7F);
    Frames(1);
    EXPECT_FLOAT_EQ(Colour(tile, "Highlight").a, 0.7F);
    EXPECT_FLOAT_EQ(tile.transform().localScale().x, 0.9F);
    // The sixteenth frame has to move both values together: the highlight drops below 0.7 and the
    // scale rises above 0.9.
    Frames(1);
    EXPECT_LT(Colour(tile, "Highlight").a, 0.7F) << "the return fades it";
    EXPECT_GT(tile.transform().localScale().x, 0.9F);
}

TEST_F(StoreBundleAnimationTest, ABoughtCustomizationTileDarkensBothHalvesThenGrowsThemThenShowsTheCheckMark) {
    StoreBundlePresenter& tile = Tile("skin", DataContainers::StoreBundleType::Customization);
    // A tile that carried the gem tiles' animation beside its own would have two components of
    // this interface.
    ASSERT_EQ(tile.GetComponents<IStoreBundleAnimation>().size(), 1U);
    auto* animation = tile.GetComponent<CustomizationBundleAnimation>();
    ASSERT_NE(animation, nullptr) << "a customization offer's tile has its own animation";
    int checks = 0;
    animation->_onCheckMarkShowed.AddListener([&] { ++checks; });
    tile.PlayPurchaseAnimation();
    EXPECT_TRUE(Part(tile, "Purchased").activeSelf());
    // After three frames the overlays are partly dark and still at scale 0, so darkening comes
    // before growth.
    Frames(3);
    for (const char* overlay : {"Overlay", "OverlayRight"}) {
        EXPECT_TRUE(Part(tile, overlay).activeSelf()) << overlay;
        EXPECT_GT(Colour(tile, overlay).a, 0.0F) << overlay;
        EXPECT_LT(Colour(tile, overlay).a, 0.35F) << overlay << " darkens first";
        EXPECT_FLOAT_EQ(Scale(tile, overlay), 0.0F) << overlay << " grows only after";
    }
    // Eight frames in all: the colour is final and the growth is under way.
    Frames(5);
    for (const char* overlay : {"Overlay", "OverlayRight"}) {
        EXPECT_FLOAT_EQ(Colour(tile, overlay).a, 0.35F) << overlay;
        EXPECT_GT(Scale(tile, overlay), 0.0F) << overlay;
        EXPECT_LT(Scale(tile, overlay), 1.0F) << overlay;
    }
    EXPECT_EQ(checks, 0) << "the check mark waits for the overlays";
    // Thirteen frames in all: the overlays are full size, the event has fired and the check mark
    // has begun to appear.
    Frames(5);
    EXPECT_FLOAT_EQ(Scale(tile, "OverlayRight"), 1.0F);
    EXPECT_EQ(checks, 1);
    EXPECT_GT(Colour(tile, "Checkmark").a, 0.0F);
    Frames(20);
    EXPECT_FLOAT_EQ(Colour(tile, "Checkmark").a, 1.0F);
    EXPECT_FLOAT_EQ(Scale(tile, "Checkmark"), 1.0F) << "grown to 1.2, then down to 1";
    EXPECT_FLOAT_EQ(Scale(tile, "Purchased"), 1.0F);
    EXPECT_EQ(checks, 1);
    // Differs from a bought gem tile, whose button shrinks to 0.
    EXPECT_FLOAT_EQ(Scale(tile, "PriceButton"), 1.0F) << "its buy button stays";
}

TEST_F(StoreBundleAnimationTest, ACustomizationTilesOverlaysTakeEachStateOnBothHalvesAtOnce) {
    StoreBundlePresenter& tile = Tile("skin", DataContainers::StoreBundleType::Customization);
    auto* animation = tile.GetComponent<CustomizationBundleAnimation>();
    ASSERT_NE(animation, nullptr);
    // One call and the look expected right after it. The member pointer lets a single loop run
    // them all.
    struct Step {
        const char* name;
        void (CustomizationBundleAnimation::*play)();
        float alpha;
        float scale;
        bool shown;
    };
    // The reset keeps the overlays' scale: the unlock before it left them at zero, the lock at one.
    const Step steps[] = {
        {"lock", &CustomizationBundleAnimation::PlayLockAnimation, 0.5F, 1.0F, true},
        {"reset", &CustomizationBundleAnimation::ResetAnimation, 0.0F, 1.0F, false},
        {"complete", &CustomizationBundleAnimation::CompletePurchasedAnimation, 0.35F, 1.0F, true},
        {"unlock", &CustomizationBundleAnimation::PlayUnlockAnimation, 0.0F, 0.0F, false},
        {"reset after unlock", &CustomizationBundleAnimation::ResetAnimation, 0.0F, 0.0F, false},
    };
    // The steps share one tile and build on each other, so their order is part of the test: moving
    // a reset changes the scale it should find. No frame runs between a call and its checks.
    for (const Step& step : steps) {
        (animation->*step.play)();
        for (const char* overlay : {"Overlay", "OverlayRight"}) {
            EXPECT_FLOAT_EQ(Colour(tile, overlay).a, step.alpha) << step.name << " " << overlay;
            // Red stays at 0 in each state: the steps may change the overlay's alpha but must not
            // tint it.
            EXPECT_FLOAT_EQ(Colour(tile, overlay).r, 0.0F) << step.name << " " << overlay;
            EXPECT_FLOAT_EQ(Scale(tile, overlay), step.scale) << step.name << " " << overlay;
            EXPECT_EQ(Part(tile, overlay).activeSelf(), step.shown) << step.name << " " << overlay;
        }
    }
    animation->CompletePurchasedAnimation();
    EXPECT_FLOAT_EQ(Colour(tile, "Checkmark").a, 1.0F);
    EXPECT_FLOAT_EQ(Scale(tile, "Purchased"), 1.0F);
    animation->ResetAnimation();
    EXPECT_FLOAT_EQ(Colour(tile, "Checkmark").a, 0.0F);
    // The reset hides the check mark through its alpha alone and leaves its scale at 1.
    EXPECT_FLOAT_EQ(Scale(tile, "Checkmark"), 1.0F);

    // The bounce is the store tiles' one, ending with the highlight cleared.
    tile.PlayBouncingAnimation();
    // Only a scale under 1 can lower this, so a tile that never dipped would leave it at 1.
    float lowest = 1.0F;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        lowest = std::min(lowest, tile.transform().localScale().x);
    }
    EXPECT_NEAR(lowest, animation->_downscalingValue, 1e-4F);
    EXPECT_NEAR(tile.transform().localScale().x, animation->_startScaleValue, 1e-4F);
    EXPECT_FLOAT_EQ(Colour(tile, "Highlight").a, 0.0F);
}

} // namespace
} // namespace VT::Shop
