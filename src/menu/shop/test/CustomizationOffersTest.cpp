/*
 * Checks the customization offers from the model through the presenter to the view. The model
 * tests decide when a slot's offer counts as generated, when its lifetime has passed and which
 * bundle it becomes. The presenter tests feed offers in by slot and compare the recorded calls,
 * ending each animation by hand. The view tests run real frames, and the closing tests join the
 * real presenter and view to see that an animation cut off by a closing store still ends. A slot
 * is found by its controller's position in the view's list, and an offer's GUID tells a real offer
 * from an empty slot.
 */
#include "menu/shop/daily_offers/CustomizationOffers.h"

#include "menu/shop/test/ShopDoubles.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/observables/ObservableCollection.h"
#include "core/util/IdHelper.h"
#include "core/util/TimeUtils.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/OfferModels.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Shop::Customization {
namespace {

using DataContainers::Customization::SlotType;

TEST(CustomizationSlotLifetimeTest, ASlotEndsOnceMoreWholeDaysThanItsLifetimeHavePassed) {
    const DateTime received(2026, 3, 10, 0, 0, 0, 0, DateTimeKind::Utc);
    struct Case {
        int slot;
        TimeSpan since;
        bool passed;
    };
    const TimeSpan second = TimeSpan::FromSeconds(1);
    // Whole days are counted and must exceed the lifetime. For slot 0 a day and 23 hours is still
    // one whole day, so it holds; at exactly two days it ends. Slot 1 ends at three days and slot
    // 2 at eight, each with a check one second before.
    const Case cases[] = {
        {0, TimeSpan::FromDays(1), false},          {0, TimeSpan::FromDays(1) + TimeSpan::FromHours(23), false},
        {0, TimeSpan::FromDays(2) - second, false}, {0, TimeSpan::FromDays(2), true},
        {0, TimeSpan::FromDays(2) + second, true},  {1, TimeSpan::FromDays(3) - second, false},
        {1, TimeSpan::FromDays(3), true},           {2, TimeSpan::FromDays(8) - second, false},
        {2, TimeSpan::FromDays(8), true},           {2, TimeSpan::FromDays(8) + second, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyOfferManagerModel::LifetimePassed(received + c.since, received,
                                                         SlotLifetimeDays[static_cast<std::size_t>(c.slot)]),
                  c.passed)
            << "slot " << c.slot << " after " << c.since.TotalSeconds() << " s";
    }
}

struct SkinRegistry final : RegistryDataAdapter {
    std::vector<std::shared_ptr<DataContainers::Customization::ISkinServerData>> skins;
    std::vector<std::shared_ptr<DataContainers::Customization::ISkinServerData>> GetAllSkinServerData() override {
        return skins;
    }
    // Skins are visible unless told otherwise, so a call with just an id and a slot adds one the
    // model may offer, as long as the profile does not own it.
    void Skin(const std::string& id, SlotType slot, bool hidden = false) {
        auto skin = std::make_shared<DataContainers::Customization::SkinServerData>();
        skin->SetId(id);
        skin->SetSlot(slot);
        skin->SetHide(hidden);
        skins.push_back(skin);
    }
};

// The profile's customization offers, receive times and inventory.
struct SlotPlayer final : PlayerClientDataAdapter {
    ModelList<Models::DailyOfferModel> offers;
    // Makes three empty strings, one for each slot: 3 cannot turn into a string, so the braces
    // pick the size constructor.
    std::vector<std::string> received{3};
    // Two entries are equal when they are the same object, not when their item ids match.
    ObservableCollection<std::shared_ptr<Models::ProfileInventoryItemModel>> inventory{
        [](const auto& a, const auto& b) { return a == b; }};
    const ModelList<Models::DailyOfferModel>& CustomizationOffers() override { return offers; }
    std::string GetCustomizationOfferReceivedTime(std::size_t slot) override { return received.at(slot); }
    ModelCollection<Models::ProfileInventoryItemModel>& Inventory() override { return inventory; }
    // Copies the present items, adds one and sets the list as a whole, so earlier items stay
    // owned.
    void Own(const std::string& id) {
        auto item = std::make_shared<Models::ProfileInventoryItemModel>();
        item->ItemId = id;
        std::vector<std::shared_ptr<Models::ProfileInventoryItemModel>> items = inventory.Value();
        items.push_back(item);
        inventory.SetData(items);
    }
};

std::shared_ptr<Models::DailyOfferModel> SlotOffer(const std::string& guid, const std::string& item = "skin") {
    auto offer = std::make_shared<Models::DailyOfferModel>();
    // The GUID carries the slot's state: an empty one means no offer was drawn, `NoItemsGuid`
    // means a draw that found nothing, and other text stands for a real offer.
    offer->GUID = guid;
    offer->ItemId = item;
    offer->OfferType = DataContainers::DailyOfferType::Customization;
    offer->FixedPrice = DataContainers::Price{DataContainers::PriceType::Gem, 350};
    return offer;
}

struct ManagerModelTest : Testing::WorldFixture {
    SkinRegistry registry;
    SlotPlayer player;
    Engine::GameObject& object = Engine::GameObject::Create("Slot");
    DailyOfferManagerModel* model = object.AddComponent<DailyOfferManagerModel>();
    // The process-wide catalogue, so what the model registers can be looked up here directly.
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();

