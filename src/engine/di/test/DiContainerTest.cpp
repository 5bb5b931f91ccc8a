/*
 * Drives a DiContainer directly, with no scene context, through binding, resolving, injecting,
 * failing and disposing. Tests bind sources, then either ask the container for a contract or let
 * it walk a game object, and compare the pointers handed out with the ones expected. What
 * happened, and in what order, is read back from the journal through Trace, while refused requests
 * are checked by their logged text. The exact wording and order of those entries is therefore part
 * of what is tested, so changing a message or the order of construction breaks these tests.
 */
#include "engine/di/test/DiTestTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

// Declared ahead because CycleA names CycleB in its InjectArgs before CycleB is defined.
// References to an incomplete type are enough there.
class CycleB;
class CycleA {
public:
    using InjectConstructor = InjectArgs<CycleB&>;
    // The parameter is unnamed and unused: the pair exists for the dependency it declares, and the
    // container has to refuse before either constructor can run.
    explicit CycleA(CycleB&) {}
};
class CycleB {
public:
    using InjectConstructor = InjectArgs<CycleA&>;
    explicit CycleB(CycleA&) {}
};

// A plain object that needs a component: made without an asker, it cannot find one.
class NeedsView {
public:
    using InjectConstructor = InjectArgs<IView&>;
    explicit NeedsView(IView&) {}
};

// Stands for an object the container did not make: it is bound as an instance, and its journal
// entry shows when the container disposes it.
class Closer final : public IDisposable {
public:
    explicit Closer(Journal& journal) : _journal(journal) {}
    void Dispose() override { _journal.Write("Closer.Dispose"); }

private:
    Journal& _journal;
};

// Has a Construct but is not an IInjectable, so a walk over its game object would not inject it.
// The container calls Construct itself when it adds the component.
class AddedRating final : public MonoBehaviour {
public:
    IGreeter* greeter = nullptr;
    void Construct(IGreeter& value) { greeter = &value; }
};

namespace {

struct DiContainerTest : DiFixture {
    DiContainer container;

