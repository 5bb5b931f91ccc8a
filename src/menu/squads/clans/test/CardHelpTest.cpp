/*
 * Tests how received card gifts are granted, deleted and shown, with the services, the pop-up
 * queue and the profile queue replaced by fakes. The fakes hold each fetch, profile request,
 * pop-up and grant until the test releases it, so a test decides the order in which answers
 * arrive. Stored gifts come in through AnswerFetch and lead to the window; pushed ones come in
 * through `Pushes` and lead to the toast. Both kinds also produce grants, which Settle completes
 * so that the messages can be deleted.
 */
#include "app/CanvasController.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "menu/squads/clans/CardHelp.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/CardOperations.h"
#include "profile/operations/test/OperationTesting.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace VT::MainMenu::Clans {
namespace {

// A help message names the giver in SenderId and the card in HelpType; Grant is the number of
// copies.
std::shared_ptr<Models::HelpMessageModel> Message(const std::string& id, const std::string& helper,
                                                  const std::string& card, std::int32_t grant) {
    auto message = std::make_shared<Models::HelpMessageModel>();
    message->Id = id;
    message->SenderId = helper;
    message->HelpType = card;
    message->Grant = grant;
    message->MessageType = DataContainers::InboxMessageType::Help;
    return message;
}

// The inbox and profiles as the test answers them.
struct FakeServices final : ICardHelpServices {
    PushEvent Pushes;
    // Callbacks wait here in the order they were asked for, so an answer can be held back or given
    // out of turn.
    std::deque<HelpMessagesReceived> Fetches;
    std::vector<std::string> Deleted;
    std::vector<std::vector<std::string>> ProfileCalls;
    std::deque<IProfileService::ShortProfilesReceived> ProfileAnswers;

    PushEvent* HelpPushes() override { return &Pushes; }
    void GetHelpMessages(HelpMessagesReceived callback) override { Fetches.push_back(std::move(callback)); }
    // The operation is complete before it is returned, so deletions never wait in these tests, and
    // `Deleted` keeps their order, repeats included.
    std::shared_ptr<AsyncOperation<bool>> DeleteMessage(const std::string& messageId) override {
        Deleted.push_back(messageId);
        auto done = std::make_shared<AsyncOperation<bool>>();
        done->CompleteWithData(true);
        return done;
    }
    void GetShortProfiles(const std::vector<std::string>& ids, IProfileService::ShortProfilesReceived callback) override {
        ProfileCalls.push_back(ids);
        ProfileAnswers.push_back(std::move(callback));
    }
    void AnswerFetch(bool success, const HelpMessages& messages) {
        ASSERT_FALSE(Fetches.empty()) << "no fetch is open";
        // The callback is taken off the queue before it runs, so a new fetch that it starts is
        // queued cleanly behind the others.
        auto answer = std::move(Fetches.front());
        Fetches.pop_front();
        answer(success, messages);
    }
    // Answers every open profile call with the givers named (nickname "nick <id>").
    void AnswerProfiles(const std::vector<std::string>& ids) {
        // Every open call gets the same profiles whatever ids it asked for. The loop checks the
        // queue again each time, so calls made from within an answer are answered too.
        while (!ProfileAnswers.empty()) {
            auto answer = std::move(ProfileAnswers.front());
            ProfileAnswers.pop_front();
            std::vector<std::shared_ptr<ShortProfileModel>> profiles;
            for (const std::string& id : ids) {
                auto profile = std::make_shared<ShortProfileModel>();
                profile->UserId = id;
                profile->Nickname = "nick " + id;
                profile->Level = 4;
                profiles.push_back(profile);
            }
            answer(true, profiles);
        }
    }
};

class FakeWaitingWindows final : public Engine::MonoBehaviour, public Shell::IWaitingWindowsManager {
public:
    std::deque<Shell::IWaitingWindow*> Waiting;
    void AddWindow(Shell::IWaitingWindow& window) override { Waiting.push_back(&window); }
    bool IsHaveWindows() const override { return !Waiting.empty(); }
    // Stands for the moment a waiting pop-up gets its turn. The window leaves the queue first,
    // then is told it is open, then shown.
    void Turn() {
        ASSERT_FALSE(Waiting.empty()) << "no pop-up waits";
        Shell::IWaitingWindow* window = Waiting.front();
        Waiting.pop_front();
        window->Opened(true);
        window->ShowWindow();
    }
};

struct Queue final : Requests::IProfileOperationQueue {
    std::deque<Requests::ProfileOperationQueue::Entry> Pending;
    std::vector<std::tuple<std::string, std::int32_t>> Grants;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback persisted) override {
        // Grants are noted when they are queued, not when they complete, so a test can see them
        // before Settle. The cast comes first because the move below empties `operation`.
        if (auto grant = std::dynamic_pointer_cast<Requests::PlayerAddManyCardsRequest>(operation)) {
            Grants.emplace_back(grant->CardId, grant->Count);
        }
        Pending.push_back({std::move(operation), std::move(updated), std::move(persisted)});
    }
};