    ManagerModelTest() { model->Construct(player, registry, catalogue); }
    ~ManagerModelTest() override { Engine::Object::DestroyImmediate(&object); }
};

TEST_F(ManagerModelTest, AnEmptySlotIsAskedAgainOnlyWhileSomeSkinCanBeOffered) {
    EXPECT_FALSE(model->IsHaveGeneratedOffers()) << "a profile without customization offers";
    EXPECT_TRUE(model->GetCurrentOffers().empty());
    player.offers = {SlotOffer("")};
    EXPECT_FALSE(model->IsHaveGeneratedOffers()) << "an offer without a GUID was never drawn";
    player.offers = {SlotOffer("g-1")};
    EXPECT_TRUE(model->IsHaveGeneratedOffers());

    // The marker for an empty slot counts as generated while the pool of skins is empty; otherwise
    // the slot would keep asking for an offer that cannot come.
    player.offers = {SlotOffer(NoItemsGuid)};
    EXPECT_TRUE(model->IsHaveGeneratedOffers()) << "nothing can be offered: the empty slot stands";
    // None of these can be offered: hidden, an emote, the random picks, one owned.
    registry.Skin("hidden", SlotType::Body, true);
    registry.Skin("wave", SlotType::Emote);
    registry.Skin(std::string(IdHelper::Customization::Random::BODY), SlotType::Body);
    registry.Skin(std::string(IdHelper::Customization::Random::STUFF), SlotType::Weapon);
    registry.Skin("cape", SlotType::Body);
    // The cape is visible and in a slot that can be offered, so owning it is the one thing that
    // keeps it out of the pool.
    player.Own("cape");
    EXPECT_FALSE(model->CanPopulateItemPool());
    EXPECT_TRUE(model->IsHaveGeneratedOffers());
    // A single skin that is neither hidden nor owned is enough to fill the pool. The stored offer
    // has not changed, yet the slot now counts as not generated.
    registry.Skin("staff", SlotType::Weapon);
    EXPECT_TRUE(model->CanPopulateItemPool());
    EXPECT_FALSE(model->IsHaveGeneratedOffers()) << "an empty slot with a skin to offer asks again";
}

TEST_F(ManagerModelTest, TheSlotsOfferReadsItsOwnSlotAndBuildsACustomizationBundle) {
    player.offers = {SlotOffer("g-0", "cape"), SlotOffer("g-1", "staff")};
    // The time is stored as text in the profile's own form and must come back as the same UTC
    // moment. Only slot 1 gets one, so reading another slot's time would show.
    player.received[1] = TimeUtils::UtcToInnerTime(DateTime(2026, 3, 8, 0, 0, 0, 0, DateTimeKind::Utc));
    model->_slotIndex = 1;
    // The profile holds two offers, but the model returns just the one of its own slot. The size
    // is asserted first because the next line reads element 0.
    ASSERT_EQ(model->GetCurrentOffers().size(), 1U);
    EXPECT_EQ(model->GetCurrentOffers()[0]->ItemId, "staff");
    EXPECT_EQ(model->GetReceivedDateTime(), DateTime(2026, 3, 8, 0, 0, 0, 0, DateTimeKind::Utc));

    const BundlePtr bundle = model->GetCustomizationBundleData(0, *player.offers[1]);
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->GetId().starts_with("DailyOffer_staff_")) << bundle->GetId();
    EXPECT_EQ(bundle->GetId().size(), std::string("DailyOffer_staff_").size() + 36);
    EXPECT_EQ(bundle->GetType(), DataContainers::StoreBundleType::Customization);
    EXPECT_EQ(bundle->GetPriceType(), DataContainers::PriceType::Gem);
    EXPECT_EQ(bundle->GetPrice(), 350.0F);
    // Building the bundle also registers it: its type record can be found under the generated id
    // without a separate sale.
    const auto type = catalogue.GetTypeDataBundle(bundle->GetId());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetType(), DataContainers::StoreOfferType::CustomizationOffer) << "not a daily offer";
    EXPECT_EQ(type->GetOfferId(), "staff");

    model->RemoveStoreItemData(bundle);
    EXPECT_EQ(catalogue.GetItemData(bundle->GetId()), nullptr);
    // An empty slot's bundle never reached the catalogue: removing it touches nothing, even of its id.
    Sell(Bundle("kept", DataContainers::PriceType::Gold, 1.0F, {}));
    // Shares its id with a bundle that really is on sale. Removal therefore has to look at the
    // GUID first, or it would take the wrong one out of the catalogue.
    auto empty = std::make_shared<DataContainers::StoreBundleData>();
    empty->Id = "kept";
    empty->GUID = NoItemsGuid;
    model->RemoveStoreItemData(empty);
    EXPECT_NE(catalogue.GetItemData("kept"), nullptr);
}

