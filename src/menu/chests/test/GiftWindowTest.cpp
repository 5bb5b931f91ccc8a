/*
 * Follows a gift from its report to its deletion on the service. A test invokes the model's
 * response event, the view makes a window whose tiles and request list come from the gift's items,
 * and the fake pop-up queue gives that window its turn. Confirm queues one combined operation,
 * Settle runs it on the record, and a deletion is expected only after it has succeeded. Further
 * tests cover sorting, paging arrows, hide timing, localised texts, the controller slot and chests
 * bought in the store.
 */
#include "menu/chests/GiftWindow.h"
#include "menu/chests/test/ChestsTesting.h"

#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/friends/GiftsManagerController.h"
#include "menu/services/APData.h"
#include "menu/services/InboxService.h"
#include "menu/services/TopService.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/widgets/MagneticScroll.h"
#include "profile/operations/CardOperations.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/CustomizationOperations.h"
#include "profile/operations/PlayerSendCombinedRequests.h"
#include "profile/operations/StoreOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Lootbox {
namespace {

using Friend::GiftsManagerController;
using Friend::GiftsManagerModel;
namespace Items = MainMenuClasses::View::BaseItemClasses;

// The server gift services the model deletes through, recorded.
struct GiftServices final : Friend::IGlobalGiftService, Friend::IInboxService {
    // Deletions in call order, with "global " or "message " in front, so that one comparison also
    // shows which service was asked. The completion callbacks are dropped, so no deletion reports
    // back to the model.
    std::vector<std::string> Deleted;
    // These callbacks are stored but not called by the tests here; their number alone shows that a
    // check was started.
    std::vector<std::function<void(bool, GiftList)>> GlobalCalls;
    std::vector<GiftsReceived> SupportCalls;

    void GetGlobalGifts(const std::string&, std::function<void(bool, GiftList)> callback) override {
        GlobalCalls.push_back(std::move(callback));
    }
    void DeleteGlobalGift(const std::string& giftId, std::function<void(bool, const std::string&)>) override {
        Deleted.push_back("global " + giftId);
    }
    void GetQuickGifts(GiftsReceived) override {}
    void GetSupportGifts(GiftsReceived callback) override { SupportCalls.push_back(std::move(callback)); }
    void DeleteMessage(const std::string& messageId, Done) override { Deleted.push_back("message " + messageId); }
    void DeleteMessages(const std::vector<std::string>&, Done) override {}
    Engine::Event<void(const Models::MessageModel&)>& OnDynamicFriendGiftReceived() override { return _friendGifts; }
    Engine::Event<void(const Models::GiftMessageModel&)>& OnDynamicSupportGiftReceived() override {
        return _supportGifts;
    }

private:
    Engine::Event<void(const Models::MessageModel&)> _friendGifts;
    Engine::Event<void(const Models::GiftMessageModel&)> _supportGifts;
};

// The chests unit and the gift windows, as the client's menu builds them, over a model of recorded services.
struct GiftWindowTest : Testing::ChestsFixture {
    GiftServices services;
    // Plain pointers filled by SetUp, which own nothing. The destructor ends the menu by
    // destroying `canvas`, and none of the three may be used after that.
    GiftsManagerModel* model = nullptr;
    GiftsManagerView* view = nullptr;
    Engine::GameObject* canvas = nullptr;

