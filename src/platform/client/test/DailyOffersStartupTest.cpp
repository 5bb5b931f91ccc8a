/*
 * Starts the whole client against a scripted profile, resources and clock, then drives its store
 * by taps and checks what the player sees, what is saved and what is reported. A test first
 * adjusts the fixture's members and writes extra assets, since LaunchOnTheManualClock turns them
 * into the balance and the profile before the first scene is created. From there a test alternates
 * between Tap, Until and frame runs, and compares the tiles on screen with the stored document.
 * The client reads its time from a global informer that points into the fixture, so it is set
 * before the scene and cleared on the way down. A second fixture adds a scripted platform store on
 * top of the same start-up, to follow purchases that block the menu.
 */
#include "backend/push/ServerTimeInformer.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/customization/CustomizationShop.h"
#include "menu/customization/podium/Podium.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "menu/league/play/MatchmakingSystem.h"
#include "menu/services/APData.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/daily_offers/CustomizationOffers.h"
#include "menu/shop/daily_offers/DailyOfferGenerator.h"
#include "menu/shop/daily_offers/DailyOfferModule.h"
#include "menu/shop/daily_offers/DailyOfferViews.h"
#include "menu/shop/store/CustomizationStoreItemBorder.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/daily/DailyOfferOperations.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/OfferModels.h"
#include "profile/operations/ProgressionOperations.h"
#include "profile/operations/ServerClock.h"
#include "sdk/store/AppStore.h"
#include "testbackend/CollectorRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace VT::DailyOffersStartup {
namespace {

using CustomizationSection = MainMenuClasses::Customization::Presenter::CustomizationSectionPresenter;
using Testing::ManualServerClock;
using Testing::Tap;

// A returning player with 1000 gold and no daily offers yet; the balance gives two slots, worth 500 and 300
// gold, and every card costs 30.
struct DailyOffersStartupTest : Testing::ClientStartupFixture {
    // The id has to match the "UserId" that StoreProfile writes into the document.
    DailyOffersStartupTest() : ClientStartupFixture("player-1") {}
    ManualServerClock serverClock;

    // StoreProfile reads this during the launch, so a test has to set it before calling
    // LaunchOnTheManualClock; a later change reaches no document. The same holds for extraProfile,
    // slotCounts and gifts.
    int gems = 0;
    // Extra members of the stored profile, each followed by a comma.
    std::string extraProfile;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        // Two cards of each rarity from 0 to 2, so a draw has something to pick whichever rarity
        // it lands on. The same loop writes the card's server data and its entry in the profile,
        // which keeps the two lists of ids in step.
        const std::pair<const char*, int> cards[] = {{"fire", 0},  {"wind", 0},  {"frost", 1},
                                                     {"stone", 1}, {"storm", 2}, {"flare", 2}};
        std::string owned;
        for (const auto& [id, rarity] : cards) {
            WriteAsset(std::string("DataContainers/Server/Cards/") + id, "WeaponCardServerData",
                       std::string(R"("Id": ")") + id + R"(", "NameId": "NAME_)" + id + R"(", "Rarity": )" +
                           std::to_string(rarity) + R"(, "ManaCost": 2, "UnlockedInLeague": 0)");
            // Builds the inside of a JSON array: the first card adds {"Id": "fire", "Level": 0,
            // "Count": 1} and each later one puts a comma in front. The starting count of 1 is
            // what the purchase checks add to.
            owned += std::string(owned.empty() ? "" : ", ") + R"({"Id": ")" + id + R"(", "Level": 0, "Count": 1})";
        }
        WriteAsset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
                   R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "RareCount": [0, 2, 4], "RareLimit": 4,)"
                   R"( "EpicCount": [0, 2, 4], "EpicLimit": 4)");
        owned_ = owned;
    }
    // Filled by SetUp and placed between the brackets of "CardsIds" by StoreProfile.
    std::string owned_;
    // The balance's slot counts by league, and its third offering, which only a league with three slots reads.
    std::string slotCounts = R"([{"League": 0, "OfferCount": 2}])";
    // The balance's gift and special gift, none unless a case sets them.
    std::string gifts = R"("GiftFrequency": 0, "SpecialGiftFrequency": 0)";
    // Joins the JSON from fixed text and the two adjustable members. The gifts text closes the
    // object, so unlike extraProfile it must not end with a comma. All three rarities cost 30,
    // which makes an offer's count and price independent of the card that is drawn: the tests can
    // expect exact sums without fixing the draw.
    void WriteBalance() {
        WriteAsset(
            "DataContainers/Server/DailyOffer/DailyOfferServerData", "DailyOfferServerData",
            R"("OfferCountByLeague": )" + slotCounts +
                R"(, "Offering1": [{"Count": 500, "Price": 1}], "Offering2": [{"Count": 300, "Price": 1}],)"
                R"( "Offering3": [{"Count": 90, "Price": 1}],)"
                R"( "CardPrices": [{"Rarity": 0, "Price": 30}, {"Rarity": 1, "Price": 30}, {"Rarity": 2, "Price": 30}],)"
                R"( "CardSigma": 1, "CardRarityWeight": [1, 1, 1], "CardRarityFictitious": [0, 0, 0],)"
                R"( "GiftSigma": 1, "SpecialGiftsSigma": 1, )" +
                gifts);
    }
    // The extra members go between "Monet" and "CardsIds", which is why each needs its trailing
    // comma: without it the document is not valid JSON.
    void StoreProfile() {
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "Gems": )" +
                                  std::to_string(gems) + R"(, "Monet": 1000,)" + extraProfile + R"( "CardsIds": [)" +
                                  owned_ + "]}",
                              3);
    }
    // A skin the customization offers can draw.
    void Skin(const std::string& id, int slot, int rarity) {
        // The id serves both as the asset's path and as its "Id" member, and it is the name later
        // found as an offer's "ItemId".
        WriteAsset("DataContainers/Server/Customization/Skins/" + id, "Customization.SkinServerData",
                   R"("Id": ")" + id + R"(", "BaseSkinId": "", "Slot": )" + std::to_string(slot) + R"(, "Rarity": )" +
                       std::to_string(rarity) + R"(, "Hide": false, "Limited": false)");
    }
    // A file of the game's own resources, as shipped.
    void Ship(const std::string& path) {
        // Copies a file from the source tree to the same relative path in the test's resources, so
        // it has to run before the launch. A missing file fails the assertion and leaves this
        // helper only; the caller notices through its HasFatalFailure check after the launch.
        std::ifstream shipped(std::string(VT_SOURCE_DIR) + "/resources/" + path);
        ASSERT_TRUE(shipped) << path;
        std::stringstream text;
        text << shipped.rdbuf();
        resources.Write(path, text.str());
    }
    void TearDown() override {
        // The informer is a global pointer to this fixture's serverClock member. It is cleared
        // before the base tears down, because the fixture is destroyed after each test and the
        // pointer would otherwise outlive the clock.
        Requests::ServerClock::SetInformer(nullptr);
        ClientStartupFixture::TearDown();
    }
    // The order matters: balance and profile are written before the client is installed, and the
    // clock is put in place before the first scene, so the start-up already runs on manual time.
    // The closing assertion returns from this function but not from the test, hence the
    // HasFatalFailure check that follows each call.
    void LaunchOnTheManualClock() {
        WriteBalance();
        StoreProfile();
        Install();
        Consent();
        Requests::ServerClock::SetInformer(&serverClock);
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    }

    // Returns null while the section is inactive, as it is before the store opens, because the
    // search by name finds active objects only. Callers that dereference the result wait for the
    // tiles first.
    static Shop::StoreSectionPresenter* Section() {
        Engine::GameObject* section = Engine::GameObject::Find("DailyOfferSection");
        return section ? section->GetComponent<Shop::StoreSectionPresenter>() : nullptr;
    }
    // The ids of the daily section's tiles.
    static std::vector<std::string> Tiles() {
        std::vector<std::string> ids;
        if (Shop::StoreSectionPresenter* section = Section()) {
            for (Shop::StoreBundlePresenter* tile : section->GetItemPresenters()) {
                ids.push_back(tile->GetData() ? tile->GetData()->GetId() : "<none>");
            }
        }
        return ids;
    }
    // Counts the row as the client's own profile adapter holds it, which the tests use as the sign
    // that the row was made, even while no tile shows it.
    static std::size_t Offers() { return PlayerClientDataAdapter::Instance().DailyOfferCurrentList().size(); }
    std::vector<bool> StoredPurchased() const {
        // One flag per stored offer, in row order. A row that is not an array gives an empty
        // vector, which equals none of the expected two-flag lists, and an offer without the
        // member counts as not purchased.
        std::vector<bool> purchased;
        const nlohmann::json row = Stored("DailyOfferCurrentList");
        for (const auto& offer : row.is_array() ? row : nlohmann::json::array()) {
            purchased.push_back(offer.value("Purchased", false));
        }
        return purchased;
    }
    int StoredCount(const std::string& card) const {
        // Answers -1 both for a card that is not in the profile and for an entry without a count,
        // so neither can be mistaken for a real count of 0.
        for (const auto& entry : Stored("CardsIds")) {
            if (entry.value("Id", std::string()) == card) {
                return entry.value("Count", -1);
            }
        }
        return -1;
    }
};

