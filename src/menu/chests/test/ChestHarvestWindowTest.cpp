/*
 * Drives a chest opening from the harvest call to the harvest request and checks what the window,
 * its tome, its pages and the profile show on the way. A typical test puts a chest into the
 * fixture's record, hands the profile's entry to the window, then alternates clicks with simulated
 * time. The waits matter as much as the clicks: a click soon after the window appears or a page
 * changes is ignored, one during a playing page skips it, and one after it turns to the next. The
 * click after the result page takes the rewards, which sends the request and closes the window.
 * Tests on the plain chest fixture build a single piece, such as a glow, an arrow or a counter, on
 * an object of its own.
 */
#include "menu/chests/test/ChestsTesting.h"

#include "app/AnalyticsHub.h"
#include "app/TweenController.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/ChestsUnit.h"
#include "menu/shell/BackButtonListener.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/PlayerSendCombinedRequests.h"

#include <algorithm>
#include <set>

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using DataContainers::ChestType;

// Both pointers are borrowed from the menu that the constructor builds. A test that destroys the
// window must not use them afterwards.
struct ChestHarvestWindowTest : ChestsFixture {
    ChestHarvestWindow* window = nullptr;
    TomeController* tome = nullptr;

    ChestHarvestWindowTest() {
        // The menu has to exist before the window is looked up, because the pointer from
        // Instance() is dereferenced on the line after it to reach the tome on the same object.
        Menu();
        window = ChestHarvestWindow::Instance();
        tome = window->gameObject().GetComponent<TomeController>();
    }
    // Harvests the slot chest and waits until the window has appeared and its first tap block is over.
    void Open(const DataContainers::ChestData& chest, ChestType type = ChestType::Common) {
        // The chest must be in the profile before the window gets it: ProfileChest finds it by its
        // GUID, and Harvest receives that profile entry instead of the local copy passed in here.
        AddSlotChest(chest);
        window->Harvest(ProfileChest(chest.GUID), type);
        Settle(1);
        // One second covers both waits before a click counts: the show takes about 0.4 s and the
        // tap block after it 0.5 s, together 0.9 s. With a shorter wait the first click of a test
        // would be dropped and each later click would act one page too early.
        Seconds(1.0);
    }
    // Reads the pages from the children of the reward holder, so the result gives their order as
    // built, whether or not they were shown yet. A currency page that is not gems reads as gold, a
    // card page without a card as "card ?", and a child of another kind is left out.
    std::vector<std::string> PageKinds() {
        std::vector<std::string> kinds;
        Engine::Transform* holder = window->_rewardHolder.Get();
        for (int i = 0; i < holder->childCount(); ++i) {
            Engine::GameObject& page = holder->GetChild(i)->gameObject();
            if (auto* currency = page.GetComponent<CurrencyRewardItem>()) {
                kinds.push_back((currency->_priceType == DataContainers::PriceType::Gem ? "gems " : "gold ") +
                                std::to_string(currency->AddedCount()));
            } else if (auto* card = page.GetComponent<CardsRewardItem>()) {
                kinds.push_back("card " + (card->Card() ? card->Card()->Id : std::string("?")));
            } else if (page.GetComponent<ResultRewardItem>()) {
                kinds.push_back("result");
            }
        }
        return kinds;
    }
    // Taps and lets the page play out.
    void Turn(double seconds = 4.0) {
        // A single click, then time for its effect. The default 4 s lets an ordinary page finish,
        // so the next Turn turns the page; after a shorter wait the next click could land in the
        // tap block or skip the page instead. Tests that count flying gold icons wait 8 s.
        window->OnClick();
        Seconds(seconds);
    }
    // Counts the harvest requests executed over the whole test, not since the last opening. A test
    // that opens several chests has to compare with an earlier count or expect the total.
    std::size_t Harvests() const { return Executed<Requests::PlayerHarvestChestRequest>().size(); }
    // The index counts from the first page built, including pages already turned, because these
    // stay in the holder until the window closes. The answer is null when the page at that index
    // is of another kind.
    template <class Page> Page* PageAt(int index) const {
        return window->_rewardHolder.Get()->GetChild(index)->gameObject().GetComponent<Page>();
    }
    // Relies on the result being the last page in the holder, so it works from the moment the
    // pages are built, even before the result is on screen.
    ResultRewardItem* Result() const { return PageAt<ResultRewardItem>(window->_rewardHolder.Get()->childCount() - 1); }
    // Adds a card to the owned ones and passes the record on to the profile; without that last
    // step the window would still measure against the old cards. Call it before Open, since pages
    // take their owned counts when they are built. The level keeps its default, at which the cards
    // used here need 2 copies for the next one.
    void Own(const std::string& card, std::int32_t count) {
        auto& owned = record.CardsIds ? *record.CardsIds : record.CardsIds.emplace();
        owned.emplace_back().Id = card;
        owned.back().Count = count;
        profile->UpdateFrom(record);
    }
};

// Looks at the object's own flag, not at its parents, so a part counts as active even while its
// page is still hidden. A missing part counts as inactive.
bool Active(const Engine::Component* part) {
    return part && part->gameObject().activeSelf();
}

TEST_F(ChestHarvestWindowTest, PagesComeGemsGoldThenCardsInListOrderAndTheResultLast) {
    Open(Chest("c1", 3, 100, {{"202", 5}, {"201", 2}}));
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(PageKinds(), (std::vector<std::string>{"gems 3", "gold 100", "card 202", "card 201", "result"}));
    // The count covers reward pages without the result: gems, gold and two cards make 4, although
    // five pages are built.
    EXPECT_EQ(window->LeftCardCount(), 4);
    auto recorded = Executed<Requests::SetOpeningChestId>();
    ASSERT_EQ(recorded.size(), 1U) << "the opening is recorded when it starts";
    EXPECT_EQ(recorded[0]->NewChestGUID, "c1");
    EXPECT_EQ(profile->OpeningChest().GUID, "c1");
}

// With no rewards the result is the first and only page, so the opening click already leads to it.
// The count starts at 0 and still gets its hide trigger exactly once.
TEST_F(ChestHarvestWindowTest, AChestWithoutRewardsShowsOnlyTheResultAndItsTapHidesTheCount) {
    Open(Chest("c1", 0, 0, {}));
    EXPECT_EQ(PageKinds(), (std::vector<std::string>{"result"}));
    EXPECT_EQ(window->LeftCardCount(), 0);
    Turn();
    EXPECT_EQ(std::count(tome->Triggers().begin(), tome->Triggers().end(), "HideLeftCardCount"), 1);
}

TEST_F(ChestHarvestWindowTest, OneGemAndOneGoldEachGetTheirPageAndTheCountHidesAtTheLastRewardPage) {
    Open(Chest("c1", 1, 1, {}));
    EXPECT_EQ(PageKinds(), (std::vector<std::string>{"gems 1", "gold 1", "result"}));
    ASSERT_EQ(window->LeftCardCount(), 2);
    // Counts over the tome's whole trigger history, so the number only grows. That makes 0 after
    // the first page and 1 after the second a check that the hide came with the second.
    auto hidden = [this] { return std::count(tome->Triggers().begin(), tome->Triggers().end(), "HideLeftCardCount"); };
    Turn();
    EXPECT_EQ(window->LeftCardCount(), 1) << "from 2 the count goes down";
    EXPECT_EQ(hidden(), 0);
    EXPECT_TRUE(window->_leftCardCount.Get()->gameObject().activeInHierarchy());
    Turn();
    EXPECT_EQ(window->LeftCardCount(), 1);
    EXPECT_EQ(hidden(), 1) << "at 1 the count is hidden instead";
    EXPECT_FALSE(window->_leftCardCount.Get()->gameObject().activeInHierarchy());
    // The first of these two turns brings the result, the second takes the rewards and closes the
    // window. The harvest then has to settle before the next chest opens, or that chest would meet
    // an opening still under way.
    Turn();
    Turn();
    Settle();
    Open(Chest("c2", 1, 0, {}));
    EXPECT_TRUE(window->_leftCardCount.Get()->gameObject().activeInHierarchy()) << "the next chest counts again";
    EXPECT_EQ(window->_leftCardCount.Get()->text(), "1");
}

// The chest is acquired at 10:00:00 and its kind takes an hour, so it is due at 11:00:00. Unlocked
// at 10:59:59 it counts as boosted; at exactly 11:00:00 it does not, so the comparison is strict.
// The last case repeats the early time with a bought chest, which is not boosted at all.
TEST_F(ChestHarvestWindowTest, OnlyASlotChestOpenedBeforeItsTimeIsBoosted) {
    // The chest kind takes an hour: unlocked a second early, on time, and a second late.
    const struct {
        const char* unlockedAt;
        bool slot;
        bool boosted;
    } cases[] = {{"2024-06-01T10:59:59Z", true, true},
                 {"2024-06-01T11:00:00Z", true, false},
                 {"2024-06-01T11:00:01Z", true, false},
                 {"2024-06-01T10:59:59Z", false, false}};
    int boosted = 0;
    window->_onBoostedTome += [&boosted] { ++boosted; };
    // A slot chest of another GUID does not make a bought chest a slot one.
    DataContainers::ChestData staying = Chest("staying", 0, 0, {});
    // This chest stays in its slot through the whole loop. If the window asked only whether some
    // slot chest exists, instead of whether this GUID sits in a slot, the bought case would
    // wrongly count as boosted.
    staying.State = DataContainers::ChestState::Acquired;
    AddSlotChest(staying);
    int round = 0;
    for (const auto& c : cases) {
        DataContainers::ChestData chest = Chest("c" + std::to_string(round++), 1, 0, {});
        chest.AcquiredAt = "2024-06-01T10:00:00Z";
        chest.UnlockedAt = c.unlockedAt;
        // The counter runs on through all cases, so each one is judged by how much it grew.
        const int before = boosted;
        if (c.slot) {
            AddSlotChest(chest);
        } else {
            AddBoughtChest(chest);
        }
        window->Harvest(ProfileChest(chest.GUID), c.slot ? ChestType::Common : ChestType::Bought);
        Settle(1);
        Seconds(1.0);
        // One gem gives two pages, so the three turns are the gems, the result and the taking of
        // the rewards. Only after the last may the window be closed.
        Turn();
        Turn();
        Turn();
        Settle();
        EXPECT_EQ(boosted - before, c.boosted ? 1 : 0) << c.unlockedAt << (c.slot ? " slot" : " bought");
        EXPECT_FALSE(window->IsOpen());
    }
}

// Keeps the properties of events named "tutorial" and drops the rest, so the tests can count steps
// without being disturbed by other events the opening logs.
struct RecordingHub final : IAnalyticsHub {
    std::vector<AnalyticsProperties> Tutorial;
    void LogEvent(int, std::string_view name, const AnalyticsProperties& properties) override {
        if (name == "tutorial") {
            Tutorial.push_back(properties);
        }
    }
};

