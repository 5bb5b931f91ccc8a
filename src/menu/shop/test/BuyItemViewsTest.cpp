/*
 * Tests the chest and currency buy windows from the shown offer to what follows a purchase.
 * SetData on the window's presenter lets the item presenter fill its view from the bundle's first
 * item, and Buy goes to a buy system double. The purchase then stays open until the test invokes
 * the double's complete event with the bundle's id and a state. A success sets off the chest's
 * sound, bought look and glow, or the currency's flight into the menu's counter.
 */
#include "menu/shop/purchase/BuyItemViews.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/ShopDoubles.h"
#include "testing/MetaFixture.h"

#include "app/audio/AudioEvent.h"
#include "app/audio/UISound.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

// Serves the common and tap sounds as well as the chest ones: chest_gold_buy becomes
// event:/SOUND/base/chest_gold_buy. Registration and expectations both build their paths here, so
// they cannot drift apart.
std::string ChestSoundPath(const std::string& id) {
    return "event:/SOUND/base/" + id;
}

struct Records final : IStoreDataHandlerModel {
    std::map<std::string, std::shared_ptr<Identified>> records;
    std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
    std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
    // Gives one entry for each item, in order, and null for a null item or an unknown id. A bundle
    // without items gives an empty list, so a caller must check before it takes the first entry.
    std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList& items) override {
        std::vector<std::shared_ptr<Identified>> found;
        for (const auto& item : items) {
            const auto at = item ? records.find(item->GetItemId()) : records.end();
            found.push_back(at == records.end() ? nullptr : at->second);
        }
        return found;
    }
};

// Swallows the shortage dialogs, callbacks included; the tests complete their purchases with
// Success or Failed.
struct NoDialogs final : ILowCurrencyPresenter {
    void ShowGoldNotification(int, const std::string&, std::function<void()>, std::function<void()>,
                              const std::string&) override {}
    void ShowGemNotification(int, const std::string&, std::function<void()>) override {}
};

// The chest and currency buy windows as the store builds them, over the profile, the menu's currency flights
// and its sounds; purchases are answered by the test.
struct BuyItemViewsTest : MetaTest::MetaFixture {
    // Declared above runtime, which is built from it, as members are initialised in this order.
    // Time moves when a test runs frames, so the animations do not depend on the speed of the
    // machine.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // Kept between calls of Balances, which changes the two amounts and passes the whole record to
    // the profile.
    DataContainers::ProfileData record;
    Testing::BuySystemDouble buy;
    Records records;
    NoDialogs dialogs;
    Testing::HarvestDouble harvest;
    Engine::GameObject& unit = Engine::CreateUIObject("Shop");

    BuyItemViewsTest() {
        Engine::AudioSystem::Reset();
        auto* sounds = Engine::GameObject::Create("Sounds").AddComponent<UISound>();
        // A sound needs both steps: its path registered with the audio system, and its id mapped
        // to that path in UISound.
        for (const char* id : {"shop_buy_common", "chest_gold_buy", "ui_tap_button"}) {
            Engine::AudioSystem::RegisterEvent({.path = ChestSoundPath(id), .length = 0.5F});
            sounds->_audioEvents.push_back({id, AudioEvent(ChestSoundPath(id))});
        }
        // Profile is given the same model that Balances updates, so a balance set by a test
        // reaches the code under test through it.
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        MainMenu::AddCurrencyFlights(Engine::CreateUIObject("MenuCanvas"));
        Shell::IChestHarvestWindow::Instance(&harvest);
        DataContainers::StoreBundleDataContainer::Instance().Dispose();
        Frames(1);
    }
    ~BuyItemViewsTest() override {
        // The instance was given the address of a member of this fixture, so it is cleared before
        // that member is gone.
        Shell::IChestHarvestWindow::Instance(nullptr);
        Engine::Object::DestroyImmediate(&unit);
        DataContainers::StoreBundleDataContainer::Instance().Dispose();
        Engine::AudioSystem::Reset();
    }
    // A frame is 0.05 seconds, so 20 frames make 1 second and 80 make 4.
    void Frames(int count) { runtime.RunFrames(count, 0.05); }
    void Balances(int gold, int gems) {
        record.Monet = gold;
        record.Gems = gems;
        profile->UpdateFrom(record);
    }
    static std::vector<std::string> Played() { return Engine::AudioSystem::Recorder().PlayedPaths(); }

