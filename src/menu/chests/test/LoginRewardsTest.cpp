/*
 * Drives the login reward window through its whole life, from the start-up check through queueing,
 * showing and claiming to closing, against a fake reward service. A test fills the service's days,
 * and where needed the profile, before the check runs, because the window and its tiles are built
 * from them. The pop-up queue then has to be turned before the window is shown and its claim
 * button pressed. Results are read from the tiles, the recorded claims, the queue and the windows
 * or coin flights that a claim sets off. Two tests at the level of single parts cover how a
 * record's class decides the item type and which factory makes a tile.
 */
#include "engine/ui/Text.h"
#include "menu/chests/test/ChestsTesting.h"

#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/LoginRewards.h"
#include "menu/shell/BackButtonListener.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/widgets/TimeViews.h"

#include <algorithm>
#include <string>
#include <vector>

namespace VT::MainMenu::LoginRewards {
namespace {

using Lootbox::Testing::ChestsFixture;
namespace Items = MainMenuClasses::View::BaseItemClasses;

// Answers at once from plain fields, so a test sets the campaign up by writing to them and reads
// back what the window sent. The campaign counts as ready, started and not ended throughout.
class FakeLoginRewards final : public Services::ILoginRewardService {
public:
    struct Claim {
        std::string Id;
        std::int32_t Day = 0;
    };
    std::vector<RewardStatus> Days;
    // Filled on each AcquireReward call, failed ones included, so its size tells how many requests
    // a press really sent.
    std::vector<Claim> Claims;
    TimeSpan Remaining = TimeSpan::FromSeconds(2 * 86400 + 3 * 3600);
    // Decides both the callback's answer and whether Grant runs, so a failed claim leaves the
    // profile untouched.
    bool Succeeds = true;
    // Applies a successful claim to the profile, as the grant would.
    std::function<void(const std::string& id)> Grant;

    bool IsReady() const override { return true; }
    bool IsCampaignStarted() const override { return true; }
    bool IsCampaignOn() const override { return true; }
    RewardAcquired& OnRewardAcquired() override { return _acquired; }
    bool IsCampaignEnded() const override { return false; }
    std::shared_ptr<AsyncOperation<bool>> AcquireReward(std::shared_ptr<const ILoginRewardData> reward,
                                                        std::int32_t dayNumber,
                                                        std::function<void(bool)> callback) override {
        Claims.push_back({reward->GetId(), dayNumber});
        // Grant runs before the callback, so whoever handles the answer already sees the profile
        // with the reward in it.
        if (Succeeds && Grant) {
            Grant(reward->GetId());
        }
        callback(Succeeds);
        // The answer travels through the callback alone, which has already run when the caller
        // gets this null operation.
        return nullptr;
    }
    bool IsNewLoginRewardDay() const override { return false; }
    std::shared_ptr<AsyncOperation<bool>> RegisterNewLoginRewardDay(std::function<void(bool)>) override {
        // Hands back an operation already completed with false, meaning no new day was registered.
        // The callback passed in is not called.
        auto done = std::make_shared<AsyncOperation<bool>>();
        done->CompleteWithData(false);
        return done;
    }
    std::vector<RewardStatus> GetRewardsStatus() const override { return Days; }
    std::optional<TimeSpan> GetCampaignRemainingTime() const override { return Remaining; }
    void Inject(std::shared_ptr<IPlayerClientDataAdapter>) override {}