// Follows one tutorial step through three openings: unlocked a second early, exactly on time, and
// early but after the hard tutorial. The first two differ only in the branch they report, and the
// third must report nothing.
TEST_F(ChestHarvestWindowTest, TakingTheRewardsInTheHardTutorialReportsTheOpenStepEarlyWhenBoosted) {
    RecordingHub hub;
    AnalyticsHub::Install(hub);
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> held;
    // Replaces the tutorial's way of queuing requests with one that just keeps them. The function
    // refers to a local vector and the hub is a local too, so both have to be taken out again
    // before this test's variables go.
    TutorialSystemAccess::AddTutorialRequest() = [&held](std::shared_ptr<Requests::AUpdateProfileOperation> r) {
        held.push_back(std::move(r));
    };
    const struct {
        const char* unlockedAt;
        bool hardTutorial;
        const char* branch;
    } cases[] = {{"2024-06-01T10:59:59Z", true, "early_open"},
                 {"2024-06-01T11:00:00Z", true, "open"},
                 {"2024-06-01T10:59:59Z", false, nullptr}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlockedAt);
        hub.Tutorial.clear();
        // The tutorial state decides whether the step is reported: here 1 stands for the hard
        // tutorial and 3 for a state after it.
        record.Tutorial_Big_State = c.hardTutorial ? 1 : 3;
        DataContainers::ChestData chest = Chest("c" + std::to_string(round++), 1, 0, {});
        chest.AcquiredAt = "2024-06-01T10:00:00Z";
        chest.UnlockedAt = c.unlockedAt;
        Open(chest);
        // These two turns show the gems and the result. The step must not be logged yet, because
        // the rewards are taken only by the third turn below.
        Turn();
        Turn();
        EXPECT_TRUE(hub.Tutorial.empty()) << "only when the rewards are taken";
        Turn();
        Settle();
        if (!c.branch) {
            EXPECT_TRUE(hub.Tutorial.empty()) << "after the hard tutorial nothing is reported";
            continue;
        }
        ASSERT_EQ(hub.Tutorial.size(), 1U);
        EXPECT_EQ(
            hub.Tutorial[0].Texts(),
            (AnalyticTexts{{"tutorial_type", "interface"}, {"step_key", "6"}, {"branch", c.branch}, {"num_try", "0"}}));
    }
    TutorialSystemAccess::AddTutorialRequest() = nullptr;
    AnalyticsHub::Uninstall(hub);
}

// While the hard tutorial runs, the opening's requests do not execute on their own. They arrive
// inside a combined request, so the plain lists of executed records and harvests stay empty and
// the order is read from the combined ones.
TEST_F(ChestHarvestWindowTest, InTheHardTutorialTheOpeningsRecordAndHarvestAreHeldThenSentInOrder) {
    record.Tutorial_Big_State = 1;
    Open(Chest("c1", 1, 0, {}));
    EXPECT_TRUE(Executed<Requests::SetOpeningChestId>().empty()) << "the record is held for the tutorial";
    Turn();
    Turn();
    Turn();
    Settle();
    EXPECT_EQ(Harvests(), 0U) << "nothing goes around the tutorial";
    std::vector<std::string> sent;
    for (const auto& combined : Executed<Requests::PlayerSendCombinedRequests>()) {
        for (const auto& request : combined->Requests) {
            sent.push_back(request.QueuedRequest->ClassName());
        }
    }
    // The record has to come before the harvest, because the harvest clears the recorded opening.
    // In the other order the profile would be left with an opening for a chest that is already
    // gone.
    EXPECT_EQ(sent, (std::vector<std::string>{"SetOpeningChestId", "PlayerHarvestChestRequest"}));
    EXPECT_EQ(ProfileChest("c1"), nullptr) << "the chest is opened, not dropped";
    EXPECT_TRUE(profile->OpeningChest().GUID.empty());
    // The fixture starts with 50 gems and the chest holds 1. The sum shows that the combined
    // requests really took effect in the profile.
    EXPECT_EQ(profile->Gems().Value(), 51);
}

// The limit is 2048, and a device counts as weak only below it: 2047 is weak and 2048 is not. A
// weak device plays the first page, then goes to the result without showing the pages between.
TEST_F(ChestHarvestWindowTest, OnAWeakDeviceOnlyTheFirstPagePlaysAndTheWindowJumpsToTheResult) {
    Asset("DataContainers/Server/WeakDevicesServerData", "WeakDevicesServerData",
          R"("AndroidWeakDeviceSystemMemorySize": 2048)");
    std::vector<std::string> shown;
    // Notes the kind of each page as it is shown, not as it is built. This is what tells a page
    // that was passed over from one that was played, since the holder contains both.
    window->OnRewardItemShowed += [&shown](const std::string&, BaseRewardItem& page) {
        shown.push_back(dynamic_cast<ResultRewardItem*>(&page)     ? "result"
                        : dynamic_cast<CardsRewardItem*>(&page)    ? "card"
                        : dynamic_cast<CurrencyRewardItem*>(&page) ? "currency"
                                                                   : "?");
    };
    for (const bool weak : {true, false}) {
        SCOPED_TRACE(weak ? "weak" : "strong");
        Engine::SystemInfo::setSystemMemorySize(weak ? 2047 : 2048);
        shown.clear();
        const std::size_t harvests = Harvests();
        Open(Chest(weak ? "weak" : "strong", 3, 100, {{"201", 1}}));
        Turn();
        EXPECT_EQ(shown,
                  weak ? (std::vector<std::string>{"currency", "result"}) : std::vector<std::string>{"currency"});
        // After the gems page a strong device still has gold, the card and the result queued,
        // which makes 3. On the weak one that same turn has already emptied the queue.
        EXPECT_EQ(window->QueuedPages(), weak ? 0U : 3U);
        // Turns until this opening's harvest appears, which takes one turn on the weak device and
        // four on the strong one (gold, card, result, take). The cap of 6 keeps an opening that
        // gets stuck from looping forever.
        for (int tap = 0; tap < 6 && Harvests() == harvests; ++tap) {
            Turn();
        }
        EXPECT_EQ(shown.size(), weak ? 2U : 4U);
        Settle();
    }
    EXPECT_EQ(Harvests(), 2U) << "each opening still ends in its one harvest";
    // The memory size is set through a static function, so it would carry over into tests that run
    // later if it were left at the last value.
    Engine::SystemInfo::setSystemMemorySize(-1);
}

// Calls Harvest directly instead of Open, because Open waits out the very block that is measured
// here.
TEST_F(ChestHarvestWindowTest, TapsAreIgnoredForHalfASecondAfterTheWindowAppearsAndAfterEachPageChange) {
    AddSlotChest(Chest("c1", 3, 100, {}));
    window->Harvest(ProfileChest("c1"), ChestType::Common);
    // Appearing: the open sequence and its show animation.
    Seconds(0.4);
    window->OnClick();
    EXPECT_EQ(window->CurrentRewardItem(), nullptr) << "taps before the window has appeared are ignored";
    Frames(1);
    ASSERT_TRUE(window->IsShowingFinished());
    // The waits add up, counted from the moment the window has appeared. At 0.46 s the click is
    // still dropped; 0.06 s later, at 0.52 s, it is past the half second and brings the first
    // page.
    for (const auto& [wait, accepted] : {std::pair{0.46, false}, std::pair{0.06, true}}) {
        Seconds(wait);
        window->OnClick();
        EXPECT_EQ(window->CurrentRewardItem() != nullptr, accepted) << "after another " << wait;
    }
    // After the first page change the block starts over.
    BaseRewardItem* first = window->CurrentRewardItem();
    // Long enough for the gems page to finish, so the next click turns instead of skipping. The
    // click 0.4 s after that turn falls into a new block and must leave the second page alone.
    Seconds(3.0);
    Seconds(0.0);
    window->OnClick();
    BaseRewardItem* second = window->CurrentRewardItem();
    EXPECT_NE(second, first);
    Seconds(0.4);
    window->OnClick();
    EXPECT_EQ(window->CurrentRewardItem(), second) << "within the block after the page change";
}

// Sets the window's state by hand to stand for what the tome is doing. With "Open" the first click
// skips the opening and then changes the page, so ChangePage is the last trigger while SkipOpen is
// somewhere before it.
TEST_F(ChestHarvestWindowTest, ATapDuringAPageSkipsItToItsEndAndTheNextTapTurns) {
    Open(Chest("c1", 3, 100, {{"202", 1}}));
    window->SetCurrentState("Open");
    window->OnClick();
    EXPECT_EQ(tome->Triggers().back(), "ChangePage");
    EXPECT_NE(std::find(tome->Triggers().begin(), tome->Triggers().end(), "SkipOpen"), tome->Triggers().end())
        << "the tome still opening skips its opening before the first page";
    auto* gems = dynamic_cast<CurrencyRewardItem*>(window->CurrentRewardItem());
    ASSERT_NE(gems, nullptr);
    // Just past the half-second block, yet early enough that the gems page is still playing. Only
    // in that gap does a click mean skip; the state "Page" says that the tome itself is no longer
    // turning.
    Seconds(0.55);
    window->SetCurrentState("Page");
    window->OnClick();
    EXPECT_EQ(window->CurrentRewardItem(), gems) << "a skip does not turn";
    EXPECT_EQ(tome->Triggers().back(), "Skip");
    Seconds(0.55);
    window->OnClick();
    EXPECT_NE(window->CurrentRewardItem(), gems);
    EXPECT_TRUE(gems->IsHidden());
}

// The hold has to stop clicks and the skip to the result alike. The block is waited out first, so
// that it is the hold and not the block that makes the two calls do nothing; the unchanged number
// of triggers shows that nothing was even started.
TEST_F(ChestHarvestWindowTest, WhileTheTutorialHoldsTheTapsNoTapOrSkipAllTurnsOrSkipsAPage) {
    Open(Chest("c1", 3, 100, {{"202", 1}}));
    window->OnClick();
    BaseRewardItem* first = window->CurrentRewardItem();
    ASSERT_NE(first, nullptr);
    Seconds(0.55);
    window->TapsHeld = true;
    const std::size_t triggers = tome->Triggers().size();
    window->OnClick();
    window->FullSkip();
    EXPECT_EQ(window->CurrentRewardItem(), first);
    EXPECT_EQ(tome->Triggers().size(), triggers) << "the playing page is not skipped either";
    window->TapsHeld = false;
    // The first page is still playing after the hold, so this click only skips it. It takes the
    // second one, after another block, to turn the page.
    window->OnClick();
    Seconds(0.55);
    window->OnClick();
    EXPECT_NE(window->CurrentRewardItem(), first) << "a tap turns again once let go";
}

// Uses the tome's real state instead of setting it by hand. Open has already spent one second:
// with no further wait the tome is still opening and the click must skip that, while 1.5 s later
// the opening is over and no skip may be sent.
TEST_F(ChestHarvestWindowTest, TheBuiltTomeShowsTheChestsLookAndAFirstTapWhileItOpensSkipsTheOpening) {
    const struct {
        double wait;
        bool skipsOpening;
    } cases[] = {{0.0, true}, {1.5, false}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        Open(Chest("c" + std::to_string(round++), 1, 0, {}));
        EXPECT_EQ(tome->ShownLook(), "tome_adept");
        Seconds(c.wait);
        // The tome keeps its triggers across openings, so each case looks at the difference around
        // its own click.
        const auto before = std::count(tome->Triggers().begin(), tome->Triggers().end(), "SkipOpen");
        Turn(0.6);
        EXPECT_EQ(std::count(tome->Triggers().begin(), tome->Triggers().end(), "SkipOpen") - before,
                  c.skipsOpening ? 1 : 0);
        // Turns through the rest until no chest is observed any more, which is the sign that the
        // rewards were taken. The same case is then repeated on a fresh chest with the skip to the
        // result.
        for (int tap = 0; tap < 4 && window->ChestObservation().Value(); ++tap) {
            Turn();
        }
        Settle();
        // A skip to the result does the same.
        Seconds(1.0);
        Open(Chest("s" + std::to_string(round), 1, 0, {}));
        Seconds(c.wait);
        const auto beforeSkip = std::count(tome->Triggers().begin(), tome->Triggers().end(), "SkipOpen");
        window->FullSkip();
        Frames(1);
        EXPECT_EQ(std::count(tome->Triggers().begin(), tome->Triggers().end(), "SkipOpen") - beforeSkip,
                  c.skipsOpening ? 1 : 0)
            << "full skip";
        Seconds(2.0);
        Turn();
        Settle();
    }
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "GAME_LOG: Cannot find tome object"));
}