    GiftWindowTest() {
        // Added in the constructor, so the files exist before SetUp builds the windows. The
        // SortPriority values, 5 and 2, place 400003 ahead of 400005 in the tile order.
        Asset("DataContainers/Server/Chests/400005", "ChestServerData",
              R"("Id": "400005", "GUID": "tome_royal", "SortPriority": 5, "UnlockingDuration": 3600)");
        Asset("DataContainers/Server/Chests/400003", "ChestServerData",
              R"("Id": "400003", "GUID": "tome_wooden", "SortPriority": 2, "UnlockingDuration": 3600)");
        Asset("DataContainers/Server/Skins/skin-1", "Customization.SkinServerData", R"("Id": "skin-1")");
    }
    // The menu goes before the services it holds on to.
    ~GiftWindowTest() override { Engine::Object::DestroyImmediate(canvas); }
    // Builds the canvas itself and does not call Menu, because the gift model and the gift windows
    // go on the same canvas as the chests unit. The model is constructed with its services before
    // AddGiftWindows receives it.
    void SetUp() override {
        canvas = &Engine::CreateUIObject("MenuCanvas");
        AddCurrencyFlights(*canvas);
        AddChests(*canvas);
        Engine::GameObject& friends = Engine::CreateUIChild(*canvas, "Friends");
        model = friends.AddComponent<GiftsManagerModel>();
        // One object fills both parameters, as it implements both service interfaces; deletions of
        // either kind therefore land in the same list.
        model->Construct(services, services);
        Engine::GameObject& gifts = AddGiftWindows(*canvas, *model);
        view = gifts.GetComponent<GiftsManagerView>();
        Frames(1);
    }
    static Models::GiftModel Item(const std::string& id, std::int32_t count) {
        Models::GiftModel item;
        item.Id = id;
        item.Count = count;
        return item;
    }
    // A targeted gift of those items reaches the view through the model, as the gift check reports it.
    GiftWindow& Targeted(const std::vector<Models::GiftModel>& items, const GiftTexts& texts = {}) {
        Models::GiftMessageModel gift;
        // The number is one more than the windows the view already lists, so the first gift of a
        // test is "msg-1". The deletion check relies on that value.
        gift.Id = "msg-" + std::to_string(view->Windows().size() + 1);
        gift.Gifts = items;
        gift.Localisations = texts;
        model->OnResponseTargetGift.Invoke(gift);
        // An EXPECT, since ASSERT macros can only be used in functions that return void and this
        // one returns a reference.
        EXPECT_FALSE(view->Windows().empty());
        return *view->Windows().back().Get();
    }
    // Reads the tiles in the child order of the holder. A tile without item data gives "?", so a
    // failed binding shows up as a wrong entry in the comparison and not as a shorter list.
    static std::vector<std::string> TileIds(GiftWindow& window) {
        std::vector<std::string> ids;
        Engine::Transform& holder = window._itemsHolder.Get()->transform();
        for (int i = 0; i < holder.childCount(); ++i) {
            auto* item = holder.GetChild(i)->gameObject().GetComponentInChildren<Items::ItemDataView>(true);
            ids.push_back(item && item->ItemData() ? item->ItemData()->Id : "?");
        }
        return ids;
    }
    // The window's turn in the pop-up queue.
    void Turn(GiftWindow& window) {
        // The frame gives the window time to reach the queue before it is looked for. When the
        // ASSERT below fails it leaves only this helper, and the calling test goes on.
        Frames(1);
        ASSERT_FALSE(popups->Waiting.empty()) << "the window is not queued";
        EXPECT_EQ(popups->Waiting.front(), &window);
        popups->Turn();
    }
    std::vector<std::shared_ptr<Requests::PlayerSendCombinedRequests>> Combined() const {
        return Executed<Requests::PlayerSendCombinedRequests>();
    }
};

TEST_F(GiftWindowTest, ItemsShowByKindChestsThenCardsThenCurrenciesEachInItsOrder) {
    GiftWindow& window = Targeted(
        {Item("gold", 100), Item("201", 1), Item("400005", 1), Item("204", 1), Item("400003", 1), Item("gems", 10)});
    // Chests come by rising SortPriority (400003 has 2, 400005 has 5), cards from the rarest down
    // (204 has rarity 3, 201 has 0), and gems stand ahead of gold. The input is mixed, so the
    // incoming order cannot produce this by chance.
    EXPECT_EQ(TileIds(window), (std::vector<std::string>{"400003", "400005", "204", "201", "gems", "gold"}));
    EXPECT_EQ(window.Priority(), Shell::Priority::GiftWindow);
    // The number is pinned as well as the name, so renumbering the enum is noticed even though the
    // check above would still hold.
    EXPECT_EQ(static_cast<int>(window.Priority()), 13);
}

// Compares entries built in memory, so it needs neither the fixture nor any asset.
TEST(GiftSortTest, IsATotalOrderOfKindThenEachKindsRule) {
    auto chest = [](int priority) {
        auto record = std::make_shared<DataContainers::ChestServerData>();
        record->SortPriority = priority;
        return GiftSortEntry{record, 1};
    };
    auto currency = [](DataContainers::PriceType type) {
        auto record = std::make_shared<DataContainers::CurrencyServerData>();
        record->PriceType = type;
        return GiftSortEntry{record, 1};
    };
    const GiftSortEntry none{nullptr, 1};
    const GiftSortEntry other{std::make_shared<Identified>(), 1};
    struct Case {
        GiftSortEntry X, Y;
        int Expected;
    };
    // Compare must give exactly -1, 0 or 1. A chest of priority 9 still precedes gems, so the kind
    // outweighs the priority, and the same pair swapped flips the sign. USD and QuestPoint tie, so
    // a sort by this rule does not decide the order of those two.
    const std::vector<Case> cases = {
        {chest(2), chest(5), -1},
        {chest(5), chest(5), 0},
        {chest(6), chest(5), 1},
        {currency(DataContainers::PriceType::Gem), currency(DataContainers::PriceType::Gold), -1},
        {currency(DataContainers::PriceType::Gold), currency(DataContainers::PriceType::USD), -1},
        {currency(DataContainers::PriceType::USD), currency(DataContainers::PriceType::QuestPoint), 0},
        {chest(9), currency(DataContainers::PriceType::Gem), -1},
        {currency(DataContainers::PriceType::Gem), chest(9), 1},
        // Records of no ranked kind, and items naming none, after every ranked kind, from either side.
        {none, chest(1), 1},
        {chest(1), none, -1},
        {other, currency(DataContainers::PriceType::Gold), 1},
        {none, other, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(GiftSort::Compare(cases[i].X, cases[i].Y), cases[i].Expected) << "case " << i;
    }
}

TEST_F(GiftWindowTest, EachKindGivesItsEntriesAndItemsOfNoKindAreLeftOut) {
    // One item per kind, with counts above one to show how each kind treats its count. No asset
    // has the id "nothing", so that item must be missing from both the tiles and the requests.
    GiftWindow& window =
        Targeted({Item("400005", 2), Item("skin-1", 3), Item("nothing", 4), Item("202", 3), Item("gems", 10)});
    EXPECT_EQ(TileIds(window), (std::vector<std::string>{"400005", "202", "gems", "skin-1"}));
    Engine::Transform& chestTile = *window._itemsHolder.Get()->transform().GetChild(0);
    EXPECT_EQ(chestTile.gameObject().GetComponentInChildren<Items::ItemTitleAndCountView>(true)->_count, 2);
    const auto& requests = window.RequestList();
    // Four tiles give five requests. The chest item of count 2 is split into two create requests,
    // the three cards stay one request that carries the count 3, and the skin's count of 3 still
    // gives a single unlock.
    ASSERT_EQ(requests.size(), 5U) << "two chests, the card, the gems and the skin once";
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(std::dynamic_pointer_cast<Requests::PlayerCreateAndAddChestRequest>(requests[i].QueuedRequest),
                  nullptr);
        EXPECT_FALSE(requests[i].OnPrevAction);
    }
    auto cards = std::dynamic_pointer_cast<Requests::PlayerAddManyCardsRequest>(requests[2].QueuedRequest);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->CardId, "202");
    EXPECT_EQ(cards->Count, 3);
    auto gems = std::dynamic_pointer_cast<Requests::PlayerAddCurrencyRequest>(requests[3].QueuedRequest);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->PriceType, DataContainers::PriceType::Gem);
    EXPECT_EQ(gems->Count, 10);
    auto skin = std::dynamic_pointer_cast<Requests::PlayerUnlockInventoryItemRequest>(requests[4].QueuedRequest);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->ItemId, "skin-1");

    // Granted in one operation: the chests arrive unlocked among the bought ones, the first one to be opened.
    Requests::Testing::CurrencyLog currencies;
    Turn(window);
    window.Confirm();
    ASSERT_EQ(Combined().size(), 1U);
    Settle();
    EXPECT_EQ(record.BoughtChests.size(), 2U);
    for (const auto& chest : record.BoughtChests) {
        EXPECT_EQ(chest.State, DataContainers::ChestState::Unlocked);
    }
    EXPECT_EQ(record.OpeningChest.GUID, record.BoughtChests.front().GUID);
    // The fixture's 50 gems plus the 10 from the gift.
    EXPECT_EQ(record.Gems, 60);
    ASSERT_GE(currencies.records.size(), 2U);
    EXPECT_EQ(currencies.records[0], "item_id=202 action=add window=support amount=3 amount_total=0 value=gift "
                                     "price=0 price_type=")
        << "before the card is added";
    // amount_total is the balance before the grant: 50 gems here, although the record ends at 60.
    EXPECT_EQ(currencies.records[1], "item_id=gems action=add window=support amount=10 amount_total=50 value=gift "
                                     "price=0 price_type=");
    EXPECT_EQ(services.Deleted, std::vector<std::string>{"message msg-1"}) << "deleted once granted";
}

