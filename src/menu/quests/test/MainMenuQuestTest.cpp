// The menu's quest triggers and badges as the menu assembles them, over a held profile and the trigger
// system: the QUESTS and QUESTS_NEW badges for new, completed and ready things, and the triggers that start a
// quest from the player's current state.
#include "menu/quests/triggers/MainMenuQuest.h"

#include "menu/quests/test/QuestTesting.h"

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/CardData.h"
#include "data/profile/ChestData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/services/Friends.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/purchase/BuySystem.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using DataContainers::ChestState;
using DataContainers::GiftState;
using MainMenu::DailyQuestsWindow;
using MainMenu::DailyQuestTriggerSystem;
using MainMenu::MainMenuQuest;
using Shell::MenuNotificationKey;

// Completes purchases when the test says so.
struct FakeBuySystem final : Shop::IBuySystem {
    Engine::Event<void(bool)> active;
    Engine::Event<void(const std::string&, Shop::BuyState)> complete;
    Engine::Event<void(bool)>& OnActive() override { return active; }
    Engine::Event<void(const std::string& id, Shop::BuyState state)>& OnComplete() override { return complete; }
    // Buying does nothing here. A test reports the outcome itself by invoking complete with a
    // bundle id and a state.
    void Buy(const std::string&) override {}
};

// A test fills record with quests, chests or cards, calls Start once, then changes record and
// calls Update for each later step. The vectors and the badge map collect what the menu sent in
// between.
struct MainMenuQuestTest : QuestFixture {
    MainMenuQuest* quests = nullptr;
    Friends* friends = nullptr;
    FakeBuySystem buySystem;
    DailyQuestsWindow* window = nullptr;
    // Net count per key: an added badge counts up and a removed one down, so an entry is the
    // number of badges now standing.
    std::map<MenuNotificationKey, int> badges;
    std::vector<std::string> events;
    // One entry per trigger sent, as "id progress/objective", for example "collect 40/50".
    std::vector<std::string> triggered;

    MainMenuQuestTest() {
        Asset("DataContainers/Server/Chests/tome", "VT.DataContainers.ChestServerData",
              R"("Id": "tome", "QuestPointNeedCount": 50, "FriendlyName": "NAME_tome")");
        // Card definitions c0 to c39. They are owned only when a test puts their ids into
        // CardsIds.
        for (int i = 0; i < 40; ++i) {
            Card("c" + std::to_string(i), 0);
        }
    }
    // Builds the menu around the profile held at that moment. Quests that should exist at startup
    // go into record before this call; those that should arrive in a running menu are added after
    // it and sent with Update.
    void Start() {
        StartServices();
        HoldProfile();
        Engine::GameObject& application = Engine::GameObject::Create("Application");
        application.AddComponent<Matchmaking>();
        application.AddComponent<ApplicationSingleton>();
        friends = application.AddComponent<Friends>();
        MainMenu::AddQuestTriggerSystem(application);
        // Subscribed before the menu's quest triggers are added, so that triggers sent during
        // startup are recorded too. The owned cards test counts forty of them.
        DailyQuestTriggerSystem::OnQuestTrigger().Subscribe([this](const std::string& id, int progress, int objective) {
            triggered.push_back(id + " " + std::to_string(progress) + "/" + std::to_string(objective));
        });
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        auto* system = Engine::CreateUIChild(canvas, "Badges").AddComponent<Shell::MenuNotificationSystem>();
        // Listening starts before the window and the triggers exist. A badge raised at startup and
        // missed here would leave the count one short, and its removal would later take it to -1.
        system->OnElementAdded().Subscribe(
            [this](std::shared_ptr<const Shell::MenuNotification> badge) { ++badges[badge->Key]; });
        system->OnElementRemoved().Subscribe(
            [this](std::shared_ptr<const Shell::MenuNotification> badge) { --badges[badge->Key]; });
        window = &MainMenu::AddDailyQuestsWindow(canvas);
        MainMenu::AddMenuQuestTriggers(canvas);
        // Current hands out the shell's interface. The cast reaches the concrete unit, whose
        // _buySystem is replaced below.
        quests = dynamic_cast<MainMenuQuest*>(Shell::IMainMenuQuest::Current());
        ASSERT_NE(quests, nullptr);
        // Set before the frames below run and the unit reports Started, so that it is the fake's
        // complete event the purchase test can raise.
        quests->_buySystem = [this] { return &buySystem; };
        quests->OnQuestAddedEvent().Subscribe([this] { events.push_back("added"); });
        quests->OnQuestComplete().Subscribe([this] { events.push_back("completed"); });
        quests->OnFreeGiftReady().Subscribe([this] { events.push_back("gift"); });
        quests->OnQuestLootboxReady().Subscribe([this] { events.push_back("chest"); });
        Frames(3);
        queue.ApplyAll();
        ASSERT_TRUE(quests->Started());
    }
    // The record's changes reach the profile model.
    void Update() {
        // Three steps in a fixed order: the model takes over the record, two frames let the menu
        // react, and then the queued changes are applied. Checks of badges, triggers or stored
        // progress belong after the last step.
        profile->UpdateFrom(record);
        Frames(2);
        queue.ApplyAll();
    }
    // The pair is QUESTS first, QUESTS_NEW second. A key that never had a badge is created here
    // with 0.
    std::pair<int, int> Badges() {
        return {badges[MenuNotificationKey::QUESTS], badges[MenuNotificationKey::QUESTS_NEW]};
    }
};