// The cover's material is shared, so whatever the last user left on it would show on the next
// chest. The window has to reset it twice: when an opening starts and when the window itself is
// destroyed.
TEST_F(ChestHarvestWindowTest, TheTomesCoverLightsUpAsItOpensAndIsPutBackToDarkWhenTheWindowGoes) {
    Engine::GameObject& mesh = *tome->_tomeMesh.Get();
    auto* appear = mesh.GetComponent<Shell::TomeAppearPropertiesController>();
    ASSERT_TRUE(appear && appear->Material);
    // Holding the shared pointer here keeps the material alive, so its values can still be read
    // after the window has been destroyed.
    const std::shared_ptr<Engine::Material> cover = appear->Material;
    // What an earlier user of the shared material left on it.
    cover->SetFloat("_MainTexEmi", 3.0F);
    cover->SetColor("_Tint", {0.2F, 0.2F, 0.2F, 1.0F});
    AddSlotChest(Chest("lit", 1, 0, {}));
    window->Harvest(ProfileChest("lit"), ChestType::Common);
    Settle(1);
    EXPECT_FLOAT_EQ(cover->GetFloat("_MainTexEmi"), 0.0F) << "dark while the window comes up";
    EXPECT_EQ(cover->GetColor("_Tint"), (Engine::Color{1.0F, 1.0F, 1.0F, 1.0F}));
    std::vector<float> glow;
    // Takes 30 samples over 3 s. Sorted samples mean that the glow never falls back, and a value
    // between 0.2 and 0.8 means that it rises gradually, since a jump from 0 to the full glow
    // would leave none in that range.
    for (int step = 0; step < 30; ++step) {
        Seconds(0.1);
        glow.push_back(cover->GetFloat("_MainTexEmi"));
    }
    EXPECT_TRUE(std::is_sorted(glow.begin(), glow.end()));
    EXPECT_TRUE(std::any_of(glow.begin(), glow.end(), [](float value) { return value > 0.2F && value < 0.8F; }))
        << "it rises as the tome opens";
    EXPECT_FLOAT_EQ(glow.back(), TomeOpenGlow) << "and stays lit while open";
    Engine::Object::DestroyImmediate(&window->gameObject());
    EXPECT_FLOAT_EQ(cover->GetFloat("_MainTexEmi"), 0.0F);
    EXPECT_EQ(cover->GetColor("_Tint"), (Engine::Color{1.0F, 1.0F, 1.0F, 1.0F}));
}

// The three turns show the gems, the card and the result. Listeners are added only then, so what
// they count can come from nothing but the last click.
TEST_F(ChestHarvestWindowTest, TheTapAfterTheResultHarvestsOnceWithTheWindowsTypeAndCloses) {
    // A bought chest opens as Bought, from the bought chests.
    AddBoughtChest(Chest("c1", 3, 0, {{"201", 1}}));
    window->Harvest(ProfileChest("c1"), ChestType::Bought);
    Settle(1);
    Seconds(1.0);
    Turn();
    Turn();
    Turn();
    EXPECT_EQ(Harvests(), 0U) << "nothing is harvested before the rewards are taken";
    int harvested = 0;
    window->_onHarvested += [&harvested] { ++harvested; };
    int amulet = 0;
    window->_onHarvestAmuletTome += [&amulet] { ++amulet; };
    Turn();
    auto requests = Executed<Requests::PlayerHarvestChestRequest>();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0]->ChestGUID, "c1");
    // The type must be the one the window was opened with, so that the harvest matches the list
    // the chest came from.
    EXPECT_EQ(requests[0]->ChestType, ChestType::Bought);
    EXPECT_EQ(harvested, 1);
    EXPECT_EQ(amulet, 0) << "only the amulet tome";
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->_rewardHolder.Get()->childCount(), 0) << "every page goes with the close";
    EXPECT_FALSE(window->_content.Get()->activeSelf()) << "a closed window catches no taps";
    // The click comes before the harvest has settled, when a second request would be easiest to
    // send by mistake. The count must stay at 1.
    window->OnClick();
    Seconds(1.0);
    EXPECT_EQ(Harvests(), 1U) << "a tap on the closed window does nothing";
    Settle();
    EXPECT_EQ(ProfileChest("c1"), nullptr);
    EXPECT_TRUE(profile->OpeningChest().GUID.empty()) << "the harvest clears the record";
}

// Without a connection the chest is not shown, but the request still stores its GUID and the type
// it was opened with. Gift is used so that a type replaced by a default would be noticed.
TEST_F(ChestHarvestWindowTest, OfflineAHarvestOnlyRecordsTheChest) {
    internet.StatusValue.Value(ConnectionStatus::No);
    AddSlotChest(Chest("c1", 3, 0, {}));
    window->Harvest(ProfileChest("c1"), ChestType::Gift);
    Settle(1);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->ChestObservation().Value(), nullptr);
    auto recorded = Executed<Requests::SetOpeningChestId>();
    ASSERT_EQ(recorded.size(), 1U);
    EXPECT_EQ(recorded[0]->NewChestGUID, "c1");
    EXPECT_EQ(recorded[0]->NewChestType, ChestType::Gift);
}

TEST_F(ChestHarvestWindowTest, TheRecordedOpeningIsReplayedOnlyWhileOnline) {
    AddSlotChest(Chest("c1", 3, 0, {}));
    // The opening is written straight into the record without a request. The empty list of
    // executed records at the end therefore shows that the replay adds none of its own.
    record.OpeningChest.GUID = "c1";
    profile->UpdateFrom(record);
    internet.StatusValue.Value(ConnectionStatus::No);
    window->HarvestOpening();
    Settle(1);
    EXPECT_FALSE(window->IsOpen());
    internet.StatusValue.Value(ConnectionStatus::Yes);
    window->HarvestOpening();
    Settle(1);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(Executed<Requests::SetOpeningChestId>().empty()) << "replayed, not recorded again";
}

TEST_F(ChestHarvestWindowTest, WithoutAProfileAHarvestShowsNothing) {
    AddSlotChest(Chest("c1", 3, 0, {}));
    // The chest is fetched while the profile is still there, so Harvest gets a real chest and the
    // missing profile is the only thing that can stop it.
    auto chest = ProfileChest("c1");
    Engine::Object::FindObjectOfType<Profile>()->CurrentProfile(nullptr);
    window->Harvest(chest, ChestType::Common);
    Frames(2);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->ChestObservation().Value(), nullptr);
}

// A second window must neither take over the registration nor clear it when it goes. The instance
// is compared twice for this, once while both exist and once after the second has been destroyed.
TEST_F(ChestHarvestWindowTest, ASecondWindowSaysSoAndItsEndLeavesTheFirstRegistered) {
    Engine::GameObject& other = Engine::CreateUIObject("OtherWindow");
    other.AddComponent<ChestHarvestWindow>();
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ChestHarvestWindow singleton duplication in OtherWindow"));
    EXPECT_EQ(ChestHarvestWindow::Instance(), window);
    Engine::Object::Destroy(&other);
    Frames(1);
    EXPECT_EQ(ChestHarvestWindow::Instance(), window);
}

// Three calls that could spoil the queue: a new chest, the same chest again after its record has
// settled, and the chest on screen. Only the first may add an entry, since a duplicate would offer
// a chest that has already been harvested.
TEST_F(ChestHarvestWindowTest, ASecondChestJoinsTheQueueOnceAndTheShownOneNeverQueuesBehindItself) {
    Open(Chest("a", 3, 0, {}));
    AddSlotChest(Chest("b", 0, 10, {}));
    window->Harvest(ProfileChest("b"), ChestType::Common);
    Settle(1);
    window->Harvest(ProfileChest("b"), ChestType::Common);
    window->Harvest(ProfileChest("a"), ChestType::Common);
    Settle(1);
    ASSERT_TRUE(profile->OpeningChestList().size() == 1U);
    EXPECT_EQ(profile->OpeningChestList()[0]->GUID, "b");
    EXPECT_EQ(profile->OpeningChest().GUID, "a");
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "a") << "the shown chest stays";
}

// Both calls come before any frame has run, so the second cannot learn from the profile that an
// opening is under way; the window must know it by itself. Otherwise the second chest would
// replace the first on screen.
TEST_F(ChestHarvestWindowTest, TwoOpeningsInOneFrameShowTheFirstAndQueueTheSecondForAfterIt) {
    AddSlotChest(Chest("a", 3, 0, {}));
    AddBoughtChest(Chest("b", 0, 10, {}));
    // Before the first opening's record has reached the profile.
    window->Harvest(ProfileChest("a"), ChestType::Common);
    window->Harvest(ProfileChest("b"), ChestType::Bought);
    Settle(1);
    ASSERT_EQ(window->ChestObservation().Value()->GUID, "a") << "the first chest stays on screen";
    EXPECT_EQ(profile->OpeningChest().GUID, "a");
    ASSERT_EQ(profile->OpeningChestList().size(), 1U);
    EXPECT_EQ(profile->OpeningChestList()[0]->GUID, "b");
    Seconds(1.0);
    // Turns until the window lets go of the chest, with a cap so that a stuck opening fails
    // instead of hanging.
    for (int tap = 0; tap < 6 && window->ChestObservation().Value(); ++tap) {
        Turn();
    }
    Settle();
    ASSERT_TRUE(popups->Turn()) << "the harvest report offers the queued chest";
    Seconds(1.0);
    ASSERT_NE(window->ChestObservation().Value(), nullptr);
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "b");
    // The type has to survive the wait in the queue. Were it lost, chest "b" would be harvested as
    // something other than a bought chest.
    EXPECT_EQ(window->ChestType(), ChestType::Bought);
    for (int tap = 0; tap < 6 && window->ChestObservation().Value(); ++tap) {
        Turn();
    }
    Settle();
    std::vector<std::string> harvested;
    for (const auto& request : Executed<Requests::PlayerHarvestChestRequest>()) {
        harvested.push_back(request->ChestGUID);
    }
    EXPECT_EQ(harvested, (std::vector<std::string>{"a", "b"})) << "each harvested once, in turn";
    EXPECT_EQ(ProfileChest("a"), nullptr);
    EXPECT_EQ(ProfileChest("b"), nullptr);
}

TEST_F(ChestHarvestWindowTest, APushReconnectStartsTheOpeningOverFromItsFirstPage) {
    Open(Chest("c1", 3, 100, {}));
    Turn();
    Turn();
    // After gems and gold only the result is left. Starting over must bring this back to 3, so a
    // queue that merely went on could not pass.
    ASSERT_EQ(window->QueuedPages(), 1U);
    window->ChestObservation().Value();
    // The window's handler, as the push socket's connection-opened event calls it.
    auto chest = window->ChestObservation().Value();
    window->ChestObservation().Value(nullptr);
    window->Harvest(chest, ChestType::Common);
    // Gives the close of the old opening time to finish. If that late close hid the content, the
    // new opening would vanish after having started properly.
    Seconds(1.5);
    EXPECT_EQ(window->QueuedPages(), 3U) << "gems, gold and the result again";
    EXPECT_TRUE(window->_content.Get()->activeSelf()) << "the old opening's close leaves the new one shown";
    EXPECT_EQ(window->LeftCardCount(), 2);
}

// The push client as the start-up builds it; its connection-opened event is raised as a reconnect raises it.
struct PushReconnectTest : ChestsFixture {
    WebSocketClient* push = nullptr;
    ChestHarvestWindow* window = nullptr;

    PushReconnectTest() {
        Engine::GameObject& object = Engine::GameObject::Create("Push");
        // The factory hands back no connection, so no socket is involved and the test raises the
        // event itself. The client and its handler are created before the menu, so that they are
        // there when the window that reacts to the event is built.
        push = object.AddComponent<WebSocketClient>(
            [](const std::string&, WebSocketConnectionEvents) -> std::unique_ptr<IWebSocketConnection> {
                return nullptr;
            });
        object.AddComponent<WebSocketHandler>();
        Menu();
        window = ChestHarvestWindow::Instance();
        Frames(2);
    }
};

