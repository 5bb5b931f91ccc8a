/*
 * Exercises the daily offer row from request to screen: the controller, the presenter that hands
 * rows to the store section, the animated view, the buy windows watching for expiry, and the
 * adapters and event sources around them. Doubles stand in for the neighbours and record calls as
 * strings or numbers. The generator double holds request callbacks until a test calls Answer, so
 * the state between request and reply can be checked. Time is driven by hand through the clock
 * double and the frame runner. Objects that listen to doubles must be destroyed while those
 * doubles still exist.
 */
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/daily_offers/DailyOfferViews.h"

#include "menu/shop/test/ShopDoubles.h"

#include "app/DialogWindowSystem.h"
#include "backend/push/ServerTimeInformer.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/OfferModels.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace VT::Shop::DailyOffers {
namespace {

using DataContainers::DailyOfferType;

// Returns a new object on each call. Two bundles with the same id are still different bundles,
// which the buy window tests rely on.
BundlePtr NamedBundle(const std::string& id) {
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    bundle->Id = id;
    return bundle;
}

// Falls back to the GUID when a bundle has no id; that is how an empty slot shows up as "NO_ITEMS"
// in the expected rows.
std::vector<std::string> Ids(const StoreBundles& bundles) {
    std::vector<std::string> ids;
    for (const auto& bundle : bundles) {
        ids.push_back(bundle->GetId().empty() ? bundle->GetGUID() : bundle->GetId());
    }
    return ids;
}

// The profile's row as the controller reads it; requests wait until the test answers them.
struct GeneratorDouble final : IDailyOfferGenerator {
    OfferList offers;
    DateTime received = DateTime(2026, 3, 10, 0, 0, 0, 0, DateTimeKind::Utc);
    // Set by hand and independent of the clock double, so a test can tell a request caused by a
    // passed day from one caused by the countdown.
    bool dayPassed = false;
    bool generated = false;
    std::vector<std::string> requests;
    // Callbacks in the order of their requests. Answer takes the oldest, so a test with two open
    // requests resolves them first in, first out.
    std::vector<OffersGenerated> pending;
    std::vector<std::string> removed;
    int builds = 0;

    DateTime GetReceivedDateTime() override { return received; }
    const OfferList& GetCurrentOffers() override { return offers; }
    bool DayPassed() override { return dayPassed; }
    BundlePtr Build(const std::string& kind, const Models::DailyOfferModel& offer) {
        ++builds;
        return NamedBundle(kind + ":" + offer.ItemId);
    }
    // The item id "broken" stands for an offer whose bundle cannot be made. The prefix Build adds
    // tells the tests which of the generator's methods the controller chose.
    BundlePtr GetCardStoreBundleData(int, const Models::DailyOfferModel& offer) override {
        return offer.ItemId == "broken" ? nullptr : Build("card", offer);
    }
    BundlePtr GetSpecialOfferStoreBundleData(int, const Models::DailyOfferModel& offer) override {
        return Build("special", offer);
    }
    BundlePtr GetGiftStoreBundleData(int, const Models::DailyOfferModel& offer) override {
        return Build("gift", offer);
    }
    BundlePtr GetCustomizationBundleData(int, const Models::DailyOfferModel&) override { return nullptr; }
    bool IsHaveGeneratedOffers() override { return generated; }
    void GenerateNewOffers(OffersGenerated done) override {
        requests.push_back("new");
        pending.push_back(std::move(done));
    }
    void GenerateOldOffers(OffersGenerated done) override {
        requests.push_back("old");
        pending.push_back(std::move(done));
    }
    void GenerateNewOffersWhenLeagueUpdated(OffersGenerated done) override {
        requests.push_back("league");
        pending.push_back(std::move(done));
    }
    void RemoveStoreItemData(const BundlePtr& bundle) override { removed.push_back(bundle->GetId()); }

    // The profile made the row and the request answers with its first changed slot.
    void Answer(std::vector<std::string> items, int startSlot) {
        // The stored row is replaced before the callback runs, because the controller reads the
        // offers back from here when it is told of the answer.
        offers.clear();
        for (const auto& item : items) {
            auto offer = std::make_shared<Models::DailyOfferModel>();
            offer->ItemId = item;
            // "empty" and the "gift" prefix are this double's own conventions: the first marks a
            // slot without an item through its GUID, the second selects the gift type. Other names
            // become cards.
            offer->GUID = item == "empty" ? "NO_ITEMS" : "guid";
            offer->OfferType = item.starts_with("gift") ? DailyOfferType::Gift : DailyOfferType::Card;
            offers.push_back(offer);
        }
        generated = true;
        // The callback is moved out and its entry erased before it is called, so a callback that
        // makes another request finds the queue in order. At least one request must be pending,
        // since front() on an empty vector is undefined.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        if (done) {
            done(startSlot);
        }
    }
};

// Starts twelve hours after the generator's received time, so a row is half a day old unless a
// test moves the clock.
struct ClockDouble final : IServerTimeController {
    DateTime now = DateTime(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);
    Engine::Event<void()> updated;
    Engine::Event<void()>& OnTimeUpdated() override { return updated; }
    void Unbind(const Engine::Delegate<void()>& action) override { updated -= action; }
    DateTime GetNowTime() override { return now; }
    DateTime GetUtcNowTime() override { return now; }
};

struct UpdateDouble final : IOfferUpdateController {
    Engine::Event<void()> update;
    Engine::Event<void()>& OnUpdate() override { return update; }
};

