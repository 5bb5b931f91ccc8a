/*
 * Tests the two ways purchases are held back: a full-menu blocker shown while a platform purchase
 * runs, and a block on the shop during a match search. In the first half, events of an IAPDouble
 * drive a UIBlockerPresenter, which shows or hides a recorded view and delays hiding for the
 * internet or after a cancellation. In the second, a matchmaking double announces states to
 * BlockPurchase, which calls the store window and the special offers, and both write to one shared
 * record. Time passes through Frames, so waits are counted in frames. The subjects listen to
 * doubles owned by the fixture or test, and so are destroyed before them.
 */
#include "menu/shop/purchase/PurchaseBlocking.h"
#include "menu/shop/test/ShopDoubles.h"

#include "app/Telemetry.h"
#include "core/observables/ObservableValue.h"
#include "data/meta/StoreServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

// Keeps the cover and the spinner as separate flags, so a test can notice one being left on
// without the other.
struct BlockerViewRecord final : IUIBlockerView {
    bool shown = false;
    bool spinning = false;
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    void PlayLoadingAnimation() override { spinning = true; }
    void StopLoadingAnimation() override { spinning = false; }
};

// The destructor body runs before the members and the WorldFixture base are torn down, so the
// presenter goes while iap and view still exist.
struct BlockerTest : Testing::WorldFixture {
    Testing::IAPDouble iap;
    BlockerViewRecord view;
    ConnectionStatus internet = ConnectionStatus::Yes;
    UIBlockerPresenter* presenter = nullptr;

    BlockerTest() {
        presenter = Engine::GameObject::Create("Blocker").AddComponent<UIBlockerPresenter>();
        // The presenter gets a function, not a value, so a test can change internet in the middle
        // of a wait and the next check sees it.
        presenter->_internetStatus = [this] { return internet; };
        presenter->Construct(iap, view);
    }
    // The doubles go before the world does.
    ~BlockerTest() override { Engine::Object::DestroyImmediate(&presenter->gameObject()); }
    // Tests call this between the purchase's start and its end, because the failure reason has to
    // be known when the end decides how long to hold the blocker.
    void Cancel() { iap.failed.Invoke(Sdk::PurchaseFailureReason::UserCancelled); }
};

// The end of a purchase only asks for the hide. Both Checking and No keep it pending, and once the
// status is Yes the cover and the spinner go within two frames.
TEST_F(BlockerTest, ThePurchaseShowsTheBlockerAndItsEndHidesItOnlyOnceTheInternetIsUp) {
    iap.active.Invoke(true);
    EXPECT_TRUE(view.shown && view.spinning);
    internet = ConnectionStatus::Checking;
    iap.active.Invoke(false);
    Frames(5);
    EXPECT_TRUE(view.shown) << "checking is not connected";
    internet = ConnectionStatus::No;
    Frames(5);
    EXPECT_TRUE(view.shown);
    internet = ConnectionStatus::Yes;
    Frames(2);
    EXPECT_FALSE(view.shown || view.spinning);
}

TEST_F(BlockerTest, APurchaseBegunWhileTheHideWaitsKeepsTheBlocker) {
    internet = ConnectionStatus::No;
    iap.active.Invoke(true);
    iap.active.Invoke(false);
    Frames(2);
    // The new purchase must drop the pending hide. If it survived, the five connected frames below
    // would uncover the menu in the middle of a purchase.
    iap.active.Invoke(true);
    internet = ConnectionStatus::Yes;
    Frames(5);
    EXPECT_TRUE(view.shown && view.spinning);
    // Dropping the old hide must not disable later ones, so this purchase's own end still uncovers
    // the menu.
    iap.active.Invoke(false);
    Frames(2);
    EXPECT_FALSE(view.shown);
}

TEST_F(BlockerTest, ACancellationHoldsTheBlockerForTheCancelWaitThenUntilTheInternetIsBack) {
    iap.active.Invoke(true);
    Cancel();
    iap.active.Invoke(false);
    // The frames run 0.02 s each: one frame short of the second, then one frame past it.
    Frames(49);
    EXPECT_TRUE(view.shown) << "0.98 s after the cancellation";
    Frames(2);
    EXPECT_FALSE(view.shown) << "1.02 s after the cancellation";

    // The second round shows that the two conditions add up. After 100 frames, or 2 s, the cancel
    // wait is long over, so only the missing internet can still hold the blocker.
    iap.active.Invoke(true);
    Cancel();
    internet = ConnectionStatus::No;
    iap.active.Invoke(false);
    Frames(100);
    EXPECT_TRUE(view.shown) << "no internet keeps it after the wait";
    internet = ConnectionStatus::Yes;
    Frames(3);
    EXPECT_FALSE(view.shown);
}