// Raises the event in the middle of a playing page, 0.1 s after its click. The old play has to end
// at once and the pages are built anew, with the chest recorded a second time.
TEST_F(PushReconnectTest, AReconnectDuringAPageStartsOverAndTheOldPlayLeavesTheNewOneAlone) {
    AddSlotChest(Chest("c1", 0, 0, {{"203", 1}, {"201", 1}}));
    window->Harvest(ProfileChest("c1"), ChestType::Common);
    Settle(1);
    Seconds(1.0);
    window->OnClick();
    Seconds(0.1);
    ASSERT_TRUE(window->IsPlaying());
    push->OnConnectionOpened.Invoke();
    EXPECT_FALSE(window->IsPlaying()) << "the play of the old pages is over";
    EXPECT_EQ(window->QueuedPages(), 3U) << "both cards and the result again";
    EXPECT_EQ(window->LeftCardCount(), 2);
    Settle(1);
    EXPECT_EQ(Executed<Requests::SetOpeningChestId>().size(), 2U) << "recorded again";
    Seconds(1.3);
    ASSERT_TRUE(window->IsShowingFinished() && !window->Blocked);
    window->OnClick();
    BaseRewardItem* first = window->CurrentRewardItem();
    ASSERT_NE(first, nullptr);
    Seconds(0.6);
    // If the old page's play could still report its end, it would mark the new page as finished
    // here. The next click would then turn to the second card instead of skipping, so the queue of
    // 2 (one card and the result) is checked as well.
    ASSERT_TRUE(window->IsPlaying()) << "the new page still plays";
    window->OnClick();
    EXPECT_EQ(window->CurrentRewardItem(), first) << "a tap during the new page skips it, not turns";
    EXPECT_EQ(window->QueuedPages(), 2U);
}

// The skip flag belongs to the currency animation, which outlives the window. If a window
// destroyed in the middle of a skipped flight did not clear it, the next flight would be skipped
// without anyone tapping.
TEST_F(ChestHarvestWindowTest, AWindowDestroyedMidOpeningClosesItSoASkippedFlightDoesNotStaySkipped) {
    Open(Chest("c1", 0, 500, {}));
    window->OnClick();
    Seconds(0.55);
    window->OnClick();
    ASSERT_TRUE(BuyCurrencyAnimation::Instance()->Skip) << "the gold page was skipped mid-flight";
    int closing = 0;
    window->_onTomeIdleStopEvent += [&closing] { ++closing; };
    Engine::Object::Destroy(&window->gameObject());
    Frames(1);
    EXPECT_EQ(ChestHarvestWindow::Instance(), nullptr);
    EXPECT_EQ(closing, 1) << "the close of the shown opening began";
    EXPECT_FALSE(BuyCurrencyAnimation::Instance()->Skip) << "the next flight plays";
}

TEST_F(ChestHarvestWindowTest, FiveHundredGoldFlyAsTwentyFourIconsCountingUpToTheTotal) {
    std::vector<int> counts;
    BuyCurrencyAnimation::Instance()->CoinFlyEnded += [&counts](int count, int) { counts.push_back(count); };
    Open(Chest("c1", 0, 500, {}));
    Turn(8.0);
    ASSERT_EQ(counts.size(), 24U);
    for (std::size_t k = 1; k <= counts.size(); ++k) {
        // Multiplies before dividing, in whole numbers: icon 1 gives 500/24 = 20, icon 2 gives
        // 1000/24 = 41, and icon 24 gives exactly 500. Dividing first would give 20 per icon and
        // end at 1480 instead of 1500.
        EXPECT_EQ(counts[k - 1], 1000 + static_cast<int>(k) * 500 / 24) << k;
    }
    EXPECT_EQ(counts[0], 1020);
    EXPECT_EQ(counts[1], 1041);
    EXPECT_EQ(counts.back(), 1500);
}

// One icon per coin up to 24, after which the icons carry more than one each: 25 gold still fly as
// 24. The cases sit on both sides of that limit, and the last count must be the full sum in each
// of them.
TEST_F(ChestHarvestWindowTest, TheGoldPageFliesOneIconPerGoldUpToTwentyFour) {
    std::vector<int> counts;
    BuyCurrencyAnimation::Instance()->CoinFlyEnded += [&counts](int count, int) { counts.push_back(count); };
    const struct {
        int gold;
        std::size_t icons;
    } cases[] = {{10, 10}, {23, 23}, {24, 24}, {25, 24}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        counts.clear();
        Open(Chest("c" + std::to_string(round++), 0, c.gold, {}));
        Turn(8.0);
        ASSERT_EQ(counts.size(), c.icons);
        EXPECT_EQ(counts.back(), 1000 + c.gold) << "the last icon brings the whole amount";
        Turn();
        Turn();
        Settle();
        // The harvest has added its gold to the balance, so it is set back to 1000. Without this
        // the expected count of the next round would start from the wrong sum.
        record.Monet = 1000;
        profile->UpdateFrom(record);
    }
}

// The first page holds the legendary card 204, the second the epic 203. Each is checked for the
// cover it must turn and for the one it must not, so a page that played both would fail.
TEST_F(ChestHarvestWindowTest, OnlyALegendaryCardTurnsTheLegendaryCover) {
    Open(Chest("c1", 0, 0, {{"204", 1}, {"203", 1}}));
    for (const auto& [cover, other] :
         {std::pair{"RotateLegendaryCover", "RotateCover"}, std::pair{"RotateCover", "RotateLegendaryCover"}}) {
        SCOPED_TRACE(cover);
        Turn();
        auto* page = dynamic_cast<CardsRewardItem*>(window->CurrentRewardItem());
        ASSERT_NE(page, nullptr);
        const auto& played = page->PlayedTweens();
        EXPECT_NE(std::find(played.begin(), played.end(), cover), played.end());
        EXPECT_EQ(std::find(played.begin(), played.end(), other), played.end());
    }
}

// Both chests are opened with the same type, so only the kind can make the difference: 400002
// raises the event and 400001 does not. With no rewards inside, two turns are enough, one for the
// result and one to take it.
TEST_F(ChestHarvestWindowTest, OnlyTheAmuletTomeRaisesItsHarvestEvent) {
    int amulet = 0;
    window->_onHarvestAmuletTome += [&amulet] { ++amulet; };
    const struct {
        const char* kind;
        int raised;
    } cases[] = {{"400002", 1}, {"400001", 0}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        amulet = 0;
        AddBoughtChest(Chest("c" + std::to_string(round++), 0, 0, {}, c.kind));
        window->Harvest(ProfileChest(record.BoughtChests.back().GUID), ChestType::Kill);
        Settle(1);
        Seconds(1.0);
        Turn();
        Turn();
        Settle();
        EXPECT_EQ(amulet, c.raised);
        EXPECT_FALSE(window->IsOpen());
    }
}

// A kind that no look is listed for falls back to the first look in the array and logs an error.
// The opening must not stop there: the gems page and the result are still queued.
TEST_F(ChestHarvestWindowTest, AChestKindWithoutLookShowsTheFirstLookAndSaysSo) {
    ASSERT_FALSE(tome->_tomesDataArray.empty());
    Open(Chest("c1", 1, 0, {}, "499999"));
    const std::string first = tome->_tomesDataArray.front().Id;
    EXPECT_EQ(tome->ShownLook(), first);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GAME_LOG: Cannot find tome object. Temporally using " + first));
    EXPECT_EQ(window->QueuedPages(), 2U) << "the opening goes on";
}