    // The asker's object: a view, two play behaviours and, on an inactive child, a scroller.
    GameObject& Hud() {
        // The two play behaviours differ by mode, 1 and 2, so that a test can check the order in
        // which they are handed over.
        GameObject& hud = GameObject::Create("Hud");
        hud.AddComponent<View>("hud view");
        hud.AddComponent<PlayBehaviour>(1);
        hud.AddComponent<PlayBehaviour>(2);
        GameObject& list = GameObject::Create("List");
        list.transform().SetParent(&hud.transform());
        list.AddComponent<Scroller>();
        // Being inactive must not hide the scroller from a search in the children.
        list.SetActive(false);
        return hud;
    }
};

TEST_F(DiContainerTest, EveryKindOfBindingServesTheAsker) {
    container.Bind<Journal>().FromInstance(log);
    container.Bind<IView>().To<View>().FromComponentOnAsker();
    container.Bind<IPlayBehaviour>().FromComponentsOnAsker();
    container.Bind<IScroller>().To<Scroller>().FromComponentInChildren();
    container.Bind<IGreeter>().FromInstance(plain);
    // The getter returns the address of the fixture's own object, which the container does not
    // own. The id keeps this binding apart from the plain IGreeter above.
    container.Bind<IGreeter>().WithId("Loud").FromMethod([this] { return &shouting; });
    // Two contracts share one binding and so one object; the source AsSingle sets says nothing is
    // looked up on the asker.
    container.Bind<IEvents, EventPresenter>().To<EventPresenter>().AsSingle();

    GameObject& hud = Hud();
    auto* presenter = hud.AddComponent<Presenter>();
    // The walk finds the Presenter as an IInjectable and resolves its parameters with the HUD as
    // the asker's object, which the component bindings above search.
    ASSERT_TRUE(container.InjectGameObject(hud));

    EXPECT_EQ(presenter->view, hud.GetComponent<View>());
    ASSERT_EQ(presenter->behaviours.size(), 2U);
    EXPECT_EQ(presenter->behaviours[0]->Mode(), 1); // component order
    EXPECT_EQ(presenter->behaviours[1]->Mode(), 2);
    // The scroller sits on the HUD's first child, so the expected pointer is fetched from there
    // and not from the HUD itself.
    EXPECT_EQ(presenter->scroller, hud.transform().GetChild(0)->gameObject().GetComponent<Scroller>());
    EXPECT_EQ(presenter->greeter->Greet(), "hello");
    EXPECT_EQ(presenter->loud->Greet(), "HELLO");
    EXPECT_EQ(presenter->events, container.Resolve<IEvents>());
    // EventPresenter comes first because parameters are all resolved before Construct is called,
    // and resolving this one makes the shared object. OnInjected follows Construct.
    EXPECT_EQ(Trace(), "EventPresenter(hello) Hud.Construct Hud.OnInjected");
}

TEST_F(DiContainerTest, ASharedObjectIsMadeOnItsFirstRequestAndServesEveryContract) {
    container.Bind<Journal>().FromInstance(log);
    container.Bind<IGreeter>().FromInstance(plain);
    container.Bind<IEvents, EventPresenter>().To<EventPresenter>().AsSingle();
    container.Bind<TipPresenter>().AsSingle();
    // Binding alone makes nothing; the journal stays empty until the first request.
    EXPECT_EQ(Trace(), "");

    TipPresenter* tip = container.Resolve<TipPresenter>();
    ASSERT_NE(tip, nullptr);
    // One request makes two objects: TipPresenter needs IEvents, so the EventPresenter is made
    // before TipPresenter's Construct can run.
    EXPECT_EQ(Trace(), "EventPresenter(hello) TipPresenter.Construct TipPresenter.OnInjected");
    EXPECT_EQ(tip->Events(), container.Resolve<IEvents>());
    // The cast brings both sides to the same base type before comparing, since a base subobject
    // may have a different address from the whole object.
    EXPECT_EQ(static_cast<IEvents*>(container.Resolve<EventPresenter>()), container.Resolve<IEvents>());
    EXPECT_EQ(container.Resolve<TipPresenter>(), tip);
    // The requests since the last check added no entries, so they were served from the objects
    // already made.
    EXPECT_EQ(Trace(), "EventPresenter(hello) TipPresenter.Construct TipPresenter.OnInjected");
}

TEST_F(DiContainerTest, AnIdSeparatesBindingsOfOneContract) {
    container.Bind<IGreeter>().FromInstance(plain);
    container.Bind<IGreeter>().WithId("Loud").FromInstance(shouting);
    EXPECT_EQ(container.Resolve<IGreeter>(), &plain);
    EXPECT_EQ(container.Resolve<IGreeter>("Loud"), &shouting);
    // Asking without an id gathers the bindings without an id, not those of the contract as a
    // whole; the "Loud" one is left out.
    EXPECT_EQ(container.ResolveAll<IGreeter>(), std::vector<IGreeter*>{&plain});

    LogCapture capture;
    // An unknown id does not fall back on the binding without one. The request gives null and the
    // log names the id that was asked for.
    EXPECT_EQ(container.Resolve<IGreeter>("Quiet"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot resolve 'Engine::Testing::IGreeter' with id \"Quiet\" for "
                                                  "a direct request: no binding"));
}

// One way for the IView request of a ViewUser to fail: setUp arranges it after the HUD is built,
// and reason is the end of the message expected.
struct FailureCase {
    const char* name;
    std::function<void(DiContainer&, GameObject& hud)> setUp;
    const char* reason;
};

TEST_F(DiContainerTest, AFailedRequestNamesTheTypeAndTheAskerAndSkipsConstruct) {
    // The common start of the messages below. The asker is given by type and game object, so a
    // maintainer can find the component whose request failed.
    const std::string asker = "Cannot resolve 'Engine::Testing::IView' for 'Engine::Testing::ViewUser' on 'Hud': ";
    const FailureCase cases[] = {
        {"nothing bound", [](DiContainer&, GameObject&) {}, "no binding"},
        {"two bindings",
         [](DiContainer& c, GameObject&) {
             // Both bindings would find the same View, yet the request is refused: bindings are
             // counted, not the distinct objects behind them.
             c.Bind<IView>().To<View>().FromComponentOnAsker();
             c.Bind<IView>().To<View>().FromComponentOnAsker();
         },
         "2 bindings match (ambiguous)"},
        {"two components for one",
         [](DiContainer& c, GameObject& hud) {
             // Here a single binding yields two objects, the View from Hud() and this one. That is
             // also ambiguous, but counted as objects and not as bindings.
             hud.AddComponent<View>("second");
             c.Bind<IView>().FromComponentsOnAsker();
         },
         "2 objects match (ambiguous)"},
        {"no component on the asker",
         [](DiContainer& c, GameObject& hud) {
             // The immediate form takes the component away before the injection below runs, so the
             // search on the asker comes up empty.
             Object::DestroyImmediate(hud.GetComponent<View>());
             c.Bind<IView>().To<View>().FromComponentOnAsker();
         },
         "no 'Engine::Testing::View' on 'Hud'"},
        {"destroyed instance",
         [](DiContainer& c, GameObject&) {
             // The bound View lives on another object, which is then destroyed with it. The
             // container has to notice that and must not hand out the dead pointer.
             GameObject& other = GameObject::Create("Other");
             c.Bind<IView>().To<View>().FromInstance(*other.AddComponent<View>());
             Object::DestroyImmediate(&other);
         },
         "the bound instance was destroyed"},
        {"getter finds nothing",
         [](DiContainer& c, GameObject&) { c.Bind<IView>().FromMethod([] { return nullptr; }); },
         "the getter found nothing"},
        {"a parent's binding fails the same way",
         [](DiContainer& c, GameObject&) { c.Parent()->Bind<IView>().FromMethod([] { return nullptr; }); },
         "the getter found nothing"},
    };
    for (const FailureCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Declared before the local container, so it is destroyed after it. Fresh containers for
        // each case keep one case's bindings from making the next ambiguous.
        DiContainer parent;
        std::unique_ptr<DiContainer> local = parent.CreateSubContainer();
        // IGreeter can be resolved in these cases, which leaves IView as the one dependency that
        // fails.
        local->Bind<IGreeter>().FromInstance(plain);
        GameObject& hud = Hud();
        auto* user = hud.AddComponent<ViewUser>();
        test.setUp(*local, hud);

        LogCapture capture;
        EXPECT_FALSE(local->InjectGameObject(hud));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "[DI] " + asker + test.reason));
        // Both members stay null even though IGreeter is bound: one unresolved parameter stops the
        // injection before Construct, so the object is not left half set.
        EXPECT_EQ(user->view, nullptr);
        EXPECT_EQ(user->greeter, nullptr);
        Object::DestroyImmediate(&hud);
    }
}

