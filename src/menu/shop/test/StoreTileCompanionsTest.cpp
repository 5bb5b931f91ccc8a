/*
 * Exercises the parts that work around a store tile: the context it is themed by, the glow on free
 * offers, the highlight for a tip, the menu badges and the layout of a section. The fixture puts a
 * themed daily section and the installed templates on one unit, and tests add windows or further
 * sections beneath it. Offers marked as bought go into a catalogue shared through a singleton,
 * which the tiles and the highlight are judged against. Layout, fades and delayed removal need
 * frames to pass before they can be checked.
 */
#include "menu/shop/store/StoreTileCompanions.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/ShopDoubles.h"

#include "data/meta/StoreBundleDataContainer.h"
#include "data/meta/StoreServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/store/StoreItemViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;
using DataContainers::StoreBundleType;

// Has no content, as the model's test tells contexts apart by address alone.
struct Context final : IStoreContext {};

// The event goes out before the stored context is replaced, so a listener can still read the old
// one from the model while it is handed both.
TEST(StoreBundleContextModelTest, AnotherContextIsAnnouncedWhileTheOldOneIsStillReadAndTheSameOneIsNot) {
    Engine::GameObject& tile = Engine::GameObject::Create("Tile");
    auto* model = tile.AddComponent<StoreBundleContextModel>();
    Context first;
    Context second;
    std::vector<std::pair<IStoreContext*, IStoreContext*>> changes;
    std::vector<IStoreContext*> readDuring;
    model->OnContextChanged() += [&](IStoreContext* oldContext, IStoreContext* newContext) {
        changes.emplace_back(oldContext, newContext);
        // Read from inside the handler, which is the one moment when the old value is still
        // visible.
        readDuring.push_back(model->Context());
    };
    model->Context(&first);
    // Setting the same context again must stay silent, so three calls give two changes.
    model->Context(&first);
    model->Context(&second);
    EXPECT_EQ(changes, (std::vector<std::pair<IStoreContext*, IStoreContext*>>{{nullptr, &first}, {&first, &second}}));
    EXPECT_EQ(readDuring, (std::vector<IStoreContext*>{nullptr, &first}));
    EXPECT_EQ(model->Context(), &second);
    // There is no fixture here to clean up, and the handler refers to locals of this test, so the
    // tile goes before they do.
    Engine::Object::DestroyImmediate(&tile);
}

// Counts the two steps apart, so a test can tell a pointer that was merely prepared from one that
// was also shown.
struct PointerDouble final : IPointerTarget {
    int prepared = 0;
    int activated = 0;
    void Prepare() override { ++prepared; }
    void Activate() override { ++activated; }
};

// The store's tile templates on a unit, a themed daily-offer section and a plain one.
struct StoreCompanionsTest : Testing::WorldFixture {
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();
    ItemFactoryContainer* items = unit.AddComponent<ItemFactoryContainer>();
    // The theme and the section share this object, and the theme is passed to the section's
    // Construct below as its tiles' context.
    Engine::GameObject& dailyObject = Engine::CreateUIChild(unit, "DailyOfferSection");
    StoreDailyOfferThemePresenter* theme = dailyObject.AddComponent<StoreDailyOfferThemePresenter>();
    StoreSectionPresenter* daily = dailyObject.AddComponent<StoreSectionPresenter>();

    StoreCompanionsTest() {
        StoreTemplates::Services services;
        services.Catalogue = &catalogue;
        unit.AddComponent<StoreTemplates>()->Install(services, *bundles, *items);
        // The sprites get names because the tests compare names to see which picture a button
        // took.
        theme->_freeSprite = Engine::Sprite::Create("free", {1, 1});
        theme->_priceSprite = Engine::Sprite::Create("price", {1, 1});
        theme->_glowPeriod = 0.5F;
        // Because a context is given here, tiles of this section come from the themed chain,
        // unlike those a test creates straight from the container.
        daily->Construct(*bundles, theme);
    }
    ~StoreCompanionsTest() override { Engine::Object::DestroyImmediate(&unit); }