// The expected pairs are running totals. The completed quest gives (1, 0) and stays to the end;
// three new quests add (3, 3), which opening the window takes away; completing n4 adds (1, 0); the
// unlocked chest and the acquired gift each add (1, 1) until they leave that state.
TEST_F(MainMenuQuestTest, BadgesFollowNewQuestsWhileClosedCompletionsTheReadyChestAndTheAcquiredGift) {
    QuestRecord("q_done", "PLAY_FFA");
    // Definitions for quests that arrive later. The ids are "q_" plus the guid, which is how the
    // loop after Start builds them.
    for (const char* id : {"q_n1", "q_n2", "q_n3", "q_n4"}) {
        QuestRecord(id, "PLAY_FFA");
    }
    QuestRecord("q_open", "PLAY_FFA");
    AddQuest("done", "q_done", 5).Completed = true;
    AddQuest("open", "q_open", 4);
    auto& chest = record.QuestChest.emplace();
    chest.GUID = "chest-1";
    chest.Id = "tome";
    // An acquired chest that is not yet unlocked raises no badge, so it has no part in the (1, 0)
    // expected after Start.
    chest.State = ChestState::Acquired;
    Start();
    EXPECT_EQ(Badges(), std::make_pair(1, 0)) << "a completed quest: QUESTS only; an open one: none";

    for (const char* guid : {"n1", "n2", "n3"}) {
        AddQuest(guid, std::string("q_") + guid).IsNew = true;
    }
    Update();
    EXPECT_EQ(Badges(), std::make_pair(4, 3));
    // Just the three arrivals are listed. The quests present at Start, the completed one included,
    // raised no event.
    EXPECT_EQ(events, (std::vector<std::string>{"added", "added", "added"}));
    window->Open();
    EXPECT_EQ(Badges(), std::make_pair(1, 0)) << "opening takes the three new quests' badges";
    AddQuest("n4", "q_n4").IsNew = true;
    Update();
    EXPECT_EQ(Badges(), std::make_pair(1, 0)) << "nothing for a new quest while the window is open";
    window->HideWindow();
    Frames(40);

    // Drops the three "added" entries and anything n4 raised, so the list checked at the end
    // starts with its completion.
    events.clear();
    // The last quest in the list is n4, which arrived while the window was open and has no badge
    // yet. Its completion raises QUESTS from 1 to 2 and leaves QUESTS_NEW at 0.
    record.CurrentDailyQuestList->back().Completed = true;
    record.CurrentDailyQuestList->back().Progress = 5;
    Update();
    EXPECT_EQ(Badges(), std::make_pair(2, 0));
    EXPECT_EQ(events, std::vector<std::string>{"completed"});
    record.CurrentDailyQuestList->back().Completed = false;
    Update();
    EXPECT_EQ(Badges(), std::make_pair(2, 0)) << "a completion taken back adds nothing";

    // The chest stands unlocked: one pair, however often its state is told; gone when it leaves the state.
    record.QuestChest->State = ChestState::Unlocked;
    // The same unlocked state is sent twice. A badge per update would give (4, 2) instead of the
    // (3, 1) expected below.
    Update();
    Update();
    EXPECT_EQ(Badges(), std::make_pair(3, 1));
    record.QuestChest->State = ChestState::Acquired;
    Update();
    EXPECT_EQ(Badges(), std::make_pair(2, 0));

    auto& gift = record.CurrentDailyGiftList.emplace().emplace_back();
    gift.GUID = "gift-1";
    gift.Id = "g";
    // The gift is taken through its states one update at a time, from not acquired to claimed, and
    // has badges in the acquired state alone.
    gift.State = GiftState::NotAcquired;
    Update();
    record.CurrentDailyGiftList->back().State = GiftState::Acquiring;
    Update();
    EXPECT_EQ(Badges(), std::make_pair(2, 0)) << "a gift still acquiring";
    record.CurrentDailyGiftList->back().State = GiftState::Acquired;
    Update();
    EXPECT_EQ(Badges(), std::make_pair(3, 1));
    record.CurrentDailyGiftList->back().State = GiftState::Claimed;
    Update();
    EXPECT_EQ(Badges(), std::make_pair(2, 0));
    // Each event appears once: the completion that was taken back and the chest state sent twice
    // add no second entry.
    EXPECT_EQ(events, (std::vector<std::string>{"completed", "chest", "gift"}));
}

