/*
 * Compares the singleton bases by how they treat a second component, a missing instance and the
 * end of the application. MonoSingleton keeps the first component and removes later ones, while
 * Singleton follows the latest one and can make a copy from a registered template when it is read.
 * Instances, templates, subscriptions and the quit flag are static and outlive a test, so the
 * fixture's destructor lets go of them. Many tests watch the order of instance changes through a
 * follower, which exposes a copy made at the wrong moment even if that copy is gone again by the
 * end.
 */
#include "core/lifetime/Singleton.h"
#include "core/lifetime/ApplicationQuit.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/MonoSingleton.h"
#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/ResettableMonoSingleton.h"
#include "core/lifetime/ScreenUtility.h"
#include "core/observables/ObservableIterator.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SingletonSample {

// Each class passes itself to its base, which gives it an instance separate from that of any other
// singleton type.
class GameSession : public VT::MonoSingleton<GameSession> {};
class Profile : public VT::ResettableMonoSingleton<Profile> {};
class MusicSystem : public VT::Singleton<MusicSystem> {};

// Asks for the music system from its destruction handler, as objects going down with the scene do.
class MusicUser : public Engine::MonoBehaviour {
public:
    // Points at a variable of the test, so the answer can still be read after this component is
    // destroyed. It must be set before destruction, as the handler writes through it unchecked.
    MusicSystem** seen = nullptr;

protected:
    void OnDestroy() override { *seen = MusicSystem::Instance(); }
};

} // namespace SingletonSample

namespace VT {
namespace {

using DesignPatterns::NextObservables::ObservableIterator;
using SingletonSample::GameSession;
using SingletonSample::MusicSystem;
using SingletonSample::MusicUser;
using SingletonSample::Profile;

struct SingletonTest : ::testing::Test {
    std::vector<std::string> changes;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    SingletonTest() {
        // This makes the template known to the engine alone. A read of Instance makes no copy
        // until a test also names the template to MusicSystem.
        Engine::ObjectTemplates::Register("Singletons/MusicSystem",
                                          [](Engine::GameObject& root) { root.AddComponent<MusicSystem>(); });
        Engine::ObjectTemplates::Register("Singletons/Empty", [](Engine::GameObject&) {});
    }
    ~SingletonTest() override {
        // The observation is static and would otherwise keep a follower whose fixture is gone.
        // Leaving first also keeps the clearing of the instance below out of the record.
        MusicSystem::InstanceObservation().Unsubscribe(follower);
        MusicSystem::RegisterTemplate("");
        ApplicationQuit::Clear();
        // An instance destroyed while quitting stays held (a plain presence test): let it go for the next test.
        MusicSystem::Instance(nullptr);
    }

    void Frames(int count) { runtime.RunFrames(count, 0.02); }

    // Counts live components, whether they were added by hand or came from the template.
    static std::size_t Copies() { return Engine::Object::FindObjectsOfType<MusicSystem>().size(); }

