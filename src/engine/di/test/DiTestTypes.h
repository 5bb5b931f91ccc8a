/*
 * Supplies the fixture, interfaces and small implementations that dependency injection tests are
 * built from. Injected classes take what they need through a constructor or a Construct method,
 * and keep it as references, pointers or copied text that a test can inspect. Several of them also
 * write a line to a shared journal as they are constructed, injected, woken or disposed. The
 * fixture joins those lines into one string, so a test can check the order of calls with a single
 * comparison.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

// Holds a reference, not a list of its own: copies of a Journal append to the same vector, which
// must outlive them all.
struct Journal {
    std::vector<std::string>& Entries;
    void Write(std::string entry) { Entries.push_back(std::move(entry)); }
};

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter final : public IGreeter {
public:
    explicit Greeter(std::string text) : _text(std::move(text)) {}
    std::string Greet() const override { return _text; }

private:
    std::string _text;
};

// A runtime on a manual clock, one journal that the test types write their calls into, and two greeters;
// all declared before the runtime, whose end destroys the objects that use them.
struct DiFixture : ::testing::Test {
    std::vector<std::string> journal;
    Journal log{journal};
    Greeter plain{"hello"};
    Greeter shouting{"HELLO"};
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};

    void Frames(int count = 1) { runtime.RunFrames(count, 0.02); }
    // Joins the entries in the order written, with a space between them: "A.Construct" then
    // "A.Awake" gives "A.Construct A.Awake". An empty journal gives an empty string.
    std::string Trace() const {
        std::string text;
        for (const std::string& entry : journal) {
            text += (text.empty() ? "" : " ") + entry;
        }
        return text;
    }
};

class IView {
public:
    virtual ~IView() = default;
    virtual std::string Label() const = 0;
};

class IPlayBehaviour {
public:
    virtual ~IPlayBehaviour() = default;
    virtual int Mode() const = 0;
};

// Has no operations besides its destructor, so a test can only check which object was supplied.
class IScroller {
public:
    virtual ~IScroller() = default;
};

class IEvents {
public:
    virtual ~IEvents() = default;
    virtual int Made() const = 0;
};

class View final : public MonoBehaviour, public IView {
public:
    explicit View(std::string label = "view") : _label(std::move(label)) {}
    std::string Label() const override { return _label; }

private:
    std::string _label;
};

class PlayBehaviour final : public MonoBehaviour, public IPlayBehaviour {
public:
    explicit PlayBehaviour(int mode) : _mode(mode) {}
    int Mode() const override { return _mode; }

private:
    int _mode;
};

class Scroller final : public MonoBehaviour, public IScroller {};

// A plain object made by the container: constructor-injected, disposable, counted.
class EventPresenter final : public IEvents, public IDisposable {
public:
    using InjectConstructor = InjectArgs<Journal&, IGreeter&>;

    // The greeting is read once and copied, so the greeter is not needed afterwards, while the
    // journal must live until Dispose has run. With a greeter that says "hello" the entry is
    // "EventPresenter(hello)".
    EventPresenter(Journal& journal, IGreeter& greeter) : _journal(journal), _greeting(greeter.Greet()) {
        _journal.Write("EventPresenter(" + _greeting + ")");
    }
    int Made() const override { return 1; }
    const std::string& Greeting() const { return _greeting; }
    void Dispose() override { _journal.Write("EventPresenter.Dispose"); }

private:
    Journal& _journal;
    std::string _greeting;
};

// Another one, injected through Construct after its default constructor.
class TipPresenter final : public IDisposable {
public:
    void Construct(Journal& journal, IEvents& events) {
        _journal = &journal;
        _events = &events;
        journal.Write("TipPresenter.Construct");
    }
    // Dereferences the pointer that Construct sets, so it must run after Construct; the same holds
    // for Dispose.
    void OnInjected() { _journal->Write("TipPresenter.OnInjected"); }
    void Dispose() override { _journal->Write("TipPresenter.Dispose"); }
    IEvents* Events() const { return _events; }

private:
    Journal* _journal = nullptr;
    IEvents* _events = nullptr;
};

// A component asking for one of every kind of request.
class Presenter final : public MonoBehaviour, public IInjectable {
    VT_INJECTABLE(Presenter);

public:
    IView* view = nullptr;
    std::vector<IPlayBehaviour*> behaviours;
    IScroller* scroller = nullptr;
    IGreeter* greeter = nullptr;
    IGreeter* loud = nullptr;
    IEvents* events = nullptr;
    Journal* journalRef = nullptr;
    bool awoke = false;
    // Set in Awake from whether Construct had already stored the journal; stays false if Awake ran
    // first or not at all.
    bool injectedBeforeAwake = false;

private:
    void Construct(Journal& journal, IView& view_, std::vector<IPlayBehaviour*> behaviours_, IScroller& scroller_,
                   IGreeter& greeter_, Named<IGreeter, "Loud"> loud_, IEvents& events_) {
        journalRef = &journal;
        view = &view_;
        behaviours = std::move(behaviours_);
        scroller = &scroller_;
        greeter = &greeter_;
        // The wrapper is a by-value parameter that ends with this call, so the address kept is
        // that of the greeter it refers to.
        loud = &loud_.Get();
        events = &events_;
        journal.Write(name() + ".Construct");
    }
    void OnInjected() { journalRef->Write(name() + ".OnInjected"); }
    void Awake() override {
        awoke = true;
        injectedBeforeAwake = journalRef != nullptr;
        // Unlike OnInjected, this tolerates a missing injection: awoke still becomes true, but no
        // entry is written.
        if (journalRef) {
            journalRef->Write(name() + ".Awake");
        }
    }
};

// A component that only needs one thing.
class ViewUser final : public MonoBehaviour, public IInjectable {
    VT_INJECTABLE(ViewUser);

public:
    IView* view = nullptr;
    IGreeter* greeter = nullptr;
    // Writes no journal entry; injection shows only in the two pointers no longer being null.
    void Construct(IView& view_, IGreeter& greeter_) {
        view = &view_;
        greeter = &greeter_;
    }
};

} // namespace Engine::Testing
