/*
 * Checks how the menu tutorial moves through its step graph and what it saves, announces and logs
 * on the way. The fixture writes a small graph as step assets, installs a queue that records
 * operations, and builds model and presenter on a new game object. A case runs a step or sends a
 * trigger, then reads the current step, the broadcast action ids or the recorded operations. One
 * presenter holds the instance at a time, so loops destroy theirs before making the next. The last
 * test does without the fixture and walks the shipped graph.
 */
#include "tutorial/menu/TutorialSystem.h"
#include "tutorial/menu/TutorialUnit.h"

#include "data/meta/MetaRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/PlayerSendCombinedRequests.h"
#include "profile/operations/TutorialOperations.h"
#include "testing/MetaFixture.h"
#include "testing/SoftReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Tutorial {
namespace {

// One step in short form. Designated initialisers must follow declaration order, so moving a field
// here breaks the entries in Graph(). Analytics holds the inside of a JSON object without its
// braces; empty means the step has none.
struct StepSpec {
    std::string Id;
    std::vector<std::string> Conditions;
    std::vector<std::string> Next;
    std::vector<std::string> Actions;
    bool WithSave = false;
    bool WithSaveBigStep = false;
    std::string SaveBigStepId;
    std::string Analytics;
};

// Writes a JSON array of strings. A length above 1 means an item already follows the bracket, so a
// comma is due: A and B give ["A", "B"], no items give []. Nothing is escaped, so ids must not
// contain quotes or backslashes.
std::string List(const std::vector<std::string>& items) {
    std::string text = "[";
    for (const std::string& item : items) {
        text += (text.size() > 1 ? ", \"" : "\"") + item + "\"";
    }
    return text + "]";
}

// The menu's steps of these cases: one graph, each case on its own ids.
const std::vector<StepSpec>& Graph() {
    // Small groups serve single cases. "x" and "y" wait for the same trigger, so the order in Next
    // decides between them; "free" has no conditions; "bad" names a step that has no entry. A new
    // entry should not reuse an id, since a duplicate ends the index.
    static const std::vector<StepSpec> graph{
        {.Id = "saved", .Actions = {"Shown"}},
        {.Id = "pair", .Next = {"both"}},
        {.Id = "both", .Conditions = {"A", "B"}, .Actions = {"Both"}},
        {.Id = "xy", .Next = {"x", "y"}},
        {.Id = "yx", .Next = {"y", "x"}},
        {.Id = "free_x", .Next = {"free", "x"}},
        {.Id = "x_free", .Next = {"x", "free"}},
        {.Id = "x", .Conditions = {"T"}},
        {.Id = "y", .Conditions = {"T"}},
        {.Id = "free"},
        {.Id = "acts", .Next = {"acted"}, .Actions = {"First", "Second", "First"}},
        {.Id = "acted", .Conditions = {"Go"}, .Actions = {"Third"}},
        {.Id = "plain", .WithSave = true},
        {.Id = "big", .WithSave = true, .WithSaveBigStep = true, .SaveBigStepId = "2"},
        {.Id = "bigOnly", .WithSaveBigStep = true, .SaveBigStepId = "2"},
        {.Id = "none"},
        {.Id = "bad", .Next = {"missing", "none"}},
        {.Id = "nickname", .Analytics = R"("TutorialType": "nickname", "StepKey": "1", "Branch": "")"},
        {.Id = "other", .Analytics = R"("TutorialType": "nickname", "StepKey": "2", "Branch": "b", "NumTry": 7)"},
    };
    return graph;
}

struct RecordingView final : ITutorialSystemView {
    std::vector<std::int32_t> BigStates;
    std::vector<std::string> Warnings;
    int Loaded = 0;
    void MainMenuLoadingComplete() override { ++Loaded; }
    void OnTutorialBigStateChanged(std::int32_t stepId) override { BigStates.push_back(stepId); }
    void ShowWarningText(const std::string& text) override { Warnings.push_back(text); }
};

// Keeps the operations and never calls the two callbacks, so a save sent by a case does not change
// the profile.
struct RecordingQueue final : Requests::IProfileOperationQueue {
    std::vector<OperationPtr> Executed;
    void QueueForProcessing(OperationPtr operation, Requests::ProfileUpdatedCallback,
                            Requests::PersistedCallback) override {
        Executed.push_back(std::move(operation));
    }
};

struct TutorialSystemTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    RecordingView view;
    RecordingQueue queue;
    // Another name for the queue's own list, hence declared after the queue.
    std::vector<OperationPtr>& executed = queue.Executed;
    std::vector<std::string> broadcast;
    int battlesStarted = 0;
    // Set by Make to the model of the latest unit. That unit owns it, so it must not be used once
    // the unit is destroyed.
    TutorialSystemModel* model = nullptr;