    // Kept as a member so that subscribing and unsubscribing use the same delegate. A change from
    // nothing to an instance is written as null->music. The owner prefix appears when the change
    // names an owner, and the expected lists have none, so a change here must come with a null
    // owner.
    MusicSystem::InstanceField::ChangedDelegate follower{
        [this](Singleton<MusicSystem>* owner, MusicSystem* oldValue, MusicSystem* newValue) {
            changes.push_back(std::string(owner ? "owner " : "") + (oldValue ? "music" : "null") + "->" +
                              (newValue ? "music" : "null"));
        }};
    void Follow() { MusicSystem::InstanceObservation().Subscribe(follower); }
};

TEST_F(SingletonTest, TheFirstMonoSingletonStaysAndADuplicateIsRemovedWithAnError) {
    Engine::LogCapture capture;
    GameSession* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
    EXPECT_EQ(GameSession::Instance(), session);

    Engine::GameObject& second = Engine::GameObject::Create("SecondSession");
    // Held through a Ref because the duplicate is still there after AddComponent and goes during
    // the next frame. Until then Instance already gives the first component.
    Engine::Ref<GameSession> duplicate(second.AddComponent<GameSession>());
    EXPECT_EQ(GameSession::Instance(), session);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "GameSession singleton duplication in SecondSession"));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u);
    Frames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(Engine::Ref<Engine::GameObject>(second)); // only the component goes
    EXPECT_EQ(GameSession::Instance(), session);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedANewComponentTakesOverWithoutAnError) {
    Engine::LogCapture capture;
    Engine::GameObject& first = Engine::GameObject::Create("Session");
    GameSession* session = first.AddComponent<GameSession>();
    // Set after the first component has become the instance, so the record begins with its
    // removal.
    session->OnInstanceChanged() += [this](GameSession* oldValue, GameSession* newValue) {
        changes.push_back(std::string(oldValue ? "session" : "null") + "->" + (newValue ? "session" : "null"));
    };
    // Destruction happens inside this call, so the change is recorded without running a frame.
    Engine::Object::DestroyImmediate(&first);
    EXPECT_EQ(changes, (std::vector<std::string>{"session->null"}));
    EXPECT_EQ(GameSession::Instance(), nullptr);

    GameSession* next = Engine::GameObject::Create("Next").AddComponent<GameSession>();
    EXPECT_EQ(GameSession::Instance(), next);
    // Once the instance has been cleared, the next component counts as the first again and not as
    // a duplicate.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(SingletonTest, AResettableMonoSingletonRegistersOnceAndGoesWithItsObject) {
    Engine::GameObject::Create("First").AddComponent<Profile>();
    // Taken after the first Profile exists, so its registration is included. A second Profile must
    // not add another entry.
    const std::size_t registered = ResetUtility::Registrations().size();
    Engine::Object::DestroyImmediate(&Profile::Instance()->gameObject());
    Engine::GameObject& holder = Engine::GameObject::Create("Second");
    holder.AddComponent<Profile>();
    EXPECT_EQ(ResetUtility::Registrations().size(), registered);

    DontDestroyOnLoadRegistry::DontDestroyOnLoad(holder);
    // The same order as in a soft reset: the object goes first and the statics are reset after it.
    // Instance must then be null and not a pointer to the destroyed component.
    DontDestroyOnLoadRegistry::DestroyAll();
    ResetUtility::Reset();
    EXPECT_EQ(Profile::Instance(), nullptr);
}

TEST_F(SingletonTest, TheLastSingletonComponentIsTheInstanceAndSubscribersAreTold) {
    Follow();
    MusicSystem* first = Engine::GameObject::Create("A").AddComponent<MusicSystem>();
    EXPECT_EQ(MusicSystem::Instance(), first);
    MusicSystem* second = Engine::GameObject::Create("B").AddComponent<MusicSystem>();
    EXPECT_EQ(MusicSystem::Instance(), second);

    // Destroying a component that is not the instance leaves it.
    Engine::Object::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(MusicSystem::Instance(), second);
    Engine::Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(MusicSystem::Instance(), nullptr);
    // Four steps give three entries. Adding B replaces A directly, without passing through null,
    // and destroying A adds nothing because B is the instance by then.
    EXPECT_EQ(changes, (std::vector<std::string>{"null->music", "music->music", "music->null"}));
}

TEST_F(SingletonTest, AFirstReadWithARegisteredTemplateMakesOneCopy) {
    Follow();
    MusicSystem::RegisterTemplate("Singletons/MusicSystem");
    // Naming the template makes nothing yet; the copy is made by the first read.
    EXPECT_EQ(Copies(), 0u);
    MusicSystem* made = MusicSystem::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MusicSystem::Instance(), made);
    EXPECT_EQ(Copies(), 1u);
    EXPECT_EQ(made->name(), "MusicSystem(Clone)");
    // Several reads, but one change: the later ones returned the copy already held.
    EXPECT_EQ(changes, (std::vector<std::string>{"null->music"}));
}

