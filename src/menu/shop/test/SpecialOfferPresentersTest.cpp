/*
 * Exercises the special-offer manager and its panel presenters against hand-written doubles that
 * record calls instead of drawing. The fixture wires a manager to three factories whose templates
 * build a real presenter around a recording view and countdown. A test puts offers into the
 * player's profile with Hold, answers the manager's latest list request with Deliver, runs frames
 * so that new panels start, and then reads the recorded calls. Time has two sources here: the
 * fixed clock, which a test moves by hand, and the frame time given to the runtime, so a countdown
 * needs both to advance.
 */
#include "menu/shop/special_offers/SpecialOfferPresenters.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/SpecialOfferDoubles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::Shop::SpecialOffers {
namespace {

using Testing::Offer;
using Type = Models::SpecialOfferType;

// Keeps the callback of each list request instead of answering it. The test decides when a list
// arrives, and requests.size() tells how often a list was asked for.
struct ModelDouble final : ISpecialOfferManagerModel {
    std::vector<std::function<void(const OfferList&)>> requests;
    int statusChanges = 0;
    void GetAvailableSpecialOfferList(std::function<void(const OfferList&)> callback) override {
        requests.push_back(std::move(callback));
    }
    bool ChangeOffersStatus() override {
        ++statusChanges;
        return true;
    }
};

// The opened flag and the activated event are independent: invoking the event does not set the
// flag. A test that opens the store sets opened first and then invokes activated.
struct ManagerViewDouble final : ISpecialOfferManagerView {
    Engine::Event<void()> activated;
    Engine::Event<void()> notify;
    bool opened = false;
    int notifications = 0;
    Engine::Event<void()>& OnActivated() override { return activated; }
    Engine::Event<void()>& OnNotifyForNewOffers() override { return notify; }
    bool IsActivated() const override { return opened; }
    void ShowNewOfferNotification() override { ++notifications; }
    void HideNewOfferNotification() override {}
};

struct UpdateDouble final : DailyOffers::IOfferUpdateController {
    Engine::Event<void()> update;
    Engine::Event<void()>& OnUpdate() override { return update; }
};

// Records view calls as text in the order they come, so a test can check order as well as number.
// Arguments that matter become part of the text, as in "SetBlock on".
struct PanelViewDouble final : ISpecialOfferView {
    std::vector<std::string> calls;
    std::function<void()> hidden;
    void SetDescription(const std::string& key) override { calls.push_back("SetDescription " + key); }
    void SetHolder(Engine::RectTransform&) override { calls.push_back("SetHolder"); }
    void SetFirstSibling() override { calls.push_back("SetFirstSibling"); }
    void PlayAppearSound() override { calls.push_back("PlayAppearSound"); }
    void PlayShowAnimation() override { calls.push_back("PlayShowAnimation"); }
    void ReadyShowAnimation() override { calls.push_back("ReadyShowAnimation"); }
    // The completion is stored, not run. A hiding panel therefore stays in its hide until the test
    // calls hidden() itself, which plays the part of the animation's end.
    void PlayHideAnimation(std::function<void()> onComplete) override {
        calls.push_back("PlayHideAnimation");
        hidden = std::move(onComplete);
    }
    void SetBlock(bool block) override { calls.push_back(block ? "SetBlock on" : "SetBlock off"); }
    // Compares whole entries, so an argument has to be spelled out: after
    // SetDescription("DESCRIPTION"), Count("SetDescription") is 0 and Count("SetDescription
    // DESCRIPTION") is 1.
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// Both update methods append to one list in total seconds. An offer with two seconds left that
// loses one gives {2.0, 1.0}, whichever method reported each value.
struct RemainDouble final : IRemainTimePresenter {
    std::vector<double> shown;
    void ForceUpdate(TimeSpan remain) override { shown.push_back(remain.TotalSeconds()); }
    void UpdateRemainTime(TimeSpan remain) override { shown.push_back(remain.TotalSeconds()); }
    RemainTimeState remainTimeState() const override { return {}; }
};

struct TitleDouble final : ISpecialOfferTitlePresenter {
    std::vector<std::string> drawn;
    void Draw(const Models::ISpecialOfferBalanceModel& offer) override { drawn.push_back(offer.TitleId()); }
};

// Makes a bare tile for each bundle, so a test can report its purchase.
struct BundlesDouble final : IBundleFactoryContainer {
    // Must be set before the first CreateBundle, which dereferences it; the fixture's constructor
    // does so first of all.
    Engine::GameObject* parent = nullptr;
    StoreBundlePresenter* CreateBundle(const BundleRecord& bundle) override {
        return Engine::CreateUIChild(*parent, bundle->GetId()).AddComponent<StoreBundlePresenter>();
    }
    StoreBundlePresenter* CreateBundle(const BundleRecord& bundle, IStoreContext*) override {
        return CreateBundle(bundle);
    }
};

// Owns the doubles by value, while the presenters under unit keep pointers to them. The unit must
// therefore be taken down before the doubles are.
struct SpecialOfferPresentersTest : Testing::WorldFixture {
    ModelDouble model;
    ManagerViewDouble view;
    UpdateDouble update;
    Testing::BuySystemDouble buySystem;
    Testing::OfferPlayerDouble player;
    Testing::FixedClock clock;
    BundlesDouble bundles;
    BeginnerSpecialOfferFactory beginner;
    TriumphalSpecialOfferFactory triumphal;
    StandardSpecialOfferFactory standard;
    Engine::GameObject& unit = Engine::GameObject::Create("SpecialOffers");
    Engine::GameObject& holder = Engine::CreateUIChild(unit, "Holder");
    SpecialOfferFactoryContainer* factories = unit.AddComponent<SpecialOfferFactoryContainer>();
    SpecialOfferManagerPresenter* manager = nullptr;
    // Per offer id: the kind of factory that made its panels, and each panel's view and countdown.
    std::map<std::string, std::vector<std::string>> madeBy;
    std::map<std::string, std::unique_ptr<PanelViewDouble>> views;
    std::map<std::string, std::unique_ptr<RemainDouble>> remains;
    // One title double serves all the panels, so drawn mixes the titles of different offers in the
    // order they were drawn.
    TitleDouble titles;

