/*
 * Drives the card buy window, the special offer's buy controller and the store tiles' buy
 * controllers from an offer to what the player sees and hears. For the card window a bundle goes
 * into the catalogue, a tile's StoreBundleModel wraps it, and the presenter draws it on SetData. A
 * press on the buy button leaves a purchase waiting in the player double until the test answers
 * it, and a success starts the ceremony. The controller tests raise completion or closing events,
 * and the bundle named there decides who reacts.
 */
#include "menu/shop/purchase/BuyCardWindow.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/purchase/SpecialOfferBuy.h"
#include "menu/shop/test/ShopDoubles.h"

#include "app/audio/UISound.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/test/CardViewsTesting.h"
#include "menu/shop/store/CardItemHint.h"
#include "menu/shop/store/StoreWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;
using MainMenuClasses::View::BaseItemClasses::CardCountView;

// The bundle's item records, as the store data gives them.
struct RecordsDouble final : IStoreDataHandlerModel {
    std::map<std::string, std::shared_ptr<Identified>> records;
    std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
    std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
    // The result keeps the order and length of items, with a null entry for an item that is null
    // or has no record. Dropping such entries would shift the later ones onto the wrong items.
    std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList& items) override {
        std::vector<std::shared_ptr<Identified>> found;
        for (const auto& item : items) {
            const auto at = item ? records.find(item->GetItemId()) : records.end();
            found.push_back(at == records.end() ? nullptr : at->second);
        }
        return found;
    }
};

// A card window wired to a real BuySystem, with doubles for the player, the in-app purchases and
// the records. Member initializers run in declaration order, so unit has to stay above buy and
// window, which are built on it.
struct BuyCardWindowTest : CardViewsTesting::CardViewsFixture {
    Testing::PlayerDouble player;
    Testing::IAPDouble iap;
    RecordsDouble records;
    // One instance shared between tests, so the fixture disposes of it before and after a test to
    // keep bundles from carrying over.
    static DataContainers::StoreBundleDataContainer& catalogue() {
        return DataContainers::StoreBundleDataContainer::Instance();
    }
    Engine::GameObject& unit = Engine::CreateUIObject("Shop");
    BuySystem* buy = unit.AddComponent<BuySystem>();
    Engine::GameObject& window = Engine::CreateUIChild(unit, "CardBuyWindow");
    BuyWindowView* view = nullptr;
    BuyWindowPresenter* presenter = nullptr;
    BuyCardView* cardView = nullptr;
    std::vector<std::string> sounds;
    // Counts the ends of the ceremony. UntilFinished waits for it to leave zero, so a test that
    // runs several purchases has to reset it in between.
    int finished = 0;

    BuyCardWindowTest() {
        catalogue().Dispose();
        buy->Construct(iap, player, catalogue());
        view = window.AddComponent<BuyWindowView>();
        auto* model = window.AddComponent<BuyWindowModel>();
        auto* result = window.AddComponent<ResultHandlerPresenter>();
        presenter = window.AddComponent<BuyWindowPresenter>();
        auto* item = window.AddComponent<BuyCardPresenter>();
        AddBuyWindowButtons(window, *view);
        // As in the store: the window is hidden before its face is added, until a tile opens it.
        window.SetActive(false);
        AddCardBuyParts(window);
        cardView = window.GetComponent<BuyCardView>();
        model->Construct(player);
        result->Construct(*model, lowCurrency);
        item->Construct(*cardView);
        presenter->Construct(*item, *buy, *result, *model, *view);
        cardView->_onPlayBuySound.AddListener([this](std::string id) { sounds.push_back(std::move(id)); });
        cardView->_onFinishAnimation.AddListener([this] { ++finished; });
        Asset("DataContainers/Server/Cards/Meta/fire", "VT.DataContainers.CardMetaData", R"("Id": "fire")");
        records.records["fire"] = Card("fire");
        records.records["ice"] = Card("ice");
        Own({{"fire", 3, 0}, {"ice", 1, 0}});
        Frames(1);
    }
    ~BuyCardWindowTest() override {
        // Destroyed in the destructor's body, while the fixture's members still exist, because the
        // components under unit were given player, iap, records and lowCurrency, and the view's
        // listeners hold this.
        Engine::Object::DestroyImmediate(&unit);
        catalogue().Dispose();
    }

