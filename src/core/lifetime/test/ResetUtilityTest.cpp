/*
 * Checks two depths of reset: ResetUtility::Reset, which writes fresh defaults into registered
 * static members, and ResetUtility::ResetApplication, which also passes through an empty scene,
 * destroys the persistent objects and starts over. The sample classes describe their members for
 * reflection, and a registration finds its member by type and name. Registrations are static and
 * outlive a test, so a test that replaces one that others rely on has to put it back. The soft
 * reset advances with the frames, so those tests run a few frames and then compare the recorded
 * order of events.
 */
#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/observables/PolledResetRegistration.h"
#include "core/util/RijndaelStringEncrypt.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ResetSample {

// Statics of the four usual kinds, plus the awkward ones.
class Bushes {
    VT_REFLECTABLE(Bushes);

public:
    static std::vector<int> All;
    static int Counter;
    static Engine::Event<void()> OnChanged;
    // Not registered for reset, so it keeps counting across resets.
    static int InitializeCalls;
    static int Hidden() { return _hidden; }
    static void SetHiddenForTest(int value) { _hidden = value; }
    static int ReadOnly() { return 7; }
    // Described as a field although it is const, which gives the reset a member it can find but
    // not write.
    static const int Constant;

private:
    // The getter and setter behind the Hidden property. Being private, they are reached by the
    // reset through the description, while tests use the public pair above.
    static int GetHidden() { return _hidden; }
    static void SetHidden(int value) { _hidden = value; }
    static void Initialize() { ++InitializeCalls; }
    static int _hidden;
};

// Register returns the first value as well as recording the member, so the initial value and the
// value after a reset come from one place. With no factory given, the default is an empty vector.
std::vector<int> Bushes::All = VT::ResetUtility::Register<Bushes, std::vector<int>>("All");
// The factory is asked again on reset: 3 at start-up, and 3 again after a test has written 9.
int Bushes::Counter = VT::ResetUtility::Register<Bushes, int>("Counter", [] { return 3; });
Engine::Event<void()> Bushes::OnChanged = VT::ResetUtility::Register<Bushes, Engine::Event<void()>>("OnChanged");
int Bushes::InitializeCalls = 0;
int Bushes::_hidden = 0;
const int Bushes::Constant = 1;

// The names given here are the ones that registrations must use. A name that is not described is
// passed over without a message.
VT_DESCRIBE(Bushes) {
    VT_FIELD(All);
    VT_FIELD(Counter);
    VT_FIELD(OnChanged);
    VT_FIELD(Constant);
    VT_PROPERTY(Hidden, GetHidden, SetHidden).Private();
    VT_PROPERTY(ReadOnly, ReadOnly);
    VT_METHOD(Initialize);
}

class Base {
    VT_REFLECTABLE(Base);

public:
    static inline int Shared = 0;
};
// Inherits Shared without describing it, so a registration under Derived finds no member of its
// own by that name.
class Derived : public Base {
    VT_REFLECTABLE(Derived);
};
VT_DESCRIBE(Base) {
    VT_FIELD(Shared);
}
VT_DESCRIBE(Derived) {
    VT_BASE(Base);
}

// Fails on demand in the two places where a reset runs the type's own code: the property setter
// and the set-up method.
class Throwing {
    VT_REFLECTABLE(Throwing);

public:
    static inline int Value = 0;
    static void SetValue(int value) {
        // Register does not go through the setter, so a factory that gives 13 throws during the
        // reset and not while registering.
        if (value == 13) {
            throw std::runtime_error("unlucky");
        }
        Value = value;
    }
    static int GetValue() { return Value; }
    // No reset touches this flag, so a test that sets it must clear it again.
    static inline bool FailSetUp = false;
    static void Initialize() {
        if (FailSetUp) {
            throw std::runtime_error("set-up failed");
        }
    }
};
VT_DESCRIBE(Throwing) {
    VT_PROPERTY(Value, GetValue, SetValue);
    VT_METHOD(Initialize);
}

} // namespace ResetSample