TEST_F(DailyOffersStartupTest, ARowIsShownBoughtOnceForGoldMarkedInTheSameSaveAndReplacedAfterMidnight) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    // The profile was stored without any offers, so this waits for the client to ask for a row by
    // itself; the test presses nothing up to here.
    ASSERT_TRUE(Until([] { return Offers() == 2; })) << "a new profile asks for a row";
    EXPECT_TRUE(Tiles().empty()) << "a row made while the store is closed waits for its opening";

    auto* store = Engine::Object::FindObjectOfType<Shop::StoreWindowView>(true);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return store->IsOpened() && Tiles().size() == 2; })) << "the row is shown on opening";
    ASSERT_TRUE(Until([] { return Engine::AudioSystem::Recorder().Played("event:/SOUND/base/shop_daily_appear"); }))
        << "the row sounds its appearance through the client's own sound table";
    // Kept as strings because these ids are needed after the row has been replaced, when the tiles
    // they came from no longer stand for them.
    const std::vector<std::string> first = Tiles();
    Shop::StoreBundlePresenter* tile = Section()->GetItemPresenters()[0];
    const auto bundle = tile->GetData();
    EXPECT_TRUE(first[0].starts_with("DailyOffer_")) << first[0];
    EXPECT_EQ(bundle->GetPriceType(), DataContainers::PriceType::Gold);
    // The count is rounded up to reach the offering: 16 cards at 30 make 480, short of 500, so 17
    // are sold for 510. The second offering of 300 is met exactly by 10 cards.
    EXPECT_EQ(bundle->GetPrice(), 510.0F) << "17 cards at 30 for an offering of 500";
    // The draw decides which of the six cards fills the slot, so the test reads the id from the
    // tile and uses it for the stored count further down.
    const std::string card = bundle->GetItemList()[0]->GetItemId();
    EXPECT_EQ(bundle->GetItemList()[0]->GetCount(), 17);
    EXPECT_EQ(Section()->GetItemPresenters()[1]->GetData()->GetPrice(), 300.0F);

    // Tiles are tapped by their bundle's id. One short frame lies between this tap and the next,
    // so the buy window has to be ready for a press by then.
    ASSERT_TRUE(Tap(first[0]));
    runtime->RunFrames(1, 0.02);
    ASSERT_TRUE(Tap("CardBuyWindow/BuyButton"));
    // 1000 gold minus 510 leaves 490.
    ASSERT_TRUE(Until([&] { return Stored("Monet") == 490; })) << profiles->Document();
    // Read at once, without another wait: the mark and the 17 cards have to be in the same save as
    // the new balance. If the client saved them later, this would fail even though they arrived in
    // the end. The card's count goes from 1 to 18.
    EXPECT_EQ(StoredPurchased(), (std::vector<bool>{true, false})) << "exactly the bought offer is marked";
    EXPECT_EQ(StoredCount(card), 18);
    ASSERT_TRUE(Until([] { return Engine::GameObject::Find("CardBuyWindow/OkButton") != nullptr; }));
    ASSERT_TRUE(Tap("CardBuyWindow/OkButton"));
    // Twenty frames of 0.05 make one second, which lets the window go away before the tile is
    // pressed again.
    runtime->RunFrames(20, 0.05);

    // A second press on the bought offer buys nothing.
    Tap(first[0]);
    // The results of these two taps are left unchecked, because a bought offer may give them
    // nothing to press. What counts is that balance and card count are the same after some play
    // time, long enough for a second charge to show up.
    runtime->RunFrames(1, 0.02);
    Tap("CardBuyWindow/BuyButton");
    Play(2);
    EXPECT_EQ(Stored("Monet"), 490) << "charged once";
    EXPECT_EQ(StoredCount(card), 18) << "credited once";

    // After midnight the clock's synchronisation brings the next day's row.
    serverClock.now = DateTime(2026, 3, 11, 0, 0, 1, 0, DateTimeKind::Utc);
    // The new time is already set when the event fires, so a listener that reads the clock in its
    // handler sees one second past midnight UTC. Setting the field does not tell the client
    // anything by itself.
    serverClock.updated.Invoke();
    // Both positions must differ from the first row, so a client that replaced just the bought
    // offer would not pass.
    ASSERT_TRUE(Until([&] {
        const std::vector<std::string> now = Tiles();
        return now.size() == 2 && now[0] != first[0] && now[1] != first[1];
    })) << "the row is replaced";
    // Tiles and stored row are waited for separately, since the screen may change before the save.
    // The bought flag of the first slot must be gone: {true, false} becomes {false, false}.
    ASSERT_TRUE(Until([&] { return StoredPurchased() == std::vector<bool>{false, false}; })) << profiles->Document();
    EXPECT_EQ(Stored("Monet"), 490);
    EXPECT_EQ(DataContainers::StoreBundleDataContainer::Instance().GetItemData(first[0]), nullptr)
        << "the old row left the catalogue";
}