    // Writes one step asset. The file is named after the id unless another name is given, which
    // lets two files carry the same id. The save id is derived from the step id: "plain" saves as
    // "plain_saved", so a case can tell a save id from the step that ran.
    void Step(const StepSpec& spec, const std::string& file = {}) const {
        Asset("DataContainers/Server/TutorialSteps/Steps/" + (file.empty() ? spec.Id : file),
              "VT.DataContainers.TutorialStepServerDataNew",
              "\"Id\": \"" + spec.Id + "\", \"WithSave\": " + (spec.WithSave ? "true" : "false") +
                  ", \"SaveStepId\": \"" + spec.Id + "_saved\", \"WithSaveBigStep\": " +
                  (spec.WithSaveBigStep ? "true" : "false") + ", \"SaveBigStepId\": \"" + spec.SaveBigStepId +
                  "\", \"ActionIds\": " + List(spec.Actions) + ", \"Conditions\": " + List(spec.Conditions) +
                  ", \"NextStepsIds\": " + List(spec.Next) + ", \"WithAnalytics\": " +
                  (spec.Analytics.empty() ? "false" : "true, \"AnalyticsData\": {" + spec.Analytics + "}"));
    }
    // Starts from a new record, so a call without a step also clears the step saved before.
    void SetBigState(std::int32_t state, const std::string& step = "") {
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = state;
        record.UI_Tutorial_Step = step;
        profile->UpdateFrom(record);
    }

    TutorialSystemTest() {
        for (const StepSpec& spec : Graph()) {
            Step(spec);
        }
        Requests::ProfileOperationQueue::Install(queue);
        // In state 3 the first frame starts neither a battle nor a step, which gives the cases a
        // quiet start.
        SetBigState(3);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    }
    ~TutorialSystemTest() override {
        // The queue is a member and is still alive in this body; it must be uninstalled before it
        // goes. The two request hooks are static and outlive the fixture, so they are emptied for
        // the next test.
        Requests::ProfileOperationQueue::Uninstall(queue);
        MainMenu::TutorialSystemAccess::AddTutorialRequest() = nullptr;
        MainMenu::TutorialSystemAccess::ClearTutorialRequests() = nullptr;
    }

    // The presenter as the menu makes it, over the built-in steps, its battle start counted.
    TutorialSystemPresenter& Make(const std::string& name = "Tutorial") {
        Engine::GameObject& unit = Engine::GameObject::Create(name);
        model = unit.AddComponent<TutorialSystemModel>();
        auto* presenter = unit.AddComponent<TutorialSystemPresenter>();
        presenter->Construct(*model, view, nullptr);
        // Set before a frame runs, because in state 0 the first frame already starts the battle
        // and the count would miss it.
        presenter->StartTutorialBattle = [this] { ++battlesStarted; };
        presenter->OnRunStep() += [this](const std::string& id) { broadcast.push_back(id); };
        return *presenter;
    }
    // Runs the one frame in which the presenter acts on the big state. A case that needs another
    // state at startup sets it before this call.
    TutorialSystemPresenter& Started() {
        TutorialSystemPresenter& presenter = Make();
        runtime.RunFrame();
        return presenter;
    }
    // The key count just tells the operations apart for a reader; the cases compare pointers.
    static OperationPtr Operation(std::int32_t keys) {
        auto operation = std::make_shared<Requests::TutorialAddChestKeyRequest>();
        operation->KeyCount = keys;
        return operation;
    }
};