// Card help as the menu's canvas holds it (AddCardHelp), over the services above; cards "A" (rare) and "B".
struct CardHelpFixture : ::testing::Test {
    // Members are destroyed in reverse order, so these statics are reset after the runtime, the
    // queue and the services are gone.
    Requests::Testing::StaticsReset statics;
    Engine::Testing::TempDir root;
    // The stand-ins outlive the world, whose objects let go of them as it ends.
    FakeServices services;
    Queue queue;
    // Declared before the runtime, whose initializer uses it.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    DataContainers::ProfileData record;
    FakeWaitingWindows* popups = nullptr;
    Engine::GameObject* unit = nullptr;

    // `members` is pasted into the JSON as raw text, so it must be a valid list of fields without
    // the outer braces.
    void Asset(const std::string& path, const std::string& type, const std::string& members) const {
        root.Write(path + ".json",
                   R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
    }

    CardHelpFixture() {
        // The placeholders are out of reading order: {0} is the copies, {1} the card's name and
        // {2} the giver. That gives "nick X gave 2 of Alpha".
        root.Write("Localization/English.json",
                   R"({"Culture": "en-US", "UI_CLAN_HELP_RECEIVED": "{2} gave {0} of {1}", "CARD_A": "Alpha"})");
        Asset("DataContainers/Server/Cards/A", "CardServerData", R"("Id": "A", "Rarity": 1, "NameId": "CARD_A")");
        Asset("DataContainers/Server/Cards/B", "CardServerData", R"("Id": "B", "Rarity": 0)");
        // The files above must be written before the root is set and the registry is touched, as
        // the cards are read from there.
        Engine::Resources::SetRoot(root.Path().string());
        RegistryData::Holder();
        VT::Testing::SimulateSoftReset();
        Requests::ProfileOperationQueue::Install(queue);
        Engine::GameObject::Create("Canvas").AddComponent<CanvasController>()->IsMainMenuLoaded(true);
        popups = Engine::GameObject::Create("Popups").AddComponent<FakeWaitingWindows>();
        Shell::WaitingWindowsManager::Instance(popups);
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        unit = &AddCardHelp(canvas);
        // The fakes are put in before the first frame runs, so the fetch made on enabling goes to
        // them. It is already open when a test begins.
        Receiver().SetServices(services);
        Frames(1);
    }
    // The globals that point at this fixture's objects are cleared while those objects still
    // exist; the members themselves are destroyed after this body.
    ~CardHelpFixture() override {
        Shell::WaitingWindowsManager::Instance(nullptr);
        Requests::ProfileOperationQueue::Uninstall(queue);
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }

    // The `true` includes inactive children, since the window and the toast can be hidden when a
    // test asks for them.
    template <class T> T& Part() const { return *unit->GetComponentInChildren<T>(true); }
    HelpRequestUpdateReceiver& Receiver() const { return Part<HelpRequestUpdateReceiver>(); }
    HelpRequestNotificationWindow& Window() const { return Part<HelpRequestNotificationWindow>(); }
    // Each frame is 0.02 seconds long, so 50 frames make one second.
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
    // Ends the oldest grant as the profile queue reports it, after running it on the record.
    void Settle() {
        // Runs until no grant is left, including those queued by the frames in between. The two
        // frames after each entry let the receiver react before the next one is settled.
        while (!queue.Pending.empty()) {
            auto entry = std::move(queue.Pending.front());
            queue.Pending.pop_front();
            Requests::Testing::SettleEntry(std::move(entry), record, runtime.Tasks(), [this] { Frames(1); }, nullptr);
            Frames(2);
        }
    }
    // A row's text is the giver's nickname and the copies, as in "nick X 5".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (auto* row : Window()._receivedCardHolder.Get()->gameObject().GetComponentsInChildren<PresenterItemView>()) {
            rows.push_back(row->_messageText_0.Get()->text() + " " + row->_messageText_1.Get()->text());
        }
        return rows;
    }
    std::string Amount() const { return Window()._cardAmountText.Get()->text(); }
};

using Gift = std::tuple<const char*, const char*, std::int32_t>; // card, giver, copies