TEST_F(MainMenuQuestTest, AQuestOfTheOwnedCardsStartsFromTheirCountAndOnlyNonBeginnerCompletionsCount) {
    // The objective of 50 lies above the 40 owned cards, so this quest stays open and adds no
    // completion of its own to the count in the second half.
    QuestRecord("collect", "COLLECT_CARDS", 50);
    QuestRecord("complete", "COMPLETE_DAILY_QUEST", 5);
    // Type 1 here against Type 0 in "special" is the difference under test; both use the same
    // trigger and the same "Easy" list.
    Asset("DataContainers/Server/DailyQuests/Quests/beginner", "VT.DataContainers.DailyQuestServerData",
          R"("Id": "beginner", "Type": 1, "Name": "NAME_beginner", "TriggerName": "WIN", "Easy": [1])");
    Asset("DataContainers/Server/DailyQuests/Quests/special", "VT.DataContainers.DailyQuestServerData",
          R"("Id": "special", "Type": 0, "Name": "NAME_special", "TriggerName": "WIN", "Easy": [1])");
    auto& cards = record.CardsIds.emplace();
    for (int i = 0; i < 40; ++i) {
        cards.emplace_back().Id = "c" + std::to_string(i);
    }
    AddQuest("collect", "collect");
    AddQuest("complete", "complete");
    AddQuest("beginner", "beginner");
    AddQuest("special", "special");
    Start();
    EXPECT_EQ(Stored("collect")->Progress, 40);
    // Each of the forty triggers carries the full count of 40, not a running 1, 2, 3. The stored
    // progress is therefore 40 however many are sent.
    EXPECT_EQ(std::count(triggered.begin(), triggered.end(), "collect 40/50"), 40) << "sent once per owned card";

    triggered.clear();
    // The two completions go out in separate updates, the beginner's first. Were it counted, the
    // list would hold "complete 1/5" and then "complete 2/5".
    for (const char* guid : {"beginner", "special"}) {
        for (auto& quest : *record.CurrentDailyQuestList) {
            if (quest.GUID == guid) {
                quest.Completed = true;
                quest.Progress = 1;
            }
        }
        Update();
    }
    EXPECT_EQ(triggered, std::vector<std::string>{"complete 1/5"}) << "the beginner quest's completion counts not";
    EXPECT_EQ(Stored("complete")->Progress, 1);
}