TEST_F(GiftWindowTest, AGiftIsDeletedOnlyOnceEveryItemIsGranted) {
    // The second card cannot be added: the combined operation stops there.
    GiftWindow& window = Targeted({Item("201", 1), Item("203", -1)});
    Turn(window);
    window.Confirm();
    // Pressed again before anything is settled. Operations are recorded on queueing, so a second
    // grant would already be visible in the count below.
    window.Confirm();
    EXPECT_EQ(Combined().size(), 1U) << "the first confirm disables the button";
    EXPECT_FALSE(window._confirmButton.Get()->interactable());
    Settle();
    EXPECT_TRUE(services.Deleted.empty()) << "a failed grant leaves the gift for the next start-up";
}

TEST_F(GiftWindowTest, FourTilesCentreTheRowAndNeverShowAnArrowAndOneTileDoesNotScroll) {
    // Four tiles are one full page: the row is centred with a pivot of 0.5. The fifth tile further
    // down makes it longer than a page and moves the pivot to 0.
    GiftWindow& four = Targeted({Item("201", 1), Item("202", 1), Item("203", 1), Item("204", 1)});
    EXPECT_FLOAT_EQ(four._itemsHolder.Get()->pivot().x, 0.5F);
    EXPECT_TRUE(four._scrollRect.Get()->enabled());
    auto* animation = four.gameObject().GetComponent<GiftWindowAnimation>();
    // The index runs from 0 downwards as the row is scrolled, so -1 and -2 are positions further
    // along. Even for those no arrow may show while all tiles fit on the page.
    for (int index : {0, -1, -2}) {
        four.gameObject().GetComponentInChildren<MagneticScroll>(true)->OnIndexChanged.Invoke(index);
        EXPECT_FALSE(animation->_leftArrow.Get()->activeSelf());
        EXPECT_FALSE(animation->_rightArrow.Get()->activeSelf());
    }
    GiftWindow& five = Targeted({Item("201", 1), Item("202", 1), Item("203", 1), Item("204", 1), Item("gold", 1)});
    EXPECT_FLOAT_EQ(five._itemsHolder.Get()->pivot().x, 0.0F) << "more than a page starts at the left";
    // Scrolling has its own limit, lower than the one for centring: it is off with one tile and
    // already on with two.
    GiftWindow& one = Targeted({Item("gold", 5)});
    EXPECT_FALSE(one._scrollRect.Get()->enabled());
    GiftWindow& two = Targeted({Item("gold", 5), Item("gems", 1)});
    EXPECT_TRUE(two._scrollRect.Get()->enabled());
}