// Copies the ids at the time of the call, so a recorded row stays as it was shown even if the
// controller later changes or drops the list.
struct InterfaceDouble final : IDailyOfferInterfacePresenter {
    struct Shown {
        std::vector<std::string> ids;
        bool isNew;
        int startSlot;
    };
    std::vector<Shown> shown;
    std::vector<TimeSpan> remain;
    Engine::Event<void()> opened;
    Engine::Event<void()>& OnOpened() override { return opened; }
    void ShowNewOffers(const std::shared_ptr<StoreBundles>& bundles, bool isNew, int startSlot,
                       IDailyOfferControllerPresenter*) override {
        shown.push_back({Ids(*bundles), isNew, startSlot});
    }
    void SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter*) override { remain.push_back(time); }
};

// The controller is built against the four doubles before the first frame; a test can therefore
// still prepare a stored row or the passed day before the controller starts.
struct DailyOfferControllerTest : Testing::WorldFixture {
    GeneratorDouble generator;
    ClockDouble serverClock;
    UpdateDouble update;
    InterfaceDouble presenter;
    Engine::GameObject& object = Engine::GameObject::Create("DailyOffers");
    DailyOfferControllerPresenter* controller = object.AddComponent<DailyOfferControllerPresenter>();
    std::vector<std::vector<std::string>> generatedRows;
    std::vector<int> generatedSlots;
    int started = 0;

    DailyOfferControllerTest() {
        controller->Construct(generator, serverClock, update, presenter);
        controller->OnNewOffersGenerated() += [this](const StoreBundles& bundles, int slot) {
            generatedRows.push_back(Ids(bundles));
            generatedSlots.push_back(slot);
        };
        controller->OnGenerateOffersStarted() += [this] { ++started; };
    }
    // The destructor body runs before the members are destroyed, so the controller goes while the
    // generator, clock, update and presenter doubles it was given are still alive.
    ~DailyOfferControllerTest() override { Engine::Object::DestroyImmediate(&object); }

    // Puts a row in the profile as if from an earlier session. The null callback gives Answer
    // something to consume without telling the controller, so the row is found at the start rather
    // than announced.
    void StoredRow(std::vector<std::string> items) {
        generator.pending.push_back(nullptr);
        generator.Answer(std::move(items), 0);
        generator.pending.clear();
    }
    // The row received at midnight, with the server clock `elapsed` seconds past it.
    void Elapsed(double seconds) { serverClock.now = generator.received.AddSeconds(seconds); }
};

TEST_F(DailyOfferControllerTest, ANewProfileRequestsARowOnTheFirstFrameAndShowsItAsNew) {
    Frames(1);
    EXPECT_EQ(generator.requests, std::vector<std::string>{"new"});
    EXPECT_EQ(started, 1) << "buy windows on the old row are checked first";
    // Until the generator answers there is no row at all: the state is None and the bundle list is
    // null, not empty.
    EXPECT_EQ(controller->GetState(), State::None);
    EXPECT_EQ(controller->GetCurrentStoreBundleDatas(), nullptr);
    // One item of each kind: a card, a gift and an empty slot. The empty slot keeps its place in
    // the row instead of being dropped.
    generator.Answer({"fire", "gift_1", "empty"}, 0);
    ASSERT_EQ(presenter.shown.size(), 1U);
    EXPECT_EQ(presenter.shown[0].ids, (std::vector<std::string>{"card:fire", "gift:gift_1", "NO_ITEMS"}));
    EXPECT_TRUE(presenter.shown[0].isNew);
    EXPECT_EQ(controller->GetState(), State::NewOffersCreated);
    EXPECT_EQ(generatedRows, std::vector<std::vector<std::string>>{presenter.shown[0].ids});
    EXPECT_TRUE(controller->CountdownRunning());
}

TEST_F(DailyOfferControllerTest, ARestartAfterMidnightRebuildsTheStoredRowWithoutAnimationThenRequestsANewOne) {
    StoredRow({"fire", "frost"});
    // With a stored row and a passed day the first frame does two things in turn: it shows the old
    // row with isNew false, then asks for a new one.
    generator.dayPassed = true;
    Frames(1);
    ASSERT_EQ(presenter.shown.size(), 1U);
    EXPECT_FALSE(presenter.shown[0].isNew);
    EXPECT_EQ(controller->GetState(), State::OldOffersCreated);
    EXPECT_TRUE(generatedRows.empty()) << "the stored row is no new row";
    EXPECT_EQ(generator.requests, std::vector<std::string>{"new"});
    // The answer replaces fire and frost with ice. Both old bundles have to be handed to
    // RemoveStoreItemData, or they would stay behind after the row is gone.
    generator.Answer({"ice"}, 0);
    EXPECT_EQ(generator.removed, (std::vector<std::string>{"card:fire", "card:frost"}))
        << "the old row leaves the catalogue";
    EXPECT_EQ(Ids(*controller->GetCurrentStoreBundleDatas()), std::vector<std::string>{"card:ice"});
}