TEST_F(MainMenuQuestTest, OnlyASuccessfulDailyOfferPurchaseCountsAsBuyingADailyOffer) {
    QuestRecord("buy", "BUY_DAILY_OFFER", 10);
    AddQuest("buy", "buy");
    // The catalogue is a shared instance that outlives this test, hence the Dispose at the end.
    auto& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    for (const auto& [id, type] : {std::pair{"daily", DataContainers::StoreOfferType::DailyOffer},
                                   std::pair{"special", DataContainers::StoreOfferType::SpecialOffer},
                                   std::pair{"skin", DataContainers::StoreOfferType::CustomizationOffer}}) {
        // Within this loop record is the bundle's type record and hides the fixture's profile
        // record of the same name.
        auto record = std::make_shared<DataContainers::StoreBundleTypeData>();
        record->Id = id;
        record->Type = type;
        catalogue.AddBundleTypeData(record);
    }
    Start();
    // One case for each way a purchase can fall outside the count: a state other than Success,
    // another offer type, or a bundle id the catalogue has no type record for.
    const struct {
        const char* bundle;
        Shop::BuyState state;
        int sent;
    } cases[] = {
        {"daily", Shop::BuyState::Success, 1}, {"daily", Shop::BuyState::Failed, 0},
        {"daily", Shop::BuyState::Need, 0},    {"special", Shop::BuyState::Success, 0},
        {"skin", Shop::BuyState::Success, 0},  {"no_type_record", Shop::BuyState::Success, 0},
    };
    for (const auto& c : cases) {
        triggered.clear();
        // The event is raised directly, without a call to Buy, and applying the queue is enough
        // for the result; no frame has to pass.
        buySystem.complete.Invoke(c.bundle, c.state);
        queue.ApplyAll();
        EXPECT_EQ(static_cast<int>(triggered.size()), c.sent) << c.bundle << " state " << static_cast<int>(c.state);
    }
    // Six purchases were reported and one counted, so the progress is 1 of 10.
    EXPECT_EQ(Stored("buy")->Progress, 1);
    catalogue.Dispose();
}

TEST_F(MainMenuQuestTest, OnlyTheFirstFriendAddedWhileTheMenuLivesCounts) {
    // With an objective of 3 the quest is still open at 1/3, so the second addition is not ignored
    // merely because the quest is finished.
    QuestRecord("friend", "ADD_FRIEND", 3);
    AddQuest("friend", "friend");
    Start();
    triggered.clear();
    auto someone = std::make_shared<ShortProfileModel>();
    friends->OnFriendAdded.Invoke(someone);
    queue.ApplyAll();
    EXPECT_EQ(triggered, std::vector<std::string>{"friend 1/3"});
    friends->OnFriendAdded.Invoke(someone);
    queue.ApplyAll();
    EXPECT_EQ(triggered.size(), 1U) << "the second friend is not counted";
    EXPECT_EQ(Stored("friend")->Progress, 1);
}

TEST_F(MainMenuQuestTest, DifferentDecksCountOnlyWithExactlyThreeSetsWhoseLastTwoDiffer) {
    // With three sets the second and third are compared by content: {a, b} and {a, c} differ, {a,
    // b} and {b, a} are equal because order does not matter, and {a, b} and {a} differ in size.
    // Two, four or five sets send nothing, whatever they hold.
    const struct {
        std::vector<std::vector<std::string>> sets;
        int sent;
    } cases[] = {
        {{{"a"}, {"a", "b"}, {"a", "c"}}, 1},
        {{{"a"}, {"a", "b"}, {"b", "a"}}, 0},
        {{{"a"}, {"a", "b"}, {"a"}}, 1},
        {{{"a"}, {"a", "b"}}, 0},
        {{{"a"}, {"a", "b"}, {"a", "c"}, {"d"}}, 0},
        {{{"a"}, {"a", "b"}, {"a", "c"}, {"d"}, {"e"}}, 0},
    };
    QuestRecord("decks", "DIFFERENT_DECKS", 10);
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << ": " << c.sets.size() << " sets");
        // Takes out the previous case's quest. The update below shows the model an empty list, so
        // that the quest added afterwards under the same guid counts as a new arrival.
        record.CurrentDailyQuestList->clear();
        auto& sets = record.ActiveCardsSet.emplace();
        for (const auto& cards : c.sets) {
            sets.emplace_back().Cards = cards;
        }
        Update();
        // The decks are checked when a quest of theirs arrives.
        AddQuest("decks", "decks");
        Update();
        // The quest is added afresh in each case, so its progress is that case's own result and
        // not a sum over the cases.
        EXPECT_EQ(Stored("decks")->Progress, c.sent);
    }
}

