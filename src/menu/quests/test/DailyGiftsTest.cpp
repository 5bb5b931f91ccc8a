// The daily gifts over a held profile through the menu's profile facade: which slot holds the current gift
// as gifts come, go and are claimed; the window's gift model, its presses and its one claim at a time; the
// hand-over the gift button plays; and the quests button's chest model.
#include "menu/quests/DailyGifts.h"

#include "menu/quests/test/QuestTesting.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/profile/ChestData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "profile/daily/DailyGiftOperations.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using DataContainers::GiftState;
using MainMenuClasses::DailyQuests::Model::DailyGiftController;
using MainMenuClasses::DailyQuests::Model::DailyGiftModel;
using MainMenuClasses::DailyQuests::Model::GiftPtr;
using MainMenuClasses::DailyQuests::Model::IDailyGiftModel;
using MainMenuClasses::DailyQuests::Presenter::DailyGiftProxyPresenter;
using MainMenuClasses::DailyQuests::Presenter::IDailyGiftProxyView;
using MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD;
using ButtonChestModel = MainMenuClasses::DailyQuests::Model::QuestChestModel;

// Records the presenter's calls in order, so a test can compare the whole sequence at once.
// ShowSwap runs its callback inside the call instead of after an animation, so the gift change
// that belongs to the swap's midpoint has already happened when ShowSwap returns.
struct LoggingProxyView final : IDailyGiftProxyView {
    std::vector<std::string> calls;
    void ShowNewGifts() override { calls.push_back("new"); }
    void ShowSwap(std::function<void()> swapped) override {
        calls.push_back("swap");
        swapped();
    }
    void ShowClaimButton() override { calls.push_back("claim"); }
    void ShowComplete() override { calls.push_back("complete"); }
    void ResetView() override { calls.push_back("reset"); }
};

// Tests edit the fixture's record and then call Publish, which copies it into the held profile; an
// edit is not seen before that. The held flag lets StartController run several times in one test
// while HoldProfile runs once.
struct DailyGiftsTest : QuestFixture {
    DailyGiftController* controller = nullptr;
    std::vector<DailyGiftModel*> slots;
    std::vector<std::string> changes;
    bool held = false;

    // Registers one static gift record for each content type used here: 0 for the card, 1 for the
    // gold and 2 for the chest. The tests read these numbers back, for example as "clicked 1" for
    // gold.
    DailyGiftsTest() {
        for (const auto& [id, type] :
             {std::pair{"gift_card", 0}, std::pair{"gift_gold", 1}, std::pair{"gift_chest", 2}}) {
            Asset(std::string("DataContainers/Server/DailyQuests/Gifts/") + id,
                  "VT.DataContainers.DailyQuestGiftServerData",
                  "\"Id\": \"" + std::string(id) + "\", \"Type\": " + std::to_string(type) + ", \"QuestPoints\": 2");
        }
        // Gift and Stored dereference this optional list without a check, so it has to exist,
        // though empty, before any test body runs.
        record.CurrentDailyGiftList.emplace();
        PlayerClientDataAdapter::Dispose();
    }
    // The controller's last announcement reaches the fixture's logs while they still exist.
    ~DailyGiftsTest() override {
        // The pointer is still null in tests that never call StartController, such as those that
        // build the button's model on its own.
        if (controller) {
            Engine::Object::DestroyImmediate(&controller->gameObject());
        }
    }