    // Appends one day. Its number is not passed but follows from the position: the first call
    // makes day 1, the second day 2.
    void Day(const std::string& id, std::int32_t amount, LoginRewardState state) {
        auto data = std::make_shared<DataContainers::LoginReward::LoginRewardData>();
        data->Id = id;
        data->Amount = amount;
        Days.emplace_back(data, state);
    }

private:
    RewardAcquired _acquired;
};

// Whether `upper` is drawn after (over) `lower`: the one further on in the hierarchy's order.
bool DrawnAbove(const Engine::Transform& upper, const Engine::Transform& lower) {
    // Builds the path from the root down to the node by putting each parent in front, so two paths
    // can be compared from the top.
    const auto chain = [](const Engine::Transform& node) {
        std::vector<const Engine::Transform*> path;
        for (const Engine::Transform* at = &node; at; at = at->parent()) {
            path.insert(path.begin(), at);
        }
        return path;
    };
    const auto up = chain(upper);
    const auto low = chain(lower);
    for (std::size_t i = 0; i < up.size() && i < low.size(); ++i) {
        if (up[i] != low[i]) {
            // At the first difference both nodes share the parent one step up, so their sibling
            // indices are comparable. A difference at index 0 means separate roots with no shared
            // parent, which counts as not above.
            return i > 0 && up[i]->GetSiblingIndex() > low[i]->GetSiblingIndex();
        }
    }
    // One path is the start of the other, so the longer one belongs to a descendant, drawn over
    // its ancestor. The same node on both sides gives false.
    return up.size() > low.size();
}

// A closable window of the menu's stack.
struct ClosableWindow final : Engine::MonoBehaviour, Shell::IRegisteringWindow {
    // Counts the hide requests, so a test can tell that the back key did not reach this window.
    int Hidden = 0;
    bool CanBeHided() const override { return true; }
    void HideWindow() override { ++Hidden; }
};

// Adds the reward manager to the chest fixture's menu. The usual order in a test is service.Day or
// Seven, Start, popups->Turn, then ClaimButton().Press.
struct LoginRewardsTest : ChestsFixture {
    FakeLoginRewards service;
    // Stays null until the first Start, which also makes it the sign that the canvas has not been
    // built yet.
    LoginRewardManagerPresenter* manager = nullptr;

