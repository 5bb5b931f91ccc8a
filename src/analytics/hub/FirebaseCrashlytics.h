#pragma once

// Context for crash reports: custom keys for the build, the language, the user, the current and last window
// and the last scene, log lines for window and currency changes, and the user id. Every key goes to the crash
// reporter and to the engine's own crash metadata alike.

#include "core/util/KLogger.h"
#include "engine/core/CallbackList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

namespace VT {
class ProfileModel;
namespace Shell {
class RegisteringPanelController;
}
} // namespace VT

namespace VT::AnalyticsClasses {

class FirebaseCrashlytics : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view NoWindow = "-";

    // Writes the key to both stores.
    static void SetKeyValue(const std::string& key, const std::string& value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void RegistryChanged(Shell::RegisteringPanelController* sender, Shell::RegisteringPanelController* oldRegistry,
                         Shell::RegisteringPanelController* newRegistry);
    void Bind(Shell::RegisteringPanelController* registry, bool on);
    void WindowOpened(Engine::GameObject* window, bool isPopupWindow);
    void WindowClosed(Engine::GameObject* window, bool isPopupWindow);
    void GoldChanged(std::int32_t oldValue, std::int32_t newValue);
    void GemsChanged(std::int32_t oldValue, std::int32_t newValue);

    Engine::CallbackList<Engine::Scene>::Id _sceneUnloaded = 0;
    bool _observingRegistry = false;
    Engine::Ref<Shell::RegisteringPanelController> _registry;
    std::shared_ptr<ProfileModel> _profile;
};

} // namespace VT::AnalyticsClasses