// State 0 starts the battle, 1 and 2 resume the step saved in the profile, and the values on
// either side start nothing. The step "saved" broadcasts "Shown", which proves that it ran and was
// not merely made current.
TEST_F(TutorialSystemTest, TheBigStateDecidesWhatTheFirstFrameStarts) {
    struct Case {
        std::int32_t State;
        int Battles;
        bool RunsSavedStep;
    };
    for (const Case& c : {Case{-1, 0, false}, Case{0, 1, false}, Case{1, 0, true}, Case{2, 0, true}, Case{3, 0, false},
                          Case{4, 0, false}}) {
        SCOPED_TRACE(c.State);
        SetBigState(c.State, "saved");
        battlesStarted = 0;
        broadcast.clear();
        TutorialSystemPresenter& presenter = Started();
        EXPECT_EQ(battlesStarted, c.Battles);
        EXPECT_EQ(presenter.CurrentStepId(), c.RunsSavedStep ? "saved" : "");
        EXPECT_EQ(broadcast, c.RunsSavedStep ? std::vector<std::string>{"Shown"} : std::vector<std::string>{});
        // Without this the presenter of the next round would be a second one: it would log the
        // duplicate error and not become the instance.
        Engine::GameObject::DestroyImmediate(&presenter.gameObject());
    }
}

// In the first round A arrives too early, then counts once "pair" is running; "Other" matches no
// condition; B completes the set and "both" runs. The second round swaps A and B.
TEST_F(TutorialSystemTest, AStepWithTwoConditionsRunsOnceBothArriveInEitherOrderWhileItIsACandidate) {
    for (const auto& order : {std::vector<std::string>{"A", "B"}, std::vector<std::string>{"B", "A"}}) {
        SCOPED_TRACE(order.front());
        TutorialSystemPresenter& presenter = Started();
        presenter.TriggerReceived(order[0]);
        presenter.RunUIStep("pair");
        presenter.TriggerReceived(order[0]);
        presenter.TriggerReceived("Other");
        EXPECT_EQ(presenter.CurrentStepId(), "pair");
        presenter.TriggerReceived(order[1]);
        EXPECT_EQ(presenter.CurrentStepId(), "both");
        EXPECT_EQ(broadcast, std::vector<std::string>{"Both"});
        broadcast.clear();
        Engine::GameObject::DestroyImmediate(&presenter.gameObject());
    }
}

TEST_F(TutorialSystemTest, ATriggerBeforeTheStepBecameACandidateAndOneOfAnEarlierCurrentStepDoNotCount) {
    TutorialSystemPresenter& presenter = Started();
    presenter.RunUIStep("pair");
    presenter.TriggerReceived("A");
    // Running the step again makes fresh candidates: the earlier A is forgotten.
    presenter.RunUIStep("pair");
    // B counts for the fresh candidate and is kept, so the A below is all that is still needed.
    presenter.TriggerReceived("B");
    EXPECT_EQ(presenter.CurrentStepId(), "pair");
    presenter.TriggerReceived("A");
    EXPECT_EQ(presenter.CurrentStepId(), "both");
}