TEST_F(GiftWindowTest, MoreTilesThanAPageShowTheArrowsTowardsTheRest) {
    GiftWindow& window =
        Targeted({Item("201", 1), Item("202", 1), Item("203", 1), Item("204", 1), Item("gold", 1), Item("gems", 1)});
    auto* animation = window.gameObject().GetComponent<GiftWindowAnimation>();
    auto* paging = window.gameObject().GetComponentInChildren<MagneticScroll>(true);
    // The last index is negative, because counting goes down from 0. The ASSERT below makes sure
    // that there is something to page through.
    const int end = paging->GetMaxIndex();
    ASSERT_LT(end, 0);
    // Raises the index event directly and does not drag the row, so the answer depends on the
    // index alone. The result reads as left then right arrow, with "-" for a hidden one.
    const auto arrows = [&](int index) {
        paging->OnIndexChanged.Invoke(index);
        return std::string(animation->_leftArrow.Get()->activeSelf() ? "L" : "-") +
               (animation->_rightArrow.Get()->activeSelf() ? "R" : "-");
    };
    EXPECT_EQ(arrows(0), "-R");
    EXPECT_EQ(arrows(end), "L-");
    // An index beyond the last one counts as the end, so the right arrow stays off.
    EXPECT_EQ(arrows(end - 1), "L-");
    // A position with tiles on both sides exists only when the last index is -2 or lower. With a
    // last index of -1, end + 1 would be 0, the start, where the left arrow is hidden.
    if (end < -1) {
        EXPECT_EQ(arrows(end + 1), "LR");
    }
}

