/*
 * Runs the container through its contexts and factories: scenes loaded with a SceneContext, units
 * with a UnitContext and sub-container of their own, and template instances made by a factory or
 * by the container. The installers below record when they run, and the components record whether
 * their dependencies were there at Awake, so the order of install, inject and wake can be checked.
 * Installer fields are filled in by the code that builds the scene or template, before the context
 * calls InstallBindings. Containers that belong to a context are disposed when its object or scene
 * goes.
 */
#include "engine/di/test/DiTestTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/Factory.h"
#include "engine/di/MonoInstaller.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::Testing {

// Gives the scene's container the bindings its units fall back on, among them the shared
// EventPresenter and the View lookup.
class MenuInstaller final : public MonoInstaller {
public:
    // Both pointers are dereferenced in InstallBindings without a check, so they must be set when
    // the component is added.
    Journal* journal = nullptr;
    IGreeter* greeter = nullptr;
    void InstallBindings() override {
        // Written first, so that the trace shows installation ahead of anything the bindings lead
        // to.
        journal->Write("MenuInstaller");
        Container().Bind<Journal>().FromInstance(*journal);
        Container().Bind<IGreeter>().FromInstance(*greeter);
        Container().Bind<IEvents>().To<EventPresenter>().AsSingle();
        Container().Bind<IView>().To<View>().FromComponentOnAsker();
    }
};

// Binds what belongs to a unit alone. IEvents and IView are not bound here, so requests for them
// go on to the parent container.
class UnitInstaller final : public MonoInstaller {
public:
    Journal* journal = nullptr;
    IGreeter* loud = nullptr;
    void InstallBindings() override {
        journal->Write("UnitInstaller");
        Container().Bind<IGreeter>().WithId("Loud").FromInstance(*loud);
        Container().Bind<IPlayBehaviour>().FromComponentsOnAsker();
        Container().Bind<IScroller>().To<Scroller>().FromComponentInChildren();
        // One TipPresenter per unit container, while the IEvents it uses is shared through the
        // parent.
        Container().Bind<TipPresenter>().AsSingle();
    }
};

class TipUser final : public MonoBehaviour, public IInjectable {
    // The macro comes before the public label, so InjectDependencies is private here; the
    // container reaches it through IInjectable. It ends in a friend declaration, which the
    // semicolon closes.
    VT_INJECTABLE(TipUser);

public:
    TipPresenter* tip = nullptr;
    // Asking for TipPresenter is what causes the unit's shared one to be made.
    void Construct(TipPresenter& value) { tip = &value; }
};

// The argument handed to a cell factory. It is matched to a Construct parameter by its exact type.
struct CellData {
    std::string Text;
};

// Mixes both kinds of parameter: CellData comes from the factory's arguments, IView from the
// container's bindings. Arguments are tried first for each of them.
class Cell final : public MonoBehaviour, public IInjectable {
    VT_INJECTABLE(Cell);

public:
    CellData data;
    IView* view = nullptr;
    bool injectedBeforeAwake = false;
    void Construct(const CellData& value, IView& view_) {
        // A copy is needed: the reference points at the argument of Create, which is gone after
        // the call.
        data = value;
        view = &view_;
    }

private:
    // A view already present means that Construct ran before Awake.
    void Awake() override { injectedBeforeAwake = view != nullptr; }
};

class CellFactory final : public Factory<Cell, CellData> {};
// Cell's Construct has no int parameter, so the second argument is left over and creation has to
// fail.
class NumberedCellFactory final : public Factory<Cell, CellData, int> {};

// Keeps the container that injected it, to make cells with it later.
class CellList final : public MonoBehaviour, public IInjectable {
    VT_INJECTABLE(CellList);

public:
    DiContainer* container = nullptr;
    // A DiContainer& parameter needs no binding: it is given the container that serves the
    // injection, which for a component in a unit is the unit's own.
    void Construct(DiContainer& value) { container = &value; }
};