// The running client reports its store: the offers drawn for the row as "daily_offers" events and a gold buy as
// the purchase funnel, whose completed step carries only the record's own properties (a gold price moves no
// spending counter).
TEST_F(DailyOffersStartupTest, TheRowAndAGoldBuyReachTheCollectorAsDailyOffersAndACompletedPurchase) {
    // Set up before the launch, so that events sent during the start-up are collected too.
    CollectorRoutes collector(backend);
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([] { return Offers() == 2; }));
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return Tiles().size() == 2; }));
    const auto bundle = Section()->GetItemPresenters()[0]->GetData();
    const std::string card = bundle->GetItemList()[0]->GetItemId();
    // Takes the first keys in the order they were sent, so a comparison checks order as well as
    // names. The second bound keeps a short event from being read past its end; it then gives a
    // shorter list and the comparison fails.
    const auto keysOf = [](const CollectorRoutes::Event& event, std::size_t count) {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < count && i < event.Data.size(); ++i) {
            keys.push_back(event.Data[i].first);
        }
        return keys;
    };
    // At least two events have to be there before the code below indexes offers[0] and offers[1].
    ASSERT_TRUE(Until([&] { return collector.EventsOfType("daily_offers").size() >= 2; }, 40));
    const std::vector<CollectorRoutes::Event> offers = collector.EventsOfType("daily_offers");
    EXPECT_EQ(keysOf(offers[0], 6),
              (std::vector<std::string>{"offers_type", "slot", "item_id", "amount", "price", "price_type"}));
    EXPECT_EQ(offers[0].Value("offers_type"), "cards");
    // Slots are reported counting from 1, while the tiles are indexed from 0: tile 0 is slot "1".
    // Numbers are compared as text, the form in which the event gives them.
    EXPECT_EQ(offers[0].Value("slot"), "1");
    EXPECT_EQ(offers[0].Value("item_id"), card);
    EXPECT_EQ(offers[0].Value("amount"), "17");
    EXPECT_EQ(offers[0].Value("price"), "510");
    EXPECT_EQ(offers[0].Value("price_type"), "Gold");
    EXPECT_EQ(offers[1].Value("slot"), "2");
    EXPECT_EQ(offers[1].Value("price"), "300");

    ASSERT_TRUE(Tap(Tiles()[0]));
    runtime->RunFrames(1, 0.02);
    ASSERT_TRUE(Tap("CardBuyWindow/BuyButton"));
    ASSERT_TRUE(Until([&] { return Stored("Monet") == 490; })) << profiles->Document();
    // A purchase sends several events of the same type, told apart by their step, so the completed
    // one is searched for by step "3". The search runs afresh on each poll and gives nothing until
    // that event has arrived.
    const auto completed = [&]() -> std::optional<CollectorRoutes::Event> {
        for (const CollectorRoutes::Event& event : collector.EventsOfType("purchase")) {
            if (event.Value("step") == "3") {
                return event;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(Until([&] { return completed().has_value(); }));
    // The key check looks at eight places on purpose: the seven up to "step" belong to the record
    // and the eighth has to be "local_timestamp". A spending counter added after the step would
    // push the timestamp out of that place and fail the check.
    const CollectorRoutes::Event purchase = *completed();
    // The record as its producer ordered it (the step after the six fields), then the hub's own.
    EXPECT_EQ(keysOf(purchase, 8), (std::vector<std::string>{"price", "price_type", "offer_type", "offer_id",
                                                             "bundle_id", "amount", "step", "local_timestamp"}))
        << "a gold price adds no counter";
    EXPECT_EQ(purchase.Value("price_type"), "Gold");
    // The offer is reported under the card's id, not under the tile's own id, which starts with
    // "DailyOffer_".
    EXPECT_EQ(purchase.Value("offer_id"), card);
    EXPECT_EQ(purchase.Value("amount"), "17");
}

TEST_F(DailyOffersStartupTest, TheRowCountsDownUnderItsGridOverItsGlowsAndFreezesTheGridsHeightOnItsShow) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([] { return Offers() == 2; }));
    ASSERT_TRUE(Tap("StoreButton"));
    // Found once the store is open: an inactive object is found by no search.
    ASSERT_TRUE(Until([] { return Engine::GameObject::Find("DailyOfferSection") != nullptr; }));
    Engine::GameObject* section = Engine::GameObject::Find("DailyOfferSection");
    // Gives a child's place among the section's children, or -1 if there is no such child. The
    // checks read that order in two ways: what comes before the title lies behind it, and what
    // comes after the grid stands below it.
    const auto index = [section](const char* child) {
        Engine::Transform* found = section->transform().Find(child);
        return found ? found->GetSiblingIndex() : -1;
    };
    EXPECT_LT(index("Glow2"), index("Title")) << "the glows lie behind the row";
    EXPECT_LT(index("Title"), index("Items"));
    EXPECT_LT(index("Items"), index("RemainTime")) << "the countdown sits under the grid";
    for (const char* name : {"Glow", "Glow2"}) {
        auto* glow = section->transform().Find(name)->gameObject().GetComponent<Engine::Image>();
        ASSERT_NE(glow, nullptr) << name;
        EXPECT_NE(glow->sprite(), nullptr) << name;
        EXPECT_EQ(Engine::RectOf(glow->gameObject()).rect().height, Shop::DailyOffers::GlowSize.y) << name;
    }
    auto* view = Engine::Object::FindObjectOfType<Shop::DailyOffers::DailyOfferInterfaceView>(true);
    ASSERT_NE(view, nullptr);
    Engine::GameObject& items = section->transform().Find("Items")->gameObject();
    // Compares addresses, not values: the view has to hold this very grid, or it would measure and
    // freeze some other object.
    EXPECT_EQ(view->_itemGridRectTransform.Get(), &Engine::RectOf(items));
    ASSERT_EQ(view->_gridLayoutElement.Get(), items.GetComponent<Engine::LayoutElement>());
    // The freeze shows as a switched-off layout element whose preferred height equals the grid's
    // actual height. It comes with the show, after the tiles appear, so both conditions are waited
    // for together.
    ASSERT_TRUE(Until([&] { return Tiles().size() == 2 && !view->_gridLayoutElement->enabled(); }))
        << "the show freezes the grid's height";
    EXPECT_EQ(view->_gridLayoutElement->preferredHeight(), Engine::RectOf(items).rect().height);
    EXPECT_EQ(view->_gridLayoutElement->preferredHeight(), Shop::TileSize.y) << "one line of tiles";
}