TEST_F(DiContainerTest, AFailureWhileMakingASharedObjectIsChainedIntoTheRequest) {
    container.Bind<IView>().To<View>().FromComponentOnAsker();
    container.Bind<NeedsView>().AsSingle();
    container.Bind<CycleA>().AsSingle();
    container.Bind<CycleB>().AsSingle();
    LogCapture capture;
    // A direct request brings no game object, and NeedsView, being a plain object, has none to
    // offer either. The inner failure about IView is appended to the outer one, so the log shows
    // the whole path.
    EXPECT_EQ(container.Resolve<NeedsView>(), nullptr);
    EXPECT_TRUE(capture.Contains("Cannot resolve 'Engine::Testing::NeedsView' for a direct request: making "
                                 "'Engine::Testing::NeedsView' failed: Cannot resolve 'Engine::Testing::IView' for "
                                 "'Engine::Testing::NeedsView': the binding searches the asker's object and there is "
                                 "none"));
    // Making CycleA asks for CycleB, whose making asks for CycleA again while it is still being
    // made. The second request is refused, which ends what would be endless recursion.
    EXPECT_EQ(container.Resolve<CycleA>(), nullptr);
    EXPECT_TRUE(capture.Contains("for 'Engine::Testing::CycleB': circular dependency: 'Engine::Testing::CycleA' is "
                                 "being made already"));
}