// A trigger is tried on the candidates in the order of Next. A step without conditions accepts
// whatever trigger comes but still waits for one: "x_free" goes to "x" on T and to "free" on
// Other. When no candidate fits, as with "xy" and Other, the current step stays.
TEST_F(TutorialSystemTest, TheFirstSatisfiedCandidateInNextStepsOrderWins) {
    struct Case {
        std::string Start;
        std::string Trigger;
        std::string Runs;
    };
    for (const Case& c : {Case{"xy", "T", "x"}, Case{"yx", "T", "y"}, Case{"free_x", "Any", "free"},
                          Case{"x_free", "T", "x"}, Case{"x_free", "Other", "free"}, Case{"xy", "Other", "xy"}}) {
        SCOPED_TRACE(c.Start + "/" + c.Trigger);
        TutorialSystemPresenter& presenter = Started();
        presenter.RunUIStep(c.Start);
        presenter.TriggerReceived(c.Trigger);
        EXPECT_EQ(presenter.CurrentStepId(), c.Runs);
        Engine::GameObject::DestroyImmediate(&presenter.gameObject());
    }
}

// The listener of "Second" sends a trigger while the list of "acts" is still going out. "acted"
// therefore runs inside that broadcast and "Third" lands before the last "First"; the rest of the
// old list is not dropped.
TEST_F(TutorialSystemTest, ActionsGoOutInListOrderToTheListenersOfTheirIdAndATriggerFromOneRunsTheNextStep) {
    TutorialSystemPresenter& presenter = Started();
    std::vector<std::string> heard;
    Engine::GameObject& scene = Engine::GameObject::Create("Listeners");
    scene.AddComponent<TutorialActionListener>()->Construct(&presenter, "First", [&] { heard.push_back("first"); });
    scene.AddComponent<TutorialActionListener>()->Construct(&presenter, "Second", [&] {
        heard.push_back("second");
        presenter.TriggerReceived("Go");
    });
    presenter.RunUIStep("acts");
    EXPECT_EQ(broadcast, (std::vector<std::string>{"First", "Second", "Third", "First"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(presenter.CurrentStepId(), "acted");
    heard.clear();
    // The listener sends "Go" again, but "acted" has no next steps, so the step does not move.
    presenter.RunAction("Second");
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    EXPECT_EQ(presenter.CurrentStepId(), "acted");
    EXPECT_TRUE(executed.empty()) << "an action alone saves nothing";
}

// Operations held through the presenter and through the access point form one queue in call order.
// The next step save takes them along, the step request first, so that 1 + 3 gives 4 requests in a
// single operation.
TEST_F(TutorialSystemTest, AStepSaveSendsTheHeldBackOperationsAfterTheStepInOneCombinedSave) {
    TutorialSystemPresenter& presenter = Started();
    auto* access = Engine::GameObject::Create("Canvas").AddComponent<MainMenu::TutorialSystemAccess>();
    const std::vector<OperationPtr> held{Operation(1), Operation(2), Operation(3)};
    presenter.AddRequest(held[0]);
    access->AddRequest(held[1]);
    presenter.AddRequest(held[2]);
    runtime.RunFrame();
    // Zero here means the access point has handed its operation to the presenter and keeps no copy
    // to send by itself.
    EXPECT_EQ(access->HeldCount(), 0U);
    ASSERT_TRUE(executed.empty()) << "held operations wait for the step save";
    presenter.RunUIStep("none");
    // The big step flag alone saves nothing: without WithSave the held operations go on waiting.
    presenter.RunUIStep("bigOnly");
    EXPECT_TRUE(executed.empty());
    presenter.RunUIStep("plain");
    ASSERT_EQ(executed.size(), 1U);
    auto combined = std::dynamic_pointer_cast<Requests::PlayerSendCombinedRequests>(executed[0]);
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->Requests.size(), 4U);
    auto step = std::dynamic_pointer_cast<Requests::TutorialSaveStepRequest>(combined->Requests[0].QueuedRequest);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->UITutorialStepId, "plain_saved");
    EXPECT_EQ(step->TutorialBigStepId, std::nullopt);
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(combined->Requests[i + 1].QueuedRequest, held[i]);
    }
    EXPECT_EQ(model->WaitingCount(), 0U);
    // Nothing held: the step request goes alone, with its big state.
    presenter.RunUIStep("big");
    ASSERT_EQ(executed.size(), 2U);
    auto alone = std::dynamic_pointer_cast<Requests::TutorialSaveStepRequest>(executed[1]);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->UITutorialStepId, "big_saved");
    EXPECT_EQ(alone->TutorialBigStepId, std::optional<std::string>("2"));
}