TEST_F(DailyOffersStartupTest, APromotionToALeagueNeverReachedAddsItsSlotsToTheShownRow) {
    // League 0 gives two slots and league 1 gives three. With the highest league in the profile at
    // 0, the promotion below enters league 1 for the first time and is worth one more slot.
    slotCounts = R"([{"League": 0, "OfferCount": 2}, {"League": 1, "OfferCount": 3}])";
    extraProfile = R"( "LeagueData": {"Number": 0, "StageId": 0, "MaxLeagueNumber": 0, "MaxLeagueStageId": 0},)"
                   R"( "MaxAchievedLeagueId": 0, "TeamBattleUnlocked": true,)";
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([] { return Offers() == 2; }));
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([] { return Tiles().size() == 2; }));
    // Pairs each tile's item with its price, so one comparison shows that a held slot kept both.
    const auto shown = [] {
        std::vector<std::pair<std::string, float>> items;
        for (Shop::StoreBundlePresenter* tile : Section()->GetItemPresenters()) {
            items.emplace_back(tile->GetData()->GetItemList()[0]->GetItemId(), tile->GetData()->GetPrice());
        }
        return items;
    };
    const auto before = shown();
    // The promotion model has to be attached before the request runs, because it is the one that
    // must notice the new league.
    ASSERT_TRUE(Until([] {
        return MainMenu::LeaguePromotionModel::Instance() && MainMenu::LeaguePromotionModel::Instance()->Attached();
    }));

    // Runs the profile operation directly instead of playing a match. The assertion that follows
    // therefore covers the way from the league change to the added tile.
    auto promotion = std::make_shared<Requests::PlayerApplyLeagueRequest>();
    promotion->NewLeague = DataContainers::TrophyRoad::League(1, 0);
    promotion->Execute();
    ASSERT_TRUE(Until([] { return Tiles().size() == 3; }))
        << "the new league's third slot joins the row: " << profiles->Document();
    // Fetched again, as the list now has a third entry. No frame runs between the wait and the
    // scale checks, so the new tile is caught while it is still smaller than full size.
    const std::vector<Shop::StoreBundlePresenter*> tiles = Section()->GetItemPresenters();
    EXPECT_EQ(tiles[0]->transform().localScale(), Engine::Vector3::one) << "only the added slot animates";
    EXPECT_LT(tiles[2]->transform().localScale().x, 1.0F) << "the added slot grows in";
    const auto after = shown();
    EXPECT_EQ(after[0], before[0]) << "the slots held stay";
    EXPECT_EQ(after[1], before[1]);
    // 3 cards at 30 meet the offering of 90 exactly, with nothing to round up.
    EXPECT_EQ(after[2].second, 90.0F) << "3 cards at 30 for the third offering of 90";
    EXPECT_EQ(Stored("MaxAchievedLeagueId"), 1);
    EXPECT_EQ(Stored("DailyOfferCurrentList").size(), 3U);
}