    // Appends to the record, so the order of these calls is the order of the gift list. The
    // default id is the currency gift; tests that depend on another content type pass theirs.
    void Gift(const std::string& guid, GiftState state, const std::string& id = "gift_gold") {
        auto& gift = record.CurrentDailyGiftList->emplace_back();
        gift.GUID = guid;
        gift.Id = id;
        gift.State = state;
    }
    // The reference points into the record's vector, and a later Gift call may move the elements,
    // so use it at once. An unknown GUID throws, which fails the test at the wrong name.
    DataContainers::DailyQuestGiftData& Stored(const std::string& guid) {
        for (auto& gift : *record.CurrentDailyGiftList) {
            if (gift.GUID == guid) {
                return gift;
            }
        }
        throw std::runtime_error("no gift " + guid);
    }
    // Gives "-" both for no gift at all and for a slot that holds no data, so a free slot and a
    // missing current gift read alike in the expectations.
    static std::string Name(const IDailyGiftModel* gift) { return gift && gift->HasData() ? gift->GetGUID() : "-"; }
    // The controller with its slots on one object, over the held profile.
    void StartController(int slotCount = 3, bool construct = true) {
        // A second start in the same test replaces the first controller. The slot pointers belong
        // to the destroyed setup, so the list is emptied with it; otherwise Slots would read dead
        // objects.
        if (controller) {
            Engine::Object::DestroyImmediate(&controller->gameObject());
            slots.clear();
        }
        if (!held) {
            HoldProfile();
            held = true;
        }
        // The record goes into the profile before the controller is built, so gifts added
        // beforehand are already there when Construct runs.
        Publish();
        Engine::GameObject& object = Engine::GameObject::Create("Gifts");
        controller = object.AddComponent<DailyGiftController>();
        for (int i = 0; i < slotCount; ++i) {
            auto* slot = Child<DailyGiftModel>(object, "Slot" + std::to_string(i));
            // Slots get their data source and enter the controller's list before the controller is
            // constructed, because Construct may fill them right away. Their order here is the
            // slot order that the tests compare.
            slot->Construct(*RegistryDataAdapter::Instance());
            controller->_gifts.emplace_back(slot);
            slots.push_back(slot);
        }
        // Subscribed before Construct so that the first announcement is recorded too. An entry is
        // the old name, ">" and the new name: going from none to x reads "->x", and from a to b it
        // would read "a>b".
        controller->OnGiftChanged().Subscribe([this](IDailyGiftModel* oldGift, IDailyGiftModel* newGift) {
            changes.push_back(Name(oldGift) + ">" + Name(newGift));
        });
        // With construct false the caller must call Construct itself, which lets StartProxy attach
        // its presenter before the first announcement.
        if (construct) {
            controller->Construct(PlayerClientDataAdapter::Instance());
        }
    }
    std::string Current() const { return Name(controller->GetCurrentGift()); }
    std::vector<std::string> Slots() const {
        std::vector<std::string> names;
        for (const auto* slot : slots) {
            names.push_back(Name(slot));
        }
        return names;
    }
    void Publish() { profile->UpdateFrom(record); }
};

// The gift list is present but empty, so this covers a day without gifts rather than a profile
// without a list. Even a change from none to none must not be announced.
TEST_F(DailyGiftsTest, WithoutGiftsNothingIsAnnouncedAndNoSlotIsFilled) {
    StartController();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Current(), "-");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"-", "-", "-"}));
}

TEST_F(DailyGiftsTest, AControllerThatNeverWokeLeavesTheGiftListWhenDestroyed) {
    Gift("a", GiftState::Acquired);
    HoldProfile();
    Publish();
    auto* gifts = PlayerClientDataAdapter::Instance().DailyGifts();
    ASSERT_NE(gifts, nullptr);
    // The count is compared with this starting value and not with zero, since other listeners may
    // already be on the collection.
    const std::size_t before = gifts->OnCollectionChanged().Count();
    // Built under a switched-off window: it never wakes, so it gets no OnDestroy.
    Engine::GameObject& object = Engine::GameObject::Create("Asleep");
    object.SetActive(false);
    object.AddComponent<DailyGiftController>()->Construct(PlayerClientDataAdapter::Instance());
    ASSERT_EQ(gifts->OnCollectionChanged().Count(), before + 1);
    Engine::Object::DestroyImmediate(&object);
    Frames(1);
    EXPECT_EQ(gifts->OnCollectionChanged().Count(), before);
    EXPECT_EQ(gifts->OnCollectionCleared().Count(), 0U);
    // Changing the list after the destruction raises its event once more. A subscription left
    // behind would call into the destroyed controller here.
    Gift("b", GiftState::Acquired);
    Publish();
}