// Installs itself as the source of server time when built and withdraws when destroyed, so it has
// to stay in scope while the model asks for the time. It counts as initialized from the start and
// calls waiting callbacks at once.
struct SlotClock final : IServerTimeInformer {
    DateTime now;
    Engine::Event<void()> updated;
    SlotClock() { Requests::ServerClock::SetInformer(this); }
    ~SlotClock() override { Requests::ServerClock::SetInformer(nullptr); }
    DateTime Now() const override { return now; }
    DateTime Tomorrow() const override { return now.Date().AddDays(1); }
    DateTime UtcNow() const override { return now; }
    bool IsInitialized() const override { return true; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }
};

TEST_F(ManagerModelTest, EachSlotsDayPassesAfterItsOwnLifetimeOnTheServerClock) {
    SlotClock clock;
    const DateTime received(2026, 3, 10, 0, 0, 0, 0, DateTimeKind::Utc);
    for (int slot = 0; slot < SlotCount; ++slot) {
        player.received[static_cast<std::size_t>(slot)] = TimeUtils::UtcToInnerTime(received);
        model->_slotIndex = slot;
        EXPECT_EQ(model->GetReceivedDateTime(), received) << slot;
        const int lifetime = SlotLifetimeDays[static_cast<std::size_t>(slot)];
        // For slot 0, with a lifetime of one day, this is 11 March 23:59:59, when one whole day
        // has passed. A second later it is 12 March, two whole days, and the slot's day is over.
        clock.now = received.AddDays(lifetime + 1).Add(TimeSpan::FromSeconds(-1));
        EXPECT_FALSE(model->DayPassed()) << "slot " << slot << " one second short";
        clock.now = received.AddDays(lifetime + 1);
        EXPECT_TRUE(model->DayPassed()) << "slot " << slot;
    }
}

TEST_F(ManagerModelTest, AModelOutsideTheSlotsOrNotYetConstructedHasNoOfferAndNoReceivedTime) {
    // Slot 0 has a real offer and a valid time, so a model that fell back to the first slot for an
    // index of -1 would be caught by the checks below.
    player.offers = {SlotOffer("g-1"), SlotOffer("g-2"), SlotOffer("g-3")};
    player.received = {TimeUtils::UtcToInnerTime(DateTime(2026, 3, 8, 0, 0, 0, 0, DateTimeKind::Utc)), std::string(),
                       std::string()};
    model->_slotIndex = -1;
    EXPECT_FALSE(model->IsHaveGeneratedOffers());
    EXPECT_EQ(model->GetReceivedDateTime(), DateTime());

    // A component whose `Construct` was not called has no player or registry to ask. It must
    // answer as if there were no offer, with a default time.
    Engine::GameObject& other = Engine::GameObject::Create("Unconstructed");
    auto* unconstructed = other.AddComponent<DailyOfferManagerModel>();
    EXPECT_FALSE(unconstructed->IsHaveGeneratedOffers());
    EXPECT_EQ(unconstructed->GetReceivedDateTime(), DateTime());
    // The fixture destroys its own object alone, so this one is removed by hand.
    Engine::Object::DestroyImmediate(&other);
}

// ---- the customization presenter ----

struct SectionDouble final : ICustomizationSectionPresenter {
    std::vector<std::string> calls;
    // Null unless a test sets it, which stands for a slot whose bundle has no view yet.
    Engine::RectTransform* rect = nullptr;
    void SetBundleData(const BundlePtr& bundle, int slot) override {
        // A null bundle is written as "none", which keeps a cleared slot apart from one that shows
        // the empty marker.
        calls.push_back("set " + std::to_string(slot) + " " + (bundle ? bundle->GetGUID() : "none"));
    }
    Engine::RectTransform* GetBundleTransform(int) override { return rect; }
    void SetRemainTime(int slot, TimeSpan time) override {
        calls.push_back("time " + std::to_string(slot) + " " + std::to_string(static_cast<int>(time.TotalSeconds())));
    }
};

