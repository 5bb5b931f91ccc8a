/*
 * Tries the shop section's three offer slots and the content of the buy window, with doubles in
 * place of the tile factory, the cell factory and the window. In the section tests an offer enters
 * through the presenter, the factory double builds a tile for it, and the tests read back which
 * slot holds what. In the buy tests a store model yields a cell, a purchase outcome or a dispose
 * is played on it, and the cell's recorded calls and the buttons show the result. Both fixtures
 * share the profile parts and their runtime, whose frames are run by hand because tile removal and
 * the glow show their effect over frames.
 */
#include "menu/customization/CustomizationShop.h"

#include "menu/customization/test/CustomizationTesting.h"

#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/store/CustomizationStoreItemBorder.h"
#include "menu/shop/store/StoreFactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenuClasses::Customization {
namespace {

namespace BaseItemClasses = MainMenuClasses::View::BaseItemClasses;
using Presenter::BuyCustomizationPresenter;
using Presenter::CustomizationSectionPresenter;

// The guid is the prefix followed by the id, so "first" gets "g-first". Id and guid can be varied
// apart, which matters because the guid decides between tile and placeholder.
std::shared_ptr<DataContainers::StoreBundleData> Offer(const std::string& id, const std::string& guid = "g-") {
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    bundle->Id = id;
    bundle->GUID = guid + id;
    return bundle;
}

struct RemainTextDouble final : Engine::MonoBehaviour, IRemainTimeView {
    // Keeps every time it is given, in seconds, so a test can tell one update from several.
    std::vector<double> shown;
    void SetText(TimeSpan remainTime) override { shown.push_back(remainTime.TotalSeconds()); }
};

// Makes a plain tile per offer; an offer whose id starts with "timed" gets a remaining-time presenter.
struct TileFactoryDouble final : Shop::IBundleFactoryContainer {
    // Entries are never removed, so the size counts the tiles ever built. A reference reads null
    // once its tile is destroyed, which is how the tests see a replaced tile go.
    std::vector<Engine::Ref<Shop::StoreBundlePresenter>> made;

    // The id's first letters choose the tile's make-up, so a test asks for a kind of tile just by
    // naming its offer.
    Shop::StoreBundlePresenter* CreateBundle(const Shop::BundleRecord& bundle) override {
        Engine::GameObject& tile = Engine::CreateUIObject(bundle->GetId());
        if (bundle->GetId().starts_with("timed")) {
            auto* text = tile.AddComponent<RemainTextDouble>();
            // The presenter is handed its text at once, so a time set on the slot can reach the
            // double straight away.
            tile.AddComponent<RemainTimePresenter>()->Construct(*text);
        }
        // A card offer's tile holds a card item, a skin offer's a skin item.
        Engine::GameObject& item = Engine::CreateUIChild(tile, "Item");
        // Card and skin tiles both carry this view, so the CardBinder alone tells them apart. The
        // child's name matters too, since the border test looks it up as "Item".
        item.AddComponent<BaseItemClasses::ItemDataView>();
        if (bundle->GetId().starts_with("card")) {
            item.AddComponent<BaseItemClasses::CardBinder>();
        }
        auto* presenter = tile.AddComponent<Shop::StoreBundlePresenter>();
        made.emplace_back(presenter);
        return presenter;
    }
    // The store context is ignored, so both overloads build the same tile and record it in the
    // same list.
    Shop::StoreBundlePresenter* CreateBundle(const Shop::BundleRecord& bundle, Shop::IStoreContext*) override {
        return CreateBundle(bundle);
    }
};

// Builds a section with three slot holders and a presenter that has already been constructed, so
// each test starts with three empty slots.
struct CustomizationSectionTest : Testing::ProfileFixture {
    static constexpr const char* Placeholder = "Test/EmptyCustomizationBundle";
    TileFactoryDouble tiles;
    // Members are initialised in the order they are declared, after the base classes. The runtime
    // is therefore up before this object is created, and the section exists before the view is
    // added to it.
    Engine::GameObject& section = Engine::CreateUIObject("CustomizationSection");
    View::CustomizationSectionView* view = section.AddComponent<View::CustomizationSectionView>();
    CustomizationSectionPresenter* presenter = nullptr;