namespace {

struct DiContextTest : DiFixture {

    // Registers the templates by path. The builders add components to a root they are given, so
    // they run again for each new instance.
    DiContextTest() {
        ObjectTemplates::Register("Templates/Cell", [](GameObject& root) {
            root.AddComponent<View>("cell view");
            root.AddComponent<Cell>();
            GameObject& child = GameObject::Create("Child");
            child.transform().SetParent(&root.transform());
            // Gives the template a second injected component below its root, with a View of its
            // own, so that an injection reaching the root alone would be noticed.
            child.AddComponent<ViewUser>();
            child.AddComponent<View>("child view");
        });
        // Its root has no Cell, for the case in which a cell factory finds nothing to return.
        ObjectTemplates::Register("Templates/Plain", [](GameObject& root) { root.AddComponent<View>(); });
        ObjectTemplates::Register("Templates/Unit", [this](GameObject& root) {
            auto* installer = root.AddComponent<UnitInstaller>();
            installer->journal = &log;
            installer->loud = &shouting;
            // The context sits on the template's root, so each instance brings its own installer
            // and gets its own container.
            root.AddComponent<UnitContext>()->AddInstaller(*installer);
            root.AddComponent<CellList>();
            root.AddComponent<TipUser>();
        });
    }

    // Counted before and after a failed creation to see whether an instance was left in the scene.
    int RootCount() const { return SceneManager::GetActiveScene().rootCount(); }
};

TEST_F(DiContextTest, ASceneContextInstallsThenInjectsTheSceneAndItsUnitsBeforeTheyWake) {
    // The order of the Create calls below matters: the context object comes first, and the test
    // later finds the others by root index, Screen at 1, Hidden at 2 and Unit at 3.
    SceneManager::RegisterScene("Menu", 0, [this](const Scene&) {
        GameObject& context = GameObject::Create("Context");
        auto* installer = context.AddComponent<MenuInstaller>();
        installer->journal = &log;
        installer->greeter = &plain;
        context.AddComponent<SceneContext>()->AddInstaller(*installer);

        GameObject& screen = GameObject::Create("Screen");
        screen.AddComponent<View>("screen view");
        screen.AddComponent<ViewUser>();
        GameObject& hidden = GameObject::Create("Hidden");
        hidden.AddComponent<View>("hidden view");
        hidden.AddComponent<ViewUser>();
        // Deactivated while the scene is being built, to check that the injection does not skip
        // inactive objects.
        hidden.SetActive(false);

        GameObject& unit = GameObject::Create("Unit");
        auto* unitInstaller = unit.AddComponent<UnitInstaller>();
        unitInstaller->journal = &log;
        unitInstaller->loud = &shouting;
        // Its container becomes a sub-container of the scene's, which is how the Presenter on this
        // object gets both "Loud" from the unit and the events from the scene.
        unit.AddComponent<UnitContext>()->AddInstaller(*unitInstaller);
        unit.AddComponent<View>("unit view");
        unit.AddComponent<PlayBehaviour>(4);
        unit.AddComponent<Presenter>();
        unit.AddComponent<TipUser>();
        GameObject& list = GameObject::Create("List");
        list.transform().SetParent(&unit.transform());
        list.AddComponent<Scroller>();
    });
    SceneManager::RegisterScene("Empty", 1, [](const Scene&) {});
    LogCapture capture;
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    Frames(1);
    // A context in its proper place logs no error and no warning, unlike the ones in the next
    // test.
    EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0U);