namespace VT {
namespace {

using ResetSample::Bushes;

struct ResetUtilityTest : ::testing::Test {
    // Before the runtime, whose end destroys the objects and raises the scene events that write to it.
    std::vector<std::string> trace;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    void Frames(int count) { runtime.RunFrames(count, 0.02); }
};

TEST_F(ResetUtilityTest, RegisterGivesTheFirstValueAndResetGivesFreshDefaults) {
    EXPECT_EQ(Bushes::Counter, 3);
    Bushes::All = {1, 2};
    // The address is kept to show that the reset assigns into the existing vector, so pointers to
    // the static stay good.
    const std::vector<int>* before = &Bushes::All;
    Bushes::Counter = 9;
    int calls = 0;
    // The handler captures a local. The reset replaces the event with one that has no subscribers,
    // so calls stays 0 and the handler does not outlive the test.
    Bushes::OnChanged.Subscribe([&] { ++calls; });
    Bushes::SetHiddenForTest(5);
    // A starting count is needed because earlier tests in the same process may already have run
    // the set-up method.
    const int initializeCalls = Bushes::InitializeCalls;

    // Bushes has at least four registered members when the reset runs (All, Counter, OnChanged and
    // Hidden), yet the count below rises by 1, not by 4.
    ResetUtility::SetDefaultStaticInitializator(Engine::TypeOf<Bushes>(), "Initialize");
    // The returned 42 is dropped here, so Hidden stays 5 until the reset writes it.
    ResetUtility::Register<Bushes, int>("Hidden", [] { return 42; }); // a private property with a private setter
    ResetUtility::Reset();

    EXPECT_TRUE(Bushes::All.empty());
    EXPECT_EQ(&Bushes::All, before); // the static itself, holding a new value
    EXPECT_EQ(Bushes::Counter, 3);
    Bushes::OnChanged.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Bushes::Hidden(), 42);
    // Several members of one type: its set-up method runs once per reset.
    EXPECT_EQ(Bushes::InitializeCalls, initializeCalls + 1);
}

TEST_F(ResetUtilityTest, RegisteringTheSameMemberAgainReplacesTheEarlierRegistration) {
    const std::size_t before = ResetUtility::Registrations().size();
    int firstFactoryCalls = 0;
    // The comma expression counts the call and then gives 10. Register calls the factory at once
    // for its return value, which makes the count 1 before any reset.
    ResetUtility::Register<Bushes, int>("Counter", [&] { return ++firstFactoryCalls, 10; });
    EXPECT_EQ(firstFactoryCalls, 1);
    // Five more registrations leave the size unchanged because type and name together identify an
    // entry. They also drop the factory that refers to a local of this test, and leave Counter
    // with the default of 3 that other tests expect.
    for (int i = 0; i < 5; ++i) {
        ResetUtility::Register<Bushes, int>("Counter", [] { return 3; });
    }
    EXPECT_EQ(ResetUtility::Registrations().size(), before);
    ResetUtility::Reset();
    // Still 1: the reset asked the replacement and not the factory it replaced.
    EXPECT_EQ(firstFactoryCalls, 1);
    EXPECT_EQ(Bushes::Counter, 3);
}

TEST_F(ResetUtilityTest, MembersTheTypeDoesNotDeclareItselfAreLeftAlone) {
    Engine::LogCapture capture;
    ResetSample::Base::Shared = 4;
    // The default for an int would be 0, so Shared still being 4 afterwards shows that the reset
    // did not climb to the base class.
    ResetUtility::Register<ResetSample::Derived, int>("Shared");       // declared only by the base
    ResetUtility::Register<Bushes, int>("NoSuchMember");               // declared by nobody
    ResetUtility::Register<Bushes, int>("ReadOnly", [] { return 1; }); // a property without a setter
    ResetUtility::Reset();
    EXPECT_EQ(ResetSample::Base::Shared, 4);
    // Members that cannot be resolved are passed over silently, unlike a read-only field or a
    // failing setter, which are logged as errors.
    EXPECT_FALSE(capture.Contains("Derived"));
    EXPECT_FALSE(capture.Contains("NoSuchMember"));
    EXPECT_FALSE(capture.Contains("ReadOnly"));
}

TEST_F(ResetUtilityTest, MembersThatCannotBeSetAndFailingSetUpsAreLoggedAndSkipped) {
    Engine::LogCapture capture;
    ResetUtility::Register<Bushes, int>("Constant", [] { return 2; });
    // Counter is an int, so a string cannot be written to it. The mismatch shows up in the reset,
    // not here.
    ResetUtility::Register<Bushes, std::string>("Counter", [] { return std::string("text"); });
    ResetUtility::Register<ResetSample::Throwing, int>("Value", [] { return 13; });
    ResetUtility::SetDefaultStaticInitializator(Engine::TypeOf<ResetSample::Throwing>(), "Initialize");
    ResetSample::Throwing::FailSetUp = true;
    ResetSample::Base::Shared = 0;
    // Shared goes from 0 to 8 only if the reset carries on past the failures registered above.
    ResetUtility::Register<ResetSample::Base, int>("Shared", [] { return 8; }); // after the failures

    ResetUtility::Reset();

    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "[Reset Utility] - cannot set"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "ResetSample::Bushes.Constant: it is read-only"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "[Reset Utility] - unlucky"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "[Reset Utility] - set-up failed"));
    EXPECT_EQ(ResetSample::Base::Shared, 8);
    EXPECT_EQ(Bushes::Constant, 1);

    // Put things back the way the other tests expect them.
    ResetSample::Throwing::FailSetUp = false;
    // Registering again is how an entry is undone here. Left alone, the string factory would fail
    // on each later reset and Counter would no longer return to 3. Likewise Value gets a plain int
    // default in place of the 13 that its setter refuses.
    ResetUtility::Register<Bushes, int>("Counter", [] { return 3; });
    ResetUtility::Register<ResetSample::Throwing, int>("Value");
}