    // Adds what the two windows have in common. The caller must have put a BuyWindowView on the
    // object already, as it is fetched here and not added. The item is passed on by reference and
    // may still lack its own Construct, which the currency window relies on.
    BuyWindowPresenter& Window(Engine::GameObject& window, IBuyItemPresenter& item) {
        auto* view = window.GetComponent<BuyWindowView>();
        auto* model = window.AddComponent<BuyWindowModel>();
        auto* result = window.AddComponent<ResultHandlerPresenter>();
        auto* presenter = window.AddComponent<BuyWindowPresenter>();
        model->Construct(PlayerClientDataAdapter::Instance());
        result->Construct(*model, dialogs);
        presenter->Construct(item, buy, *result, *model, *view);
        return *presenter;
    }
    // Makes a bundle of one item for 30 gems, adds it to the catalogue and wraps it in the model
    // of a new tile. The item's record is looked up by itemId in records, so a test adds the
    // record first.
    StoreBundleModel& Offer(const std::string& id, const std::string& itemId, int count) {
        auto bundle = Testing::WorldFixture::Bundle(id, PriceType::Gem, 30, {{itemId, count}});
        DataContainers::StoreBundleDataContainer::Instance().AddBundleData(bundle);
        auto* model = Engine::CreateUIChild(unit, "Tile" + id).AddComponent<StoreBundleModel>();
        model->Construct(&records, &DataContainers::StoreBundleDataContainer::Instance(), nullptr);
        model->SetData(bundle);
        return *model;
    }
    static std::string Text(Engine::GameObject& root, const std::string& path) {
        Engine::Transform* found = root.transform().Find(path);
        Engine::Text* text = found ? found->gameObject().GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // The path must exist, since the result is a reference. Text, in contrast, copes with an
    // absent object.
    static Engine::GameObject& Child(Engine::GameObject& root, const std::string& path) {
        return root.transform().Find(path)->gameObject();
    }
};

struct ChestWindow : BuyItemViewsTest {
    Engine::GameObject& window = Engine::CreateUIChild(unit, "ChestBuyWindow");
    BuyChestView* view = nullptr;
    BuyChestPresenter* item = nullptr;
    BuyWindowPresenter* presenter = nullptr;

