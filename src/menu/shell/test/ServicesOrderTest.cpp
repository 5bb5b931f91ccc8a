/*
 * Puts recording units into the menu's service slots and checks in which order, and in which
 * frames, the controller calls them. All of them write to the one list in RecordedUnits, whose
 * News and ReportsDone fields are the switches a test flips to let the sequence go on. Slots and
 * profile are filled before LoadMenu, and the checks begin once MenuLoaded has been called and the
 * tutorial stage allows it. Step() shows where the controller stands: 5 in the hard tutorial, 8
 * until the news answer, 9 at the match reports, 12 when done.
 */
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/test/MenuFixture.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::Shell {
namespace {

// The welcome screen, and the record of every unit's calls with the frame each came in.
class RecordedUnits : public Engine::MonoBehaviour, public IWelcomeScreenPresenter {
public:
    std::vector<std::string> Calls;
    // Checking holds the sequence after the login reward; the tests use Opened or Closed to let it
    // move on.
    WelcomeScreenState News = WelcomeScreenState::Checking;
    bool ReportsDone = false;
    int Frame = 0;

    void Check() override { Record("welcome"); }
    WelcomeScreenState State() const override { return News; }
    // A call in frame 12 is stored as "welcome@12", so entries with equal endings came in the same
    // frame.
    void Record(const std::string& what) { Calls.push_back(what + "@" + std::to_string(Frame)); }

protected:
    // Counts this component's own updates. The number has no meaning outside the list, which is
    // why the tests compare endings with each other and not with a fixed frame.
    void Update() override { ++Frame; }
};

// The other units, recording into the same list.
struct Review final : Engine::MonoBehaviour, IGameReviewsWindow {
    // Null until Add() fills it, and Check() uses it without a test, so a unit must go through
    // Add() before the menu can call it. The same holds for the units below.
    RecordedUnits* Units = nullptr;
    void Check() override { Units->Record("review"); }
};
struct LoginReward final : Engine::MonoBehaviour, ILoginRewardManagerPresenter {
    RecordedUnits* Units = nullptr;
    void Check() override { Units->Record("login"); }
};
struct Reports final : Engine::MonoBehaviour, IMatchReportProcessor {
    RecordedUnits* Units = nullptr;
    Engine::Task<> Check() override {
        Units->Record("reports");
        // Reads the flag anew at each poll. The lambda holds this unit's pointer, so the unit has
        // to live until the wait is over.
        Engine::WaitUntil done([this] { return Units->ReportsDone; });
        co_await done;
        // Marks the end of the wait, so that the list shows whether gifts and quests really came
        // after it.
        Units->Record("reports done");
    }
};
struct Gifts final : Engine::MonoBehaviour, IGiftsManagerController {
    RecordedUnits* Units = nullptr;
    void Check() override { Units->Record("gifts"); }
};
struct Quests final : Engine::MonoBehaviour, IDailyQuestManager {
    RecordedUnits* Units = nullptr;
    void CheckProgress() override { Units->Record("quests"); }
};

struct ServicesOrderTest : Testing::MenuFixture {
    // Declared before the component pointer below, whose initialiser uses it; members are
    // initialised in the order of declaration.
    Engine::GameObject& unitsObject = Engine::GameObject::Create("Units");
    RecordedUnits* units = unitsObject.AddComponent<RecordedUnits>();
    std::shared_ptr<ProfileModel> model = std::make_shared<ProfileModel>();

    ServicesOrderTest() {
        // The units are made before the menu scene loads. Without this the load could destroy them
        // and leave the slots and the test with dangling pointers.
        Engine::Object::DontDestroyOnLoad(&unitsObject);
        MenuServiceInstances::WelcomeScreenPresenter.Set(units);
        Add<Review>(MenuServiceInstances::GameReviewsWindow);
        Add<LoginReward>(MenuServiceInstances::LoginRewardManagerPresenter);
        Add<Reports>(MenuServiceInstances::MatchReportProcessor);
        Add<Gifts>(MenuServiceInstances::GiftsManagerController);
        Add<Quests>(MenuServiceInstances::DailyQuestManager);
        Profile* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        Engine::Object::DontDestroyOnLoad(&profile->gameObject());
        profile->CurrentProfile(model);
    }
    // Sets the recorder before the slot is filled, so a unit that can be found through its slot
    // can already record.
    template <class T, class Slot> void Add(Slot& slot) {
        T* unit = unitsObject.AddComponent<T>();
        unit->Units = units;
        slot.Set(unit);
    }
    // Updates the model the profile already holds, so a test can change the stage while the menu
    // is running.
    void Tutorial(int stage) {
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = stage;
        model->UpdateFrom(record);
    }
    static ServicesOrderController& Controller() {
        return *Engine::Object::FindObjectOfType<ServicesOrderController>();
    }
    std::vector<std::string> Calls() const { return units->Calls; }
};

TEST_F(ServicesOrderTest, TheChecksRunInOrderEachWaitingForTheOneBefore) {
    Tutorial(3);
    LoadMenu();
    Frames(5);
    EXPECT_TRUE(Calls().empty()) << "the menu has not loaded";
    MenuLoaded();
    Frames(3);
    // An ASSERT, because the lines after it index into the list.
    ASSERT_EQ(Calls().size(), 3U);
    // The review and the login reward come in the welcome check's frame, before the news answer.
    const std::string frame = Calls()[0].substr(Calls()[0].find('@'));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"welcome" + frame, "review" + frame, "login" + frame}));
    EXPECT_EQ(Controller().Step(), 8);

    // The news answer ends the wait at step 8. The reports unit is called and then hangs on its
    // own flag, which makes one new entry and step 9.
    units->News = WelcomeScreenState::Opened;
    Frames(3);
    ASSERT_EQ(Calls().size(), 4U);
    EXPECT_EQ(Calls()[3].substr(0, 7), "reports");
    EXPECT_EQ(Controller().Step(), 9) << "gifts and quests wait for the match reports";
    // Releasing the reports adds three entries, their end, gifts and quests, so four become seven.
    units->ReportsDone = true;
    Frames(3);
    ASSERT_EQ(Calls().size(), 7U);
    EXPECT_EQ(Calls()[4].substr(0, 12), "reports done");
    EXPECT_EQ(Calls()[5].substr(0, 5), "gifts");
    EXPECT_EQ(Calls()[6].substr(0, 6), "quests");
    EXPECT_EQ(Controller().Step(), 12);
    Frames(10);
    EXPECT_EQ(Calls().size(), 7U) << "once per menu scene";
}