TEST(CardHelpFold, FoldsLaterGiftsOfTheSameGiverAndCardIntoTheFirst) {
    struct Case {
        const char* name;
        std::vector<Gift> gifts;
        std::vector<Gift> folded;
    };
    // Expected amounts are sums over one giver and card: in the last case B gets 1 + 2 + 4 = 7 and
    // A gets 1 + 3 = 4. In the letter-case one the first gift's spelling, "a" and "X", is what
    // remains.
    const std::vector<Case> cases = {
        {"one giver, two cards", {{"A", "X", 2}, {"A", "X", 3}, {"B", "Y", 1}}, {{"A", "X", 5}, {"B", "Y", 1}}},
        {"letter case ignored", {{"a", "X", 1}, {"B", "Y", 1}, {"A", "x", 4}}, {{"a", "X", 5}, {"B", "Y", 1}}},
        {"other giver stays apart", {{"A", "X", 1}, {"A", "Y", 2}}, {{"A", "X", 1}, {"A", "Y", 2}}},
        {"first appearance keeps the order", {{"B", "Y", 1}, {"A", "X", 1}, {"B", "Y", 2}, {"A", "X", 3}, {"B", "Y", 4}},
         {{"B", "Y", 7}, {"A", "X", 4}}},
    };
    for (const Case& c : cases) {
        CardHelpList list;
        int id = 0;
        for (const auto& [card, giver, copies] : c.gifts) {
            list.push_back(std::make_shared<CardHelpView>("m" + std::to_string(++id), giver, card, copies));
        }
        // Folds the list in place, so what is left in it afterwards is the result.
        HelpRequestNotificationModel::FlattenCardHelpList(list);
        std::vector<Gift> folded;
        for (const auto& help : list) {
            folded.emplace_back(help->CardId().c_str(), help->HelperId().c_str(), help->Amount);
        }
        // Stops before the loop on a wrong size, because the loop indexes both lists by the same
        // number.
        ASSERT_EQ(folded.size(), c.folded.size()) << c.name;
        for (std::size_t i = 0; i < folded.size(); ++i) {
            // Compared as text: the tuples hold char pointers, and comparing them directly would
            // compare addresses.
            EXPECT_STREQ(std::get<0>(folded[i]), std::get<0>(c.folded[i])) << c.name;
            EXPECT_STREQ(std::get<1>(folded[i]), std::get<1>(c.folded[i])) << c.name;
            EXPECT_EQ(std::get<2>(folded[i]), std::get<2>(c.folded[i])) << c.name;
        }
    }
}

// X gave A twice, 2 and 3 copies. The grants stay separate, while the window shows one row with 5.
TEST_F(CardHelpFixture, StoredGiftsAreGrantedEachWithItsOwnAmountThenDeletedWhileTheWindowFoldsThem) {
    ASSERT_EQ(services.Fetches.size(), 1U) << "the stored help is fetched once enabled";
    services.AnswerFetch(true, {Message("m1", "X", "A", 2), Message("m2", "X", "A", 3), Message("m3", "Y", "B", 1)});
    Frames(2);
    // The notification folded its own list: the consumer still grants every message as it came.
    const std::vector<std::tuple<std::string, std::int32_t>> grants = {{"A", 2}, {"A", 3}, {"B", 1}};
    EXPECT_EQ(queue.Grants, grants);
    EXPECT_TRUE(services.Deleted.empty()) << "nothing is deleted before its grant completes";
    Settle();
    // Settling all three grants releases three deletions, in the order the messages came.
    EXPECT_EQ(services.Deleted, (std::vector<std::string>{"m1", "m2", "m3"}));

    // The givers' profiles come in one call, one id per folded entry; then the groups, card by card.
    ASSERT_EQ(services.ProfileCalls, (std::vector<std::vector<std::string>>{{"X", "Y"}}));
    services.AnswerProfiles({"X", "Y"});
    Frames(2);
    popups->Turn();
    EXPECT_TRUE(Window().Opened());
    // The sprite number matches the card's rarity in the assets above: 1 for A and 0 for B.
    EXPECT_EQ(Amount(), "5 <sprite=1>");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"nick X 5"}));
    // Card B's group is ready by now, but it may not join the pop-up queue while A's window is
    // open.
    Frames(5);
    EXPECT_TRUE(popups->Waiting.empty()) << "the next card waits for the window to close";
    Window().HideWindow();
    EXPECT_FALSE(Window().Opened()) << "closing lets the pop-up queue go on";
    Frames(2);
    popups->Turn();
    EXPECT_EQ(Amount(), "1 <sprite=0>");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"nick Y 1"})) << "the earlier card's rows went with its close";
}