TEST_F(ResetUtilityTest, RegistrationsKeptByThePolledObservablesAreTakenOver) {
    ResetSample::Base::Shared = 6;
    // This entry is handed to the observables' own list, and the reset has to collect it from
    // there. If the test above ran in the same process, Shared is also registered with a factory
    // giving 8, so ending at 0 shows that the collected entry wins.
    DesignPatterns::NextObservables::Detail::AddResetRegistration(
        {&Engine::TypeOf<ResetSample::Base>(), "Shared", [] { return Engine::Any(0); }});
    ResetUtility::Reset();
    EXPECT_EQ(ResetSample::Base::Shared, 0);
}

TEST_F(ResetUtilityTest, AResetDropsTheStringCipherSoTheNextCallTakesTheKeySettingAgain) {
    const char* first = "0123456789abcdef0123456789abcdef";
    const char* second = "fedcba9876543210fedcba9876543210";
    setenv(RijndaelStringEncrypt::KeySetting, first, 1);
    // A provider made by an earlier call would go on using its old key, so it is dropped after the
    // setting has changed.
    RijndaelStringEncrypt::ResetProvider();
    // The comparisons rest on encryption giving the same result for the same text and key. An
    // equal result then means that the old key is still in use, and a different one that the new
    // key was taken.
    const auto underFirst = RijndaelStringEncrypt::EncryptString("pending purchase");
    setenv(RijndaelStringEncrypt::KeySetting, second, 1);
    EXPECT_EQ(RijndaelStringEncrypt::EncryptString("pending purchase"), underFirst) << "kept until a reset";

    ResetUtility::Reset();
    const auto underSecond = RijndaelStringEncrypt::EncryptString("pending purchase");
    // Both results are optional, and the next lines read them, so the test stops here if either is
    // missing.
    ASSERT_TRUE(underFirst && underSecond);
    EXPECT_NE(underSecond, underFirst);
    EXPECT_EQ(RijndaelStringEncrypt::DecryptString(*underSecond), "pending purchase");

    // Both steps are needed: without the second, the provider made from the second key would serve
    // later tests although the setting is gone.
    unsetenv(RijndaelStringEncrypt::KeySetting);
    RijndaelStringEncrypt::ResetProvider();
}