    const Scene menu = SceneManager::GetActiveScene();
    auto* screen = menu.GetRootGameObjects()[1]->GetComponent<ViewUser>();
    auto* hidden = menu.GetRootGameObjects()[2]->GetComponent<ViewUser>();
    GameObject& unit = *menu.GetRootGameObjects()[3];
    EXPECT_EQ(screen->view->Label(), "screen view");
    EXPECT_EQ(hidden->view->Label(), "hidden view"); // inactive objects are injected too
    auto* presenter = unit.GetComponent<Presenter>();
    EXPECT_TRUE(presenter->injectedBeforeAwake);
    EXPECT_EQ(presenter->view->Label(), "unit view");
    EXPECT_EQ(presenter->loud, &shouting);
    ASSERT_EQ(presenter->behaviours.size(), 1U);
    EXPECT_EQ(presenter->behaviours[0]->Mode(), 4);
    EXPECT_EQ(presenter->scroller, unit.transform().GetChild(0)->gameObject().GetComponent<Scroller>());
    // The TipPresenter lives in the unit's container and the Presenter was injected on its own,
    // yet both hold the same events object from the scene's container.
    EXPECT_EQ(unit.GetComponent<TipUser>()->tip->Events(), presenter->events);
    // Both installers run before any object is made. EventPresenter is made when the Presenter
    // needs it, TipPresenter when TipUser is injected after it, and the unit wakes last.
    EXPECT_EQ(Trace(), "MenuInstaller UnitInstaller EventPresenter(hello) Unit.Construct Unit.OnInjected "
                       "TipPresenter.Construct TipPresenter.OnInjected Unit.Awake");

    // Leaving the scene disposes the unit's container, then the scene's.
    journal.clear();
    // Loading another scene takes down the first one together with its contexts.
    ASSERT_TRUE(SceneManager::LoadScene("Empty"));
    Frames(1);
    // The unit's TipPresenter must go first, because it uses the EventPresenter owned by the
    // scene's container.
    EXPECT_EQ(Trace(), "TipPresenter.Dispose EventPresenter.Dispose");
}

TEST_F(DiContextTest, ContextsInTheWrongPlaceSayWhy) {
    SceneManager::RegisterScene("Late", 0, [](const Scene&) {
        GameObject::Create("First");
        // "First" is already a root object, so this context comes second and warns about its
        // place.
        GameObject::Create("Context").AddComponent<SceneContext>();
    });
    LogCapture capture;
    ASSERT_TRUE(SceneManager::LoadScene("Late"));
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "The SceneContext on 'Context' is not the first root object"));

    // Created after the scene has loaded and outside any container's instantiation, so no context
    // or container has given this unit its parent.
    GameObject::Create("Loose").AddComponent<UnitContext>();
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "The UnitContext on 'Loose' was not reached by an enclosing context"));
}

TEST_F(DiContextTest, AFactoryInjectsANewInstanceBeforeItWakesAndHandsItsArgumentsToConstruct) {
    DiContainer container;
    // Searched anew for each asker, so the cell finds "cell view" and its child "child view"
    // through the same binding.
    container.Bind<IView>().To<View>().FromComponentOnAsker();
    container.Bind<IGreeter>().FromInstance(plain);
    container.BindFactory<CellFactory>().FromTemplate("Templates/Cell");

    auto* factory = container.Resolve<CellFactory>();
    ASSERT_NE(factory, nullptr);
    // The container keeps one factory per binding; it is the instances that are new each time.
    EXPECT_EQ(container.Resolve<CellFactory>(), factory);
    Cell* cell = factory->Create(CellData{"first"});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name(), "Cell(Clone)");
    // The factory passes no parent, so the new cell is a root of the active scene.
    EXPECT_EQ(cell->transform().parent(), nullptr);
    EXPECT_EQ(cell->data.Text, "first");
    EXPECT_EQ(cell->view->Label(), "cell view");
    EXPECT_TRUE(cell->injectedBeforeAwake);
    auto* child = cell->transform().GetChild(0)->gameObject().GetComponent<ViewUser>();
    EXPECT_EQ(child->view->Label(), "child view");
    EXPECT_EQ(child->greeter, &plain);
    // A second Create makes another instance and does not hand back the first.
    EXPECT_NE(factory->Create(CellData{"second"}), cell);
}