// First the choice at start is checked from a table, then the moves between slots. In the second
// row a is Claimed and b is Acquiring, so b is current: a gift need not be ready to be current, it
// just must not be claimed.
TEST_F(DailyGiftsTest, TheCurrentGiftIsTheFirstUnclaimedAndMovesOnSlotBySlotToNoneAfterTheLast) {
    const struct {
        std::vector<GiftState> states;
        const char* current;
    } starts[] = {
        {{GiftState::Acquired, GiftState::NotAcquired, GiftState::NotAcquired}, "a"},
        {{GiftState::Claimed, GiftState::Acquiring, GiftState::NotAcquired}, "b"},
        {{GiftState::Claimed, GiftState::Claimed, GiftState::Acquired}, "c"},
        {{GiftState::Claimed, GiftState::Claimed, GiftState::Claimed}, "-"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.current);
        // Each row starts from an empty list and a fresh controller, so the current gift comes
        // from the states given and not from a move made in the row before.
        record.CurrentDailyGiftList->clear();
        changes.clear();
        Gift("a", start.states[0]);
        Gift("b", start.states[1]);
        Gift("c", start.states[2]);
        StartController();
        EXPECT_EQ(Current(), start.current);
        // Claimed gifts keep their slots. Being current is separate from being shown in a slot, so
        // the row stays a, b, c even when no gift is current.
        EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", "c"}));
    }
    // From the last start: the gift in the last slot is current; its claim ends the row even though the
    // first slot's gift was never claimed.
    record.CurrentDailyGiftList->clear();
    Gift("a", GiftState::Acquired);
    Gift("b", GiftState::Claimed);
    Gift("c", GiftState::Claimed);
    StartController();
    ASSERT_EQ(Current(), "a");
    // Both edits go out in one publish: a is claimed while b becomes claimable. The current gift
    // then steps from a to b, later from b to c, and the claim of c leaves none.
    Stored("a").State = GiftState::Claimed;
    Stored("b").State = GiftState::Acquired;
    Publish();
    EXPECT_EQ(Current(), "b");
    Stored("b").State = GiftState::Claimed;
    Stored("c").State = GiftState::Acquired;
    Publish();
    EXPECT_EQ(Current(), "c");
    Stored("c").State = GiftState::Claimed;
    Publish();
    EXPECT_EQ(Current(), "-");
}

TEST_F(DailyGiftsTest, ANewSetTakesTheOldSetsSlotsInOneChange) {
    Gift("a", GiftState::Claimed);
    Gift("b", GiftState::Claimed);
    // Two slots for two gifts leave no spare room. The slots of a and b must be released before x
    // and y arrive, or the new gifts would find no place.
    StartController(2);
    EXPECT_EQ(Current(), "-");
    record.CurrentDailyGiftList->clear();
    Gift("x", GiftState::Acquired);
    Gift("y", GiftState::NotAcquired);
    // Drops whatever the start announced, so the list below holds the changes of this one publish.
    changes.clear();
    Publish();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"x", "y"})) << "removals first, so the new set fits";
    EXPECT_EQ(Current(), "x");
    // Taking out two gifts and adding two still gives one announcement, from none to x, with no
    // step in between.
    EXPECT_EQ(changes, (std::vector<std::string>{"->x"}));
}

TEST_F(DailyGiftsTest, ASlotAnnouncesOnlyRealStateChanges) {
    Gift("a", GiftState::Acquiring);
    StartController(1);
    std::vector<GiftState> states;
    slots[0]->OnStateChanged().Subscribe([&states](GiftState state) { states.push_back(state); });
    // The first publish repeats the state the slot already has and must stay silent. Of the two
    // publishes just the one that turns Acquiring into Acquired is recorded.
    Publish();
    Stored("a").State = GiftState::Acquired;
    Publish();
    EXPECT_EQ(states, (std::vector<GiftState>{GiftState::Acquired}));
    EXPECT_EQ(slots[0]->GetContentType(), DataContainers::DailyQuestGiftType::Currency);
}