    ChestWindow() {
        // Comes first because both the item's Construct and Window fetch this view from the
        // object.
        window.AddComponent<BuyWindowView>();
        item = window.AddComponent<BuyChestPresenter>();
        AddChestBuyParts(window);
        view = window.GetComponent<BuyChestView>();
        item->Construct(*view, *window.GetComponent<BuyWindowView>());
        presenter = &Window(window, *item);
    }
    // Stores the chest under its id, replacing an earlier one, and returns the same object, so a
    // test can check by identity that the view was given this very record.
    std::shared_ptr<DataContainers::ChestServerData> Chest(const std::string& id, const std::string& sound) {
        auto chest = std::make_shared<DataContainers::ChestServerData>();
        chest->Id = id;
        chest->FriendlyName = "UI_TOMES_NAME_" + id;
        chest->PurchaseSound = sound;
        records.records[id] = chest;
        return chest;
    }
    float GlowScale() { return Child(window, "Chest/Glow").transform().localScale().x; }
    float Alpha(const std::string& path) { return Child(window, path).GetComponent<Engine::CanvasGroup>()->alpha(); }
};

TEST_F(ChestWindow, TheChestShowsItsTitleRewardsAndPictureBeforeItIsBought) {
    const auto chest = Chest("gold", "");
    std::shared_ptr<DataContainers::ChestServerData> rewards;
    // Put in place before SetData, which is when the view hands the chest to this callback.
    view->_approximateLootboxRewardsPresenter = [&](const auto& shown) { rewards = shown; };
    view->_itemSubTitleFormat = "UI_SHOP_TOME_SUBTITLE";
    presenter->SetData(&Offer("bundle_chest", "gold", 1));
    EXPECT_EQ(Text(window, "Title"), "UI_TOMES_NAME_gold\nUI_SHOP_TOME_SUBTITLE");
    EXPECT_EQ(rewards, chest);
    EXPECT_EQ(Child(window, "Chest").GetComponent<ItemDataView>()->ItemData(), chest);
    EXPECT_TRUE(Child(window, "PrePurchased").activeSelf());
    EXPECT_FALSE(Child(window, "Purchased").activeSelf());
}

TEST_F(ChestWindow, ABoughtChestPlaysItsSoundShowsItsBoughtLookAndGlowsThenOpensOnceTheWindowHasClosed) {
    struct Case {
        const char* sound;
        const char* played;
    };
    // Both cases use the chest id gold, the second record replacing the first, while the bundle id
    // is built from the expected sound and so differs between them.
    for (const Case& each : {Case{"chest_gold_buy", "chest_gold_buy"}, Case{"", "shop_buy_common"}}) {
        SCOPED_TRACE(each.played);
        // The recorder still holds the last case's sound, and the lists below are compared whole.
        Engine::AudioSystem::Recorder().Clear();
        Chest("gold", each.sound);
        presenter->SetData(&Offer(std::string("bundle_") + each.played, "gold", 1));
        presenter->OpenWindow();
        Frames(1);
        // The failed purchase comes first on the open window, so the second Buy also shows that a
        // failure leaves the chest ready for another try.
        presenter->Buy();
        buy.complete.Invoke(std::string("bundle_") + each.played, BuyState::Failed);
        EXPECT_TRUE(Played().empty()) << "a failure plays nothing";
        EXPECT_TRUE(Child(window, "PrePurchased").activeSelf());

        presenter->Buy();
        buy.complete.Invoke(std::string("bundle_") + each.played, BuyState::Success);
        EXPECT_EQ(Played(), std::vector<std::string>{ChestSoundPath(each.played)});
        EXPECT_FALSE(Child(window, "PrePurchased").activeSelf());
        EXPECT_TRUE(Child(window, "Purchased").activeSelf());
        // The first glow grows and shines, then the second brings it back and the shine fades.
        float largest = 0.0F;
        // The peak lies somewhere inside this second, so the largest scale is tracked frame by
        // frame. Sampling every 0.05 seconds can miss the exact 1.2, which the tolerance below
        // allows for, while the final scale of 1 is reached exactly.
        for (int frame = 0; frame < 20; ++frame) {
            Frames(1);
            largest = std::max(largest, GlowScale());
        }
        EXPECT_NEAR(largest, 1.2F, 0.05F);
        EXPECT_FLOAT_EQ(GlowScale(), 1.0F);
        EXPECT_FLOAT_EQ(Alpha("Chest/Shine"), 0.0F);
        EXPECT_FLOAT_EQ(Alpha("Chest/EffectGlow"), 1.0F);

        // Taken right before the window closes, so the one opening is tied to CloseWindow and not
        // to the success or the glow. The double also keeps its count from the first case.
        const int before = harvest.openings;
        presenter->CloseWindow();
        EXPECT_EQ(harvest.openings, before + 1);
    }
}

TEST_F(ChestWindow, AnEmptyPurchaseSoundPlaysTheTapSound) {
    view->PlayPurchasedSound("");
    EXPECT_EQ(Played(), std::vector<std::string>{ChestSoundPath("ui_tap_button")});
}

struct CurrencyWindow : BuyItemViewsTest {
    Engine::GameObject& window = Engine::CreateUIChild(unit, "CurrencyBuyWindow");
    BuyCurrencyView* view = nullptr;
    BuyCurrencyPresenter* item = nullptr;
    BuyWindowPresenter* presenter = nullptr;
    Engine::GameObject& tile = Engine::CreateUIChild(unit, "GoldTile");

