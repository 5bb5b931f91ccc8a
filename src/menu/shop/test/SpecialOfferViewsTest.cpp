/*
 * Builds the real special-offer tiles, panels and animations on a small store and checks what they
 * put on screen. The fixture writes the data assets, lets the store templates and the offer
 * installer assemble the unit, and hands out tiles through the bundle factory container and panels
 * through the installer's factory container. Tests run frames of known length and read text,
 * active flags, scales and alpha at fixed child paths. Several objects are reached through
 * Instance(), such as the bundle catalogue and the chest harvest window, so what a test registers
 * there has to be taken back when it ends.
 */
#include "menu/shop/special_offers/SpecialOfferViews.h"

#include "app/audio/UISound.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/special_offers/SpecialOfferModule.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/SpecialOfferDoubles.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT::Shop::SpecialOffers {
namespace {

using Testing::Offer;

// Lets a test attach a profit to a bundle or offer id without writing an asset. Ids it does not
// know go to the normal registry lookup.
struct ProfitRegistry final : RegistryDataAdapter {
    // std::less<> lets find take the string_view directly, without building a string for each
    // lookup.
    std::map<std::string, std::shared_ptr<Identified>, std::less<>> profits;
    std::shared_ptr<Identified> GetDataById(std::string_view id, RecordKind kind) override {
        // The kind predicate is asked as well as the id. A record of another type under the same
        // id is passed over, and the base lookup answers instead.
        if (const auto found = profits.find(id); found != profits.end() && kind(*found->second)) {
            return found->second;
        }
        return RegistryDataAdapter::GetDataById(id, kind);
    }
    // T needs an Id and a Profit and must convert to Identified. A second call with the same id
    // replaces the first record.
    template <class T> void Profit(const std::string& id, int profit) {
        auto record = std::make_shared<T>();
        record->Id = id;
        record->Profit = profit;
        profits[id] = record;
    }
};

// A store window whose state the test sets by hand: isOpened and the opened event do not affect
// each other. ShowSection drops its callback without running it.
struct StoreViewDouble final : IStoreWindowView {
    Engine::Event<void()> opened;
    Engine::Event<void()> fullyOpened;
    bool isOpened = false;
    Engine::Event<void()>& OnOpened() override { return opened; }
    bool IsOpened() const override { return isOpened; }
    void ShowWindow() override {}
    void HideWindow() override {}
    void SetActivate(bool) override {}
    void PlayPurchaseCompleteAnimation(const std::string&) override {}
    void ShowSection(int, std::function<void()>) override {}
    void SetTitleTransforms(Engine::RectTransform*, Engine::RectTransform*, Engine::RectTransform*,
                            Engine::RectTransform*) override {}
    Engine::Event<void()>& OnFullyOpened() override { return fullyOpened; }
};

// The unit's templates as the store assembles them, on a store with a chest and gold and gems.
struct SpecialOfferViewsTest : MetaTest::MetaFixture {
    // Declared before the runtime because members are built in declaration order and the runtime
    // takes this clock in its initializer.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Testing::PlayerDouble player;
    Testing::BuySystemDouble buySystem;
    ProfitRegistry registry;
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    Engine::GameObject& holder = Engine::CreateUIChild(unit, "Holder");
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();
    SpecialOfferUnitInstaller* installer = nullptr;