TEST_F(DailyOffersStartupTest, ADayWithAGoldGiftAndASpecialChestShowsBothEachBehindItsOwnBuyWindow) {
    // The gift below lists "gold" as its item, and this asset is what makes that id a currency.
    // Its price type of 1 is the one the test expects to see as Gold.
    WriteAsset("DataContainers/Server/Currencies/gold", "CurrencyServerData", R"("Id": "gold", "PriceType": 1)");
    WriteAsset("DataContainers/Server/Chests/400001", "ChestServerData",
               R"("Id": "400001", "GUID": "tome_adept", "FriendlyName": "TOME_ADEPT", "UnlockingDuration": 3600,)"
               R"( "SoftCurrencyAmountPerLevel": [40])");
    // Every day brings both: the gift goes first, the special chest last.
    gifts =
        R"("GiftFrequency": 1, "SpecialGiftFrequency": 1, "SpecialGiftCanBeTakenByLeague": 0,)"
        R"( "GiftsStoreItemDataList": [{"Id": "gift_gold", "Name": "GIFT_GOLD", "PriceType": 1, "Price": 50,)"
        R"( "Type": 0, "_itemList": [{"ItemId": "gold", "Count": 300}]}],)"
        R"( "SpecialGiftIds": ["400001"], "TomePrices": [{"TomeId": "400001", "Price": [{"Type": 1, "Count": 200}]}])";
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([] { return Offers() == 2; })) << profiles->Document();
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([] { return Tiles().size() == 2; }));
    // With two slots in the row, the gift and the chest fill both and no card offer is left. The
    // gift keeps the id given in the balance, while the chest's id is put together from a prefix
    // and the chest's own id.
    EXPECT_EQ(Tiles(), (std::vector<std::string>{"gift_gold", "DailyOffer_Special_400001"}));
    const auto gift = Section()->GetItemPresenters()[0]->GetData();
    EXPECT_EQ(gift->GetType(), DataContainers::StoreBundleType::Gold);
    EXPECT_EQ(gift->GetItemList()[0]->GetCount(), 300);
    // The chest's bundle has no entry of its own in the balance: its name comes from the chest
    // asset's "FriendlyName" and its price of 200 gold from the matching "TomeId" in "TomePrices".
    const auto chest = Section()->GetItemPresenters()[1]->GetData();
    EXPECT_EQ(chest->GetType(), DataContainers::StoreBundleType::Chest);
    EXPECT_EQ(chest->GetName(), "TOME_ADEPT");
    EXPECT_EQ(chest->GetPriceType(), DataContainers::PriceType::Gold);
    EXPECT_EQ(chest->GetPrice(), 200.0F);
    const auto& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    // The gift's id does not show where it is sold, so the catalogue has to know both bundles as
    // daily offers.
    for (const std::string& id : Tiles()) {
        const auto type = catalogue.GetTypeDataBundle(id);
        ASSERT_NE(type, nullptr) << id;
        EXPECT_EQ(type->GetType(), DataContainers::StoreOfferType::DailyOffer) << id;
    }

    // A window counts as open only when it is found and active in the hierarchy; one that is not
    // found counts as closed.
    const auto windowOpen = [](const char* name) {
        Engine::GameObject* window = Engine::GameObject::Find(name);
        return window && window->activeInHierarchy();
    };
    ASSERT_TRUE(Tap("gift_gold"));
    EXPECT_TRUE(Until([&] { return windowOpen("CurrencyBuyWindow"); })) << "gold sells through the currency window";
    ASSERT_TRUE(Tap("CurrencyBuyWindow/BuyButton"));
    ASSERT_TRUE(Until([&] { return Stored("Monet") == 1250; })) << "50 paid, 300 given: " << profiles->Document();
    EXPECT_EQ(StoredPurchased(), (std::vector<bool>{true, false})) << "the gift's offer is marked";
    // Unlike the card window, this one is not dismissed by a tap here; the test waits for it to
    // close by itself before it presses the next tile.
    ASSERT_TRUE(Until([&] { return !windowOpen("CurrencyBuyWindow"); }));

    ASSERT_TRUE(Tap("DailyOffer_Special_400001"));
    EXPECT_TRUE(Until([&] { return windowOpen("ChestBuyWindow"); })) << "a chest sells through the chest window";
    ASSERT_TRUE(Tap("ChestBuyWindow/BuyButton"));
    // The 1250 gold left after the gift minus 200 for the chest makes 1050.
    ASSERT_TRUE(Until([&] { return Stored("Monet") == 1050; })) << profiles->Document();
    EXPECT_EQ(StoredPurchased(), (std::vector<bool>{true, true})) << "the chest's offer is marked";
}

TEST_F(DailyOffersStartupTest, TheCustomizationSlotsAreDrawnAtStartAndShownInTheirSectionOnOpening) {
    // Three skins for three slots, each with its own rarity. If two slots could draw the same
    // skin, the sorted list further down would show a duplicate and miss a name.
    Skin("staff", 1, 1);
    Skin("cape", 0, 2);
    Skin("crown", 0, 3);
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    // The row counts as drawn when it has exactly three entries and each has a GUID. A row that is
    // still being filled is turned down, so the items read afterwards are final.
    const auto drawn = [this] {
        const nlohmann::json offers = Stored("CustomizationOffers");
        if (!offers.is_array() || offers.size() != 3) {
            return false;
        }
        for (const auto& offer : offers) {
            if (offer.value("GUID", std::string()).empty()) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(Until(drawn)) << "a profile without customization offers asks each slot for one: "
                              << profiles->Document();
    const nlohmann::json offers = Stored("CustomizationOffers");
    std::vector<std::string> items;
    for (const auto& offer : offers) {
        items.push_back(offer.value("ItemId", std::string()));
    }
    // Sorted in a copy, because the test does not fix which slot gets which skin. The unsorted
    // list keeps the slot order and is compared with the tiles later.
    std::vector<std::string> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"cape", "crown", "staff"})) << "each slot draws from its own pool";
    auto* badges = dynamic_cast<Shell::MenuNotificationSystem*>(Shell::MenuNotificationSystem::Instance());
    ASSERT_NE(badges, nullptr);
    EXPECT_GE(badges->Count(), 2U) << "a real offer badges the shop while the store is closed";

    auto* section = Engine::Object::FindObjectOfType<CustomizationSection>(true);
    ASSERT_NE(section, nullptr);
    // Returns the bundle by value, so each call reads the slot's present state, and a null result
    // means that the slot has not been shown yet.
    const auto slotBundle = [section](int slot) { return (*section->GetBundleList())[static_cast<std::size_t>(slot)]; };
    EXPECT_EQ(slotBundle(0), nullptr) << "the slots wait for the store's opening";
    const auto appeared = [] {
        return Engine::AudioSystem::Recorder().Played("event:/SOUND/base/shop_custom_offer_app");
    };
    // The count has to be 0 before the opening, so that the three sounds awaited below can be put
    // down to it.
    EXPECT_EQ(appeared(), 0);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return slotBundle(0) && slotBundle(1) && slotBundle(2); }))
        << "the slots are shown one after another on opening";
    ASSERT_TRUE(Until([&] { return appeared() == 3; }))
        << "each slot's new bundle sounds as it pops in: " << appeared();
    // Some more play after the third sound, to catch a slot that would sound twice.
    Play(1);
    EXPECT_EQ(appeared(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        const auto& bundle = slotBundle(slot);
        EXPECT_EQ(bundle->GetItemList()[0]->GetItemId(), items[static_cast<std::size_t>(slot)]) << slot;
        EXPECT_EQ(bundle->GetType(), DataContainers::StoreBundleType::Customization);
        EXPECT_EQ(bundle->GetPriceType(), DataContainers::PriceType::Gem);
        const auto type = DataContainers::StoreBundleDataContainer::Instance().GetTypeDataBundle(bundle->GetId());
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetType(), DataContainers::StoreOfferType::CustomizationOffer);
        // The slot's tile, under the slot's own place, counting down to the slot's next offer.
        Shop::StoreBundlePresenter* tile = section->GetItemPresenters()[static_cast<std::size_t>(slot)];
        ASSERT_NE(tile, nullptr) << slot;
        EXPECT_EQ(tile->GetData(), bundle);
        EXPECT_EQ(tile->transform().parent()->gameObject().name(), "Slot" + std::to_string(slot));
        auto* remain = tile->transform().Find("RemainTime");
        ASSERT_NE(remain, nullptr);
        EXPECT_FALSE(remain->gameObject().GetComponent<Engine::Text>()->text().empty()) << slot;
    }
}