TEST_F(DiContainerTest, DisposingEndsWhatTheContainerMadeLastMadeFirstAndKeepsTheMemory) {
    // Declared before the container, so that it is still alive when the container calls Dispose on
    // it.
    Closer closer{log};
    auto own = std::make_unique<DiContainer>();
    own->Bind<Journal>().FromInstance(log);
    own->Bind<IGreeter>().FromInstance(plain);
    own->Bind<IEvents, IDisposable>().To<EventPresenter>().AsSingle(); // made here, and bound as disposable
    own->Bind<TipPresenter>().AsSingle();
    own->Bind<IDisposable>().To<TipPresenter>().AsSingle();     // never asked for: never made, never disposed
    own->Bind<IDisposable>().To<Closer>().FromInstance(closer); // made elsewhere, but bound as disposable
    TipPresenter* tip = own->Resolve<TipPresenter>();
    ASSERT_NE(tip, nullptr);

    // Drops the entries written while the objects were made, leaving the disposals to be compared
    // alone.
    journal.clear();
    own->Dispose();
    // TipPresenter needed EventPresenter, so it was finished last and goes first, while what it
    // uses still works. The instance made elsewhere follows. EventPresenter appears once, although
    // it was both made here and bound as IDisposable.
    EXPECT_EQ(Trace(), "TipPresenter.Dispose EventPresenter.Dispose Closer.Dispose");
    EXPECT_EQ(tip->Events()->Made(), 1); // still there for late callers
    // A second Dispose does nothing: the trace stays the same, so no object is disposed twice.
    own->Dispose();
    EXPECT_EQ(Trace(), "TipPresenter.Dispose EventPresenter.Dispose Closer.Dispose");

    LogCapture capture;
    // The EventPresenter still exists in memory, but a disposed container no longer hands it out.
    EXPECT_EQ(own->Resolve<IEvents>(), nullptr);
    EXPECT_TRUE(capture.Contains("for a direct request: the container is disposed"));
    // Late bindings are refused with a logged error naming the contract.
    own->Bind<IView>().To<View>().FromComponentOnAsker();
    EXPECT_TRUE(capture.Contains("The binding of 'Engine::Testing::IView' is refused: the container is disposed"));

    // A container that goes without an explicit Dispose disposes as it goes.
    journal.clear();
    {
        // A block of its own, so that the destructor runs before the trace is read.
        DiContainer scoped;
        scoped.Bind<Journal>().FromInstance(log);
        scoped.Bind<IGreeter>().FromInstance(plain);
        scoped.Bind<IEvents>().To<EventPresenter>().AsSingle();
        // Without this request the EventPresenter would not be made, and there would be nothing to
        // dispose.
        ASSERT_NE(scoped.Resolve<IEvents>(), nullptr);
    }
    EXPECT_EQ(Trace(), "EventPresenter(hello) EventPresenter.Dispose");
}