    // The menu once, then the start-up order's check.
    void Start() {
        // A test may call Start several times. The canvas is built on the first call only, and
        // later calls just repeat the check with whatever service.Days holds by then.
        if (!manager) {
            Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
            AddCurrencyFlights(canvas);
            Lootbox::AddChests(canvas, &service);
            Frames(1);
        }
        auto* slot = Shell::MenuServiceInstances::LoginRewardManagerPresenter.Get();
        // The slot hands out an interface, while the tests need the concrete presenter for its
        // Window().
        manager = dynamic_cast<LoginRewardManagerPresenter*>(slot);
        ASSERT_NE(manager, nullptr) << "the start-up order finds the manager";
        slot->Check();
        // Tests look at Window() and popups->Added straight after Start, so the frames the check
        // needs to finish are run here.
        Frames(3);
    }
    // Null when the check made no window and again after a close. View, ClaimButton and Tile
    // dereference it, so they may be used only while a window exists.
    LoginRewardWindowPresenter* Window() const { return manager->Window(); }
    LoginRewardWindowView& View() const { return *Window()->gameObject().GetComponent<LoginRewardWindowView>(); }
    Engine::Button& ClaimButton() const { return *View()._claimButton.Get(); }
    // Claims a day's three copies of card 201: the new-cards window that shows them.
    NewCardsWindow* ClaimACard() {
        // The day has to be in the service before Start reads it, and the queue has to be turned
        // before the press, since the window is only queued until then.
        service.Day("201", 3, LoginRewardState::Unlocked);
        Start();
        popups->Turn();
        ClaimButton().Press();
        return NewCardsWindow::Instance();
    }
    LoginRewardItemPresenter* Tile(std::int32_t day) const {
        // Searches by the item's own day number, counted from 1. A day without a tile gives null.
        for (const auto& [item, tile] : Window()->Items()) {
            if (item->Day() == day) {
                return tile.Get();
            }
        }
        return nullptr;
    }
    // Day 1 is 50 gold, and days 2 to 7 are card 201 with the day number as the amount. The days
    // are appended, so a test that calls this again must clear service.Days first.
    void Seven(LoginRewardState first = LoginRewardState::Unlocked) {
        service.Day("gold", 50, first);
        for (int day = 2; day <= 7; ++day) {
            service.Day("201", day, LoginRewardState::Locked);
        }
    }
};

TEST_F(LoginRewardsTest, SevenDaysGiveSixSmallTilesInTheirHoldersAndABigOneForTheLast) {
    Seven();
    Start();
    ASSERT_NE(Window(), nullptr);
    ASSERT_EQ(Window()->Items().size(), 7U);
    for (int day = 1; day <= 6; ++day) {
        ASSERT_NE(Tile(day), nullptr);
        // Holders are indexed from 0, so day 1 sits in holder 0 and day 6 in holder 5. Day 7 is
        // the last and takes the big holder instead.
        EXPECT_EQ(Tile(day)->transform().parent(), View()._smallItemHolders[day - 1].Get()) << day;
    }
    EXPECT_EQ(Tile(7)->transform().parent(), View()._bigItemHolder.Get());
    EXPECT_EQ(Tile(1)->View().State(), ViewState::Unlocked);
    EXPECT_EQ(Tile(2)->View().State(), ViewState::Locked);
}

// The big tile belongs to the last day, whatever its number. With a single day, day 1 is also the
// last, so no small tile is made.
TEST_F(LoginRewardsTest, AOneDayCampaignHasOnlyTheBigTile) {
    service.Day("gold", 50, LoginRewardState::Unlocked);
    Start();
    ASSERT_EQ(Window()->Items().size(), 1U);
    EXPECT_EQ(Tile(1)->transform().parent(), View()._bigItemHolder.Get());
}

TEST_F(LoginRewardsTest, OnlyACampaignWithAnUnlockedDayMakesAWindow) {
    using enum LoginRewardState;
    const struct {
        std::vector<LoginRewardState> days;
        // The case with a window has to come last: nothing closes the window or empties
        // popups->Added between passes, so an earlier one would spoil the zero expected of the
        // others.
        bool window;
    } cases[] = {{{Acquired, Acquired, Acquired}, false}, {{Acquired, Locked}, false}, {{Acquired, Unlocked}, true}};
    for (const auto& c : cases) {
        service.Days.clear();
        for (LoginRewardState state : c.days) {
            service.Day("gold", 50, state);
        }
        Start();
        EXPECT_EQ(Window() != nullptr, c.window);
        EXPECT_EQ(popups->Added.size(), c.window ? 1U : 0U);
    }
}

TEST_F(LoginRewardsTest, TheWindowQueuesAtItsPriorityAndCannotBeHiddenFromOutside) {
    Seven();
    Start();
    ASSERT_EQ(popups->Added.size(), 1U);
    EXPECT_EQ(static_cast<int>(popups->Added[0]->Priority()), 15);
    // The queued pop-up is also a registering window, hence the cast across interfaces. Refusing
    // to be hidden is what keeps the back key from closing it.
    EXPECT_FALSE(dynamic_cast<Shell::IRegisteringWindow*>(popups->Added[0])->CanBeHided());
    popups->Turn();
    EXPECT_TRUE(View().IsShown());
}

TEST_F(LoginRewardsTest, TheShownWindowIsTheTopOfTheWindowStackSoTheBackKeyLeavesWhatLiesBeneath) {
    auto* registry = Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    Engine::GameObject::Create("Back").AddComponent<Shell::BackButtonListener>();
    Engine::GameObject& beneath = Engine::GameObject::Create("Beneath");
    auto* under = beneath.AddComponent<ClosableWindow>();
    beneath.AddComponent<Shell::RegisteringWindow>();
    Seven();
    Start();
    // Being queued does not put the window on the stack. Until the queue is turned, the window
    // beneath is still the current one and would get the back key.
    EXPECT_EQ(registry->CurrentWindow(), under) << "queued, not shown yet";
    popups->Turn();
    Frames(1);
    ASSERT_EQ(registry->CurrentWindow(), static_cast<Shell::IRegisteringWindow*>(&View()));
    Engine::PointerDriver(runtime).PressBack();
    // The top window refuses to hide, and the key press must not fall through to the next one
    // down.
    EXPECT_EQ(under->Hidden, 0);
    EXPECT_TRUE(View().IsShown());
    ClaimButton().Press();
    View().CloseClicked();
    Frames(1);
    EXPECT_EQ(registry->CurrentWindow(), under) << "closed, it leaves the stack";
}

TEST_F(LoginRewardsTest, AClaimNotifiesTheDaysStateOnceAndASecondAcquiredNobody) {
    Seven();
    Start();
    popups->Turn();
    // Day 1's model. The listener is added after the window is built, so only changes from the
    // claim onwards are recorded.
    auto& first = *Window()->gameObject().GetComponent<LoginRewardWindowModel>()->GetRewards().front();
    std::vector<std::pair<LoginRewardState, LoginRewardState>> changes;
    first.State().SubscribeOnChanged(
        [&changes](LoginRewardState from, LoginRewardState to) { changes.emplace_back(from, to); });
    ClaimButton().Press();
    // Writes the value the state already has after the claim. The list must stay at one entry,
    // which shows that setting an equal value notifies nobody.
    first.State().Value(LoginRewardState::Acquired);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0], std::make_pair(LoginRewardState::Unlocked, LoginRewardState::Acquired));
}

