/*
 * Feeds the crash reporter with what the player was doing, driven by events rather than polling.
 * Start launches a coroutine that first writes the values known at once and hooks scene and window
 * events, then waits for a profile with a user id before it adds the user and currency parts.
 * Window events come through whichever registry is current, and Bind moves the handlers when that
 * registry is replaced. OnDestroy undoes only as much of this as the coroutine had reached.
 */
#include "analytics/hub/FirebaseCrashlytics.h"

#include "backend/client/RequestManager.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/crash/CrashReporter.h"

namespace VT::AnalyticsClasses {

void FirebaseCrashlytics::SetKeyValue(const std::string& key, const std::string& value) {
    Sdk::CrashReporter::SetCustomKey(key, value);
    Sdk::CrashReporter::SetEngineMetadata(key, value);
}

void FirebaseCrashlytics::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> FirebaseCrashlytics::StartUp() {
    SetKeyValue("locale", Localization::SelectedLanguage());
    SetKeyValue("CurrentWindow", std::string(NoWindow));
    SetKeyValue("Build num", std::to_string(RequestManager::BuildNumber));
    _sceneUnloaded = Engine::SceneManager::sceneUnloaded().Add(
        [](const Engine::Scene& scene) { SetKeyValue("LastScene", scene.name()); });
    Shell::RegisteringPanelController::InstanceObservation().Subscribe({this, &FirebaseCrashlytics::RegistryChanged});
    _observingRegistry = true;
    // A registry that already exists is bound by hand here, with null as the old one. Should it be
    // reported twice, Bind still leaves one handler per event.
    Shell::RegisteringPanelController* current = Shell::RegisteringPanelController::Instance();
    RegistryChanged(nullptr, current, current);
    Engine::WaitUntil userId([] {
        const std::shared_ptr<ProfileModel> profile = Profile::Current();
        return profile && !profile->UserId.empty();
    });
    co_await userId;
    // Held until OnDestroy, so the currency handlers are later removed from the same model they
    // were added to, even if the current profile has changed by then.
    _profile = Profile::Current();
    SetKeyValue("supportId", _profile->UserId);
    Sdk::CrashReporter::SetUserId(_profile->UserId);
    _profile->Monet().OnChanged() += {this, &FirebaseCrashlytics::GoldChanged};
    _profile->Monet().Flush({this, &FirebaseCrashlytics::GoldChanged});
    _profile->Gems().OnChanged() += {this, &FirebaseCrashlytics::GemsChanged};
    _profile->Gems().Flush({this, &FirebaseCrashlytics::GemsChanged});
}

// May run while StartUp still waits for the user id: the scene and registry hooks are then in
// place, but _profile is null and no currency handler exists.
void FirebaseCrashlytics::OnDestroy() {
    if (_sceneUnloaded != 0) {
        Engine::SceneManager::sceneUnloaded().Remove(_sceneUnloaded);
    }
    if (_observingRegistry) {
        Shell::RegisteringPanelController::InstanceObservation().Unsubscribe(
            {this, &FirebaseCrashlytics::RegistryChanged});
    }
    Bind(_registry.Get(), false);
    if (_profile) {
        _profile->Monet().OnChanged() -= {this, &FirebaseCrashlytics::GoldChanged};
        _profile->Gems().OnChanged() -= {this, &FirebaseCrashlytics::GemsChanged};
        _profile.reset();
    }
}

void FirebaseCrashlytics::RegistryChanged(Shell::RegisteringPanelController*,
                                          Shell::RegisteringPanelController* oldRegistry,
                                          Shell::RegisteringPanelController* newRegistry) {
    Bind(oldRegistry, false);
    Bind(newRegistry, true);
}

// Removes the handlers before adding them, so binding the same registry again never doubles a log
// line. Unbinding clears _registry only if it still refers to that registry; a null registry
// changes nothing.
void FirebaseCrashlytics::Bind(Shell::RegisteringPanelController* registry, bool on) {
    if (!registry) {
        return;
    }
    registry->OnWindowOpened -= {this, &FirebaseCrashlytics::WindowOpened};
    registry->OnWindowClosed -= {this, &FirebaseCrashlytics::WindowClosed};
    if (on) {
        registry->OnWindowOpened += {this, &FirebaseCrashlytics::WindowOpened};
        registry->OnWindowClosed += {this, &FirebaseCrashlytics::WindowClosed};
        _registry = registry;
    } else if (_registry.Get() == registry) {
        _registry = nullptr;
    }
}

void FirebaseCrashlytics::WindowOpened(Engine::GameObject* window, bool) {
    const std::string name = window ? window->name() : std::string(NoWindow);
    Sdk::CrashReporter::Log("Window " + name + " open");
    SetKeyValue("CurrentWindow", name);
}

// With A below B, closing B sets LastOpenedWindow to B and CurrentWindow to A; closing A as well
// leaves CurrentWindow at "-".
void FirebaseCrashlytics::WindowClosed(Engine::GameObject* window, bool) {
    const std::string name = window ? window->name() : std::string(NoWindow);
    Sdk::CrashReporter::Log("Window " + name + " close");
    SetKeyValue("LastOpenedWindow", name);
    // The closed window has left the stack: the one below it is current now.
    const Shell::RegisteringPanelController* registry = _registry.Get();
    Engine::GameObject* below = nullptr;
    if (registry && !registry->OpenedWindowsList().empty()) {
        below = Shell::WindowObject(registry->OpenedWindowsList().back());
    }
    SetKeyValue("CurrentWindow", below ? below->name() : std::string(NoWindow));
}

// Logs the signed difference: 500 to 450 gives "CurrencyChangeMonet: -50". A call with equal
// values logs nothing.
void FirebaseCrashlytics::GoldChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (oldValue != newValue) {
        Sdk::CrashReporter::Log("CurrencyChangeMonet: " + std::to_string(newValue - oldValue));
    }
}

void FirebaseCrashlytics::GemsChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (oldValue != newValue) {
        Sdk::CrashReporter::Log("CurrencyChangeGems: " + std::to_string(newValue - oldValue));
    }
}

} // namespace VT::AnalyticsClasses
