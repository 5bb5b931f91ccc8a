#include "menu/chests/test/ChestsTesting.h"

#include "data/backend/AsyncOperation.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/chests/LoginRewards.h"
#include "menu/shell/ServicesOrderController.h"

namespace VT::MainMenu::LoginRewards {
namespace {

using Lootbox::Testing::ChestsFixture;

class FakeLoginRewards final : public Services::ILoginRewardService {
public:
    struct Claim {
        std::string Id;
        std::int32_t Day = 0;
    };
    std::vector<RewardStatus> Days;
    std::vector<Claim> Claims;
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
        if (Succeeds && Grant) {
            Grant(reward->GetId());
        }
        callback(Succeeds);
        return nullptr;
    }
    bool IsNewLoginRewardDay() const override { return false; }
    std::shared_ptr<AsyncOperation<bool>> RegisterNewLoginRewardDay(std::function<void(bool)>) override {
        auto done = std::make_shared<AsyncOperation<bool>>();
        done->CompleteWithData(false);
        return done;
    }
    std::vector<RewardStatus> GetRewardsStatus() const override { return Days; }
    std::optional<TimeSpan> GetCampaignRemainingTime() const override {
        return TimeSpan::FromSeconds(2 * 86400 + 3 * 3600);
    }
    void Inject(std::shared_ptr<IPlayerClientDataAdapter>) override {}

    void Day(const std::string& id, std::int32_t amount, LoginRewardState state) {
        auto data = std::make_shared<DataContainers::LoginReward::LoginRewardData>();
        data->Id = id;
        data->Amount = amount;
        Days.emplace_back(data, state);
    }

private:
    RewardAcquired _acquired;
};

struct LoginRewardsTest : ChestsFixture {
    FakeLoginRewards service;
    LoginRewardManagerPresenter* manager = nullptr;

    // The menu once, then the start-up order's check.
    void Start() {
        if (!manager) {
            Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
            AddCurrencyFlights(canvas);
            Lootbox::AddChests(canvas, &service);
            Frames(1);
        }
        auto* slot = Shell::MenuServiceInstances::LoginRewardManagerPresenter.Get();
        manager = dynamic_cast<LoginRewardManagerPresenter*>(slot);
        ASSERT_NE(manager, nullptr) << "the start-up order finds the manager";
        slot->Check();
        Frames(3);
    }
    LoginRewardWindowPresenter* Window() const { return manager->Window(); }
    LoginRewardWindowView& View() const { return *Window()->gameObject().GetComponent<LoginRewardWindowView>(); }
    Engine::Button& ClaimButton() const { return *View()._claimButton.Get(); }
    LoginRewardItemPresenter* Tile(std::int32_t day) const {
        for (const auto& [item, tile] : Window()->Items()) {
            if (item->Day() == day) {
                return tile.Get();
            }
        }
        return nullptr;
    }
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
        EXPECT_EQ(Tile(day)->transform().parent(), View()._smallItemHolders[day - 1].Get()) << day;
    }
    EXPECT_EQ(Tile(7)->transform().parent(), View()._bigItemHolder.Get());
    EXPECT_EQ(Tile(1)->View().State(), ViewState::Unlocked);
    EXPECT_EQ(Tile(2)->View().State(), ViewState::Locked);
}

TEST_F(LoginRewardsTest, AOneDayCampaignHasOnlyTheBigTile) {
    service.Day("gold", 50, LoginRewardState::Unlocked);
    Start();
    ASSERT_EQ(Window()->Items().size(), 1U);
    EXPECT_EQ(Tile(1)->transform().parent(), View()._bigItemHolder.Get());
}

TEST_F(LoginRewardsTest, NothingClaimableMakesNoWindow) {
    for (auto state : {LoginRewardState::Acquired, LoginRewardState::Locked}) {
        service.Day("gold", 50, state);
    }
    Start();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(popups->Added.empty());
}

TEST_F(LoginRewardsTest, TheWindowQueuesAtItsPriorityAndCannotBeHiddenFromOutside) {
    Seven();
    Start();
    ASSERT_EQ(popups->Added.size(), 1U);
    EXPECT_EQ(static_cast<int>(popups->Added[0]->Priority()), 15);
    EXPECT_FALSE(dynamic_cast<Shell::IRegisteringWindow*>(popups->Added[0])->CanBeHided());
    popups->Turn();
    EXPECT_TRUE(View().IsShown());
}