// After clearing, the save must be a bare step request; a combined one would show that the held
// operation survived. Once the presenter is gone, its hook must no longer take requests.
TEST_F(TutorialSystemTest, ClearingDropsTheHeldOperationsAndAnAccessWithoutPresenterStillSends) {
    TutorialSystemPresenter& presenter = Started();
    auto* access = Engine::GameObject::Create("Canvas").AddComponent<MainMenu::TutorialSystemAccess>();
    access->AddRequest(Operation(1));
    access->ClearRequests();
    presenter.RunUIStep("plain");
    ASSERT_EQ(executed.size(), 1U);
    EXPECT_NE(std::dynamic_pointer_cast<Requests::TutorialSaveStepRequest>(executed[0]), nullptr);
    Engine::GameObject::DestroyImmediate(&presenter.gameObject());
    access->AddRequest(Operation(2));
    EXPECT_EQ(access->HeldCount(), 1U) << "without a presenter the access point keeps and sends it";
}

// For the name step the try count and the branch come from the values reported by the window: 3
// tries with a generated name give NumTry 3 and "generated". "other" has the same TutorialType but
// keeps its own 7 and "b", so the type alone must not trigger the replacement.
TEST_F(TutorialSystemTest, TheNicknameStepReportsTheWindowsCountsAndOtherStepsTheirOwnRecord) {
    TutorialSystemPresenter& presenter = Started();
    std::vector<DataContainers::TutorialStepAnalyticsData> sent;
    presenter.OnSendAnalyticsEvent() += [&](const DataContainers::TutorialStepAnalyticsData& d) { sent.push_back(d); };
    struct Case {
        int Attempts;
        bool Generated;
        std::string Branch;
    };
    for (const Case& c : {Case{3, true, "generated"}, Case{1, false, "custom"}}) {
        presenter.ChangeNameAttempsCount(c.Attempts);
        presenter.UsedGeneratedName(c.Generated);
        presenter.RunUIStep("nickname");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().NumTry, c.Attempts);
        EXPECT_TRUE(sent.back().CustomNumTry);
        EXPECT_EQ(sent.back().Branch, c.Branch);
    }
    presenter.RunUIStep("other");
    EXPECT_EQ(sent.back().NumTry, 7);
    EXPECT_FALSE(sent.back().CustomNumTry);
    EXPECT_EQ(sent.back().Branch, "b");
}

// A missing next step is logged and left out, while "none" from the same list remains a candidate.
// An unknown id is refused before anything changes, so "bad" stays current with that one
// candidate.
TEST_F(TutorialSystemTest, BadStepDataIsLoggedAndLeavesTheStateAsItWas) {
    TutorialSystemPresenter& presenter = Started();
    presenter.RunUIStep("bad");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GAME_LOG: Cannot find nextStep: missing"));
    ASSERT_EQ(model->GetNextSteps().size(), 1U);
    presenter.RunUIStep("unknown");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "GAME_LOG: Main menu tutorial cannot find step with id: |unknown|"));
    EXPECT_EQ(presenter.CurrentStepId(), "bad");
    EXPECT_EQ(model->GetNextSteps().size(), 1U);
    // Make also points model at the second unit, so checks on the first model have to stand above
    // this line. Destroying the second presenter must not clear the instance, which belongs to the
    // first.
    TutorialSystemPresenter& second = Make("Second");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, TutorialSystemPresenter::DuplicateError));
    EXPECT_EQ(TutorialSystemPresenter::Instance(), &presenter);
    Engine::GameObject::DestroyImmediate(&second.gameObject());
    EXPECT_EQ(TutorialSystemPresenter::Instance(), &presenter);
}