// Tests the button's model without a controller: the test itself puts a profile gift into
// GiftObservation. The model's events go into one list, so their order across different events can
// be checked as well.
struct DailyGiftModelOLDTest : DailyGiftsTest {
    DailyGiftModelOLD* model = nullptr;
    std::vector<std::string> events;

    void StartModel() {
        // Holding the profile is enough to bring in the gifts already in the record; tests look
        // them up with ProfileGift straight afterwards, without a publish.
        HoldProfile();
        held = true;
        Engine::GameObject& object = Engine::GameObject::Create("GiftButton");
        model = object.AddComponent<DailyGiftModelOLD>();
        model->Initialized.Subscribe([this] { events.push_back("initialized"); });
        model->StateChanged.Subscribe(
            [this](GiftState state) { events.push_back("state " + std::to_string(static_cast<int>(state))); });
        model->Claimed.Subscribe([this](GiftPtr gift) { events.push_back("claimed " + gift->GUID); });
        model->OnGiftClicked.Subscribe([this](DataContainers::DailyQuestGiftType type) {
            events.push_back("clicked " + std::to_string(static_cast<int>(type)));
        });
        model->ClaimStarted.Subscribe([this](GiftPtr gift) { events.push_back("claiming " + gift->GUID); });
        model->OnCannotClaim.Subscribe([this](const std::string& why) { events.push_back("refused " + why); });
        model->OnAcquiringClicked.Subscribe([this] { events.push_back("acquiring"); });
        model->OnAlreadyClaimed.Subscribe([this] { events.push_back("already"); });
        // The frame passes with no gift set, and nothing is logged by it. Initialized comes later,
        // together with the first gift.
        Frames(1);
    }
    // Returns the profile's own gift object and not the record's data. The model watches that
    // object, so a later Publish reaches it through the same pointer. An unknown GUID gives null.
    GiftPtr ProfileGift(const std::string& guid) const {
        for (const auto& gift : profile->CurrentDailyGiftList().Value()) {
            if (gift->GUID == guid) {
                return gift;
            }
        }
        return nullptr;
    }
};

TEST_F(DailyGiftModelOLDTest, APressAnswersByTheGiftsStateAndThePermission) {
    Gift("a", GiftState::NotAcquired);
    StartModel();
    const struct {
        GiftState state;
        bool canClaim;
        const char* answer;
    } cases[] = {
        {GiftState::NotAcquired, true, "acquiring"},    {GiftState::Acquiring, true, "acquiring"},
        {GiftState::Acquired, false, "refused locked"}, {GiftState::Claimed, true, "already"},
        {GiftState::Acquired, true, "clicked 1"},
    };
    // No gift has been set yet, so this press must neither answer nor fail on the missing gift.
    model->OnClick();
    EXPECT_TRUE(events.empty()) << "no gift held, no answer";
    model->GiftObservation.Value(ProfileGift("a"));
    for (const auto& c : cases) {
        Stored("a").State = c.state;
        Publish();
        model->SetCanClaim(c.canClaim, "locked");
        // Cleared after the publish and the permission change, since a new state logs an event of
        // its own that would otherwise stand before the press's answer.
        events.clear();
        model->OnClick();
        ASSERT_FALSE(events.empty());
        // Compares the first event alone, because an accepted press can log the start of its claim
        // after the click.
        EXPECT_EQ(events.front(), c.answer) << static_cast<int>(c.state) << " " << c.canClaim;
    }
}