// With the internet up, two frames are 0.04 s, far short of the one-second cancel wait, so a
// reason wrongly treated as a cancellation would leave the view shown.
TEST_F(BlockerTest, OnlyTheUsersCancellationHoldsTheBlocker) {
    for (const auto reason : {Sdk::PurchaseFailureReason::PaymentDeclined, Sdk::PurchaseFailureReason::Unknown,
                              Sdk::PurchaseFailureReason::ProductUnavailable}) {
        iap.active.Invoke(true);
        iap.failed.Invoke(reason);
        iap.active.Invoke(false);
        Frames(2);
        EXPECT_FALSE(view.shown) << static_cast<int>(reason);
    }
}

TEST_F(BlockerTest, TheViewCoversTheMenuAndRestartsItsTurnOnEveryPlay) {
    Engine::GameObject& object = Engine::GameObject::Create("View");
    auto* blockerView = object.AddComponent<UIBlockerView>();
    Engine::GameObject& cover = Engine::GameObject::Create("Cover");
    Engine::GameObject& image = Engine::GameObject::Create("Image");
    cover.SetActive(false);
    // The references and the speed are set before the first play, since that play makes the tween
    // and later plays reuse it.
    blockerView->_blocker = &cover;
    blockerView->_loadingImage = &image.transform();
    // Despite its name this is the seconds one turn takes, so a larger value turns the image more
    // slowly.
    blockerView->_rotateSpeed = 2.0F;
    blockerView->Show();
    EXPECT_TRUE(cover.activeSelf());
    blockerView->PlayLoadingAnimation();
    const auto tween = blockerView->RotateTween();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->loops(), -1);
    // The tween has to outlive its stops to be replayed, so it must not kill itself.
    EXPECT_FALSE(tween->autoKill());
    EXPECT_FLOAT_EQ(tween->Duration(false), 2.0F) << "one turn takes the rotate speed";
    Frames(25);
    EXPECT_TRUE(tween->IsPlaying());
    // 25 frames of 0.02 s make 0.5 s, a quarter of the turn; the tolerance leaves room for one
    // frame more or less.
    EXPECT_NEAR(tween->Elapsed(false), 0.5F, 0.03F);
    blockerView->PlayLoadingAnimation();
    EXPECT_EQ(blockerView->RotateTween(), tween) << "made once";
    EXPECT_NEAR(tween->Elapsed(false), 0.0F, 0.001F) << "each play starts the turn again";
    blockerView->StopLoadingAnimation();
    // Ten more frames would add 0.2 s if the tween were only rewound and not also stopped.
    Frames(10);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_NEAR(tween->Elapsed(false), 0.0F, 0.001F) << "rewound";
    EXPECT_NEAR(image.transform().localRotation().eulerAngles().z, 0.0F, 0.01F);
    blockerView->Hide();
    EXPECT_FALSE(cover.activeSelf());
}