TEST_F(SingletonTest, ADestructionCheckWithNoInstanceMakesOneFromTheTemplate) {
    MusicSystem* first = Engine::GameObject::Create("A").AddComponent<MusicSystem>();
    MusicSystem* second = Engine::GameObject::Create("B").AddComponent<MusicSystem>();
    Engine::Object::DestroyImmediate(&second->gameObject());
    // The first component is still alive but is not promoted when the second goes. With no
    // template named, the read gives null.
    EXPECT_EQ(MusicSystem::Instance(), nullptr);

    MusicSystem::RegisterTemplate("Singletons/MusicSystem");
    // While it is being destroyed, the first component checks whether it is the instance. That
    // check is a read, and with a template named and no instance held, it makes a copy.
    Engine::Object::DestroyImmediate(&first->gameObject());
    // Counted before the test itself reads Instance, so this copy can only come from the
    // destruction above.
    EXPECT_EQ(Copies(), 1u);
    ASSERT_NE(MusicSystem::Instance(), nullptr);
    EXPECT_EQ(MusicSystem::Instance()->name(), "MusicSystem(Clone)");
}

TEST_F(SingletonTest, NothingIsHandedOutOrMadeOnceTheApplicationQuits) {
    MusicSystem* music = Engine::GameObject::Create("A").AddComponent<MusicSystem>();
    MusicSystem::RegisterTemplate("Singletons/MusicSystem");
    ApplicationQuit::Begin();
    // The component is still alive here; reads give null because the application is quitting.
    EXPECT_EQ(MusicSystem::Instance(), nullptr);
    Engine::Object::DestroyImmediate(&music->gameObject());
    EXPECT_EQ(MusicSystem::Instance(), nullptr);
    // Without the quit, the reads around this destruction could have made a copy from the
    // template.
    EXPECT_EQ(Copies(), 0u);
}

// The engine's quit is the one quit of the process: singletons and the observable iterator both see it.
TEST_F(SingletonTest, TheEnginesQuitIsTheQuitEveryHelperSees) {
    MusicSystem::RegisterTemplate("Singletons/MusicSystem");
    ASSERT_NE(MusicSystem::Instance(), nullptr);
    ASSERT_NE(ObservableIterator::GetOrCreateIterator(), nullptr);
    Engine::Application::NotifyQuit();
    EXPECT_TRUE(ApplicationQuit::IsQuitting());
    EXPECT_TRUE(ObservableIterator::IsQuit);
    EXPECT_EQ(MusicSystem::Instance(), nullptr);
    EXPECT_EQ(ObservableIterator::GetOrCreateIterator(), nullptr);
    // The copy made before the quit is still alive and merely no longer handed out. The read above
    // did not add a second one.
    EXPECT_EQ(Copies(), 1u);

    ApplicationQuit::Clear();
    // Clearing has to reach the engine's flag and the iterator's as well, or later tests would
    // still find the application quitting.
    EXPECT_FALSE(Engine::Application::isQuitting);
    EXPECT_FALSE(ObservableIterator::IsQuit);
}

TEST_F(SingletonTest, ASoftResetClearsTheInstanceAndMakesNoCopyWhileItDestroysObjects) {
    // The reset passes through Empty and ends in Start, so both scenes must exist even though they
    // build nothing.
    Engine::SceneManager::RegisterScene("Start", 0, [](const Engine::Scene&) {});
    Engine::SceneManager::RegisterScene("Empty", 1, [](const Engine::Scene&) {});
    Follow();
    MusicSystem::RegisterTemplate("Singletons/MusicSystem");
    MusicSystem* kept = MusicSystem::Instance();
    ASSERT_NE(kept, nullptr);
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(kept->gameObject());

    ResetUtility::ResetApplication("Empty");
    Frames(3);
    EXPECT_EQ(Copies(), 0u);
    // One creation and one removal. A copy made while the objects were going down would have added
    // another null->music, even if it was destroyed later.
    EXPECT_EQ(changes, (std::vector<std::string>{"null->music", "music->null"}));
    // After the reset a read makes the instance again.
    EXPECT_NE(MusicSystem::Instance(), nullptr);
    // The read above made this copy, so the named template is still in force after the reset.
    EXPECT_EQ(Copies(), 1u);
}