// Records the view's calls; its animations complete when the test says.
struct ViewDouble final : IDailyOfferInterfaceView {
    // The position in this list is the slot number. The presenter gets a sender and asks here
    // which slot it is.
    std::vector<IDailyOfferControllerPresenter*> controllers;
    std::vector<std::string> calls;
    // Has room for one callback, as one animation runs at a time. Starting another before the
    // first completes would overwrite the first one's ending.
    std::function<void()> pending;
    int GetDailyOfferPresenterIndex(IDailyOfferControllerPresenter* sender) override {
        for (std::size_t i = 0; i < controllers.size(); ++i) {
            if (controllers[i] == sender) {
                return static_cast<int>(i);
            }
        }
        // Marks a controller that is not in the list; the presenter must then leave its state
        // alone.
        return -1;
    }
    void ShowBundle(Engine::RectTransform*, std::function<void()> done) override {
        calls.push_back("show");
        pending = std::move(done);
    }
    void HideBundle(Engine::RectTransform*, std::function<void()> done) override {
        calls.push_back("hide");
        pending = std::move(done);
    }
    void PlayAppearSound() override { calls.push_back("sound"); }
    void ShowSectionPlay() override { calls.push_back("section in"); }
    IDailyOfferControllerPresenter* GetDailyOfferPresenter(int i) override {
        return i >= 0 && static_cast<std::size_t>(i) < controllers.size() ? controllers[static_cast<std::size_t>(i)]
                                                                          : nullptr;
    }
    void HideSection(std::function<void()> done) override {
        calls.push_back("collapse");
        pending = std::move(done);
    }
    // Does not keep its callback, so a chain of animations ends here when it is drained.
    void ShowComingSoonState(std::function<void()>) override { calls.push_back("coming soon"); }
    void CompleteHideSection() override { calls.push_back("collapsed"); }
    void CompleteShowComingSoonState() override { calls.push_back("coming soon shown"); }
    void ShowNotification() override { calls.push_back("badges"); }
    bool Complete() {
        // The callback is taken out before it runs, because it may start the next animation and
        // store a new one. Clearing afterwards would throw that new one away and break the chain.
        auto done = std::exchange(pending, nullptr);
        if (done) {
            done();
        }
        return static_cast<bool>(done);
    }
};

struct StoreWindowViewDouble final : IStoreWindowView {
    bool opened = false;
    Engine::Event<void()> onOpened;
    Engine::Event<void()> onFullyOpened;
    bool IsOpened() const override { return opened; }
    void ShowWindow() override {}
    void HideWindow() override {}
    void SetActivate(bool) override {}
    void PlayPurchaseCompleteAnimation(const std::string&) override {}
    void ShowSection(int, std::function<void()>) override {}
    void SetTitleTransforms(Engine::RectTransform*, Engine::RectTransform*, Engine::RectTransform*,
                            Engine::RectTransform*) override {}
    Engine::Event<void()>& OnOpened() override { return onOpened; }
    Engine::Event<void()>& OnFullyOpened() override { return onFullyOpened; }
    // The flag is set before the event, so a listener that asks `IsOpened` already sees an open
    // window.
    void Open() {
        opened = true;
        onOpened.Invoke();
    }
};

// A slot controller as the presenter sees it: its remaining time.
struct SlotControllerDouble final : IDailyOfferControllerPresenter {
    Engine::Event<void(const StoreBundles&, int)> generated;
    Engine::Event<void()> started;
    std::shared_ptr<StoreBundles> none;
    // Five hours, which the section's log shows as 5 * 3600 = 18000 seconds. That sets it apart
    // from the times the tests pass in themselves.
    TimeSpan remain = TimeSpan::FromHours(5);
    Engine::Event<void(const StoreBundles&, int)>& OnNewOffersGenerated() override { return generated; }
    Engine::Event<void()>& OnGenerateOffersStarted() override { return started; }
    void GenerateCurrentOffers() override {}
    DailyOffers::State GetState() override { return DailyOffers::State::None; }
    TimeSpan GetRemainTime() override { return remain; }
    const std::shared_ptr<StoreBundles>& GetCurrentStoreBundleDatas() override { return none; }
};

// Builds an offer list the way a controller reports it, with one bundle known by its GUID alone.
std::shared_ptr<StoreBundles> Row(const std::string& guid) {
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    bundle->GUID = guid;
    return std::make_shared<StoreBundles>(StoreBundles{bundle});
}

struct CustomizationPresenterTest : Testing::WorldFixture {
    SectionDouble section;
    ViewDouble view;
    StoreWindowViewDouble window;
    SlotControllerDouble slots[SlotCount];
    Engine::GameObject& object = Engine::GameObject::Create("Customization");
    DailyOfferInterfacePresenter* presenter = object.AddComponent<DailyOfferInterfacePresenter>();
    Engine::RectTransform* rect = &Engine::RectOf(Engine::CreateUIChild(object, "Bundle"));

