/*
 * Checks when scenes load and unload, which objects survive, and in what order callbacks and scene
 * events arrive. The fixture writes both kinds into one trace, so a single string shows how they
 * interleave. A load is only requested by the call and carried out when Frames runs, while an
 * unload acts inside its call; the tests place their frames and their trace.clear() accordingly.
 * The last test works without the fixture, because it ends one runtime and starts another itself.
 */
#include "engine/core/test/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// Gives the tests three scenes under build indices 0, 1 and 2, whose tracers log as M, A and E.
// The event handlers write to the same trace, so a test that clears it drops scene events along
// with callbacks.
struct SceneTest : CoreFixture {
    SceneTest() {
        // Each scene has one root object carrying a tracer labelled with the scene's first letter.
        for (auto [name, index] : {std::pair{"Menu", 0}, std::pair{"Arena", 1}, std::pair{"Empty", 2}}) {
            // The builder runs at each load and not at registration, so it owns its label. With
            // traceFrames off, the traces keep Awake, OnEnable, Start, OnDisable and OnDestroy but
            // no per-frame callbacks.
            SceneManager::RegisterScene(name, index, [this, label = std::string(1, name[0])](const Scene& scene) {
                GameObject::Create(scene.name() + "Root").AddComponent<Tracer>(trace, label)->traceFrames = false;
            });
        }
        SceneManager::activeSceneChanged().Add([this](const Scene& from, const Scene& to) {
            trace.push_back("changed(" + from.name() + "->" + to.name() + ")");
        });
        SceneManager::sceneLoaded().Add([this](const Scene& scene, LoadSceneMode mode) {
            trace.push_back("loaded(" + scene.name() + (mode == LoadSceneMode::Single ? ",Single)" : ",Additive)"));
        });
    }

    std::string Roots(const Scene& scene) const {
        std::vector<std::string> names;
        for (GameObject* root : scene.GetRootGameObjects()) {
            names.push_back(root->name());
        }
        return Join(names);
    }
};

TEST_F(SceneTest, ASingleLoadReplacesTheScenesButKeepsPersistentObjects) {
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), ""); // loads on the frame loop
    Frames(1);
    // A load requested between frames is carried out before the frame's starts: the objects wake,
    // the active scene changes, the load is announced, and then Start runs. The blank before the
    // arrow is the nameless scene the runtime begins with.
    EXPECT_EQ(Join(trace), "M.Awake M.OnEnable changed(->Menu) loaded(Menu,Single) M.Start");
    const Scene menu = SceneManager::GetActiveScene();
    EXPECT_EQ(menu.buildIndex(), 0);
    EXPECT_EQ(Roots(menu), "MenuRoot");

    GameObject& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Tracer>(trace, "K")->traceFrames = false;
    // The component stands for its GameObject, which moves to a scene of its own; sceneCount below
    // leaves that scene out.
    Object::DontDestroyOnLoad(keeper.GetComponent<Tracer>());
    EXPECT_EQ(keeper.scene().name(), "DontDestroyOnLoad");

    trace.clear();
    ASSERT_TRUE(SceneManager::LoadScene(1));
    Frames(1);
    // K's Start was still pending when the load came, so it runs ahead of A's. K logs no
    // OnDisable, since the load does not touch it.
    EXPECT_EQ(Join(trace), "M.OnDisable M.OnDestroy A.Awake A.OnEnable changed(Menu->Arena) "
                           "loaded(Arena,Single) K.Start A.Start");
    EXPECT_FALSE(menu.isLoaded());
    EXPECT_EQ(menu.name(), "Menu"); // still readable
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
    EXPECT_EQ(Object::FindObjectsOfType<Tracer>().size(), 2u); // the arena's and the keeper
}