TEST_F(LoginRewardsTest, AClaimedSkinOrAvatarShowsTheDayClaimedAndPlaysNothingElse) {
    Asset("DataContainers/Server/Skins/skin_red", "Customization.SkinServerData",
          R"("Id": "skin_red", "BaseSkinId": "skin_base")");
    Asset("DataContainers/Server/Avatars/avatar_1", "AvatarServerData", R"("Id": "avatar_1")");
    // Loads the registry after both assets are written, so that the ids skin_red and avatar_1 have
    // records behind them when the days are built.
    RegistryData::LoadOnlyMenuObjects();
    for (const char* id : {"skin_red", "avatar_1"}) {
        service.Days.clear();
        service.Day(id, 1, LoginRewardState::Unlocked);
        Start();
        int flown = 0;
        BuyCurrencyAnimation::Instance()->CoinFlyEnded += [&flown](int, int) { ++flown; };
        popups->Turn();
        ClaimButton().Press();
        // Leaves time for a coin flight or a card show to begin and end, so the checks below do
        // not pass merely because they came too early.
        Seconds(3.0);
        SCOPED_TRACE(id);
        EXPECT_EQ(Tile(1)->View().State(), ViewState::Claimed);
        EXPECT_FALSE(NewCardsWindow::Instance()->IsOpen);
        EXPECT_TRUE(popups->Waiting.empty()) << "no opening offered";
        EXPECT_EQ(flown, 0);
        View().CloseClicked();
        Frames(1);
    }
}

TEST_F(LoginRewardsTest, TheClaimSendsTheDayAfterTheLastClaimedAndADoublePressSendsOne) {
    // The day sent comes from the profile and not from the tile pressed, which is day 1 in both
    // cases. With no day claimed yet it is 0, and with day 2 claimed it is 2 + 1 = 3.
    const struct {
        std::optional<std::int32_t> claimed;
        std::int32_t sent;
    } cases[] = {{std::nullopt, 0}, {2, 3}};
    for (const auto& c : cases) {
        record.AcquiredLoginRewardDay = c.claimed;
        profile->UpdateFrom(record);
        service.Days.clear();
        service.Claims.clear();
        Seven();
        Start();
        popups->Turn();
        ClaimButton().Press();
        // The second press comes before any frame has run, so the first press must block it at
        // once for Claims to stay at one.
        ClaimButton().Press();
        ASSERT_EQ(service.Claims.size(), 1U);
        EXPECT_EQ(service.Claims[0].Day, c.sent);
        EXPECT_EQ(Tile(1)->View().State(), ViewState::Claimed);
        EXPECT_FALSE(ClaimButton().gameObject().activeSelf());
        EXPECT_TRUE(View()._closeButton.Get()->activeSelf());
        View().CloseClicked();
        Frames(1);
        EXPECT_EQ(Window(), nullptr) << "closing destroys the window";
    }
}