    CustomizationPresenterTest() {
        // Puts the controllers in the view's list in slot order, so `slots[i]` is found at index
        // i.
        for (auto& slot : slots) {
            view.controllers.push_back(&slot);
        }
        presenter->Construct(view, section, window);
    }
    ~CustomizationPresenterTest() override { Engine::Object::DestroyImmediate(&object); }
    // The flag separates the two ways in: true is a new offer that has to be animated, false is a
    // rebuild whose result shows at once.
    void Renew(int slot, const std::string& guid) { presenter->ShowNewOffers(Row(guid), true, 0, &slots[slot]); }
    void Rebuild(int slot, const std::string& guid) { presenter->ShowNewOffers(Row(guid), false, 0, &slots[slot]); }
    // Completing one animation may start the next, so this goes on until nothing is pending. It
    // returns only if each chain ends.
    void Drain() {
        while (view.Complete()) {
        }
    }
};

TEST_F(CustomizationPresenterTest, TwoSlotsRenewedWhileClosedBadgeOnceEachAndAnimateLowerFirstAtOpening) {
    section.rect = rect;
    // The slots arrive in the order 2, 0, 1, so the animations in the order 0, 1, 2 below cannot
    // come from the order of arrival.
    Renew(2, "g-2");
    Renew(0, "g-0");
    Renew(1, NoItemsGuid);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"badges", "badges"})) << "an empty slot adds no badge";
    EXPECT_TRUE(presenter->ShowPending()) << "one pending show";
    // The slot still shows its old bundle, and a time for the new offer would be wrong beside it.
    presenter->SetRemainTime(TimeSpan::FromSeconds(60), &slots[0]);
    EXPECT_TRUE(section.calls.empty()) << "a slot waiting for its animation shows no time";

    view.calls.clear();
    window.Open();
    // The pending show is taken up by the opening itself, before the first animation has
    // completed.
    EXPECT_FALSE(presenter->ShowPending());
    Drain();
    // The section comes in once, then each slot goes out and comes back before the next begins.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"section in", "hide", "sound", "show", "hide", "sound", "show",
                                                    "hide", "sound", "show"}));
    // Each slot gets its new bundle and its time together, and the times come from the controllers
    // and not from the 60 seconds passed in while it was waiting.
    EXPECT_EQ(section.calls, (std::vector<std::string>{"set 0 g-0", "time 0 18000", "set 1 NO_ITEMS", "time 1 18000",
                                                       "set 2 g-2", "time 2 18000"}));
    section.calls.clear();
    presenter->SetRemainTime(TimeSpan::FromSeconds(60), &slots[0]);
    EXPECT_EQ(section.calls, (std::vector<std::string>{"time 0 60"}));
}

TEST_F(CustomizationPresenterTest, ASlotWithoutABundleViewGetsNoTimeAndAnOpenStoreAnimatesAtOnce) {
    // With the store already open, a renewal starts its animation straight away and adds no badge.
    window.opened = true;
    Renew(1, "g-1");
    EXPECT_EQ(view.calls, (std::vector<std::string>{"section in", "hide"}));
    // A second slot while the first animates waits its turn.
    Renew(0, "g-0");
    // Still the two calls made for slot 1: the second slot is remembered and starts once the first
    // has finished.
    EXPECT_EQ(view.calls.size(), 2U);
    Drain();
    EXPECT_EQ(section.calls, (std::vector<std::string>{"set 1 g-1", "set 0 g-0"}))
        << "no rectangle, no time; the pending lower slot follows";
}

TEST_F(CustomizationPresenterTest, ThreeEmptySlotsCollapseTheSectionAtOnceOnARebuildAndAnimatedOnARenewal) {
    Rebuild(0, NoItemsGuid);
    Rebuild(1, NoItemsGuid);
    EXPECT_TRUE(view.calls.empty()) << "the third slot is not known yet";
    // The section may collapse only when the state of the third slot is known too. A rebuild goes
    // straight to the end states and starts no animation.
    Rebuild(2, NoItemsGuid);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"collapsed", "coming soon shown"}));

    view.calls.clear();
    Rebuild(2, "g-2");
    EXPECT_TRUE(view.calls.empty()) << "one real offer keeps the section";
    window.opened = true;
    // The renewed slot first plays its own change to the empty marker, and the section collapses
    // after that. Collapsing earlier would hide the slot in the middle of its animation.
    Renew(2, NoItemsGuid);
    Drain();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"hide", "sound", "show", "collapse", "coming soon"}));
}