// The layout index is the number of entries minus one, capped at 7. Four cards and gems make 5
// entries and index 4; eight cards and gems make 9, which would be index 8 and so takes 7. From
// six entries on, index 5, the tome also moves aside.
TEST_F(ChestHarvestWindowTest, TheResultListsRarestCardsFirstInTheLayoutOfItsEntryCount) {
    const struct {
        std::vector<std::pair<std::string, std::int32_t>> cards;
        std::int32_t gems;
        std::size_t layout;
        bool moving;
    } cases[] = {
        {{{"201", 1}}, 0, 0, false},
        {{{"201", 1}, {"202", 1}}, 0, 1, false},
        {{{"201", 1}, {"202", 1}, {"203", 1}}, 0, 2, false},
        {{{"201", 1}, {"202", 1}, {"203", 1}, {"204", 1}}, 0, 3, false},
        {{{"201", 1}, {"202", 1}, {"203", 1}, {"204", 1}}, 2, 4, false},
        {{{"201", 1}, {"202", 1}, {"203", 1}, {"204", 1}, {"201", 2}}, 2, 5, true},
        {{{"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}}, 1, 6, true},
        {{{"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}}, 1, 7, true},
        // More entries than layouts take the largest, and every entry still shows in it.
        {{{"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}}, 1, 7, true},
        {{{"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}}, 2, 7, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        const std::string guid = "c" + std::to_string(round++);
        // Taken before the opening, since earlier rounds have left their own "Moving" triggers in
        // the history.
        const std::size_t movingBefore = std::count(tome->Triggers().begin(), tome->Triggers().end(), "Moving");
        Open(Chest(guid, c.gems, 0, c.cards));
        auto* result = window->_rewardHolder.Get()
                           ->GetChild(window->_rewardHolder.Get()->childCount() - 1)
                           ->gameObject()
                           .GetComponent<ResultRewardItem>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->CurrentLayoutIndex(), c.layout) << guid;
        std::vector<int> rarities;
        for (const auto& entry : result->Entries()) {
            if (auto* card = entry.Get()->GetComponent<ResultCardItem>()) {
                rarities.push_back(static_cast<int>(card->Card()->Rarity()));
            }
        }
        // Reading the list backwards in rising order is the same as reading it forwards from the
        // rarest down. Equal rarities next to each other are allowed.
        EXPECT_TRUE(std::is_sorted(rarities.rbegin(), rarities.rend())) << guid;
        // Each entry in the chosen layout, which fades them in, each in a place of its own.
        Engine::Transform& layout = result->_resultRewardPositions[c.layout].Get()->transform();
        // Collects the positions in a set, where two entries on the same spot would count once. An
        // equal size therefore means that none covers another, which matters most when there are
        // more entries than slots.
        std::set<std::pair<float, float>> places;
        for (const auto& entry : result->Entries()) {
            EXPECT_EQ(entry.Get()->transform().parent(), &layout) << guid;
            places.emplace(entry.Get()->transform().localPosition().x, entry.Get()->transform().localPosition().y);
        }
        EXPECT_EQ(places.size(), result->Entries().size()) << guid;
        window->FullSkip();
        Seconds(2.0);
        const std::size_t moving = std::count(tome->Triggers().begin(), tome->Triggers().end(), "Moving");
        EXPECT_EQ(moving - movingBefore, c.moving ? 1U : 0U) << guid;
        Turn();
        Settle();
    }
}

// The sort by rarity has to be stable. The rare 202 moves to the front, while the three entries of
// 201 stay as 2, 3, 1; a sort that also looked at the count or mixed up equals would change that
// order.
TEST_F(ChestHarvestWindowTest, ResultCardsOfOneRarityKeepTheChestsListOrder) {
    Open(Chest("c1", 0, 0, {{"201", 2}, {"202", 1}, {"201", 3}, {"201", 1}}));
    std::vector<std::string> shown;
    for (const auto& entry : Result()->Entries()) {
        auto* card = entry.Get()->GetComponent<ResultCardItem>();
        shown.push_back(card->Card()->Id + " " + card->_countLabel.Get()->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"202 x1", "201 x2", "201 x3", "201 x1"}));
}

// The marks compare with the cards owned while the chest is still open. Measured after the
// harvest, 201 would already be owned and lose its mark as new.
TEST_F(ChestHarvestWindowTest, NewAndUpgradeMarksMeasureAgainstTheProfileBeforeTheHarvest) {
    auto& owned = record.CardsIds.emplace();
    owned.emplace_back().Id = "202";
    owned.back().Count = 1;
    profile->UpdateFrom(record);
    Open(Chest("c1", 0, 0, {{"201", 1}, {"202", 1}}));
    auto* result = window->_rewardHolder.Get()
                       ->GetChild(window->_rewardHolder.Get()->childCount() - 1)
                       ->gameObject()
                       .GetComponent<ResultRewardItem>();
    ASSERT_EQ(result->Entries().size(), 2U);
    // The entries are sorted by rarity, so the rare 202 comes first although the chest lists it
    // second.
    auto* rare = result->Entries()[0].Get()->GetComponent<ResultCardItem>();
    auto* common = result->Entries()[1].Get()->GetComponent<ResultCardItem>();
    EXPECT_FALSE(rare->IsNew());
    EXPECT_TRUE(rare->IsUpgradeReady()) << "1 owned + 1 reaches the 2 the next level asks";
    EXPECT_TRUE(common->IsNew());
    EXPECT_FALSE(common->IsUpgradeReady());
}

// With 1 copy in the chest, 2 owned make 3 and fall short of 4, 3 owned reach it exactly, and 4
// owned go past it. At level 2 even 101 copies show no arrow, because there is no further level to
// reach.
TEST_F(ChestHarvestWindowTest, TheUpgradeArrowShowsOnlyWhenTheRewardReachesTheNextLevelBelowTheMaximum) {
    // Rare cards: the next level after 1 asks 4 copies; level 2 is the last.
    const struct {
        std::int32_t level;
        std::int32_t owned;
        bool arrow;
    } cases[] = {{1, 2, false}, {1, 3, true}, {1, 4, true}, {2, 100, false}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.owned));
        // Replaces the whole list of owned cards, which also throws away the copies that the round
        // before has harvested.
        auto& owned = record.CardsIds.emplace();
        owned.emplace_back().Id = "202";
        owned.back().Count = c.owned;
        owned.back().Level = c.level;
        profile->UpdateFrom(record);
        Open(Chest("c" + std::to_string(round++), 0, 0, {{"202", 1}}));
        ASSERT_EQ(Result()->Entries().size(), 1U);
        auto* card = Result()->Entries()[0].Get()->GetComponent<ResultCardItem>();
        EXPECT_FALSE(card->IsNew());
        EXPECT_EQ(card->IsUpgradeReady(), c.arrow);
        window->FullSkip();
        Seconds(2.0);
        Turn();
        Settle();
    }
}

// Each kind appears once in the chest, so a total of one play per sound is right at the end of its
// page. The check two frames after the click separates the sounds that start with the page from
// those that wait for the cover.
TEST_F(ChestHarvestWindowTest, EachPagePlaysItsRaritySoundEpicAndLegendaryAtTheRevealsStartTheOthersAfterTheCover) {
    Engine::GameObject& object = Engine::GameObject::Create("Sounds");
    auto* sounds = object.AddComponent<UISound>();
    for (const char* kind : {"gems", "gold", "common", "rare", "epic", "legendary"}) {
        // An event needs both steps: it is registered with the audio system under its path, and
        // listed in the sound component under the short name. The frame below lets the component
        // start before the first page asks for a sound.
        const std::string path = std::string("event:/SOUND/ui/tome_turnover_") + kind;
        Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
        sounds->_audioEvents.push_back({std::string("tome_turnover_") + kind, AudioEvent(path)});
    }
    Frames(1);
    int gemFlights = 0;
    BuyCurrencyAnimation::Instance()->GemFlyEnded += [&gemFlights](int, int) { ++gemFlights; };
    Open(Chest("c1", 1, 1, {{"203", 1}, {"201", 1}}));
    const struct {
        const char* kind;
        bool atStart;
    } pages[] = {{"gems", true}, {"gold", true}, {"epic", true}, {"common", false}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.kind);
        const std::string path = std::string("event:/SOUND/ui/tome_turnover_") + page.kind;
        window->OnClick();
        Frames(2);
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(path), page.atStart ? 1 : 0);
        Seconds(4.0);
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(path), 1);
    }
    EXPECT_EQ(gemFlights, 1) << "one gem flies one gem icon, into the gem counter";
}

// The vignette must come for a legendary card however its page ends. At 0.55 s the reveal has not
// happened yet, so the skip has to start the vignette itself; the epic card shows that a skip
// alone does not bring it.
TEST_F(ChestHarvestWindowTest, ALegendaryCardStartsTheVignetteWhenRevealedAndWhenSkippedBeforeItsReveal) {
    auto* animations = window->gameObject().GetComponent<ChestHarvestWindowAnimations>();
    const struct {
        const char* card;
        bool skipped;
        bool vignette;
    } cases[] = {{"204", true, true}, {"203", true, false}, {"204", false, true}, {"203", false, false}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + (c.skipped ? " skipped" : " played"));
        // The animations keep their list of played tweens across openings, so each case counts
        // only what its own page adds.
        const auto before = std::count(animations->PlayedTweens().begin(), animations->PlayedTweens().end(),
                                       "ShowLegendaryCardVignette");
        Open(Chest("c" + std::to_string(round++), 0, 0, {{c.card, 1}}));
        window->OnClick();
        Seconds(c.skipped ? 0.55 : 4.0);
        if (c.skipped) {
            window->OnClick();
        }
        const auto after = std::count(animations->PlayedTweens().begin(), animations->PlayedTweens().end(),
                                      "ShowLegendaryCardVignette");
        EXPECT_EQ(after - before, c.vignette ? 1 : 0);
        Turn();
        Turn();
        Settle();
    }
}

TEST_F(ChestHarvestWindowTest, ANewCardShowsNoUpgradeArrowEvenWhenItsRewardReachesTheNextLevel) {
    // Two copies of 201 in one reward would be enough for an upgrade, but the profile holds none,
    // so the card is new. New wins over the arrow.
    Open(Chest("c1", 0, 0, {{"201", 2}}));
    auto* result = window->_rewardHolder.Get()
                       ->GetChild(window->_rewardHolder.Get()->childCount() - 1)
                       ->gameObject()
                       .GetComponent<ResultRewardItem>();
    ASSERT_EQ(result->Entries().size(), 1U);
    auto* card = result->Entries()[0].Get()->GetComponent<ResultCardItem>();
    EXPECT_TRUE(card->IsNew());
    EXPECT_FALSE(card->IsUpgradeReady());
}

// The bar shows copies out of the 2 that the next level asks: 1 owned gives 0.5 before the show
// and 1 + 1 gives 1.0 after it. A skip must end at the same value as a page played to its end.
TEST_F(ChestHarvestWindowTest, ACardPageShowsItsCardAndFillsItsBarFromTheOwnedCopiesToOwnedPlusTheReward) {
    Own("202", 1);
    Own("203", 1);
    // Played out, or skipped during the show: the bar ends at 1 owned + 1 of the 2 the next level asks.
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "played");
        // Each round uses another card, because the harvest of the first has raised the owned
        // copies of 202 and its bar would no longer start at one half.
        Open(Chest(skipped ? "c2" : "c1", 0, 0, {{skipped ? "203" : "202", 1}}));
        auto* page = PageAt<CardsRewardItem>(0);
        ASSERT_NE(page, nullptr);
        auto* picture = page->_cardDataView.Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->ItemData(), std::static_pointer_cast<Identified>(page->Card()));
        auto* fill = page->_cardFillingAnimation.Get();
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->From(), 1);
        EXPECT_EQ(fill->To(), 2);
        Engine::Image* bar = fill->_fillImage.Get();
        EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5F) << "before the show the bar holds the owned copies";
        window->OnClick();
        if (skipped) {
            Seconds(0.55);
            window->OnClick();
            Frames(1);
        } else {
            Seconds(4.0);
        }
        EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0F);
        Turn();
        Turn();
        Settle();
    }
}

// Sparks start at rare and the extra glows at epic. Both of those glow parts light up for an epic
// and for a legendary card alike, so one expected value serves them both.
TEST_F(ChestHarvestWindowTest, ACardPageLightsTheSparksAndGlowsOfItsRarity) {
    const struct {
        const char* card;
        bool sparks;
        bool epicGlows;
    } cases[] = {{"201", false, false}, {"202", true, false}, {"203", true, true}, {"204", true, true}};
    Open(Chest("c1", 0, 0, {{"201", 1}, {"202", 1}, {"203", 1}, {"204", 1}}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].card);
        auto* page = PageAt<CardsRewardItem>(i);
        ASSERT_EQ(page->Card()->Id, cases[i].card);
        EXPECT_TRUE(Active(page->_cardBackGlow.Get()));
        EXPECT_EQ(Active(page->_cardSparks.Get()), cases[i].sparks);
        EXPECT_EQ(Active(page->_cardBackGlow_Epic.Get()), cases[i].epicGlows);
        EXPECT_EQ(Active(page->_cardBackGlow_Legendary.Get()), cases[i].epicGlows);
    }
    window->OnClick();
    Seconds(4.0);
    // Page 0 holds the common card 201, whose sparks were off while the page waited. The reveal
    // starts them for it as well.
    EXPECT_TRUE(PageAt<CardsRewardItem>(0)->_cardSparks.Get()->isPlaying()) << "every card sparks once revealed";
}

// The expected rows follow the result's order, rarest first, which is the reverse of the chest's
// list. The owned 202 shows none of the effects although its rarity would have sparks, so being
// new decides before the rarity does.
TEST_F(ChestHarvestWindowTest, ResultCardsShowTheirPictureANewCardTheGlowOfItsRarityAnOwnedOneNone) {
    Own("202", 5);
    Open(Chest("c1", 0, 0, {{"201", 1}, {"202", 1}, {"203", 1}, {"204", 1}}));
    const struct {
        const char* card;
        bool glow;
        bool sparks;
        bool epicGlows;
    } entries[] = {{"204", true, true, true},
                   {"203", true, true, true},
                   {"202", false, false, false},
                   {"201", true, false, false}};
    ASSERT_EQ(Result()->Entries().size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& expected = entries[i];
        SCOPED_TRACE(expected.card);
        Engine::GameObject& entry = *Result()->Entries()[i].Get();
        auto* item = entry.GetComponent<ResultCardItem>();
        ASSERT_EQ(item->Card()->Id, expected.card);
        EXPECT_EQ(item->_itemView.Get()->ItemData(), std::static_pointer_cast<Identified>(item->Card()));
        auto* effects = entry.GetComponentInChildren<CardEffectsView>(true);
        EXPECT_EQ(Active(effects->_cardBackGlow.Get()), expected.glow);
        EXPECT_EQ(Active(effects->_cardSparks.Get()), expected.sparks);
        EXPECT_EQ(Active(effects->_cardBackGlow_Epic.Get()), expected.epicGlows);
        EXPECT_EQ(Active(effects->_cardBackGlow_Legendary.Get()), expected.epicGlows);
        const std::vector<std::string> loops = {"CardBackGlow", "CardBackEpicLegRotate", "CardBackEpicLegendaryGlow"};
        // A glowing entry starts the same three loops whatever its rarity, even the common one
        // whose epic parts are off. An owned card starts none.
        EXPECT_EQ(effects->PlayedTweens(), expected.glow ? loops : std::vector<std::string>{});
    }
}