TEST_F(LoginRewardsTest, ClaimedGoldCountsFromTheBalanceBeforeTheReward) {
    Seven();
    std::vector<int> counts;
    // Stands for a server that has already paid out: the balance jumps from 950 to 1000 before the
    // claim's callback runs.
    service.Grant = [this](const std::string&) {
        record.Monet = 1000;
        profile->UpdateFrom(record);
    };
    record.Monet = 950;
    profile->UpdateFrom(record);
    Start();
    BuyCurrencyAnimation::Instance()->CoinFlyEnded += [&counts](int count, int) { counts.push_back(count); };
    popups->Turn();
    ClaimButton().Press();
    Seconds(6.0);
    ASSERT_FALSE(counts.empty());
    // The 50 gold are counted up from the old balance: 1000 - 50 = 950, so the first coin to land
    // shows 951 and the last 1000. Counting from the new balance would start at 1001.
    EXPECT_EQ(counts.front(), 951);
    EXPECT_EQ(counts.back(), 1000);
}

TEST_F(LoginRewardsTest, AClaimedCardOpensTheNewCardsWindowAndAFailedClaimPlaysNothing) {
    NewCardsWindow* cards = ClaimACard();
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->IsOpen);
    // Three copies of the same card make one entry in the holder, not three.
    EXPECT_EQ(cards->_cardsHolder.Get()->childCount(), 1);
    EXPECT_TRUE(DrawnAbove(cards->transform(), View().transform())) << "the cards show over the reward window";

    // Reset by hand, so that finding it false after the failed claim proves that the claim did not
    // open the window again.
    cards->IsOpen = false;
    service.Succeeds = false;
    View().CloseClicked();
    // The fake leaves Days as they were, so the same day is still unlocked and a second check
    // offers it again.
    Start();
    popups->Turn();
    ClaimButton().Press();
    EXPECT_FALSE(cards->IsOpen);
    EXPECT_EQ(Tile(1)->View().State(), ViewState::Claimed) << "shown as claimed all the same";
    EXPECT_TRUE(View()._closeButton.Get()->activeSelf());
}

TEST_F(LoginRewardsTest, AClaimedCardShowsAsTheNewCardsWindowOpensATapSkipsItsShowAndTheNextCloses) {
    NewCardsWindow* cards = ClaimACard();
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(cards->IsOpen);
    ASSERT_EQ(cards->_cardsHolder.Get()->childCount(), 1);
    const auto* page = cards->_cardsHolder.Get()->GetChild(0)->gameObject().GetComponent<Lootbox::BaseRewardItem>();
    ASSERT_NE(page, nullptr);
    Engine::Transform* tapArea = cards->transform().Find("Content/TapArea");
    ASSERT_NE(tapArea, nullptr);
    Engine::Button& tap = *tapArea->gameObject().GetComponent<Engine::Button>();
    // The show starts with the window, and one frame is enough for its first tweens to be on the
    // page's list.
    Frames(1);
    const std::vector<std::string> played = page->PlayedTweens();
    EXPECT_NE(std::find(played.begin(), played.end(), "MoveCard"), played.end()) << "the card shows without a tap";
    tap.Press();
    EXPECT_TRUE(cards->IsOpen) << "a tap during the show only skips it";
    // The first tap ended the show of the only card, so this one finds nothing further to present
    // and closes the window.
    tap.Press();
    EXPECT_FALSE(cards->IsOpen) << "the tap after the last card closes the window";
}

TEST_F(LoginRewardsTest, AClaimedChestOpensInTheOpeningWindow) {
    service.Day("400001", 1, LoginRewardState::Unlocked);
    // The grant adds the chest unlocked and records it as the opening chest in the same step.
    service.Grant = [this](const std::string&) {
        AddBoughtChest(Chest("gift", 4, 0, {}));
        record.OpeningChest.GUID = "gift";
        record.OpeningChest.Type = DataContainers::ChestType::Bought;
        profile->UpdateFrom(record);
    };
    Start();
    popups->Turn();
    ClaimButton().Press();
    // The reward window was queued first and the claim added the chest's opening as the second
    // pop-up. It waits for its own turn, hence the Turn below.
    ASSERT_EQ(popups->Added.size(), 2U);
    popups->Turn();
    Frames(1);
    auto* window = Lootbox::ChestHarvestWindow::Instance();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "gift");
}