TEST_F(DailyOfferControllerTest, TheCountdownShowsTheDayLeftOfTheRowAndRequestsANewRowWhenItReachesZero) {
    StoredRow({"fire"});
    Frames(1);
    // A row lasts 86400 seconds. At 86397 elapsed, 3 seconds are left, so the countdown shows 3,
    // 2, 1, 0 and requests. At 86390 it gets from 10 to 7 and keeps running. At 86400 and 86401
    // the first value is already 0 or -1, so it requests at once and stops.
    struct Case {
        double elapsed;
        std::vector<double> shown;
        bool requested;
    };
    // Each case runs the countdown for three seconds from `elapsed` seconds after the row's midnight.
    for (const Case& c : {Case{86397, {3, 2, 1, 0}, true}, Case{86390, {10, 9, 8, 7}, false}, Case{86400, {0}, true},
                          Case{86401, {-1}, true}}) {
        presenter.remain.clear();
        generator.requests.clear();
        Elapsed(c.elapsed);
        // A clock synchronisation restarts the countdown, which is how every case after the first
        // gets a running one again. The passed-day flag stays false, so the requests counted below
        // come from the countdown.
        serverClock.updated.Invoke();
        // The clock is read when the countdown starts: it moving on changes nothing.
        serverClock.now = serverClock.now.AddSeconds(1000);
        Frames(1);
        // Sixty frames of 0.05 s make the three seconds; the frame before them lets the restarted
        // countdown show its first value.
        runtime.RunFrames(60, 0.05);
        std::vector<double> shown;
        for (TimeSpan remain : presenter.remain) {
            shown.push_back(remain.TotalSeconds());
        }
        EXPECT_EQ(shown, c.shown) << c.elapsed;
        EXPECT_EQ(generator.requests.size(), c.requested ? 1U : 0U) << c.elapsed;
        EXPECT_EQ(controller->CountdownRunning(), !c.requested) << c.elapsed;
        // The requests are left unanswered on purpose; dropping their callbacks keeps one case
        // from leaking into the next.
        generator.pending.clear();
    }
    // One hour into the day leaves 23. GetRemainTime reads the clock on each call, unlike the
    // running countdown, which keeps the start it read.
    Elapsed(3600);
    EXPECT_EQ(controller->GetRemainTime(), TimeSpan::FromHours(23)) << "read afresh";
}

TEST_F(DailyOfferControllerTest, AStoreOpeningOrClockSyncAfterMidnightRequestsARowAndBeforeItRestartsTheCountdown) {
    StoredRow({"fire"});
    Frames(1);
    // The row is twelve hours old and the day has not passed, so starting up requests nothing.
    ASSERT_TRUE(generator.requests.empty());
    presenter.remain.clear();
    Elapsed(3600);
    presenter.opened.Invoke();
    Frames(1);
    ASSERT_FALSE(presenter.remain.empty());
    EXPECT_EQ(presenter.remain.front(), TimeSpan::FromHours(23)) << "the countdown restarts from the clock";
    generator.dayPassed = true;
    serverClock.updated.Invoke();
    EXPECT_EQ(generator.requests, std::vector<std::string>{"new"});
    // The first request is still unanswered, yet the opening makes a second one: open requests are
    // not merged.
    presenter.opened.Invoke();
    EXPECT_EQ(generator.requests, (std::vector<std::string>{"new", "new"}));
}

TEST_F(DailyOfferControllerTest, ALeagueUpAddsSlotsWithoutTheStartEventAndAnEmptyOrUnansweredRowKeepsTheShownOne) {
    Frames(1);
    generator.Answer({"fire", "frost"}, 0);
    // The update event asks through the league request, which is separate from the daily one and
    // does not raise the start event.
    update.update.Invoke();
    EXPECT_EQ(generator.requests, (std::vector<std::string>{"new", "league"}));
    EXPECT_EQ(started, 1) << "open buy windows stay open for added slots";
    // The answer carries the whole row, with slot 2 as the first changed one: fire and frost were
    // there before and ice is added. The slot travels unchanged to the presenter and to the event.
    generator.Answer({"fire", "frost", "ice"}, 2);
    ASSERT_EQ(presenter.shown.size(), 2U);
    EXPECT_EQ(presenter.shown[1].startSlot, 2);
    EXPECT_TRUE(presenter.shown[1].isNew);
    EXPECT_EQ(generatedSlots, (std::vector<int>{0, 2}));

    // An empty row: the shown one stays, its bundles with it.
    const auto shown = controller->GetCurrentStoreBundleDatas();
    // An emptied profile row puts the state to Empty without touching what is on screen. The two
    // removals counted below are fire and frost, replaced by the league row earlier.
    generator.offers.clear();
    controller->ForceShowNewOffers();
    EXPECT_EQ(controller->GetState(), State::Empty);
    EXPECT_EQ(controller->GetCurrentStoreBundleDatas(), shown);
    EXPECT_EQ(presenter.shown.size(), 2U);
    EXPECT_EQ(generator.removed.size(), 2U) << "only the first row was replaced";

    // A request that calls nothing back (the operation failed) changes nothing.
    controller->GenerateNewOffer();
    EXPECT_EQ(controller->GetState(), State::Empty);
    EXPECT_EQ(controller->GetCurrentStoreBundleDatas(), shown);
}

TEST_F(DailyOfferControllerTest, AnOfferWithoutABundleIsLeftOutOfTheRowAndForceShowShowsTheRowAsNewFromSlotZero) {
    StoredRow({"fire", "broken", "frost"});
    // No frame has run, so showing a row by force must work before the controller has started, and
    // must start the countdown itself.
    controller->ForceShowNewOffers();
    ASSERT_EQ(presenter.shown.size(), 1U);
    // Three offers give two bundles. The row closes up over the missing one, so frost moves from
    // position 2 to position 1.
    EXPECT_EQ(presenter.shown[0].ids, (std::vector<std::string>{"card:fire", "card:frost"}));
    EXPECT_TRUE(presenter.shown[0].isNew);
    EXPECT_EQ(presenter.shown[0].startSlot, 0);
    EXPECT_TRUE(controller->CountdownRunning());
}