    // The order counts: the assets are written before Reload, the offer tiles are linked before
    // the templates are installed, and the offer unit is installed last, with the same bundle
    // container that the templates were given.
    SpecialOfferViewsTest() {
        Localize(R"("TOME": "Tome", "UI_SHOP_OFFER_TXT_VALUE": "{0}% more", "OFFER_TITLE": "Offer")");
        // FriendlyName holds a localization key, not a text: "TOME" becomes "Tome" through the
        // table above.
        Asset("DataContainers/Server/Chests/tome", "VT.DataContainers.ChestServerData",
              R"("Id": "tome", "FriendlyName": "TOME")");
        Asset("DataContainers/Server/Currencies/gold", "VT.DataContainers.CurrencyServerData",
              R"("Id": "gold", "PriceType": 1)");
        Asset("DataContainers/Server/Currencies/gems", "VT.DataContainers.CurrencyServerData",
              R"("Id": "gems", "PriceType": 0)");
        Reload();
        auto* templates = unit.AddComponent<StoreTemplates>();
        unit.AddComponent<SpecialOfferFactoryContainer>();
        unit.AddComponent<BeginnerOfferItemFactoryContainer>();
        unit.AddComponent<StandardSingleOfferItemFactoryContainer>();
        installer = unit.AddComponent<SpecialOfferUnitInstaller>();
        installer->LinkOfferTiles(*templates);
        auto* items = unit.AddComponent<StoreDataHandlerModel>();
        items->Construct(registry, DataContainers::StoreBundleDataContainer::Instance());
        StoreTemplates::Services store;
        store.DataHandler = items;
        // The catalogue is the shared instance and not one of the fixture's own, so the destructor
        // has to dispose of it.
        store.Catalogue = &DataContainers::StoreBundleDataContainer::Instance();
        templates->Install(store, *bundles, *unit.AddComponent<ItemFactoryContainer>());
        SpecialOfferUnitInstaller::Services services;
        services.Player = &player;
        services.Registry = &registry;
        services.BuySystem = &buySystem;
        services.Bundles = bundles;
        services.Templates = templates;
        services.Holder = &Engine::RectOf(holder);
        installer->Install(services);
    }
    ~SpecialOfferViewsTest() override {
        // The unit goes first, while the catalogue, the registry and the other doubles that its
        // components were given still exist. The shared catalogue and the audio system are cleared
        // afterwards so that nothing carries over to the next test.
        Engine::Object::DestroyImmediate(&unit);
        DataContainers::StoreBundleDataContainer::Instance().Dispose();
        Engine::AudioSystem::Reset();
    }
    void Frames(int count, double dt = 0.02) { runtime.RunFrames(count, dt); }

    // Adds a bundle type to the common test bundle, at a price of 10 gems. The tests pass
    // SpecialOffer for beginner tiles and StandardOffer1 for the bundles inside panels.
    static std::shared_ptr<DataContainers::StoreBundleData>
    Bundle(const std::string& id, DataContainers::StoreBundleType type,
           const std::vector<std::pair<std::string, int>>& items) {
        auto bundle = Testing::WorldFixture::Bundle(id, DataContainers::PriceType::Gem, 10.0F, items);
        bundle->SetType(type);
        return bundle;
    }
    static std::string TextAt(Engine::GameObject& root, const std::string& path) {
        Engine::Transform* node = root.transform().Find(path);
        auto* text = node ? node->gameObject().GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Reads the node's own flag, so an inactive parent does not count. A missing node reads as
    // inactive.
    static bool ActiveAt(Engine::GameObject& root, const std::string& path) {
        Engine::Transform* node = root.transform().Find(path);
        return node && node->gameObject().activeSelf();
    }
};

TEST_F(SpecialOfferViewsTest, ABeginnerTileNamesItsChestAndCurrenciesAndShowsItsBadgeOnlyWithAProfit) {
    // Each round uses its own id, so the profit record of the second cannot be found by the tile
    // of the first. The record is added before its tile is created.
    for (const bool profit : {false, true}) {
        const std::string id = profit ? "beginner_profit" : "beginner";
        if (profit) {
            registry.Profit<DataContainers::StoreBundleProfitData>(id, 40);
        }
        StoreBundlePresenter* tile = bundles->CreateBundle(
            Bundle(id, DataContainers::StoreBundleType::SpecialOffer, {{"tome", 1}, {"gems", 20}, {"gold", 500}}));
        ASSERT_NE(tile, nullptr);
        tile->Initialize();
        Frames(1);
        Engine::GameObject& object = tile->gameObject();
        EXPECT_EQ(TextAt(object, "ItemTitle0"), "Tome x1");
        EXPECT_EQ(TextAt(object, "ItemTitle1"), "<sprite=0>  20");
        EXPECT_EQ(TextAt(object, "ItemTitle2"), "<sprite=1>  500");
        EXPECT_TRUE(ActiveAt(object, "ItemTitle2"));
        EXPECT_FALSE(ActiveAt(object, "ItemTitle3")) << "one line per item";
        EXPECT_EQ(ActiveAt(object, "ValueBadge"), profit);
        if (profit) {
            // The profit of 40 goes into the localized pattern "{0}% more".
            EXPECT_EQ(TextAt(object, "ValueBadge/Value"), "40% more");
        }
        // Passing true includes inactive objects, so a hidden surplus item would be counted too.
        EXPECT_EQ(object.GetComponentsInChildren<ItemPresenter>(true).size(), 3U);

        // The tile buys at once through the buy system.
        tile->BuyButtonPressed();
        ASSERT_FALSE(buySystem.bought.empty());
        EXPECT_EQ(buySystem.bought.back(), id);
    }
}

TEST_F(SpecialOfferViewsTest, ABeginnerTileNeverBouncesLocksOnlyItsFaceAndLosesItsItemLinesWithItsItemsWhenBought) {
    StoreBundlePresenter* tile = bundles->CreateBundle(
        Bundle("beginner", DataContainers::StoreBundleType::SpecialOffer, {{"gems", 20}, {"gold", 500}}));
    ASSERT_NE(tile, nullptr);
    tile->Initialize();
    Frames(1);
    Engine::GameObject& object = tile->gameObject();
    // Dereferences the found node without a check, so the path must exist. TextAt and ActiveAt are
    // the forgiving variants.
    const auto scale = [&](const std::string& path) { return object.transform().Find(path)->localScale().x; };
    const auto overlay = [&] { return object.transform().Find("Overlay")->gameObject().GetComponent<Engine::Image>(); };
    const std::vector<ItemPresenter*> items = object.GetComponentsInChildren<ItemPresenter>(true);
    ASSERT_EQ(items.size(), 2U);
    const auto countScale = [&](std::size_t i) { return items[i]->transform().Find("Count")->localScale().x; };

    tile->PlayBouncingAnimation();
    // Looks at each of the ten frames, not just the last, because a bounce could begin and return
    // to scale 1 within these 0.2 seconds.
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1, 0.02);
        ASSERT_FLOAT_EQ(object.transform().localScale().x, 1.0F) << "frame " << frame;
        ASSERT_FALSE(object.transform().Find("Highlight")->gameObject().activeSelf()) << "frame " << frame;
    }