TEST_F(SceneTest, OnlyRootObjectsCanBeKeptAcrossLoads) {
    LogCapture capture;
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&parent.transform());
    Object::DontDestroyOnLoad(&child);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "DontDestroyOnLoad only works for root GameObjects"));
    EXPECT_EQ(child.scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneTest, EveryObjectOfASceneExistsBeforeTheFirstAwake) {
    std::vector<std::size_t> seenInAwake;
    SceneManager::RegisterScene("Pair", -1, [&](const Scene&) {
        for (const char* name : {"First", "Second"}) {
            Tracer* tracer = GameObject::Create(name).AddComponent<Tracer>(trace, name);
            // Each Awake counts the tracers that exist. Waking objects one by one as they are
            // created would give 1 and then 2; the test expects 2 both times.
            tracer->onAwake = [&](Tracer&) { seenInAwake.push_back(Object::FindObjectsOfType<Tracer>().size()); };
            tracer->traceFrames = false;
        }
    });
    SceneManager::LoadScene("Pair", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(seenInAwake, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(Join(trace), "First.Awake First.OnEnable Second.Awake Second.OnEnable loaded(Pair,Additive) "
                           "First.Start Second.Start");
}

TEST_F(SceneTest, AdditiveScenesLoadBesideAndUnloadOnTheirOwn) {
    LogCapture capture;
    // Both requests are carried out in the same frame, in the order made: Menu replaces the
    // starting scene, then Arena joins it, which makes two.
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Arena", LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    const Scene arena = SceneManager::GetSceneByName("Arena");
    // Position among the loaded scenes and build index are separate numbers; for Arena both are 1
    // here.
    EXPECT_EQ(SceneManager::GetSceneAt(1), arena);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), arena);

    // New objects go to the active scene.
    ASSERT_TRUE(SceneManager::SetActiveScene(arena));
    EXPECT_EQ(GameObject::Create("Spawned").scene(), arena);

    trace.clear();
    // No frame is run before the checks, as the unload is complete on return. Arena was the active
    // scene, so Menu takes over after Arena's objects are destroyed.
    ASSERT_TRUE(SceneManager::UnloadScene(arena));
    EXPECT_EQ(Join(trace), "A.OnDisable A.OnDestroy changed(Arena->Menu)");
    EXPECT_FALSE(arena.isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");

    EXPECT_FALSE(SceneManager::UnloadScene("Menu"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "unloading the last loaded scene"));
    // A handle to an unloaded scene can still be compared and read, but it can be neither unloaded
    // again nor made active.
    EXPECT_FALSE(SceneManager::UnloadScene(arena));
    EXPECT_FALSE(SceneManager::SetActiveScene(arena));
}

TEST_F(SceneTest, EveryUnloadIsAnnouncedOnceItsObjectsAreGone) {
    // The ",loaded" suffix would betray an event sent while the scene still counts as loaded; the
    // expected traces do not contain it.
    SceneManager::sceneUnloaded().Add([this](const Scene& scene) {
        trace.push_back("unloaded(" + scene.name() + (scene.isLoaded() ? ",loaded)" : ")"));
    });
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Arena", LoadSceneMode::Additive);
    Frames(1);
    trace.clear();

    // An unload by name, and the scenes a single load replaces, after their objects are destroyed.
    ASSERT_TRUE(SceneManager::UnloadScene("Arena"));
    EXPECT_EQ(Join(trace), "A.OnDisable A.OnDestroy unloaded(Arena)");
    SceneManager::LoadScene("Arena", LoadSceneMode::Additive);
    Frames(1);
    trace.clear();
    SceneManager::LoadScene("Empty");
    Frames(1);
    // The replaced scenes lose their objects first, in the order they were loaded. Their unloads
    // are announced only after the new scene has woken, and still before the active scene changes.
    EXPECT_EQ(Join(trace), "M.OnDisable M.OnDestroy A.OnDisable A.OnDestroy E.Awake E.OnEnable unloaded(Menu) "
                           "unloaded(Arena) changed(Menu->Empty) loaded(Empty,Single) E.Start");

    // A refused unload announces nothing.
    trace.clear();
    EXPECT_FALSE(SceneManager::UnloadScene("Empty"));
    EXPECT_EQ(Join(trace), "");
}

TEST_F(SceneTest, LoadsAskedForDuringAFrameHappenAtItsEndAndAsyncOnesOnTheNext) {
    std::shared_ptr<AsyncOperation> operation;
    bool completed = false;
    Tracer* driver = GameObject::Create("Driver").AddComponent<Tracer>(trace, "D");
    // Both loads are single ones, so the driver that requests them from its Update has to be
    // persistent to see the second and third frames.
    Object::DontDestroyOnLoad(driver);
    driver->traceFrames = false;
    driver->onUpdate = [&](Tracer&) {
        if (Time::frameCount() == 1) {
            SceneManager::LoadScene("Menu");
        } else if (Time::frameCount() == 2) {
            operation = SceneManager::LoadSceneAsync("Arena");
            operation->OnCompleted([&](AsyncOperation&) { completed = true; });
        }
    };
    driver->onLateUpdate = [&](Tracer&) { trace.push_back("late:" + SceneManager::GetActiveScene().name()); };
    trace.clear();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    Frames(1);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    Frames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(operation->progress(), 1.0F);
    // Frame 1 logs "late:" with the nameless scene and loads Menu after LateUpdate, so M.Start
    // falls into frame 2. The async request made in frame 2 leaves Menu active through that
    // frame's end. Frame 3 loads Arena before its starts, which is why A.Start and late:Arena both
    // belong to it.
    EXPECT_EQ(Join(trace), "D.Start late: M.Awake M.OnEnable changed(->Menu) loaded(Menu,Single) M.Start late:Menu "
                           "M.OnDisable M.OnDestroy A.Awake A.OnEnable changed(Menu->Arena) loaded(Arena,Single) "
                           "A.Start late:Arena");
}

TEST_F(SceneTest, AScenePathNamesItAsWellAsItsName) {
    SceneManager::RegisterScene(
        "Castle", -1, [](const Scene&) {}, "Levels/Castle");
    ASSERT_TRUE(SceneManager::LoadScene("Levels/Castle"));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Castle");
    EXPECT_EQ(SceneManager::GetActiveScene().path(), "Levels/Castle");
    auto load = SceneManager::LoadSceneAsync("Levels/Castle");
    ASSERT_NE(load, nullptr);
    Frames(2);
    EXPECT_TRUE(load->isDone());
}

TEST_F(SceneTest, UnknownScenesAndBadRegistrationsAreRefused) {
    LogCapture capture;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::RegisterScene("", 3, [](const Scene&) {}));
    EXPECT_FALSE(SceneManager::RegisterScene("Bad", -2, [](const Scene&) {}));
    EXPECT_FALSE(SceneManager::RegisterScene("NoBuilder", 3, nullptr));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it has not been registered"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Scene with build index 7 couldn't be loaded"));
    // Six refusals: two loads, one async load and three registrations. The count is taken before
    // the refused load of Menu further down.
    EXPECT_EQ(capture.Count(LogLevel::Error), 6u);

    // A later registration under a name or index takes the place of the earlier one.
    SceneManager::RegisterScene("Other", 0, [](const Scene&) { GameObject::Create("OtherRoot"); });
    // Losing index 0 to Other removes Menu altogether: its name no longer loads either.
    EXPECT_FALSE(SceneManager::LoadScene("Menu"));
    SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Other");
}