// ---- the store's interface presenter ----

struct SectionDouble final : IStoreSectionPresenter {
    Engine::GameObject& holder = Engine::GameObject::Create("Section");
    std::shared_ptr<BundleList> bundles;
    // One tile for each bundle of the list last set. These are the views the hide animation
    // receives, so their number belongs to the old row until the list is swapped.
    std::vector<StoreBundlePresenter*> tiles;
    std::vector<std::vector<std::string>> set;
    BundlePtr GetItem(const std::string&) const override { return nullptr; }
    const std::shared_ptr<BundleList>& GetBundleList() const override { return bundles; }
    const std::vector<StoreBundlePresenter*>& GetItemPresenters() const override { return tiles; }
    // The old tiles are destroyed before new ones are made under the same holder. The list is
    // moved into bundles last, because the ids and tiles are still read from it before that.
    void SetBundleList(std::shared_ptr<BundleList> list) override {
        for (StoreBundlePresenter* tile : tiles) {
            Engine::Object::DestroyImmediate(&tile->gameObject());
        }
        tiles.clear();
        set.push_back(Ids(*list));
        for (const auto& bundle : *list) {
            tiles.push_back(Engine::CreateUIChild(holder, bundle->GetId()).AddComponent<StoreBundlePresenter>());
        }
        bundles = std::move(list);
    }
    void SetItemBonuses(const std::optional<BonusList>&) override {}
    Engine::RectTransform* GetTitleTransform() const override { return nullptr; }
    void SetBlock(bool) override {}
};

struct StoreViewDouble final : IStoreWindowView {
    bool opened = false;
    Engine::Event<void()> onOpened, onFullyOpened;
    bool IsOpened() const override { return opened; }
    // The flag is set before the event is raised, so a listener that asks IsOpened during the
    // opening gets true.
    void ShowWindow() override {
        opened = true;
        onOpened.Invoke();
    }
    void HideWindow() override { opened = false; }
    void SetActivate(bool) override {}
    void PlayPurchaseCompleteAnimation(const std::string&) override {}
    void ShowSection(int, std::function<void()>) override {}
    void SetTitleTransforms(Engine::RectTransform*, Engine::RectTransform*, Engine::RectTransform*,
                            Engine::RectTransform*) override {}
    Engine::Event<void()>& OnFullyOpened() override { return onFullyOpened; }
    Engine::Event<void()>& OnOpened() override { return onOpened; }
};

// Records calls without animating. The hide callback is kept for the test to run, which separates
// what happens before the old tiles are gone from what happens after; the show callback is
// dropped.
struct ViewDouble final : IDailyOfferInterfaceView {
    std::vector<std::string> calls;
    std::function<void()> hidden;
    void HideBundles(Bundles bundles, int startSlot, std::function<void()> onComplete) override {
        calls.push_back("hide " + std::to_string(bundles.size()) + " from " + std::to_string(startSlot));
        hidden = std::move(onComplete);
    }
    void ShowBundles(Bundles bundles, int startSlot, std::function<void()>) override {
        calls.push_back("show " + std::to_string(bundles.size()) + " from " + std::to_string(startSlot));
    }
    void PlayAppearSound() override { calls.push_back("sound"); }
    void ShowNotification() override { calls.push_back("badge"); }
};

// As with the controller fixture, the presenter's object is destroyed in the destructor body,
// while the section, store and view it was given still exist. The section's holder goes after it.
struct DailyOfferInterfaceTest : Testing::WorldFixture {
    SectionDouble section;
    StoreViewDouble store;
    ViewDouble view;
    Engine::GameObject& object = Engine::GameObject::Create("DailyOffers");
    DailyOfferInterfacePresenter* presenter = object.AddComponent<DailyOfferInterfacePresenter>();

    DailyOfferInterfaceTest() { presenter->Construct(view, store, section, nullptr); }
    ~DailyOfferInterfaceTest() override {
        Engine::Object::DestroyImmediate(&object);
        Engine::Object::DestroyImmediate(&section.holder);
    }
    static std::shared_ptr<StoreBundles> Row(const std::vector<std::string>& ids) {
        auto row = std::make_shared<StoreBundles>();
        for (const auto& id : ids) {
            row->push_back(NamedBundle(id));
        }
        return row;
    }
};