TEST_F(DailyOffersStartupTest, ACustomizationOfferBuysThroughItsWindowsCellAndASlotWithoutOneShowsThePlaceholder) {
    // One skin for three slots, so one slot gets an offer and two are left with nothing, which
    // covers both looks in a single launch.
    Skin("cape", 0, 2);
    gems = 5000;
    Ship("DataContainers/Server/Store/StoreCustomizationItemViewSettings.json");
    Ship("DataContainers/Server/Store/SkinCardViewResources.json");
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    auto* section = Engine::Object::FindObjectOfType<CustomizationSection>(true);
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(Tap("StoreButton"));
    Shop::StoreBundlePresenter* tile = nullptr;
    int offerSlot = -1;
    // The test does not assume which slot drew the skin. It looks for the one that has a tile and
    // keeps its index for the placeholder and overlay checks.
    ASSERT_TRUE(Until([&] {
        for (int slot = 0; slot < 3; ++slot) {
            if (Shop::StoreBundlePresenter* shown = section->GetItemPresenters()[static_cast<std::size_t>(slot)]) {
                tile = shown;
                offerSlot = slot;
            }
        }
        return tile != nullptr;
    })) << profiles->Document();
    Play(1);
    for (int slot = 0; slot < 3; ++slot) {
        if (slot != offerSlot) {
            EXPECT_NE(section->EmptyPresenter(slot), nullptr) << "a slot with nothing to offer shows the placeholder";
            // An empty slot still has a bundle in the list, marked by the GUID "NO_ITEMS", so code
            // that walks the list must not take a non-null entry for a real offer.
            EXPECT_EQ((*section->GetBundleList())[static_cast<std::size_t>(slot)]->GetGUID(), "NO_ITEMS");
        }
    }
    const auto bundle = tile->GetData();
    const int price = static_cast<int>(bundle->GetPrice());
    // With a price of 0 the later wait for 5000 minus the price would be met before anything was
    // bought.
    ASSERT_GT(price, 0);
    ASSERT_EQ(section->GetItem(bundle->GetId()), bundle);
    // The tile's own animation, and the skin's rarity look from the built-in store item settings.
    ASSERT_NE(tile->GetComponent<Shop::CustomizationBundleAnimation>(), nullptr);
    EXPECT_EQ(tile->GetComponent<Shop::StoreBundleAnimation>(), nullptr);
    auto* border = tile->GetComponentInChildren<Shop::CustomizationStoreItemBorder>(true);
    ASSERT_NE(border, nullptr);
    ASSERT_NE(border->_settings, nullptr) << "the built-in data carries the store item settings";
    const auto spriteOf = [](const Engine::Ref<Engine::Image>& image) {
        return image.Get() && image.Get()->sprite() ? image.Get()->sprite()->name() : std::string("<none>");
    };
    // The skin was written with rarity 2, which the store item settings turn into the "Rare"
    // frame, strip and gem.
    EXPECT_EQ(spriteOf(border->_frame1), "Store/Frames/Rare");
    EXPECT_EQ(spriteOf(border->_strip2), "Store/Strips/Rare");
    EXPECT_EQ(spriteOf(border->_rarityGem), "Store/Gems/Rare");
    EXPECT_TRUE(border->_rarityGem.Get()->gameObject().activeSelf());
    // The title's and the countdown's bands take the rarity's text colour from the built-in view resources.
    const Engine::Color rareText{0.76F, 0.87F, 1.0F, 1.0F};
    for (const auto* band : {&border->_titleBg, &border->_timeBg}) {
        ASSERT_NE(band->Get(), nullptr);
        EXPECT_EQ(band->Get()->color(), rareText) << band->Get()->gameObject().name();
        EXPECT_EQ(band->Get()->transform().parent(), &border->transform());
    }

    auto* content =
        Engine::Object::FindObjectOfType<MainMenuClasses::Customization::Presenter::BuyCustomizationPresenter>(true);
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(Tap(bundle->GetId()));
    ASSERT_TRUE(Until([&] { return content->Cell() != nullptr; })) << "the offer opens its buy window with the cell";
    // The cell is held through a type that does not offer its transform, so it is cast to the
    // component base to find its place in the scene.
    auto* cell = dynamic_cast<Engine::MonoBehaviour*>(content->Cell());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->transform().parent()->gameObject().name(), "CellHolder");
    // The body is put on the preview stage, which the cell's own picture shows while the customization window
    // is closed.
    MainMenu::Podium::Presenter::PodiumPresenter* preview = nullptr;
    // There can be several stages in the scene, and the one used for previews is told apart by its
    // object's name.
    for (auto* stage : Engine::Object::FindObjectsOfType<MainMenu::Podium::Presenter::PodiumPresenter>(true)) {
        if (stage->gameObject().name() == "Preview") {
            preview = stage;
        }
    }
    ASSERT_NE(preview, nullptr);
    Engine::Transform* picture = cell->transform().Find("Podium");
    ASSERT_NE(picture, nullptr) << "the buy cell shows the stage its model stands on";
    ASSERT_TRUE(picture->gameObject().activeInHierarchy());
    // Same texture on both sides means that the picture shows this stage and not another one.
    EXPECT_TRUE(Until([&] {
        return picture->gameObject().GetComponent<Engine::RawImage>()->texture() == preview->GetRenderTexture();
    }));
    EXPECT_FALSE(preview->DontRender()) << "the shown buy cell left the preview stage unrendered";
    EXPECT_FALSE(Engine::GameObject::Find("CustomizationBuyWindow/OkButton"));
    ASSERT_TRUE(Tap("CustomizationBuyWindow/BuyButton"));
    ASSERT_TRUE(Until([&] { return Stored("Gems") == 5000 - price; })) << profiles->Document();
    const nlohmann::json inventory = Stored("Inventory");
    EXPECT_TRUE(std::any_of(inventory.begin(), inventory.end(), [](const auto& entry) {
        return entry.value("ItemId", std::string()) == "cape";
    })) << inventory.dump();
    ASSERT_TRUE(Until([] { return Engine::GameObject::Find("CustomizationBuyWindow/OkButton") != nullptr; }))
        << "the OK button takes the buy button's place";
    EXPECT_EQ(Engine::GameObject::Find("CustomizationBuyWindow/BuyButton"), nullptr);
    ASSERT_TRUE(Tap("CustomizationBuyWindow/OkButton"));
    // The cell is disposed here, so neither the cell nor its picture may be used from this line
    // on. The preview stage does not go with it and is checked next: it has to stop rendering.
    ASSERT_TRUE(Until([&] { return content->Cell() == nullptr; })) << "closing the window disposes the cell";
    EXPECT_TRUE(Until([&] { return preview->DontRender(); })) << "the disposed cell left the preview stage rendering";
    // Looks the tile up anew on each poll, as the section may show a different object after the
    // purchase. An overlay counts when it is active, practically at full scale and visible; limits
    // are used instead of exact values because these are animated floats.
    const auto darkened = [&](const char* overlay) {
        Shop::StoreBundlePresenter* shown = section->GetItemPresenters()[static_cast<std::size_t>(offerSlot)];
        Engine::Transform* part = shown ? shown->transform().Find(overlay) : nullptr;
        return part && part->gameObject().activeSelf() && part->localScale().x > 0.99F &&
               part->gameObject().GetComponent<Engine::Image>()->color().a > 0.34F;
    };
    EXPECT_TRUE(Until([&] { return darkened("Overlay") && darkened("OverlayRight"); }))
        << "the bought tile darkens under both its overlays once its window closes";
}