TEST_F(CustomizationPresenterTest, ASenderOutsideTheSlotsChangesNothing) {
    SlotControllerDouble stranger;
    // This sender is not in the view's list, so its index is -1, just below the first slot.
    presenter->ShowNewOffers(Row("g"), true, 0, &stranger);
    presenter->SetRemainTime(TimeSpan::FromSeconds(5), &stranger);
    // A fourth controller in the view's list stands one past the last slot.
    SlotControllerDouble fourth;
    view.controllers.push_back(&fourth);
    presenter->ShowNewOffers(Row("g"), true, 0, &fourth);
    presenter->SetRemainTime(TimeSpan::FromSeconds(5), &fourth);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(section.calls.empty());
    EXPECT_FALSE(presenter->ShowPending());
    // The two indexes next to the valid range, -1 and 3, have to give false and not read outside
    // the slots' state.
    for (const int slot : {-1, SlotCount}) {
        EXPECT_FALSE(presenter->Pending(slot)) << slot;
    }
    // The last slot is one of them.
    presenter->SetRemainTime(TimeSpan::FromSeconds(5), &slots[SlotCount - 1]);
    EXPECT_EQ(section.calls, (std::vector<std::string>{"time 2 5"}));
}

TEST_F(CustomizationPresenterTest, ASlotWhoseOfferGotNoBundleShowsNone) {
    // The list exists but is empty, so the presenter cannot take its first element. The slot is
    // cleared with a null bundle, which the double writes as "none".
    presenter->ShowNewOffers(std::make_shared<StoreBundles>(), false, 0, &slots[1]);
    EXPECT_EQ(section.calls, (std::vector<std::string>{"set 1 none"}));
}

// ---- the customization view ----

struct CustomizationViewTest : Testing::WorldFixture {
    Engine::GameObject& object = Engine::GameObject::Create("View");
    DailyOfferInterfaceView* view = object.AddComponent<DailyOfferInterfaceView>();
};

TEST_F(CustomizationViewTest, OnlyTheThreeSlotsHaveAPresenter) {
    DailyOffers::DailyOfferControllerPresenter* slots[SlotCount] = {
        object.AddComponent<DailyOffers::DailyOfferControllerPresenter>(),
        object.AddComponent<DailyOffers::DailyOfferControllerPresenter>(),
        object.AddComponent<DailyOffers::DailyOfferControllerPresenter>()};
    for (auto* slot : slots) {
        view->_presenterList.emplace_back(slot);
    }
    // Runs one step past the range on each side. The indexes -1 and 3 have to give null, while 0
    // to 2 give the controllers in the order they were added.
    for (int slot = -1; slot <= SlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const bool inside = slot >= 0 && slot < SlotCount;
        EXPECT_EQ(view->GetDailyOfferPresenter(slot), inside ? slots[slot] : nullptr);
    }
}

TEST_F(CustomizationViewTest, TheComingSoonNoticeTakesNoTapOfTheTilesItIsDrawnOver) {
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    Engine::GameObject& content = Engine::GameObject::Create("Content");
    AddCustomizationOffers(unit, content);
    // The argument includes inactive children, so the view is found even if it is built switched
    // off.
    auto* built = content.GetComponentInChildren<DailyOfferInterfaceView>(true);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->_comingSoonContentText.Get(), nullptr);
    // The notice lies over the tiles, and as a raycast target it would catch taps meant for them.
    EXPECT_FALSE(built->_comingSoonContentText->raycastTarget());
}

TEST_F(CustomizationViewTest, ShowAndHideTakeTheirDurationsAndAMissingBundleCompletesAtOnce) {
    view->_itemsUpScalingDuration = 0.1F;
    view->_itemHideDuration = 0.2F;
    Engine::RectTransform& bundle = Engine::RectOf(Engine::CreateUIChild(object, "Bundle"));
    int done = 0;
    // Without a rectangle there is nothing to animate, but the callback still has to come, or the
    // presenter's chain would stop at this slot.
    view->HideBundle(nullptr, [&] { ++done; });
    Frames(1);
    EXPECT_EQ(done, 1);
    // Hiding first scales up and then down, so it takes 0.1 + 0.2 = 0.3 s. At 0.02 s a frame, 14
    // frames make 0.28 s, and three more make 0.34 s.
    view->HideBundle(&bundle, [&] { ++done; });
    Frames(14);
    EXPECT_EQ(done, 1) << "0.28 s of 0.3";
    Frames(3);
    EXPECT_EQ(done, 2);
    EXPECT_NEAR(bundle.localScale().x, 0.0F, 0.001F);
    view->ShowBundle(&bundle, [&] { ++done; });
    Frames(14);
    EXPECT_EQ(done, 2);
    Frames(3);
    EXPECT_EQ(done, 3);
    EXPECT_NEAR(bundle.localScale().x, 1.0F, 0.001F);

    SlotControllerDouble stranger;
    EXPECT_EQ(view->GetDailyOfferPresenterIndex(&stranger), -1);
}