TEST_F(DailyOfferInterfaceTest, TheStoredRowFillsTheSectionAtOnceWithoutAnimationOrBadge) {
    const auto row = Row({"a", "b"});
    // The store is closed here, yet the section is filled at once: waiting for the opening applies
    // to rows marked as new.
    presenter->ShowNewOffers(row, false, 0, nullptr);
    EXPECT_EQ(section.set, (std::vector<std::vector<std::string>>{{"a", "b"}}));
    EXPECT_NE(section.bundles, row) << "the section holds a list of its own, which it may empty later";
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(DailyOfferInterfaceTest, TwoRowsWhileClosedBadgeTheShopAndPlayOneAnimationForTheLaterRowAtTheOpening) {
    // The stored row puts three tiles in the section. The two new rows then arrive while the store
    // is closed: each gives a badge, and the second replaces the first as the one waiting.
    presenter->ShowNewOffers(Row({"a", "b", "c"}), false, 0, nullptr);
    presenter->ShowNewOffers(Row({"d", "e", "f"}), true, 0, nullptr);
    presenter->ShowNewOffers(Row({"d", "e", "f", "g"}), true, 3, nullptr);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"badge", "badge"}));
    EXPECT_EQ(section.set.size(), 1U) << "the section keeps the previous bundles while closed";
    std::vector<std::string> order;
    // Reads the last recorded call at the moment the opening is passed on. It must still be a
    // badge; "hide" here would mean the animation began before the controller could react. The two
    // badges also ensure that back() has an element to return.
    presenter->OnOpened() += [&] { order.push_back(view.calls.back()); };
    store.ShowWindow();
    EXPECT_EQ(order, std::vector<std::string>{"badge"}) << "the controller hears the opening before the animation";
    ASSERT_EQ(view.calls.size(), 3U);
    EXPECT_EQ(view.calls[2], "hide 3 from 3") << "the section's current views, from the later row's slot";
    // Ends the hide by hand. Then the section takes the new list, the sound plays and the show
    // begins, in that order: the show animates four tiles, which do not exist until the list is
    // set.
    view.hidden();
    EXPECT_EQ(section.set.back(), (std::vector<std::string>{"d", "e", "f", "g"}));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"badge", "badge", "hide 3 from 3", "sound", "show 4 from 3"}));
    store.ShowWindow();
    EXPECT_EQ(view.calls.size(), 5U) << "one animation";
}

TEST_F(DailyOfferInterfaceTest, ARowWhileOpenAnimatesAtOnceWithoutABadge) {
    presenter->ShowNewOffers(Row({"a", "b"}), false, 0, nullptr);
    // Marks the store as open without raising the opening event, so the animation seen next comes
    // from the row's arrival.
    store.opened = true;
    presenter->ShowNewOffers(Row({"c", "d"}), true, 0, nullptr);
    EXPECT_EQ(view.calls, std::vector<std::string>{"hide 2 from 0"});
    // The row has already been played, so nothing may be left waiting for the next opening.
    EXPECT_FALSE(presenter->ShowPending());
}

// ---- the views ----

struct DailyOfferViewTest : Testing::WorldFixture {
    Engine::GameObject& object = Engine::GameObject::Create("DailyOffers");
    DailyOfferInterfaceView* view = object.AddComponent<DailyOfferInterfaceView>();
    std::vector<Engine::Transform*> tiles;
    int completed = 0;

    DailyOfferViewTest() {
        // Distinct durations make each delay readable in the sums the tests use. The size change
        // of 0.05 s is not part of those sums.
        view->_itemsHideInterval = 0.1F;
        view->_itemsUpScalingDuration = 0.2F;
        view->_itemHideDuration = 0.3F;
        view->_itemsUpScalingValue = 1.5F;
        view->_preferredSizeChangingDuration = 0.05F;
        for (int i = 0; i < 4; ++i) {
            tiles.push_back(&Engine::CreateUIChild(object, "tile" + std::to_string(i)).transform());
        }
    }
    ~DailyOfferViewTest() override { Engine::Object::DestroyImmediate(&object); }
    std::function<void()> Counter() {
        return [this] { ++completed; };
    }
    // Seconds of game time in steps of 10 ms.
    void Run(double seconds) { runtime.RunFrames(static_cast<int>(seconds / 0.01 + 0.5), 0.01); }
    // Reads x alone, which is enough as the tests set the same value on all three axes.
    float Scale(int i) const { return tiles[static_cast<std::size_t>(i)]->localScale().x; }
};

TEST_F(DailyOfferViewTest, TheHideStaggersByPositionAndWaitsForTheViewsItAnimatesOnly) {
    // Tile 1 is already hidden: from slot 1 on only tiles 2 and 3 animate, so the wait is 2 x 0.1 + 0.2 + 0.3.
    tiles[1]->setLocalScale({0.0F, 0.0F, 0.0F});
    view->HideBundles(tiles, 1, Counter());
    // At 0.19 s tile 2 is just short of its start at 0.2 s. The next run reaches 0.25 s, past that
    // start but before tile 3's at 0.3 s.
    Run(0.19);
    EXPECT_EQ(Scale(2), 1.0F) << "tile 2 waits 2 x the interval";
    Run(0.06);
    EXPECT_GT(Scale(2), 1.0F) << "then pops";
    EXPECT_EQ(Scale(3), 1.0F) << "tile 3 waits 3 x the interval";
    // This reaches 0.67 s, short of the 0.7 s wait, and the next run passes it at 0.73 s.
    Run(0.42);
    EXPECT_EQ(completed, 0);
    Run(0.06);
    EXPECT_EQ(completed, 1) << "0.7 s";
    // The completion comes before the last tile is done: the wait counts two animated tiles, but
    // tile 3 is delayed by three intervals and ends near 0.3 + 0.2 + 0.3 = 0.8 s. Without this
    // extra run its scale would not yet be zero.
    Run(0.2);
    EXPECT_EQ(Scale(0), 1.0F) << "before the start slot";
    EXPECT_EQ(Scale(1), 0.0F);
    EXPECT_EQ(Scale(2), 0.0F);
    EXPECT_EQ(Scale(3), 0.0F);
}

