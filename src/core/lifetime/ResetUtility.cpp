/*
 * Restores registered statics to their defaults through the type registry and drives the soft
 * reset around that. Registrations gather in one process-wide State behind a mutex; Reset works on
 * copies of its lists, first setting members, then running set-up methods. A soft reset has two
 * halves: ResetApplication requests the empty scene, and OnActiveSceneChanged finishes the work
 * once that scene is active. The progress flag, the expected scene name and the handler id link
 * the two halves, separately for each world.
 */
#include "core/lifetime/ResetUtility.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/observables/PolledResetRegistration.h"
#include "core/util/KLogger.h"
#include "core/util/RijndaelStringEncrypt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>

namespace VT {

namespace {

// The engine's built-in "UI" layer.
constexpr int UiLayer = 5;

// The boxed form behind the untyped Register.
class AnyInitializer final : public ResetUtility::InitializerBase {
public:
    AnyInitializer(const Engine::TypeInfo& type, std::string member, std::function<Engine::Any()> value)
        : InitializerBase(type, std::move(member)), _value(std::move(value)) {}
    Engine::Any Invoke() const override { return _value(); }

private:
    std::function<Engine::Any()> _value;
};

// The set-up method is held by name and looked up only when a reset runs, so naming one that does
// not exist shows no error when it is registered.
struct StaticInitializator {
    const Engine::TypeInfo* Type;
    std::string Method;
};

struct State {
    // Worlds on other threads register too.
    std::mutex Mutex;
    // Shared, so that a reset keeps the ones it runs while a setter registers anew.
    std::vector<std::shared_ptr<const ResetUtility::InitializerBase>> Initializers;
    std::vector<StaticInitializator> StaticInitializators;
};

// Built on first use, so that registrations made while the program starts find it ready. It starts with the
// statics of the libraries below this one that have no registration of their own.
State& GetState() {
    static State state;
    // The language runs this initialiser once, even with several threads arriving together, so the
    // seed is in place before a caller receives the state, and no lock is taken.
    static const bool seeded = [] {
        // Pushed directly and not through Add, which calls GetState and would re-enter this
        // initialiser while it is still running.
        state.Initializers.push_back(std::make_shared<AnyInitializer>(
            Engine::TypeOf<RijndaelStringEncrypt>(), std::string(RijndaelStringEncrypt::ProviderMember),
            &RijndaelStringEncrypt::NoProvider));
        return true;
    }();
    (void)seeded;
    return state;
}

void LogFailure(const std::string& message) {
    KLogger::LogError("[Reset Utility] - " + message);
}

std::string MemberText(const ResetUtility::InitializerBase& registration) {
    return registration.Type().FullName() + "." + registration.Member();
}

void SetMember(const ResetUtility::InitializerBase& registration, const Engine::MemberInfo& member) {
    // A property without a setter is left alone; any other member that cannot take the value is an error.
    if (member.IsProperty() && !member.CanWrite()) {
        return;
    }
    if (!member.CanWrite()) {
        LogFailure("cannot set " + MemberText(registration) + ": it is read-only");
        return;
    }
    // The factory runs only after both checks, so no value is made for a member that cannot take
    // it.
    Engine::Any value = registration.Invoke();
    // Read before the value is moved away, because the failure message below still needs the type.
    const Engine::TypeInfo* given = value.Type();
    if (!member.Set(static_cast<void*>(nullptr), std::move(value))) {
        LogFailure("cannot set " + MemberText(registration) + " of type " + member.Type().FullName() +
                   " to a value of type " + (given ? given->FullName() : std::string("none")));
    }
}

// Gives null when the type has no static method of that name; Reset then passes over the type
// without logging.
const Engine::MethodInfo* FindOwnStaticMethod(const Engine::TypeInfo& type, std::string_view name) {
    for (const Engine::MethodInfo& method : type.Methods()) {
        if (method.IsStatic() && method.Name() == name) {
            return &method;
        }
    }
    return nullptr;
}

// A black overlay above the interface for the time the empty scene loads.
Engine::GameObject& CreateResetScreen() {
    Engine::GameObject& screen = Engine::GameObject::Create("ResetScreen");
    screen.setLayer(UiLayer);
    screen.AddComponent<Engine::RectTransform>();
    if (auto* canvas = screen.AddComponent<Engine::Canvas>()) {
        canvas->setRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
        canvas->setSortingOrder(999);
        canvas->setSortingLayerName("Foreground");
    }
    screen.AddComponent<Engine::CanvasScaler>();
    if (auto* image = screen.AddComponent<Engine::Image>()) {
        image->setColor(Engine::Color(0.0F, 0.0F, 0.0F, 1.0F));
    }
    Engine::Object::DontDestroyOnLoad(&screen);
    return screen;
}

} // namespace

void ResetUtility::Add(std::shared_ptr<const InitializerBase> registration) {
    std::lock_guard lock(GetState().Mutex);
    auto& initializers = GetState().Initializers;
    // Types are compared by the address of their TypeInfo, so members of the same name in two
    // types remain separate registrations.
    auto same = std::find_if(initializers.begin(), initializers.end(), [&](const auto& existing) {
        return &existing->Type() == &registration->Type() && existing->Member() == registration->Member();
    });
    if (same != initializers.end()) {
        *same = std::move(registration);
    } else {
        initializers.push_back(std::move(registration));
    }
}

void ResetUtility::RefuseEmptyFactory(const Engine::TypeInfo& type, std::string_view member) {
    LogFailure("no default factory given for " + type.FullName() + "." + std::string(member));
}

void ResetUtility::Register(const Engine::TypeInfo& type, std::string_view member, std::function<Engine::Any()> value) {
    if (!value) {
        RefuseEmptyFactory(type, member);
        return;
    }
    Add(std::make_shared<AnyInitializer>(type, std::string(member), std::move(value)));
}

void ResetUtility::SetDefaultStaticInitializator(const Engine::TypeInfo& type, std::string_view method) {
    std::lock_guard lock(GetState().Mutex);
    auto& initializators = GetState().StaticInitializators;
    // A type has at most one entry here: naming a second method overwrites the first instead of
    // running both.
    auto same = std::find_if(initializators.begin(), initializators.end(),
                             [&](const StaticInitializator& existing) { return existing.Type == &type; });
    if (same != initializators.end()) {
        same->Method = std::string(method);
    } else {
        initializators.push_back({&type, std::string(method)});
    }
}

std::vector<const ResetUtility::InitializerBase*> ResetUtility::Registrations() {
    std::lock_guard lock(GetState().Mutex);
    std::vector<const InitializerBase*> result;
    for (const auto& registration : GetState().Initializers) {
        // The pointers do not own the registrations. Registering the same member again may free
        // the one pointed to, so they should not be kept across later registrations.
        result.push_back(registration.get());
    }
    return result;
}

void ResetUtility::Reset() {
    // The polled observables sit below this library and keep their registrations on their side: a reset
    // takes them over (again: a repeated registration replaces the earlier one).
    for (const auto& polled : DesignPatterns::NextObservables::Detail::ResetRegistrations()) {
        // An entry without a type or a factory is passed over quietly, before Register could log
        // it as refused.
        if (polled.Type && polled.Factory) {
            Register(*polled.Type, polled.Member, polled.Factory);
        }
    }
    State& state = GetState();
    std::vector<const Engine::TypeInfo*> types;
    // A setter may register anew (an object made by a subscriber); that takes effect from the next reset.
    std::vector<std::shared_ptr<const InitializerBase>> initializers;
    std::vector<StaticInitializator> initializators;
    {
        // Held only while copying. Factories, setters and set-up methods called below may register
        // again, which locks this same non-recursive mutex and would deadlock if it were still
        // held.
        std::lock_guard lock(state.Mutex);
        initializers = state.Initializers;
        initializators = state.StaticInitializators;
    }
    for (const auto& entry : initializers) {
        const InitializerBase& registration = *entry;
        const Engine::TypeInfo& type = registration.Type();
        // Each type is listed once, at its first registration, so a type with three registered
        // members still has its set-up method run once. It is listed before the member is set, so
        // a failure there does not cancel the set-up method.
        if (std::find(types.begin(), types.end(), &type) == types.end()) {
            types.push_back(&type);
        }
        try {
            if (const Engine::MemberInfo* member = type.FindStaticMember(registration.Member())) {
                SetMember(registration, *member);
            }
        } catch (const std::exception& e) {
            LogFailure(e.what());
        } catch (...) {
            LogFailure(KLogger::ExceptionText(std::current_exception()));
        }
    }
    // A separate loop, so that a set-up method runs after the members of all types have been
    // handled, not just those of its own type.
    for (const Engine::TypeInfo* type : types) {
        auto initializator = std::find_if(initializators.begin(), initializators.end(),
                                          [&](const StaticInitializator& candidate) { return candidate.Type == type; });
        if (initializator == initializators.end()) {
            continue;
        }
        const std::string method = initializator->Method;
        try {
            if (const Engine::MethodInfo* found = FindOwnStaticMethod(*type, method)) {
                found->Invoke(nullptr);
            }
        } catch (const std::exception& e) {
            LogFailure(e.what());
        } catch (...) {
            LogFailure(KLogger::ExceptionText(std::current_exception()));
        }
    }
}

void ResetUtility::ResetApplication(std::string_view emptySceneName, std::string_view /*namespaces*/) {
    if (_isResetInProgress) {
        return;
    }
    _isResetInProgress = true;
    _expectedSceneName = std::string(emptySceneName);
    Engine::GameObject& screen = CreateResetScreen();
    // Added before the load is requested so that the change to the empty scene cannot be missed;
    // the id is kept for removing the handler later.
    _sceneChangedHandler = Engine::SceneManager::activeSceneChanged().Add(&ResetUtility::OnActiveSceneChanged);
    if (!Engine::SceneManager::LoadScene(emptySceneName, Engine::LoadSceneMode::Single)) {
        // Without the empty scene the reset would wait for ever behind the black screen.
        LogFailure("soft reset called off: the scene \"" + _expectedSceneName.Get() + "\" cannot be loaded");
        // The screen is not in the registry yet, so nothing else would remove it from view.
        Engine::Object::DestroyImmediate(&screen);
        CallOff();
        return;
    }
    // Recorded only once the load is accepted; DestroyAll then removes the screen with the other
    // persistent objects when the empty scene is active.
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(screen);
}

// Undoes what ResetApplication set up, so that a later request is not ignored as already running.
void ResetUtility::CallOff() {
    Engine::SceneManager::activeSceneChanged().Remove(_sceneChangedHandler);
    _sceneChangedHandler = 0;
    _isResetInProgress = false;
}

void ResetUtility::OnActiveSceneChanged(const Engine::Scene& /*oldScene*/, const Engine::Scene& newScene) {
    // Changes to other scenes are ignored and the handler stays in place until the expected one
    // becomes active.
    if (newScene.name() != _expectedSceneName.Get()) {
        return;
    }
    // Must come before Reset, which replaces the registry's own list with an empty one; in the
    // other order the references to the objects still to be destroyed would be lost. Destruction
    // handlers therefore still see the old values of the statics.
    DontDestroyOnLoadRegistry::DestroyAll();
    Reset();
    // Removed before the next load, so the change to the first scene does not come back into this
    // handler.
    Engine::SceneManager::activeSceneChanged().Remove(_sceneChangedHandler);
    _sceneChangedHandler = 0;
    if (!Engine::SceneManager::LoadScene(0, Engine::LoadSceneMode::Single)) {
        LogFailure("the first scene of the build cannot be loaded");
    }
    // Cleared even when the load was refused, so another soft reset can still be started.
    _isResetInProgress = false;
}

} // namespace VT