TEST_F(DailyOffersStartupTest, WithNothingToOfferTheCustomizationSectionShrinksToComingSoon) {
    // Written before the launch, so the client loads this text as its English localization. No
    // skin is written in this test, which leaves all three slots without an offer.
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "UI_SHOP_CUSTOMIZATION_TXT_COMING_SOON": "New skins soon"})");
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    // The size is tested before the three entries are read, as indexing a constant JSON array past
    // its end is undefined.
    ASSERT_TRUE(Until([this] {
        const nlohmann::json offers = Stored("CustomizationOffers");
        return offers.is_array() && offers.size() == 3 && offers[0].value("GUID", std::string()) == "NO_ITEMS" &&
               offers[1].value("GUID", std::string()) == "NO_ITEMS" &&
               offers[2].value("GUID", std::string()) == "NO_ITEMS";
    })) << profiles->Document();
    auto* view = Engine::Object::FindObjectOfType<Shop::Customization::DailyOfferInterfaceView>(true);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return view->_comingSoonContentTransform->localScale().x > 0.99F; }))
        << "the coming-soon content scales in";
    // The wait above covers the content's scale only; this gives the fading of the two groups time
    // to finish before their alpha is compared with 0.
    Play(1);
    EXPECT_FLOAT_EQ(view->_backgroundCanvasGroup->alpha(), 0.0F) << "the section shrank away";
    EXPECT_FLOAT_EQ(view->_bundlesHolderCanvasGroup->alpha(), 0.0F);
    auto* text = dynamic_cast<Engine::Text*>(view->_comingSoonContentText.Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "New skins soon") << "the coming-soon content says what it stands for";
    EXPECT_FLOAT_EQ(text->color().a, 1.0F);
    EXPECT_GT(view->_comingSoonContentTransform->rect().height, 0.0F);
}

TEST_F(DailyOffersStartupTest, AGeneratorGoneBeforeItsRequestIsAnsweredCallsNobody) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    // The start-up makes its own request for a row. Waiting for it first keeps that request apart
    // from the ones sent by the generator created here.
    ASSERT_TRUE(Until([] { return Offers() == 2; })) << "the first row is made";
    Engine::GameObject& object = Engine::GameObject::Create("Generator");
    auto* generator = object.AddComponent<Shop::DailyOffers::DailyOfferGenerator>();
    int told = 0;
    // The control case: while the generator lives, its callback is called. Without this, a count
    // that does not grow further down would prove nothing.
    generator->GenerateNewOffers([&](int) { ++told; });
    ASSERT_TRUE(Until([&] { return told == 1; })) << "a live generator's request is answered";

    // No frame is run between the request and the destruction, so the generator is gone before the
    // test lets the answer through.
    generator->GenerateNewOffers([&](int) { ++told; });
    Engine::Object::DestroyImmediate(&object);
    // The profile answers its operations in order: one queued after it has its answer after the generator's.
    bool answered = false;
    // Waiting for a fixed time could end too early and pass by luck. Once this later request has
    // been answered, the generator's answer has been handled as well, so a count of still 1
    // instead of 2 shows that its callback was dropped.
    auto later = std::make_shared<Requests::DailyOfferGetRequest>();
    later->OnSuccess = [&](const auto&, std::int32_t) { answered = true; };
    later->Execute();
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_EQ(told, 1);
}

TEST_F(DailyOffersStartupTest, BuyingADailyOfferAdvancesTheBuyDailyOfferQuest) {
    WriteAsset("DataContainers/Server/DailyQuests/Difficulties/easy", "DailyQuestDifficultyServerData",
               R"("Id": "easy", "Difficulty": 1)");
    WriteAsset("DataContainers/Server/DailyQuests/Quests/buy", "DailyQuestServerData",
               R"("Id": "buy", "Type": 2, "Name": "NAME_buy", "TriggerName": "BUY_DAILY_OFFER", "Easy": [2])");
    WriteAsset("DataContainers/Server/DailyQuests/Common", "DailyQuestCommonServerData",
               R"("Id": "common", "RetakePrice": 10)");
    // The quest is already in the profile with a progress of 0, so the test does not depend on
    // which quests are drawn.
    extraProfile = R"( "DailyQuestsGetDateTime": "2026-03-10T00:00:00.000Z",)"
                   R"( "CurrentDailyQuestList": [{"GUID": "q-buy", "Id": "buy", "DifficultyId": "easy",)"
                   R"( "Progress": 0, "Recieved": true}],)";
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([] { return Offers() == 2; }));
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([&] { return Tiles().size() == 2; }));
    // The second slot costs 300, so the balance to wait for is 1000 - 300 = 700.
    ASSERT_TRUE(Tap(Tiles()[1]));
    runtime->RunFrames(1, 0.02);
    ASSERT_TRUE(Tap("CardBuyWindow/BuyButton"));
    ASSERT_TRUE(Until([&] { return Stored("Monet") == 700; })) << profiles->Document();
    // Gives -1 unless the list holds exactly one quest, so a replaced or lengthened list is not
    // taken for progress.
    const auto progress = [this] {
        const nlohmann::json quests = Stored("CurrentDailyQuestList");
        return quests.is_array() && quests.size() == 1 ? quests[0].value("Progress", -1) : -1;
    };
    ASSERT_TRUE(Until([&] { return progress() == 1; })) << profiles->Document();
}