// The sub-container takes IGreeter from its own binding but IEvents from its parent, which shows
// in whose name a shared object is built.
TEST_F(DiContainerTest, ASubContainerFallsBackOnItsParentAndIsDisposedFirst) {
    container.Bind<Journal>().FromInstance(log);
    container.Bind<IGreeter>().FromInstance(plain);
    container.Bind<IEvents>().To<EventPresenter>().AsSingle();
    std::unique_ptr<DiContainer> unit = container.CreateSubContainer();
    EXPECT_EQ(unit->Parent(), &container);
    unit->Bind<IGreeter>().FromInstance(shouting);
    unit->Bind<TipPresenter>().AsSingle();

    EXPECT_EQ(unit->Resolve<IGreeter>(), &shouting); // the nearest binding wins
    // For a single request the near binding hides the parent's, but a request for all gathers
    // both, the sub-container's own first.
    EXPECT_EQ(unit->ResolveAll<IGreeter>(), (std::vector<IGreeter*>{&shouting, &plain}));
    TipPresenter* tip = unit->Resolve<TipPresenter>();
    ASSERT_NE(tip, nullptr);
    // The parent's shared object is made in the parent, with the parent's bindings.
    EXPECT_EQ(static_cast<EventPresenter*>(tip->Events())->Greeting(), "hello");
    // The binding made in the sub-container does not leak upwards.
    EXPECT_EQ(container.Resolve<IGreeter>(), &plain);

    journal.clear();
    // The parent is disposed while the sub-container is still held by its owner. It must dispose
    // the child first, because the child's TipPresenter uses the parent's EventPresenter.
    container.Dispose();
    EXPECT_TRUE(unit->IsDisposed());
    EXPECT_EQ(Trace(), "TipPresenter.Dispose EventPresenter.Dispose");
}

TEST_F(DiContainerTest, ANewComponentIsAddedOnceBesideTheInstallerAndInjected) {
    GameObject& installer = GameObject::Create("Installer");
    container.Bind<IGreeter>().FromInstance(plain);
    // The source names the object to add to, so the asker plays no part and a direct request can
    // be served.
    container.Bind<AddedRating>().FromNewComponentOn(installer);

    AddedRating* rating = container.Resolve<AddedRating>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(&rating->gameObject(), &installer);
    EXPECT_EQ(rating->greeter, &plain);
    EXPECT_EQ(container.Resolve<AddedRating>(), rating);
    // Two requests were made by now, and the second one reused the component.
    EXPECT_EQ(installer.GetComponents<AddedRating>().size(), 1U);

    // The binding remembers the component it added. Once that is destroyed the request fails with
    // a reason, and no replacement is added.
    Object::DestroyImmediate(rating);
    LogCapture capture;
    EXPECT_EQ(container.Resolve<AddedRating>(), nullptr);
    EXPECT_TRUE(capture.Contains("the added 'Engine::Testing::AddedRating' was destroyed"));
}

TEST_F(DiContainerTest, ABindingLeftUnfinishedIsReported) {
    LogCapture capture;
    // The unfinished binding is a temporary that goes at the semicolon, which is why the error can
    // be expected on the next line.
    container.Bind<IView>();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The binding of 'Engine::Testing::IView' was left without a source"));
    // With two contracts the message differs: no concrete type was named, and the text lists both
    // contracts.
    container.Bind<IEvents, IDisposable>().WithId("x");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The binding of 'Engine::Testing::IEvents', 'Engine::IDisposable' "
                                                  "was left without a concrete type"));
    // The unfinished binding was never added, so asking for all gives an empty list.
    EXPECT_EQ(container.ResolveAll<IView>(), std::vector<IView*>{});
}

TEST_F(DiContainerTest, ObjectsMadeElsewhereCanBeInjected) {
    container.Bind<Journal>().FromInstance(log);
    container.Bind<IGreeter>().FromInstance(plain);
    container.Bind<IEvents>().To<EventPresenter>().AsSingle();
    // Made by the test, not by the container; Inject fills it in and ownership stays here.
    TipPresenter tip;
    EXPECT_TRUE(container.Inject(tip));
    EXPECT_EQ(tip.Events(), container.Resolve<IEvents>());

    GameObject& hud = Hud();
    auto* user = hud.AddComponent<ViewUser>();
    container.Bind<IView>().To<View>().FromComponentOnAsker();
    // Injecting a component directly still makes its game object the asker's object, otherwise
    // FromComponentOnAsker would have nowhere to search.
    EXPECT_TRUE(container.Inject(*user));
    EXPECT_EQ(user->view, hud.GetComponent<View>());
}

} // namespace
} // namespace Engine::Testing