// The soft reset's use of this layer: a black screen is kept across loads and recorded only after the
// load of the empty scene was asked for; on the empty scene's activation every recorded object is
// destroyed, the handler removes itself and the first scene is loaded again.
TEST_F(SceneTest, TheSoftResetSequenceDestroysPersistentObjectsAndReturnsToTheFirstScene) {
    SceneManager::LoadScene(0);
    Frames(1);
    std::vector<Ref<GameObject>> persistent;
    GameObject& service = GameObject::Create("Service");
    service.AddComponent<Tracer>(trace, "S")->traceFrames = false;
    Object::DontDestroyOnLoad(&service);
    persistent.emplace_back(service);

    GameObject& blackScreen = GameObject::Create("ResetScreen");
    blackScreen.AddComponent<Tracer>(trace, "R")->traceFrames = false;
    Object::DontDestroyOnLoad(&blackScreen);
    CallbackList<Scene, Scene>::Id handler = 0;
    // The id is known only once Add returns, so the lambda captures the variable by reference and
    // reads it when the event comes.
    handler = SceneManager::activeSceneChanged().Add([&](const Scene&, const Scene& to) {
        if (to.name() != "Empty") {
            return;
        }
        for (const Ref<GameObject>& object : persistent) {
            Object::DestroyImmediate(object.Get());
        }
        persistent.clear();
        SceneManager::activeSceneChanged().Remove(handler);
        // Requested while Empty is still being loaded, so it waits for the end of the frame:
        // loaded(Empty,Single) and E.Start come before Empty is taken down.
        SceneManager::LoadScene(0);
    });
    // The load is only queued here, so the black screen added on the next line is in the list by
    // the time the handler walks it.
    SceneManager::LoadScene("Empty");
    persistent.emplace_back(blackScreen);

    trace.clear();
    Frames(2);
    EXPECT_EQ(Join(trace), "M.OnDisable M.OnDestroy E.Awake E.OnEnable changed(Menu->Empty) S.OnDisable S.OnDestroy "
                           "R.OnDisable R.OnDestroy loaded(Empty,Single) E.Start E.OnDisable E.OnDestroy M.Awake "
                           "M.OnEnable changed(Empty->Menu) loaded(Menu,Single) M.Start");
    EXPECT_EQ(SceneManager::activeSceneChanged().Count(), 1u);
    EXPECT_EQ(Object::FindObjectsOfType<Tracer>().size(), 1u);
}

TEST(RuntimeTest, EndingTheRuntimeDestroysEverythingAndForgetsRegistrations) {
    // Declared outside the inner scope because the runtime's teardown still writes its last
    // callbacks here.
    std::vector<std::string> trace;
    {
        Runtime runtime{std::make_shared<ManualClock>()};
        SceneManager::RegisterScene("Menu", 0, [](const Scene&) {});
        ObjectTemplates::Register("Prefabs/Thing", [](GameObject&) {});
        GameObject& kept = GameObject::Create("Kept");
        kept.AddComponent<Tracer>(trace, "K")->traceFrames = false;
        Object::DontDestroyOnLoad(&kept);
        GameObject::Create("Plain").AddComponent<Tracer>(trace, "P")->traceFrames = false;
        runtime.RunFrames(1, 0.02);
    }
    // Persistent objects go last: P is destroyed before K although K was created first.
    EXPECT_EQ(Join(trace), "K.Awake K.OnEnable P.Awake P.OnEnable K.Start P.Start P.OnDisable P.OnDestroy "
                           "K.OnDisable K.OnDestroy");
    Runtime next{std::make_shared<ManualClock>()};
    LogCapture capture;
    EXPECT_FALSE(SceneManager::LoadScene("Menu"));
    EXPECT_FALSE(ObjectTemplates::Contains("Prefabs/Thing"));
    EXPECT_EQ(Object::FindObjectsOfType<GameObject>(true).size(), 0u);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

} // namespace
} // namespace Engine::Testing