// How long the arrivals keep the window up after the confirm.
struct GiftArrivalCase {
    std::vector<std::string> Items;
    // Seconds from Confirm until Opened() turns false.
    double HiddenAfter;
};

TEST_F(GiftWindowTest, TheWindowHidesAfterItsArrivalsOneAndAHalfSecondsWithCardsOnlyAndAHalfWithNeither) {
    // Currency is not in this table, because its wait depends on how long the flight takes; the
    // next test covers it.
    const std::vector<GiftArrivalCase> cases = {{{"201"}, 1.5}, {{"400005"}, 0.5}};
    for (const GiftArrivalCase& arrival : cases) {
        std::vector<Models::GiftModel> items;
        for (const std::string& id : arrival.Items) {
            items.push_back(Item(id, 1));
        }
        GiftWindow& window = Targeted(items);
        Turn(window);
        ASSERT_TRUE(window.Opened());
        window.Confirm();
        // Looks two frames before the expected time and again one frame after it. For the card the
        // window must still be up at 1.46 s and be gone at 1.52 s; for the chest the times are
        // 0.46 s and 0.52 s.
        Seconds(arrival.HiddenAfter - 0.04);
        EXPECT_TRUE(window.Opened()) << arrival.Items.front() << " hidden early";
        Seconds(0.06);
        EXPECT_FALSE(window.Opened()) << arrival.Items.front() << " still up";
        // Finishes this case's grant, so that its operation is not still pending when the next
        // window is confirmed.
        Settle();
    }
}

TEST_F(GiftWindowTest, CurrencyFliesFromItsTileAndTheWindowHidesHalfASecondAfterTheFirstFlightLands) {
    // Held as a Ref and not as a plain reference, because the window may be destroyed while the
    // loop below runs frames; Get() then gives null and the loop ends.
    Engine::Ref<GiftWindow> window = &Targeted({Item("gold", 100)});
    Turn(*window.Get());
    window.Get()->Confirm();
    // The flight takes its time; once its last coin has landed, half a second more.
    double up = 0;
    // The limit of 10 s turns a window that never hides into a failed check at the end of the test
    // and not into an endless loop.
    while (window.Get() && window.Get()->Opened() && up < 10) {
        Frames(1);
        up += 0.02;
    }
    // The wait after landing explains only 0.5 s, so a window that stays up for more than 1 s has
    // also waited for the flight.
    EXPECT_GT(up, 1.0) << "hidden before the gold flew";
    EXPECT_LT(up, 10.0) << "never hidden";
    Settle();
    EXPECT_EQ(record.Monet, 1100);
}

TEST_F(GiftWindowTest, TheTextsOfTheSelectedLanguageReplaceTheWindowsOwnWhenPresent) {
    GiftWindow& both = Targeted({Item("gold", 1)}, {{"en", {{"header", "Hello"}, {"customDescription", "Body"}}}});
    EXPECT_EQ(both._titleText.Get()->text(), "Hello");
    EXPECT_EQ(both._bodyText.Get()->text(), "Body");
    // An empty text counts as absent, so the body keeps the window's own text. That appears as its
    // key, because the fixture's language file holds no texts.
    GiftWindow& header = Targeted({Item("gold", 1)}, {{"en", {{"header", "Hi"}, {"customDescription", ""}}}});
    EXPECT_EQ(header._titleText.Get()->text(), "Hi");
    EXPECT_EQ(header._bodyText.Get()->text(), "UI_GIFT_WINDOW_TXT_DESCRIPTION") << "the window's own body stays";
    // The gift has texts for "ru" only while the selected language is English, so nothing replaces
    // the title.
    GiftWindow& other = Targeted({Item("gold", 1)}, {{"ru", {{"header", "Привет"}}}});
    EXPECT_EQ(other._titleText.Get()->text(), "UI_GIFT_WINDOW_TXT_TITLE");
}

TEST_F(GiftWindowTest, AWindowHiddenBeforeItsConfirmGrantsNothing) {
    GiftWindow& window = Targeted({Item("gold", 100)});
    Turn(window);
    window.HideWindow();
    EXPECT_FALSE(window.Opened()) << "the queue goes on";
    // Just past the two seconds until removal. The view's list keeps its entry, whose Ref then
    // gives null, and `window` must not be used from here on.
    Seconds(2.1);
    EXPECT_TRUE(Combined().empty());
    EXPECT_TRUE(services.Deleted.empty());
    EXPECT_TRUE(view->Windows().back().Get() == nullptr) << "removed two seconds after it was hidden";
}