TEST_F(DailyOfferViewTest, AHideWithNothingToAnimateWaitsOnlyThePopAndTheShrink) {
    // Slot 4 is just past the last tile and slot 9 well beyond it; both must be accepted and still
    // complete. With no tile to count, the wait is 0.2 + 0.3 = 0.5 s, between the 0.48 s and 0.52
    // s checked here.
    for (int startSlot : {4, 9}) {
        completed = 0;
        view->HideBundles(tiles, startSlot, Counter());
        Run(0.48);
        EXPECT_EQ(completed, 0) << startSlot;
        Run(0.04);
        EXPECT_EQ(completed, 1) << startSlot;
    }
    completed = 0;
    // An empty list must also call back, or the row that waits for the end of the hide would never
    // be shown.
    view->HideBundles({}, 0, Counter());
    Run(0.52);
    EXPECT_EQ(completed, 1);
}

TEST_F(DailyOfferViewTest, TheShowLeavesTheSlotsBeforeItsStartAndGrowsTheRestInTurnOverTheWholeRowsWait) {
    // An unusual scale on a tile before the start slot shows that the show neither resets it nor
    // grows it to full size.
    tiles[0]->setLocalScale({0.5F, 0.5F, 0.5F});
    view->ShowBundles(tiles, 2, Counter());
    // The tiles from slot 2 on go to zero inside the call, before any frame, so they are not seen
    // at full size while waiting their turn.
    EXPECT_EQ(Scale(2), 0.0F);
    EXPECT_EQ(Scale(3), 0.0F);
    Run(0.19);
    EXPECT_EQ(Scale(2), 0.0F);
    Run(0.06);
    EXPECT_GT(Scale(2), 0.0F);
    EXPECT_EQ(Scale(3), 0.0F);
    // The wait counts the whole row: 4 x 0.1 + 0.2 + 0.3.
    Run(0.62);
    EXPECT_EQ(completed, 0);
    // The runs add up to 0.87 s before this one and 0.93 s after it, on either side of 0.9 s.
    // Counting just the two animated tiles, as the hide does, would give 0.7 s.
    Run(0.06);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Scale(0), 0.5F);
    EXPECT_EQ(Scale(1), 1.0F);
    EXPECT_EQ(Scale(2), 1.0F);
    EXPECT_EQ(Scale(3), 1.0F);
}

TEST_F(DailyOfferViewTest, TheBadgeIsOneRegularShopBadge) {
    auto* badges = object.AddComponent<Shell::MenuNotificationSystem>();
    view->ShowNotification();
    EXPECT_EQ(badges->Count(), 1U);
    // Removing by the shop key and the regular type brings the count to zero, which proves that
    // the badge was filed under exactly these two.
    badges->RemoveAll(Shell::MenuNotificationKey::SHOP, Shell::MenuNotificationType::Regular);
    EXPECT_EQ(badges->Count(), 0U);
}

// ---- buy windows on an expiring row ----

struct BuyWindowDouble final : IBuyWindowPresenter {
    BundlePtr data;
    bool open = false;
    Engine::Event<void(const DataContainers::IStoreBundleData&)> closed;
    Engine::Event<void(const DataContainers::IStoreBundleData&)>& OnWindowClosed() override { return closed; }
    void SetData(IStoreBundleModel*) override {}
    BundlePtr GetData() const override { return data; }
    IBuyItemPresenter* GetItemPresenter() const override { return nullptr; }
    void Buy() override {}
    // Closing changes the flag without raising the closed event, so the tests see the control
    // presenter's own decision and nothing that follows from it.
    void CloseWindow() override { open = false; }
    void OpenWindow() override { open = true; }
    bool IsOpened() const override { return open; }
};

struct ControlViewDouble final : IBuyWindowControlView {
    int dialogs = 0;
    void ShowInfoDialog() override { ++dialogs; }
};

TEST_F(DailyOfferControllerTest, ARowStartingClosesOnlyTheBuyWindowsOnItsOwnBundlesAndExplains) {
    Frames(1);
    generator.Answer({"fire", "gift_1"}, 0);
    const auto row = controller->GetCurrentStoreBundleDatas();
    BuyWindowDouble card, currency, chest;
    // Shares the pointer held by the controller's row. The control presenter matches windows to
    // the row by object, so a copy with equal contents would not do.
    card.data = row->at(0);
    card.open = true;
    // The same id in another object is another bundle.
    currency.data = NamedBundle(row->at(1)->GetId());
    currency.open = true;
    // This window holds a bundle of the expiring row but was never opened, so it gives no reason
    // for a dialog of its own.
    chest.data = row->at(1);
    ControlViewDouble controlView;
    auto* control = object.AddComponent<BuyWindowControlPresenter>();
    // The windows are passed by position: card, currency, chest, customization. A position without
    // a window may be null.
    control->Construct(controlView, *controller, {}, {&card, &currency, &chest, nullptr});
    update.update.Invoke();
    EXPECT_TRUE(card.open) << "a league-up keeps buy windows open";
    // A daily request raises the start event before any answer arrives, so the windows have to
    // close at the request and not when the new row is shown.
    controller->GenerateNewOffer();
    EXPECT_FALSE(card.open);
    EXPECT_TRUE(currency.open);
    EXPECT_FALSE(chest.open);
    EXPECT_EQ(controlView.dialogs, 1);
}

struct BuyWindowControlViewTest : Testing::WorldFixture {
    Engine::GameObject& layer = Engine::GameObject::Create("DialogWindows");
    Engine::GameObject& object = Engine::GameObject::Create("Control");
    BuyWindowControlView* view = object.AddComponent<BuyWindowControlView>();
    // The templates and the layer have to be in place before a dialog is shown, as the view opens
    // a real one here.
    BuyWindowControlViewTest() {
        Shell::RegisterDialogTemplates();
        Shell::AddDialogLayer(layer);
    }
    ~BuyWindowControlViewTest() override {
        Engine::Object::DestroyImmediate(&object);
        Engine::Object::DestroyImmediate(&layer);
    }
};