TEST_F(BlockerTest, TheAssembledBlockerCoversTheWholeMenuWithAPictureThatTurnsAndTakesNoTap) {
    Engine::GameObject& menu = Engine::CreateUIObject("MenuCanvas");
    menu.AddComponent<Engine::Canvas>();
    Engine::GameObject& unit = Engine::StretchOverParent(Engine::CreateUIChild(menu, "Unit"));
    AddPurchaseBlocking(unit);
    Engine::GameObject& holder = unit.transform().Find("UIBlocker")->gameObject();
    auto* blockerView = holder.GetComponent<UIBlockerView>();
    ASSERT_NE(blockerView, nullptr);
    Engine::GameObject* cover = blockerView->_blocker.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->activeSelf()) << "hidden until a purchase runs";
    // The corners are read after a frame has run, so that the layout can settle first.
    Frames(1);
    const auto menuCorners = Engine::RectOf(menu).GetWorldCorners();
    const auto coverCorners = Engine::RectOf(*cover).GetWorldCorners();
    for (std::size_t i = 0; i < menuCorners.size(); ++i) {
        EXPECT_NEAR(coverCorners[i].x, menuCorners[i].x, 0.01F) << i;
        EXPECT_NEAR(coverCorners[i].y, menuCorners[i].y, 0.01F) << i;
    }
    // Guards the loop above, which would also pass if the menu and the cover had both collapsed to
    // nothing.
    EXPECT_GT(menuCorners[2].x - menuCorners[0].x, 100.0F) << "the menu is the screen's size";
    auto* canvas = cover->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting()) << "drawn over the menu's windows";
    ASSERT_NE(cover->GetComponent<Engine::Image>(), nullptr);
    EXPECT_TRUE(cover->GetComponent<Engine::Image>()->raycastTarget()) << "the cover catches every tap";

    Engine::Transform* loading = blockerView->_loadingImage.Get();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->parent(), &cover->transform());
    auto* picture = loading->gameObject().GetComponent<Engine::Image>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->sprite(), nullptr) << "the turning picture draws a sprite";
    EXPECT_FALSE(picture->sprite()->name().empty());
    EXPECT_EQ(Engine::RectOf(loading->gameObject()).sizeDelta(), picture->sprite()->rect().size());
    // The picture lies over the cover, so it leaves taps to the cover, which is there to catch
    // them.
    EXPECT_FALSE(picture->raycastTarget());

    blockerView->Show();
    blockerView->PlayLoadingAnimation();
    Frames(13);
    EXPECT_TRUE(cover->activeInHierarchy());
    // 13 frames of 0.02 s are 0.26 s, or 93.6 degrees at a turn a second. Angles read from 0 to
    // 360, so a clockwise turn shows as 360 - 93.6 = 266.4. One frame is 7.2 degrees, which the
    // tolerance of 12 covers.
    EXPECT_NEAR(loading->localRotation().eulerAngles().z, 360.0F - 360.0F * 0.26F, 12.0F)
        << "turning clockwise, a turn a second";
    blockerView->Hide();
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(BlockerTest, ADestroyedBlockerLeavesTheStoresEventsAndHearsThemNoMore) {
    // Construct added one listener to each event. Checking this first gives the zero counts below
    // their meaning.
    ASSERT_EQ(iap.active.Count(), 1U);
    ASSERT_EQ(iap.failed.Count(), 1U);
    Engine::Object::DestroyImmediate(&presenter->gameObject());
    EXPECT_EQ(iap.active.Count(), 0U);
    EXPECT_EQ(iap.failed.Count(), 0U);
    iap.active.Invoke(true);
    EXPECT_FALSE(view.shown);
    // The fixture's own clean-up finds a new blocker to go.
    presenter = Engine::GameObject::Create("Blocker").AddComponent<UIBlockerPresenter>();
}

// The environment's internet probe, switched by hand.
class InternetSwitch final : public IInternetConnectionProbe {
public:
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    // Does nothing, so the status changes only when a test sets it.
    void Probe() override {}
    IReadOnlyObservable<ConnectionStatus>& Status() override { return status; }
    // Public and writable for the tests, while the code under test gets the same object as a
    // read-only observable through Status().
    ObservableConnectionStatus status{ConnectionStatus::No};

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
};

TEST_F(BlockerTest, WithoutASourceSetTheHideWaitsOnTheEnvironmentsInternetStatus) {
    // Declared before the environment, which holds a pointer to it, and still alive when the
    // environment is destroyed at the end.
    InternetSwitch probe;
    Engine::GameObject& environment = Engine::GameObject::Create("Environment");
    environment.AddComponent<Telemetry>()->InternetConnectionProbe.Value(&probe);
    environment.AddComponent<EnvironmentSingleton>();
    // With no function set, the presenter falls back to the probe of the environment's Telemetry.
    presenter->_internetStatus = nullptr;
    iap.active.Invoke(true);
    iap.active.Invoke(false);
    for (const ConnectionStatus status : {ConnectionStatus::No, ConnectionStatus::Checking}) {
        probe.status.Value(status);
        Frames(5);
        EXPECT_TRUE(view.shown) << static_cast<int>(status);
    }
    probe.status.Value(ConnectionStatus::Yes);
    Frames(2);
    EXPECT_FALSE(view.shown);
    Engine::Object::DestroyImmediate(&environment);
}