    CustomizationSectionTest() {
        // Registers a template under the path the presenter is given below, so that the
        // placeholder can be built without a real asset.
        Engine::ObjectTemplates::Register(Placeholder, [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<Shop::Customization::EmptyBundlePresenter>();
        });
        view->_canvasGroup = section.AddComponent<Engine::CanvasGroup>();
        for (int slot = 0; slot < 3; ++slot) {
            view->_itemsHolder[static_cast<std::size_t>(slot)] =
                &Engine::RectOf(Engine::CreateUIChild(section, "Slot" + std::to_string(slot)));
        }
        presenter = section.AddComponent<CustomizationSectionPresenter>();
        presenter->_emptyBundlePresenter = Placeholder;
        presenter->Construct(*view, tiles);
    }
    // The template registry is reached through static calls and would outlast the fixture, so the
    // entry is taken out again.
    ~CustomizationSectionTest() override { Engine::ObjectTemplates::Unregister(Placeholder); }
    // A replaced tile or placeholder is checked only after a frame has run, as its removal need
    // not be complete when the setter returns.
    void Frame() { runtime.RunFrames(1, 0.02); }
};

// Covers filling a single slot, replacing its tile, filling all the slots from a list, and indexes
// outside the range.
TEST_F(CustomizationSectionTest, AFilledSlotDropsItsTileForTheNextAndEachTileSitsInItsSlot) {
    ASSERT_EQ(presenter->GetBundleList()->size(), 3U) << "three empty slots from the start";
    EXPECT_EQ(presenter->GetItemPresenters(), (std::vector<Shop::StoreBundlePresenter*>(3, nullptr)));
    EXPECT_EQ(presenter->GetLineCount(), 1);

    presenter->SetBundleData(Offer("first"), 1);
    Shop::StoreBundlePresenter* first = presenter->GetItemPresenters()[1];
    ASSERT_NE(first, nullptr);
    // The slot's bundle transform is the tile's own, while the tile's parent is the slot's holder.
    EXPECT_EQ(&first->transform(), &presenter->GetBundleTransform(1)->transform());
    EXPECT_EQ(first->transform().parent(), view->_itemsHolder[1].Get());
    presenter->SetBundleData(Offer("second"), 1);
    Frame();
    EXPECT_EQ(tiles.made[0].Get(), nullptr) << "the first tile went";
    // One child means that the old tile has left the holder as well as the new one having entered
    // it.
    EXPECT_EQ(view->_itemsHolder[1]->childCount(), 1);
    EXPECT_EQ(presenter->GetItem("second"), (*presenter->GetBundleList())[1]);
    EXPECT_EQ(presenter->GetItem("first"), nullptr);

    // A list fills the slots in order; the untouched slot 0 and an empty slot are passed over by id.
    auto list = std::make_shared<Shop::BundleList>(Shop::BundleList{nullptr, Offer("a"), Offer("b")});
    // The list's positions are slot numbers: the null leaves slot 0 empty, "a" replaces "second"
    // in slot 1 and "b" goes into slot 2.
    presenter->SetBundleList(list);
    EXPECT_EQ(presenter->GetItemPresenters()[0], nullptr);
    EXPECT_EQ(presenter->GetBundleTransform(0), nullptr);
    EXPECT_EQ(presenter->GetItem("b"), (*list)[2]);
    EXPECT_EQ(presenter->GetItemPresenters()[2]->transform().parent(), view->_itemsHolder[2].Get());

    // Slots 0 to 2 only: one step outside either end is not a slot.
    const std::size_t made = tiles.made.size();
    for (const int outside : {-1, 3}) {
        presenter->SetBundleData(Offer("outside"), outside);
        EXPECT_EQ(presenter->GetBundleTransform(outside), nullptr) << outside;
        EXPECT_EQ(presenter->EmptyPresenter(outside), nullptr) << outside;
    }
    EXPECT_EQ(tiles.made.size(), made);
    EXPECT_EQ(presenter->GetItem("outside"), nullptr);
    // Fills slot 0 for the first time, so that both ends of the range, 0 and 2, are seen to hold a
    // tile.
    presenter->SetBundleData(Offer("edge"), 0);
    EXPECT_NE(presenter->GetBundleTransform(0), nullptr);
    EXPECT_NE(presenter->GetBundleTransform(2), nullptr);
}

// The guid "NO_ITEMS" marks a slot with nothing to offer. The id plays no part: the same id gives
// a tile first and the placeholder afterwards.
TEST_F(CustomizationSectionTest, ASlotWithNothingToOfferShowsThePlaceholderStillFoundByItsId) {
    presenter->SetBundleData(Offer("nothing", ""), 0);
    ASSERT_EQ((*presenter->GetBundleList())[0]->GetGUID(), "nothing") << "a plain guid makes a tile";
    EXPECT_NE(presenter->GetItemPresenters()[0], nullptr);

    auto empty = Offer("nothing", "");
    empty->GUID = "NO_ITEMS";
    presenter->SetBundleData(empty, 0);
    EXPECT_EQ(presenter->GetItemPresenters()[0], nullptr) << "no store tile for the placeholder";
    Shop::Customization::EmptyBundlePresenter* placeholder = presenter->EmptyPresenter(0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->transform().parent(), view->_itemsHolder[0].Get());
    // Callers asking for the slot's transform get the placeholder's view, so they need not know
    // which of the two is there.
    EXPECT_EQ(presenter->GetBundleTransform(0), placeholder->GetViewTransform());
    EXPECT_EQ(presenter->GetItem("nothing"), empty);
    // The single tile is the one made for the plain guid. The placeholder came from the registered
    // template and not from the factory.
    EXPECT_EQ(tiles.made.size(), 1U);

    // The slot's next offer takes the placeholder's place.
    presenter->SetBundleData(Offer("later"), 0);
    Frame();
    EXPECT_EQ(presenter->EmptyPresenter(0), nullptr);
    EXPECT_EQ(section.GetComponentsInChildren<Shop::Customization::EmptyBundlePresenter>(true).size(), 0U);
}

// The loop sets a time on a tile without a presenter, on a timed tile and on an empty slot. The
// first and last must simply pass it over.
TEST_F(CustomizationSectionTest, TheRemainingTimeReachesOnlyATileThatCarriesItsPresenterAndBlockingStopsInput) {
    presenter->SetBundleData(Offer("plain"), 0);
    presenter->SetBundleData(Offer("timed"), 1);
    for (int slot = 0; slot < 3; ++slot) {
        presenter->SetRemainTime(slot, TimeSpan::FromHours(5));
    }
    auto* text = presenter->GetBundleTransform(1)->gameObject().GetComponent<RemainTextDouble>();
    ASSERT_NE(text, nullptr);
    // Exactly one entry of 18000 seconds: the times set on the neighbouring slots did not reach
    // this tile.
    EXPECT_EQ(text->shown, (std::vector<double>{5 * 3600.0}));

    presenter->SetBlock(true);
    EXPECT_FALSE(view->_canvasGroup->interactable());
    presenter->SetBlock(false);
    EXPECT_TRUE(view->_canvasGroup->interactable());
}

// The factory double adds no border to either tile, so the one found on the card's item was put
// there by the section.
TEST_F(CustomizationSectionTest, ACardOfferedInTheSectionWearsTheSkinsBorderAndASkinOfferKeepsItsOwn) {
    presenter->SetBundleData(Offer("card"), 0);
    presenter->SetBundleData(Offer("skin"), 1);
    Engine::Transform* card = presenter->GetBundleTransform(0)->transform().Find("Item");
    auto* border = card->gameObject().GetComponent<Shop::CardRarityBorderView>();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->_lineImages.size(), 2U);
    EXPECT_EQ(border->_frameImages.size(), 2U);
    ASSERT_NE(border->_backgroundImage.Get(), nullptr);
    // Siblings are drawn in order, so as the first child the background is painted before the
    // item's other children.
    EXPECT_EQ(&border->_backgroundImage->transform(), card->GetChild(0)) << "the colour lies behind the card";
    Engine::Transform* skin = presenter->GetBundleTransform(1)->transform().Find("Item");
    EXPECT_EQ(skin->gameObject().GetComponent<Shop::CardRarityBorderView>(), nullptr);
}