    SpecialOfferPresentersTest() {
        bundles.parent = &unit;
        // Returns the template for one kind of factory. Capturing kind as a bare pointer is fine
        // because the callers pass string literals, which outlive the fixture.
        const auto panel = [this](const char* kind) {
            return [this, kind](const OfferDefinition& offer) -> SpecialOfferPresenter* {
                madeBy[offer->Id()].push_back(kind);
                // A second panel for the same id replaces, and so destroys, the first panel's view
                // double; the countdown below works the same way. Make one only after the first
                // panel's object is gone. From then on views[id] means the newest panel.
                auto& panelView = views[offer->Id()] = std::make_unique<PanelViewDouble>();
                auto& remain = remains[offer->Id()] = std::make_unique<RemainDouble>();
                Engine::GameObject& object = Engine::CreateUIChild(holder, "Panel_" + offer->Id());
                auto* data = object.AddComponent<SpecialOfferDataHandler>();
                data->Construct(player);
                auto* presenter = object.AddComponent<SpecialOfferPresenter>();
                SpecialOfferPresenter::Parts parts;
                parts.View = panelView.get();
                parts.Clock = &clock;
                parts.BundleFactoryContainer = &bundles;
                parts.RemainTimePresenter = remain.get();
                parts.DataHandler = data;
                // Read through this when the template runs, not when it is set. The templates are
                // set while manager is still null, but no offer is delivered until the constructor
                // has assigned it.
                parts.ManagerPresenter = manager;
                parts.TitlePresenter = &titles;
                presenter->Construct(parts);
                presenter->SetData(offer);
                return presenter;
            };
        };
        beginner.SetTemplate(panel("Beginner"));
        triumphal.SetTemplate(panel("Triumphal"));
        standard.SetTemplate(panel("Standard"));
        factories->Construct(&beginner, &triumphal, &standard);
        manager = unit.AddComponent<SpecialOfferManagerPresenter>();
        // The holder is given before Construct and before the first frame, so the manager has a
        // place for its panels by the time it starts.
        manager->_specialOffersHolder = &Engine::RectOf(holder);
        manager->Construct(model, view, *factories, update, buySystem);
        // Lets the manager start, which makes it ask for its first list. Each test thus begins
        // with a request that Deliver can answer.
        Frames(1);
    }
    // The doubles go before the world does.
    ~SpecialOfferPresentersTest() override {
        // A destructor's body runs before the members are destroyed, so the presenters go while
        // the doubles they point to still exist.
        if (!unitGone) {
            Engine::Object::DestroyImmediate(&unit);
        }
    }
    bool unitGone = false;
    // Needs at least one request. The callback is copied out first, because handling a list can
    // lead to a new request, and growing the vector would move the function while it runs. The
    // request stays stored, so the same callback can be answered again with another list.
    void Deliver(const OfferList& offers) {
        auto callback = model.requests.back();
        callback(offers);
    }
    // Counts child objects of the holder, including a panel that is still hiding and that the
    // manager has already dropped.
    static std::size_t Panels(Engine::GameObject& holder) {
        return static_cast<std::size_t>(holder.transform().childCount());
    }
};

TEST_F(SpecialOfferPresentersTest, PanelsFollowTheListByIdAndKind) {
    ASSERT_EQ(model.requests.size(), 1U) << "the manager asks for a list when it starts";
    // All six offers are in the profile, so the three missing panels come from the offers' types
    // and not from missing player data.
    for (const char* id : {"b", "t", "s", "boost", "tome", "sale"}) {
        player.Hold(id, clock.now.AddDays(1));
    }
    const OfferList first{Offer("b", {}, Type::Beginner),     Offer("boost", {}, Type::Booster),
                          Offer("s", {"s1"}, Type::Standard), Offer("tome", {}, Type::SpecialTome),
                          Offer("t", {}, Type::Triumphal),    Offer("sale", {}, Type::Sale)};
    Deliver(first);
    EXPECT_EQ(madeBy, (std::map<std::string, std::vector<std::string>>{
                          {"b", {"Beginner"}}, {"s", {"Standard"}}, {"t", {"Triumphal"}}}))
        << "Booster, SpecialTome and Sale get no panel";
    EXPECT_EQ(Panels(holder), 3U);
    EXPECT_EQ(views["s"]->Count("SetHolder"), 1);
    // The manager keeps the whole list it received, with the three offers that have no panel.
    EXPECT_EQ(manager->CurrentSpecialOffersModel().size(), 6U);

    Deliver(first);
    EXPECT_EQ(madeBy["s"].size(), 1U) << "the same list makes no second panel";

    update.update.Invoke();
    ASSERT_EQ(model.requests.size(), 2U) << "the update signal asks for a new list";
    // Leaves out "s" and the three offers without panels; just "s" has something to hide.
    Deliver(OfferList{Offer("b", {}, Type::Beginner), Offer("t", {}, Type::Triumphal)});
    EXPECT_EQ(views["s"]->Count("PlayHideAnimation"), 1) << "a panel whose offer left hides";
    // The manager lets go of the presenter as soon as the hide begins, while the object remains
    // under the holder until the hide completes.
    EXPECT_EQ(manager->GetPresenter("s"), nullptr);
    EXPECT_EQ(Panels(holder), 3U) << "until its hide ends";
    views["s"]->hidden();
    // The object's removal is checked after a frame, not directly after the completion call.
    Frames(1);
    EXPECT_EQ(Panels(holder), 2U);

    Deliver(first);
    EXPECT_EQ(madeBy["s"].size(), 2U) << "an offer back in the list gets a new panel";
}

TEST_F(SpecialOfferPresentersTest, ANewOfferIsAnnouncedAndAnimatesInOnceWhenTheStoreIsOpen) {
    // The two offers differ in Hold's last argument: true for "new", left out for "old". The
    // single notification and the single animation expected below rest on that.
    player.Hold("new", clock.now.AddDays(1), {}, true);
    player.Hold("old", clock.now.AddDays(1));
    Deliver(OfferList{Offer("new"), Offer("old")});
    EXPECT_EQ(view.notifications, 1) << "once per new panel";
    Frames(1);
    EXPECT_EQ(views["new"]->Count("PlayShowAnimation"), 0) << "the store is closed";
    EXPECT_EQ(views["new"]->calls.front(), "SetHolder");
    EXPECT_EQ(titles.drawn, (std::vector<std::string>{"TITLE", "TITLE"}));
    EXPECT_EQ(views["new"]->Count("SetDescription DESCRIPTION"), 1);

    view.opened = true;
    // The flag is already true here, so a manager that asks IsActivated while handling the event
    // gets the open state.
    view.activated.Invoke();
    const std::vector<std::string> show{"ReadyShowAnimation", "PlayShowAnimation", "PlayAppearSound"};
    const auto& calls = views["new"]->calls;
    // Guards the calls.end() - 3 below, which would be invalid on a shorter list. The order
    // matters: the panel is made ready before its show animation plays.
    ASSERT_GE(calls.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), show);
    EXPECT_EQ(views["old"]->Count("PlayShowAnimation"), 0) << "an offer seen before shows without animation";
    EXPECT_EQ(model.statusChanges, 1);
    view.activated.Invoke();
    EXPECT_EQ(views["new"]->Count("PlayShowAnimation"), 1) << "at most once";