// The rarity glow's colours, on a view of its own.
TEST_F(ChestsFixture, TheRarityGlowTakesTheColoursOfItsRarityAndStopsWhereTheRarityEnds) {
    auto resources = std::make_shared<DataContainers::CardViewResources>();
    // Each rarity gets colours of its own, so taking the one of a neighbour would show up in the
    // comparison.
    const Engine::Color back[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    const Engine::Color sparks[] = {{0.1F, 0, 0, 1}, {0.2F, 0, 0, 1}, {0.3F, 0, 0, 1}, {0.4F, 0, 0, 1}};
    resources->CommonCardBackGlow = back[0];
    resources->RareCardBackGlow = back[1];
    resources->EpicCardBackGlow = back[2];
    resources->LegendaryCardBackGlow = back[3];
    resources->CommonCardSparks = sparks[0];
    resources->RareCardSparks = sparks[1];
    resources->EpicCardSparks = sparks[2];
    resources->LegendaryCardSparks = sparks[3];
    resources->EpicCardBackGlow_EpicLeg = {0.5F, 0.5F, 0, 1};
    resources->LegendaryCardBackGlow_EpicLeg = {0, 0.5F, 0.5F, 1};
    for (int rarity = 0; rarity < 4; ++rarity) {
        SCOPED_TRACE(rarity);
        Engine::GameObject& object = Engine::CreateUIObject("Effects");
        auto* view = object.AddComponent<CardEffectsView>();
        auto part = [&object](const char* name) {
            Engine::GameObject& child = Engine::CreateUIChild(object, name);
            // The parts start switched off, so finding one active shows that the presenter turned
            // it on.
            child.SetActive(false);
            return child.AddComponent<Engine::Image>();
        };
        view->_cardBackGlow = part("Back");
        view->_cardBackGlow_Epic = part("Epic");
        view->_cardBackGlow_Legendary = part("Legendary");
        Engine::GameObject& sparksObject = Engine::CreateUIChild(object, "Sparks");
        sparksObject.SetActive(false);
        view->_cardSparks = sparksObject.AddComponent<Engine::ParticleSystem>();
        auto* presenter = object.AddComponent<CardEffectsPresenter>();
        presenter->Initialize(nullptr, resources);
        // The ids 201 to 204 follow the order of the rarities, so id and rarity number rise
        // together from common, 0, to legendary, 3.
        auto card = RegistryData::GetDataById<DataContainers::CardServerData>(std::to_string(201 + rarity));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(static_cast<int>(presenter->Show(*card)), rarity);
        EXPECT_TRUE(Active(view->_cardBackGlow.Get())) << "the view on its own object when none is given";
        EXPECT_EQ(view->_cardBackGlow.Get()->color(), back[rarity]);
        EXPECT_EQ(Active(view->_cardSparks.Get()), rarity >= 1);
        if (rarity >= 1) {
            EXPECT_EQ(view->_cardSparks.Get()->main().startColor.color(), sparks[rarity]);
        }
        EXPECT_EQ(Active(view->_cardBackGlow_Epic.Get()), rarity >= 2);
        if (rarity >= 2) {
            const Engine::Color glow =
                rarity == 2 ? resources->EpicCardBackGlow_EpicLeg : resources->LegendaryCardBackGlow_EpicLeg;
            EXPECT_EQ(view->_cardBackGlow_Epic.Get()->color(), glow);
            EXPECT_EQ(view->_cardBackGlow_Legendary.Get()->color(), glow);
        }
    }
}

// The arrow moves between its start height 10 and 10 + 20 = 30. The 200 frames are sampled for the
// lowest and highest point, and both ends have to be reached within 0.1.
TEST_F(ChestsFixture, TheUpgradeArrowBobsBetweenItsRestingHeightAndItsTravelUntilHidden) {
    Engine::GameObject& object = Engine::CreateUIObject("Upgrade");
    auto* view = object.AddComponent<UpgradeReadyView>();
    view->_holder = &Engine::CreateUIChild(object, "Holder");
    view->_upgradeArrow = Engine::CreateUIChild(object, "Arrow").GetComponent<Engine::RectTransform>();
    view->_upgradeArrowStartY = 10.0F;
    view->_upgradeArrowOffset = 20.0F;
    auto* presenter = object.AddComponent<UpgradeReadyPresenter>();
    EXPECT_TRUE(presenter->Hide());
    EXPECT_FALSE(view->_holder.Get()->activeSelf());
    EXPECT_TRUE(presenter->Show()) << "the view on its own object when none is given";
    EXPECT_TRUE(view->_holder.Get()->activeSelf());
    // Starts from values out of range, so the first sample sets both bounds.
    float low = 1e9F;
    float high = -1e9F;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        const float y = view->_upgradeArrow.Get()->anchoredPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(low, 10.0F, 0.1F);
    EXPECT_NEAR(high, 30.0F, 0.1F);
    presenter->Hide();
    // Hiding stops the arrow where it is and does not move it back. The height must be the same 20
    // frames later, which it would not be if the tween went on behind the hidden object.
    const float stopped = view->_upgradeArrow.Get()->anchoredPosition().y;
    Frames(20);
    EXPECT_FLOAT_EQ(view->_upgradeArrow.Get()->anchoredPosition().y, stopped);
    EXPECT_FALSE(view->_upgradeArrow.Get()->gameObject().activeSelf());
}

// Card 999 is unknown to the registry. Its page stays in place without a card and is counted, so
// gold, the empty page and 201 make 3, and the error is logged instead of ending the opening.
TEST_F(ChestHarvestWindowTest, ACardWithoutRecordGetsAnEmptyPageAndEntryAndTheOpeningGoesOn) {
    Open(Chest("c1", 0, 10, {{"999", 1}, {"201", 1}}));
    EXPECT_EQ(PageKinds(), (std::vector<std::string>{"gold 10", "card ?", "card 201", "result"}));
    EXPECT_EQ(window->LeftCardCount(), 3) << "the empty page counts";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "[RESULT_CARD_ITEM] CardServerData is null"));
    // Five turns: gold, the empty page, 201, the result, and the taking of the rewards.
    for (int tap = 0; tap < 5; ++tap) {
        Turn();
    }
    Settle();
    EXPECT_EQ(Harvests(), 1U);
    EXPECT_FALSE(window->IsOpen());
}

// The expected totals are the balance before the harvest plus the reward: 1000 + 100 gold and 50 +
// 5 gems. In both cases the other currency's counter has to stay away.
TEST_F(ChestHarvestWindowTest, ACurrencyPageShowsItsTemporaryCounterWhileItsIconsLandAndFadesItAfter) {
    const struct {
        std::int32_t gems;
        std::int32_t gold;
        FakeCurrencyPanelView* counter;
        FakeCurrencyPanelView* other;
        const char* total;
    } cases[] = {{0, 100, FakeCoinsPanelView::Instance(), FakeGemsPanelView::Instance(), "1100"},
                 {5, 0, FakeGemsPanelView::Instance(), FakeCoinsPanelView::Instance(), "55"}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        ASSERT_NE(c.counter, nullptr);
        Open(Chest("c" + std::to_string(round++), c.gems, c.gold, {}));
        EXPECT_FALSE(c.counter->IsShowing()) << "not before the page";
        window->OnClick();
        bool shown = false;
        bool otherShown = false;
        // The counter is there only for a while, so it is looked at in each frame and remembered.
        // A single look at the end could miss it.
        for (int frame = 0; frame < 150; ++frame) {
            Frames(1);
            shown = shown || c.counter->IsShowing();
            otherShown = otherShown || c.other->IsShowing();
        }
        EXPECT_TRUE(shown) << "the icons fly into a counter on screen";
        EXPECT_FALSE(otherShown);
        EXPECT_EQ(c.counter->Text()->text(), c.total) << "counting from the balance before the harvest";
        Seconds(2.5);
        EXPECT_FALSE(c.counter->IsShowing()) << "gone once the icons have landed";
        Turn();
        Turn();
        // The turn before this one has already taken the rewards. This click meets a closed window
        // and does nothing.
        Turn();
        Settle();
    }
}

// The opening registers itself as the top window, so the Back key reaches it and not the window
// below. It ignores Back, because closing it that way would leave the rewards untaken.
TEST_F(ChestHarvestWindowTest, TheOpeningIsTheTopWindowWhileShownSoBackLeavesTheWindowBeneathAlone) {
    Engine::GameObject& shell = Engine::GameObject::Create("Shell");
    auto* registry = shell.AddComponent<Shell::RegisteringPanelController>();
    shell.AddComponent<Shell::BackButtonListener>();
    // Stands for some window of the menu that Back could close. It counts how often it was told to
    // hide instead of hiding.
    struct Beneath final : Engine::MonoBehaviour, Shell::IRegisteringWindow {
        int hidden = 0;
        bool CanBeHided() const override { return true; }
        void HideWindow() override { ++hidden; }
    };
    Engine::GameObject& beneathObject = Engine::GameObject::Create("Beneath");
    auto* beneath = beneathObject.AddComponent<Beneath>();
    beneathObject.AddComponent<Shell::RegisteringWindow>();
    Frames(2);
    ASSERT_EQ(registry->CurrentWindow(), beneath);
    Open(Chest("c1", 1, 0, {}));
    EXPECT_EQ(registry->CurrentWindow(), static_cast<Shell::IRegisteringWindow*>(window));
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    Frames(3);
    EXPECT_EQ(beneath->hidden, 0) << "Back stops at the opening";
    EXPECT_TRUE(window->IsOpen()) << "which only its last tap closes";
    Turn();
    Turn();
    Turn();
    Settle();
    EXPECT_EQ(registry->CurrentWindow(), beneath) << "closed, it leaves the stack";
}

// The second chest comes in the short time when the first is closing and its harvest has not
// reached the profile yet. It can neither be shown at once nor be dropped, so it must appear by
// itself after the close.
TEST_F(ChestHarvestWindowTest, AChestOpenedWhileTheLastOpeningClosesComesOnScreenAfterIt) {
    AddBoughtChest(Chest("c2", 0, 20, {}));
    Open(Chest("c1", 0, 10, {}));
    Turn();
    Turn();
    // A bare click and two frames instead of a full turn, to stop in the middle of the close. Both
    // asserts below make sure that this moment was really met.
    window->OnClick();
    Frames(2);
    ASSERT_TRUE(window->IsClosing());
    ASSERT_EQ(profile->OpeningChest().GUID, "c1") << "its harvest is not applied yet";
    window->Harvest(ProfileChest("c2"), ChestType::Bought);
    Settle();
    Seconds(1.0);
    ASSERT_NE(window->ChestObservation().Value(), nullptr) << "offered without a second tap";
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "c2");
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->IsShowingFinished());
    EXPECT_EQ(PageKinds(), (std::vector<std::string>{"gold 20", "result"}));
    EXPECT_EQ(profile->OpeningChest().GUID, "c2");
    Turn();
    Turn();
    Turn();
    Settle();
    EXPECT_EQ(Harvests(), 2U);
    EXPECT_TRUE(profile->OpeningChest().GUID.empty());
    // The list may be missing or empty; either way nothing is left to be offered again.
    EXPECT_TRUE(!record.OpeningChestList || record.OpeningChestList->empty());
}

// After the rewards are taken the chest stays in the profile until its harvest is applied. A
// harvest call in that gap must be refused, or the same chest would be shown and recorded a second
// time.
TEST_F(ChestHarvestWindowTest, AChestWhoseRewardsWereJustTakenIsNotOpenedAgainWhileItsHarvestIsUnderWay) {
    Open(Chest("c1", 0, 10, {}));
    Turn();
    Turn();
    window->OnClick();
    Frames(2);
    ASSERT_NE(ProfileChest("c1"), nullptr) << "its harvest is not applied yet";
    window->Harvest(ProfileChest("c1"), ChestType::Common);
    EXPECT_EQ(window->ChestObservation().Value(), nullptr) << "a second tap on it does not bring it back";
    Settle();
    Seconds(1.0);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Harvests(), 1U);
    EXPECT_EQ(Executed<Requests::SetOpeningChestId>().size(), 1U) << "nor records it again";
}