// ---- the buy window's content ----

struct CellDouble final : Engine::MonoBehaviour, Presenter::IBuyInfoCellPresenter {
    // Stands for the cell's own request to close. The tests raise it by hand to see whether the
    // content is still listening.
    Engine::Event<void()> closed;
    // One list for all the calls, so that their order is checked along with their number.
    std::vector<std::string> calls;
    Engine::Transform* parent = nullptr;

    Engine::Event<void()>& OnClose() override { return closed; }
    // The data is ignored here. Which offer a cell was made for is seen from the factory's list of
    // ids instead.
    void SetData(const std::shared_ptr<DataContainers::IStoreBundleData>&) override {}
    void SetParent(Engine::Transform* to) override { parent = to; }
    void SetPurchased(bool purchased) override { calls.push_back(purchased ? "purchased" : "not purchased"); }
    void SetCanUse(bool canUse) override { calls.push_back(canUse ? "can use" : "cannot use"); }
    void Dispose() override { calls.push_back("dispose"); }
};

// Hands out a new cell per request, all as components of one object, and notes the id of each
// offer asked for.
struct CellFactoryDouble final : Factory::IBuyInfoCellFactoryContainer {
    Engine::GameObject& object = Engine::GameObject::Create("Cells");
    std::vector<std::string> asked;
    Presenter::IBuyInfoCellPresenter*
    CreateCell(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) override {
        asked.push_back(bundle ? bundle->GetId() : "<none>");
        return object.AddComponent<CellDouble>();
    }
};