TEST_F(GiftWindowTest, AGlobalGiftIsDeletedOnTheGlobalGiftServiceOnceGranted) {
    // Raised on the model by hand, since Targeted sends only message gifts. The deletion must then
    // carry this gift's own id and reach the global service, which the "global " prefix shows.
    Models::GlobalGiftModel gift;
    gift.Id = "g-1";
    gift.Gifts = {Item("gems", 5)};
    model->OnResponseGlobalGift.Invoke(gift);
    GiftWindow& window = *view->Windows().back().Get();
    EXPECT_EQ(window.Type(), GiftType::Global);
    Turn(window);
    window.Confirm();
    Settle();
    EXPECT_EQ(services.Deleted, std::vector<std::string>{"global g-1"});
}

TEST_F(GiftWindowTest, TheGiftCheckRunsBothChecksAndADestroyedControllerEmptiesTheStartUpSlot) {
    GiftsManagerController* controller = GiftsManagerController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(Shell::MenuServiceInstances::GiftsManagerController.Get(), controller);
    controller->Check();
    // Both counts are one although neither callback has been answered, so the support check does
    // not wait for the result of the global one.
    EXPECT_EQ(services.GlobalCalls.size(), 1U);
    EXPECT_EQ(services.SupportCalls.size(), 1U);

    auto* later = Engine::CreateUIChild(*canvas, "Later").AddComponent<GiftsManagerController>();
    EXPECT_EQ(GiftsManagerController::Instance(), later) << "the later one takes over";
    // The destroyed controller is the earlier one, which is no longer the current instance. The
    // slot is emptied all the same: `later` still exists, but Instance() does not return it any
    // more.
    Engine::Object::DestroyImmediate(&controller->gameObject());
    EXPECT_EQ(GiftsManagerController::Instance(), nullptr) << "destroying either clears it";
    EXPECT_EQ(Shell::MenuServiceInstances::GiftsManagerController.Get(), nullptr);
}

TEST_F(GiftWindowTest, AGiftReportedBeforeTheControllerStartsReachesNoView) {
    Engine::GameObject& object = Engine::CreateUIChild(*canvas, "Early");
    // Deactivated before the components go on, so the controller does not start and has not
    // subscribed to the model when the gift is reported.
    object.SetActive(false);
    auto* controller = object.AddComponent<GiftsManagerController>();
    auto* early = object.AddComponent<GiftsManagerView>();
    controller->_giftsManagerModel = model;
    controller->SetView(*early);
    Models::GiftMessageModel gift;
    gift.Gifts = {Item("gold", 1)};
    const std::size_t before = view->Windows().size();
    model->OnResponseTargetGift.Invoke(gift);
    EXPECT_TRUE(early->Windows().empty());
    // The fixture's own view listens to the same model. Its one extra window proves that the event
    // went out, so the empty list above is not due to a lost event.
    EXPECT_EQ(view->Windows().size(), before + 1) << "the started controller's view shows it";
}

TEST_F(GiftWindowTest, AChestBoughtInTheStoreOpensTheLastBoughtChest) {
    AddBoughtChest(Chest("b-1", 0, 10, {}));
    AddBoughtChest(Chest("b-2", 0, 20, {}));
    // The store data comes before the menu, whose view follows it from its making.
    ASSERT_EQ(Model::APData::Instance(), nullptr);
    Model::APData* store = Engine::GameObject::Create("SDKs").AddComponent<Model::APData>();
    Engine::CreateUIChild(*canvas, "BoughtChests").AddComponent<APDataView>();
    // Names a currency. Two bought chests are already in the profile here, so it is the purchased
    // id that decides and not whether a chest is there to be opened.
    store->OnItemPurchased.Invoke("gems");
    Frames(2);
    EXPECT_FALSE(CheckContinueChestHarvest::Instance()->IsOpen()) << "not a chest";
    store->OnItemPurchased.Invoke("400001");
    Settle();
    ASSERT_TRUE(CheckContinueChestHarvest::Instance()->IsOpen());
}

} // namespace
} // namespace VT::MainMenu::Lootbox