// ---- the match search block ----

struct SearchingMatchmaking final : MainMenu::IMatchmakingSystem {
    MainMenu::StateChangedEvent changed;
    MatchmakingState state = MatchmakingState::None;
    MatchmakingResult result = MatchmakingResult::None;
    MainMenu::StateChangedEvent& OnStateChanged() override { return changed; }
    void StartSearchShowdownTierOne() override {}
    void StartSearchShowdownTierThree() override {}
    void StartSearchShowdown() override {}
    void SetReady(bool) override {}
    void StartTutorialMatch() override {}
    void StartSearchDuel() override {}
    void StartSearchDuelPvE() override {}
    void StartSearchDuelPvEFast() override {}
    void StartSearchDuelMaster() override {}
    void CancelSearch() override {}
    void CancelSquadSearch() override {}
    MatchmakingState GetCurrentState() override { return state; }
    MatchmakingResult GetCurrentResult() override { return result; }
    LatencyQuality GetLatencyQuality() override { return {}; }
    void RestartSearch(bool) override {}
    // State and result are stored before the event fires, so a listener that asks for them gets
    // the new ones. The event carries only the two states, so the result has to be asked for.
    // Leaving withResult out resets the result to None.
    void Enter(MatchmakingState next, MatchmakingResult withResult = MatchmakingResult::None) {
        const MatchmakingState old = state;
        state = next;
        result = withResult;
        changed.Invoke(old, next);
    }
};

// Records the blocks of the store window and of the special offers; a block's action is kept to be run.
struct BlockRecord {
    std::vector<std::string> calls;
    // Both doubles write here, so the later block wins. As the offers are blocked after the store,
    // a search leaves the offers' action in place.
    std::function<void()> action;
};

struct BlockedStoreWindow final : IStoreWindowPresenter {
    BlockRecord& record;
    Engine::Event<void()> fullyOpened;
    explicit BlockedStoreWindow(BlockRecord& r) : record(r) {}
    void Open() override {}
    void ShowSection(int, std::function<void()>) override {}
    Engine::Event<void()>& OnFullyOpened() override { return fullyOpened; }
    void SetData(DataContainers::Meta::Store::IStoreServerData&) override {}
    void ShowGemsBundle(int) override {}
    void PrepareHighlightDailyOffer() override {}
    void HighlightDailyOffer() override {}
    void BlockAllPurchases(std::function<void()> blockAction) override {
        record.calls.push_back("store block");
        record.action = std::move(blockAction);
    }
    void UnblockAllPurchases() override { record.calls.push_back("store unblock"); }
    bool IsOpen() const override { return false; }
};

struct BlockedSpecialOffers final : ISpecialOfferPurchaseBlock {
    BlockRecord& record;
    explicit BlockedSpecialOffers(BlockRecord& r) : record(r) {}
    void BlockPurchase(std::function<void()> blockAction) override {
        record.calls.push_back("offers block");
        record.action = std::move(blockAction);
    }
    void UnblockPurchase() override { record.calls.push_back("offers unblock"); }
};

// The record is declared before store and offers because both keep a reference to it from
// construction.
struct SearchBlockTest : Testing::WorldFixture {
    BlockRecord record;
    BlockedStoreWindow store{record};
    BlockedSpecialOffers offers{record};
    SearchingMatchmaking matchmaking;
    BlockPurchase* block = nullptr;
    Profile* holder = nullptr;

    SearchBlockTest() {
        holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        block = Engine::GameObject::Create("Block").AddComponent<BlockPurchase>();
        block->Construct(store, &offers, matchmaking);
    }
    ~SearchBlockTest() override {
        // One test destroys the block itself, so the clean-up asks for a live one first.
        if (BlockPurchase* live = Engine::Ref<BlockPurchase>(block).Get()) {
            Engine::Object::DestroyImmediate(&live->gameObject());
        }
    }
    // The block subscribes in the frames after a profile is set, so a test calls this before
    // entering any state it wants heard.
    void LoadProfile() {
        holder->CurrentProfile(std::make_shared<ProfileModel>());
        Frames(2);
    }
};