// Counts requests to close and does nothing else. It always reports itself open, so a close
// request leaves its state as it was.
struct BuyWindowDouble final : Shop::IBuyWindowPresenter {
    Engine::Event<void(const DataContainers::IStoreBundleData&)> closedEvent;
    int closes = 0;
    Engine::Event<void(const DataContainers::IStoreBundleData&)>& OnWindowClosed() override { return closedEvent; }
    void SetData(Shop::IStoreBundleModel*) override {}
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const override { return nullptr; }
    Shop::IBuyItemPresenter* GetItemPresenter() const override { return nullptr; }
    void Buy() override {}
    void CloseWindow() override { ++closes; }
    void OpenWindow() override {}
    bool IsOpened() const override { return true; }
};

// Sets up the content with its view, window and cell factory, and a model holding the offer
// "cape". No cell exists until a test calls CreateItem.
struct BuyCustomizationTest : Testing::ProfileFixture {
    CellFactoryDouble cells;
    BuyWindowDouble window;
    Engine::GameObject& object = Engine::CreateUIObject("CustomizationBuyWindow");
    View::BuyCustomizationView* view = object.AddComponent<View::BuyCustomizationView>();
    BuyCustomizationPresenter* content = object.AddComponent<BuyCustomizationPresenter>();
    Shop::StoreBundleModel* model = object.AddComponent<Shop::StoreBundleModel>();