    CurrencyWindow() {
        window.AddComponent<BuyWindowView>();
        item = window.AddComponent<BuyCurrencyPresenter>();
        AddCurrencyBuyParts(window);
        view = window.GetComponent<BuyCurrencyView>();
        // The two sprites have the same name but are separate objects, so the icon test has to
        // compare pointers.
        view->_goldIcon = Engine::Sprite::Create("icon", {1.0F, 1.0F});
        view->_gemsIcon = Engine::Sprite::Create("icon", {1.0F, 1.0F});
        view->Construct(PlayerClientDataAdapter::Instance());
        presenter = &Window(window, *item);
        // Constructed after Window, unlike the chest's item, because it needs the BuyWindowModel
        // and the presenter that Window creates.
        item->Construct(*view, *window.GetComponent<BuyWindowModel>(),
                        Engine::Named<IBuyWindowPresenter, "CurrencyBuy">(*presenter));
        item->SetSpawnTransform(&Engine::RectOf(tile));
        tile.transform().setPosition({120.0F, -40.0F, 0.0F});
    }
    void Currency(const std::string& id, PriceType type) {
        auto currency = std::make_shared<DataContainers::CurrencyServerData>();
        currency->Id = id;
        currency->NameId = "NAME_" + id;
        currency->PriceType = type;
        // Differs from the offered 1000, so a count taken from the record instead of the bundle
        // would show up as 10.
        currency->ShardCount = 10;
        records.records[id] = currency;
    }
};

TEST_F(CurrencyWindow, TheWindowShowsTheCurrencysTitleCountLabelAndIconByItsKind) {
    struct Case {
        PriceType type;
        const char* label;
        bool goldIcon;
    };
    // Gold alone gets the gold label and icon among these three; USD shares the look of Gem.
    for (const Case& each :
         {Case{PriceType::Gold, "UI_SHOP_INAPP_TXT_GOLD", true}, Case{PriceType::Gem, "UI_SHOP_INAPP_TXT_GEMS", false},
          Case{PriceType::USD, "UI_SHOP_INAPP_TXT_GEMS", false}}) {
        SCOPED_TRACE(each.label);
        // The numeric value of the type goes into the id, which keeps the records and bundles of
        // the three cases apart.
        const std::string id = "currency" + std::to_string(static_cast<int>(each.type));
        Currency(id, each.type);
        presenter->SetData(&Offer("bundle_" + id, id, 1000));
        EXPECT_EQ(Text(window, "Title"), "NAME_" + id);
        EXPECT_EQ(Text(window, "Count"), "1000");
        EXPECT_EQ(Text(window, "Label"), each.label);
        EXPECT_EQ(Child(window, "Icon").GetComponent<Engine::Image>()->sprite(),
                  each.goldIcon ? view->_goldIcon : view->_gemsIcon);
        EXPECT_EQ(window.GetComponent<ItemDataView>()->ItemData(), records.records[id]);
    }
}

TEST_F(CurrencyWindow, BoughtGoldFliesFromTheTileIntoTheCoinCounterFromTheBalanceBeforeAndTheWindowCloses) {
    Currency("gold", PriceType::Gold);
    Balances(20, 100);
    presenter->SetData(&Offer("bundle_gold", "gold", 1000));
    presenter->OpenWindow();
    // Buy notes the 20 gold, and the credit to 1020 comes before the completion. The counter
    // therefore starts at 20 and climbs by the 1000 bought, instead of opening on the final
    // amount.
    presenter->Buy();
    Balances(1020, 40);
    buy.complete.Invoke("bundle_gold", BuyState::Success);
    auto* coins = MainMenu::FakeCoinsPanelView::Instance();
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->IsShowing());
    EXPECT_EQ(coins->Text()->text(), "20") << "the gold is credited before it flies";
    // No CloseWindow is called here: a success closes the currency window by itself, whereas the
    // chest test closes its window.
    EXPECT_FALSE(presenter->IsOpened());
    EXPECT_FALSE(view->Prepared()) << "the flight is under way";
    Frames(80);
    EXPECT_EQ(coins->Text()->text(), "1020") << "the gold flew in";
}

TEST_F(CurrencyWindow, ABundleWithoutItemsShowsNothingOfTheLastBundleAndItsPurchaseFliesNothing) {
    Currency("gold", PriceType::Gold);
    Balances(20, 100);
    presenter->SetData(&Offer("bundle_gold", "gold", 1000));
    // Makes sure the window really holds the gold offer, so the reset values below cannot come
    // from a window that was blank from the start.
    ASSERT_EQ(Text(window, "Count"), "1000");
    // Built by hand, as Offer puts one item into its bundle.
    auto empty = Testing::WorldFixture::Bundle("bundle_empty", PriceType::Gem, 30, {});
    DataContainers::StoreBundleDataContainer::Instance().AddBundleData(empty);
    auto* model = Engine::CreateUIChild(unit, "TileEmpty").AddComponent<StoreBundleModel>();
    model->Construct(&records, &DataContainers::StoreBundleDataContainer::Instance(), nullptr);
    model->SetData(empty);
    // Opened before SetData, since the warning is logged during that call.
    Engine::LogCapture log;
    presenter->SetData(model);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "BuyCurrencyPresenter: the bundle's first item is no currency"));
    EXPECT_EQ(Text(window, "Title"), "");
    EXPECT_EQ(Text(window, "Count"), "0");
    EXPECT_EQ(window.GetComponent<ItemDataView>()->ItemData(), nullptr);

    // A purchase without a currency still runs to its end: no flight starts, but the success
    // closes the window.
    presenter->OpenWindow();
    presenter->Buy();
    buy.complete.Invoke("bundle_empty", BuyState::Success);
    EXPECT_FALSE(MainMenu::FakeCoinsPanelView::Instance()->IsShowing()) << "no currency flies";
    EXPECT_FALSE(presenter->IsOpened());
}

TEST_F(CurrencyWindow, AFailedPurchaseFliesNothingAndKeepsTheWindowOpen) {
    Currency("gold", PriceType::Gold);
    presenter->SetData(&Offer("bundle_gold", "gold", 1000));
    presenter->OpenWindow();
    presenter->Buy();
    // The flight belongs to the success alone, so the failure must leave the counter hidden and
    // the window ready for another press.
    buy.complete.Invoke("bundle_gold", BuyState::Failed);
    EXPECT_FALSE(MainMenu::FakeCoinsPanelView::Instance()->IsShowing());
    EXPECT_TRUE(presenter->IsOpened());
}

} // namespace
} // namespace VT::Shop