    static std::shared_ptr<DataContainers::StoreBundleData> Offer(const std::string& id, PriceType price) {
        auto bundle = Bundle(id, price, price == PriceType::FREE ? 0.0F : 10.0F, {});
        // Chest is a type with both a plain and a themed template, so the same kind of offer works
        // with and without the theme.
        bundle->SetType(StoreBundleType::Chest);
        return bundle;
    }
};

// Compares four tiles that differ in price, purchase and theme, to show that a glow needs a free
// price, no purchase and a theme together.
TEST_F(StoreCompanionsTest, AThemedFreeOfferGlowsUntilBoughtAndThemedButtonsShowTheThemesPicture) {
    // Marked before the list is set, so the tile already finds its offer bought when it is
    // created.
    MarkBought("bought", true);
    auto list = std::make_shared<BundleList>(
        BundleList{Offer("free", PriceType::FREE), Offer("bought", PriceType::FREE), Offer("priced", PriceType::Gem)});
    daily->SetBundleList(list);
    auto plain = Offer("plain", PriceType::FREE);
    // Created without a context. It is free and not bought, yet it must have neither a theme
    // picture nor a glow.
    StoreBundlePresenter* unthemed = bundles->CreateBundle(plain);
    ASSERT_NE(unthemed, nullptr);
    unthemed->Initialize();

    struct Case {
        StoreBundlePresenter* tile;
        const char* sprite;
        bool glows;
    };
    const auto& tiles = daily->GetItemPresenters();
    ASSERT_EQ(tiles.size(), 3U);
    const std::vector<Case> cases = {
        {tiles[0], "free", true}, {tiles[1], "free", false}, {tiles[2], "price", false}, {unthemed, nullptr, false}};
    Frames(10); // 0.2 s into the 0.5 s fade
    for (const Case& c : cases) {
        auto* button = c.tile->GetComponent<StoreBundleButtonController>();
        SCOPED_TRACE(c.tile->gameObject().name());
        const auto& sprite = button->_buyButtonImage.Get()->sprite();
        EXPECT_EQ(sprite ? sprite->name() : std::string("none"), c.sprite ? c.sprite : "none");
        Engine::CanvasGroup* glow = button->_glow.Get();
        EXPECT_EQ(glow->gameObject().activeSelf(), c.glows);
        if (c.glows) {
            // After 0.2 s of a 0.5 s fade the alpha must lie strictly between its ends, which
            // shows the fade is running and not just switched on.
            EXPECT_GT(glow->alpha(), 0.0F);
            EXPECT_LT(glow->alpha(), 1.0F);
        }
    }

    // No frame runs between this call and the check, so the glow has to go off at once.
    tiles[0]->PlayPurchaseAnimation();
    EXPECT_FALSE(tiles[0]->GetComponent<StoreBundleButtonController>()->_glow.Get()->gameObject().activeSelf())
        << "the purchase stops the glow";
}