    BuyCustomizationTest() {
        view->_cellHolder = &Engine::CreateUIChild(object, "CellHolder").transform();
        view->_buyButton = &Engine::CreateUIChild(object, "BuyButton");
        view->_okButton = &Engine::CreateUIChild(object, "OkButton");
        view->_buyButtonGlow = Engine::CreateUIChild(object, "Glow").AddComponent<Engine::CanvasGroup>();
        content->Construct(*view, window, cells);
        model->SetData(Offer("cape"));
    }
    // The result is dereferenced unchecked, so call this only while the content holds a cell:
    // after CreateItem and before Dispose.
    CellDouble& Cell() const { return *dynamic_cast<CellDouble*>(content->Cell()); }
    // Looks at the button's own active flag, so the state of its parents does not affect the
    // answer.
    bool Shown(const Engine::Ref<Engine::GameObject>& button) const { return button.Get()->activeSelf(); }
    float Glow() const { return view->_buyButtonGlow->alpha(); }
    // Each frame lasts 0.1 s, so ten frames make up the glow's fade of one second.
    void Play(int frames) { runtime.RunFrames(frames, 0.1); }
};

TEST_F(BuyCustomizationTest, TheCellSitsInItsHolderAndASuccessSwapsTheBuyButtonForOkAndLetsTheCellBeUsed) {
    // Starts from the wrong button on purpose, so that CreateItem has to bring the buy button
    // back, as after an earlier purchase.
    view->ShowOkButton();
    content->CreateItem(*model);
    EXPECT_EQ(cells.asked, (std::vector<std::string>{"cape"}));
    ASSERT_NE(content->Cell(), nullptr);
    EXPECT_EQ(Cell().parent, view->_cellHolder.Get());
    EXPECT_TRUE(Shown(view->_buyButton));
    EXPECT_FALSE(Shown(view->_okButton));

    content->Prepare();
    // A failure must leave the window ready for another try, with the buy button still shown and
    // no call made on the cell.
    content->Fail();
    EXPECT_TRUE(Cell().calls.empty()) << "a failed purchase leaves the cell as it was";
    EXPECT_TRUE(Shown(view->_buyButton));

    content->Success();
    // The cell is marked as purchased before it is allowed to be used, and each call comes once.
    EXPECT_EQ(Cell().calls, (std::vector<std::string>{"purchased", "can use"}));
    EXPECT_FALSE(Shown(view->_buyButton));
    EXPECT_TRUE(Shown(view->_okButton));

    Cell().closed.Invoke();
    EXPECT_EQ(window.closes, 1) << "the cell's use closes the buy window";
}

TEST_F(BuyCustomizationTest, DisposingDropsTheCellAndRewindsTheGlowSoTheNextItemStartsItFromFullOpacity) {
    content->CreateItem(*model);
    // Half a second into a fade of one second. The bound of 0.9 shows that the glow is moving
    // without tying the test to the curve.
    Play(5);
    EXPECT_LT(Glow(), 0.9F) << "the glow fades while the buy button waits";
    // A reference is taken before disposing because the content forgets its cell. The component
    // itself stays on the factory's object, so it can still be asked and raised.
    CellDouble& first = Cell();
    content->Dispose();
    EXPECT_EQ(first.calls, (std::vector<std::string>{"dispose"}));
    EXPECT_EQ(content->Cell(), nullptr);
    EXPECT_FLOAT_EQ(Glow(), 1.0F);
    // Raised by the old cell after Dispose, this shows that the content's listener was taken off.
    // Otherwise a stale cell could close the window under the next item.
    first.closed.Invoke();
    EXPECT_EQ(window.closes, 0) << "a disposed cell no longer closes the window";

    // If the fade were merely rewound and left running, 0.3 s would already have lowered the
    // opacity.
    Play(3);
    EXPECT_FLOAT_EQ(Glow(), 1.0F) << "rewound, the glow waits";
    // The glow starts again from full opacity with the new item: ten frames take it to 0 and ten
    // more bring it back to 1, a cycle of two seconds.
    content->CreateItem(*model);
    EXPECT_FLOAT_EQ(Glow(), 1.0F);
    Play(10);
    EXPECT_NEAR(Glow(), 0.0F, 0.01F) << "out over 1 s";
    Play(10);
    EXPECT_NEAR(Glow(), 1.0F, 0.01F) << "and back again";
    content->Dispose();
    content->Dispose();
    EXPECT_EQ(content->Cell(), nullptr) << "a second dispose finds nothing to drop";
}

} // namespace
} // namespace VT::MainMenuClasses::Customization