// Both file names sort after the graph's ids. "yx" comes before the copy and is indexed;
// "zzz_after" comes behind it and is not, because indexing stops at the duplicate instead of
// skipping it.
TEST_F(TutorialSystemTest, ADuplicateStepIdEndsTheIndexAtIt) {
    Step({.Id = "saved"}, "zz_copy");
    Step({.Id = "zzz_after"});
    Reload();
    TutorialSystemPresenter& presenter = Started();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GAME_LOG: Tutorial: steps saved already exist"));
    EXPECT_TRUE(model->ContainsStep("yx"));
    EXPECT_FALSE(model->ContainsStep("zzz_after"));
    presenter.RunUIStep("saved");
    EXPECT_EQ(broadcast, std::vector<std::string>{"Shown"}) << "the first record of the id is the one indexed";
}

// State 1 is set before the presenter exists, so the first entry proves that the view is told at
// startup and not just on a change.
TEST_F(TutorialSystemTest, TheViewHearsTheBigStateAtOnceAndOnEveryChangeAndTheFinishIsAnnounced) {
    SetBigState(1, "none");
    TutorialSystemPresenter& presenter = Started();
    SetBigState(2, "s");
    EXPECT_EQ(view.BigStates, (std::vector<std::int32_t>{1, 2}));
    int finished = 0;
    TutorialSystemPresenter::OnFinished() += [&] { ++finished; };
    presenter.ToFinishTutorial();
    EXPECT_EQ(finished, 1);
    presenter.ShowGetTrainedText();
    EXPECT_EQ(view.Warnings, std::vector<std::string>{"TUTORIAL_NOTIFY_TXT_TUTORFIRST"});
}

// State 1 saves 1 + 1 = 2 and runs the saved step. State 0 starts the battle and saves nothing, so
// the skip cannot jump over it; 2 and 3 do nothing.
TEST_F(TutorialSystemTest, TheDeveloperSkipSavesTheNextBigStateOnlyPastTheFirstBattleAndOnlyInTheHardPart) {
    struct Case {
        std::int32_t State;
        std::optional<std::int32_t> Saved;
        int Battles;
        bool RunsSavedStep;
    };
    for (const Case& c : {Case{0, std::nullopt, 1, false}, Case{1, 2, 0, true}, Case{2, std::nullopt, 0, false},
                          Case{3, std::nullopt, 0, false}}) {
        SCOPED_TRACE(c.State);
        // The presenter starts in the quiet state and the tested state is set afterwards. The
        // records are then cleared, so what they hold comes from EndTutorialStep and not from
        // startup.
        SetBigState(3);
        TutorialSystemPresenter& presenter = Started();
        SetBigState(c.State, "saved");
        executed.clear();
        broadcast.clear();
        battlesStarted = 0;
        presenter.EndTutorialStep();
        // An empty list and an operation of another type both end as a null pointer, which is
        // compared as nothing saved.
        auto saved =
            executed.empty() ? nullptr : std::dynamic_pointer_cast<Requests::TutorialSaveBigStepRequest>(executed[0]);
        EXPECT_EQ(saved ? std::optional<std::int32_t>(saved->StepId) : std::nullopt, c.Saved);
        EXPECT_EQ(battlesStarted, c.Battles);
        EXPECT_EQ(broadcast, c.RunsSavedStep ? std::vector<std::string>{"Shown"} : std::vector<std::string>{});
        Engine::GameObject::DestroyImmediate(&presenter.gameObject());
    }
}

// The values sit at the edges of the ranges: 1 and 4, then 5 and 6, with 0 and 7 just outside.
TEST_F(TutorialSystemTest, TheCaptionKeyFollowsTheBigState) {
    for (std::int32_t state : {-1, 0, 7, 8}) {
        EXPECT_EQ(TutorialSystemView::CaptionKey(state), "UI_BATTLE_BTN_QUICKPLAY") << state;
    }
    for (std::int32_t state : {1, 4}) {
        EXPECT_EQ(TutorialSystemView::CaptionKey(state), "TUTORIAL_TXT_ STAGE_ADVANCE") << state;
    }
    for (std::int32_t state : {5, 6}) {
        EXPECT_EQ(TutorialSystemView::CaptionKey(state), "TUTORIAL_TXT_ STAGE_SHOWDOWN") << state;
    }
}

} // namespace
} // namespace VT::MainMenu::Tutorial