// Follows a tip from a closed store to the highlighted offer, then repeats the highlight with
// nothing left to buy.
TEST_F(StoreCompanionsTest, TheDailyOfferHighlightPointsAtTheFirstOfferNotBoughtAndTheTipWaitsForTheOpening) {
    Testing::PlayerDouble player;
    Testing::IAPDouble iap;
    auto* buy = unit.AddComponent<BuySystem>();
    buy->Construct(iap, player, catalogue);
    struct Data final : IStoreDataHandlerModel {
        std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
        std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
        std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList&) override {
            return {};
        }
    } data;
    Engine::GameObject& window = Engine::CreateUIChild(unit, "StoreWindow");
    auto* view = window.AddComponent<StoreWindowView>();
    StoreSectionPresenter* sections[3];
    // The loop variable is a reference to the array's pointer, so the assignment fills the array
    // itself.
    for (auto*& section : sections) {
        section = Engine::CreateUIChild(unit, "Section").AddComponent<StoreSectionPresenter>();
        section->Construct(*bundles);
    }
    auto* presenter = unit.AddComponent<StoreWindowPresenter>();
    presenter->Construct(data, *view, *buy, catalogue, *daily, *sections[0], *sections[1], *sections[2]);
    // Closed before the first frame runs, so that the tip has an opening to wait for.
    window.SetActive(false);
    Frames(1);

    MarkBought("first", true);
    MarkBought("second", false);
    daily->SetBundleList(std::make_shared<BundleList>(
        BundleList{Offer("first", PriceType::Gem), Offer("second", PriceType::Gem), Offer("third", PriceType::Gem)}));
    // Sized once and never grown, as the controllers keep plain pointers to its elements.
    std::vector<PointerDouble> pointers(3);
    for (std::size_t i = 0; i < 3; ++i) {
        daily->GetItemPresenters()[i]->GetComponent<StoreHighlightController>()->_pointerTarget = &pointers[i];
    }

    StoreTipPresenter tip(*presenter);
    tip.ShowDailyOfferTip();
    // Opening and highlighting are spread over frames, so the result is read after two of them.
    Frames(2);
    EXPECT_TRUE(view->IsOpened());
    EXPECT_EQ(view->ShownSection(), static_cast<int>(StoreSections::DailyOffers));
    EXPECT_EQ(pointers[1].prepared, 1) << "a purchased record saying not bought counts as not bought";
    EXPECT_EQ(pointers[1].activated, 1);
    EXPECT_EQ(daily->GetItemPresenters()[1]->View().Bounces, 1);
    EXPECT_EQ(pointers[0].prepared + pointers[0].activated + pointers[2].prepared + pointers[2].activated, 0);
    // Reopening by the ordinary way must not fire the tip again, so the count stays at 1.
    view->HideWindow();
    presenter->Open();
    EXPECT_EQ(pointers[1].activated, 1) << "the tip's handler ran once and went";

    // Every offer bought: neither a scroll nor a pointer.
    MarkBought("third", true);
    // The record that says not bought is taken out before the id is marked once more, this time as
    // bought.
    catalogue.RemoveBundle("second");
    MarkBought("second", true);
    // Another section is shown first, because a scroll to the daily offers would then be visible
    // as a change of section.
    presenter->ShowSection(static_cast<int>(StoreSections::Gems), nullptr);
    presenter->PrepareHighlightDailyOffer();
    presenter->HighlightDailyOffer();
    EXPECT_EQ(view->ShownSection(), static_cast<int>(StoreSections::Gems));
    // The totals of 1 are left over from the tip above, so neither call added to them.
    EXPECT_EQ(pointers[1].prepared + pointers[2].prepared, 1);
    EXPECT_EQ(pointers[1].activated + pointers[2].activated, 1);
    // Destroyed by hand, since both were given references to locals of this test while the unit
    // lives until the fixture ends. The presenter goes first because it was given the buy system.
    Engine::Object::DestroyImmediate(presenter);
    Engine::Object::DestroyImmediate(buy);
}

} // namespace
} // namespace VT::Shop