// The store sells one gem pack through the platform store, whose purchases the player cancels.
struct PurchaseBlockingStartupTest : DailyOffersStartupTest {
    // One id used in two places, the bundle's "IapId" and the platform store's product list; the
    // purchase can only find its product if they are the same.
    static constexpr const char* GemPack = "com.orvanta.voidtidevtg.purchases.gems5";
    // A reference to a shared device, not a copy owned by the fixture. Whatever a test scripts
    // there would still be present in the next one, which is why it is reset both in SetUp and in
    // TearDown.
    Sdk::ScriptedAppStore& appStore = Sdk::ScriptedAppStore::Device();

    void SetUp() override {
        // The base goes first, because it prepares the resources that the writes below add to.
        DailyOffersStartupTest::SetUp();
        resources.Write("DataContainers/Server/Store/StoreServerData.json",
                        R"({"$type": "VT.DataContainers.New.StoreServerData, VT.DataContainer", "_chestList": [],)"
                        R"( "_gemList": ["bundle_gems5"], "_goldList": []})");
        resources.Write("DataContainers/Server/Store/Bundles/bundle_gems5.json",
                        R"({"$type": "VT.DataContainers.StoreBundleData, VT.DataContainer", "Id": "bundle_gems5",)"
                        R"( "Name": "GEMS_5", "PriceType": 2, "Price": 4.99, "IsIap": true, "IapPrice": 4.99,)"
                        R"( "IapId": ")" +
                            std::string(GemPack) +
                            R"(", "Type": 1, "_itemList": [{"ItemId": "gems_pack", "Count": 500}]})");
        resources.Write("DataContainers/Server/Currencies/gems_pack.json",
                        R"({"$type": "VT.DataContainers.CurrencyServerData, VT.DataContainer",)"
                        R"( "Id": "gems_pack", "PriceType": 0})");
        // The reset has to come before the product is added, or it would clear the product again.
        appStore.Reset();
        appStore.Products.push_back({GemPack, "EUR", 4.99, 5.49});
    }
    void TearDown() override {
        // The client is taken down first and the store it was using is reset afterwards.
        DailyOffersStartupTest::TearDown();
        appStore.Reset();
    }
    // Found under its holder: an inactive object is found by no search.
    static Engine::GameObject* Blocker() {
        // Searches in two steps: the holder by name, then the child through the holder's
        // transform, which also reaches a child that is switched off. This lets the tests see the
        // blocker in both states.
        Engine::GameObject* holder = Engine::GameObject::Find("UIBlocker");
        Engine::Transform* blocker = holder ? holder->transform().Find("Blocker") : nullptr;
        return blocker ? &blocker->gameObject() : nullptr;
    }
    static Shop::StoreBundlePresenter* GemTile() {
        // Null until the opened store has built the tile, which is named after its bundle.
        Engine::GameObject* tile = Engine::GameObject::Find("bundle_gems5");
        return tile ? tile->GetComponent<Shop::StoreBundlePresenter>() : nullptr;
    }
};

TEST_F(PurchaseBlockingStartupTest, APlatformPurchaseCoversTheMenuUntilItEndsAndASearchLocksTheGemPackUntilItEnds) {
    LaunchOnTheManualClock();
    ASSERT_FALSE(HasFatalFailure());
    // The launch ends at the main menu, but the purchase part may still be getting ready, so the
    // test waits for it before it looks at the blocker.
    ASSERT_TRUE(Until([] { return Model::APData::Instance() && Model::APData::Instance()->IsInitialized(); }));
    ASSERT_NE(Blocker(), nullptr);
    EXPECT_FALSE(Blocker()->activeSelf());
    ASSERT_TRUE(Tap("StoreButton"));
    ASSERT_TRUE(Until([] { return GemTile() != nullptr; }));

    // A purchase the player cancels: covered while it runs, and a while after.
    appStore.Script.push_back(Sdk::ScriptedAppStore::Outcome::Cancelled);
    // The outcome is queued before the press, so the purchase finds its answer. The blocker is
    // checked right after the call with no frame in between: it has to be raised within the press
    // itself, so that no second tap can slip in.
    GemTile()->BuyButtonPressed();
    EXPECT_TRUE(Blocker()->activeSelf()) << "the purchase in flight covers the menu";
    // Five frames of 0.02 make a tenth of a second. The blocker has to outlast that, and the wait
    // that follows shows that it is still released in the end.
    runtime->RunFrames(5, 0.02);
    EXPECT_TRUE(Blocker()->activeSelf()) << "held after the cancellation";
    ASSERT_TRUE(Until([] { return !Blocker()->activeSelf(); })) << "released once the cancel wait is over";

    // A search from the play area locks the gem pack; its end unlocks it.
    auto* playArea = Engine::Object::FindObjectOfType<MainMenu::MatchmakingSystem>();
    ASSERT_NE(playArea, nullptr);
    // The lock is read from the tile's view and waited for, since the search's start may reach the
    // tile some frames later. Cancelling has to undo it in the same way.
    playArea->StartSearchShowdown();
    ASSERT_TRUE(Until([] { return GemTile()->View().Locked; })) << "a search locks the platform-store tiles";
    playArea->CancelSearch();
    ASSERT_TRUE(Until([] { return !GemTile()->View().Locked; })) << "the search's end unlocks them";
}

} // namespace
} // namespace VT::DailyOffersStartup