namespace VT::MainMenu::Tutorial {
namespace {

// The built-in step graph, as the application ships it.
TEST(TutorialStepGraphTest, TheBuiltInStepsLeadFromTheResetStepToTheEndWithSavesTheEngineCanRead) {
    // The root must point at the shipped resources before the step data is read below.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    RegistryData::Holder();
    Testing::SimulateSoftReset();
    std::map<std::string, StepPtr> steps;
    for (const auto& step : MetaRegistryData::TutorialStepServerData()) {
        ASSERT_NE(step, nullptr);
        // emplace refuses an id that is already there, which turns a duplicate step into a failure
        // that names it.
        EXPECT_TRUE(steps.emplace(step->Id, step).second) << "a second step " << step->Id;
    }
    // The walk begins with steps.at on this id, which would throw if it were missing.
    ASSERT_TRUE(steps.contains(Requests::TutorialResetRequest::FirstStep));
    // reached holds the visited ids and open the ones still to visit. An id can be pushed several
    // times, and graphs may loop; the failed insert ends such repeats and with them the walk.
    std::set<std::string> reached;
    std::vector<std::string> open{Requests::TutorialResetRequest::FirstStep};
    while (!open.empty()) {
        // Copied, because pop_back destroys the string a reference would point to.
        const std::string id = open.back();
        open.pop_back();
        if (!reached.insert(id).second) {
            continue;
        }
        // Cannot throw: ids are pushed only after contains has confirmed them. A step without a
        // next list counts as having an empty one.
        const StepPtr& step = steps.at(id);
        for (const std::string& next : step->GetNextStepsIds().value_or(std::vector<std::string>{})) {
            EXPECT_TRUE(steps.contains(next)) << id << " leads to a missing step " << next;
            if (steps.contains(next)) {
                open.push_back(next);
            }
        }
        // A saved step is where the next menu resumes: the soft part is entered that way after the battle.
        if (step->GetWithSave()) {
            EXPECT_TRUE(steps.contains(step->GetSaveStepId())) << id << " saves an unknown step";
            if (steps.contains(step->GetSaveStepId())) {
                open.push_back(step->GetSaveStepId());
            }
        }
        // The big state id is looked at only where both flags are set, as it is not saved
        // otherwise. It must be all digits: "3" passes, while an empty id or "2a" fails.
        if (step->GetWithSave() && step->GetWithSaveBigStep()) {
            const std::string& bigStep = step->GetSaveBigStepId();
            EXPECT_TRUE(!bigStep.empty() && bigStep.find_first_not_of("0123456789") == std::string::npos)
                << id << " saves the big state \"" << bigStep << "\"";
        }
    }
    EXPECT_TRUE(reached.contains("2_0_MainMenu_WaitMainMenuLoaded")) << "the soft part follows the hard part";
    EXPECT_TRUE(reached.contains("2_7_MainMenu_TutorialEnd"));
    // reached can hold only ids found in steps, so equal sizes mean equal sets; a step that
    // nothing leads to makes it smaller.
    EXPECT_EQ(reached.size(), steps.size()) << "every built-in step is on the way";
    const StepPtr& end = steps.at("2_7_MainMenu_TutorialEnd");
    // 3 is a state in which the menu starts neither battle nor step, so the tutorial does not come
    // back after its end.
    EXPECT_EQ(end->GetSaveBigStepId(), "3");
    // The reference keeps the temporary list from value_or alive until the end of the test.
    const auto& actions = end->GetActionIds().value_or(std::vector<std::string>{});
    EXPECT_NE(std::find(actions.begin(), actions.end(), "FinishTutorial"), actions.end());
    // The root is set through a static call and would stay for later tests in the same process.
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT::MainMenu::Tutorial