TEST_F(DailyGiftModelOLDTest, OneClaimAtATimeThatARevokedPermissionDoesNotStop) {
    Gift("a", GiftState::Acquired, "gift_chest");
    StartModel();
    model->GiftObservation.Value(ProfileGift("a"));
    // Setting the first gift logs Initialized before its state; 2 is the number of Acquired.
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "state 2"}));
    model->SetCanClaim(true, "");
    events.clear();
    model->OnClick();
    // The second press is still answered with a click but starts no second claim, so "claiming a"
    // appears once between the two clicks.
    model->OnClick();
    EXPECT_EQ(events, (std::vector<std::string>{"clicked 2", "claiming a", "clicked 2"}));
    // Permission is asked for at the press. Taking it away afterwards must leave the running claim
    // and its queued operation alone.
    model->SetCanClaim(false, "locked");
    Frames(2);
    EXPECT_TRUE(model->Claiming()) << "waits for its operation";
    ASSERT_EQ(queue.waiting.size(), 1U);
    auto claim = std::dynamic_pointer_cast<Requests::DailyQuestGiftClaimRequest>(queue.waiting.front().Operation);
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->GiftGUID, "a");
    // The queue holds the operation until this call, so the claim stays open for as long as the
    // test wants. The frames after it let the claim notice the result and end.
    queue.ApplyAll();
    Frames(2);
    EXPECT_FALSE(model->Claiming());
}

TEST_F(DailyGiftModelOLDTest, ClaimedIsAnnouncedOnceAndTheSameGiftSetAgainIsNoChange) {
    Gift("a", GiftState::Acquired);
    StartModel();
    model->GiftObservation.Value(ProfileGift("a"));
    events.clear();
    Stored("a").State = GiftState::Claimed;
    Publish();
    // The second publish carries the same state. Without the check for a real change, "state 3"
    // and "claimed a" would appear twice.
    Publish();
    EXPECT_EQ(events, (std::vector<std::string>{"state 3", "claimed a"}));
    events.clear();
    // This is the same object the model already holds, so setting it must not log Initialized or
    // the state again.
    model->GiftObservation.Value(ProfileGift("a"));
    EXPECT_TRUE(events.empty());
}

// Joins the controller and its slots with a gift button that carries the old model and the
// presenter. The controller announces a change, the presenter plays it on the view and puts the
// next gift into the old model.
struct DailyGiftProxyTest : DailyGiftsTest {
    LoggingProxyView view;
    DailyGiftModelOLD* legacy = nullptr;
    Engine::GameObject* proxyObject = nullptr;

    ~DailyGiftProxyTest() override {
        // This body runs before the view member is destroyed and before the base destructor
        // removes the controller. The presenter was given both, so the button has to go first.
        if (proxyObject) {
            Engine::Object::DestroyImmediate(proxyObject);
        }
    }

    void StartProxy() {
        StartController(3, false);
        Engine::GameObject& object = Engine::GameObject::Create("GiftButton");
        proxyObject = &object;
        // The presenter is handed the view and the controller but not this model, though it fills
        // it. The two therefore share one object, with the model added first.
        legacy = object.AddComponent<DailyGiftModelOLD>();
        auto* presenter = object.AddComponent<DailyGiftProxyPresenter>();
        presenter->Construct(view);
        presenter->Init(*controller);
        // The controller announces its first gift once the presenter listens: as the container wires it.
        controller->Construct(PlayerClientDataAdapter::Instance());
        Frames(1);
    }
    std::string Legacy() const { return legacy->GiftObservation.Value() ? legacy->GiftObservation.Value()->GUID : "-"; }
};