// The guard against copies made while the objects go down: a destruction handler that asks when no instance
// is held gets none while the application quits or a soft reset runs.
TEST_F(SingletonTest, NoCopyIsMadeForADestructionHandlerWhileQuittingOrResetting) {
    Engine::SceneManager::RegisterScene("Start", 0, [](const Engine::Scene&) {});
    Engine::SceneManager::RegisterScene("Empty", 1, [](const Engine::Scene&) {});
    for (const bool quitting : {true, false}) {
        SCOPED_TRACE(quitting ? "quitting" : "resetting");
        changes.clear();
        // Subscribed anew in each pass, since the end of the loop body takes the follower off.
        Follow();
        MusicSystem::RegisterTemplate("Singletons/MusicSystem");
        // Starts out non-null, so that finding null later proves the handler ran and was given
        // nothing.
        MusicSystem* seen = MusicSystem::Instance();
        ASSERT_NE(seen, nullptr);
        // Leaves no instance held, which is the state in which a read would normally make a copy.
        // The two expected changes have both happened by now.
        Engine::Object::DestroyImmediate(&seen->gameObject());
        Engine::GameObject& holder = Engine::GameObject::Create("User");
        holder.AddComponent<MusicUser>()->seen = &seen;
        DontDestroyOnLoadRegistry::DontDestroyOnLoad(holder);
        const Engine::Ref<Engine::GameObject> held(&holder);

        if (quitting) {
            ApplicationQuit::Begin();
            // The handler runs inside this call, after the quit has begun. In the other branch the
            // holder is destroyed by the reset, as a registered persistent object.
            Engine::Object::DestroyImmediate(&holder);
        } else {
            ResetUtility::ResetApplication("Empty");
            Frames(3);
        }
        EXPECT_FALSE(held);
        EXPECT_EQ(seen, nullptr);
        EXPECT_EQ(changes, (std::vector<std::string>{"null->music", "music->null"})) << "no second copy";
        // If the quit flag were still set, the second pass could not get its first instance.
        ApplicationQuit::Clear();
        MusicSystem::InstanceObservation().Unsubscribe(follower);
    }
}

TEST_F(SingletonTest, ATemplateWithoutTheComponentGivesNullAndAnError) {
    Engine::LogCapture capture;
    MusicSystem::RegisterTemplate("Singletons/Empty");
    EXPECT_EQ(MusicSystem::Instance(), nullptr);
    EXPECT_TRUE(
        capture.Contains(Engine::LogLevel::Error, "[Singleton] the template \"Singletons/Empty\" has no MusicSystem"));
    // The copy that lacked the component is removed during the next frame, so a failed read leaves
    // no object behind.
    Frames(1);
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Engine::GameObject>().empty());
}

TEST_F(SingletonTest, ScreenUtilityKnowsItsInstanceAndTheQuadrants) {
    Engine::GameObject& object = Engine::GameObject::Create("Screen");
    auto* screen = object.AddComponent<ScreenUtility>();
    EXPECT_EQ(ScreenUtility::Instance(), screen);
    ResetUtility::Reset();
    // Reset clears the static instance although the component and its object are still alive.
    EXPECT_EQ(ScreenUtility::Instance(), nullptr);
    // Zero belongs to neither side: (5, 0) does not count as top, and (0, 3) counts as neither
    // left nor right. Both end up in BottomRight, the area for whatever fits none of the others.
    const std::vector<std::pair<Engine::Vector2, ScreenArea>> cases = {
        {{5.0F, 3.0F}, ScreenArea::TopRight},    {{-5.0F, -3.0F}, ScreenArea::BottomLeft},
        {{-5.0F, 3.0F}, ScreenArea::TopLeft},    {{5.0F, -3.0F}, ScreenArea::BottomRight},
        {{5.0F, 0.0F}, ScreenArea::BottomRight}, {{0.0F, 3.0F}, ScreenArea::BottomRight}};
    for (const auto& [point, area] : cases) {
        EXPECT_EQ(ScreenUtility::GetArea(point), area) << point.x << "," << point.y;
    }
}

} // namespace
} // namespace VT