TEST_F(BuyWindowControlViewTest, TheExpiryDialogNotifiesWithItsTextsAndOneBlueOkButton) {
    view->ShowInfoDialog();
    DialogWindow* dialog = nullptr;
    // Picks the dialog by its type name, so other dialog objects that happen to exist do not
    // matter; with several of that type the last one found is kept.
    for (DialogWindow* each : Engine::Object::FindObjectsOfType<DialogWindow>(true)) {
        dialog = each->Type == "DailyOfferUpdated" ? each : dialog;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption, Localization::GetText("UI_BATTLE_WINDOW_HEADER_NOTIFY"));
    ASSERT_EQ(dialog->Content.size(), 1U);
    EXPECT_EQ(std::get<std::string>(dialog->Content[0]), Localization::GetText("UI_POPUP_DAILYOFFER_EXPIRED"));
    ASSERT_EQ(dialog->Buttons.size(), 1U);
    EXPECT_EQ(dialog->Buttons[0].Caption, "Ok") << "not localized";
    EXPECT_EQ(dialog->Buttons[0].Type, DialogWindowButtonType::Blue);
    EXPECT_TRUE(dialog->Buttons[0].ForceClose);
}

TEST_F(DailyOfferControllerTest, ASecondAdapterLogsTheDuplicateAndStillForwardsItsControllersRows) {
    // The capture has to exist before the second adapter is built, or the error it logs would be
    // missed.
    Engine::LogCapture log;
    auto* first = object.AddComponent<DailyOfferControllerAdapter>();
    auto* second = object.AddComponent<DailyOfferControllerAdapter>();
    first->Construct(*controller, {});
    second->Construct(*controller, {});
    EXPECT_EQ(DailyOfferControllerAdapter::Instance(), first);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of DailyOfferControllerAdapter singleton!"));
    std::vector<int> heard;
    first->OnNewOffersGenerated += [&](const StoreBundles&, int slot) { heard.push_back(slot); };
    // The second adapter adds 10 to the slot, so the list tells the sources apart: 0 from the
    // first and 10 from the duplicate, which still works even though it is not the instance.
    second->OnNewOffersGenerated += [&](const StoreBundles&, int slot) { heard.push_back(10 + slot); };
    Frames(1);
    generator.Answer({"fire"}, 0);
    EXPECT_EQ(heard, (std::vector<int>{0, 10}));
    // The duplicate is destroyed first on purpose. Clearing the instance is right just for the
    // adapter that holds it; the first one's own end then has to leave null.
    Engine::Object::DestroyImmediate(second);
    EXPECT_EQ(DailyOfferControllerAdapter::Instance(), first) << "the duplicate's going leaves the first";
    Engine::Object::DestroyImmediate(first);
    EXPECT_EQ(DailyOfferControllerAdapter::Instance(), nullptr);
}

// ---- the clock, the promotion source and the customization slots ----

struct ControllerDouble final : IDailyOfferControllerPresenter {
    Engine::Event<void(const StoreBundles&, int)> generated;
    Engine::Event<void()> starting;
    // Set by the test; the control presenter compares the open window's bundle with the ones in
    // this row.
    std::shared_ptr<StoreBundles> row;
    Engine::Event<void(const StoreBundles&, int)>& OnNewOffersGenerated() override { return generated; }
    Engine::Event<void()>& OnGenerateOffersStarted() override { return starting; }
    void GenerateCurrentOffers() override {}
    State GetState() override { return State::None; }
    TimeSpan GetRemainTime() override { return TimeSpan::Zero(); }
    const std::shared_ptr<StoreBundles>& GetCurrentStoreBundleDatas() override { return row; }
};

struct InformerDouble final : IServerTimeInformer {
    Engine::Event<void()> updated;
    // Registers itself as the global informer for its own lifetime and clears the pointer on
    // destruction, so no later test reaches a dead object.
    InformerDouble() { Requests::ServerClock::SetInformer(this); }
    ~InformerDouble() override { Requests::ServerClock::SetInformer(nullptr); }
    DateTime Now() const override { return DateTime(2026, 3, 10, 8, 0, 0, 0, DateTimeKind::Utc); }
    DateTime Tomorrow() const override { return Now().Date().AddDays(1); }
    // Three hours behind Now, so a controller that mixed up the two times would fail the
    // comparison.
    DateTime UtcNow() const override { return DateTime(2026, 3, 10, 5, 0, 0, 0, DateTimeKind::Utc); }
    bool IsInitialized() const override { return true; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }
};

struct MaxLeaguePlayer final : PlayerClientDataAdapter {
    std::int32_t max = 3;
    std::int32_t MaxAchievedLeagueId() override { return max; }
};

TEST_F(DailyOfferControllerTest, TheServerClockTellsItsSynchronisationsUntilUnboundAndPassesItsTimesOn) {
    InformerDouble informer;
    auto* time = object.AddComponent<ServerTimeController>();
    EXPECT_EQ(time->GetNowTime(), informer.Now());
    EXPECT_EQ(time->GetUtcNowTime(), informer.UtcNow());
    int heard = 0;
    // Kept in a named delegate because Unbind needs the same one that was added; a second lambda
    // with the same body would be another listener.
    const Engine::Delegate<void()> listener = [&] { ++heard; };
    time->OnTimeUpdated() += listener;
    informer.updated.Invoke();
    EXPECT_EQ(heard, 1);
    time->Unbind(listener);
    informer.updated.Invoke();
    EXPECT_EQ(heard, 1);
    // The informer is a local and dies before the fixture destroys the object, so no subscription
    // may remain on it.
    EXPECT_EQ(informer.updated.Count(), 0U) << "detached from the clock";
}