// The real view and presenter in the store's window, which goes inactive when the store closes.
struct CustomizationClosingTest : Testing::WorldFixture {
    SectionDouble section;
    StoreWindowViewDouble window;
    // The slot controllers stay on the store's unit, active while its window is closed; unwired, they count 0.
    Engine::GameObject& module = Engine::GameObject::Create("CustomizationOffers");
    DailyOffers::DailyOfferControllerPresenter* slots[SlotCount] = {
        module.AddComponent<DailyOffers::DailyOfferControllerPresenter>(),
        module.AddComponent<DailyOffers::DailyOfferControllerPresenter>(),
        module.AddComponent<DailyOffers::DailyOfferControllerPresenter>()};
    Engine::GameObject& store = Engine::GameObject::Create("StoreWindow");
    // A child of the store window: when that goes inactive, the view and its running animation go
    // inactive too. This is the situation these tests are about.
    Engine::GameObject& object = Engine::CreateUIChild(store, "CustomizationSection");
    DailyOfferInterfaceView* view = object.AddComponent<DailyOfferInterfaceView>();
    DailyOfferInterfacePresenter* presenter = object.AddComponent<DailyOfferInterfacePresenter>();
    Engine::RectTransform* rect = &Engine::RectOf(Engine::CreateUIChild(object, "Bundle"));

    CustomizationClosingTest() {
        // With these durations hiding takes 0.2 s, or 10 frames. The tests rely on this to stop
        // inside the hide or inside the show by counting frames.
        view->_itemsUpScalingDuration = 0.1F;
        view->_itemHideDuration = 0.1F;
        section.rect = rect;
        window.opened = true;
        for (auto* slot : slots) {
            view->_presenterList.emplace_back(slot);
        }
        // Comes after the controllers are in the view's list and the section has its rectangle.
        presenter->Construct(*view, section, window);
    }
    ~CustomizationClosingTest() override {
        // The presenter and view go first, while the controllers and the doubles they refer to
        // still exist.
        Engine::Object::DestroyImmediate(&store);
        Engine::Object::DestroyImmediate(&module);
    }
    void Renew(int slot, const std::string& guid) { presenter->ShowNewOffers(Row(guid), true, 0, slots[slot]); }
    // The store closes for a while and opens again.
    void CloseAndReopen() {
        window.opened = false;
        // The 20 frames that follow are 0.4 s in which an inactive view cannot go on with its
        // animation. The store is active again before the window reports its opening, so what
        // starts then can run.
        store.SetActive(false);
        Frames(20);
        store.SetActive(true);
        window.Open();
    }
};

TEST_F(CustomizationClosingTest, ClosingTheStoreMidPopFinishesTheSlotSoItsTimeShowsAndLaterOffersAnimate) {
    // After 2 frames the old bundle is still going out and the new one is not set. After 13 the
    // new one is set and growing. Both have to end in the same state.
    for (const int framesIn : {2, 13}) {
        SCOPED_TRACE(framesIn < 10 ? "mid hide" : "mid show");
        section.calls.clear();
        Renew(0, "g-" + std::to_string(framesIn));
        Frames(framesIn);
        // Makes sure the close really falls within the animation; without it the case could pass
        // with nothing left to finish.
        ASSERT_TRUE(presenter->Pending(0)) << "the slot is still animating";
        CloseAndReopen();
        EXPECT_FALSE(presenter->Pending(0));
        // The bundle is set exactly once, whichever half was cut off. The time is 0 because the
        // unwired controllers count 0.
        EXPECT_EQ(section.calls, (std::vector<std::string>{"set 0 g-" + std::to_string(framesIn), "time 0 0"}));
        EXPECT_EQ(rect->localScale(), Engine::Vector3::one) << "the new bundle stands at full size";
    }
    // The section goes on animating: the next offer pops out and in again.
    section.calls.clear();
    Renew(0, "g-next");
    // 4 frames are 0.08 s of the 0.1 s spent scaling up, so the size has to be above 1 here.
    Frames(4);
    EXPECT_GT(rect->localScale().x, 1.0F) << "popping out";
    Frames(20);
    EXPECT_FALSE(presenter->Pending(0));
    EXPECT_EQ(section.calls, (std::vector<std::string>{"set 0 g-next", "time 0 0"}));
}

TEST_F(CustomizationClosingTest, ASlotsCountdownShowsAgainAfterTheStoreClosedMidPopAndOpened) {
    Renew(1, "g-1");
    Frames(2);
    // Passed in during the hide, when the slot still waits for its new bundle, so it must leave no
    // entry.
    presenter->SetRemainTime(TimeSpan::FromSeconds(100), slots[1]);
    EXPECT_TRUE(section.calls.empty()) << "a slot waiting for its pop shows no time";
    CloseAndReopen();
    // Finishing the interrupted slot wrote its own entries; they are dropped so that just the
    // later countdown is compared.
    section.calls.clear();
    // The slot controller's countdown goes on each second, on its own object.
    for (const int seconds : {99, 98}) {
        presenter->SetRemainTime(TimeSpan::FromSeconds(seconds), slots[1]);
        // 50 frames of 0.02 s are one second, the step between the two times.
        Frames(50);
    }
    EXPECT_EQ(section.calls, (std::vector<std::string>{"time 1 99", "time 1 98"}));
}