    // One received while the store is open animates in as it starts.
    player.Hold("later", clock.now.AddDays(1), {}, true);
    // The list repeats "new" and "old" so that their panels stay and "later" is the one addition.
    Deliver(OfferList{Offer("new"), Offer("old"), Offer("later")});
    Frames(1);
    EXPECT_EQ(views["later"]->Count("PlayShowAnimation"), 1);
}

TEST_F(SpecialOfferPresentersTest, TheCountdownAsksForANewListOnceAtTheProfilesEnd) {
    player.Hold("offer", clock.now.AddSeconds(2));
    // "over" ended five seconds ago but is not delivered yet; it serves the last part of the test.
    player.Hold("over", clock.now.AddSeconds(-5));
    Deliver(OfferList{Offer("offer")});
    const std::size_t before = model.requests.size();
    Frames(1);
    EXPECT_EQ(remains["offer"]->shown, std::vector<double>{2.0});
    // A second passes on the server clock and in the game.
    const auto second = [&] {
        clock.now = clock.now.AddSeconds(1);
        // Five frames of 0.25 give 1.25 seconds of game time for one second on the clock, so a
        // wait of one game second surely ends within the step.
        runtime.RunFrames(5, 0.25);
    };
    second();
    EXPECT_EQ(remains["offer"]->shown.back(), 1.0) << "a second left";
    // The offer ends two seconds after the start: 2 - 1 leaves one second, so nothing is asked
    // yet. The next step reaches zero and brings the request.
    EXPECT_EQ(model.requests.size(), before);
    second();
    EXPECT_EQ(model.requests.size(), before + 1) << "at its end";
    second();
    second();
    EXPECT_EQ(model.requests.size(), before + 1) << "the countdown has stopped";
    EXPECT_EQ(remains["offer"]->shown.size(), 2U) << "zero is not shown";

    // A panel whose offer ended before it started asks at once.
    Deliver(OfferList{Offer("offer"), Offer("over")});
    Frames(1);
    // One request came from the end of "offer" and one from "over". Delivering "offer" again adds
    // none, because its stopped countdown does not restart.
    EXPECT_EQ(model.requests.size(), before + 2);
    EXPECT_TRUE(remains["over"]->shown.empty());
}

TEST_F(SpecialOfferPresentersTest, TheCountdownGoesOnAfterTheStoreClosesAndOpensAgain) {
    player.Hold("offer", clock.now.AddSeconds(3));
    Deliver(OfferList{Offer("offer")});
    const std::size_t before = model.requests.size();
    Frames(1);
    // The store closes: the panels' objects go inactive, and their routines with them.
    holder.SetActive(false);
    // Half a second of game time passes while the holder is inactive, but the clock stands still,
    // so three seconds remain when it opens again.
    runtime.RunFrames(2, 0.25);
    holder.SetActive(true);
    // Four steps for a three-second offer run one step past its end, which also shows that the
    // request is not repeated.
    for (int i = 0; i < 4; ++i) {
        clock.now = clock.now.AddSeconds(1);
        runtime.RunFrames(5, 0.25);
    }
    EXPECT_EQ(model.requests.size(), before + 1) << "the reopened panel still asks at its offer's end";
    EXPECT_EQ(remains["offer"]->shown.back(), 1.0);
}

TEST_F(SpecialOfferPresentersTest, BuyingTheLastOpenBundleAsksForANewListAndPurchasesBlockEveryPanel) {
    const auto held = player.Hold("offer", clock.now.AddDays(1), {{"a", 1}, {"b", 1}});
    Deliver(OfferList{Offer("offer", {"a", "b"})});
    auto* panel = dynamic_cast<SpecialOfferPresenter*>(manager->GetPresenter("offer"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ItemPresenters().size(), 2U);
    const std::size_t before = model.requests.size();
    // The profile's cell is marked before the signal is raised, because the panel decides from the
    // profile whether a bundle is still open. Raised the other way round, the signal would find
    // the old state.
    held->CellData()[0]->Purchased = true;
    panel->ItemPresenters()[0]->OnPurchased.Invoke();
    EXPECT_EQ(model.requests.size(), before) << "a bundle stays open";
    held->CellData()[1]->Purchased = true;
    panel->ItemPresenters()[1]->OnPurchased.Invoke();
    EXPECT_EQ(model.requests.size(), before + 1) << "bought up";

    buySystem.active.Invoke(true);
    EXPECT_EQ(views["offer"]->calls.back(), "SetBlock on");
    buySystem.active.Invoke(false);
    EXPECT_EQ(views["offer"]->calls.back(), "SetBlock off");

    // Destroying the manager has to drop its subscriptions. The last recorded call stays "SetBlock
    // off" although the buy system reports true, and the listener counts fall to zero.
    Engine::Object::DestroyImmediate(manager);
    buySystem.active.Invoke(true);
    EXPECT_EQ(views["offer"]->calls.back(), "SetBlock off") << "a destroyed manager hears nothing";
    EXPECT_EQ(update.update.Count(), 0U);
    EXPECT_EQ(view.activated.Count(), 0U);
}

TEST_F(SpecialOfferPresentersTest, APanelWithoutAnOfferHasNoIdAndOneWithoutATileMakerMakesNoTiles) {
    Engine::GameObject& object = Engine::CreateUIChild(holder, "Bare");
    auto* data = object.AddComponent<SpecialOfferDataHandler>();
    data->Construct(player);
    auto* presenter = object.AddComponent<SpecialOfferPresenter>();
    SpecialOfferPresenter::Parts parts;
    // Just the data handler and the title presenter are given; the other parts keep their
    // defaults, so starting a panel without an offer must not need them.
    parts.DataHandler = data;
    parts.TitlePresenter = &titles;
    presenter->Construct(parts);
    EXPECT_EQ(presenter->GetId(), "");
    Frames(1);
    EXPECT_EQ(presenter->GetId(), "") << "started without an offer";
    EXPECT_TRUE(titles.drawn.empty()) << "no title to draw";
    // The offer names a bundle, so the empty tile list below comes from the absent bundle factory
    // and not from an empty offer.
    presenter->SetData(Offer("lonely", {"lonely_gold"}));
    EXPECT_EQ(presenter->GetId(), "lonely");
    EXPECT_TRUE(presenter->ItemPresenters().empty());
}

} // namespace
} // namespace VT::Shop::SpecialOffers