    // Answers a shortage with nothing: no dialog appears and no callback runs. As a data member it
    // is constructed before the constructor's body uses it, although it is declared further down.
    struct NoDialogs final : ILowCurrencyPresenter {
        void ShowGoldNotification(int, const std::string&, std::function<void()>, std::function<void()>,
                                  const std::string&) override {}
        void ShowGemNotification(int, const std::string&, std::function<void()>) override {}
    } lowCurrency;

    // Puts a bundle of one card for 100 gold into the catalogue and returns the model of a new
    // tile, which unit owns. The bundle id comes from the card, so fire gives card_fire, and a
    // test that offers the same card again first removes the old bundle.
    StoreBundleModel& Offer(const std::string& cardId, int copies) {
        auto bundle =
            Testing::WorldFixture::Bundle("card_" + cardId, DataContainers::PriceType::Gold, 100, {{cardId, copies}});
        bundle->SetType(DataContainers::StoreBundleType::Card);
        catalogue().AddBundleData(bundle);
        auto* model = Engine::CreateUIChild(unit, "Tile" + cardId).AddComponent<StoreBundleModel>();
        model->Construct(&records, &catalogue(), nullptr);
        model->SetData(bundle);
        return *model;
    }
    std::string Text(const std::string& path) const {
        Engine::Transform* found = window.transform().Find(path);
        Engine::Text* text = found ? found->gameObject().GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Reads the object's own flag and not its parents', so the answer does not depend on the
    // window being open. A path that finds nothing counts as inactive.
    bool Active(const std::string& path) const {
        Engine::Transform* found = window.transform().Find(path);
        return found && found->gameObject().activeSelf();
    }
    // The drawn card's owned count.
    std::string Owned() const {
        CardCountView* count = cardView->CountView();
        return count && count->_countText.Get() ? count->_countText.Get()->text() : "<none>";
    }
    int Cards() const { return window.transform().Find("Card")->childCount(); }
    // Frames until the ceremony ends (or the limit).
    void UntilFinished(int limit = 300) {
        // Stops at the first finish or after limit frames without telling which, so a caller that
        // needs the difference checks finished afterwards. With finished already above zero no
        // frame runs.
        for (int i = 0; i < limit && finished == 0; ++i) {
            Frames(1);
        }
    }
};

// The count passes through three phases: it follows the profile up to the press, is held until the
// ceremony ends, and then follows again. The values 3, 13 and 15 tell them apart.
TEST_F(BuyCardWindowTest, ABoughtCardPlaysTheCeremonyWithItsCountFrozenUntilTheLastCopyHasLanded) {
    presenter->SetData(&Offer("fire", 10));
    presenter->OpenWindow();
    Frames(1);
    EXPECT_EQ(Text("Title"), "NAME_fire");
    EXPECT_EQ(Text("CardCount"), "x10");
    EXPECT_EQ(Text("Rarity"), LocalizationEnumTexts::GetCardRarityStringValue(DataContainers::CardRarity::Common));
    EXPECT_EQ(Text("CopiesLeft"), "x10");
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(Owned(), "3/2");

    view->BuyButtonPressed();
    // The purchase stays open in the player double after the press, which lets the test credit the
    // cards between the press and the answer.
    ASSERT_EQ(player.buys.size(), 1U);
    // The store operation credits the copies before it answers: the card must not show them yet.
    Own({{"fire", 13, 0}, {"ice", 1, 0}});
    // The frame gives the card a chance to redraw; without it an unchanged 3/2 would prove
    // nothing.
    Frames(1);
    EXPECT_EQ(Owned(), "3/2") << "the count waits for the ceremony";
    player.Answer(true, 0);
    EXPECT_EQ(sounds, std::vector<std::string>{"shop_buy_common"});
    EXPECT_FALSE(Active("OkButton"));
    UntilFinished();
    // Tells a finished ceremony from one that merely ran into the frame limit.
    ASSERT_EQ(finished, 1);
    EXPECT_TRUE(Active("OkButton")) << "the ceremony ends with the OK button";
    EXPECT_FALSE(Active("BuyButton"));
    EXPECT_FALSE(Active("Checkmark"));
    EXPECT_EQ(Text("CopiesLeft"), "x0");
    EXPECT_EQ(Owned(), "13/2");
    // Two more copies that no purchase brought show that the hold on the count was lifted, not
    // just that the text was refreshed once at the end.
    Own({{"fire", 15, 0}, {"ice", 1, 0}});
    Frames(1);
    EXPECT_EQ(Owned(), "15/2") << "after the ceremony the count follows the profile again";

    // OK closes the window; the next card starts from a window as before a purchase.
    Engine::Transform* ok = window.transform().Find("OkButton");
    ok->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    Frames(1);
    EXPECT_FALSE(presenter->IsOpened());
    // The same window now takes a second card, so anything left of the first purchase, such as the
    // OK button or the zeroed copies, would show up here.
    presenter->SetData(&Offer("ice", 2));
    presenter->OpenWindow();
    Frames(1);
    EXPECT_EQ(Cards(), 1) << "the last card went with the window";
    EXPECT_TRUE(Active("BuyButton"));
    EXPECT_FALSE(Active("OkButton"));
    EXPECT_EQ(Text("CopiesLeft"), "x2");
    view->BuyButtonPressed();
    player.Answer(true, 0);
    EXPECT_EQ(sounds.back(), "shop_buy_rare");
}

TEST_F(BuyCardWindowTest, TheCardAndEachOfItsFlyingCopiesShowTheCardsPicture) {
    auto meta = RecordsRegistryData::GetCardMetaDataById("fire");
    ASSERT_TRUE(meta);
    // Written to the record the registry hands out, and before SetData, because the window takes
    // the picture from there when it draws the card.
    meta->Sprite = Sprite("fire picture");
    const auto picture = [](const Engine::Transform& item) {
        const Engine::Transform* icon = item.Find("Icon");
        const Engine::Image* image = icon ? icon->gameObject().GetComponent<Engine::Image>() : nullptr;
        return image && image->sprite() ? image->sprite()->name() : std::string("none");
    };
    presenter->SetData(&Offer("fire", 3));
    presenter->OpenWindow();
    Frames(1);
    ASSERT_EQ(Cards(), 1);
    EXPECT_EQ(picture(*window.transform().Find("Card")->GetChild(0)), "fire picture");

    view->BuyButtonPressed();
    player.Answer(true, 0);
    const Engine::Transform& copies = *window.transform().Find("Copies");
    // Without this check an empty Copies object would skip the loop and pass.
    ASSERT_GT(copies.childCount(), 0);
    for (int i = 0; i < copies.childCount(); ++i) {
        EXPECT_EQ(picture(*copies.GetChild(i)), "fire picture") << "copy " << i;
    }
}

TEST_F(BuyCardWindowTest, TheWindowsCardHintsHowFarTheOfferedCopiesBringItAndIsSwitchedOffOnceBought) {
    // A common card at level 0 needs 2 for the next level.
    struct Case {
        int owned;
        int copies;
        float shown; // the slider, and the fill where the hint plays
    };
    // While the card lacks copies for the next level, the bar shows (owned + offered) / 2, capped
    // at 1: 0 and 1 give 0.5, while 1 and 5 give 3, cut to 1. With 2 owned the level is already
    // within reach, so the hint does not play and the bar stays at 0.
    for (const Case& each : {Case{0, 1, 0.5F}, Case{1, 5, 1.0F}, Case{2, 1, 0.0F}}) {
        SCOPED_TRACE(std::to_string(each.owned) + " owned, " + std::to_string(each.copies) + " offered");
        Own({{"fire", each.owned, 0}, {"ice", 1, 0}});
        presenter->SetData(&Offer("fire", each.copies));
        presenter->OpenWindow();
        Frames(1);
        Engine::Transform* card = window.transform().Find("Card");
        ASSERT_EQ(card->childCount(), 1);
        auto* hint = card->GetChild(0)->gameObject().GetComponentInChildren<CardItemHintView>(true);
        ASSERT_NE(hint, nullptr) << "the window's card carries the hint";
        EXPECT_FLOAT_EQ(hint->_sliderImage.Get()->value(), each.shown);
        if (each.shown > 0.0F) {
            EXPECT_FLOAT_EQ(hint->_fill.Get()->uvRect().width, each.shown) << "capped at the full width";
        }
        // Now 1 owned and 1 offered fill the bar, 2 of 2. No frame runs in between, so the change
        // of the profile itself has to move it.
        if (each.owned == 0) {
            Own({{"fire", 1, 0}, {"ice", 1, 0}});
            EXPECT_FLOAT_EQ(hint->_sliderImage.Get()->value(), 1.0F) << "a card gained moves the bar";
        }
        view->BuyButtonPressed();
        player.Answer(true, 0);
        // Checked straight after the answer: the hint goes off as the purchase succeeds, not when
        // the ceremony ends.
        EXPECT_TRUE(hint->IsOffed()) << "a bought card's hint is done";
        EXPECT_FLOAT_EQ(hint->_sliderImage.Get()->value(), 0.0F);
        UntilFinished();
        // Without the reset UntilFinished would return at once in the next case.
        finished = 0;
        presenter->CloseWindow();
        Frames(1);
        // The next case offers fire again under the same bundle id.
        catalogue().RemoveBundle("card_fire");
    }
}

// The counterpart of the frozen count: a failed answer has to lift the hold that the press put on
// it, or the 4 would not appear.
TEST_F(BuyCardWindowTest, AFailedPurchaseLetsTheCountFollowAtOnceAndKeepsTheWindowForAnotherPress) {
    presenter->SetData(&Offer("fire", 10));
    presenter->OpenWindow();
    Frames(1);
    view->BuyButtonPressed();
    player.Answer(false, 0);
    Own({{"fire", 4, 0}, {"ice", 1, 0}});
    Frames(1);
    EXPECT_EQ(Owned(), "4/2");
    EXPECT_TRUE(presenter->IsOpened());
    EXPECT_TRUE(Active("BuyButton"));
    EXPECT_TRUE(sounds.empty());
    view->BuyButtonPressed();
    // The answered purchase has left the list, so the single entry is the second press.
    EXPECT_EQ(player.buys.size(), 1U) << "pressed again";
}

TEST_F(BuyCardWindowTest, ABundleWhoseFirstItemIsNoCardDrawsNothing) {
    auto bundle = Testing::WorldFixture::Bundle("gold_pack", DataContainers::PriceType::Gem, 10, {{"unknown", 5}});
    catalogue().AddBundleData(bundle);
    auto* model = Engine::CreateUIChild(unit, "Tile").AddComponent<StoreBundleModel>();
    model->Construct(&records, &catalogue(), nullptr);
    model->SetData(bundle);
    presenter->SetData(model);
    Frames(1);
    EXPECT_EQ(Cards(), 0);
    // The price comes from the bundle and not from its item, so it is written although no card is
    // drawn. A gem price is preceded by a sprite tag.
    EXPECT_EQ(Text("BuyButton/Price"), "<sprite=0> 10");
}

// ---- the special offer's buy controller ----

struct OfferViewDouble final : IStoreBundleBuyView {
    std::vector<std::string> heard;
    void InitView() override { heard.push_back("init"); }
    void PrepareCurrencyAnimation(const DataContainers::CurrencyServerData* currency, int count, int initialCount,
                                  bool restore) override {
        heard.push_back("currency " + currency->Id + " " + std::to_string(count) + " from " +
                        std::to_string(initialCount) + (restore ? " restored" : ""));
    }
    void PrepareChestAnimation(const DataContainers::ChestServerData* chest, bool restore) override {
        heard.push_back("chest " + chest->Id + (restore ? " restored" : ""));
    }
    void PlaySuccessAnimation() override { heard.push_back("success"); }
    void PlayFailedAnimation() override { heard.push_back("failed"); }
};

struct OfferTileDouble final : ISpecialOfferTile {
    std::shared_ptr<DataContainers::IStoreBundleData> bundle;
    std::vector<std::string>* heard = nullptr;
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const override { return bundle; }
    void PlayPurchaseAnimation() override { heard->push_back("tile bought"); }
};

using Testing::BuySystemDouble;

struct SpecialOfferBuyTest : Testing::WorldFixture {
    Testing::PlayerDouble player;
    BuySystemDouble buySystem;
    RecordsDouble records;
    OfferViewDouble view;
    OfferTileDouble tile;
    Engine::GameObject& object = Engine::GameObject::Create("Offer");
    StoreBundleModel* model = object.AddComponent<StoreBundleModel>();
    SpecialOfferBuyController* controller = object.AddComponent<SpecialOfferBuyController>();