TEST_F(CardHelpFixture, OneCardsGroupHoldsItsGiversLastFirst) {
    services.AnswerFetch(true, {Message("m1", "X", "A", 1), Message("m2", "Y", "A", 2), Message("m3", "Z", "A", 4)});
    // No frame runs between the two answers, so the profile request must be made within the
    // fetch's own callback. Otherwise there would be nothing here to answer.
    services.AnswerProfiles({"X", "Y", "Z"});
    Frames(2);
    popups->Turn();
    // The total covers all givers, 1 + 2 + 4 = 7, while each row keeps its giver's own amount.
    EXPECT_EQ(Amount(), "7 <sprite=1>");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"nick Z 4", "nick Y 2", "nick X 1"}));
    EXPECT_TRUE(popups->Waiting.empty());
}

TEST_F(CardHelpFixture, AFailedOrEmptyFetchRaisesNothing) {
    // The first round answers the fetch from the fixture's setup, and the second answers the one
    // made by enabling the unit again.
    for (const bool success : {false, true}) {
        services.AnswerFetch(success, {});
        Frames(2);
        EXPECT_TRUE(queue.Grants.empty());
        EXPECT_TRUE(services.ProfileCalls.empty());
        unit->SetActive(false);
        unit->SetActive(true);
        Frames(1);
    }
    // Two fetches were answered and removed; the one left comes from the last enabling.
    EXPECT_EQ(services.Fetches.size(), 1U) << "each enabling fetches again";
}

TEST_F(CardHelpFixture, AMessageSeenTwiceIsGrantedOnceAndDeletedAgain) {
    services.AnswerFetch(true, {Message("m1", "X", "A", 2)});
    // The same id arrives once from the fetch and once as a push, before the first grant has been
    // settled.
    services.Pushes.Invoke(*Message("m1", "X", "A", 2));
    services.Pushes.Invoke(*Message("m2", "X", "A", 0));
    Frames(2);
    Settle();
    const std::vector<std::tuple<std::string, std::int32_t>> grants = {{"A", 2}, {"A", 0}};
    EXPECT_EQ(queue.Grants, grants) << "a grant of nothing still runs, and fails";
    // The repeat of m1 adds a deletion but no grant, and m2 is deleted even though its grant of 0
    // fails.
    EXPECT_EQ(services.Deleted, (std::vector<std::string>{"m1", "m1", "m2"}));
}

TEST_F(CardHelpFixture, APushedGiftWaitsForTheToastBeforeItAndForItsGiver) {
    // An empty inbox, so that the toasts come from the pushes alone.
    services.AnswerFetch(true, {});
    auto& mini = Part<HelpRequestNotificationMini>();
    services.Pushes.Invoke(*Message("m1", "X", "A", 2));
    services.Pushes.Invoke(*Message("m2", "Lost", "A", 1));
    services.Pushes.Invoke(*Message("m3", "Y", "A", 3));
    // Each push asks for its own giver at once, without waiting for a frame or for the earlier
    // answers.
    EXPECT_EQ(services.ProfileCalls, (std::vector<std::vector<std::string>>{{"X"}, {"Lost"}, {"Y"}}));
    // X's and Y's profiles come; Lost's never does.
    auto lost = std::move(services.ProfileAnswers[1]);
    // Taken out of the queue, or AnswerProfiles would answer it along with the other two.
    services.ProfileAnswers.erase(services.ProfileAnswers.begin() + 1);
    services.AnswerProfiles({"X", "Y"});
    Frames(1);
    ASSERT_TRUE(mini.Active());
    EXPECT_EQ(mini._text.Get()->text(), "nick X gave 2 of Alpha");
    Frames(10);
    EXPECT_EQ(mini._text.Get()->text(), "nick X gave 2 of Alpha") << "the next toast waits for the fade-out";
    // Long enough for one whole toast: fade-in, display and fade-out, plus 5 spare frames. With a
    // lifetime of 3 and a fade of 0.5, for example, it would be 4 / 0.02 + 5 = 205 frames.
    const int toastFrames = static_cast<int>((mini._lifeTime + 2 * mini._fadeDuration) / 0.02F) + 5;
    Frames(toastFrames);
    EXPECT_EQ(mini._text.Get()->text(), "nick Y gave 3 of Alpha") << "a giver without a profile holds no one back";
    Frames(toastFrames);
    EXPECT_FALSE(mini.Active());
    // The held callback finally gets a failure, after the toasts are over and while the receiver
    // still exists.
    lost(false, std::nullopt);
}

} // namespace
} // namespace VT::MainMenu::Clans