TEST_F(ResetUtilityTest, TheRegistryRecordsRootsOnceAndDestroysThemAll) {
    Engine::GameObject& root = Engine::GameObject::Create("Root");
    Engine::GameObject& child = Engine::GameObject::Create("Child");
    Engine::GameObject& sibling = Engine::GameObject::Create("Sibling");
    child.transform().SetParent(&root.transform());
    sibling.transform().SetParent(&root.transform());
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    // Counted relative to what is already there, since the registry is static.
    const std::size_t before = DontDestroyOnLoadRegistry::Count();

    // The registry records the root of whatever it is given. Child, sibling and root therefore
    // make one entry and other makes a second, which gives before + 2 from four calls.
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(child);
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(sibling);
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(root);
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(other);
    EXPECT_EQ(DontDestroyOnLoadRegistry::Count(), before + 2);
    EXPECT_TRUE(DontDestroyOnLoadRegistry::Contains(root));
    // The root was moved to the persistent scene even though a child was passed in first.
    EXPECT_EQ(root.scene().name(), "DontDestroyOnLoad");

    // A Ref reads false once its object is destroyed, so these can be checked after DestroyAll
    // where the plain references cannot be used.
    Engine::Ref<Engine::GameObject> rootRef(root), childRef(child), otherRef(other);
    DontDestroyOnLoadRegistry::DestroyAll();
    EXPECT_FALSE(rootRef);
    // The child was never an entry of its own; it goes down with its root.
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(DontDestroyOnLoadRegistry::Count(), 0u);
}

TEST_F(ResetUtilityTest, AResetStartsWithANewEmptyRegistryOfPersistentObjects) {
    Engine::GameObject& kept = Engine::GameObject::Create("Kept");
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(kept);
    // The registry loses its entries while the object lives on. Whoever wants the objects gone
    // must call DestroyAll before Reset, because afterwards the registry no longer knows them.
    ResetUtility::Reset();
    EXPECT_EQ(DontDestroyOnLoadRegistry::Count(), 0u);
    EXPECT_TRUE(Engine::Ref<Engine::GameObject>(kept)); // forgotten, not destroyed
}

// Records the scenes it lives through and is kept across loads.
class Keeper : public Engine::MonoBehaviour {
public:
    explicit Keeper(std::vector<std::string>& trace) : _trace(trace) {}

protected:
    void OnDestroy() override { _trace.push_back("Keeper.OnDestroy"); }

private:
    std::vector<std::string>& _trace;
};

// Registers three scenes and begins each test in Menu, so that the move to Empty and then to
// Start, the scene with index 0, shows in the trace.
struct SoftResetTest : ResetUtilityTest {
    SoftResetTest() {
        for (auto [name, index] : {std::pair{"Start", 0}, std::pair{"Menu", 1}, std::pair{"Empty", 2}}) {
            Engine::SceneManager::RegisterScene(name, index, [this, name = std::string(name)](const Engine::Scene&) {
                trace.push_back("build " + name);
            });
        }
        // Reads the reset flag at the moment of the change, so the trace shows which activations
        // fall inside a reset. It is subscribed before any reset starts, and its line for Empty
        // comes ahead of the destruction that the same change sets off.
        Engine::SceneManager::activeSceneChanged().Add([this](const Engine::Scene&, const Engine::Scene& to) {
            trace.push_back("active " + to.name() + (ResetUtility::IsResetInProgress() ? " (resetting)" : ""));
        });
        Engine::SceneManager::LoadScene("Menu");
        // The load takes effect in a frame. Clearing the trace afterwards drops the lines for
        // Menu, so that tests compare their own events alone.
        Frames(1);
        trace.clear();
    }
};