TEST_F(LoginRewardsTest, TheClaimSendsTheDayAfterTheLastClaimedAndADoublePressSendsOne) {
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
    EXPECT_EQ(counts.front(), 951);
    EXPECT_EQ(counts.back(), 1000);
}

TEST_F(LoginRewardsTest, AClaimedCardOpensTheNewCardsWindowAndAFailedClaimPlaysNothing) {
    service.Day("201", 3, LoginRewardState::Unlocked);
    Start();
    popups->Turn();
    ClaimButton().Press();
    NewCardsWindow* cards = NewCardsWindow::Instance();
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->IsOpen);
    EXPECT_EQ(cards->_cardsHolder.Get()->childCount(), 1);

    cards->IsOpen = false;
    service.Succeeds = false;
    View().CloseClicked();
    Start();
    popups->Turn();
    ClaimButton().Press();
    EXPECT_FALSE(cards->IsOpen);
    EXPECT_EQ(Tile(1)->View().State(), ViewState::Claimed) << "shown as claimed all the same";
    EXPECT_TRUE(View()._closeButton.Get()->activeSelf());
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
    ASSERT_EQ(popups->Added.size(), 2U);
    popups->Turn();
    Frames(1);
    auto* window = Lootbox::ChestHarvestWindow::Instance();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "gift");
}

TEST_F(LoginRewardsTest, EachTileShowsTheLookOfItsStateAndACountOnlyForCurrencyCardAndChest) {
    Asset("DataContainers/Server/Skins/skin_red", "Customization.SkinServerData",
          R"("Id": "skin_red", "BaseSkinId": "skin_base")");
    Asset("DataContainers/Server/Avatars/avatar_1", "AvatarServerData", R"("Id": "avatar_1")");
    RegistryData::LoadOnlyMenuObjects();
    const struct {
        const char* id;
        LoginRewardState state;
        const char* count;
    } days[] = {{"gold", LoginRewardState::Acquired, "5"},  {"201", LoginRewardState::Unlocked, "6"},
                {"400001", LoginRewardState::Locked, "7"},  {"skin_red", LoginRewardState::Locked, ""},
                {"avatar_1", LoginRewardState::Locked, ""}, {"gold", LoginRewardState::Locked, "10"}};
    std::int32_t amount = 5;
    for (const auto& day : days) {
        service.Day(day.id, amount++, day.state);
    }
    Start();
    for (std::int32_t day = 1; day <= 6; ++day) {
        const auto& expected = days[day - 1];
        SCOPED_TRACE(expected.id);
        LoginRewardItemView& view = Tile(day)->View();
        EXPECT_EQ(view._claimed.Get()->activeSelf(), expected.state == LoginRewardState::Acquired);
        EXPECT_EQ(view._unlocked.Get()->activeSelf(), expected.state == LoginRewardState::Unlocked);
        EXPECT_EQ(view._locked.Get()->activeSelf(), expected.state == LoginRewardState::Locked);
        EXPECT_EQ(view._countText.Get()->text(), expected.count);
    }
}

// The welcome screen's news check, held by hand.
struct WelcomeDouble final : Engine::MonoBehaviour, Shell::IWelcomeScreenPresenter {
    Shell::WelcomeScreenState Value = Shell::WelcomeScreenState::Checking;
    void Check() override {}
    Shell::WelcomeScreenState State() const override { return Value; }
};

TEST_F(LoginRewardsTest, TheWindowJoinsThePopUpQueueOnlyOnceTheWelcomeScreensCheckIsOver) {
    auto* welcome = Engine::GameObject::Create("Welcome").AddComponent<WelcomeDouble>();
    Shell::MenuServiceInstances::WelcomeScreenPresenter.Set(welcome);
    Seven();
    Start();
    ASSERT_NE(Window(), nullptr);
    Frames(5);
    EXPECT_TRUE(popups->Added.empty()) << "while the news are checked";
    welcome->Value = Shell::WelcomeScreenState::Opened;
    Frames(2);
    EXPECT_EQ(popups->Added.size(), 1U);
    Shell::MenuServiceInstances::WelcomeScreenPresenter.Set(nullptr);
}

} // namespace
} // namespace VT::MainMenu::LoginRewards