TEST_F(CustomizationClosingTest, ASlotRenewedWhileClosedPopsAtTheNextOpening) {
    window.opened = false;
    store.SetActive(false);
    // The offer arrives while the view is inactive and cannot animate, so the presenter has to
    // keep it for the next opening.
    Renew(2, "g-2");
    EXPECT_TRUE(presenter->ShowPending());
    store.SetActive(true);
    window.Open();
    Frames(4);
    EXPECT_GT(rect->localScale().x, 1.0F) << "popping out on the open store";
    Frames(20);
    EXPECT_FALSE(presenter->Pending(2));
    EXPECT_EQ(section.calls, (std::vector<std::string>{"set 2 g-2", "time 2 0"}));
}

TEST_F(CustomizationViewTest, TheCompleteStatesAreTheEndsOfTheAnimations) {
    auto* layout = object.AddComponent<Engine::LayoutElement>();
    // The start values differ from the expected ends: a height of 400 against 40, and for the
    // notice a scale and an alpha of 0 against 1. The checks therefore cannot pass without the
    // calls.
    layout->setPreferredHeight(400.0F);
    view->_layoutElement = layout;
    view->_hideSectionPreferredSize = 40.0F;
    Engine::GameObject& background = Engine::CreateUIChild(object, "Background");
    view->_backgroundTransform = &Engine::RectOf(background);
    view->_backgroundCanvasGroup = background.AddComponent<Engine::CanvasGroup>();
    view->_bundlesHolderCanvasGroup = Engine::CreateUIChild(object, "Bundles").AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& soon = Engine::CreateUIChild(object, "Soon");
    soon.transform().setLocalScale(Engine::Vector3::zero);
    view->_comingSoonContentTransform = &Engine::RectOf(soon);
    auto* text = soon.AddComponent<Engine::Text>();
    text->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    view->_comingSoonContentText = text;

    view->CompleteHideSection();
    // Follows the collapse, in the order the presenter uses. After both calls the background is
    // transparent but at full scale, and the notice is visible at full size.
    view->CompleteShowComingSoonState();
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 40.0F);
    EXPECT_FLOAT_EQ(view->_bundlesHolderCanvasGroup->alpha(), 0.0F);
    EXPECT_FLOAT_EQ(view->_backgroundCanvasGroup->alpha(), 0.0F);
    EXPECT_EQ(background.transform().localScale(), Engine::Vector3::one);
    EXPECT_EQ(soon.transform().localScale(), Engine::Vector3::one);
    EXPECT_FLOAT_EQ(text->color().a, 1.0F);
}

TEST_F(CustomizationViewTest, TheAnimatedCollapseEndsWhereTheCompleteOneDoes) {
    view->_preferredSizeChangingDuration = 0.2F;
    view->_hideSectionPreferredSize = 40.0F;
    auto* layout = object.AddComponent<Engine::LayoutElement>();
    layout->setPreferredWidth(600.0F);
    layout->setPreferredHeight(400.0F);
    view->_layoutElement = layout;
    Engine::GameObject& background = Engine::CreateUIChild(object, "Background");
    view->_backgroundTransform = &Engine::RectOf(background);
    view->_backgroundCanvasGroup = background.AddComponent<Engine::CanvasGroup>();
    bool collapsed = false;
    view->HideSection([&] { collapsed = true; });
    // 12 frames are 0.24 s, just past the 0.2 s the collapse takes.
    Frames(12);
    EXPECT_TRUE(collapsed);
    // The width goes to 0 while the height stops at the set size of 40. The background fades out
    // and shrinks as well; it is left that way here because no coming soon state follows.
    EXPECT_FLOAT_EQ(layout->preferredWidth(), 0.0F);
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 40.0F);
    EXPECT_FLOAT_EQ(view->_backgroundCanvasGroup->alpha(), 0.0F);
    EXPECT_NEAR(background.transform().localScale().x, 0.0F, 0.001F);
}

TEST_F(CustomizationViewTest, TheBadgesAreTheShopAndItsSpecialBackground) {
    auto* badges = object.AddComponent<Shell::MenuNotificationSystem>();
    view->ShowNotification();
    // One call adds two badges under two separate keys. Removing the first key leaves the other,
    // so each has to be cleared by itself.
    EXPECT_EQ(badges->Count(), 2U);
    badges->RemoveAll(Shell::MenuNotificationKey::SHOP, Shell::MenuNotificationType::Regular);
    EXPECT_EQ(badges->Count(), 1U);
    badges->RemoveAll(Shell::MenuNotificationKey::SHOP_WITH_SPECIAL_BG, Shell::MenuNotificationType::Regular);
    EXPECT_EQ(badges->Count(), 0U);
}

} // namespace
} // namespace VT::Shop::Customization