    tile->BlockPurchase(nullptr);
    EXPECT_TRUE(overlay()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(overlay()->color().a, StoreBundleAnimation::LockedOverlayAlpha);
    EXPECT_FLOAT_EQ(scale("ItemTitle0"), 1.0F) << "the item row has no lock";
    tile->UnblockPurchase();
    EXPECT_FALSE(overlay()->gameObject().activeSelf());

    tile->PlayPurchaseAnimation();
    // One short frame stops the shrinking midway. The line and its item's count then have to match
    // exactly, which holds when both run on the same timing.
    Frames(1, 0.05);
    EXPECT_GT(scale("ItemTitle0"), 0.0F);
    EXPECT_LT(scale("ItemTitle0"), 1.0F) << "the item lines shrink with the items' counts";
    EXPECT_FLOAT_EQ(scale("ItemTitle0"), countScale(0));
    // Another second of game time, enough for the shrinking to finish.
    Frames(20, 0.05);
    // The bundle has two items, so ItemTitle3 shows nothing here; the animation is still expected
    // to shrink it along with the lines in use.
    for (const char* line : {"ItemTitle0", "ItemTitle1", "ItemTitle3"}) {
        EXPECT_FLOAT_EQ(scale(line), 0.0F) << line;
    }
    EXPECT_FLOAT_EQ(countScale(0), 0.0F);
    EXPECT_FLOAT_EQ(countScale(1), 0.0F);
    EXPECT_FLOAT_EQ(scale("PriceButton"), 0.0F);
    // The overlay is shared by the locked and the bought look and differs by alpha, so the value
    // tells which of the two states the tile is in.
    EXPECT_FLOAT_EQ(overlay()->color().a, StoreBundleAnimation::BoughtOverlayAlpha);

    // Reset reaches the item row and the tile's face.
    auto* own = object.GetComponent<SpecialOfferBeginnerBundleAnimation>();
    ASSERT_NE(own, nullptr);
    own->ResetAnimation();
    EXPECT_FLOAT_EQ(scale("ItemTitle0"), 1.0F);
    EXPECT_FLOAT_EQ(scale("PriceButton"), 1.0F);
    EXPECT_FALSE(overlay()->gameObject().activeSelf());
    // Jumps to the bought state without any frame running, unlike PlayPurchaseAnimation above,
    // which needs time to get there.
    own->CompletePurchasedAnimation();
    EXPECT_FLOAT_EQ(scale("ItemTitle0"), 0.0F);
    EXPECT_FLOAT_EQ(scale("PriceButton"), 0.0F);

    // Each part is played by one animation only: the tile's view finds the beginner one as the tile's own, and no
    // part hides under two.
    EXPECT_EQ(object.GetComponents<IStoreBundleAnimation>().size(), 1U);
    EXPECT_EQ(object.GetComponentsInChildren<StoreBundleAnimation>(true).size(), 1U);
    // The set drops duplicates while hidden counts each listing. If two animations listed the same
    // transform, or one listed it twice, the set would be smaller than the count.
    std::set<const Engine::Transform*> parts;
    std::size_t hidden = 0;
    for (BundleAnimation* each : object.GetComponentsInChildren<BundleAnimation>(true)) {
        for (const auto& part : each->_hidingTransforms) {
            parts.insert(part.Get());
            ++hidden;
        }
    }
    EXPECT_EQ(parts.size(), hidden);
}

TEST_F(SpecialOfferViewsTest, ABoughtBeginnerOfferStartsWithoutItsItemLines) {
    // The purchase is recorded before the tile exists, so the tile finds it while it is being set
    // up.
    Testing::WorldFixture::MarkBought("beginner_bought", true);
    StoreBundlePresenter* tile =
        bundles->CreateBundle(Bundle("beginner_bought", DataContainers::StoreBundleType::SpecialOffer, {{"gems", 20}}));
    ASSERT_NE(tile, nullptr);
    tile->Initialize();
    // A single frame of 0.02 seconds is too short for the purchase animation, so scales of zero
    // here mean that the tile began in its bought state.
    Frames(1);
    EXPECT_FLOAT_EQ(tile->transform().Find("ItemTitle0")->localScale().x, 0.0F);
    EXPECT_FLOAT_EQ(tile->transform().Find("PriceButton")->localScale().x, 0.0F);
}

TEST_F(SpecialOfferViewsTest, PanelsAreMadeByKindAndOnlyATriumphalOneWithAProfitShowsItsBadge) {
    // Panels look for a SpecialOfferProfitData record, whereas the tiles above use
    // StoreBundleProfitData. This record belongs to one of the two triumphal offers; the other
    // shows the same panel without a badge.
    registry.Profit<DataContainers::SpecialOfferProfitData>("triumph_profit", 25);
    auto* container = installer->FactoryContainer();
    struct Case {
        const char* id;
        Models::SpecialOfferType type;
        bool panel;
        bool badge;
    };
    const Case cases[] = {{"triumph_profit", Models::SpecialOfferType::Triumphal, true, true},
                          {"triumph", Models::SpecialOfferType::Triumphal, true, false},
                          {"standard", Models::SpecialOfferType::Standard, true, false},
                          {"sale", Models::SpecialOfferType::Sale, false, false}};
    for (const Case& c : cases) {
        auto offer = Offer(c.id, {}, c.type);
        offer->title = "OFFER_TITLE";
        // The bundle objects are added straight to the offer. Its id is derived from the case's
        // id, which keeps the bundles of different cases apart.
        offer->bundles.push_back(
            Bundle(std::string(c.id) + "_b", DataContainers::StoreBundleType::StandardOffer1, {{"gold", 100}}));
        // A type without a factory gives null and not an empty panel; "sale" is the case for that,
        // and the rest of the loop is skipped for it.
        SpecialOfferPresenter* panel = container->CreateOffer(offer);
        ASSERT_EQ(panel != nullptr, c.panel) << c.id;
        if (!panel) {
            continue;
        }
        Frames(1);
        Engine::GameObject& object = panel->gameObject();
        EXPECT_EQ(TextAt(object, "Title/Text"), "Offer") << c.id;
        EXPECT_EQ(ActiveAt(object, "Title/ValueBadge"), c.badge) << c.id;
        if (c.badge) {
            EXPECT_EQ(TextAt(object, "Title/ValueBadge/Value"), "25% more");
        }
        ASSERT_EQ(panel->ItemPresenters().size(), 1U);
        // Checks where the tile was placed: directly under the panel's "Bundles" child, not under
        // the panel itself.
        EXPECT_EQ(panel->ItemPresenters()[0]->transform().parent(), object.transform().Find("Bundles"));
    }
}

TEST_F(SpecialOfferViewsTest, HidingAPanelShrinksItsBundlesOneAfterAnotherAfterTheTitleHasFaded) {
    auto offer = Offer("offer");
    for (const char* id : {"a", "b", "c"}) {
        offer->bundles.push_back(Bundle(id, DataContainers::StoreBundleType::StandardOffer1, {{"gold", 100}}));
    }
    SpecialOfferPresenter* panel = installer->FactoryContainer()->CreateOffer(offer);
    ASSERT_NE(panel, nullptr);
    Frames(1);
    auto* animation = panel->GetComponent<SpecialOfferAnimation>();
    // With these durations and frames of 0.1 seconds the phases can be counted. The title fades
    // from 0 to 0.2, and the bundles then start 0.1 apart, at 0.2, 0.3 and 0.4. They are set
    // before the hide begins.
    animation->_offerTitleShowDuration = 0.2F;
    animation->_offerTimerShowDuration = 0.2F;
    animation->_cellScaleDirection = 0.2F;
    animation->_cellScaleDelay = 0.1F;
    animation->_viewMoveDuration = 0.2F;
    animation->_changePreferredHeightDuration = 0.2F;
    const auto scale = [&](std::size_t i) { return panel->ItemPresenters()[i]->transform().localScale().x; };
    int done = 0;
    panel->GetComponent<SpecialOfferView>()->PlayHideAnimation([&] { ++done; });
    Frames(1, 0.1);
    EXPECT_LT(animation->_offerTitleCanvasGroup.Get()->alpha(), 1.0F) << "the title fades first";
    EXPECT_EQ(scale(0), 1.0F);
    // Now at 0.3 seconds: the first bundle has been shrinking for 0.1, and the second is just due
    // and still at full size.
    Frames(2, 0.1);
    EXPECT_LT(scale(0), 1.0F) << "the first bundle shrinks once the title has faded";
    EXPECT_EQ(scale(1), 1.0F) << "the second waits its delay";
    // At 0.4 seconds the second is under way and the third is just due.
    Frames(1, 0.1);
    EXPECT_LT(scale(1), 1.0F);
    EXPECT_EQ(scale(2), 1.0F);
    // Two more seconds cover the remaining bundles, the panel's own scaling and the collapse of
    // its height.
    Frames(20, 0.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(scale(2), 0.0F);
    EXPECT_EQ(panel->transform().localScale().x, 0.0F);
    EXPECT_EQ(panel->GetComponent<Engine::LayoutElement>()->preferredHeight(), 0.0F) << "the panel takes no room";
}

TEST_F(SpecialOfferViewsTest, ThePanelIsMadeReadyCollapsedAndOpensToItsHeight) {
    SpecialOfferPresenter* panel = installer->FactoryContainer()->CreateOffer(Offer("offer"));
    Frames(1);
    auto* animation = panel->GetComponent<SpecialOfferAnimation>();
    auto* layout = panel->GetComponent<Engine::LayoutElement>();
    // Read before the panel is collapsed, since ReadyShowAnimation sets the preferred height to
    // zero and the show has to bring back this value.
    const float height = layout->preferredHeight();
    ASSERT_GT(height, 0.0F);
    auto* view = panel->GetComponent<SpecialOfferView>();
    view->ReadyShowAnimation();
    EXPECT_EQ(layout->preferredHeight(), 0.0F);
    EXPECT_EQ(animation->_offerTitleCanvasGroup.Get()->alpha(), 0.0F);
    EXPECT_EQ(panel->transform().localScale().x, 0.0F);
    int shown = 0;
    // Subscribed before the show starts; the count of exactly one at the end also rules out a
    // second completion.
    animation->OnAnimationComplete += [&] { ++shown; };
    view->PlayShowAnimation();
    // Five seconds of game time, so the animation can finish at its default durations, which this
    // test does not change.
    Frames(100, 0.05);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(layout->preferredHeight(), height);
    EXPECT_EQ(panel->transform().localScale().x, 1.0F);
    EXPECT_EQ(animation->_offerTitleCanvasGroup.Get()->alpha(), 1.0F);

    // Blocking works through the canvas group and is inverted there: blocked means not
    // interactable.
    view->SetBlock(true);
    EXPECT_FALSE(view->_canvasGroup.Get()->interactable());
    view->SetBlock(false);
    EXPECT_TRUE(view->_canvasGroup.Get()->interactable());
}

TEST_F(SpecialOfferViewsTest, TheManagerViewFollowsTheStoreWindowAndTellsOfNewOffers) {
    StoreViewDouble store;
    auto* view = unit.AddComponent<SpecialOfferManagerView>();
    view->Construct(store);
    int activated = 0;
    int notified = 0;
    view->OnActivated() += [&] { ++activated; };
    view->OnNotifyForNewOffers() += [&] { ++notified; };
    EXPECT_FALSE(view->IsActivated());
    // Just the window's flag changes here and no event is raised, so the view has to ask the
    // window each time instead of remembering the last answer.
    store.isOpened = true;
    EXPECT_TRUE(view->IsActivated());
    store.opened.Invoke();
    EXPECT_EQ(activated, 1);
    // The notification system is added before the call that is meant to reach it. The same call
    // also raises the view's own event, so both effects are checked.
    auto* badges = unit.AddComponent<Shell::MenuNotificationSystem>();
    view->ShowNewOfferNotification();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(badges->Count(), 2U) << "the shop's badge and its special background";
    // The window double outlives the view, so a subscription left behind would call into a
    // destroyed object at the next opening.
    Engine::Object::DestroyImmediate(view);
    EXPECT_EQ(store.opened.Count(), 0U);
}

TEST_F(SpecialOfferViewsTest, APanelSoundsItsAppearanceByNameAndAnEmptyNamePlaysNothing) {
    // The table knows the empty id too, so only the view's own check keeps it silent.
    auto* sounds = Engine::GameObject::Create("Sounds").AddComponent<UISound>();
    for (const char* id : {"shop_special_offer_appear", ""}) {
        // The sound's id is the end of the path, so the empty id gets the path that ends in
        // "appear_". Registering it makes a wrongly played empty sound visible to the recorder.
        const std::string path = std::string("event:/SOUND/ui/appear_") + id;
        Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
        sounds->_audioEvents.push_back({id, AudioEvent(path)});
    }
    SpecialOfferPresenter* panel = installer->FactoryContainer()->CreateOffer(Offer("offer"));
    ASSERT_NE(panel, nullptr);
    Frames(1);
    auto* view = panel->GetComponent<SpecialOfferView>();
    view->PlayAppearSound();
    Frames(1);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/ui/appear_shop_special_offer_appear"), 1);
    view->_appearSound.clear();
    view->PlayAppearSound();
    Frames(1);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/ui/appear_"), 0);
    // Looks at the recorder's whole list, so a sound played under some other path would show up
    // too.
    EXPECT_EQ(Engine::AudioSystem::Recorder().PlayedPaths().size(), 1U);
}

TEST_F(SpecialOfferViewsTest, AFailedPurchaseHidesBothFakeCurrencyPanelsAtOnceAndHoldsNeither) {
    // Adds the fake gem and coin panels that the Instance() calls below return. The frame in
    // between lets them start.
    MainMenu::AddCurrencyFlights(Engine::CreateUIObject("MenuCanvas"));
    Frames(1);
    auto* gemsPanel = MainMenu::FakeGemsPanelView::Instance();
    auto* coinsPanel = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_TRUE(gemsPanel && coinsPanel);
    // Goes through the interface because ProfitRegistry declares its own GetDataById, and in C++
    // that hides the typed template of the same name.
    IRegistryDataAdapter& records = registry;
    const auto gems = records.GetDataById<DataContainers::CurrencyServerData>("gems");
    const auto gold = records.GetDataById<DataContainers::CurrencyServerData>("gold");
    ASSERT_TRUE(gems && gold);
    auto* buy = unit.AddComponent<SpecialOfferBundleBuyView>();
    buy->InitView();
    // The second number is the amount bought and the third the balance beforehand. The panel
    // therefore shows 100 and not 20 or 120, and the gold panel shows 40.
    buy->PrepareCurrencyAnimation(gems.get(), 20, 100, false);
    buy->PrepareCurrencyAnimation(gold.get(), 500, 40, false);
    ASSERT_TRUE(gemsPanel->IsShowing() && coinsPanel->IsShowing());
    EXPECT_EQ(gemsPanel->Text()->text(), "100") << "each panel from its balance before the purchase";
    EXPECT_EQ(coinsPanel->Text()->text(), "40");
    buy->PlayFailedAnimation();
    EXPECT_FALSE(gemsPanel->IsShowing());
    EXPECT_FALSE(coinsPanel->IsShowing());
    EXPECT_EQ(buy->Prepared(), 0U) << "nothing is left to fly";
    // Released: a panel shown later hides on its own again.
    coinsPanel->Show(40);
    Frames(100, 0.05);
    EXPECT_FALSE(coinsPanel->IsShowing());
}

TEST_F(SpecialOfferViewsTest, AChestOnlyOfferOpensItsChestAtOnce) {
    Testing::HarvestDouble harvest;
    // Registers a pointer to a local object. It has to be reset to null before the test returns,
    // or the shared instance would point to a destroyed double.
    Shell::IChestHarvestWindow::Instance(&harvest);
    auto* buy = unit.AddComponent<SpecialOfferBundleBuyView>();
    buy->InitView();
    buy->PrepareChestAnimation(nullptr, false);
    buy->PlaySuccessAnimation();
    EXPECT_EQ(harvest.openings, 1);
    // InitView empties what was prepared, so it opens each purchase. The success call that follows
    // has no chest to open, and the count stays at 1.
    buy->InitView();
    EXPECT_FALSE(buy->HasChest()) << "the list lives from one InitView to the next";
    buy->PlaySuccessAnimation();
    EXPECT_EQ(harvest.openings, 1);
    Shell::IChestHarvestWindow::Instance(nullptr);
}

// An offer of currencies and a chest flies the currencies first and opens the chest when the last flight ends;
// with the flights gone before the purchase completes, the chest opens at once.
TEST_F(SpecialOfferViewsTest, AnOfferWithCurrenciesAndAChestOpensTheChestOnceTheLastFlightHasEnded) {
    Testing::HarvestDouble harvest;
    Shell::IChestHarvestWindow::Instance(&harvest);
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    Engine::GameObject& flights = MainMenu::AddCurrencyFlights(canvas);
    Frames(1);
    IRegistryDataAdapter& records = registry;
    auto gems = records.GetDataById<DataContainers::CurrencyServerData>("gems");
    auto gold = records.GetDataById<DataContainers::CurrencyServerData>("gold");
    ASSERT_TRUE(gems && gold);
    // Icons that take their time to land.
    gems->ShardCount = 5;
    gold->ShardCount = 5;
    auto* buy = unit.AddComponent<SpecialOfferBundleBuyView>();
    // Prepares a purchase from scratch. InitView comes first because it clears the list that the
    // other three calls fill.
    const auto prepare = [&] {
        buy->InitView();
        buy->PrepareCurrencyAnimation(gems.get(), 20, 100, false);
        buy->PrepareCurrencyAnimation(gold.get(), 500, 40, false);
        buy->PrepareChestAnimation(nullptr, false);
    };
    prepare();
    buy->PlaySuccessAnimation();
    // After 0.1 seconds the icons are still on their way, so the chest must not have opened yet.
    Frames(2, 0.05);
    EXPECT_EQ(harvest.openings, 0) << "the chest waits for the flights";
    // Stops at the first opening, with a limit of 400 frames or 20 game seconds, so a chest that
    // never opens fails the test instead of hanging it.
    for (int frame = 0; frame < 400 && harvest.openings == 0; ++frame) {
        Frames(1, 0.05);
    }
    EXPECT_EQ(harvest.openings, 1);
    // Five more seconds would reveal a second opening, for example one for each of the two
    // currencies.
    Frames(100, 0.05);
    EXPECT_EQ(harvest.openings, 1) << "once";

    prepare();
    // The flights disappear between preparing and success, so no flight end can arrive. Waiting
    // for one would leave the chest closed for good.
    Engine::Object::DestroyImmediate(&flights);
    ASSERT_EQ(MainMenu::BuyCurrencyAnimation::Instance(), nullptr);
    buy->PlaySuccessAnimation();
    // One opening from the first purchase and one from this one, with no frame run in between.
    EXPECT_EQ(harvest.openings, 2) << "no flight is left to wait for";
    Shell::IChestHarvestWindow::Instance(nullptr);
}

TEST_F(SpecialOfferViewsTest, TitlesDrawAgainInANewLanguageOnlyWhatTheyHold) {
    // Gives the second language its own words for both keys, so the labels show which language
    // they were last drawn in.
    root.Write("Localization/Russian.json",
               R"({"Culture": "ru-RU", "OFFER_TITLE": "Oferta", "UI_SHOP_OFFER_TXT_VALUE": "{0}% mas"})");
    Reload();
    Engine::GameObject& object = Engine::CreateUIChild(unit, "Titles");
    const auto label = [&](const char* name) {
        Engine::Text& text = *Engine::CreateUIChild(object, name).AddComponent<Engine::Text>();
        // A placeholder that neither language contains. A label still reading "template" has not
        // been drawn.
        text.setText("template");
        return &text;
    };
    auto* plain = object.AddComponent<SpecialOfferTitleView>();
    plain->_titleText = label("Plain");
    auto* triumphal = object.AddComponent<TriumphalOfferTitleView>();
    triumphal->_titleText = label("Triumphal");
    triumphal->_profitText = label("Profit");
    // Lets the title views start before the language changes.
    Frames(1);
    const auto shown = [&] {
        return std::vector<std::string>{plain->_titleText.Get()->text(), triumphal->_titleText.Get()->text(),
                                        triumphal->_profitText.Get()->text()};
    };
    Localization::SetLanguage("Russian");
    EXPECT_EQ(shown(), (std::vector<std::string>{"template", "template", "template"})) << "nothing held yet";
    plain->ShowTitle("OFFER_TITLE");
    triumphal->ShowTitle("OFFER_TITLE");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Oferta", "Oferta", "template"})) << "no profit held";
    // Set while the second language is active, so the English "25% more" at the end can come just
    // from drawing the held number again.
    triumphal->ShowProfit(25);
    Localization::SetLanguage("English");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Offer", "Offer", "25% more"}));
}

TEST_F(SpecialOfferViewsTest, ABeginnerTitleRefusesABundleThatIsNotItsTilesAndKeepsItsLabel) {
    StoreBundlePresenter* tile =
        bundles->CreateBundle(Bundle("beginner", DataContainers::StoreBundleType::SpecialOffer, {{"gems", 20}}));
    ASSERT_NE(tile, nullptr);
    tile->Initialize();
    Frames(1);
    auto* title = tile->GetComponent<SpecialOfferBeginnerBundleTitleView>();
    ASSERT_NE(title, nullptr);
    // The label is read before the refused call, so the test does not depend on how the line is
    // worded.
    const std::string before = TextAt(tile->gameObject(), "ItemTitle0");
    auto other = Bundle("other", DataContainers::StoreBundleType::SpecialOffer, {{"gold", 999}});
    // Capturing begins right before the call, which leaves out messages from the tile's creation.
    Engine::LogCapture log;
    title->SetTitle(*other);
    // The refusal is an error in the log that names the foreign bundle, not an exception; the gold
    // amount of 999 must not reach the label.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "bundle \"other\" is not its tile's"));
    EXPECT_EQ(TextAt(tile->gameObject(), "ItemTitle0"), before);
}

TEST_F(SpecialOfferViewsTest, APanelsShowAndHideLogNothing) {
    auto offer = Offer("offer");
    for (const char* id : {"a", "b"}) {
        offer->bundles.push_back(Bundle(id, DataContainers::StoreBundleType::StandardOffer1, {{"gold", 100}}));
    }
    SpecialOfferPresenter* panel = installer->FactoryContainer()->CreateOffer(offer);
    ASSERT_NE(panel, nullptr);
    Frames(1);
    auto* view = panel->GetComponent<SpecialOfferView>();
    // Starts after the panel is built and has run a frame, so just the show and the hide are
    // judged.
    Engine::LogCapture log;
    view->ReadyShowAnimation();
    view->PlayShowAnimation();
    // Five seconds let the show finish before the hide begins; the same time afterwards covers the
    // hide.
    Frames(100, 0.05);
    view->PlayHideAnimation([] {});
    Frames(100, 0.05);
    for (const auto& entry : log.Entries()) {
        // Entries below warning level are accepted. The message is added to the failure text so
        // that the culprit can be read there.
        EXPECT_LT(entry.Level, Engine::LogLevel::Warning) << entry.Message;
    }
}

TEST_F(SpecialOfferViewsTest, AChestIsNotOpenedAgainWhileTheHarvestWindowIsOpen) {
    Testing::HarvestDouble harvest;
    // The window reports itself open, so the success call has to leave the prepared chest
    // unopened.
    harvest.open = true;
    Shell::IChestHarvestWindow::Instance(&harvest);
    auto* buy = unit.AddComponent<SpecialOfferBundleBuyView>();
    buy->InitView();
    buy->PrepareChestAnimation(nullptr, false);
    buy->PlaySuccessAnimation();
    EXPECT_EQ(harvest.openings, 0);
    // From here on no window is registered. The double still exists, so its counter can be read,
    // and the success call must cope with a null instance.
    Shell::IChestHarvestWindow::Instance(nullptr);
    buy->InitView();
    buy->PrepareChestAnimation(nullptr, false);
    buy->PlaySuccessAnimation();
    EXPECT_EQ(harvest.openings, 0) << "no harvest window, nothing to open";
}

} // namespace
} // namespace VT::Shop::SpecialOffers