    SpecialOfferBuyTest() {
        auto gems = std::make_shared<DataContainers::CurrencyServerData>();
        gems->Id = "gems";
        gems->PriceType = DataContainers::PriceType::Gem;
        auto gold = std::make_shared<DataContainers::CurrencyServerData>();
        gold->Id = "gold";
        gold->PriceType = DataContainers::PriceType::Gold;
        auto chest = std::make_shared<DataContainers::ChestServerData>();
        chest->Id = "chest";
        records.records = {{"gems", gems}, {"gold", gold}, {"chest", chest}};
        // An unknown item between them is skipped; a card prepares nothing.
        tile.bundle = Sell(Bundle("offer", DataContainers::PriceType::USD, 4.99F,
                                  {{"gems", 300}, {"missing", 1}, {"gold", 2000}, {"chest", 1}}, true));
        tile.heard = &view.heard;
        model->Construct(&records, &DataContainers::StoreBundleDataContainer::Instance(), nullptr);
        model->SetData(tile.bundle);
        model->Initialize();
        // The balances keep these values through the cases. A pressed purchase starts from them as
        // they are, while a restored one takes them as already holding the offer and subtracts it:
        // 50 - 300 = -250 and 700 - 2000 = -1300.
        player.gems.Value(50);
        player.gold.Value(700);
        controller->Construct(buySystem, tile, *model, view, player);
    }
    ~SpecialOfferBuyTest() override { Engine::Object::DestroyImmediate(&object); }
};

TEST_F(SpecialOfferBuyTest, AnOfferPreparesItsItemsInOrderBeforeTheBuyAndARestoredOneAsAlreadyCredited) {
    using Heard = std::vector<std::string>;
    struct Case {
        const char* name;
        // False means the completion arrives with no Buy before it, which the controller takes for
        // a restored purchase.
        bool pressed;
        BuyState state;
        Heard heard;
    };
    // The cases share one controller, so their order matters: the restored one follows a press
    // that ended in Need, and it counts as restored because that answer has closed the press.
    const std::vector<Case> cases = {
        {"bought",
         true,
         BuyState::Success,
         {"init", "currency gems 300 from 50", "currency gold 2000 from 700", "chest chest", "success", "tile bought"}},
        {"failed",
         true,
         BuyState::Failed,
         {"init", "currency gems 300 from 50", "currency gold 2000 from 700", "chest chest", "failed"}},
        {"short",
         true,
         BuyState::Need,
         {"init", "currency gems 300 from 50", "currency gold 2000 from 700", "chest chest"}},
        {"restored: the balances hold the offer already",
         false,
         BuyState::Success,
         {"init", "currency gems 300 from -250 restored", "currency gold 2000 from -1300 restored",
          "chest chest restored", "success", "tile bought"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each expected list opens with init although the list is cleared here, so the view is set
        // up anew for each purchase, restored or not.
        view.heard.clear();
        buySystem.bought.clear();
        if (each.pressed) {
            controller->Buy();
            EXPECT_EQ(buySystem.bought, std::vector<std::string>{"offer"});
        }
        // A completion for another bundle has to pass without a trace. If the controller took it,
        // a pressed case would record a success too early, and its own answer would then look like
        // a restore.
        buySystem.complete.Invoke("other", BuyState::Success);
        buySystem.complete.Invoke("offer", each.state);
        EXPECT_EQ(view.heard, each.heard);
    }
    view.heard.clear();
    // A state the controller has no handling for ends in an exception, not in silence. The id has
    // to be the offer's own, since completions for other ids are ignored.
    EXPECT_THROW(buySystem.complete.Invoke("offer", static_cast<BuyState>(7)), std::out_of_range);
}

// ---- the store tiles' buy controllers ----

// A window that only reports its closing, with the bundle it showed.
struct ClosingWindow final : IBuyWindowPresenter {
    Engine::Event<void(const DataContainers::IStoreBundleData&)> closed;
    Engine::Event<void(const DataContainers::IStoreBundleData&)>& OnWindowClosed() override { return closed; }
    void SetData(IStoreBundleModel*) override {}
    // Null here, so a controller has to take the bundle from the closing event's argument and not
    // ask the window for it.
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const override { return nullptr; }
    IBuyItemPresenter* GetItemPresenter() const override { return nullptr; }
    void Buy() override {}
    void CloseWindow() override {}
    void OpenWindow() override {}
    bool IsOpened() const override { return false; }
};

struct StoreBuyControllerTest : Testing::WorldFixture {
    ClosingWindow window;
    Testing::PlayerDouble player;
    Testing::IAPDouble iap;
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    BuySystem* buy = unit.AddComponent<BuySystem>();
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();

    StoreBuyControllerTest() {
        buy->Construct(iap, player, catalogue);
        Engine::AudioSystem::Reset();
        // The sound needs two entries: the audio system must know the path, and UISound must map
        // the id that the tiles use to it.
        Engine::AudioSystem::RegisterEvent({.path = SoundPath, .length = 0.5F});
        Engine::GameObject::Create("Sounds").AddComponent<UISound>()->_audioEvents.push_back(
            {"shop_purchase_complete", AudioEvent(SoundPath)});
        Frames(1);
    }
    ~StoreBuyControllerTest() override {
        Engine::Object::DestroyImmediate(&unit);
        Engine::AudioSystem::Reset();
    }
    static constexpr const char* SoundPath = "event:/SOUND/base/shop_purchase_complete";
    // The purchase sounds heard so far; one frame passes, as a sound plays once a frame.
    int Sounds() {
        Frames(1);
        // A running total for the test, not the number since the last call, so the expected values
        // climb 1, 2, 2, 3.
        return Engine::AudioSystem::Recorder().Played(SoundPath);
    }
    // A currency tile with its purchase sound, as the store gives it one.
    static void Sounding(StoreCurrencyBundleBuyController& controller) {
        controller._soundPlayer = controller.gameObject().AddComponent<UISoundPlayer>();
        controller._purchaseSound = "shop_purchase_complete";
    }

    // Builds a tile named after the bundle and returns its presenter and controller, both owned by
    // unit. The two refer to each other, so both components are added before either is
    // constructed. SetWindow or SetSystems, which depends on the controller type, is left to the
    // caller.
    template <class TController>
    std::pair<StoreBundlePresenter*, TController*>
    Tile(const std::shared_ptr<DataContainers::StoreBundleData>& bundle) {
        Engine::GameObject& tile = Engine::CreateUIChild(unit, bundle->Id);
        auto* model = tile.AddComponent<StoreBundleModel>();
        model->Construct(nullptr, &catalogue, nullptr);
        model->SetData(Sell(bundle));
        auto* presenter = tile.AddComponent<StoreBundlePresenter>();
        auto* controller = tile.AddComponent<TController>();
        controller->Construct(catalogue, *presenter);
        presenter->Construct(*model, controller);
        return {presenter, controller};
    }
};

TEST_F(StoreBuyControllerTest, ClosingABuyWindowPlaysThePurchaseOnlyOnTheTileOfItsBundleWhenTheCatalogueHasItBought) {
    auto [other, otherController] = Tile<StoreCardBundleBuyController>(Bundle("card_x", PriceType::Gold, 10, {}));
    otherController->SetWindow(window);
    struct Case {
        const char* id;
        // An empty value leaves the catalogue without a purchase record, which is not the same as
        // a record that says false.
        std::optional<bool> bought;
        bool played;
    };
    for (const Case& each :
         {Case{"no_record", std::nullopt, false}, Case{"not_bought", false, false}, Case{"bought", true, true}}) {
        SCOPED_TRACE(each.id);
        auto [tile, controller] = Tile<StoreCardBundleBuyController>(Bundle(each.id, PriceType::Gold, 10, {}));
        controller->SetWindow(window);
        // Tests whether a value is present, not what it is, so the not_bought case does write its
        // false.
        if (each.bought) {
            MarkBought(each.id, *each.bought);
        }
        // MarkBought has to come first, as the controller goes by what the catalogue holds when
        // the window closes.
        window.closed.Invoke(*tile->GetData());
        EXPECT_EQ(tile->View().Bought, each.played);
        EXPECT_FALSE(other->View().Bought) << "another bundle's tile stays";
    }
}

TEST_F(StoreBuyControllerTest, AGemPackTileFliesItsGemsFromTheBalanceBeforeAndARestoredOneFromTheBalanceLessThePack) {
    // The gem pack is priced in USD and goes through the in-app purchases, while the gold is
    // priced in gems and goes through the player. Both tiles use the same buy system, so each must
    // keep quiet about the other's purchase.
    auto [gems, gemsController] =
        Tile<StoreCurrencyBundleBuyController>(Bundle("gems_a", PriceType::USD, 5, {{"gems_pack", 500}}, true));
    auto [gold, goldController] =
        Tile<StoreCurrencyBundleBuyController>(Bundle("gold_a", PriceType::Gem, 60, {{"gold", 1000}}));
    gemsController->SetSystems(*buy, nullptr, player);
    goldController->SetSystems(*buy, nullptr, player);
    Sounding(*gemsController);
    Sounding(*goldController);
    player.gems.Value(40);

    gemsController->Buy();
    ASSERT_EQ(iap.purchases, std::vector<std::string>{"gems_a"});
    // Buy notes the balance of 40 before the purchase goes out. The 500 gems are credited ahead of
    // the completion, so a balance read at that point would be 540.
    EXPECT_EQ(gemsController->InitialCount(), 40);
    EXPECT_FALSE(gemsController->Restore());
    player.gems.Value(540);
    iap.completed.Invoke("gems_a", IAPBuyState::Success);
    EXPECT_EQ(gemsController->Successes(), 1);
    EXPECT_EQ(gemsController->InitialCount(), 40) << "bought here: prepared before the dialog";
    EXPECT_EQ(Sounds(), 1) << "once, and not on the other tile";

    // A restore of an earlier run, credited already.
    iap.restoreStarted.Invoke("gems_a");
    // The restore is credited, 540 + 500, before it completes, and no Buy has noted a balance. The
    // start is therefore worked out backwards: 1040 - 500 = 540.
    player.gems.Value(1040);
    iap.completed.Invoke("gems_a", IAPBuyState::Success);
    EXPECT_EQ(gemsController->InitialCount(), 540);
    EXPECT_TRUE(gemsController->Restore());
    EXPECT_EQ(gemsController->Successes(), 2);
    EXPECT_EQ(Sounds(), 2);

    gemsController->Buy();
    iap.completed.Invoke("gems_a", IAPBuyState::Failed);
    EXPECT_EQ(gemsController->Failures(), 1);
    EXPECT_EQ(Sounds(), 2) << "no sound for a failure";

    // Gold bought for gems sounds on its tile, and leaves the rest to its window.
    player.gems.Value(100);
    buy->Buy("gold_a"); // as its window does
    player.Answer(true, 0);
    // One more than the 2 before, although both tiles carry the sound: the gem tile stays silent
    // for gold_a.
    EXPECT_EQ(Sounds(), 3);
    EXPECT_EQ(goldController->Successes(), 0);
}

} // namespace
} // namespace VT::Shop