// The beams' materials change while the window is open and have to return to their resting values,
// 0.65 and 0.2, when it closes. The blurred picture is made at the opening, so it has no texture
// before.
TEST_F(ChestHarvestWindowTest, TheWindowComesUpOverABlurredMenuWithItsBeamsPulsingUntilItCloses) {
    auto* blurs = Engine::GameObject::Create("Blurs").AddComponent<Shell::BlurImageGenerator>();
    Frames(1);
    ASSERT_TRUE(blurs->Initialized);
    auto* animations = window->gameObject().GetComponent<ChestHarvestWindowAnimations>();
    auto* picture = animations->_blurBackground.Get()->GetComponent<Engine::RawImage>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture(), nullptr);
    const auto& box = animations->_boxBeamMaterial;
    const auto& plane = animations->_planeBeamMaterial;
    ASSERT_TRUE(box && plane);
    Open(Chest("c1", 1, 0, {}));
    EXPECT_TRUE(animations->_blurBackground.Get()->activeInHierarchy());
    EXPECT_NE(picture->texture(), nullptr) << "a fresh picture of the menu behind";
    float boxHigh = 0.0F;
    float planeHigh = 0.0F;
    float boxLow = 10.0F;
    // Samples the pulse over 250 frames. The peaks are 2.5 and 0.55, and a low below 1.0 for the
    // box beam shows that it swings instead of staying at its peak.
    for (int frame = 0; frame < 250; ++frame) {
        Frames(1);
        boxHigh = std::max(boxHigh, box->GetFloat("_Transparency"));
        boxLow = std::min(boxLow, box->GetFloat("_Transparency"));
        planeHigh = std::max(planeHigh, plane->GetFloat("_Transparency"));
    }
    EXPECT_NEAR(boxHigh, 2.5F, 0.05F);
    EXPECT_NEAR(planeHigh, 0.55F, 0.05F);
    EXPECT_LT(boxLow, 1.0F) << "back and forth";
    Turn();
    Turn();
    Turn();
    Settle();
    Seconds(1.0);
    EXPECT_FALSE(animations->BeamsRunning());
    EXPECT_FLOAT_EQ(box->GetFloat("_Transparency"), 0.65F);
    EXPECT_FLOAT_EQ(plane->GetFloat("_Transparency"), 0.2F);
    // A pulse that went on would have moved the value within these two seconds.
    Seconds(2.0);
    EXPECT_FLOAT_EQ(box->GetFloat("_Transparency"), 0.65F) << "stopped, not only paused";
    EXPECT_FALSE(animations->_blurBackground.Get()->activeSelf());
}

// The coloured look comes first and the unknown kind second, so white in the second round means
// that the tint was put back. In the other order a tint left over from an earlier chest would go
// unnoticed.
TEST_F(ChestHarvestWindowTest, TheTomeTakesItsLooksColourAndAKindWithoutLookIsShownUntinted) {
    ASSERT_FALSE(tome->_tomesDataArray.empty());
    ASSERT_TRUE(tome->_pagesMaterial);
    ASSERT_FALSE(tome->_sprites.empty());
    ASSERT_FALSE(tome->_particles.empty());
    const auto look = std::find_if(tome->_tomesDataArray.begin(), tome->_tomesDataArray.end(),
                                   [](const TomeController::TomesData& data) { return data.Id == "tome_adept"; });
    ASSERT_NE(look, tome->_tomesDataArray.end());
    const Engine::Color white{1.0F, 1.0F, 1.0F, 1.0F};
    ASSERT_NE(look->TomeColor, white);
    const struct {
        const char* kind;
        Engine::Color tint;
    } cases[] = {{"400001", look->TomeColor}, {"499999", white}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(Chest("c" + std::to_string(round++), 1, 0, {}, c.kind));
        EXPECT_EQ(tome->_pagesMaterial->color(), c.tint);
        EXPECT_EQ(tome->_sprites[0].Get()->color(), c.tint);
        EXPECT_EQ(tome->_particles[0].Get()->main().startColor.color(), c.tint);
        Turn();
        Turn();
        Turn();
        Settle();
    }
}

// The window waits for the result's appear tween. If only its normal end counted, a tween killed
// from outside would leave the window playing, and the next click would skip instead of taking the
// rewards.
TEST_F(ChestHarvestWindowTest, AResultWhoseAppearIsStoppedFromOutsideEndsItsShowSoTheNextTapTakesTheRewards) {
    Open(Chest("stopped", 1, 0, {}));
    Turn();
    window->OnClick();
    Frames(1);
    ResultRewardPositions* layout = Result()->CurrentRewardPositions();
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(window->IsPlaying()) << "the result is still coming up";
    // Its controller's tweens stopped before the entries were in, as a controller that goes does.
    layout->gameObject().GetComponent<TweenController>()->Kill("Appear");
    Frames(2);
    EXPECT_FALSE(window->IsPlaying());
    Seconds(1.0);
    window->OnClick();
    Settle();
    EXPECT_EQ(Harvests(), 1U);
}

// Gems and five cards make six entries, the first size at which the tome moves aside. That leaves
// a time in which the entries are not fully in yet, and the skip has to finish their fading within
// one frame.
TEST_F(ChestHarvestWindowTest, SkippingTheResultShowsEveryEntryAtOnce) {
    Open(Chest("c1", 2, 0, {{"201", 1}, {"202", 1}, {"203", 1}, {"204", 1}, {"201", 2}}));
    window->FullSkip();
    Seconds(0.55);
    ResultRewardPositions* layout = Result()->CurrentRewardPositions();
    ASSERT_NE(layout, nullptr);
    auto* group = layout->gameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_LT(group->alpha(), 1.0F) << "the tome is still moving aside";
    window->OnClick();
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0F);
    Frames(30);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0F) << "and stays so";
    EXPECT_EQ(std::count(Result()->PlayedTweens().begin(), Result()->PlayedTweens().end(), "AppearSkipped"), 0);
}

TEST_F(ChestHarvestWindowTest, TheResultPlacesGemsThenGoldThenTheCards) {
    Open(Chest("c1", 3, 100, {{"201", 1}, {"204", 2}}));
    std::vector<std::string> shown;
    for (const auto& entry : Result()->Entries()) {
        if (auto* currency = entry.Get()->GetComponent<ResultCurrencyItem>()) {
            shown.push_back((currency->_priceType == DataContainers::PriceType::Gem ? "gems " : "gold ") +
                            std::to_string(currency->Value()));
        } else if (auto* card = entry.Get()->GetComponent<ResultCardItem>()) {
            shown.push_back("card " + card->Card()->Id);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"gems 3", "gold 100", "card 204", "card 201"}));
    EXPECT_EQ(Result()->CurrentLayoutIndex(), 3U);
}

// At 1.6 s the card is revealed but its page still plays. A skip at this point raises the event
// again, so whoever listens has to cope with two calls for one card.
TEST_F(ChestHarvestWindowTest, ALegendaryCardRaisesItsEventAtTheRevealAndAgainWhenSkippedAfterIt) {
    Open(Chest("c1", 0, 0, {{"204", 1}}));
    auto* page = PageAt<CardsRewardItem>(0);
    int raised = 0;
    page->OnLegendaryCardAppeared += [&raised] { ++raised; };
    window->OnClick();
    Seconds(1.6);
    ASSERT_TRUE(window->IsPlaying()) << "in the pause after the reveal";
    EXPECT_EQ(raised, 1);
    window->OnClick();
    Frames(1);
    EXPECT_EQ(raised, 2);
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing

namespace VT::MainMenu::Lootbox::Testing {
namespace {

// With a range of 0 to 10, a progress of 0.25 gives 2.5 and shows 2, while 0.35 gives 3.5 and
// shows 4, as halves go to the even neighbour. Progress outside 0 to 1 is clamped and stored that
// way: 1.7 becomes 1 and -0.5 becomes 0.
TEST_F(ChestsFixture, TheCountingTextRoundsHalvesToEvenClampsItsProgressAndTellsEachNewValue) {
    Engine::GameObject& object = Engine::CreateUIObject("Counter");
    auto* label = object.AddComponent<Engine::Text>();
    auto* counter = object.AddComponent<FromToIntegerText>();
    counter->_text = label;
    counter->From = 0;
    counter->To = 10;
    std::vector<int> told;
    counter->ValueChanged += [&told](int value) { told.push_back(value); };
    const struct {
        float progress;
        const char* text;
        float stored;
    } steps[] = {{0.25F, "2", 0.25F}, {0.25F, "2", 0.25F}, {0.35F, "4", 0.35F}, {1.7F, "10", 1.0F}, {-0.5F, "0", 0.0F}};
    for (const auto& step : steps) {
        counter->Progress = step.progress;
        counter->Refresh();
        EXPECT_EQ(label->text(), step.text) << step.progress;
        EXPECT_FLOAT_EQ(counter->Progress, step.stored);
    }
    EXPECT_EQ(told, (std::vector<int>{2, 4, 10, 0})) << "an unchanged value is not told again";
}

// The page is created apart from any opening, straight under the window. The preview plays the
// same tweens as the reveal but without the legendary event, the reveal effect and the sparks.
TEST_F(ChestHarvestWindowTest,
       ACardPagesTuningPreviewPlaysItsRevealInTurnWithoutTheShowsEffectsAndStartsOverWhenAskedAgain) {
    Engine::GameObject* object = Engine::Object::Instantiate(ChestTemplates::CardPage, &window->transform(), false);
    ASSERT_NE(object, nullptr);
    auto* page = object->GetComponent<CardsRewardItem>();
    ASSERT_NE(page, nullptr);
    page->Initialize(2, RegistryData::GetDataById<DataContainers::CardServerData>("204"), false);
    int legendary = 0;
    page->OnLegendaryCardAppeared.Subscribe([&legendary] { ++legendary; });
    using Ids = std::vector<std::string>;
    const Ids cover{"MoveCard", "MoveCover", "AppearCover"};
    page->TestPlay();
    Frames(1);
    EXPECT_EQ(page->PlayedTweens(), cover);
    // The cover's group runs 0.3 s, the legendary cover's turn 0.4 s.
    Seconds(0.4);
    Ids played = cover;
    played.push_back("RotateLegendaryCover");
    EXPECT_EQ(page->PlayedTweens(), played);
    // By now the first preview is in the legendary cover's turn. Starting again has to cancel it:
    // the full list of eight tweens follows directly, with no RotateCard from the first run in
    // between.
    page->TestPlay();
    Seconds(2.0);
    for (const char* id : {"MoveCard", "MoveCover", "AppearCover", "RotateLegendaryCover", "RotateCard", "MoveCard1",
                           "MoveContent", "AppearContent"}) {
        played.emplace_back(id);
    }
    EXPECT_EQ(page->PlayedTweens(), played) << "the first preview stops where the second starts";
    EXPECT_EQ(legendary, 0);
    EXPECT_FALSE(page->_cardReveal.Get()->isPlaying());
    EXPECT_FALSE(page->_cardSparks.Get()->isPlaying());
}

TEST_F(ChestHarvestWindowTest, TheResultsGoldCountsUpFromZeroAsItAppearsAndASkipShowsTheAmountAtOnce) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        Open(Chest(skip ? "skipped" : "played", 0, 100, {}));
        Turn();
        ASSERT_NE(Result(), nullptr);
        Engine::Text* gold = nullptr;
        for (const auto& entry : Result()->Entries()) {
            auto* currency = entry.Get()->GetComponent<ResultCurrencyItem>();
            if (currency && currency->_priceType == DataContainers::PriceType::Gold) {
                gold = currency->_countLabel.Get();
            }
        }
        ASSERT_NE(gold, nullptr);
        window->OnClick();
        Frames(1);
        EXPECT_EQ(gold->text(), "x0");
        std::vector<std::string> shown{gold->text()};
        if (skip) {
            // Skips the result directly, because a click on the window so soon after the page
            // change would still fall into the tap block.
            Result()->Skip();
            Frames(1);
            EXPECT_EQ(gold->text(), "x100");
        }
        for (int frame = 0; frame < 100; ++frame) {
            Frames(1);
            // Keeps a text only when it differs from the last one, so the list holds the values in
            // the order they were shown. More than two of them means that there were steps between
            // x0 and x100.
            if (shown.back() != gold->text()) {
                shown.push_back(gold->text());
            }
        }
        EXPECT_EQ(shown.back(), "x100");
        if (!skip) {
            EXPECT_GT(shown.size(), 2U) << "it counts through the values between";
        }
        Turn();
        Settle();
        ASSERT_FALSE(window->IsOpen());
    }
}

// Pieces built without part of their setting do what they can and nothing else.
TEST_F(ChestHarvestWindowTest, ACardPageWithoutRarityColoursStillTakesItsCard) {
    Engine::GameObject* object = Engine::Object::Instantiate(ChestTemplates::CardPage, &window->transform(), false);
    ASSERT_NE(object, nullptr);
    auto* page = object->GetComponent<CardsRewardItem>();
    ASSERT_NE(page, nullptr);
    // Taken away before Initialize, which is where the page would read its colours. The card must
    // be set all the same and the text keep the colour it had.
    page->_rarityResources.reset();
    const Engine::Color before = page->_rarityText.Get()->color();
    page->Initialize(2, RegistryData::GetDataById<DataContainers::CardServerData>("204"), false);
    ASSERT_NE(page->Card(), nullptr);
    EXPECT_EQ(page->Card()->Id, "204");
    EXPECT_EQ(page->_rarityText.Get()->color(), before) << "no colours to take";
}

TEST_F(ChestsFixture, AGlowWithoutColoursLightsNothingAndATweenNotOnItsControllerIsNotAskedFor) {
    // Counts the calls instead of drawing anything. Without colours the presenter must make no
    // colour call, yet it starts its three loops and still returns the card's rarity.
    struct Recording final : ICardEffectsView {
        int colours = 0;
        int loops = 0;
        void SetBackGlowColor(const Engine::Color&) override { ++colours; }
        void EnableCardsSparks(const Engine::Color&) override { ++colours; }
        void EnableEpicLegendary(const Engine::Color&, const Engine::Color&) override { ++colours; }
        void Play(const std::string&) override { ++loops; }
    } view;
    auto* presenter = Engine::CreateUIObject("Effects").AddComponent<CardEffectsPresenter>();
    presenter->Initialize(&view, nullptr);
    auto card = RegistryData::GetDataById<DataContainers::CardServerData>("204");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(presenter->Show(*card), DataContainers::CardRarity::Legendary);
    EXPECT_EQ(view.colours, 0);
    EXPECT_EQ(view.loops, 3) << "the loops start all the same";

    // A capture of its own, hiding the fixture's, so that only messages from the tween calls below
    // are looked at.
    Engine::LogCapture log;
    auto* controller = Engine::CreateUIObject("Tweens").AddComponent<TweenController>();
    controller->Add("Show");
    std::vector<std::string> played;
    // The controller holds only "Show". The request for "Hide" is noted in the list but not passed
    // on, as that would log an error, and with no controller at all the name is noted just the
    // same.
    PlayTween(controller, played, "Hide");
    PlayTween(nullptr, played, "Show");
    EXPECT_EQ(played, (std::vector<std::string>{"Hide", "Show"}));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Cannot find anim by id")) << "only a tween it holds is played";
}

// Tries one entry fewer than the four slots, as many, and one more. The fifth entry, index 4, goes
// round to the first slot's x of 10 and one overflow step lower, to y = -50, so it does not cover
// the first entry.
TEST_F(ChestsFixture, ResultEntriesTakeTheSlotsAndThosePastThemGoOnInTheLayoutAStepFurther) {
    for (const std::size_t count : {3U, 4U, 5U}) {
        SCOPED_TRACE(count);
        Engine::GameObject& layout = Engine::CreateUIObject("Layout");
        auto* positions = layout.AddComponent<ResultRewardPositions>();
        positions->_overflowStep = {0.0F, -50.0F, 0.0F};
        for (int i = 0; i < 4; ++i) {
            Engine::GameObject& slot = Engine::CreateUIChild(layout, "Slot" + std::to_string(i));
            slot.transform().setLocalPosition({10.0F * static_cast<float>(i + 1), 0.0F, 0.0F});
            positions->_transforms.emplace_back(&slot.transform());
        }
        Engine::GameObject& holder = Engine::CreateUIObject("Entries");
        std::vector<Engine::Transform*> entries;
        for (std::size_t i = 0; i < count; ++i) {
            entries.push_back(&Engine::CreateUIChild(holder, "Entry" + std::to_string(i)).transform());
        }
        positions->SetTransforms(entries);
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const bool past = i >= 4;
            EXPECT_EQ(entries[i]->parent(), &layout.transform());
            EXPECT_FLOAT_EQ(entries[i]->localPosition().x, 10.0F * static_cast<float>(i % 4 + 1));
            EXPECT_FLOAT_EQ(entries[i]->localPosition().y, past ? -50.0F : 0.0F);
        }
    }
}