TEST_F(DailyGiftProxyTest, ACurrencyHandsOverAtOnceACardOrChestAfterItsPauses) {
    // The settled value is the pause in seconds before the swap: none for currency, one second for
    // a card or a chest.
    const struct {
        const char* id;
        double settled;
    } cases[] = {{"gift_gold", 0.0}, {"gift_card", 1.0}, {"gift_chest", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        record.CurrentDailyGiftList->clear();
        view.calls.clear();
        // The old button goes before StartProxy replaces the controller it listens to, and before
        // proxyObject is overwritten with the new one.
        if (proxyObject) {
            Engine::Object::DestroyImmediate(proxyObject);
        }
        Gift("a", GiftState::Acquired, c.id);
        Gift("b", GiftState::NotAcquired);
        StartProxy();
        EXPECT_EQ(view.calls, (std::vector<std::string>{"new", "claim"}));
        EXPECT_EQ(Legacy(), "a");
        view.calls.clear();
        Stored("a").State = GiftState::Claimed;
        Publish();
        // For a pause of 1.0 this stops at 0.9 seconds, where the button still shows a; the
        // further 0.2 seconds reach 1.1, past the swap. Currency gets a mere 0.05 seconds.
        Seconds(c.settled ? c.settled - 0.1 : 0.05);
        if (c.settled > 0) {
            EXPECT_TRUE(view.calls.empty()) << "still pausing";
            EXPECT_EQ(Legacy(), "a");
            Seconds(0.2);
        }
        // Gift b is NotAcquired, so no claim call follows the swap.
        EXPECT_EQ(view.calls, (std::vector<std::string>{"swap"}));
        EXPECT_EQ(Legacy(), "b") << "the swap's midpoint shows the next gift";
    }
}

TEST_F(DailyGiftProxyTest, TheLastClaimEndsInTheFinishedStateAndAnAcquiredGiftShowsItsClaimButton) {
    Gift("a", GiftState::Claimed);
    Gift("b", GiftState::Claimed);
    Gift("c", GiftState::Acquiring);
    StartProxy();
    // Gift c is still Acquiring, so the start shows it without a claim button. Once it turns
    // Acquired, "claim" is added and the gift is not shown anew.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"new"}));
    EXPECT_EQ(Legacy(), "c");
    Stored("c").State = GiftState::Acquired;
    Publish();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"new", "claim"}));
    view.calls.clear();
    Stored("c").State = GiftState::Claimed;
    Publish();
    Frames(2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"complete"})) << "the last slot's claim ends the row";
}

TEST_F(DailyGiftProxyTest, AHandOverCutShortByTheWindowClosingStillLeavesTheNextGiftOnTheButton) {
    Gift("a", GiftState::Acquired, "gift_card");
    Gift("b", GiftState::Acquired);
    StartProxy();
    view.calls.clear();
    Stored("a").State = GiftState::Claimed;
    Publish();
    Seconds(0.2);
    ASSERT_EQ(Legacy(), "a") << "still pausing";
    // Switching the button off in the pause, 0.2 of 1.0 seconds in, must finish the change at
    // once: b is set directly with "new" and "claim", as at a start, and without a swap.
    proxyObject->SetActive(false);
    EXPECT_EQ(Legacy(), "b");
    EXPECT_EQ(view.calls, (std::vector<std::string>{"new", "claim"}));
    proxyObject->SetActive(true);
    // Two seconds are longer than the whole pause, so a hand-over that had survived the switch-off
    // would add its swap here.
    Seconds(2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"new", "claim"})) << "the cut hand-over plays no more";
}

TEST_F(DailyGiftProxyTest, AGiftClaimedWhileTheButtonIsPutAwayIsReplacedAtOnceWithoutAHandOver) {
    Gift("a", GiftState::Acquired, "gift_card");
    Gift("b", GiftState::Acquired);
    StartProxy();
    view.calls.clear();
    proxyObject->SetActive(false);
    // Capturing starts before the claim, because an attempt to start a coroutine on the inactive
    // button would show up as an error in the log.
    Engine::LogCapture log;
    Stored("a").State = GiftState::Claimed;
    Publish();
    Frames(2);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Coroutine")) << "no hand-over starts on a hidden button";
    EXPECT_EQ(Legacy(), "b");
    EXPECT_EQ(view.calls, (std::vector<std::string>{"new", "claim"}));
    proxyObject->SetActive(true);
    Seconds(2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"new", "claim"}));
}

// Records the chest model's events in order. Tests change the record and compare what a single
// Update announces.
struct ButtonChestModelTest : QuestFixture {
    ButtonChestModel* model = nullptr;
    std::vector<std::string> events;