TEST_F(LoginRewardsTest, EachTileShowsTheLookOfItsStateAndThePictureAndCountOfItsKind) {
    Asset("DataContainers/Server/Skins/skin_red", "Customization.SkinServerData",
          R"("Id": "skin_red", "BaseSkinId": "skin_base")");
    Asset("DataContainers/Server/Avatars/avatar_1", "AvatarServerData", R"("Id": "avatar_1")");
    RegistryData::LoadOnlyMenuObjects();
    using Items::AvatarItemIconView, Items::CardIconView, Items::ChestItemIconView, Items::CurrencyItemIconView,
        Items::SkinItemIconView;
    const struct {
        const char* id;
        LoginRewardState state;
        std::string picture;
        // The currency's composed count, or the card's or chest's title count; none for the others.
        std::string currencyCount;
        std::optional<std::int32_t> titleCount;
    } days[] = {{"gold", LoginRewardState::Acquired, "currency", "<sprite=1>5", std::nullopt},
                {"201", LoginRewardState::Unlocked, "card", "", 6},
                {"400001", LoginRewardState::Locked, "chest", "", 7},
                {"skin_red", LoginRewardState::Locked, "skin", "", std::nullopt},
                {"avatar_1", LoginRewardState::Locked, "avatar", "", std::nullopt},
                {"gems", LoginRewardState::Locked, "currency", "<sprite=0>10", std::nullopt}};
    // Rises by one per day, so each tile has its own count: 5 for gold, 6 for the card, 7 for the
    // chest, up to 10 for gems. A count shown on the wrong tile would not match.
    std::int32_t amount = 5;
    for (const auto& day : days) {
        service.Day(day.id, amount++, day.state);
    }
    Start();
    // The sixth day is the last one, so gems is checked on the big tile and the other five on
    // small ones.
    for (std::int32_t day = 1; day <= 6; ++day) {
        const auto& expected = days[day - 1];
        SCOPED_TRACE(expected.id);
        ASSERT_NE(Tile(day), nullptr);
        LoginRewardItemView& view = Tile(day)->View();
        EXPECT_EQ(view._claimed.Get()->activeSelf(), expected.state == LoginRewardState::Acquired);
        EXPECT_EQ(view._unlocked.Get()->activeSelf(), expected.state == LoginRewardState::Unlocked);
        EXPECT_EQ(view._locked.Get()->activeSelf(), expected.state == LoginRewardState::Locked);
        Items::ItemDataView* picture = view._itemView.Get();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->ItemData(), nullptr);
        EXPECT_EQ(picture->ItemData()->Id, expected.id);
        Engine::GameObject& drawn = picture->gameObject();
        // The icon component on the drawn object tells which template the tile was made from,
        // independently of the data bound to it.
        const std::string kind = drawn.GetComponent<CardIconView>()           ? "card"
                                 : drawn.GetComponent<ChestItemIconView>()    ? "chest"
                                 : drawn.GetComponent<CurrencyItemIconView>() ? "currency"
                                 : drawn.GetComponent<SkinItemIconView>()     ? "skin"
                                 : drawn.GetComponent<AvatarItemIconView>()   ? "avatar"
                                                                              : "none";
        EXPECT_EQ(kind, expected.picture) << "the tile comes from its kind's template";
        // A tile without a currency count view yields an empty string, which is what the table
        // expects for every kind but currency.
        EXPECT_EQ(view._currencyCountView ? view._currencyCountView.Get()->ComposedText() : "", expected.currencyCount);
        // A card counts through the card's title and count, a chest through the item's.
        std::optional<std::int32_t> titleCount;
        if (const auto* card = view._cardTitleAndCountView.Get()) {
            titleCount = card->_itemCount;
        } else if (const auto* chest = view._titleAndCountView.Get()) {
            titleCount = chest->_count;
        }
        EXPECT_EQ(titleCount, expected.titleCount);
        EXPECT_EQ(view._cardTitleAndCountView.Get() != nullptr, expected.picture == "card");
    }
}