TEST_F(SearchBlockTest, TheBlockIsInertUntilAProfileIsLoaded) {
    Frames(3);
    // This state is lost, not saved up: after the profile loads, exactly one pair of blocks is
    // expected, from the second Preparing.
    matchmaking.Enter(MatchmakingState::Preparing);
    EXPECT_TRUE(record.calls.empty());
    LoadProfile();
    ASSERT_TRUE(block->Subscribed());
    matchmaking.Enter(MatchmakingState::Preparing);
    EXPECT_EQ(record.calls, (std::vector<std::string>{"store block", "offers block"}));
}

// Preparing blocks, and the later search states leave that block standing. For None and Complete
// the result decides: Complete with None unblocks, Complete with Succeed does nothing.
TEST_F(SearchBlockTest, EachStateBlocksUnblocksOrLeavesThePurchases) {
    LoadProfile();
    struct Case {
        MatchmakingState state;
        MatchmakingResult result;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> unblock{"store unblock", "offers unblock"};
    const Case cases[] = {
        {MatchmakingState::Preparing, MatchmakingResult::None, {"store block", "offers block"}},
        {MatchmakingState::SearchRequested, MatchmakingResult::None, {}},
        {MatchmakingState::Searching, MatchmakingResult::None, {}},
        {MatchmakingState::Placing, MatchmakingResult::None, {}},
        {MatchmakingState::None, MatchmakingResult::Canceled, unblock},
        {MatchmakingState::None, MatchmakingResult::Failed, unblock},
        {MatchmakingState::Complete, MatchmakingResult::None, unblock},
        {MatchmakingState::Complete, MatchmakingResult::Succeed, {}},
        {MatchmakingState::None, MatchmakingResult::Succeed, {}},
    };
    // The cases share one block and run in order. Three unblocks follow each other with no block
    // in between, so each is passed on even when purchases are already open.
    for (const Case& c : cases) {
        record.calls.clear();
        matchmaking.Enter(c.state, c.result);
        EXPECT_EQ(record.calls, c.calls) << static_cast<int>(c.state) << " " << static_cast<int>(c.result);
    }
}

TEST_F(SearchBlockTest, TheBlockActionWarnsWithTheBlockText) {
    LoadProfile();
    matchmaking.Enter(MatchmakingState::Preparing);
    ASSERT_TRUE(record.action);
    // Without a warning window the action only logs; it must not throw.
    record.action();
    // Still the two blocks from Preparing: running the action neither blocks nor unblocks
    // anything.
    EXPECT_EQ(record.calls.size(), 2U);
}

TEST_F(SearchBlockTest, ADestroyedBlockHearsNoMoreStates) {
    LoadProfile();
    Engine::Object::DestroyImmediate(&block->gameObject());
    matchmaking.Enter(MatchmakingState::Preparing);
    EXPECT_TRUE(record.calls.empty());
}

TEST_F(SearchBlockTest, ABlockLeftWithoutAMatchmakingSystemStaysInertOnceAProfileIsLoaded) {
    // Construct is not called on this one, while the fixture's block was constructed. The same
    // profile load therefore subscribes one and not the other.
    auto* bare = Engine::GameObject::Create("BareBlock").AddComponent<BlockPurchase>();
    LoadProfile();
    EXPECT_FALSE(bare->Subscribed());
    EXPECT_TRUE(block->Subscribed());
}

TEST_F(SearchBlockTest, AMenuWithoutAMatchmakingSystemSaysSoAndStillCoversPlatformPurchases) {
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    Engine::GameObject& unit = Engine::CreateUIChild(canvas, "Unit");
    AddPurchaseBlocking(unit);
    Testing::IAPDouble iap;
    // The capture starts before the construction, whose warning it has to catch.
    Engine::LogCapture log;
    ConstructPurchaseBlocking(unit, iap, store, &offers);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no matchmaking system; purchases stay open during searches"));
    LoadProfile();
    EXPECT_FALSE(unit.GetComponent<BlockPurchase>()->Subscribed());
    // The platform blocker hangs on the purchase events alone, so it still covers the menu
    // although the search block never subscribed.
    iap.active.Invoke(true);
    EXPECT_TRUE(unit.transform().Find("UIBlocker/Blocker")->gameObject().activeSelf());
    // The canvas holds a presenter listening to the local iap, so it is destroyed while iap is
    // still in scope.
    Engine::Object::DestroyImmediate(&canvas);
}

} // namespace
} // namespace VT::Shop