    ButtonChestModelTest() {
        // The two chests need 5 and 8 points, so the price shows whether the model took the new
        // chest's static data or kept the old.
        for (const auto& [id, need] : {std::pair{"tome_a", 5}, std::pair{"tome_b", 8}}) {
            Asset(std::string("DataContainers/Server/Chests/") + id, "VT.DataContainers.ChestServerData",
                  "\"Id\": \"" + std::string(id) + "\", \"QuestPointNeedCount\": " + std::to_string(need));
        }
        PlayerClientDataAdapter::Dispose();
    }
    void Chest(const std::string& guid, const std::string& id, ChestState state) {
        auto& chest = record.QuestChest.emplace();
        chest.GUID = guid;
        chest.Id = id;
        chest.State = state;
    }
    void Start() {
        HoldProfile();
        Engine::GameObject& object = Engine::GameObject::Create("QuestsButton");
        model = object.AddComponent<ButtonChestModel>();
        // The listeners come before Construct, which already announces the token count: with 3
        // points in the record the list starts with "tokens 3".
        model->OnInitialized().Subscribe([this] { events.push_back("initialized"); });
        model->OnChestChanged().Subscribe([this] { events.push_back("chest"); });
        model->OnStateChanged().Subscribe(
            [this](ChestState state) { events.push_back("state " + std::to_string(static_cast<int>(state))); });
        model->OnTokenCountChanged().Subscribe(
            [this](std::int32_t count) { events.push_back("tokens " + std::to_string(count)); });
        model->Construct(PlayerClientDataAdapter::Instance(), *RegistryDataAdapter::Instance());
    }
    std::vector<std::string> Update() {
        // Cleared first, so the returned list holds the events of this publish alone.
        events.clear();
        profile->UpdateFrom(record);
        return events;
    }
};

TEST_F(ButtonChestModelTest, ItWakesWithTheFirstChestAndKnowsANewChestByItsGuid) {
    record.QuestPoints = 3;
    Start();
    EXPECT_FALSE(model->IsInitialized()) << "no chest yet";
    EXPECT_EQ(events, (std::vector<std::string>{"tokens 3"}));
    Chest("g1", "tome_a", ChestState::Acquired);
    EXPECT_EQ(Update(), (std::vector<std::string>{"chest", "state 1", "initialized"}));
    EXPECT_TRUE(model->IsInitialized());
    EXPECT_EQ(model->GetPriceInToken(), 5);
    EXPECT_EQ(model->GetTokenCount(), 3);

    record.QuestChest->State = ChestState::Unlocked;
    EXPECT_EQ(Update(), (std::vector<std::string>{"state 2"})) << "the same chest: its state only";
    // GUID, id and state change together, as when a new chest takes the old one's place. The new
    // GUID is what makes it another chest and not a state change of the same one.
    record.QuestChest->GUID = "g2";
    record.QuestChest->Id = "tome_b";
    record.QuestChest->State = ChestState::Acquired;
    const auto refilled = Update();
    ASSERT_GE(refilled.size(), 2U);
    // Just the last two events are fixed; others may come before them in the same publish. The
    // size check above keeps end() - 2 inside the list.
    EXPECT_EQ(std::vector<std::string>(refilled.end() - 2, refilled.end()),
              (std::vector<std::string>{"chest", "state 1"}));
    EXPECT_EQ(std::count(refilled.begin(), refilled.end(), "initialized"), 0) << "raised once only";
    EXPECT_EQ(model->GetPriceInToken(), 8);

    // The chest goes and the points change in one publish, so the token event shows that the
    // update arrived while the missing chest stayed silent.
    record.QuestChest.reset();
    record.QuestPoints = 9;
    EXPECT_EQ(Update(), (std::vector<std::string>{"tokens 9"})) << "a chest gone announces nothing";
}

TEST_F(ButtonChestModelTest, DestroyedBeforeAnyProfileItDoesNothing) {
    Engine::GameObject& object = Engine::GameObject::Create("QuestsButton");
    model = object.AddComponent<ButtonChestModel>();
    // No profile is held, so Construct finds none to follow. The test passes if neither this nor
    // the destruction fails.
    model->Construct(PlayerClientDataAdapter::Instance(), *RegistryDataAdapter::Instance());
    Engine::Object::DestroyImmediate(&object);
    SUCCEED();
}

} // namespace
} // namespace VT::QuestTest