TEST_F(LoginRewardsTest, ASmallTileBeyondTheSmallHoldersGoesUnderTheWindowItself) {
    service.Day("gold", 50, LoginRewardState::Unlocked);
    // Eight days make seven small tiles for six holders. Day 7 has no holder left and falls back
    // to the window's own transform, while day 8, the last, still gets the big holder.
    for (int day = 2; day <= 8; ++day) {
        service.Day("201", day, LoginRewardState::Locked);
    }
    Start();
    ASSERT_EQ(View()._smallItemHolders.size(), 6U);
    ASSERT_EQ(Window()->Items().size(), 8U);
    EXPECT_EQ(Tile(6)->transform().parent(), View()._smallItemHolders[5].Get());
    EXPECT_EQ(Tile(7)->transform().parent(), &View().transform()) << "one day more than the holders";
    EXPECT_EQ(Tile(8)->transform().parent(), View()._bigItemHolder.Get());
}

TEST(LoginRewardItemDataTest, TheKindFollowsTheRecordsClassAndAnyOtherOrNoneIsAnAvatar) {
    const struct {
        std::shared_ptr<Identified> record;
        ItemDataType type;
    } cases[] = {
        {std::make_shared<DataContainers::CardServerData>(), ItemDataType::Card},
        {std::make_shared<DataContainers::ChestServerData>(), ItemDataType::Chest},
        {std::make_shared<DataContainers::CurrencyServerData>(), ItemDataType::Currency},
        {std::make_shared<DataContainers::Customization::SkinServerData>(), ItemDataType::Customization},
        {std::make_shared<DataContainers::AvatarServerData>(), ItemDataType::Avatar},
        {std::make_shared<DataContainers::DailyQuestServerData>(), ItemDataType::Avatar},
        {nullptr, ItemDataType::Avatar},
    };
    for (const auto& c : cases) {
        // The reward is null on purpose: the type is taken from the record alone, so nothing else
        // is needed to build the item.
        LoginRewardItemData day(nullptr, LoginRewardState::Unlocked, 3, c.record);
        EXPECT_EQ(day.Type(), c.type) << static_cast<int>(c.type);
        EXPECT_EQ(day.State().Value(), LoginRewardState::Unlocked);
    }
}

TEST_F(LoginRewardsTest, BothTileChainsAskCardChestCurrencySkinAvatarInTurnAndMakeNoTileForAnotherRecord) {
    Seven();
    Start();
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big" : "small");
        // The two containers are different classes, so one branch is cast to the shared base to
        // give the conditional a common type.
        LoginRewardItemFactoryContainer* container =
            big ? static_cast<LoginRewardItemFactoryContainer*>(
                      Window()->gameObject().GetComponent<BigLoginRewardItemFactoryContainer>())
                : Window()->gameObject().GetComponent<SmallLoginRewardItemFactoryContainer>();
        ASSERT_NE(container, nullptr);
        std::vector<std::string> ids;
        for (const auto& factory : container->Factories()) {
            ids.push_back(factory->Id());
        }
        const std::string size = big ? "Big" : "Small";
        // The order matters as well as the content, since the factories are asked in turn.
        EXPECT_EQ(ids, (std::vector<std::string>{size + "CardFactory", size + "ChestFactory", size + "CurrencyFactory",
                                                 size + "SkinFactory", size + "AvatarFactory"}));
        auto reward = std::make_shared<DataContainers::LoginReward::LoginRewardData>();
        reward->Id = "q1";
        auto quest = std::make_shared<DataContainers::DailyQuestServerData>();
        quest->Id = "q1";
        // Both records give the item type Avatar, yet no tile may come out. The avatar factory
        // therefore cannot go by the item's type alone.
        for (std::shared_ptr<Identified> record : {std::shared_ptr<Identified>(quest), std::shared_ptr<Identified>()}) {
            auto day = std::make_shared<LoginRewardItemData>(reward, LoginRewardState::Locked, 1, record);
            EXPECT_EQ(container->CreateItem(day), nullptr) << (record ? "a quest record" : "no record");
        }
    }
}