TEST_F(SoftResetTest, ResetApplicationDestroysPersistentObjectsRestoresStaticsAndStartsOver) {
    Engine::GameObject& keeper = Engine::GameObject::Create("Services");
    keeper.AddComponent<Keeper>(trace);
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(keeper);
    Bushes::Counter = 11;

    ResetUtility::ResetApplication("Empty", "VT.*");
    // If this call were taken up, the trace below would hold a second pass through Empty.
    ResetUtility::ResetApplication("Empty", "VT.*"); // ignored: one reset at a time
    EXPECT_TRUE(ResetUtility::IsResetInProgress());
    Engine::GameObject* screen = nullptr;
    // The screen exists as soon as ResetApplication returns, before any frame has run, and is
    // picked out by name among the canvases.
    for (auto* canvas : Engine::Object::FindObjectsOfType<Engine::Canvas>()) {
        if (canvas->name() == "ResetScreen") {
            screen = &canvas->gameObject();
        }
    }
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->layer(), 5);
    EXPECT_EQ(screen->GetComponent<Engine::Canvas>()->sortingOrder(), 999);
    EXPECT_EQ(screen->GetComponent<Engine::Canvas>()->sortingLayerName(), "Foreground");
    EXPECT_EQ(screen->GetComponent<Engine::Image>()->color(), Engine::Color(0.0F, 0.0F, 0.0F, 1.0F));
    EXPECT_NE(screen->GetComponent<Engine::CanvasScaler>(), nullptr);
    // Being a registered persistent object lets the screen survive the load of the empty scene,
    // and also ensures that DestroyAll removes it.
    EXPECT_TRUE(DontDestroyOnLoadRegistry::Contains(*screen));
    Engine::Ref<Engine::GameObject> screenRef(screen);

    Frames(3);
    // The order is the point: Empty becomes active while the reset is in progress, then the
    // persistent objects are destroyed, and Start is built after that. The flag is already off
    // when Start becomes active, so its line has no suffix.
    EXPECT_EQ(trace, (std::vector<std::string>{"build Empty", "active Empty (resetting)", "Keeper.OnDestroy",
                                               "build Start", "active Start"}));
    EXPECT_FALSE(screenRef); // the black screen goes with the other persistent objects
    // Counter was 11 before the reset.
    EXPECT_EQ(Bushes::Counter, 3);
    EXPECT_FALSE(ResetUtility::IsResetInProgress());
    EXPECT_EQ(DontDestroyOnLoadRegistry::Count(), 0u);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Start");
}

TEST_F(SoftResetTest, ScenesOtherThanTheEmptyOneDoNotFinishTheReset) {
    Engine::SceneManager::LoadScene("Start"); // asked first: it becomes active before the empty scene
    ResetUtility::ResetApplication("Empty");
    Frames(3);
    // Start becomes active while the reset is in progress, but the reset waits for its own scene.
    // Start is therefore built twice: once for the earlier request and once as the end of the
    // reset.
    EXPECT_EQ(trace, (std::vector<std::string>{"build Start", "active Start (resetting)", "build Empty",
                                               "active Empty (resetting)", "build Start", "active Start"}));
    EXPECT_FALSE(ResetUtility::IsResetInProgress());

    trace.clear();
    Bushes::Counter = 12;
    Engine::SceneManager::LoadScene("Empty"); // the handler is gone once the reset has run
    Frames(1);
    // A handler left behind would have run another reset on this load and turned 12 back into 3.
    EXPECT_EQ(Bushes::Counter, 12);
    // No reset has run since the 12 was written, so the usual value is put back by hand.
    Bushes::Counter = 3;
}

TEST_F(SoftResetTest, AResetWhoseEmptySceneIsMissingIsCalledOff) {
    Engine::LogCapture capture;
    ResetUtility::ResetApplication("Nowhere");
    // The flag is already down before any frame has run. If it stayed up, the later reset in this
    // test would be ignored as a second one.
    EXPECT_FALSE(ResetUtility::IsResetInProgress());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "soft reset called off"));
    // No black screen is left covering the application after the reset is given up.
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Engine::Canvas>().empty());
    // These frames would carry out any scene load still waiting; Menu staying active shows that
    // there was none.
    Frames(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Menu");
    // A later reset works.
    ResetUtility::ResetApplication("Empty");
    Frames(3);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Start");
}

} // namespace
} // namespace VT
