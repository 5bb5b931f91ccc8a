#include "menu/cards/currency/NewCardsWindow.h"

#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// A card item whose show lasts a second unless skipped; what happened to it is written to the shared log.
class ItemDouble : public Engine::MonoBehaviour, public ICardsRewardItem {
public:
    // Static because the window creates the items from a template and the test never gets to pass
    // them anything; it must be set before an item is shown.
    static inline std::vector<std::string>* Events = nullptr;
    std::string Card;
    bool Skipped = false;
    // A show that runs its full second whatever a skip does, as one whose own task a skip does not reach.
    static inline bool IgnoresSkip = false;

    // Card "a" with amount 2 is logged as "ax2"; the last argument plays no part.
    void Initialize(std::int32_t amount, std::shared_ptr<DataContainers::CardServerData> card, bool) override {
        Card = card->Id + "x" + std::to_string(amount);
    }
    Engine::Task<> Show() override {
        Events->push_back("show " + Card);
        // The start time is taken once, when the wait is made, and the condition is then asked
        // again until a second has passed or a skip counts.
        Engine::WaitUntil done([this, start = Engine::Time::time()] {
            return (Skipped && !IgnoresSkip) || Engine::Time::time() - start >= 1.0F;
        });
        co_await done;
        // Written only if the coroutine gets to resume. A "show" with no "shown" after it
        // therefore means that the window stopped the play.
        Events->push_back("shown " + Card);
    }
    void Skip() override {
        Skipped = true;
        Events->push_back("skip " + Card);
    }
    void Hide() override { Events->push_back("hide " + Card); }
};

struct NewCardsWindowTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    std::vector<std::string> events;
    NewCardsWindow* window = nullptr;
    int closed = 0;

    NewCardsWindowTest() {
        ItemDouble::Events = &events;
        // Registered before SetData runs, as the window finds its items by this template name.
        Engine::ObjectTemplates::Register("Test/CardItem",
                                          [](Engine::GameObject& root) { root.AddComponent<ItemDouble>(); });
        Engine::GameObject& object = Engine::GameObject::Create("NewCards");
        window = object.AddComponent<NewCardsWindow>();
        window->_cardsItemTemplate = "Test/CardItem";
        window->_cardsHolder = &Engine::GameObject::Create("Holder").transform();
        window->OnClosed += [this] { ++closed; };
    }
    // The template and the statics outlive a test; an IgnoresSkip left at true would change the
    // shows of the next one.
    ~NewCardsWindowTest() override {
        Engine::ObjectTemplates::Unregister("Test/CardItem");
        ItemDouble::Events = nullptr;
        ItemDouble::IgnoresSkip = false;
    }
    static std::shared_ptr<DataContainers::CardServerData> Card(const std::string& id) {
        auto card = std::make_shared<DataContainers::CardServerData>();
        card->Id = id;
        return card;
    }
    void Frames(int count) { runtime.RunFrames(count, 0.1); }
};

TEST_F(NewCardsWindowTest, ATapSkipsTheRunningShowTheNextBringsTheNextCardAndTheOneAfterTheLastCloses) {
    window->SetData({{Card("a"), 2}});
    // A second call adds to the cards of the first, hence two items under the holder.
    window->SetData({{Card("b"), 1}});
    EXPECT_EQ(window->_cardsHolder->childCount(), 2);
    window->ShowWindow();
    EXPECT_TRUE(window->IsOpen);
    window->StartCardsAnimation();
    Frames(2);
    // Only 0.2 s into the show, so this tap is spent on skipping it.
    window->Skip();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"show ax2", "skip ax2"})) << "skipped, not advanced";
    window->Skip();
    // 1.2 s is more than the full show of the second card, which ends by itself and stays on
    // display.
    Frames(12);
    // With nothing playing and no card left, this tap closes the window, already visible before
    // another frame runs.
    window->Skip();
    EXPECT_EQ(events, (std::vector<std::string>{"show ax2", "skip ax2", "hide ax2", "show bx1", "shown bx1"}))
        << "a card stays after its show until the next tap";
    EXPECT_FALSE(window->IsOpen);
    EXPECT_EQ(closed, 1);
    // The items are looked for a frame after the close.
    Frames(1);
    EXPECT_EQ(window->_cardsHolder->childCount(), 0) << "the items go with the close";
}

// The first show starts at 0 s and, ignoring the skip, would last until 1.0 s. The second starts
// at 0.5 s and runs until 1.5 s. The last tap comes at 1.2 s, between the two ends: had the end of
// the first been taken for that of the second, the tap would close the window instead of skipping.
TEST_F(NewCardsWindowTest, ASkipStopsTheFirstCardsPlaySoItsEndCannotCutTheNextCardShort) {
    ItemDouble::IgnoresSkip = true;
    window->SetData({{Card("a"), 1}, {Card("b"), 1}});
    window->ShowWindow();
    window->StartCardsAnimation();
    Frames(2);
    window->Skip();
    Frames(3);
    window->Skip();
    Frames(7);
    // The first card's show would have ended by now; the second still plays, so this tap skips it.
    window->Skip();
    EXPECT_TRUE(window->IsOpen);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"show ax1", "skip ax1", "hide ax1", "show bx1", "skip bx1"}));
}

TEST_F(NewCardsWindowTest, WithNoCardsTheWindowClosesAtOnce) {
    window->SetData({});
    window->ShowWindow();
    // With no card to play the close happens inside this call, so no frames are run before the
    // checks.
    window->StartCardsAnimation();
    EXPECT_FALSE(window->IsOpen);
    EXPECT_EQ(closed, 1);
    Engine::GameObject::Create("Second").AddComponent<NewCardsWindow>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of NewCardsWindow singleton!"));
    EXPECT_EQ(NewCardsWindow::Instance(), window);
}

} // namespace
} // namespace VT::MainMenu