namespace VT::Shop {
namespace {

// Showing the window takes away the badges under the two shop keys and raises the opened event,
// while hiding it raises nothing.
TEST_F(StoreCompanionsTest, OpeningTheStoreClearsOnlyItsOwnBadgesAndOnlyOpeningAnnouncesIt) {
    auto* badges = unit.AddComponent<Shell::MenuNotificationSystem>();
    using Shell::MenuNotificationKey;
    // SHOP is added twice to show that repeated badges go together. The last key is one above SHOP
    // and is the badge that must remain, hence the count of 1.
    for (MenuNotificationKey key :
         {MenuNotificationKey::SHOP, MenuNotificationKey::SHOP_WITH_SPECIAL_BG, MenuNotificationKey::SHOP,
          static_cast<MenuNotificationKey>(static_cast<int>(MenuNotificationKey::SHOP) + 1)}) {
        badges->Add(key, Shell::MenuNotificationType::Regular);
    }
    Engine::GameObject& window = Engine::CreateUIChild(unit, "StoreWindow");
    auto* view = window.AddComponent<StoreWindowView>();
    int opened = 0;
    view->OnOpened() += [&] { ++opened; };
    view->ShowWindow();
    EXPECT_TRUE(view->IsOpened());
    EXPECT_EQ(badges->Count(), 1U) << "the other key's badge stays";
    EXPECT_EQ(opened, 1);
    view->HideWindow();
    EXPECT_FALSE(view->IsOpened());
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace VT::Shop

namespace VT::Shop {
namespace {

// Checks the line count first, then the position of each tile against a computed grid, and last
// that blocking reaches the tiles' buttons.
TEST_F(StoreCompanionsTest, ASectionLaysItsTilesOutInLinesOfThreeCentringAShortLastOneAndTakesNoInputWhileItIsBlocked) {
    Engine::GameObject& canvas = Engine::CreateUIChild(unit, "Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& object = Engine::CreateUIChild(canvas, "GemSection");
    // The width is fixed while the height starts at zero, so the height checked later comes from
    // the layout.
    Engine::RectOf(object).setSizeDelta({800.0F, 0.0F});
    StoreSectionView& view = AddStoreSectionView(object);
    auto* section = object.AddComponent<StoreSectionPresenter>();
    section->Construct(*bundles);
    const auto show = [&](int tiles) {
        auto list = std::make_shared<BundleList>();
        for (int i = 0; i < tiles; ++i) {
            list->push_back(Offer("offer" + std::to_string(i), PriceType::Gem));
        }
        // Setting a list replaces the earlier tiles, so one section serves all the cases.
        section->SetBundleList(list);
        Frames(1); // the replaced tiles go at the end of the frame
    };
    // The count is the tiles divided by three, rounded up, but never below one: an empty section
    // still reports a line, four tiles give 2 and seven give 3.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}};
    for (const auto& [tiles, lines] : cases) {
        show(tiles);
        EXPECT_EQ(view.GetLineCount(), lines) << tiles << " tiles";
    }
    // A last line of one, two and three tiles: full lines fill the three columns, a short one is centred
    // under them; each tile in its own cell, the section as tall as its title and lines.
    const float column = TileSize.x + SectionSpacing;
    const float line = TileSize.y + SectionSpacing;
    // These three sizes all need three lines, so the expected height is the same while the last
    // line holds one, two or three tiles.
    for (const int tiles : {7, 8, 9}) {
        SCOPED_TRACE(tiles);
        show(tiles);
        Frames(1); // laid out again without the tiles that went
        const auto& presenters = section->GetItemPresenters();
        ASSERT_EQ(presenters.size(), static_cast<std::size_t>(tiles));
        const auto at = [&](std::size_t i) { return Engine::RectOf(presenters[i]->gameObject()).localPosition(); };
        // Adding 2 before the integer division rounds up: 7 gives 9 / 3 = 3, and 9 gives 11 / 3 =
        // 3.
        const int lines = (tiles + 2) / 3;
        for (std::size_t i = 0; i < presenters.size(); ++i) {
            SCOPED_TRACE(i);
            const int inLine = static_cast<int>(i) / 3 + 1 < lines ? 3 : tiles - (lines - 1) * 3;
            // Half of the free columns: a single tile moves in by 1 column, two by 0.5 and a full
            // line by none.
            const float indent = static_cast<float>(3 - inLine) / 2.0F;
            // Measured from the first tile, which sits in a full line here. Tile 7 of 8 is thus 1
            // + 0.5 = 1.5 columns to its right.
            EXPECT_FLOAT_EQ(at(i).x - at(0).x, column * (static_cast<float>(i % 3) + indent));
            // The y axis points up, so lower lines have smaller values and the difference is taken
            // from the first tile downwards.
            EXPECT_FLOAT_EQ(at(0).y - at(i).y, line * static_cast<float>(i / 3));
            EXPECT_FLOAT_EQ(Engine::RectOf(presenters[i]->gameObject()).rect().width, TileSize.x);
        }
        EXPECT_FLOAT_EQ(Engine::RectOf(object).rect().height,
                        SectionTitleHeight + SectionSpacing + 3.0F * TileSize.y + 2.0F * SectionSpacing);
    }
    // The block is set on the section but checked on a tile's own button, which must also recover
    // once it is lifted.
    auto* button = section->GetItemPresenters()[0]->GetComponent<Engine::Button>();
    section->SetBlock(true);
    EXPECT_FALSE(button->IsInteractable());
    section->SetBlock(false);
    EXPECT_TRUE(button->IsInteractable());
}

} // namespace
} // namespace VT::Shop