TEST_F(ServicesOrderTest, NothingIsCheckedInTheHardTutorialAndTheChecksRunWhenItEnds) {
    Tutorial(1);
    LoadMenu();
    MenuLoaded();
    Frames(10);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Controller().Step(), 5);
    // The stage changes under a running menu. Welcome, review and login follow, and the count
    // stays at 3 because News is still Checking.
    Tutorial(2);
    Frames(2);
    EXPECT_EQ(Calls().size(), 3U);
}

TEST_F(ServicesOrderTest, AMissingUnitStopsTheChecksThereAndTheReviewInstanceIsClearedOnlyByItself) {
    Tutorial(3);
    // The slot is emptied before the menu loads. With the news answered as Closed, nothing holds
    // the sequence at step 8, so stopping at 9 comes from the missing unit; gifts and quests are
    // not reached.
    MenuServiceInstances::MatchReportProcessor.Set(nullptr);
    units->News = WelcomeScreenState::Closed;
    LoadMenu();
    MenuLoaded();
    Frames(10);
    EXPECT_EQ(Calls().size(), 3U);
    EXPECT_EQ(Controller().Step(), 9);

    GameReviewWindowController* menuController = GameReviewWindowController::Instance();
    ASSERT_NE(menuController, nullptr);
    // The newest controller takes over the instance. Destroying the older one afterwards must
    // leave it alone, or the menu would lose a controller that is still alive.
    auto* other = Engine::GameObject::Create("Other").AddComponent<GameReviewWindowController>();
    EXPECT_EQ(GameReviewWindowController::Instance(), other);
    Engine::Object::DestroyImmediate(menuController);
    EXPECT_EQ(GameReviewWindowController::Instance(), other);
}

} // namespace
} // namespace VT::Shell