// Combines two gaps, a destroyed slot at index 1 and a missing entry at index 2. Entries keep to
// the slot of their own index, so the last one lands at 40 and does not move up to fill a gap.
TEST_F(ChestsFixture, AResultEntryWhoseSlotIsGoneStaysWhereItIsAndTheOthersAreStillPlaced) {
    Engine::GameObject& layout = Engine::CreateUIObject("Layout");
    auto* positions = layout.AddComponent<ResultRewardPositions>();
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject& slot = Engine::CreateUIChild(layout, "Slot" + std::to_string(i));
        slot.transform().setLocalPosition({10.0F * static_cast<float>(i + 1), 0.0F, 0.0F});
        positions->_transforms.emplace_back(&slot.transform());
    }
    Engine::Object::DestroyImmediate(&positions->_transforms[1].Get()->gameObject());
    Engine::GameObject& holder = Engine::CreateUIObject("Entries");
    std::vector<Engine::Transform*> entries;
    for (int i = 0; i < 4; ++i) {
        entries.push_back(&Engine::CreateUIChild(holder, "Entry" + std::to_string(i)).transform());
    }
    Engine::Transform* const orphan = entries[1];
    entries[2] = nullptr;
    positions->SetTransforms(entries);
    EXPECT_EQ(entries[0]->parent(), &layout.transform());
    EXPECT_FLOAT_EQ(entries[0]->localPosition().x, 10.0F);
    EXPECT_EQ(orphan->parent(), &holder.transform()) << "its slot is gone";
    EXPECT_EQ(entries[3]->parent(), &layout.transform()) << "past an entry that is missing";
    EXPECT_FLOAT_EQ(entries[3]->localPosition().x, 40.0F);
}

// Follows the canvas alpha through the whole opening. The window takes no taps until it is fully
// in, and the vignette appears with the legendary card, swings while that page is up, and is sent
// away by the result.
TEST_F(ChestHarvestWindowTest, TheWindowFadesInTakesTapsOnceUpAndALegendaryVignetteBreathesUntilTheResult) {
    Engine::GameObject& content = *window->_content.Get();
    auto* group = content.GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    auto* animations = window->gameObject().GetComponent<ChestHarvestWindowAnimations>();
    Engine::GameObject& vignette = content.transform().Find("LegendaryVignette")->gameObject();
    auto* shade = vignette.GetComponent<Engine::CanvasGroup>();
    AddSlotChest(Chest("c1", 0, 0, {{"204", 1}}));
    window->Harvest(ProfileChest("c1"), ChestType::Common);
    Frames(3);
    EXPECT_LT(group->alpha(), 1.0F) << "it fades in";
    EXPECT_FALSE(group->interactable()) << "and takes no taps while it comes up";
    Seconds(1.0);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0F);
    EXPECT_TRUE(group->interactable());
    EXPECT_FALSE(vignette.activeSelf());

    Turn();
    ASSERT_TRUE(vignette.activeSelf()) << "the legendary card's reveal brings the vignette";
    EXPECT_TRUE(animations->VignetteRunning());
    float low = 1.0F;
    float high = 0.0F;
    // The bounds start at the opposite ends, so the samples have to pull them apart. A steady
    // shade could not be above 0.7 and below 0.6 in the same run.
    for (int frame = 0; frame < 75; ++frame) {
        Frames(1);
        low = std::min(low, shade->alpha());
        high = std::max(high, shade->alpha());
    }
    EXPECT_GT(high, 0.7F);
    EXPECT_LT(low, 0.6F) << "it breathes";
    Turn();
    EXPECT_FALSE(animations->VignetteRunning()) << "the result sends it away";
    EXPECT_FLOAT_EQ(shade->alpha(), 0.0F);

    window->OnClick();
    Frames(5);
    EXPECT_LT(group->alpha(), 1.0F) << "it fades out";
    Settle();
    Seconds(1.0);
    EXPECT_FALSE(vignette.activeSelf());
    EXPECT_FALSE(content.activeSelf());
}

// Six entries make the tome move up and shrink for the result. The next opening must undo that, or
// each large result would leave the tome further from its place.
TEST_F(ChestHarvestWindowTest, ALargeResultMovesTheTomeAsideAndTheNextChestFindsItInPlace) {
    Engine::Transform& mesh = tome->_tomeMesh.Get()->transform();
    const Engine::Vector3 place = mesh.localPosition();
    Open(Chest("c1", 1, 0, {{"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}, {"201", 1}}));
    window->FullSkip();
    Seconds(2.0);
    EXPECT_GT(mesh.localPosition().y, place.y + 100.0F) << "aside";
    EXPECT_LT(mesh.localScale().x, 0.9F) << "and smaller";
    Turn();
    Settle();
    Open(Chest("c2", 1, 0, {}));
    EXPECT_FLOAT_EQ(mesh.localPosition().y, place.y) << "back in its place";
    EXPECT_FLOAT_EQ(mesh.localScale().x, 1.0F);
}

TEST_F(ChestHarvestWindowTest, WhileTheTomeTurnsItsPageATapDoesNotSkipThePageComingUp) {
    // A block shorter than the turn, as a scene may set.
    window->_blockSkipTime = 0.1F;
    Open(Chest("c1", 1, 1, {}));
    const struct {
        double after;
        bool skipped;
    } cases[] = {{0.2, false}, {0.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        window->OnClick();
        Seconds(c.after);
        ASSERT_TRUE(window->IsPlaying());
        EXPECT_EQ(window->CanTap, c.skipped);
        window->OnClick();
        Frames(1);
        EXPECT_EQ(window->IsPlaying(), !c.skipped);
        // Lets the page finish, so that the first click of the next case turns to a new page.
        Seconds(4.0);
    }
}

TEST_F(ChestHarvestWindowTest, TheSkipAllButtonGoesStraightToTheResultOnceTheBlockIsOver) {
    Open(Chest("c1", 3, 100, {{"201", 1}, {"202", 1}}));
    Engine::Transform* skipAll = window->_content.Get()->transform().Find("SkipAll");
    ASSERT_NE(skipAll, nullptr);
    auto* button = skipAll->gameObject().GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    // Calls the button's listeners directly. The block is over by then, as Open has waited it out,
    // so the call goes through, drops the queued pages and brings up the result without
    // harvesting.
    button->onClick().Invoke();
    Seconds(2.0);
    EXPECT_EQ(window->QueuedPages(), 0U);
    EXPECT_NE(dynamic_cast<ResultRewardItem*>(window->CurrentRewardItem()), nullptr);
    EXPECT_EQ(Harvests(), 0U) << "the rewards wait for the tap after the result";
    Turn();
    Settle();
    EXPECT_EQ(Harvests(), 1U);
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