TEST_F(DailyOfferControllerTest, OnlyAPromotionAboveTheHighestLeagueReachedAsksForMoreSlots) {
    // The profile's highest league starts at 3, and the test raises it by hand to imitate a
    // profile that may follow a promotion before or after it is told.
    MaxLeaguePlayer player;
    OfferUpdateController::PromotionEvent promotions;
    *OfferUpdateController::PromotionSource = [&] { return &promotions; };
    auto* source = object.AddComponent<OfferUpdateController>();
    source->Construct(player);
    int updates = 0;
    source->OnUpdate() += [&] { ++updates; };
    // The source is given its frame while the mark is still 3, before any promotion is told.
    Frames(1);
    struct Case {
        int league;
        bool raisedFirst; // the profile's highest league already follows the new league when it is told
        int updates;
    };
    // From a highest league of 3: one below, on it and one above it; each again with the profile's mark raised
    // before the promotion is told; then the next ones.
    for (const Case& c : {Case{2, false, 0}, Case{3, false, 0}, Case{2, true, 0}, Case{3, true, 0}, Case{4, true, 1},
                          Case{4, true, 0}, Case{4, false, 0}, Case{5, false, 1}, Case{5, true, 0}, Case{6, true, 1}}) {
        updates = 0;
        // Raising the mark first catches a comparison with the live profile value. For Case{4,
        // true, 1} the profile already says 4, yet an update is due because the highest league
        // known before was 3. Telling league 4 again gives none.
        if (c.raisedFirst) {
            player.max = std::max(player.max, c.league);
        }
        promotions.Invoke(DataContainers::TrophyRoad::League(c.league, 0));
        player.max = std::max(player.max, c.league);
        EXPECT_EQ(updates, c.updates) << c.league << (c.raisedFirst ? " raised first" : " raised after");
    }
    // Destroyed here by hand, as the promotion event is a local that ends before the fixture's
    // object does.
    Engine::Object::DestroyImmediate(source);
    EXPECT_EQ(promotions.Count(), 0U) << "unsubscribed while the model lives";

    // Without a promotion model it hears nothing and goes quietly.
    *OfferUpdateController::PromotionSource = nullptr;
    // Start and destruction are both run without a promotion event, so neither may use one
    // unchecked. The count afterwards shows that the earlier event was not picked up again.
    auto* alone = object.AddComponent<OfferUpdateController>();
    alone->Construct(player);
    Frames(1);
    Engine::Object::DestroyImmediate(alone);
    EXPECT_EQ(promotions.Count(), 0U);
}

TEST_F(DailyOfferControllerTest, EachCustomizationSlotIsForwardedWithItsIndexAndClosesOnlyTheCustomizationWindow) {
    ControllerDouble common;
    ControllerDouble slots[3];
    auto* adapter = object.AddComponent<DailyOfferControllerAdapter>();
    adapter->Construct(common, {&slots[0], &slots[1], &slots[2]});
    std::vector<int> heard;
    adapter->OnCustomizationOffersGenerated += [&](const StoreBundles&, int slot) { heard.push_back(slot); };
    // The slots fire out of order with the value 7. Hearing 2, 0, 1 shows that the adapter passes
    // on the index of the controller that fired and not the start slot it was given.
    for (int slot : {2, 0, 1}) {
        slots[slot].generated.Invoke(StoreBundles{}, 7);
    }
    EXPECT_EQ(heard, (std::vector<int>{2, 0, 1}));

    BuyWindowDouble card, customization;
    ControlViewDouble controlView;
    // The three rows hold bundles with the same id "skin" in separate objects, so matching by id
    // would close the window for the wrong slot.
    for (auto& slot : slots) {
        slot.row = std::make_shared<StoreBundles>(StoreBundles{NamedBundle("skin")});
    }
    customization.data = slots[1].row->front();
    // The card window shares the very bundle of slot 1. It has to stay open, since customization
    // slots are checked against the fourth window and not this one.
    card.data = customization.data;
    card.open = customization.open = true;
    auto* control = object.AddComponent<BuyWindowControlPresenter>();
    control->Construct(controlView, common, {&slots[0], &slots[1], &slots[2]},
                       {&card, nullptr, nullptr, &customization});
    // Slots 0 and 2 start a new row first and must leave the window alone; slot 1, whose bundle it
    // shows, then closes it and accounts for the one dialog.
    slots[0].starting.Invoke();
    slots[2].starting.Invoke();
    EXPECT_TRUE(customization.open) << "another slot's row";
    slots[1].starting.Invoke();
    EXPECT_FALSE(customization.open);
    EXPECT_TRUE(card.open) << "a slot checks only the customization window";
    EXPECT_EQ(controlView.dialogs, 1);
    // Both components are removed before the slot doubles go out of scope, and the zero counts
    // show that they took their listeners with them.
    Engine::Object::DestroyImmediate(control);
    Engine::Object::DestroyImmediate(adapter);
    EXPECT_EQ(slots[1].starting.Count(), 0U);
    EXPECT_EQ(slots[1].generated.Count(), 0U);
}

} // namespace
} // namespace VT::Shop::DailyOffers