// A quest of the chests starts from the chests the player holds; the menu's quest unit is the shell's current
// one only while it lives.
TEST_F(MainMenuQuestTest, AChestsQuestStartsFromTheHeldChestsAndTheUnitLeavesTheShellWithTheMenu) {
    QuestRecord("books", "BOOKSELLER", 10);
    for (const char* guid : {"ch-1", "ch-2"}) {
        auto& chest = record.Chests.emplace_back();
        chest.GUID = guid;
        chest.Id = "tome";
    }
    Start();
    // Added after Start, the quest arrives in a running menu and still takes its progress from the
    // two chests already held.
    AddQuest("books", "books");
    Update();
    EXPECT_EQ(Stored("books")->Progress, 2);
    EXPECT_EQ(Shell::IMainMenuQuest::Current(), quests);
    // Destroying the game object takes the unit with it, so quests must not be used after this;
    // the check below asks the shell instead.
    Engine::Object::Destroy(&quests->gameObject());
    Frames(1);
    EXPECT_EQ(Shell::IMainMenuQuest::Current(), nullptr);
}

// A replaced profile (a new login, a progress reset) is the one the menu's triggers and the completion count
// follow from then on; the replaced model's changes count no more.
TEST_F(MainMenuQuestTest, AReplacedProfileIsTheOneTheTriggersAndTheCompletionCountFollow) {
    QuestRecord("collect", "COLLECT_CARDS", 50);
    QuestRecord("complete", "COMPLETE_DAILY_QUEST", 5);
    QuestRecord("q_done", "PLAY_FFA");
    AddQuest("collect", "collect");
    AddQuest("complete", "complete");
    AddQuest("done", "q_done");
    Start();
    // Keeps the first model in hand so that it can still be changed after it has been replaced.
    const std::shared_ptr<ProfileModel> old = profile;
    auto replaced = std::make_shared<ProfileModel>();
    replaced->UpdateFrom(record);
    // The queue is pointed at the new model before that model becomes current, so that changes
    // queued by the switch are applied to it and not to the old one.
    queue.model = replaced;
    Profile::Instance()->CurrentProfile(replaced);
    Frames(2);
    queue.ApplyAll();
    // Whatever the switch itself triggered is dropped; from here on the list shows just the effect
    // of the changes below.
    triggered.clear();

    // A card and a completion, first on the replaced model, then on the current one.
    DataContainers::ProfileData changed = record;
    changed.CardsIds.emplace().emplace_back().Id = "c0";
    for (auto& quest : *changed.CurrentDailyQuestList) {
        if (quest.GUID == "done") {
            quest.Completed = true;
            quest.Progress = 5;
        }
    }
    // Both models receive the same change, the old one first. The steps of Update are written out
    // because it works on the fixture's profile, which is still the old model.
    old->UpdateFrom(changed);
    Frames(2);
    queue.ApplyAll();
    EXPECT_TRUE(triggered.empty()) << "the replaced model";
    record = changed;
    replaced->UpdateFrom(record);
    Frames(2);
    queue.ApplyAll();
    // Sorted because the order in which the card and the completion are reported is not part of
    // the check.
    std::sort(triggered.begin(), triggered.end());
    EXPECT_EQ(triggered, (std::vector<std::string>{"collect 1/50", "complete 1/5"}));
    EXPECT_EQ(Stored("complete")->Progress, 1);
}

} // namespace
} // namespace VT::QuestTest