TEST_F(LoginRewardsTest, TheCountdownShowsTheLocalizedRemainingTimeAtOnceAndEachSecondUntilZero) {
    root.Write("Localization/English.json",
               R"({"Culture": "en-US", "UI_LOGIN_REWARD_TXT_ENDS_IN": "Ends in", "TIME_SECOND": "s",)"
               R"( "TIME_MINUTE": "m", "TIME_HOUR": "h", "UI_PROFILE_PROFILE_TXT_TIME_DAY": "d"})");
    // Drops resources already loaded, so that the language file just written is the one read when
    // the localization is set.
    Engine::Resources::UnloadAll();
    ASSERT_TRUE(Localization::SetDynamic(nullptr));
    // The text right away, then a second later each time.
    const struct {
        TimeSpan remaining;
        std::vector<std::string> shown;
    } cases[] = {
        // A second off 2 days 3 hours already reads 2 days 2 hours.
        {TimeSpan::FromSeconds(2 * 86400 + 3 * 3600), {"Ends in 2d 03h", "Ends in 2d 02h", "Ends in 2d 02h"}},
        {TimeSpan::FromSeconds(3), {"Ends in 03s", "Ends in 02s", "Ends in 01s", "Ends in 01s", "Ends in 01s"}},
        // Past the campaign's end with a day still to claim: the window opens and shows no time left.
        {TimeSpan::FromSeconds(-3600), {"Ends in 00s", "Ends in 00s"}},
    };
    for (const auto& c : cases) {
        service.Remaining = c.remaining;
        service.Days.clear();
        Seven();
        Start();
        ASSERT_NE(Window(), nullptr);
        // The queue is never turned in this test, so the search includes inactive objects to find
        // the countdown in a window not yet shown.
        auto* text = Window()->gameObject().GetComponentInChildren<RemainTimeView>(true)->_remainText.Get();
        std::vector<std::string> shown;
        for (std::size_t second = 0; second < c.shown.size(); ++second) {
            // Reads the text before letting a second pass, so the first entry is what stands there
            // right after Start.
            shown.push_back(text->text());
            Seconds(1.0);
        }
        EXPECT_EQ(shown, c.shown);
        View().CloseClicked();
        Frames(1);
    }
}

// The welcome screen's news check, held by hand.
struct WelcomeDouble final : Engine::MonoBehaviour, Shell::IWelcomeScreenPresenter {
    // Changed directly by the test. Check does nothing, so the state cannot move on by itself.
    Shell::WelcomeScreenState Value = Shell::WelcomeScreenState::Checking;
    void Check() override {}
    Shell::WelcomeScreenState State() const override { return Value; }
};

TEST_F(LoginRewardsTest, TheWindowJoinsThePopUpQueueOnlyOnceTheWelcomeScreensCheckIsOver) {
    auto* welcome = Engine::GameObject::Create("Welcome").AddComponent<WelcomeDouble>();
    // Must be in the slot before Start, so that the manager finds a check still running when its
    // window is ready.
    Shell::MenuServiceInstances::WelcomeScreenPresenter.Set(welcome);
    Seven();
    Start();
    ASSERT_NE(Window(), nullptr);
    // The window already exists here. The extra frames show that it is held back by the welcome
    // screen and not merely slow to queue.
    Frames(5);
    EXPECT_TRUE(popups->Added.empty()) << "while the news are checked";
    welcome->Value = Shell::WelcomeScreenState::Opened;
    Frames(2);
    EXPECT_EQ(popups->Added.size(), 1U);
    // The slot is shared beyond this test, so the double is taken out again to keep later tests
    // from finding it.
    Shell::MenuServiceInstances::WelcomeScreenPresenter.Set(nullptr);
}

} // namespace
} // namespace VT::MainMenu::LoginRewards