// A way for Create to fail. bindGreeter false leaves the child's ViewUser without its IGreeter,
// and extraArgument picks the factory whose int nothing takes.
struct FactoryFailure {
    const char* name;
    const char* templatePath;
    bool bindGreeter;
    bool extraArgument;
    const char* reason;
};

TEST_F(DiContextTest, AFailedCreationIsLoggedAndLeavesNothingBehind) {
    // The cases fail at different stages: before anything is made, at the look for the Cell on the
    // root, while injecting a child, and after injection when an argument is left over. The last
    // three need an instance to be removed again.
    const FactoryFailure cases[] = {
        {"unknown template", "Templates/Missing", true, false,
         "from 'Templates/Missing' failed: no object template is registered under that path"},
        {"root without the result", "Templates/Plain", true, false,
         "from 'Templates/Plain' failed: the template's root has no 'Engine::Testing::Cell'"},
        {"a child's dependency missing", "Templates/Cell", false, false,
         "from 'Templates/Cell' failed: Cannot resolve 'Engine::Testing::IGreeter' for 'Engine::Testing::ViewUser' on "
         "'Child': no binding"},
        {"an argument nothing takes", "Templates/Cell", true, true,
         "failed: the argument 'int' was taken by no parameter of 'Engine::Testing::Cell' on 'Cell(Clone)'"},
    };
    for (const FactoryFailure& test : cases) {
        SCOPED_TRACE(test.name);
        DiContainer container;
        container.Bind<IView>().To<View>().FromComponentOnAsker();
        if (test.bindGreeter) {
            container.Bind<IGreeter>().FromInstance(plain);
        }
        // Both factories are bound in each case; the flag decides which one is used. They make the
        // same Cell type but are separate contracts.
        container.BindFactory<CellFactory>().FromTemplate(test.templatePath);
        container.BindFactory<NumberedCellFactory>().FromTemplate(test.templatePath);
        // Taken after the setup and just before Create, so that a difference can come from the
        // creation alone.
        const int roots = RootCount();
        LogCapture capture;
        Cell* made = test.extraArgument ? container.Resolve<NumberedCellFactory>()->Create(CellData{"x"}, 7)
                                        : container.Resolve<CellFactory>()->Create(CellData{"x"});
        EXPECT_EQ(made, nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "[DI] The factory of 'Engine::Testing::Cell'"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, test.reason)) << capture.Entries().back().Message;
        // The same count means that the failed instance, where one was made, is no longer among
        // the roots.
        EXPECT_EQ(RootCount(), roots);
    }
}

TEST_F(DiContextTest, AnInstantiatedUnitGetsASubContainerOfTheInstantiatingOne) {
    DiContainer container;
    container.Bind<Journal>().FromInstance(log);
    container.Bind<IGreeter>().FromInstance(plain);
    container.Bind<IEvents>().To<EventPresenter>().AsSingle();
    LogCapture capture;
    // No factory is involved: the container instantiates the template itself and so becomes the
    // parent of the unit's container.
    GameObject* unit = container.InstantiateTemplate("Templates/Unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0U);
    // CellList kept the container that injected it, which gives the test a way to reach the unit's
    // container from outside.
    DiContainer* unitContainer = unit->GetComponent<CellList>()->container;
    ASSERT_NE(unitContainer, nullptr);
    EXPECT_EQ(unitContainer->Parent(), &container);
    // Asking the unit's container again gives the TipPresenter that TipUser already holds.
    EXPECT_EQ(unit->GetComponent<TipUser>()->tip, unitContainer->Resolve<TipPresenter>());

    journal.clear();
    Object::Destroy(unit);
    // Destroy is carried out in the course of the frame and not at the call, so a frame has to run
    // before the trace is read.
    Frames(1);
    // Only the unit's own object is disposed. The EventPresenter belongs to the outer container,
    // which lives on and still serves requests.
    EXPECT_EQ(Trace(), "TipPresenter.Dispose");
    EXPECT_EQ(container.Resolve<Journal>(), &log);
}

} // namespace
} // namespace Engine::Testing
